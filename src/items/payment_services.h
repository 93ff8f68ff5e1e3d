// The payment area's services in the running program: saving with OrdPlace, posting with
// OEPost, printing through the print dispatch, clearing with TestandClear and the dialogs
// UTypPay and ShowChng opened by name.
#pragma once

#include "items/payment_area.h"
#include "orders/ord_place.h"
#include "printing/print_dispatch.h"

namespace zentu::shell {
class ProcedureRegistry;
}
namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::items {

// Everything given outlives the services. The e-mail is offered only while `printing` has a
// mailer when the services are made. The drawer key is left to the window.
PaymentServices paymentServices(shell::Globals& g, const orders::PlacingServices& placing,
                                printing::PrintingServices& printing,
                                shell::ProcedureRegistry& procedures, ui::WindowRegistry& windows);

} // namespace zentu::items
