/*
 * Layout text is parsed into bands and elements, refused with the line at fault, and found by name
 * along a list of folders. Parsing is tested on strings alone, once with a sample using most
 * features and then with a table of faulty texts, each paired with its full message. The lookup
 * tests write tiny layouts into two temporary folders and pass their paths in search order. The
 * last of them chains the two halves, handing the path that findLayout returns to Layout::load.
 */
#include "report/layout.h"

#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zentu::report {
namespace {

// The group line comes before its header and footer, which name the group to attach to it.
TEST(LayoutTest, ReadsPageFontGroupsAndElements) {
    const Layout layout = Layout::parse(R"zrl(# sample
page letter landscape
margins 10 20 30 40
font "DejaVu Sans" 9
group cust acctnum newpage
groupheader cust 16
  field 0 0 100 14 "upper(custname)" from=Customer bold size=12
detail 12
  field 300 0 80 12 ordtot picture="$$$,$$9.99"
  text 0 0 80 12 "say ""hi"""
  line 0 11 380 11 pen=1
groupfooter cust 14
  count 0 0 40 12
)zrl",
                                        "Sample");
    // Sizes are in points, 72 to the inch: letter paper is 8.5 by 11 inches, so turned on its side
    // it is 792 wide and 612 high.
    EXPECT_EQ(layout.pageWidth, 792);
    EXPECT_EQ(layout.pageHeight, 612);
    EXPECT_EQ(layout.marginBottom, 40);
    EXPECT_EQ(layout.fontFamily, "DejaVu Sans");
    ASSERT_EQ(layout.groups.size(), 1u);
    EXPECT_TRUE(layout.groups[0].newPage);
    const Element& name = layout.groups[0].header->elements.at(0);
    EXPECT_EQ(name.text, "upper(custname)");
    // The table name is folded to lower case, while the expression above keeps its spelling.
    EXPECT_EQ(name.from, "customer");
    EXPECT_TRUE(name.bold);
    EXPECT_EQ(name.fontSize, 12);
    const std::vector<Element>& detail = layout.detail->elements;
    EXPECT_EQ(detail.at(0).align, Align::Right); // a number picture aligns right
    // Inside a quoted text, two quotes stand for one.
    EXPECT_EQ(detail.at(1).text, "say \"hi\"");
    EXPECT_EQ(detail.at(2).pen, 1);
    // A count is aligned right without having a picture.
    EXPECT_EQ(layout.groups[0].footer->elements.at(0).align, Align::Right);
}

struct BadLayout {
    const char* name;
    const char* text;
    const char* message;
};

// Each row of the table becomes a test of its own, so one wrong message does not hide the others.
class BadLayoutTest : public ::testing::TestWithParam<BadLayout> {};

// The message of the refusal, or "accepted".
std::string refusalOf(const char* text) {
    // Returning a word for success lets a layout that is wrongly accepted fail with a readable
    // difference, not with a missing exception.
    try {
        Layout::parse(text, "Bad");
    } catch (const LayoutInvalid& error) {
        return error.message();
    }
    return "accepted";
}

TEST_P(BadLayoutTest, IsRefusedNamingTheLine) {
    EXPECT_EQ(refusalOf(GetParam().text), GetParam().message);
}

const BadLayout kBadLayouts[] = {
    {"UnknownWord", "detail 12\n  frame 0 0 1 1\n", "layout Bad line 2: unknown word frame"},
    {"ElementBeforeBand", "text 0 0 10 10 \"x\"\n",
     "layout Bad line 1: text stands before any band"},
    {"TotalInDetail", "detail 12\n  sum 0 0 10 10 ordtot\n",
     "layout Bad line 2: totals stand in a group footer, the summary or the page footer"},
    {"OpenQuote", "title 10\n  text 0 0 10 10 \"x\n", "layout Bad line 2: a quote is not closed"},
    {"FooterOfUnknownGroup", "groupfooter cust 10\n", "layout Bad line 1: no group cust"},
    {"MissingPositions", "detail 12\n  field 0 0 10\n", "layout Bad line 2: field needs 5 values"},
    {"NotANumber", "detail 1x\n", "layout Bad line 1: \"1x\" is not a number"},
    {"BandTwice", "detail 12\ndetail 12\n", "layout Bad line 2: detail is defined twice"},
    {"ImageOutsideItsFolder", "title 10\n  image 0 0 10 10 file=../logo.png\n",
     "layout Bad line 2: an image file is a bare name beside the layout"},
    {"BadAlign", "detail 12\n  text 0 0 1 1 \"x\" align=middle\n",
     "layout Bad line 2: align is left, right or center"},
};

// The name field becomes part of the test's name, so it must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, BadLayoutTest, ::testing::ValuesIn(kBadLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

class FindLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_appoe = m_folder.make("appoe");
        m_appsubs = m_folder.make("appsubs");
        // InvoiceX is only in the second folder, whereas quote is in both under different
        // spellings. This tells a search that goes on to the next folder from one that stops at
        // the first match.
        std::ofstream(m_appsubs / "InvoiceX.zrl") << "detail 12\n";
        std::ofstream(m_appsubs / "Quote.zrl") << "detail 12\n";
        std::ofstream(m_appoe / "quote.ZRL") << "detail 12\n";
    }
    std::vector<std::filesystem::path> searchPath() const { return {m_appoe, m_appsubs}; }

    testing::TempFolder m_folder;
    std::filesystem::path m_appoe, m_appsubs;
};

TEST_F(FindLayoutTest, FindsNameInAnyCaseInFirstFolderThatHoldsIt) {
    EXPECT_EQ(findLayout("INVOICEX", searchPath()), m_appsubs / "InvoiceX.zrl");
    // Blanks around the name are ignored, and the first folder wins even though the spelling in
    // the second one is closer.
    EXPECT_EQ(findLayout(" Quote ", searchPath()), m_appoe / "quote.ZRL");
}

TEST_F(FindLayoutTest, RefusesMissingLayoutsAndNamesThatAreNotBare) {
    // Some of these would lead to a real file if they were joined to a folder; they are refused
    // because only a bare name is accepted. An empty name is refused too.
    for (const char* name : {"Missing", "../appsubs/Quote", "appsubs/Quote", "C:Quote", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(findLayout(name, searchPath()), LayoutMissing);
    }
}

TEST_F(FindLayoutTest, LoadTakesTheNameFromTheFile) {
    const Layout layout = Layout::load(findLayout("invoicex", searchPath()));
    // The request was in lower case, so the name can only come from the file found, without its
    // extension.
    EXPECT_EQ(layout.name, "InvoiceX");
    EXPECT_EQ(layout.folder, m_appsubs);
    EXPECT_THROW(Layout::load(m_appoe / "none.zrl"), LayoutMissing);
}

} // namespace
} // namespace zentu::report
