/*
 * Runs layouts over in-memory records and checks the resulting pages, images and refusals. Most
 * tests read the pages back as text through pageTexts, so a changed column, total or page break
 * shows up as a changed line; images are compared by position and size instead. ReportRunTest
 * loads layouts from the fixture folder and shares one set of RunOptions, which a test changes
 * before it calls run. The image, ratio and fault tests parse their layouts from strings, which
 * separates faults found in parsing from those found only in the run.
 */
#include "report_fixture.h"

#include "report/layout.h"
#include "report/report_run.h"

#include "platform/temp_folder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace zentu::report {
namespace {

using testing::orderSource;
using testing::pageTexts;

class ReportRunTest : public ::testing::Test {
protected:
    ReportRunTest() : m_customers(testing::customerSource()) {
        // The relation holds a plain pointer, so m_customers must stay alive while the options are
        // in use. For an order the customer is looked up by acctnum, the key field that
        // customerSource sets.
        m_options.relations = {{"customer", m_customers.get(), "acctnum"}};
        m_options.values = {{"GVRPTMSG1", "March 2026"}};
    }
    // Builds a new source from the rows on each call, but reads m_options as they stand, so a test
    // must set its options first.
    std::vector<std::string> run(const char* layoutName,
                                 const std::vector<testing::OrderRow>& rows) {
        const Layout layout = Layout::load(testing::kFixtures / (std::string(layoutName) + ".zrl"));
        auto orders = orderSource(rows);
        return pageTexts(runLayout(layout, *orders, m_options));
    }

    std::unique_ptr<MemoryRecordSource> m_customers;
    RunOptions m_options;
};

// Group, page and report totals add up separately. Page 1 holds 1,360.00 + 104.99 = 1,464.99, page
// 2 starts again and reaches 310.00, and the report total is 1,774.99. The footer of page 1 shows
// account 000205, the last one printed there, although the next record already belongs to 000310.
// "Page 1 of 2" needs the page count, which is known only once the last page is laid out.
TEST_F(ReportRunTest, GroupsWithGroupPageAndReportTotals) {
    const std::vector<std::string> pages = run("OrdersByCustomer", testing::sampleOrders());
    ASSERT_EQ(pages.size(), 2u);
    // The heading of account 000310 does not fit with its first order, so both move on.
    EXPECT_EQ(pages[0], R"(                     ORDERS BY CUSTOMER
   March 2026                                 Page 1 of 2
   Order     Date                                   Total
   000101  Avery Events
   0000001   03/01/2026                           $125.50
   0000002   03/02/2026                         $1,234.50
             Orders:        2                   $1,360.00
   000205  Baker Hall
   0000003   03/02/2026                            $80.00
   0000004   03/05/2026                            $19.99
   0000005   03/06/2026                             $5.00
             Orders:        3                     $104.99
   000205                                       $1,464.99
)");
    EXPECT_EQ(pages[1], R"(   March 2026                                 Page 2 of 2
   Order     Date                                   Total
   000310
   0000006   03/07/2026                           $310.00
             Orders:        1                     $310.00
   Report total                                 $1,774.99
   000310                                         $310.00
)");
}

// Orders that are not printed still count: 000101 keeps its 2 orders and 1,360.00. Without their
// lines the three groups fit on one page, so the page total equals the report total.
TEST_F(ReportRunTest, SummaryLeavesOutDetailLines) {
    m_options.summary = true;
    const std::vector<std::string> pages = run("OrdersByCustomer", testing::sampleOrders());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], R"(                     ORDERS BY CUSTOMER
   March 2026                                 Page 1 of 1
   Order     Date                                   Total
   000101  Avery Events
             Orders:        2                   $1,360.00
   000205  Baker Hall
             Orders:        3                     $104.99
   000310
             Orders:        1                     $310.00
   Report total                                 $1,774.99
   000310                                       $1,774.99
)");
}

