// The event picker's windows, offscreen: Enter and Esc in the search box, the buttons off the
// Tab order, a click in the list, and the event name box.
#include "../entry_fixture.h"
#include "../../support/keyboard.h"

#include "data/control.h"
#include "entry/widgets/event_pk_dialogs.h"
#include "ui/table_model.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zentu::entry::test {
namespace {

namespace Ord = data::Order;

// Supplies an order table with two named events, whose record numbers are the answers the tests
// expect.
class EventPkDialogsTest : public EntryFixture {
public:
    void SetUp() override {
        EntryFixture::SetUp();
        // The table has to exist in the company before it can be opened in a work area.
        company->createTable(data::Order::definition());
        auto& orders = g->workAreas().use(company, Ord::kTable);
        // Append order fixes the record numbers: Spring Gala is 1 and Smith Wedding is 2.
        for (auto [number, event] : {std::pair{"0000001", "Spring Gala"},
                                     std::pair{"0000002", "Smith Wedding"}}) {
            orders.append({{std::string(Ord::ordernumbr), engine::Value(number)},
                           {std::string(Ord::eventname), engine::Value(event)}});
        }
    }

    ui::Toolkit toolkit;
};

TEST_F(EventPkDialogsTest, EnterSearchesAndEscAbandonsFromTheBox) {
    for (auto [key, typed, answer] : {std::tuple{Qt::Key_Return, "spring gala", 1},
                                      std::tuple{Qt::Key_Escape, "spring gala", 0}}) {
        // Starting from 7 shows that both keys write an answer: Enter the record found, Escape 0.
        g->selectedrn = 7;
        EventPkDialog dialog(*g, toolkit);
        keyboard::showActive(dialog);
        ASSERT_EQ(keyboard::focusedName(), "SearchValue");
        EXPECT_EQ(dialog.control("SearchCmd")->focusPolicy(), Qt::ClickFocus);
        EXPECT_EQ(dialog.control("AbandonCmd")->focusPolicy(), Qt::ClickFocus);
        keyboard::type(typed);
        keyboard::press(key);
        EXPECT_EQ(g->selectedrn, answer);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(EventPkDialogsTest, ListSelectsTheClickedOrderAndQuitAnswersNone) {
    auto& orders = table("order");
    // By event name "Smith" precedes "Spring", since m sorts before p. Row 1 is therefore Spring
    // Gala, which is record 1.
    orders.setOrder("ename");
    orders.goTop();
    {
        EventPkLstDialog list(*g, toolkit);
        keyboard::showActive(list);
        ASSERT_EQ(list.grid()->model()->rowCount(), 2);
        ASSERT_EQ(list.grid()->model()->columnCount(), 7);
        const QModelIndex second = list.grid()->model()->index(1, 4);
        EXPECT_EQ(list.grid()->model()->data(second).toString().toStdString(), "Spring Gala");
        // Emitting the signal takes the place of a mouse click on the cell.
        emit list.grid()->clicked(second);
        EXPECT_EQ(g->selectedrn, 1);
    }
    // selectedrn still holds 1 from the click, so the 0 after Quit can only have been written by
    // this second list.
    EventPkLstDialog list(*g, toolkit);
    keyboard::showActive(list);
    qobject_cast<QPushButton*>(list.control("QuitCmd"))->click();
    EXPECT_EQ(g->selectedrn, 0);
}

} // namespace
} // namespace zentu::entry::test
