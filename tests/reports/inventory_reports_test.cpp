/*
 * Runs the item, customer, item history and tracking reports on small tables and checks what they
 * print. The InventoryReports and ItemHistory tests print through one-line probe layouts, so
 * listed() gives back the rows of the latest report in order; the InventoryLayouts tests remove
 * the probes and read the text of a PDF instead. Dialog answers are queued before a report runs,
 * because it asks while running, and the transcript is compared afterwards. Dates are offsets from
 * T(), 15 June 2026. The tests and the forms share the work areas in g, so record position and
 * index order carry over between them.
 */
#include "reports_fixture.h"

#include "reports/inventory_reports.h"

#include "data/customers.h"
#include "shell/pick_list.h"

#include <array>
#include <cstdio>

namespace zentu::reports::test {
namespace {

using platform::Answer;
namespace fs = std::filesystem;

// Items with categories, descriptions in both cases, quantities and costs; and a tracking
// journal of additions and losses around the first half of 2026.
class InventoryReports : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        data->createTable(d::InvtTrac::definition());
        data->createTable(d::AcctInfo::definition());
        g->workAreas().use(data, d::InvtTrac::kTable);
        g->workAreas().use(data, d::AcctInfo::kTable);
        // MIC has a lower-case description and category, so a comparison in capitals can be told
        // from a plain one: as bytes, "apron stand" would sort after "Zebra rug".
        struct Item {
            const char* number;
            const char* desc;
            const char* cat;
            double qty;
            double cost;
        };
        // The rows are out of item number and description order, so a sorted listing cannot simply
        // be the order of entry. The price is twice the cost: BENCH costs 20 and is priced 40.
        for (const Item& item : {Item{"TENT20", "Canopy tent", "TNT2", 2, 150},
                                 Item{"ARCH", "Balloon arch", "DECO", 1, 40},
                                 Item{"CHAIRW", "Chair white", "FURN", 100, 2.5},
                                 Item{"MIC", "apron stand", "misc", 3, 10},
                                 Item{"BENCH", "Bench oak", "FURN", 10, 20},
                                 Item{"NAPKIN", "Napkin red", "LINE", 500, 0.1},
                                 Item{"ZEBRA", "Zebra rug", "DECO", 1, 75}}) {
            OpenTable& invt = table(d::Invt::kTable);
            invt.appendBlank();
            set(invt, {{d::Invt::part_numbr, Value(item.number)},
                       {d::Invt::desc, Value(item.desc)},
                       {d::Invt::abbrcat, Value(item.cat)},
                       {d::Invt::on_hand, Value(item.qty)},
                       {d::Invt::cost, Value(item.cost)},
                       {d::Invt::price, Value(item.cost * 2)}});
        }
        // A probe stands in for the layout of that name and prints one expression per row. InvtCat
        // puts the report key before the item number, so a test sees the value a row was filed
        // under.
        probe("InvtLs", "trim(part_numbr)");
        probe("InvtCat", "trim(rptkey) + \" \" + trim(part_numbr)");
        probe("InvtNoDe", "trim(part_numbr)");
        probe("CustLs", "trim(company)");
        probe("OrdItem", "ordernumbr + \" \" + trim(partnumbr) + \" \" + str(orderqnty, 3)");
        probe("InvtVal", "trim(part_numbr) + \" \" + str(stockvalue, 8, 2)");
        // The four tracking layouts share one expression, so a listing looks the same whichever of
        // them the form picks. The stamp is cut to 16 characters, down to the minute:
        // 2026-06-12T09:00.
        for (const char* name : {"InvtTrSm", "InvtTrSI", "InvtTrCD", "InvtTrCI"})
            probe(name, "trim(itemnum) + \" \" + trim(acctname) + \" \" + str(tranamt, 3) + \" \" "
                        "+ substr(stamp19(timestamp), 1, 16)");
    }

    // A journal entry: item, party kind and name, code, quantity, day and minute of the day.
    void entry(const char* item, const char* kind, const char* name, const char* code, double qty,
               Date day, int minute = 9 * 60) {
        // The day is stored twice, as trandate and inside timestamp. DateTime takes seconds: 15:00
        // is minute 900, or second 54000.
        OpenTable& journal = table(d::InvtTrac::kTable);
        journal.appendBlank();
        set(journal, {{d::InvtTrac::itemnum, Value(item)},
                      {d::InvtTrac::vendorcust, Value(kind)},
                      {d::InvtTrac::acctname, Value(name)},
                      {d::InvtTrac::trancode, Value(code)},
                      {d::InvtTrac::tranamt, Value(qty)},
                      {d::InvtTrac::trandate, Value(day)},
                      {d::InvtTrac::timestamp, Value(engine::DateTime(day, minute * 60))}});
    }
    // Six of the eight entries fall between 1 January and T(). The two for BENCH lie just outside,
    // on 31 December of the year before and on the day after T(). GONE has no row in the item
    // table, and the Smith names differ in case to test the search by name.
    void addJournal() {
        const Date jan1 = Date::fromYmd(kYear, 1, 1);
        entry("TENT20", "V", "Lakeside Tent Co", "A", 2, jan1);
        // The 15:00 entry goes in before the 08:00 one of the same item and day, so a listing with
        // 08:00 first has been sorted.
        entry("CHAIRW", "C", "Smith Wedding", "L", 3, T(), 15 * 60);
        entry("CHAIRW", "C", "SMITHSON LLC", "L", 1, T(), 8 * 60);
        entry("ARCH", "C", "Brown Family", "L", 1, T(-3));
        entry("NAPKIN", "P", "", "S", 20, T(-5));
        entry("GONE", "C", "smith party", "L", 4, T(-1));
        entry("BENCH", "V", "Old Oak", "A", 5, Date::fromYmd(kYear - 1, 12, 31));
        entry("BENCH", "C", "Smith Wedding", "L", 1, T(1));
    }

