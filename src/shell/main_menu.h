// The main menu as data: which pads, pop-ups and bars a workstation gets, their captions and
// access keys, and the name of the procedure each bar runs.
//
// The model is a pure function of MainMenuInputs, read once when a pad is built. A bar whose
// condition fails is absent from the model, never disabled. Rights are not part of the
// decision: a bar that needs MASTER or ADMIN rights checks them in its procedure when chosen.
// The Qt menu bar (shell/widgets/main_menu_bar.h) is built from this model; the model keeps
// every bar whether or not its procedure exists yet in the procedure registry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zentu::shell {

class Globals;

// The company switches (Co-Ctrl fields) that add bars. A field the company table lacks counts
// as false.
struct CompanyMenuSwitches {
    bool multisite = false;  // company-wide transfer and returning-items reports (rent mode)
    bool picktools1 = false; // addendum printing
    bool invtcats = false;   // inventory categories
    bool itemuids = false;   // serial numbers / unit ids
    bool taxcats = false;    // taxes by category
    bool subsource = false;  // sub-sourcing and internal sales
};

// Everything the menu reads while it builds a pad (see menuInputs for where each comes from).
struct MainMenuInputs {
    std::string gvStartMode;  // trimmed and upper-cased: "RENT", "SERVICE", "STORE", ...
    bool gvNaltoAcct = false; // the client edition
    bool gvMultiSite = false; // multi-site operation (the company-wide availability file exists)
    CompanyMenuSwitches company;
    bool vendorInDataFolder = false;      // table Vendor in the data folder itself
    bool altPricingInDataFolder = false;  // table AltPricing in the data folder
    bool zip2storeInSharedFolder = false; // table zip2store in the shared folder
    bool emailHistOpen = false;           // table EmailHist open in the running program
    bool zip2storeOpen = false;           // table zip2store open in the running program
    std::string gvUser;                   // the logged-in user's name
    bool devmode = false;
    int dirListRecords = 0; // records of the folder record DirList

    // Rent mode: the start mode holds "RENT" anywhere.
    bool rentMode() const;
    bool storeMode() const { return gvStartMode == "STORE"; }
};

// One bar of a pop-up. It either runs a procedure or opens a sub-pop-up, never both.
struct MenuBar {
    int number = 0;        // identifies the bar within its pop-up; not its position
    std::string caption;   // the exact text shown
    char accessKey = 0;    // the letter that picks the bar while the pop-up is open; 0: none
    std::string procedure; // registry name of what choosing it runs; empty for a sub-pop-up
    std::string subPopup;  // name of the pop-up it opens; empty for a procedure
};

// Bars from top to bottom, in the order they were defined.
struct MenuPopup {
    std::string name;
    std::vector<MenuBar> bars;
};

// A pad of the bar. A pad runs a procedure (Quit), opens a pop-up, or is the toolkit's
// standard Edit pad.
struct MenuPad {
    std::string name;
    std::string caption;
    char accessKey = 0; // Alt+key selects the pad; no shortcut text is shown
    std::string procedure;
    std::string popup;
    bool standardEdit = false;
};

// How a bar comes to exist: its condition is tested when its pop-up is defined.
struct BarDefinition {
    int number = 0;
    std::string_view caption;
    bool (*shownWhen)(const MainMenuInputs&) = nullptr;
    std::string_view procedure;
    std::string_view subPopup = {};
    char accessKey = 0;
};

class MainMenu {
public:
    // A bar reduced to the standard Edit pad.
    MainMenu();

    const std::vector<MenuPad>& pads() const { return m_pads; }
    // nullptr when there is no such pad or pop-up.
    const MenuPad* pad(std::string_view name) const;
    const MenuPopup* popup(std::string_view name) const;

    // Building steps. Requires: no pad or pop-up of that name exists yet, and `anchor` exists.
    void addPadBefore(std::string_view anchor, MenuPad pad);
    void addPadAfter(std::string_view anchor, MenuPad pad);
    // Defines a pop-up with the bars whose condition holds for `in` now.
    void definePopup(std::string_view name, const std::vector<BarDefinition>& bars,
                     const MainMenuInputs& in);
    // Removes a pad with its pop-up and the sub-pop-ups that pop-up opens; nothing when absent.
    void removePad(std::string_view name);

private:
    void removePopupTree(std::string_view name);

    std::vector<MenuPad> m_pads;
    std::vector<MenuPopup> m_popups;
};

// The inputs as the running program has them now: the globals; the company switches from the
// company controls open under co_ctrl (false for a field the table lacks, all false when it is
// not open); Vendor and AltPricing in the data folder's store, zip2store in the shared
// folder's (a folder without a store holds no table); EmailHist and zip2store open in a work
// area; the undeleted records of DirList in the start-in folder.
MainMenuInputs menuInputs(Globals& globals);

// Pad names the other steps place pads against.
inline constexpr std::string_view kEditPad = "editpad";
inline constexpr std::string_view kReportPad = "reportpad";
inline constexpr std::string_view kProdPad = "prodpad";
inline constexpr std::string_view kMiscPad = "miscpad";

// The menu program of start-up: reduces the bar to Edit, adds Quit to Reports in front of it,
// runs MkMiscPad and MkProdPad, then defines the pop-ups of the fixed pads.
MainMenu KytOEM1(const MainMenuInputs& in);

// Adds the Production pad right after Reports with its pop-up setupprodu; nothing in STORE mode.
void MkProdPad(MainMenu& menu, const MainMenuInputs& in);

// Adds the Misc. pad in front of Edit with its pop-up misc and the sub-pop-ups reposition and
// reinvc (outside STORE mode) and purchasing.
void MkMiscPad(MainMenu& menu, const MainMenuInputs& in);

// Switching mode or location: the Production and Misc. pads are removed and built again for
// the new inputs; the pads Quit to Reports keep the bars chosen at start-up.
void rebuildModePads(MainMenu& menu, const MainMenuInputs& in);

// The caption as the toolkit takes it: a literal '&' doubled, and '&' put before the access
// key's first occurrence (same case first, then any case). Without an access key, or when the
// caption lacks the letter, only the doubling.
std::string markedCaption(std::string_view caption, char accessKey);

// One line per pad and bar, left to right and top to bottom:
//   "quitpad: Quit [Alt+Q] -> TestandEnd"
//   "getpad: Get An Order [Alt+G]"
//   "getpad > getanorder 1: Get Customer's Order [C] -> GetCustomerOrder"
//   "reportpad > reports 1: Customers & Vendors"
//   "reportpad > reports > cvsm 1: Customer Listing -> CustLsRp"
//   "editpad: Edit [Alt+E] (standard)"
std::string renderMainMenu(const MainMenu& menu);

} // namespace zentu::shell
