/*
 * Runs the shutdown, TestandEnd and StErrOut routines against scripted dialogs and a recording
 * host, and checks what the user saw, what the main window was told and which handlers survive.
 * Answers and key presses are queued before the call, because the dialogs are answered while it
 * runs. An ending arrives as a thrown ProgramEnd, which exitCodeOf turns into an exit code, with
 * nullopt meaning that the call returned. The table-driven tests share one set of globals, so each
 * row clears the transcripts and sets up its state again first.
 */
#include "spine_fixture.h"

#include "shell/error_handler.h"
#include "shell/shutdown.h"

namespace zentu::shell {
namespace {

using fixture::exitCodeOf;
using platform::Answer;
using ShutdownTest = fixture::SpineTest;

// Compared as one string, so the order of the five calls counts as well as their presence. The
// size is the one RecordingHost reports for the main window, 1024 by 768.
const char* const kFullRestore = "clear main window\n"
                                 "resize 1024x768\n"
                                 "release windows\n"
                                 "remove key traps\n"
                                 "default menu bar\n";

TEST_F(ShutdownTest, ShutdownBeforeAndAfterStartUpIsReady) {
    struct Case {
        const char* name;
        bool declared;
        bool ready;
        std::optional<Answer> answer;
        bool key;
        std::optional<int> exitCode; // nullopt: shutdown returned false
        const char* dialogs;
        const char* hostCalls;
        // Whether errorHandler and closeRequestHandler are both still set afterwards. Ending
        // during start-up without a key press leaves them in place, while ending with a key or
        // after start-up clears them.
        bool handlersKept;
    };
    const std::string question = "message \"End Order Entry requested.\" [YesNo] Leave now? -> ";
    const std::string leaving = "note Leaving Program (10000 ms, until key) -> ";
    const Case cases[] = {
        {"before the globals exist", false, false, std::nullopt, false, 0, "", "", true},
        {"during start-up, answered No", true, false, Answer::No, false, 0, "No", "", true},
        {"during start-up, answered Yes", true, false, Answer::Yes, false, 0, "Yes", "", true},
        {"during start-up, a key, then No", true, false, Answer::No, true, std::nullopt, "No",
         "developer break\n", true},
        {"during start-up, a key, then Yes", true, false, Answer::Yes, true, 0, "Yes",
         "developer break\n", false},
        {"after start-up, No", true, true, Answer::No, false, std::nullopt, "No", "", true},
        {"after start-up, Yes", true, true, Answer::Yes, false, 0, "Yes", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        host.calls.clear();
        // An earlier row may have ended the program and released the globals, so each row puts
        // them into the state it needs before setting any field.
        if (c.declared) {
            g->KytOEGV();
        } else {
            g->releaseGlobals();
        }
        g->gvShutdownReady = c.ready;
        g->errorHandler = errproc1;
        g->closeRequestHandler = TestandEnd;
        if (c.answer) {
            dialogs.answer(*c.answer);
        }
        if (c.key) {
            dialogs.pressKey();
        }

        EXPECT_EQ(exitCodeOf([&] { EXPECT_FALSE(shutdown(*g)); }), c.exitCode);

        // The leaving note belongs to start-up only. With a key and the answer No the expected
        // text is the question with "No", then the note with "key"; after start-up it is the
        // question alone.
        std::string expectedDialogs = c.answer ? question + c.dialogs + "\n" : "";
        if (!c.ready) {
            expectedDialogs += leaving + (c.key ? "key\n" : "no key\n");
        }
        EXPECT_EQ(dialogs.transcript(), expectedDialogs);
        // exitCode is tested for being present, so 0 counts as an ending. An ending during
        // start-up without a key restores nothing; with a key and Yes the host sees "developer
        // break" and then the full restore.
        const bool restored = c.exitCode && (c.ready || c.key);
        EXPECT_EQ(host.transcript(), std::string(c.hostCalls) + (restored ? kFullRestore : ""));
        EXPECT_EQ(static_cast<bool>(g->errorHandler), c.handlersKept);
        EXPECT_EQ(static_cast<bool>(g->closeRequestHandler), c.handlersKept);
        // Catches a question that was never asked, which would otherwise leave its answer queued
        // for the next row.
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
}

TEST_F(ShutdownTest, DeveloperModeReleasesEverythingBeforeItStops) {
    g->gvShutdownReady = true;
    g->devmode = true;
    // A name is set so that the empty gvUser checked below shows that the release reset it.
    g->gvUser = "WIPO QZV";
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(exitCodeOf([&] { shutdown(*g); }), 0);
    EXPECT_EQ(dialogs.transcript(),
              "message \"End Order Entry requested.\" [YesNo] Leave now? -> Yes\n"
              "note Ending may be without doing TestAndEnd because of DevMode. (kept shown)\n"
              "remove note\n");
    EXPECT_EQ(host.transcript(), kFullRestore);
    EXPECT_FALSE(g->declared());
    EXPECT_EQ(g->gvUser, "");
    // The pause of a second and a half passed on the test's clock.
    EXPECT_EQ(g->clock().now().secondsOfDay(), 17 * 3600 + 5 * 60 + 11);
}

TEST_F(ShutdownTest, WithoutAHostShutdownStillEnds) {
    g->setHost(nullptr);
    g->gvShutdownReady = true;
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(exitCodeOf([&] { shutdown(*g); }), 0);
}

TEST_F(ShutdownTest, TestandEndSettlesAnUnsavedOrderFirst) {
    struct Case {
        const char* name;
        bool nochanges;
        // The value the settle procedure returns: true lets the leave question follow, false stops
        // TestandEnd before it.
        std::optional<bool> settled; // nullopt: no order procedures installed
        bool asksToLeave;
    };
    const Case cases[] = {
        {"no unsaved change", true, false, true},
        {"order placed or cleared", false, true, true},
        {"user keeps the order", false, false, false},
        {"no order procedures yet", false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // With start-up complete, No makes shutdown return instead of ending, so all four rows can
        // expect nullopt.
        g->gvShutdownReady = true;
        g->nochanges = c.nochanges;
        int settleCalls = 0;
        g->settleWorkingOrder = nullptr;
        if (c.settled) {
            g->settleWorkingOrder = [&, settled = *c.settled](Globals&) {
                ++settleCalls;
                return settled;
            };
        }
        if (c.asksToLeave) {
            dialogs.answer(Answer::No);
        }
        EXPECT_EQ(exitCodeOf([&] { TestandEnd(*g); }), std::nullopt);
        // The procedure runs once when it is installed and there are unsaved changes. With
        // nochanges set it is skipped, although the first row's procedure would have refused.
        EXPECT_EQ(settleCalls, c.settled && !c.nochanges ? 1 : 0);
        EXPECT_EQ(dialogs.transcript().find("Leave now?") != std::string::npos, c.asksToLeave);
    }
}

TEST_F(ShutdownTest, NothingIgnoresACloseRequest) {
    g->closeRequestHandler = Nothing;
    g->closeRequestHandler(*g);
    EXPECT_EQ(dialogs.transcript(), "");
    EXPECT_EQ(host.transcript(), "");
}

TEST_F(ShutdownTest, StErrOutAlwaysEnds) {
    struct Case {
        const char* name;
        bool key;
    };
    const Case cases[] = {{"no key", false}, {"a key during the note", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        host.calls.clear();
        // StErrOut leaves the globals released, as checked at the end of the row, so the second
        // row has to declare them again.
        g->KytOEGV();
        g->errorHandler = errproc1;
        g->closeRequestHandler = Nothing;
        if (c.key) {
            dialogs.pressKey();
        }
        EXPECT_EQ(exitCodeOf([&] {
                      StErrOut(*g, "Change to a valid starting directory and try again.  Press "
                                   "<Enter> to continue.");
                  }),
                  1);
        // The scripted key does not disturb the Ok message; it is used up by the leaving note that
        // follows.
        EXPECT_EQ(dialogs.transcript(),
                  std::string("message \"\" [Ok] Change to a valid starting directory and try "
                              "again.  Press <Enter> to continue. -> Ok\n"
                              "note Leaving Program (10000 ms, until key) -> ") +
                      (c.key ? "key\n" : "no key\n"));
        // Unlike a full shutdown, the main window is neither cleared nor resized, and a key causes
        // no developer break.
        EXPECT_EQ(host.transcript(), "release windows\nremove key traps\ndefault menu bar\n");
        EXPECT_FALSE(g->declared());
        EXPECT_FALSE(g->errorHandler);
        EXPECT_FALSE(g->closeRequestHandler);
    }
}

} // namespace
} // namespace zentu::shell
