/*
 * Runs ScriptedDialogs through the dialog calls a program makes and compares what it returns and
 * records. A test queues its answers first, then opens dialogs; a question takes the next queued
 * answer, and the transcript gains one line per call with the outcome at its end. A question
 * without an answer is an error, a note without a key is not, and allAnswersUsed() tells whether
 * the script asked for more than the dialogs took.
 */
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentu::platform {
namespace {

TEST(ScriptedDialogsTest, AnswersInOrderAndRecordsTheConversation) {
    ScriptedDialogs dialogs;
    dialogs.answer(Answer::No);
    dialogs.answerInput("1234567");
    dialogs.answerChoice(1);
    dialogs.pressKey();

    // ok() has only one possible answer and takes none from the queue: the No queued first is
    // still there for ask() below.
    EXPECT_EQ(
        dialogs.ok("Note.", {"Program is already running.", "Cannot be started a second time."}),
        Answer::Ok);
    EXPECT_EQ(dialogs.ask("End Order Entry requested.", {"Leave now?"}), Answer::No);
    EXPECT_EQ(dialogs.input("Order", "Order number", "0000001"),
              std::optional<std::string>("1234567"));
    // Choices count from 0, so the queued 1 picks STORE, the second entry.
    EXPECT_EQ(dialogs.choose("Select One", {"RENT", "STORE"}), std::optional<std::size_t>(1));
    // The one queued key ends this wait. The next note is kept shown, so it returns false and its
    // transcript line has no outcome.
    EXPECT_TRUE(dialogs.wait({"Leaving Program", std::chrono::seconds(10), true}));
    EXPECT_FALSE(dialogs.wait({"Locked record encountered.", {}, false, true}));
    dialogs.removeNote();
    dialogs.showText("Message", "Check the drawer.");

    EXPECT_EQ(dialogs.transcript(),
              "message \"Note.\" [Ok] Program is already running. / Cannot be started a second "
              "time. -> Ok\n"
              "message \"End Order Entry requested.\" [YesNo] Leave now? -> No\n"
              "input \"Order\" Order number [0000001] -> 1234567\n"
              "choose \"Select One\" RENT / STORE -> STORE\n"
              "note Leaving Program (10000 ms, until key) -> key\n"
              "note Locked record encountered. (kept shown)\n"
              "remove note\n"
              "text \"Message\" Check the drawer.\n");
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST(ScriptedDialogsTest, NotesWithoutAQueuedKeyReportNoKey) {
    ScriptedDialogs dialogs;
    EXPECT_FALSE(dialogs.note("Shared folder x not found.", std::chrono::milliseconds(500)));
    EXPECT_EQ(dialogs.transcript(), "note Shared folder x not found. (500 ms) -> no key\n");
}

TEST(ScriptedDialogsTest, AQuestionWithoutAnAnswerFailsTheTest) {
    struct Case {
        const char* name;
        std::function<void(ScriptedDialogs&)> ask;
    };
    const Case cases[] = {
        {"yes/no", [](ScriptedDialogs& d) { d.ask("Title", {"Sure?"}); }},
        {"retry/cancel",
         [](ScriptedDialogs& d) { d.ask("Title", {"Again?"}, Buttons::RetryCancel); }},
        {"input", [](ScriptedDialogs& d) { d.input("Title", "Value"); }},
        {"choice", [](ScriptedDialogs& d) { d.choose("Title", {"a"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object per case, so that exactly one unexpected dialog is counted each time.
        ScriptedDialogs dialogs;
        EXPECT_THROW(c.ask(dialogs), UnexpectedDialog);
        ASSERT_EQ(dialogs.unexpected().size(), 1u);
        EXPECT_NE(dialogs.transcript().find("-> UNEXPECTED"), std::string::npos);
    }
}

TEST(ScriptedDialogsTest, LeftOverAnswersShow) {
    ScriptedDialogs dialogs;
    dialogs.answer(Answer::Yes);
    EXPECT_FALSE(dialogs.allAnswersUsed());
}

} // namespace
} // namespace zentu::platform
