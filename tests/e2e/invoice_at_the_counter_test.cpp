// An invoice at the counter in the real program: a customer on terms, a short rental order,
// the invoice printed to a PDF and read back, a deposit and a payment, the final invoice and
// its posting, read back from the ledger, receivables and invoice tables.
#include "counter.h"

#include "entry/kyt_ord_fm.h"
#include "items/kyt_itm_fm.h"
#include "items/ln_itm_grid.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

using InvoiceAtTheCounter = AtTheCounter;

// The line and cell of the items grid that the cell editor stands on; -1, -1 when it is hidden.
std::pair<int, items::GridCell> gridCursor() {
    // The cell is worked out from where the editor lies on screen, not asked of the grid. The
    // callers compare the result with lines from 0 up, so the -1 returned for a missing or hidden
    // editor matches none of them and their steps go on waiting.
    QWidget* editor = QApplication::focusWidget();
    if (!editor || editor->objectName() != "cellEditor" || !editor->isVisible()) {
        return {-1, items::GridCell::LnNum};
    }
    // The grid is looked for in the editor's window first and then under each parent in turn,
    // starting with the editor itself, until one of them holds it.
    auto* grid = editor->window()->findChild<QTableView*>("LnItmGrid");
    for (QWidget* w = editor; w && !grid; w = w->parentWidget()) {
        grid = w->findChild<QTableView*>("LnItmGrid");
    }
    if (!grid) {
        return {-1, items::GridCell::LnNum};
    }
    // The editor's geometry is in its parent's coordinates, while rowAt and columnAt expect those
    // of the viewport, hence the mapping. The centre is used because a corner could fall on the
    // border with a neighbouring cell. The column number is cast directly, so the order of
    // GridCell has to be that of the grid's columns.
    const QPoint at =
        grid->viewport()->mapFrom(editor->parentWidget(), editor->geometry().center());
    return {grid->rowAt(at.y()), static_cast<items::GridCell>(grid->columnAt(at.x()))};
}

// The lines of a page's text with each run of blanks made one blank, outer blanks gone.
std::vector<std::string> squeezedLines(const std::string& page) {
    // Reading word by word drops the blanks a PDF's layout puts between columns, so "  Sub Total
    // $740.00" becomes "Sub Total $740.00". A line of blanks only stays in the result as an empty
    // string.
    std::vector<std::string> lines;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string squeezed;
        for (std::string word; words >> word;) {
            squeezed += (squeezed.empty() ? "" : " ") + word;
        }
        lines.push_back(squeezed);
    }
    return lines;
}

// The invoice's charge rows from Sub Total to Total, each caption with its amount, and their
// sum beside the Total printed: "Sub Total 740.00 + Delivery 93.00 = 833.00; Total 833.00".
std::string chargeRows(const std::vector<std::string>& lines) {
    // The sum is built from the rows and set beside the printed Total, so a single comparison
    // checks the captions, their order, each amount and the addition.
    std::string out;
    long cents = 0;
    bool inRows = false;
    for (const std::string& line : lines) {
        // The last " $" splits caption from amount: in "Sub Total $740.00" it stands at 9, which
        // leaves "Sub Total" before it and "740.00" after it.
        const std::size_t dollar = line.rfind(" $");
        // Once the Sub Total row is seen the flag stays set, so amounts higher up the page are
        // passed over. Lines without a dollar amount are skipped even between the rows.
        inRows = inRows || line.starts_with("Sub Total ");
        if (!inRows || dollar == std::string::npos) {
            continue;
        }
        std::string amount = line.substr(dollar + 2);
        // std::stod stops at a comma, so "1,240.00" would be read as 1 if the comma stayed.
        std::erase(amount, ',');
        const std::string caption = line.substr(0, dollar);
        // The caption must be exactly "Total", so Sub Total does not end the rows. It returns
        // before its own amount is added, which keeps the sum independent of the printed figure.
        if (caption == "Total") {
            char sum[32];
            std::snprintf(sum, sizeof sum, "%ld.%02ld", cents / 100, cents % 100);
            return out + " = " + sum + "; Total " + amount;
        }
        // Whole cents, rounded, keep binary fractions such as that of 59.20 from building up:
        // 74000 + 5920 + 9300 + 5180 = 94400, printed as 944.00.
        cents += std::lround(std::stod(amount) * 100);
        out += (out.empty() ? "" : " + ") + caption + " " + amount;
    }
    // Without a Total row the rows found so far are still returned, so the failed comparison shows
    // how far the page was read.
    return out + " (no Total row)";
}