    // The callbacks in track are moved towards the form, so whatever they capture by reference has
    // to live as long as the form does.
    InvtTrRpForm trackForm(TrackServices track = {}) {
        return InvtTrRpForm(*g, services, std::move(track));
    }
};

// A bound is trimmed, put in capitals and compared over its own number of characters. An upper
// bound of M therefore lets MIC in, although the whole "MIC" sorts after "M".
TEST_F(InventoryReports, ListBoundsByFieldOverTheirOwnLength) {
    struct Case {
        ItemField field;
        ItemOrder order;
        const char* from;
        const char* to;
        const char* listed;
    };
    // Take the categories from FURN to MISC: DECO lies below, TNT2 above and LINE between, and
    // "misc" counts as MISC. BENCH, CHAIRW, MIC and NAPKIN remain, listed by item number.
    const Case cases[] = {
        // No bound: every item.
        {ItemField::ItemNumber, ItemOrder::ItemNumber, "", "",
         "ARCH\nBENCH\nCHAIRW\nMIC\nNAPKIN\nTENT20\nZEBRA\n"},
        {ItemField::ItemNumber, ItemOrder::Description, "", "",
         "MIC\nARCH\nBENCH\nTENT20\nCHAIRW\nNAPKIN\nZEBRA\n"},
        // One letter as the only upper bound takes everything up to and with it.
        {ItemField::ItemNumber, ItemOrder::ItemNumber, "", "M", "ARCH\nBENCH\nCHAIRW\nMIC\n"},
        // B to CH on descriptions: Balloon and Bench in, Chair in, Canopy in, Zebra out.
        {ItemField::Description, ItemOrder::Description, " b ", "ch",
         "ARCH\nBENCH\nTENT20\nCHAIRW\n"},
        // A lower-case description compares in capitals.
        {ItemField::Description, ItemOrder::ItemNumber, "", "T",
         "ARCH\nBENCH\nCHAIRW\nMIC\nNAPKIN\nTENT20\n"},
        {ItemField::SortCategory, ItemOrder::ItemNumber, "FURN", "MISC",
         "BENCH\nCHAIRW\nMIC\nNAPKIN\n"},
        {ItemField::SortCategory, ItemOrder::ItemNumber, "T", "", "TENT20\n"},
    };
    for (const Case& c : cases) {
        InvtLsForm form(*g, services);
        form.field = c.field;
        form.order = c.order;
        form.from = c.from;
        form.to = c.to;
        EXPECT_EQ(form.print(), FormStep::Stay);
        EXPECT_EQ(listed(), c.listed) << c.from << " to " << c.to;
    }
}

TEST_F(InventoryReports, ListWritesNoKeyAndLeavesTheItemsAsFound) {
    OpenTable& invt = table(d::Invt::kTable);
    // Parks the table on the third row by description, BENCH after MIC and ARCH. The report walks
    // the same work area, so it has to put both the order and the position back.
    invt.setOrder("desc");
    invt.goTop();
    invt.skip(2);
    const std::int64_t at = invt.recno();
    InvtLsForm form(*g, services);
    form.to = "M";
    form.print();
    // The upper bound M is still set, which is why the stock value list checked below ends at MIC.
    form.kind = ItemListKind::StockValue;
    form.print();
    EXPECT_EQ(invt.order(), "desc");
    EXPECT_EQ(invt.recno(), at);
    // This walk moves the record pointer, so it has to come after the check of recno. A vndr_part
    // that is no longer blank would mean that a print had written into the item rows.
    for (invt.goTop(); !invt.eof(); invt.skip())
        EXPECT_EQ(engine::trim(invt.text(d::Invt::vndr_part)), "");
    EXPECT_EQ(menuBar, (std::vector<std::string>{"save", "restore", "save", "restore"}));
    // The stock value of each item: quantity times cost.
    EXPECT_EQ(listed(), "ARCH    40.00\nBENCH   200.00\nCHAIRW   250.00\nMIC    30.00\n");
}

