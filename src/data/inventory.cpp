#include "data/inventory.h"

#include "data/availability.h"

#include <array>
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

std::string s(std::string_view name) {
    return std::string(name);
}

std::string numbered(std::string_view stem, int n, std::string_view tail = {}) {
    return std::string(stem) + std::to_string(n) + std::string(tail);
}

constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

// The fields of the item master, shared by CmInvt, whose records are copied to and from it
// field by field in field order.
std::vector<FieldDef> itemFields() {
    using namespace Invt;
    std::vector<FieldDef> f = {
        charField(s(part_numbr), 15), charField(s(desc), 45),        charField(s(desc27_1), 27),
        charField(s(storecd), 5),     charField(s(style), 15),       charField(s(size), 10),
        charField(s(status), 10),

        charField(s(salescat), 4),    charField(s(abbrcat), 4),      charField(s(category), 15),
        charField(s(sizecat), 4),     charField(s(misccat), 4),      charField(s(pricecat), 4),
        charField(s(ledgercode), 5),  charField(s(source), 10),      charField(s(lotsizname), 10),
        numField(s(weight), 8, 3),    numField(s(per_qty), 7),

        numField(s(on_hand), 7),      numField(s(committed), 7),     numField(s(dedicated), 7),
        numField(s(on_order), 7),     numField(s(reord_levl), 7),    numField(s(reord_qty), 7),
        numField(s(onhand_l1), 7),    numField(s(onhand_l2), 7),

        numField(s(price), 10, 2),    numField(s(saleprice), 10, 2), numField(s(cost), 10, 5),
        charField(s(taxable), 1),     logicalField(s(taxsw)),        logicalField(s(tmupricing)),
    };
    for (int n = 1; n <= 5; ++n)
        f.push_back(charField(timeunit(n), 10));
    for (int n = 1; n <= 5; ++n)
        f.push_back(numField(tmuprice(n), 8, 2));
    f.insert(f.end(), {
                          logicalField(s(nodeplete)),
                          logicalField(s(snrequired)),
                          logicalField(s(nosns)),
                          numField(s(setuphrs), 6, 2),
                          numField(s(cleanuphrs), 6, 2),
                          logicalField(s(kit)),
                          logicalField(s(nodamwav)),
                          logicalField(s(invtovback)),
                          logicalField(s(alllocitm)),
                          logicalField(s(descmodok)),
                          memoField(s(message)),
                          charField(s(shoitmmsg), 1),
                          memoField(s(pickmsg)),
                      });
    for (int n = 1; n <= 3; ++n)
        f.push_back(charField(vendor_cd(n), 6));
    for (int n = 4; n <= 6; ++n)
        f.push_back(charField(vendor_cd(n), 10));
    for (int n = 1; n <= 6; ++n)
        f.push_back(charField(vndrpnum(n), 20));
    f.push_back(dateField(s(last_order)));
    f.push_back(dateField(s(last_rcpt)));
    for (int n = 1; n <= 12; ++n)
        f.push_back(numField(month(n), 7));
    for (int n = 1; n <= 12; ++n)
        f.push_back(numField(pymonth(n), 7));
    f.insert(f.end(), {
                          numField(s(ptd_qty), 7),
                          numField(s(ytd_qty), 7),
                          numField(s(priorytd), 7),
                          numField(s(b4priorytd), 7),
                          dateField(s(rolldate)),
                          dateField(s(last_sale)),
                          charField(s(contractno), 7),
                          charField(s(vndr_part), 20),
                      });
    return f;
}

std::vector<TagDef> itemTags(const CatalogContext& context) {
    std::vector<TagDef> tags = {
        {"itemnum", "part_numbr", ""},
        {"desc", "upper(desc)", ""},
        {"style", "upper(style) + upper(part_numbr)", ""},
        {"reportkey", "upper(vndr_part) + upper(part_numbr)", ""},
        {"abbrcat", "upper(abbrcat)", ""},
    };
    if (context.invtcats)
        tags.push_back({"category", "upper(category)", ""});
    return tags;
}

} // namespace

namespace Invt {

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
    return std::string(kMonths[n - 1]);
}
std::string pymonth(int n) {
    return "py" + month(n);
}

engine::TableDef definition(const CatalogContext& context) {
    return {s(kTable), itemFields(), itemTags(context)};
}

} // namespace Invt

