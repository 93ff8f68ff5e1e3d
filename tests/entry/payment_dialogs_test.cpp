/*
 * Checks the deposit, special payment type and change-due dialogs against the working order record
 * in tmporder. Each test works on the fixture's shared g: the controllers take typed or chosen
 * values, and the tests compare what a dialog shows with what stored() reads back from the record.
 * An accepted edit also has to turn g's nochanges flag false, which is how the rest of the order
 * learns of it. The card tests go further, to the store's files on disk and to the key file that
 * must exist and be usable before a card value is kept.
 */
#include "entry/payment_dialogs.h"

#include "data/card_fields.h"
#include "data/orders.h"
#include "engine/text.h"
#include "shell/pick_list.h"

#include "../orders/order_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zentu::entry {
namespace {

namespace Hdr = data::Order;
using engine::Value;

class PaymentDialogsTest : public orders::test::OrderFixture {
protected:
    // Moves to record 1 at each call, so a read or a replace lands there wherever a dialog left
    // the table.
    engine::OpenTable& header() {
        auto& order = table("tmporder");
        order.go(1);
        return order;
    }
    std::string stored(std::string_view field) { return header().text(field); }

    // Every byte the working order's store keeps on disk, its journal included.
    std::string storeBytes() {
        std::string bytes;
        for (const auto& file :
             std::filesystem::directory_iterator(g->paths().resolve(g->tempdir))) {
            // Binary mode keeps line-end translation from altering the bytes that are searched
            // later. Subfolders are not entered.
            std::ifstream in(file.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            bytes += text.str();
        }
        return bytes;
    }
};

TEST_F(PaymentDialogsTest, DepositCardDataIsSealedAsEachBoxIsLeft) {
    DepositController deposit(*g);
    EXPECT_TRUE(deposit.accept(Hdr::deposit, "150"));
    // The typed spaces do not count: the 16 digits come back below as 12 stars and 1111.
    EXPECT_TRUE(deposit.accept(Hdr::depccnum, "4111 1111 1111 1111"));
    EXPECT_TRUE(deposit.accept(Hdr::depccexpdt, "12/29"));
    EXPECT_TRUE(deposit.accept(Hdr::depccname, "Jane Q Renter"));
    EXPECT_FALSE(g->nochanges);

    for (auto field : {Hdr::depccnum, Hdr::depccexpdt, Hdr::depccname})
        EXPECT_TRUE(data::isSealed(stored(field))) << field;
    const std::string disk = storeBytes();
    for (const char* clear : {"4111 1111", "4111111111111111", "Jane Q Renter"})
        EXPECT_EQ(disk.find(clear), std::string::npos) << clear;

    EXPECT_EQ(deposit.shown(Hdr::depccnum), "************1111");
    EXPECT_EQ(deposit.shown(Hdr::depccname), "Jane Q Renter");
    EXPECT_EQ(deposit.shown(Hdr::deposit), "150.00");
    // An edit starts empty, and leaving it empty keeps the card.
    EXPECT_EQ(deposit.editStart(Hdr::depccnum), "");
    // Compares the sealed text itself, so an empty box that cleared or replaced the stored number
    // would fail here.
    const std::string sealedNumber = stored(Hdr::depccnum);
    EXPECT_TRUE(deposit.accept(Hdr::depccnum, ""));
    EXPECT_EQ(stored(Hdr::depccnum), sealedNumber);
}

TEST_F(PaymentDialogsTest, AnOlderClearCardIsShownMaskedAndSealedAtTheNextChange) {
    // Writes past the controller, which is what leaves the number clear in the record.
    header().replace(Hdr::depccnum, Value(std::string("5500000000000004")));
    header().update();
    g->nochanges = true;
    DepositController deposit(*g);
    EXPECT_EQ(deposit.shown(Hdr::depccnum), "************0004");

    // The edit is to another box, yet accepting it has to seal the card number beside it too.
    EXPECT_TRUE(deposit.accept(Hdr::deptype, "CHECK"));
    EXPECT_TRUE(data::isSealed(stored(Hdr::depccnum)));
    EXPECT_EQ(deposit.shown(Hdr::depccnum), "************0004");
    EXPECT_FALSE(g->nochanges);
}

TEST_F(PaymentDialogsTest, WithoutAUsableKeyTheCardEntryIsRefused) {
    DepositController deposit(*g);
    // Stops the test on failure, because the permission change below needs the key file to exist.
    ASSERT_TRUE(deposit.accept(Hdr::depccname, "First Name")); // makes the key
    const auto key = data::secretKeyFile(g->paths().resolve(g->datadir));
    // A key file that others may read counts as unusable. Adding the bit leaves the owner's rights
    // alone, so the refusal does not come from a file that cannot be opened.
    std::filesystem::permissions(key, std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    const std::string before = stored(Hdr::depccnum);
    dialogs.clearTranscript();
    EXPECT_FALSE(deposit.accept(Hdr::depccnum, "4111111111111111"));
    EXPECT_EQ(stored(Hdr::depccnum), before);
    EXPECT_NE(dialogs.transcript().find("message \"Card data not kept.\""), std::string::npos);

    // An older clear card beside it cannot be sealed either: the other box keeps nothing.
    header().replace(Hdr::depccnum, Value(std::string("5500000000000004")));
    header().update();
    EXPECT_FALSE(deposit.accept(Hdr::deptype, "CASH"));
    EXPECT_EQ(std::string(engine::trim(stored(Hdr::deptype))), "");
}

TEST_F(PaymentDialogsTest, SpecialPaymentTypeChoice) {
    struct Case {
        const char* name;
        std::vector<std::string> codes; // the UTypePay cursor; none: not open
        std::optional<std::string> answer;
        std::string rows;
        // True when the choice ends without a type, as for NONE or an abandoned list.
        bool closes;
        std::string typePay;
    } cases[] = {
        // The cursor is missing in the first case only.
        {"no cursor: only NONE", {}, "NONE", "NONE ", true, ""},
        {"a type chosen", {"GIFTCARD", "VOUCHER"}, "VOUCHER", "GIFTCARD VOUCHER ", false,
         "VOUCHER"},
        {"the list abandoned", {"GIFTCARD"}, std::nullopt, "GIFTCARD ", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.codes.empty()) {
            // Opened once, at the second case, then emptied and refilled for the third. The case
            // without codes has to stay first, as nothing here closes the cursor again.
            if (!g->workAreas().find("UTypePay")) {
                temp->createTable({"UTypePay", {engine::charField("lucode", 10)}, {}});
                g->workAreas().use(temp, "UTypePay", engine::UseMode::Exclusive);
            }
            auto& cursor = table("UTypePay");
            cursor.zap();
            for (const auto& code : c.codes)
                cursor.append({{std::string("lucode"), code}});
        }
        header().replace({{Hdr::typepay, Value(std::string("CASH"))},
                          {Hdr::typepaycd, Value(std::string("CASH"))},
                          {Hdr::cnum, Value(std::string("77"))}});
        header().update();

        UTypPayController types(*g);
        // Both start empty although the order holds CASH and 77.
        EXPECT_EQ(types.typePay() + "/" + types.reference(), "/");
        std::string rows;
        // Plays the user: notes the rows offered, then leaves the answer in gvLkupVal, which an
        // abandoned list does not touch.
        const bool closes = types.chooseType([&](shell::PickList& pick) {
            for (const auto& row : pick.rows())
                rows += std::string(engine::trim(row)) + " ";
            if (c.answer)
                g->gvLkupVal = *c.answer;
        });
        types.setReference("REF-000123456");
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(types.typePay(), c.typePay);
        // The code is written only with a chosen type.
        EXPECT_EQ(std::string(engine::trim(stored(Hdr::typepaycd))),
                  c.typePay.empty() ? "CASH" : c.typePay);
        // The 13 characters given are cut to 10.
        EXPECT_EQ(types.reference(), "REF-000123");
    }
}

TEST_F(PaymentDialogsTest, ShowChngShowsTheChangeDue) {
    EXPECT_EQ(changeShown(*g), "0.00");
    header().replace(Hdr::change, Value(7.5));
    header().update();
    EXPECT_EQ(changeShown(*g), "7.50");
}

} // namespace
} // namespace zentu::entry
