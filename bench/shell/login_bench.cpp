// The login over a user table of 50 users, each with its verifier at today's cost and its
// lookup tag: the password of the last user (found by its tag, one verifier checked), a
// password nobody has (the tags rule every user out), and the same last user without the
// installation's key, when every verifier before it is checked. The first two are what a user
// waits at every login and must stay well under a second.
#include "data/control.h"
#include "data/passwords.h"
#include "data/secrets.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "shell/login.h"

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
        m_key = std::make_unique<data::SecretKey>(data::SecretKey::create(m_folder / "zentu.key"));
        m_store = engine::Store::open(m_folder);
        m_store->createTable(data::EUIS::definition());
        m_table = std::make_unique<engine::OpenTable>(m_store, data::EUIS::kTable);
        for (int i = 1; i <= kUsers; ++i) {
            m_table->append(
                {{std::string(data::EUIS::username), engine::Value("User " + std::to_string(i))}});
            setUserPassword(*m_table, "USER" + std::to_string(i), m_key.get());
        }
    }
    ~UserTable() {
        m_table.reset();
        m_store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    engine::OpenTable& table() { return *m_table; }
    const data::SecretKey* key() const { return m_key.get(); }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<data::SecretKey> m_key;
    std::shared_ptr<engine::Store> m_store;
    std::unique_ptr<engine::OpenTable> m_table;
};

const std::string kLastUser = "user" + std::to_string(kUsers);

void BM_LoginLastOf50UsersByTag(benchmark::State& state) {
    UserTable users;
    for (auto _ : state) {
        benchmark::DoNotOptimize(findUser(users.table(), kLastUser, users.key()));
    }
}
BENCHMARK(BM_LoginLastOf50UsersByTag)->Unit(benchmark::kMillisecond);

void BM_LoginUnknownPasswordOver50UsersByTag(benchmark::State& state) {
    UserTable users;
    for (auto _ : state) {
        benchmark::DoNotOptimize(findUser(users.table(), "nobody", users.key()));
    }
}
BENCHMARK(BM_LoginUnknownPasswordOver50UsersByTag)->Unit(benchmark::kMillisecond);

void BM_LoginLastOf50UsersWithoutTheKey(benchmark::State& state) {
    UserTable users;
    for (auto _ : state) {
        benchmark::DoNotOptimize(findUser(users.table(), kLastUser, nullptr));
    }
}
BENCHMARK(BM_LoginLastOf50UsersWithoutTheKey)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MakeUserVerifier(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(data::userPasswordVerifier("KB7"));
    }
}
BENCHMARK(BM_MakeUserVerifier)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::shell

BENCHMARK_MAIN();
