// E-mail in the real program: Print an Order sends the order's PDF through the control form to
// a mail server on loopback, the items window's Advance and Final Invoice send theirs when the
// company mails invoices, and File Maintenance's "View Email History" opens the viewer over what
// was sent, its order button switching the order by keys.
#include "counter.h"

#include "entry/kyt_ord_fm.h"
#include "items/kyt_itm_fm.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/printing.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "support/smtp_peer.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace zentu::e2e {
namespace {

using keyboard::press;

namespace d = data;
using engine::Value;

using EmailHistory = AtTheCounter;

// Two e-mails of two orders: the later one of the lower order number.
void addHistory(const Installation& installation) {
    // Rows are written through the engine before the program is started, so they are in the table
    // when the viewer opens it. The store is opened on the folder that holds the data file, not on
    // the file.
    auto data = engine::Store::open(installation.dataFile().parent_path());
    // The table may not exist yet in this installation, and the appends need it. An existing one
    // is left as it is.
    if (!data->hasTable(d::EmailHist::kTable)) {
        data->createTable(d::EmailHist::definition());
    }
    engine::OpenTable history(data, d::EmailHist::kTable);
    const engine::Date day = engine::Date::fromYmd(2026, 6, 15);
    // Time and number deliberately run against each other: 36000 seconds is 10:00 for order
    // 0000100 and 32400 is 09:00 for order 0000200. Sorting by time and by number therefore ends
    // on different rows, and the status text tells them apart as well.
    history.append({{std::string(d::EmailHist::timestamp), Value(engine::DateTime(day, 36000))},
                    {std::string(d::EmailHist::ordernumbr), Value("0000100")},
                    {std::string(d::EmailHist::ordversion), Value(1)},
                    {std::string(d::EmailHist::sendstatus), Value("SENT")}});
    history.append({{std::string(d::EmailHist::timestamp), Value(engine::DateTime(day, 32400))},
                    {std::string(d::EmailHist::ordernumbr), Value("0000200")},
                    {std::string(d::EmailHist::ordversion), Value(1)},
                    {std::string(d::EmailHist::sendstatus), Value("Send Error")}});
}

QWidget* viewerBox(ui::MainWindow& main, const char* name) {
    // Finds the viewer among the MDI windows by its caption and then the named widget anywhere
    // inside it. The result is null both when the viewer is not open and when it has no such
    // widget.
    for (QMdiSubWindow* sub : main.windowArea()->subWindowList()) {
        if (sub->windowTitle() == "EMAILHIST") {
            return sub->findChild<QWidget*>(name);
        }
    }
    return nullptr;
}

std::string shownNumber(ui::MainWindow& main) {
    // The cast gives null for a missing viewer as well as for a widget that is not a line edit,
    // and both come back as "(no viewer)" so the comparison fails with readable text.
    auto* box = qobject_cast<QLineEdit*>(viewerBox(main, "ordernumbr"));
    return box ? box->text().toStdString() : std::string("(no viewer)");
}

TEST_F(EmailHistory, TheViewerOpensFromFileMaintenanceAndSwitchesItsOrderByKeys) {
    addHistory(m_installation);
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    c.step("the customer window is forward", {" Customer Information ", "FindBtn"}, [&main] {
        openPad(main, 'F');
        chooseInMenu("View Email History");
    });
    // The false here lets the step go ahead when the button is present without having the focus.
    // Tabbing to it is this step's action, and the next step then requires the focus.
    c.step("the viewer shows whole with its order button", {"EMAILHIST", "order", false},
           [] { tabTo("order"); });
    c.step("the order button has the focus", {"EMAILHIST", "order"}, [] { press(Qt::Key_Space); });
    // The caption names the order that the next press will give, not the one in force. Once it
    // reads "Order by Order #", the viewer is sorted by time.
    c.stepWhen("the order by time shows", "the caption changed", [&main] {
        auto* button = qobject_cast<QPushButton*>(viewerBox(main, "order"));
        return button && button->text() == "Order by Order #";
    });
    // Has to stop the test on failure, since the lines below use the viewer's boxes without
    // testing for null. By time the viewer stands on the latest row, 10:00, which is order
    // 0000100.
    ASSERT_TRUE(c.play());
    EXPECT_EQ(shownNumber(main), "0000100");
    EXPECT_EQ(qobject_cast<QLineEdit*>(viewerBox(main, "sendstatus"))->text(), "SENT");

    // A second counter is used because the checks above must be made between the two presses,
    // while the order by time is still in force. The focus has stayed on the button, so no tabbing
    // is needed.
    Counter back(main);
    back.step("the order button has the focus still", {"EMAILHIST", "order"},
              [] { press(Qt::Key_Space); });
    back.stepWhen("the order by number shows again", "the caption changed back", [&main] {
        auto* button = qobject_cast<QPushButton*>(viewerBox(main, "order"));
        return button && button->text() == "Order by Time";
    });
    ASSERT_TRUE(back.play());
    // By number the viewer stands on the highest one, 0000200. In both orders it is the row with
    // the greatest key that is shown, so the same button moves it between the two rows.
    EXPECT_EQ(shownNumber(main), "0000200");
    EXPECT_EQ(qobject_cast<QLineEdit*>(viewerBox(main, "sendstatus"))->text(), "Send Error");
}

// The mail server on loopback in the company controls, a PDF printer on the workstation, and a
// saved order with a billing e-mail address.
void prepareToMail(const Installation& installation, int port) {
    // Must run before the program starts, and after the mail peer exists, because the peer's port
    // goes into the company record.
    auto data = engine::Store::open(installation.dataFile().parent_path());
    engine::OpenTable company(data, d::CoCtrl::kTable);
    // replace() writes to the current record, so the table is put on its first row before the mail
    // settings are changed.
    company.goTop();
    company.replace({{d::CoCtrl::smtphost, Value("127.0.0.1")},
                     {d::CoCtrl::smtpport, Value(port)},
                     {d::CoCtrl::smtpuser, Value("store@example.com")}});
    engine::OpenTable orders(data, d::Order::kTable);
    // The billing address is given in the form with a name. The test later expects the parts
    // separately: the plain address in the envelope and the name in quotes in the To header.
    orders.append({{std::string(d::Order::ordernumbr), Value("0000900")},
                   {std::string(d::Order::ordversion), Value(1)},
                   {std::string(d::Order::custnumbr), Value("000002")},
                   {std::string(d::Order::status), Value("OPEN")},
                   {std::string(d::Order::billemail), Value("Ann <ann@example.com>")}});
    // Workstation settings live in a different store from the company's data, hence the second
    // open. The loop sets the PDF printer on each workstation row, so it does not matter which of
    // them the program runs as.
    auto control = engine::Store::open(installation.startIn() / "Company1" / "Quillar" / "Control");
    engine::OpenTable ws(control, d::WS::kTable);
    for (ws.goTop(); !ws.eof(); ws.skip()) {
        ws.replace(d::WS::pdfprinter, Value("Zentu PDF"));
    }
}

TEST_F(EmailHistory, PrintAnOrderEmailsItsPdfThroughTheControlForm) {
    testing::SmtpPeer peer;
    prepareToMail(m_installation, peer.port());
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    c.step("the customer window is forward", {" Customer Information ", "FindBtn"}, [&main] {
        openPad(main, 'O');
        chooseInMenu("Print an Order");
    });
    // The number is typed as 900 although it is stored as 0000900. Tab leaves the number box
    // first, and only then does the focus move on to the e-mail option.
    c.step("Print an Order asks the number", {"Enter Order Number to Print", "ordernumber"}, [] {
        keyboard::type("900");
        press(Qt::Key_Tab);
        tabTo("showemail");
    });
    // Space ticks the option before the focus moves to the Email button, which is the button
    // pressed in the next step.
    c.step("the e-mail option is offered", {"Enter Order Number to Print", "showemail"}, [] {
        press(Qt::Key_Space);
        tabTo("email");
    });
    c.step("Email / Send Copy", {"Enter Order Number to Print", "email"},
           [] { press(Qt::Key_Space); });
    c.step("the PDF is made", {"PDF file made.", ""}, [] { keyboard::enter(); });
    // Enter accepts the destination on file, which is the order's billing address. It becomes the
    // first recipient, ahead of the one added by hand below.
    c.step("the destinations on file", {"choices", ""}, [] { keyboard::enter(); });
    c.step("the control form shows whole", {"Email / Fax Control Form", "addaddress", false},
           [] { tabTo("addaddress"); });
    c.step("Add email Address", {"Email / Fax Control Form", "addaddress"},
           [] { press(Qt::Key_Space); });
    // Name and address are keyed in separate steps, each waiting for its own box to have the
    // focus, so no letters of one can end up in the other.
    c.step("the address entry form asks the name", {"Email To Address Entry Form", "gvEName"},
           [] {
               keyboard::type("Bo Reyes");
               tabTo("gvEAddr");
           });
    c.step("then the address", {"Email To Address Entry Form", "gvEAddr"}, [] {
        keyboard::type("bo@example.com");
        tabTo("add");
    });
    c.step("Add This Address to List of Recipients", {"Email To Address Entry Form", "add"},
           [] { press(Qt::Key_Space); });
    c.step("back on the control form", {"Email / Fax Control Form", ""}, [] { tabTo("send"); });
    c.step("Send", {"Email / Fax Control Form", "send"}, [] { press(Qt::Key_Space); });
    ASSERT_TRUE(c.play());

    // The script finishing only means that Send was pressed. The message may arrive a little
    // later, so the test waits up to 20 seconds, and it stops here if none came because front()
    // needs at least one message.
    ASSERT_TRUE(peer.waitForMessages(1, std::chrono::seconds(20)));
    const testing::SmtpEnvelope got = peer.messages().front();
    // Both addresses are envelope recipients, in the order they were chosen. In the headers they
    // part: the address on file is in To and the added one in Cc.
    EXPECT_EQ(got.rcptTo, (std::vector<std::string>{"ann@example.com", "bo@example.com"}));
    EXPECT_EQ(testing::mailHeader(got.data, "To"), "\"Ann\" <ann@example.com>");
    EXPECT_EQ(testing::mailHeader(got.data, "Cc"), "\"Bo Reyes\" <bo@example.com>");
    // The attachment is named after the order number without its leading zeros, so 0000900 gives
    // 900.pdf.
    EXPECT_EQ(testing::mailAttachmentNames(got.data), std::vector<std::string>{"900.pdf"});
    // Looks at the history through the program's own open table instead of a second connection.
    // find() can return null, which is why it is asserted before use; goBottom() then goes to the
    // last row, the one for this send.
    engine::OpenTable* history =
        m_program->application().globals().workAreas().find(d::EmailHist::kTable);
    ASSERT_NE(history, nullptr);
    history->goBottom();
    // Only the first four letters are compared, so text that follows SENT in the status does not
    // matter. The address list has a semicolon after each entry, including the last.
    EXPECT_EQ(history->text(d::EmailHist::sendstatus).substr(0, 4), "SENT");
    EXPECT_EQ(history->text(d::EmailHist::toaddr), "ann@example.com;bo@example.com;");
}

// The mail server and PDF printer as above, the company mailing each invoice (Final Invoice asks
// first), and the terms customer's e-mail address on file.
void prepareInvoiceMail(const Installation& installation, int port) {
    auto data = engine::Store::open(installation.dataFile().parent_path());
    engine::OpenTable company(data, d::CoCtrl::kTable);
    company.goTop();
    // The invoice switches are written together with the server settings in one replace(). No
    // order is added here, as the test keys its own.
    company.replace({{d::CoCtrl::smtphost, Value("127.0.0.1")},
                     {d::CoCtrl::smtpport, Value(port)},
                     {d::CoCtrl::smtpuser, Value("store@example.com")},
                     {d::CoCtrl::forceemail, Value(true)},
                     {d::CoCtrl::emailivcq, Value(true)}});
    engine::OpenTable customers(data, d::AcctInfo::kTable);
    // The customer is matched on the start of the company name, so padding or further words after
    // it do no harm. The loop does not stop at the first match; the address goes to each customer
    // whose name starts this way.
    for (customers.goTop(); !customers.eof(); customers.skip()) {
        if (customers.text(d::AcctInfo::company).starts_with("Bluefinch")) {
            customers.replace(d::AcctInfo::emailaddr, Value("odile@bluefinch.example"));
        }
    }
}

// The terms customer found by name, the order's dates, and one rental line keyed; the cursor
// then waits on the next line.
void keyShortRentalOrder(Counter& c, const QString& customer, const QString& item,
                         const QString& quantity) {
    // This function only adds steps; they run when the caller plays the counter. The actions may
    // thus run after it has returned, so customer is captured by value and the grid state is held
    // by a shared pointer.
    c.step("the customer window opens on Find Customer", {" Customer Information ", "FindBtn"},
           [] { keyboard::enter(); });
    c.step("the search asks for a value", {"Locate A Customer", "SearchValue"}, [customer] {
        keyboard::type(customer);
        keyboard::enter();
    });
    // Enter takes the current row, so the name passed in has to find just the customer wanted. A
    // search that listed several could pick a different one.
    c.step("the one customer found is listed", {"Entries to Choose From", "grid"},
           [] { keyboard::enter(); });
    c.step("the customer window shows the customer", {" Customer Information ", "FindBtn"},
           [] { press(Qt::Key_F4); });
    // Nothing is pressed here. The step makes sure the delivery window is in front, which is where
    // keyDates starts from.
    c.step("F4 brings the delivery window forward", {"Delivery Information", "company"});
    keyDates(c);
    c.step("Tab reaches the billing time", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { tabTo("TimeQty"); });
    c.step("one time unit", {entry::kytOrdFmCaption(), "TimeQty"}, [] {
        keyboard::type("1");
        tabTo("TimeUnit");
    });
    c.step("a key in the Unit box opens the time units", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { keyboard::type("D"); });
    c.step("the day is chosen", {"Select One", "ListBox1"}, [] {
        auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
        // The same bounded walk as for any short list: stop when DAY is current, press Down at
        // most five times, then take the row the cursor is on.
        for (int keys = 0; list && keys < 5; ++keys) {
            if (list->currentItem() && list->currentItem()->text().trimmed() == "DAY") {
                break;
            }
            press(Qt::Key_Down);
        }
        keyboard::enter();
    });
    c.step("F4 goes on to the lines", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { press(Qt::Key_F4); });
    auto seen = std::make_shared<std::string>();
    keyLine(c, 1, item, quantity, seen);
    inGrid(c, "the line keyed, Ctrl+P goes to the payment", "line 2 Item",
           [] { press(Qt::Key_P, Qt::ControlModifier); }, seen);
}

TEST_F(EmailHistory, TheAdvanceAndFinalInvoicesEmailTheirPdfs) {
    testing::SmtpPeer peer;
    prepareInvoiceMail(m_installation, peer.port());
    start([](Counter& c) { logIn(c, "0"); });
    Counter c(mainWindow());
    // The name searched for is the same one prepareInvoiceMail gave an e-mail address. With a
    // customer who has none on file, the destination steps below would have nothing to offer.
    keyShortRentalOrder(c, "Bluefinch", "TENT2020", "2");
    c.step("Ctrl+P goes to the payment", {items::kytItmFmCaption(), "Payment"},
           [] { press(Qt::Key_Tab); });
    c.step("leaving no payment goes to Advance Invoice",
           {items::kytItmFmCaption(), "AdvanceIvcCmd"}, [] { keyboard::enter(); });
    c.step("the advance invoice is previewed", {"INVOICEX", ""}, [] { tabTo("Print"); });
    c.step("Tab reaches Print", {"INVOICEX", "Print"}, [] { keyboard::enter(); });
    // This message comes up twice for each invoice: first for the file made by Print, then, after
    // the e-mail question, for the copy that will be attached. Both have to be answered for the
    // script to go on.
    c.step("the advance invoice's PDF file is made", {"PDF file made.", ""},
           [] { keyboard::enter(); });
    c.step("the e-mail question", {"Printing.", ""}, [] { keyboard::enter(); });
    c.step("the copy to mail is made", {"PDF file made.", ""}, [] { keyboard::enter(); });
    c.step("the destinations on file", {"choices", ""}, [] { keyboard::enter(); });
    c.step("the control form for the advance invoice", {"Email / Fax Control Form", "send", false},
           [] { tabTo("send"); });
    c.step("Send the advance invoice", {"Email / Fax Control Form", "send"},
           [] { press(Qt::Key_Space); });
    // The note is matched letter for letter against the program's own wording, so the spelling in
    // the condition has to follow that of the program. Otherwise the step would wait for a text
    // that is not shown.
    c.stepWhen(
        "a note says the advance invoice went", "the note \"Email sent succesfully\"",
        [] { return waitingNote() && waitingNote()->text() == "Email sent succesfully"; },
        [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    // Final Invoice lies before Advance Invoice in the tab order, so it is reached backwards. The
    // advance has to be finished first, because confirming the final invoice posts the order.
    c.step("the focus is back on Advance Invoice", {items::kytItmFmCaption(), "AdvanceIvcCmd"},
           [] { backTabTo("FinalIvcCmd"); });
    c.step("Shift+Tab reaches Final Invoice", {items::kytItmFmCaption(), "FinalIvcCmd"},
           [] { keyboard::enter(); });
    c.step("the order is IN: saved and posted when confirmed", {"User confirmation required.", ""},
           [] { keyboard::enter(); });
    // Posting ends with a note that waits for a key. The preview of the final invoice comes after
    // it, so the invoice is printed from an order already posted.
    c.stepWhen(
        "the invoice is posted", "the note \"Posting is DONE.\"",
        [] { return waitingNote() && waitingNote()->text() == "Posting is DONE."; },
        [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.step("the final invoice is previewed", {"INVOICEX", ""}, [] { tabTo("Print"); });
    c.step("Tab reaches Print on the final invoice", {"INVOICEX", "Print"},
           [] { keyboard::enter(); });
    c.step("the final invoice's PDF file is made", {"PDF file made.", ""},
           [] { keyboard::enter(); });
    c.step("Final Invoice asks whether to e-mail it", {"Printing.", ""}, [] { keyboard::enter(); });
    c.step("the final invoice's copy to mail is made", {"PDF file made.", ""},
           [] { keyboard::enter(); });
    c.step("the destinations on file again", {"choices", ""}, [] { keyboard::enter(); });
    c.step("the control form for the final invoice", {"Email / Fax Control Form", "send", false},
           [] { tabTo("send"); });
    c.step("Send the final invoice", {"Email / Fax Control Form", "send"},
           [] { press(Qt::Key_Space); });
    c.stepWhen(
        "a note says the final invoice went", "the note \"Email sent succesfully\"",
        [] { return waitingNote() && waitingNote()->text() == "Email sent succesfully"; },
        [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.step("the items window is back on Final Invoice", {items::kytItmFmCaption(), "FinalIvcCmd"});
    ASSERT_TRUE(c.play());
    // Both messages must be in before they are read by index below. The timeout covers the last
    // send, which may still be on its way when the script ends.
    ASSERT_TRUE(peer.waitForMessages(2, std::chrono::seconds(20)));
    for (const testing::SmtpEnvelope& sent : peer.messages()) {
        // The two invoices go to the one address on file and carry the same file name, since both
        // are for order 1. They can be told apart only by subject and by order of arrival.
        EXPECT_EQ(sent.rcptTo, std::vector<std::string>{"odile@bluefinch.example"});
        EXPECT_EQ(testing::mailAttachmentNames(sent.data), std::vector<std::string>{"1.pdf"});
    }
    // The advance went while the order was placed, the final once it was posted.
    EXPECT_EQ(testing::mailHeader(peer.messages()[0].data, "Subject"), "Order");
    // The subject follows the state of the order at the moment of sending: "Order" for the first
    // message, sent before posting, and "Invoice" for the second.
    EXPECT_EQ(testing::mailHeader(peer.messages()[1].data, "Subject"), "Invoice");
    // Each send is in the history with its outcome.
    testing::OutsideDatabase data(m_installation.dataFile());
    // Sorting by recno lists the rows in the order they were added. Two rows for the same order
    // number show that the second send added its own entry instead of overwriting the first.
    EXPECT_EQ(data.query("SELECT trim(ordernumbr), substr(sendstatus, 1, 4) FROM EmailHist "
                         "ORDER BY recno"),
              "'0000001' | 'SENT'\n'0000001' | 'SENT'\n");
}

} // namespace
} // namespace zentu::e2e
