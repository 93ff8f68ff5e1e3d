/*
 * Checks that a workstation runs one copy of the program at a time, using an exclusive hold on the
 * MiscData table in the temp folder as the guard. holdSingleInstance is called in the test process
 * for the successful, refused and broken-file cases, and in forked copies where real processes
 * must compete. Pipes set the order between processes: a child reports once it holds or has been
 * refused, and a holder then blocks so that the guard stays taken while the next step runs.
 */
#include "spine_fixture.h"

#include "../engine/child_process.h"

#include "data/control.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "shell/error_handler.h"
#include "shell/single_instance.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace zentu::shell {
namespace {

using fixture::exitCodeOf;
using platform::Answer;

const std::string kRefusal = "message \"Note.\" [Ok] Program is already running. / Cannot be "
                             "started a second time. -> Ok\n";

// Adds the workstation's scratch table to the shared fixture. It is not installed by default,
// because some cases need it missing or damaged.
class SingleInstanceTest : public fixture::SpineTest {
protected:
    std::filesystem::path tempFolder() const { return startIn() / "data" / "temp"; }

    // The temp folder's MiscData with its one record; every handle is dropped again, so that
    // a forked copy starts with nothing open.
    void installMiscData() {
        auto store = engine::Store::open(tempFolder());
        store->createTable(data::MiscData::definition());
        engine::OpenTable table(store, data::MiscData::kTable);
        table.appendBlank();
    }
};

TEST_F(SingleInstanceTest, HoldsMiscDataExclusiveAndKeepsTheSelection) {
    installMiscData();
    // An area is selected beforehand so that a guard that opens MiscData and forgets to select the
    // old area again is noticed.
    g->workAreas().select(7);
    holdSingleInstance(*g);
    const engine::OpenTable* misc = g->workAreas().find("miscdata");
    ASSERT_NE(misc, nullptr);
    // Exclusive mode is what makes the guard work: a shared open would let a second copy in.
    EXPECT_EQ(misc->mode(), engine::UseMode::Exclusive);
    EXPECT_EQ(g->workAreas().selectedArea(), 7);
    EXPECT_TRUE(g->errorHandler);
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(SingleInstanceTest, RefusedCopyEndsWhateverIsAnswered) {
    struct Case {
        const char* name;
        Answer answer;
        bool key;
        std::string leaving;
    };
    const Case cases[] = {
        {"Yes", Answer::Yes, false, "no key"},
        {"No", Answer::No, false, "no key"},
        {"a key, then No", Answer::No, true, "key"},
        {"a key, then Yes", Answer::Yes, true, "key"},
    };
    // Another copy of the program holds the scratch record.
    installMiscData();
    const std::filesystem::path temp = tempFolder();
    engine::testing::ChildProcess other([&](engine::testing::ParentChannel& channel) {
        engine::OpenTable held(engine::Store::open(temp, false), data::MiscData::kTable,
                               engine::UseMode::Exclusive);
        // Sent only after the exclusive open has succeeded. The receive then blocks, which keeps
        // `held` alive and the table locked while the parent goes through its rows.
        channel.send('H');
        channel.receive();
    });
    // Without this wait the parent could reach the table before the child and take the guard
    // itself.
    ASSERT_EQ('H', other.receive());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        g->KytOEGV();
        // A handler is put in place so that the check at the end of the row shows the refusal
        // removed it.
        g->errorHandler = [](Globals&, const Failure&) { return FailureOutcome::Continue; };
        dialogs.answer(c.answer);
        if (c.key) {
            dialogs.pressKey();
        }
        // Even a key followed by No ends with 1, although shutdown on its own would return to the
        // caller for that combination.
        EXPECT_EQ(exitCodeOf([&] { holdSingleInstance(*g); }), 1);
        EXPECT_EQ(dialogs.transcript(),
                  kRefusal + "message \"End Order Entry requested.\" [YesNo] Leave now? -> " +
                      (c.answer == Answer::Yes ? "Yes" : "No") +
                      "\nnote Leaving Program (10000 ms, until key) -> " + c.leaving + "\n");
        EXPECT_FALSE(g->errorHandler);
    }
}

TEST_F(SingleInstanceTest, MissingOrDamagedScratchRecordIsSaidForWhatItIs) {
    const std::filesystem::path file = tempFolder() / "zentu.db";
    const std::string missing = "The workstation's scratch record MiscData is missing from the "
                                "temp folder " +
                                tempFolder().string() + ".";
    const std::string damaged =
        "The workstation's temp data file " + file.string() + " is damaged and cannot be read.";
    struct Case {
        const char* name;
        // Prepares the row's temp folder after it has been emptied; doing nothing leaves it
        // without a data file.
        std::function<void()> make;
        std::string message;
    };
    const Case cases[] = {
        {"no temp data file", [] {}, missing},
        {"a temp data file without MiscData",
         [&] { engine::Store::open(tempFolder())->createTable(data::DebugSws::definition()); },
         missing},
        {"not a data file at all", [&] { std::ofstream(file) << std::string(8192, 'x'); }, damaged},
        {"its pages overwritten",
         [&] {
             installMiscData();
             // Everything after the file's header, its catalogue first.
             std::fstream data(file, std::ios::in | std::ios::out | std::ios::binary);
             // The first 100 bytes stay intact, so this row differs from the one above, where
             // nothing in the file is genuine.
             data.seekp(100);
             data << std::string(8192, 'x');
         },
         damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty temp folder.
        std::filesystem::remove_all(tempFolder());
        std::filesystem::create_directories(tempFolder());
        c.make();
        dialogs.clearTranscript();
        g->KytOEGV();

        EXPECT_EQ(exitCodeOf([&] { holdSingleInstance(*g); }), 1);

        EXPECT_EQ(dialogs.transcript(), "message \"\" [Ok] " + c.message +
                                            " -> Ok\nnote Leaving Program (10000 ms, until "
                                            "key) -> no key\n");
        EXPECT_EQ(g->workAreas().find("miscdata"), nullptr);
        EXPECT_FALSE(g->errorHandler);
    }
}

// One copy of the program in a child process: it takes the guard and reports on `report`
// ("held", or "ended <code>" followed by what the user was shown), then, when it holds the
// guard, waits on `hold` until it is killed or the pipe closes.
pid_t startCopy(const std::filesystem::path& startIn, int report, const int hold[2]) {
    // Only the child goes past the next test. It leaves through _exit and so never returns into
    // the test runner it was copied from.
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    ::close(hold[1]);
    platform::ScriptedDialogs dialogs;
    // Answers the leave question of a refused copy; a copy that gets the guard never asks it.
    dialogs.answer(Answer::No);
    platform::Environment environment;
    Globals g(dialogs, environment, startIn);
    g.KytOEGV();
    std::string message;
    try {
        holdSingleInstance(g);
        message = "held";
    } catch (const ProgramEnd& end) {
        message = "ended " + std::to_string(end.exitCode) + "\n" + dialogs.transcript();
    }
    (void)!::write(report, message.data(), message.size());
    ::close(report);
    // A refused copy exits at once, so that its parent can wait for it without touching the hold
    // pipe.
    if (message == "held") {
        char byte;
        (void)!::read(hold[0], &byte, 1);
    }
    ::_exit(0);
}

std::string readReport(int fd) {
    std::string text;
    char buffer[512];
    // Reads in pieces of up to 512 bytes until the writers have closed their end. A read error
    // ends the loop as well, leaving the text received so far.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// Starts a copy and returns what it reported once it has closed its report pipe.
std::string runCopy(const std::filesystem::path& startIn, const int hold[2], pid_t& pid) {
    int report[2];
    EXPECT_EQ(::pipe(report), 0);
    pid = startCopy(startIn, report[1], hold);
    ::close(report[1]);
    // The parent's own write end has to be closed by now, or this read would wait for ever for the
    // end of the pipe.
    const std::string text = readReport(report[0]);
    ::close(report[0]);
    return text;
}

// A killed copy runs no destructors or clean-up code, so the third copy succeeds only if the guard
// disappears with the process that held it.
TEST_F(SingleInstanceTest, SecondCopyOnOneTempFolderEndsAndAKilledCopyLeavesNoGuard) {
    installMiscData();
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);

    pid_t first = 0;
    EXPECT_EQ(runCopy(startIn(), hold, first), "held");

    pid_t second = 0;
    EXPECT_EQ(runCopy(startIn(), hold, second),
              "ended 1\n" + kRefusal +
                  "message \"End Order Entry requested.\" [YesNo] Leave now? -> No\n"
                  "note Leaving Program (10000 ms, until key) -> no key\n");
    int status = 0;
    ASSERT_EQ(::waitpid(second, &status, 0), second);

    // The first copy was untouched by the refusal: it is still running and still holds.
    EXPECT_EQ(::waitpid(first, &status, WNOHANG), 0);

    ::kill(first, SIGKILL);
    // Waiting for the killed copy makes sure it is gone before the third one tries for the guard.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFSIGNALED(status));

    pid_t third = 0;
    EXPECT_EQ(runCopy(startIn(), hold, third), "held");
    ::close(hold[1]); // lets the third copy end
    ASSERT_EQ(::waitpid(third, &status, 0), third);
    ::close(hold[0]);
}

} // namespace
} // namespace zentu::shell
