/*
 * Checks how orders are chosen for party letters and passed on as a mail merge workbook or a
 * printed list. The user's choices live in the LtrCtrl record, the form edits them, and
 * selectLetterOrders copies the matching orders to TmpOrdPk. Most tests play the user in a
 * callback that PrtLtrs calls at each showing of the form; others build the form directly, after
 * letterControl has made its record ready. Results are then read from the dialog transcript, the
 * temp folder's tables and files, and g->selectedrn.
 */
#include "reports/letters.h"

#include "reports_fixture.h"
#include "support/workbook_reader.h"
#include "support/xlrd_reader.h"

#include "data/control.h"
#include "platform/dates.h"
#include "platform/workbook.h"
#include "printing/print_copies.h"
#include "report/render.h"
#include "shell/pick_list.h"

#include <array>
#include <cstdio>

namespace zentu::reports::test {
namespace {

using namespace zentu::testing::workbooks;
namespace fs = std::filesystem;

Date day(int year, int month, int dayOfMonth) {
    return Date::fromYmd(year, month, dayOfMonth);
}

// Sets the dates alone; the boxes and limits keep the defaults of LetterCriteria.
LetterCriteria range(Date start, Date end) {
    LetterCriteria c;
    c.start = start;
    c.end = end;
    return c;
}

// The business date is Wednesday 10 January 2024: the letters open on the week of Sunday
// 31 December 2023 through Sunday 7 January 2024.
class Letters : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        setToday(day(2024, 1, 10));
    }
    // Moves the clock and the business date together, so code reading either one sees the same
    // day.
    void setToday(Date today) {
        g->clock().set(today);
        g->gvWsDate = today;
    }

    fs::path tempFolder() const { return g->paths().resolve(g->tempdir); }

    // An order going out on `out`, standard unless the fields say otherwise.
    void party(const std::string& number, Date out, Fields more = {}) {
        Fields fields = {{d::Order::status, Value("PLACED")},
                         {d::Order::toshipdt, Value(out)},
                         {d::Order::billco, Value("Party " + number)}};
        // The caller's fields go last so that they win when a field is named twice: for order
        // 0000006 the list holds status PLACED and then CANCELLED.
        fields.insert(fields.end(), more.begin(), more.end());
        addOrder(number, fields);
    }

    // The ordernumbers TmpOrdPk holds, in its record order.
    std::string picked() {
        // Gives one string with single blanks between the numbers, so a comparison checks both the
        // choice and the order of records. An empty table gives an empty string.
        std::string out;
        OpenTable& copy = table(printing::kTmpOrdPk);
        for (copy.goTop(); !copy.eof(); copy.skip()) {
            out += (out.empty() ? "" : " ") +
                   std::string(engine::trim(copy.text(d::Order::ordernumbr)));
        }
        return out;
    }

    // A pick cursor of the temp folder with these codes.
    void cursor(const char* name, std::initializer_list<const char*> codes) {
        // The rows keep the order of the codes, which decides the row numbers a pick list reports.
        // The ludata column stays blank.
        temp->createTable({name,
                           {engine::charField("lucode", 10), engine::charField("ludata", 30),
                            engine::charField("cddat", 100)},
                           {}});
        OpenTable& rows = g->workAreas().use(temp, name, engine::UseMode::Exclusive);
        for (const char* code : codes) {
            rows.append({{"lucode", Value(code)}, {"cddat", Value(std::string(code) + ",")}});
        }
    }

    // The record as the form shows it.
    static std::string shown(const LtrCtrlForm& form) {
        // Joins the form's values into one line, so a single comparison catches a change in any of
        // them. The boxes print as 0 or 1.
        return platform::formatDate(form.start()) + " - " + platform::formatDate(form.end()) +
               " event[" + form.eventType() + "] acct[" + form.acctType() + "] zip[" + form.zip() +
               "] cancelled " + std::to_string(form.cancelled()) + " wait " +
               std::to_string(form.waitListed()) + " standard " + std::to_string(form.standard()) +
               " copies " + std::to_string(form.copies()) + " rent " +
               std::to_string(form.rentCount()) + " relation " + std::to_string(form.relation());
    }

    // An empty runner, for tests that open no pick list.
    LtrCtrlForm::PickListRunner noPickList() { return {}; }
};

