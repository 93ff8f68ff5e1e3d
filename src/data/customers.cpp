/*
 * Builds the definitions of the customer table AcctInfo and of ShipTo, whose records hang on a
 * customer's account number, and lists both for the catalog under the data folder. Most of the
 * work lies in the index tags: filter expressions are put together as text and handed to tag(), so
 * that one table offers several lists, each with its own keys. The company settings in the catalog
 * context change the filters of AcctInfo, while ShipTo comes out the same for every company.
 */
#include "data/customers.h"

#include "data/definition_helpers.h"

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::logicalField;
using engine::memoField;
using engine::numField;
using engine::TableDef;
using engine::TagDef;

namespace AcctInfo {
// The fields are the same for every context; only nocustlkup matters, and only to the tag filters.
// The setting must therefore be known before this is called, as a definition made with it on
// describes different index contents from one made with it off.
TableDef definition(const CatalogContext& context) {
    TableDef def{str(kTable), {}, {}};
    // accttypnum is as wide as typeabbr and acctnum together: 2 + 6 = 8. The sales figures are
    // kept as one field per month, jan to dec, with a second set of twelve, pyjan to pydec, all of
    // the same size.
    def.fields = {charField(str(acctnum), 6),       charField(str(accttype), 8),
                  charField(str(typeabbr), 2),      charField(str(accttypnum), 8),
                  charField(str(custnumbr), 6),     charField(str(oldcustid), 10),
                  charField(str(company), 35),      charField(str(firstname), 15),
                  charField(str(middlei), 1),       charField(str(lastname), 30),
                  charField(str(dear), 10),         charField(str(jobtitle), 30),
                  charField(str(addr1), 30),        charField(str(addr2), 30),
                  charField(str(city), 20),         charField(str(state), 2),
                  charField(str(zip), 10),          charField(str(mappage), 10),
                  charField(str(phone), 14),        charField(str(ext), 5),
                  charField(str(phone2), 14),       charField(str(ext2), 5),
                  charField(str(fax), 14),          memoField(str(intmemo)),
                  memoField(str(extmemo)),          charField(str(typepaycd), 10),
                  charField(str(typepay), 30),      charField(str(termscd), 10),
                  charField(str(terms), 30),        charField(str(ccbrand), 15),
                  charField(str(ccnum), 120),       charField(str(ccname), 120),
                  charField(str(ccexpires), 120),   charField(str(authorized), 15),
                  numField(str(crlimit), 12, 2),    charField(str(lockedacct), 1),
                  numField(str(pctdiscnt), 4, 1),   logicalField(str(nowaiver)),
                  logicalField(str(taxsw)),         charField(str(taxblswtch), 1),
                  charField(str(acctcat), 10),      charField(str(salesman), 3),
                  logicalField(str(nolkup)),        logicalField(str(caterer)),
                  numField(str(caterprcnt), 5, 2),  logicalField(str(comonlystk)),
                  numField(str(accntbalnc), 12, 2), numField(str(ptdsales), 12, 2),
                  numField(str(ytdsales), 12, 2),   numField(str(jan), 12, 2),
                  numField(str(feb), 12, 2),        numField(str(mar), 12, 2),
                  numField(str(apr), 12, 2),        numField(str(may), 12, 2),
                  numField(str(jun), 12, 2),        numField(str(jul), 12, 2),
                  numField(str(aug), 12, 2),        numField(str(sep), 12, 2),
                  numField(str(oct), 12, 2),        numField(str(nov), 12, 2),
                  numField(str(dec), 12, 2),        numField(str(pyjan), 12, 2),
                  numField(str(pyfeb), 12, 2),      numField(str(pymar), 12, 2),
                  numField(str(pyapr), 12, 2),      numField(str(pymay), 12, 2),
                  numField(str(pyjun), 12, 2),      numField(str(pyjul), 12, 2),
                  numField(str(pyaug), 12, 2),      numField(str(pysep), 12, 2),
                  numField(str(pyoct), 12, 2),      numField(str(pynov), 12, 2),
                  numField(str(pydec), 12, 2),      numField(str(lastytd), 12, 2),
                  numField(str(yrbfrytd), 12, 2),   dateField(str(rolldate)),
                  numField(str(period1amt), 12, 2), numField(str(period2amt), 12, 2),
                  numField(str(period3amt), 12, 2), numField(str(period4amt), 12, 2),
                  numField(str(period5amt), 12, 2), numField(str(allperiods), 12, 2),
                  dateField(str(agingdt)),          charField(str(emailaddr), 200),
                  charField(str(agecat), 12),       charField(str(taxcat), 10),
                  numField(str(taxrate), 5, 2),     logicalField(str(noarbatch)),
                  charField(str(storecd), 5),       charField(str(crossst), 25),
                  logicalField(str(nochrg2)),       logicalField(str(storcdlock))};
    // With the company's nocustlkup on, a customer marked nolkup is found by number alone.
    const std::string lookup = context.nocustlkup ? " and not nolkup" : "";
    // This filter leaves the lookup condition out so that cbacctnum can still reach a customer
    // marked nolkup. The other cb tags add it themselves: with nocustlkup on, the filter of cbzip
    // reads upper(typeabbr) = "CB" and not nolkup. The added text begins with a space and "and",
    // so it can only follow another condition.
    const std::string customers = R"(upper(typeabbr) = "CB")";
    // The lookup condition is already part of this filter, so the nt tags pass it as it stands. It
    // tests acctcat and not typeabbr, so these tags are not limited to "CB" records. The category
    // is upper-cased first, which keeps out "temp" as well as "TEMP".
    const std::string notTemp = R"(upper(acctcat) <> "TEMP")" + lookup;
    // The cb, nt and cater groups each offer zip, last name, company and phone; cb and cater also
    // offer the account number. Name keys are upper-cased, so a search for Smith has to look for
    // SMITH, while zip and phone are compared as stored. The cater tags depend on the caterer
    // field alone: nocustlkup does not change them, and a caterer marked nolkup stays listed
    // there.
    def.tags = {
        tag("cbacctnum", "acctnum", customers),
        tag("cbzip", "zip", customers + lookup),
        tag("cbln", "upper(lastname)", customers + lookup),
        tag("cbco", "upper(company)", customers + lookup),
        tag("cbphone", "phone", customers + lookup),
        tag("ntzip", "zip", notTemp),
        tag("ntln", "upper(lastname)", notTemp),
        tag("ntco", "upper(company)", notTemp),
        tag("ntphone", "phone", notTemp),
        tag("cateraccno", "acctnum", "caterer"),
        tag("caterzip", "zip", "caterer"),
        tag("caterln", "upper(lastname)", "caterer"),
        tag("caterco", "upper(company)", "caterer"),
        tag("caterphone", "phone", "caterer"),
    };
    return def;
}
} // namespace AcctInfo

