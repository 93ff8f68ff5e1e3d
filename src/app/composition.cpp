/*
 * Builds the running program out of its subsystems, which are joined through service structs,
 * named procedures and named window openers. The Program constructor fills the structs with
 * callbacks and registers the names; start() then runs the application's own start-up and, if the
 * program goes on, creates the printers, the report presenter and the report writer. Callbacks
 * wired in the constructor hold references to the program's members, so they find those later
 * objects when they run. makeDemoWhenMissing works apart from this and only prepares an
 * installation on disk.
 */
#include "app/composition.h"

#include "availability/availability_procedures.h"
#include "availability/item_pub.h"
#include "availability/internal_sales.h"
#include "availability/overbooking_reports.h"
#include "availability/widgets/overbooking_dialogs.h"
#include "availability/widgets/int_sales_window.h"
#include "availability/widgets/week_avail_windows.h"
#include "data/company.h"
#include "data/installation.h"
#include "data/shipped_layouts.h"
#include "engine/text.h"
#include "entry/order_holds.h"
#include "entry/event_pk.h"
#include "entry/widgets/dt_change_dialog.h"
#include "entry/widgets/event_pk_dialogs.h"
#include "entry/widgets/kyt_old_or_window.h"
#include "entry/widgets/kyt_ord_fm_window.h"
#include "entry/widgets/nalto_frm_window.h"
#include "entry/widgets/nalto_prd_dialog.h"
#include "entry/widgets/new_tm_u_dialog.h"
#include "entry/widgets/order_info_dialogs.h"
#include "entry/widgets/payment_dialogs.h"
#include "entry/customer_search.h"
#include "entry/customer_window.h"
#include "entry/widgets/customer_windows.h"
#include "entry/widgets/ship_windows.h"
#include "items/invt_pk.h"
#include "items/item_procedures.h"
#include "items/kyt_itm_fm.h"
#include "items/payment_services.h"
#include "items/widgets/drawer_key_dialog.h"
#include "items/widgets/kyt_itm_fm_window.h"
#include "items/widgets/line_windows.h"
#include "items/widgets/invt_pk_windows.h"
#include "orders/calc_chrg.h"
#include "orders/clearing.h"
#include "orders/kill_ord.h"
#include "orders/line_restore.h"
#include "orders/number_claims.h"
#include "orders/copy_ord.h"
#include "orders/ord_book.h"
#include "orders/ord_place.h"
#include "orders/ordrload.h"
#include "orders/pole_display.h"
#include "orders/stat_updt.h"
#include "orders/unsaved_leftovers.h"
#include "orders/widgets/placing_prompt_dialogs.h"
#include "orders/working_order.h"
#include "platform/contact_manager.h"
#include "platform/raw_print.h"
#include "posting/post_on_dt.h"
#include "posting/post_many.h"
#include "posting/re_invc.h"
#include "posting/widgets/recurring_posting_windows.h"
#include "posting/repeats_editor.h"
#include "posting/widgets/repeats_window.h"
#include "posting/year_roll.h"
#include "posting/zero_ord.h"
#include "posting/no_post.h"
#include "posting/widgets/not_posted_windows.h"
#include "posting/multi_pay.h"
#include "posting/widgets/multi_pay_windows.h"
#include "shell/widgets/date_dialog_windows.h"
#include "shell/widgets/pick_list_window.h"
#include "posting/widgets/get_ws_id_window.h"
#include "printing/chilkat_email.h"
#include "printing/email_hist.h"
#include "printing/print_copies.h"
#include "printing/print_order.h"
#include "printing/printing_procedures.h"
#include "printing/sourcing.h"
#include "printing/widgets/email_dialogs.h"
#include "printing/widgets/email_hist_window.h"
#include "printing/widgets/print_ord_dialog.h"
#include "printing/widgets/addendums_dialog.h"
#include "printing/widgets/pick_pk_window.h"
#include "printing/widgets/get_batch_dialog.h"
#include "printing/windows_down.h"
#include "purchasing/widgets/purchasing_windows.h"
#include "records/widgets/acct_windows.h"
#include "records/widgets/invt_edit_window.h"
#include "records/widgets/invt_list_windows.h"
#include "records/widgets/record_windows.h"
#include "records/widgets/stock_windows.h"
#include "report/widgets/report_preview.h"
#include "reports/widgets/money_windows.h"
#include "reports/widgets/sales_windows.h"
#include "reports/widgets/ranking_windows.h"
#include "reports/widgets/order_activity_windows.h"
#include "reports/widgets/event_report_windows.h"
#include "reports/widgets/report_windows.h"
#include "reports/widgets/export_windows.h"
#include "reports/widgets/inventory_report_windows.h"
#include "settings/company_form.h"
#include "settings/lookup_cursors.h"
#include "settings/widgets/company_window.h"
#include "settings/widgets/lookup_editor_window.h"
#include "settings/widgets/user_master_window.h"
#include "settings/widgets/workstation_window.h"
#include "settings/widgets/alt_pricing_window.h"
#include "settings/widgets/staff_window.h"
#include "settings/alt_pricing.h"
#include "settings/widgets/zip_code_windows.h"
#include "settings/staff.h"
#include "settings/zip_codes.h"
#include "shell/login.h"
#include "shell/open_dbfs.h"
#include "shell/window_layout.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/application.h"
#include "shell/widgets/date_dialog_windows.h"
#include "shell/widgets/login_dialog.h"
#include "shell/widgets/pick_list_window.h"
#include "shell/widgets/time_dialog_windows.h"
#include "views/order_finding.h"
#include "views/view_actions.h"
#include "views/widgets/view_windows.h"


