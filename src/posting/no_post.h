// The review of the posting list ToPost: the orders whose posting did not take, stepped
// through in the window NoPostVu "Orders that did NOT POST", each loaded into the working
// order and set to post, forced or kept from posting; and the cartons of a cash-on-delivery
// order, shown in CodBoxes "Cartons" from the carton file the shipping program writes.
//
//   _s0j08mapn  makes NoPost (the rows of ToPost marked "N") and opens NoPostVu;
//   _s0j08mapq  adds the order Order stands on to ToPost, forced;
//   _s0j08maps  brings the customer window forward and shows the order's cartons.
//
// NoPostVu works on its own copy NoPost in the temp folder and writes each flag change to
// both tables at once; ToPost is shared between workstations and written row by row without
// buffering. The carton file is only read.
#pragma once

#include "orders/working_order.h"
#include "shell/globals.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::posting {

inline constexpr const char* kToPostAlias = "topost";
inline constexpr const char* kNoPostAlias = "nopost";
inline constexpr const char* kNoPostVuCaption = "Orders that did NOT POST";
inline constexpr const char* kCodBoxesCaption = "Cartons";
inline constexpr std::array<const char*, 20> kCartonHeadings = {
    "Shipper", "Pickupnum", "Tracknum", "Ordernum", "Cartonnum", "Date",       "Itemcnt",
    "Weight",  "Service",   "Srvcchrg", "Codchrg",  "Ctchrg",    "Longtrknum", "Codamount",
    "Company", "Addr1",     "Addr2",    "City",     "State",     "Zip"};

// The controller of CodBoxes: the cartons of one order, as the grid shows them.
class CodBoxes {
public:
    explicit CodBoxes(std::vector<std::array<std::string, 20>> rows) : m_rows(std::move(rows)) {}
    const std::vector<std::array<std::string, 20>>& rows() const { return m_rows; }

private:
    std::vector<std::array<std::string, 20>> m_rows;
};

class NoPostVu;

struct NotPostedServices {
    orders::WorkingOrderServices working; // SafeExit, and loadOrder (Ordrload); its windows
                                          // bring AcctFrm forward and focus KytOrdFm
    // Asks before the working order is replaced; empty: SafeExit over `working`.
    std::function<bool(shell::Globals&)> safeExit;
    // Shows NoPostVu, not modal; the window keeps the controller while it is open.
    std::function<void(std::shared_ptr<NoPostVu>)> openView;
    // Shows CodBoxes modally and returns once it is closed.
    std::function<void(CodBoxes&)> showCartons;
};

// The controller of NoPostVu, on the current NoPost row.
class NoPostVu {
public:
    // Requires: NoPost and ToPost open under kNoPostAlias and kToPostAlias.
    NoPostVu(shell::Globals& g, const NotPostedServices& services);

    // The boxes: "Order #: ", "Posting status: ", "Total for invoice as shipped: ",
    // "Force posting at invoice total amount: ". Blank at the end of NoPost.
    std::string ordernumbr() const;
    std::string posted() const;
    std::string shipivctot() const;
    std::string force() const;

    // Each asks SafeExit first (a kept order stops it), then finds its row, shows it, makes it
    // MiscData's heldordnum and loads its order when Order has it.
    void first();
    void last();
    void next();
    void prior();
    // Each sets its flag in the ToPost row of the order number (when there is one) and in
    // the NoPost row.
    void setToPost();
    void forceToPost();
    void doNotPost();
    void doNotForce();
    // The cartons of the order Order stands on.
    void viewShipDetails();
    // Closes NoPost and ToPost, selects TmpOrder and puts the focus in KytOrdFm's IntMemo. The
    // window closes itself.
    void done();

private:
    enum class Step { First, Last, Next, Prior };
    void go(Step step);
    void setFlag(std::string_view field, const char* value);
    std::string text(std::string_view field) const;

    shell::Globals& m_g;
    NotPostedServices m_services;
};

void _s0j08mapn(shell::Globals& g, const NotPostedServices& services);
void _s0j08mapq(shell::Globals& g);
void _s0j08maps(shell::Globals& g, const NotPostedServices& services);
// The cartons of the order Order stands on, from the control folder's batches subfolder: a
// note when its terms are not cash on delivery, then CodBoxes (empty without a file or a
// carton of the order).
void showOrderCartons(shell::Globals& g, const NotPostedServices& services);

// Registers the three by name.
void registerNotPosted(shell::ProcedureRegistry& registry, shell::Globals& g,
                       NotPostedServices services);

} // namespace zentu::posting
