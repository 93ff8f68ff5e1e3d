// The Qt menu bar built from the menu model, offscreen: what shows, a shell procedure run from
// a bar, a rebuild from inside a chosen bar, switching the bar off and restoring it.
#include "shell/widgets/main_menu_bar.h"

#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/menu_procedures.h"
#include "shell/procedure_registry.h"
#include "ui/action_wrapper.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zentu::shell {
namespace {

// Writes one caption per line and goes into submenus with two more blanks per level, so a whole
// bar can be compared as text. Captions keep their ampersands: a single one marks the shortcut
// letter, a double one shows as a plain ampersand.
std::string renderActions(const QList<QAction*>& actions, const std::string& indent) {
    std::string out;
    for (QAction* action : actions) {
        out += indent + action->text().toStdString() + "\n";
        if (QMenu* menu = action->menu()) {
            out += renderActions(menu->actions(), indent + "  ");
        }
    }
    return out;
}

std::string renderBar(const QMenuBar& bar) {
    return renderActions(bar.actions(), "");
}

// The action reached by captions from the bar down; nullptr when there is none.
QAction* actionAt(const QMenuBar& bar, const std::vector<QString>& path) {
    QList<QAction*> actions = bar.actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        // Cleared at each level, so a caption missing further down gives nullptr and not the menu
        // that was matched above it.
        found = nullptr;
        for (QAction* action : actions) {
            if (action->text() == caption) {
                found = action;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        // An action without a submenu leaves an empty list. A path that goes on beyond it then
        // finds nothing and ends in nullptr.
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    return found;
}

void deleteWhatWasLeftForLater() {
    // Objects given to deleteLater() go when their event is handled, and no event loop runs in
    // these tests. The null receiver stands for all objects, so deletions already requested happen
    // here and their effects can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

MainMenuInputs inputs(std::string startMode) {
    MainMenuInputs in;
    in.gvStartMode = std::move(startMode);
    in.dirListRecords = 2;
    return in;
}

// The Edit pad ends the expected bars below although the tests register no procedure for it, so it
// does not depend on the registry.
const char* const kStandardEditPad = "&Edit\n"
                                     "  &Undo\n"
                                     "  &Redo\n"
                                     "  Cu&t\n"
                                     "  &Copy\n"
                                     "  &Paste\n"
                                     "  Select &All\n";

class MainMenuBarTest : public testing::Test {
protected:
    MainMenuBarTest() {
        // Failures are collected as text and not shown to a user, so a test can check both that
        // one arrived and that none did.
        actions.setFailureHandler([this](std::exception_ptr failure) {
            failures += ui::describeFailure(failure) + "\n";
        });
    }

    QMenuBar qtBar;
    ProcedureRegistry registry;
    ui::ActionWrapper actions;
    std::string failures; // what reached the wrapper's failure handler
};

// An unregistered procedure hides its bar, and a menu left without bars is hidden too. That is why
// "&Order Actions" appears with a single line, and why whole pads drop out when none of their
// procedures is known.
TEST_F(MainMenuBarTest, ShowsOnlyBarsWhoseProcedureIsRegistered) {
    for (const char* name : {"TestandEnd", "GetCustomerOrder", "KillOrd", "ILCFix", "CustLsRp",
                             "TopWinId", "ShowVer"}) {
        registry.add(name, [] {});
    }
    MainMenuBar bar(qtBar, registry, actions);
    bar.show(KytOEM1(inputs("RENT")));

    EXPECT_EQ(std::string("&Quit\n"
                          "&Get An Order\n"
                          "  Get &Customer's Order\n"
                          "&Order Actions\n"
                          "  KILL Order Not Yet Posted\n"
                          "&File Maintenance\n"
                          "  Find && Edit Inventory Sale Items with A Missing Ledger Code\n"
                          "&Reports\n"
                          "  Customers && Vendors\n"
                          "    Customer Listing\n"
                          "&Misc.\n"
                          "  Reposition Windows\n"
                          "    Show Name of Window on Top\n"
                          "  Show Version of Program\n") +
                  kStandardEditPad,
              renderBar(qtBar));
}

TEST_F(MainMenuBarTest, ChosenBarRunsItsShellProcedure) {
    platform::ScriptedDialogs dialogs;
    Globals globals(dialogs, platform::Environment{}, std::filesystem::temp_directory_path());
    globals.KytOEGV();
    // A folder that does not exist gives the version procedure nothing to read. The expected
    // message therefore has an empty place after "Version is:", whatever is installed on the
    // machine.
    globals.pgmdir = "/nonexistent-zentu-program-folder/";
    // Stands in for the window side, which the procedures need but this test does not exercise: no
    // top window, and no answer about any member.
    struct NoWindows : MenuWindows {
        std::string topWindowName() const override { return {}; }
        std::optional<bool> memberShown(std::string_view, std::string_view) const override {
            return std::nullopt;
        }
        void showMember(std::string_view, std::string_view, bool) override {}
    } windows;
    registerMenuProcedures(registry, {globals, windows, {}});
    MainMenuBar bar(qtBar, registry, actions);
    bar.show(KytOEM1(inputs("STORE")));

    QAction* copyHelp = actionAt(qtBar, {"&Order Actions", "To Copy an Order"});
    QAction* showVer = actionAt(qtBar, {"&Misc.", "Show Version of Program"});
    ASSERT_NE(nullptr, copyHelp);
    ASSERT_NE(nullptr, showVer);
    EXPECT_EQ("misc 9", showVer->objectName().toStdString());
    // trigger() runs the procedure before it returns, so the failures and the transcript can be
    // checked straight away.
    showVer->trigger();

    EXPECT_EQ("", failures);
    EXPECT_EQ("message \"System Information\" [Ok] Version is:  -> Ok\n", dialogs.transcript());
}

TEST_F(MainMenuBarTest, FailureOfAProcedureReachesTheActionWrapper) {
    // The exception is thrown while Qt is delivering the action's signal and must not travel out
    // through Qt. The wrapper catches it and passes it to the handler as "folder gone".
    registry.add("ShowFile", [] { throw std::runtime_error("folder gone"); });
    MainMenuBar bar(qtBar, registry, actions);
    bar.show(KytOEM1(inputs("RENT")));
    actionAt(qtBar, {"&Misc.", "Show File Details"})->trigger();
    EXPECT_EQ("folder gone\n", failures);
}

TEST_F(MainMenuBarTest, SwitchingLocationFromItsOwnBarRebuildsProductionAndMisc) {
    registry.add("MultiPay", [] {});
    registry.add("ShowVer", [] {});
    registry.add("MSOrdBtn", [] {});
    registry.add("OverBkRp", [] {});
    MainMenuBar bar(qtBar, registry, actions);
    // Registered after the bar exists, because the procedure needs it, but before show(), which
    // leaves out bars without a procedure.
    registry.add("PickLoc", [&] { bar.rebuildModePads(inputs("STORE")); });
    bar.show(KytOEM1(inputs("RENT")));

    // The chosen action belongs to a pad that its own procedure rebuilds. The old actions must
    // outlive this call, so their deletion is flushed only afterwards.
    actionAt(qtBar, {"&Misc.", "Switch Mode/Location"})->trigger();
    deleteWhatWasLeftForLater();

    // Reports keeps the rent-mode bars built at start-up.
    EXPECT_EQ(std::string("&Reports\n"
                          "  Order Related\n"
                          "    Overbookings\n"
                          "  Item Related\n"
                          "    Overbookings\n"
                          "&Misc.\n"
                          "  Switch Mode/Location\n"
                          "  Show Version of Program\n") +
                  kStandardEditPad,
              renderBar(qtBar));
}

TEST_F(MainMenuBarTest, SwitchedOffAndRestoredBarIsAsItWas) {
    registry.add("TestandEnd", [] {});
    registry.add("MultiPay", [] {});
    registry.add("ShowVer", [] {});
    MainMenuBar bar(qtBar, registry, actions);
    bar.show(KytOEM1(inputs("RENT")));
    const std::string before = renderBar(qtBar);

    // Saved while the bar is on and in rent mode. Restoring must bring back both the menus and the
    // enabled state, undoing the switching off and the rebuild that follow.
    MainMenuBar::Saved saved = bar.save();
    bar.switchOff();
    EXPECT_FALSE(qtBar.isEnabled());
    bar.rebuildModePads(inputs("STORE"));
    // Makes sure the rebuild really changed the bar; otherwise the equality after restore() would
    // prove nothing.
    EXPECT_NE(before, renderBar(qtBar));
    bar.restore(saved);
    deleteWhatWasLeftForLater();

    EXPECT_TRUE(qtBar.isEnabled());
    EXPECT_EQ(before, renderBar(qtBar));
    // The model behind the bar is compared as well, since later rebuilds would start from a wrong
    // one if just the Qt actions were put back.
    EXPECT_EQ(renderMainMenu(KytOEM1(inputs("RENT"))), renderMainMenu(bar.menu()));

    bar.switchOff();
    bar.switchOn();
    EXPECT_TRUE(bar.isSwitchedOn());
    EXPECT_EQ(before, renderBar(qtBar));
}

// A report run from a bar restores the bar while that bar's menu is still on the stack under the
// report's dialogs: a bar as it was keeps its menus, so nothing is deleted under it.
TEST_F(MainMenuBarTest, RestoringAnUnchangedBarKeepsItsMenus) {
    registry.add("TestandEnd", [] {});
    registry.add("MultiPay", [] {});
    registry.add("ShowVer", [] {});
    MainMenuBar bar(qtBar, registry, actions);
    bar.show(KytOEM1(inputs("RENT")));
    QAction* pad = actionAt(qtBar, {"&Misc."});
    ASSERT_NE(pad, nullptr);
    // A QPointer turns null when its object is deleted, so it can tell the same menu from a new
    // one with equal captions, which comparing rendered text could not.
    QPointer<QMenu> misc = pad->menu();
    ASSERT_TRUE(misc);
    const MainMenuBar::Saved saved = bar.save();
    bar.switchOff();
    bar.restore(saved);
    // Without handling the deferred deletions, a menu already marked for deletion would still be
    // alive and the next check would pass wrongly.
    deleteWhatWasLeftForLater();
    EXPECT_TRUE(misc);
    EXPECT_TRUE(qtBar.isEnabled());
}

} // namespace
} // namespace zentu::shell