// One line keyed into the items grid as a user does: the item number and Enter in the Item
// cell, the quantity and Enter in the Order cell, then Enter through the line's other cells
// to the next line's Item cell.
void keyLine(Counter& c, int row, const QString& item, const QString& quantity) {
    // Rows count from 0, while the step names count lines from 1 as the user sees them.
    const std::string window = items::kytItmFmCaption();
    const std::string name = "line " + std::to_string(row + 1) + " " + item.toStdString();
    c.stepWhen(
        name + ": the Item cell", "the cell editor on the line's Item cell",
        [row] { return gridCursor() == std::pair(row, items::GridCell::Item); },
        [item] {
            type(item);
            enter();
        });
    // Reaching the Order cell of the same line shows that the item number was accepted; only then
    // is the quantity typed.
    c.stepWhen(
        name + ": the item found, the Order cell", "the cell editor on the Order cell",
        [row] { return gridCursor() == std::pair(row, items::GridCell::Order); },
        [quantity, row] {
            type(quantity);
            // Enter is repeated only while the cursor is on this line, so the number of cells in
            // between need not be known. The limit of 10 ends the loop if the cursor never leaves
            // the line; the next step's wait then fails.
            for (int keys = 0; keys < 10 && gridCursor().first == row; ++keys) {
                enter();
            }
        });
}

