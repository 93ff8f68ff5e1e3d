/*
 * Checks three exports that write a workbook to the temp folder: the order history, the inventory
 * items and the customer list. Each fixture fills its tables, runs the export with a callback in
 * place of the date or range form, and reads the file back. Most tests parse a text dump with one
 * cell a line; one test for each export opens the file with xlrd, so that it does not depend on
 * the project's own reader alone. Dialog answers have to be queued before the run, in the order
 * the questions come.
 */
#include "reports/exports.h"

#include "reports_fixture.h"
#include "support/workbook_reader.h"
#include "support/xlrd_reader.h"

namespace zentu::reports::test {
namespace {

using platform::Answer;
using namespace zentu::testing::workbooks;

class ExportOrTest : public ReportsFixture {
protected:
    // Worked out anew at each call, so it follows a test that changes the temp folder.
    std::filesystem::path workbook() const { return g->paths().resolve(g->tempdir) / "OrdHist.xls"; }

    // The range GetDates would leave in MiscData.
    std::function<void()> datesChosen(Date start, Date end) {
        // The dates are copied into the function, because it runs after this call has returned.
        // The range is set when the export asks for it and not before.
        return [this, start, end] { setRange(start, end); };
    }

    void run(std::function<void()> dates) {
        ExportOr(*g, dates);
    }

    // Each workbook row as "ordernumbr status out-serial event-serial".
    std::string rows() {
        // A map by row number keeps the rows in sheet order while the cells of a row are joined
        // with blanks.
        std::map<int, std::string> byRow;
        std::istringstream lines(renderExcel2(readFile(workbook())));
        for (std::string line; std::getline(lines, line);) {
            const auto comma = line.find(',');
            const auto space = line.find(' ');
            // Cell lines begin with their row number; whatever else the dump prints is skipped.
            if (comma == std::string::npos || space == std::string::npos || line[0] < '0' ||
                line[0] > '9') {
                continue;
            }
            const int row = std::stoi(line.substr(0, comma));
            const int column = std::stoi(line.substr(comma + 1, space - comma - 1));
            // Cells are picked by position, so these numbers have to change if the columns of the
            // workbook do. Row 0 holds the field names, which is why each expected text begins
            // with them.
            if (column == 0 || column == 1 || column == 4 || column == 5) {
                // A cell line reads row, column, kind and value. A blank cell has nothing after
                // its kind and becomes "-", so that the values after it keep their place.
                const auto value = line.find(' ', space + 1);
                byRow[row] += (byRow[row].empty() ? "" : " ") +
                              (value == std::string::npos ? std::string("-") : line.substr(value + 1));
            }
        }
        std::string out;
        for (const auto& [row, text] : byRow) {
            out += text + "\n";
        }
        return out;
    }

    // Keeps the message boxes and drops other entries such as notes, which the tests of the order
    // history do not compare.
    std::string messages() {
        std::string out;
        for (const std::string& line : dialogs.lines()) {
            if (line.rfind("message", 0) == 0) {
                out += line + "\n";
            }
        }
        return out;
    }