namespace ShipTo {
// Fields that share a name with AcctInfo have the same size here, so their values can be carried
// across whole. The exception is accttype, which is 6 wide here and 8 there. When one of the
// shared fields is widened, the other table needs the same change.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {
        charField(str(acctnum), 6),    charField(str(locatnum), 6),    charField(str(accttype), 6),
        charField(str(typeabbr), 2),   charField(str(accttypnum), 8),  charField(str(company), 35),
        charField(str(firstname), 15), charField(str(middlei), 1),     charField(str(lastname), 30),
        charField(str(dear), 10),      charField(str(jobtitle), 30),   charField(str(addr1), 30),
        charField(str(addr2), 30),     charField(str(city), 20),       charField(str(state), 2),
        charField(str(zip), 10),       charField(str(phone), 14),      charField(str(ext), 5),
        charField(str(phone2), 14),    charField(str(fax), 14),        memoField(str(intmemo)),
        memoField(str(extmemo)),       charField(str(emailaddr), 200), charField(str(taxcat), 10),
        numField(str(taxrate), 5, 2),  charField(str(room), 15),       charField(str(crossst), 25),
        charField(str(mappage), 10)};
    // Only the cs tags take this filter. The tags beginning with "all" have none, so they cover
    // records of every typeabbr.
    const std::string listed = R"(upper(typeabbr) = "CS")";
    // The cs keys start with acctnum, which keeps the records of one customer together and orders
    // them within that customer by the second part. For csloc, account A00012 and location 000003
    // give the key A00012000003. The "all" tags leave the account number out and so search across
    // customers.
    def.tags = {
        tag("csacctnum", "acctnum", listed),
        tag("cszip", "acctnum + zip", listed),
        tag("csloc", "acctnum + locatnum", listed, false, true),
        tag("csln", "acctnum + upper(lastname)", listed),
        tag("csco", "acctnum + upper(company)", listed),
        tag("csphone", "acctnum + phone", listed),
        tag("csaddr1", "acctnum + upper(addr1)", listed),
        tag("allzip", "zip"),
        tag("allco", "upper(company)"),
        tag("allln", "upper(lastname)"),
        tag("alladdr1", "upper(addr1)"),
        tag("allphone", "phone"),
    };
    return def;
}
} // namespace ShipTo

// The definitions are listed by address and run later, which lets AcctInfo receive the company's
// context at that time.
std::vector<TableEntry> customerTables() {
    return {
        {AcctInfo::kTable, Folder::Data, &AcctInfo::definition, 6, true},
        {ShipTo::kTable, Folder::Data, &ShipTo::definition, 5, true},
    };
}

} // namespace zentu::data
