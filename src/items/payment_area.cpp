/*
 * Takes an order's payment from entry through saving and posting, and does the same for the final
 * invoice, the counter sale and the unposted advance invoice. The order lives in the working
 * header record: the pay-type boxes and the payment field write to it, the host's calculation
 * callbacks run between steps, and the three command methods read it again after them. Each
 * command first runs its refusals, then calls place() to save. Where posting applies, post() must
 * follow a successful save, and resetPaidAmounts() must follow a successful posting, before the
 * last save.
 */
#include "items/payment_area.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/store.h"
#include "engine/text.h"
#include "items/company_settings.h"
#include "items/kyt_itm_fm.h"
#include "orders/line_booking.h"
#include "orders/pole_display.h"
#include "shell/error_handler.h"

#include <cmath>
#include <optional>

namespace zentu::items {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;
namespace Co = data::CoCtrl;

using engine::OpenTable;
using engine::Value;
using platform::Answer;

// These names are the keys of the boxes in the host state's shown and ticked maps, and tick() and
// leaveTicked() compare against them, so a renamed box must change in all of those places.
constexpr const char* kPayTypes[] = {"Cash", "CC", "Check"};
constexpr const char* kNotSavedNotPosted = "Order not saved.  Payment not posted";

std::string upperTrimmed(std::string_view text) {
    return engine::upper(engine::trim(text));
}

long long cents(double amount) {
    return std::llround(amount * 100);
}

} // namespace

void OpenDraw() {}

// A drawer code is exactly one character. An empty value or one such as "12" gives no code at all,
// rather than its first character.
std::optional<char> drawerCode(const platform::Environment& environment) {
    const std::string code = environment.value("ZENTU_DRAWER_CODE");
    if (code.size() != 1)
        return std::nullopt;
    return code.front();
}

// The host's state pointer is used without a test, so the host must supply it. The callbacks may
// be left empty and are tested before use; mail is tested in emailWanted(), which has to say yes
// before email() runs.
PaymentArea::PaymentArea(shell::Globals& g, PaymentHost host, PaymentServices services)
    : m_g(g), m_host(std::move(host)), m_services(std::move(services)) {}

// STORE counts anywhere in the start mode and is tested first, while RENT counts only at the
// beginning. So "RENT STORE" gives Store, "RENTAL" gives Rent, and an empty text or "FOR RENT"
// gives Service.
PaymentArea::Mode PaymentArea::mode() const {
    const std::string mode = engine::upper(m_g.gvStartMode);
    if (mode.find("STORE") != std::string::npos)
        return Mode::Store;
    return mode.starts_with("RENT") ? Mode::Rent : Mode::Service;
}

// Cards are recognised by the code field because the text field varies: tick() writes "CC" there
// and leaveTicked() writes "Credit Card", both with the code CREDITCARD. TERMS does not count as
// marked, so callers that accept it test for it separately.
bool PaymentArea::payTypeMarked() {
    const OpenTable& order = orders::lines::workingHeader(m_g);
    return order.text(Hdr::typepay).starts_with("CASH") ||
           order.text(Hdr::typepaycd).starts_with("CREDITCARD") ||
           order.text(Hdr::typepay).starts_with("CHECK");
}

// Returns 0 when the customer table is not open or stands past its last record. Callers rely on
// the ranges: 0 or less is no customer, 1 is the cash customer, and above 1 is someone who can be
// charged.
double PaymentArea::acctNumber() const {
    const OpenTable* customer = m_g.workAreas().find(data::AcctInfo::kTable);
    if (!customer || customer->eof())
        return 0;
    return static_cast<double>(engine::numberValue(customer->text(data::AcctInfo::acctnum)));
}

std::string PaymentArea::customerText(std::string_view field) const {
    const OpenTable* customer = m_g.workAreas().find(data::AcctInfo::kTable);
    if (!customer || customer->eof())
        return {};
    return customer->text(field);
}

bool PaymentArea::customerHasTerms() const {
    return upperTrimmed(customerText(data::AcctInfo::typepay)).starts_with("TERMS");
}

// Dates before 1990 count as missing too, so 31 December 1989 is refused and 1 January 1990 is
// accepted.
bool PaymentArea::outDateMissing() {
    const engine::Date out = orders::lines::workingHeader(m_g).date(Hdr::toshipdt);
    return out.isEmpty() || out < engine::Date::fromYmd(1990, 1, 1);
}

void PaymentArea::show(std::string_view control, bool shown) {
    m_host.state->shown[std::string(control)] = shown;
}

void PaymentArea::showPayTypes(bool shown) {
    for (const char* box : kPayTypes)
        show(box, shown);
}

// Changes the boxes on the screen only; the pay type stored in the order header stays as it is.
void PaymentArea::untickPayTypes() {
    for (const char* box : kPayTypes)
        m_host.state->ticked[box] = false;
}

