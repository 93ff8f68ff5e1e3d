// The verifiers of user and company passwords: how a typed text is prepared, what matches,
// and that a verifier never holds the password.
#include "data/passwords.h"

#include "data/control.h"
#include "data/secrets.h"

#include "../platform/temp_folder.h"
#include "password_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace zentu::data {
namespace {

// A stored verifier as a character field of EUIS or Co-Ctrl gives it back: blank-padded.
std::string asStored(const std::string& verifier) {
    // The verifier must not be longer than 128 characters: the subtraction is unsigned and would
    // wrap to a huge count, for which std::string throws. An empty verifier gives 128 blanks, the
    // same as a field that was never filled.
    return verifier + std::string(128 - verifier.size(), ' ');
}

// Serves both the user and the company suite; the same pair of texts can have different results in
// the two.
struct MatchCase {
    // Becomes part of the test name, so GoogleTest wants it unique within a suite and made of
    // letters and digits, without blanks.
    const char* name;
    const char* set;   // the password as it was set
    const char* typed; // what is typed at the dialog
    bool matches;
};

std::string caseName(const ::testing::TestParamInfo<MatchCase>& info) {
    return info.param.name;
}

class UserPasswordTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(UserPasswordTest, MatchesTrimmedInAnyLetterCase) {
    const MatchCase& c = GetParam();
    // The verifier is made afresh for the case and padded before the check, so matching has to
    // cope with the trailing blanks of a stored field.
    EXPECT_EQ(userPasswordMatches(asStored(userPasswordVerifier(c.set)), c.typed), c.matches);
}

// Blanks around the entry are dropped, but a blank inside it counts. The last two cases set an
// empty password, whose verifier is empty and is stored as blanks; for a user that means no entry
// gets in, not that an empty one does.
INSTANTIATE_TEST_SUITE_P(Cases, UserPasswordTest,
                         ::testing::Values(MatchCase{"SameText", "KB7", "KB7", true},
                                           MatchCase{"TypedInLowerCase", "KB7", "kb7", true},
                                           MatchCase{"SetInLowerCase", "kb7", "KB7", true},
                                           MatchCase{"BlanksAroundTheEntry", "KB7", "  kb7 ", true},
                                           MatchCase{"BlankInsideMatters", "KB7", "K B7", false},
                                           MatchCase{"OtherPassword", "KB7", "KB8", false},
                                           MatchCase{"EmptyEntryNeverMatches", "", "", false},
                                           MatchCase{"BlankEntryNeverMatches", "", "   ", false}),
                         caseName);

class CompanyPasswordTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(CompanyPasswordTest, MatchesTrimmedWithCaseKept) {
    const MatchCase& c = GetParam();
    // An empty verifier has the opposite meaning here from that of a user: no password is set, so
    // an empty or blank entry matches and a text does not.
    EXPECT_EQ(companyPasswordMatches(asStored(companyPasswordVerifier(c.set)), c.typed), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanyPasswordTest,
    ::testing::Values(MatchCase{"SameText", "Tent42", "Tent42", true},
                      MatchCase{"BlanksAroundTheEntry", "Tent42", " Tent42  ", true},
                      MatchCase{"OneLetterInTheOtherCase", "Tent42", "tent42", false},
                      MatchCase{"SetPasswordRefusesEmpty", "Tent42", "", false},
                      MatchCase{"UnsetMatchesEmpty", "", "", true},
                      MatchCase{"UnsetMatchesBlanks", "  ", "   ", true},
                      MatchCase{"UnsetRefusesText", "", "Tent42", false}),
    caseName);

TEST(PasswordVerifierTest, IsSaltedAndNeverHoldsThePassword) {
    const std::string first = userPasswordVerifier("tent42");
    const std::string second = userPasswordVerifier("TENT42");
    // Both spellings count as the same password, so the difference between the two verifiers comes
    // from the salt. Verifiers can therefore not be compared with each other, only checked against
    // a typed text.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.find("TENT42"), std::string::npos);
    EXPECT_EQ(first.find("tent42"), std::string::npos);
    EXPECT_LE(static_cast<int>(first.size()), 128) << "must fit EUIS userpswd and Co-Ctrl pswd1";
    // A password of blanks is trimmed to nothing and gives an empty verifier, not the hash of an
    // empty text.
    EXPECT_EQ(companyPasswordVerifier("   "), "");
    EXPECT_EQ(userPasswordVerifier(" "), "");
}

TEST(PasswordVerifierTest, ABlankOrPlainTextVerifierMatchesNothing) {
    // A table that still holds a password in the clear must not let that text in.
    EXPECT_FALSE(userPasswordMatches("KB7", "KB7"));
    // This is what a blank user password field reads back as.
    EXPECT_FALSE(userPasswordMatches(std::string(128, ' '), "KB7"));
    EXPECT_FALSE(companyPasswordMatches("Tent42", "Tent42"));
}

TEST(PasswordVerifierTest, VerifiersCheckPasswordsWithoutHoldingThem) {
    const std::string verifier = userPasswordVerifier("KB7");
    EXPECT_EQ(verifier.find("KB7"), std::string::npos);
    EXPECT_LE(verifier.size(), 128u);
    EXPECT_NE(userPasswordVerifier("KB7"), verifier); // salted
    // The padding here is 20 blanks, not the full field width, so the match must not depend on one
    // fixed length.
    EXPECT_TRUE(userPasswordMatches(verifier + std::string(20, ' '), "KB7"));
    EXPECT_FALSE(userPasswordMatches(verifier, ""));
    EXPECT_FALSE(userPasswordMatches("", ""));
    EXPECT_FALSE(userPasswordMatches("          ", "KB7"));
}

using fixture::earlierVerifier;
using fixture::otherAt;

TEST(PasswordVerifierTest, AVerifierOfAnEarlierCostStillMatchesAndIsKnownAsOld) {
    // The cost and the salt are written inside the libsodium verifier string. That is why a
    // verifier made at another cost can still be checked, and why its age can be told from the
    // text alone.
    const std::string earlier = earlierVerifier("KB7");
    EXPECT_TRUE(userPasswordMatches(asStored(earlier), "kb7"));
    EXPECT_TRUE(userPasswordVerifierIsOld(asStored(earlier)));
    EXPECT_FALSE(userPasswordVerifierIsOld(asStored(userPasswordVerifier("KB7"))));
    // A blank field holds no verifier, so it does not count as old.
    EXPECT_FALSE(userPasswordVerifierIsOld(std::string(128, ' ')));
}

class PasswordTagTest : public ::testing::Test {
protected:
    // Must stay declared before the key: members are initialised in this order, and the key file
    // is created inside this folder.
    zentu::testing::TempFolder m_folder;
    SecretKey m_key = SecretKey::create(m_folder.path() / "zentu.key");
};

TEST_F(PasswordTagTest, ATagRulesOutOnlyAnotherPasswordUnderTheSameKey) {
    const std::string typed = userPasswordTag(m_key, "KB7");
    // The stored tags are derived from the typed one by changing a hex digit. Digits 4 and 7 lie
    // in the password part, so under the same key mark they rule the password out. Changing digit
    // 0 as well makes the mark another key's, and then the differing password part says nothing. A
    // blank or damaged tag gives no verdict either.
    const struct {
        const char* name;
        std::string stored;
        bool rulesOut;
    } cases[] = {
        {"the password as set, padded as stored", userPasswordTag(m_key, " kb7") + "  ", false},
        {"another password", otherAt(typed, 7), true},
        {"another password, padded as stored", otherAt(typed, 4) + "  ", true},
        {"another key's tag of another password", otherAt(otherAt(typed, 7), 0), false},
        {"no tag yet", "        ", false},
        {"a damaged tag", "zz", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tagRulesOut(c.stored, typed), c.rulesOut);
    }
    EXPECT_EQ(typed.size(), static_cast<std::size_t>(EUIS::kTagWidth));
    EXPECT_EQ(typed.find("KB7"), std::string::npos);
    EXPECT_EQ(userPasswordTag(m_key, "  "), "");
    // An empty typed tag rules nothing out, even against a complete stored tag.
    EXPECT_FALSE(tagRulesOut(otherAt(typed, 7), ""));
}

} // namespace
} // namespace zentu::data
