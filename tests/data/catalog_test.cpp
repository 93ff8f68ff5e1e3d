/*
 * Walks the catalogue of all tables, creating each one in a scratch store and selecting each of
 * its indexes, then checks lookup by name. It does this under two contexts, because definitions
 * can change with the company's settings.
 */
#include "data/catalog.h"

#include "tag_check.h"

#include <map>
#include <set>

namespace zentu::data {
namespace {

class Catalogue : public tagcheck::TableFixture {};

// Every table can be made as defined, with every switch the tags depend on: a key or filter
// naming a field the table lacks, or written wrongly, fails here.
TEST_F(Catalogue, EveryTableCanBeMadeWithEveryTag) {
    CatalogContext plain;
    CatalogContext switched;
    switched.nocustlkup = true;
    switched.invtcats = true;
    switched.wsidulen = 4;
    switched.company = "KYT PARTY RENTALS";
    switched.city = "DUNMERE";
    for (const CatalogContext* context : {&plain, &switched}) {
        for (const TableEntry& entry : allTables()) {
            SCOPED_TRACE(std::string(entry.name));
            const engine::TableDef def = entry.definition(*context);
            EXPECT_EQ(def.name, entry.name);
            ASSERT_NO_THROW(m_store->createTable(def));
            {
                // The inner block closes the table before it is erased below.
                engine::OpenTable table(m_store, def.name);
                for (const auto& tag : def.tags)
                    EXPECT_NO_THROW(table.setOrder(tag.name)) << tag.name;
            }
            // Erasing frees the name for the second context and for a table of the same name in
            // another folder.
            m_store->eraseTable(def.name);
        }
    }
}

TEST_F(Catalogue, TablesAreFoundByNameInAnyCaseAndNamedOncePerFolder) {
    std::map<Folder, std::set<std::string>> names;
    for (const TableEntry& entry : allTables()) {
        std::string upper(entry.name);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Names are compared in capitals, so two that differ just in case count as duplicates. The
        // same name may appear in different folders.
        EXPECT_TRUE(names[entry.folder].insert(upper).second) << entry.name;
        const TableEntry* found = findTable(upper);
        ASSERT_NE(found, nullptr) << entry.name;
    }
    EXPECT_EQ(findTable("tmpitems")->name, "TmpItems");
    EXPECT_EQ(findTable("NoSuchTable"), nullptr);
}

} // namespace
} // namespace zentu::data