// Focus moves only while the host is on top. A host that gives no onTop callback is taken to be on
// top.
void PaymentArea::focus(const std::string& control) {
    if (!m_host.onTop || m_host.onTop())
        m_host.state->focus = control;
}

// After a pay type is settled the user goes on with the button that finishes the step.
void PaymentArea::afterPayType() {
    focus(mode() == Mode::Rent ? "PmtCmd" : "FinalIvcCmd");
}

void PaymentArea::sendTotals() {
    if (!m_host.pole)
        return;
    const OpenTable& order = orders::lines::workingHeader(m_g);
    m_host.pole(orders::poleTotals(order.number(Hdr::ordtot), order.number(Hdr::balance)));
}

// Both overloads fetch the working header anew and write the one field through at once, so a later
// read or calculation sees the new value.
void PaymentArea::writeHeader(std::string_view field, const std::string& value) {
    OpenTable& order = orders::lines::workingHeader(m_g);
    order.replace(field, Value(value));
    order.update();
}

void PaymentArea::writeHeader(std::string_view field, double value) {
    OpenTable& order = orders::lines::workingHeader(m_g);
    order.replace(field, Value(value));
    order.update();
}

// A workstation record decides even when its drawer field is blank; the global drawer name is used
// only when there is no such record to read.
bool PaymentArea::drawerNamed() const {
    const OpenTable* ws = m_g.workAreas().find(data::WS::kTable);
    const std::string drawer =
        ws && !ws->eof() ? ws->text(data::WS::wsdrawer) : m_g.gvWsDrawer;
    return !engine::isBlank(drawer);
}

// With no save service this returns false, which callers treat like a refused save. post() follows
// the same rule, so nothing goes on as if it had been saved or posted.
bool PaymentArea::place() {
    return m_services.place && m_services.place();
}

bool PaymentArea::post(std::string_view trantype) {
    return m_services.post && m_services.post(trantype);
}

// The posted payments become the prior payment; nothing is left open to post.
void PaymentArea::resetPaidAmounts() {
    // Payments are held as negative amounts in the invoice record, hence the sign change: a
    // cumpaymnts of -50 becomes a prior payment of 50. The table must stand on this order's
    // invoice; without a record the prior payment is set to 0.
    const OpenTable* invoice = m_g.workAreas().find(data::IvcMas::kTable);
    const double posted =
        invoice && !invoice->eof() ? -invoice->number(data::IvcMas::cumpaymnts) : 0.0;
    OpenTable& order = orders::lines::workingHeader(m_g);
    order.replace({{Hdr::priorpmt, Value(posted)},
                   {Hdr::payment, Value(0.0)},
                   {Hdr::change, Value(0.0)}});
    order.update();
}

// Payment entry.

void PaymentArea::enterPayment() {
    sendTotals();
}

// The amount goes into the header before the calculation, so that calculate() works with the new
// payment and the pole display, sent last, shows the new totals.
void PaymentArea::leavePayment(double amount) {
    writeHeader(Hdr::payment, amount);
    const bool store = mode() == Mode::Store;
    if (!store) {
        // Outside the counter the boxes follow the amount: a payment of 0 hides them and any other
        // amount, also a negative one, shows them. In Store mode they are left alone.
        showPayTypes(amount != 0);
        // An order already marked as a card payment gets its CC box ticked again, unless the
        // company flag asks for the pay type to be cleared.
        if (amount != 0 &&
            orders::lines::workingHeader(m_g).text(Hdr::typepaycd).starts_with("CREDITCARD") &&
            !companyFlag(m_g, Co::clearpayby)) {
            m_host.state->ticked["CC"] = true;
        }
    }
    m_g.nochanges = false;
    m_g.showcalc = false;
    // The message flag is off only while calculate() runs and is turned on again straight after.
    m_g.gvShowPaymentMsg = false;
    if (m_host.calculate)
        m_host.calculate();
    m_g.gvShowPaymentMsg = true;
    if (m_host.refresh)
        m_host.refresh();
    // The payment is read from the header again, not taken from the argument, because calculate()
    // has run since it was written.
    if (orders::lines::workingHeader(m_g).number(Hdr::payment) == 0 && !store)
        focus("AdvanceIvcCmd");
    m_g.dialogs().removeNote();
    sendTotals();
}

void PaymentArea::paymentHelp() {
    m_g.dialogs().ok("Helpful Information",
                     {"Payments entered here are not yet posted or ",
                      "have come from the unposting process.",
                      "Posting is the process of recording financial transactions.",
                      "To post a payment entered here, use the Record Payment Button."});
}

void PaymentArea::ResetCrBal() {
    orders::lines::CallerPlace caller(m_g);
    m_g.nochanges = false;
    OpenTable& order = orders::lines::workingHeader(m_g);
    // Change and balance are set to zero before the charges are calculated, so calcChrg() does not
    // start from the old figures.
    order.replace({{Hdr::change, Value(0.0)}, {Hdr::balance, Value(0.0)}});
    order.update();
    if (m_host.calcChrg)
        m_host.calcChrg();
}