TEST_F(InventoryReports, CategoryChosenFromTheListOrTyped) {
    data->createTable(d::InvtCat::definition());
    OpenTable& categories = g->workAreas().use(data, d::InvtCat::kTable);
    // The rows are added unsorted, and one has a blank after its comma. The list has to sort them,
    // and the blank must not end up in the category.
    for (const char* row : {"TENTS,TNT", "FURNITURE, FURN", "DECOR"}) {
        categories.appendBlank();
        set(categories, {{d::InvtCat::shortdesc, Value(std::string(row).substr(0, 5))},
                         {d::InvtCat::sdprefix, Value(row)}});
    }
    // The callback captures shown and pick by reference, so the test changes the user's answer by
    // setting pick between calls. An empty pick leaves the list without a choice.
    std::vector<std::string> shown;
    std::optional<std::size_t> pick;
    InvtCatRpForm form(*g, services, [&](shell::PickList& list) {
        shown.clear();
        for (const std::string& row : list.rows())
            shown.emplace_back(engine::trim(row));
        EXPECT_EQ(list.highlighted(), std::optional<std::size_t>(0));
        if (pick) {
            list.highlight(*pick);
            list.choose();
        } else {
            list.abandon();
        }
    });
    // No category: every item.
    form.print();
    EXPECT_EQ(listed(), "ARCH\nBENCH\nCHAIRW\nMIC\nNAPKIN\nTENT20\nZEBRA\n");

    // Rows count from 0, so 1 is "FURNITURE, FURN" in the sorted list. The text before the comma
    // becomes the description and the trimmed rest the category.
    pick = 1;
    form.selectCategory();
    EXPECT_EQ(shown, (std::vector<std::string>{"DECOR", "FURNITURE, FURN", "TENTS,TNT"}));
    EXPECT_EQ(form.description, "FURNITURE");
    EXPECT_EQ(form.category, "FURN");
    EXPECT_EQ(form.print(), FormStep::Stay);
    EXPECT_EQ(listed(), "BENCH\nCHAIRW\n");
    pick.reset(); // left without a choice: nothing changes
    form.selectCategory();
    EXPECT_EQ(form.category, "FURN");
    pick = 0; // an entry without a comma is all description
    form.selectCategory();
    EXPECT_EQ(form.description, "DECOR");
    // The earlier FURN has to go, or it would still narrow the report under the new description.
    EXPECT_EQ(form.category, "");

    // A typed category, in any case, as the beginning of the item's; the detail in
    // description order.
    form.category = " d ";
    // The key printed is the item's full category, DECO, and not the typed letter.
    form.kind = CategoryListKind::Detail;
    form.order = ItemOrder::Description;
    form.print();
    EXPECT_EQ(listed(), "DECO ARCH\nDECO ZEBRA\n");
    form.kind = CategoryListKind::StockValue;
    // The letter matches TNT2, the category of TENT20, whose stock value is 2 times 150.
    form.category = "t";
    form.print();
    EXPECT_EQ(listed(), "TENT20   300.00\n");
}

// run() checks the partial key before it prints: the last character taken, position plus length
// less one, has to lie within the source field. A refusal shows one message and returns the step
// that says which field gets the focus.
TEST_F(InventoryReports, DetailPartialKeyChecksAndKeyOrder) {
    struct Case {
        DetailSource source;
        int position;
        int length;
        FormStep step;
        const char* message; // empty: the report runs
    };
    // Position 2 with length 4 would end at character 5 of a four-character category. Position 16
    // lies past the 15 characters of an item number, and 6 past the five of a ledger code. A
    // length of 0 sends the focus to the length instead of the position.
    const Case refused[] = {
        {DetailSource::AbbreviatedCategory, 3, 0, FormStep::FocusKeyLength,
         "Length must be specified when a partial key is specified."},
        {DetailSource::AbbreviatedCategory, 2, 4, FormStep::FocusKeyPosition,
         "Only four characters in source field."},
        {DetailSource::PartNumber, 16, 1, FormStep::FocusKeyPosition,
         "Only 15 characters in source field."},
        {DetailSource::LedgerCode, 6, 1, FormStep::FocusKeyPosition,
         "Only five characters in source field."},
    };
    for (const Case& c : refused) {
        InvtDtlRpForm form(*g, services);
        form.source = c.source;
        form.partShown = true;
        form.position = c.position;
        form.length = c.length;
        dialogs.answer(Answer::Ok);
        EXPECT_EQ(form.run(), c.step) << c.message;
        EXPECT_EQ(dialogs.transcript(), std::string("message \"") + kPartialKeyTitle + "\" [Ok] " +
                                            c.message + " -> Ok\n");
        // The transcript grows from run to run, so it is emptied for the next case to be compared
        // alone.
        dialogs.clearTranscript();
    }
    EXPECT_TRUE(presenter.documents.empty());

    // The second to fourth characters of the category, listed by key then item number.
    InvtDtlRpForm form(*g, services);
    form.source = DetailSource::AbbreviatedCategory;
    form.partShown = true;
    // Characters 2 to 4 turn DECO into ECO, LINE into INE, misc into ISC, TNT2 into NT2 and FURN
    // into URN. Items with the same key follow by number, as BENCH and CHAIRW do under URN.
    form.position = 2;
    form.length = 3;
    EXPECT_EQ(form.run(), FormStep::Stay);
    EXPECT_EQ(listed(), "ECO ARCH\nECO ZEBRA\nINE NAPKIN\nISC MIC\nNT2 TENT20\nURN BENCH\n"
                        "URN CHAIRW\n");
    // The box cleared keeps its numbers; lower-case bounds and keys compare in capitals.
    form.partShown = false;
    // Position and length still cut the key while the box is cleared: CHAIRW gives CH. The bounds
    // c and n compare with the first letter of the key, so NA stays in and TE falls out.
    form.position = 1;
    form.length = 2;
    form.source = DetailSource::PartNumber;
    form.from = "c";
    form.to = "n";
    form.run();
    EXPECT_EQ(listed(), "CH CHAIRW\nMI MIC\nNA NAPKIN\n");
    form.source = DetailSource::AbbreviatedCategory;
    // Position 0 switches the partial key off even though the length is still 2, so the key is the
    // whole MISC.
    form.position = 0;
    form.from = "M";
    form.to = "M";
    form.run();
    EXPECT_EQ(listed(), "MISC MIC\n");
    EXPECT_EQ(g->workAreas().find(kInvtDtl), nullptr);
}

