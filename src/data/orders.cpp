/*
 * Builds the layouts of the order tables, their fields and index tags, and lists them with a
 * pointer to the function that builds each. The working tables are derived, not spelled out: the
 * working header starts from the saved header, the working lines from the saved lines and the
 * viewed lines from the working lines, so a field added to a saved table reaches its copies too.
 * Beside the layouts stand small helpers that turn a number into a field name, work out a due date
 * and choose the filter of the held tag. Nothing here opens a table or keeps state between calls.
 */
#include "data/orders.h"

#include "data/customers.h"
#include "data/definition_helpers.h"
#include "engine/text.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::dateTimeField;
using engine::logicalField;
using engine::memoField;
using engine::numField;
using engine::TableDef;
using engine::TagDef;

namespace Order {

// With n = 3 this gives "placer3", which must be the name of a field listed in definition(). The
// range is checked by assert alone, so a build with NDEBUG lets n = 6 through and returns a name
// that no field has.
std::string placer(int n) {
    assert(n >= 1 && n <= 5);
    return numbered("placer", n);
}
// Slot n belongs with placer(n): the same n names the user and the time of one save, so a step
// that moves the recent saves along must move both.
std::string lastentry(int n) {
    assert(n >= 1 && n <= 5);
    return numbered("lastentry", n);
}
// The six hold helpers share kHolds as their upper bound, and with the same n they address the
// reason, tick, time, user and loaded state of a single hold box. Raising kHolds also needs a
// further field in each of the six groups in definition().
std::string whyhold(int n) {
    assert(n >= 1 && n <= kHolds);
    return numbered("whyhold", n);
}
std::string orderhold(int n) {
    assert(n >= 1 && n <= kHolds);
    return numbered("orderhold", n);
}
std::string ordholdtm(int n) {
    assert(n >= 1 && n <= kHolds);
    // The number stands inside this name, not at its end: n = 2 gives "ordhold2tm". That is why
    // the ending goes to numbered() as a third argument.
    return numbered("ordhold", n, "tm");
}
std::string statsetby(int n) {
    assert(n >= 1 && n <= kHolds);
    return numbered("statsetby", n);
}
std::string orighold(int n) {
    assert(n >= 1 && n <= kHolds);
    return numbered("orighold", n);
}
// Pairs with statsetby(n) as orighold(n) pairs with orderhold(n). The two fields of a pair have
// the same type and width, so the loaded state can be copied and compared without conversion.
std::string origstby(int n) {
    assert(n >= 1 && n <= kHolds);
    return numbered("origstby", n);
}
// Only the first run of digits in the terms counts: "NET 45 DAYS" gives 45 days, and "2/10 NET 30"
// gives 2. There is no failure result; a pay-by that does not match and terms without a number
// both lead to the date passed in.
engine::Date dueDate(std::string_view typepay, std::string_view terms, engine::Date from) {
    // Trimming and upper-casing let "  Terms" match. The test looks at the beginning only, so a
    // longer text such as "TERMS ACCOUNT" passes too, while "NET TERMS" does not.
    if (!engine::startsWith(engine::upper(engine::trimLeft(typepay)), "TERMS")) {
        return from;
    }
    // This is npos when the terms hold no digit, or are empty. The loop tests for that before it
    // reads a character, and days then stays 0.
    const std::size_t first = terms.find_first_of("0123456789");
    std::int64_t days = 0;
    // Stops at the end of the text or at the first character that is not a digit. The cast is
    // needed because std::isdigit is undefined for negative values other than EOF, and a plain
    // char outside ASCII can be negative.
    for (std::size_t i = first; first != std::string_view::npos && i < terms.size() &&
                                std::isdigit(static_cast<unsigned char>(terms[i]));
         ++i) {
        // Moves the earlier digits up one decimal place before adding the new one: "45" takes days
        // from 0 to 4 and then to 45.
        days = days * 10 + (terms[i] - '0');
    }
    // Adding to the day number counts calendar days, so month ends need no handling: 31 January
    // plus 30 days is 2 March in a year without a leap day.
    return engine::Date::fromDayNumber(from.dayNumber() + days);
}

// Charge n of the order has its counterpart for the shipped part in shipmisc(n), so the two
// helpers must keep the same range, and definition() must list five fields for each.
std::string misc_chrg(int n) {
    assert(n >= 1 && n <= 5);
    return numbered("misc_chrg", n);
}
std::string shipmisc(int n) {
    assert(n >= 1 && n <= 5);
    return numbered("shipmisc", n);
}

// definition() asks this while it builds the held filter, so the answer becomes part of the tag.
// Code that reads the held tag can ask the same function whether cleared orders may turn up in it.
bool heldIgnoresCleared(const CatalogContext& context) {
    // Both tests must pass. They look at the beginning of upper-cased text, so letter case and
    // whatever follows do not matter, but nothing is trimmed here and a leading blank makes a test
    // fail. An empty company or city gives false, and with it the common filter.
    return engine::startsWith(engine::upper(context.company), "KYT PARTY") &&
           engine::startsWith(engine::upper(context.city), "DUNMERE");
}

// The context changes one thing, the filter of the held tag; the fields and the other tags are the
// same for each caller. TmpOrder::definition() takes its fields from here, so a changed name, type
// or width changes the working header as well.
TableDef definition(const CatalogContext& context) {
    TableDef def{str(kTable), {}, {}};
    // The numbered groups must match the ranges of the helpers above: five placers, five save
    // times, six of each hold field and five of each charge. A helper would otherwise return a
    // name that is not in the table. The card number, name and expiry, and those of the deposit,
    // are 120 wide because they hold the protected form: an expiry of eight plain characters needs
    // the room of its protected text, not of the date.
    def.fields = {charField(str(ordernumbr), 7),
                  charField(str(custnumbr), 6),
                  charField(str(status), 10),
                  numField(str(ordversion), 3, 0),
                  dateField(str(orderdt)),
                  charField(str(origplacer), 15),
                  dateTimeField(str(origentry)),
                  charField(str(placer1), 15),
                  charField(str(placer2), 15),
                  charField(str(placer3), 15),
                  charField(str(placer4), 15),
                  charField(str(placer5), 15),
                  dateTimeField(str(lastentry1)),
                  dateTimeField(str(lastentry2)),
                  dateTimeField(str(lastentry3)),
                  dateTimeField(str(lastentry4)),
                  dateTimeField(str(lastentry5)),
                  dateField(str(logdate)),
                  charField(str(storecd), 5),
                  logicalField(str(transfer)),
                  logicalField(str(xfrmade)),
                  charField(str(salesman), 3),
                  charField(str(source), 10),
                  charField(str(ponumbr), 20),
                  charField(str(orderedby), 25),
                  charField(str(confirmer), 25),
                  logicalField(str(confirmed)),
                  logicalField(str(longterm)),
                  charField(str(acctcat), 10),
                  memoField(str(intmemo)),
                  memoField(str(extmemo)),
                  dateField(str(toshipdt)),
                  dateField(str(instoredt)),
                  charField(str(sttm), 10),
                  charField(str(entm), 10),
                  dateField(str(estdt)),
                  dateField(str(eendt)),
                  dateTimeField(str(eventst)),
                  dateTimeField(str(eventen)),
                  charField(str(dlvrytm), 10),
                  charField(str(pickuptm), 10),
                  charField(str(eventname), 40),
                  charField(str(eventtype), 10),
                  charField(str(eventdesc), 50),
                  charField(str(honoree), 40),
                  charField(str(area), 20),
                  numField(str(age), 3, 0),
                  dateField(str(followupdt)),
                  dateField(str(pickdt)),
                  dateField(str(weardt)),
                  dateField(str(shippeddt)),
                  dateField(str(invoicedt)),
                  dateField(str(duedate)),
                  charField(str(jobnbr), 10),
                  charField(str(refno), 15),
                  charField(str(ticktype), 10),
                  charField(str(driverout), 15),
                  charField(str(driverin), 15),
                  charField(str(invoicenbr), 7),
                  charField(str(batchnum), 3),
                  charField(str(pick), 1),
                  charField(str(cleared), 1),
                  dateField(str(cleardt)),
                  dateTimeField(str(cleartm)),
                  charField(str(whyhold1), 30),
                  charField(str(whyhold2), 30),
                  charField(str(whyhold3), 30),
                  charField(str(whyhold4), 30),
                  charField(str(whyhold5), 30),
                  charField(str(whyhold6), 30),
                  logicalField(str(orderhold1)),
                  logicalField(str(orderhold2)),
                  logicalField(str(orderhold3)),
                  logicalField(str(orderhold4)),
                  logicalField(str(orderhold5)),
                  logicalField(str(orderhold6)),
                  dateTimeField(str(ordhold1tm)),
                  dateTimeField(str(ordhold2tm)),
                  dateTimeField(str(ordhold3tm)),
                  dateTimeField(str(ordhold4tm)),
                  dateTimeField(str(ordhold5tm)),
                  dateTimeField(str(ordhold6tm)),
                  charField(str(statsetby1), 3),
                  charField(str(statsetby2), 3),
                  charField(str(statsetby3), 3),
                  charField(str(statsetby4), 3),
                  charField(str(statsetby5), 3),
                  charField(str(statsetby6), 3),
                  logicalField(str(orighold1)),
                  logicalField(str(orighold2)),
                  logicalField(str(orighold3)),
                  logicalField(str(orighold4)),
                  logicalField(str(orighold5)),
                  logicalField(str(orighold6)),
                  charField(str(origstby1), 3),
                  charField(str(origstby2), 3),
                  charField(str(origstby3), 3),
                  charField(str(origstby4), 3),
                  charField(str(origstby5), 3),
                  charField(str(origstby6), 3),
                  charField(str(billco), 35),
                  charField(str(billaddr1), 30),
                  charField(str(billaddr2), 30),
                  charField(str(billcity), 20),
                  charField(str(billstate), 2),
                  charField(str(billzip), 10),
                  charField(str(billphone), 14),
                  charField(str(billext), 5),
                  charField(str(billphone2), 14),
                  charField(str(billext2), 5),
                  charField(str(billfax), 14),
                  charField(str(billdear), 10),
                  charField(str(billfn), 15),
                  charField(str(billmi), 1),
                  charField(str(billln), 30),
                  charField(str(billemail), 200),
                  charField(str(mappage), 10),
                  charField(str(crossroad), 25),
                  memoField(str(billintmem)),
                  memoField(str(billextmem)),
                  charField(str(shiptonum), 6),
                  logicalField(str(comvenue)),
                  charField(str(shipco), 35),
                  charField(str(shipaddr1), 30),
                  charField(str(shipaddr2), 30),
                  charField(str(shipcity), 20),
                  charField(str(shipstate), 2),
                  charField(str(shipzip), 10),
                  charField(str(shipphone), 14),
                  charField(str(shipext), 5),
                  charField(str(shipphone2), 14),
                  charField(str(shipfax), 14),
                  charField(str(shipfn), 15),
                  charField(str(shipmi), 1),
                  charField(str(shipln), 30),
                  charField(str(shipemail), 200),
                  charField(str(shiproom), 15),
                  charField(str(shipcross), 25),
                  charField(str(shipmapcd), 10),
                  memoField(str(shipintmem)),
                  memoField(str(shipextmem)),
                  charField(str(typepaycd), 10),
                  charField(str(typepay), 30),
                  charField(str(termscd), 10),
                  charField(str(terms), 30),
                  charField(str(ccnum), 120),
                  charField(str(ccname), 120),
                  charField(str(ccbrand), 15),
                  charField(str(ccexpires), 120),
                  charField(str(approved), 15),
                  charField(str(authorized), 15),
                  charField(str(cnum), 10),
                  logicalField(str(noentered)),
                  numField(str(payment), 11, 2),
                  numField(str(priorpmt), 11, 2),
                  numField(str(change), 11, 2),
                  numField(str(balance), 11, 2),
                  numField(str(deposit), 11, 2),
                  numField(str(prcntdscnt), 5, 1),
                  numField(str(pricefactr), 5, 2),
                  charField(str(timeunit), 10),
                  numField(str(timeqty), 7, 3),
                  logicalField(str(dscnttotal)),
                  logicalField(str(dscntsubs)),
                  logicalField(str(dscntwaive)),
                  logicalField(str(waiversubs)),
                  numField(str(waiveprcnt), 5, 2),
                  logicalField(str(newwaivrnd)),
                  logicalField(str(taxrentals)),
                  logicalField(str(taxondscnt)),
                  logicalField(str(taxcats)),
                  logicalField(str(taxdeliver)),
                  logicalField(str(taxwaiver)),
                  logicalField(str(taxchrg2)),
                  charField(str(taxcat), 10),
                  numField(str(taxrate), 5, 2),
                  charField(str(chrg1name), 20),
                  charField(str(chrg2name), 20),
                  logicalField(str(nochrg2)),
                  logicalField(str(zerodelok)),
                  numField(str(usetdscnt), 11, 2),
                  numField(str(usetcomamt), 11, 2),
                  numField(str(shipfrght), 11, 2),
                  charField(str(caterco), 35),
                  charField(str(cateraccno), 6),
                  numField(str(caterprcnt), 5, 2),
                  logicalField(str(comonlystk)),
                  numField(str(itemtotal), 11, 2),
                  numField(str(itemdscnts), 11, 2),
                  numField(str(orderdscnt), 11, 2),
                  numField(str(rentdscnt), 11, 2),
                  numField(str(saledscnt), 11, 2),
                  numField(str(shipdscnt), 11, 2),
                  numField(str(dwdscnt), 11, 2),
                  numField(str(taxdscnt), 11, 2),
                  numField(str(chrg2dscnt), 11, 2),
                  numField(str(waiverchrg), 11, 2),
                  numField(str(freight), 11, 2),
                  numField(str(misc_chrg1), 11, 2),
                  numField(str(misc_chrg2), 11, 2),
                  numField(str(misc_chrg3), 11, 2),
                  numField(str(misc_chrg4), 11, 2),
                  numField(str(misc_chrg5), 11, 2),
                  numField(str(subtotal), 11, 2),
                  numField(str(taxedamt), 11, 2),
                  numField(str(ordtot), 11, 2),
                  numField(str(margin), 11, 2),
                  numField(str(weight), 11, 2),
                  numField(str(rentamt), 11, 2),
                  numField(str(saleamt), 11, 2),
                  numField(str(subrentamt), 11, 2),
                  numField(str(commamt), 11, 2),
                  numField(str(feeonamt), 11, 2),
                  numField(str(nofeeamt), 11, 2),
                  numField(str(shipmisc1), 11, 2),
                  numField(str(shipmisc2), 11, 2),
                  numField(str(shipmisc3), 11, 2),
                  numField(str(shipmisc4), 11, 2),
                  numField(str(shipmisc5), 11, 2),
                  numField(str(shipitmtot), 11, 2),
                  numField(str(shipivctot), 11, 2),
                  numField(str(ivctot), 11, 2),
                  charField(str(shipviacd), 10),
                  charField(str(shipvia), 30),
                  charField(str(deptype), 10),
                  charField(str(depccbrand), 15),
                  charField(str(depccnum), 120),
                  charField(str(depccexpdt), 120),
                  charField(str(depccname), 120),
                  memoField(str(depdispo))};
    // The text carries its own parentheses because the toshipdt and inpick filters put it behind
    // an "and". Without them the "or" would split the whole condition, and a PICKED order could
    // enter those tags with cleared or pick not set to "Y".
    const std::string placedOrPicked = R"((upper(status) = "PLACED" or upper(status) = "PICKED"))";
    // A placed order with cleared at "Y" passes the first filter and fails the second; a placed
    // order not yet cleared passes both. In either case an order drops out of the held tag once
    // its status is no longer PLACED.
    const std::string heldFilter = heldIgnoresCleared(context)
                                       ? R"(upper(status) = "PLACED")"
                                       : R"(upper(status) = "PLACED" and upper(cleared) <> "Y")";
    // The filters sort orders by state. A PLACED order is in either toshipdt or fromhold,
    // depending on cleared; a PICKED one is in toshipdt if cleared and in neither if not. An order
    // with pick at "Y" leaves topick when it turns PICKED but stays in inpick. Filters that
    // compare status without upper() count on it being stored in capitals. As status tests compare
    // prefixes, "CANCEL" also shuts out CANCELLED and CANCELLED!, which leaves PLACED, PICKED and
    // blank orders in dtin.
    def.tags = {
        tag("custord", "custnumbr + ordernumbr"),
        tag("ordernumbr", "ordernumbr"),
        tag("cleared", "cleared + status + pick"),
        tag("toshipdt", "toshipdt", R"(upper(cleared) = "Y" and )" + placedOrPicked),
        tag("topick", "date8(toshipdt) + billaddr1",
            R"(upper(pick) = "Y" and upper(status) = "PLACED")"),
        tag("inpick", "date8(toshipdt) + billaddr1", R"(upper(pick) = "Y" and )" + placedOrPicked),
        tag("acctdt", "custnumbr + date8(toshipdt)", {}, false, true),
        tag("held", "cleared + status + ordernumbr", heldFilter),
        tag("fromhold", "toshipdt", R"(upper(cleared) <> "Y" and upper(status) = "PLACED")"),
        tag("dtaccord", "date8(instoredt) + custnumbr + ordernumbr"),
        tag("outaccor", "date8(toshipdt) + custnumbr + ordernumbr"),
        tag("dtoutl1", "date8(toshipdt) + ordernumbr", R"(status <> "CANCEL")", false, true),
        tag("dtin", "instoredt",
            R"(status <> "QUOTE" and status <> "CANCEL" and status <> "IN" and status <> "POSTED")"),
        tag("ename", "upper(eventname)"),
        tag("enameo", "upper(eventname)", R"(status <> "IN" and status <> "POSTED")"),
        tag("invoicedt", "invoicedt", R"(status = "IN" or status = "POSTED")"),
        tag("followup", "followupdt", "not empty(followupdt)"),
        // Production re-prints and pick-ups find the orders of a pick batch by it.
        tag("batchnum", "batchnum"),
    };
    return def;
}
} // namespace Order