// The pay-type boxes.

void PaymentArea::tick(std::string_view box, bool ticked) {
    orders::lines::CallerPlace caller(m_g);
    m_host.state->ticked[std::string(box)] = ticked;
    // Unticking a box ends here: the header keeps the pay type and the check number it had.
    if (!ticked)
        return;
    m_g.nochanges = false;
    // The box argument is a string_view, so this compares the text and not the pointers. Unticking
    // the others keeps at most one pay type ticked.
    for (const char* other : kPayTypes)
        if (other != box)
            m_host.state->ticked[other] = false;
    const bool check = box == "Check";
    show("ChkNum", check);
    show("ChkNumLbl", check);
    OpenTable& order = orders::lines::workingHeader(m_g);
    // A check number left from an earlier choice must not stay on an order that is now paid by
    // cash or card.
    if (!check)
        order.replace(Hdr::cnum, Value(std::string()));
    // Code and text differ only for cards. Ticking CC stores CREDITCARD and "CC", while Check
    // stores CHECK in both fields.
    const char* code = box == "Cash" ? "CASH" : box == "CC" ? "CREDITCARD" : "CHECK";
    const char* text = box == "Cash" ? "CASH" : box == "CC" ? "CC" : "CHECK";
    order.replace({{Hdr::typepaycd, Value(std::string(code))},
                   {Hdr::typepay, Value(std::string(text))}});
    order.update();
}

// Runs when the user leaves a box, and does nothing unless that box is ticked. Cash needs no
// further write here since tick() has stored it; CC and Check write their pay type again, and
// Check sends the user on to the check number instead of the finishing button.
void PaymentArea::leaveTicked(std::string_view box) {
    if (!m_host.state->isTicked(box))
        return;
    orders::lines::CallerPlace caller(m_g);
    if (box == "Cash") {
        afterPayType();
        return;
    }
    for (const char* other : kPayTypes)
        if (other != box)
            m_host.state->ticked[other] = false;
    OpenTable& order = orders::lines::workingHeader(m_g);
    if (box == "CC") {
        order.replace({{Hdr::typepaycd, Value(std::string("CREDITCARD"))},
                       {Hdr::typepay, Value(std::string("Credit Card"))}});
        order.update();
        afterPayType();
        return;
    }
    order.replace({{Hdr::typepaycd, Value(std::string("CHECK"))},
                   {Hdr::typepay, Value(std::string("CHECK"))}});
    order.update();
    focus("ChkNum");
}

void PaymentArea::leaveChkNum(const std::string& typed) {
    // At most ten characters are kept: "123456789012" is stored as "1234567890". A shorter or
    // empty entry is stored whole.
    writeHeader(Hdr::cnum, typed.substr(0, 10));
    afterPayType();
}

// Record Payment.

