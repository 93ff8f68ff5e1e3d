/*
 * Drives vendor numbering, the vendor editor, the picker and the vendor listing against the
 * fixture's tables. Windows that would wait for a user are replaced by the callbacks in services:
 * each search or list that opens takes the next scripted step from its queue, so a script fixes
 * both what the user does and in which order windows may open. Dialog answers are queued ahead of
 * the call that asks for them. Results are then read from table rows, the dialog transcript and
 * g->selectedrn.
 */
#include "purchasing/vendors.h"

#include "shell/pick_list.h"

#include "purchasing_fixture.h"

namespace zentu::purchasing::test {
namespace {

namespace V = zentu::data::Vendor;

class Vendors : public PurchasingFixture {
public:
    // The base set-up runs first, so that the values below stand on top of whatever it puts into
    // the globals. The home state is in small letters on purpose, because a test expects it back
    // as OH.
    void SetUp() override {
        PurchasingFixture::SetUp();
        g->gvPayByCd1 = "CASH";
        g->gvPayByDat1 = "Cash";
        g->gvTermsCd1 = "NET30";
        g->gvTermsDat1 = "Net 30 days";
        g->gvHomeState = "oh";
        g->gvUseZips = true;
        // The step is copied out and erased before it runs, so the queue already points at the
        // next window if this step leads to another. An empty queue fails the test, which makes a
        // window nobody scripted an error; the assertion leaves only this callback, not the test
        // body.
        services.runSearch = [this](VendorPk& search) {
            ASSERT_FALSE(searches.empty()) << "an unexpected search";
            auto next = searches.front();
            searches.erase(searches.begin());
            next(search);
        };
        services.runList = [this](VndPkLst& list) {
            ASSERT_FALSE(lists.empty()) << "an unexpected list";
            auto next = lists.front();
            lists.erase(lists.begin());
            next(list);
        };
        // Unlike the two queues above, an editor without a script is no failure: it returns at
        // once, as if closed untouched.
        services.runEditor = [this](VendorEditor& editor) {
            if (onEditor)
                onEditor(editor);
        };
    }
    std::string current() {
        OpenTable& v = table(V::kTable);
        return v.eof() ? "eof" : std::string(engine::trim(v.text(V::acctnum)));
    }