TEST_F(Letters, TheDefaultWeekEndsOnTheLastSundayBeforeTheBusinessDate) {
    struct Case {
        Date today;
        Date start;
        Date end;
        Date saturday;
    };
    // The end is a Sunday strictly before the business date and the start is seven days earlier.
    // On Sunday 14 January the week therefore still ends on the 7th, and on Monday the 15th it
    // moves to the 14th. The Saturday is strictly later too: on Saturday the 13th it is the 20th.
    for (const Case& c : {
             Case{day(2024, 1, 10), day(2023, 12, 31), day(2024, 1, 7), day(2024, 1, 13)},
             Case{day(2024, 1, 14), day(2023, 12, 31), day(2024, 1, 7), day(2024, 1, 20)},
             Case{day(2024, 1, 8), day(2023, 12, 31), day(2024, 1, 7), day(2024, 1, 13)},
             Case{day(2024, 1, 13), day(2023, 12, 31), day(2024, 1, 7), day(2024, 1, 20)},
             Case{day(2024, 1, 15), day(2024, 1, 7), day(2024, 1, 14), day(2024, 1, 20)},
         }) {
        SCOPED_TRACE(platform::formatDate(c.today));
        const LetterWeek week = defaultLetterWeek(c.today);
        EXPECT_EQ(week.start, c.start);
        EXPECT_EQ(week.end, c.end);
        EXPECT_EQ(nextSaturdayAfter(c.today), c.saturday);
    }
}

TEST_F(Letters, TheFirstShowingResetsTheKeptSelectionOrMakesTheTableWhenMissing) {
    // The missing case has to come first: its run makes the LtrCtrl table that the second pass
    // then fills with an old selection.
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "no LtrCtrl in the temp folder" : "the last selection kept");
        if (!missing) {
            OpenTable& kept = table(d::LtrCtrl::kTable);
            kept.goTop();
            // Each value here differs from what the form should show, so one that survived the
            // reset would appear in the compared line.
            kept.replace({{d::LtrCtrl::stdt, Value(day(2023, 5, 1))},
                          {d::LtrCtrl::eventtype, Value("WED")},
                          {d::LtrCtrl::zip, Value("12345")},
                          {d::LtrCtrl::inccancel, Value(true)},
                          {d::LtrCtrl::incnormal, Value(false)},
                          {d::LtrCtrl::copies, Value(4.0)},
                          {d::LtrCtrl::relationop, Value(1.0)}});
            kept.update();
        }
        std::string seen;
        // The callback acts as the user: it notes what the form shows and leaves through done(),
        // without making a file or a list.
        PrtLtrs(*g, services, noPickList(), [&](LtrCtrlForm& form) {
            seen = shown(form);
            form.done();
        });
        EXPECT_EQ(seen, "12/31/2023 - 01/07/2024 event[] acct[] zip[] cancelled 0 wait 0 "
                        "standard 1 copies 1 rent 0 relation 3");
        EXPECT_TRUE(temp->hasTable(d::LtrCtrl::kTable));
        // The kept record is reset in place; a second one would mean that a showing adds records.
        EXPECT_EQ(table(d::LtrCtrl::kTable).recordCount(), 1);
        // Leaving the form without making a file selects nothing.
        EXPECT_EQ(g->selectedrn, 0);
    }
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(Letters, TheSelectionTakesTheWeekWithItsLimits) {
    const Value yes(true);
    // Orders 0000001 and 0000004 lie one day outside the range, while 0000002 and 0000003 lie on
    // its first and last day, which both count.
    party("0000001", day(2023, 12, 30)); // the day before
    party("0000002", day(2023, 12, 31), {{d::Order::eventtype, Value("WEDDING")}});
    party("0000003", day(2024, 1, 7),
          {{d::Order::eventtype, Value("wed")}, {d::Order::billzip, Value("12345")}});
    party("0000004", day(2024, 1, 8)); // the day after
    party("0000005", day(2024, 1, 3),
          {{d::Order::eventtype, Value("BIRTHDAY")},
           {d::Order::billzip, Value("12345-6789")},
           {d::Order::acctcat, Value("CORPORATE")}});
    party("0000006", day(2024, 1, 2), {{d::Order::status, Value("CANCELLED")}});
    // A status that merely begins with CANCELLED is expected among the cancelled orders too.
    party("0000007", day(2024, 1, 2), {{d::Order::status, Value("CANCELLED!")}});
    party("0000008", day(2024, 1, 2), {{d::Order::orderhold1, yes}});
    // Cancelled and on hold at once: this order is expected when both boxes are ticked, and with
    // neither box alone.
    party("0000009", day(2024, 1, 2),
          {{d::Order::status, Value("CANCELLED")}, {d::Order::orderhold1, yes}});
    party("0000010", day(2024, 1, 1), {{d::Order::status, Value("QUOTE")}});
    // Works on the order just added, on which the table still stands. Order 0000010 is dated
    // inside the week but is expected in none of the lists, not even with every box ticked.
    table(d::Order::kTable).deleteRecord();

    struct Case {
        const char* name;
        LetterCriteria criteria;
        const char* expected;
    };
    const Date start = day(2023, 12, 31);
    const Date end = day(2024, 1, 7);
    // Sets all three boxes, so these cases do not depend on the defaults of LetterCriteria.
    const auto only = [&](bool cancelled, bool waitListed, bool standard) {
        LetterCriteria c = range(start, end);
        c.cancelled = cancelled;
        c.waitListed = waitListed;
        c.standard = standard;
        return c;
    };
    LetterCriteria wed = range(start, end);
    // Blanks around the limit and its case are ignored, and it is matched by its beginning: " wed
    // " takes both "WEDDING" and "wed".
    wed.eventType = " wed ";
    LetterCriteria zip = range(start, end);
    // The zip is compared whole, unlike the event type and the category: order 0000005 with
    // 12345-6789 stays out.
    zip.zip = "12345";
    LetterCriteria corporate = range(start, end);
    corporate.acctType = "corp";
    // Start and end on the same day form a valid range that holds that day.
    LetterCriteria oneDay = range(day(2024, 1, 3), day(2024, 1, 3));
    for (const Case& c : {
             Case{"only Standard: both Sundays, by out date", only(false, false, true),
                  "0000002 0000005 0000003"},
             Case{"only Cancelled", only(true, false, false), "0000006 0000007"},
             Case{"only Wait Listed", only(false, true, false), "0000008"},
             Case{"Cancelled and Wait Listed", only(true, true, false),
                  "0000006 0000007 0000008 0000009"},
             Case{"every box", only(true, true, true),
                  "0000002 0000006 0000007 0000008 0000009 0000005 0000003"},
             Case{"no box", only(false, false, false), ""},
             Case{"WED takes WEDDING", wed, "0000002 0000003"},
             Case{"12345 is not 12345-6789", zip, "0000003"},
             Case{"customer category by its beginning", corporate, "0000005"},
             Case{"a range of one day", oneDay, "0000005"},
         }) {
        SCOPED_TRACE(c.name);
        // Each selection replaces the last one in TmpOrdPk, so the cases can run in turn. With
        // every box the list goes by out date: 12/31, then the four of 01/02, then 01/03 and
        // 01/07. The returned count must equal the number of records copied.
        const std::size_t count = selectLetterOrders(*g, c.criteria);
        EXPECT_EQ(picked(), c.expected);
        EXPECT_EQ(count, static_cast<std::size_t>(table(printing::kTmpOrdPk).recordCount()));
    }
}