namespace OrdItem {
// The context is not used here. The parameter is still needed, because orderTables() stores
// pointers to the definition functions and they must share one signature.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    // The orig and last fields repeat the type and width of the live field they mirror: orderqnty,
    // origoq and lastoq are all 10, 2. Change them together, or a value may no longer fit its
    // copy. The sets are not quite equal: applique has origapp but no last field, and lastitmfnd
    // mirrors nothing. Unit prices keep three decimals and the extension two, so 3 times 1.335, or
    // 4.005, has to be rounded before it is stored in priceext.
    def.fields = {charField(str(ordernumbr), 7),    numField(str(linenumbr), 4, 0),
                  charField(str(custnumbr), 6),     charField(str(partnumbr), 15),
                  charField(str(partdesc), 45),     charField(str(style), 15),
                  charField(str(size), 10),         charField(str(applique), 10),
                  numField(str(dedicated), 10, 2),  charField(str(unitid), 15),
                  logicalField(str(kit)),           logicalField(str(component)),
                  charField(str(kitcode), 6),       numField(str(orderqnty), 10, 2),
                  numField(str(shipqnty), 10, 2),   numField(str(subcount), 11, 2),
                  charField(str(subvendnum), 6),    charField(str(subemp), 10),
                  charField(str(ovbokemp), 12),     charField(str(addavlemp), 10),
                  numField(str(addedavail), 10, 0), numField(str(price1), 12, 3),
                  numField(str(price2), 12, 3),     numField(str(priceext), 12, 2),
                  numField(str(discount), 5, 1),    numField(str(itemcost), 12, 5),
                  logicalField(str(zeroprice)),     charField(str(timeunit), 10),
                  numField(str(timeqty), 7, 3),     numField(str(tmuprice), 12, 3),
                  charField(str(salescat), 4),      charField(str(pricecat), 4),
                  charField(str(abbrcat), 4),       charField(str(catcode), 4),
                  charField(str(shortcat), 4),      charField(str(misccat), 4),
                  charField(str(ledgercode), 5),    charField(str(source), 10),
                  charField(str(taxstatus), 1),     logicalField(str(taxsw)),
                  numField(str(weight), 8, 3),      numField(str(setuphrs), 6, 2),
                  numField(str(cleanuphrs), 6, 2),  logicalField(str(nosns)),
                  logicalField(str(snrequired)),    logicalField(str(nodeplete)),
                  logicalField(str(notoninvc)),     logicalField(str(notonpick)),
                  logicalField(str(desclock)),      logicalField(str(skipwaiver)),
                  numField(str(addendum), 2, 0),    dateTimeField(str(outdt)),
                  dateTimeField(str(indt)),         memoField(str(xitmtxt)),
                  memoField(str(pickmsg)),          charField(str(lastuser), 20),
                  dateTimeField(str(lastentry)),    charField(str(origpartno), 15),
                  charField(str(origstyle), 15),    charField(str(origsize), 10),
                  charField(str(origapp), 10),      numField(str(origdedi), 10, 2),
                  numField(str(origoq), 10, 2),     numField(str(origsq), 10, 2),
                  dateTimeField(str(origoutdt)),    dateTimeField(str(origindt)),
                  numField(str(origsubc), 11, 2),   charField(str(origsubv), 6),
                  charField(str(lastpartno), 15),   charField(str(laststyle), 15),
                  charField(str(lastsize), 10),     numField(str(lastdedi), 10, 2),
                  numField(str(lastoq), 10, 2),     numField(str(lastsq), 10, 2),
                  dateTimeField(str(lastoutdt)),    dateTimeField(str(lastindt)),
                  numField(str(lastsubc), 11, 2),   charField(str(lastsubv), 6),
                  charField(str(lastitmfnd), 1)};
    // In ordln the line number is turned into text so that it can be joined to the order number.
    // The width of 4 is that of the field, so kSpareLine (9999) still fits, and spare records
    // stand behind the real lines of their order. partord leads from an item to the orders that
    // contain it.
    def.tags = {
        tag("custnumbr", "custnumbr"),
        tag("ordernumbr", "ordernumbr"),
        tag("ordln", "ordernumbr + num(linenumbr, 4)"),
        tag("partord", "partnumbr + ordernumbr"),
    };
    return def;
}
} // namespace OrdItem

