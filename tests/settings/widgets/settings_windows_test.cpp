// The settings editors' windows, offscreen: their boxes and buttons reach the controllers.
#include <QCheckBox>
#include "../settings_fixture.h"
#include "../../support/keyboard.h"
#include "settings/widgets/lookup_editor_window.h"
#include "settings/widgets/user_master_window.h"
#include "settings/widgets/workstation_window.h"
#include "settings/widgets/company_window.h"

#include "data/company.h"

#include "settings/lookup_cursors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zentu::settings::test {
namespace {

// The tests share this fixture for four windows. Each test makes the tables its window needs and
// opens them in g's work areas before building the window, then acts through focus, keys and
// clicks. Results are read back from the work area, from a second opening of the table, from the
// globals in g or from the dialogs' transcript.
class SettingsWindowsTest : public SettingsFixture {
protected:
    // The company controls' one record, open as start-up opens it.
    void companyRecord(const engine::RecordValues& values) {
        // This creates the table, so a test calls it once, and before it builds the CompanyWindow.
        // The layout tests pass no values and still get a record for the form to stand on.
        data->createTable(data::CoCtrl::definition());
        g->workAreas()
            .use(data, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                 std::string(data::CoCtrl::kAlias))
            .append(values);
    }

    // A fixture member is destroyed after the test body's locals, so the toolkit outlives the
    // windows built on it.
    ui::Toolkit toolkit;
};

// The user's typing replaces a box's text, and Tab leaves the box.
void retype(QLineEdit* edit, const QString& text) {
    // The order matters: settle lets the focus change finish before selectAll, so nothing that
    // runs on entering the box can undo the selection. The typing then replaces the whole text
    // instead of adding to it.
    edit->setFocus(Qt::TabFocusReason);
    keyboard::settle();
    edit->selectAll();
    keyboard::type(text);
    keyboard::press(Qt::Key_Tab);
}

// Labels, boxes' captions and buttons of a window, in the order they were made.
template <class Window> std::vector<std::string> captionsOf(const Window& window) {
    // Three passes by kind give labels first, then check boxes, then buttons, so the result
    // doesn't follow the places on the screen. findChildren looks at all depths and takes hidden
    // widgets too, so tab pages not shown and hidden buttons are listed as well.
    std::vector<std::string> captions;
    for (QLabel* label : window.template findChildren<QLabel*>()) {
        // Labels that start with a digit are taken for data and left out, such as an entry number
        // "1". A legend such as "1=prompt, ..." drops out by the same rule and has to be looked
        // for directly. The empty test comes first because front() needs at least one character.
        if (!label->text().isEmpty() && !label->text().front().isDigit()) {
            captions.push_back(label->text().toStdString());
        }
    }
    for (QCheckBox* box : window.template findChildren<QCheckBox*>()) {
        // Check boxes and buttons go through captionOf, while labels are compared with their text
        // as it stands.
        captions.push_back(SettingsForm::captionOf(box->text()).toStdString());
    }
    for (QPushButton* push : window.template findChildren<QPushButton*>()) {
        captions.push_back(SettingsForm::captionOf(push->text()).toStdString());
    }
    return captions;
}

TEST_F(SettingsWindowsTest, UserEditorBoxesAndButtonsReachTheUsers) {
    addUser("ANNE1", "ANNE", "MASTER");
    // The number of Carl's record is kept so that the lookup by the new password can be checked
    // against it.
    const std::int64_t carl = addUser("CARL1", "CARL", "CLERK");
    openUsers();
    g->gvUserRights = "MASTER";
    UserMstrWindow window(*g, toolkit);
    keyboard::showActive(window);

    EXPECT_EQ(captionsOf(window), std::vector<std::string>(std::begin(kUserMstrCaptions),
                                                           std::end(kUserMstrCaptions)));
    EXPECT_EQ(window.windowTitle().toStdString(), "File Maintenance Form for USERs");
    EXPECT_EQ(window.box("username")->text().toStdString(), "ANNE");
    EXPECT_EQ(window.box("userpswd")->echoMode(), QLineEdit::Password);
    // ClickFocus keeps the button out of the Tab order, so Tab moves on without stopping at it.
    EXPECT_EQ(window.button("Add an Item")->focusPolicy(), Qt::ClickFocus);

    window.button("Next")->click();
    EXPECT_EQ(window.box("username")->text().toStdString(), "CARL");
    EXPECT_EQ(window.box("userpswd")->text().toStdString(), "**********");
    QLineEdit* rights = window.box("userrights");
    // Typed in small letters, and read back below as "ADMIN".
    retype(rights, "admin");
    QLineEdit* password = window.box("userpswd");
    retype(password, "new7");

    // This is the work area the window itself edits, not a second opening, so the checks see the
    // row as the window left it.
    engine::OpenTable& users = *g->workAreas().find(data::EUIS::kTable);
    EXPECT_EQ(shell::findUser(*g, users, "NEW7"), carl);
    EXPECT_EQ(engine::trim(users.text(data::EUIS::userrights)), "ADMIN");
    // The box goes back to the same ten asterisks although four characters were typed, so its text
    // gives away neither the password nor its length.
    EXPECT_EQ(password->text().toStdString(), "**********");

    window.button("Done")->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SettingsWindowsTest, LookupEditorShowsTheEntryAndRebuildsThePickListsOnClose) {
    // One entry in each of two categories: the window opens on CASH, and the LETTER entry is the
    // one changed later.
    addLookup({{"PAYBY", "CASH", "Cash"}, {"LETTER", "THANKS", "thanks.doc"}});
    openLookup();
    g->gvUserRights = "ADMIN";
    LkupEditWindow window(*g, toolkit);
    keyboard::showActive(window);

    std::vector<std::string> expected(std::begin(kLkupEditCaptions), std::end(kLkupEditCaptions));
    // The constants don't include the note, so it is put in at index 5, right behind the Deleted
    // caption at index 4. The swap then turns "Deleted, note" into "note, Deleted", since
    // captionsOf lists labels before check boxes.
    expected.insert(expected.begin() + 5, kDefaultNote);
    std::swap(expected[4], expected[5]); // the Deleted box is listed after the labels
    EXPECT_EQ(captionsOf(window), expected);
    EXPECT_EQ(window.windowTitle().toStdString(), "File Maintenance Form for  LOOKUP DATA");
    EXPECT_EQ(window.box("lucode")->text().toStdString(), "CASH");
    EXPECT_EQ(window.entryNumber()->text().toStdString(), "1");
    // Hidden buttons still count in captionsOf, so their visibility needs its own check. SET is
    // hidden on the PAYBY entry and appears on the LETTER entry below.
    EXPECT_FALSE(window.button("Create A Category")->isVisible());
    EXPECT_FALSE(window.button("SET")->isVisible());
    EXPECT_TRUE(window.box("lucategory")->isReadOnly());

    // Previous from CASH lands on THANKS, although THANKS was added after it.
    window.button("Previous")->click();
    EXPECT_EQ(window.box("lucode")->text().toStdString(), "THANKS");
    EXPECT_TRUE(window.button("SET")->isVisible());
    QLineEdit* code = window.box("lucode");
    retype(code, "thx");
    EXPECT_EQ(code->text().toStdString(), "THX");

    window.button("Done")->click();
    EXPECT_FALSE(window.isVisible());
    // Read after Done: the LETTER list has the new code in capitals, and the entry's data,
    // thanks.doc, is unchanged.
    EXPECT_EQ(rows("LETTER", {"cddat"}), "THX,thanks.doc\n");
}

// A fixed printer list makes the test independent of the machine it runs on. The default is the
// first name, so picking the second gives a result that can't be mistaken for the default.
class TwoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Front desk", "Back office"}; }
    std::string systemDefault() const override { return "Front desk"; }
};

