/*
 * Defines the record layouts and index tags of the availability tables and of the work files built
 * from them. Each definition returns a fresh TableDef, and several start from another one and
 * change its name, fields or tags, so an edit to Avail or AvailDtl reaches their derived tables
 * too. Field names come from constants, while tag expressions are text that repeats those names,
 * and the two must agree. availabilityTables() hands the catalog a list of names, folders and
 * definition functions; the layouts that need other arguments are asked for directly.
 */
#include "data/availability.h"

#include "data/definition_helpers.h"

#include <cassert>

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::dateTimeField;
using engine::logicalField;
using engine::numField;
using engine::TableDef;
using engine::TagDef;

namespace {

// Tags shared by several tables. The order of the parts decides what a tag can find: dtpart groups
// a day's items together, partdt groups an item's days. A change here reaches each table that uses
// the constant.
const TagDef kDtPart = tag("dtpart", "date8(date) + partnumbr");
const TagDef kPartDt = tag("partdt", "partnumbr + date8(date)");
const TagDef kDtPartOrd = tag("dtpartord", "date8(date) + partnumbr + ordernumbr");
} // namespace

namespace Avail {
// One record carries the totals of one item on one day. CmAvail, the transfer file and AvailMx
// copy this layout, so a field added here appears in them as well.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {dateField(str(date)),
                  charField(str(partnumbr), 15),
                  numField(str(owned), 10, 0),
                  numField(str(ordered), 10, 0),
                  numField(str(available), 10, 0),
                  numField(str(prioravail), 10, 0),
                  numField(str(subrent), 10, 0),
                  numField(str(subbooked), 10, 0)};
    def.tags = {kDtPart, kPartDt};
    return def;
}
} // namespace Avail

namespace AvailDtl {
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {dateField(str(date)),           charField(str(partnumbr), 15),
                  charField(str(ordernumbr), 7),  charField(str(wsid), 10),
                  numField(str(orderqty), 10, 0), charField(str(storecd), 15),
                  numField(str(subrent), 10, 0),  numField(str(subbooked), 10, 0)};
    // Between them the tags start from the date, the item, the order and wsid, so a search can
    // begin with whichever is known. partord is needed beside partdtord because the date in the
    // middle of that key prevents finding an item's order without knowing the day.
    def.tags = {
        kDtPartOrd,
        tag("idpartdt", "wsid + partnumbr + date8(date)"),
        tag("partdtid", "partnumbr + date8(date) + wsid"),
        tag("partdtord", "partnumbr + date8(date) + ordernumbr"),
        tag("idord", "wsid + ordernumbr"),
        tag("partord", "partnumbr + ordernumbr"),
        tag("dtord", "date8(date) + ordernumbr"),
        tag("orddtpart", "ordernumbr + date8(date) + partnumbr"),
    };
    return def;
}
} // namespace AvailDtl

namespace CmAvail {
// Takes over both fields and tags from Avail, leaving the company-wide totals different in name
// only, so code written for one layout can read the other.
TableDef definition(const CatalogContext& context) {
    TableDef def = Avail::definition(context);
    def.name = str(kTable);
    return def;
}
} // namespace CmAvail

namespace CmAvlDtl {
// Differs from AvailDtl in more than its added order dates and account fields: storecd holds 5
// characters instead of 15, and subbooked comes last. Records should therefore be copied between
// the two by field name, not by position.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {dateField(str(date)),           charField(str(partnumbr), 15),
                  charField(str(ordernumbr), 7),  charField(str(wsid), 10),
                  numField(str(orderqty), 10, 0), charField(str(storecd), 5),
                  numField(str(subrent), 10, 0),  dateField(str(orderout)),
                  dateField(str(orderin)),        charField(str(acctnum), 6),
                  charField(str(acctname), 35),   numField(str(subbooked), 10, 0)};
    // Built apart so that its unique flag can be set before it joins the list. AvailDtl has a tag
    // of the same name and expression without that flag, which is why the two do not share a
    // constant.
    TagDef dtord = tag("dtord", "date8(date) + ordernumbr");
    dtord.unique = true;
    // The two tags that begin with the store use upper(storecd), so a search key has to be put in
    // upper case the same way to match.
    def.tags = {
        tag("stdtitmord", "upper(storecd) + date8(date) + partnumbr + ordernumbr"),
        tag("stidord", "upper(storecd) + wsid + ordernumbr"),
        tag("partdtord", "partnumbr + date8(date) + ordernumbr"),
        tag("partord", "partnumbr + ordernumbr"),
        kDtPartOrd,
        tag("iddtpart", "wsid + date8(date) + partnumbr"),
        tag("partdtid", "partnumbr + date8(date) + wsid"),
        tag("idord", "wsid + ordernumbr"),
        dtord,
    };
    return def;
}
} // namespace CmAvlDtl

