// The order header's windows, offscreen: the dates dialog holds F4 while it is open.
#include "../header_fixture.h"

#include "entry/widgets/dt_change_dialog.h"

#include <QApplication>
#include <QLineEdit>

namespace zentu::entry::test {
namespace {

class HeaderWindowsTest : public HeaderFixture {
public:
    DtChangeServices dialogServices() {
        DtChangeServices s;
        s.booking = services;
        return s;
    }

    ui::Toolkit toolkit;
};

TEST_F(HeaderWindowsTest, TheDatesDialogTakesF4AndGivesItBackToTheWindowCycle) {
    std::vector<std::string> cycled;
    toolkit.keyTraps.set({ui::TrapKey::F4}, [&] { cycled.push_back("NextWin"); });
    {
        DtChangeDialog dialog(*g, toolkit, dialogServices());
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Enter Dates & Times");
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(dialog.outBox()->text().toStdString(), "06/01/2027");

        // In before Out: refused, the dialog stays and keeps F4.
        dialog.inBox()->setText("05/30/2027");
        dialog.inBox()->setModified(true);
        toolkit.keyTraps.press({ui::TrapKey::F4});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialogs.transcript(),
                  "message \"Dates entered are Invalid.\" [Ok] Resetting dates. -> Ok\n");
        EXPECT_TRUE(cycled.empty());

        dialog.inBox()->setText("06/05/2027");
        dialog.inBox()->setModified(true);
        toolkit.keyTraps.press({ui::TrapKey::F4});
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(field(Hdr::instoredt), "06/05/2027");
    }
    toolkit.keyTraps.press({ui::TrapKey::F4});
    EXPECT_EQ(cycled, std::vector<std::string>{"NextWin"});
}

} // namespace
} // namespace zentu::entry::test
