/*
 * Checks the steps that make an order ready to print, each of which changes rows in work tables
 * that the printed layouts then read. PrintitPrep copies the chosen order into a header table and
 * a line table, and LoadLsAdj then totals repeated items in that line copy, so it needs a prepared
 * order. AddrAdj compacts the addresses of the working order row, and CoAddr composes the heading
 * lines of the company record or of a temporary copy of it. The tables and globals outlive each
 * pass of a case loop, so the loops set again what the step before may have changed.
 */
#include "printing_fixture.h"

#include "printing/heading_lines.h"

#include <functional>

namespace zentu::printing::test {
namespace {

using PrintCopies = PrintingFixture;

TEST_F(PrintCopies, PrintitPrepCopiesTheSavedOrderWithEveryLineAndLeavesTheLinesSelected) {
    addStandardOrders();
    prepare(kRental);

    ASSERT_TRUE(copiesReady(*g));
    EXPECT_EQ(lineCopy(), "1 X 0 \n2 TENTKIT 1 \n3 CHAIR 2 \n4 TABLE 1 \n5 CHAIR 3 \n6  0 \n"
                          "7 CHAIR 5 \n");
    // Later steps and the print walk the copy by line number, so PrintitPrep must leave that order
    // set.
    EXPECT_EQ(table(kTmpItmPk).order(), "ordlnnum");
    OpenTable& header = table(kTmpOrdPk);
    EXPECT_EQ(header.recordCount(), 1);
    EXPECT_EQ(header.text(d::Order::ordernumbr), kRental);
    // The card stays sealed in the copy.
    EXPECT_TRUE(d::isSealed(header.text(d::Order::ccnum)));
    EXPECT_EQ(header.text(d::Order::ccnum).find("1234"), std::string::npos);
}

// An order without lines still counts as prepared: copiesReady is true with one header row and no
// line rows.
TEST_F(PrintCopies, AnOrderWithoutLinesGivesAHeaderAndAnEmptyLineCopy) {
    addStandardOrders();
    prepare(kNoLines);
    ASSERT_TRUE(copiesReady(*g));
    EXPECT_EQ(table(kTmpOrdPk).recordCount(), 1);
    EXPECT_EQ(lineCopy(), "");
}

// A card number stored unsealed must not pass into the copy as it stands. Opening the copied value
// with the keys of the data folder has to give the number back, which shows that it was sealed and
// not merely masked.
TEST_F(PrintCopies, AClearCardValueOfAnOlderOrderIsSealedInTheCopy) {
    addOrder("0000200", {{d::Order::ccnum, Value(kCardNumber)}}, {{"CHAIR", 1}});
    prepare("0000200");
    const std::string copied = table(kTmpOrdPk).text(d::Order::ccnum);
    EXPECT_TRUE(d::isSealed(copied));
    EXPECT_EQ(d::CardFields(g->paths().resolve(g->datadir)).open(copied), kCardNumber);
}

// A failed request must make copiesReady false and yet leave the old rows in place, so the caller
// has to test copiesReady instead of looking for rows. A blank number fails silently, while an
// unknown one is reported.
TEST_F(PrintCopies, NoCopyLeavesThePreviousCopiesAndTheCallersSelection) {
    struct Case {
        const char* name;
        const char* number;
        const char* notes;
    };
    const Case cases[] = {
        {"BlankNumber", "       ", ""},
        {"NumberNotOnFile", "0009999", "note Order 0009999 not found. (until key) -> no key\n"},
    };
    addStandardOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(kQuote);
        dialogs.clearTranscript();
        // The selection and its order are set after the first prepare, so any change found below
        // comes from the failing call.
        g->workAreas().select(d::Order::kTable);
        table(d::Order::kTable).setOrder("custord");
        prepare(c.number);
        EXPECT_FALSE(copiesReady(*g));
        EXPECT_EQ(g->workAreas().selected()->alias(), "order");
        EXPECT_EQ(table(d::Order::kTable).order(), "custord");
        EXPECT_EQ(dialogs.transcript(), c.notes);
        // This is the line copy of kQuote, made at the start of the pass.
        EXPECT_EQ(lineCopy(), "1 TABLE 4 \n");
    }
}

TEST_F(PrintCopies, AFailedRebuildLeavesThePreviousCopies) {
    addStandardOrders();
    prepare(kQuote);
    // The fourth write to the temp store fails, which stops PrintitPrep while it is building the
    // new copies; passing 0 further down switches the failure off again.
    temp->failNthWrite(4);
    set(d::MiscData::kTable, {{d::MiscData::search7c, Value(kRental)}});
    EXPECT_THROW(PrintitPrep(*g), engine::GeneralFailure);
    temp->failNthWrite(0);
    // The interrupted run is not relied on to have left the line copy open, so it is opened again
    // and put in line-number order before it is read.
    g->workAreas().use(temp, kTmpItmPk, engine::UseMode::Exclusive).setOrder("ordlnnum");
    EXPECT_EQ(lineCopy(), "1 TABLE 4 \n");
}

// Whatever copies an earlier step left (of this shape with more lines, or of another shape),
// the new copies hold this order alone, in the copies' own shape, numbered from record 1.
TEST_F(PrintCopies, PrintitPrepReplacesTheCopiesAnEarlierStepLeft) {
    addStandardOrders();
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    // The first case leaves seven lines where one is wanted, the second leaves tables whose fields
    // do not match, so neither overwriting rows nor emptying the tables would be enough for both.
    const Case cases[] = {
        {"LongerCopyOfTheSameShape", [&] { prepare(kRental); }},
        {"CopiesOfAnotherShape",
         [&] {
             // Both work areas are closed first, because the tables below are erased and created
             // again under the same names.
             g->workAreas().close(kTmpOrdPk);
             g->workAreas().close(kTmpItmPk);
             for (std::string_view name : {kTmpOrdPk, kTmpItmPk}) {
                 if (temp->hasTable(name))
                     temp->eraseTable(name);
                 // One 15-character field and no index tags: a table that lacks the line numbers
                 // and the ordlnnum order the copies need.
                 temp->createTable({std::string(name),
                                    {engine::charField(std::string(d::OrdItem::partnumbr), 15)},
                                    {}});
                 OpenTable left(temp, name);
                 for (int n = 0; n < 3; ++n)
                     left.append({{std::string(d::OrdItem::partnumbr), std::string("OLD")}});
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        prepare(kQuote);
        ASSERT_TRUE(copiesReady(*g));
        EXPECT_EQ(lineCopy(), "1 TABLE 4 \n");
        OpenTable& lines = table(kTmpItmPk);
        // The expected shape is derived from the data tables, so the copies must follow the order
        // tables' own definition, whatever was there before.
        EXPECT_EQ(lines.fields(), lineCopyDefinition(*data).fields);
        EXPECT_EQ(temp->definition(kTmpItmPk).tags, lineCopyDefinition(*data).tags);
        // An empty order name gives plain record order, so goTop lands on the first physical
        // record. Were the seven rental lines merely deleted and the new one appended, it would be
        // record 8 and not 1.
        lines.setOrder("");
        lines.goTop();
        EXPECT_EQ(lines.recno(), 1);
        EXPECT_EQ(lines.recordCount(), 1);
        OpenTable& header = table(kTmpOrdPk);
        EXPECT_EQ(header.recordCount(), 1);
        EXPECT_EQ(header.text(d::Order::ordernumbr), kQuote);
        EXPECT_EQ(temp->definition(kTmpOrdPk).tags, headerCopyDefinition(*data).tags);
    }
}

// ---- AddrAdj ----------------------------------------------------------------------------------

struct Address {
    const char *co = "", *fn = "", *ln = "", *a1 = "", *a2 = "", *city = "", *state = "", *zip = "";
};

// Each field gets its own brackets, empty or not, so the position in the result shows into which
// field a text has moved.
std::string billSide(const OpenTable& row) {
    std::string out;
    for (std::string_view f :
         {d::Order::billco, d::Order::billfn, d::Order::billln, d::Order::billaddr1,
          d::Order::billaddr2, d::Order::billcity, d::Order::billstate, d::Order::billzip}) {
        out += "[" + std::string(engine::trimRight(row.text(f))) + "]";
    }
    return out;
}

// The ship side has no name fields but adds the phone and map code, which fillship takes from the
// bill side.
std::string shipSide(const OpenTable& row) {
    std::string out;
    for (std::string_view f :
         {d::Order::shipco, d::Order::shipaddr1, d::Order::shipaddr2, d::Order::shipcity,
          d::Order::shipstate, d::Order::shipzip, d::Order::shipphone, d::Order::shipmapcd}) {
        out += "[" + std::string(engine::trimRight(row.text(f))) + "]";
    }
    return out;
}

// AddrAdj closes gaps by moving text up. With a blank first line, "Suite 4" goes to line one and
// city, state and zip are joined as "Ames IA 50010" on line two, leaving their own fields blank.
// With both lines filled, as in the second case, there is no room and the three fields stay where
// they are.
TEST_F(PrintCopies, AddrAdjMakesTheAddressesPrintReady) {
    struct Case {
        const char* name;
        Address bill;
        bool fillShip, client;
        const char* billed;
        const char* shipped;
    };
    // In the last two cases the ship side starts as a copy of the bill side as stored. Normally it
    // is then compacted as well; with gvNaltoAcct set it keeps its blank first line and separate
    // city fields, so the copying must come before the bill side is compacted.
    const Case cases[] = {
        {"NamesIntoABlankCompany",
         {"", "Ann ", "Lee", "1 Elm", "", "Ames", "IA", "50010"},
         false,
         false,
         "[Ann Lee][][][1 Elm][Ames IA 50010][][][]",
         "[][][][][][][][]"},
        {"NeitherNameLeavesOneBlank",
         {"", "", "", "1 Elm", "2 Oak", "Ames", "IA", "50010"},
         false,
         false,
         "[][][][1 Elm][2 Oak][Ames][IA][50010]",
         "[][][][][][][][]"},
        {"SecondLineAndCityMoveUp",
         {"Co", "", "", "", "Suite 4", "Ames", "IA", "50010"},
         false,
         false,
         "[Co][][][Suite 4][Ames IA 50010][][][]",
         "[][][][][][][][]"},
        {"CityAloneBecomesTheFirstLine",
         {"Co", "", "", "", "", "Ames", "IA", "50010"},
         false,
         false,
         "[Co][][][Ames IA 50010][][][][]",
         "[][][][][][][][]"},
        {"FillShipCompactsTheShipSideToo",
         {"Co", "", "", "", "Suite 4", "Ames", "IA", "50010"},
         true,
         false,
         "[Co][][][Suite 4][Ames IA 50010][][][]",
         "[Co][Suite 4][Ames IA 50010][][][][555-1][M7]"},
        {"ClientEditionKeepsTheShipFieldsAsStored",
         {"Co", "", "", "", "Suite 4", "Ames", "IA", "50010"},
         true,
         true,
         "[Co][][][Suite 4][Ames IA 50010][][][]",
         "[Co][][Suite 4][Ames][IA][50010][555-1][M7]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set("co_ctrl", {{d::CoCtrl::fillship, Value(c.fillShip)}});
        g->gvNaltoAcct = c.client;
        OpenTable& row = table(d::TmpOrder::kTable);
        // Blanking the row keeps ship values filled in by one case from showing up in the next.
        row.blankRecord();
        row.replace({{d::Order::billco, Value(c.bill.co)},
                     {d::Order::billfn, Value(c.bill.fn)},
                     {d::Order::billln, Value(c.bill.ln)},
                     {d::Order::billaddr1, Value(c.bill.a1)},
                     {d::Order::billaddr2, Value(c.bill.a2)},
                     {d::Order::billcity, Value(c.bill.city)},
                     {d::Order::billstate, Value(c.bill.state)},
                     {d::Order::billzip, Value(c.bill.zip)},
                     {d::Order::billphone, Value("555-1")},
                     {d::Order::mappage, Value("M7")}});
        // AddrAdj is handed only the globals, so the row it should change is selected for it
        // beforehand.
        g->workAreas().select(d::TmpOrder::kTable);
        AddrAdj(*g);
        EXPECT_EQ(billSide(row), c.billed);
        EXPECT_EQ(shipSide(row), c.shipped);
    }
}

// ---- LoadLsAdj --------------------------------------------------------------------------------

TEST_F(PrintCopies, LoadLsAdjTotalsRepeatedItems) {
    struct Case {
        const char* name;
        bool express;
        const char* lines;
    };
    // In normal mode the repeats keep their part number and place and point to the total, and the
    // kit line stays. Express mode empties those lines, so four blank lines end up at the bottom.
    const Case cases[] = {
        {"Normal", false,
         "1 X 0 \n2 TENTKIT 1 \n3 CHAIR 10 (TOTAL FOR ORDER)\n4 TABLE 1 \n"
         "5 CHAIR 0 (SEE ABOVE TOTAL)\n6  0 \n7 CHAIR 0 (SEE ABOVE TOTAL)\n"},
        // The kit line and the later chairs are blanked and sort after the kept lines, the
        // first of them with the highest number.
        {"Express", true,
         "1 X 0 \n2 CHAIR 10 (TOTAL FOR ORDER)\n3 TABLE 1 \n4  0 \n5  0 \n6  0 \n7  0 \n"},
    };
    addStandardOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LoadLsAdj changes the copy in place, so each case starts from a fresh one; a second pass
        // would otherwise begin with 10, 0 and 0 chairs.
        prepare(kRental);
        LoadLsAdj(*g, c.express);
        EXPECT_EQ(table(kTmpItmPk).order(), "ordlnnum");
        EXPECT_EQ(lineCopy(), c.lines);
    }
    // In express mode the kit line (record 2) took the highest number.
    table(kTmpItmPk).go(2);
    EXPECT_EQ(table(kTmpItmPk).integer(d::OrdItem::linenumbr), 7);
}

TEST_F(PrintCopies, LoadLsAdjLeavesEmptyLinesOutOfTheMatching) {
    addOrder("0000300", {}, {{"", 0}, {"TENT", 1}, {"", 0}, {"TENT", 2}});
    prepare("0000300");
    LoadLsAdj(*g, false);
    EXPECT_EQ(lineCopy(), "1  0 \n2 TENT 3 (TOTAL FOR ORDER)\n3  0 \n4 TENT 0 (SEE ABOVE TOTAL)\n");
}

// ---- CoAddr -----------------------------------------------------------------------------------

std::string headingOf(OpenTable& co) {
    std::string out;
    // The line number stands before each text, so an empty heading line stays visible. Only the
    // right end is trimmed, which keeps blanks inside a line.
    for (int n = 1; n <= 6; ++n) {
        out += std::to_string(n) + ":" +
               std::string(engine::trimRight(co.text(d::CoCtrl::ivccoln(n)))) + "|";
    }
    return out;
}

// The rep's phone and web line replace the company's only when the rep passed in is also the
// salesman of the working order: JD with JD gets them, JD with ZZ does not. In both cases the
// heading is built in the copy, so gvUsingTmpCo tells which table is in use, not whose values were
// used.
TEST_F(PrintCopies, CoAddrBuildsTheHeadingLines) {
    struct Case {
        const char* name;
        Fields company;
        const char* rep;
        const char* workingRep;
        bool usingCopy;
        const char* lines;
    };
    const Case cases[] = {
        {"NoSecondAddressLine",
         {{d::CoCtrl::emailaddr, Value("www.fennwick.example")},
          {d::CoCtrl::urlxemail, Value(true)}},
         "",
         "",
         false,
         "1:Fennwick Party Rentals|2:2150 Industrial Pkwy|3:Fennwick KS 66011|"
         "4:Phone 555-201-0000 Fax 555-201-0001|5:Web Site: www.fennwick.example|6:|"},
        {"EmailAddressLabel",
         {{d::CoCtrl::emailaddr, Value("info@fennwick.example")}},
         "",
         "",
         false,
         "1:Fennwick Party Rentals|2:2150 Industrial Pkwy|3:Fennwick KS 66011|"
         "4:Phone 555-201-0000 Fax 555-201-0001|5:E-mail Address: info@fennwick.example|6:|"},
        {"NoPhoneNorFax",
         {{d::CoCtrl::phone_1, Value("")}, {d::CoCtrl::fax, Value("")}},
         "",
         "",
         false,
         "1:Fennwick Party Rentals|2:2150 Industrial Pkwy|3:Fennwick KS 66011|4:Phone|5:|6:|"},
        // The rep's values print as stored, trailing blanks and all.
        {"RepPhoneWithTheCompanyFax",
         {},
         "JD",
         "JD",
         true,
         "1:Fennwick Party Rentals|2:2150 Industrial Pkwy|3:Fennwick KS 66011|"
         "4:Phone 555-777-1000   Fax 555-201-0001|5:www.jd-events.example|6:|"},
        {"RepOfAnotherOrderGetsTheCompanyValues",
         {},
         "JD",
         "ZZ",
         true,
         "1:Fennwick Party Rentals|2:2150 Industrial Pkwy|3:Fennwick KS 66011|"
         "4:Phone 555-201-0000 Fax 555-201-0001|5:|6:|"},
    };
    addStandardOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoAddr(*g); // the real record again
        set("co_ctrl", {{d::CoCtrl::phone_1, Value("555-201-0000")},
                        {d::CoCtrl::fax, Value("555-201-0001")},
                        {d::CoCtrl::emailaddr, Value("")},
                        {d::CoCtrl::urlxemail, Value(false)}});
        set("co_ctrl", c.company);
        set(d::TmpOrder::kTable, {{d::Order::salesman, Value(c.workingRep)}});
        table(d::AltPricing::kTable).goTop();
        g->workAreas().select(d::Order::kTable);
        CoAddr(*g, c.rep);
        EXPECT_EQ(g->gvUsingTmpCo, c.usingCopy);
        // The alias stays co_ctrl while the table behind it changes, so code that reads the
        // heading through the alias needs no knowledge of the copy.
        EXPECT_EQ(table("co_ctrl").tableName(), c.usingCopy ? "TmpCo" : "Co-Ctrl");
        EXPECT_EQ(headingOf(company()), c.lines);
        EXPECT_EQ(g->workAreas().selected()->alias(), "order");
    }
}

TEST_F(PrintCopies, ARepsHeadingNeverReachesTheCompanyRecordAndIsStoredOnlyWhenChanged) {
    addStandardOrders();
    CoAddr(*g);
    const std::string own = headingOf(company());
    set(d::TmpOrder::kTable, {{d::Order::salesman, Value("JD")}});
    table(d::AltPricing::kTable).goTop();
    CoAddr(*g, "JD");
    ASSERT_TRUE(g->gvUsingTmpCo);
    // The alias now leads to TmpCo, so the stored company record has to be opened directly to show
    // that it was left alone.
    OpenTable real(data, d::CoCtrl::kTable);
    EXPECT_EQ(headingOf(real), own);

    // Back to the real record: nothing changed, so nothing is written.
    data->failNthWrite(1);
    EXPECT_NO_THROW(CoAddr(*g));
    data->failNthWrite(0);
    EXPECT_FALSE(g->gvUsingTmpCo);
    EXPECT_EQ(headingOf(company()), own);
}

TEST_F(PrintCopies, PrintitPrepWithAlternatePricingSwapsInTheRepsHeading) {
    addStandardOrders();
    set("co_ctrl", {{d::CoCtrl::altpricing, Value(true)}});
    set(d::TmpOrder::kTable, {{d::Order::salesman, Value("JD")}});
    table(d::AltPricing::kTable).goTop();
    prepare(kRepOrder);
    EXPECT_TRUE(g->gvUsingTmpCo);
    EXPECT_EQ(engine::trimRight(company().text(d::CoCtrl::ivccoln(4))),
              "Phone 555-777-1000   Fax 555-201-0001");
    EXPECT_TRUE(copiesReady(*g));
}

} // namespace
} // namespace zentu::printing::test
