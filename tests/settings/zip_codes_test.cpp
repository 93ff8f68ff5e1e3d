/*
 * Checks the zip code table and the table that assigns zips to stores, each through its opening
 * procedure and its form. A helper fills the table through a short-lived opening, then opens it as
 * a shared work area in "zip" order, over which the form moves. entries() and stored() read the
 * table back through an opening of their own in record order, so a test can compare the form's
 * view with what is stored. An erased record stays in the table, shown with "*", until
 * removeDeleted packs it. Dialog answers are queued before the call that asks for them.
 */
#include "settings/zip_codes.h"

#include "data/customers.h"
#include "data/shipped_layouts.h"
#include "platform/printers.h"
#include "engine/errors.h"
#include "settings_fixture.h"

namespace zentu::settings::test {
namespace {

namespace d = data;

class ZipCodesTest : public SettingsFixture {
protected:
    // Zip made with the catalogue's fields and tags, with entries {zip, city, state}; a blank
    // zip is an erased entry.
    engine::OpenTable& openZips(const std::vector<std::vector<std::string>>& entries) {
        data->createTable(d::Zip::definition());
        {
            // The inner block ends this opening before useZips opens the table for the form.
            engine::OpenTable zips(data, d::Zip::kTable);
            for (const auto& entry : entries) {
                zips.append({{std::string(d::Zip::zip), entry.at(0)},
                             {std::string(d::Zip::city), entry.at(1)},
                             {std::string(d::Zip::state), entry.at(2)}});
                // Acts on the record just appended. It is merely marked: it keeps its place, its
                // city and its state until the table is packed.
                if (entry.at(0).empty()) {
                    zips.deleteRecord();
                }
            }
        }
        return useZips();
    }

    // Zip opened as start-up opens it, under "zip" in zip order.
    engine::OpenTable& useZips() {
        engine::OpenTable& zips = g->workAreas().use(data, d::Zip::kTable, engine::UseMode::Shared,
                                                      engine::Buffering::Row);
        // The form's steps and searches follow this order, so the first entry shown need not be
        // record 1.
        zips.setOrder("zip");
        return zips;
    }

    // Every entry in record order: zip|city|state, "*" after an erased one.
    std::string entries() {
        // No order is set on this opening, so goTop and skip run by record number and pass over
        // erased records too.
        engine::OpenTable zips(data, d::Zip::kTable, engine::UseMode::ReadOnly);
        std::string out;
        for (zips.goTop(); !zips.eof(); zips.skip()) {
            out += std::string(engine::trim(zips.text(d::Zip::zip))) + "|" +
                   std::string(engine::trim(zips.text(d::Zip::city))) + "|" +
                   std::string(engine::trim(zips.text(d::Zip::state))) +
                   (zips.isDeleted() ? "*" : "") + "\n";
        }
        return out;
    }

