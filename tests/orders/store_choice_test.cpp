// Which store a saved order is credited to.
#include "orders/store_choice.h"

#include "order_fixture.h"

#include "data/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Value;

// One situation and its outcome. In the result, "-" and the empty string differ: the first means
// that no store was returned, the second that a blank store was.
struct StoreCase {
    const char* name;
    bool useZip;
    const char* zip;
    bool locked;
    const char* customerStore;
    std::optional<std::size_t> choice; // the user's pick; nullopt: Esc
    std::string result;                // "-" for no change
    std::string transcript;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoreCase; failures then print the case name.
void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreChoice : public test::OrderFixture, public ::testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override {
        OrderFixture::SetUp();
        company->createTable(d::zip2store::definition());
        auto& zips = g->workAreas().use(company, d::zip2store::kTable);
        // 12345 has a store, while 54321 is on file with a blank one. The second must behave like
        // a zip that is not filed at all.
        for (const auto& [zip, store] : {std::pair{"12345", "NORTH"}, std::pair{"54321", ""}}) {
            zips.appendBlank();
            zips.replace({{d::zip2store::zip, Value(zip)}, {d::zip2store::storecd, Value(store)}});
        }
        // The picks in the cases are positions in this list: 0 is NORTH, 1 is SOUTH.
        g->storechoices = {"NORTH", "SOUTH"};
    }
};

// The transcript up to the answer. Each case that asks appends its answer and the removal of the
// note, which must also happen after Esc.
const std::string kPick =
    "note SELECT STORE TO CREDIT. (kept shown)\nchoose \"\" NORTH / SOUTH -> ";

TEST_P(StoreChoice, FromZipOrChoice) {
    const StoreCase& c = GetParam();
    table("co_ctrl").replace(d::CoCtrl::usezip2sto, Value(c.useZip));
    table("co_ctrl").update();
    table("acctinfo")
        .replace({{d::AcctInfo::acctnum, Value("000012")},
                  {d::AcctInfo::zip, Value(c.zip)},
                  {d::AcctInfo::storcdlock, Value(c.locked)},
                  {d::AcctInfo::storecd, Value(c.customerStore)}});
    table("acctinfo").update();
    // Queued even where no question is expected; the empty transcript then proves that the user
    // was not asked.
    dialogs.answerChoice(c.choice);
    const std::optional<std::string> store = orderStoreCode(*g);
    EXPECT_EQ(store.value_or("-"), c.result);
    EXPECT_EQ(dialogs.transcript(), c.transcript);
}

// "12345-6789" finds the store of 12345, so the first five characters count. A filed zip overrides
// the customer's store unless that store is locked and not blank. With no store from the zip, a
// customer's own code prevents the question.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreChoice,
    ::testing::Values(
        StoreCase{"ZipFiled", true, "12345-6789", false, "", 1, "NORTH", ""},
        StoreCase{"ZipFiledOverridesCustomer", true, "12345", false, "SOUTH", 1, "NORTH", ""},
        StoreCase{"LockedCustomerKeepsItsCode", true, "12345", true, "SOUTH", 1, "-", ""},
        StoreCase{"LockedCustomerWithoutCodeTakesZip", true, "12345", true, "", 1, "NORTH", ""},
        StoreCase{"UnfiledZipAsksTheUser", true, "99999", false, "", 1, "SOUTH",
                  kPick + "SOUTH\nremove note\n"},
        StoreCase{"BlankStoreOfZipAsksTheUser", true, "54321", false, "", 0, "NORTH",
                  kPick + "NORTH\nremove note\n"},
        StoreCase{"ShortZipIsNeverLookedUp", true, "1234", false, "", 0, "NORTH",
                  kPick + "NORTH\nremove note\n"},
        StoreCase{"EscLeavesTheStoreBlank", true, "99999", false, "", std::nullopt, "",
                  kPick + "(cancelled)\nremove note\n"},
        StoreCase{"CustomerWithCodeIsNotAsked", true, "99999", false, "SOUTH", 1, "-", ""},
        StoreCase{"CompanyWithoutZipAssignment", false, "12345", false, "", 1, "-", ""}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentu::orders