namespace CmInvt {

engine::TableDef definition(const CatalogContext& context) {
    return {s(kTable), itemFields(), itemTags(context)};
}

} // namespace CmInvt

namespace ItemUId {

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {charField(s(part_numbr), 15), charField(s(unitid), 20)},
            {
                {"item", "upper(part_numbr)", ""},
                {"uitem", "upper(part_numbr)", "", true},
                {"itemuid", "upper(part_numbr) + upper(unitid)", ""},
            }};
}

} // namespace ItemUId

namespace Kit {

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {
                charField(s(kit), 15),
                charField(s(kitdesc), 45),
                charField(s(item), 15),
                numField(s(qty), 7),
                charField(s(seqcode), 4),
                logicalField(s(notoninvc)),
                logicalField(s(zeroprice)),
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
std::vector<FieldDef> fields() {
    return {
        charField(s(prefix), 4),    charField(s(shortdesc), 15), charField(s(longdesc), 50),
        charField(s(sdprefix), 20), numField(s(loval), 4),       numField(s(hival), 4),
        charField(s(separator), 1),
    };
}
} // namespace

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            fields(),
            {
                {"prefix", "upper(prefix)", ""},
                {"shortdesc", "upper(shortdesc)", ""},
                {"longdesc", "upper(longdesc)", ""},
            }};
}

engine::TableDef definitionAsMade() {
    return {s(kTable),
            fields(),
            {
                {"shortdesc", "shortdesc", ""},
                {"longdesc", "longdesc", ""},
                {"prefix", "prefix", ""},
            }};
}

} // namespace InvtCat

namespace InvtInfo {

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {charField(s(partnumbr), 15), binaryField(s(pic)), memoField(s(notes))},
            {{"itemnum", "partnumbr", ""}}};
}

} // namespace InvtInfo

namespace InvtTrac {

engine::TableDef definitionAsMade() {
    return {s(kTable),
            {
                charField(s(itemnum), 15),
                charField(s(acctname), 35),
                charField(s(vendorcust), 1),
                charField(s(trancode), 1),
                dateField(s(trandate)),
                numField(s(tranamt), 7),
                numField(s(newbalance), 7),
                charField(s(reason), 25),
                numField(s(price), 11, 5),
            },
            {{"itemnumdt", "itemnum + date8(trandate)", ""}}};
}

engine::TableDef definition(const CatalogContext&) {
    auto def = definitionAsMade();
    def.fields.insert(def.fields.end(), {
                                            charField(s(ordernumbr), 7),
                                            charField(s(usercd), 10),
                                            dateTimeField(s(timestamp)),
                                            numField(s(trackstart), 7),
                                            numField(s(storestart), 7),
                                            numField(s(costart), 7),
                                        });
    def.tags.insert(def.tags.begin(), {"itemnumtm", "itemnum + stamp14(timestamp)", ""});
    return def;
}

} // namespace InvtTrac

namespace XSubRent {

engine::TableDef definitionFrom(const engine::TableDef& dayTable) {
    engine::TableDef def{s(kTable), dayTable.fields, {}};
    def.fields.push_back(dateField(s(xsubdate)));
    def.tags = {
        {"itemnum", "partnumbr", ""},
        {"rentdate", "date8(date) + upper(partnumbr) + date8(xsubdate)", ""},
        {"xsubdate", "date8(xsubdate) + upper(partnumbr) + date8(date)", ""},
    };
    return def;
}

engine::TableDef definition(const CatalogContext& context) {
    return definitionFrom(CmAvail::definition(context));
}

engine::TableDef localDefinition(const CatalogContext& context) {
    return definitionFrom(Avail::definition(context));
}

} // namespace XSubRent

std::vector<TableEntry> inventoryTables() {
    return {
        {Invt::kTable, Folder::Inventory, &Invt::definition, 14, true},
        {ItemUId::kTable, Folder::Inventory, &ItemUId::definition, 19, true},
        {Kit::kTable, Folder::Inventory, &Kit::definition, 20, true},
        // Made by start-up when missing, only while the company uses inventory categories.
        {InvtCat::kTable, Folder::Inventory, &InvtCat::definition, 24, false},
        // Made by start-up when missing.
        {InvtTrac::kTable, Folder::Inventory, &InvtTrac::definition, 25, false},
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
