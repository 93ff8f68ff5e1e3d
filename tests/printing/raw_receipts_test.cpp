/*
 * Checks the raw text sent to receipt printers byte by byte, in a 38 column form and a Star form,
 * along with the helpers that center and wrap lines. The fixture stores a company heading and one
 * order, then prepares that order, and the receipt functions build their text from this shared
 * state. The expected strings spell out control sequences, padding and line ends, so a change of
 * one blank in the layout fails a test. Developer mode is covered too: there the same receipt goes
 * to a file without controls.
 */
#include "printing_fixture.h"

#include "printing/raw_receipts.h"

namespace zentu::printing::test {
namespace {

// The escape character, which starts the printer control sequences below; the plain text file must
// not contain it.
const std::string E = "\x1b";

class Receipts : public PrintingFixture {
protected:
    // The amounts agree with one another: 4.00 for items and 0.28 tax make 4.28, and 5.00 paid
    // leaves 0.72 change and a balance of 0.00. The discount of 10 lowers no amount; it only adds
    // the notice under its item.
    void SetUp() override {
        PrintingFixture::SetUp();
        const char* heading[] = {"Fennwick Party Rentals",
                                 "2150 Industrial Pkwy",
                                 "Fennwick KS 66011",
                                 "Phone 555-201-0000 Fax 555-201-0001",
                                 "",
                                 ""};
        OpenTable& co = company();
        // The heading fields are numbered from 1, the array from 0.
        for (int n = 1; n <= 6; ++n) {
            co.replace(d::CoCtrl::ivccoln(n), Value(heading[n - 1]));
        }
        co.replace(d::CoCtrl::saleivcmsg, Value("Thank you"));
        co.update();
        addOrder("0000400",
                 {{d::Order::itemtotal, Value(4.0)},
                  {d::Order::misc_chrg1, Value(0.28)},
                  {d::Order::ordtot, Value(4.28)},
                  {d::Order::payment, Value(5.0)},
                  {d::Order::change, Value(0.72)},
                  {d::Order::typepay, Value("CASH")}},
                 {{"X", 0, {{d::OrdItem::xitmtxt, Value("Setup")}}},
                  {"", 0},
                  {"CHAIR",
                   2,
                   {{d::OrdItem::partdesc, Value("White chair")},
                    {d::OrdItem::price1, Value(2.0)},
                    {d::OrdItem::priceext, Value(4.0)},
                    {d::OrdItem::discount, Value(10.0)},
                    {d::OrdItem::xitmtxt, Value("Stack of two")}}}});
        // Comes last, once the company record and the order it works from are stored.
        prepare("0000400");
    }
};

TEST_F(Receipts, ThirtyEightColumnReceiptBytes) {
    const std::string L = "\r\n";
    const std::string M = E + "M", P = E + "P", W0 = E + "W0";
    // Padding is half the free width, rounded down. The name has 22 characters, so (32 - 22) / 2
    // gives 5 blanks; the city line has 17, so (38 - 17) / 2 gives 10. A blank heading line
    // becomes 19 blanks, half of 38.
    const std::string expected =
        P + W0 + "     Fennwick Party Rentals" + L +   // centered at 32
        M + W0 + "         2150 Industrial Pkwy" + L + // the rest at 38
        M + W0 + "          Fennwick KS 66011" + L + M + W0 +
        " Phone 555-201-0000 Fax 555-201-0001" + L +
        // Blank heading lines still print, centered like the others.
        M + W0 + std::string(19, ' ') + L + M + W0 + std::string(19, ' ') + L + L + P + W0 +
        " INVOICE 0000400      06/15/2026" + L + L + L + M + W0 + "Qty Item #     Unit Price" + L +
        M + W0 + "/Description             /Extension" + L +
        // The text line: no item number and no line text; the empty line is left out.
        "0                    0.00" + L + std::string(26, ' ') + "     0.00" + L +
        "2 CHAIR              2.00" + L + "White chair" + std::string(15, ' ') + "     4.00" + L +
        "Stack of two" + L + "   ABOVE ITEM DISCOUNTED 10%" + L + M + std::string(26, ' ') +
        "---------" + L + M + std::string(16, ' ') + "Sub Total     $4.00" + L + M +
        std::string(16, ' ') + "Tax           $0.28" + L + M + std::string(26, ' ') + "---------" +
        L + M + std::string(16, ' ') + "Total         $4.28" + L + M + std::string(16, ' ') +
        "Payment       $5.00" + L + M + std::string(16, ' ') + "Change        $0.72" + L + M +
        std::string(26, ' ') + "---------" + L + M + std::string(16, ' ') + "Balance       $0.00" +
        L + L + M + "              Thank you" + L + L + M + "CASH" + L + L + L + L + L + L + L + L +
        L;
    EXPECT_EQ(receiptText(*g, false), expected);

    std::vector<std::string> jobs;
    RecordingRawPrinter printer(jobs, "Counter Receipt");
    prtrcpt(*g, printer);
    // The whole receipt goes out as one job. The assertion stops the test before jobs[0] is read
    // from an empty list.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], "Counter Receipt:" + expected);
}

// Differs from the 38 column form in more than its controls: lines end in a carriage return alone,
// the amounts stand two columns further left, and the blank heading lines, the item's extra text,
// the closing message and the payment type are left out.
TEST_F(Receipts, StarReceiptBytes) {
    const std::string L = "\r";
    const std::string M = E + "M", P = E + "P", W0 = E + "W0", W1 = E + "W1";
    // At 20 columns "Fennwick" gets (20 - 8) / 2 = 6 blanks and "Party Rentals" 3. The address
    // lines are still centered at 38.
    const std::string expected =
        "\x07" +
        // A name over 20 characters splits at its first blank, each part centered at 20.
        M + W1 + "      Fennwick" + L + M + W1 + "   Party Rentals" + L + M + W0 +
        "         2150 Industrial Pkwy" + L + M + W0 + "          Fennwick KS 66011" + L +
        // A line with Fax splits just before it.
        M + W0 + "          Phone 555-201-0000" + L + M + W0 + "           Fax 555-201-0001" + L +
        L + P + W0 + "   INVOICE 0000400     06/15/2026" + L + L + L + P + W0 +
        "Qty Item #     Unit Price" + L + P + W0 + "/Description           /Extension" + L +
        "0                    0.00" + L + std::string(24, ' ') + "     0.00" + L +
        "2 CHAIR              2.00" + L + "White chair" + std::string(13, ' ') + "     4.00" + L +
        "   ABOVE ITEM DISCOUNTED 10%" + L + P + std::string(24, ' ') + "---------" + L + P +
        std::string(14, ' ') + "Sub Total     $4.00" + L + P + std::string(14, ' ') +
        "Tax           $0.28" + L + P + std::string(24, ' ') + "---------" + L + P +
        std::string(14, ' ') + "Total         $4.28" + L + P + std::string(14, ' ') +
        "Payment       $5.00" + L + P + std::string(14, ' ') + "Change        $0.72" + L + P +
        std::string(24, ' ') + "---------" + L + P + std::string(14, ' ') + "Balance       $0.00" +
        L + L + L + L + L + L + L;
    EXPECT_EQ(starReceiptText(*g, false), expected);
}

TEST_F(Receipts, DeveloperModeWritesThePrintoutFileWithoutControls) {
    g->devmode = true;
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the receipt is written. Comparing the whole file below then proves that it was replaced and
    // not appended to.
    std::ofstream(m_root.path() / "printout.txt") << "an older printout";
    std::vector<std::string> jobs;
    RecordingRawPrinter printer(jobs, "Counter Receipt");
    prtrcpt(*g, printer);
    EXPECT_TRUE(jobs.empty());
    // Binary mode keeps the carriage returns, which text mode would drop on Windows.
    std::ifstream file(m_root.path() / "printout.txt", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(written, receiptText(*g, true));
    EXPECT_EQ(written.find('\x1b'), std::string::npos);
    // 5 blanks, 22 characters of name and 2 of line end make 29.
    EXPECT_EQ(written.substr(0, 29), "     Fennwick Party Rentals\r\n");
    EXPECT_EQ(dialogs.transcript(),
              "note Setting printer to file PRINTOUT.TXT (until key) -> no key\n");
}

// Centering pads on the left only and leaves text that fills the width alone. "  ab  " at 7 is
// trimmed first, then gets 2 blanks. Wrapping is checked at width 10.
TEST(ReceiptText, CenteringAndWrapping) {
    EXPECT_EQ(centered(std::string(40, 'a'), 38), std::string(40, 'a'));
    EXPECT_EQ(centered("  ab  ", 7), "  ab");
    EXPECT_EQ(ccenter(std::string(37, 'a'), 38), std::string(37, 'a'));
    EXPECT_EQ(ccenter(std::string(34, 'a'), 38), "  " + std::string(34, 'a'));

    struct Case {
        const char* name;
        const char* text;
        int n;
        const char* line;
    };
    // A line ends at the last blank within the next 10 characters: "one two th" gives "one two".
    // Without a blank it is cut at 10, and the rest starts the next line. In "ab\r\ncd ef gh" the
    // line break counts as two characters, so the tenth is the blank after "ef".
    const Case cases[] = {
        {"FirstLineBreaksAtTheLastBlank", "one two three four", 1, "one two"},
        // The window of "three four" fills the width exactly, so it breaks at its blank too.
        {"SecondLine", "one two three four", 2, "three"},
        {"LastLine", "one two three four", 3, "four"},
        {"NoSuchLine", "one two three four", 4, ""},
        {"AWordLongerThanTheWidthIsCut", "abcdefghijk lm", 1, "abcdefghij"},
        {"AfterTheCut", "abcdefghijk lm", 2, "k lm"},
        {"LineBreaksAreOrdinaryCharacters", "ab\r\ncd ef gh", 1, "ab\r\ncd ef"},
        {"OnlyALeadingBlankGivesAnEmptyLine", " abcdefghijkl", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MemoLine(c.text, 10, c.n), c.line);
    }
}

} // namespace
} // namespace zentu::printing::test
