// The zip editors' windows, offscreen: keys and buttons reach the controllers and the tables.
#include <QCheckBox>
#include "../settings_fixture.h"
#include "../../support/keyboard.h"
#include "settings/widgets/zip_code_windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zentu::settings::test {
namespace {

namespace d = data;

// Both tests start from three zips and one store row. The tables are filled through openings local
// to SetUp, and each test then opens its own row-buffered work area in zip order before it builds
// the window.
class ZipWindowsTest : public SettingsFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, because the lines after it use data.
        SettingsFixture::SetUp();
        data->createTable(d::Zip::definition());
        data->createTable(d::zip2store::definition());
        engine::OpenTable zips(data, d::Zip::kTable);
        // Added out of order on purpose: record 1 is 30000, so a window that opens on 10000 must
        // be following the zip order. Each city takes the zip's first digit, as in "City2" for
        // 20000.
        for (const char* zip : {"30000", "10000", "20000"}) {
            zips.append({{std::string(d::Zip::zip), zip},
                         {std::string(d::Zip::city), std::string("City") + zip[0]},
                         {std::string(d::Zip::state), "NY"}});
        }
        engine::OpenTable stores(data, d::zip2store::kTable);
        stores.append({{std::string(d::zip2store::zip), "10000"},
                       {std::string(d::zip2store::storecd), "A"}});
    }

    ui::Toolkit toolkit;
};

TEST_F(ZipWindowsTest, ZipEditAddsByKeysAndTypingInTheListFindsAZip) {
    g->workAreas()
        .use(data, d::Zip::kTable, engine::UseMode::Shared, engine::Buffering::Row)
        .setOrder("zip");
    ZipEditWindow window(*g, toolkit);
    keyboard::showActive(window);
    EXPECT_EQ(window.windowTitle().toStdString(), "File Maintenance Form for ZIP CODEs");
    EXPECT_EQ(window.codeBox()->text().toStdString(), "10000");
    EXPECT_TRUE(window.codeBox()->isReadOnly());
    EXPECT_EQ(window.codeBox()->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(window.list()->model()->rowCount(), 3);

    window.list()->setFocus();
    // One key is enough to find 20000, the only zip that begins with 2, and the boxes follow the
    // list.
    keyboard::type("2");
    EXPECT_EQ(window.box("city")->text().toStdString(), "City2");
    keyboard::type("9"); // no zip begins with 29: stays on 20000
    EXPECT_EQ(window.codeBox()->text().toStdString(), "20000");

    // Adding unlocks the code box and puts the focus in it, so the keys that follow go there.
    window.button("Add an Entry")->click();
    keyboard::settle();
    EXPECT_FALSE(window.codeBox()->isReadOnly());
    EXPECT_EQ(keyboard::focusedName(), "zip");
    keyboard::type("1234");
    window.list()->setFocus(); // refused: back to Code with the note
    keyboard::settle();
    EXPECT_EQ(dialogs.lines().back(),
              "note At a minimum a 5 Digit Zip Code is REQUIRED. (5000 ms) -> no key");
    EXPECT_EQ(keyboard::focusedName(), "zip");
    // The refused text is left selected, so the next typing replaces it and doesn't run on after
    // "1234".
    EXPECT_EQ(window.codeBox()->selectedText().toStdString(), "1234");
    keyboard::type("12345-67");
    window.list()->setFocus();
    keyboard::settle();
    EXPECT_TRUE(window.codeBox()->isReadOnly());
    // The list stands on the new entry, and the code box is locked again.
    EXPECT_EQ(window.list()->currentIndex().data().toString().toStdString(), "12345-67");
    EXPECT_EQ(window.codeBox()->text().toStdString(), "12345-67");

    window.button("Add an Entry")->click();
    keyboard::settle();
    // Escape gives up the new entry but not the window: the entry shows as deleted and its code is
    // locked.
    keyboard::press(Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.deletedBox()->isChecked());
    EXPECT_TRUE(window.codeBox()->isReadOnly());
}

TEST_F(ZipWindowsTest, Zip2StoreLocksTheStoreBoxWhileShowingAndAddsByKeys) {
    g->workAreas()
        .use(data, d::zip2store::kTable, engine::UseMode::Shared, engine::Buffering::Row)
        .setOrder("zip");
    Zip2StoreWindow window(*g, toolkit, nullptr);
    keyboard::showActive(window);
    EXPECT_EQ(window.zipShown()->text().toStdString(), "10000");
    EXPECT_TRUE(window.storeBox()->isReadOnly());

    window.findBox()->setFocus();
    // 40000 isn't in the table, so leaving the find box starts a new row and unlocks the store
    // box.
    keyboard::type("40000");
    keyboard::press(Qt::Key_Tab);
    keyboard::settle();
    EXPECT_EQ(window.status()->text().toStdString(), "Adding");
    EXPECT_FALSE(window.storeBox()->isReadOnly());
    EXPECT_EQ(keyboard::focusedName(), "storecd");
    // Queued before the typing, since the question comes when Tab leaves the store box.
    dialogs.answer(platform::Answer::Yes);
    keyboard::type("b");
    keyboard::press(Qt::Key_Tab);
    keyboard::settle();
    EXPECT_EQ(window.storeBox()->text().toStdString(), "B");
    EXPECT_TRUE(window.storeBox()->isReadOnly());
    EXPECT_EQ(window.findBox()->text().toStdString(), "");
    engine::OpenTable stores(data, d::zip2store::kTable, engine::UseMode::ReadOnly);
    // Record 1 is the row from SetUp, so the added one is record 2. The separate read-only opening
    // shows that it was really written.
    stores.go(2);
    EXPECT_EQ(std::string(engine::trim(stores.text(d::zip2store::storecd))), "B");
    // Fails if the queued Yes was never asked for.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

} // namespace
} // namespace zentu::settings::test