namespace ChngLog {
// A row repeats the status, dates, names and amounts of the order instead of only pointing to it,
// so it still shows what was saved after the order itself has changed.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {charField(str(ordernumbr), 7),  dateTimeField(str(datetime)),
                  charField(str(status), 10),     dateField(str(outdate)),
                  dateField(str(indate)),         charField(str(firstname), 15),
                  charField(str(lastname), 15),   charField(str(phone), 14),
                  numField(str(feeonamt), 11, 2), numField(str(nofeeamt), 11, 2),
                  numField(str(ordtot), 11, 2),   logicalField(str(showonrpt)),
                  numField(str(payamt), 11, 2),   charField(str(company), 33)};
    // Both tags join the same two parts in opposite order. ordnumdt gives the saves of one order
    // by time; dtordnum gives the saves of all orders by time, with the order number deciding
    // between equal times.
    def.tags = {
        tag("ordnumdt", "ordernumbr + stamp14(datetime)"),
        tag("dtordnum", "stamp14(datetime) + ordernumbr"),
    };
    return def;
}
} // namespace ChngLog

namespace ZentuErr {
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    // With no tag defined, adding an entry updates no index, so recording an index fault does not
    // depend on another index. The memo leaves the length of the message open, while errtime is
    // limited to 20 characters.
    def.fields = {charField(str(errtime), 20), memoField(str(errmsg))};
    return def;
}
} // namespace ZentuErr