void PaymentArea::PmtCmd() {
    // The header is held by reference, so every read below sees what the callbacks and services
    // have changed in the meantime. The refusals come first and leave the order unsaved.
    OpenTable& order = orders::lines::workingHeader(m_g);

    // 1-3. What cannot take a payment.
    if (order.text(Hdr::status).starts_with("POSTED")) {
        m_g.dialogs().ok("Order already posted.",
                         {"Reposting requires that you unpost the posted order.",
                          "This can be done from the file maintenance menu."});
        return;
    }
    if (mode() == Mode::Rent && outDateMissing()) {
        m_g.dialogs().ok("", {"No OUT DATE yet.  Dates must be specified before order is saved."});
        return;
    }
    if (acctNumber() <= 0) {
        m_g.dialogs().ok("", {"Customer must be selected to post transactions."});
        return;
    }

    // 4.
    m_g.showcalc = false;
    m_g.gvShowPaymentMsg = true;
    if (m_host.calcChrg)
        m_host.calcChrg();

    // 5. Only advance payments; a prior payment is never taken below zero.
    const double payment = order.number(Hdr::payment);
    if (payment < 0) {
        if (!companyFlag(m_g, Co::ok2lowerpp)) {
            m_g.dialogs().ok(kNotSavedNotPosted,
                             {"The Record Payment button is for advance payments only.",
                              "You can add a payment or increase a prior payment.",
                              "You cannot reduce a prior payment."});
            return;
        }
        // A reduction may use up the whole prior payment but no more. With a prior payment of
        // 50.00, a payment of -50.00 passes (5000 is not above 5000) and -50.01 is refused (5001
        // is).
        if (cents(-payment) > cents(order.number(Hdr::priorpmt))) {
            m_g.dialogs().ok(kNotSavedNotPosted,
                             {"The Record Payment button is for advance payments only.",
                              "You can add a payment or reduce a prior payment.",
                              "You cannot reduce a prior payment below zero."});
            return;
        }
    }

    // 6. How the money came.
    if (payment > 0 && !payTypeMarked()) {
        // Only a positive payment needs a pay type; a zero or negative one goes straight to the
        // last question.
        if (!companyFlag(m_g, Co::utypepayok)) {
            m_g.dialogs().ok("Posting payment cancelled.  Payment method needs to be marked.",
                             {"Mark CASH, CC or CHECK"});
            return;
        }
        if (m_g.dialogs().ask("Type of payment not specified.",
                              {"Do you want to record payment as a special type of income?"}) ==
                Answer::Yes &&
            m_services.uTypPay) {
            m_services.uTypPay();
        }
        // Tested whatever the answer was, since uTypPay() may have filled the field. A text that
        // is already there, such as TERMS, also lets the posting go on.
        if (engine::isBlank(order.text(Hdr::typepay))) {
            m_g.dialogs().ok("Payment method needed.", {"Posting payment cancelled."});
            return;
        }
    }

    // 7.
    m_g.gvShowPaymentMsg = false;
    if (m_g.dialogs().ask("Last chance to stop posting of the payment.",
                          {"Save order and post?"}) != Answer::Yes) {
        m_g.dialogs().ok("", {kNotSavedNotPosted});
        return;
    }

    // 8. The save; a refusal (its own message shown) or a new delivery fee ends it here.
    m_g.gvAboutToPost = true;
    // Cleared before the save so that a true value further down can only come from this save or
    // the calculation after it. By then the order is saved but not posted, and the user can look
    // at the new total first.
    m_g.gvDelFeeChanged = false;
    if (!place()) {
        m_g.gvAboutToPost = false;
        return;
    }
    if (m_host.calculate)
        m_host.calculate();
    if (m_g.gvDelFeeChanged) {
        m_g.gvAboutToPost = false;
        return;
    }

    // 9. The posting; a refusal keeps the payment in the order for the next try.
    if (!post("PAYMENT")) {
        m_g.gvAboutToPost = false;
        return;
    }

    // 10-11. The posted payment moves to the prior payments and the order is saved so.
    m_g.dialogs().wait({"Payment has been posted.  Resetting Prior Payment, Payment and Change.",
                        std::chrono::milliseconds(0), false, true});
    // The amounts must move before the second save. Otherwise the stored order would still show
    // the posted payment as open, and a next try could post it again.
    resetPaidAmounts();
    m_g.gvAboutToPost = false;
    place();

    // 12-13.
    if (mode() != Mode::Store) {
        untickPayTypes();
        showPayTypes(false);
        show("ChkNum", false);
        show("ChkNumLbl", false);
    }
    m_g.gvShowPaymentMsg = false;
    if (drawerNamed())
        OpenDraw();
    if (m_host.refresh)
        m_host.refresh();
}

void PaymentArea::OpenDrawerCmd() {
    if (!m_services.drawerKey)
        return;
    const std::optional<char> key = m_services.drawerKey("Enter key code to open the drawer.");
    const std::optional<char> code = drawerCode(m_g.environment());
    // Both values must exist before they are compared. Two empty optionals are equal, so comparing
    // them directly would open the drawer when no code is set and no key was given.
    if (key && code && *key == *code)
        OpenDraw();
}

// Final Invoice and RECORD SALE.

// The sale of no customer goes to the cash customer; it is never posted to anyone else.
bool PaymentArea::cashCustomer(const std::string& title) {
    // Any customer with a number above 0 is accepted as it stands. Only the counter falls back to
    // the cash customer; the other modes refuse.
    if (acctNumber() > 0)
        return true;
    if (mode() != Mode::Store) {
        m_g.dialogs().ok(title, {"Customer must be selected to post transactions."});
        return false;
    }
    OpenTable* customer = m_g.workAreas().find(data::AcctInfo::kTable);
    if (customer) {
        // The search runs on the account number index, so that order is set first. A successful
        // search leaves the customer table on the cash customer, and acctNumber() gives 1 from
        // then on.
        customer->setOrder("cbacctnum");
        if (customer->seek(Value(std::string(data::AcctInfo::kCashAccount)), engine::SeekMode::Exact) &&
            engine::numberValue(customer->text(data::AcctInfo::acctnum)) == 1) {
            return true;
        }
    }
    m_g.dialogs().ok(title.empty() ? "Recording sale cancelled." : title,
                     {"The cash customer 000001 is not on file."});
    return false;
}