#include <QApplication>
#include <QMenuBar>

namespace zentu::app {

namespace {

// How the order procedures book lines in the running program.
orders::LineBookingServices lineBookingServices(shell::Application& application) {
    // The struct is returned by value and holds a pointer to the application's window registry, so
    // a copy may be kept as long as the application itself lives.
    orders::LineBookingServices services;
    services.windows = &application.toolkit().windows;
    services.storeOvb =
        availability::StoreOvbDialog::opener(application.toolkit(), &application.mainWindow());
    return services;
}

// What the working order's procedures use of the running program.
orders::WorkingOrderServices workingOrderServices(shell::Application& application,
                                                  std::optional<orders::PoleSender>& pole) {
    orders::WorkingOrderServices services;
    services.windows = &application.toolkit().windows;
    services.procedures = &application.procedures();
    services.restoreLine = orders::restoreLine;
    // The optional is captured by reference and read only when bytes are sent. It must hold a
    // sender by then; the constructor fills it before it builds these services.
    services.poleDisplay = [&pole](const std::string& bytes) { pole->send(bytes); };
    // withLoading takes the services as filled so far together with the booking services, so the
    // fields above have to be set before this line.
    return orders::withLoading(services, lineBookingServices(application));
}

// Placing with the program's dialogs.
orders::PlacingServices placingServices(shell::Application& application,
                                        std::optional<orders::PoleSender>& pole) {
    orders::PlacingServices services;
    // Placing carries its own copy of the working-order services, built from the same application
    // and pole as the constructor's copy, so both act on the same windows, procedures and display.
    services.working = workingOrderServices(application, pole);
    services.getUser = [&application](shell::Globals& g) {
        // The answer comes back through the shared selectedrn. Clearing it first keeps a 1 left by
        // an earlier dialog from counting as a yes: if the dialog closes without setting it, the
        // value is still 0 and the result is false.
        g.selectedrn = 0;
        shell::GetUserDialog::run(g, application.toolkit(), &application.mainWindow());
        return g.selectedrn == 1;
    };
    services.needRep =
        orders::NeedRepDialog::opener(application.toolkit(), &application.mainWindow());
    services.getDelFee =
        orders::GetDelFeeDialog::opener(application.toolkit(), &application.mainWindow());
    return services;
}

// The order header window and its dialogs, opened by name.
void registerHeaderWindows(shell::Application& application,
                           const orders::LineBookingServices& booking,
                           const availability::RepriceServices& reprice) {
    // The openers set below outlive this function. What belongs to the application is therefore
    // captured by reference, while the service structs and the main window pointer, which are
    // locals here, are captured by value. Capturing one of those locals by reference would leave
    // an opener pointing at a dead stack variable.
    shell::Globals& g = application.globals();
    ui::Toolkit& toolkit = application.toolkit();
    QWidget* main = &application.mainWindow();
    // One callback serves the header, the event order window and the date change dialog. It is
    // copied into their service structs, and the copies open the same dialog over the main window.
    auto calendar = [&g, &toolkit, main] { shell::CalendarDialog::run(g, toolkit, main); };
    entry::HeaderServices header;
    header.windows = &toolkit.windows;
    header.booking = booking;
    // The caller owns the list and passes it by reference, so what the pick list window changes in
    // it is there for the caller once run returns.
    header.runPickList = [&toolkit, main](shell::PickList& list) {
        shell::PickListWindow::run(list, toolkit, main);
    };
    header.calendar = calendar;
    // The procedure is found by its name when the header asks for it, so LkupTmU need not be
    // registered yet while the header services are being filled.
    header.lookupTimeUnit = [&application] { application.procedures().run("LkupTmU"); };
    // The opener keeps its own copy of header as it stands here. A field set on header after this
    // line would not reach the window, so finish filling the struct first.
    toolkit.windows.setOpener(entry::kKytOrdFm, [&application, header] {
        new entry::KytOrdFmWindow(application.globals(), application.toolkit(),
                                  *application.mainWindow().windowArea(), header);
    });
    // The client edition's event order window, in place of the header and delivery windows.
    entry::NaltoServices event;
    event.booking = booking;
    event.booking.windows = &toolkit.windows;
    // The event window reuses the header's pick list and calendar callbacks, so a change to either
    // of them changes both windows.
    event.runPickList = header.runPickList;
    event.calendar = calendar;
    event.timeList = [&g, &toolkit, main] { shell::TimeSetDialog::run(g, toolkit, main); };
    toolkit.windows.setOpener(entry::kNaltoFrm, [&application, event] {
        new entry::NaltoFrmWindow(application.globals(), application.toolkit(),
                                  *application.mainWindow().windowArea(), event);
    });
    // The client edition's production printing choices, asked by the production run.
    toolkit.windows.setOpener(entry::kNaltoPrd, [&g, &toolkit, main] {
        entry::NaltoPrdDialog::run(g, toolkit, main);
    });
    // The older header, opened by name only.
    entry::OldHeaderServices older;
    // Copies the finished header services, pick list and calendar included. It has to stay below
    // the lines that fill header, or the older window would get empty callbacks.
    older.header = header;
    older.timeList = [&g, &toolkit, main] { shell::TimeSetDialog::run(g, toolkit, main); };
    toolkit.windows.setOpener(entry::kKytOldOr, [&application, older] {
        auto* window = new entry::KytOldOrWindow(application.globals(), application.toolkit(),
                                                 *application.mainWindow().windowArea(), older);
        // This opener shows the window itself and then puts the user at datetoship. The openers
        // for the other header and the event order window only construct theirs.
        window->show();
        window->activateAt("datetoship");
    });
    entry::DtChangeServices dates;
    dates.booking = booking;
    dates.calendar = calendar;
    dates.timeList = [&g, &toolkit, main] { shell::TimeSetDialog::run(g, toolkit, main); };
    toolkit.windows.setOpener(entry::kDtChange, [&g, &toolkit, main, dates] {
        entry::DtChangeDialog::run(g, toolkit, dates, main);
    });
    // NewTmUDialog takes the time unit lookup as a callback. It runs the same LkupTmU procedure
    // that the header uses, so both places give the same lookup.
    toolkit.windows.setOpener(entry::kNewTmU, [&application, main] {
        shell::ProcedureRegistry& procedures = application.procedures();
        entry::NewTmUDialog::run(application.globals(), application.toolkit(),
                                 [&procedures] { procedures.run("LkupTmU"); }, main);
    });
    entry::OrdInfo2Services info;
    info.runPickList = header.runPickList;
    // These are the repricing callbacks the customer window was given, so a change made in the
    // order information dialogs is repriced by the same functions as a change of customer.
    info.reprice = reprice;
    entry::registerOrderInfoDialogs(g, toolkit, main, info);
    entry::registerEventPkDialogs(g, toolkit, main);
    entry::registerEventPk(application.procedures(), g, toolkit.windows);
    // Lookup Caterer opens the caterer search by the window name it has always used.
    toolkit.windows.setOpener("CaterPk", [&application] { application.procedures().run("CaterPk"); });
}

} // namespace

// Creates the demo installation under startIn only when zentu.db is not there. The test is for
// existence alone, so an empty or damaged zentu.db still counts as present and is left as it is.
// This form of exists throws when the file system reports an error other than a missing file, and
// in that case no demo is made.
void makeDemoWhenMissing(const std::filesystem::path& startIn) {
    if (!std::filesystem::exists(data::InstallationLayout::under(startIn).startIn / "zentu.db")) {
        data::makeInstallation(startIn, data::InstallationKind::Demo);
    }
}

// Wires the whole program but opens no window itself. The path is moved into the application, so
// startIn must not be read in the body. The order of the steps matters where one result feeds the
// next: the pole comes before the services, the e-mail hook before the payment services, the
// report procedures before the order selection print. The printers, presenter and writer are still
// empty throughout and are filled by start().
Program::Program(std::filesystem::path startIn) : m_application(std::move(startIn)) {
    // The names the wiring below is written in.
    shell::Application& application = m_application;
    // These locals are only shorter names for members. A lambda that captures one by reference is
    // bound to the member itself, so it stays valid after the constructor returns and sees what
    // start() puts there later.
    std::optional<orders::PoleSender>& pole = m_pole;
    std::optional<report::WidgetReportPresenter>& presenter = m_presenter;
    std::optional<report::ReportWriter>& writer = m_writer;
    printing::PrintingServices& printingServices = m_printingServices;
    const platform::CupsPrinterList& printQueues = m_printQueues;
    shell::Globals& g = application.globals();
    shell::ProcedureRegistry& procedures = application.procedures();
    pole.emplace(g, orders::PoleOutlets::host());
    // working and booking are plain values that get copied into many lambdas below. The copies
    // share the registries they point to but not their fields, so a field changed here later would
    // not reach a copy already taken.
    const orders::WorkingOrderServices working = workingOrderServices(application, pole);
    const orders::LineBookingServices booking = lineBookingServices(application);
    // Start-up's tests of the order and customer number tags.
    application.services().OrderFileOK = orders::OrderFileOK;
    application.services().AcctFileOK = orders::AcctFileOK;
    availability::registerAvailabilityProcedures(
        procedures, g, [working](shell::Globals& g) { return orders::SafeExit(g, working); });
    orders::registerPlacingProcedures(procedures, g, placingServices(application, pole));
    orders::registerClearingProcedures(
        procedures, g, working,
        orders::GetZipDialog::opener(application.toolkit(), &application.mainWindow()));
    orders::registerStatusProcedures(procedures, g, booking);
    orders::registerOrderActionProcedures(procedures, g, working, booking);
    // One trap object is shared by the item procedures and the line windows, so a state set on one
    // side is seen on the other. Two separate objects would break that link.
    auto helpEsc = std::make_shared<items::HelpEscTrap>();
    items::registerItemProcedures(
        procedures, g, items::invtPkServices(g, application.toolkit(), &application.mainWindow()),
        helpEsc);
    items::registerLineWindows(g, application.toolkit(), *application.mainWindow().windowArea(),
                               &application.mainWindow(), {booking, helpEsc, &procedures});
    records::registerItemEditor(
        procedures, g, application.toolkit(), &application.mainWindow(),
        items::invtPkServices(g, application.toolkit(), &application.mainWindow()));
    entry::CustomerWindowServices customerWindow;
    customerWindow.working = working;
    // This repricing pair is used twice: by the customer window, and further down by
    // registerHeaderWindows for the order information dialogs. Both fields must be set before
    // either call.
    customerWindow.reprice.setTmpItemsMoney = orders::SetTmpItemsMoney;
    // The charge calculation also needs the window registry, which the callback's signature does
    // not carry, so the lambda supplies it from the application.
    customerWindow.reprice.calcChrg = [&application](shell::Globals& g) {
        orders::CalcChrg(g, &application.toolkit().windows);
    };
    customerWindow.contactManager = [&g] {
        return std::make_unique<platform::ContactManagerLink>(g.environment());
    };
    entry::CustomerSearchServices customerSearch;
    customerSearch.booking = booking;
    entry::registerCustomerWindows(g, application.toolkit(), application.mainWindow(), procedures,
                                   customerWindow, customerSearch);
    entry::registerShipWindows(g, application.toolkit(), application.mainWindow());
    records::registerCustomerRecords(g, application.toolkit(), application.mainWindow(), procedures);
    items::KytItmFmServices itemsWindow;
    itemsWindow.keyTraps = &application.toolkit().keyTraps;
    itemsWindow.windows = &application.toolkit().windows;
    itemsWindow.procedures = &procedures;
    itemsWindow.booking = booking;
    itemsWindow.working = working;
    itemsWindow.picker = items::invtPkServices(g, application.toolkit(), &application.mainWindow());
    // The e-mail of order documents; the payment services read this hook once, here.
    printingServices.email = [&g, &application](const std::string& path) {
        printing::EmailServices services =
            printing::emailServices(application.toolkit(), &application.mainWindow());
        // The SMTP password is revealed only for the send, and only with the installation key.
        services.revealPassword = [&g](const std::string& sealed) -> std::optional<std::string> {
            const std::unique_ptr<data::SecretKey> key = shell::installationKey(g);
            if (!key) {
                return std::nullopt;
            }
            return key->reveal(sealed);
        };
        printing::ChilKatEmail(g, services, path);
    };
    itemsWindow.payment =
        items::paymentServices(g, placingServices(application, pole), printingServices,
                               procedures, application.toolkit().windows);
    // Has to follow the assignment of payment above, which replaces the whole struct and would
    // wipe out a drawer key reader set earlier. It must also come before the opener below, which
    // is given the finished itemsWindow.
    itemsWindow.payment.drawerKey = items::drawerKeyReader(&application.mainWindow());
    entry::registerPaymentDialogs(g, application.toolkit(), &application.mainWindow(),
                                  [&application](shell::PickList& list) {
                                      shell::PickListWindow::run(list, application.toolkit(),
                                                                 &application.mainWindow());
                                  });
    application.toolkit().windows.setOpener(
        items::kKytItmFm, items::kytItmFmOpener(g, itemsWindow, application.toolkit(),
                                                *application.mainWindow().windowArea()));
    application.toolkit().windows.setOpener("SubRent", [&g, &application] {
        // The dialog lives on the stack, and exec returns only when it has been closed, so the
        // opener blocks until then and nothing is left to delete. The vendor picker is built anew
        // at each opening.
        availability::SubRentDialog dialog(
            g, application.toolkit(),
            purchasing::vendorPicker(g, application.toolkit(), &application.mainWindow()),
            &application.mainWindow());
        dialog.exec();
    });
    views::ViewServices viewServices;
    viewServices.working = working;
    viewServices.procedures = &procedures;
    viewServices.menuBar = [&application](bool on) {
        // Disables or enables the menu bar as a whole. The bar stays where it is, unlike the saved
        // and restored menu bars of the reports further down.
        application.mainWindow().menuBar()->setEnabled(on);
    };
    // The view's actions, made at each opening: the e-mail may be set up after start-up.
    const auto viewActions = [working, booking, &procedures, &printingServices] {
        views::ViewActionServices actions;
        actions.working = working;
        actions.procedures = &procedures;
        actions.printIt = [&printingServices](shell::Globals& g) {
            printing::PrintIt(g, printingServices);
        };
        actions.copyOrd = [working, booking](shell::Globals& g) {
            orders::CopyOrd(g, working, booking);
        };
        actions.printitPrep = [](shell::Globals& g) { printing::PrintitPrep(g); };
        actions.makePdf = [&printingServices](shell::Globals& g) {
            return printing::MakePDF(g, printingServices);
        };
        // With no e-mail hook the action stays empty, so the view can tell that e-mail is not
        // available. With one, the lambda reads the hook from printingServices again when the PDF
        // is sent, so a replaced hook is used at once.
        if (printingServices.email) {
            actions.email = [&printingServices](shell::Globals&, const std::string& pdf) {
                printingServices.email(pdf);
            };
        }
        actions.bookLines = [booking](shell::Globals& g, const std::string& ordernumbr) {
            // The view always books with the mode "ADD"; it chooses the order number and has no
            // say in the mode.
            orders::OrdBook(g, booking, ordernumbr, "ADD");
        };
        views::OrderViewServices view;
        views::addViewActions(view, actions);
        return view;
    };
    // The same services go to the view procedures, the view windows and the GetOrdNo opener below,
    // so an order opened from any of these three gets the same actions.
    const views::ViewServices shownViews = views::viewWindowServices(
        application.toolkit(), &application.mainWindow(), viewServices, viewActions);
    views::registerViewProcedures(procedures, g, shownViews);
    views::registerViewWindows(application.toolkit().windows, g, shownViews);
    // OrdVuPvt, OrdHis1 and the bar "Historical Version Specific".
    views::registerVersionWindows(application.toolkit().windows, procedures, g,
                                  application.toolkit(), &application.mainWindow(),
                                  &printingServices);
    // GetOrdNo "Enter Order #" by name, for the procedures that ask for an order from below.
    application.toolkit().windows.setOpener("GetOrdNo", [&g, &application, shownViews] {
        // The controller is declared before the window that uses it. Locals are destroyed in
        // reverse order, so the window goes first and never outlives its controller.
        views::GetOrdNoController dialog(g, shownViews);
        views::OrderNumberWindow window(dialog, application.toolkit(), &application.mainWindow());
        window.setObjectName("GetOrdNo");
        window.exec();
    });
    // An item's week of availability and the bookings of its days, the overbooking reports,
    // internal sales and publishing. The order view is another subsystem's window, opened by
    // its name once it is registered; it finds the order on the list's current row.
    auto availabilityServices = std::make_shared<availability::AvailabilityServices>();
    {
        const auto& availability = availabilityServices;
        ui::WindowRegistry& windows = application.toolkit().windows;
        availability->OrdVuPvt = [&windows](const std::string&) {
            if (windows.hasOpener("OrdVuPvt"))
                windows.open("OrdVuPvt");
        };
        // Answers with the writer as it is when asked: null until start() has created it, a valid
        // pointer afterwards. Storing the pointer here instead would fix it at null for good.
        availability->writer = [&writer] { return writer ? &*writer : nullptr; };
        // The slot is shared because the save and restore callbacks are separate objects that must
        // see one value. Restoring before a save does nothing. A second save overwrites the first,
        // and restoring does not empty the slot, so a repeated restore puts the same bar back
        // again.
        auto savedBar = std::make_shared<std::optional<shell::MainMenuBar::Saved>>();
        availability->saveMenuBar = [&application, savedBar] {
            *savedBar = application.menuBar().save();
        };
        availability->restoreMenuBar = [&application, savedBar] {
            if (*savedBar)
                application.menuBar().restore(**savedBar);
        };
        availability->showAvailLs = [&g, &application, availability] {
            availability::AvailLsWindow::open(g, application.toolkit(),
                                              *application.mainWindow().windowArea(),
                                              *availability);
        };
        availability->GetDates = [&g, &application] {
            shell::GetDatesDialog::run(g, application.toolkit(), &application.mainWindow());
        };
        availability->InvtPk = [&g, &application] {
            items::InvtPk(g, items::invtPkServices(g, application.toolkit(),
                                                   &application.mainWindow()));
        };
        availability->GetPswd1 = [&g, &application] {
            shell::GetPswd1Dialog::run(g, application.toolkit(), &application.mainWindow());
        };
        // The fields above are filled before the services reach this and the following
        // registrations. A new field should be set above this line too, so that it is there
        // whether a receiver copies the struct or refers to it.
        availability::registerOverbookingReports(procedures, g, *availability);
        availability::registerItemPub(procedures, g, *availability);
        availability::registerIntSales(
            procedures, g, *availability,
            availability::IntSalesWindow::opener(g, application.toolkit(),
                                                 &application.mainWindow()));
        windows.setOpener(availability::kWkAvail,
                          availability::WkAvailDialog::opener(g, application.toolkit(),
                                                              *availability,
                                                              &application.mainWindow()));
    }
    procedures.add("ReleaseLeftUnsavedBookings", [&g] { orders::releaseLeftUnsavedBookings(g); });
    entry::registerHeaderProcedures(procedures, g, booking);
    registerHeaderWindows(application, booking, customerWindow.reprice);
    // A raw printer is made for each request and handed to the caller, who owns it, so no
    // connection to a queue is kept here between prints.
    printingServices.rawPrinter = [](const std::string& queue) {
        return std::make_unique<platform::CupsRawPrinter>(queue);
    };
    printing::registerPrintingProcedures(procedures, g, printingServices);
    // The prints with the order windows down: the balance invoice and the batch print of
    // selected orders.
    printing::WindowsDownPrints windowsDown;
    // A pointer, not a copy: the writer, printers and print dialog that start() sets on
    // printingServices later are reached through it. A copy taken here would keep those three
    // empty.
    windowsDown.printing = &printingServices;
    windowsDown.down.windows = &application.toolkit().windows;
    windowsDown.down.procedures = &procedures;
    windowsDown.down.openWorkingSet = shell::OpenDBFs;
    // The layout object is a temporary made for one call, so it works from the globals and windows
    // as they are at the moment the forms are shown again.
    windowsDown.down.shoForms = [&application] {
        shell::WindowLayout(application.globals(), application.toolkit().windows).ShoForms();
    };
    // A slot of its own, apart from savedBar above and savedMenuBar below. If a print shared a
    // slot with a report, saving for one would overwrite the bar the other still has to put back.
    auto menuAside = std::make_shared<std::optional<shell::MainMenuBar::Saved>>();
    windowsDown.saveMenu = [&application, menuAside] { *menuAside = application.menuBar().save(); };
    windowsDown.restoreMenu = [&application, menuAside] {
        if (*menuAside) {
            application.menuBar().restore(**menuAside);
        }
    };
    // Needs the presenter and the writer, which start() creates, so a preview belongs to the time
    // after start() has returned without ending the program.
    windowsDown.preview = [&presenter, &writer](const report::Document& pages) {
        presenter->preview(pages, *writer);
    };
    windowsDown.getDates = [&g, &application] {
        shell::GetDatesDialog::run(g, application.toolkit(), &application.mainWindow());
    };
    // Production and sourcing are given SafeExit bound to the working services, so they can ask
    // for the current order to be left properly. The pick batches and reprints below receive no
    // such callback.
    printing::registerProduction(
        procedures, g, windowsDown,
        [working](shell::Globals& g) { return orders::SafeExit(g, working); },
        printing::PickPkWindow::opener(g, application.toolkit(), &application.mainWindow()));
    printing::registerSourcing(procedures, g, windowsDown, [working](shell::Globals& g) {
        return orders::SafeExit(g, working);
    });
    printing::registerPickBatches(
        procedures, g, windowsDown,
        printing::GetBatchDialog::opener(g, application.toolkit(), &application.mainWindow()));
    printing::registerReprints(
        procedures, g, windowsDown,
        printing::AddendumsDialog::opener(g, application.toolkit(), &application.mainWindow()));
    // The procedure gets the opening of its window as a callback and so decides itself when the
    // window opens. The same pattern is used for most posting and settings procedures below; a
    // step that must come before the window belongs in the procedure, not in the lambda.
    procedures.add("emailmproc", [&g, &application] {
        printing::emailmproc(g, [&] {
            printing::EmailHistWindow::open(g, application.toolkit(),
                                            *application.mainWindow().windowArea());
        });
    });
    procedures.add("PostOnDt", [&g, &application] {
        // The two callbacks are told apart only by position: the date dialog first, the
        // workstation window second. Swapping them may still compile, because both are lambdas
        // without arguments.
        posting::PostOnDt(g, {[&] {
                                  shell::GetDateDialog::run(g, application.toolkit(),
                                                            &application.mainWindow());
                              },
                              [&] {
                                  posting::GetWsIDWindow::open(g, application.toolkit(),
                                                               &application.mainWindow());
                              }});
    });
    posting::registerYearRolls(procedures, g);
    posting::registerUnposting(procedures, g);
    {
        posting::NotPostedServices notPosted;
        notPosted.working = workingOrderServices(application, pole);
        notPosted.openView = [&application](std::shared_ptr<posting::NoPostVu> view) {
            posting::NoPostVuWindow::open(std::move(view), application.toolkit(),
                                          *application.mainWindow().windowArea());
        };
        notPosted.showCartons = [&application](posting::CodBoxes& boxes) {
            posting::CodBoxesWindow::run(boxes, &application.mainWindow());
        };
        // The struct is moved into the registration, so it must be complete by now and must not be
        // used afterwards. The surrounding block ends its scope right here, which keeps later code
        // from touching it.
        posting::registerNotPosted(procedures, g, std::move(notPosted));
    }
    {
        posting::MultiPayServices payments;
        payments.working = workingOrderServices(application, pole);
        // The globals passed in are ignored, since the procedure is run by name from the registry,
        // which was set up with the program's own globals.
        payments.testAndClear = [&procedures](shell::Globals&) { procedures.run("TestandClear"); };
        // Over the main window: the payments form is too small a room for them.
        payments.calendar = [&g, &application] {
            shell::CalendarDialog::run(g, application.toolkit(), &application.mainWindow());
        };
        // The paid-by codes open over the payments grid.
        payments.runPickList = [&application](shell::PickList& list) {
            // The parent decides what the list opens above. The main window is the fallback; a
            // visible top-level window named MPayFrm replaces it, so the list does not end up
            // behind the payments form. A hidden form is passed over, and if two matched, the last
            // one in Qt's list would win. The name must stay equal to the form's object name.
            QWidget* over = &application.mainWindow();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->objectName() == "MPayFrm")
                    over = top;
            shell::PickListWindow::run(list, application.toolkit(), over);
        };
        payments.openWindow = [&application](posting::MstrPay& form) {
            posting::MstrPayWindow::run(form, application.toolkit(), &application.mainWindow());
        };
        payments.showForDev = [&application](posting::MstrPay& form) {
            posting::DevPayList::run(form, application.toolkit(), &application.mainWindow());
        };
        payments.writer = [&writer] { return writer ? &*writer : nullptr; };
        posting::registerMultiPay(procedures, g, std::move(payments));
    }
    // Built by position: the placing services first, then the booking services. The recurring
    // posting below takes the window registry in the second place instead.
    posting::registerRecurringOrders(procedures, g, {placingServices(application, pole), booking});
    posting::registerRecurringPosting(
        procedures, g, {placingServices(application, pole), &application.toolkit().windows});
    procedures.add("ReVuReIn", [&g, &application] {
        posting::ReVuReIn(g, [&] {
            posting::PostListWindow::open(g, application.toolkit(),
                                          *application.mainWindow().windowArea());
        });
    });
    procedures.add("PrPostLs", [&g, &application, &procedures] {
        posting::PrPostLs(g, [&] {
            // The window is given printing as a callback that runs PrintIt by name, so it uses
            // whatever the printing registration above put under that name.
            posting::RepInvcsWindow::run(
                g, application.toolkit(), [&procedures] { procedures.run("PrintIt"); },
                &application.mainWindow());
        });
    });
    procedures.add("RepRpt", [&g, &application, &writer] {
        posting::RepRpt(g, [&] {
            posting::RepRptWindow::run(
                application.toolkit(),
                [&] {
                    // The writer is tested when the user asks for the print, not when the window
                    // opens. Without a writer the request does nothing.
                    if (writer) {
                        posting::printRecurringOrders(g, *writer);
                    }
                },
                &application.mainWindow());
        });
    });
    procedures.add("ReInvcEd", [&g, &application] {
        posting::ReInvcEd(g, [&] {
            posting::RepeatsWindow::run(g, application.toolkit(), &application.mainWindow());
        });
    });
    records::registerItemLists(procedures, g, application.toolkit(),
                               *application.mainWindow().windowArea(), &application.mainWindow(),
                               [&writer] { return writer ? &*writer : nullptr; });
    records::StockWindowServices stockWindows;
    // The picker services are built once, here, and kept inside the lambda. The availability
    // callback for the same procedure builds them again on each call, so a change to
    // invtPkServices that depends on when it runs would affect the two differently.
    stockWindows.findItem = [&g, picker = items::invtPkServices(g, application.toolkit(),
                                                                &application.mainWindow())] {
        items::InvtPk(g, picker);
    };
    stockWindows.findCustomer = [&g, &application, customerSearch] {
        entry::runAcctPk(g, application.toolkit(), customerSearch, &application.mainWindow());
    };
    stockWindows.calendar = [&g, &application] {
        shell::CalendarDialog::run(g, application.toolkit(), &application.mainWindow());
    };
    stockWindows.getPswd1 = [&g, &application] {
        shell::GetPswd1Dialog::run(g, application.toolkit(), &application.mainWindow());
    };
    // The loss-overbooking check of the reduction and count forms.
    stockWindows.overbyloss = [availabilityServices](shell::Globals& g, const std::string& item,
                                                     double quantity) {
        availability::overbyloss(g, *availabilityServices, item, quantity);
    };
    records::registerStockWindows(procedures, g, application.toolkit(),
                                  *application.mainWindow().windowArea(),
                                  &application.mainWindow(), stockWindows);
    // The record windows reuse the item search of the stock windows, so stockWindows.findItem must
    // still hold its callback here and must not have been moved away.
    records::registerRecordWindows(procedures, g, application.toolkit(), &application.mainWindow(),
                                   stockWindows.findItem,
                                   [&writer] { return writer ? &*writer : nullptr; });
    // One slot serves the whole report group and purchasing. Save and restore therefore have to
    // come in pairs, one run at a time: a second save before the first restore would store the bar
    // as changed by the first run, and the original would be lost.
    auto savedMenuBar = std::make_shared<std::optional<shell::MainMenuBar::Saved>>();
    // The menu bar a report run sets aside and puts back, shared by the report families.
    const auto saveMenuBar = [&application, savedMenuBar] {
        *savedMenuBar = application.menuBar().save();
    };
    const auto restoreMenuBar = [&application, savedMenuBar] {
        if (*savedMenuBar) {
            application.menuBar().restore(**savedMenuBar);
        }
    };
    // Passed as a function because the writer does not exist yet at this point. The registrations
    // below get something to ask at print time, and the answer is null until start() has run.
    const auto reportWriter = [&writer] { return writer ? &*writer : nullptr; };
    reports::registerReportProcedures(
        procedures, g, application.toolkit(), &application.mainWindow(),
        reportWriter, saveMenuBar, restoreMenuBar);
    reports::registerExportProcedures(procedures, g, application.toolkit(),
                                      &application.mainWindow());
    reports::registerMoneyReports(
        procedures, g, application.toolkit(), *application.mainWindow().windowArea(),
        &application.mainWindow(), reportWriter, saveMenuBar, restoreMenuBar);
    reports::registerSalesReports(
        procedures, g, application.toolkit(), *application.mainWindow().windowArea(),
        &application.mainWindow(), reportWriter, saveMenuBar, restoreMenuBar);
    reports::registerRankingReports(
        procedures, g, application.toolkit(), *application.mainWindow().windowArea(),
        &application.mainWindow(), reportWriter, saveMenuBar, restoreMenuBar);
    reports::registerInventoryReports(
        procedures, g, application.toolkit(), &application.mainWindow(),
        reportWriter, saveMenuBar, restoreMenuBar);
    reports::registerOrderActivityReports(
        procedures, g, application.toolkit(), &application.mainWindow(),
        *application.mainWindow().windowArea(),
        reportWriter, saveMenuBar, restoreMenuBar);
    reports::registerEventReports(
        procedures, g, application.toolkit(), &application.mainWindow(),
        *application.mainWindow().windowArea(), reportWriter, saveMenuBar, restoreMenuBar);
    purchasing::registerPurchasing(
        procedures, g, application.toolkit(), &application.mainWindow(),
        reportWriter, saveMenuBar, restoreMenuBar);
    procedures.add("MkLkVars", [&g] { settings::MkLkVars(g); });
    // The same function serves twice: as a procedure that can be run by name, and as a direct hook
    // among the switch services. A change to it affects both uses.
    application.switchServices().MkLkVars = settings::MkLkVars;
    procedures.add("EditUser", [&g, &application] {
        settings::EditUser(g, [&] {
            settings::UserMstrWindow::run(g, application.toolkit(), &application.mainWindow());
        });
    });
    // The registered name begins with an underscore that the C++ function lacks, so callers that
    // run it by name must include it. The preview callback goes through the presenter and writer
    // of start().
    procedures.add("_s0j08maol", [&g, &application, &presenter, &writer] {
        settings::s0j08maol(g, [&] {
            settings::CompanyWindow::run(
                g, application.toolkit(),
                [&](const report::Document& pages) { presenter->preview(pages, *writer); },
                &application.mainWindow());
        });
    });
    procedures.add("SetCoInfo", [&g] { settings::SetCoInfo(g); });
    // The workstation window reads the program's own printer list, captured by reference, and not
    // the separate list that start() creates for the report printers.
    procedures.add("EditWS", [&g, &application, &printQueues] {
        settings::EditWS(g, [&] {
            settings::WsWindow::run(g, application.toolkit(), printQueues,
                                    &application.mainWindow());
        });
    });
    procedures.add("EditLkUp", [&g, &application] {
        settings::EditLkUp(g, [&] {
            settings::LkupEditWindow::run(g, application.toolkit(), &application.mainWindow());
        });
    });
    procedures.add("EditZips", [&g, &application] {
        settings::EditZips(g, [&] {
            settings::ZipEditWindow::run(g, application.toolkit(), &application.mainWindow());
        });
    });
    // ZipEdit and EditZips open the same window but go through different procedures, so a change
    // to the window shows in both, while a change to one procedure does not touch the other.
    procedures.add("ZipEdit", [&g, &application] {
        settings::ZipEditProc(g, [&] {
            settings::ZipEditWindow::run(g, application.toolkit(), &application.mainWindow());
        });
    });
    procedures.add("AltPricingProc", [&g, &application] {
        settings::AltPricingProc(g, [&] {
            settings::AltPricingWindow::run(g, application.toolkit(), &application.mainWindow());
        });
    });
    procedures.add("EditStaff", [&g, &application] {
        settings::EditStaff(g, [&] {
            settings::StaffWindow::run(g, application.toolkit(), &application.mainWindow());
        });
    });
    procedures.add("Zip2StoreProc", [&g, &application, &writer] {
        settings::Zip2StoreProc(
            g,
            [&] {
                return shell::GetPswd2Dialog::run(g, application.toolkit(),
                                                  &application.mainWindow());
            },
            [&] {
                settings::Zip2StoreWindow::run(g, application.toolkit(), writer ? &*writer : nullptr,
                                               &application.mainWindow());
            });
    });
    // The switch services call OrdInit with the globals alone, so the lambda adds the
    // working-order services. It keeps its own copy of them, because the local named working ends
    // with the constructor.
    application.switchServices().OrdInit = [working](shell::Globals& g) {
        orders::OrdInit(g, working);
    };
    // Last: the batch print of selected orders comes with the reports' Getitems and OrdSelFm.
    printing::registerOrderSelection(procedures, g, windowsDown);
}

