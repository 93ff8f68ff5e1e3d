// The staff records: EditStaff (File Maintenance, "Edit Staff Data") and the window Staff, one
// member at a time.
//
// Only MASTER and ADMIN users reach it. Staff is opened from the data folder for shared use
// with row buffering while the window shows, and closed after. The social security number is
// kept sealed with the installation's key (data/card_fields.h), as card data are: an older
// table's narrow field is widened and its clear values sealed, in one step, before the window
// opens; the window shows the number masked to its last four characters, and without a usable
// key the number cannot be typed.
//
// "Add Next Staff Member" appends and numbers the member in one transaction, so two
// workstations adding at once get consecutive numbers. A staff code is unique in any letter
// case.
#pragma once

#include "data/card_fields.h"
#include "shell/globals.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::settings {

inline constexpr const char* kStaffAlias = "staff";
inline constexpr const char* kStaffTitle = "Staff";
inline constexpr const char* kStaffCodeTakenTitle = "Code not changed.";
inline constexpr const char* kStaffCodeTaken = "Staff code already in use.";
inline constexpr const char* kSsnNotProtectedTitle = "Staff data not protected";
inline constexpr const char* kSsnNotProtected =
    "The social security numbers cannot be sealed: the installation's key cannot be had.";

// The boxes of the window in order: field and label.
struct StaffBox {
    std::string_view field;
    const char* label;
};
inline constexpr StaffBox kStaffBoxes[] = {
    {"empnum", "Empnum:"},
    {"staffcode", "Unique Staff Member Code:"},
    {"ssn", "Ssn:"},
    {"firstname", "Firstname:"},
    {"middlei", "Middlei:"},
    {"lastname", "Lastname:"},
    {"dear", "Mr./Mrs./Ms. "},
    {"addr1", "Addr1:"},
    {"addr2", "Addr2:"},
    {"city", "City:"},
    {"state", "State:"},
    {"zip", "Zip:"},
    {"phone", "Home Phone:"},
    {"ext", "Ext:"},
    {"phone2", "Phone2:"},
    {"ext2", "Ext:"},
    {"phone3", "Cell Phone: "},
    {"fax", "Fax:"},
    {"emailaddr", "Emailaddr:"},
    {"company", "Company:"},
    {"pager", "Pager"},
    {"pagerid", "ID:"},
    {"creationdt", "Creationdt:"},
};
inline constexpr const char* kStaffCaptions[] = {"Capitalize Names",
                                                 "Internal Memo",
                                                 "External Memo",
                                                 "Previous",
                                                 "Next",
                                                 "Add Next Staff Member",
                                                 "Go To Staff Member using Sort Value",
                                                 "Sort Records by",
                                                 "emp. #",
                                                 "S.S. #",
                                                 "Lastname",
                                                 "Skill",
                                                 "Staff Code",
                                                 "Done"};

// Each word capitalised, the rest of it lower case.
std::string properCased(std::string_view text);

// The next employee number of `staff` (record order, from the last record back past numbers
// that read as 0): "000001" when no member holds one.
std::string nextEmployeeNumber(const engine::OpenTable& staff);

// Widens a Staff table whose ssn is narrower than a sealed value and seals every clear ssn, as
// one transaction. False, nothing changed, when the key cannot be had (the user is told).
bool sealStaffNumbers(shell::Globals& g, engine::Store& data);

// The bar "Edit Staff Data": the refusal for users other than MASTER and ADMIN; otherwise the
// numbers sealed, Staff opened (made from the catalogue when the installation lacks it),
// `openForm`, Staff closed. An engine failure goes to the error handler and nothing opens.
// The caller's selection is put back.
void EditStaff(shell::Globals& g, const std::function<void()>& openForm);

class StaffForm {
public:
    // Requires: Staff open under "staff".
    explicit StaffForm(shell::Globals& g);

    void activate();

    // A field as shown: text trimmed on the right, a date as MM/DD/YYYY, the ssn masked.
    std::string shown(std::string_view field) const;
    // The whole ssn, for the box while it is typed in; empty without a usable key.
    std::string ssnWhole() const;
    bool ssnEnterable() const { return m_key.has_value(); }
    bool capitalize() const;
    std::string memo(std::string_view field) const;
    bool atMember() const;

    // A box left with `typed`: false (with the note) when a staff code is taken.
    bool fieldLeft(std::string_view field, std::string_view typed);
    void capitalizeClicked(bool checked);
    void memoLeft(std::string_view field, std::string_view typed);
    void previous();
    void next();
    void addNext();
    void done(); // the member shown written

private:
    engine::OpenTable& staff() const;
    std::optional<bool> companyProper() const;

    shell::Globals& m_globals;
    mutable std::optional<data::CardFields> m_key;
};

} // namespace zentu::settings
