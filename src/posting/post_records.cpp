/*
 * Turns one posting event into field values and writes them through the work area each function is
 * handed. PostCust, PostNIvc and PostIvc change running sums inside a replaceLocked callback,
 * which reads the old figure from the record it is given and returns the new one. Amounts are
 * signed, and the sign is turned only where a column holds a positive figure. PostNIvc belongs
 * before PostIvc, because it leaves IvcMas on the row that PostIvc then checks and changes.
 * PostCust and PostNIvc also leave their table in the order they searched with.
 */
#include "posting/post_records.h"

#include "data/customers.h"
#include "data/posting.h"
#include "engine/text.h"

#include <string>

namespace zentu::posting {

namespace {

using engine::OpenTable;
using engine::RecordValues;
using engine::Value;

std::string name(std::string_view field) {
    return std::string(field);
}

// `text` in `width` characters, as a fixed-width key part holds it.
std::string padded(std::string_view text, std::size_t width) {
    // Longer text loses its tail and shorter text gains blanks: with width 7, "12345" becomes
    // "12345" and two blanks.
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// Only trailing blanks are ignored; leading blanks and the case of letters still count as
// differences.
bool sameText(const OpenTable& t, std::string_view field, std::string_view text) {
    return engine::trimRight(t.text(field)) == engine::trimRight(text);
}

// The customer's sales field of calendar month 1..12.
std::string_view monthSales(int month) {
    namespace A = data::AcctInfo;
    // The month must be 1 to 12, because the index is month - 1: March, 3, reads fields[2].
    constexpr std::string_view fields[] = {A::jan, A::feb, A::mar, A::apr, A::may, A::jun,
                                           A::jul, A::aug, A::sep, A::oct, A::nov, A::dec};
    return fields[month - 1];
}

// The event's amount, and the figures it adds to, as field values.
Value money(Money amount) {
    return Value(amount.stored());
}

} // namespace

bool PostCust(OpenTable& acctInfo, std::string_view custnum, std::string_view trancode,
              Money amount, engine::Date date) {
    namespace A = data::AcctInfo;
    acctInfo.setOrder("cbacctnum");
    if (!acctInfo.seek(Value(custnum), engine::SeekMode::Exact))
        return false;
    // A sale is the exact code IN, trailing blanks aside; with another code only the balance
    // moves. An IN of 50.00 on a balance of 100.00 gives 150.00 and adds 50.00 to three sales
    // fields, while a PY of -30.00 gives 70.00 and leaves sales alone.
    const bool invoice = engine::trimRight(trancode) == "IN";
    // The month comes from the posting date, so a redated invoice counts in the month it is posted
    // to.
    const std::string month(monthSales(date.month()));
    acctInfo.replaceLocked([&](const OpenTable& t) {
        RecordValues values = {
            {name(A::accntbalnc), money(Money::read(t, A::accntbalnc) + amount)}};
        if (invoice) {
            for (const std::string& field : {name(A::ptdsales), name(A::ytdsales), month})
                values.emplace_back(field, money(Money::read(t, field) + amount));
        }
        return values;
    });
    return true;
}

void PostARR(OpenTable& arRecap, std::string_view custnum, std::string_view custnam,
             std::string_view invcnum, std::string_view trancode, Money amount, engine::Date date,
             std::string_view chknum) {
    namespace R = data::ARRecap;
    RecordValues row = {
        {name(R::invoicenbr), Value(invcnum)}, {name(R::custnumbr), Value(custnum)},
        {name(R::trancode), Value(trancode)},  {name(R::trandt), Value(date)},
        {name(R::custname), Value(custnam)},   {name(R::chknum), Value(chknum)},
    };
    // Each code has its column; payments, discounts and credits are kept as positive figures.
    const std::string code = engine::upper(engine::trimRight(trancode));
    // The amount reaches the payment, discount and credit columns with its sign turned: a PY of
    // -25.00 is stored as 25.00 in payamt. An AD that is not zero goes to debit with its sign as
    // it is.
    if (code == "PY")
        row.emplace_back(name(R::payamt), money(-amount));
    else if (code == "DS")
        row.emplace_back(name(R::discount), money(-amount));
    else if (code == "CR")
        row.emplace_back(name(R::credit), money(-amount));
    else if (code == "DB" || (code == "AD" && !amount.isZero()))
        row.emplace_back(name(R::debit), money(amount));
    else if (code == "TX")
        row.emplace_back(name(R::tax), money(amount));
    else if (code == "BF" || code == "IN")
        row.emplace_back(name(R::invoiceamt), money(amount));
    // The row is appended even when no branch matched, as for an AD of zero or a code not named
    // above; it then has no amount column filled in.
    arRecap.append(row);
}

void PostART(OpenTable& arTrns, std::string_view custnum, std::string_view invcnum,
             engine::Date date, std::string_view refnum, engine::Date duedt,
             std::string_view trancode, Money amount, std::string_view notes) {
    namespace T = data::ARTrns;
    std::string reference(refnum);
    if (engine::startsWith(engine::upper(trancode), "P")) {
        // Fifteen blanks go in front and the last fifteen characters are kept, so "1234" becomes
        // eleven blanks and "1234", and a longer reference keeps its end.
        const std::string wide = std::string(15, ' ') + reference;
        reference = wide.substr(wide.size() - 15);
    }
    arTrns.append({
        {name(T::invoicenbr), Value(invcnum)},
        {name(T::custnumbr), Value(custnum)},
        {name(T::transdate), Value(date)},
        {name(T::referncnbr), Value(reference)},
        {name(T::duedate), Value(duedt)},
        {name(T::transamnt), money(amount)},
        {name(T::trancode), Value(trancode)},
        {name(T::note), Value(notes)},
    });
}

Money PostNIvc(OpenTable& ivcMas, const NewInvoice& n) {
    namespace I = data::IvcMas;
    // Waiver and charge 2 count in the invoice total and balance but have no sum field of their
    // own here, so the four cum fields can add up to less than invoicetot.
    const Money amount = n.nontaxed + n.taxed + n.tax + n.freight + n.waiver + n.chrg2;
    ivcMas.setOrder("invcacct");
    // The key is the invoice number in seven characters, then the customer in six: "0001234" and
    // "000056" give "0001234000056". Both parts need their full width, or the customer part would
    // start in the wrong column and an existing row would be missed.
    if (!ivcMas.seek(Value(padded(n.invcnum, 7) + padded(n.custnum, 6)), engine::SeekMode::Exact)) {
        ivcMas.append({
            {name(I::custnumbr), Value(n.custnum)},
            {name(I::invoicenbr), Value(n.invcnum)},
            {name(I::invoicedt), Value(n.date)},
            {name(I::terms), Value(n.terms)},
            {name(I::ponumbr), Value(n.custpo)},
            {name(I::billaddr1), Value(n.custnam)},
            {name(I::salesman), Value(n.salesper)},
            {name(I::duedt), Value(n.duedt)},
            {name(I::commission), money(n.commission)},
            {name(I::commispaid), money(Money())},
            {name(I::margin), money(n.margin)},
            {name(I::cumnontax), money(n.nontaxed)},
            {name(I::cumtaxable), money(n.taxed)},
            {name(I::cumtax), money(n.tax)},
            {name(I::cumship), money(n.freight)},
            {name(I::invoicetot), money(amount)},
            {name(I::balance), money(amount)},
        });
        // A row made just now cannot hold an advance, so the result is zero.
        return {};
    }
    Money advance;
    // The advance is noted before the sums change, as the returned balance already has the invoice
    // in it. With invoicetot 0.00, balance -40.00 and an amount of 100.00, the function returns
    // -40.00 and the row ends with invoicetot 100.00 and balance 60.00.
    ivcMas.replaceLocked([&](const OpenTable& t) {
        const Money invoicetot = Money::read(t, I::invoicetot);
        const Money balance = Money::read(t, I::balance);
        RecordValues values;
        // A row that holds only an advance payment becomes the invoice's row.
        if (invoicetot.isZero() && balance < Money())
            advance = balance;
        // A posting of zero amounts, made so that a payment has its row, leaves the dates alone;
        // the first posting with an amount sets them. Once invoicetot is not zero, later postings
        // only add to the sums.
        if (invoicetot.isZero() && !amount.isZero()) {
            values.emplace_back(name(I::invoicedt), Value(n.date));
            values.emplace_back(name(I::duedt), Value(n.duedt));
            // The due date comes from the invoice's terms: the row says which, when the
            // advance that made it had none.
            if (engine::isBlank(t.text(I::terms)))
                values.emplace_back(name(I::terms), Value(n.terms));
        }
        const auto plus = [&](std::string_view field, Money by) {
            values.emplace_back(name(field), money(Money::read(t, field) + by));
        };
        plus(I::cumnontax, n.nontaxed);
        plus(I::cumtaxable, n.taxed);
        plus(I::cumtax, n.tax);
        plus(I::cumship, n.freight);
        plus(I::invoicetot, amount);
        plus(I::balance, amount);
        return values;
    });
    return advance;
}

bool PostIvc(OpenTable& ivcMas, std::string_view custnum, std::string_view invcnum,
             engine::Date date, const InvoiceChange& c) {
    namespace I = data::IvcMas;
    // Nothing is searched for here: the pointer must already stand on the invoice's row. The check
    // comes before any write, so a pointer that has moved cannot put the amounts on another
    // invoice.
    if (ivcMas.eof() || !sameText(ivcMas, I::custnumbr, custnum) ||
        !sameText(ivcMas, I::invoicenbr, invcnum))
        return false;
    ivcMas.replaceLocked([&](const OpenTable& t) {
        RecordValues values;
        // Unlike the helper in PostNIvc, this one leaves out zero amounts, so fields the event
        // does not touch are not rewritten.
        const auto plus = [&](std::string_view field, Money by) {
            if (!by.isZero())
                values.emplace_back(name(field), money(Money::read(t, field) + by));
        };
        plus(I::cummiscdeb, c.debit);
        plus(I::cummisccrd, c.credit);
        plus(I::tax, c.tax);
        plus(I::cumship, c.freight);
        plus(I::cumpaymnts, c.payment);
        // The month's payment field counts what came in, as a positive figure.
        plus(I::monthpmt(date.month()), -c.payment);
        // Only tax, adjustment and freight alter what was invoiced; debit, credit, payment and
        // discount move the balance alone.
        plus(I::invoicetot, c.tax + c.adjustment + c.freight);
        // The parts are simply added, so credits, payments and discounts must arrive negative.
        // Parts that cancel out, such as a debit of 5.00 and a credit of -5.00, leave both balance
        // fields as they were although their own sums above have changed.
        const Money change =
            c.tax + c.adjustment + c.freight + c.debit + c.credit + c.payment + c.discount;
        if (!change.isZero()) {
            const Money balance = Money::read(t, I::balance);
            // newbalance takes in the payment and discount only, balance the whole change. From a
            // balance of 100.00, a payment of -30.00, a discount of -5.00 and a debit of 10.00
            // give newbalance 65.00 and balance 75.00.
            values.emplace_back(name(I::newbalance), money(balance + c.payment + c.discount));
            values.emplace_back(name(I::balance), money(balance + change));
        }
        return values;
    });
    return true;
}

void PostIvcR(OpenTable& ivcRecap, const RecapRow& r, bool taxCats) {
    namespace R = data::IvcRecap;
    // The payment is left out of the total and, being negative, lowers the balance when added: a
    // total of 110.00 and a payment of -50.00 leave 60.00.
    const Money total = r.itemtot + r.tax + r.freight + r.waiveramt + r.chrg2;
    RecordValues row = {
        {name(R::invoicenbr), Value(r.invcnum)},
        {name(R::custnumbr), Value(r.custnum)},
        {name(R::invoicedt), Value(r.date)},
        {name(R::salesman), Value(r.salesper)},
        {name(R::comission), money(r.commission)},
        {name(R::netsaleamt), money(r.itemtot)},
        {name(R::tax), money(r.tax)},
        {name(R::shipping), money(r.freight)},
        {name(R::total), money(total)},
        {name(R::payment), money(r.payment)},
        {name(R::balance), money(total + r.payment)},
        {name(R::margin), money(r.margin)},
        {name(R::billaddr1), Value(r.custnam)},
        {name(R::ivctype), Value(r.invctype)},
        {name(R::shipto), Value(r.shipto)},
        {name(R::cumbalance), money(r.cumbal)},
        {name(R::cateraccno), Value(r.cateraccno)},
        {name(R::caterco), Value(r.caterco)},
        {name(R::caterprcnt), money(r.caterprcnt)},
        {name(R::rentamt), money(r.rentamt)},
        {name(R::saleamt), money(r.saleamt)},
        {name(R::subrentamt), money(r.subrentamt)},
        {name(R::catercomm), money(r.commamt)},
        {name(R::orderedby), Value(r.orderedby)},
        {name(R::waiveramt), money(r.waiveramt)},
        {name(R::dscntamt), money(r.dscntamt)},
    };
    // The columns that start-up adds to an older table are written only where they exist.
    const auto optional = [&](std::string_view field, Value value) {
        if (ivcRecap.fieldIndex(field))
            row.emplace_back(name(field), std::move(value));
    };
    optional(R::miscchrg2, money(r.chrg2));
    optional(R::storecd, Value(r.storecd));
    // Two conditions apply to these columns: the taxCats switch must be on, and the table must
    // have the column, which the helper tests.
    if (taxCats) {
        optional(R::taxcat, Value(r.taxcat));
        optional(R::taxrate, money(r.taxrate));
    }
    // The rental discount column decides for the pair; the sale discount is still tested for its
    // own column by the helper.
    if (ivcRecap.fieldIndex(R::rentdscnt)) {
        optional(R::rentdscnt, money(r.rentdscnt));
        optional(R::saledscnt, money(r.saledscnt));
    }
    ivcRecap.append(row);
}

void PostCash(OpenTable& cashTrns, engine::DateTime stamp, std::string_view wsid,
              std::string_view typepay, std::string_view custnum, std::string_view invcnum,
              std::string_view userid, Money tendered, Money change) {
    namespace C = data::CashTrns;
    // Tendered and change go in as they were passed, each in its own field; neither is taken off
    // the other here.
    cashTrns.append({
        {name(C::userid), Value(userid)},
        {name(C::wsid), Value(wsid)},
        {name(C::invoicenbr), Value(invcnum)},
        {name(C::acctnum), Value(custnum)},
        {name(C::payment), money(tendered)},
        {name(C::typepay), Value(typepay)},
        {name(C::change), money(change)},
        {name(C::timestamp), Value(stamp)},
    });
}

} // namespace zentu::posting
