/*
 * Order lines are gathered into one CodeTable entry per ledger code, with sales held net of any
 * line discount and the discount kept beside them. Balancing then moves single cents between
 * entries, and invoiceLedgerRows turns the table into signed rows. It lowers the table's sales
 * while spreading an override, so a second call on the same table would take the discount twice.
 * writeLedgerRows appends the rows, and balanceFixedCodes reads them back by invoice number, so it
 * sees only what was appended before it runs.
 */
#include "posting/ledger.h"

#include "data/posting.h"
#include "engine/text.h"

#include <algorithm>
#include <optional>

namespace zentu::posting {

namespace {

using engine::OpenTable;
using engine::Value;

// The codes of the balance check: two debit accounts and the account that absorbs a
// difference.
constexpr std::string_view kDebitCodes[] = {"11500", "12000"};
constexpr std::string_view kAbsorbingCode = "30500";

std::string upperTrimmed(std::string_view text) {
    return engine::upper(engine::trim(text));
}

// Cuts or fills to the exact width, so that the result can be compared with untrimmed field text.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// Takes the discount left off the first entry whose code begins with the code of the account
// named `acctname` (when its amount is not negative), and returns that code.
std::optional<std::string> reduceAccount(CodeTable& codes, engine::OpenTable& ldgrMstr,
                                         std::string_view acctname, Money& remaining) {
    const std::string code = accountCode(ldgrMstr, acctname);
    // An empty code is a prefix of every code and would make the first entry match, so it ends the
    // search here.
    if (code.empty())
        return std::nullopt;
    for (LedgerCode& entry : codes.entries()) {
        if (!engine::startsWith(entry.lc, code))
            continue;
        // A negative amount takes no discount, yet its code is still returned, and the caller's
        // general pass leaves that code out.
        if (entry.sales >= Money())
            takeDiscount(entry.sales, remaining);
        break;
    }
    return code;
}

} // namespace

std::string lineLedgerCode(const LedgerLine& line, const LedgerRules& rules) {
    if (!engine::isBlank(line.ledgercode))
        return upperTrimmed(line.ledgercode);
    const bool rented = engine::isBlank(line.salescat)
                            ? rules.rentMode
                            : engine::startsWith(upperTrimmed(line.salescat), "RENT");
    return std::string(engine::trim(rented ? rules.lcRent : rules.lcSale));
}

// Example: price 12.50, quantity 3 and 10 percent give 125000 x 30000 x 100000 over 10^10, which
// is 37500 units or 3.75. The product of three or four scaled factors can outgrow 64 bits, hence
// the 128-bit integers and the single rounding at the end.
Money lineDiscount(const LedgerLine& line, const LedgerRules& rules) {
    // An override yields 0 here because invoiceLedgerRows spreads it over the finished table;
    // taking it per line as well would count it twice.
    if (!rules.dscnttotal || rules.discountOverride)
        return {};
    Money quantity = line.shipqnty;
    int decimals = rules.precision;
    if (!rules.dscntsubs) {
        if (engine::startsWith(upperTrimmed(line.source), "SUB"))
            return {};
        if (!line.subcount.isZero()) {
            quantity = line.shipqnty - line.subcount;
            decimals = 2;
        }
    }
    // price x quantity x percent / 100 (x time quantity): each factor in ten-thousandths.
    __int128 numerator =
        static_cast<__int128>(line.price1.units()) * quantity.units() * line.discount.units();
    __int128 denominator = static_cast<__int128>(Money::kScale) * Money::kScale * 100;
    if (!rules.flatRate) {
        numerator *= line.timeqty.units();
        denominator *= Money::kScale;
    }
    return roundQuotient(numerator, denominator, decimals);
}

void CodeTable::add(const LedgerLine& line, const LedgerRules& rules) {
    const std::string code = lineLedgerCode(line, rules);
    auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const LedgerCode& e) { return e.lc == code; });
    if (entry == m_entries.end())
        entry = m_entries.insert(m_entries.end(), LedgerCode{code, {}, {}, {}});
    entry->items += line.orderqnty;
    if (rules.dscnttotal) {
        const Money discount = lineDiscount(line, rules);
        // Sales plus discount still equal the line's full price, and takeChargedDiscount relies on
        // this to recover the undiscounted total.
        entry->sales += line.priceext - discount;
        entry->discount += discount;
    } else {
        entry->sales += line.priceext;
    }
}

// Example: three entries of 0.3333 total 0.9999, rounded 1.00, but their roundings add up to 0.99.
// The first entry becomes 0.34 and the sum agrees.
void CodeTable::balanceCents() {
    balanceCentsTo(totalSales().rounded(2));
}