TEST_F(InventoryReports, NoDepleteItemsInTheChosenOrder) {
    OpenTable& invt = table(d::Invt::kTable);
    // The seek looks a value up in the active order, so the item number order has to be set before
    // the numbers are sought.
    invt.setOrder("itemnum");
    for (const char* item : {"ZEBRA", "MIC"}) {
        ASSERT_TRUE(invt.seek(Value(item), engine::SeekMode::Exact));
        set(invt, {{d::Invt::nodeplete, Value(true)}});
    }
    InvtNoDeForm form(*g, services);
    EXPECT_EQ(form.print(), FormStep::Stay);
    EXPECT_EQ(listed(), "MIC\nZEBRA\n");
    // In capitals "apron stand" comes before "Zebra rug", so this order gives the same list as the
    // item numbers do. The renaming below tells the two orders apart.
    form.order = ItemOrder::Description;
    form.print();
    EXPECT_EQ(listed(), "MIC\nZEBRA\n");
    invt.setOrder("desc");
    // The description order is kept in capitals, so the exact seek needs ZEBRA RUG for the row
    // stored as "Zebra rug". As "Animal rug" the item sorts before "apron stand" and moves to the
    // front.
    ASSERT_TRUE(invt.seek(Value("ZEBRA RUG"), engine::SeekMode::Exact));
    set(invt, {{d::Invt::desc, Value("Animal rug")}});
    form.print();
    EXPECT_EQ(listed(), "ZEBRA\nMIC\n");
}

TEST_F(InventoryReports, CustomerListingByKindAndRep) {
    struct Customer {
        const char* company;
        const char* kind;
        const char* rep;
        const char* category;
        bool caterer;
    };
    OpenTable& customers = table(d::AcctInfo::kTable);
    // The VN row also has rep A, so it would turn up under All and under that rep if the report
    // did not check the kind of account.
    for (const Customer& c : {Customer{"Zinnia Events", "CB", "AB", "", false},
                              Customer{"Maple Hall", "CB", "AC", "temp", true},
                              Customer{"Birch Catering", "CB", "A", "TEMPORARY", true},
                              Customer{"Oak Club", "CB", "B", "CORP", false},
                              Customer{"Lakeside Tent Co", "VN", "A", "", false}}) {
        customers.appendBlank();
        set(customers, {{d::AcctInfo::company, Value(c.company)},
                        {d::AcctInfo::typeabbr, Value(c.kind)},
                        {d::AcctInfo::salesman, Value(c.rep)},
                        {d::AcctInfo::acctcat, Value(c.category)},
                        {d::AcctInfo::caterer, Value(c.caterer)}});
    }
    struct Case {
        CustomerKind which;
        const char* rep;
        const char* listed;
        const char* heading;
    };
    // The rep is trimmed, put in capitals and matched as a beginning: "a" takes A, AB and AC but
    // not B. A category that begins with TEMP, in either case, counts as temporary, while a blank
    // one and CORP count as permanent.
    const Case cases[] = {
        {CustomerKind::All, "", "Birch Catering\nMaple Hall\nOak Club\nZinnia Events\n", ""},
        {CustomerKind::All, " a ", "Birch Catering\nMaple Hall\nZinnia Events\n",
         "for Sales Rep: A"},
        {CustomerKind::Caterers, "", "Birch Catering\nMaple Hall\n", ""},
        {CustomerKind::Temporary, "", "Birch Catering\nMaple Hall\n", ""},
        {CustomerKind::Permanent, "", "Oak Club\nZinnia Events\n", ""},
    };
    for (const Case& c : cases) {
        CustLsForm form(*g, services);
        form.which = c.which;
        form.rep = c.rep;
        EXPECT_EQ(form.print(), FormStep::Close);
        EXPECT_EQ(listed(), c.listed) << c.rep;
        // g outlives the forms, so the cases after the one with a rep also show that its heading
        // does not stay behind.
        EXPECT_EQ(g->gvRptMsg1, c.heading);
    }
}

