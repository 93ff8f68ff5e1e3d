/*
 * Pins the start values of the global state by rendering a Globals object into one text and
 * comparing it with a literal. The fixture-based tests work on the fixture's g, or on a fresh
 * Globals built from its dialogs, environment and start folder, with KytOEGV as the call that
 * fills the fields. The remaining tests run the free functions startsWith and isDeveloperName over
 * small case tables, where SCOPED_TRACE puts the failing case into the output.
 */
#include "spine_fixture.h"

#include "platform/dates.h"

namespace zentu::shell {
namespace {

using GlobalsTest = fixture::SpineTest;

// One text lets a single comparison show every field that differs. A screen size without a value
// prints as -1, and the arrays are shown by their element counts only. The expected text below
// follows the same order, so a field added here has to be added there too.
std::string someGlobals(const Globals& g) {
    std::ostringstream text;
    text << "gvAppName=" << g.gvAppName << "\n"
         << "gvUser=" << g.gvUser << "\n"
         << "gvUserCd=" << g.gvUserCd << "\n"
         << "gvUserRights=" << g.gvUserRights << "\n"
         << "gvShutdownReady=" << g.gvShutdownReady << " devmode=" << g.devmode
         << " errorcount=" << g.errorcount << "\n"
         << "gvScreen=" << g.gvScreenWidthIn.value_or(-1) << "x" << g.gvScreenHeightIn.value_or(-1)
         << "\n"
         << "folders=" << g.tmppgmdir << "|" << g.pgmdir << "|" << g.ctrldir << "|" << g.datadir
         << "|" << g.tempdir << "|" << g.shareddir << "|" << g.LSharedDir << "\n"
         << "gvWsIdULen=" << g.gvWsIdULen << " OEType=" << g.OEType << "\n"
         << "maxivclns=" << g.maxivclns << " nochanges=" << g.nochanges
         << " showordplacewarning=" << g.showordplacewarning << "\n"
         << "selectedrn=" << g.selectedrn << " gvLkupVal=" << g.gvLkupVal
         << " gvExitCode=" << g.gvExitCode << " caldate=" << platform::formatDate(g.caldate)
         << " gvTod=" << g.gvTod << "\n"
         << "gvLastSaleDt=" << platform::formatDate(g.gvLastSaleDt)
         << " gvTransferAcct=" << g.gvTransferAcct << " gvOrdStatFor=" << g.gvOrdStatFor
         << " gvStAddendum=" << g.gvStAddendum << " NaltoIvcFormat=" << g.NaltoIvcFormat << "\n"
         << "arrays=" << g.gvHoliDates.size() << "," << g.gvDebugSwitches.size() << ","
         << g.altpricesources.size() << "," << g.lcval.size() << "\n";
    return text.str();
}

TEST_F(GlobalsTest, KytOEGVGivesEveryGlobalItsDefault) {
    struct Case {
        const char* name;
        const char* user;
        const char* userCd;
        const char* expectedUser;
        const char* expectedUserCd;
    };
    // The first case sets both variables to empty text rather than leaving them out, so blank
    // counts as no user and yields the two placeholder texts.
    const Case cases[] = {
        {"no user in the environment", "", "", "User not yet set.", "***"},
        {"user from the environment", "Dana", "DK", "Dana", "DK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment.set("User", c.user);
        environment.set("UserCd", c.userCd);
        // The environment is filled before the object is built, and each case gets its own
        // Globals, so no value can carry over from the case before.
        Globals fresh(dialogs, environment, startIn());
        fresh.setHost(&host);
        fresh.KytOEGV();
        EXPECT_EQ(someGlobals(fresh),
                  std::string("gvAppName=Order Entry\n") + "gvUser=" + c.expectedUser + "\n" +
                      "gvUserCd=" + c.expectedUserCd + "\n" +
                      "gvUserRights=\n"
                      "gvShutdownReady=0 devmode=0 errorcount=0\n"
                      "gvScreen=1024x768\n"
                      "folders=\\zentu\\apppgms\\|\\zentu\\apppgms\\||data\\|data\\temp\\|data\\|"
                      "data\\\n"
                      "gvWsIdULen=10 OEType=Rental&Store\n"
                      "maxivclns=500 nochanges=1 showordplacewarning=1\n"
                      "selectedrn=0 gvLkupVal= gvExitCode=0 caldate=  /  /     gvTod=\n"
                      "gvLastSaleDt=01/01/2000 gvTransferAcct=000000 gvOrdStatFor=ALL OPEN "
                      "gvStAddendum=-1 NaltoIvcFormat=DERA\n"
                      "arrays=20,1,1,1\n");
    }
}

// Each value is first moved off its default. The push_back takes altpricesources from one entry to
// two, so the final size of 1 shows that KytOEGV replaces the arrays instead of adding to them.
TEST_F(GlobalsTest, KytOEGVPutsChangedValuesBack) {
    g->gvStartMode = "RENT";
    g->errorcount = 3;
    g->gvShutdownReady = true;
    g->gvHoliDates[4] = engine::Date::fromYmd(2026, 7, 4);
    g->altpricesources.push_back({"A", "PRICES.DBF", "prices"});
    g->KytOEGV();
    EXPECT_EQ(g->gvStartMode, "");
    EXPECT_EQ(g->errorcount, 0);
    EXPECT_FALSE(g->gvShutdownReady);
    EXPECT_TRUE(g->gvHoliDates[4].isEmpty());
    EXPECT_EQ(g->altpricesources.size(), 1u);
    EXPECT_TRUE(g->declared());
}

// The empty gvUser tells a release from a reset: KytOEGV would have left the placeholder text
// there.
TEST_F(GlobalsTest, ReleasedGlobalsAreNoLongerDeclared) {
    g->gvUser = "Dana";
    g->releaseGlobals();
    EXPECT_FALSE(g->declared());
    EXPECT_EQ(g->gvUser, "");
}

// The length of the second argument sets how much is compared, so the two cannot be swapped:
// RENTAL against RENT compares four letters and holds, while MAS against MASTER fails because the
// text runs out first. An empty prefix matches any text.
TEST(TextRuleTest, RightHandTextDecidesHowFarTheComparisonGoes) {
    struct Case {
        const char* text;
        const char* prefix;
        bool expected;
    };
    const Case cases[] = {
        {"MASTER    ", "MASTER", true}, {"MASTER", "MASTER", true}, {"ADMIN", "MASTER", false},
        {"MAS", "MASTER", false},       {"RENTAL", "RENT", true},   {"anything", "", true},
        {"master", "MASTER", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " vs " + c.prefix);
        EXPECT_EQ(startsWith(c.text, c.prefix), c.expected);
    }
}

TEST(DeveloperModeTest, NeedsBothWordsInAnyCaseAndOrder) {
    struct Case {
        const char* name;
        const char* user;
        bool expected;
    };
    const Case cases[] = {
        {"both words", "WIPO QZV", true},
        {"lower case", "wipoqzv", true},
        {"other order, text between", "qzv-dev-wipo", true},
        {"only the first", "WIPO", false},
        {"only the second", "Mr QZV", false},
        {"blank", "", false},
    };
    // Default-constructed settings already carry the two words, without any environment being
    // read.
    const InstallationSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isDeveloperName(settings, c.user), c.expected);
    }
}

TEST(DeveloperModeTest, WordsAreAnInstallationSetting) {
    platform::Environment environment;
    // A semicolon separates the words. The list replaces the built-in pair rather than extending
    // it, which is why the old words fail below.
    environment.set("ZENTU_DEVMODE_WORDS", "ALPHA;beta");
    const InstallationSettings settings = InstallationSettings::fromEnvironment(environment);
    EXPECT_TRUE(isDeveloperName(settings, "Beta Alpha"));
    EXPECT_FALSE(isDeveloperName(settings, "WIPO QZV"));

    // A lone separator yields no words, and the built-in pair then stays in force. A test for all
    // words of an empty list would otherwise hold for every name.
    environment.set("ZENTU_DEVMODE_WORDS", ";");
    EXPECT_TRUE(isDeveloperName(InstallationSettings::fromEnvironment(environment), "WIPO QZV"));
}

// The expected time rests on the moment to which the fixture sets its clock, so both must change
// together.
TEST_F(GlobalsTest, PauseAdvancesAFixedClock) {
    g->pause(std::chrono::milliseconds(1500));
    EXPECT_EQ(platform::formatTime(g->clock().now().secondsOfDay()), "17:05:11");
}

} // namespace
} // namespace zentu::shell
