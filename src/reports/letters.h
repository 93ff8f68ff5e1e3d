// The letters of Reports > Order Related and External Operations ("Report/Export Orders Based on
// Events (for Mail Merge)"): the orders whose parties go out in a date range, limited by event
// type, customer category, bill-to zip and order state, handed to a mail merge as the Excel 5
// workbook ToList.xls in the temp folder, or printed as the list ELtrList.
//
// The selection is kept in the one-record table LtrCtrl of the temp folder between runs and
// between program starts. The chosen orders are copied into TmpOrdPk (every field but the memo
// fields, out-date order), which stays until the next selection or print copy rebuilds it.
// Neither ToList.xls nor the table ToList carries card data: the order's card, its approval and
// authorisation codes and the deposit card are left out.
//
// The rent count with its relation and the number of copies are kept and reset with the
// selection but select nothing, so the window shows them disabled.
#pragma once

#include "reports/report_frame.h"

#include "engine/value.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zentu::engine {
class OpenTable;
}
namespace zentu::shell {
class Globals;
class PickList;
class ProcedureRegistry;
} // namespace zentu::shell

namespace zentu::reports {

// The week the letters open on: the end is the last Sunday before `wsDate` (on a Sunday, the
// Sunday a week earlier), the start the Sunday seven days before it.
struct LetterWeek {
    engine::Date start;
    engine::Date end;
};
LetterWeek defaultLetterWeek(engine::Date wsDate);

// The first Saturday after `day` (a Saturday gives the next one).
engine::Date nextSaturdayAfter(engine::Date day);

// The LtrCtrl record: the table open in the work areas, else opened from the temp folder for
// exclusive use as start-up opens it, made there first when the folder has none; a table
// without a record gets a blank one. Leaves the pointer on the record.
engine::OpenTable& letterControl(shell::Globals& g);

// What the selection takes, as LtrCtrl holds it.
struct LetterCriteria {
    engine::Date start;
    engine::Date end;
    std::string eventType;   // the order's event type begins with it; blank: any
    std::string acctType;    // the order's customer category begins with it; blank: any
    std::string zip;         // the bill-to zip equals it; blank: any
    bool cancelled = false;  // "Cancelled": orders whose status begins with CANCELLED
    bool waitListed = false; // "Wait Listed": orders on hold 1
    bool standard = true;    // "Standard": the others
};
LetterCriteria letterCriteria(const engine::OpenTable& ltrCtrl);

// Rebuilds TmpOrdPk with the orders going out from `criteria.start` through `criteria.end`
// (Order in tag outaccor) that pass the limits, and returns how many. An order both wait-listed
// and cancelled needs both boxes. Leaves TmpOrdPk open and Order where it was.
// Requires: Order open, both dates set and start not after end.
std::size_t selectLetterOrders(shell::Globals& g, const LetterCriteria& criteria);

// The fields ToList holds, in TmpOrdPk's order: all but memo, binary and card fields.
std::vector<std::string> toListFields(const engine::OpenTable& tmpOrdPk);

inline constexpr const char* kCannotUseDates = "Cannot use dates specified.";
inline constexpr const char* kNoLetterOrders = "No orders were found that match your criteria.";

// The form LtrCtrl "Letter Control Window" over the LtrCtrl record: every change is written
// into the record at once.
class LtrCtrlForm {
public:
    static constexpr const char* kCaption = "Letter Control Window";
    static constexpr const char* kEventTypeCaption = "Select Entry";
    static constexpr const char* kAcctTypeCaption = "Select One";
    static constexpr const char* kPrintCaption =
        "Print/View Report  of Orders for Excel/Word Merge File";

    using PickListRunner = std::function<void(shell::PickList&)>;
    LtrCtrlForm(shell::Globals& g, const ReportServices& services, PickListRunner pickList);

    engine::Date start() const;
    engine::Date end() const;
    std::string eventType() const;
    std::string acctType() const;
    std::string zip() const;
    bool cancelled() const;
    bool waitListed() const;
    bool standard() const;
    int copies() const;
    int rentCount() const;
    int relation() const; // 1 "Equals", 2 "Is Greater Than", 3 "Is Less Than or Equal to"

    void setStart(engine::Date date);
    void setEnd(engine::Date date);
    void setZip(const std::string& zip);
    void setCancelled(bool on);
    void setWaitListed(bool on);
    void setStandard(bool on);

    // The start field gets the focus: an empty date or one before 1 January 1990 becomes the
    // first Saturday after the workstation date.
    void startEntered();
    // A right click or "D" in a date field: a date picked in the Calendar goes into the field;
    // none leaves it as it was.
    void calendar(DateField field);
    // The "D" label clicked: its note for five seconds.
    void dNote();
    // "Limit to Event Type" and "Limit to Account Type": the list of the cursor's codes, the
    // row beginning with `typed` highlighted; a chosen code fills the field, leaving the list
    // without a choice empties it.
    void pickEventType(const std::string& typed = {});
    void pickAcctType(const std::string& typed = {});

    // "Make File": the selection into ToList.xls (replaced unasked), its count announced,
    // selectedrn 1. Close, or Stay when the dates are refused or the workbook could not be
    // written (the old one is then kept and no count is shown).
    FormStep makeFile();
    // The print button: the selection into the table ToList, its count noted, ELtrList
    // previewed over TmpOrdPk with the main menu bar left alone. The form stays.
    void printList();
    // "Done": selectedrn 0. Close.
    FormStep done();

private:
    engine::OpenTable& record() const;
    void write(std::string_view field, const engine::Value& value);
    void pick(std::string_view cursor, const char* caption, std::string_view field,
              const std::string& typed);
    // The date check and the selection; false when the dates are refused.
    bool select();

    shell::Globals& m_g;
    ReportServices m_services;
    PickListRunner m_pickList;
    std::size_t m_selected = 0;
};

// Opens the form LtrCtrl modally.
using LtrCtrlOpener = std::function<void(LtrCtrlForm&)>;

// PrtLtrs: the first showing on the default week with only "Standard" ticked; after "Make File"
// found nothing, "No orders were found that match your criteria." and the form again with the
// user's dates and limits. Ends after "Make File" found orders, or after "Done". The caller's
// work area and order are put back.
void PrtLtrs(shell::Globals& g, const ReportServices& services,
             const LtrCtrlForm::PickListRunner& pickList, const LtrCtrlOpener& open);

// Registers PrtLtrs. `g` must outlive the registry.
void addLetterProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                         const ReportServices& services, LtrCtrlForm::PickListRunner pickList,
                         LtrCtrlOpener open);

} // namespace zentu::reports
