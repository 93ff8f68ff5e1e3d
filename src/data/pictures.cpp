/*
 * Builds the layout of a one-field binary table that has no tags.
 */
#include "data/pictures.h"

#include "data/definition_helpers.h"

namespace zentu::data::Pictures {

engine::TableDef definition(const CatalogContext&) {
    return {str(kTable), {engine::binaryField(str(picture))}, {}};
}

} // namespace zentu::data::Pictures
