/*
 * Reads one setting at a time from the current co_ctrl record; the readers share one lookup, which
 * yields null unless the table is open, on a record and has the field, and null becomes false, an
 * empty string or 0.
 */
#include "items/company_settings.h"

#include "data/company.h"
#include "engine/text.h"

namespace zentu::items {

namespace {

const engine::OpenTable* companyWith(shell::Globals& g, std::string_view field) {
    const engine::OpenTable* company = g.workAreas().find(data::CoCtrl::kAlias);
    // The null test must come first, since the two tests after it go through the pointer.
    return company && !company->eof() && company->fieldIndex(field) ? company : nullptr;
}

} // namespace

bool companyFlag(shell::Globals& g, std::string_view field) {
    const engine::OpenTable* company = companyWith(g, field);
    return company && company->logical(field);
}

std::string companyText(shell::Globals& g, std::string_view field) {
    const engine::OpenTable* company = companyWith(g, field);
    return company ? std::string(engine::trim(company->text(field))) : std::string();
}

double companyNumber(shell::Globals& g, std::string_view field) {
    const engine::OpenTable* company = companyWith(g, field);
    return company ? company->number(field) : 0;
}

} // namespace zentu::items
