// The Order View Form OrdVuFrm: one saved order, read-only but for five follow-up fields, with
// its lines in VuItems, its money, messages and switches; PRIOR and NEXT step through Order in
// the tag its caller set (views/order_finding.h opens it).
//
// The controller works on the caller's work areas order (its record is the order shown),
// orditem (tag ordln), vuitems, ivcmas and ivcrecap, and the event-type cursor etype.
//
// Two twins share it, each given its view source: the order view from availability OrdVuPvt
// reads its own work areas (order, orditem, ivcmas, its lines in vuitemsp) and has no buttons;
// the version viewer OrdHisVu reads the version copy histv with its lines in vuitems, and its
// edits change only that copy.
//
// EDITS ARE WRITTEN AT ONCE. The follow-up date, the two e-mail addresses, the event type and
// the sales person's initials change the saved order itself. Order is row-buffered, so an edit
// left pending would keep the order locked against every other workstation while the view is
// open and be written by whatever moves the pointer next; each edit is therefore written when
// it is made, and leaving the record or closing the view writes anything still pending.
#pragma once

#include "engine/value.h"
#include "shell/globals.h"
#include "views/order_finding.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
class WorkAreas;
} // namespace zentu::engine
namespace zentu::shell {
class PickList;
class ProcedureRegistry;
} // namespace zentu::shell

namespace zentu::views {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kSubrentPlaced{128, 255, 128}; // subrented from a vendor
inline constexpr Rgb kSubrentOpen{255, 255, 128};   // subrent still to be placed
inline constexpr Rgb kTransferNumber{255, 255, 0};  // internal transfer order
inline constexpr Rgb kPlainNumber{236, 233, 216};

class OrdVuFrmController;

// What the view opens beside itself. Each may be empty; an action that is empty has no button.
struct OrderViewServices {
    // ItmDtlVu on the current VuItems record; true asks for its NOUPDATE form.
    std::function<void(shell::Globals&, bool noUpdate)> itemDetail;
    std::function<void(shell::Globals&)> xItem; // XItmVu on the current VuItems record
    // The "Select One" pick list, modally; it leaves its answer in gvLkupVal.
    std::function<void(shell::PickList&)> showPickList;
    // The actions of the buttons (views/view_actions.h). One that closes the view hides it at
    // the step where it closes (OrdVuFrmController::hideView) and answers Close.
    std::function<After(OrdVuFrmController&)> print, copy, email, makeActive, unpost, resetStatus;
    // The version viewer's Previous and Next (views/ord_his.h).
    std::function<After(OrdVuFrmController&)> previousVersion, nextVersion;
    // Where ZeroOrd is looked up: Unpost Order is offered while it is registered, and for a
    // "CANCELLED!" order, which needs no unposting, always.
    const shell::ProcedureRegistry* procedures = nullptr;
};

// Which buttons the window shows.
struct ViewButtons {
    bool prior = false;
    bool next = false;
    bool print = false;
    bool copy = false;
    bool email = false;
    bool makeActive = false;
    bool unpost = false;
    bool resetStatus = false;
    bool previousVersion = false; // the version viewer's "Previous" and "Next"
    bool nextVersion = false;
    bool operator==(const ViewButtons&) const = default;
};

// Where a twin of the Order View Form reads and what it has of the form's elements.
struct ViewSource {
    enum class Twin { OrderView, FromAvailability, Version };
    Twin twin = Twin::OrderView;
    // The work areas read; the program's own when null.
    engine::WorkAreas* areas = nullptr;
    std::string header = "order"; // the record shown: Order, or the version copy histv
    std::string lines = "vuitems";
    std::string caption = "Order View Form";
    std::string lineFile = "VuItems"; // the line table's file, named by the Ln# note
    bool stepping = true;      // PRIOR and NEXT
    bool fillsLines = true;    // the lines copied from orditem of the same work areas
    bool receivables = true;   // "Balance from A/R" from ivcmas
    bool followUp = true;      // "Follow-up Date"
    bool eventTypeList = true; // the "Select One" list of event types
    bool storeCode = true;
    bool recapFollows = true;  // new initials rewrite the invoice's IvcRecap rows
    bool lockedWrites = false; // each edit written at once under the record's lock
    bool noteWaits = true;     // the Ln# note waits for a key
    bool itemCellOpensXItem = false; // a right-click on an X line's Item # opens the X item view
    bool versionField = false; // "Version # "