namespace Transfer {
// The account is appended as given, without padding or trimming: "000123" becomes "AV000123", and
// detailName() makes "AD000123" from it. Two accounts get separate files only as long as their
// text differs.
std::string availName(std::string_view account) {
    return "AV" + std::string(account);
}
std::string detailName(std::string_view account) {
    return "AD" + std::string(account);
}

// An empty context is enough, since Avail::definition() does not read it. Only the name is
// changed, so the transfer file keeps both of Avail's tags.
TableDef availDefinition(std::string_view account) {
    TableDef def = Avail::definition({});
    def.name = availName(account);
    return def;
}

// Replaces the tag list instead of adding to it: the fields stay those of AvailDtl, but the one
// order left is date, item and order number.
TableDef detailDefinition(std::string_view account) {
    TableDef def = AvailDtl::definition({});
    def.name = detailName(account);
    def.tags = {kDtPartOrd};
    return def;
}
} // namespace Transfer

namespace ErrorLog {
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {charField(str(error), 200)};
    return def;
}
} // namespace ErrorLog

namespace TmpAvail {
// Brings booking, billing and shipping details together in one record without any tag, so its
// records have no key order of their own. orderqty has two decimals here, while the detail tables
// hold whole numbers.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {charField(str(partnumbr), 15), charField(str(ordernumbr), 7),
                  dateField(str(date)),          numField(str(orderqty), 11, 2),
                  charField(str(billco), 35),    charField(str(billcity), 15),
                  charField(str(shipco), 35),    charField(str(shipcity), 15),
                  charField(str(billphone), 14), charField(str(shipphone), 14),
                  dateField(str(outdt)),         dateTimeField(str(eventst)),
                  dateTimeField(str(eventen)),   dateField(str(indt)),
                  charField(str(storecd), 15),   logicalField(str(wasovrbkd)),
                  numField(str(subrent), 7, 0)};
    return def;
}
} // namespace TmpAvail

namespace AvailMx {
// The mode changes the name of the first tag, avlmx1 or partmx, and not its expression, so code
// selecting the order must use the name that fits the mode it passed. The key holds the quantity
// with its sign turned, written 7 wide: an available of -3 is keyed as 3 and one of 12 as -12. A
// search on it must turn the sign too.
TableDef definition(bool companyWide) {
    TableDef def = Avail::definition({});
    def.name = str(kTable);
    def.tags = {tag(companyWide ? "avlmx1" : "partmx", "partnumbr + str(0 - available, 7)", {},
                    false, true),
                tag("mxitem", "partnumbr")};
    return def;
}
} // namespace AvailMx

namespace AvailDx {
// Takes its fields from the detail table passed in, so one function serves both the store and the
// company-wide layout. That table must have partnumbr and ordernumbr, which the tags name; its own
// tags are not carried over.
TableDef definition(const TableDef& detail, bool companyWide) {
    TableDef def{str(kTable), detail.fields, {}};
    def.tags = {tag("avldx1", "partnumbr + ordernumbr", {}, true)};
    // The desc field and the avldx2 tag go in together because the tag's expression reads the
    // field. The detail layout passed in should not already have a desc.
    if (companyWide) {
        def.fields.push_back(charField(str(desc), 45));
        def.tags.push_back(tag("avldx2", "desc + partnumbr + ordernumbr", {}, true));
    }
    return def;
}
} // namespace AvailDx

