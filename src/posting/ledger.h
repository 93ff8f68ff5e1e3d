// The ledger side of a posting: the order's lines summed per ledger code (and balanced to the
// cent), the whole-order discount override spread over the codes and the charges, the Ledger
// rows of an invoice or a payment, and the balance check on the three fixed codes.
//
// Everything here counts in Money, so that the rows of an invoice sum to exactly what the
// invoice master and the receivable rows hold, however many lines and odd prices it has.
#pragma once

#include "engine/open_table.h"
#include "engine/value.h"
#include "posting/money.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentu::posting {

// The fields of a saved order line that the ledger reads.
struct LedgerLine {
    std::string ledgercode, salescat, source;
    Money orderqnty, shipqnty, subcount, price1, timeqty, discount, priceext; // discount: percent
};

// How the order and the company price and discount.
struct LedgerRules {
    std::string lcRent, lcSale;    // the company's codes for lines without a code of their own
    bool rentMode = false;         // the start mode begins with RENT
    bool dscnttotal = false;       // the order shows one total discount
    bool discountOverride = false; // the order has a discount override amount (usetdscnt)
    bool dscntsubs = false;        // subrented items are discounted too
    bool flatRate = false;         // the company prices items per event, not per time unit
    int precision = 2;             // 4 with one total discount
};

// The ledger code of a line: its own code, else the company's rent or sale code by its
// category, else by the start mode.
std::string lineLedgerCode(const LedgerLine& line, const LedgerRules& rules);

// The line's part of a total discount, formed from the exact field values and rounded once:
// price x quantity x percent (x time quantity unless flat rate). 0 with a discount override;
// a subrented line is left out unless subrentals are discounted, and only the quantity not
// covered by a subrental is discounted.
Money lineDiscount(const LedgerLine& line, const LedgerRules& rules);

struct LedgerCode {
    std::string lc;
    Money items, sales, discount; // items: the lines' order quantities
};

// The per-code table, in the order the codes first appear among the lines.
class CodeTable {
public:
    void add(const LedgerLine& line, const LedgerRules& rules);
    // Makes the entries' amounts, each rounded to the cent, add up to the rounded total: the
    // first entry short of (or over) its rounding is rounded the other way, until they agree.
    void balanceCents();
    // The order charged its one total discount as `charged`, to the cent: the entries together
    // give up exactly that, each in whole cents. The cents are balanced as above toward the
    // items' total less `charged`, and whatever still differs goes on the first entry.
    void takeChargedDiscount(Money charged);
    Money totalSales() const;
    Money totalDiscount() const;
    std::vector<LedgerCode>& entries() { return m_entries; }
    const std::vector<LedgerCode>& entries() const { return m_entries; }

private:
    void balanceCentsTo(Money total);
    std::vector<LedgerCode> m_entries;
};

// Takes what it can of `remaining` off `amount` (never below 0): all of it when the amount
// is larger, else the amount is used up and the rest still remains.
void takeDiscount(Money& amount, Money& remaining);

// The code of the first LdgrMstr row, in stored order, whose account name (trimmed, any case)
// begins `acctname`; a row with a blank name matches any. Empty when none does. The work
// area's record and order stay as they were.
std::string accountCode(engine::OpenTable& ldgrMstr, std::string_view acctname);

// The company's ledger codes for the rows that are not items.
struct CompanyCodes {
    std::string advance, freight, waiver, tax, chrg2, cash, ar;
};

struct LedgerRow {
    std::string lc;
    Money quantity, amount; // debits positive, credits negative
};

// What an invoice posting books besides its lines.
struct InvoiceLedger {
    Money usedAdvance;   // the advance found on the invoice row (negative), or 0
    Money discountShown; // the discount the order shows
    Money freight, waiver, tax, chrg2;
    Money netPayment;     // payment less change
    Money invoiceBalance; // the invoice row's balance after the posting
};

// The rows of an invoice posting: the advance used, one row per code (with a discount
// override spread first over the codes of the RENT and SALE accounts, then the other codes,
// then the charges), the charges, the cash and the receivable. `codes` is changed by the
// spreading.
std::vector<LedgerRow> invoiceLedgerRows(CodeTable& codes, const InvoiceLedger& invoice,
                                         const LedgerRules& rules, const CompanyCodes& company,
                                         engine::OpenTable& ldgrMstr);

// The pair of an advance payment: advance credited, cash debited (also for 0).
std::vector<LedgerRow> paymentLedgerRows(Money netPayment, const CompanyCodes& company);

// Appends the rows to Ledger.
void writeLedgerRows(engine::OpenTable& ledger, const std::vector<LedgerRow>& rows,
                     engine::Date date, std::string_view ivcnum, std::string_view acctnum);

// The balance check over every Ledger row of the invoice: when the credits of the codes other
// than 11500 and 12000 exceed those two codes' debits, the difference is taken off the first
// 30500 row (in code order) whose credit covers it. Returns what the invoice's rows still sum
// to afterwards (0 when they balance). Leaves Ledger in record order, at eof.
Money balanceFixedCodes(engine::OpenTable& ledger, std::string_view ivcnum);

} // namespace zentu::posting