// The orders of 80.00, 19.99 and 5.00 fall below the limit. As no order of account 000205 is left,
// its heading and footer must go as well, and the report total is 1,360.00 + 310.00 = 1,670.00.
TEST_F(ReportRunTest, ForConditionPassesOnlyMatchingRecordsIntoLinesAndTotals) {
    m_options.condition = [](const RecordSource& order) {
        return order.value("ordtot").number() >= 100;
    };
    const std::vector<std::string> pages = run("OrdersByCustomer", testing::sampleOrders());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], R"(                     ORDERS BY CUSTOMER
   March 2026                                 Page 1 of 1
   Order     Date                                   Total
   000101  Avery Events
   0000001   03/01/2026                           $125.50
   0000002   03/02/2026                         $1,234.50
             Orders:        2                   $1,360.00
   000310
   0000006   03/07/2026                           $310.00
             Orders:        1                     $310.00
   Report total                                 $1,670.00
   000310                                       $1,670.00
)");
}

// Amounts are multiples of 1000.25, so the page totals are easy to check: orders 1 to 7 give 28 *
// 1000.25 = 28,007.00, and orders 8 and 9 give 17 * 1000.25 = 17,004.25. The second total shows
// that the sum starts again on a new page.
TEST_F(ReportRunTest, PageBreaksRepeatThePageHeaderWithPageTotals) {
    std::vector<testing::OrderRow> rows;
    for (int i = 1; i <= 9; ++i) {
        rows.push_back({"000101", "000000" + std::to_string(i), testing::day(3, i), i * 1000.25});
    }
    const std::vector<std::string> pages = run("PageTotals", rows);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], R"(  Orders                                  Page 1
  0000001                               1,000.25
  0000002                               2,000.50
  0000003                               3,000.75
  0000004                               4,001.00
  0000005                               5,001.25
  0000006                               6,001.50
  0000007                               7,001.75
  Page total                           28,007.00
)");
    EXPECT_EQ(pages[1], R"(  Orders                                  Page 2
  0000008                               8,002.00
  0000009                               9,002.25
  Page total                           17,004.25
)");
}

TEST_F(ReportRunTest, EmptySourceGivesOnePageOfHeadingsAndZeroTotals) {
    m_options.summary = false;
    const std::vector<std::string> pages = run("PageTotals", {});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], R"(  Orders                                  Page 1
  Page total                                0.00
)");
}

// The images a document shows, one line each: page, position and picture size.
std::string imagesOf(const Document& document) {
    std::string out;
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        for (const PageItem& item : document.pages[p].items) {
            if (item.kind == PageItem::Kind::Image) {
                // Positions are cut to whole units and pages count from 1. The size is that of the
                // picture itself, not of the box the layout gives it.
                out += std::to_string(p + 1) + " " + std::to_string(int(item.x)) + "," +
                       std::to_string(int(item.y)) + " " + std::to_string(item.image.width()) +
                       "x" + std::to_string(item.image.height()) + "\n";
            }
        }
    }
    return out;
}

TEST(ReportImageTest, ImagesComeFromAFileBesideTheLayoutOrFromARecordField) {
    zentu::testing::TempFolder folder;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString((folder.path() / "Logo.png").string())));
    QImage photo(8, 6, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    // Encodes the photo as PNG in memory, as the record field holds the bytes of an image file and
    // not raw pixels.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");

    MemoryRecordSource items({engine::charField("partnumbr", 15), engine::binaryField("picture")});
    items.append({"CHAIR", engine::Value::Bytes{png.toStdString()}});
    items.append({"TABLE", engine::Value::Bytes{}}); // no picture: nothing drawn
    const Layout layout = Layout::parse("margins 10 10 10 10\n"
                                        "title 30\n  image 0 0 80 20 file=Logo.png\n"
                                        "detail 20\n  image 5 2 16 16 field=picture\n",
                                        "Pictures", folder.path());
    // The logo stands at the margins, 10,10, and keeps its own 40x20 although its box is 80x20.
    // The photo stands at x = 10 + 5 = 15 and y = 10 + 30 (title) + 2 = 42.
    EXPECT_EQ(imagesOf(runLayout(layout, items, RunOptions{})), "1 10,10 40x20\n1 15,42 8x6\n");

    // Parsing stands outside the check below, so the absent file must be refused by the run and
    // not by the parser.
    const Layout missing =
        Layout::parse("title 30\n  image 0 0 80 20 file=None.png\n", "Pictures", folder.path());
    EXPECT_THROW(runLayout(missing, items, RunOptions{}), LayoutInvalid);
}

