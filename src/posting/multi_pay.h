// MultiPay ("Payments - Report and Post"): the payments of a week's finished orders typed in
// one grid and posted in one run. The window MstrPay "Record Payments Form " gathers every
// saved order whose in date lies in a range into the workstation's work table MstrPay (temp
// folder); the grid MPayFrm "Listed by Order #" takes the amount paid now, how it was paid and
// a check number; "Post Payments and Refresh Data" posts each row with a usable payment with
// OEPost "INVOICE" and cancels each row paid by CANCEL.
//
// The work table belongs to the workstation; the saved orders are shared. No transaction spans
// the run: each order is written as the run reaches it, and the orders posted before a failure
// stay posted. Each row is decided from its saved order as the order's lock reads it: an order
// whose status, payment or paid-by is no longer what the gathering read has been changed by
// another workstation since (or posted there), and is neither written nor posted; its row
// takes the order's status and the user is told once at the end.
//
// The working order is cleared before the run (TestandClear) and each posted order is loaded
// into it (Ordrload): an order the user keeps on the screen ends the run before anything is
// written, since the first load would write over it.
#pragma once

#include "engine/value.h"
#include "orders/working_order.h"
#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentu::report {
class ReportWriter;
}
namespace zentu::shell {
class PickList;
class ProcedureRegistry;
} // namespace zentu::shell
namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::posting {

inline constexpr const char* kMstrPayAlias = "mstrpay";
inline constexpr const char* kMstrPayCaption = "Record Payments Form ";
inline constexpr const char* kMPayFrmCaption = "Listed by Order #";
inline constexpr const char* kMstrPayLayout = "MstrPay";
inline constexpr const char* kDNote =
    "This D means you can right click or type a D in the associated field and get the calendar.";

class MstrPay;

struct MultiPayServices {
    // loadOrder (Ordrload) and OrdInit's services; windows opens the reduction dialog of a
    // rental item sold.
    orders::WorkingOrderServices working;
    // TestandClear, asking to place or clear an order with unsaved changes.
    std::function<void(shell::Globals&)> testAndClear;
    // The Calendar dialog, modally; its answer is in caldate.
    std::function<void()> calendar;
    // The "Select One" pick list, modally; its answer is in gvLkupVal.
    std::function<void(shell::PickList&)> runPickList;
    // The MstrPay window, modally.
    std::function<void(MstrPay&)> openWindow;
    // The grid MPayFrm over the work table in its current order, not modal, closing one that
    // is open; and closing it.
    std::function<void(MstrPay&)> openGrid;
    std::function<void()> closeGrid;
    // The developer's plain list of the rows, modally.
    std::function<void(MstrPay&)> showForDev;
    // The report writer of the program; null: printing shows nothing.
    std::function<report::ReportWriter*()> writer;
};

// The controller of the MstrPay window.
class MstrPay {
public:
    // Opening the window: the range of the work table when it is open or on file (the earliest
    // to the latest in date when it holds more than one row), else the Monday-to-Sunday week
    // ending on the last Sunday on or before today.
    MstrPay(shell::Globals& g, const MultiPayServices& services);

    // Run once the window shows: "Show by Co/Ln" when the work table is open.
    void opened();
    // Closing the window closes the grid.
    void closed();

    engine::Date start() const { return m_start; }
    engine::Date end() const { return m_end; }
    void setStart(engine::Date date) { m_start = date; }
    void setEnd(engine::Date date) { m_end = date; }
    // The boxes the window binds its date boxes to.
    engine::Date& startBox() { return m_start; }
    engine::Date& endBox() { return m_end; }
    // The window that shows the grid: how it opens and closes it, in place of the services'.
    void attachGrid(std::function<void(MstrPay&)> open, std::function<void()> close) {
        m_services.openGrid = std::move(open);
        m_services.closeGrid = std::move(close);
    }
    // The Calendar on the start or end box (a right-click, or D typed without a modifier): a
    // day picked there replaces the box's date.
    void pickStart();
    void pickEnd();
    // A click on a "D" label.
    void dNote();
    bool showsForDev() const;

    // "Refresh Data": the orders of the range gathered anew into the work table.
    void refreshData();
    // "Post Payments and Refresh Data".
    void postPayments();
    // "Show by Order#", "Show by Co/Ln", "Print Report", "Show for Dev".
    void showByOrder();
    void showByCoLn();
    void printReport();
    void showForDev();
    // "Payments for 12/21/2026 thru 12/27/2026. Press Esc to exit."
    std::string devTitle() const;

    shell::Globals& globals() const { return m_g; }
    const MultiPayServices& services() const { return m_services; }

private:
    bool workTableOpen() const;
    bool refuseWithoutData() const;
    void show(const char* tag);
    void pickDate(engine::Date& box);
    // Each pass of the run over the rows in record order.
    void postRows(std::vector<std::string>& changed);
    void cancelRows(std::vector<std::string>& changed);

    shell::Globals& m_g;
    MultiPayServices m_services;
    engine::Date m_start;
    engine::Date m_end;
};

// The controller of the grid MPayFrm: the rows of the work table by record number, as the
// window reads them in the table's current order.
class MPayFrm {
public:
    // Where the cursor goes after an entry: nowhere, Paid by, Check #, or the next row's
    // Payment (none past the last row).
    enum class Move { Stay, PaidBy, CheckNumber, NextPayment };

    MPayFrm(shell::Globals& g, const MultiPayServices& services);

    // Rows of a posted or cancelled order take no entry and show yellow.
    bool takesEntry(std::int64_t recno) const;
    bool shownLocked(std::int64_t recno) const;
    // The sum of payment over every row.
    double total() const;

    // Payment: leaving the cell with `amount` sets the row's balance.
    void paymentLeft(std::int64_t recno, double amount);
    // A right-click on Payment: paid in full, then on to Paid by.
    Move payInFull(std::int64_t recno);
    // Entering Paid by: whether the pick list opens at once (blank, with a payment).
    bool opensPickListOnEntry(std::int64_t recno) const;
    // The pick list over PayOp's codes (a typed character picks out its row), and what the
    // row makes of the choice.
    Move choosePaidBy(std::int64_t recno, const std::string& typed = {});
    // Check #: Enter ends the row.
    Move checkNumberEntered(std::int64_t recno, const std::string& text);
    // The developer's list: the paid-by as typed.
    void paidByTyped(std::int64_t recno, const std::string& text);

private:
    engine::OpenTable& rows() const;
    void at(std::int64_t recno) const;

    shell::Globals& m_g;
    MultiPayServices m_services;
};

// Opens MstrPay modally, over the work table when it is open.
void MultiPay(shell::Globals& g, const MultiPayServices& services);

// Previews the layout MstrPay over the work table in its current order, its range in the
// values "start" and "end". The table's record comes back.
void printPayments(shell::Globals& g, report::ReportWriter& writer, engine::Date start,
                   engine::Date end);

// Registers MultiPay by name.
void registerMultiPay(shell::ProcedureRegistry& registry, shell::Globals& g,
                      MultiPayServices services);

} // namespace zentu::posting
