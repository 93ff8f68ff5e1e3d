/*
 * Checks the company settings form on a table with one record: its pages and controls, what its
 * boxes accept, its passwords, the heading lines, and when changes reach the table. Field edits
 * wait in a row buffer until close commits them, so the tests compare the form's own text with
 * stored, which reads the committed record through another handle. The password dialog is a
 * callback answered from typedPswd2, to be set before setPswd2 is called. Two tests add a second
 * workstation to show how locks and overlapping edits come out.
 */
#include "settings/company_form.h"

#include "data/company.h"
#include "data/passwords.h"
#include "engine/child_process.h"
#include "settings_fixture.h"
#include "support/raw_columns.h"

#include <fstream>
#include <iterator>
#include <set>

namespace zentu::settings::test {
namespace {

namespace d = data;

class CompanyFormTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        data->createTable(d::CoCtrl::definition());
        engine::OpenTable company(data, d::CoCtrl::kTable);
        // Both flags start as true so that a later test can see client mode turn acctchngok off,
        // and see itmnumlkup arrive in the globals on close.
        company.append({{std::string(d::CoCtrl::co_name), std::string("Party Time")},
                        {std::string(d::CoCtrl::acctchngok), true},
                        {std::string(d::CoCtrl::itmnumlkup), true}});
        openCompany();
    }

    // Row buffering is what holds an edit back from other readers until it is committed. This
    // stands apart from SetUp because the tests with a second workstation have to open the table
    // again.
    void openCompany() {
        g->workAreas().use(data, d::CoCtrl::kTable, engine::UseMode::Shared,
                           engine::Buffering::Row, std::string(d::CoCtrl::kAlias));
    }

    // The form, with the level-2 password dialog answered by `typedPswd2`.
    std::unique_ptr<CompanyForm> form() {
        // The lambda reads typedPswd2 when the dialog is answered, not when the form is made, so a
        // test may set it after calling form().
        return std::make_unique<CompanyForm>(*g, shell::installationKey(*g), [this] {
            shell::GetPswd2 dialog(*g);
            dialog.open();
            return dialog.continueWith(typedPswd2);
        });
    }

    // The committed record, as another work area reads it.
    std::string stored(std::string_view field) {
        // A new read-only handle on each call sees committed data and not the form's buffer. A
        // logical false reads as "F" here, while the form's own text gives "0".
        engine::OpenTable company(data, d::CoCtrl::kTable, engine::UseMode::ReadOnly);
        return std::string(engine::trim(company.value(field).text()));
    }

    // What the password dialog is answered with; empty unless a test sets it.
    std::string typedPswd2;
};

TEST_F(CompanyFormTest, EveryControlIsAFieldOfTheRecordOnItsPage) {
    std::set<std::string> fields;
    for (const engine::FieldDef& field : d::CoCtrl::definition().fields) {
        // Both sides are put in capitals, so a control may spell its field in another case than
        // the table definition does.
        fields.insert(engine::upper(field.name));
    }
    std::map<int, std::string> pages;
    for (const CompanyControl& c : companyControls()) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(fields.count(engine::upper(c.field)), 1u);
        ASSERT_GE(c.page, 0);
        ASSERT_LE(c.page, 13);
        // A control with an empty caption is listed by its field name. A legend is not a control,
        // so legends are added only after the controls have been compared.
        pages[c.page] += std::string(*c.caption ? c.caption : c.field) + "|";
    }
    // This count has to come before the lookups below, because indexing a map adds a missing page
    // and would hide the gap.
    EXPECT_EQ(pages.size(), 14u);
    EXPECT_EQ(pages[6], "whyhold1|whyhold2|whyhold3|whyhold4|whyhold5|whyhold6|1st holdval|"
                        "2nd holdval|3rdholdval|4th holdval|5thholdval|6thholdval|");
    EXPECT_EQ(pages[11], "Sale|Rent|Tax|Advance|Delivery|Waiver|Cash|AR|LC_Chrg2|");
    // Each control adds one bar, so counting bars counts the controls on the page: 20.
    EXPECT_EQ(std::count(pages[8].begin(), pages[8].end(), '|'), 20);
    for (const auto& [page, legend] : companyLegends()) {
        pages[page] += std::string(legend) + "|";
    }
    EXPECT_NE(pages[3].find("SMTP Authentication Method|"), std::string::npos);
    EXPECT_NE(pages[3].find("<Noramally Blank. ONLY ENTER IF <BLANK DOESN'T WORK"),
              std::string::npos);
    EXPECT_NE(pages[13].find("REQURIES RESTART!"), std::string::npos);
    EXPECT_EQ(std::string(kCompanyPages[0]) + "|" + kCompanyPages[1] + "|" + kCompanyPages[5] +
                  "|",
              "Options Page1|Options Page 2|Hold Order Settings |");
}