namespace LossOverages {
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    // The order field is spelled ordrnumbr here, unlike ordernumbr in the detail tables, so
    // copying by matching names would miss it. timestamp is 20 characters of text, not a date-time
    // field.
    def.fields = {charField(str(timestamp), 20), charField(str(partnumbr), 15),
                  dateField(str(date)),          numField(str(owned), 11, 2),
                  charField(str(ordrnumbr), 7),  numField(str(orderqty), 11, 2),
                  charField(str(storecd), 10)};
    def.tags = {kPartDt};
    return def;
}
} // namespace LossOverages

namespace WkAvail {
// The week runs from Monday to Sunday in seven text fields, so a quantity must be turned into text
// of at most 10 characters before it is stored.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {charField(str(mon), 10), charField(str(tue), 10), charField(str(wed), 10),
                  charField(str(thu), 10), charField(str(fri), 10), charField(str(sat), 10),
                  charField(str(sun), 10)};
    return def;
}
} // namespace WkAvail

namespace SiteInfo {
// Has no tags, so a site has to be found by going through the records. storecd is 5 wide, as in
// CmAvlDtl.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {charField(str(drive), 1),     charField(str(directory), 100),
                  charField(str(storecd), 5),   charField(str(ourn4them), 6),
                  charField(str(storeabbr), 4), logicalField(str(store2copy)),
                  logicalField(str(masterloc))};
    return def;
}
} // namespace SiteInfo

namespace SeqNums {
// ordernum is 7 characters, the width of the order number in the detail tables, so a number taken
// from here fits there unchanged.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {logicalField(str(inuse)), charField(str(acctnum), 6),
                  charField(str(ordernum), 7)};
    return def;
}
} // namespace SeqNums

