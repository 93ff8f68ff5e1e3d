/*
 * Builds the layout of the zone table: two fields and one tag, keyed on the zip prefix.
 */
#include "data/carrier_zones.h"

#include "data/definition_helpers.h"

namespace zentu::data::UPSZip {

engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {engine::charField(str(lowzip), 3), engine::numField(str(grnddays), 3)},
            {tag("lowzip", str(lowzip))}};
}

} // namespace zentu::data::UPSZip