// A ratio totals both expressions over its group and divides the sums, so that a group
// of small and large rows weighs each by its divisor; a group whose divisor sums to 0 prints
// blank, and the divisor's own expression may be any of the record.
TEST(ReportRatioTest, DividesTheGroupSumsTimesTheFactorBlankWithoutADivisor) {
    MemoryRecordSource rows({engine::charField("key", 4), engine::numField("income", 8, 2),
                             engine::numField("cost", 8, 2)});
    rows.append({"A", 30.0, 100.0});
    rows.append({"A", 90.0, 0.0}); // carries income only: 120 over 100
    rows.append({"B", 40.0, 0.0});
    rows.append({"C", 10.0, 10.0});
    rows.append({"C", -4.0, 10.0});
    const Layout layout =
        Layout::parse("group key key\n"
                      "groupfooter key 12\n"
                      "  field 0 0 40 10 key\n"
                      "  ratio 40 0 80 10 income cost factor=100 picture=\"9999.99\"\n"
                      "  ratio 120 0 80 10 \"income - cost\" cost picture=\"9999.99\"\n"
                      "summary 12\n"
                      "  ratio 40 0 80 10 income cost factor=100 picture=\"9999.99\"\n",
                      "Ratios");
    // A: 120 / 100 * 100 = 120.00, and (-70 + 90) / 100 = 0.20. B has no cost, so only its key
    // prints. C: 6 / 20 * 100 = 30.00, and (0 - 14) / 20 = -0.70. The summary divides the sums of
    // all rows, 166 / 120 * 100 = 138.33, so B's income counts there although its own ratio is
    // blank; it is not an average of the group ratios.
    EXPECT_EQ(testing::pageTexts(runLayout(layout, rows, RunOptions{})),
              std::vector<std::string>({"      A             120.00         0.20\n"
                                        "      B\n"
                                        "      C              30.00        -0.70\n"
                                        "                    138.33\n"}));
}

// The parser itself refuses these, before there are any records: a ratio without a divisor, one in
// a detail band, and a factor that is not a number.
TEST(ReportRatioTest, NeedsItsDivisorAndStandsOnlyWhereTotalsDo) {
    EXPECT_THROW(Layout::parse("summary 12\n  ratio 0 0 80 10 income\n", "Ratios"),
                 LayoutInvalid);
    EXPECT_THROW(Layout::parse("detail 12\n  ratio 0 0 80 10 income cost\n", "Ratios"),
                 LayoutInvalid);
    EXPECT_THROW(Layout::parse("summary 12\n  ratio 0 0 80 10 income cost factor=x\n", "Ratios"),
                 LayoutInvalid);
}

struct RunFault {
    const char* name;
    const char* layout;
    std::string message; // how the refusal begins (the engine words the rest)
};

class RunFaultTest : public ::testing::TestWithParam<RunFault> {};

TEST_P(RunFaultTest, IsRefusedBeforeAnyPage) {
    auto orders = orderSource(testing::sampleOrders());
    const Layout layout = Layout::parse(GetParam().layout, "Faulty");
    // Stays as it is when the run throws nothing, so the comparison below fails and says why.
    std::string refusal = "accepted";
    try {
        runLayout(layout, *orders, RunOptions{});
    } catch (const LayoutInvalid& error) {
        refusal = error.message();
    }
    // Compares only the beginning. A refusal shorter than the expected text is taken whole by
    // substr and fails as a plain mismatch.
    EXPECT_EQ(refusal.substr(0, GetParam().message.size()), GetParam().message);
}

// These layouts must parse, as the test catches only what runLayout throws. The faults arise
// because the order source has no custname field and the default RunOptions bring neither values
// nor relations.
const RunFault kRunFaults[] = {
    {"UnknownField", "detail 12\n  field 0 0 10 10 custname\n", "layout Faulty: custname: "},
    {"ValueNotGiven", "title 12\n  value 0 0 10 10 gvRptMsg1\n",
     "layout Faulty: the value gvRptMsg1 is not given"},
    {"RelationNotGiven", "detail 12\n  field 0 0 10 10 custname from=customer\n",
     "layout Faulty: no related table customer"},
};

INSTANTIATE_TEST_SUITE_P(Runs, RunFaultTest, ::testing::ValuesIn(kRunFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentu::report