TEST_F(Letters, MakeFileWritesTheWorkbookWithoutCardOrMemoFields) {
    // The card, approval and memo fields are filled so that their absence from the workbook means
    // something. This order is added first but goes out last, which puts the sorting to the test.
    party("0000021", day(2024, 1, 7),
          {{d::Order::eventtype, Value("WEDDING")},
           {d::Order::ccnum, Value("4111111111111111")},
           {d::Order::depccnum, Value("5500000000000004")},
           {d::Order::approved, Value("A1")},
           {d::Order::billintmem, Value("call after six")}});
    party("0000022", day(2023, 12, 31));
    // An older file of the same name has to be replaced. The temporary stream closes at the end of
    // this statement, before the form writes.
    std::ofstream(tempFolder() / "ToList.xls") << "last week's list";

    // Starts as Stay, so Close below proves that the callback ran and that makeFile returned it.
    FormStep step = FormStep::Stay;
    PrtLtrs(*g, services, noPickList(), [&](LtrCtrlForm& form) { step = form.makeFile(); });

    EXPECT_EQ(step, FormStep::Close);
    // The value is 1 although two orders were copied: it tells that something was selected, not
    // how many.
    EXPECT_EQ(g->selectedrn, 1);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Results\" [Ok] 2 records have been copied for Mail Merge to file: "
              "ToList.xls /  in folder: " +
                  tempFolder().string() + " -> Ok\n");
    const std::string cells = renderExcel5(readFile(tempFolder() / "ToList.xls"));
    // Compares what stands before the first cell, since the line of the first cell begins with row
    // 0.
    EXPECT_EQ(cells.substr(0, cells.find("\n0,")),
              "BIFF5 version 1280 type 5\ncodepage 1252\nsheet ToList\nsheet type 16");
    EXPECT_NE(cells.find(" text ordernumbr\n"), std::string::npos);
    EXPECT_NE(cells.find(" text billco\n"), std::string::npos);
    for (const char* left : {"ccbrand", "ccnum", "ccname", "ccexpires", "approved", "authorized",
                             "depccbrand", "depccnum", "depccexpdt", "depccname", "billintmem"}) {
        // The leading " text " keeps ccnum from matching inside depccnum, and the line break keeps
        // a longer name from matching.
        EXPECT_EQ(cells.find(" text " + std::string(left) + "\n"), std::string::npos) << left;
    }
    // Looks for the values as well as the headings, so card or memo data under another column name
    // would be found too.
    EXPECT_EQ(cells.find("4111"), std::string::npos);
    EXPECT_EQ(cells.find("call after six"), std::string::npos);
    // The rows by out date, the out date a date cell.
    const std::size_t first = cells.find("text 0000022");
    EXPECT_NE(first, std::string::npos);
    EXPECT_LT(first, cells.find("text 0000021"));
    // The date is expected as a day serial in a date cell, not as text.
    EXPECT_NE(cells.find("date " + number(platform::workbookDaySerial(day(2024, 1, 7)))),
              std::string::npos);
}