// Runs one order through its whole life, and each stage needs the one before: the order is saved
// before it is printed, printed before the payment so that the page shows the full balance, and
// put back on terms before it is finaled. The program's tables are compared only after all the
// keys have been played.
TEST_F(InvoiceAtTheCounter, TermsCustomersInvoicePrintedPaidFinaledAndPosted) {
    start([](Counter& c) { logIn(c, "0"); });
    Counter c(mainWindow());
    c.step("the customer window opens on Find Customer", {" Customer Information ", "FindBtn"},
           [] { enter(); });
    c.step("the search asks for a value", {"Locate A Customer", "SearchValue"}, [] {
        type("Bluefinch");
        enter();
    });
    c.step("the one customer found is listed", {"Entries to Choose From", "grid"}, [] { enter(); });
    c.step("the customer window shows the customer", {" Customer Information ", "FindBtn"},
           [] { press(Qt::Key_F4); });
    // F4 goes round the windows in a fixed order: customer, delivery, header, items, and customer
    // again. The later steps count on this to get from the items window back to the header.
    c.step("F4 brings the delivery window forward", {"Delivery Information", "company"},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the order header forward and it asks for the dates",
           {"Enter Dates & Times", "datetoship"}, [] { tabTo("datetoship"); });
    c.step("type the Out date", {"Enter Dates & Times", "datetoship"}, [] {
        type("01/15/2027");
        tabTo("InStoreDt");
    });
    // One day after the Out date, in keeping with the billing time of 1 DAY keyed in the header.
    c.step("type the In date", {"Enter Dates & Times", "InStoreDt"}, [] {
        type("01/16/2027");
        tabTo("UseDates");
    });
    c.step("Tab reaches the button that takes the dates", {"Enter Dates & Times", "UseDates"},
           [] { enter(); });
    c.step("the header takes the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { tabTo("TimeQty"); });
    c.step("Tab reaches the billing time", {entry::kytOrdFmCaption(), "TimeQty"}, [] {
        type("1");
        tabTo("TimeUnit");
    });
    // The letter does not go into the field as text; it opens the list of units, which the next
    // step answers.
    c.step("Tab reaches the time unit", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { type("D"); });
    // Down is pressed until DAY is the current entry, five times at most. If DAY is not reached,
    // Enter takes whatever entry is current, and the check of the Unit field in the next step
    // reports it.
    c.step("the time units to choose from", {"Select One", "ListBox1"}, [] {
        auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
        for (int keys = 0; list && keys < 5; ++keys) {
            if (list->currentItem() && list->currentItem()->text().trimmed() == "DAY") {
                break;
            }
            press(Qt::Key_Down);
        }
        enter();
    });
    c.step("the day is the order's unit", {entry::kytOrdFmCaption(), "TimeUnit"}, [] {
        EXPECT_EQ(text(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text().trimmed()),
                  "DAY")
            << "the header's Unit";
        press(Qt::Key_F4);
    });
    // No keys are sent here; the step only waits for the grid's editor, which keyLine needs before
    // it can type.
    c.step("F4 brings the items window forward on the Item cell",
           {items::kytItmFmCaption(), "cellEditor"});
    // The two lines give the amounts checked later: 2 x 325.00 = 650.00 and 40 x 2.25 = 90.00,
    // together 740.00.
    keyLine(c, 0, "TENT2020", "2");
    keyLine(c, 1, "CHRWHTFLD", "40");
    c.stepWhen(
        "the second line keyed, the cursor on the third", "the cell editor on line 3",
        [] { return gridCursor() == std::pair(2, items::GridCell::Item); },
        [] { press(Qt::Key_S, Qt::ControlModifier); });
    c.stepWhen(
        "Ctrl+S saves the order", "the order numbered",
        [this] {
            // The save is watched from outside, in the workstation's temporary database, since no
            // window changes to show it. The answer "1" on a single line means exactly one order
            // row, and its number is no longer blank. The menu is opened only after that, because
            // printing needs the order number.
            testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
            return temp.query("SELECT trim(ordernumbr) <> '' FROM TmpOrder") == "1\n";
        },
        [] { runMenuBar(Qt::Key_O, 1); });
    // Enter without typing accepts the proposed number.
    c.step("Print an Order proposes the order on screen as an invoice",
           {"Enter Order Number to Print", "ordernumber"}, [] { enter(); });
    c.step("the invoice is previewed", {"INVOICEX", ""}, [] { tabTo("Print"); });
    c.step("Tab reaches Print", {"INVOICEX", "Print"}, [] { enter(); });
    // Filled by the next step during the play and read after it, so both must be declared outside
    // the lambda that captures them.
    std::string printedNote, printed;
    c.step("a note says where the PDF file went", {"PDF file made.", ""}, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        printedNote = box ? text(box->text()) : std::string();
        // The page is read while the note is up, before any payment is keyed. The final invoice is
        // printed later in the same test, and this text must be that of the first one.
        printed = pdfText(m_installation.startIn() / "Temp" / "WS1" / "1.pdf");
        enter();
    });
    c.step("the items window has the focus again", {items::kytItmFmCaption(), "cellEditor"},
           [] { press(Qt::Key_P, Qt::ControlModifier); });
    c.step("Ctrl+P goes to the payment", {items::kytItmFmCaption(), "Payment"},
           [] { tabTo("Command1"); });
    c.step("Tab reaches Security Deposit", {items::kytItmFmCaption(), "Command1"}, [] { enter(); });
    // The amount is typed and the dialog left through Quit. The deposit is kept apart from the
    // payments: the order later shows 150 as deposit, while its balance falls only by the 200
    // paid.
    c.step("the deposit dialog asks for the amount", {"Refundable Deposit Information", "deposit"},
           [] {
               type("150");
               tabTo("Quit");
           });
    c.step("Tab reaches Quit", {"Refundable Deposit Information", "Quit"}, [] { enter(); });
    c.step("the focus is back on Security Deposit", {items::kytItmFmCaption(), "Command1"},
           [] { tabTo("cellEditor"); });
    c.step("Tab goes on into the grid", {items::kytItmFmCaption(), "cellEditor"},
           [] { press(Qt::Key_P, Qt::ControlModifier); });
    c.step("Ctrl+P goes to the payment again", {items::kytItmFmCaption(), "Payment"}, [] {
        type("200");
        tabTo("Check");
    });
    // Space chooses the check, and the check number can then be reached by Tab.
    c.step("a payment shows the pay types", {items::kytItmFmCaption(), "Check"}, [] {
        press(Qt::Key_Space, Qt::NoModifier, " ");
        tabTo("ChkNum");
    });
    c.step("CHECK asks for the check number", {items::kytItmFmCaption(), "ChkNum"}, [] {
        type("4417");
        tabTo("PmtCmd");
    });
    c.step("Tab reaches Record Payment", {items::kytItmFmCaption(), "PmtCmd"}, [] { enter(); });
    c.step("the last chance to stop the posting",
           {"Last chance to stop posting of the payment.", ""}, [] { enter(); });
    // The note is not awaited by window and field like the dialogs, so the step asks for it
    // directly and tests for null first, as there may be no note yet. Space dismisses it; the same
    // words come up again after the final invoice, and that step must not meet this one.
    c.stepWhen(
        "posted, a note says so until a key", "the note \"Posting is DONE.\"",
        [] { return waitingNote() && waitingNote()->text() == "Posting is DONE."; },
        [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    // The check paid part; the rest goes back on the customer's terms in the header.
    c.step("the focus stays on Record Payment", {items::kytItmFmCaption(), "PmtCmd"},
           [] { press(Qt::Key_F4); });
    c.step("F4 goes round to the customer window", {" Customer Information ", ""},
           [] { press(Qt::Key_F4); });
    c.step("F4 goes on to the delivery window", {"Delivery Information", ""},
           [] { press(Qt::Key_F4); });
    c.step("F4 goes on to the header", {entry::kytOrdFmCaption(), ""}, [] { tabTo("TypePayCd"); });
    c.step("Tab reaches Pay By, CHECK since the payment", {entry::kytOrdFmCaption(), "TypePayCd"},
           [] { type("t"); });
    c.step("the key opens the pay-by list on TERMS", {"Select One", "ListBox1"}, [] { enter(); });
    c.step("Pay By reads TERMS again", {entry::kytOrdFmCaption(), "TypePayCd"}, [] {
        // If the focus is not on a line edit, the comparison is made with an empty string, so the
        // test reports a wrong value instead of reading through a null pointer.
        auto* payBy = qobject_cast<QLineEdit*>(keyboard::focused());
        EXPECT_EQ(payBy ? text(payBy->text().trimmed()) : std::string(), "TERMS");
        press(Qt::Key_F4);
    });
    c.step("F4 brings the items window forward", {items::kytItmFmCaption(), "cellEditor"},
           [] { press(Qt::Key_P, Qt::ControlModifier); });
    // The recorded payment has left the field at 0, and Tab takes it as it stands, so no second
    // payment is made.
    c.step("Ctrl+P goes to the payment, now 0", {items::kytItmFmCaption(), "Payment"},
           [] { press(Qt::Key_Tab); });
    // Final Invoice comes before Advance Invoice in the tab order, so it is reached backwards.
    c.step("leaving no payment goes to Advance Invoice",
           {items::kytItmFmCaption(), "AdvanceIvcCmd"}, [] { backTabTo("FinalIvcCmd"); });
    c.step("Shift+Tab reaches Final Invoice", {items::kytItmFmCaption(), "FinalIvcCmd"},
           [] { enter(); });
    c.step("the order is IN: saved and posted when confirmed", {"User confirmation required.", ""},
           [] { enter(); });
    // The preview of the final invoice is awaited only after this note has been dismissed.
    c.stepWhen(
        "the invoice is posted", "the note \"Posting is DONE.\"",
        [] { return waitingNote() && waitingNote()->text() == "Posting is DONE."; },
        [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.step("the final invoice is previewed", {"INVOICEX", ""}, [] { tabTo("Print"); });
    c.step("Tab reaches Print on the final invoice", {"INVOICEX", "Print"}, [] { enter(); });
    c.step("the final invoice's PDF file is made", {"PDF file made.", ""}, [] { enter(); });
    // A last step without keys: it makes sure that the program has come back from printing before
    // the play ends.
    c.step("the items window is back on Final Invoice", {items::kytItmFmCaption(), "FinalIvcCmd"});
    // Everything below reads what the steps produced, so the test stops here if they did not all
    // succeed.
    ASSERT_TRUE(c.play());

    const std::filesystem::path folder = m_installation.startIn() / "Temp" / "WS1";
    EXPECT_EQ(printedNote, "The file 1.pdf is written in the\nfolder " + folder.string() + ".")
        << "the note of Print an Order";
    // The results are read from the data file through a separate connection, so they show what was
    // really stored and not what the program holds in memory.
    testing::OutsideDatabase data(m_installation.dataFile());
    // The day of the invoice, and 30 days on (the customer's terms), as the invoice prints them.
    const std::string day = data.query(
        "SELECT strftime('%m/%d/%Y', invoicedt) || ' ' || strftime('%m/%d/%Y', invoicedt, "
        "'+30 days') FROM \"Order\"");
    // The query's answer begins with a quote, so the first date starts at 1; its ten characters
    // and the blank put the second one at 12.
    const std::string invoiceDate = day.substr(1, 10), dueDate = day.substr(12, 10); // quoted

    // The invoice as Print an Order printed it, before any payment.
    const std::vector<std::string> lines = squeezedLines(printed);
    // A whole squeezed line has to match, so an extra or missing word on the page counts as a
    // failure.
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // The literals are wrapped in std::string because the elements of the list must all have one
    // type, and the two lines with dates are already strings.
    for (const std::string& line :
         {std::string("Fennwick Party & Tent Rentals INVOICE"), std::string("2150 Industrial Pkwy"),
          std::string("Fennwick KS 66011"), std::string("Phone 555-201-0000"),
          "Date " + invoiceDate, std::string("Bill to Ship to"), std::string("Bluefinch Catering"),
          std::string("2 TENT2020 Frame tent 20 x 20 1 DAY 325.00 650.00"),
          std::string("40 CHRWHTFLD Chair white folding 1 DAY 2.25 90.00"),
          "Terms Net 30 days Due " + dueDate, std::string("Pay by TERMS"),
          std::string("Balance Due $944.00")}) {
        EXPECT_TRUE(has(line)) << "the invoice has no line \"" << line << "\":\n" << printed;
    }
    // The tax is taken on the rent alone: 7% of 740.00 is 51.80, with waiver and delivery left
    // out.
    EXPECT_EQ(chargeRows(lines),
              "Sub Total 740.00 + Damage Waiver 59.20 + Delivery 93.00 + Sales Tax 7% 51.80 = "
              "944.00; Total 944.00")
        << printed;

    // Posted: the order, its receivable rows, its invoice master row and the ledger.
    EXPECT_EQ(data.query("SELECT status, ordtot, priorpmt, balance, deposit, trim(typepay), "
                         "trim(terms) FROM \"Order\""),
              "'POSTED    ' | 944.0 | 200.0 | 744.0 | 150.0 | 'TERMS' | 'Net 30 days'\n")
        << "the order";
    // In the order of writing, the payment comes first, as it was posted before the invoice. The 0
    // and 1 are the result of comparing the due date with 30 days on: it holds for the invoice row
    // and not for the payment. The two amounts leave 944 - 200 = 744, the order's balance.
    EXPECT_EQ(data.query("SELECT invoicenbr, custnumbr, trancode, transamnt, "
                         "duedate = date(transdate, '+30 days'), transdate = "
                         "(SELECT invoicedt FROM \"Order\") FROM ARTrns ORDER BY recno"),
              "'0000001' | '000004' | 'PY' | -200.0 | 0 | 1\n"
              "'0000001' | '000004' | 'IN' | 944.0 | 1 | 1\n")
        << "the receivable rows: the payment, then the invoice due on the customer's terms";
    // Payments are kept here as a negative figure, so total and payments add up to the balance:
    // 944.0 - 200.0 = 744.0. The rent is asked for as the sum of its taxable and untaxed parts.
    EXPECT_EQ(data.query("SELECT invoicenbr, custnumbr, trim(terms), duedt = date(invoicedt, "
                         "'+30 days'), invoicetot, cumpaymnts, balance, cumnontax + cumtaxable, "
                         "cumtax, cumship FROM IvcMas"),
              "'0000001' | '000004' | 'Net 30 days' | 1 | 944.0 | -200.0 | 744.0 | 740.0 | "
              "51.8 | 93.0\n")
        << "the invoice master row";
    // Both postings balance to zero. The payment gives -200 + 200, and the final invoice 200 - 740
    // - 93 - 59.2 - 51.8 + 744. The quantity 42 on the rent row is the 2 tents and 40 chairs
    // together. The rows are compared in the order they were written, so a change in the posting
    // order fails here too.
    EXPECT_EQ(data.query("SELECT trim(lc), quantity, amount, ivcnum, acctnum FROM Ledger "
                         "ORDER BY recno"),
              "'2300' | 1.0 | -200.0 | '0000001' | '000004'\n"
              "'1000' | 1.0 | 200.0 | '0000001' | '000004'\n"
              "'2300' | 1.0 | 200.0 | '0000001' | '000004'\n"
              "'4000' | 42.0 | -740.0 | '0000001' | '000004'\n"
              "'4200' | 1.0 | -93.0 | '0000001' | '000004'\n"
              "'4300' | 1.0 | -59.2 | '0000001' | '000004'\n"
              "'2200' | 1.0 | -51.8 | '0000001' | '000004'\n"
              "'1200' | 1.0 | 744.0 | '0000001' | '000004'\n")
        << "the ledger: the advance and its cash, then the advance used, the rent, delivery, "
           "waiver and tax, and the receivable";
}

} // namespace
} // namespace zentu::e2e