// July: orders by status, out and in dates, and their lines.
class ItemHistory : public InventoryReports {
protected:
    // Days count on from 1 July and may leave the month: J(0) is 30 June and J(33) is 2 August.
    static Date J(int day) { return Date::fromYmd(kYear, 7, 1).addDays(day - 1); }
    void SetUp() override {
        InventoryReports::SetUp();
        const auto add = [this](const char* number, const char* status, Date out, Date in,
                                std::vector<Line> lines) {
            addOrder(number,
                     {{d::Order::status, Value(status)},
                      {d::Order::toshipdt, Value(out)},
                      {d::Order::instoredt, Value(in)}},
                     lines);
        };
        // The highest number goes in first, so the listing by order number is not the order of
        // entry. CHAIRS and TENTS are there to show that an item number is matched whole and not
        // as a beginning.
        add("0000205", "PLACED", J(31), J(33), {{"CHAIR", 1}});    // out on the end date
        add("0000201", "POSTED", J(-2), J(1), {{"CHAIR", 2}});     // back on the start date
        add("0000203", "PLACED", J(5), J(7), {{"CHAIR", 3}, {"CHAIRS", 9}});
        add("0000202", "CANCELLED!", J(10), J(12), {{"CHAIR", 4}});
        add("0000204", "QUOTE", J(12), J(14), {{"CHAIR", 5}});
        add("0000206", "IN", J(0), J(2), {{"CHAIR", 6}, {"TENTS", 1}});
        // The report takes the item to look up from this row. The blanks and small letters show
        // that it is trimmed and put in capitals first.
        OpenTable& misc = table(d::MiscData::kTable);
        misc.goTop();
        set(misc, {{d::MiscData::search15c, Value(" chair ")}});
    }
    // Stands in for the date dialog: the report calls it to have the range set, and asked counts
    // the calls.
    std::function<void()> dates(Date start, Date end) {
        return [this, start, end] {
            ++asked;
            setRange(start, end);
        };
    }
    int asked = 0;
};

// An order counts when it goes out before the end date and comes back after the start date. For
// J(1) to J(31), 0000206 is in, out on J(0) and back on J(2). 0000205, out on J(31), and 0000201,
// back on J(1), are not.
TEST_F(ItemHistory, StrictDatesAndTheLimitQuestions) {
    // The first answer is for cancelled orders and the second for quotes. No to both keeps 0000202
    // and 0000204 out.
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::No);
    ItmHisRp(*g, services, dates(J(1), J(31)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(listed(), "0000203 CHAIR   3\n0000206 CHAIR   6\n");
    EXPECT_EQ(dialogs.transcript(),
              "message \"Limit report.\" [YesNo] Do you want to include items in cancelled orders. "
              "-> No\n"
              "message \"Limit report.\" [YesNo] Do you want to include items in quotes. -> No\n");
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    ItmHisRp(*g, services, dates(J(1), J(31)));
    EXPECT_EQ(listed(), "0000202 CHAIR   4\n0000203 CHAIR   3\n0000204 CHAIR   5\n"
                        "0000206 CHAIR   6\n");
    // An order left active here would change how later code walks the lines, since the work area
    // is shared.
    EXPECT_EQ(table(d::OrdItem::kTable).order(), "");
}

TEST_F(ItemHistory, CancelledDatesNoHistoryAndTheWorkingLine) {
    // A start after the end stands for a dialog that was left. The run stops before the limit
    // questions, but the call still counts in asked.
    ItmHisRp(*g, services, dates(J(2), J(1))); // the dates dialog left: nothing
    EXPECT_EQ(dialogs.transcript(), "");
    OpenTable& misc = table(d::MiscData::kTable);
    set(misc, {{d::MiscData::search15c, Value("TENT")}}); // only TENTS has lines
    // One answer is enough, because without lines for the item the message comes up and the two
    // limit questions do not.
    dialogs.answer(Answer::Ok);
    ItmHisRp(*g, services, dates(J(1), J(31)));
    EXPECT_EQ(dialogs.transcript(), "message \"\" [Ok] No history found. -> Ok\n");
    EXPECT_TRUE(presenter.documents.empty());
    dialogs.clearTranscript();

    temp->createTable(d::TmpItems::definition());
    OpenTable& working = g->workAreas().use(temp, d::TmpItems::kTable);
    // The first three rows are no inventory items: nothing, X alone, and X followed by a blank.
    // The fourth begins with an x too, but without a blank after it, and so passes as an item
    // number.
    for (const char* item : {"", "X", "X Setup crew", "xlbox"}) {
        working.appendBlank();
        set(working, {{d::OrdItem::partnumbr, Value(item)}});
    }
    for (int line = 1; line <= 3; ++line) {
        working.go(line);
        dialogs.answer(Answer::Ok);
        ItemHist(*g, services, dates(J(1), J(31)));
    }
    // Both calls come from the two ItmHisRp runs above; ItemHist refuses rows 1 to 3 before it
    // asks for dates.
    EXPECT_EQ(asked, 2);
    working.go(4);
    dialogs.answer(Answer::Ok);
    ItemHist(*g, services, dates(J(1), J(31)));
    // ItemHist passes the item of the working line on through search15c, in capitals.
    EXPECT_EQ(engine::trim(misc.text(d::MiscData::search15c)), "XLBOX");
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Cannot show item history.\" [Ok] Line item not from inventory. -> Ok\n"
              "message \"Cannot show item history.\" [Ok] Line item not from inventory. -> Ok\n"
              "message \"Cannot show item history.\" [Ok] Line item not from inventory. -> Ok\n"
              "message \"\" [Ok] No history found. -> Ok\n");
}