TEST_F(Letters, TheMailMergeFileOpensInAnOutsideReader) {
    // The company name mixes characters that code page 1252 has with one it lacks, which is
    // expected back as a question mark, and ends in blanks, which are expected to be cut. The
    // event start of 23 * 3600 seconds has to come back as 23:00.
    party("0000061", day(2024, 1, 7),
          {{d::Order::eventtype, Value("WEDDING")},
           {d::Order::billco, Value("Caf\xc3\xa9 Lumi\xc3\xa8re \xe2\x82\xac \xe4\xb8\x80   ")},
           {d::Order::ordtot, Value(1250.5)},
           {d::Order::eventst, Value(engine::DateTime(day(2024, 1, 7), 23 * 3600))},
           {d::Order::orderhold1, Value(false)},
           {d::Order::ccnum, Value("4111111111111111")}});
    // Leaves the total and the event start unset: an unset amount reads as 0.0, while unset dates
    // give empty cells.
    party("0000062", day(2023, 12, 31), {{d::Order::billco, Value("Maple Hall")}});
    PrtLtrs(*g, services, noPickList(), [&](LtrCtrlForm& form) { form.makeFile(); });

    // Reading with xlrd checks the file independently of the reader that the test above uses.
    const std::string read = readWithXlrd(tempFolder() / "ToList.xls");
    EXPECT_EQ(xlrdColumns(read, {"ordernumbr", "billco", "ordtot", "toshipdt", "eventst",
                                 "invoicedt", "orderhold1"}),
              "biff 50 sheets ToList\n"
              "text:0000062 text:Maple Hall number:0.0 date:2023-12-31 empty: empty: bool:False\n"
              "text:0000061 text:Caf\xc3\xa9 Lumi\xc3\xa8re \xe2\x82\xac ? number:1250.5 "
              "date:2024-01-07 date:2024-01-07 23:00 empty: bool:False\n");
    EXPECT_EQ(read.find("text:ccnum"), std::string::npos);
    EXPECT_EQ(read.find("4111"), std::string::npos);
}

TEST_F(Letters, NothingFoundShowsTheFormAgainWithTheUsersDatesAndLimits) {
    party("0000031", day(2024, 1, 3), {{d::Order::billzip, Value("12345")}});
    std::vector<std::string> showings;
    // The callback runs once per showing. The first time it asks for a zip that no order has; the
    // second time it must call done(), as another fruitless search would bring the form back
    // again.
    PrtLtrs(*g, services, noPickList(), [&](LtrCtrlForm& form) {
        showings.push_back(shown(form));
        if (showings.size() == 1) {
            form.setStart(day(2024, 1, 2));
            form.setZip("99999");
            form.setStandard(false);
            form.setWaitListed(true);
            // Finding nothing is no failure for makeFile, which closes the form as usual; PrtLtrs
            // is what shows it again.
            EXPECT_EQ(form.makeFile(), FormStep::Close);
        } else {
            form.done();
        }
    });
    // ASSERT stops here if the form came only once, because the next check reads the second entry.
    ASSERT_EQ(showings.size(), 2u);
    // The start date, the zip and the wait box keep what the user entered, while the standard box
    // is ticked again although it had been cleared.
    EXPECT_EQ(showings[1], "01/02/2024 - 01/07/2024 event[] acct[] zip[99999] cancelled 0 "
                           "wait 1 standard 1 copies 1 rent 0 relation 3");
    // The result message with its 0 comes first, from writing the file, and the note follows.
    EXPECT_EQ(dialogs.transcript(),
              "message \"Results\" [Ok] 0 records have been copied for Mail Merge to file: "
              "ToList.xls /  in folder: " +
                  tempFolder().string() +
                  " -> Ok\n"
                  "message \"Note\" [Ok] No orders were found that match your criteria. -> Ok\n");
    EXPECT_TRUE(fs::exists(tempFolder() / "ToList.xls")) << "an empty list is still written";
}