TEST_F(CompanyFormTest, NoVersionSavingNeedsAYes) {
    for (platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
        SCOPED_TRACE(platform::answerName(answer));
        auto company = form();
        dialogs.clearTranscript();
        // The answer is queued first because the question is asked and answered inside boxClicked,
        // which returns the state the box ends up in.
        dialogs.answer(answer);
        const bool ticked = company->boxClicked(d::CoCtrl::noversave, true);
        EXPECT_EQ(ticked, answer == platform::Answer::Yes);
        EXPECT_EQ(company->text(d::CoCtrl::noversave), ticked ? "1" : "0");
        EXPECT_EQ(dialogs.lines().front(),
                  "message \"User Confirmation Required\" [YesNo] This option is normally "
                  "unchecked. / It is recommended that this option  / remain unchecked. / Are you "
                  "sure you want to / SKIP SAVING VERSION HISTORY? -> " +
                      platform::answerName(answer));
    }
}

TEST_F(CompanyFormTest, VenueOptionsTakeOneToThree) {
    auto company = form();
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"1", true}, {"3", true},
                                                  {"4", false}, {"x", false}};
    for (const auto& [typed, taken] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(company->fieldLeft(d::CoCtrl::newshipop1, typed), taken);
    }
    // All cases go through one form, so the 3 accepted earlier must outlast the refused "4" and
    // "x" that follow it.
    EXPECT_EQ(company->text(d::CoCtrl::newshipop1), "3");
}

TEST_F(CompanyFormTest, PasswordTwoIsSetOnlyAfterTheCurrentOne) {
    struct Case {
        const char* name;
        std::string stored; // empty: unset
        std::string typed;
        bool opens;
    };
    // "Gate" against "Gate42" shows that the whole password is compared and not just its
    // beginning. Blanks around the typed password do not count. With no password set, an empty
    // answer opens the box.
    const Case cases[] = {
        {"unset", "", "", true},
        {"wrong", "Gate42", "Fence", false},
        {"prefix only", "Gate42", "Gate", false},
        {"right, with blanks", "Gate42", " Gate42 ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds a verifier made from the password, not the password itself, so the
        // case's text is converted before it is stored.
        g->workAreas().find(d::CoCtrl::kAlias)->replace(
            d::CoCtrl::pswd2, engine::Value(d::companyPasswordVerifier(c.stored)));
        // Commits the verifier, so that it is in the table before the form is made.
        g->workAreas().find(d::CoCtrl::kAlias)->update();
        auto company = form();
        typedPswd2 = c.typed;
        dialogs.clearTranscript();

        EXPECT_EQ(company->setPswd2(), c.opens);
        EXPECT_EQ(company->pswd2Editable(), c.opens);
        // The box itself must refuse the new password while the gate is shut. Otherwise a caller
        // could skip setPswd2 and go straight to the field.
        EXPECT_EQ(company->fieldLeft(d::CoCtrl::pswd2, "NewGate"), c.opens);
        company->close();

        // Read after close, so it shows what was committed: NewGate matches only where the current
        // password had been given.
        EXPECT_EQ(d::companyPasswordMatches(stored(d::CoCtrl::pswd2), "NewGate"), c.opens);
        // rfind with position 0 can match only at the start of the line, so this tests how the
        // first message begins.
        EXPECT_EQ(dialogs.lines().front().rfind(c.opens ? "message \"Warning\""
                                                        : "message \"Password access not "
                                                          "obtained.\" [Ok] You must enter the "
                                                          "current password correctly.",
                                                0),
                  0u);
    }
}

TEST_F(CompanyFormTest, AlternatePricingTableIsMadeOnce) {
    auto company = form();
    company->boxClicked(d::CoCtrl::delprompt, true); // without the option: nothing made
    EXPECT_FALSE(data->hasTable(d::AltPricing::kTable));
    company->boxClicked(d::CoCtrl::altpricing, true);
    ASSERT_TRUE(data->hasTable(d::AltPricing::kTable));
    EXPECT_EQ(data->definition(d::AltPricing::kTable).fields.size(), 7u);
    engine::OpenTable* made = g->workAreas().find(d::AltPricing::kTable);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->order(), "typecode");
    EXPECT_EQ(made->recordCount(), 1);
    // Making the table opens another work area, so the company table has to be selected again
    // afterwards for code that works on the current area.
    EXPECT_EQ(g->workAreas().selected()->alias(), d::CoCtrl::kAlias);

    // A second record marks the table. If the next click made it again, the count would drop back
    // to 1.
    made->appendBlank();
    company->boxClicked(d::CoCtrl::reprqrd, true);
    EXPECT_EQ(g->workAreas().find(d::AltPricing::kTable)->recordCount(), 2);
}