TEST_F(InventoryReports, TrackingItemsInThePeriodByTimeWithinTheDay) {
    addJournal();
    InvtTrRpForm form = trackForm();
    EXPECT_EQ(form.start(), Date::fromYmd(kYear, 1, 1));
    EXPECT_EQ(form.end(), T());
    EXPECT_TRUE(form.choose(TrackChoice::Items));
    form.order = ItemOrder::ItemNumber;
    EXPECT_EQ(form.report(), FormStep::Close);
    // Both end days in; the entry before the year and the one after today out; the entry of
    // an item no longer kept stays without its description.
    EXPECT_EQ(listed(), "ARCH Brown Family   1 2026-06-12T09:00\n"
                        "CHAIRW SMITHSON LLC   1 2026-06-15T08:00\n"
                        "CHAIRW Smith Wedding   3 2026-06-15T15:00\n"
                        "GONE smith party   4 2026-06-14T09:00\n"
                        "NAPKIN   20 2026-06-10T09:00\n"
                        "TENT20 Lakeside Tent Co   2 2026-01-01T09:00\n");
    EXPECT_EQ(g->gvItStDt, Date::fromYmd(kYear, 1, 1));
    EXPECT_EQ(g->gvTrackAcct, "");
    EXPECT_EQ(g->workAreas().find(kInvtTrSm), nullptr);

    // Description bounds: the missing item drops out, the order is by description.
    InvtTrRpForm bounded = trackForm();
    // The order is left at its default, by description: Balloon arch, Canopy tent, Chair white.
    // BENCH lies within the bounds as well but has no entry in the period.
    bounded.choose(TrackChoice::Items);
    bounded.from = "b";
    bounded.to = "ch";
    bounded.report();
    EXPECT_EQ(listed(), "ARCH Brown Family   1 2026-06-12T09:00\n"
                        "TENT20 Lakeside Tent Co   2 2026-01-01T09:00\n"
                        "CHAIRW SMITHSON LLC   1 2026-06-15T08:00\n"
                        "CHAIRW Smith Wedding   3 2026-06-15T15:00\n");
}

TEST_F(InventoryReports, TrackingCustomerEntriesByNameInAnyCase) {
    addJournal();
    OpenTable& customers = table(d::AcctInfo::kTable);
    // The new row stays current, and a current customer with an account number is taken as the
    // active one. The form then uses its name without a search.
    customers.appendBlank();
    set(customers, {{d::AcctInfo::acctnum, Value("000042")},
                    {d::AcctInfo::company, Value("Smith Wedding")}});
    int refreshed = 0;
    // The first callback is the customer search, which fails the test if it is called. The second
    // is the refresh, expected once.
    InvtTrRpForm form = trackForm({[] { ADD_FAILURE() << "no search with an active customer"; },
                                   [&] { ++refreshed; }});
    EXPECT_TRUE(form.choose(TrackChoice::Customer));
    EXPECT_TRUE(form.customerChosen());
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(form.customerName, "Smith Wedding");
    EXPECT_FALSE(form.choose(TrackChoice::Items)); // the first choice locks the group
    EXPECT_EQ(form.choice(), TrackChoice::Customer);
    // The typed name matches as a beginning in either case, so SMITHSON LLC and smith party come
    // in too. GONE is listed first because it has no description to sort by, and the BENCH entry
    // is a day too late.
    form.customerName = "smith";
    dialogs.answer(Answer::No);
    form.report();
    EXPECT_EQ(g->gvTrackAcct, "SMITH");
    EXPECT_EQ(listed(), "GONE smith party   4 2026-06-14T09:00\n"
                        "CHAIRW SMITHSON LLC   1 2026-06-15T08:00\n"
                        "CHAIRW Smith Wedding   3 2026-06-15T15:00\n");
    EXPECT_EQ(dialogs.transcript(),
              "note Using active customer for report. (4000 ms) -> no key\n"
              "note Making customer to report the active account. (4000 ms) -> no key\n"
              "message \"Showing every loss is the default.\" [YesNo] Summary Report Only? -> No\n");
}

TEST_F(InventoryReports, TrackingCustomerBySearchOrNone) {
    addJournal();
    OpenTable& customers = table(d::AcctInfo::kTable);
    // Both rows carry the same company, so it is the record number checked further down that tells
    // which one was taken.
    for (const char* number : {"      ", "000007"}) {
        customers.appendBlank();
        set(customers, {{d::AcctInfo::acctnum, Value(number)},
                        {d::AcctInfo::company, Value("Brown Family")}});
    }
    customers.go(1); // the placeholder: no active customer
    // The search left without a choice: no name, and the report takes every customer entry.
    InvtTrRpForm none = trackForm({[] {}, [] { ADD_FAILURE() << "nothing to show"; }});
    // Even without a name the list is limited to entries of kind C, which leaves out TENT20 with
    // its V and NAPKIN with its P.
    none.choose(TrackChoice::Customer);
    EXPECT_FALSE(none.customerChosen());
    none.order = ItemOrder::ItemNumber;
    dialogs.answer(Answer::No);
    none.report();
    EXPECT_EQ(listed(), "ARCH Brown Family   1 2026-06-12T09:00\n"
                        "CHAIRW SMITHSON LLC   1 2026-06-15T08:00\n"
                        "CHAIRW Smith Wedding   3 2026-06-15T15:00\n"
                        "GONE smith party   4 2026-06-14T09:00\n");
    dialogs.clearTranscript();

    customers.go(1);
    // The search hands its result over as a record number in selectedrn. customerChosen() then
    // moves the customer table to that record and takes the name from it.
    InvtTrRpForm picked = trackForm({[this] { g->selectedrn = 2; }, [] {}});
    picked.choose(TrackChoice::Customer);
    EXPECT_TRUE(picked.customerChosen());
    EXPECT_EQ(customers.recno(), 2);
    EXPECT_EQ(picked.customerName, "Brown Family");
    dialogs.answer(Answer::No);
    picked.report();
    EXPECT_EQ(listed(), "ARCH Brown Family   1 2026-06-12T09:00\n");
}

