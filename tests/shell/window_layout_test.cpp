// The window layout and the F4 cycle over recording windows.
#include "dialogs_fixture.h"

#include "shell/procedure_registry.h"
#include "shell/window_layout.h"

#include <gtest/gtest.h>

namespace zentu::shell {
namespace {

using dialogs_fixture::ShellDialogsTest;

// Joins the layout under test to the base fixture's windows. What the layout does to windows is
// read back from log as text, and the places it stores are read back from misc through saved().
class WindowLayoutTest : public ShellDialogsTest {
protected:
    WindowLayoutTest() : layout(*g, toolkit.windows) {}

    // Opens one of the two window sets: with the flag NaltoFrm stands in for both ShipFrm and
    // KytOrdFm. Each window gets its own coordinates, such as 3,3 for AcctFrm and 7,7 for
    // KytItmFm, so a saved pair shows which window it came from.
    void openWindows(bool nalto) {
        g->gvNaltoAcct = nalto;
        addWindow(std::string(kAcctFrm), {3, 3});
        if (nalto) {
            addWindow(std::string(kNaltoFrm), {4, 4});
        } else {
            addWindow(std::string(kShipFrm), {5, 5});
            addWindow(std::string(kKytOrdFm), {6, 6});
        }
        addWindow(std::string(kKytItmFm), {7, 7});
        // Cleared last, so that a test's expected text holds only what the layout does afterwards.
        log.clear();
    }

    // Sets the main window size the saved positions belong to. ShoForms uses those positions only
    // when this size fits the present main window.
    void saveSize(int width, int height) {
        misc->replace({{data::MiscData::winwidth, engine::Value(width)},
                       {data::MiscData::winheight, engine::Value(height)}});
    }

    // The saved fields of MiscData as "winwidth x winheight; acct top,left; ship; order; item".
    std::string saved() const {
        // The cast drops any fraction, so the text compares as whole numbers.
        auto n = [this](std::string_view field) {
            return std::to_string(static_cast<int>(misc->number(field)));
        };
        using namespace data::MiscData;
        return n(winwidth) + "x" + n(winheight) + "; acct " + n(accttop) + "," + n(acctleft) +
               "; ship " + n(shiptop) + "," + n(shipleft) + "; order " + n(ordertop) + "," +
               n(orderleft) + "; item " + n(itemtop) + "," + n(itemleft);
    }