TEST_F(SettingsWindowsTest, WorkstationFormWritesAsFieldsAreLeftAndWarnsOnClose) {
    data->createTable(data::WS::definition());
    g->workAreas().use(data, data::WS::kTable).append({{"wsid", std::string("WS1")}});
    // Declared before the window, and so destroyed after it, because the window is handed this
    // object.
    TwoPrinters printers;
    WsWindow window(*g, toolkit, printers);
    keyboard::showActive(window);

    // Only a choice of captions is looked for, not the whole list. The match is exact, so the
    // trailing space in "ID " counts.
    const std::vector<std::string> captions = captionsOf(window);
    for (const char* expected : {"SCROLL DOWN for more", "ID ", "Logo Record #", "EMAIL PDF",
                                 "* = \\PDF995\\Output  blank = Temp Folder", "* = order number",
                                 "Express Copy (No cautionary question) ", "SET", "Done"}) {
        EXPECT_NE(std::find(captions.begin(), captions.end(), expected), captions.end())
            << expected;
    }
    // control gives null for a field that has no control on the form, which is why the box fetched
    // next is asserted before it is used.
    EXPECT_EQ(window.control("p4knownas"), nullptr);
    auto* id = qobject_cast<QLineEdit*>(window.control("wsid"));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->text().toStdString(), "WS1");
    retype(id, "ws9");
    // The window is still open here, so the value must have reached the record when Tab left the
    // box and not at closing.
    EXPECT_EQ(engine::trim(g->workAreas().find("ws")->text("wsid")), "WS9");

    auto* skip = qobject_cast<QCheckBox*>(window.control("skipprevu"));
    skip->click();
    EXPECT_TRUE(g->gvSkipPrevu);

    // The answer is queued before the click because the chooser asks during it. Choices count from
    // 0, so 1 picks "Back office".
    dialogs.answerChoice(1);
    // More than one button reads SET, so the text alone doesn't identify one. The loop clicks the
    // first in child order and stops there.
    for (QPushButton* push : window.findChildren<QPushButton*>()) {
        if (push->text() == "SET") {
            push->click(); // the invoice printer's
            break;
        }
    }
    EXPECT_EQ(g->gvWsIvcPrtr, "Back office");

    // Cleared so that the comparison below holds just what closing says, without the printer
    // choice.
    dialogs.clearTranscript();
    window.close();
    EXPECT_EQ(dialogs.transcript(), "message \"Warning\" [Ok] Program needs to be restarted for "
                                    "some settings to take effect. -> Ok\n");
}

