/*
 * Posts the working order as an invoice or a payment. OEPost checks the saved order, then writes
 * customer, receivables, invoice, cash, stock and ledger rows in one transaction, checking status
 * and customer again inside it. invoiceLedger() runs the stock posting and turns its sums per code
 * into ledger rows; it reads the invoice balance from IvcMas, so the invoice and payment writes
 * come before it. Notices, log messages and the new header values collect in Afterwards and reach
 * the user and the working header after the commit. PostingDate keeps the chosen date in the
 * globals throughout.
 */
#include "posting/oe_post.h"

#include "availability/availability_tables.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/errors.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/ord_place.h"
#include "orders/ordrload.h"
#include "posting/ledger.h"
#include "posting/post_invt.h"
#include "posting/post_records.h"

#include <cassert>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace zentu::posting {

namespace {

namespace d = data;
namespace Hdr = data::Order;
using engine::OpenTable;
using engine::Value;

std::string trimmed(const OpenTable& t, std::string_view field) {
    return std::string(engine::trim(t.text(field)));
}

// A field of the saved order that older order files may lack counts as 0.
Money amountOf(const OpenTable& order, std::string_view field) {
    return order.fieldIndex(field) ? Money::read(order, field) : Money();
}

std::string mmddyyyy(engine::Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), date.day(), date.year());
    return text;
}

