/*
 * Builds the engine's definitions, each a table name, a field list and tags, for the item master
 * and the tables around it, and lists them with their folders. inventoryTables holds pointers to
 * the definition functions, so a definition is built only when one is called with a catalog
 * context. Tables that must stay alike share a builder: Invt with CmInvt, both forms of InvtCat,
 * and both forms of InvtTrac. XSubRent takes its fields from an availability table instead of
 * listing them. Nothing here opens or writes a table, and each call returns a fresh value.
 */
#include "data/inventory.h"

#include "data/availability.h"
#include "data/definition_helpers.h"

#include <cassert>

namespace zentu::data {

using engine::binaryField;
using engine::charField;
using engine::dateField;
using engine::dateTimeField;
using engine::FieldDef;
using engine::logicalField;
using engine::memoField;
using engine::numField;
using engine::TagDef;

namespace {

// The fields of the item master, shared by CmInvt, whose records are copied to and from it
// field by field in field order.
std::vector<FieldDef> itemFields() {
    using namespace Invt;
    // The order of this list and of the appends below is the field order of both item tables.
    // Adding, moving or resizing a field therefore changes Invt and CmInvt together.
    std::vector<FieldDef> f = {
        charField(str(part_numbr), 15), charField(str(desc), 45),
        charField(str(desc27_1), 27),   charField(str(storecd), 5),
        charField(str(style), 15),      charField(str(size), 10),
        charField(str(status), 10),

        charField(str(salescat), 4),    charField(str(abbrcat), 4),
        charField(str(category), 15),   charField(str(sizecat), 4),
        charField(str(misccat), 4),     charField(str(pricecat), 4),
        charField(str(ledgercode), 5),  charField(str(source), 10),
        charField(str(lotsizname), 10), numField(str(weight), 8, 3),
        numField(str(per_qty), 7),

        numField(str(on_hand), 7),      numField(str(committed), 7),
        numField(str(dedicated), 7),    numField(str(on_order), 7),
        numField(str(reord_levl), 7),   numField(str(reord_qty), 7),
        numField(str(onhand_l1), 7),    numField(str(onhand_l2), 7),

        numField(str(price), 10, 2),    numField(str(saleprice), 10, 2),
        numField(str(cost), 10, 5),     charField(str(taxable), 1),
        logicalField(str(taxsw)),       logicalField(str(tmupricing)),
    };
    // All five unit codes come first and then all five prices, so code n and price n are not
    // neighbours: timeunit1 to timeunit5, then tmuprice1 to tmuprice5.
    for (int n = 1; n <= 5; ++n)
        f.push_back(charField(timeunit(n), 10));
    for (int n = 1; n <= 5; ++n)
        f.push_back(numField(tmuprice(n), 8, 2));
    f.insert(f.end(), {
                          logicalField(str(nodeplete)),
                          logicalField(str(snrequired)),
                          logicalField(str(nosns)),
                          numField(str(setuphrs), 6, 2),
                          numField(str(cleanuphrs), 6, 2),
                          logicalField(str(kit)),
                          logicalField(str(nodamwav)),
                          logicalField(str(invtovback)),
                          logicalField(str(alllocitm)),
                          logicalField(str(descmodok)),
                          memoField(str(message)),
                          charField(str(shoitmmsg), 1),
                          memoField(str(pickmsg)),
                      });
    // One numbered series has two widths: 1 to 3 hold vendor codes of 6 characters, 4 to 6 hold
    // their statuses of 10. Vendor 2's status is thus in vendor_cd5.
    for (int n = 1; n <= 3; ++n)
        f.push_back(charField(vendor_cd(n), 6));
    for (int n = 4; n <= 6; ++n)
        f.push_back(charField(vendor_cd(n), 10));
    for (int n = 1; n <= 6; ++n)
        f.push_back(charField(vndrpnum(n), 20));
    f.push_back(dateField(str(last_order)));
    f.push_back(dateField(str(last_rcpt)));
    // Twelve fields for this year, then twelve for last year, each run in calendar order: jan to
    // dec, pyjan to pydec.
    for (int n = 1; n <= 12; ++n)
        f.push_back(numField(month(n), 7));
    for (int n = 1; n <= 12; ++n)
        f.push_back(numField(pymonth(n), 7));
    f.insert(f.end(), {
                          numField(str(ptd_qty), 7),
                          numField(str(ytd_qty), 7),
                          numField(str(priorytd), 7),
                          numField(str(b4priorytd), 7),
                          dateField(str(rolldate)),
                          dateField(str(last_sale)),
                          charField(str(contractno), 7),
                          charField(str(vndr_part), 20),
                      });
    return f;
}

// Keys are upper-cased, so a lookup has to upper-case its search value too. The style and
// reportkey tags end with the item number, which orders items that share a style or report key.
std::vector<TagDef> itemTags(const CatalogContext& context) {
    std::vector<TagDef> tags = {
        {"itemnum", "part_numbr", ""},
        {"desc", "upper(desc)", ""},
        {"style", "upper(style) + upper(part_numbr)", ""},
        {"reportkey", "upper(vndr_part) + upper(part_numbr)", ""},
        {"abbrcat", "upper(abbrcat)", ""},
    };
    // Only the tag depends on the setting; the category field is in the table either way, so
    // switching categories on or off leaves the record layout unchanged.
    if (context.invtcats)
        tags.push_back({"category", "upper(category)", ""});
    return tags;
}

} // namespace

namespace Invt {

// The range is checked by assert alone, which a build with NDEBUG drops, so callers must keep n
// within it. The other numbered names below work the same way.
std::string timeunit(int n) {
    assert(n >= 1 && n <= 5);
    return numbered("timeunit", n);
}
std::string tmuprice(int n) {
    assert(n >= 1 && n <= 5);
    return numbered("tmuprice", n);
}
std::string vendor_cd(int n) {
    assert(n >= 1 && n <= 6);
    return numbered("vendor_cd", n);
}
std::string vndrpnum(int n) {
    assert(n >= 1 && n <= 6);
    return numbered("vndr", n, "pnum");
}
std::string month(int n) {
    assert(n >= 1 && n <= 12);
    // Months count from 1 and the array from 0: month(1) reads element 0, "jan", and month(12)
    // reads element 11, "dec".
    return std::string(kMonths[n - 1]);
}
// Leaves the range check to month; pymonth(12) gives "pydec".
std::string pymonth(int n) {
    return "py" + month(n);
}

engine::TableDef definition(const CatalogContext& context) {
    return {str(kTable), itemFields(), itemTags(context)};
}

} // namespace Invt

namespace CmInvt {

// Calls the same two helpers as Invt, so for one context the two definitions differ only in table
// name.
engine::TableDef definition(const CatalogContext& context) {
    return {str(kTable), itemFields(), itemTags(context)};
}

} // namespace CmInvt

namespace ItemUId {

// An item has a row for each of its unit ids. The item and uitem tags share one key expression and
// differ only in the final flag; itemuid joins both fields, 15 + 20 characters, to find one piece.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {charField(str(part_numbr), 15), charField(str(unitid), 20)},
            {
                {"item", "upper(part_numbr)", ""},
                {"uitem", "upper(part_numbr)", "", true},
                {"itemuid", "upper(part_numbr) + upper(unitid)", ""},
            }};
}

} // namespace ItemUId

