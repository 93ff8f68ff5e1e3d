/*
 * Checks the staff editor: who may open it, how members are numbered, how typed names and codes
 * are adjusted, and how the social security number is stored and shown. Most tests prepare a Staff
 * table, set the rights and pass EditStaff a body that builds a StaffForm and types into it.
 * EditStaff opens the table under its own alias for the length of that body, so stored results are
 * read afterwards through a separate handle. The test with two workstations skips EditStaff and
 * opens the table under that alias itself.
 */
#include "settings/staff.h"

#include "data/company.h"
#include "settings_fixture.h"

#include "engine/child_process.h"

#include <fstream>
#include <set>
#include <iterator>

namespace zentu::settings::test {
namespace {

namespace d = data;

class StaffTest : public SettingsFixture {
protected:
    // Staff with members numbered as given ("" for none).
    void addMembers(const std::vector<std::string>& numbers) {
        // The table is made even when no numbers are given, which the case of an empty staff list
        // needs. The handle closes on return, so the editor can open the table afterwards.
        if (!data->hasTable(d::Staff::kTable)) {
            data->createTable(d::Staff::definition());
        }
        engine::OpenTable staff(data, d::Staff::kTable);
        for (const std::string& number : numbers) {
            staff.append({{std::string(d::Staff::empnum), number}});
        }
    }

    // The company controls with MkProper as given.
    void company(bool mkproper) {
        // Unlike Staff, this table stays open in the work areas under its alias, where the form
        // can find the setting.
        data->createTable(d::CoCtrl::definition());
        g->workAreas()
            .use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                 std::string(d::CoCtrl::kAlias))
            .append({{std::string(d::CoCtrl::mkproper), engine::Value(mkproper)}});
    }

    // The bytes of the data folder's files (the store and its journal).
    std::string folderBytes() {
        // Joins the raw bytes of the files directly in the folder; subfolders such as temp are
        // passed over. A search in the result finds text that the tables no longer show but that
        // is still on disk.
        std::string bytes;
        for (const auto& entry :
             std::filesystem::directory_iterator(g->paths().resolve(g->datadir))) {
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                bytes.append(std::istreambuf_iterator<char>(in), {});
            }
        }
        return bytes;
    }
};

TEST_F(StaffTest, TheNextNumberFollowsTheLastNumberedMember) {
    // The number to follow is the last numeric one in record order, not the highest: with 000009,
    // 000002 and "x", the "x" is passed over and 000002 leads to 000003. Blank numbers are passed
    // over too.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "000001"},
        {{"", ""}, "000001"},
        {{"000001", "000002", "000003", "000004", ""}, "000005"},
        {{"000009", "000002", "x"}, "000003"},
    };
    for (const auto& [numbers, next] : cases) {
        SCOPED_TRACE(next);
        // Each case needs an empty data folder, so the fixture is rebuilt by hand. This also
        // replaces the globals, so the rights and the clock have to be set after it.
        TearDown();
        SetUp();
        addMembers(numbers);
        g->gvUserRights = "ADMIN";
        g->clock().set(engine::Date::fromYmd(2026, 3, 4));
        EditStaff(*g, [&] {
            StaffForm form(*g);
            form.addNext();
            EXPECT_EQ(form.shown(d::Staff::empnum), next);
            EXPECT_EQ(form.shown(d::Staff::creationdt), "03/04/2026");
            form.done();
        });
        // EditStaff must close its work area once the body returns.
        EXPECT_EQ(g->workAreas().find(kStaffAlias), nullptr);
        engine::OpenTable staff(data, d::Staff::kTable, engine::UseMode::ReadOnly);
        // The added member is the last record, so its number is compared with the one the form
        // showed.
        staff.goBottom();
        EXPECT_EQ(std::string(engine::trim(staff.text(d::Staff::empnum))), next);
    }
}

TEST_F(StaffTest, OnlyMasterAndAdminUsersReachTheMembers) {
    addMembers({"000001"});
    g->gvUserRights = "CLERK";
    bool opened = false;
    // The body stands in for the form; it must not run at all when the rights are refused.
    EditStaff(*g, [&] { opened = true; });
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Restricted Operation Requested.\" [Ok] You must have Master or "
              "Administrative rights to edit the requested data. -> Ok\n");
}

