// The main menu model against the menu of each start mode, and each bar that a condition adds.
// Whole menus are kept as renderings under tests/fixtures/menu/, one line per pad and bar.
#include "shell/main_menu.h"

#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentu::shell {
namespace {

// A missing file only records a test failure here and gives back an empty string, because the
// ASSERT macros cannot be used in a function that returns a value. The caller then goes on and its
// comparison fails as well, so the "missing fixture" message with the path is the one to look at
// first.
std::string menuFixture(const std::string& name) {
    auto path = std::filesystem::path(ZENTU_MENU_FIXTURES) / (name + ".txt");
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "missing fixture " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The newline is dropped from each line, and a newline at the end of the text adds no empty last
// line. "a\nb\n" gives "a" and "b", and an empty text gives no lines, so callers put the "\n" back
// when they join lines again.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines `variant` adds to `base` ("+ ") and takes from it ("- "), each in its menu's order.
std::string menuDifference(const std::string& base, const std::string& variant) {
    // The ordered vectors give the order of the result, while the multisets only answer whether a
    // line occurs in the other menu. Membership decides, not position or count, so a line that
    // merely moved is not reported. A bar that keeps its number but changes its caption or
    // procedure is a different line and shows up twice, once as "- " and once as "+ ".
    auto baseLines = linesOf(base);
    auto variantLines = linesOf(variant);
    std::multiset<std::string> inBase(baseLines.begin(), baseLines.end());
    std::multiset<std::string> inVariant(variantLines.begin(), variantLines.end());
    std::string out;
    // Removed lines come before added ones, so an expected difference must list its "- " lines
    // first, as the ClientInStoreMode case does.
    for (const auto& line : baseLines) {
        if (!inVariant.contains(line)) {
            out += "- " + line + "\n";
        }
    }
    for (const auto& line : variantLines) {
        if (!inBase.contains(line)) {
            out += "+ " + line + "\n";
        }
    }
    return out;
}

// The baseline that the conditional cases are measured against. The user name does not hold "invt
// mgr", and one DirList record is too few for the Switch Mode/Location bar, which the
// SeveralLocations case gets with two. Any value changed here moves the baseline of each test that
// calls this function.
MainMenuInputs inputs(std::string startMode) {
    MainMenuInputs in;
    in.gvStartMode = std::move(startMode);
    in.gvUser = "CLERK ONE";
    in.dirListRecords = 1;
    return in;
}

// Every switch that adds a bar, set.
MainMenuInputs allSwitches(std::string startMode) {
    // Starting from the plain inputs keeps the start mode as given. The client edition flag
    // gvNaltoAcct stays unset, since it replaces report bars as well as adding some; cases that
    // want it set it themselves.
    MainMenuInputs in = inputs(std::move(startMode));
    in.gvMultiSite = true;
    // The braces fill the company switches by position. With the same value in all six places
    // their order does not matter, but a mix of true and false here would depend on the order of
    // the fields in the struct.
    in.company = {true, true, true, true, true, true};
    in.vendorInDataFolder = true;
    in.altPricingInDataFolder = true;
    in.zip2storeInSharedFolder = true;
    in.emailHistOpen = true;
    in.zip2storeOpen = true;
    in.gvUser = "Invt Mgr Joe";
    in.devmode = true;
    in.dirListRecords = 3;
    return in;
}

// The name does three jobs: it is the fixture's file name without ".txt", the suffix of the test's
// name and the text printed when the case fails. The inputs are built by a function, so they are
// made when the test runs and not while the suite is being registered.
struct WholeMenuCase {
    const char* name;
    std::function<MainMenuInputs()> make;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// struct. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const WholeMenuCase& c, std::ostream* out) {
    *out << c.name;
}

class WholeMenu : public testing::TestWithParam<WholeMenuCase> {};

// Compares the full rendering as one string, so a changed caption, number, procedure name or order
// of bars fails it. For the case "rent" the expected text is rent.txt in the fixture folder.
TEST_P(WholeMenu, MatchesTheMenuOfItsMode) {
    EXPECT_EQ(menuFixture(GetParam().name), renderMainMenu(KytOEM1(GetParam().make())));
}

// GoogleTest accepts only letters, digits and underscores in the generated names and wants them
// unique, which limits what a case and its fixture file can be called. A new case needs its
// rendering added to the fixture folder under the same name.
INSTANTIATE_TEST_SUITE_P(
    StartModes, WholeMenu,
    testing::Values(WholeMenuCase{"rent", [] { return inputs("RENT"); }},
                    WholeMenuCase{"rent_client",
                                  [] {
                                      auto in = inputs("RENT");
                                      // The client flag is set on top of plain RENT inputs, so
                                      // this rendering differs from the "rent" one only by what
                                      // the client edition changes.
                                      in.gvNaltoAcct = true;
                                      return in;
                                  }},
                    WholeMenuCase{"rent_all_switches", [] { return allSwitches("RENT"); }},
                    WholeMenuCase{"service", [] { return inputs("SERVICE"); }},
                    WholeMenuCase{"service_client",
                                  [] {
                                      auto in = inputs("SERVICE");
                                      in.gvNaltoAcct = true;
                                      return in;
                                  }},
                    WholeMenuCase{"store", [] { return inputs("STORE"); }},
                    WholeMenuCase{"store_client_all_switches",
                                  [] {
                                      auto in = allSwitches("STORE");
                                      in.gvNaltoAcct = true;
                                      return in;
                                  }}),
    [](const testing::TestParamInfo<WholeMenuCase>& info) { return std::string(info.param.name); });

// One change to the plain inputs and the lines it must add or remove. An empty difference is a
// real expectation: the change must leave the menu exactly as it was, as for the company multisite
// switch in SERVICE mode.
struct ConditionalBarCase {
    const char* name;
    const char* startMode;
    // Receives fresh inputs of the case's start mode and alters them in place, so no case sees
    // what another one changed.
    std::function<void(MainMenuInputs&)> change;
    const char* difference; // against the same start mode with no switch set
};

void PrintTo(const ConditionalBarCase& c, std::ostream* out) {
    *out << c.name;
}

class ConditionalBar : public testing::TestWithParam<ConditionalBarCase> {};

// Renders the menu twice, without and with the change, and compares only the difference. For
// SeveralLocations the record count goes from 1 to 2 and the single line "+ miscpad > misc 10:
// Switch Mode/Location -> PickLoc" must come out. An extra bar fails the case just as a missing
// one does.
TEST_P(ConditionalBar, AddsExactlyItsBars) {
    const auto& c = GetParam();
    MainMenuInputs in = inputs(c.startMode);
    c.change(in);
    EXPECT_EQ(c.difference, menuDifference(renderMainMenu(KytOEM1(inputs(c.startMode))),
                                           renderMainMenu(KytOEM1(in))));
}

// Expected lines follow the order of the menu, not the bar numbers, which is why the Vendor case
// lists bar 18 before bar 17. gvMultiSite and company.multisite are separate switches with
// different bars. The inventory manager bar depends on the user name holding "invt mgr" in any
// letter case with exactly one blank: "Joe invt Mgr 2" gets it, while "INVT  MGR" and "INVTMGR" do
// not.
INSTANTIATE_TEST_SUITE_P(
    Switches, ConditionalBar,
    testing::Values(
        ConditionalBarCase{"PickTools", "RENT", [](auto& in) { in.company.picktools1 = true; },
                           "+ ordactspad > ordacts 9: Print order addendum(s) -> PrtAddendum\n"},
        ConditionalBarCase{
            "InventoryCategories", "SERVICE", [](auto& in) { in.company.invtcats = true; },
            "+ filepad > filemainte 16: Edit Inventory Categories -> InvtCatEd\n"
            "+ reportpad > reports > itemsm 15: Inventory Category Reports -> InvtCatRp\n"},
        ConditionalBarCase{"UnitIdsInRentMode", "RENT",
                           [](auto& in) { in.company.itemuids = true; },
                           "+ filepad > filemainte 12: Edit Serial Numbers/Unit Ids -> EditSNs\n"
                           "+ reportpad > reports > itemsm 4: Item/Unit Usage -> UnitUse\n"},
        ConditionalBarCase{"UnitIdsOutsideRentMode", "SERVICE",
                           [](auto& in) { in.company.itemuids = true; },
                           "+ filepad > filemainte 12: Edit Serial Numbers/Unit Ids -> EditSNs\n"},
        ConditionalBarCase{"TaxCategories", "STORE", [](auto& in) { in.company.taxcats = true; },
                           "+ reportpad > reports > finsm 10: Taxes by Category -> TaxCatReport\n"},
        ConditionalBarCase{
            "SubSourcing", "STORE", [](auto& in) { in.company.subsource = true; },
            "+ miscpad > misc 13: Produce Info for Multiple Orders going to customer. -> Source\n"
            "+ miscpad > misc 14: Produce Info for Multiple Orders being returned by a customer. "
            "-> StoreIn\n"
            "+ miscpad > misc 15: Produce Internal Sales Report for a customer. -> IntSales\n"},
        ConditionalBarCase{"MultiSiteOperationOnly", "RENT",
                           [](auto& in) { in.gvMultiSite = true; },
                           "+ filepad > filemainte 19: Make Sure Rental Inventory from Here is "
                           "Available Company-Wide -> ItemPub\n"},
        ConditionalBarCase{
            "CompanyMultisiteOnlyInRentMode", "RENT", [](auto& in) { in.company.multisite = true; },
            "+ reportpad > reports > itemsm 14: Transfer Items -> XfrItmRp\n"
            "+ reportpad > reports > itemsm 22: Returning Items from Other Company Locations -> "
            "IntInRp\n"},
        ConditionalBarCase{"CompanyMultisiteOutsideRentMode", "SERVICE",
                           [](auto& in) { in.company.multisite = true; }, ""},
        ConditionalBarCase{"VendorTableInDataFolder", "STORE",
                           [](auto& in) { in.vendorInDataFolder = true; },
                           "+ filepad > filemainte 18: Edit Inventory Tracking Data -> InvtTrk\n"
                           "+ filepad > filemainte 17: Edit Vendor Data -> VendEdit\n"},
        ConditionalBarCase{
            "AltPricingTable", "RENT", [](auto& in) { in.altPricingInDataFolder = true; },
            "+ filepad > filemainte 22: Edit Alternate Pricing Data -> AltPricingProc\n"},
        ConditionalBarCase{
            "Zip2StoreInSharedFolder", "RENT", [](auto& in) { in.zip2storeInSharedFolder = true; },
            "+ filepad > filemainte 23: Edit Zip Code to Store Data -> Zip2StoreProc\n"},
        ConditionalBarCase{"Zip2StoreOpen", "RENT", [](auto& in) { in.zip2storeOpen = true; },
                           "+ reportpad > reports > finsm 12: Sales by Store -> StoreRpt\n"},
        ConditionalBarCase{"EmailHistOpen", "SERVICE", [](auto& in) { in.emailHistOpen = true; },
                           "+ filepad > filemainte 24: View Email History -> emailmproc\n"},
        ConditionalBarCase{"InventoryManagerAnyCase", "RENT",
                           [](auto& in) { in.gvUser = "Joe invt Mgr 2"; },
                           "+ filepad > filemainte 15: Edit Inventory - Multiple Items, "
                           "Unrestricted -> EditPNs\n"},
        ConditionalBarCase{"InventoryManagerNeedsOneBlank", "RENT",
                           [](auto& in) { in.gvUser = "INVT  MGR"; }, ""},
        ConditionalBarCase{"InventoryManagerNeedsTheBlank", "RENT",
                           [](auto& in) { in.gvUser = "INVTMGR"; }, ""},
        ConditionalBarCase{"DeveloperMode", "STORE", [](auto& in) { in.devmode = true; },
                           "+ miscpad > misc 16: Correct POSTED cancelled orders -> MkCancel\n"},
        ConditionalBarCase{"SeveralLocations", "RENT", [](auto& in) { in.dirListRecords = 2; },
                           "+ miscpad > misc 10: Switch Mode/Location -> PickLoc\n"},
        ConditionalBarCase{"ClientInStoreMode", "STORE", [](auto& in) { in.gvNaltoAcct = true; },
                           "- reportpad > reports > finsm 1: Invoice History -> IvcHisRp\n"
                           "- reportpad > reports > ordersm 1: Cancelled Orders by Out Date -> "
                           "CancelRp\n"
                           "+ reportpad > reports > ordersm 1: Activity Report -> NaltoAct\n"
                           "+ reportpad > reports > ordersm 2: Cancellations Report -> NaltoCan\n"
                           "+ reportpad > reports > ordersm 3: Order Tracking Report -> NaltoTrk\n"
                           "+ reportpad > reports > itemsm 18: Non-Fee Items Activity Report -> "
                           "NaltoFre\n"}),
    [](const testing::TestParamInfo<ConditionalBarCase>& info) {
        return std::string(info.param.name);
    });

// The mode is found by searching for RENT within the start mode, not by comparing the two for
// equality, so text after it ("RENT2") or before it ("XRENT") still gives the plain rent menu.
TEST(MainMenu, StartModeHoldingRentAnywhereIsRentMode) {
    EXPECT_EQ(menuFixture("rent"), renderMainMenu(KytOEM1(inputs("RENT2"))));
    EXPECT_EQ(menuFixture("rent"), renderMainMenu(KytOEM1(inputs("XRENT"))));
}

// The lines of a rendering whose pad is `pad` (or, with keep false, all others).
std::string padLines(const std::string& rendering, const std::string& pad, bool keep = true) {
    std::string out;
    for (const auto& line : linesOf(rendering)) {
        // A pad's own line starts with its name and a colon, and the lines of its bars with its
        // name and " >". Testing for the name alone would also catch a pad whose longer name
        // begins with the same letters.
        bool ofPad = line.starts_with(pad + ":") || line.starts_with(pad + " >");
        // With keep true this lets through the lines of the pad, with keep false those of the
        // other pads. Calls with keep false can be nested to remove several pads in turn.
        if (ofPad == keep) {
            out += line + "\n";
        }
    }
    return out;
}

// Pins down what a change of mode does to a menu that already exists: the production pad goes, the
// Misc pad is built anew from the STORE inputs, and the remaining pads stay as they were built for
// RENT.
TEST(MainMenu, SwitchFromRentToStoreRebuildsOnlyProductionAndMisc) {
    MainMenu menu = KytOEM1(inputs("RENT"));
    rebuildModePads(menu, inputs("STORE"));

    // Reports still offers the rent-mode bars built at start-up.
    std::string rent = menuFixture("rent");
    // Three pads are cut from the rent rendering although only two change. The edit pad comes
    // after Misc, so it is taken out and put back at the end, which leaves the place before it for
    // the store version of Misc. No production lines are put back, because STORE has no such pad.
    std::string expected =
        padLines(padLines(padLines(rent, "prodpad", false), "miscpad", false), "editpad", false) +
        padLines(menuFixture("store"), "miscpad") + padLines(rent, "editpad");
    EXPECT_EQ(expected, renderMainMenu(menu));
}

TEST(MainMenu, SwitchFromStoreToRentPutsProductionBackAfterReports) {
    MainMenu menu = KytOEM1(inputs("STORE"));
    // These inputs differ from the ones the menu was built with in mode, client flag and record
    // count. The two records give Misc its Switch Mode/Location bar, so a Misc pad left over from
    // the first build would not match.
    MainMenuInputs rentClient = inputs("RENT");
    rentClient.gvNaltoAcct = true;
    rentClient.dirListRecords = 2;
    rebuildModePads(menu, rentClient);

    std::string pads;
    for (const auto& pad : menu.pads()) {
        pads += pad.name + " ";
    }
    // The position matters as well as the presence: the returning production pad must land between
    // Reports and Misc, not at the end of the menu.
    EXPECT_EQ("quitpad getpad viewpad ordactspad filepad reportpad prodpad miscpad editpad ", pads);
    std::string store = menuFixture("store");
    MainMenu rentClientMenu = KytOEM1(rentClient);
    // The rebuilt Misc pad must equal the one a fresh build from the same inputs gives, while
    // Reports, checked next, must still equal the store rendering despite the new mode and client
    // flag.
    EXPECT_EQ(padLines(renderMainMenu(rentClientMenu), "miscpad"),
              padLines(renderMainMenu(menu), "miscpad"));
    EXPECT_EQ(padLines(store, "reportpad"), padLines(renderMainMenu(menu), "reportpad"));
}

// Two rebuilds in a row show that the operation can be repeated. If a rebuild added its pads
// without first taking out the old ones, or put them back in another place, the rendering would no
// longer match the fixture.
TEST(MainMenu, RebuildWithTheSameInputsChangesNothing) {
    MainMenuInputs in = allSwitches("RENT");
    MainMenu menu = KytOEM1(in);
    rebuildModePads(menu, in);
    rebuildModePads(menu, in);
    EXPECT_EQ(menuFixture("rent_all_switches"), renderMainMenu(menu));
}

// A single "&" marks the access key in a caption, so an "&" that belongs to the text has to be
// doubled to be shown. "Find & Edit" with the key E becomes "Find && &Edit". The key matches in
// either letter case, as "Misc." with a small m shows. A key of 0, or one the caption does not
// hold, such as z in "Cascade", adds no mark.
TEST(MainMenu, MarkedCaptionsDoubleLiteralAmpersands) {
    struct Case {
        const char* caption;
        char key;
        const char* marked;
    } cases[] = {
        {"Get Customer's Order", 'C', "Get &Customer's Order"},
        {"Get A Specific Order Number", 'N', "Get A Specific Order &Number"},
        {"Quit", 'Q', "&Quit"},
        {"Misc.", 'm', "&Misc."},
        {"Customers & Vendors", 0, "Customers && Vendors"},
        {"Find & Edit", 'E', "Find && &Edit"},
        {"Cascade", 'z', "Cascade"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.marked, markedCaption(c.caption, c.key));
    }
}

// Lookup ignores letter case, but names() gives back the spelling used at registration.
TEST(ProcedureRegistry, RunsByNameInAnyLetterCase) {
    ProcedureRegistry registry;
    std::string ran;
    registry.add("ShowVer", [&] { ran += "ShowVer;"; });
    registry.add("TopWinId", [&] { ran += "TopWinId;"; });

    EXPECT_TRUE(registry.run("SHOWVER"));
    EXPECT_TRUE(registry.run("topwinid"));
    // An unknown name is an ordinary outcome, reported by false and not by an exception. The log
    // checked next also shows that nothing ran for it.
    EXPECT_FALSE(registry.run("OrdPlace"));
    EXPECT_EQ("ShowVer;TopWinId;", ran);
    EXPECT_TRUE(registry.isRegistered("showver"));
    EXPECT_FALSE(registry.isRegistered("ShowFile"));
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ((std::vector<std::string>{"ShowVer", "TopWinId"}), registry.names());
}

TEST(ProcedureRegistry, RefusesASecondProcedureForOneName) {
    ProcedureRegistry registry;
    registry.add("CopyHelp", [] {});
    // Names that differ only in letter case are the same name. The second registration is refused
    // with an exception and does not replace the first.
    EXPECT_THROW(registry.add("COPYHELP", [] {}), std::invalid_argument);
    // An empty function is refused at registration, so the mistake shows there and not when a user
    // picks the bar. The refused name must also stay unregistered.
    EXPECT_THROW(registry.add("ShowFile", ProcedureRegistry::Procedure{}), std::invalid_argument);
    EXPECT_FALSE(registry.isRegistered("ShowFile"));
}

// run() lets an exception from the procedure pass through. A false result therefore means only
// that no procedure has that name, and callers must handle a failing procedure separately.
TEST(ProcedureRegistry, ProcedureFailureReachesTheCaller) {
    ProcedureRegistry registry;
    registry.add("ResetAvail", [] { throw std::runtime_error("store unavailable"); });
    EXPECT_THROW(registry.run("ResetAvail"), std::runtime_error);
}

TEST(ProcedureRegistry, ListsTheBarsWithoutProcedure) {
    ProcedureRegistry registry;
    registry.add("TestandEnd", [] {});
    registry.add("ShowVer", [] {});
    MainMenu menu = KytOEM1(inputs("STORE"));
    std::string expected;
    for (const auto& line : linesOf(menuFixture("store"))) {
        // Only lines with an arrow name a procedure; the others, such as those of the pads, are
        // skipped. Of the rest, the bars of the two registered procedures are left out, so the
        // expected list is the store rendering without them, in the same order and wording.
        if (line.find(" -> ") != std::string::npos && !line.ends_with("-> TestandEnd") &&
            !line.ends_with("-> ShowVer")) {
            expected += line + "\n";
        }
    }
    std::string missing;
    for (const auto& line : barsWithoutProcedure(menu, registry)) {
        missing += line + "\n";
    }
    EXPECT_EQ(expected, missing);
}

// Puts the inputs into one text so that a single comparison covers them all and a mismatch shows
// the values side by side. Booleans print as 0 and 1. A field added to MainMenuInputs has to be
// added here too, or the test that uses this text will not notice it.
std::string describe(const MainMenuInputs& in) {
    std::ostringstream out;
    out << "mode " << in.gvStartMode << ", client " << in.gvNaltoAcct << ", multi-site "
        << in.gvMultiSite << "\ncompany multisite " << in.company.multisite << " picktools1 "
        << in.company.picktools1 << " invtcats " << in.company.invtcats << " itemuids "
        << in.company.itemuids << " taxcats " << in.company.taxcats << " subsource "
        << in.company.subsource << "\nVendor " << in.vendorInDataFolder << ", AltPricing "
        << in.altPricingInDataFolder << ", zip2store in shared " << in.zip2storeInSharedFolder
        << ", EmailHist open " << in.emailHistOpen << ", zip2store open " << in.zip2storeOpen
        << "\nuser " << in.gvUser << ", devmode " << in.devmode << ", DirList records "
        << in.dirListRecords << "\n";
    return out.str();
}

class MenuInputsTest : public testing::Test {
protected:
    MenuInputsTest() : m_root(makeRoot()), globals(dialogs, platform::Environment{}, m_root) {
        // KytOEGV() runs before the folders are assigned, so the test's own folders are the ones
        // in place when a test body starts.
        globals.KytOEGV();
        std::filesystem::create_directories(m_root / "data");
        std::filesystem::create_directories(m_root / "shared");
        globals.datadir = (m_root / "data").string() + "/";
        globals.shareddir = (m_root / "shared").string() + "/";
    }
    ~MenuInputsTest() override {
        // The tables are closed before their files are deleted. The error code overload keeps a
        // failed deletion from throwing out of the destructor.
        globals.workAreas().closeAll();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // Static because it runs in the constructor's initializer list, before the other members
    // exist. mkdtemp replaces the six X's in the buffer itself, so the pattern must be a writable
    // string, and the same string then holds the finished path.
    static std::filesystem::path makeRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zentu-menu-in-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        return pattern;
    }
    std::shared_ptr<engine::Store> store(const char* folder) {
        return engine::Store::open(m_root / folder);
    }

    // Members are built in the order declared here. The globals are constructed from both the
    // folder and the dialogs, so they have to come last.
    std::filesystem::path m_root;
    platform::ScriptedDialogs dialogs;
    Globals globals;
};

TEST_F(MenuInputsTest, ReadFromTheRunningProgram) {
    globals.gvStartMode = "RENT";
    globals.gvMultiSite = true;
    globals.gvUser = "Invt Mgr";
    auto data = store("data");
    // Vendor is created but never opened, while EmailHist is created here and opened further down.
    // The first input asks whether a table is there, the second whether it is open, and both come
    // out as 1.
    data->createTable({"Vendor", {engine::charField("vendnum", 6)}, {}});
    data->createTable({"EmailHist", {engine::charField("ordernumbr", 7)}, {}});
    // A company table of an older format: only two of the switches exist as fields.
    data->createTable(
        {"Co-Ctrl", {engine::logicalField("multisite"), engine::logicalField("taxcats")}, {}});
    engine::OpenTable& company = globals.workAreas().use(data, "Co-Ctrl", engine::UseMode::Shared,
                                                         engine::Buffering::None, "co_ctrl");
    company.appendBlank();
    // Only multisite is set. The taxcats field exists and stays unset, and the other four switches
    // have no field at all; both situations must read as 0, without an error for the missing
    // fields.
    company.replace("multisite", engine::Value(true));
    globals.workAreas().use(data, "EmailHist");

    // DirList belongs to the start-in folder, which is the root of this test and not its data
    // folder.
    auto startIn = engine::Store::open(m_root);
    startIn->createTable({"DirList", {engine::charField("datadir", 20)}, {}});
    {
        // The inner block closes the table before menuInputs() looks at it.
        engine::OpenTable dirList(startIn, "DirList");
        for (int i = 0; i < 3; ++i) {
            dirList.appendBlank();
        }
        // Of the three records the second is marked deleted, and the expected count is 2, so
        // deleted records do not count as locations.
        dirList.go(2);
        dirList.deleteRecord();
    }

    EXPECT_EQ("mode RENT, client 0, multi-site 1\n"
              "company multisite 1 picktools1 0 invtcats 0 itemuids 0 taxcats 0 subsource 0\n"
              "Vendor 1, AltPricing 0, zip2store in shared 0, EmailHist open 1, zip2store open 0\n"
              "user Invt Mgr, devmode 0, DirList records 2\n",
              describe(menuInputs(globals)));
    // The shared folder held no store, and looking did not make one.
    EXPECT_TRUE(std::filesystem::is_empty(m_root / "shared"));
}

// The zip2store table exists in the shared folder but is not open, so its two inputs differ. With
// no company table the switches fall back to false, and with no DirList the count is 0; neither is
// treated as an error.
TEST_F(MenuInputsTest, TablesOfTheSharedFolderAndNoCompanyTable) {
    store("shared")->createTable({"zip2store", {engine::charField("zip", 10)}, {}});
    MainMenuInputs in = menuInputs(globals);
    EXPECT_TRUE(in.zip2storeInSharedFolder);
    EXPECT_FALSE(in.zip2storeOpen);
    EXPECT_FALSE(in.company.picktools1);
    EXPECT_EQ(0, in.dirListRecords);
}

} // namespace
} // namespace zentu::shell
