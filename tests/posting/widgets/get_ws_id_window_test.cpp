/*
 * Drives the one-time workstation ID window offscreen, by keys and by button, and reads the
 * outcome from gvOneTimeWsID in the shared Globals. That one field both fills the box when the
 * window opens and takes the result when it closes.
 */
#include "posting/widgets/get_ws_id_window.h"

#include "platform/scripted_dialogs.h"

#include "../../platform/temp_folder.h"
#include "../../support/keyboard.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace zentu::posting {
namespace {

struct GetWsIDWindowTest : ::testing::Test {
    platform::ScriptedDialogs dialogs;
    zentu::testing::TempFolder root;
    shell::Globals g{dialogs, platform::Environment(), root.path()};
    ui::Toolkit toolkit;
};

TEST_F(GetWsIDWindowTest, TypingGivesCapitalsAndEnterUsesTheId) {
    GetWsIDWindow window(g, toolkit);
    keyboard::showActive(window);
    EXPECT_EQ(window.windowTitle().toStdString(), "Enter One-Time Workstation ID");
    EXPECT_FALSE(window.isModal());
    window.idBox()->setFocus();
    keyboard::type("back office 12");
    // Capitals are made as the keys arrive and the box stops at ten characters, so the 14 typed
    // end after the C of OFFICE.
    EXPECT_EQ(window.idBox()->text().toStdString(), "BACK OFFIC");
    keyboard::enter();
    EXPECT_EQ(g.gvOneTimeWsID, "BACK OFFIC");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(GetWsIDWindowTest, DoNotUseIdEmptiesIt) {
    // Has to be set before the window is built, as the box is expected to open on it.
    g.gvOneTimeWsID = "OLD";
    GetWsIDWindow window(g, toolkit);
    keyboard::showActive(window);
    EXPECT_EQ(window.idBox()->text().toStdString(), "OLD");
    window.idBox()->setFocus();
    keyboard::type("X");
    window.doNotUseButton()->click();
    EXPECT_EQ(g.gvOneTimeWsID, "");
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace zentu::posting
