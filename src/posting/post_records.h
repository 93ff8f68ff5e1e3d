// The record writers of one posting event: the customer's figures (PostCust), the receivable
// recap and transaction rows (PostARR, PostART), the invoice master row (PostNIvc, PostIvc),
// the invoice recap row (PostIvcR) and the drawer's cash row (PostCash).
//
// A posting event has a code (IN for an invoice, PY for a payment) and a signed amount: the
// order total for IN, the negative net payment for PY. Each writer writes one table through
// the work area it is given, at once; OEPost runs them all inside one step transaction, so
// that a posting is kept whole or not at all.
//
// Running sums (the customer's balance and sales, the invoice master's sums) are changed with
// replaceLocked: the figure is read again under the record's lock, never taken from what the
// work area read before, so a posting elsewhere in between is not overwritten.
#pragma once

#include "engine/open_table.h"
#include "engine/value.h"
#include "posting/money.h"

#include <string>
#include <string_view>

namespace zentu::posting {

// Adds the event to the customer's figures in AcctInfo (tag cbacctnum): the balance always;
// for IN also the period's, year's and the posting month's sales. False, with nothing changed
// and the pointer at eof, when the customer is not there.
bool PostCust(engine::OpenTable& acctInfo, std::string_view custnum, std::string_view trancode,
              Money amount, engine::Date date);

// Appends the event's ARRecap row; the amount goes to the column of its code (payments,
// discounts and credits as positive figures).
void PostARR(engine::OpenTable& arRecap, std::string_view custnum, std::string_view custnam,
             std::string_view invcnum, std::string_view trancode, Money amount, engine::Date date,
             std::string_view chknum);

// Appends the event's ARTrns row. A code beginning with P carries the reference right-aligned
// in 15 characters, as the receivables program lists payments.
void PostART(engine::OpenTable& arTrns, std::string_view custnum, std::string_view invcnum,
             engine::Date date, std::string_view refnum, engine::Date duedt,
             std::string_view trancode, Money amount, std::string_view notes);

// The invoice amounts of an invoice posting (or zeros, for the row a payment needs).
struct NewInvoice {
    std::string custnum, invcnum;
    Money nontaxed, taxed, tax, freight;
    engine::Date date;
    std::string terms, custpo, custnam, salesper;
    engine::Date duedt;
    Money commission, margin, waiver, chrg2;
};

// Finds the IvcMas row of the invoice and customer (tag invcacct) or appends it, and adds the
// invoice amounts to its sums. A row holding only an advance (no invoice total, a negative
// balance) gets the posting and due dates once invoice amounts arrive, and the terms those
// dates come from when it has none; its PO number, names, commission and margin (and terms
// it has) stay as the first posting wrote them. Leaves IvcMas on that
// row in invcacct order. Returns the advance found on it (negative), or 0.
Money PostNIvc(engine::OpenTable& ivcMas, const NewInvoice& invoice);

// What a later event adds to an invoice master row.
struct InvoiceChange {
    Money tax, debit, credit, payment, freight, adjustment, discount;
};

// Adds `change` to the current IvcMas row, which must be the row of `custnum` and `invcnum`:
// the sums, the payments (negative) and the posting month's payment field (positive), the
// invoice total and the balance. False, with nothing changed, when IvcMas stands elsewhere.
bool PostIvc(engine::OpenTable& ivcMas, std::string_view custnum, std::string_view invcnum,
             engine::Date date, const InvoiceChange& change);

// One IvcRecap row.
struct RecapRow {
    std::string invcnum, custnum;
    engine::Date date;
    std::string salesper;
    Money commission, itemtot, tax, freight, payment, margin;
    std::string custnam, invctype, shipto;
    Money cumbal, rentamt, saleamt, subrentamt;
    std::string cateraccno, caterco;
    Money caterprcnt, commamt;
    std::string orderedby;
    Money waiveramt, dscntamt, rentdscnt, saledscnt, chrg2;
    std::string taxcat;
    Money taxrate;
    std::string storecd;
};

// Appends the IvcRecap row, its total the items, tax, delivery, waiver and charge 2 and its
// balance that total plus the payment. The tax category and rate are written only with the
// company's tax categories on; the rental and sale discounts only when the table has them.
void PostIvcR(engine::OpenTable& ivcRecap, const RecapRow& row, bool taxCats);

// Appends the drawer's CashTrns row of a payment: the amount tendered and the change.
void PostCash(engine::OpenTable& cashTrns, engine::DateTime stamp, std::string_view wsid,
              std::string_view typepay, std::string_view custnum, std::string_view invcnum,
              std::string_view userid, Money tendered, Money change);

} // namespace zentu::posting
