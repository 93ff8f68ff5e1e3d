/*
 * Builds the table definition: one seven-character text field and no tags, whatever the context.
 */
#include "data/master_schedule.h"

namespace zentu::data::MSOrdNum {

engine::TableDef definition(const CatalogContext&) {
    engine::TableDef def{std::string(kTable), {}, {}};
    def.fields = {engine::charField(std::string(ordernumbr), 7)};
    return def;
}

} // namespace zentu::data::MSOrdNum