TEST_F(InventoryReports, TrackingBeforeAChoiceAndTheCalendar) {
    addJournal();
    InvtTrRpForm form = trackForm();
    EXPECT_EQ(form.report(), FormStep::Close);
    EXPECT_TRUE(presenter.documents.empty());

    bool doing = false;
    // Notes whether gvDoingSubform is set while the calendar is up, then hands the next queued
    // date over in caldate. An empty queue gives an empty date, the sign that the calendar was
    // left.
    services.calendar = [&] {
        doing = g->gvDoingSubform;
        g->caldate = calendarAnswers.empty() ? Date() : calendarAnswers.front();
        if (!calendarAnswers.empty())
            calendarAnswers.erase(calendarAnswers.begin());
    };
    InvtTrRpForm dated = trackForm();
    // The answers are a day after the end, a valid start, no date, and a day before the start.
    // T(-10) is refused because the start has moved to T(-2) by then; the first start, 1 January,
    // would have allowed it.
    calendarAnswers = {T(1), T(-2), Date(), T(-10)};
    dated.calendar(DateField::Start); // after the end: refused
    EXPECT_TRUE(doing);
    EXPECT_FALSE(g->gvDoingSubform);
    EXPECT_EQ(dated.start(), Date::fromYmd(kYear, 1, 1));
    dated.calendar(DateField::Start);
    EXPECT_EQ(dated.start(), T(-2));
    dated.calendar(DateField::End); // left without a date
    EXPECT_EQ(dated.end(), T());
    dated.calendar(DateField::End); // before the start: refused
    EXPECT_EQ(dated.end(), T());
    EXPECT_EQ(dialogs.transcript(), "note Invalid date range not permitted.\n"
                                    "note Invalid date range not permitted.\n");
    // The period now runs from 13 to 15 June, so the ARCH entry of 12 June drops out and that of
    // GONE on 14 June stays.
    dated.choose(TrackChoice::Items);
    dated.report();
    EXPECT_EQ(listed(), "GONE smith party   4 2026-06-14T09:00\n"
                        "CHAIRW SMITHSON LLC   1 2026-06-15T08:00\n"
                        "CHAIRW Smith Wedding   3 2026-06-15T15:00\n");
}

// The shipped layouts, written to PDF and read back as text.
class InventoryLayouts : public InventoryReports {
protected:
    // The base SetUp puts the probes in, so they can be removed only after it has run.
    void SetUp() override {
        InventoryReports::SetUp();
        removeProbeLayouts();
    }
    // Writes the latest document to a PDF and turns it back into text with pdftotext, whose
    // -layout option keeps the columns of a row side by side. Without a document it records a
    // failure and returns early, since back() on an empty vector is undefined.
    std::string pdfText() {
        EXPECT_FALSE(presenter.documents.empty());
        if (presenter.documents.empty())
            return {};
        const report::Document& document = presenter.documents.back();
        const fs::path pdf = probeFolder.parent_path() / (document.name + ".pdf");
        report::writePdf(document, pdf);
        const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::array<char, 4096> chunk{};
            while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
                text.append(chunk.data(), n);
            // popen starts a shell, so a missing pdftotext shows up here as a nonzero exit status
            // and not as a null pipe.
            EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
        }
        return text;
    }
    // The search for a part starts at the first character of the match before it, so neighbouring
    // parts may overlap. A part that is not found leaves the position alone, and the remaining
    // parts are still looked for.
    void expectIn(const std::string& text, std::initializer_list<const char*> parts) {
        std::size_t at = 0;
        for (const char* part : parts) {
            const std::size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << "'" << part << "' (in this order) in\n" << text;
            if (found != std::string::npos)
                at = found;
        }
    }
};

TEST_F(InventoryLayouts, PriceListAndStockValue) {
    InvtLsForm form(*g, services);
    // FURN selects BENCH and CHAIRW. Their prices are twice the costs of 20 and 2.50, and the
    // quantities 10 and 100 add up to 110.
    form.field = ItemField::SortCategory;
    form.from = "FURN";
    form.to = "FURN";
    form.print();
    expectIn(pdfText(), {"Fennwick Party Rentals", "Page 1 of 1", "INVENTORY PRICE LIST",
                         "BENCH", "Bench oak", "FURN", "10", "40.00", "CHAIRW", "Chair white",
                         "100", "5.00", "Items", "2", "110"});
    form.kind = ItemListKind::StockValue;
    form.print();
    expectIn(pdfText(), {"INVENTORY STOCK VALUE", "BENCH", "10", "20.00", "200.00", "CHAIRW",
                         "100", "2.50", "250.00", "Items", "2", "110", "Total value", "450.00"});
}

