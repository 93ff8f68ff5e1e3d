// The arithmetic of the charge calculation (CalcChrg), on plain values: the working header's
// switches and amounts, its lines, the company's charge settings. calc_chrg.h reads those from
// the working order's tables, runs this, and writes the result back.
//
// Money is kept in doubles and rounded with engine::roundHalfAway at the points the business
// rounds; "less 0.0001, then round" is how summed discounts (and the waiver of newer orders)
// lose an exact half cent.
#pragma once

#include "platform/dialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace zentu::orders {

// One working line as the calculation reads it.
struct ChargeLine {
    double price1 = 0;   // unit price
    double priceext = 0; // extension
    double shipqnty = 0;
    double timeqty = 0;
    double discount = 0;   // percent
    double subcount = 0;   // units covered by a subrental
    double setuphrs = 0;   // setup hours per unit
    double weight = 0;     // per unit
    double itemcost = 0;   // unit cost
    std::string source;    // "SUB": always subrented
    std::string salescat;  // RENT or SALE
    std::string taxstatus; // Y or N
    std::string partnumbr;
    bool skipwaiver = false;
};

// The company's charge settings (Co-Ctrl).
struct ChargeCompany {
    std::string chrg1name;
    std::string chrg2name;
    double misc_chrg[7] = {0, 0, 0, 0, 0, 0, 0}; // index 1..6 as the company numbers them
    bool usechrg2 = false;
    bool chrg2bycus = false;
    bool set2change = false;
};

// The working header's switches and the values the calculation reads or keeps.
struct ChargeOrder {
    bool dscnttotal = false;
    bool dscntsubs = false;
    bool waiversubs = false;
    bool dscntwaive = false;
    bool taxrentals = false;
    bool taxcats = false;
    bool newwaivrnd = false;
    bool nochrg2 = false;
    bool taxondscnt = false;
    bool taxdeliver = false;
    bool taxwaiver = false;
    bool taxchrg2 = false;
    bool comonlystk = false;
    double waiveprcnt = 0;
    double usetdscnt = 0;
    double usetcomamt = 0;
    double caterprcnt = 0;
    std::string taxcat;
    double taxrate = 0;
    std::string shipvia;
    double freight = 0;
    double shipfrght = 0;
    double misc_chrg2 = 0;
    double payment = 0;
    std::string typepaycd;
    std::string typepay;
    double change = 0;  // as the last calculation left it
    double balance = 0; // as the last calculation left it
};

// Where a tax category may come from when the order has none yet.
struct TaxSource {
    std::string taxcat;
    double taxrate = 0;
};

struct ChargeContext {
    bool flatRate = false;      // gvCoFlatRate
    bool clientEdition = false; // gvNaltoAcct
    bool showPaymentMsg = false;
    std::string startMode;             // gvStartMode
    TaxSource customer;                // the working customer's category
    std::optional<TaxSource> delivery; // the working delivery record's, when it is open
    std::string customerTypepaycd;
    double priorPayments = 0;              // from the invoice master, found by the caller
    bool hasRentSaleDiscountFields = true; // the working header has rentdscnt and saledscnt
};

// What one calculation writes into the working header.
struct ChargeResult {
    std::string taxcat;
    double taxrate = 0;
    double rentamt = 0, saleamt = 0, subrentamt = 0, commamt = 0, shipmisc1 = 0;
    double nofeeamt = 0, feeonamt = 0;
    double itemtotal = 0, orderdscnt = 0, subtotal = 0, weight = 0, margin = 0;
    double waiverchrg = 0, dwdscnt = 0, itemdscnts = 0;
    bool writesCharge2 = false; // misc_chrg2 and chrg2name are written
    double misc_chrg2 = 0;
    std::string chrg2name;
    double rentdscnt = 0, saledscnt = 0;
    double freight = 0, shipdscnt = 0, chrg2dscnt = 0;
    double misc_chrg1 = 0;
    std::string chrg1name;
    bool retail = false;
    double taxedamt = 0, taxdscnt = 0;
    double ordtot = 0, priorpmt = 0, change = 0, balance = 0;
    // The calculation's working, entry by entry (each ends in a carriage return).
    std::string report;
};

// Runs the calculation. Shows the manual-freight note, the partial-payment note and asks the
// overpayment question through `dialogs`, as the business rules say.
ChargeResult calculateCharges(const ChargeOrder& order, const std::vector<ChargeLine>& lines,
                              const ChargeCompany& company, const ChargeContext& context,
                              platform::UserDialogs& dialogs);

} // namespace zentu::orders
