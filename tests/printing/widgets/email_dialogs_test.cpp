// The wiring of the e-mail windows: their boxes and buttons reach the controllers.
#include "printing/widgets/email_dialogs.h"

#include "../../support/keyboard.h"
#include "../printing_fixture.h"

#include "data/printing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zentu::printing::test {
namespace {

// Runs the e-mail/fax control form and the address entry form on one history record and checks
// that typed text and clicks reach the controllers behind them. The fixture creates the history
// table, opens it and leaves one filled row current, which the control form takes by reference.
// Results come back through the form's fields and through gvExitCode, where 0 means sent or added
// and 99 means abandoned.
class EmailWindows : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        data->createTable(d::EmailHist::definition());
        history = &g->workAreas().use(data, d::EmailHist::kTable, engine::UseMode::Shared,
                                      engine::Buffering::Row);
        history->appendBlank();
        history->replace({{d::EmailHist::fromname, Value("Fennwick Rentals")},
                          {d::EmailHist::subject, Value("Invoice")},
                          {d::EmailHist::toaddr, Value("ann@example.com")}});
    }

    ui::Toolkit toolkit;
    OpenTable* history = nullptr;
};

TEST_F(EmailWindows, TheControlFormShowsTheRecordAndForwardsItsControls) {
    int entries = 0;
    // This callback plays the address entry window: it fills in one address, adds it at once and
    // counts how often it was asked for.
    EmailOrFax form(*g, *history, [&](EAddrEntry& entry) {
        ++entries;
        entry.address() = "bo@example.com";
        entry.addThis();
    });
    EmailOrFaxDialog window(form, toolkit);
    EXPECT_EQ(window.windowTitle(), "Email / Fax Control Form");
    EXPECT_EQ(window.findChild<QLineEdit*>("fromname")->text(), "Fennwick Rentals");
    EXPECT_EQ(window.findChild<QLineEdit*>("type")->text(), "EMAIL");
    // The stored address gains a closing semicolon on loading, and the empty name list shows as a
    // lone semicolon.
    EXPECT_EQ(window.findChild<QPlainTextEdit*>("toaddr")->toPlainText(), "ann@example.com;");
    EXPECT_EQ(window.findChild<QPlainTextEdit*>("toname")->toPlainText(), ";");

    keyboard::showActive(window);
    window.findChild<QLineEdit*>("type")->setFocus();
    keyboard::settle();
    window.findChild<QLineEdit*>("type")->selectAll();
    keyboard::type("fax");
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(form.field(d::EmailHist::type), "FAX");
    EXPECT_FALSE(window.findChild<QLineEdit*>("subject")->isVisible());
    // Switching to FAX hides the subject box, and its text, Invoice, now appears in the name box.
    EXPECT_EQ(window.findChild<QPlainTextEdit*>("toname")->toPlainText(), "Invoice");

    window.findChild<QPushButton*>("addaddress")->click();
    EXPECT_EQ(entries, 1);
    // The new address goes after the existing one, each closed by its own semicolon.
    EXPECT_EQ(window.findChild<QPlainTextEdit*>("toaddr")->toPlainText(),
              "ann@example.com;bo@example.com;");

    // Starting from 99 proves that Send itself writes the 0.
    g->gvExitCode = 99;
    window.findChild<QPushButton*>("send")->click();
    EXPECT_EQ(g->gvExitCode, 0);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(EmailWindows, EscAbandonsTheControlForm) {
    // The empty callback is enough here, as no address is asked for.
    EmailOrFax form(*g, *history, {});
    EmailOrFaxDialog window(form, toolkit);
    keyboard::showActive(window);
    // Starting from 0 proves that Escape writes the 99.
    g->gvExitCode = 0;
    keyboard::press(Qt::Key_Escape);
    EXPECT_EQ(g->gvExitCode, 99);
}

TEST_F(EmailWindows, TheAddressEntrySplitsATypedAddress) {
    EAddrEntry entry(*g);
    EAddrEntryDialog window(entry, toolkit);
    EXPECT_EQ(window.windowTitle(), "Email To Address Entry Form");
    keyboard::showActive(window);
    window.findChild<QLineEdit*>("gvEAddr")->setFocus();
    keyboard::settle();
    keyboard::type("Name1 <addr1>");
    keyboard::press(Qt::Key_Tab);
    // Leaving the address box splits the text at the angle brackets: the part before them becomes
    // the name and the part inside replaces the address.
    EXPECT_EQ(window.findChild<QLineEdit*>("gvEName")->text(), "Name1");
    EXPECT_EQ(window.findChild<QLineEdit*>("gvEAddr")->text(), "addr1");

    window.findChild<QPushButton*>("add")->click();
    EXPECT_EQ(g->gvExitCode, 0);
    EXPECT_EQ(g->gvEName, "Name1");
    EXPECT_EQ(g->gvEAddr, "addr1");
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace zentu::printing::test