    VendorServices services;
    std::vector<std::function<void(VendorPk&)>> searches;
    std::vector<std::function<void(VndPkLst&)>> lists;
    std::function<void(VendorEditor&)> onEditor;
};

// The next number comes from the highest one in use, not from the last record added: after record
// 1 is renumbered to 000041 the claim gives 000042, although record 2 holds 000001. A claim also
// builds accttypnum from the abbreviation and the number. Record 1 keeps a bare VN there, since
// only its acctnum was replaced.
TEST_F(Vendors, NewVendorsTakeTheNextSixDigitNumber) {
    OpenTable& v = table(V::kTable);
    EXPECT_EQ(d::Vendor::claimNextVendor(v), "000001");
    v.go(1);
    v.replace(V::acctnum, Value("000041"));
    v.update();
    EXPECT_EQ(d::Vendor::claimNextVendor(v), "000042");
    EXPECT_EQ(rows(V::kTable, {V::acctnum, V::accttype, V::typeabbr, V::accttypnum}),
              "1: 000041 VENDOR VN VN\n2: 000001 VENDOR VN VN000001\n"
              "3: 000042 VENDOR VN VN000042\n");
}

TEST_F(Vendors, ThePlaceholderIsReadOnlyAndAddNextVendorIsEditable) {
    OpenTable& v = table(V::kTable);
    // The editor works on the record the vendor table stands on, so the table is moved before the
    // editor is built.
    v.go(1);
    VendorEditor editor(*g, services);
    EXPECT_TRUE(editor.readOnly(V::company));
    editor.type(V::company, "Should not stick");
    EXPECT_EQ(editor.text(V::company), "");
    editor.addNextVendor();
    EXPECT_FALSE(editor.readOnly(V::company));
    // The pay-by description stays read-only even for a real vendor; only its code is typed and
    // the description follows it.
    EXPECT_TRUE(editor.readOnly(V::typepay));
    editor.type(V::company, "Acme Supply");
    editor.done();
    EXPECT_EQ(rows(V::kTable, {V::acctnum, V::company}), "1:  \n2: 000001 Acme Supply\n");
}

TEST_F(Vendors, PayByAndTermsFollowTheirDefaults) {
    d::Vendor::claimNextVendor(table(V::kTable));
    VendorEditor editor(*g, services);
    // Leaving the code blank brings the default and its note. The terms stay empty, because they
    // belong to the pay-by code TERMS alone.
    editor.leave(V::typepaycd);
    EXPECT_EQ(editor.text(V::typepaycd) + "/" + editor.text(V::termscd), "CASH/");
    editor.type(V::typepaycd, "TERMS");
    editor.leave(V::typepaycd);
    EXPECT_EQ(editor.text(V::termscd) + "/" + editor.text(V::terms), "NET30/Net 30 days");
    editor.type(V::typepaycd, "CHECK");
    editor.leave(V::typepaycd);
    // Any terms are dropped once the code is no longer TERMS. The transcript below holds a single
    // note, so neither filling in NET30 nor clearing it tells the user anything.
    EXPECT_EQ(editor.text(V::termscd), "");
    EXPECT_EQ(dialogs.transcript(),
              "note PAY BY being set to default.  You can change default using File "
              "Maintenance|Edit List of Valid Data. (kept shown)\n");
}

TEST_F(Vendors, NamesAreProperCasedUnlessAutoCapsIsOff) {
    g->gvMkProper = true;
    d::Vendor::claimNextVendor(table(V::kTable));
    VendorEditor editor(*g, services);
    EXPECT_TRUE(editor.autoCapsShown());
    // The second pass types the same text with the switch on: the company then stays as typed,
    // while the middle initial becomes a capital both times.
    for (const bool off : {false, true}) {
        editor.autoCapsOff = off;
        editor.type(V::company, "ACME supply");
        editor.leave(V::company);
        editor.type(V::middlei, "q");
        editor.leave(V::middlei);
        EXPECT_EQ(editor.text(V::company) + "/" + editor.text(V::middlei),
                  off ? "ACME supply/Q" : "Acme Supply/Q");
    }
}

TEST_F(Vendors, TheZipFillsTheCityAndAsksToAddWhatIsNew) {
    OpenTable& zips = table(d::Zip::kTable);
    zips.append({{"zip", Value("44101")}, {"city", Value("Cleveland")}, {"state", Value("OH")}});
    zips.append({{"zip", Value("44102")}, {"city", Value("Lakewood")}, {"state", Value("OH")}});
    d::Vendor::claimNextVendor(table(V::kTable));
    VendorEditor editor(*g, services);
    // Both zips on file begin with 4410, so an empty city shows that a part of a zip is not
    // matched.
    editor.type(V::zip, "4410");
    editor.leave(V::zip);
    EXPECT_EQ(editor.text(V::city), "");
    editor.type(V::zip, "44101");
    editor.leave(V::zip);
    EXPECT_EQ(editor.text(V::city) + " " + editor.text(V::state), "Cleveland OH");
    // A new city for the zip the table stands on of another zip: a new entry.
    zips.goTop();
    zips.skip();
    // The row added takes its zip from the editor, 44101, and not 44102 from the record the zip
    // table stands on.
    editor.type(V::city, "Parma");
    dialogs.answer(Answer::Yes);
    editor.leave(V::state);
    EXPECT_EQ(rows(d::Zip::kTable, {"zip", "city"}),
              "1: 44101 Cleveland\n2: 44102 Lakewood\n3: 44101 Parma\n");
    // An empty state is filled on entering the box, from gvHomeState and in capitals.
    editor.type(V::state, "");
    editor.enter(V::state);
    EXPECT_EQ(editor.text(V::state), "OH");
}

TEST_F(Vendors, PhonesTakeTheirMaskWhenEmptyOrDashedAndFreeTextOtherwise) {
    d::Vendor::claimNextVendor(table(V::kTable));
    VendorEditor editor(*g, services);
    EXPECT_EQ(editor.enter(V::phone), "999-999-9999");
    editor.type(V::phone2, "555-123-4567");
    EXPECT_EQ(editor.enter(V::phone2), "999-999-9999");
    // The mask depends on a dash as fourth character. Here that character is a space, so the
    // number may be typed freely.
    editor.type(V::fax, "+44 20 7946");
    EXPECT_EQ(editor.enter(V::fax), "");
    EXPECT_EQ(editor.enter(V::company), "");
}

TEST_F(Vendors, ALockedVendorIsRedInAnyCase) {
    d::Vendor::claimNextVendor(table(V::kTable));
    VendorEditor editor(*g, services);
    for (const char* mark : {"y", "Y", "N"}) {
        editor.type(V::lockedacct, mark);
        EXPECT_EQ(editor.companyRed(), std::string(mark) != "N") << mark;
    }
}

TEST_F(Vendors, AClerkIsRefusedTheEditorButGetsTheNewVendorOfThePicker) {
    g->gvUserRights = "CLERK";
    VendEdit(*g, services);
    EXPECT_EQ(dialogs.transcript(), "message \"Access to this procedure has been restrictied.\" "
                                    "[Ok] you must have Master or Administrative rights to "
                                    "edit this data. -> Ok\n");
    bool limited = false;
    onEditor = [&](VendorEditor& editor) {
        limited = editor.limited();
        // Only one search is scripted, so a second one opening here would fail the test.
        editor.getVendorRecord(); // not offered: nothing happens
        editor.addNextVendor();
        editor.done();
    };
    searches = {[](VendorPk& search) { search.addNew(); }};
    // A stale record number is put in first; the 0 expected later must therefore come from the
    // picker, which reports that nothing was chosen.
    g->selectedrn = 2;
    VendPk(*g, services);
    EXPECT_TRUE(limited);
    EXPECT_EQ(g->selectedrn, 0);
    EXPECT_EQ(rows(V::kTable, {V::acctnum}), "1: \n2: 000001\n");
}

TEST_F(Vendors, ThePickerFindsByNumberAtOnceAndByNameThroughTheList) {
    // Record 1 is the placeholder, so vendor n sits on record n + 1: number 12 is record 13 and
    // Zeta Rentals, the seventh, is record 8.
    for (int n = 1; n <= 12; ++n)
        addVendors({{n == 7 ? "Zeta Rentals" : "Vendor " + std::to_string(n), false}});
    OpenTable& v = table(V::kTable);
    // The picker needs orders of its own to search; this one is set to check that it is put back,
    // whether or not a vendor is chosen.
    v.setOrder("zip");
    struct Case {
        const char* name;
        std::vector<std::function<void(VendorPk&)>> searches;
        std::vector<std::function<void(VndPkLst&)>> lists;
        // The record expected in g->selectedrn, with 0 for no choice.
        std::int64_t selected;
    };
    std::string listStart;
    const Case cases[] = {
        {"12 at once",
         {[](VendorPk& s) {
             s.typeText("12");
             s.search();
         }},
         {},
         13},
        {"a number not on file",
         {[](VendorPk& s) {
             s.typeText("77");
             s.search();
             EXPECT_FALSE(s.closed());
             s.quit();
         }},
         {},
         0},
        {"a letter searches by company",
         {[](VendorPk& s) {
             s.typeText("zeta");
             s.search();
         }},
         {[&](VndPkLst& l) {
             listStart = std::to_string(*l.start());
             // Choosing the record the list opens on makes the expected 8 a check of the starting
             // place too.
             l.select(*l.start());
         }},
         8},
        {"a miss stands at the end",
         {[](VendorPk& s) {
             s.typeText("ZZZ");
             s.search();
         }},
         {
             [&](VndPkLst& l) {
                 listStart = l.start() ? "a record" : "the end";
                 l.quit();
             },
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        searches = c.searches;
        // After a Quit in the list the search opens again, empty, and is quit.
        searches.push_back([](VendorPk& s) {
            EXPECT_EQ(s.text(), "");
            EXPECT_EQ(s.option(), VendorSearchBy::AccountNumber);
            s.quit();
        });
        lists = c.lists;
        g->selectedrn = 2;
        VendPk(*g, services);
        EXPECT_EQ(g->selectedrn, c.selected);
        EXPECT_EQ(v.order(), "zip");
        if (c.selected > 0)
            EXPECT_EQ(v.recno(), c.selected);
        // Only the lists are checked for leftovers. The spare search step is used in the last case
        // alone; in the others it stays behind and the next assignment drops it.
        EXPECT_TRUE(lists.empty());
    }
    EXPECT_EQ(listStart, "the end");
    EXPECT_NE(dialogs.transcript().find("note no records found."), std::string::npos);
}

// A hit on any later record closes the search at once, as 12 did above, but a hit on record 1 goes
// through the list. The placeholder needs a number here to be found at all.
TEST_F(Vendors, AnExactHitOnTheFirstRecordOpensTheListWhereItIsChosen) {
    OpenTable& v = table(V::kTable);
    v.go(1);
    v.replace(V::acctnum, Value("000050"));
    v.update();
    searches = {[](VendorPk& s) {
        s.typeText("50");
        s.search();
    }};
    std::optional<std::int64_t> start;
    lists = {[&](VndPkLst& l) {
        start = l.start();
        l.select(*l.start());
    }};
    g->selectedrn = 2;
    VendPk(*g, services);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(g->selectedrn, 1);
}

TEST_F(Vendors, TheSearchStartsWithTheKeyTypedAndTakesSixCharacters) {
    g->gvKeyIn = "a";
    VendorPk search(*g, services);
    EXPECT_EQ(search.text(), "a");
    // Typing replaces the key that opened the search and is cut to six characters, the length of
    // an account number.
    search.typeText("abcdefgh");
    EXPECT_EQ(search.text(), "abcdef");
}

TEST_F(Vendors, VendDataEditsTheItemBeingEdited) {
    addItems({{"CUPS"}});
    OpenTable& invt = table(d::Invt::kTable);
    VendData form(invt);
    form.type(d::Invt::vendor_cd(2), "000007");
    form.type(d::Invt::last_rcpt, "06/01/2026");
    // The form writes into the buffer of the current item record and does not store it, so revert
    // takes the changes back.
    EXPECT_TRUE(invt.isModified());
    EXPECT_EQ(form.text(d::Invt::last_rcpt), "06/01/2026");
    invt.revert();
    EXPECT_EQ(item("CUPS", {d::Invt::vendor_cd(2)}), "");
}

TEST_F(Vendors, TheListingIsInCompanyOrder) {
    // One name begins with a small letter: by plain character codes it would come after Zeta
    // Rentals, so coming first shows that case is ignored.
    addVendors({{"Zeta Rentals", false}, {"acme supply", false}, {"Metro Tents", false}});
    VendLsFm form(*g, reportServices);
    form.print();
    const std::string text = documentText(0);
    const auto at = [&](const char* name) { return text.find(name); };
    EXPECT_LT(at("acme supply"), at("Metro Tents"));
    EXPECT_LT(at("Metro Tents"), at("Zeta Rentals"));
    EXPECT_TRUE(form.closed());
}

} // namespace
} // namespace zentu::purchasing::test
