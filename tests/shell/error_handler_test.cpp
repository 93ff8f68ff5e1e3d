/*
 * Checks how a failed operation becomes an entry in the error file, questions to the user and a
 * decision to retry or go on. The dispatcher guarded and the window actions' actionFailed pass a
 * failure to the handler held in the globals, here errproc1, whose outcome tells them whether to
 * run the operation again. The handler shares one counter, errorcount, between lock conflicts and
 * other failures, so what came before changes what is asked next. Answers are used up in the order
 * they are queued, so they must be queued before the call that asks.
 */
#include "spine_fixture.h"

#include "shell/error_handler.h"
#include "shell/shutdown.h"

#include "engine/store.h"
#include "engine/work_areas.h"
#include "ui/action_wrapper.h"

#include <functional>

namespace zentu::shell {
namespace {

using fixture::exitCodeOf;
using fixture::readFile;
using platform::Answer;

class ErrorHandlerTest : public fixture::SpineTest {
protected:
    // Installs the handler under test. Without one, guarded lets the failure go on to its caller
    // and actionFailed gives up quietly, which two tests below check.
    ErrorHandlerTest() {
        g->errorHandler = errproc1;
        g->gvShutdownReady = true;
    }
    std::string errorFile() const { return readFile(errorFilePath(*g)); }

    // Runs an operation through the dispatcher that fails `failures` times with `error`
    // before it succeeds; returns what the dispatcher returned and counts the calls.
    template <class Error> bool runFailing(int failures, const Error& error) {
        calls = 0;
        return guarded(*g, "OrdPlace", [&] {
            // Counts every attempt, the successful one included, so five failures make six calls.
            if (++calls <= failures) {
                throw error;
            }
        });
    }