// The total is the undiscounted sum less the charge, so the discounts worked out per line give way
// to the one charged. Example: net sales of 10.00 and 5.00 with discounts 1.00 and 0.50, charged
// 1.52, must come to 14.98. No entry has a fraction to round the other way, so the first one drops
// to 9.98.
void CodeTable::takeChargedDiscount(Money charged) {
    const Money total = totalSales() + totalDiscount() - charged;
    balanceCentsTo(total);
    Money cents;
    for (LedgerCode& e : m_entries) {
        e.sales = e.sales.rounded(2);
        cents += e.sales;
    }
    if (!m_entries.empty())
        m_entries.front().sales += total - cents;
}

void CodeTable::balanceCentsTo(Money total) {
    for (;;) {
        Money rounded;
        for (const LedgerCode& e : m_entries)
            rounded += e.sales.rounded(2);
        if (rounded == total)
            return;
        // Each pass moves one entry by one cent and leaves it in whole cents, so there are at most
        // as many passes as entries.
        const bool up = total > rounded;
        // An entry rounded the other way holds whole cents, so it is never taken again.
        auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const LedgerCode& e) {
            return up ? e.sales > e.sales.rounded(2) : e.sales < e.sales.rounded(2);
        });
        // No fraction is left on the needed side; the remaining difference stays for the caller to
        // deal with.
        if (entry == m_entries.end())
            return;
        // Half a cent is enough to tip the rounding: 0.3333 rounds to 0.33, but 0.3383 rounds to
        // 0.34.
        const Money halfCent = Money::fromUnits(50);
        entry->sales = (up ? entry->sales + halfCent : entry->sales - halfCent).rounded(2);
    }
}

Money CodeTable::totalSales() const {
    Money sum;
    for (const LedgerCode& e : m_entries)
        sum += e.sales;
    return sum;
}

Money CodeTable::totalDiscount() const {
    Money sum;
    for (const LedgerCode& e : m_entries)
        sum += e.discount;
    return sum;
}

// Example: 50 taken off 80 leaves 30 and nothing remaining; 50 taken off 30 leaves 0 and 20
// remaining. The amount must not be negative: it would be raised to 0 and the remainder would
// grow, so callers test the sign first.
void takeDiscount(Money& amount, Money& remaining) {
    const Money old = amount;
    amount = std::max(Money(), amount - remaining);
    if (amount > Money())
        remaining = Money();
    else
        remaining -= old;
}

std::string accountCode(OpenTable& ldgrMstr, std::string_view acctname) {
    namespace L = data::LdgrMstr;
    // Order, eof state and record number are noted before the scan moves the work area, and put
    // back on every path out.
    const std::string order = ldgrMstr.order();
    const bool atEnd = ldgrMstr.eof();
    const std::int64_t here = ldgrMstr.recno();
    const std::string wanted = upperTrimmed(acctname);
    std::string code;
    ldgrMstr.setOrder("");
    for (ldgrMstr.goTop(); !ldgrMstr.eof(); ldgrMstr.skip()) {
        // The row's name must be a prefix of the wanted name, not the reverse: a row named RENTAL
        // does not match RENT.
        if (engine::startsWith(wanted, upperTrimmed(ldgrMstr.text(L::acctname)))) {
            code = std::string(engine::trim(ldgrMstr.text(L::lc)));
            break;
        }
    }
    ldgrMstr.setOrder(order);
    // Eof is not a record to go back to by number, so it is reached by stepping past the last one.
    if (atEnd) {
        ldgrMstr.goBottom();
        if (!ldgrMstr.eof())
            ldgrMstr.skip();
    } else {
        ldgrMstr.go(here);
    }
    return code;
}