TEST_F(SettingsWindowsTest, CompanyFormPagesAndBoxesReachTheRecord) {
    companyRecord({{std::string(data::CoCtrl::co_name), std::string("Party Time")}});
    std::string listed;
    // The callback stands in for printing and keeps the document's name and the second item of its
    // first page, which gives "co_info Party Time".
    CompanyWindow window(*g, toolkit, [&](const report::Document& pages) {
        listed = pages.name + " " + pages.pages.front().items.at(1).text;
    });
    keyboard::showActive(window);
    window.button("Print Info")->click();
    EXPECT_EQ(listed, "co_info Party Time");

    std::vector<std::string> tabs;
    for (int i = 0; i < window.pages()->count(); ++i) {
        tabs.push_back(window.pages()->tabText(i).toStdString());
    }
    EXPECT_EQ(tabs, std::vector<std::string>(kCompanyPages.begin(), kCompanyPages.end()));
    EXPECT_EQ(window.pages()->currentIndex(), 0);
    EXPECT_EQ(window.windowTitle().toStdString(), "Company Controls");
    EXPECT_EQ(window.findChild<QLineEdit*>("co_name")->text().toStdString(), "Party Time");
    EXPECT_EQ(window.findChild<QLineEdit*>("Pswd1")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window.findChild<QLineEdit*>("Pswd2")->isReadOnly());

    const std::vector<std::string> captions = captionsOf(window);
    // The controls table drives this check, so a control added there is covered without a change
    // here. Controls with an empty caption, memo controls and the two named fields are passed
    // over.
    for (const CompanyControl& c : companyControls()) {
        if (*c.caption && c.kind != CompanyControl::Kind::Memo && std::string(c.field) != "emailaddr" &&
            std::string(c.field) != "NaltoAcct") {
            EXPECT_NE(std::find(captions.begin(), captions.end(), c.caption), captions.end())
                << c.caption;
        }
    }

    // Ticking this box asks a question, so the answer is queued first. No leaves the box unticked.
    dialogs.answer(platform::Answer::No);
    auto* noVersions = qobject_cast<QCheckBox*>(window.control("noversave"));
    ASSERT_NE(noVersions, nullptr);
    noVersions->click();
    EXPECT_FALSE(noVersions->isChecked());
    qobject_cast<QCheckBox*>(window.control("URLxemail"))->click();
    // captionsOf returns copies of the texts, so the list has to be taken again to see the caption
    // that the click changed.
    const std::vector<std::string> afterClick = captionsOf(window);
    EXPECT_NE(std::find(afterClick.begin(), afterClick.end(), "Web Site "), afterClick.end());

    // A box on a page that isn't showing can't take the keyboard focus, so its page is brought to
    // the front first.
    window.pages()->setCurrentIndex(3);
    auto* venue = qobject_cast<QLineEdit*>(window.control("newshipop1"));
    retype(venue, "5");
    // Focus moves may still be queued after Tab, so they are let through before asking which box
    // holds it. With 5 the focus stays on the box, with 2 it moves on.
    keyboard::settle();
    EXPECT_EQ(keyboard::focused(), venue); // kept until it is 1, 2 or 3
    retype(venue, "2");
    keyboard::settle();
    EXPECT_NE(keyboard::focused(), venue);

    window.pages()->setCurrentIndex(2);
    auto* city = qobject_cast<QLineEdit*>(window.control("city"));
    retype(city, "Dunmore");
    dialogs.clearTranscript();
    window.close(); // the close box
    // The work area is row-buffered, so reading it could show typing that was never written. A
    // second, read-only opening shows what closing the window really stored: the city, the ticked
    // box and the 2.
    engine::OpenTable committed(data, data::CoCtrl::kTable, engine::UseMode::ReadOnly);
    EXPECT_EQ(engine::trim(committed.text(data::CoCtrl::city)), "Dunmore");
    EXPECT_TRUE(committed.logical(data::CoCtrl::urlxemail));
    EXPECT_EQ(committed.number(data::CoCtrl::newshipop1), 2);
    EXPECT_EQ(dialogs.transcript(), "message \"Warning\" [Ok] Program needs to be restarted for "
                                    "some settings to take effect. -> Ok\n");
}

