/*
 * Binds the steps a payment can ask for to the program's own saving, posting, printing and window
 * code. Posting, a copy and mail each come down to one plain answer or one hook, so the payment
 * code needs no knowledge of what lies behind them. The placing services are copied into the
 * lambdas, while the globals, printing services, procedures and windows are held by reference.
 */
#include "items/payment_services.h"

#include "posting/oe_post.h"
#include "printing/print_copies.h"
#include "printing/print_order.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

namespace zentu::items {

PaymentServices paymentServices(shell::Globals& g, const orders::PlacingServices& placing,
                                printing::PrintingServices& printing,
                                shell::ProcedureRegistry& procedures, ui::WindowRegistry& windows) {
    PaymentServices services;
    services.place = [&g, placing] { return orders::OrdPlace(g, placing); };
    // The windows let a posting open the stock reduction of a rental item sold.
    services.post = [&g, &windows](std::string_view trantype) {
        // An outcome other than Posted reads as a refusal and ends the payment action.
        return posting::OEPost(g, trantype, &windows) == posting::PostOutcome::Posted;
    };
    services.print = [&g, &printing](bool nopreview) { printing::PrintIt(g, printing, nopreview); };
    services.printCopy = [&g] {
        // The preparation's own result is not used: copiesReady tells whether there is a copy to
        // print.
        printing::PrintitPrep(g);
        return printing::copiesReady(g);
    };
    services.pdf = [&g, &printing] { return printing::MakePDF(g, printing); };
    if (printing.email)
        services.mail = [&printing](const std::string& path) { printing.email(path); };
    services.filteredReport = [&g, &printing] { printing::filteredReport(g, printing); };
    services.clear = [&procedures] { procedures.run("TestandClear"); };
    services.newOrder = [&g, working = placing.working] { orders::OrdInit(g, working); };
    services.showChng = [&windows] { windows.open("ShowChng"); };
    services.uTypPay = [&windows] { windows.open("UTypPay"); };
    return services;
}

} // namespace zentu::items
