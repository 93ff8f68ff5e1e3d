/*
 * Tests how card values are sealed for storage, opened again, compared and masked for display.
 * CardFields is given the data folder and uses a key file that lies beside it, so two objects on
 * the same folder can read each other's values and objects on different folders cannot. The record
 * tests append clear values, seal the record in place and then read the stored columns back. A
 * value that cannot be sealed raises SecretError and is not stored in part.
 */
#include "data/card_fields.h"

#include "data/customers.h"
#include "data/orders.h"
#include "engine/text.h"
#include "tag_check.h"

#include "../support/raw_columns.h"

namespace zentu::data {
namespace {

namespace fs = std::filesystem;
using engine::Value;

class CardData : public tagcheck::TableFixture {
protected:
    // The data folder of the company; its key file lies beside it, in the test's folder.
    fs::path dataFolder() const { return m_folder / "Data"; }
    fs::path keyFile() const { return m_folder / "zentu.key"; }

    // Reads the first record's column by table and field name, without going through CardFields,
    // so a test can tell a sealed value from a clear one. At least one record must have been
    // appended, or at() throws.
    std::string raw(std::string_view table, std::string_view field) {
        return zentu::testing::rawColumn(*m_store, table, field).at(0);
    }
};

TEST_F(CardData, SealedValuesShowNothingOfTheCardAndOpenWhole) {
    struct Case {
        const char* name;
        std::string typed;
        std::string whole;
    };
    const Case cases[] = {
        {"Number", "4111111111111111", "4111111111111111"},
        {"NumberTypedWithBlanksAround", "  5500005555555559   ", "5500005555555559"},
        {"Expiry", "20291231", "20291231"},
        {"NameOnCard", "ANA M ORTEGA", "ANA M ORTEGA"},
        {"LongestNameTheFieldHolds", std::string(48, 'W'), std::string(48, 'W')},
    };
    CardFields cards(dataFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sealed = cards.seal(c.typed);
        EXPECT_TRUE(isSealed(sealed)) << sealed;
        EXPECT_EQ(sealed.find(c.whole), std::string::npos) << sealed;
        // A run this short cannot contain either of the sixteen-digit numbers above.
        EXPECT_LT(zentu::testing::longestDigitRun(sealed), 13u) << sealed;
        EXPECT_LE(sealed.size(), 120u); // the width of every card field
        EXPECT_EQ(cards.open(sealed).value_or("unreadable"), c.whole);
        // Fixed-width fields pad a value with blanks when it is stored, so a padded value has to
        // open just like the original.
        EXPECT_EQ(cards.open(sealed + "    ").value_or("unreadable"), c.whole);
        // A value that is already sealed is recognised and returned unchanged. Without this,
        // saving a record twice would wrap the value twice and one opening would no longer give
        // the card number back.
        EXPECT_EQ(cards.seal(sealed), sealed); // sealing again changes nothing
        EXPECT_EQ(cards.open(c.typed).value_or("unreadable"), c.whole); // a clear value as is
    }
    // A blank stays an empty string instead of becoming a sealed blank, so an empty field still
    // looks empty.
    EXPECT_EQ(cards.seal("    "), "");
    EXPECT_EQ(cards.open("").value_or("unreadable"), "");
    // Sealing the same number twice gives different text, so equal cards cannot be found by
    // comparing stored values. That is the work of same(), which also ignores trailing blanks and
    // accepts a clear value.
    EXPECT_NE(cards.seal("4111111111111111"), cards.seal("4111111111111111"));
    EXPECT_TRUE(cards.same(cards.seal("4111111111111111"), cards.seal("4111111111111111 ")));
    EXPECT_TRUE(cards.same(cards.seal("4111111111111111"), "4111111111111111"));
    EXPECT_FALSE(cards.same(cards.seal("4111111111111111"), cards.seal("4111111111111112")));
}

TEST_F(CardData, OnlySealingMakesAMissingKeyAndAnotherKeysValuesAreLeftAlone) {
    // The key for this value lies in the other folder, beside its own Data, so the key made later
    // for dataFolder() cannot open it.
    const std::string foreign = [&] {
        fs::create_directories(m_folder / "other");
        CardFields elsewhere(m_folder / "other" / "Data");
        return elsewhere.seal("4111111111111111");
    }();

    CardFields cards(dataFolder());
    EXPECT_FALSE(cards.open(foreign).has_value());
    EXPECT_FALSE(fs::exists(keyFile())) << "opening made a key";
    const std::string own = cards.seal("5500005555555559");
    EXPECT_TRUE(fs::exists(keyFile()));
    // A value sealed with another key still counts as sealed. It comes back untouched, so it
    // remains readable wherever its own key is.
    EXPECT_EQ(cards.seal(foreign), foreign);
    EXPECT_FALSE(cards.open(foreign).has_value());
    EXPECT_FALSE(cards.same(foreign, own));

    // The next run reads the key it made.
    CardFields later(dataFolder());
    EXPECT_EQ(later.open(own).value_or("unreadable"), "5500005555555559");
}

TEST_F(CardData, AKeyFileOpenToOthersSealsNothing) {
    // The key is made first so that seal finds an existing file with loose permissions, rather
    // than making a new one of its own.
    SecretKey::create(keyFile());
    fs::permissions(keyFile(), fs::perms::others_read, fs::perm_options::add);
    CardFields cards(dataFolder());
    EXPECT_THROW(cards.seal("4111111111111111"), SecretError);
    EXPECT_EQ(cards.seal(""), ""); // a blank needs no key
}

TEST_F(CardData, ARecordsClearCardValuesAreSealedInOneChange) {
    CardFields cards(dataFolder());
    // The expiry is sealed beforehand so that the record mixes sealed and clear values. sealRecord
    // must convert the clear ones and keep this one exactly as it is.
    const std::string sealedExpiry = cards.seal("20291231");
    auto order = create(TmpOrder::definition());
    append(*order, {{{std::string(Order::ccnum), Value("4111111111111111")},
                     {std::string(Order::ccexpires), Value(sealedExpiry)},
                     {std::string(Order::ccbrand), Value("VISA")},
                     {std::string(Order::depccnum), Value("5500005555555559")}}});

    ASSERT_TRUE(cards.sealRecord(*order));
    EXPECT_EQ(cards.open(raw("TmpOrder", Order::ccnum)).value_or("unreadable"), "4111111111111111");
    EXPECT_EQ(cards.open(raw("TmpOrder", Order::depccnum)).value_or("unreadable"),
              "5500005555555559");
    EXPECT_EQ(engine::trim(raw("TmpOrder", Order::ccexpires)), sealedExpiry);
    // The brand is not among the values that get sealed, so it stays readable in the table.
    EXPECT_EQ(engine::trim(raw("TmpOrder", Order::ccbrand)), "VISA");
    EXPECT_TRUE(engine::isBlank(raw("TmpOrder", Order::ccname)));

    // The second call finds nothing left to seal and returns false. Because each sealing gives new
    // text, an unchanged column proves that the number was not sealed again.
    const std::string number = raw("TmpOrder", Order::ccnum);
    EXPECT_FALSE(cards.sealRecord(*order));
    EXPECT_EQ(raw("TmpOrder", Order::ccnum), number);
}

TEST_F(CardData, AFieldTooNarrowForTheSealedFormIsRefusedAndKeepsItsValue) {
    // The number field is too short for a sealed value, but the name field is wide enough. The
    // name must stay clear as well, which shows that one field that does not fit stops the whole
    // record from changing.
    engine::TableDef narrow{std::string(AcctInfo::kTable),
                            {engine::charField(std::string(AcctInfo::ccnum), 20),
                             engine::charField(std::string(AcctInfo::ccname), 120)},
                            {}};
    auto customer = create(narrow);
    append(*customer, {{{std::string(AcctInfo::ccnum), Value("4111111111111111")},
                        {std::string(AcctInfo::ccname), Value("ANA ORTEGA")}}});
    CardFields cards(dataFolder());
    EXPECT_THROW(cards.sealRecord(*customer), SecretError);
    EXPECT_EQ(engine::trim(raw("AcctInfo", AcctInfo::ccnum)), "4111111111111111");
    EXPECT_EQ(engine::trim(raw("AcctInfo", AcctInfo::ccname)), "ANA ORTEGA");
}

TEST(MaskedCardNumber, ShowsTheLastFourDigitsOnly) {
    struct Case {
        const char* name;
        const char* number;
        const char* shown;
    };
    // Blanks and dashes are dropped before counting, so 5500-0055-5555-5559 counts as 16 digits
    // and shows 12 stars and 5559. Four digits are masked completely, because showing the last
    // four would reveal the whole entry.
    const Case cases[] = {
        {"Sixteen", "4111111111111111", "************1111"},
        {"Fifteen", "378282246310005", "***********0005"},
        {"InGroupsOfFour", "4111 1111 1111 1234", "************1234"},
        {"WithDashes", "5500-0055-5555-5559", "************5559"},
        {"FourDigitsShowNone", "1234", "****"},
        {"Blank", "   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(maskedCardNumber(c.number), c.shown);
    }
}

} // namespace
} // namespace zentu::data