// Where `widget` stands in `window`.
QRect placeIn(const QWidget* widget, const QWidget& window) {
    // mapTo needs `window` to be an ancestor of the widget. Rectangles taken against the same
    // ancestor can be compared even when the widgets have different direct parents.
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

TEST_F(SettingsWindowsTest, WorkstationFormFitsTheMainWindowAndScrollsToTheFocusedBox) {
    data->createTable(data::WS::definition());
    g->workAreas().use(data, data::WS::kTable).append({{"wsid", std::string("WS1")}});
    TwoPrinters printers;
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 800, 600);
    mainWindow.show();
    WsWindow window(*g, toolkit, printers, &mainWindow);
    keyboard::showActive(window);
    // frameGeometry includes the title bar and borders, so the form has to fit with its
    // decorations and not just with its contents.
    EXPECT_TRUE(mainWindow.frameGeometry().contains(window.frameGeometry()));
    std::vector<QWidget*> boxes;
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        if (box->isVisible() && box->focusPolicy() & Qt::TabFocus)
            boxes.push_back(box);
    ASSERT_FALSE(boxes.empty());
    // The box with the largest y in window coordinates is the one that needs the most scrolling.
    QWidget* lowest = *std::max_element(boxes.begin(), boxes.end(), [&](QWidget* a, QWidget* b) {
        return a->mapTo(&window, QPoint(0, 0)).y() < b->mapTo(&window, QPoint(0, 0)).y();
    });
    lowest->setFocus(Qt::TabFocusReason);
    keyboard::settle();
    // The position is mapped again after the focus change, since scrolling moves the box within
    // the window. The whole box must show, not just its top edge.
    EXPECT_TRUE(window.rect().contains(QRect(lowest->mapTo(&window, QPoint(0, 0)), lowest->size())))
        << lowest->objectName().toStdString();
}