TEST_F(CompanyFormTest, SetCoInfoBuildsTheHeadingFromTheAddress) {
    struct Case {
        const char* name;
        std::string addr2, email, fax;
        bool web;
        const char* lines;
    };
    const Case cases[] = {
        {"no address line 2 nor e-mail", "", "", "555-0101", false,
         "Party Time|1 Main St|Dunmore PA 18509|Phone 555-0100 Fax 555-0101|||"},
        {"web site", "Suite 2", "party.example", "555-0101", true,
         "Party Time|1 Main St|Suite 2|Dunmore PA 18509|Phone 555-0100 Fax 555-0101|"
         "Web Site: party.example|"},
        {"no fax, e-mail", "", "a@party.example", "", false,
         "Party Time|1 Main St|Dunmore PA 18509|Phone 555-0100|E-mail Address: "
         "a@party.example||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::OpenTable& company = *g->workAreas().find(d::CoCtrl::kAlias);
        // The cases share one record, so each writes every field the heading depends on, blanks
        // included. Otherwise "Suite 2" would carry over into the third case.
        company.replace({{d::CoCtrl::addrline1, engine::Value("1 Main St")},
                         {d::CoCtrl::addrline2, engine::Value(c.addr2)},
                         {d::CoCtrl::city, engine::Value("Dunmore")},
                         {d::CoCtrl::state, engine::Value("PA")},
                         {d::CoCtrl::zip, engine::Value("18509")},
                         {d::CoCtrl::phone_1, engine::Value("555-0100")},
                         {d::CoCtrl::fax, engine::Value(c.fax)},
                         {d::CoCtrl::emailaddr, engine::Value(c.email)},
                         {d::CoCtrl::urlxemail, engine::Value(c.web)}});

        SetCoInfo(*g);

        std::string lines;
        for (int n = 1; n <= 6; ++n) {
            // Since stored does not see buffered edits, SetCoInfo must have committed the lines
            // itself.
            lines += stored(d::CoCtrl::ivccoln(n)) + "|";
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(CompanyFormTest, OpeningEditsTheRealRecordAndClosingCommits) {
    // A representative's heading copy stands under the alias.
    temp->createTable(d::CoCtrl::definition());
    {
        engine::OpenTable copy(temp, d::CoCtrl::kTable);
        copy.append({{std::string(d::CoCtrl::co_name), std::string("Rep heading")}});
    }
    // The alias has to be freed before the copy can take it. From here on, code that looks up the
    // alias finds "Rep heading" until the form puts the real table back.
    g->workAreas().close(d::CoCtrl::kAlias);
    g->workAreas().use(temp, d::CoCtrl::kTable, engine::UseMode::Exclusive, engine::Buffering::None,
                       std::string(d::CoCtrl::kAlias));
    g->gvUsingTmpCo = true;
    g->gvNaltoAcct = true; // client mode
    g->gvItemNumLkupOnly = false;

    auto company = form();
    EXPECT_FALSE(g->gvUsingTmpCo);
    EXPECT_EQ(company->text(d::CoCtrl::co_name), "Party Time");
    // Client mode both disables the box and clears it, although SetUp stored it as true. The
    // cleared value is committed on close, as the "F" below shows.
    EXPECT_FALSE(company->isEnabled(d::CoCtrl::acctchngok));
    EXPECT_EQ(company->text(d::CoCtrl::acctchngok), "0");
    // The text is cut to the field's two characters and put in capitals, so "paX" becomes "PA".
    EXPECT_TRUE(company->fieldLeft(d::CoCtrl::state, "paX"));
    EXPECT_EQ(stored(d::CoCtrl::state), ""); // held in the row buffer until the close

    company->close(); // the close box and "Done" alike
    EXPECT_EQ(stored(d::CoCtrl::state), "PA");
    EXPECT_EQ(stored(d::CoCtrl::acctchngok), "F");
    // Set to false above and true in the record, so the close must have copied the setting into
    // the globals.
    EXPECT_TRUE(g->gvItemNumLkupOnly);
    EXPECT_EQ(dialogs.transcript(), "message \"Warning\" [Ok] Program needs to be restarted for "
                                    "some settings to take effect. -> Ok\n");
}

TEST_F(CompanyFormTest, SecretsAreNeverKeptOrListedInTheClear) {
    auto company = form();
    EXPECT_TRUE(company->fieldLeft(d::CoCtrl::pswd1, "Lantern77"));
    EXPECT_TRUE(company->fieldLeft(d::CoCtrl::smtppswd, "MailHorse9"));
    company->close();

    // The mask has ten characters for both, though Lantern77 has nine and MailHorse9 has ten, so
    // it does not give the length away.
    EXPECT_EQ(company->text(d::CoCtrl::pswd1), "**********");
    EXPECT_EQ(company->text(d::CoCtrl::smtppswd), "**********");
    // The first password can be checked by matching against its verifier. The SMTP password is
    // turned back into its text with the installation key.
    EXPECT_TRUE(d::companyPasswordMatches(stored(d::CoCtrl::pswd1), "Lantern77"));
    EXPECT_EQ(shell::installationKey(*g)->reveal(stored(d::CoCtrl::smtppswd)), "MailHorse9");
    EXPECT_TRUE(company->fieldLeft(d::CoCtrl::smtppswd, "")); // nothing typed keeps it
    company->close();
    EXPECT_EQ(shell::installationKey(*g)->reveal(stored(d::CoCtrl::smtppswd)), "MailHorse9");

    // Searches the raw database file, so a clear copy would be found wherever in the file it lay
    // and not only in the two fields.
    std::ifstream file(data->databaseFile(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(bytes.find("Lantern77"), std::string::npos);
    EXPECT_EQ(bytes.find("MailHorse9"), std::string::npos);

    std::string listing;
    for (const report::Page& page : company->infoDocument().pages) {
        for (const report::PageItem& item : page.items) {
            listing += item.text + "\n";
        }
    }
    EXPECT_NE(listing.find("Company Controls Settings\nParty Time\n"), std::string::npos);
    // The printed listing says only that a password is set. The checks below also rule out the
    // stored forms: the verifier by the "$argon2" mark that begins an encoded Argon2 hash, and the
    // SMTP password by its stored text.
    EXPECT_NE(listing.find("Password for Protected Operations: set"), std::string::npos);
    EXPECT_NE(listing.find("SMTP Password: set"), std::string::npos);
    EXPECT_NE(listing.find("Company Name: Party Time"), std::string::npos);
    EXPECT_EQ(listing.find("Lantern77"), std::string::npos);
    EXPECT_EQ(listing.find("$argon2"), std::string::npos);
    EXPECT_EQ(listing.find(stored(d::CoCtrl::smtppswd)), std::string::npos);
}

TEST_F(CompanyFormTest, WithoutTheKeyTheSmtpPasswordIsRefused) {
    // The key file has to go before form() is called, because form() fetches the installation key
    // at that moment.
    std::filesystem::remove(d::secretKeyFile(g->paths().resolve(g->datadir)));
    auto company = form();
    EXPECT_FALSE(company->fieldLeft(d::CoCtrl::smtppswd, "MailHorse9"));
    EXPECT_EQ(dialogs.transcript(), "message \"SMTP password not kept.\" [Ok] The installation's "
                                    "key cannot be read, so the SMTP password cannot be kept. "
                                    "-> Ok\n");
    company->close();
    EXPECT_EQ(stored(d::CoCtrl::smtppswd), "");
}

// Another workstation changes the city while the form shows the company; the user leaves the
// city box as it was shown and changes the name.
TEST_F(CompanyFormTest, ACityChangedElsewhereStaysWhenItsBoxIsLeftAsShown) {
    startOtherWorkstation();
    openCompany();
    auto company = form();
    const std::string shown = company->text(d::CoCtrl::city);
    // Written after the form has loaded, so the form still shows the old city while the table
    // already holds Scranton.
    ASSERT_TRUE(
        other->write(std::string(d::CoCtrl::kTable), 1, std::string(d::CoCtrl::city), "Scranton"));

    // Text equal to what was shown counts as no change. The close therefore writes the name but
    // not the city, and Scranton stays.
    EXPECT_TRUE(company->fieldLeft(d::CoCtrl::city, shown));
    EXPECT_TRUE(company->fieldLeft(d::CoCtrl::co_name, "Party Time Rentals"));
    company->close();

    EXPECT_EQ(stored(d::CoCtrl::city) + "|" + stored(d::CoCtrl::co_name),
              "Scranton|Party Time Rentals");
}

TEST_F(CompanyFormTest, AnotherWorkstationMeetsTheLockAndTheFormsChangesSurvive) {
    // The work areas and both stores are let go before the child process starts, and the parent
    // opens its own store afterwards, so the two sides share no open handle.
    g->workAreas().closeAll();
    data.reset();
    temp.reset();
    const std::filesystem::path dataFolder = g->paths().resolve(g->datadir);
    // The two processes take turns by single characters. Each receive in the child waits until the
    // parent has reached the right point, and the child answers with its result as '1' or '0'.
    engine::testing::ChildProcess other([&](engine::testing::ParentChannel& channel) {
        channel.receive(); // the form holds its change
        engine::OpenTable company(engine::Store::open(dataFolder), d::CoCtrl::kTable);
        // Sends '0' because the form's uncommitted change already holds the record.
        channel.send(company.lock());
        channel.receive(); // the form has closed
        // Opens the store and table anew after the form has closed, so the city is read from the
        // committed record.
        engine::OpenTable again(engine::Store::open(dataFolder), d::CoCtrl::kTable);
        channel.send(std::string(engine::trim(again.text(d::CoCtrl::city))) == "Scranton");
        // Keeps the child alive until the parent has read the last answer and sends 'Q'.
        channel.receive();
    });
    data = engine::Store::open(dataFolder);
    openCompany();
    auto company = form();
    ASSERT_TRUE(company->fieldLeft(d::CoCtrl::city, "Scranton"));
    other.send('G');
    EXPECT_EQ(other.receive(), '0'); // held by the form
    company->close();
    other.send('G');
    EXPECT_EQ(other.receive(), '1');
    other.send('Q');
    EXPECT_EQ(other.wait(), 0);
}

} // namespace
} // namespace zentu::settings::test
