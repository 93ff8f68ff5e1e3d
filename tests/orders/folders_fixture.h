// A workstation whose order files lie in several folders: the data folder, the inventory folder
// apart from it and, in multi-site operation, the company-wide bookings in the shared folder,
// with its working order in a temp folder of its own. And the two-process runs over such an
// installation: the folders copied aside once set up and put back before each run, and a run
// in a child with the crashing file system, which the test may make end part way.
#pragma once

#include "../engine/child_process.h"
#include "../engine/crash_vfs.h"
#include "../platform/temp_folder.h"
#include "other_workstation.h"

#include "data/company.h"
#include "engine/store.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace zentu::orders::test {

inline const char* const kFolders[] = {"data", "inventory", "shared", "temp1"};

// WS1 of store NORTH, RENT start mode, with co_ctrl open from the data folder.
struct FoldersWorkstation {
    explicit FoldersWorkstation(const std::filesystem::path& root) {
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "inventory\\";
        g->shareddir = "shared\\";
        g->tempdir = "temp1\\";
        g->gvMultiSite = true;
        g->gvStoreCd = "NORTH";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS1";
        g->gvUser = "USER1";
        for (const char* folder : kFolders) {
            stores.push_back(engine::Store::open(root / folder));
        }
        g->workAreas().use(stores[0], data::CoCtrl::kTable, engine::UseMode::Shared,
                           engine::Buffering::None, "co_ctrl");
    }
    ~FoldersWorkstation() {
        g.reset();
        stores.clear();
    }
    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }

    DialogsWithHook dialogs;
    std::unique_ptr<shell::Globals> g;
    std::vector<std::shared_ptr<engine::Store>> stores; // data, inventory, shared, temp
};

class FoldersFixture : public ::testing::Test {
protected:
    // Keeps the folders as they are now for startAgain(). Every store must be closed.
    void keepCopy() {
        std::filesystem::remove_all(m_backup.path() / "copy");
        m_backup.make("copy");
        for (const char* folder : kFolders) {
            std::filesystem::copy(m_root.path() / folder, m_backup.path() / "copy" / folder,
                                  std::filesystem::copy_options::recursive);
        }
    }

    void startAgain() {
        for (const char* folder : kFolders) {
            std::filesystem::remove_all(m_root.path() / folder);
            std::filesystem::copy(m_backup.path() / "copy" / folder, m_root.path() / folder,
                                  std::filesystem::copy_options::recursive);
        }
    }

    // Runs `step` in a child over the crashing file system; true when the child was killed,
    // and a step that ran to its end must say true. `left`, when given, receives what was
    // left of the file-operation countdown.
    bool killedWhile(const std::function<bool()>& step, int* left = nullptr) {
        const auto leftFile = m_backup.path() / "left";
        engine::testing::ChildProcess child([&](engine::testing::ParentChannel& parent) {
            engine::testing::installCrashVfs();
            const bool done = step();
            std::ofstream(leftFile) << engine::testing::g_crashCountdown;
            engine::testing::g_crashCountdown = 0;
            parent.send(done ? 'D' : 'N');
        });
        const char answer = child.receive();
        const int status = child.wait();
        EXPECT_TRUE((answer == 'D' && status == 0) || (answer == 'X' && status == -1))
            << answer << " " << status;
        if (left != nullptr) {
            std::ifstream(leftFile) >> *left;
        }
        return status != 0;
    }

    // The kill points of a step of `count` operations: every one of the last `densely` (where
    // the commits are), and a spread of the ones before, so that a run of the whole table stays
    // short however many writes the step makes.
    static std::vector<int> killPoints(int count, int densely) {
        std::vector<int> points;
        for (int n = 1; n <= count; n += n < count - densely ? std::max(1, n / 6) : 1) {
            points.push_back(n);
        }
        return points;
    }

    zentu::testing::TempFolder m_root;
    zentu::testing::TempFolder m_backup;
};

} // namespace zentu::orders::test