namespace Kit {

// One row per component, so the kit's number and description repeat on each. The kititem key sorts
// a kit's rows by seqcode and then item; seqcode is text, so "10" sorts before "9".
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(kit), 15),
                charField(str(kitdesc), 45),
                charField(str(item), 15),
                numField(str(qty), 7),
                charField(str(seqcode), 4),
                logicalField(str(notoninvc)),
                logicalField(str(zeroprice)),
            },
            {
                {"kit", "upper(kit)", ""},
                {"ukit", "upper(kit)", "", true},
                {"kititem", "upper(kit + seqcode + item)", ""},
            }};
}

} // namespace Kit

namespace InvtCat {

namespace {
// Shared by both definitions below, so they can differ in tags but not in record layout.
std::vector<FieldDef> fields() {
    return {
        charField(str(prefix), 4),    charField(str(shortdesc), 15), charField(str(longdesc), 50),
        charField(str(sdprefix), 20), numField(str(loval), 4),       numField(str(hival), 4),
        charField(str(separator), 1),
    };
}
} // namespace

engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            fields(),
            {
                {"prefix", "upper(prefix)", ""},
                {"shortdesc", "upper(shortdesc)", ""},
                {"longdesc", "upper(longdesc)", ""},
            }};
}

// The tag names match those of definition, but the keys keep their case and the tags come in
// another order. A long description "Tents" is filed here as "Tents", there as "TENTS".
engine::TableDef definitionAsMade() {
    return {str(kTable),
            fields(),
            {
                {"shortdesc", "shortdesc", ""},
                {"longdesc", "longdesc", ""},
                {"prefix", "prefix", ""},
            }};
}

} // namespace InvtCat