    WindowLayout layout;
};

// Both sides must be above zero and neither may exceed the present 1024 by 768. An equal size
// still fits, while 1025 by 600 fails on the width alone and 800 by 0 on the missing height.
TEST(SavedPositionsFitTest, FitWhenSavedSizeIsPositiveAndWithinTheMainWindow) {
    struct Case {
        const char* name;
        int winwidth;
        int winheight;
        bool fits;
    };
    const Case cases[] = {
        {"NothingSaved", 0, 0, false},      {"OnlyWidthSaved", 800, 0, false},
        {"Smaller", 800, 600, true},        {"Equal", 1024, 768, true},
        {"WiderThanNow", 1025, 600, false}, {"TallerThanNow", 800, 769, false},
        {"Negative", -5, 600, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(savedPositionsFit(row.winwidth, row.winheight, 1024, 768), row.fits);
    }
}

// One side that is too large discards the whole saved size: 2000 by 700 on a 1920 by 1080 screen
// gives 800 by 600, not a width cut down to 1920.
TEST(StartupMainWindowSizeTest, SavedSizeWhenItFitsTheScreenElseEightHundredBySixHundred) {
    EXPECT_EQ(startupMainWindowSize(1000, 700, 1920, 1080), (WindowSize{1000, 700}));
    EXPECT_EQ(startupMainWindowSize(0, 0, 1920, 1080), (WindowSize{800, 600}));
    EXPECT_EQ(startupMainWindowSize(2000, 700, 1920, 1080), (WindowSize{800, 600}));
}

// With the flag the cycle is KytItmFm, AcctFrm, NaltoFrm and back. Without it the cycle is
// KytItmFm, AcctFrm, ShipFrm, KytOrdFm and back, where a blank or 000000 account number skips
// ShipFrm and STORE mode goes from AcctFrm straight to KytItmFm.
TEST_F(WindowLayoutTest, NextWinCycle) {
    struct Case {
        const char* name;
        bool nalto;
        const char* startMode;
        const char* acctnum;
        const char* top;
        const char* calls;
    };
    // An empty calls text means that the key does nothing: for KytOrdFm in STORE mode, for a
    // window outside the cycle and for no window at all. The two order windows also get the focus
    // set on a date field.
    const Case cases[] = {
        {"NaltoItemsToCustomer", true, "RENT", "", "KytItmFm", "activate AcctFrm\n"},
        {"NaltoCustomerToEventOrder", true, "RENT", "", "AcctFrm",
         "activate NaltoFrm\nfocus NaltoFrm.EStDt\n"},
        {"NaltoEventOrderToItems", true, "RENT", "", "NaltoFrm", "activate KytItmFm\n"},
        {"NaltoInStoreModeStillShowsEventOrder", true, "STORE", "", "AcctFrm",
         "activate NaltoFrm\nfocus NaltoFrm.EStDt\n"},
        {"ItemsToCustomer", false, "RENT", "", "KytItmFm", "activate AcctFrm\n"},
        {"CustomerWithAccountToDelivery", false, "RENT", "000001", "AcctFrm", "activate ShipFrm\n"},
        {"BlankCustomerSkipsDelivery", false, "RENT", "", "AcctFrm",
         "activate KytOrdFm\nfocus KytOrdFm.datetoship\n"},
        {"AccountZeroSkipsDelivery", false, "SERVICE", "000000", "AcctFrm",
         "activate KytOrdFm\nfocus KytOrdFm.datetoship\n"},
        {"DeliveryToOrderHeader", false, "RENT", "000123", "ShipFrm",
         "activate KytOrdFm\nfocus KytOrdFm.datetoship\n"},
        {"OrderHeaderToItems", false, "RENT", "", "KytOrdFm", "activate KytItmFm\n"},
        {"StoreItemsToCustomer", false, "STORE", "000123", "KytItmFm", "activate AcctFrm\n"},
        {"StoreCustomerToItems", false, "STORE", "000123", "AcctFrm", "activate KytItmFm\n"},
        {"StoreSkipsOrderHeader", false, "STORE", "", "KytOrdFm", ""},
        {"NameInAnyCase", false, "RENT", "", "kytitmfm", "activate AcctFrm\n"},
        {"PickListOnTop", false, "RENT", "", "lkupform", ""},
        {"NoWindow", false, "RENT", "", "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        windows.clear();
        // Every row starts from a fresh registry. It is assigned in place because layout was
        // constructed over toolkit.windows, and the area has to be set again on the new value.
        toolkit.windows = ui::WindowRegistry();
        toolkit.windows.setArea(&area);
        openWindows(row.nalto);
        g->gvStartMode = row.startMode;
        customers->replace(data::AcctInfo::acctnum, engine::Value(row.acctnum));
        // Set after the windows are opened, so that the row alone decides which window counts as
        // the front one.
        area.top = row.top;
        layout.NextWin();
        EXPECT_EQ(log.text(), row.calls);
    }
}

// From KytItmFm the next window would be AcctFrm, which is not open here. NextWin neither opens it
// nor moves on to a later window.
TEST_F(WindowLayoutTest, NextWinDoesNothingWhileTheNextWindowIsNotOpen) {
    addWindow(std::string(kKytItmFm));
    area.top = "KytItmFm";
    layout.NextWin();
    EXPECT_EQ(log.text(), "");
}

// All windows are hidden first, then placed and shown in steps of 25 from KytItmFm at 0,0 to
// AcctFrm at 75,75. The closing show of KytItmFm brings it back to the front, since AcctFrm was
// shown last.
TEST_F(WindowLayoutTest, LayoutTwoCascadesWithItemsInFrontAndSaves) {
    openWindows(false);
    // A size unlike the 1024 by 768 seen in other tests proves that the saved size is read from
    // the area at the time of the call.
    area.areaWidth = 1000;
    area.areaHeight = 700;
    layout.layout2();
    EXPECT_EQ(log.text(), "hide ShipFrm\nhide KytOrdFm\nhide KytItmFm\nhide AcctFrm\n"
                          "move KytItmFm 0,0\nshow KytItmFm\nmove KytOrdFm 25,25\nshow KytOrdFm\n"
                          "move ShipFrm 50,50\nshow ShipFrm\nmove AcctFrm 75,75\nshow AcctFrm\n"
                          "show KytItmFm\n");
    EXPECT_EQ(area.top, "KytItmFm");
    EXPECT_EQ(saved(), "1000x700; acct 75,75; ship 50,50; order 25,25; item 0,0");
}

// Three windows take the steps 0, 25 and 50. Unlike layout2, cascade has no closing show of
// KytItmFm, so the last window shown stays in front.
TEST_F(WindowLayoutTest, CascadeWithTheClientFlagLeavesTheCustomerInFront) {
    openWindows(true);
    layout.cascade();
    EXPECT_EQ(log.text(), "hide NaltoFrm\nhide KytItmFm\nhide AcctFrm\n"
                          "move KytItmFm 0,0\nshow KytItmFm\nmove NaltoFrm 25,25\nshow NaltoFrm\n"
                          "move AcctFrm 50,50\nshow AcctFrm\n");
    EXPECT_EQ(area.top, "AcctFrm");
    // The place of NaltoFrm goes into the order fields, and the ship fields stay at 0,0.
    EXPECT_EQ(saved(), "1024x768; acct 50,50; ship 0,0; order 25,25; item 0,0");
}

// The whole log is compared, so a single show, hide or activate would fail a row. KytItmFm has a
// different place in each window set: 114,1 or, with the flag, 120,5.
TEST_F(WindowLayoutTest, PositionMovesToTheFixedPlacesWithoutShowing) {
    struct Case {
        const char* name;
        bool nalto;
        const char* calls;
    };
    const Case cases[] = {
        {"Standard", false,
         "move AcctFrm 0,0\nmove ShipFrm 0,350\nmove KytOrdFm 46,194\nmove KytItmFm 114,1\n"},
        {"ClientFlag", true, "move AcctFrm 0,0\nmove NaltoFrm 0,195\nmove KytItmFm 120,5\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        windows.clear();
        toolkit.windows = ui::WindowRegistry();
        toolkit.windows.setArea(&area);
        openWindows(row.nalto);
        layout.position();
        EXPECT_EQ(log.text(), row.calls);
    }
}

// Both windows are open at 5,5 and 6,6, yet STORE mode must leave their stored places alone. The
// preset values 11 to 14 make an unwanted write visible.
TEST_F(WindowLayoutTest, SaveWLocInStoreModeKeepsTheDeliveryAndOrderFields) {
    openWindows(false);
    misc->replace({{data::MiscData::shiptop, engine::Value(11)},
                   {data::MiscData::shipleft, engine::Value(12)},
                   {data::MiscData::ordertop, engine::Value(13)},
                   {data::MiscData::orderleft, engine::Value(14)}});
    g->gvStartMode = "STORE";
    layout.SaveWLoc();
    EXPECT_EQ(saved(), "1024x768; acct 3,3; ship 11,12; order 13,14; item 7,7");

    // The same windows saved in RENT mode now overwrite those four fields, which shows that the
    // mode made the difference.
    g->gvStartMode = "RENT";
    layout.SaveWLoc();
    EXPECT_EQ(saved(), "1024x768; acct 3,3; ship 5,5; order 6,6; item 7,7");
}

// Only AcctFrm is open, so its place is written while the item fields keep the preset 90,91
// instead of being reset to zero.
TEST_F(WindowLayoutTest, SaveWLocKeepsTheFieldsOfAWindowNotOpen) {
    addWindow(std::string(kAcctFrm), {30, 40});
    misc->replace({{data::MiscData::itemtop, engine::Value(90)},
                   {data::MiscData::itemleft, engine::Value(91)}});
    layout.SaveWLoc();
    EXPECT_EQ(saved(), "1024x768; acct 30,40; ship 0,0; order 0,0; item 90,91");
}

// The same saved places are tried with a main window size that does not fit and then with one that
// does. Icons are set and the start form is activated in both runs; only the moves and shows
// depend on the fit.
TEST_F(WindowLayoutTest, ShoFormsPlacesBySavedPositionsOnlyWhenTheyFit) {
    openWindows(false);
    misc->replace({{data::MiscData::accttop, engine::Value(10)},
                   {data::MiscData::acctleft, engine::Value(20)},
                   {data::MiscData::itemtop, engine::Value(30)},
                   {data::MiscData::itemleft, engine::Value(40)}});
    // Start form 5 is KytItmFm, which accounts for the activate line that ends both expected logs.
    ws->replace(data::WS::startform, engine::Value(5));

    saveSize(1024, 800); // taller than the main window is now
    layout.ShoForms();
    EXPECT_EQ(log.text(), "icon ShipFrm CrdFle07.ico\nicon KytOrdFm CrdFle07.ico\n"
                          "icon KytItmFm CrdFle07.ico\nactivate KytItmFm\n");

    log.clear();
    // 800 by 600 fits within 1024 by 768, so each window is moved before it is shown. ShipFrm and
    // KytOrdFm go to 0,0 because no place was stored for them.
    saveSize(800, 600);
    layout.ShoForms();
    EXPECT_EQ(log.text(), "move AcctFrm 10,20\nshow AcctFrm\n"
                          "icon ShipFrm CrdFle07.ico\nmove ShipFrm 0,0\nshow ShipFrm\n"
                          "icon KytOrdFm CrdFle07.ico\nmove KytOrdFm 0,0\nshow KytOrdFm\n"
                          "icon KytItmFm CrdFle07.ico\nmove KytItmFm 30,40\nshow KytItmFm\n"
                          "activate KytItmFm\n");
}

TEST_F(WindowLayoutTest, ShoFormsOpensWindowsThatAreNotOpen) {
    // Start form 0 activates nothing, which leaves the opener's line alone in the log.
    ws->replace(data::WS::startform, engine::Value(0));
    // The opener must add the window itself, because the registry reports AcctFrm as open only
    // once it is there.
    toolkit.windows.setOpener(kAcctFrm, [this] {
        log.add("open AcctFrm");
        addWindow(std::string(kAcctFrm));
    });
    layout.ShoForms();
    EXPECT_EQ(log.text(), "open AcctFrm\n");
    EXPECT_TRUE(toolkit.windows.isOpen(kAcctFrm));
}

// Numbers 1 to 5 choose the start form, and 0 or 6 choose none. With the flag, 2 and 3 both lead
// to NaltoFrm, which replaces the two separate windows.
TEST_F(WindowLayoutTest, SetStFrmByStartForm) {
    struct Case {
        const char* name;
        bool nalto;
        int startform;
        const char* calls;
    };
    const Case cases[] = {
        {"Customer", false, 1, "activate AcctFrm\n"},
        {"Delivery", false, 2, "activate ShipFrm\n"},
        {"OrderHeader", false, 3, "activate KytOrdFm\n"},
        {"DatesDialog", false, 4, "open DtChange\n"},
        {"Items", false, 5, "activate KytItmFm\n"},
        {"None", false, 0, ""},
        {"OutOfRange", false, 6, ""},
        {"ClientFlagDelivery", true, 2, "activate NaltoFrm\n"},
        {"ClientFlagOrderHeader", true, 3, "activate NaltoFrm\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        windows.clear();
        toolkit.windows = ui::WindowRegistry();
        toolkit.windows.setArea(&area);
        // DtChange is not among the windows opened below, so start form 4 reaches it through an
        // opener. It is registered in every pass because the registry has just been replaced.
        toolkit.windows.setOpener(kDtChange, [this] { log.add("open DtChange"); });
        openWindows(row.nalto);
        ws->replace(data::WS::startform, engine::Value(row.startform));
        layout.SetStFrm();
        EXPECT_EQ(log.text(), row.calls);
    }
}

// A stored layout of 2 cascades before any question is asked. The answer then sets the layout to 2
// or 1 and places the windows only if that changes it: stored 2 answered No cascades, then
// positions, and ends as 1.
TEST_F(WindowLayoutTest, StartupLayoutStep) {
    struct Case {
        const char* name;
        int layout;
        bool layoutq;
        // No value means that no question may be asked, and the transcript must then be empty.
        std::optional<platform::Answer> answer;
        int layoutAfter;
        const char* calls; // the first move of each placement tells which ran
    };
    const Case cases[] = {
        {"EnhancedCascadesWithoutAsking", 2, false, std::nullopt, 2, "cascade\n"},
        {"StandardDoesNothing", 1, false, std::nullopt, 1, ""},
        {"EnhancedAnsweredYesCascadesOnce", 2, true, platform::Answer::Yes, 2, "cascade\n"},
        {"NeverChosenAnsweredNoPositions", 0, true, platform::Answer::No, 1, "position\n"},
        {"StandardAnsweredYesCascades", 1, true, platform::Answer::Yes, 2, "cascade\n"},
        {"StandardAnsweredNoDoesNothing", 1, true, platform::Answer::No, 1, ""},
        {"EnhancedAnsweredNoPositionsAfterTheCascade", 2, true, platform::Answer::No, 1,
         "cascade\nposition\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        windows.clear();
        toolkit.windows = ui::WindowRegistry();
        toolkit.windows.setArea(&area);
        openWindows(false);
        dialogs.clearTranscript();
        // Both fields are written for every row, because the step may have changed the stored
        // layout in the row before.
        company->replace({{data::CoCtrl::layout, engine::Value(row.layout)},
                          {data::CoCtrl::layoutq, engine::Value(row.layoutq)}});
        // The answer has to be queued before the step runs, since the question is asked inside it.
        if (row.answer) {
            dialogs.answer(*row.answer);
        }
        layout.startupLayoutStep();

        std::string placements;
        std::istringstream lines(log.text());
        for (std::string line; std::getline(lines, line);) {
            // These two moves identify the placements without overlap: here cascade puts AcctFrm
            // at 75,75 and position puts KytItmFm at 114,1, so neither produces the other's line.
            if (line == "move KytItmFm 0,0") {
                placements += "cascade\n";
            } else if (line == "move AcctFrm 0,0") {
                placements += "position\n";
            }
        }
        EXPECT_EQ(placements, row.calls);
        EXPECT_EQ(static_cast<int>(company->number(data::CoCtrl::layout)), row.layoutAfter);
        EXPECT_EQ(dialogs.transcript(),
                  row.answer ? "message \"Layout Setup\" [YesNo] Use enhanced item form? -> " +
                                   platform::answerName(*row.answer) + "\n"
                             : std::string());
        // Fails if the step left the queued answer unused, that is, if it never asked.
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
}

// Runs the layout by procedure name, as a menu bar would, and tells the procedures apart by their
// effects. The registered procedures work on layout, so it has to outlive the registry's calls.
TEST_F(WindowLayoutTest, RepositionBarsRunTheLayoutProcedures) {
    openWindows(false);
    ProcedureRegistry procedures;
    registerWindowLayoutProcedures(procedures, layout);
    ASSERT_TRUE(procedures.run("Cascade"));
    EXPECT_EQ(area.top, "AcctFrm");
    ASSERT_TRUE(procedures.run("position"));
    // Position stores the places it has just set, replacing those the cascade saved before it.
    EXPECT_EQ(saved(), "1024x768; acct 0,0; ship 0,350; order 46,194; item 114,1");
    // With the width zeroed, only a save can bring 1024 back, so the unchanged text below proves
    // that SaveWLoc ran.
    misc->replace(data::MiscData::winwidth, engine::Value(0));
    ASSERT_TRUE(procedures.run("SaveWLoc"));
    EXPECT_EQ(saved(), "1024x768; acct 0,0; ship 0,350; order 46,194; item 114,1");
}

} // namespace
} // namespace zentu::shell
