/*
 * Checks the parts that report dialogs share: partial keys, key ranges, code lists, the start and
 * end date form, and the layout folders. The key and list functions are tested as plain calls,
 * while the date forms and the partial key check run on the fixture for its globals and recorded
 * dialogs. A DateForm keeps its dates in shared state, so a second form sees what the first one
 * set; the helper `range()` relies on this. Control and Selection forms differ in how they open
 * and in how they treat a start after the end.
 */
#include "reports_fixture.h"

namespace zentu::reports::test {
namespace {

using shell::SpinArrow;
using shell::SpinUnit;

// `key` holds the tick, the position counted from 1, and the length. `width` is the size of the
// source field, and an empty `focus` means the key was accepted.
struct KeyCase {
    const char* name;
    PartialKey key;
    int width;
    const char* message; // "" = accepted
    std::optional<KeyFocus> focus;
};

class PartialKeys : public ReportsFixture {};

// A ticked key fits when position + length - 1 is at most the width: 2 for 3 ends at 4 and fits a
// width of 4, while 2 for 4 ends at 5 and does not. Position 3 with length 0 is caught by the
// length check first. Position and length both 0 mean the whole field.
TEST_F(PartialKeys, ChecksRunInOrderWithTheirMessageAndFocus) {
    const KeyCase cases[] = {
        {"position 3 length 0",
         {true, 3, 0},
         15,
         "Length must be specified when a partial key is specified.",
         KeyFocus::Length},
        {"position 16",
         {true, 16, 1},
         15,
         "Only 15 characters in source field.",
         KeyFocus::Position},
        {"length 16", {true, 1, 16}, 15, "Only 15 characters in source field.", KeyFocus::Position},
        {"category 2 for 3", {true, 2, 3}, 4, "", std::nullopt},
        {"category 2 for 4",
         {true, 2, 4},
         4,
         "Only four characters in source field.",
         KeyFocus::Position},
        {"ledger length 6",
         {true, 1, 6},
         5,
         "Only five characters in source field.",
         KeyFocus::Position},
        {"ledger 5 for 1", {true, 5, 1}, 5, "", std::nullopt},
        {"whole field", {true, 0, 0}, 15, "", std::nullopt},
        {"unticked", {false, 3, 0}, 15, "", std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // An answer is queued only for cases that show a message.
        if (*c.message)
            dialogs.answer(platform::Answer::Ok);
        EXPECT_EQ(checkPartialKey(*g, c.key, c.width), c.focus);
        EXPECT_EQ(dialogs.transcript(),
                  *c.message ? std::string("message \"Partial Key Spec. Problem.\" ") + "[Ok] " +
                                   c.message + " -> Ok\n"
                             : "");
    }
}

// Position 3 for 2 takes the third and fourth characters, "un". A position past the end gives an
// empty key. The last case shows the whole field cut to 15 characters, with the blank at the end
// kept.
TEST(PartialKey, TakesThePartInCapitalsOrTheWholeField) {
    EXPECT_EQ(partialKey("Round table     ", {true, 3, 2}), "UN");
    EXPECT_EQ(partialKey("chair", {true, 0, 0}), "CHAIR");
    EXPECT_EQ(partialKey("chair", {false, 3, 2}), "CHAIR");
    EXPECT_EQ(partialKey("ab", {true, 5, 2}), "");
    EXPECT_EQ(partialKey("Round table 60 inches wide", {false, 0, 0}), "ROUND TABLE 60 ");
}

// Only as many characters of the key as the bound has are compared, so CAT passes an upper bound
// of C. A key shorter than the bound sorts before it: A fails from AB. An empty bound is open, and
// blanks around a bound and its case do not matter.
TEST(KeyRange, BoundsCompareOverTheirOwnLength) {
    struct {
        const char* key;
        const char* from;
        const char* to;
        bool passes;
    } const cases[] = {
        {"B", "B", "C", true},    {"BZZ", "B", "C", true},  {"C", "B", "C", true},
        {"CAT", "B", "C", true},  {"A", "B", "C", false},   {"D", "B", "C", false},
        {"ZEBRA", "B", "", true}, {"A", "", "B", true},     {"AB100", " ab ", "ab", true},
        {"A100", "A", "B", true}, {"B999", "A", "B", true}, {"C1", "A", "B", false},
        {"A", "AB", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + c.from + ".." + c.to);
        EXPECT_EQ(keyInRange(c.key, c.from, c.to), c.passes);
    }
}

// Whole items are compared, so B does not match AB. Blanks and case are ignored. An empty or blank
// list lets any code through, but a blank code fails against a list that has items.
TEST(CodeLists, ACodePassesWhenItEqualsAnItemOfTheList) {
    struct {
        const char* code;
        const char* list;
        bool passes;
    } const cases[] = {
        {"AB", "AB,CD", true},      {"CD", "AB,CD", true}, {"B", "AB,CD", false},
        {"cd ", " ab , cd ", true}, {"", "AB,CD", false},  {"  ", "AB", false},
        {"ZZ", "", true},           {"", "  ", true},      {"AB", "AB,", true},
        {"A", "AB", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.code + "' in '" + c.list + "'");
        EXPECT_EQ(inList(c.code, c.list), c.passes);
    }
}

class DateForms : public ReportsFixture {
protected:
    DateForm form(FormFamily family) { return DateForm(*g, family, services.calendar); }
    // Reads the dates through a new form that is never opened, so it shows the stored range
    // without changing it.
    std::string range() {
        DateForm f = form(FormFamily::Selection);
        return f.start().ymd8() + "-" + f.end().ymd8();
    }
};

// Opening a Control form overwrites the stored range with the workstation date on both ends, while
// opening a Selection form leaves it alone.
TEST_F(DateForms, ControlFormsOpenOnTheWorkstationDateSelectionFormsOnTheStoredRange) {
    setRange(T(-5), T(-1));
    DateForm selection = form(FormFamily::Selection);
    selection.open();
    EXPECT_EQ(range(), "20260610-20260614");
    DateForm control = form(FormFamily::Control);
    control.open();
    EXPECT_EQ(range(), "20260615-20260615");
}

// Only a change of the start moves the end. Setting T+5 lifts the end from T+2 to T+5, and a
// week's spin from there takes both to T+12.
TEST_F(DateForms, ASelectionFormPushesTheEndUpToALaterStart) {
    setRange(T(), T(2));
    DateForm f = form(FormFamily::Selection);
    f.setStart(T(5));
    EXPECT_EQ(range(), "20260620-20260620");
    // An end typed before the start is not refused.
    f.setEnd(T(1));
    EXPECT_EQ(range(), "20260620-20260616");
    EXPECT_TRUE(f.datesAccepted());
    // Spinning the start past the end takes the end along too.
    f.setEnd(T(5));
    f.spin(DateField::Start, SpinArrow::Down, SpinUnit::Weeks);
    EXPECT_EQ(range(), "20260627-20260627");
}

// The end stays at T when the start goes to T+3. The refusal comes from datesAccepted(), which
// also shows the note.
TEST_F(DateForms, ControlFormsRefuseAStartAfterTheEndAndKeepIt) {
    DateForm f = form(FormFamily::Control);
    f.open();
    f.setStart(T(3));
    EXPECT_EQ(range(), "20260618-20260615");
    EXPECT_FALSE(f.datesAccepted());
    EXPECT_EQ(dialogs.transcript(), "note Dates set incorrectly.\n");
}

// The arrows run against intuition: up is earlier and down is later. From T, a week up gives T-7,
// and a day down then gives T-6.
TEST_F(DateForms, TheWeekSpinnerUpArrowGoesSevenDaysBack) {
    setRange(T(), T());
    DateForm f = form(FormFamily::Selection);
    f.spin(DateField::End, SpinArrow::Up, SpinUnit::Weeks);
    EXPECT_EQ(f.end(), T(-7));
    f.spin(DateField::End, SpinArrow::Down, SpinUnit::Days);
    EXPECT_EQ(f.end(), T(-6));
}

TEST_F(DateForms, EscQuitsEnterInTheEndRunsAndDOpensTheCalendar) {
    setRange(T(), T());
    DateForm f = form(FormFamily::Selection);
    // Any value but 0 will do; it shows that Escape clears the selection as well as closing the
    // form.
    g->selectedrn = 5;
    EXPECT_EQ(f.key(DateField::Start, DateKey::Escape), FormStep::Close);
    EXPECT_EQ(g->selectedrn, 0);
    EXPECT_EQ(f.key(DateField::End, DateKey::Enter), FormStep::Run);
    EXPECT_EQ(f.key(DateField::Start, DateKey::Enter), FormStep::FocusEnd);
    calendarAnswers = {T(4)};
    EXPECT_EQ(f.key(DateField::End, DateKey::LetterD), FormStep::FocusRun);
    EXPECT_EQ(f.end(), T(4));
}

TEST_F(DateForms, AChosenDateMovesTheFocusOnAndAnAbandonedCalendarCloses) {
    setRange(T(), T());
    DateForm f = form(FormFamily::Selection);
    calendarAnswers = {T(3)};
    EXPECT_EQ(f.calendar(DateField::Start), FormStep::FocusEnd);
    EXPECT_EQ(range(), "20260618-20260618");
    // The one queued answer was used by the start field, so this calendar returns without a date.
    // The form then closes, or stays open if abandonKeepsOpen is set, and the range is unchanged
    // either way.
    EXPECT_EQ(f.calendar(DateField::End), FormStep::Close);
    f.abandonKeepsOpen = true;
    EXPECT_EQ(f.calendar(DateField::End), FormStep::Stay);
    EXPECT_EQ(range(), "20260618-20260618");
}

TEST_F(DateForms, AControlFormsCalendarOpensOnTheEndDateFromTheEndField) {
    DateForm f = form(FormFamily::Control);
    f.open();
    f.setEnd(T(40));
    Date shown;
    // Notes the date the calendar would open on, then blanks it so that the form receives no
    // chosen date.
    services.calendar = [&] {
        shown = g->caldate;
        g->caldate = Date();
    };
    // A new form is needed to pick up the replaced calendar. It is not opened, because open()
    // would put the end back from T+40 to the workstation date.
    DateForm withCalendar(*g, FormFamily::Control, services.calendar);
    withCalendar.calendar(DateField::End);
    EXPECT_EQ(shown, T(40));
}

TEST_F(DateForms, TheDLabelExplainsItselfForFiveSeconds) {
    form(FormFamily::Selection).dNote();
    EXPECT_EQ(dialogs.transcript(), std::string("note ") + kDNote + " (5000 ms) -> no key\n");
}

// The order of the folders is the rule under test. The size is asserted first because both entries
// are then read by index.
TEST_F(DateForms, LayoutsAreLookedForInTheProgramFolderBeforeTheWritersPath) {
    const auto forms = layoutFolders(*g, services, true);
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0], g->paths().resolve(g->pgmdir) / "appoe");
    EXPECT_EQ(forms[1], std::filesystem::path(ZENTU_LAYOUTS));
}

} // namespace
} // namespace zentu::reports::test
