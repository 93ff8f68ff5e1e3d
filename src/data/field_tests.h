// The field tests that guard every column added after a table's first format: does the table
// in a work area have a field of this name?
//
// The match is a prefix test, blind to letter case: the name is trimmed at both ends and
// upper-cased, and a field matches when its name begins with it. So "layout" is met by a field
// layoutq, an empty name by the first field of any table with fields, and a name longer than
// ten characters by nothing. Upgrade steps rely on this; guard each one by the name of the
// column it adds.
//
// None of them moves a record pointer, changes an order or leaves another area selected.
#pragma once

#include "engine/open_table.h"
#include "engine/schema.h"
#include "engine/work_areas.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentu::data {

// The matching rule on a field list.
bool hasFieldLike(const std::vector<engine::FieldDef>& fields, std::string_view name);

// The table in the selected work area has such a field; false when no table is open there.
bool FieldIs(const engine::WorkAreas& areas, std::string_view name);

// The same test on the work area with that number; 0 tests the selected area.
bool FldIsIn(const engine::WorkAreas& areas, std::string_view name, int area = 0);
// The same test on the work area of that alias; an alias that is not open tests the selected
// area instead.
bool FldIsIn(const engine::WorkAreas& areas, std::string_view name, std::string_view alias);

// A field of the current record that an older table may lack, or a table that is not open or
// stands past its last record: a switch reads false, a text blank.
bool flagOf(const engine::OpenTable* table, std::string_view field);
std::string textOf(const engine::OpenTable* table, std::string_view field);

// Whether the current record's field already keeps what writing `value` would keep (a text
// cut or padded to the width, a number rounded to the decimals): an editor writes a box only
// when this is false, so that a box left as it was shown never writes back over a newer
// figure from elsewhere. False for a number that would not fit.
bool holdsValue(const engine::OpenTable& table, std::string_view field, const engine::Value& value);

// The tags of `wanted` that a table with `fields` can have: those whose key and filter read
// only fields the table has. A tag built "when the table has field f" (the caterer tags of the
// customers, the tax-category and store tags of the invoice recap) is thus left out of a table
// of an older format that lacks f.
std::vector<engine::TagDef> tagsForFields(const engine::TableDef& wanted,
                                          const std::vector<engine::FieldDef>& fields);

} // namespace zentu::data
