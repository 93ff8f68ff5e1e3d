// The alternate pricing window, offscreen: boxes and buttons reach the sources.
#include <QCheckBox>
#include "../settings_fixture.h"
#include "../../support/keyboard.h"
#include "settings/widgets/alt_pricing_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zentu::settings::test {
namespace {

namespace d = data;

// SettingsFixture supplies the data, g and dialogs that the test works on. The toolkit is a member
// here, so it outlives the window that a test builds on its stack and hands it to.
class AltPricingWindowTest : public SettingsFixture {
protected:
    ui::Toolkit toolkit;
};

TEST_F(AltPricingWindowTest, CreatesASourceAndRefusesASpecOutsideTheDataFolder) {
    data->createTable(d::AltPricing::definitionAsMade());
    // One blank record exists before the window opens, so the form starts on record 1 and the
    // create button makes record 2.
    engine::OpenTable(data, d::AltPricing::kTable).appendBlank();
    g->workAreas().use(data, d::AltPricing::kTable, engine::UseMode::Shared,
                       engine::Buffering::Row);
    AltPricingWindow window(*g, toolkit);
    keyboard::showActive(window);
    EXPECT_EQ(window.windowTitle().toStdString(), "Alternate Pricing Form");
    EXPECT_EQ(window.recordNumber()->text().toStdString(), "1");
    window.button("Create A New Record")->click();
    EXPECT_EQ(window.recordNumber()->text().toStdString(), "2");

    window.box("altcode")->setFocus();
    keyboard::type("jd");
    // Focus has to leave altcode before its text is checked: the typed "jd" reads "JD" once the
    // path box has taken over.
    window.pathBox()->setFocus();
    keyboard::settle();
    EXPECT_EQ(window.box("altcode")->text().toStdString(), "JD");
    // The keys go to the path box, which has the focus. Leaving it for alttag brings the refusal,
    // since /etc/x lies outside the data folder, and the box is empty again afterwards.
    keyboard::type("/etc/x");
    window.box("alttag")->setFocus();
    keyboard::settle();
    EXPECT_EQ(dialogs.lines().back(), "message \"Price file not changed.\" [Ok] The price file "
                                      "must lie under the data folder. -> Ok");
    EXPECT_EQ(window.pathBox()->toPlainText().toStdString(), "");
    window.button("Prior")->click();
    EXPECT_EQ(window.recordNumber()->text().toStdString(), "1");
}

} // namespace
} // namespace zentu::settings::test
