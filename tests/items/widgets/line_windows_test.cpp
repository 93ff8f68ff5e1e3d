// The items window's line windows offscreen: each is wired to its controller, keys and clicks
// reaching the working line.
#include "../../support/keyboard.h"
#include "../grid_fixture.h"

#include "items/add_kit.h"
#include "items/item_dtl.h"
#include "items/itm_txt_filler.h"
#include "items/widgets/invt_vue_window.h"
#include "items/widgets/item_dtl_dialog.h"
#include "items/widgets/kit_add_dialogs.h"
#include "items/widgets/line_settings_windows.h"
#include "items/widgets/x_itm_frm_dialog.h"
#include "items/x_itm_frm.h"
#include "ui/key_trap_filter.h"
#include "ui/table_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

namespace zentu::items::test {
namespace {

class LineWindowsTest : public GridFixture {
public:
    void SetUp() override {
        GridFixture::SetUp();
        qApp->installEventFilter(&trapFilter);
        area.resize(1100, 800);
        keyboard::showActive(area);
        enter(1, "CHAIR", 4);
        line(1);
        // Drops whatever entering the line may have reported, so that a test's transcript holds
        // only its own messages.
        dialogs.clearTranscript();
    }
    void TearDown() override {
        qApp->removeEventFilter(&trapFilter);
        GridFixture::TearDown();
    }

    // Types `text` into `box` (a line edit of `dialog`) and leaves it with Tab.
    void typeInto(QWidget& dialog, const char* box, const QString& text) {
        auto* edit = dialog.findChild<QLineEdit*>(box);
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_NE(edit, nullptr) << box;
        edit->setFocus();
        keyboard::settle();
        // Selecting everything first makes the typed text replace the old value instead of being
        // added to it.
        edit->selectAll();
        keyboard::type(text);
        // The value is written when the box is left, so without the Tab the line could still hold
        // the old one.
        keyboard::press(Qt::Key_Tab);
    }