    static ViewSource orderView();
    // OrdVuPvt "Order View From Availability" over its own work areas.
    static ViewSource fromAvailability(engine::WorkAreas& areas);
    // OrdHisVu "Order View Form" over histv and vuitems of the program's work areas.
    static ViewSource version();
};

// Whether a VuItems line is an X item line: its item number, trimmed, is "X".
bool isXItemLine(std::string_view partnumbr);

class OrdVuFrmController {
public:
    static constexpr std::string_view kTitle = "Order View Form";

    // Opening: reads cancelmode once and fills VuItems for the order Order stands on (none at
    // eof: the view is empty). VuItems is emptied and filled in one transaction of its folder,
    // at every step too: a failure leaves it as it was and is thrown on. Requires: order, orditem
    // (tag ordln) and vuitems open.
    OrdVuFrmController(shell::Globals& g, const OrderViewServices& services);
    // A twin: the same form over `source`. OrdVuPvt fills vuitemsp here once and never steps;
    // the version viewer shows vuitems as OrdHis1 copied it, and sets gvVerOrdNum and gvVerNum
    // from histv, where its Previous and Next step from.
    OrdVuFrmController(shell::Globals& g, const OrderViewServices& services, ViewSource source);

    // Normal mode: PRIOR, NEXT, Print, Copy, eMail, and Make Active while the order is not
    // finished. Cancel mode: Print, Copy, eMail and Unpost Order; Reset Status once shown.
    // A button shows only while its action exists.
    ViewButtons buttons() const;
    void showResetStatus() { m_resetShown = true; }

    // One step in Order's tag, staying at either end. In tag custord a step that reaches another
    // customer, in tag cleared one that reaches another status, goes back. Records marked
    // deleted are passed over. Pending edits are written first; VuItems is filled again.
    void prior();
    void next();
    // Writes what is still pending; Order stays on the order shown.
    void close();
    // Closes the view part way through an action: writes what is pending and hides the window
    // (the window gives the hiding; without one nothing is hidden).
    void setHide(std::function<void()> hide) { m_hide = std::move(hide); }
    void hideView();

    shell::Globals& globals() const { return m_g; }
    const ViewSource& source() const { return m_source; }
    // The work areas the view reads, and its header and line tables there.
    engine::WorkAreas& areas() const;
    engine::OpenTable& header() const { return order(); }
    engine::OpenTable& lineTable() const;
    // The tag of Order that the view was opened in, which PRIOR and NEXT follow.
    const std::string& viewTag() const { return m_tag; }

    // The VuItems records, in line order.
    std::vector<std::int64_t> lines() const;
    // White without subrent; green when the subrent is placed with a vendor, else yellow.
    static Rgb lineColour(double subcount, std::string_view subvendnum);
    Rgb orderNumberColour() const;

    // The receivables block: the invoice of the order's number and customer, and the date the
    // receivables were last brought up to date; none when there is no such invoice.
    struct Receivables {
        double balance = 0;
        engine::Date lastUpdated;
    };
    std::optional<Receivables> receivables() const;

    // The card as it may be shown: the number masked but for its last four digits, the name and
    // the expiry masked whole. A card value that does not open shows masked all the same.
    std::string cardNumber() const;
    std::string cardName() const;
    std::string cardExpires() const;

    // A memo button: the memo field of the order in a read-only text window.
    void showMemo(std::string_view field, const std::string& caption) const;

    // Line details of the VuItems record `recno`. A right-click on its Ln# first tells the line
    // table's file and the record number; then an X item line opens XItmVu, any other ItmDtlVu.
    // Enter on Ln# opens the same without the note; a right-click on Item # opens ItmDtlVu
    // NOUPDATE for every line.
    void lineNumberClicked(std::int64_t recno);
    void lineNumberEnter(std::int64_t recno);
    void itemNumberClicked(std::int64_t recno);

    // The editable fields.
    void setFollowUp(engine::Date date);
    void setBillEmail(const std::string& address);
    void setShipEmail(const std::string& address);
    // The version viewer's "Version # ": changes only the copy shown.
    void setVersionField(long long version);
    // New initials are written to the order and to every IvcRecap row of its invoice number, in
    // one transaction; unchanged ones write nothing.
    void salesmanEntered();
    void salesmanLeft(const std::string& initials);
    // The event-type list: opening it counts the working order as changed; a choice becomes the
    // event type, an abandoned list leaves it.
    void pickEventType();

private:
    engine::OpenTable& order() const;
    void step(int direction);
    void fillLines();
    void write(std::string_view field, const engine::Value& value);
    void openLine(std::int64_t recno, bool note);

    shell::Globals& m_g;
    OrderViewServices m_services;
    ViewSource m_source;
    bool m_cancelMode = false;
    bool m_resetShown = false;
    std::string m_keptSalesman;
    std::string m_tag;
    std::function<void()> m_hide;
};

} // namespace zentu::views