namespace InvtInfo {

// The key is the item number as stored, without upper-casing, so a search must match its case.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {charField(str(partnumbr), 15), binaryField(str(pic)), memoField(str(notes))},
            {{"itemnum", "partnumbr", ""}}};
}

} // namespace InvtInfo

namespace InvtTrac {

engine::TableDef definitionAsMade() {
    return {str(kTable),
            {
                charField(str(itemnum), 15),
                charField(str(acctname), 35),
                charField(str(vendorcust), 1),
                charField(str(trancode), 1),
                dateField(str(trandate)),
                numField(str(tranamt), 7),
                numField(str(newbalance), 7),
                charField(str(reason), 25),
                numField(str(price), 11, 5),
            },
            {{"itemnumdt", "itemnum + date8(trandate)", ""}}};
}

// Extends the first form rather than repeating it, so a change to definitionAsMade reaches this
// one as well.
engine::TableDef definition(const CatalogContext&) {
    auto def = definitionAsMade();
    // Appending keeps the nine original fields at their positions, with the six newer ones after
    // them.
    def.fields.insert(def.fields.end(), {
                                            charField(str(ordernumbr), 7),
                                            charField(str(usercd), 10),
                                            dateTimeField(str(timestamp)),
                                            numField(str(trackstart), 7),
                                            numField(str(storestart), 7),
                                            numField(str(costart), 7),
                                        });
    // Goes in front, making itemnumtm the first tag and itemnumdt the second. It orders an item's
    // rows by recording time, where itemnumdt goes by business date.
    def.tags.insert(def.tags.begin(), {"itemnumtm", "itemnum + stamp14(timestamp)", ""});
    return def;
}

} // namespace InvtTrac

namespace XSubRent {

// Takes over only the fields of dayTable; its name and tags are left behind. The tags set here
// need partnumbr and date among those fields.
engine::TableDef definitionFrom(const engine::TableDef& dayTable) {
    engine::TableDef def{str(kTable), dayTable.fields, {}};
    def.fields.push_back(dateField(str(xsubdate)));
    // The last two keys hold the same three parts with the dates swapped: rentdate groups rows by
    // their own day, xsubdate by the day they were logged.
    def.tags = {
        {"itemnum", "partnumbr", ""},
        {"rentdate", "date8(date) + upper(partnumbr) + date8(xsubdate)", ""},
        {"xsubdate", "date8(xsubdate) + upper(partnumbr) + date8(date)", ""},
    };
    return def;
}

// Passes the context on, so whatever fields CmAvail has for it appear here too, ahead of xsubdate.
engine::TableDef definition(const CatalogContext& context) {
    return definitionFrom(CmAvail::definition(context));
}

engine::TableDef localDefinition(const CatalogContext& context) {
    return definitionFrom(Avail::definition(context));
}

} // namespace XSubRent

// A table name alone does not identify an entry: InvtInfo and XSubRent appear once for each of two
// folders. InvtInfo uses one definition for both, XSubRent a different one for each. The
// definitionAsMade forms are not listed. Default arguments do not carry over to function pointers,
// so a caller must pass the context itself.
std::vector<TableEntry> inventoryTables() {
    return {
        {Invt::kTable, Folder::Inventory, &Invt::definition, 14, true},
        {ItemUId::kTable, Folder::Inventory, &ItemUId::definition, 19, true},
        {Kit::kTable, Folder::Inventory, &Kit::definition, 20, true},
        // Made by start-up when missing, only while the company uses inventory categories.
        {InvtCat::kTable, Folder::Inventory, &InvtCat::definition, 24, false},
        // A new installation ships it in its present form, so that its first start asks no
        // upgrade question; start-up makes it (in its first form, then upgrades it) only where
        // an older installation lacks it.
        {InvtTrac::kTable, Folder::Inventory, &InvtTrac::definition, 25, true},
        // Pictures and notes come from outside; the program only reads them, from the shared
        // folder when it has them, else from the data folder.
        {InvtInfo::kTable, Folder::Data, &InvtInfo::definition, 27, false},
        {InvtInfo::kTable, Folder::Shared, &InvtInfo::definition, 103, false},
        {CmInvt::kTable, Folder::Shared, &CmInvt::definition, 204, false},
        // Made by start-up when missing in the rental start modes; only the shared folder's is
        // rebuilt.
        {XSubRent::kTable, Folder::Shared, &XSubRent::definition, 101, false},
        {XSubRent::kTable, Folder::Data, &XSubRent::localDefinition, 0, false},
    };
}

} // namespace zentu::data
