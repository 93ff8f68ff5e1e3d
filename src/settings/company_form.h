// The company controls form Company ("Company Controls") as a controller, _s0j08maol, the bar
// "Edit Company Control Data" that opens it, and SetCoInfo, which fills the invoice heading
// lines by the rule the printed heading of a company without a sales representative uses.
//
// The form edits the one Co-Ctrl record in place, reopened from the data folder under co_ctrl
// (a representative's heading copy TmpCo that stands there is dropped) for shared use with row
// buffering: the record is locked from the first change until a commit, on "Done", on every
// close and at the heading preview, so another workstation meets the lock handling meanwhile.
//
// Secrets. Company passwords 1 and 2 are stored as verifiers (data/passwords.h), password 2
// only after the current one was given; the SMTP password is sealed with the installation's key
// and never shown. Each typed password is taken once, as its field is left; a set one shows as
// a fixed row of "*", and none reaches a global or the settings listing.
#pragma once

#include "data/secrets.h"
#include "report/document.h"
#include "shell/globals.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentu::settings {

inline constexpr const char* kCompanyTitle = "Company Controls";
inline constexpr std::array<const char*, 13> kCompanyPages = {
    "Options Page1",      "Options Page 2",  "Options Page 3",    "Options Page 4",
    "Options Page 5",     "Hold Order Settings ", "Additional Charges", "Shipping Holidays",
    "Name Format",        "Aging Controls",  "Ledger Accounts",   "Messages",
    "Misc."};
inline constexpr const char* kCompanyButtons[] = {
    "Print Info", "Done", "Set", "Preview Invoice Company Name and Address",
    "Edit Company Invoice Message for Rentals (not Sales)",
    "Edit Company Invoice Message for Sales"};
inline constexpr const char* kWebSiteLabel = "Web Site ";
inline constexpr const char* kEmailLabel = "E-mail Address ";
inline constexpr const char* kNoVerSaveTitle = "User Confirmation Required";
inline constexpr const char* kNoVerSave[] = {
    "This option is normally unchecked.", "It is recommended that this option ",
    "remain unchecked.", "Are you sure you want to", "SKIP SAVING VERSION HISTORY?"};
inline constexpr const char* kChrg2ByCusTitle = "Restart required for this setting";
inline constexpr const char* kChrg2ByCus = "Restart program to make needed file changes.";
inline constexpr const char* kPswd2RefusedTitle = "Password access not obtained.";
inline constexpr const char* kPswd2Refused = "You must enter the current password correctly.";
inline constexpr const char* kNoKeyTitle = "SMTP password not kept.";
inline constexpr const char* kNoKey =
    "The installation's key cannot be read, so the SMTP password cannot be kept.";
inline constexpr const char* kSecretShown = "**********";
inline constexpr const char* kCompanyInfoTitle = "Company Controls Settings";
// The settings listing over rows of one field, `line`.
inline constexpr const char* kCoInfoLayout = R"(# co_info: the company controls listing
page letter
margins 36 36 36 36
font "DejaVu Sans Mono" 9
title 40
text 0 0 540 16 "Company Controls Settings" size=14 bold
value 0 20 540 14 company
pageheader 4
line 0 2 540 2
detail 12
field 0 0 540 12 line
pagefooter 16
page 0 2 540 12 "Page {page} of {pages}" align=right
)";

// One control of the form: the Co-Ctrl field it is bound to, its page (0 the header) and its
// caption (empty for the rows of the pages' column grids).
struct CompanyControl {
    enum class Kind { Text, Number, Date, Logical, Memo };
    int page;
    const char* field;
    Kind kind;
    const char* caption;
    const char* note = ""; // shown beside the box
};
const std::vector<CompanyControl>& companyControls();
// The notes and column headings of the pages, by page.
const std::vector<std::pair<int, const char*>>& companyLegends();

// Rebuilds ivccoln1 to ivccoln6 of the record under co_ctrl from its address
// (d::CoCtrl::headingLines) and writes it. The selected work
// area is put back.
void SetCoInfo(shell::Globals& g);

// The bar: the refusal for users other than MASTER and ADMIN (the form holds the company
// passwords and the mail account), else `openForm`; the caller's selection put back.
void s0j08maol(shell::Globals& g, const std::function<void()>& openForm);

class CompanyForm {
public:
    // The level-2 password dialog: whether the user typed the stored password 2.
    using AskPswd2 = std::function<bool()>;

    // Opens the form: Co-Ctrl reopened under co_ctrl as above, gvUsingTmpCo cleared, and in
    // client mode AcctChngOK cleared. `key` is the installation's key (null: the SMTP password
    // cannot be set).
    CompanyForm(shell::Globals& g, std::unique_ptr<data::SecretKey> key, AskPswd2 askPswd2);

    std::string internetLabel() const; // kWebSiteLabel or kEmailLabel, as URLxemail says
    std::string chrg2LedgerLabel() const;
    bool showsSystemSettings() const { return m_globals.devmode; }
    bool isEnabled(std::string_view field) const;

    // What a control shows: text trimmed at the right, a number as stored, a date as
    // mm/dd/yyyy, a logical "1" or "0"; a set password kSecretShown.
    std::string text(std::string_view field) const;
    // A text, number, date or memo field left: cut to its mask, written into the row buffer.
    // False (nothing changed) for a value the field does not take.
    bool fieldLeft(std::string_view field, std::string_view typed);
    // A box clicked to `checked`, with what the box does beside. Returns the box's state after.
    bool boxClicked(std::string_view field, bool checked);

    // "Set" beside password 2: true when the field may now be typed in.
    bool setPswd2();
    bool pswd2Editable() const { return m_pswd2Open; }

    // The heading preview: commits, rebuilds the six lines and commits them.
    void preview();
    // The settings listing ("Print Info"): one line per shown field, page by page, a secret
    // only as set or not set; and those lines laid out by the layout co_info (its title, the
    // company's name, one detail line per setting, the page numbers).
    std::vector<std::string> infoLines() const;
    report::Document infoDocument() const;
    // "Done" and the close box alike: commits, gvItemNumLkupOnly from ItmNumLkup, the warning.
    void close();

private:
    engine::OpenTable& company() const;
    const CompanyControl* control(std::string_view field) const;
    void makeAltPricingWhenMissing();
    bool passwordLeft(std::string_view field, std::string_view typed);

    shell::Globals& m_globals;
    std::unique_ptr<data::SecretKey> m_key;
    AskPswd2 m_askPswd2;
    bool m_pswd2Open = false;
};

} // namespace zentu::settings