// Splits seconds since midnight: 3725 gives 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and 3725 %
// 60 = 5 seconds, so 01:02:05.
std::string hhmmss(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// A hold counts when its box is set and its reason begins with CANCEL in any case, so "Cancelled
// by phone" counts. The same reason beside an unset box does not.
bool cancelHold(const OpenTable& order) {
    for (int n = 1; n <= 6; ++n)
        if (order.logical(Hdr::orderhold(n)) &&
            engine::startsWith(engine::upper(engine::trim(order.text(Hdr::whyhold(n)))), "CANCEL"))
            return true;
    return false;
}

// The one-time posting date and workstation id, and the workstation date restored on every
// way out.
class PostingDate {
public:
    // The workstation date is remembered before it is overwritten. The chosen date goes into
    // gvWsDate itself because code further down, such as the call of PostInvt, reads it from
    // there.
    explicit PostingDate(shell::Globals& g) : m_g(g), m_remembered(g.gvWsDate) {
        if (!g.gvOneTimePostDt.isEmpty() && g.gvOneTimePostDt != g.gvWsDate)
            g.gvWsDate = g.gvOneTimePostDt;
        m_date = g.gvWsDate;
    }
    ~PostingDate() { m_g.gvWsDate = m_remembered; }
    engine::Date date() const { return m_date; }
    // A one-time date equal to the workstation date counts as none, so no message about resetting
    // it appears.
    bool oneTime() const { return m_date != m_remembered; }
    // After a refusal: the date goes back, the workstation id stays chosen.
    void resetAfterRefusal() {
        if (!oneTime())
            return;
        m_g.dialogs().note("Resetting one time posting date to date specified at startup.", {});
        m_g.gvOneTimePostDt = m_remembered;
    }
    void resetAfterPosting() {
        if (oneTime())
            m_g.dialogs().note(
                "Posting is Done.  Resetting one time posting date to date specified at startup.",
                {});
        else
            m_g.dialogs().note("Posting is DONE.", {});
        // From here the one-time date equals the workstation date, so the next posting runs on the
        // normal date. The workstation id goes too, unlike after a refusal.
        m_g.gvOneTimePostDt = m_remembered;
        m_g.gvOneTimeWsID.clear();
    }

private:
    shell::Globals& m_g;
    engine::Date m_remembered, m_date;
};

struct Tables {
    // tablesOf() fills these by position, so a table added or moved here has to be added or moved
    // there as well.
    OpenTable &header, &order, &lines, &customer, &ivcMas, &ivcRecap, &arTrns, &arRecap, &cashTrns,
        &ledger, &ldgrMstr, &company, &invt;
    OpenTable* stockLog; // null until a posting has opened it
    // Every file the posting writes, the releases' booking files included.
    std::vector<engine::Store*>
    stores(const std::vector<std::shared_ptr<engine::Store>>& bookings) const {
        // The working header is left out because it is written after the commit; LdgrMstr and the
        // company table are left out because the code here just reads them. A stock log created
        // during the step lies in the store of the saved order, which the list already holds.
        std::vector<engine::Store*> all;
        for (const OpenTable* t : {&order, &lines, &customer, &ivcMas, &ivcRecap, &arTrns, &arRecap,
                                   &cashTrns, &ledger, &invt})
            all.push_back(&t->store());
        if (stockLog != nullptr)
            all.push_back(&stockLog->store());
        for (const auto& store : bookings)
            all.push_back(store.get());
        return all;
    }
};

Tables tablesOf(shell::Globals& g) {
    auto& a = g.workAreas();
    const auto t = [&](std::string_view alias) -> OpenTable& {
        return a.required(alias, "OEPost");
    };
    return {t(d::TmpOrder::kTable), t(d::Order::kTable),           t(d::OrdItem::kTable),
            t(d::AcctInfo::kTable), t(d::IvcMas::kTable),          t(d::IvcRecap::kTable),
            t(d::ARTrns::kTable),   t(d::ARRecap::kTable),         t(d::CashTrns::kTable),
            t(d::Ledger::kTable),   t(d::LdgrMstr::kTable),        t("co_ctrl"),
            t(d::Invt::kTable),     a.find(d::CommitWatch::kTable)};
}

// The stock log's work area for the stock step, in the order's folder. The first posting that
// needs the log makes it, inside its step, so that a posting that is not kept (failed, refused
// inside the step, killed) leaves no log behind. A work area on a log made in the step is
// closed again before the step ends, kept or not: after a rollback it would stand on a table
// that is no more. The next posting opens it again.
class StockLog {
public:
    StockLog(engine::WorkAreas& areas, const OpenTable& order) : m_areas(areas) {
        namespace W = d::CommitWatch;
        if (areas.find(W::kTable))
            return;
        const std::shared_ptr<engine::Store> folder = order.storePtr();
        // Noted before the table is created, since afterwards hasTable could not tell a new log
        // from an old one.
        m_made = !folder->hasTable(W::kTable);
        if (m_made)
            folder->createTable(W::definition());
        // Opening the log must not change which work area the caller has selected.
        engine::SelectionGuard selection(areas);
        areas.use(folder, W::kTable);
    }
    ~StockLog() {
        // A log that was there before the step stays open, and the next posting finds it by its
        // alias and leaves the constructor early.
        if (m_made)
            m_areas.close(d::CommitWatch::kTable);
    }
    StockLog(const StockLog&) = delete;
    StockLog& operator=(const StockLog&) = delete;

private:
    engine::WorkAreas& m_areas;
    bool m_made = false;
};

// What the posting shows and logs once it is committed.
struct Afterwards {
    std::vector<PostingNotice> notices;
    std::vector<std::string> zentuErr;
    engine::RecordValues header; // what the working header takes from the saved order
};

// The drawer the cash goes to: the one-time workstation id when one is chosen that is not
// this workstation's own (or a leading part of it).
std::string cashWorkstation(const shell::Globals& g) {
    // For a workstation WS12, a chosen WS1 is a leading part and the cash stays with WS12, while a
    // chosen WS20 sends it to WS20.
    const std::string_view chosen = engine::trim(g.gvOneTimeWsID);
    if (chosen.empty() || engine::startsWith(g.gvWsId, chosen))
        return g.gvWsId;
    return std::string(chosen);
}

CompanyCodes companyCodes(const OpenTable& c) {
    namespace C = d::CoCtrl;
    // The codes go into CompanyCodes by position, so their order here has to follow its members.
    return {trimmed(c, C::lc_advance), trimmed(c, C::lc_freight), trimmed(c, C::lc_waiver),
            trimmed(c, C::lc_tax),     trimmed(c, C::lc_chrg2),   trimmed(c, C::lc_cash),
            trimmed(c, C::lc_ar)};
}

// The ledger rows of an invoice posting, from the saved lines summed per code.
std::vector<LedgerRow> invoiceLedger(shell::Globals& g, Tables& t, const std::string& number,
                                     Money usedAdvance, Money netPayment, Afterwards& after) {
    namespace I = d::OrdItem;
    namespace C = d::CoCtrl;
    const OpenTable& o = t.order;
    LedgerRules rules;
    rules.lcRent = t.company.text(C::lc_rent);
    rules.lcSale = t.company.text(C::lc_sale);
    rules.rentMode = engine::startsWith(g.gvStartMode, "RENT");
    rules.dscnttotal = o.logical(Hdr::dscnttotal);
    // Any amount other than zero in usetdscnt counts as an override, which below decides how the
    // codes are brought to the cent.
    rules.discountOverride = !amountOf(o, Hdr::usetdscnt).isZero();
    rules.dscntsubs = o.logical(Hdr::dscntsubs);
    rules.flatRate = g.gvCoFlatRate;
    rules.precision = rules.dscnttotal ? 4 : 2;
    const Money discountShown =
        rules.dscnttotal ? amountOf(o, Hdr::orderdscnt) : amountOf(o, Hdr::itemdscnts);

    // Has to stand before PostInvt, so that the log's work area is there when stock is posted. It
    // ends with this function, which is still inside the caller's transaction.
    const StockLog log(g.workAreas(), t.order);
    InventoryPosting stock = PostInvt(g, number, g.gvWsDate, rules);
    // A reference into stock, so the discount and cent corrections below change the very sums the
    // ledger rows are made from.
    CodeTable& codes = stock.codes;
    after.notices.insert(after.notices.end(), stock.notices.begin(), stock.notices.end());
    // The ledger takes the discount the order charged, to the cent, not the lines' finer sum.
    if (rules.dscnttotal && !rules.discountOverride)
        codes.takeChargedDiscount(discountShown);
    else
        codes.balanceCents();

    InvoiceLedger invoice;
    invoice.usedAdvance = usedAdvance;
    invoice.discountShown = discountShown;
    // The charges go in whole, and discountShown carries the whole discount. The invoice in OEPost
    // does it the other way and takes from each charge its own share of the discount.
    invoice.freight = amountOf(o, Hdr::freight);
    invoice.waiver = amountOf(o, Hdr::waiverchrg);
    invoice.tax = amountOf(o, Hdr::misc_chrg1);
    invoice.chrg2 = amountOf(o, Hdr::misc_chrg2);
    invoice.netPayment = netPayment;
    // Read from the row the invoice and payment writes left current, so the balance already
    // reflects a payment posted along with the invoice.
    invoice.invoiceBalance = Money::read(t.ivcMas, d::IvcMas::balance);
    return invoiceLedgerRows(codes, invoice, rules, companyCodes(t.company), t.ldgrMstr);
}

} // namespace