    // Sets the three dates a test needs to tell apart: the day the order was entered, the day it
    // goes out and the time of the event. It hides the fixture's function of the same name and so
    // has to call it by its full name.
    void addOrder(const std::string& number, const char* status, Date entered, Date out,
                  engine::DateTime event) {
        ReportsFixture::addOrder(number, {{d::Order::status, Value(status)},
                                          {d::Order::orderdt, Value(entered)},
                                          {d::Order::toshipdt, Value(out)},
                                          {d::Order::eventst, Value(event)},
                                          {d::Order::billco, Value("Lakeside Hall")}});
    }
    // The time part counts seconds, so hour 18 becomes 64800.
    static engine::DateTime at(Date day, int hour) { return engine::DateTime(day, hour * 3600); }
    static std::string serial(Date day) { return number(platform::workbookDaySerial(day)); }
};

TEST_F(ExportOrTest, DeliveryDatesTakeTheOrdersGoingOutInTheRangeInDateOrder) {
    addOrder("0000201", "PLACED", T(-200), T(3), at(T(4), 18));   // entered long before: in
    addOrder("0000202", "PLACED", T(1), T(9), at(T(9), 12));      // goes out after: out
    addOrder("0000203", "CANCELLED", T(1), T(2), at(T(2), 12));   // cancelled: out
    addOrder("0000204", "QUOTE", T(1), T(1), at(T(1), 12));       // kept on No
    addOrder("0000205", "PICKED", T(1), T(1), at(T(1), 9));       // same day: number order
    addOrder("0000206", "PLACED", T(1), T(-1), at(T(0), 9));      // before the range: out
    // The first answer chooses between event and delivery dates, the second whether quotes are
    // removed. Swapped, they would still be accepted and select other orders.
    dialogs.answer(Answer::No); // delivery dates
    dialogs.answer(Answer::No); // keep quotes
    run(datesChosen(T(0), T(7)));

    // An event time is the fraction of a day after the serial: 12:00 is .5, 9:00 is 9 / 24 = .375
    // and 18:00 is .75. The out date is a day without a time and has no fraction.
    EXPECT_EQ(rows(), "ordernumbr status toshipdt eventst\n"
                      "0000204 QUOTE " + serial(T(1)) + " " + serial(T(1)) + ".5\n"
                      "0000205 PICKED " + serial(T(1)) + " " + serial(T(1)) + ".375\n"
                      "0000201 PLACED " + serial(T(3)) + " " + serial(T(4)) + ".75\n");
    EXPECT_EQ(messages(),
              "message \"Date to use needs to be set.\" [YesNo] Would you like to use Event "
              "Dates instead of Delivery Dates? -> No\n"
              "message \"User Choice.\" [YesNo] Remove Price Quotes -> No\n"
              "message \"Note.\" [Ok] File OrdHist.xls has been created in the folder: " +
                  g->paths().resolve(g->tempdir).string() + " -> Ok\n");
}

TEST_F(ExportOrTest, TheOrderHistoryOpensInAnOutsideReader) {
    addOrder("0000201", "PLACED", T(-200), T(3), at(T(4), 18));
    addOrder("0000205", "PICKED", T(1), T(1), at(T(1), 9));
    dialogs.answer(Answer::No); // delivery dates
    dialogs.answer(Answer::No); // keep quotes
    run(datesChosen(T(0), T(7)));
    const std::string read = readWithXlrd(workbook());
    const auto day = [](Date d) {
        // Ten characters and the closing zero fit into the 16.
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        return std::string(text);
    };
    // Dates have to arrive as date cells and not as text or bare numbers. The event shows its
    // time, the out date does not.
    EXPECT_EQ(xlrdColumns(read, {"ordernumbr", "status", "toshipdt", "eventst", "billco"}),
              "biff 20 sheets Sheet 1\n"
              "text:0000205 text:PICKED date:" + day(T(1)) + " date:" + day(T(1)) + " 09:00 text:Lakeside Hall\n"
              "text:0000201 text:PLACED date:" + day(T(3)) + " date:" + day(T(4)) + " 18:00 text:Lakeside Hall\n");
    // Field names are text cells in row 0, so a card column would show here even if the card
    // fields of the orders are blank.
    for (const char* hidden : {"text:ccnum", "text:ccname", "text:ccexpires", "text:ccbrand"}) {
        EXPECT_EQ(read.find(hidden), std::string::npos) << hidden;
    }
}

// With event dates the day of the event decides: 0000301 went out three days before the range and
// is still taken. An end date compared as midnight would lose it, as its event is at 23:00 that
// day.
TEST_F(ExportOrTest, EventDatesTakeAnEventLateOnTheEndDateAndQuotesCanBeRemoved) {
    addOrder("0000301", "PLACED", T(0), T(-3), at(T(7), 23));  // 23:00 on the end date: in
    addOrder("0000302", "QUOTE", T(0), T(1), at(T(2), 10));    // removed on Yes
    addOrder("0000303", "QUOTED", T(0), T(1), at(T(2), 10));   // begins with Q: removed too
    addOrder("0000304", "PLACED", T(0), T(1), at(T(2), 8));
    addOrder("0000305", "PLACED", T(0), T(1), at(T(8), 0));    // the day after: out
    addOrder("0000306", "cancelled", T(0), T(1), at(T(3), 8)); // in any letter case: out
    dialogs.answer(Answer::Yes); // event dates
    dialogs.answer(Answer::Yes); // remove quotes
    run(datesChosen(T(0), T(7)));

    // The rows follow the event and not the out date, so 0000301 comes last. 8 / 24 and 23 / 24
    // have no short decimal form, so the expected text is made with the same number formatting the
    // dump is compared in.
    EXPECT_EQ(rows(), "ordernumbr status toshipdt eventst\n"
                      "0000304 PLACED " + serial(T(1)) + " " + number(platform::workbookDaySerial(T(2)) + 8.0 / 24) + "\n"
                      "0000301 PLACED " + serial(T(-3)) + " " + number(platform::workbookDaySerial(T(7)) + 23.0 / 24) + "\n");
}

TEST_F(ExportOrTest, NothingInRangeOrCancelledDatesWriteNothing) {
    addOrder("0000401", "PLACED", T(0), T(30), at(T(30), 12));
    struct Case {
        const char* name;
        Date start;
        Date end;
    };
    // An end before the start is what cancelled dates leave behind, and it is treated like a range
    // without orders.
    for (const Case& c : {Case{"no order in range", T(0), T(7)},
                          Case{"dates cancelled", T(0), T(-1)}}) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // One answer is enough: the export stops before it asks about quotes, and the two expected
        // messages confirm it.
        dialogs.answer(Answer::No);
        run(datesChosen(c.start, c.end));
        EXPECT_EQ(messages(),
                  "message \"Date to use needs to be set.\" [YesNo] Would you like to use Event "
                  "Dates instead of Delivery Dates? -> No\n"
                  "message \"Note.\" [Ok] No orders in range specified. -> Ok\n");
        EXPECT_FALSE(std::filesystem::exists(workbook()));
    }
}

TEST_F(ExportOrTest, AnExistingWorkbookIsReplacedOnlyOnYes) {
    addOrder("0000501", "PLACED", T(0), T(1), at(T(1), 12));
    // Plain text and no workbook, so any write to the file would change it.
    std::ofstream(workbook()) << "old workbook";
    const std::string replace = "message \"Please confirm.\" [YesNo] OrdHist.xls already exists "
                                "in the temp folder.  Replace it? -> ";

    dialogs.answer(Answer::No);
    dialogs.answer(Answer::No);
    // The question about replacing comes third, after the dates and the quotes.
    dialogs.answer(Answer::No); // keep the old workbook
    run(datesChosen(T(0), T(7)));
    // Compared as raw content, since the old file could not be read as a workbook.
    EXPECT_EQ(readFile(workbook()), "old workbook");
    EXPECT_NE(messages().find(replace + "No\n"), std::string::npos);
    EXPECT_EQ(messages().find("has been created"), std::string::npos);

    dialogs.clearTranscript();
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    // The second run works on the same orders and the same old file; the changed third answer
    // alone makes the difference.
    run(datesChosen(T(0), T(7)));
    EXPECT_EQ(rows(), "ordernumbr status toshipdt eventst\n"
                      "0000501 PLACED " + serial(T(1)) + " " + serial(T(1)) + ".5\n");
    EXPECT_NE(messages().find(replace + "Yes\n"), std::string::npos);
    EXPECT_NE(messages().find("has been created"), std::string::npos);
}

TEST_F(ExportOrTest, AFailedWriteShowsNoSuccess) {
    addOrder("0000601", "PLACED", T(0), T(1), at(T(1), 12));
    // Points to a folder this test does not create, so the write fails. No third answer is needed,
    // as there is no file to replace.
    g->tempdir = "Missing\\";
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::No);
    run(datesChosen(T(0), T(7)));
    const std::string shown = messages();
    EXPECT_NE(shown.find("File OrdHist.xls could not be written in the folder: "),
              std::string::npos);
    // The failure message must take the place of the success message and not be shown along with
    // it.
    EXPECT_EQ(shown.find("has been created"), std::string::npos);
}

} // namespace
} // namespace zentu::reports::test

