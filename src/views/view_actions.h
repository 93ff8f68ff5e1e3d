// The action buttons of the Order View Form: Print, Copy, eMail, Make Active, Unpost Order and
// Reset Status, and the hooks of the view filled with them.
//
// Each action works on the Order record the view shows. An action that closes the view hides
// it at its own step (before the copy, SafeExit or load; after printing) and answers Close;
// the others answer Stay with the view on the same order, in the tag it was opened in.
//
// RESET STATUS WRITES THE SHARED ORDER. It decides from the record as its lock reads it, and
// writes the status with the clearance fields in one committed step under that lock before
// the view closes; a write that fails loads nothing, and the order stays as it was.
#pragma once

#include "orders/working_order.h"
#include "views/ord_vu_frm.h"

#include <functional>
#include <string>

namespace zentu::views {

// What the actions call. Each member may be empty where the program or a test has none; an
// empty email leaves the eMail button out.
struct ViewActionServices {
    orders::WorkingOrderServices working; // SafeExit, and loadOrder (Ordrload)
    // ZeroOrd is run by name.
    const shell::ProcedureRegistry* procedures = nullptr;
    // PrintIt on the order in MiscData.search7c, of the kind in search15c.
    std::function<void(shell::Globals&)> printIt;
    // CopyOrd on the Order record in focus.
    std::function<void(shell::Globals&)> copyOrd;
    // PrintitPrep, then MakePDF (the PDF's full name, "" when none was made, having said why).
    std::function<void(shell::Globals&)> printitPrep;
    std::function<std::string(shell::Globals&)> makePdf;
    // Sends the order in TmpOrdPk with the PDF attached, after the user chose its address.
    std::function<void(shell::Globals&, const std::string& pdf)> email;
    // OrdBook of the working order's lines with "ADD".
    std::function<void(shell::Globals&, const std::string& ordernumbr)> bookLines;
};

After viewPrint(OrdVuFrmController& view, const ViewActionServices& services);
After viewCopy(OrdVuFrmController& view, const ViewActionServices& services);
After viewEmail(OrdVuFrmController& view, const ViewActionServices& services);
// Loads an unfinished order into the working order after SafeExit; the working order counts
// as unchanged.
After viewMakeActive(OrdVuFrmController& view, const ViewActionServices& services);
// A "CANCELLED!" order goes straight to Reset Status; any other runs ZeroOrd, and Reset Status
// is offered when the order's money fields are all 0 afterwards.
After viewUnpost(OrdVuFrmController& view, const ViewActionServices& services);
// A cancel hold gives "CANCELLED" (nothing booked); an unposted order at $0.00 gives "PLACED",
// cleared now, booked again; "CANCELLED!" gives "PLACED", booked again. After a change the
// order is the working order, counted as changed.
After viewResetStatus(OrdVuFrmController& view, const ViewActionServices& services);

// Whether the twelve money fields of the Order record in focus are all 0.
bool moneyFieldsZero(const engine::OpenTable& order);

// The view's six action hooks filled with the actions above, and procedures set.
void addViewActions(OrderViewServices& view, const ViewActionServices& services);

} // namespace zentu::views