TEST_F(Letters, RefusedDatesAndAFailedWriteLeaveTheFormOpenWithoutSuccess) {
    party("0000041", day(2024, 1, 3));
    struct Case {
        const char* name;
        Date start;
        Date end;
        const char* shownFirst;
    };
    // A directory that is not empty takes the workbook's name, so the file cannot be put in its
    // place.
    fs::create_directories(tempFolder() / "ToList.xls" / "in the way");
    for (const Case& c : {
             Case{"start after end", day(2024, 1, 8), day(2024, 1, 7),
                  "message \"Error\" [Ok] Cannot use dates specified. -> Ok\n"},
             Case{"no end date", day(2024, 1, 1), Date(),
                  "message \"Error\" [Ok] Cannot use dates specified. -> Ok\n"},
             Case{"the workbook cannot replace what is there", day(2024, 1, 1), day(2024, 1, 7),
                  "message \"Note.\" [Ok] File ToList.xls could not be written in the folder: "},
         }) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        g->selectedrn = 0;
        OpenTable& ctrl = letterControl(*g);
        // The dates go straight into the control record before the form is built, which is where
        // the form gets them. The standard box is ticked so that the third case finds order
        // 0000041 and gets as far as writing.
        ctrl.replace({{d::LtrCtrl::stdt, Value(c.start)},
                      {d::LtrCtrl::endt, Value(c.end)},
                      {d::LtrCtrl::incnormal, Value(true)}});
        ctrl.update();
        LtrCtrlForm form(*g, services, noPickList());
        EXPECT_EQ(form.makeFile(), FormStep::Stay);
        // rfind at position 0 tests the beginning alone, because the message about the failed
        // write goes on with the folder.
        EXPECT_EQ(dialogs.transcript().rfind(c.shownFirst, 0), 0u) << dialogs.transcript();
        EXPECT_EQ(dialogs.transcript().find("Results"), std::string::npos);
        // A refused or failed run must not leave the mark of a selection, or the caller would take
        // it for a success.
        EXPECT_EQ(g->selectedrn, 0);
    }
    EXPECT_TRUE(fs::is_directory(tempFolder() / "ToList.xls"));
}

TEST_F(Letters, DatesTakeTheCalendarAndAnEmptyStartBecomesTheNextSaturday) {
    letterControl(*g);
    LtrCtrlForm form(*g, services, noPickList());
    struct Case {
        Date held;
        Date becomes;
    };
    // The limit is 1 January 1990: an empty date and 12/31/1989 are replaced by the Saturday after
    // the business date, 13 January 2024, and 1 January 1990 itself is kept.
    for (const Case& c : {Case{Date(), day(2024, 1, 13)}, Case{day(1989, 12, 31), day(2024, 1, 13)},
                          Case{day(1990, 1, 1), day(1990, 1, 1)}}) {
        form.setStart(c.held);
        form.startEntered();
        EXPECT_EQ(form.start(), c.becomes);
    }

    // One answer is used per calendar. The second is an empty date, as when the user leaves
    // without choosing, and must not wipe the date already held.
    calendarAnswers = {day(2024, 2, 3), Date()};
    form.calendar(DateField::End);
    EXPECT_EQ(form.end(), day(2024, 2, 3));
    form.calendar(DateField::End); // left without a date
    EXPECT_EQ(form.end(), day(2024, 2, 3));

    form.dNote();
    EXPECT_EQ(dialogs.transcript(), "note " + std::string(kDNote) + " (5000 ms) -> no key\n");
}