TEST_F(InventoryLayouts, DetailByKeyAndNoDeplete) {
    InvtDtlRpForm detail(*g, services);
    // The bounds compare with the first letter of the key, so FURN is the one key listed and its
    // group total equals the final total, 2 items and 110.
    detail.source = DetailSource::AbbreviatedCategory;
    detail.from = "F";
    detail.to = "F";
    detail.run();
    expectIn(pdfText(), {"INVENTORY DETAIL", "Key", "FURN", "BENCH", "Bench oak", "FURN", "10",
                         "20.00", "40.00", "CHAIRW", "100", "Items for key", "2", "110", "Items",
                         "2", "110"});
    OpenTable& invt = table(d::Invt::kTable);
    invt.setOrder("itemnum");
    ASSERT_TRUE(invt.seek(Value("MIC"), engine::SeekMode::Exact));
    set(invt, {{d::Invt::nodeplete, Value(true)}});
    InvtNoDeForm noDeplete(*g, services);
    noDeplete.print();
    const std::string text = pdfText();
    expectIn(text, {"ITEMS MARKED NO DEPLETE", "MIC", "apron stand", "misc", "3", "Items", "1"});
    // expectIn can prove only that a text is there, so the absence of an unmarked item needs a
    // check of its own.
    EXPECT_EQ(text.find("BENCH"), std::string::npos) << text;
}

TEST_F(InventoryLayouts, ItemHistoryWithItsOrders) {
    addOrder("0000301", {{d::Order::status, Value("PLACED")},
                         {d::Order::toshipdt, Value(T(1))},
                         {d::Order::instoredt, Value(T(3))},
                         {d::Order::billco, Value("Maple Hall")}},
             {{"BENCH", 4}});
    OpenTable& misc = table(d::MiscData::kTable);
    misc.goTop();
    set(misc, {{d::MiscData::search15c, Value("BENCH")}});
    // The limit questions come up even though the one order is neither cancelled nor a quote, so
    // both need an answer.
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::No);
    ItmHisRp(*g, services, [this] { setRange(T(), T(7)); });
    expectIn(pdfText(), {"ITEM ORDER HISTORY", "06/15/2026", "-", "06/22/2026", "BENCH",
                         "Bench oak", "0000301", "PLACED", "06/16/2026", "06/18/2026",
                         "Maple Hall", "4.00", "Lines", "1", "4.00"});
}

TEST_F(InventoryLayouts, CustomerListingWithItsRep) {
    OpenTable& customers = table(d::AcctInfo::kTable);
    customers.appendBlank();
    set(customers, {{d::AcctInfo::acctnum, Value("000042")},
                    {d::AcctInfo::company, Value("Maple Hall")},
                    {d::AcctInfo::typeabbr, Value("CB")},
                    {d::AcctInfo::firstname, Value("Ada")},
                    {d::AcctInfo::lastname, Value("Birch")},
                    {d::AcctInfo::salesman, Value("AB")}});
    CustLsForm form(*g, services);
    form.rep = "ab";
    form.print();
    expectIn(pdfText(), {"CUSTOMER LISTING", "for Sales Rep: AB", "000042", "Maple Hall",
                         "Ada Birch", "AB", "Customers", "1"});
}

TEST_F(InventoryLayouts, TrackingJournalGroupsAndThePeriod) {
    addJournal();
    InvtTrRpForm form = trackForm();
    form.choose(TrackChoice::Items);
    form.order = ItemOrder::ItemNumber;
    form.report();
    // The CHAIRW entries of 1 and 3 make the item total of 4. The six entries of the period, 1, 1,
    // 3, 4, 20 and 2, make 31.
    expectIn(pdfText(), {"INVENTORY TRACKING BY ITEM NUMBER", "01/01/2026", "-", "06/15/2026",
                         "ARCH", "Balloon arch", "06/12/2026", "Brown Family", "Total for item",
                         "CHAIRW", "Chair white", "08:00:00", "SMITHSON LLC", "15:00:00",
                         "Smith Wedding", "Total for item", "4", "Entries", "6", "31"});
    InvtTrRpForm losses = trackForm();
    losses.choose(TrackChoice::Customer);
    losses.customerName = "Smith";
    // Yes asks for the summary, which prints the items and totals without the single entries: 4
    // for GONE and 1 plus 3 for CHAIRW, so 3 entries and 8 in all.
    dialogs.answer(Answer::Yes);
    losses.report();
    const std::string summary = pdfText();
    expectIn(summary, {"CUSTOMER ENTRIES BY DESCRIPTION", "GONE", "Total for item", "4",
                       "CHAIRW", "Chair white", "Total for item", "4", "Entries", "3", "8"});
    EXPECT_EQ(summary.find("SMITHSON"), std::string::npos) << "summary only:\n" << summary;
}

} // namespace
} // namespace zentu::reports::test