namespace IntSales {
namespace {
// Builds a numbered field name, with a zero before one digit: 3 and "cd" give "spc03cd", 12 and
// "price" give "spc12price". The range is checked by assert alone, which a build with NDEBUG
// leaves out, so callers must keep n between 1 and kRules.
std::string rule(int n, const char* tail) {
    assert(n >= 1 && n <= kRules);
    return std::string(n < 10 ? "spc0" : "spc") + std::to_string(n) + tail;
}
} // namespace

std::string spccd(int n) {
    return rule(n, "cd");
}
std::string spctval(int n) {
    return rule(n, "tval");
}
std::string spcpcnt(int n) {
    return rule(n, "pcnt");
}
std::string spcprice(int n) {
    return rule(n, "price");
}
// Unlike the rule fields, the account number is not padded: 2 gives "acct2num".
std::string acctnum(int n) {
    assert(n >= 1 && n <= kAccounts);
    return "acct" + std::to_string(n) + "num";
}

// Fields are grouped by kind, not by rule, so the four fields of one rule lie far apart and are
// best reached by the name functions above. Those names must exist here: raising kRules or
// kAccounts also means adding the matching fields, or the functions would name fields the table
// lacks.
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {charField(str(reg1cd), 10),       numField(str(reg1prcnt), 6, 2),
                  charField(str(spc01cd), 10),      charField(str(spc02cd), 10),
                  charField(str(spc03cd), 10),      charField(str(spc04cd), 10),
                  charField(str(spc05cd), 10),      charField(str(spc06cd), 10),
                  charField(str(spc07cd), 10),      charField(str(spc08cd), 10),
                  charField(str(spc09cd), 10),      charField(str(spc10cd), 10),
                  charField(str(spc11cd), 10),      charField(str(spc12cd), 10),
                  charField(str(spc13cd), 10),      charField(str(spc14cd), 10),
                  charField(str(spc15cd), 10),      charField(str(spc01tval), 15),
                  charField(str(spc02tval), 15),    charField(str(spc03tval), 15),
                  charField(str(spc04tval), 15),    charField(str(spc05tval), 15),
                  charField(str(spc06tval), 15),    charField(str(spc07tval), 15),
                  charField(str(spc08tval), 15),    charField(str(spc09tval), 15),
                  charField(str(spc10tval), 15),    charField(str(spc11tval), 15),
                  charField(str(spc12tval), 15),    charField(str(spc13tval), 15),
                  charField(str(spc14tval), 15),    charField(str(spc15tval), 15),
                  numField(str(spc01pcnt), 6, 2),   numField(str(spc02pcnt), 6, 2),
                  numField(str(spc03pcnt), 6, 2),   numField(str(spc04pcnt), 6, 2),
                  numField(str(spc05pcnt), 6, 2),   numField(str(spc06pcnt), 6, 2),
                  numField(str(spc07pcnt), 6, 2),   numField(str(spc08pcnt), 6, 2),
                  numField(str(spc09pcnt), 6, 2),   numField(str(spc10pcnt), 6, 2),
                  numField(str(spc11pcnt), 6, 2),   numField(str(spc12pcnt), 6, 2),
                  numField(str(spc13pcnt), 6, 2),   numField(str(spc14pcnt), 6, 2),
                  numField(str(spc15pcnt), 6, 2),   numField(str(spc01price), 11, 2),
                  numField(str(spc02price), 11, 2), numField(str(spc03price), 11, 2),
                  numField(str(spc04price), 11, 2), numField(str(spc05price), 11, 2),
                  numField(str(spc06price), 11, 2), numField(str(spc07price), 11, 2),
                  numField(str(spc08price), 11, 2), numField(str(spc09price), 11, 2),
                  numField(str(spc10price), 11, 2), numField(str(spc11price), 11, 2),
                  numField(str(spc12price), 11, 2), numField(str(spc13price), 11, 2),
                  numField(str(spc14price), 11, 2), numField(str(spc15price), 11, 2),
                  charField(str(acct1num), 6),      charField(str(acct2num), 6),
                  charField(str(acct3num), 6),      charField(str(acct4num), 6),
                  charField(str(acct5num), 6),      charField(str(acct6num), 6)};
    return def;
}
} // namespace IntSales

namespace PriceFile {
// One layout for any number of price files: the caller chooses the file's name and its tag's name,
// and the tag's key is the item number.
TableDef definition(std::string_view name, std::string_view tagName) {
    TableDef def{str(name), {}, {}};
    def.fields = {charField(str(partnumbr), 15), numField(str(price), 10, 2)};
    def.tags = {tag(str(tagName), str(partnumbr))};
    return def;
}
} // namespace PriceFile

// An entry stores a pointer to a definition function, so only functions taking a CatalogContext
// fit. Those of Transfer, AvailMx, AvailDx and PriceFile need an account, a mode, a detail layout
// or names, and cannot be listed. The final flag is true for Avail and AvailDtl alone; the notes
// inside say who makes the others.
std::vector<TableEntry> availabilityTables() {
    return {
        {Avail::kTable, Folder::Inventory, &Avail::definition, 0, true},
        {AvailDtl::kTable, Folder::Inventory, &AvailDtl::definition, 0, true},
        // The multi-site set-up makes the company-wide files and the site list.
        {CmAvail::kTable, Folder::Shared, &CmAvail::definition, 0, false},
        {CmAvlDtl::kTable, Folder::Shared, &CmAvlDtl::definition, 0, false},
        {SiteInfo::kTable, Folder::Data, &SiteInfo::definition, 0, false},
        // Made by their first writer or by start-up.
        {ErrorLog::kTable, Folder::Temp, &ErrorLog::definition, 0, false},
        {TmpAvail::kTable, Folder::Temp, &TmpAvail::definition, 0, false},
        {WkAvail::kTable, Folder::Temp, &WkAvail::definition, 0, false},
        {SeqNums::kTable, Folder::LocalShared, &SeqNums::definition, 0, false},
        {IntSales::kTable, Folder::Data, &IntSales::definition, 0, false},
    };
}

} // namespace zentu::data