TEST_F(Letters, TheLimitsArePickedFromTheirListsOfCodes) {
    // The pick lists draw their rows from these cursors, which therefore have to exist before the
    // form opens a list.
    cursor("ETYPE", {"BIRTHDAY", "WEDDING"});
    cursor("ACCTCAT", {"CORPORATE"});
    letterControl(*g);
    std::vector<std::string> seen;
    std::string choose = "WEDDING";
    // The runner stands in for the user. It holds choose by reference, so changing that string
    // between calls changes the next answer while the form stays the same.
    LtrCtrlForm form(*g, services, [&](shell::PickList& list) {
        std::string rows;
        for (const std::string& row : list.rows())
            rows += row + ";";
        // 99 stands for no highlighted row; the lists here have at most two rows, numbered from 0.
        seen.push_back(list.caption + " " + rows + " at " +
                       std::to_string(list.highlighted().value_or(99)));
        // The list returns its choice through gvLkupVal, which the form then takes into the field.
        g->gvLkupVal = choose;
    });

    // The typed text decides the row highlighted first: "w" leads to WEDDING at row 1, and without
    // text the list opens at row 0.
    form.pickEventType("w");
    EXPECT_EQ(form.eventType(), "WEDDING");
    choose = "";
    form.pickEventType();
    EXPECT_EQ(form.eventType(), "") << "leaving the list empties the field";
    choose = "CORPORATE";
    form.pickAcctType("c");
    EXPECT_EQ(form.acctType(), "CORPORATE");
    EXPECT_EQ(seen, (std::vector<std::string>{"Select Entry BIRTHDAY;WEDDING; at 1",
                                              "Select Entry BIRTHDAY;WEDDING; at 0",
                                              "Select One CORPORATE; at 0"}));
}

TEST_F(Letters, ThePrintButtonListsTheWeeksOrdersByOutDateAndKeepsTheForm) {
    removeProbeLayouts();
    party("0000051", day(2024, 1, 7),
          {{d::Order::eventtype, Value("WEDDING")},
           {d::Order::billaddr1, Value("12 Elm Road")},
           {d::Order::billcity, Value("Dunmere")},
           {d::Order::billphone, Value("555-0101")},
           {d::Order::ccnum, Value("4111111111111111")}});
    party("0000052", day(2023, 12, 31), {{d::Order::eventtype, Value("BIRTHDAY")}});
    // Dated two days after the week ends, so it must be missing from the printed list.
    party("0000053", day(2024, 1, 9));
    letterControl(*g);
    PrtLtrs(*g, services, noPickList(), [&](LtrCtrlForm& form) {
        // printList leaves the form open, so done() is needed to end the showing.
        form.printList();
        form.done();
    });

    EXPECT_EQ(dialogs.transcript(),
              "note 2 records have been copied for report. (2000 ms) -> no key\n");
    EXPECT_TRUE(menuBar.empty()) << "the main menu bar is left alone";
    // The table ToList: the rows without card fields.
    OpenTable list(temp, "ToList");
    EXPECT_EQ(list.recordCount(), 2);
    // fieldIndex gives an empty result for a field the table lacks: the card number is dropped and
    // the zip is kept.
    EXPECT_FALSE(list.fieldIndex(d::Order::ccnum));
    EXPECT_TRUE(list.fieldIndex(d::Order::billzip));

    // Guards the back() below, which needs at least one document.
    ASSERT_EQ(presenter.documents.size(), 1u);
    const fs::path pdf = tempFolder() / "ELtrList.pdf";
    report::writePdf(presenter.documents.back(), pdf);
    std::string text;
    if (FILE* pipe = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
        std::array<char, 4096> chunk{};
        while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
            text.append(chunk.data(), n);
        EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
    }
    std::size_t at = 0;
    // The parts are searched in page order, so 0000052 of 12/31 has to stand before 0000051 of
    // 01/07, although it was added second.
    for (const char* part :
         {"ORDERS FOR PARTY LETTERS", "12/31/2023 - 01/07/2024", "12/31/2023", "BIRTHDAY",
          "Party 0000052", "PLACED", "01/07/2024", "WEDDING", "Party 0000051", "12 Elm Road",
          "555-0101", "Dunmere", "Orders", "2"}) {
        const std::size_t found = text.find(part, at);
        EXPECT_NE(found, std::string::npos) << "'" << part << "' (in this order) in\n" << text;
        if (found != std::string::npos)
            at = found;
    }
    EXPECT_EQ(text.find("0000053"), std::string::npos);
    EXPECT_EQ(text.find("4111"), std::string::npos);
}

} // namespace
} // namespace zentu::reports::test