// Every priced line gets the company's ledger code of its sales category.
bool PaymentArea::ledgerCodesGiven() {
    // Lines that have a code already, or no quantity or price, are passed over. For the rest the
    // line's own sales category is tried first and the inventory's second. The result is false at
    // the first line that still has no code, which stops the posting.
    OpenTable& items = orders::lines::workingLines(m_g);
    orders::lines::TablePlace place(&items);
    const std::string saleCode = companyText(m_g, Co::lc_sale);
    const std::string rentCode = companyText(m_g, Co::lc_rent);
    // Only the beginning of the category counts, so "SALES" takes the sale code and "RENTAL" the
    // rent code. A blank result means either an unknown category or a company that has no code for
    // it; both end as a bad line.
    auto codeFor = [&](std::string_view salescat) {
        if (salescat.starts_with("SALE"))
            return saleCode;
        if (salescat.starts_with("RENT"))
            return rentCode;
        return std::string();
    };
    // The codes go to the lines in one commit of the temp folder; those given before a bad
    // line stay. Each line is written once, its category and code together; the inventory is
    // put back where it stood once, after the last line.
    std::optional<std::int64_t> badLine;
    std::optional<orders::lines::TablePlace> invtPlace;
    engine::StoreTransaction writes(items.store());
    const std::int64_t count = items.recordCount();
    for (std::int64_t n = 1; n <= count; ++n) {
        items.go(n);
        if (items.number(Line::orderqnty) == 0 || items.number(Line::price1) == 0 ||
            !engine::isBlank(items.text(Line::ledgercode))) {
            continue;
        }
        std::string code = codeFor(items.text(Line::salescat));
        std::optional<std::string> salescat;
        const std::string item = items.text(Line::partnumbr);
        // Items starting with "X " are not looked up in the inventory, so their own category has
        // to yield the code.
        if (code.empty() && !item.starts_with("X ")) {
            OpenTable& invt = orders::lines::inventory(m_g);
            // The inventory's place is remembered just before the first search moves it. An order
            // that needs no search leaves that table untouched.
            if (!invtPlace)
                invtPlace.emplace(&invt);
            if (orders::lines::findItem(invt, engine::trim(item))) {
                salescat = invt.text(data::Invt::salescat);
                code = codeFor(*salescat);
            }
        }
        // A category found in the inventory is written to the line even when it gives no code, so
        // a line with a blank category and an inventory category of "RENTAL" ends with both
        // "RENTAL" and the rent code.
        if (salescat && !code.empty()) {
            items.replace({{Line::salescat, Value(*salescat)}, {Line::ledgercode, Value(code)}});
        } else if (salescat) {
            items.replace(Line::salescat, Value(*salescat));
        } else if (!code.empty()) {
            items.replace(Line::ledgercode, Value(code));
        }
        items.update();
        if (code.empty()) {
            badLine = items.integer(Line::linenumbr);
            break;
        }
    }
    // Reached after a bad line too, because the loop is left by break and not by return; that is
    // what keeps the codes given so far.
    writes.commit();
    if (badLine) {
        m_g.dialogs().ok("Note problem! Order NOT POSTED!",
                         {"Item on line " + std::to_string(*badLine) +
                          " has bad sales category/ledger code. Please correct."});
        return false;
    }
    return true;
}

// The first company flag gives two copies without asking; the second one only allows the question.
// With neither flag, or in Service mode, one copy is printed.
int PaymentArea::copies() {
    auto twoWhen = [&](std::string_view always, std::string_view ask) {
        if (companyFlag(m_g, always))
            return 2;
        if (companyFlag(m_g, ask) &&
            m_g.dialogs().ask("Printing.", {"Would you like two(2) copies?"}) == Answer::Yes) {
            return 2;
        }
        return 1;
    };
    switch (mode()) {
    case Mode::Rent: return twoWhen(Co::forceivcx2, Co::ivcx2q);
    case Mode::Store: return twoWhen(Co::saleivcx2, Co::saleivcx2q);
    case Mode::Service: return 1;
    }
    return 1;
}

void PaymentArea::printInvoice(int copies, bool nopreview) {
    if (!m_services.print)
        return;
    OpenTable& misc = m_g.workAreas().required(data::MiscData::kTable, "FinalIvcCmd");
    // The print service is handed nothing but the preview flag, so the order number and the kind
    // of print are put in this record before the call.
    misc.replace({{data::MiscData::search7c,
                   Value(orders::lines::workingHeader(m_g).text(Hdr::ordernumbr))},
                  {data::MiscData::search15c, Value(std::string("Invoice"))}});
    misc.update();
    m_services.print(nopreview);
    // The first print follows the caller's preview choice and the further copies skip the preview.
    // With copies at 2 this loop runs once, with 1 not at all.
    for (int copy = 2; copy <= copies; ++copy)
        m_services.print(true);
}

// The sale is in the books once it is posted: a print that fails there is told through the
// error handler and never keeps the payment from moving to the prior payment and being saved.
void PaymentArea::printPosted(int copies, bool nopreview) {
    for (;;) {
        try {
            // The retry repeats the whole job, so a failure on the second copy prints the first
            // one again.
            printInvoice(copies, nopreview);
            return;
        } catch (const std::exception&) {
            if (shell::actionFailed(m_g, std::current_exception()) != shell::FailureOutcome::Retry)
                return;
        }
    }
}