// Example: an override of 100 meets a rental code of 60, a sale code of 30 and freight of 25. The
// codes fall to 0, freight takes the last 10 and is booked as -15, and waiver and tax stay whole.
std::vector<LedgerRow> invoiceLedgerRows(CodeTable& codes, const InvoiceLedger& invoice,
                                         const LedgerRules& rules, const CompanyCodes& company,
                                         OpenTable& ldgrMstr) {
    const Money one = Money::fromStored(1);
    std::vector<LedgerRow> rows;
    if (!invoice.usedAdvance.isZero())
        rows.push_back({company.advance, one, -invoice.usedAdvance});

    // The discount override goes first to the rental and sale accounts' codes.
    Money remaining;
    std::optional<std::string> rentlc, salelc;
    if (rules.dscnttotal && rules.discountOverride) {
        remaining = invoice.discountShown;
        if (remaining > Money())
            rentlc = reduceAccount(codes, ldgrMstr, "RENT", remaining);
        if (remaining > Money())
            salelc = reduceAccount(codes, ldgrMstr, "SALE", remaining);
    }
    for (LedgerCode& entry : codes.entries()) {
        // An unset code compares unequal to every entry, so a missing RENT or SALE account
        // excludes nothing here.
        if (entry.lc != rentlc && entry.lc != salelc && entry.sales > Money() &&
            remaining > Money())
            takeDiscount(entry.sales, remaining);
        rows.push_back({entry.lc, entry.items, -entry.sales.rounded(rules.precision)});
    }
    // Then to the charges; what is left after them is not booked.
    const std::pair<const std::string&, Money> charges[] = {{company.freight, invoice.freight},
                                                            {company.waiver, invoice.waiver},
                                                            {company.tax, invoice.tax},
                                                            {company.chrg2, invoice.chrg2}};
    // Each pair is copied, so the discount changes the local charge and leaves the invoice as it
    // was. A charge used up entirely still gets a row, of amount 0.
    for (auto [code, charge] : charges) {
        if (charge.isZero())
            continue;
        if (charge > Money() && remaining > Money())
            takeDiscount(charge, remaining);
        rows.push_back({code, one, -charge});
    }
    if (!invoice.netPayment.isZero())
        rows.push_back({company.cash, one, invoice.netPayment});
    if (!invoice.invoiceBalance.isZero())
        rows.push_back({company.ar, one, invoice.invoiceBalance});
    return rows;
}

std::vector<LedgerRow> paymentLedgerRows(Money netPayment, const CompanyCodes& company) {
    const Money one = Money::fromStored(1);
    return {{company.advance, one, -netPayment}, {company.cash, one, netPayment}};
}

void writeLedgerRows(OpenTable& ledger, const std::vector<LedgerRow>& rows, engine::Date date,
                     std::string_view ivcnum, std::string_view acctnum) {
    namespace L = data::Ledger;
    for (const LedgerRow& row : rows)
        ledger.append({{std::string(L::lc), Value(row.lc)},
                       {std::string(L::quantity), Value(row.quantity.stored())},
                       {std::string(L::amount), Value(row.amount.stored())},
                       {std::string(L::trandt), Value(date)},
                       {std::string(L::ivcnum), Value(ivcnum)},
                       {std::string(L::acctnum), Value(acctnum)}});
}

Money balanceFixedCodes(OpenTable& ledger, std::string_view ivcnum) {
    namespace L = data::Ledger;
    const std::string invoice = padded(ivcnum, 7);
    const auto isDebitCode = [](std::string_view lc) {
        return std::find(std::begin(kDebitCodes), std::end(kDebitCodes), lc) !=
               std::end(kDebitCodes);
    };
    struct Row {
        std::int64_t recno;
        std::string lc;
        Money amount;
    };
    std::vector<Row> rows; // in code order
    ledger.setOrder("ivclc");
    for (bool found = ledger.seek(Value(invoice)); found && !ledger.eof(); ledger.skip()) {
        // The index keeps an invoice's rows together, so the first other number ends them.
        if (ledger.text(L::ivcnum) != invoice)
            break;
        rows.push_back({ledger.recno(), std::string(engine::trim(ledger.text(L::lc))),
                        Money::read(ledger, L::amount)});
    }
    Money credits, debits;
    // Credits are stored negative and are subtracted to give a positive sum; a positive amount on
    // another code, such as cash, lowers it.
    for (const Row& r : rows) {
        if (isDebitCode(r.lc))
            debits += r.amount;
        else
            credits -= r.amount;
    }
    Money sum = debits - credits;
    if (credits > debits) {
        const Money difference = credits - debits;
        // Example: a debit of 100 against credits of 70 and 40 differs by 10, so a 30500 row of
        // -40 becomes -30. A row with a smaller credit is passed over, as it would turn into a
        // debit. If none qualifies, nothing is written and the negative sum is returned.
        const auto absorbing = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
            return r.lc == kAbsorbingCode && -r.amount >= difference;
        });
        if (absorbing != rows.end()) {
            ledger.go(absorbing->recno);
            ledger.replaceLocked([&](const OpenTable& t) {
                // The amount is read again from the record handed in, so the difference is added
                // to what it holds at that moment.
                const Money amount = Money::read(t, L::amount) + difference;
                return engine::RecordValues{{std::string(L::amount), Value(amount.stored())}};
            });
            sum += difference;
        }
    }
    ledger.setOrder("");
    ledger.goBottom();
    if (!ledger.eof())
        ledger.skip();
    return sum;
}

} // namespace zentu::posting