namespace TmpOrder {
// Starting from the saved header gives both tables the same fields in the same order, so a record
// can be copied either way. The context is passed on but leaves no trace in the result, since it
// affects only a tag filter and the tags are removed below.
TableDef definition(const CatalogContext& context) {
    TableDef def = Order::definition(context);
    // The copied definition still carries the name of the saved table; without this line it would
    // describe Order itself.
    def.name = str(kTable);
    def.tags.clear();
    return def;
}
} // namespace TmpOrder

namespace TmpItems {
// Inherits each field of the saved lines, with the orig and last groups, so a working line can
// hold both what is being edited and what was booked before.
TableDef definition(const CatalogContext& context) {
    TableDef def = OrdItem::definition(context);
    def.name = str(kTable);
    // Added at the end, so the fields taken from OrdItem keep their positions. OrdItem has no such
    // field, so its value is lost when a working line is copied to the saved table.
    def.fields.push_back(logicalField(str(nonewprice)));
    // The assignment replaces the four tags that came with OrdItem. The key is the plain number,
    // without num(), because it is not joined to any text.
    def.tags = {tag("linenumbr", "linenumbr")};
    return def;
}
} // namespace TmpItems

namespace VuItems {
// Built on TmpItems and not on OrdItem, which is how nonewprice gets in. A change to either of
// those definitions therefore shows up here, except in the tags, which are cleared.
TableDef definition(const CatalogContext& context) {
    TableDef def = TmpItems::definition(context);
    def.name = str(kTable);
    def.tags.clear();
    return def;
}
} // namespace VuItems