// A later question overrides what came before: with both forceemail and emailivcq set, the user's
// answer decides. An advance invoice of a quote can be asked about once more, and the last answer
// counts.
bool PaymentArea::emailWanted(bool advance) {
    if (!m_services.mail)
        return false;
    const std::string question = "Would you like to send an email of this order?";
    bool wanted = companyFlag(m_g, Co::forceemail);
    if (companyFlag(m_g, Co::emailivcq))
        wanted = m_g.dialogs().ask("Printing.", {question}) == Answer::Yes;
    if (advance && orders::lines::workingHeader(m_g).text(Hdr::status).starts_with("Q") &&
        companyFlag(m_g, Co::emailquotq)) {
        wanted = m_g.dialogs().ask("Printing.", {question}) == Answer::Yes;
    }
    return wanted;
}

void PaymentArea::email() {
    OpenTable& misc = m_g.workAreas().required(data::MiscData::kTable, "FinalIvcCmd");
    misc.replace(data::MiscData::search7c,
                 Value(orders::lines::workingHeader(m_g).text(Hdr::ordernumbr)));
    misc.update();
    // The mail is given up quietly when the copy cannot be printed, but with a message when no
    // file came out of it.
    if (!m_services.printCopy || !m_services.printCopy())
        return;
    const std::string path = m_services.pdf ? m_services.pdf() : std::string();
    if (path.empty()) {
        m_g.dialogs().ok("No File Created to attach.", {"Email abandoned."});
        return;
    }
    m_services.mail(path);
}