TEST_F(StaffTest, NamesAreProperCasedWhenTickedAndTheSalutationAlways) {
    company(true);
    addMembers({"000001", "000002"});
    g->gvUserRights = "MASTER";
    EditStaff(*g, [&] {
        StaffForm form(*g);
        EXPECT_TRUE(form.capitalize()); // the company's setting, taken by the member shown
        struct Case {
            bool ticked;
            const char* first;
            const char* dear;
        };
        // With the box ticked, "mary ann" becomes "Mary Ann"; unticked, it stays as typed. The
        // salutation becomes "Mrs." both times.
        for (const Case& c : {Case{true, "Mary Ann", "Mrs."}, Case{false, "mary ann", "Mrs."}}) {
            form.capitalizeClicked(c.ticked);
            EXPECT_TRUE(form.fieldLeft(d::Staff::firstname, "mary ann"));
            EXPECT_TRUE(form.fieldLeft(d::Staff::dear, "mrs."));
            EXPECT_EQ(form.shown(d::Staff::firstname), c.first);
            EXPECT_EQ(form.shown(d::Staff::dear), c.dear);
        }
        form.previous(); // stays on the first
        EXPECT_EQ(form.shown(d::Staff::empnum), "000001");
        form.next();
        form.next(); // stays on the last
        EXPECT_EQ(form.shown(d::Staff::empnum), "000002");

        // A code another member has, in any case, is refused.
        EXPECT_TRUE(form.fieldLeft(d::Staff::staffcode, "jd"));
        // The second member now holds the code, so the first cannot take "Jd": the comparison
        // ignores case. A free code is accepted and put in upper case.
        form.previous();
        EXPECT_FALSE(form.fieldLeft(d::Staff::staffcode, "Jd"));
        EXPECT_EQ(dialogs.lines().back(),
                  "message \"Code not changed.\" [Ok] Staff code already in use. -> Ok");
        EXPECT_TRUE(form.fieldLeft(d::Staff::staffcode, "ab"));
        EXPECT_EQ(form.shown(d::Staff::staffcode), "AB");
        form.done();
    });
}

TEST_F(StaffTest, TheNumberIsKeptSealedAndShownMasked) {
    // An older table: the narrow field, a number in the clear.
    engine::TableDef older = d::Staff::definition();
    // The definition is narrowed before the table is made. Eleven characters just fit a number
    // with its dashes but not a sealed one, so the editor has to widen the field before it can
    // seal.
    for (engine::FieldDef& field : older.fields) {
        if (field.name == "ssn") {
            field.width = 11;
        }
    }
    data->createTable(older);
    {
        // The block closes this handle before EditStaff runs, which changes the table's structure.
        engine::OpenTable staff(data, d::Staff::kTable);
        staff.append({{std::string(d::Staff::empnum), "000001"},
                      {std::string(d::Staff::ssn), "111-22-3333"}});
    }
    g->gvUserRights = "MASTER";
    EditStaff(*g, [&] {
        StaffForm form(*g);
        EXPECT_TRUE(form.ssnEnterable());
        // The last four characters stay readable and the seven before them become asterisks;
        // ssnWhole gives back the unsealed number.
        EXPECT_EQ(form.shown(d::Staff::ssn), "*******3333");
        EXPECT_EQ(form.ssnWhole(), "111-22-3333");
        form.addNext();
        EXPECT_TRUE(form.fieldLeft(d::Staff::ssn, "987-65-4321"));
        EXPECT_EQ(form.shown(d::Staff::ssn), "*******4321");
        form.done();
    });
    engine::OpenTable staff(data, d::Staff::kTable, engine::UseMode::ReadOnly);
    EXPECT_EQ(staff.field(d::Staff::ssn).width, 120);
    // Covers both the number converted from the older table and the one typed into the new member.
    for (staff.goTop(); !staff.eof(); staff.skip()) {
        EXPECT_TRUE(d::isSealed(staff.text(d::Staff::ssn)));
    }
    // Sealing the field is not enough: the clear text must also be gone from the store's files,
    // the journal included.
    const std::string bytes = folderBytes();
    EXPECT_EQ(bytes.find("111-22-3333"), std::string::npos);
    EXPECT_EQ(bytes.find("987-65-4321"), std::string::npos);
}