namespace zentu::reports::test {
namespace {

using namespace zentu::testing::workbooks;

// Runs the item export through its form and reads the item numbers back from Invt.xls.
class ExportInTest : public ReportsFixture {
protected:
    std::filesystem::path workbook() const { return g->paths().resolve(g->tempdir) / "Invt.xls"; }

    // Fills two fields and leaves the others blank, which the check of vndr_part after the runs
    // relies on.
    void item(const std::string& number, const std::string& description) {
        OpenTable& invt = table(d::Invt::kTable);
        invt.appendBlank();
        invt.replace({{d::Invt::part_numbr, Value(number)}, {d::Invt::desc, Value(description)}});
        invt.update();
    }

    // The workbook's item numbers, one a line, after checking its row of field names.
    std::string itemsExported() {
        std::istringstream lines(renderExcel2(readFile(workbook())));
        std::string column;
        std::string out;
        for (std::string line; std::getline(lines, line);) {
            // The column is taken from the row of field names, so the test does not depend on its
            // position: "0,3 text part_numbr" would give "3". Until that line has been met no item
            // is collected, and without it the result is empty.
            if (line == "0," + column + " text part_numbr" ||
                (column.empty() && line.rfind("0,", 0) == 0 && line.ends_with(" text part_numbr"))) {
                column = line.substr(2, line.find(' ') - 2);
            } else if (!column.empty() && line.rfind("0,", 0) != 0 &&
                       line.find("," + column + " text ") != std::string::npos) {
                out += line.substr(line.find(" text ") + 6) + "\n";
            }
        }
        return out;
    }