void PaymentArea::FinalIvcCmd() {
    orders::lines::CallerPlace caller(m_g);
    OpenTable& order = orders::lines::workingHeader(m_g);
    const Mode startMode = mode();
    // This is a copy of the status at the start, not a view of the header. The refused saves below
    // use it to put the old status back.
    const std::string status = order.text(Hdr::status);
    // Reads the header at each call, so the checks see the payment and totals as they are after
    // every write and calculation.
    auto number = [&](std::string_view field) { return order.number(field); };
    auto refuse = [&](const std::string& title, std::vector<std::string> lines) {
        m_g.dialogs().ok(title, std::move(lines));
    };
    auto askPayTypes = [&] {
        showPayTypes(true);
        focus("Cash");
    };

    // 1-5. Checks in every mode.
    if (number(Hdr::usetdscnt) > 0 && number(Hdr::ordtot) < 0) {
        refuse("Prohibited Action Requested.",
               {"Cannot make order negative with a discount override."});
        return;
    }
    // "CANCELLED!" is the finished state and must be caught here, before the test for "CANCELLED"
    // below, which would match it as well.
    if (status.starts_with("POSTED") || status.starts_with("CANCELLED!")) {
        refuse("Order already Posted or Cancelled!.", {"Posting is not allowed."});
        return;
    }
    // An order gets here when its save as IN succeeded but the posting was then refused. A second
    // try stops at this point instead of posting over a half-finished one.
    if (status.starts_with("IN")) {
        refuse("Order status indicates prior posting problem.",
               {"Posting is not allowed.", "Cancel and repost."});
        return;
    }
    if (status.starts_with("QUOTE")) {
        refuse("This order is a Price Quote Only.", {"Posting is not allowed."});
        return;
    }
    if (status.starts_with("CANCELLED")) {
        if (m_g.dialogs().ask("Confirmation required.", {"Final Cancelled order?"}) !=
            Answer::Yes) {
            return;
        }
        writeHeader(Hdr::status, std::string("CANCELLED!"));
        m_g.gvShowPaymentMsg = false;
        m_g.showordplacewarning = false;
        const bool saved = place();
        // Turned on again before the result is looked at, so the warning is back after a refused
        // save as well.
        m_g.showordplacewarning = true;
        if (!saved) {
            writeHeader(Hdr::status, status);
            return;
        }
        if (m_services.newOrder)
            m_services.newOrder();
        return;
    }

    const double acct = acctNumber();
    // Both no customer (0) and the cash customer (1) count as no one to charge; only numbers from
    // 2 upwards can carry a balance.
    const bool noOneToCharge = acct < 2;
    const bool chargeCustomer = acct > 1;
    if (startMode == Mode::Store) {
        // 6-9. At the counter: a balance needs someone to charge it to.
        if (number(Hdr::balance) > 0 && noOneToCharge) {
            refuse("Recording sale cancelled.  Balance exists with no one to charge.",
                   {"Get Customer and check TERMS or adjust payment."});
            return;
        }
        const bool terms = chargeCustomer && customerHasTerms();
        // Choosing the account writes TERMS to the text field only. The tests further down look
        // for it there, so the user is not asked a second time.
        if (number(Hdr::balance) > 0 && terms && !payTypeMarked() &&
            m_g.dialogs().ask("Customer has terms and there is a balance due.",
                              {"Do you want to allow this customer to charge this sale to "
                               "their account?"}) == Answer::Yes) {
            writeHeader(Hdr::typepay, std::string("TERMS"));
        }
        if (number(Hdr::ordtot) < 0 && terms && !payTypeMarked()) {
            if (m_g.dialogs().ask("Customer has terms.",
                                  {"Do you want to apply this refund to the customer's "
                                   "account?"}) == Answer::Yes) {
                writeHeader(Hdr::typepay, std::string("TERMS"));
            } else {
                m_g.dialogs().wait(
                    {"Select type of refund.", std::chrono::milliseconds(0), false, true});
                askPayTypes();
                return;
            }
        }
        if (!payTypeMarked() && !order.text(Hdr::typepay).starts_with("TERMS")) {
            if (terms) {
                if (m_g.dialogs().ask("Customer has terms.",
                                      {"Do you want to apply this sale to the customer's "
                                       "account?"}) != Answer::Yes) {
                    askPayTypes();
                    return;
                }
                writeHeader(Hdr::typepay, std::string("TERMS"));
            } else if (noOneToCharge) {
                refuse("Recording sale cancelled.  Payment method needs to be marked.",
                       {"Mark CASH, CC, CHECK or TERMS."});
                askPayTypes();
                return;
            }
        }
    } else {
        // 10-13. Outside the counter.
        if (upperTrimmed(order.text(Hdr::cleared)) != "Y") {
            refuse("Check hold status in Order Window",
                   {"Cannot do Final Invoice when order is being held."});
            return;
        }
        if (startMode == Mode::Rent && outDateMissing()) {
            refuse("", {"No OUT DATE yet.  Dates must be specified before you can invoice."});
            return;
        }
        // A negative payment needs a pay type as well, unlike in PmtCmd(), because money given
        // back must also be recorded by its kind.
        if (number(Hdr::payment) != 0 && !payTypeMarked()) {
            refuse("Posting invoice cancelled.  Payment method needs to be marked.",
                   {"Mark CASH, CC or CHECK"});
            askPayTypes();
            return;
        }
        if (number(Hdr::payment) == 0)
            showPayTypes(false);
        if (number(Hdr::balance) > 0 && number(Hdr::ordtot) > 0) {
            if (!customerText(data::AcctInfo::typepaycd).starts_with("TERMS")) {
                refuse("Balance due for customer without terms.", {"Posting of invoice abandoned."});
                return;
            }
            if (!order.text(Hdr::typepaycd).starts_with("TERMS") &&
                m_g.dialogs().ask("About to set payment method to terms for balance due.",
                                  {"Okay?"}) != Answer::Yes) {
                m_g.dialogs().wait({"No saving and no posting done.", std::chrono::milliseconds(0),
                                    false, true});
                return;
            }
        }
    }

    // 14-16. Credits and the customer.
    const bool rentalCredit =
        number(Hdr::ordtot) < 0 || (number(Hdr::ordtot) == 0 && number(Hdr::balance) > 0);
    if (startMode == Mode::Rent && rentalCredit && companyFlag(m_g, Co::restrictcr) &&
        m_g.gvUserRights != "MASTER" && m_g.gvUserRights != "ADMIN") {
        refuse("Master or Admin. rights required for rental credit.", {"Abandoning request."});
        return;
    }
    // A refund that is not on terms has to be paid out in full. With a total of -80.00 and a
    // payment of 0 the user is asked, and Yes sets the payment to -80.00; a payment of -80.00
    // passes without a question.
    if (number(Hdr::ordtot) < 0 &&
        !engine::upper(engine::trimLeft(order.text(Hdr::typepay))).starts_with("TERMS") &&
        cents(number(Hdr::payment)) != cents(number(Hdr::ordtot))) {
        if (m_g.dialogs().ask("No TERMS for credit. About to reset payment to full amount of "
                              "refund.",
                              {"Okay to conitnue?"}) != Answer::Yes) {
            refuse("Warning", {"Financial records not updated."});
            return;
        }
        writeHeader(Hdr::payment, number(Hdr::ordtot));
    }
    if (!cashCustomer(""))
        return;

    // 17-19.
    m_g.showcalc = false;
    m_g.gvShowPaymentMsg = true;
    if (m_host.calcChrg)
        m_host.calcChrg();
    m_g.gvShowPaymentMsg = false;
    if (startMode == Mode::Rent &&
        m_g.dialogs().ask("User confirmation required.",
                          {"Please confirm: Order is IN, save order and post?"}) != Answer::Yes) {
        refuse("", {"Order not saved.  Invoice not posted"});
        return;
    }
    if (companyFlag(m_g, Co::checklc) && !ledgerCodesGiven())
        return;

    // 20. Saved IN; a refused save leaves the order as it was.
    const engine::Date invoiced = order.date(Hdr::invoicedt);
    order.replace({{Hdr::status, Value(std::string("IN"))}, {Hdr::invoicedt, Value(m_g.gvWsDate)}});
    order.update();
    m_g.showordplacewarning = false;
    m_g.gvAboutToPost = true;
    const bool saved = place();
    m_g.showordplacewarning = true;
    if (!saved) {
        m_g.gvAboutToPost = false;
        order.replace({{Hdr::status, Value(status)}, {Hdr::invoicedt, Value(invoiced)}});
        order.update();
        return;
    }

    // 21-22. Copies are asked before the posting; a refused posting prints nothing and keeps
    // the payment, and the order stays IN as saved.
    const int printed = copies();
    if (!post("INVOICE")) {
        m_g.gvAboutToPost = false;
        return;
    }

    // 23-27. The drawer, the invoice or receipt, the e-mail, the change.
    if (drawerNamed() && number(Hdr::payment) != 0)
        OpenDraw();
    printPosted(printed, startMode == Mode::Store);
    if (emailWanted(false))
        email();
    if (order.logical(Hdr::transfer)) {
        m_g.gvTransferAcct = "000000";
        m_g.gvTransferFolder = m_g.datadir;
    }
    if (startMode == Mode::Store && m_services.showChng)
        m_services.showChng();

    // 28-30. The payments are posted: they are prior payments now.
    resetPaidAmounts();
    m_g.gvAboutToPost = false;
    // The customer is checked again because saving, posting and printing have run since the first
    // check, and the last save needs a customer as well.
    if (!cashCustomer("Note"))
        return;
    m_g.gvShowPaymentMsg = false;
    m_g.showordplacewarning = false;
    place();
    m_g.showordplacewarning = true;

    // 31. The counter is ready for the next customer.
    untickPayTypes();
    // The counter is cleared and shows its boxes for the next sale; in the other modes they stay
    // hidden until leavePayment() gets an amount other than 0.
    if (startMode == Mode::Store) {
        if (m_services.clear)
            m_services.clear();
        showPayTypes(true);
    } else {
        showPayTypes(false);
    }
    if (m_host.refresh)
        m_host.refresh();
}