TEST_F(StaffTest, TwoWorkstationsAddingAtOnceGetConsecutiveNumbers) {
    data->createTable(d::Staff::definition());
    // The stores are closed before the child process starts, so each side opens its own afterwards
    // and shares nothing but the data folder.
    g->workAreas().closeAll();
    data.reset();
    temp.reset();
    const std::filesystem::path dataFolder = g->paths().resolve(g->datadir);
    constexpr int kEach = 15;
    engine::testing::ChildProcess other([&](engine::testing::ParentChannel& channel) {
        platform::ScriptedDialogs quiet;
        shell::Globals there(quiet, platform::Environment(), m_root);
        there.KytOEGV();
        there.datadir = "data\\";
        there.workAreas().use(engine::Store::open(dataFolder), d::Staff::kTable,
                              engine::UseMode::Shared, engine::Buffering::Row, kStaffAlias);
        StaffForm form(there);
        // The child waits with its form ready. The parent sends 'G' once its own form exists, so
        // that the two loops overlap.
        channel.receive(); // both start together
        for (int i = 0; i < kEach; ++i) {
            form.addNext();
        }
        channel.send('1');
        // Keeps the child's table open until the parent has finished its own additions.
        channel.receive();
    });
    data = engine::Store::open(dataFolder);
    g->workAreas().use(data, d::Staff::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                       kStaffAlias);
    StaffForm form(*g);
    other.send('G');
    for (int i = 0; i < kEach; ++i) {
        form.addNext();
    }
    EXPECT_EQ(other.receive(), '1');
    other.send('Q');
    EXPECT_EQ(other.wait(), 0);

    std::set<std::string> numbers;
    engine::OpenTable staff(data, d::Staff::kTable, engine::UseMode::ReadOnly);
    for (staff.goTop(); !staff.eof(); staff.skip()) {
        numbers.insert(std::string(engine::trim(staff.text(d::Staff::empnum))));
    }
    // A number given twice would shrink the set. Thirty different numbers from 000001 to 000030
    // also leave no gap, and the zero padding makes text order match number order. No done() was
    // called, so addNext itself must have stored them.
    EXPECT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(*numbers.begin(), "000001");
    EXPECT_EQ(*numbers.rbegin(), "000030");
}

TEST_F(StaffTest, WithoutAUsableKeyTheNumberTakesNoTypingAndStaysAsItWas) {
    data->createTable(d::Staff::definition());
    {
        engine::OpenTable staff(data, d::Staff::kTable);
        staff.append({{std::string(d::Staff::empnum), "000001"},
                      {std::string(d::Staff::ssn), "111-22-3333"}});
    }
    const std::filesystem::path key = d::secretKeyFile(g->paths().resolve(g->datadir));
    std::filesystem::remove(key);
    // Replaces the usable key made by the fixture with text that is no key. The file is then
    // readable and writable by its owner alone, which leaves the content as the reason it cannot
    // be used.
    std::ofstream(key) << "not a key";
    std::filesystem::permissions(key, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_write);
    g->gvUserRights = "MASTER";
    EditStaff(*g, [&] {
        StaffForm form(*g);
        EXPECT_FALSE(form.ssnEnterable());
        EXPECT_EQ(form.shown(d::Staff::ssn), "");
        // The entry is accepted so that the user can leave the box, but nothing is stored: the
        // number in the table stays the one it held before.
        EXPECT_TRUE(form.fieldLeft(d::Staff::ssn, "999-99-9999"));
        form.done();
    });
    EXPECT_EQ(dialogs.lines().front(),
              "message \"Staff data not protected\" [Ok] The social security numbers cannot be "
              "sealed: the installation's key cannot be had. -> Ok");
    engine::OpenTable staff(data, d::Staff::kTable, engine::UseMode::ReadOnly);
    EXPECT_EQ(std::string(engine::trim(staff.text(d::Staff::ssn))), "111-22-3333");
}

} // namespace
} // namespace zentu::settings::test