    ui::Toolkit toolkit;
    ui::KeyTrapFilter trapFilter{toolkit};
    // Declared last and so destroyed first: windows still inside it go while the toolkit and the
    // filter exist.
    QMdiArea area;
};

TEST_F(LineWindowsTest, ItemDtlWritesTheLineAndGuardsTheSubCount) {
    int asked = 0;
    ItemDtlServices s;
    // Stands in for the password prompt. Setting selectedrn to 0 is the refusal, and the counter
    // shows how often the prompt was asked for.
    s.getPswd1 = [&] {
        ++asked;
        g->selectedrn = 0;
    };
    ItemDtlDialog dialog(*g, s, toolkit);
    keyboard::showActive(dialog);
    EXPECT_EQ(ItemDtl::kCaption, dialog.windowTitle().toStdString());
    EXPECT_EQ("CHAIR", static_cast<QLineEdit*>(dialog.control("partnumbr"))->text().toStdString());
    EXPECT_EQ(nullptr, dialog.control("ovbokemp"));
    typeInto(dialog, "discount", "10");
    // The line comes to 20.00 in full, so a discount of 10 leaves 18.00. The table and the box are
    // checked separately, since the box has to be refreshed after the write.
    EXPECT_EQ("18.00", orders::test::money(line(1).number(Line::priceext)));
    EXPECT_EQ("18.00", static_cast<QLineEdit*>(dialog.control("priceext"))->text().toStdString());
    // Tabbing into Sub Count asks the password; a refusal sends the focus to Source.
    dialog.control("source")->setFocus();
    keyboard::settle();
    keyboard::press(Qt::Key_Tab);
    keyboard::settle();
    // Sending the focus back to Source must not ask a second time.
    EXPECT_EQ(1, asked);
    EXPECT_EQ("source", keyboard::focusedName());
    EXPECT_NE(std::string::npos, dialogs.transcript().find("Incorrect Password."));
    // Esc in Source stays; Esc in the description closes.
    keyboard::press(Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.control("partdesc")->setFocus();
    keyboard::settle();
    keyboard::press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LineWindowsTest, XItmFrmClosesWithItsClosingWorkAndPickSCatChooses) {
    setLine(2, {{Line::partnumbr, engine::Value(std::string("X"))}});
    g->workAreas().select("tmpitems");
    int picks = 0;
    XItmFrmServices s;
    // Runs nested inside the editor's own key handling: the choice dialog is opened, driven and
    // closed before the callback returns to the editor.
    s.pickSCat = [&] {
        ++picks;
        PickSCatDialog choice(*g, toolkit);
        keyboard::showActive(choice);
        EXPECT_FALSE(choice.itemBox()->isVisible());
        EXPECT_EQ("Rent", keyboard::focusedName());
        keyboard::press(Qt::Key_Up); // the arrows move without choosing
        choice.saleButton()->setFocus();
        keyboard::press(Qt::Key_Space, Qt::NoModifier, " ");
        EXPECT_FALSE(choice.isVisible());
    };
    XItmFrmDialog dialog(*g, s, toolkit);
    keyboard::showActive(dialog);
    EXPECT_EQ("xitmtxt", keyboard::focusedName());
    // Typed without typeInto because the text box already has the focus when the editor opens.
    keyboard::type("Welcome banner");
    typeInto(dialog, "orderqnty", "2");
    typeInto(dialog, "price1", "50");
    EXPECT_EQ("FLAT RATE",
              static_cast<QLineEdit*>(dialog.control("timeunit"))->text().toStdString());
    dialog.control("weight")->setFocus();
    keyboard::settle();
    keyboard::enter(); // Enter in a money box closes the editor
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(1, picks);
    // 2 at 50 gives 100.00, SALE comes from the choice dialog, and the text typed first has become
    // the line's description.
    EXPECT_EQ("SALE 100.00 Welcome banner",
              std::string(engine::trim(line(2).text(Line::salescat))) + " " +
                  orders::test::money(line(2).number(Line::priceext)) + " " +
                  std::string(engine::trim(line(2).text(Line::partdesc))));
}

TEST_F(LineWindowsTest, ItmDtlLsEditsCellsAndQuitsWithCalculate) {
    int calculated = 0;
    // The callback holds a reference to a local counter, so the window has to be done with it
    // before the test returns; the Esc below closes it.
    ItmDtlLsWindow::open(*g, toolkit, area, [&] { ++calculated; });
    auto* window = dynamic_cast<ItmDtlLsWindow*>(toolkit.windows.find(kItmDtlLs));
    ASSERT_NE(window, nullptr);
    keyboard::settle();
    QTableView* grid = window->grid();
    grid->setFocus();
    grid->setCurrentIndex(window->model()->index(0, static_cast<int>(ItmDtlLs::Column::Discount)));
    keyboard::settle();
    keyboard::type("25");
    keyboard::enter();
    // to_string gives "25.000000", cut here to its first four characters. A quarter off the full
    // 20.00 leaves 15.00.
    EXPECT_EQ("25.0 15.00", std::to_string(line(1).number(Line::discount)).substr(0, 4) + " " +
                                orders::test::money(line(1).number(Line::priceext)));
    EXPECT_EQ("25.0", window->model()
                          ->index(0, static_cast<int>(ItmDtlLs::Column::Discount))
                          .data()
                          .toString()
                          .toStdString());
    grid->setCurrentIndex(
        window->model()->index(0, static_cast<int>(ItmDtlLs::Column::SkipWaiver)));
    keyboard::press(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_TRUE(line(1).logical(Line::skipwaiver));
    grid->setCurrentIndex(window->model()->index(1, static_cast<int>(ItmDtlLs::Column::Tax)));
    keyboard::type("Y");
    keyboard::press(Qt::Key_Escape);
    EXPECT_TRUE(line(2).logical(Line::taxsw)); // Esc in a cell keeps what was typed
    EXPECT_EQ(1, calculated);
    EXPECT_FALSE(toolkit.windows.isOpen(kItmDtlLs));
    keyboard::settle();
}

TEST_F(LineWindowsTest, TheHelpShowsTheKeysAndQuitEndsItsEscTrap) {
    // The help record has to exist before the window opens, as its text is checked right after
    // opening.
    company->createTable(data::Help::definition());
    g->workAreas()
        .use(company, data::Help::kTable)
        .append({{std::string(data::Help::lnitem), std::string("F6 views the item.")}});
    // Both the window and its quit callback refer to this trap, so it is declared first and
    // outlives their use of it.
    HelpEscTrap trap;
    LnItmHlpWindow::open(*g, toolkit, area, trap, [&] { CloseActiveWin(trap, toolkit.windows); });
    auto* window = dynamic_cast<LnItmHlpWindow*>(toolkit.windows.find(kLnItmHlp));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(LnItmHlp::kCaption, window->windowTitle().toStdString());
    EXPECT_EQ("F6 views the item.", window->text()->toPlainText().toStdString());
    // Checked on both sides of the quit: Esc is trapped while the help shows, and a trap left
    // behind would keep catching Esc in other windows.
    EXPECT_TRUE(toolkit.keyTraps.isTrapped({ui::TrapKey::Escape}));
    window->quitButton()->click();
    EXPECT_FALSE(toolkit.keyTraps.isTrapped({ui::TrapKey::Escape}));
    EXPECT_FALSE(toolkit.windows.isOpen(kLnItmHlp));
    keyboard::settle();
}

TEST_F(LineWindowsTest, AddendumKitAddAndTxtFill) {
    {
        AddendumDialog dialog(*g, toolkit);
        keyboard::showActive(dialog);
        keyboard::type("4");
        keyboard::press(Qt::Key_Escape, Qt::ShiftModifier);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ("4", orders::test::whole(line(1).number(Line::addendum)));
    }
    {
        // The kit item and its component record come before the line that uses them. One PARTY
        // holds 3 PLATE.
        addItem("PARTY", "RENT", 10, 40, {{data::Invt::kit, true}});
        company->createTable(data::Kit::definition());
        g->workAreas()
            .use(company, data::Kit::kTable)
            .append({{std::string(data::Kit::kit), std::string("PARTY")},
                     {std::string(data::Kit::item), std::string("PLATE")},
                     {std::string(data::Kit::qty), 3.0}});
        enter(5, "PARTY", 0);
        KitAddDialog dialog(*g, services, toolkit);
        keyboard::showActive(dialog);
        EXPECT_EQ("Adding KIT: PARTY, PARTY desc", dialog.windowTitle().toStdString());
        EXPECT_EQ("", dialog.kits()->text().toStdString());
        keyboard::type("2");
        keyboard::enter();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ("PLATE 6", std::string(engine::trim(line(6).text(Line::partnumbr))) + " " +
                                 orders::test::whole(line(6).number(Line::orderqnty)));
    }
    {
        // The globals carry the data both ways: the label is read from gvFillLbl and the typed
        // text comes back in gvFillDat.
        g->gvFillLbl = "Name: ";
        TxtFillDialog dialog(*g);
        keyboard::showActive(dialog);
        EXPECT_EQ("Name: ", dialog.label()->text().toStdString());
        keyboard::type("Ann");
        dialog.reject(); // the close box hands back what was typed too
        EXPECT_EQ("Ann", g->gvFillDat);
    }
}

TEST_F(LineWindowsTest, InvtVueIsReadOnlyAndCentred) {
    auto& invt = orders::lines::inventory(*g);
    // findItem moves the inventory table to the item, and the view shows the record the table
    // stands on; open is given no item of its own.
    ASSERT_TRUE(orders::lines::findItem(invt, "TENT"));
    InvtVueWindow::open(*g, toolkit, area);
    auto* window = dynamic_cast<InvtVueWindow*>(toolkit.windows.find(kInvtVue));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(InvtVue::kCaption, window->windowTitle().toStdString());
    for (const char* field : {"part_numbr", "desc", "price"}) {
        QWidget* box = window->box(field);
        ASSERT_NE(box, nullptr) << field;
        // NoFocus keeps both Tab and the mouse from putting the cursor in these boxes.
        EXPECT_EQ(Qt::NoFocus, box->focusPolicy()) << field;
    }
    EXPECT_TRUE(static_cast<QPlainTextEdit*>(window->box("message"))->isReadOnly());
    EXPECT_EQ("TENT", static_cast<QLineEdit*>(window->box("part_numbr"))->text().toStdString());
    // Columns count from 0, so the total is the thirteenth, after twelve others.
    EXPECT_EQ("Total", window->months()->horizontalHeaderItem(12)->text().toStdString());
    // Opened again on another item, the view shows that one.
    ASSERT_TRUE(orders::lines::findItem(invt, "CHAIR"));
    InvtVueWindow::open(*g, toolkit, area);
    keyboard::settle();
    // Looked up afresh, so the check holds whether the second open reuses the first window or
    // replaces it.
    auto* again = dynamic_cast<InvtVueWindow*>(toolkit.windows.find(kInvtVue));
    EXPECT_EQ("CHAIR", static_cast<QLineEdit*>(again->box("part_numbr"))->text().toStdString());
    toolkit.windows.release(kInvtVue);
    keyboard::settle();
}

} // namespace
} // namespace zentu::items::test
