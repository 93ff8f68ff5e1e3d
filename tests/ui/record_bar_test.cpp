// The record bar over a work area: moves pass over deleted records, find by key or record
// number, print the record shown, add, edit and delete; and its row of buttons.
#include "../platform/temp_folder.h"

#include "engine/work_areas.h"
#include "platform/scripted_dialogs.h"
#include "ui/record_bar.h"
#include "ui/record_bar_widget.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace zentu::ui {
namespace {

// Five records A to E; B and E are marked deleted, as is the first record when asked.
class RecordBarTest : public ::testing::Test {
protected:
    // Builds the table with a tag on code and consecutive dates from March 1, 2026, so record
    // numbers 1 to 5 match the letters A to E.
    RecordBarTest() : store(engine::Store::open(folder.path())) {
        store->createTable({"Names",
                            {engine::charField("code", 5), engine::dateField("since")},
                            {{"code", "code", ""}}});
        auto& t = areas.use(store, "Names", engine::UseMode::Shared);
        int day = 1;
        for (const char* code : {"A", "B", "C", "D", "E"}) {
            t.append({{"code", engine::Value(code)},
                      {"since", engine::Value(engine::Date::fromYmd(2026, 3, day++))}});
        }
        // The mark applies to the current record, so each one is gone to first and updated before
        // the next move. Marked records stay in the table and the numbers of the others do not
        // shift.
        for (int n : {2, 5}) {
            t.go(n);
            t.deleteRecord();
            t.update();
        }
        // The loop above ends on record 5, so the tests are given a known start on A.
        t.go(1);
        bar.setShown([this] { ++shown; });
        bar.setPrintedFields("Names", {{"Code:", "code"}, {"Since:", "since"}});
    }
    // Reads the position from the work area itself, which the bar moves, rather than asking the
    // bar.
    std::int64_t at() { return areas.find("names")->recno(); }

    // Comes before the store, which is opened on its path, and so is removed after it.
    zentu::testing::TempFolder folder;
    std::shared_ptr<engine::Store> store;
    engine::WorkAreas areas;
    platform::ScriptedDialogs dialogs;
    // Must follow the areas and dialogs it is given. It is built before the constructor body opens
    // the table, so at that moment the name it gets has no open table behind it.
    RecordBar bar{areas, "names", dialogs};
    int shown = 0;
};

TEST_F(RecordBarTest, MovesPassOverDeletedRecordsAndStopAtTheEnds) {
    std::string path;
    // Takes the bar's method as a member pointer, calls it and adds the record number reached, one
    // digit for each move.
    const auto move = [&](void (RecordBar::*step)()) {
        (bar.*step)();
        path += std::to_string(at());
    };
    move(&RecordBar::next);     // 3, past B
    move(&RecordBar::next);     // 4
    move(&RecordBar::next);     // stays: E is deleted
    move(&RecordBar::last);     // 4, the last live one
    move(&RecordBar::previous); // 3
    move(&RecordBar::previous); // 1, past B
    move(&RecordBar::previous); // stays
    move(&RecordBar::first);    // 1
    EXPECT_EQ(path, "34443111");
    // Each of the eight moves reports a record shown, including those that stay where they are.
    EXPECT_EQ(shown, 8);

    // A deleted first record: first goes to the first live one.
    areas.find("names")->go(1);
    // With records 1 and 2 both deleted, the first live one is 3.
    areas.find("names")->deleteRecord();
    areas.find("names")->update();
    bar.first();
    EXPECT_EQ(at(), 3);
}

TEST_F(RecordBarTest, FindTakesAKeyOfTheTagOrARecordNumber) {
    // No order is set yet, so the answer is taken as a record number; 9 is beyond the five
    // records, which gives the message and leaves the position alone.
    dialogs.answerInput("4");
    bar.find();
    EXPECT_EQ(at(), 4);
    dialogs.answerInput("9");
    bar.find();
    EXPECT_EQ(at(), 4);

    // With an order set, find asks for a key of that tag, and the prompt changes from Record
    // number to code.
    areas.find("names")->setOrder("code");
    dialogs.answerInput("c");
    bar.find();
    EXPECT_EQ(at(), 4); // keys are as stored: lower case finds nothing
    dialogs.answerInput("C");
    bar.find();
    EXPECT_EQ(at(), 3);
    // A cancelled input neither moves nor shows the no match message.
    dialogs.answerInput(std::nullopt);
    bar.find();
    EXPECT_EQ(at(), 3);
    EXPECT_EQ(dialogs.transcript(), "input \"Find\" Record number [] -> 4\n"
                                    "input \"Find\" Record number [] -> 9\n"
                                    "message \"\" [Ok] No match found. -> Ok\n"
                                    "input \"Find\" code [] -> c\n"
                                    "message \"\" [Ok] No match found. -> Ok\n"
                                    "input \"Find\" code [] -> C\n"
                                    "input \"Find\" code [] -> (cancelled)\n");
}

TEST_F(RecordBarTest, PrintShowsTheRecordAddAndEditMakeItEditableDeleteAsksFirst) {
    bar.print();
    EXPECT_EQ(dialogs.transcript(), "text \"Names\" Code: A\nSince: 03/01/2026\n\n");
    // Empties the transcript so that the comparison at the end sees only the delete questions.
    dialogs.clearTranscript();

    EXPECT_FALSE(bar.editing());
    bar.edit();
    EXPECT_TRUE(bar.editing());
    // Moving to another record ends the editing that edit began.
    bar.next();
    EXPECT_FALSE(bar.editing());
    bar.add();
    EXPECT_TRUE(bar.editing());
    // The table had five records, deleted ones included, so the added one is number 6.
    EXPECT_EQ(at(), 6);

    // Goes from the new record to C, a live one, so that the deleted mark can come only from the
    // bar.
    areas.find("names")->go(3);
    // The answer is set before the call because deleteRecord asks at once; No must leave the
    // record unmarked.
    dialogs.answer(platform::Answer::No);
    bar.deleteRecord();
    EXPECT_FALSE(areas.find("names")->isDeleted());
    dialogs.answer(platform::Answer::Yes);
    bar.deleteRecord();
    EXPECT_TRUE(areas.find("names")->isDeleted());
    EXPECT_EQ(dialogs.transcript(), "message \"\" [YesNo] Delete this record? -> No\n"
                                    "message \"\" [YesNo] Delete this record? -> Yes\n");
}

TEST_F(RecordBarTest, TheButtonsRunTheBarAndExitClosesTheWindow) {
    ActionWrapper actions;
    bool exited = false;
    RecordBarWidget widget(bar, actions, [&] { exited = true; });
    const char* names[] = {"first", "previous", "next", "last",   "find",
                           "print", "add",      "edit", "delete", "exit"};
    for (const char* name : names) {
        // Ends the test if a button is not found, before the clicks below use the pointers.
        ASSERT_NE(widget.button(name), nullptr) << name;
    }
    // Starts from record 1, so next passes over the deleted B and lands on 3.
    widget.button("next")->click();
    EXPECT_EQ(at(), 3);
    widget.button("last")->click();
    EXPECT_EQ(at(), 4);
    widget.button("first")->click();
    EXPECT_EQ(at(), 1);
    // Exit runs the callback given to the widget, which here only sets the flag.
    widget.button("exit")->click();
    EXPECT_TRUE(exited);
}

} // namespace
} // namespace zentu::ui