// The body of a destructor runs before the members are destroyed, which is why the application and
// its globals are still whole here. Work that windows do on leaving must be triggered in this body
// and not left to the destruction of the members.
Program::~Program() {
    // The windows leave their records (the customer window's rules of leaving) while the
    // globals they write through are still there: hiding the main window does it first.
    m_application.mainWindow().hide();
}

// Returns a value when start-up has ended the program, and nullopt when it should go on running.
// In the first case the printers, presenter and writer stay empty and printingServices keeps no
// pointers to them. Otherwise they are made in the order they need one another: printers first,
// then the presenter, then the writer, which takes both.
std::optional<int> Program::start() {
    if (const std::optional<int> ended = m_application.start()) {
        return ended; // start-up ended the program
    }
    shell::Globals& g = m_application.globals();
    shell::Application& application = m_application;
    std::optional<platform::Printers>& printers = m_printers;
    std::optional<report::WidgetReportPresenter>& presenter = m_presenter;
    std::optional<report::ReportWriter>& writer = m_writer;
    printing::PrintingServices& printingServices = m_printingServices;
    printers.emplace(std::make_shared<platform::CupsPrinterList>());
    // Comes right after the printers are created and before the writer and the print dialog
    // receive them, so both work with the configured set.
    printing::configurePdfPrinter(g, *printers);
    // The presenter runs its actions through the toolkit's action runner instead of calling them
    // directly, so they are handled the same way as other actions of the program.
    presenter.emplace(
        [&application](const std::function<void()>& action) {
            application.toolkit().actions.run(action);
        },
        &application.mainWindow());
    // The program folder is resolved only now, after the application's start-up, so that a value
    // set for tmppgmdir during start-up is the one used.
    const std::filesystem::path program = g.paths().resolve(g.tmppgmdir);
    // The writer gets four layout folders, the three of the installation before the shipped one.
    // For a program folder P they are P/appoe, P/appsubs, P/apputils and then the shipped layouts.
    // It also keeps using the printers and the presenter, so neither may be reset while the writer
    // is in use.
    writer.emplace(std::vector<std::filesystem::path>{program / "appoe", program / "appsubs",
                                                      program / "apputils",
                                                      data::shippedLayoutFolder()},
                   *printers, &*presenter, &g.dialogs());
    // These are addresses of the objects inside the optionals. They hold only while those
    // optionals stay filled, so code that resets or refills one must set the pointers again. From
    // here on the services that refer to printingServices can print.
    printingServices.writer = &*writer;
    printingServices.printers = &*printers;
    printingServices.printOrd = printing::PrintOrdDialog::opener(
        g, *printers, [&printingServices] { return static_cast<bool>(printingServices.email); },
        application.toolkit(), &application.mainWindow());
    return std::nullopt;
}


} // namespace zentu::app
