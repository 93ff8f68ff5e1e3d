// The vendors: the picker VendPk with its search dialog VendorPk ("Locate A Vendor") and list
// VndPkLst ("Entries to Choose From"), the vendor editor ("Vendor Information", opened by
// VendEdit and by the picker's "Add New Vendor"), the item vendor data VendData, and the vendor
// listing VendLsFm (" List Vendors").
//
// Tables, by work area alias: vendor (required: opened by start-up with row buffering),
// miscdata (the search text), zip (while the zip lookup is in use), the lookup cursors PAYBY and
// TERMS. A new vendor's number is claimed by data::Vendor::claimNextVendor, the one numbering of
// the program's every "add vendor" button.
#pragma once

#include "purchasing/work_tables.h"

#include <array>
#include <memory>
#include <optional>

namespace zentu::shell {
class PickList;
}

namespace zentu::purchasing {

class VendorPk;
class VndPkLst;
class VendorEditor;

struct VendorServices {
    // Each shows its window modally until its controller closes.
    std::function<void(VendorPk&)> runSearch;
    std::function<void(VndPkLst&)> runList;
    std::function<void(VendorEditor&)> runEditor;
    // The "Select One" pick list; gvLkupVal holds the answer afterwards.
    std::function<void(shell::PickList&)> runPickList;
};

// The picker loop: with selectedrn 2 the search, then the list while the search asks for it
// (its Quit goes back to the search). Afterwards selectedrn holds the chosen vendor's record
// (vendor on it, selected) or 0, and the vendor table has its former order again.
void VendPk(shell::Globals& g, const VendorServices& services);

enum class VendorSearchBy { AccountNumber, Company, LastName, Zip, Phone };

class VendorPk {
public:
    static constexpr const char* kCaption = "Locate A Vendor";
    static constexpr const char* kPrompt = "Enter Value to Search for: ";
    static constexpr std::size_t kWidth = 6;

    VendorPk(shell::Globals& g, const VendorServices& services);

    // The box, starting with the key typed on the vendor box that opened the picker.
    const std::string& text() const { return m_text; }
    void typeText(std::string_view text);
    VendorSearchBy option() const { return m_option; }
    void choose(VendorSearchBy option);

    // "Search", Enter in the box: an account number is found at once (selectedrn its record,
    // the dialog closed) or told "no records found."; the others place the vendor table at the
    // first key beginning with the text (its end when none does) and ask for the list.
    void search();
    // "Add New Vendor": a new vendor numbered and appended, the editor on it; the dialog closes.
    void addNew();
    // "Quit", Esc in the box.
    void quit() { m_closed = true; }
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    const VendorServices& m_services;
    std::string m_text;
    VendorSearchBy m_option = VendorSearchBy::AccountNumber;
    bool m_closed = false;
};

class VndPkLst {
public:
    static constexpr const char* kCaption = "Entries to Choose From";

    explicit VndPkLst(shell::Globals& g);
    static const std::vector<std::pair<std::string_view, const char*>>& columns();
    engine::OpenTable& vendors() { return m_vendors; }
    // The record the search placed (none at the end of the table).
    std::optional<std::int64_t> start() const { return m_start; }
    // "Select", a double click, Enter: selectedrn the record, the list closed.
    void select(std::int64_t recno);
    // "Quit", Esc: selectedrn 0.
    void quit();
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    engine::OpenTable& m_vendors;
    std::optional<std::int64_t> m_start;
    bool m_closed = false;
};

class VendorEditor {
public:
    static constexpr const char* kCaption = "Vendor Information";
    static constexpr const char* kPayByNote =
        "PAY BY being set to default.  You can change default using File Maintenance|Edit List "
        "of Valid Data.";
    static constexpr const char* kTermsNote =
        "Terms being set to default.  You can change default using File Maintenance|Edit List of "
        "Valid Data.";

    // On the vendor the table stands on. `limited`: the editor of one vendor only, without
    // "Get Vendor Record" (a user without MASTER or ADMIN who added through the picker).
    VendorEditor(shell::Globals& g, const VendorServices& services, bool limited = false);

    // The editable boxes: field, label, mask width (0: the field's own).
    struct Box {
        std::string_view field;
        const char* label;
        int width;
    };
    static const std::vector<Box>& boxes();

    bool limited() const { return m_limited; }
    bool onPlaceholder() const;
    bool readOnly(std::string_view field) const;
    std::string text(std::string_view field) const;
    // Typing into a box (nothing on a read-only one); the middle initial in capitals.
    void type(std::string_view field, std::string_view text);
    // Entering a box: an empty state takes the home state. Returns the entry mask the box
    // takes: 999-999-9999 for an empty phone, second phone or fax or one with a dash as its
    // fourth character; none for free text.
    std::string enter(std::string_view field);
    // Leaving a box: proper case of names and addresses, the zip fill and the zip question,
    // the pay-by and terms rules.
    void leave(std::string_view field);
    // The window receives the focus: the pay-by rule.
    void activated();
    // A pick-list key or click on "Pay By" or "Terms ".
    void pickCode(std::string_view codeField);

    bool autoCapsShown() const { return m_g.gvMkProper; }
    bool autoCapsOff = false;
    // The boxes the Tab key visits, in order, ending with "Done"; empty: every control top to
    // bottom. The client edition keys a vendor's name, address and phones only.
    std::vector<std::string> tabOrder() const;
    bool companyRed() const;
    // A monthly amount of the vendor shown ("jan".."dec", "pyjan".."pydec"); 0 with none.
    double amount(std::string_view field) const;
    double lastYearTotal() const;
    double currentYearTotal() const;

    void getVendorRecord();
    void addNextVendor();
    // "Done": the vendor written, the window closed.
    void done();
    bool closed() const { return m_closed; }

private:
    engine::OpenTable& vendor() const { return m_vendors; }
    void payByRule(bool withNote);
    void termsRule(bool withNote);
    void zipLeft();
    void stateLeft();

    shell::Globals& m_g;
    const VendorServices& m_services;
    engine::OpenTable& m_vendors;
    bool m_limited;
    bool m_closed = false;
};

// The menu procedure VendEdit: the refusal for a user without MASTER or ADMIN, else the editor
// on the vendor the table stands on; the caller's work area and order afterwards.
void VendEdit(shell::Globals& g, const VendorServices& services);

// VendData over the current item: the eight boxes, written into the item record being edited.
class VendData {
public:
    static constexpr const char* kCaption = "Vendor Information";
    explicit VendData(engine::OpenTable& item) : m_item(item) {}
    static const std::vector<std::pair<std::string_view, const char*>>& boxes();
    std::string text(std::string_view field) const;
    void type(std::string_view field, std::string_view text);

private:
    engine::OpenTable& m_item;
};

// The vendor listing: "Print" runs VendLs over every vendor in company order.
class VendLsFm {
public:
    static constexpr const char* kCaption = " List Vendors";
    VendLsFm(shell::Globals& g, reports::ReportServices reports);
    void print();
    void quit() { m_closed = true; }
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    reports::ReportServices m_reports;
    bool m_closed = false;
};

} // namespace zentu::purchasing
