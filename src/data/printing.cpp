#include "data/printing.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>

namespace zentu::data {

using engine::charField;
using engine::dateTimeField;
using engine::memoField;
using engine::numField;

namespace {

std::string s(std::string_view name) {
    return std::string(name);
}

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string versionFile(std::string_view ordernumbr, int version, std::string_view kind) {
    assert(version >= 1 && version <= 999);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", version);
    return std::string(ordernumbr) + "V" + digits + std::string(kind);
}

} // namespace

namespace EmailHist {

engine::TableDef definition(const CatalogContext&) {
    return {
        s(kTable),
        {
            dateTimeField(s(timestamp)),
            charField(s(ordernumbr), 7),
            numField(s(ordversion), 3),
            charField(s(onws), 10),
            charField(s(onfileat), 75),
            charField(s(type), 5),
            charField(s(fromname), 35),
            charField(s(fromaddr), 75),
            memoField(s(toname)),
            memoField(s(toaddr)),
            charField(s(subject), 50),
            memoField(s(body)),
            charField(s(sendstatus), 10),
            memoField(s(attached)),
        },
        {
            {"ordvertm", "ordernumbr + num(ordversion, 3) + stamp19(timestamp)", "", false, true},
            {"tm", "stamp19(timestamp)", "", false, true},
        }};
}

} // namespace EmailHist

namespace VerHist {

std::string blockFolder(std::string_view ordernumbr) {
    assert(ordernumbr.size() == 7);
    auto block = std::string(ordernumbr.substr(0, 5));
    return block + "00-" + block + "99";
}

std::string masterName(std::string_view ordernumbr, int version) {
    return versionFile(ordernumbr, version, "MASTER");
}

std::string detailName(std::string_view ordernumbr, int version) {
    return versionFile(ordernumbr, version, "DETAIL");
}

engine::TableDef masterDefinition(const engine::TableDef& orderCopy, std::string_view name) {
    engine::TableDef def{s(name), orderCopy.fields, {}};
    bool hasForm = std::any_of(def.fields.begin(), def.fields.end(),
                               [](const engine::FieldDef& f) { return sameName(f.name, ivcform); });
    if (!hasForm)
        def.fields.push_back(charField(s(ivcform), 12));
    return def;
}

engine::TableDef detailDefinition(const engine::TableDef& linesCopy, std::string_view name) {
    return {s(name), linesCopy.fields, {}};
}

} // namespace VerHist

std::vector<TableEntry> printingTables() {
    return {
        // Made by start-up when missing.
        {EmailHist::kTable, Folder::Data, &EmailHist::definition, 29, false},
    };
}

} // namespace zentu::data