TEST_F(SettingsWindowsTest, CompanyTablePagesStandInNumberedRowsUnderTheirHeadings) {
    companyRecord({});
    CompanyWindow window(*g, toolkit, {});
    keyboard::showActive(window);
    // One page laid out as a table of two columns. In each field name # stands for the row number,
    // counted from 1: "hold#start" gives "hold3start" for row 3.
    struct Case {
        const char* page;
        const char* headings[2];
        const char* columns[2];
        int rows;
    };
    const Case cases[] = {
        {"Hold Order Settings ",
         {"Reason Order Is on Hold", "Default Setting"},
         {"whyhold#", "hold#start"},
         6},
        {"Additional Charges", {"Charge Name", "Amount"}, {"chrg#name", "misc_chrg#"}, 9},
        {"Aging Controls", {"Column Heading", "Days Past Due"}, {"aginghdr#", "agingdays#"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        for (int i = 0; i < window.pages()->count(); ++i) {
            // Pages are found by title, so their order may change. The title must match exactly,
            // trailing space included.
            if (window.pages()->tabText(i) == c.page)
                window.pages()->setCurrentIndex(i);
        }
        // Pending layout work must run before places are measured, or the rectangles could be
        // stale.
        keyboard::settle();
        QWidget* page = window.pages()->currentWidget();
        auto box = [&](int column, int n) {
            std::string field = c.columns[column];
            // Replaces the single # in the pattern, so each pattern in the table must contain one.
            field.replace(field.find('#'), 1, std::to_string(n));
            QWidget* found = window.control(field);
            EXPECT_NE(found, nullptr) << field;
            return placeIn(found, *page);
        };
        for (int column = 0; column < 2; ++column) {
            QLabel* heading = nullptr;
            for (QLabel* label : page->findChildren<QLabel*>())
                if (label->text() == c.headings[column])
                    heading = label;
            ASSERT_NE(heading, nullptr) << c.headings[column];
            const QRect at = placeIn(heading, *page);
            // The heading must end no lower than the top of the first box and must start left of
            // that box's right edge, so it can't stand over a later column.
            EXPECT_LE(at.bottom(), box(column, 1).top())
                << c.headings[column] << " over its column";
            EXPECT_LT(at.left(), box(column, 1).right());
        }
        for (int n = 1; n <= c.rows; ++n) {
            // Centres are compared rather than tops, so two boxes of different heights still count
            // as one row.
            EXPECT_EQ(box(0, n).center().y(), box(1, n).center().y()) << "row " << n;
            EXPECT_LT(box(0, n).right(), box(1, n).left()) << "row " << n;
            // Row 1 has no row above it to compare with.
            if (n > 1)
                EXPECT_GT(box(0, n).top(), box(0, n - 1).top()) << "row " << n;
        }
    }
}

TEST_F(SettingsWindowsTest, CompanyLedgerAccountsStandUnderTheirHeadings) {
    companyRecord({});
    CompanyWindow window(*g, toolkit, {});
    keyboard::showActive(window);
    for (int i = 0; i < window.pages()->count(); ++i) {
        if (window.pages()->tabText(i) == "Ledger Accounts")
            window.pages()->setCurrentIndex(i);
    }
    keyboard::settle();
    QWidget* page = window.pages()->currentWidget();
    QLabel* names = nullptr;
    QLabel* numbers = nullptr;
    QLabel* sale = nullptr;
    // Labels are matched by their exact text. The asserts after the loop stop the test if one is
    // missing, before its place is measured.
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->text() == "Account Name")
            names = label;
        else if (label->text() == "Number")
            numbers = label;
        else if (label->text() == "Sale")
            sale = label;
    }
    ASSERT_NE(names, nullptr);
    ASSERT_NE(numbers, nullptr);
    ASSERT_NE(sale, nullptr);
    const QRect box = placeIn(window.control("lc_sale"), *page);
    EXPECT_LE(placeIn(names, *page).bottom(), placeIn(sale, *page).top());
    EXPECT_LE(placeIn(numbers, *page).bottom(), box.top());
    // The left edge of the lc_sale box divides the two columns: one heading must end before it and
    // the other must start at or after it.
    EXPECT_LT(placeIn(names, *page).right(), box.left()) << "the names' heading over the names";
    EXPECT_GE(placeIn(numbers, *page).left(), box.left()) << "the numbers' heading over the boxes";
}

TEST_F(SettingsWindowsTest, CompanyCaptionsStandWholeWithTheNotesBesideTheirBoxes) {
    companyRecord({});
    CompanyWindow window(*g, toolkit, {});
    // The window is never shown, since texts can be read without a layout. No place may be
    // measured in this test.
    const std::vector<std::string> captions = captionsOf(window);
    for (const char* caption :
         {"Make the \"NO\" stick when keeping a credit card number just for one order.  It "
          "won't keep asking.",
          "Common venue new ship info options", "Customer venue new ship info options",
          "(Default value is 25) ", "days late in paying any invoice."}) {
        EXPECT_NE(std::find(captions.begin(), captions.end(), caption), captions.end()) << caption;
    }
    int venueLegends = 0;
    // Counted straight from the labels because captionsOf drops texts that begin with a digit.
    // Each match adds 1, and 2 are expected, one for each of the two venue option captions above.
    for (QLabel* label : window.findChildren<QLabel*>())
        venueLegends +=
            label->text() == "1=prompt, 2=save to order and venue, 3=save for use only in order";
    EXPECT_EQ(venueLegends, 2);
}

} // namespace
} // namespace zentu::settings::test
