/*
 * Drives the overbooking and subrent windows as a user would: type initials, leave the field, then
 * press a button. What was accepted is read back from the working line in tmpitems, and the button
 * pressed from g->selectedrn, which is 1 for acceptance and 2 for rejection. The subrent tests
 * also follow gvResetSubRent and the vendor table, where a new vendor can be added or an existing
 * one picked.
 */
#include "availability/store_overbooking.h"
#include "availability/subrent.h"
#include "availability_fixture.h"
#include "data/purchasing.h"

namespace zentu::availability::test {
namespace {

using StoreOvbTest = AvailabilityFixture;

TEST_F(StoreOvbTest, AcknowledgementRecordsInitialsAndUserNewestFirst) {
    struct Case {
        const char* name;
        const char* earlier;
        const char* typed;
        // The field holds 12 characters. JD/ABC,KL/XYZ would need 13, so the oldest entry loses
        // its end; with a three-letter user, 12 - 4 leaves 8 characters for the initials.
        const char* recorded;
    } cases[] = {
        {"first acknowledgement", "", "jd", "JD/ABC"},
        {"earlier ones follow, cut to the field", "KL/XYZ", "jd", "JD/ABC,KL/XY"},
        {"long initials leave room for the user", "", "abcdefghij", "ABCDEFGH/ABC"},
    };
    g->gvUserCd = "ABC";
    auto& line = *g->workAreas().find("tmpitems");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line.replace(data::OrdItem::ovbokemp, std::string(c.earlier));
        StoreOvbController window(*g);
        EXPECT_EQ(window.initials(), "");
        window.typeInitials(c.typed);
        window.leaveInitials();
        // Cleared in each pass so that the 1 checked below comes from this acknowledgement and not
        // from the case before.
        g->selectedrn = 0;
        EXPECT_TRUE(window.acknowledge());
        EXPECT_EQ(rtrimmed(line.text(data::OrdItem::ovbokemp)), c.recorded);
        EXPECT_EQ(g->selectedrn, 1);
    }
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(StoreOvbTest, WithoutInitialsTheWindowStays) {
    StoreOvbController window(*g);
    window.leaveInitials();
    EXPECT_TRUE(window.buttonSendsFocusBack());
    EXPECT_FALSE(window.acknowledge());
    EXPECT_EQ(dialogs.transcript(), "note Please enter your initials. You must enter something to "
                                    "proceed. (4000 ms) -> no key\n"
                                    "note Employee must enter initials.\n");
    EXPECT_EQ(rtrimmed(g->workAreas().find("tmpitems")->text(data::OrdItem::ovbokemp)), "");
}

// Adds an empty vendor table to the fixture, with the user and the overbooking delta that the
// window is expected to show and record.
class SubRentTest : public AvailabilityFixture {
protected:
    void SetUp() override {
        AvailabilityFixture::SetUp();
        data->createTable(data::Vendor::definition());
        g->gvUserCd = "ABC";
        g->gvCoWideOvBkDelta = 3;
    }
    // Only the number and company are filled in, so the type fields stay blank and vendorRows
    // shows four spaces in a row between the two.
    void addVendor(const std::string& acctnum, const std::string& company) {
        engine::OpenTable vendors(data, data::Vendor::kTable);
        vendors.append({{std::string(data::Vendor::acctnum), acctnum},
                        {std::string(data::Vendor::company), company}});
    }
    std::string vendorRows() const {
        engine::OpenTable vendors(data, data::Vendor::kTable);
        std::string out;
        for (vendors.goTop(); !vendors.eof(); vendors.skip())
            out += vendors.text(data::Vendor::acctnum) + " " +
                   rtrimmed(vendors.text(data::Vendor::accttype)) + " " +
                   rtrimmed(vendors.text(data::Vendor::typeabbr)) + " " +
                   rtrimmed(vendors.text(data::Vendor::accttypnum)) + " " +
                   rtrimmed(vendors.text(data::Vendor::company)) + "\n";
        return out;
    }
};

// The higher number is added first, so taking the last record instead of the highest number would
// give 000008. With no number to follow, counting starts at 000001.
TEST_F(SubRentTest, AddNextVendorTakesTheNumberAfterTheHighest) {
    addVendor("000041", "Party Tents Co");
    addVendor("000007", "Linens Ltd");
    SubRentController window(*g, {});
    window.typeInitials("jd");
    window.leaveInitials();
    EXPECT_EQ(window.addNextVendor(), "000042");
    EXPECT_EQ(vendorRows(), "000041    Party Tents Co\n"
                            "000007    Linens Ltd\n"
                            "000042 VENDOR VN VN000042 \n");
    EXPECT_EQ(window.vendor(), "000042");
    EXPECT_EQ(nextVendorNumber(""), "000001");
}

TEST_F(SubRentTest, ButtonsDoNothingUntilInitialsAreGiven) {
    addVendor("000041", "Party Tents Co");
    int picked = 0;
    // Counts calls to the picker, so the test can show that getVendor never opened it while the
    // initials were blank.
    SubRentController window(*g, [&](shell::Globals&) { ++picked; });
    window.leaveInitials();
    EXPECT_TRUE(window.sendsFocusBack());
    window.getVendor();
    EXPECT_EQ(window.addNextVendor(), "");
    EXPECT_FALSE(window.okay());
    EXPECT_FALSE(window.reject());
    EXPECT_EQ(picked, 0);
    EXPECT_FALSE(g->gvResetSubRent);
    EXPECT_EQ(vendorRows(), "000041    Party Tents Co\n");
}

TEST_F(SubRentTest, AuthorisationRecordsEmployeeUserAndChosenVendor) {
    addVendor("000041", "Party Tents Co");
    // Plays the vendor picker: it leaves the vendor area on the chosen record and reports a choice
    // through selectedrn. The area must already be open, because the result of find is
    // dereferenced unchecked.
    SubRentController window(*g, [](shell::Globals& g) {
        auto& vendors = *g.workAreas().find("vendor");
        vendors.go(1);
        g.selectedrn = 1;
    });
    EXPECT_EQ(window.delta(), 3);
    window.typeInitials("JD");
    window.leaveInitials();
    window.getVendor();
    EXPECT_EQ(window.vendorCompany(), "Party Tents Co");
    EXPECT_TRUE(window.okay());
    auto& line = *g->workAreas().find("tmpitems");
    EXPECT_EQ(rtrimmed(line.text(data::OrdItem::subemp)), "JD/ABC");
    EXPECT_EQ(line.text(data::OrdItem::subvendnum), "000041");
    EXPECT_EQ(g->selectedrn, 1);
    EXPECT_FALSE(g->gvResetSubRent);

    // Rejecting in the same window after accepting must replace the earlier result and raise the
    // reset flag that okay left down.
    EXPECT_TRUE(window.reject());
    EXPECT_EQ(g->selectedrn, 2);
    EXPECT_TRUE(g->gvResetSubRent);
}

} // namespace
} // namespace zentu::availability::test