PostOutcome OEPost(shell::Globals& g, std::string_view trantype, ui::WindowRegistry* windows) {
    // Callers pass one of these two words exactly. Where asserts are compiled out, any other word
    // would be handled as a payment.
    assert(trantype == "INVOICE" || trantype == "PAYMENT");
    const bool invoicing = trantype == "INVOICE";
    Tables t = tablesOf(g);
    // Has to live until the function returns: its destructor puts the workstation date back, on an
    // exception as well.
    PostingDate posting(g);
    const engine::Date date = posting.date();
    platform::UserDialogs& dialogs = g.dialogs();

    // ---- the checks ------------------------------------------------------------------------
    t.header.go(1);
    // The working header gives the order number and nothing else to the posting; the amounts come
    // from the saved order.
    const std::string number = trimmed(t.header, Hdr::ordernumbr);
    t.order.setOrder("ordernumbr");
    if (number.empty() || !t.order.seek(Value(number), engine::SeekMode::Exact)) {
        dialogs.ok("",
                   {"Order " + number + " is not in the order file.  Nothing has been posted."});
        posting.resetAfterRefusal();
        return PostOutcome::Refused;
    }
    // The record number leads back to this order later, whatever tag or position the steps in
    // between leave behind.
    const std::int64_t orderRecord = t.order.recno();
    if (cancelHold(t.order)) {
        dialogs.ok("Warning: incorrect setting detected!",
                   {"You are trying to post an order that has the CANCELLED box marked.",
                    "Edit the order to remove the mark in order to procede.", "Order NOT POSTED."});
        posting.resetAfterRefusal();
        return PostOutcome::Refused;
    }
    // Used by the check here and by the one after the transaction, so both refuse with the same
    // words and the same reset.
    const auto notInYet = [&] {
        dialogs.ok("", {"Order (" + number + ") is not IN yet.  Cannot Post until it's IN."});
        posting.resetAfterRefusal();
        return PostOutcome::Refused;
    };
    // A payment is accepted at any status. For an invoice this also stops a second posting, since
    // the first one sets the status to POSTED.
    if (invoicing && engine::upper(trimmed(t.order, Hdr::status)) != "IN")
        return notInYet();
    const std::string custnum = trimmed(t.order, Hdr::custnumbr);
    const auto customerMissing = [&] {
        dialogs.ok("", {"Customer " + custnum + " not found in PostCust"});
        posting.resetAfterRefusal();
        return PostOutcome::Refused;
    };
    t.customer.setOrder("cbacctnum");
    if (!t.customer.seek(Value(custnum), engine::SeekMode::Exact))
        return customerMissing();

    // ---- the writes, in one step over every file they touch --------------------------------
    Afterwards after;
    // A refusal met inside the step is told once it is rolled back: never while it is open.
    enum class Stop { None, NotIn, NoCustomer } stop = Stop::None;
    try {
        // Kept in a variable declared before the transaction: stores() passes on bare pointers,
        // and these shared pointers keep the booking files alive until the transaction has ended.
        const auto bookings = availability::bookingStores(g);
        engine::StepTransaction writes(t.stores(bookings));
        t.order.go(orderRecord); // read again: another posting may have come first
        const OpenTable& o = t.order;
        // The status seen before the transaction may be out of date by now, for instance when
        // another workstation has posted the same order in between.
        if (invoicing && engine::upper(trimmed(o, Hdr::status)) != "IN") {
            stop = Stop::NotIn;
        } else if (!t.customer.seek(Value(custnum), engine::SeekMode::Exact)) {
            stop = Stop::NoCustomer;
        } else {
            // Copied before the saved order is changed below, so the invoice, the due date and the
            // cash entry follow the payment type and terms the order had on arrival.
            const std::string billco = trimmed(o, Hdr::billco), ponumbr = o.text(Hdr::ponumbr),
                              cnum = trimmed(o, Hdr::cnum), salesman = trimmed(o, Hdr::salesman),
                              shipco = trimmed(o, Hdr::shipco), terms = trimmed(o, Hdr::terms),
                              storecd = trimmed(o, Hdr::storecd);
            // An order without a shipping date takes its clear date, and that is what the header
            // receives as shippeddt when an invoice is posted.
            const engine::Date shipDate =
                o.date(Hdr::shippeddt).isEmpty() ? o.date(Hdr::cleardt) : o.date(Hdr::shippeddt);
            std::string typepay = trimmed(o, Hdr::typepay);
            const std::string payBy = engine::upper(typepay);
            // Both spellings, in any case, shorten to CC: "Credit Card" and "CreditCard" alike.
            // Other payment types pass through unchanged.
            if (engine::startsWith(payBy, "CREDIT CAR") || engine::startsWith(payBy, "CREDITCARD"))
                typepay = "CC";
            const bool onTerms = engine::startsWith(engine::upper(typepay), "TERMS");
            const engine::Date duedt = d::Order::dueDate(typepay, terms, date);
            const Money tendered = Money::read(o, Hdr::payment),
                        change = Money::read(o, Hdr::change);
            // What stays in the drawer: 50.00 tendered with 12.50 change gives 37.50. More change
            // than tender makes it negative, which is a refund.
            const Money net = tendered - change;
            const Money ordtot = Money::read(o, Hdr::ordtot);
            const bool dscnttotal = o.logical(Hdr::dscnttotal);
            const Money taxdscnt = amountOf(o, Hdr::taxdscnt),
                        shipdscnt = amountOf(o, Hdr::shipdscnt),
                        dwdscnt = amountOf(o, Hdr::dwdscnt),
                        chrg2dscnt = amountOf(o, Hdr::chrg2dscnt);
            const Money discountShown =
                dscnttotal ? amountOf(o, Hdr::orderdscnt) : amountOf(o, Hdr::itemdscnts);
            // Read once, so the note and the cash entry carry the same time of day.
            const engine::DateTime now = g.clock().now();
            const std::string note = "Posted via app OEPost on " + mmddyyyy(now.date()) + " at " +
                                     hhmmss(now.secondsOfDay());
            // The posting date with the real time of day. With a one-time date its day differs
            // from the one in the note, which tells when the posting was actually run.
            const engine::DateTime cashStamp(date, now.secondsOfDay());

            // An open balance is owed on the customer's terms from now on.
            if (Money::read(o, Hdr::balance) > Money()) {
                // Changes the saved order alone; the local typepay and terms keep their earlier
                // values.
                t.order.replace({{Hdr::typepay, Value("TERMS")},
                                 {Hdr::terms, Value(t.customer.text(d::AcctInfo::terms))}});
                t.order.update();
            }

            Money usedAdvance;
            if (invoicing) {
                // The items' part of the discount only: what a discount override spilled onto
                // the charges is already taken off each charge.
                Money nontaxed = Money::read(o, Hdr::itemtotal) - Money::read(o, Hdr::taxedamt);
                // With itemtotal 100, taxedamt 60, orderdscnt 12 and 2 of that spread over the
                // charges, 12 - 2 = 10 comes off the untaxed 40 and leaves 30. Without an
                // order-wide discount nothing is taken off here.
                if (dscnttotal)
                    nontaxed -=
                        amountOf(o, Hdr::orderdscnt) - taxdscnt - shipdscnt - dwdscnt - chrg2dscnt;
                // The order total goes to the customer, the receivables recap and the receivables
                // transactions under the same code, so the three move by the same amount. The
                // payment below does likewise with "PY".
                PostCust(t.customer, custnum, "IN", ordtot, date);
                PostARR(t.arRecap, custnum, billco, number, "IN", ordtot, date, cnum);
                PostART(t.arTrns, custnum, number, date, ponumbr, duedt, "IN", ordtot, note);
                NewInvoice n;
                n.custnum = custnum;
                n.invcnum = number;
                n.nontaxed = nontaxed;
                n.taxed = Money::read(o, Hdr::taxedamt);
                // Tax, freight, waiver and the second charge are each entered less their own share
                // of the discount, which is why nontaxed leaves those shares out.
                n.tax = Money::read(o, Hdr::misc_chrg1) - taxdscnt;
                n.freight = Money::read(o, Hdr::freight) - shipdscnt;
                n.date = date;
                n.terms = terms;
                n.custpo = trimmed(o, Hdr::ponumbr);
                n.custnam = billco;
                n.salesper = salesman;
                n.duedt = duedt;
                n.margin = Money::read(o, Hdr::margin);
                n.waiver = Money::read(o, Hdr::waiverchrg) - dwdscnt;
                n.chrg2 = Money::read(o, Hdr::misc_chrg2) - chrg2dscnt;
                // The advance it reports as used is needed later for the ledger rows, so it is
                // carried out of this block.
                usedAdvance = PostNIvc(t.ivcMas, n);
                RecapRow r;
                r.invcnum = number;
                r.custnum = custnum;
                r.date = date;
                r.salesper = salesman;
                // The shares already taken off the charges are added back, so that they do not
                // lower the recap twice: a subtotal of 88 with shares of 2 is entered as 90.
                r.itemtot =
                    Money::read(o, Hdr::subtotal) + taxdscnt + shipdscnt + dwdscnt + chrg2dscnt;
                r.tax = n.tax;
                r.freight = n.freight;
                r.margin = n.margin;
                r.custnam = billco;
                r.invctype = " ";
                r.shipto = shipco;
                // The balance after the invoice but before any payment; a payment posted in the
                // same run writes its own recap row with the balance after it.
                r.cumbal = Money::read(t.ivcMas, d::IvcMas::balance);
                r.rentamt = amountOf(o, Hdr::rentamt);
                r.saleamt = amountOf(o, Hdr::saleamt);
                r.subrentamt = amountOf(o, Hdr::subrentamt);
                r.cateraccno = trimmed(o, Hdr::cateraccno);
                r.caterco = trimmed(o, Hdr::caterco);
                r.caterprcnt = amountOf(o, Hdr::caterprcnt);
                r.commamt = amountOf(o, Hdr::commamt);
                r.orderedby = trimmed(o, Hdr::orderedby);
                r.waiveramt = n.waiver;
                // The items' part of the discount, to match itemtot: a discount of 12 with shares
                // of 2 is entered as 10.
                r.dscntamt = discountShown - taxdscnt - shipdscnt - dwdscnt - chrg2dscnt;
                r.rentdscnt = amountOf(o, Hdr::rentdscnt);
                r.saledscnt = amountOf(o, Hdr::saledscnt);
                r.chrg2 = n.chrg2;
                r.taxcat = trimmed(o, Hdr::taxcat);
                r.taxrate = amountOf(o, Hdr::taxrate);
                r.storecd = storecd;
                PostIvcR(t.ivcRecap, r, t.company.logical(d::CoCtrl::taxcats));
            }

            // An invoice with nothing paid writes no payment rows. A payment posting comes through
            // here even when the net is zero.
            if (!invoicing || !net.isZero()) {
                // Payments are posted as negative amounts, so 37.50 received becomes -37.50, and
                // money given back becomes positive.
                const Money amount = -net;
                PostCust(t.customer, custnum, "PY", amount, date);
                PostARR(t.arRecap, custnum, billco, number, "PY", amount, date, cnum);
                PostART(t.arTrns, custnum, number, date, ponumbr, duedt, "PY", amount, note);
                t.ivcMas.setOrder("invcacct");
                std::string key = number;
                // The key under invcacct is the number filled with blanks to seven characters,
                // then the customer: 1234 is followed by three blanks before the customer number.
                key.resize(7, ' ');
                // A payment may come before its invoice. An invoice row without amounts is then
                // made first, so that PostIvc has a row to enter the payment in.
                if (!t.ivcMas.seek(Value(key + custnum), engine::SeekMode::Exact)) {
                    NewInvoice n;
                    n.custnum = custnum;
                    n.invcnum = number;
                    n.date = date;
                    n.custnam = billco;
                    n.salesper = salesman;
                    PostNIvc(t.ivcMas, n);
                }
                // A positive amount here means money going back to the customer. The notice
                // appears in devmode and waits in Afterwards, since no dialog may open during the
                // transaction.
                if (g.devmode && amount > Money()) {
                    platform::MessageBox refund;
                    refund.lines = {"PostIvc: Posting negative Invoice as refund."};
                    after.notices.push_back(refund);
                }
                InvoiceChange paid;
                paid.payment = amount;
                PostIvc(t.ivcMas, custnum, number, date, paid);
                RecapRow r;
                r.invcnum = number;
                r.custnum = custnum;
                r.date = date;
                r.salesper = salesman;
                r.payment = amount;
                r.custnam = billco;
                r.invctype = " ";
                r.shipto = shipco;
                // Read after PostIvc, so this row shows the balance with the payment taken in.
                r.cumbal = Money::read(t.ivcMas, d::IvcMas::balance);
                r.cateraccno = r.caterco = r.orderedby = " ";
                r.storecd = storecd;
                PostIvcR(t.ivcRecap, r, t.company.logical(d::CoCtrl::taxcats));
                // On terms no cash changes hands, so the drawer gets no entry. Tender and change
                // are passed separately, not as the net.
                if (!onTerms)
                    PostCash(t.cashTrns, cashStamp, cashWorkstation(g), typepay, custnum, number,
                             g.gvUserCd, tendered, change);
            }

            // The ledger, and the check of the invoice's rows on the fixed codes.
            const std::vector<LedgerRow> rows =
                invoicing ? invoiceLedger(g, t, number, usedAdvance, net, after)
                          : paymentLedgerRows(net, companyCodes(t.company));
            writeLedgerRows(t.ledger, rows, date, number, custnum);
            // A remaining difference does not stop the posting. It is noted with four decimals and
            // logged after the commit, so a posting that is rolled back logs nothing.
            if (const Money left = balanceFixedCodes(t.ledger, number); !left.isZero())
                after.zentuErr.push_back("Invoice " + number + " ledger out of balance by " +
                                         left.text(4) + ".");

            // The saved order: an invoice is POSTED; a posted payment becomes a prior payment,
            // so that it cannot be posted again.
            t.order.go(orderRecord);
            if (invoicing) {
                // These values are used twice: written to the saved order inside the transaction,
                // and to the working header once it is committed, so the two agree.
                after.header = {{std::string(Hdr::status), Value("POSTED")},
                                {std::string(Hdr::shippeddt), Value(shipDate)},
                                {std::string(Hdr::invoicedt), Value(date)}};
                if (g.gvStartMode == "STORE") {
                    after.header.emplace_back(std::string(Hdr::toshipdt), Value(date));
                    after.header.emplace_back(std::string(Hdr::instoredt), Value(date));
                }
            } else {
                // IvcMas keeps payments as negative sums, so the sign is turned: payments of 30
                // and 20 stand there as -50 and become a prior payment of 50.
                const Money prior = -Money::read(t.ivcMas, d::IvcMas::cumpaymnts);
                after.header = {{std::string(Hdr::payment), Value(0.0)},
                                {std::string(Hdr::change), Value(0.0)},
                                {std::string(Hdr::priorpmt), Value(prior.stored())}};
            }
            t.order.gather(after.header);
            t.order.update();
        }
        // After a refusal the commit is left out, and the writes are rolled back when the
        // transaction goes out of scope.
        if (stop == Stop::None)
            writes.commit();
    } catch (const engine::EngineError& e) {
        // The transaction has already ended when this handler runs, so the dialog holds no files
        // up. Neither reset is called here: the one-time date and workstation id stay chosen for
        // another attempt, while gvWsDate still goes back.
        dialogs.ok("", {"Order NOT POSTED!", e.message()});
        return PostOutcome::Failed;
    }
    if (stop == Stop::NotIn)
        return notInYet();
    if (stop == Stop::NoCustomer)
        return customerMissing();

    // ---- what is announced, once it is kept --------------------------------------------------
    t.header.go(1);
    // Written after the commit, so a posting that fails cannot leave the working order marked as
    // posted.
    t.header.gather(after.header);
    t.header.update();
    // The terms given to an order with a balance went into the saved order only: a later save
    // of the working order writes over them as before.
    t.order.go(orderRecord);
    orders::keepAsLoaded(g, t.order, {Hdr::typepay, Hdr::terms});
    // Shown now because a notice may wait for the user, and the transaction would have stayed open
    // for that long.
    for (const PostingNotice& notice : after.notices)
        showNotice(g, windows, notice);
    for (const std::string& message : after.zentuErr)
        orders::logZentuErr(g, message);
    // Comes last because it announces that the posting is done and clears the one-time workstation
    // id, which the cash entry needed.
    posting.resetAfterPosting();
    return PostOutcome::Posted;
}

} // namespace zentu::posting