    int calls = 0;
    const engine::RecordInUse lockConflict{"Record is in use by another", "Order", 12};
};

// A failure that is neither a lock conflict nor one of the numbers handled apart, so it takes the
// general path: entry, question, counter.
const Failure kPlainFailure{
    "/srv/data/Order", 12, 1000, "Disk is full", "OrdPlace orders/ordplace.cpp", "ordernumbr"};

TEST_F(ErrorHandlerTest, PlainFailureWritesItsEntryAndOffersDetails) {
    // The trailing blanks are deliberate: the entry has to hold the user text untrimmed.
    g->gvUser = "Dana      ";
    dialogs.answer(Answer::No);
    EXPECT_EQ(errproc1(*g, kPlainFailure), FailureOutcome::Continue);
    // The lines end in CR LF. The record number is set in ten places and the error number in
    // thirteen, which makes up for its shorter label, so both end in the same column.
    EXPECT_EQ(errorFile(), "12/21/2026 17:05:09 Dana      \r\n"
                           "   table:  /srv/data/Order\r\n"
                           "   Record#:        12\r\n"
                           "   err#:         1000\r\n"
                           "   errmsg: Disk is full\r\n"
                           "   pgm:    OrdPlace orders/ordplace.cpp\r\n"
                           "   control:ordernumbr\r\n");
    EXPECT_EQ(dialogs.transcript(),
              "message \"Error #: 1000 Disk is full\" [YesNo] Yes to see more "
              "details and/or shutdown.  No to continue. -> No\n");
    EXPECT_EQ(g->errorcount, 1);
}

// Both cases write to one file, so the expected text grows with each and shows that the first
// entry survives the second. An empty user is written as SYSTEM CREATED, while the text held
// before the login is taken as it stands.
TEST_F(ErrorHandlerTest, EntriesAreAppendedAndNameTheUserAsHeld) {
    struct Case {
        const char* name;
        const char* user;
        const char* firstLine;
    };
    const Case cases[] = {
        {"before the login", "User not yet set.", "12/21/2026 17:05:09 User not yet set.\r\n"},
        {"no user text", "", "12/21/2026 17:05:09 SYSTEM CREATED\r\n"},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->gvUser = c.user;
        dialogs.answer(Answer::No);
        // With no table and no record the lines are still written, with an empty path and record
        // 0.
        errproc1(*g, {"", 0, 12, "Variable not found", "Start", ""});
        expected += std::string(c.firstLine) + "   table:  \r\n   Record#:         0\r\n"
                                               "   err#:           12\r\n"
                                               "   errmsg: Variable not found\r\n"
                                               "   pgm:    Start\r\n   control:\r\n";
        EXPECT_EQ(errorFile(), expected);
    }
}

TEST_F(ErrorHandlerTest, LockConflictsRetryFourTimesThenAsk) {
    dialogs.answer(Answer::Retry);
    // Failures one to four each show a note, raise the counter and retry. The fifth finds the
    // counter at four and asks; Retry sets it back to 0, and the sixth call succeeds.
    EXPECT_TRUE(runFailing(5, lockConflict));
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(
        dialogs.transcript(),
        "note Locked record encountered.  File: Order (kept shown)\n"
        "note Locked record encountered.  File: Order (kept shown)\n"
        "note Locked record encountered.  File: Order (kept shown)\n"
        "note Locked record encountered.  File: Order (kept shown)\n"
        "message \"File is being changed in by another user or in another window\" "
        "[RetryCancel] File: Order locked. / CLEAR other use of file to continue. -> Retry\n");
    EXPECT_EQ(g->errorcount, 0);
    // A lock conflict that is waited out leaves no entry in the file.
    EXPECT_FALSE(std::filesystem::exists(errorFilePath(*g)));
}

// A retry that succeeds leaves the counter where it was, so later conflicts get fewer silent
// retries. With three failures already counted, the first conflict makes it four with a note and
// the second asks. Other failures raise the same counter.
TEST_F(ErrorHandlerTest, TheCounterIsSharedAndNotResetBySuccess) {
    struct Case {
        const char* name;
        int counterBefore;
        int failures;
        int notes;
        bool asked;
        int counterAfter;
    };
    const Case cases[] = {
        {"clears on the third retry", 0, 3, 3, false, 3},
        {"three earlier failures leave one retry", 3, 2, 1, true, 0},
        {"a counter of four asks at once", 4, 1, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        g->errorcount = c.counterBefore;
        // An answer is queued only where a question is due; one left over would be taken by the
        // next case.
        if (c.asked) {
            dialogs.answer(Answer::Retry);
        }
        EXPECT_TRUE(runFailing(c.failures, lockConflict));
        const std::string text = dialogs.transcript();
        std::size_t notes = 0;
        // Counts the notes by searching on from one past the last hit, since the transcript is a
        // single text.
        for (auto at = text.find("note Locked"); at != std::string::npos;
             at = text.find("note Locked", at + 1)) {
            ++notes;
        }
        EXPECT_EQ(notes, static_cast<std::size_t>(c.notes));
        EXPECT_EQ(text.find("[RetryCancel]") != std::string::npos, c.asked);
        EXPECT_EQ(g->errorcount, c.counterAfter);
    }
}

// Cancel does not give up at once: a second question asks for certainty, and No there goes back to
// retrying. The second call succeeds, so nothing is written.
TEST_F(ErrorHandlerTest, CancelThenNoRetriesAndWritesNothing) {
    g->errorcount = 4;
    dialogs.answer(Answer::Cancel);
    dialogs.answer(Answer::No);
    EXPECT_TRUE(runFailing(1, lockConflict));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dialogs.transcript(),
              "message \"File is being changed in by another user or in another window\" "
              "[RetryCancel] File: Order locked. / CLEAR other use of file to continue. -> Cancel\n"
              "message \"YOU ARE PROBABLY MAKING A MISTAKE!\" [YesNo] Are you certain you want to "
              "abandon changes to file? -> No\n");
    EXPECT_FALSE(std::filesystem::exists(errorFilePath(*g)));
}

// Once the wait is given up, the conflict is treated like a general failure: it gets an entry and
// the details question. The entry has one line more than usual, the note about the cancelled wait,
// placed right after the line with the time and user.
TEST_F(ErrorHandlerTest, AbandonedLockWaitWritesEightLinesAndGoesOn) {
    g->gvUser = "Dana";
    g->errorcount = 4;
    dialogs.answer(Answer::Cancel);
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    // A hundred failures stand for a lock that is not released. The single call counted below
    // shows that the operation was not tried again.
    EXPECT_FALSE(runFailing(100, lockConflict));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(errorFile(), "12/21/2026 17:05:09 Dana\r\n"
                           "   note:   User cancelled wait for unlock.\r\n"
                           "   table:  Order\r\n"
                           "   Record#:        12\r\n"
                           "   err#:          109\r\n"
                           "   errmsg: Record is in use by another\r\n"
                           "   pgm:    OrdPlace error_handler_test.cpp\r\n"
                           "   control:\r\n");
    EXPECT_NE(dialogs.transcript().find("message \"Error #: 109 Record is in use by another\" "
                                        "[YesNo] Yes to see more details and/or shutdown.  No to "
                                        "continue. -> No\n"),
              std::string::npos);
}

TEST_F(ErrorHandlerTest, NoTableShowsAnEmptyPath) {
    g->errorcount = 4;
    dialogs.answer(Answer::Retry);
    // The handler goes by the number in the failure and not by an exception type, so 109 alone
    // makes this a lock conflict. The missing table shows as two blanks in the text.
    EXPECT_EQ(errproc1(*g, {"", 0, 109, "Record is in use by another", "x", ""}),
              FailureOutcome::Retry);
    EXPECT_NE(dialogs.transcript().find("File:  locked."), std::string::npos);
}

// Number 1001 leaves no trace: the outcome is to continue, with no question, no entry and the
// counter unchanged.
TEST_F(ErrorHandlerTest, FeatureNotAvailableIsPassedOverSilently) {
    g->errorcount = 2;
    EXPECT_EQ(errproc1(*g, {"/srv/data/Order", 3, 1001, "Feature is not available", "x", ""}),
              FailureOutcome::Continue);
    EXPECT_EQ(g->errorcount, 2);
    EXPECT_EQ(dialogs.transcript(), "");
    EXPECT_FALSE(std::filesystem::exists(errorFilePath(*g)));
}

// Number 1957 adds a note in front of the general path and takes nothing away from it.
TEST_F(ErrorHandlerTest, SpoolerErrorIsToldThenHandledLikeAnyOther) {
    dialogs.answer(Answer::No);
    EXPECT_EQ(errproc1(*g, {"", 0, 1957, "Printer spooler error", "PrintIt", ""}),
              FailureOutcome::Continue);
    EXPECT_EQ(dialogs.transcript(),
              "note spooler error (kept shown)\n"
              "message \"Error #: 1957 Printer spooler error\" [YesNo] Yes to "
              "see more details and/or shutdown.  No to continue. -> No\n");
    EXPECT_NE(errorFile().find("   err#:         1957\r\n"), std::string::npos);
    EXPECT_EQ(g->errorcount, 1);
}

TEST_F(ErrorHandlerTest, DetailsAndShutdownQuestions) {
    struct Case {
        const char* name;
        // The answers go in order to the details question, the shutdown question and the question
        // whether to leave now. A No ends the series, so the length of the list is also the number
        // of questions expected.
        std::vector<Answer> answers;
        std::optional<int> exitCode; // the program ended
        // The counter starts at 2. Declining the details raises it to 3, while asking for them
        // sets it to 0, whatever is answered afterwards.
        int counterAfter;
        // Agreeing to shut down removes the close handler even if the user then decides to stay.
        bool closeHandlerKept;
    };
    const Case cases[] = {
        {"no details", {Answer::No}, std::nullopt, 3, true},
        {"details, then go on", {Answer::Yes, Answer::No}, std::nullopt, 0, true},
        {"shut down, then stay at Leave now?",
         {Answer::Yes, Answer::Yes, Answer::No},
         std::nullopt,
         0,
         false},
        {"shut down and leave", {Answer::Yes, Answer::Yes, Answer::Yes}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->errorcount = 2;
        // Set anew each time, because the shutdown cases remove it.
        g->closeRequestHandler = TestandEnd;
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        std::optional<FailureOutcome> outcome;
        EXPECT_EQ(exitCodeOf([&] { outcome = errproc1(*g, kPlainFailure); }), c.exitCode);
        // When the program ends, errproc1 does not return and the outcome stays empty, so it is
        // compared only for cases that go on.
        if (!c.exitCode) {
            EXPECT_EQ(outcome, FailureOutcome::Continue);
        }
        EXPECT_EQ(g->errorcount, c.counterAfter);
        EXPECT_EQ(static_cast<bool>(g->closeRequestHandler), c.closeHandlerKept);
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
    // The transcript is not cleared between the cases, so this finds the question asked in the
    // second one.
    EXPECT_NE(
        dialogs.transcript().find("message \"/srv/data/Order is current table. \" [YesNo] Yes "
                                  "to shutdown.  No to continue program. -> No\n"),
        std::string::npos);
}

// After the same two answers a normal run would ask whether to leave now. Developer mode breaks at
// that point instead and then goes on, so no third answer is queued.
TEST_F(ErrorHandlerTest, DeveloperModeBreaksInsteadOfShuttingDown) {
    g->devmode = true;
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(errproc1(*g, kPlainFailure), FailureOutcome::Continue);
    EXPECT_EQ(host.transcript(), "developer break\n");
}

TEST_F(ErrorHandlerTest, WithoutAHandlerTheFailureGoesOn) {
    g->errorHandler = nullptr;
    // The original exception type has to reach the caller, not a converted one.
    EXPECT_THROW(runFailing(1, engine::GeneralFailure("Disk is full")), engine::GeneralFailure);
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(ErrorHandlerTest, DispatcherHandsBackValuesOrNothing) {
    dialogs.answer(Answer::No);
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void, and guarded would give a bool instead of an optional number.
    const auto failed = guarded(*g, "CalcChrg", []() -> int {
        throw engine::NumericOverflow("Numeric overflow", "TmpOrder", 1, "ordertotal");
    });
    EXPECT_EQ(failed, std::nullopt);
    EXPECT_EQ(guarded(*g, "CalcChrg", [] { return 42; }), std::optional<int>(42));
}

TEST_F(ErrorHandlerTest, EveryFailureOfAWindowActionReachesTheHandler) {
    struct Case {
        const char* name;
        std::function<void(int run)> action; // run counts from 1
        std::vector<Answer> answers;
        bool finished;
        int runs;
        std::string shown;
        std::string errorFile; // its errmsg and pgm lines
    };
    // The order of the cases matters. The two failures answered with No bring the counter to 2, so
    // the lock conflict after them is still below four and gets a note. Two more such failures
    // ahead of it would turn the note into a question.
    const Case cases[] = {
        {"an engine failure",
         [](int) { throw engine::NumericOverflow("Numeric overflow", "", 0, "ordertotal"); },
         {Answer::No},
         false,
         1,
         "message \"Error #: 39 Numeric overflow\" [YesNo] Yes to see more details and/or "
         "shutdown.  No to continue. -> No\n",
         "   errmsg: Numeric overflow\r\n   pgm:    KytOE error_handler_test.cpp\r\n"},
        {"any other failure",
         [](int) { throw std::runtime_error("disk full"); },
         {Answer::No},
         false,
         1,
         "message \"Error #: 1000 disk full\" [YesNo] Yes to see more details and/or shutdown.  "
         "No to continue. -> No\n",
         "   errmsg: disk full\r\n   pgm:    KytOE error_handler_test.cpp\r\n"},
        {"a lock held elsewhere runs the action again",
         [this](int run) {
             // Only the first run fails, so the second one shows that the action was started again
             // and finished.
             if (run == 1) {
                 throw lockConflict;
             }
         },
         {},
         true,
         2,
         "note Locked record encountered.  File: Order (kept shown)\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // Removed so that the text read below is the entry of this case alone.
        std::filesystem::remove(errorFilePath(*g));
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        ui::ActionWrapper actions;
        // Joins the two sides: the wrapper knows only whether to run again, so Retry becomes
        // RunAgain and any other outcome ends the action.
        actions.setFailureHandler([this](std::exception_ptr failure) {
            return actionFailed(*g, failure) == FailureOutcome::Retry
                       ? ui::ActionWrapper::AfterFailure::RunAgain
                       : ui::ActionWrapper::AfterFailure::Done;
        });
        int runs = 0;
        EXPECT_EQ(actions.run([&] { c.action(++runs); }), c.finished);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(dialogs.transcript(), c.shown);
        const std::string file = errorFile();
        const auto message = file.find("   errmsg:");
        // Compares only the part from the errmsg line up to the control line, leaving out time,
        // table and record. A case without an entry gives the empty text.
        EXPECT_EQ(message == std::string::npos
                      ? ""
                      : file.substr(message, file.find("   control:") - message),
                  c.errorFile);
    }
}

TEST_F(ErrorHandlerTest, AnActionEndingTheProgramPassesAndWithoutAHandlerNothingIsAsked) {
    // The end of the program travels as an exception too, and it has to pass through with its exit
    // code instead of being reported as a failure.
    EXPECT_EQ(exitCodeOf([&] { actionFailed(*g, std::make_exception_ptr(ProgramEnd{3})); }), 3);
    g->errorHandler = nullptr;
    EXPECT_EQ(actionFailed(*g, std::make_exception_ptr(std::runtime_error("disk full"))),
              FailureOutcome::Continue);
    EXPECT_EQ(dialogs.transcript(), "");
    EXPECT_FALSE(std::filesystem::exists(errorFilePath(*g)));
}

TEST_F(ErrorHandlerTest, FailureNamesTheOpenTableByItsPathAndRecord) {
    auto store = engine::Store::open(startIn() / "data");
    store->createTable({"Order", {engine::charField("ordernumbr", 7)}, {}});
    engine::OpenTable& order = g->workAreas().use(store, "Order");
    // Two records are appended, so the table stands on record 2; a result of 1 can then come only
    // from the error itself.
    order.appendBlank();
    order.appendBlank();
    struct Case {
        const char* name;
        std::function<void()> select;
        engine::GeneralFailure error;
        const char* table; // below the data folder
        std::int64_t recno;
    };
    // Area 9 holds no table, so in the first and third case the table can be found only by the
    // name in the error, whose case does not matter. An error without a name falls back on the
    // selected table. A record number in the error goes ahead of the table's current one.
    const Case cases[] = {
        {"the error's table", [&] { g->workAreas().select(9); },
         engine::GeneralFailure("Disk is full", "ORDER"), "Order", 2},
        {"the selected table", [&] { g->workAreas().select("order"); },
         engine::GeneralFailure("Disk is full"), "Order", 2},
        {"the error's own record", [&] { g->workAreas().select(9); },
         engine::GeneralFailure("Disk is full", "Order", 1), "Order", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        const Failure failure =
            failureFrom(*g, c.error, "OrdPlace", "ordernumbr", std::source_location::current());
        EXPECT_EQ(failure.table, (store->folder() / c.table).string());
        EXPECT_EQ(failure.recno, c.recno);
        // The file is named without its folders, so the text does not depend on where the sources
        // are built.
        EXPECT_EQ(failure.program, "OrdPlace error_handler_test.cpp");
        EXPECT_EQ(failure.control, "ordernumbr");
    }
    // Neither the error nor the selected area gives a table now, so the path stays empty.
    g->workAreas().select(9);
    EXPECT_EQ(
        failureFrom(*g, engine::GeneralFailure("x"), "", "", std::source_location::current()).table,
        "");
}

// From 13 digits on, a run is masked down to its last four digits, and its separators are dropped.
// Up to two separators in a row join groups and three part them. A colon ends a run: "12/21/2026
// 17:05:09" gives ten digits before the first colon and stays as it is, where all fourteen
// together would be masked.
TEST(RedactSecretsTest, MasksCardNumbersOnly) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"whole", "card 4111111111111111 refused", "card ************1111 refused"},
        {"blanks", "4111 1111 1111 1111", "************1111"},
        {"dashes", "4111-1111-1111-1111.", "************1111."},
        {"dots", "4111.1111.1111.1111", "************1111"},
        {"slashes", "4111/1111/1111/1111", "************1111"},
        {"double blanks", "4111  1111  1111  1111", "************1111"},
        {"mixed separators", "4111 1111-1111.1111", "************1111"},
        {"fifteen in three groups", "3782 822463 10005", "***********0005"},
        {"thirteen", "4222222222222", "*********2222"},
        {"nineteen", "6011 0009 9013 9424 123", "***************4123"},
        {"twenty", "12345678901234567890", "****************7890"},
        {"card and code run together", "4111111111111111 123 ok", "***************1123 ok"},
        {"twelve digits", "Record 123456789012", "Record 123456789012"},
        {"order and line", "Order#: 0001234  Line #: 12", "Order#: 0001234  Line #: 12"},
        {"date and time", "due 12/21/2026 17:05:09", "due 12/21/2026 17:05:09"},
        {"amount", "total 1234567.89 due", "total 1234567.89 due"},
        {"phone", "call 555-123-4567 or +1 555 123 4567", "call 555-123-4567 or +1 555 123 4567"},
        {"three blanks part groups", "4111 1111   1111 1111", "4111 1111   1111 1111"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(redactSecrets(c.text), c.expected);
    }
}

TEST_F(ErrorHandlerTest, NoCardNumberReachesTheErrorFile) {
    dialogs.answer(Answer::No);
    // The number sits in the message, which goes both to the file and to the question on the
    // screen, so both are searched for it. The masked form is looked for as well, to show that the
    // message was written and not dropped.
    errproc1(*g, {"", 0, 39, "Numeric overflow: 4111111111111111", "PayIt", "ccnumber"});
    const std::string file = errorFile();
    EXPECT_EQ(file.find("4111111111111111"), std::string::npos);
    EXPECT_NE(file.find("   errmsg: Numeric overflow: ************1111\r\n"), std::string::npos);
    EXPECT_EQ(dialogs.transcript().find("4111111111111111"), std::string::npos);
}

} // namespace
} // namespace zentu::shell