    // The old workbook is removed first, so what is read back was written by this run. The
    // callback stands in for the user, who fills in the form and starts the export.
    std::string run(Invt2Xl::KeyField field, const std::string& from, const std::string& to) {
        std::filesystem::remove(workbook());
        ExportIn(*g, [&](Invt2Xl& form) {
            form.field = field;
            form.from = from;
            form.to = to;
            form.exportItems();
        });
        return itemsExported();
    }
};

TEST_F(ExportInTest, KeyRangesChooseTheItemsInItemNumberOrder) {
    // Added out of sequence, since the listings must come in item number order even when the
    // description chooses the items.
    for (const auto& [number, description] :
         {std::pair{"ZEBRA", "zebra print cloth"}, std::pair{"000300", "Tent pole"},
          std::pair{"APRON", "apron"}, std::pair{"000100", "Table round"},
          std::pair{"000099", "tent stake"}, std::pair{"000299", "Arch"}}) {
        item(number, description);
    }
    using F = Invt2Xl::KeyField;
    struct Case {
        const char* name;
        F field;
        const char* from;
        const char* to;
        const char* items;
    };
    // A bound is trimmed, put in capitals and compared over its own length. 000299 is within
    // "0002" because its first four characters are equal, while 000300 is past it. " A " becomes A
    // and takes Arch and apron, which as whole words would both come after it.
    const Case cases[] = {
        {"no bound: every item", F::ItemNumber, "", "", "000099\n000100\n000299\n000300\nAPRON\nZEBRA\n"},
        {"0001 to 0002 on four characters", F::ItemNumber, "0001", "0002", "000100\n000299\n"},
        {"description from T, in capitals", F::Description, "t", "", "000099\n000100\n000300\nZEBRA\n"},
        {"description up to A on one character", F::Description, "", " A ", "000299\nAPRON\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.field, c.from, c.to), c.items);
    }
    // The runs must not fill in a field of the item they leave current, nor put up a dialog.
    EXPECT_TRUE(engine::isBlank(table(d::Invt::kTable).text(d::Invt::vndr_part)));
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(ExportInTest, TheItemWorkbookOpensInAnOutsideReader) {
    item("000100", "Table round");
    item("APRON", "apron");
    run(Invt2Xl::KeyField::ItemNumber, "", "");
    EXPECT_EQ(xlrdColumns(readWithXlrd(workbook()), {"part_numbr", "desc"}),
              "biff 20 sheets Sheet 1\n"
              "text:000100 text:Table round\n"
              "text:APRON text:apron\n");
}

} // namespace
} // namespace zentu::reports::test

#include "data/customers.h"
#include "data/posting.h"

namespace zentu::reports::test {
namespace {

using platform::Answer;
using namespace zentu::testing::workbooks;

// Runs the customer export through its form, with invoices supplying the first and last sale dates
// of each customer.
class ExportAcTest : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        data->createTable(d::AcctInfo::definition());
        data->createTable(d::IvcMas::definition());
        g->workAreas().use(data, d::AcctInfo::kTable);
        g->workAreas().use(data, d::IvcMas::kTable);
    }
    std::filesystem::path workbook() const { return g->paths().resolve(g->tempdir) / "custlist.xls"; }