namespace TmpShip {
// ShipTo is declared with the customer tables, so a field added there reaches the working delivery
// record through this call. The tags go, as a single record needs no search.
TableDef definition(const CatalogContext& context) {
    TableDef def = ShipTo::definition(context);
    def.name = str(kTable);
    def.tags.clear();
    return def;
}
} // namespace TmpShip

namespace Help {
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    // A memo takes no length, unlike the character fields, so the help text may run over many
    // lines. There is no key to look it up by.
    def.fields = {memoField(str(lnitem))};
    return def;
}
} // namespace Help

namespace CusDscnt {
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    // The account number and style have the same widths as in OrdItem, 6 and 15, so values from an
    // order line can be used for a lookup as they are.
    def.fields = {charField(str(custnumbr), 6), charField(str(style), 15),
                  numField(str(discount), 5, 1)};
    // The customer comes first in the key, so the styles of one customer stand together and a
    // customer with a style leads straight to the discount.
    def.tags = {tag("custstyle", "custnumbr + style")};
    return def;
}
} // namespace CusDscnt

namespace OrderLog {
// Without a tag, finding the entries of one order means reading through the log.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {charField(str(ordernumbr), 7), dateTimeField(str(logtime)),
                  memoField(str(logtext))};
    return def;
}
} // namespace OrderLog

