/*
 * Pins down the control tables' definitions: field types and widths, the order in which users are
 * listed, and the room for the start-up user's code. The first two are compared as text built from
 * the definitions by the shared tag-check helpers, while the last writes to a real table and reads
 * it back.
 */
#include "data/control.h"

#include "tag_check.h"

namespace zentu::data {
namespace {

using engine::Value;
using tagcheck::fieldTypes;
using tagcheck::TableFixture;

class ControlTables : public TableFixture {};

TEST_F(ControlTables, FieldsHaveTheirFixedWidths) {
    EXPECT_EQ(
        fieldTypes(DirList::definition(), {"pgmdrv", "pgmdir", "datadir", "lshareddrv",
                                           "lshareddir", "locname", "loccode", "usercode", "mode"}),
        "pgmdrv C1, pgmdir C100, datadir C100, lshareddrv C1, lshareddir C50, "
        "locname C35, loccode C4, usercode C10, mode C10");
    EXPECT_EQ(fieldTypes(MiscData::definition(),
                         {"stdt", "searchval", "search3c", "search4c", "search5c", "search7c",
                          "search15c", "heldordnum", "heldop", "winheight", "itemleft"}),
              "stdt D, searchval C15, search3c C3, search4c C4, search5c C5, search7c C7, "
              "search15c C15, heldordnum C7, heldop C1, winheight N5.0, itemleft N5.0");
    const auto switches = DebugSws::definition();
    EXPECT_EQ(switches.fields.size(), 29u);
    // Asking for one name past the end shows that the numbering stops at 29: an unknown field is
    // reported as "missing".
    EXPECT_EQ(fieldTypes(switches, {"switch1", "switch29", "switch30"}),
              "switch1 L, switch29 L, switch30 missing");
    EXPECT_EQ(fieldTypes(EUIS::definition(), {"userpswd", "usercode", "username", "userrights"}),
              "userpswd C128, usercode C20, username C30, userrights C10");
}

TEST_F(ControlTables, UsersAreListedByNameInCapitals) {
    checkTags({
        {"name",
         EUIS::definition(),
         {{{"username", Value("zoe")}},
          {{"username", Value("Adam")}},
          {{"username", Value("BEN")}}},
         "name",
         "username",
         "2:Adam 3:BEN 1:zoe"},
    });
}

// The start-up user, "Provided Password", fits the user code in full.
TEST_F(ControlTables, StartUpUserCodeFitsInFull) {
    auto users = create(EUIS::definition());
    users->appendBlank();
    users->replace(EUIS::usercode, Value("Provided Password"));
    std::string code = users->text(EUIS::usercode);
    // Text read from a field is padded to its width, so the blanks go before comparing. The 17
    // characters fit the C20 field; a narrower one would cut them.
    code.erase(code.find_last_not_of(' ') + 1);
    EXPECT_EQ(code, "Provided Password");
}

} // namespace
} // namespace zentu::data