    // The card number and name are filled in for each customer, so that a card field reaching the
    // workbook would be noticed.
    void customer(const std::string& number, const std::string& company,
                  const char* type = "CB") {
        OpenTable& t = table(d::AcctInfo::kTable);
        t.appendBlank();
        set(t, {{d::AcctInfo::acctnum, Value(number)},
                {d::AcctInfo::typeabbr, Value(type)},
                {d::AcctInfo::company, Value(company)},
                {d::AcctInfo::ccnum, Value("4111111111111111")},
                {d::AcctInfo::ccname, Value("SECRET NAME")}});
    }
    // Several invoices may be added for one customer; the earliest gives saledt1 and the latest
    // saledtlast.
    void invoice(const std::string& number, Date day) {
        OpenTable& t = table(d::IvcMas::kTable);
        t.appendBlank();
        set(t, {{d::IvcMas::custnumbr, Value(number)}, {d::IvcMas::invoicedt, Value(day)}});
    }

    // Each row as "acctnum saledt1 saledtlast" (the serials; "-" for a blank date).
    std::string rows() {
        // Unlike the order history, the columns are found by name. Names and cells are collected
        // first and matched after the loop, and a field without a column or a cell is shown as
        // "-".
        std::istringstream lines(renderExcel2(readFile(workbook())));
        std::map<std::string, std::string> columns;
        std::map<int, std::map<std::string, std::string>> byRow;
        for (std::string line; std::getline(lines, line);) {
            const auto comma = line.find(',');
            const auto space = line.find(' ');
            if (comma == std::string::npos || line[0] < '0' || line[0] > '9') {
                continue;
            }
            const int row = std::stoi(line.substr(0, comma));
            const std::string column = line.substr(comma + 1, space - comma - 1);
            const auto value = line.find(' ', space + 1);
            const std::string text = value == std::string::npos ? "-" : line.substr(value + 1);
            if (row == 0) {
                columns[text] = column;
            } else {
                byRow[row][column] = text;
            }
        }
        // Looks at the names in row 0, so a card column is noticed in any test that reads rows,
        // even with no customers in it.
        EXPECT_EQ(columns.count("ccnum") + columns.count("ccname") + columns.count("ccbrand") +
                      columns.count("ccexpires"),
                  0u);
        std::string out;
        for (auto& [row, cells] : byRow) {
            for (const char* field : {"acctnum", "saledt1", "saledtlast"}) {
                const auto at = cells.find(columns[field]);
                out += (at == cells.end() ? std::string("-") : at->second) +
                       (std::string(field) == "saledtlast" ? "\n" : " ");
            }
        }
        return out;
    }
    static std::string serial(Date day) { return number(platform::workbookDaySerial(day)); }