namespace ItemLog {
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    // The order, line and item numbers have the types and widths they have in OrdItem, so an entry
    // can name a line just as the saved table does.
    def.fields = {charField(str(ordernumbr), 7), numField(str(linenumbr), 4, 0),
                  charField(str(partnumbr), 15), dateTimeField(str(logtime)),
                  memoField(str(logtext))};
    return def;
}
} // namespace ItemLog

// An entry stores the address of a definition function, not a finished layout, so the layout is
// built when a caller runs the function with its own context. Default arguments do not apply
// through such a pointer, so a context must be passed.
std::vector<TableEntry> orderTables() {
    // A new table needs an entry here as well as its definition function, which alone does not put
    // it in the list. Entries whose comments say that the program makes the table itself have
    // false as their last value. The names are views of constants from the header, so they stay
    // valid for as long as the program runs.
    return {
        {Order::kTable, Folder::Data, &Order::definition, 10, true},
        {OrdItem::kTable, Folder::Data, &OrdItem::definition, 11, true},
        // Start-up makes the change log when it is missing.
        {ChngLog::kTable, Folder::Data, &ChngLog::definition, 21, false},
        // Its first writer makes it.
        {ZentuErr::kTable, Folder::Data, &ZentuErr::definition, 0, false},
        // Start-up makes the working order afresh as copies of the saved tables.
        {TmpOrder::kTable, Folder::Temp, &TmpOrder::definition, 0, false},
        {TmpItems::kTable, Folder::Temp, &TmpItems::definition, 0, false},
        {VuItems::kTable, Folder::Temp, &VuItems::definition, 0, false},
        {TmpShip::kTable, Folder::Temp, &TmpShip::definition, 0, false},
        {Help::kTable, Folder::Data, &Help::definition, 0, true},
        {CusDscnt::kTable, Folder::Data, &CusDscnt::definition, 8, true},
        {OrderLog::kTable, Folder::Temp, &OrderLog::definition, 0, true},
        {ItemLog::kTable, Folder::Temp, &ItemLog::definition, 0, true},
    };
}

} // namespace zentu::data