// Advance Invoice: saved and printed, never posted.

void PaymentArea::AdvanceIvcCmd() {
    orders::lines::CallerPlace caller(m_g);
    OpenTable& order = orders::lines::workingHeader(m_g);
    const std::string status = order.text(Hdr::status);

    // 1-4.
    const std::vector<std::string> finished = {
        "Change the order status to allow saving changes.",
        "Printing can be done from the Order Actions menu."};
    if (status.starts_with("POSTED")) {
        m_g.dialogs().ok("Order is already posted.", finished);
        return;
    }
    // This matches both "CANCELLED" and the finished "CANCELLED!". A quote is not refused here,
    // unlike in FinalIvcCmd().
    if (status.starts_with("CANCELLED")) {
        m_g.dialogs().ok("Order is cancelled.", finished);
        return;
    }
    if (mode() == Mode::Rent && outDateMissing()) {
        m_g.dialogs().ok("", {"No OUT DATE yet.  Dates must be specified before you can invoice."});
        return;
    }
    if (acctNumber() <= 0) {
        m_g.dialogs().ok("", {"Customer must be selected."});
        return;
    }

    // 5. The save; nothing is printed after a refusal.
    m_g.showcalc = false;
    m_g.gvShowPaymentMsg = true;
    if (m_host.calculate)
        m_host.calculate();
    m_g.gvShowPaymentMsg = false;
    m_g.gvDelFeeChanged = false;
    if (!place())
        return;
    if (m_host.calculate)
        m_host.calculate();
    // The order is saved at this point but not printed, so the user sees the changed delivery fee
    // before an invoice goes out.
    if (m_g.gvDelFeeChanged)
        return;

    // 6-11.
    const int printed = copies();
    if (drawerNamed() && order.number(Hdr::payment) != 0)
        OpenDraw();
    // Printed directly and not through printPosted(): nothing has been posted, so a failing print
    // may end the command and go to the caller.
    printInvoice(printed, false);
    // The question comes before the filtered report and the mail goes out after it.
    const bool mailing = emailWanted(true);
    bool filtered = companyFlag(m_g, Co::advncfltrr);
    // The answer replaces the company's standing choice, so No suppresses the report even when
    // advncfltrr is set.
    if (companyFlag(m_g, Co::rpfilterq)) {
        filtered = m_g.dialogs().ask("Printing.",
                                     {"Would you like a special report of filtered items?"}) ==
                   Answer::Yes;
    }
    if (filtered && m_services.filteredReport)
        m_services.filteredReport();
    if (mailing)
        email();
}

} // namespace zentu::items