    // Clears the old workbook and transcript, while answers queued beforehand still serve this
    // run. "(no workbook)" means that no file was written; an empty text means a file with field
    // names and no customers.
    std::string run(const std::string& from, const std::string& to, Date since,
                    AcctLs::KeyField field = AcctLs::KeyField::AccountNumber) {
        std::filesystem::remove(workbook());
        dialogs.clearTranscript();
        ExportAc(*g, {}, [&](AcctLs& form) {
            form.field = field;
            form.from = from;
            form.to = to;
            form.setLastSale(since);
            form.exportAndExit();
        });
        return std::filesystem::exists(workbook()) ? rows() : "(no workbook)\n";
    }
};

// The bounds compare four characters, which leaves 000100, 000150 and 000299 among the customers.
// With the date T-30, 000150 drops out for want of an invoice and 000299 because its last one is
// from T-90. 000100 stays, as the date itself counts as within the limit.
TEST_F(ExportAcTest, RangedExportTakesTheKeyOverTheBoundsAndTheLastSaleDate) {
    for (const char* number : {"000099", "000100", "000150", "000299", "000300"}) {
        customer(number, std::string("Company ") + number);
    }
    customer("000120", "A venue", "VN"); // not a customer record
    invoice("000099", T(-10));
    invoice("000100", T(-40));
    invoice("000100", T(-30)); // the last invoice is exactly on the date
    invoice("000299", T(-90)); // too long ago
    invoice("000300", T(-1));
    // 000150 has no invoice.
    EXPECT_EQ(run("0001", "0002", T(-30)),
              "000100 " + serial(T(-40)) + " " + serial(T(-30)) + "\n");
    // A range has been given, so the question about exporting all customers must not come up.
    EXPECT_EQ(dialogs.transcript().find("Export ALL"), std::string::npos);
    EXPECT_NE(dialogs.transcript().find("1 customer records have been exported to file: "
                                        "custlist.xls / in folder: "),
              std::string::npos);

    // The date emptied: the customer without an invoice is in a ranged export.
    EXPECT_EQ(run("0001", "0002", Date()),
              "000100 " + serial(T(-40)) + " " + serial(T(-30)) + "\n000150 - -\n000299 " +
                  serial(T(-90)) + " " + serial(T(-90)) + "\n");
}

// Without bounds the export asks first. A customer without an invoice is left out here even though
// the date is empty, whereas the ranged export above takes such a customer.
TEST_F(ExportAcTest, FullExportAsksAndWantsAnInvoice) {
    customer("000100", "Maple Hall");
    customer("000200", "Never Bought");
    invoice("000100", T(-5));
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(run("", "", Date()), "000100 " + serial(T(-5)) + " " + serial(T(-5)) + "\n");
    EXPECT_NE(dialogs.transcript().find("Export ALL customers?"), std::string::npos);

    dialogs.answer(Answer::No);
    EXPECT_EQ(run("", "", Date()), "(no workbook)\n");
    // A refusal is reported in its own words and must not be followed by the count of exported
    // records.
    EXPECT_NE(dialogs.transcript().find("No customer data exported."), std::string::npos);
    EXPECT_EQ(dialogs.transcript().find("have been exported"), std::string::npos);
}

TEST_F(ExportAcTest, TheCustomerWorkbookOpensInAnOutsideReader) {
    customer("000100", "Maple Hall");
    // The blanks at the end of the name must be gone in the workbook.
    customer("000200", "Lakeside   ");
    invoice("000100", Date::fromYmd(2026, 3, 4));
    invoice("000100", Date::fromYmd(2026, 6, 1));
    invoice("000200", Date::fromYmd(2026, 5, 20));
    dialogs.answer(Answer::Yes);
    run("", "", Date::fromYmd(2026, 1, 1));
    const std::string read = readWithXlrd(workbook());
    // 000200 has a single invoice, so its first and last sale dates are the same.
    EXPECT_EQ(xlrdColumns(read, {"acctnum", "company", "saledt1", "saledtlast"}),
              "biff 20 sheets Sheet 1\n"
              "text:000100 text:Maple Hall date:2026-03-04 date:2026-06-01\n"
              "text:000200 text:Lakeside date:2026-05-20 date:2026-05-20\n");
    EXPECT_EQ(read.find("text:ccnum"), std::string::npos);
    // Checks for the card holder's name itself, in case it should appear under some other column
    // name.
    EXPECT_EQ(read.find("SECRET"), std::string::npos);
}

TEST_F(ExportAcTest, NobodyChosenWritesAWorkbookWithoutCustomerRows) {
    customer("000100", "Maple Hall");
    // The first character of 000100 is below 9, so no customer is left. The empty text still
    // proves that the file was written, as a missing one would read "(no workbook)".
    EXPECT_EQ(run("9", "", T(0)), "");
    EXPECT_NE(dialogs.transcript().find("0 customer records have been exported"),
              std::string::npos);
}

} // namespace
} // namespace zentu::reports::test
