// The e-mail history in the real program: File Maintenance's "View Email History" opens the
// viewer over what was sent, and its order button switches the order by keys.
#include "counter.h"

#include "data/printing.h"
#include "engine/open_table.h"
#include "engine/store.h"

#include <QLineEdit>
#include <QPushButton>

namespace zentu::e2e {
namespace {

using keyboard::press;

namespace d = data;
using engine::Value;

using EmailHistory = AtTheCounter;

// Two e-mails of two orders: the later one of the lower order number.
void addHistory(const Installation& installation) {
    auto data = engine::Store::open(installation.dataFile().parent_path());
    if (!data->hasTable(d::EmailHist::kTable)) {
        data->createTable(d::EmailHist::definition());
    }
    engine::OpenTable history(data, d::EmailHist::kTable);
    const engine::Date day = engine::Date::fromYmd(2026, 6, 15);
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
    for (QMdiSubWindow* sub : main.windowArea()->subWindowList()) {
        if (sub->windowTitle() == "EMAILHIST") {
            return sub->findChild<QWidget*>(name);
        }
    }
    return nullptr;
}

std::string shownNumber(ui::MainWindow& main) {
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
    c.step("the viewer shows whole with its order button", {"EMAILHIST", "order", false},
           [] { tabTo("order"); });
    c.step("the order button has the focus", {"EMAILHIST", "order"}, [] { press(Qt::Key_Space); });
    c.stepWhen("the order by time shows", "the caption changed", [&main] {
        auto* button = qobject_cast<QPushButton*>(viewerBox(main, "order"));
        return button && button->text() == "Order by Order #";
    });
    ASSERT_TRUE(c.play());
    EXPECT_EQ(shownNumber(main), "0000100");
    EXPECT_EQ(qobject_cast<QLineEdit*>(viewerBox(main, "sendstatus"))->text(), "SENT");

    Counter back(main);
    back.step("the order button has the focus still", {"EMAILHIST", "order"},
              [] { press(Qt::Key_Space); });
    back.stepWhen("the order by number shows again", "the caption changed back", [&main] {
        auto* button = qobject_cast<QPushButton*>(viewerBox(main, "order"));
        return button && button->text() == "Order by Time";
    });
    ASSERT_TRUE(back.play());
    EXPECT_EQ(shownNumber(main), "0000200");
    EXPECT_EQ(qobject_cast<QLineEdit*>(viewerBox(main, "sendstatus"))->text(), "Send Error");
}

} // namespace
} // namespace zentu::e2e
