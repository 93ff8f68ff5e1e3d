#include "posting/widgets/not_posted_windows.h"

#include "data/control.h"
#include "data/orders.h"
#include "data/posting.h"
#include "platform/scripted_dialogs.h"

#include "../../platform/temp_folder.h"
#include "../../support/keyboard.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace zentu::posting {
namespace {

namespace d = data;
namespace T = data::ToPost;
using engine::Value;

// Orders 0000100 and 0000300 did not post.
struct NotPostedWindowsTest : ::testing::Test {
    // Prepares two stores: orders and the posting list in data, the one-row MiscData and an empty
    // TmpOrder in temp.
    NotPostedWindowsTest() {
        root.make("data");
        root.make("temp");
        g.datadir = "data\\";
        g.tempdir = "temp\\";
        auto data = engine::Store::open(root.path() / "data");
        auto temp = engine::Store::open(root.path() / "temp");
        data->createTable(d::Order::definition());
        data->createTable(T::definition());
        temp->createTable(d::MiscData::definition());
        temp->createTable(d::TmpOrder::definition());
        engine::OpenTable list(data, T::kTable);
        // Appended with the higher number first, so that stepping from 0000100 to 0000300 shows
        // the view going by order number and not by the order of appending.
        for (const char* number : {"0000300", "0000100"})
            list.append({{std::string(T::ordernumbr), Value(number)},
                         {std::string(T::posted), Value("N")}});
        g.workAreas().use(data, d::Order::kTable);
        // MiscData gets one blank record at once, while TmpOrder below is left with none.
        g.workAreas().use(temp, d::MiscData::kTable, engine::UseMode::Exclusive).appendBlank();
        g.workAreas().use(temp, d::TmpOrder::kTable, engine::UseMode::Exclusive);
        services.safeExit = [](shell::Globals&) { return true; };
        // One more than the number of rows, so that 0 means the grid was not asked for and 1 means
        // it was asked for with no rows.
        services.showCartons = [this](CodBoxes& boxes) { cartons = boxes.rows().size() + 1; };
    }
    platform::ScriptedDialogs dialogs;
    zentu::testing::TempFolder root;
    shell::Globals g{dialogs, platform::Environment(), root.path()};
    ui::Toolkit toolkit;
    NotPostedServices services;
    std::size_t cartons = 0;
};

TEST_F(NotPostedWindowsTest, TheViewStepsAndMarksAndOnlyDoneClosesIt) {
    QMdiArea area;
    area.resize(900, 700);
    keyboard::showActive(area);
    // Takes the place of the program's own window opening and puts the view into this test's area.
    // It refers to a local, so it must not be called after the test ends.
    services.openView = [&](std::shared_ptr<NoPostVu> view) {
        NoPostVuWindow::open(std::move(view), toolkit, area);
    };
    _s0j08mapn(g, services);
    keyboard::settle();
    // The window was made inside the call, so the list of open windows is the way to reach it; the
    // cast gives null if the name stands for another type.
    auto* window = dynamic_cast<NoPostVuWindow*>(toolkit.windows.find("NoPostVu"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->subWindow()->windowTitle().toStdString(), "Orders that did NOT POST");
    // With no close button in the frame, Done is left as the visible way out.
    EXPECT_FALSE(window->subWindow()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->subWindow()->windowFlags() & Qt::WindowMinMaxButtonsHint);
    std::string captions;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        captions += b->text().toStdString() + "|";
    EXPECT_EQ(captions, "First|Prior|Next|Last|Set to POST|Force to POST|Do NOT Post|"
                        "Do NOT Force|View Ship Details|Done|");
    EXPECT_EQ(window->box("ordernumbr")->text().toStdString(), "0000100"); // the last copied

    window->button("first")->click();
    EXPECT_EQ(window->box("ordernumbr")->text().toStdString(), "0000100");
    window->button("forcetopost")->click();
    EXPECT_EQ(window->box("force")->text().toStdString(), "Y");
    window->button("next")->click();
    // Next moves from 0000100 to 0000300, so the two marks set here fall on different orders.
    EXPECT_EQ(window->box("ordernumbr")->text().toStdString(), "0000300");
    window->button("settopost")->click();
    // The row was stored with N; Set to POST empties the mark and does not write a Y, unlike Force
    // to POST above.
    EXPECT_EQ(window->box("posted")->text().toStdString(), "");
    window->button("viewship")->click();
    EXPECT_EQ(cartons, 1u); // an empty grid: no carton file

    // Asks for the close in code, which the missing frame button does not prevent. The window has
    // to refuse it and stay in the list until Done is pressed.
    window->subWindow()->close();
    keyboard::settle();
    EXPECT_TRUE(toolkit.windows.isOpen("NoPostVu"));
    window->button("done")->click();
    keyboard::settle();
    EXPECT_FALSE(toolkit.windows.isOpen("NoPostVu"));
    // Done has to release the work area as well as the window, or the alias would still be found.
    EXPECT_EQ(g.workAreas().find(kNoPostAlias), nullptr);
}

TEST_F(NotPostedWindowsTest, TheCartonsGridShowsTwentyReadOnlyColumnsAndTakesNoFocus) {
    std::array<std::string, 20> row;
    // Each cell names its own column, v0 to v19, so a value that lands in the wrong column shows
    // up.
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = "v" + std::to_string(i);
    CodBoxesWindow window(CodBoxes({row, row}));
    keyboard::showActive(window);
    EXPECT_EQ(window.windowTitle().toStdString(), "Cartons");
    EXPECT_TRUE(window.isModal());
    QTableWidget* grid = window.grid();
    ASSERT_EQ(grid->columnCount(), 20);
    EXPECT_EQ(grid->rowCount(), 2);
    std::string headings;
    for (int c = 0; c < grid->columnCount(); ++c)
        headings += grid->horizontalHeaderItem(c)->text().toStdString() + "|";
    EXPECT_EQ(headings, "Shipper|Pickupnum|Tracknum|Ordernum|Cartonnum|Date|Itemcnt|Weight|"
                        "Service|Srvcchrg|Codchrg|Ctchrg|Longtrknum|Codamount|Company|Addr1|"
                        "Addr2|City|State|Zip|");
    // Last cell of the second row: column index 19 holds v19, which shows that all twenty values
    // were placed.
    EXPECT_EQ(grid->item(1, 19)->text().toStdString(), "v19");
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    window.close();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace zentu::posting
