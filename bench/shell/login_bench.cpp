// The login over a user table of 50 users: the password of the last user (every verifier is
// checked once) and a password nobody has (the same work, then the pointer goes back). Both
// must stay well under a second, the cost a user waits at every login.
#include "data/control.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "shell/login.h"
#include "data/passwords.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace zentu::shell {
namespace {

constexpr int kUsers = 50;

class UserTable {
public:
    UserTable() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zentu-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_folder = pattern;
        m_store = engine::Store::open(m_folder);
        m_store->createTable(data::EUIS::definition());
        m_table = std::make_unique<engine::OpenTable>(m_store, data::EUIS::kTable);
        for (int i = 1; i <= kUsers; ++i) {
            m_table->append(
                {{std::string(data::EUIS::userpswd),
                  engine::Value(data::userPasswordVerifier("USER" + std::to_string(i)))},
                 {std::string(data::EUIS::username), engine::Value("User " + std::to_string(i))}});
        }
    }
    ~UserTable() {
        m_table.reset();
        m_store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    engine::OpenTable& table() { return *m_table; }

private:
    std::filesystem::path m_folder;
    std::shared_ptr<engine::Store> m_store;
    std::unique_ptr<engine::OpenTable> m_table;
};

void BM_LoginLastOf50Users(benchmark::State& state) {
    UserTable users;
    const std::string typed = "user" + std::to_string(kUsers);
    for (auto _ : state) {
        benchmark::DoNotOptimize(findUser(users.table(), typed));
    }
}
BENCHMARK(BM_LoginLastOf50Users)->Unit(benchmark::kMillisecond);

void BM_LoginUnknownPasswordOver50Users(benchmark::State& state) {
    UserTable users;
    for (auto _ : state) {
        benchmark::DoNotOptimize(findUser(users.table(), "nobody"));
    }
}
BENCHMARK(BM_LoginUnknownPasswordOver50Users)->Unit(benchmark::kMillisecond);

void BM_MakeUserVerifier(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(data::userPasswordVerifier("KB7"));
    }
}
BENCHMARK(BM_MakeUserVerifier)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::shell

BENCHMARK_MAIN();