    // The form's current entry in the same shape as a line of entries(), so an erased blank one
    // reads "|Old|NJ*".
    std::string shown(const ZipEdit& form) {
        return form.code() + "|" + form.city() + "|" + form.state() +
               (form.isDeleted() ? "*" : "");
    }
};

TEST_F(ZipCodesTest, TheCodeCheckTakesFiveDigitsAtItsStart) {
    // Five digits at the start are enough: "12345-" passes with nothing after the dash, while
    // "1234" is too short and "A2345" begins with a letter. "00000" is refused although it has
    // five digits.
    const std::pair<const char*, bool> cases[] = {
        {"00000", false}, {"1234", false},      {"12345", true},
        {"12345-", true}, {"12345-6789", true}, {"A2345", false},
    };
    for (const auto& [code, taken] : cases) {
        EXPECT_EQ(zipCodeAcceptable(code), taken) << code;
    }
}

TEST_F(ZipCodesTest, EditZipsWithoutATableAsksToMakeOneAndToFillIt) {
    // The answers stand in the order of the questions: make the table, then fill it. For `made`,
    // nullptr means that no table may exist afterwards, and "" means an empty one.
    struct Case {
        const char* name;
        std::vector<platform::Answer> answers;
        bool opened;
        const char* made;
    };
    using platform::Answer;
    // In the filled case "00000" and "ABCDE" are left out. The two 12345 customers become one
    // entry with the later city, and its "nj" is stored as "NJ". 54321 has no state and gets the
    // home state, PA.
    const Case cases[] = {
        {"no table wanted", {Answer::No}, false, nullptr},
        {"an empty table", {Answer::Yes, Answer::No}, true, ""},
        {"filled from the customers",
         {Answer::Yes, Answer::Yes},
         true,
         "12345|Later|NJ\n54321|Home|PA\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases need a fresh store, fresh globals and fresh dialogs, which the framework gives
        // once per test. References taken before this point must not be used after it.
        TearDown();
        SetUp();
        g->gvHomeState = "PA";
        data->createTable(d::AcctInfo::definition());
        {
            engine::OpenTable customers(data, d::AcctInfo::kTable);
            const std::vector<std::vector<std::string>> rows = {{"12345", "Earlier", "NY"},
                                                                {"00000", "Zero", "NY"},
                                                                {"54321", "Home", ""},
                                                                {"ABCDE", "Letters", "NY"},
                                                                {"12345", "Later", "nj"}};
            for (const auto& row : rows) {
                customers.append({{std::string(d::AcctInfo::zip), row[0]},
                                  {std::string(d::AcctInfo::city), row[1]},
                                  {std::string(d::AcctInfo::state), row[2]}});
            }
            // Record 5 is the later 12345 row, whose city and state are the ones expected in the
            // new table.
            customers.go(5);
            customers.deleteRecord(); // an erased customer counts too
        }
        engine::OpenTable& customers = g->workAreas().use(data, d::AcctInfo::kTable);
        // Parks the open customer area on a known record. Filling the zips reads the customers,
        // and the check of recno() below shows that this position survives it.
        customers.go(2);
        for (const Answer answer : c.answers) {
            dialogs.answer(answer);
        }
        bool opened = false;
        // The callback takes the place of the form's window. It must find "zip" already opened and
        // selected.
        EditZips(*g, [&] {
            opened = true;
            EXPECT_EQ(g->workAreas().selected()->alias(), "zip");
        });
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(g->gvUseZips, c.opened);
        // An answer left over would mean that one of the questions was never asked.
        EXPECT_TRUE(dialogs.allAnswersUsed());
        EXPECT_EQ(customers.recno(), 2);
        // Without a table there is nothing to read back, so this case ends here.
        if (!c.made) {
            EXPECT_FALSE(data->hasTable(d::Zip::kTable));
            continue;
        }
        engine::OpenTable made(data, d::Zip::kTable, engine::UseMode::ReadOnly);
        // Both tags have to come with the new table, even when it stays empty.
        EXPECT_TRUE(made.hasTag("zip"));
        EXPECT_TRUE(made.hasTag("stcitz"));
        EXPECT_EQ(entries(), c.made);
    }
}

TEST_F(ZipCodesTest, EditZipsOpensATableTheCompanyLeftUnusedWithoutAsking) {
    data->createTable(d::Zip::definition());
    bool opened = false;
    // No answer is queued, because an existing table raises neither question; the transcript has
    // to stay empty.
    EditZips(*g, [&] { opened = true; });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(g->gvUseZips);
    ASSERT_NE(g->workAreas().find("zip"), nullptr);
    EXPECT_EQ(g->workAreas().find("zip")->order(), "zip");
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(ZipCodesTest, AddingReusesAnErasedEntryAndEscLeavesABlankErasedOne) {
    // A blank zip sorts before the others, so the form starts on the erased record 2 and its next
    // step goes to record 3, zip 10000.
    openZips({{"20000", "B", "NY"}, {"", "Old", "NJ"}, {"10000", "A", "NY"}});
    ZipEdit form(*g);
    EXPECT_EQ(shown(form), "|Old|NJ*");
    form.next();
    EXPECT_EQ(shown(form), "10000|A|NY");
    EXPECT_FALSE(form.codeEditable());
    EXPECT_TRUE(form.codeLeft("1")); // read-only: nothing written
    EXPECT_EQ(shown(form), "10000|A|NY");

    // Takes over the erased record 2: the mark goes, the old city and state stay, and the zip
    // waits to be typed.
    form.addEntry();
    EXPECT_EQ(dialogs.transcript(), "note Re-using deleted record. (2000 ms) -> no key\n");
    EXPECT_TRUE(form.codeEditable());
    EXPECT_EQ(shown(form), "|Old|NJ");
    // Four digits are refused and the box stays open for a correction.
    EXPECT_FALSE(form.codeLeft("1234"));
    EXPECT_TRUE(form.codeEditable());
    // The code goes into record 2, between the two old entries, which shows that no record was
    // added.
    EXPECT_TRUE(form.codeLeft("30000-1234"));
    EXPECT_FALSE(form.codeEditable());
    EXPECT_EQ(entries(), "20000|B|NY\n30000-1234|Old|NJ\n10000|A|NY\n");

    dialogs.clearTranscript();
    form.addEntry(); // nothing erased now: a new entry, abandoned
    // Leaving with Esc does not take the new record away again: it remains as record 4, blank and
    // erased.
    form.codeEscaped();
    EXPECT_FALSE(form.codeEditable());
    EXPECT_EQ(entries(), "20000|B|NY\n30000-1234|Old|NJ\n10000|A|NY\n||*\n");
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(ZipCodesTest, ErasingAZipErasesEachOfItsEntriesAndPackingRemovesThem) {
    // 12345 stands in records 1, 3 and 5. Record 2 begins with the same five digits but is another
    // zip, so erasing has to compare the whole code.
    openZips({{"12345", "A", "NY"},
              {"12345-6789", "Other", "NY"},
              {"12345", "B", "NJ"},
              {"54321", "C", "PA"},
              {"12345", "D", "CT"}});
    ZipEdit form(*g);
    // A beginning is enough for a search: "123" stops at the first 12345. When nothing matches, as
    // with "9", the form stays where it was.
    EXPECT_TRUE(form.find("123"));
    EXPECT_EQ(shown(form), "12345|A|NY");
    EXPECT_FALSE(form.find("9"));
    EXPECT_EQ(shown(form), "12345|A|NY");

    dialogs.answer(platform::Answer::No);
    form.erase();
    EXPECT_EQ(entries(), "12345|A|NY\n12345-6789|Other|NY\n12345|B|NJ\n54321|C|PA\n12345|D|CT\n");
    dialogs.answer(platform::Answer::Yes);
    form.erase();
    EXPECT_EQ(dialogs.lines().back(),
              "message \"You are about to eliminate this item.\" [YesNo] Are you sure you want to "
              "erase 12345 now? -> Yes");
    // Erasing blanks the zip and marks the record in all three places, while city and state stay.
    // 12345-6789 is untouched.
    EXPECT_EQ(entries(), "|A|NY*\n12345-6789|Other|NY\n|B|NJ*\n54321|C|PA\n|D|CT*\n");
    EXPECT_EQ(form.recno(), 1);

    // Another workstation using Zip refuses the exclusive use: nothing removed, still open.
    startOtherWorkstation();
    engine::OpenTable& zips = useZips();
    ZipEdit again(*g);
    // The lock makes the other workstation hold the table, so the exclusive use that packing needs
    // cannot be had.
    ASSERT_TRUE(other->lock(std::string(d::Zip::kTable), 2));
    dialogs.answer(platform::Answer::Yes);
    EXPECT_THROW(again.removeDeleted(), engine::TableInUse);
    // After the failed attempt the area has to be back in shared use, with `zips` still usable.
    EXPECT_EQ(zips.mode(), engine::UseMode::Shared);
    EXPECT_EQ(entries(), "|A|NY*\n12345-6789|Other|NY\n|B|NJ*\n54321|C|PA\n|D|CT*\n");
    ASSERT_TRUE(other->release());
    // Releasing the lock and ending the other workstation clears the way for exclusive use.
    other.reset();
    dialogs.answer(platform::Answer::Yes);
    again.removeDeleted();
    // Packing drops the three marked records, and the former records 2 and 4 move up to 1 and 2.
    EXPECT_EQ(entries(), "12345-6789|Other|NY\n54321|C|PA\n");
    EXPECT_EQ(dialogs.lines().back(),
              "note All empty/deleted records have been removed. (1000 ms) -> no key");
    EXPECT_EQ(zips.order(), "zip");
}


class Zip2StoreTest : public SettingsFixture {
protected:
    // zip2store with rows {zip, store}; a blank zip is an erased row.
    engine::OpenTable& openStores(const std::vector<std::pair<std::string, std::string>>& rows) {
        data->createTable(d::zip2store::definition());
        {
            // As with the zips, this opening ends with its block, before the work area is opened.
            engine::OpenTable stores(data, d::zip2store::kTable);
            for (const auto& [zip, store] : rows) {
                stores.append({{std::string(d::zip2store::zip), zip},
                               {std::string(d::zip2store::storecd), store}});
                if (zip.empty()) {
                    stores.deleteRecord();
                }
            }
        }
        engine::OpenTable& stores = g->workAreas().use(data, d::zip2store::kTable,
                                                        engine::UseMode::Shared,
                                                        engine::Buffering::Row);
        stores.setOrder("zip");
        return stores;
    }

    // Rows in record order, with a blank after each one. An erased row reads "|*", since the
    // form's erase blanks the store code along with the zip.
    std::string stored() {
        engine::OpenTable stores(data, d::zip2store::kTable, engine::UseMode::ReadOnly);
        std::string out;
        for (stores.goTop(); !stores.eof(); stores.skip()) {
            out += std::string(engine::trim(stores.text(d::zip2store::zip))) + "|" +
                   std::string(engine::trim(stores.text(d::zip2store::storecd))) +
                   (stores.isDeleted() ? "*" : "") + " ";
        }
        return out;
    }

    // The text of the printed list's pages, " | " between items.
    std::string listed(const Zip2Store& form) {
        // An empty printer list keeps the list independent of the machine; the presenter below
        // catches the finished document.
        platform::Printers printers(std::make_shared<NoPrinters>());
        // Declared before the writer, which is given its address, so it is destroyed after the
        // writer.
        Presenter presenter;
        report::ReportWriter writer({data::shippedLayoutFolder()}, printers, &presenter);
        form.printList(writer);
        std::string out;
        // at(0) throws when no document arrived, so a list that was never presented fails the
        // test.
        for (const report::Page& page : presenter.pages.at(0).pages) {
            for (const report::PageItem& item : page.items) {
                // A text with "/" is passed over, so a date such as 12/21/2026 does not enter the
                // comparison.
                if (item.kind == report::PageItem::Kind::Text && item.text.find('/') == std::string::npos) {
                    out += (out.empty() ? "" : " | ") + item.text;
                }
            }
        }
        return out;
    }

    class NoPrinters : public platform::PrinterList {
    public:
        std::vector<std::string> installed() const override { return {}; }
        std::string systemDefault() const override { return {}; }
    };
    // Preview and show both collect the document, so listed() works whichever way the writer hands
    // it over.
    class Presenter : public report::ReportPresenter {
    public:
        void preview(const report::Document& document, report::ReportWriter&) override {
            pages.push_back(document);
        }
        void show(const report::Document& document) override { pages.push_back(document); }
        std::vector<report::Document> pages;
    };

    static std::string shown(const Zip2Store& form) {
        return form.zip() + "|" + form.storeCode() + "|" + form.status();
    }
};

TEST_F(Zip2StoreTest, TheProcedureWantsTheLevel2PasswordAndTheTable) {
    // `typed` is the result of the password callback, `open` tells whether zip2store is open, and
    // `said` is the whole transcript.
    struct Case {
        const char* name;
        bool typed;
        bool open;
        bool opened;
        const char* said;
    };
    // The case without a table comes last because the table is opened once, before the loop, and
    // stays closed after that case.
    const Case cases[] = {
        {"a wrong password", false, true, false,
         "message \"Incorrect Password.\" [Ok] Abandoning request. -> Ok\n"},
        {"both", true, true, true, ""},
        {"no table", true, false, false,
         "message \"Error\" [Ok] Zip code to Store file not available. -> Ok\n"},
    };
    openLookup();
    openStores({{"20000", "B"}, {"10000", "A"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        if (!c.open) {
            g->workAreas().close("zip2store");
        }
        g->workAreas().select("lookup");
        // Sets up a selected area with an order of its own; the procedure must give both back on
        // every path, refused or not.
        g->workAreas().selected()->setOrder("catonly");
        bool opened = false;
        Zip2StoreProc(
            *g, [&] { return c.typed; },
            [&] {
                opened = true;
                EXPECT_EQ(g->workAreas().selected()->alias(), "zip2store");
                // Record 2 holds 10000, the lowest zip, so the procedure has gone to the top in
                // zip order.
                EXPECT_EQ(g->workAreas().selected()->recno(), 2);
                // Spoils the order from inside the form, so the check after the call shows that
                // the procedure puts "zip" back.
                g->workAreas().selected()->setOrder("");
            });
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(dialogs.transcript(), c.said);
        EXPECT_EQ(g->workAreas().selected()->alias(), "lookup");
        EXPECT_EQ(g->workAreas().selected()->order(), "catonly");
        if (c.opened) {
            EXPECT_EQ(g->workAreas().find("zip2store")->order(), "zip");
        }
    }
}

TEST_F(Zip2StoreTest, FindingShowsChangesOrStartsAddingAZip) {
    // In zip order these are records 2, 3 and 1, so the form starts on 10000 and ends on 30000.
    openStores({{"30000", "C"}, {"10000", "A"}, {"20000", "B"}});
    Zip2Store form(*g);
    EXPECT_EQ(shown(form), "10000|A|");
    EXPECT_FALSE(form.storeEditable());
    form.storeLeft("X"); // showing: the box is read-only, nothing written
    EXPECT_EQ(stored(), "30000|C 10000|A 20000|B ");

    struct Case {
        const char* typed;
        const char* shown;
        const char* note;
    };
    // A short entry searches: "150" lies between 10000 and 20000 and shows the higher one, and "9"
    // is above them all and shows the last. A full zip that exists opens its store for a change,
    // and an absent one starts adding. "00000" has five digits but changes nothing.
    const Case cases[] = {
        {"00000", "10000|A|", ""},
        {"150", "20000|B|", "note Zip code not found. Closest higher or last zip code displayed. "
                            "(3000 ms) -> no key\n"},
        {"9", "30000|C|", "note Zip code not found. Closest higher or last zip code displayed. "
                          "(3000 ms) -> no key\n"},
        {"20000", "20000|B|Changing store code allowwed", ""},
        {"25000", "25000||Adding", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clearTranscript();
        form.findLeft(c.typed);
        EXPECT_EQ(shown(form), c.shown);
        EXPECT_EQ(dialogs.transcript(), c.note);
    }
    EXPECT_TRUE(form.storeEditable());

    dialogs.answer(platform::Answer::No);
    // Without confirmation the adding ends, nothing is stored and the form returns to the first
    // zip.
    form.storeLeft("new");
    EXPECT_EQ(shown(form), "10000|A|");
    EXPECT_EQ(stored(), "30000|C 10000|A 20000|B ");

    // The refusal ended the adding, so it has to be started anew.
    form.findLeft("25000");
    dialogs.clearTranscript();
    dialogs.answer(platform::Answer::Yes);
    form.storeLeft("new");
    EXPECT_EQ(dialogs.transcript(),
              "message \"Warning\" [YesNo] Confirmation required / Confirm adding new zip and "
              "store code. / No record added without confirmation. -> Yes\n"
              "note New zip and store code added. (3000 ms) -> no key\n");
    EXPECT_EQ(form.findText(), "");
    // The store code is put in capitals, and the row is appended as record 4.
    EXPECT_EQ(shown(form), "25000|NEW|");

    dialogs.clearTranscript();
    form.findLeft("30000");
    // Changing the store of an existing zip asks nothing: "d" is stored as "D" at once and the box
    // is read-only again.
    form.storeLeft("d");
    EXPECT_EQ(shown(form), "30000|D|");
    EXPECT_FALSE(form.storeEditable());
    EXPECT_EQ(dialogs.transcript(), "");
    EXPECT_EQ(stored(), "30000|D 10000|A 20000|B 25000|NEW ");
}

TEST_F(Zip2StoreTest, StepsEraseAndThePrintedList) {
    openStores({{"30000", "C"}, {"10000", "A"}, {"20000", "B"}});
    Zip2Store form(*g);
    form.previous();
    EXPECT_EQ(dialogs.transcript(), "note At top (2000 ms) -> no key\n");
    EXPECT_EQ(shown(form), "10000|A|");
    // Two steps lead from 10000 over 20000 to 30000, the last one. The transcript is cleared so
    // that it holds just the third step's note.
    form.next();
    form.next();
    dialogs.clearTranscript();
    form.next();
    EXPECT_EQ(dialogs.transcript(), "note At bottom (2000 ms) -> no key\n");
    EXPECT_EQ(shown(form), "30000|C|");

    // Record 1 erased: on to record 2; the last record erased: it stays there.
    dialogs.answer(platform::Answer::Yes);
    form.erase();
    // The move after erasing goes by record number, from 1 to 2. In zip order 30000 was the last,
    // with nothing after it.
    EXPECT_EQ(shown(form), "10000|A|");
    form.findLeft("20000");
    dialogs.answer(platform::Answer::Yes);
    form.erase();
    EXPECT_EQ(shown(form), "||Deleted");
    EXPECT_EQ(stored(), "|* 10000|A |* ");
    // The printed list leaves out both erased rows.
    EXPECT_EQ(listed(form), "ZIP CODES AND THEIR STORES | Page 1 of 1 | Zip | Store | 10000 | A | "
                            "Zip codes | 1");

    dialogs.answer(platform::Answer::Yes);
    form.removeDeleted();
    EXPECT_EQ(stored(), "10000|A ");
    // The question is the line before the last, since one more dialog line follows it; its first
    // 95 characters are compared.
    EXPECT_EQ(dialogs.lines().at(dialogs.lines().size() - 2).substr(0, 95),
              "message \"To do this you must make sure no other programs using the inventory file "
              "are running.\"");
    // After packing, 10000 is record 1 and the form shows it.
    EXPECT_EQ(shown(form), "10000|A|");
}

} // namespace
} // namespace zentu::settings::test
