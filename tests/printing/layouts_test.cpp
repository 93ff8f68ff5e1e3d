// Every shipped layout rendered to PDF over the standard orders and read back as text.
#include "printing_fixture.h"

#include "printing/heading_lines.h"

#include "data/installation.h"
#include "data/shipped_layouts.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>

namespace zentu::printing::test {
namespace {

namespace fs = std::filesystem;

// These names become file names with ".zrl" added, so their mixed case has to match the files
// where the file system tells case apart.
const char* const kLayouts[] = {"INVOICEX", "INVOICEY", "SvcInvc", "StorRcpt",
                                "InvoiceP", "invoiceA", "pickx",   "PickAAA",
                                "Quote",    "ccform",   "Filtered"};

// The text pdftotext reads from a PDF file, laid out as on the page.
std::string pdfToText(const fs::path& pdf) {
    // The quotes keep a path with blanks together as one argument, so the path itself must hold no
    // single quote. The closing "-" sends the text to standard output, which the pipe reads.
    const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        // A read of 0 bytes ends the loop. The last chunk is usually shorter than the buffer, so
        // the append goes by the count read.
        while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
            text.append(chunk.data(), n);
        }
        // The status is that of the shell command, so a missing program shows up here and not at
        // popen, which merely starts the shell.
        EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
    }
    return text;
}

// Adds a company logo to the standard orders and turns a printed layout into text, so that a test
// can search for what a reader of the page would see.
class Layouts : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        addStandardOrders();
        CoAddr(*g);
        // A logo in the pictures table.
        QImage logo(24, 16, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QByteArray png;
        // The buffer writes into png through a pointer, so png has to outlive it.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        OpenTable& pictures = table(d::Pictures::kTable);
        pictures.appendBlank();
        // The size is passed along because PNG data contains zero bytes, and a string made from
        // the pointer alone would stop at the first.
        pictures.replace(d::Pictures::picture,
                         Value(engine::Value::Bytes{std::string(png.constData(), png.size())}));
        pictures.update();
    }

    // The text pdftotext reads from the layout run over the rental, as a PDF file.
    std::string pdfText(const std::string& layout) {
        prepare(kRental);
        // Emptied before each run, so that the one document expected below is the one of this
        // layout even when a test loops over many.
        presenter->documents.clear();
        printLayout(*g, services, layout, true, false, false);
        EXPECT_EQ(presenter->documents.size(), 1u);
        const fs::path pdf = pdfFolder / (layout + ".pdf");
        report::writePdf(presenter->documents.at(0), pdf);
        const fs::path text = pdfFolder / (layout + ".txt");
        const std::string command =
            "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
        // The command must have finished well before the text file is read; a status other than 0
        // means there may be no file.
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(text);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

// Goes through the layouts one by one for the heading, the order number and the party. The search
// for 4111 is stricter than one for a whole card number: it also fails when an amount or quantity
// in the test data happens to contain those digits.
TEST_F(Layouts, EveryLayoutPrintsTheHeadingAndNoFullCardNumber) {
    for (const char* layout : kLayouts) {
        SCOPED_TRACE(layout);
        const std::string text = pdfText(layout);
        EXPECT_NE(text.find("Fennwick Party Rentals"), std::string::npos) << text;
        EXPECT_NE(text.find("0000101"), std::string::npos) << text;
        EXPECT_NE(text.find("Maple Hall"), std::string::npos) << text;
        EXPECT_EQ(text.find("4111"), std::string::npos) << text;
        EXPECT_EQ(text.find("Ann Maple"), std::string::npos) << text;
        const report::Document& document = presenter->documents.at(0);
        // Sizes are in points, 72 to the inch: 612 by 792 is letter paper, 8.5 by 11 inches.
        EXPECT_EQ(document.pageWidth, 612);
        EXPECT_EQ(document.pageHeight, 792);
        bool logo = false;
        for (const report::PageItem& item : document.pages.at(0).items) {
            // One picture on the first page is enough, and it can stand anywhere among the items.
            logo = logo || item.kind == report::PageItem::Kind::Image;
            // Inside the printable width of A4 (a quarter inch from its edge) as of letter.
            const bool line = item.kind == report::PageItem::Kind::Line;
            // A line ends at x2, other items at x plus width. A4 is 595 points wide, so nothing
            // may reach beyond 577, although the letter page would allow 594.
            EXPECT_LE(line ? item.x2 : item.x + item.width, 595 - 18) << item.text;
        }
        EXPECT_TRUE(logo);
    }
}

// Looks at the layout sources and not at a printed page, so a card field is found even where the
// standard order leaves it blank. The text is lowered first, which makes the case used in a layout
// irrelevant.
TEST_F(Layouts, NoLayoutReadsTheCardNumberNameOrExpiry) {
    for (const char* name : kLayouts) {
        SCOPED_TRACE(name);
        std::ifstream in(fs::path(ZENTU_LAYOUTS) / (std::string(name) + ".zrl"));
        const std::string text =
            engine::lower(std::string((std::istreambuf_iterator<char>(in)), {}));
        // These are substring searches: ccnum is also found inside depccnum, whereas depccexpdt
        // does not contain ccexpires and needs its own entry.
        for (const char* field :
             {"ccnum", "ccname", "ccexpires", "depccnum", "depccname", "depccexpdt"}) {
            EXPECT_EQ(text.find(field), std::string::npos) << field;
        }
    }
}

TEST_F(Layouts, TheInvoiceShowsLinesTextAndTotals) {
    const std::string text = pdfText("INVOICEX");
    // The dollar sign keeps the two amounts apart: 92.60 alone would be found inside $192.60, but
    // "$92.60" is not.
    for (const char* shown : {"INVOICE", "White folding chair", "Setup on the lawn", "$192.60",
                              "Balance Due", "$92.60", "14 Elm St", "Fennwick KS 66011"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
}

// Twelve asterisks and four digits make up the sixteen places of the card number.
TEST_F(Layouts, TheCardFormShowsTheBrandAndTheLastFourDigitsOnly) {
    const std::string text = pdfText("ccform");
    EXPECT_NE(text.find("VISA"), std::string::npos) << text;
    EXPECT_NE(text.find("************1234"), std::string::npos) << text;
}

// Prints through PrintIt, which takes the form and the range of addenda from the globals, where
// the other tests name the layout in a call to printLayout.
TEST_F(Layouts, TheAddendaPickListIsHeadedWithItsRange) {
    set("co_ctrl", {{d::CoCtrl::picktools1, Value(true)}});
    set(d::MiscData::kTable,
        {{d::MiscData::search7c, Value(kRental)}, {d::MiscData::search15c, Value("Pick Listing")}});
    g->gvTmpFrm = "PickAAA";
    g->gvStAddendum = 2;
    g->gvEnAddendum = 4;
    PrintIt(*g, services);
    // Ends the test here when nothing was printed, because the next lines index the first
    // document.
    ASSERT_EQ(presenter->documents.size(), 1u);
    const fs::path pdf = pdfFolder / "addenda.pdf";
    report::writePdf(presenter->documents[0], pdf);
    const std::string text = pdfToText(pdf);
    EXPECT_NE(text.find("Addenda 2 - 4"), std::string::npos) << text;
    EXPECT_NE(text.find("Round table 60in"), std::string::npos) << text;
    EXPECT_EQ(text.find("TENTKIT"), std::string::npos) << text;
}

// The order layouts over an order with every charge, a deposit, payments, terms, event dates
// and lines billed by time, as printed to a PDF file and read back.
struct ChargedOrder {
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // When true the order carries a discount of 130.25 and a Discount row is expected; when false
    // the discount is 0 and no such row may appear.
    bool dscnttotal;
    std::vector<std::string> rows; // caption and amount of each charge row, in order
    // Written as plain digits, "1696.30", without the dollar sign and comma of the printed page.
    const char* total;
};

// Runs once for each way of giving the discount. It keeps the logo and standard orders of the base
// and adds one order whose amounts agree with each other.
class ChargedLayouts : public Layouts, public ::testing::WithParamInterface<ChargedOrder> {
protected:
    static constexpr const char* kCharged = "0000207";

    void addChargedOrder(bool dscnttotal) {
        // The captions come from the company record. Charge 1 has the rate 7.0 and is expected as
        // "Sales Tax 7%", charge 2 names the amount in misc_chrg2 and charge 5 the freight.
        company().replace({{d::CoCtrl::chrgname(1), Value("Sales Tax")},
                           {d::CoCtrl::misc_chrg(1), Value(7.0)},
                           {d::CoCtrl::chrgname(2), Value("Setup Fee")},
                           {d::CoCtrl::chrgname(5), Value("Delivery")}});
        company().update();
        // The stored amounts have to agree. Lines: 595.00 for 2 days is 1190.00, and 50 at 2.25 is
        // 112.50, together 1302.50. With 25.00, 104.20, 174.60 and 90.00 the total is 1696.30, or
        // 1566.05 after the discount. The prior payment of 300.00 and the payment of 100.00 leave
        // 1296.30 or 1166.05; the deposit of 200.00 is not taken off as well. A change to one
        // figure means changing those that depend on it and the expected rows.
        const double discount = dscnttotal ? 130.25 : 0;
        addOrder(kCharged,
                 {{d::Order::status, Value("PLACED")},
                  {d::Order::billco, Value("Harvest Table Caterers")},
                  {d::Order::dscnttotal, Value(dscnttotal)},
                  {d::Order::toshipdt, Value(engine::Date::fromYmd(2026, 6, 19))},
                  {d::Order::sttm, Value("9:00 AM")},
                  {d::Order::instoredt, Value(engine::Date::fromYmd(2026, 6, 21))},
                  {d::Order::entm, Value("5:00 PM")},
                  {d::Order::estdt, Value(engine::Date::fromYmd(2026, 6, 20))},
                  {d::Order::eendt, Value(engine::Date::fromYmd(2026, 6, 20))},
                  {d::Order::eventname, Value("Summer gala")},
                  {d::Order::typepay, Value("TERMS")},
                  {d::Order::terms, Value("Net 30 days")},
                  {d::Order::itemtotal, Value(1302.5)},
                  {d::Order::orderdscnt, Value(discount)},
                  {d::Order::misc_chrg2, Value(25.0)},
                  {d::Order::waiverchrg, Value(104.2)},
                  {d::Order::freight, Value(174.6)},
                  {d::Order::misc_chrg1, Value(90.0)},
                  {d::Order::ordtot, Value(1696.3 - discount)},
                  {d::Order::deposit, Value(200.0)},
                  {d::Order::priorpmt, Value(300.0)},
                  {d::Order::payment, Value(100.0)},
                  {d::Order::balance, Value(1296.3 - discount)}},
                 {{"TENT2040",
                   1,
                   {{d::OrdItem::partdesc, Value("Frame tent 20 x 40")},
                    {d::OrdItem::price1, Value(595.0)},
                    {d::OrdItem::timeqty, Value(2.0)},
                    {d::OrdItem::timeunit, Value("DAY")},
                    {d::OrdItem::priceext, Value(1190.0)}}},
                  {"CHRWHTFLD",
                   50,
                   {{d::OrdItem::partdesc, Value("Chair white folding")},
                    {d::OrdItem::price1, Value(2.25)},
                    {d::OrdItem::timeqty, Value(1.0)},
                    {d::OrdItem::timeunit, Value("WEEKEND")},
                    {d::OrdItem::priceext, Value(112.5)}}}});
    }

    // The PDF's text of the layout over the charged order.
    std::string chargedText(const std::string& layout) {
        set(d::MiscData::kTable, {{d::MiscData::search7c, Value(kCharged)}});
        // Has to follow the line above, which puts the order number where the preparation looks
        // for it.
        PrintitPrep(*g);
        presenter->documents.clear();
        printLayout(*g, services, layout, true, false, false);
        EXPECT_EQ(presenter->documents.size(), 1u);
        const fs::path pdf = pdfFolder / (layout + "-charged.pdf");
        report::writePdf(presenter->documents.at(0), pdf);
        return pdfToText(pdf);
    }
};

// The amount a printed line ends with, in cents ("$1,302.50", "-$130.25"); none without one.
std::optional<long> trailingCents(const std::string& line) {
    // The groups are the sign, the whole dollars with their commas, and the cents. The pattern is
    // tied to the end of the line, so an amount further left, with text after it, does not count.
    static const std::regex amount(R"((-?)\$([0-9,]+)\.([0-9]{2})\s*$)");
    std::smatch match;
    if (!std::regex_search(line, match, amount)) {
        return std::nullopt;
    }
    std::string whole = match[2];
    whole.erase(std::remove(whole.begin(), whole.end(), ','), whole.end());
    // Whole cents keep the later addition exact. "$1,302.50" loses its comma and gives 1302 * 100
    // + 50 = 130250; "-$130.25" gives 13025 and is then negated.
    const long cents = std::stol(whole) * 100 + std::stol(match[3]);
    return match[1] == "-" ? -cents : cents;
}

// The charge rows as printed, "caption amount" each (the text before the amount, its blanks
// closed up), from Sub Total down to the line before Total; and the total.
struct PrintedTotals {
    std::vector<std::string> rows;
    long sum = 0;
    // Stays empty when the text ends before a Total line is met, which a test must check before
    // using it.
    std::optional<long> total;
};

// Reads the page line by line in two states: lines are passed over until Sub Total is seen, then
// collected until the Total line ends the loop. Anything printed below Total, such as payments and
// the balance, therefore stays out of the sum.
PrintedTotals printedTotals(const std::string& text) {
    static const std::regex totalLine(R"((^|\s)Total\s+\$)");
    PrintedTotals out;
    std::istringstream lines(text);
    bool inCharges = false;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("Sub Total");
        if (at != std::string::npos) {
            inCharges = true;
            // Cuts off what stands to the left on the same line, so the first caption starts with
            // Sub Total.
            line = line.substr(at);
        }
        if (!inCharges) {
            continue;
        }
        // The pattern also fits "Sub Total $1,302.50", since a blank stands before its "Total";
        // without the second condition the loop would stop at the first row.
        if (std::regex_search(line, totalLine) && line.find("Sub Total") == std::string::npos) {
            out.total = trailingCents(line);
            break;
        }
        const std::optional<long> cents = trailingCents(line);
        // Lines within the block that end in no amount, such as text from the left-hand column,
        // are not charge rows.
        if (!cents) {
            continue;
        }
        // The caption is what stands right of the left-hand column (x 300 on).
        std::string caption = line.substr(0, line.rfind('$'));
        // Keeps what follows the last gap of three or more blanks that still has a caption after
        // it: "Maple Hall     Setup Fee   " becomes "Setup Fee". A caption with nothing to its
        // left does not match and stays as it is.
        caption = std::regex_replace(caption, std::regex(R"(^.*\s{3,}(\S.*\S)\s*-?$)"), "$1");
        // For a negative amount the minus sign stands before the dollar sign and is still in the
        // caption here. "Discount   -" becomes "Discount"; otherwise trailing blanks alone are
        // removed.
        caption = std::regex_replace(caption, std::regex(R"(\s+-?$)"), "");
        char amount[32];
        std::snprintf(amount, sizeof amount, "%.2f", *cents / 100.0);
        out.rows.push_back(caption + " " + amount);
        out.sum += *cents;
    }
    return out;
}

// The layouts above without Filtered, which is not held to the rows of charges.
const char* const kOrderLayouts[] = {"INVOICEX", "INVOICEY", "SvcInvc", "StorRcpt", "InvoiceP",
                                     "invoiceA", "pickx",    "PickAAA", "Quote",    "ccform"};
// Leaves out the two pick lists and the quote, as the terms and due date are looked for on the
// others.
const char* const kInvoiceLayouts[] = {"INVOICEX", "INVOICEY", "SvcInvc", "StorRcpt",
                                       "InvoiceP", "invoiceA", "ccform"};

TEST_P(ChargedLayouts, EveryOrderLayoutPrintsEveryChargeAddingUpToTheTotal) {
    const ChargedOrder& order = GetParam();
    addChargedOrder(order.dscnttotal);
    // Called again because the company record has changed since SetUp.
    CoAddr(*g);
    for (const char* layout : kOrderLayouts) {
        SCOPED_TRACE(layout);
        const std::string text = chargedText(layout);
        const PrintedTotals totals = printedTotals(text);
        EXPECT_EQ(totals.rows, order.rows) << text;
        // The total is dereferenced below, so a missing one ends the whole test, later layouts
        // included.
        ASSERT_TRUE(totals.total.has_value()) << text;
        // Compares the printed rows with the printed total, so a charge that is in the total but
        // has no row is caught.
        EXPECT_EQ(totals.sum, *totals.total) << text;
        char total[32];
        std::snprintf(total, sizeof total, "%.2f", *totals.total / 100.0);
        EXPECT_EQ(std::string(total), order.total);
        for (const char* shown : {"Fennwick Party Rentals", "2150 Industrial Pkwy",
                                  "Fennwick KS 66011", "Phone 555-201-0000 Fax 555-201-0001",
                                  "Harvest Table Caterers", "06/19/2026", "9:00 AM", "06/21/2026",
                                  "5:00 PM", "06/20/2026", "Summer gala", "$200.00"}) {
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        }
        // The balance invoice prints the payments and balance of the invoice master, which
        // this order has none of yet (its own test gives it some).
        const bool fromInvoiceMaster = std::string(layout) == "invoiceA";
        // The 400.00 is the prior payment of 300.00 and the payment of 100.00 together.
        if (!fromInvoiceMaster) {
            EXPECT_NE(text.find("$400.00"), std::string::npos) << text;
        }
        // Each line priced by time says for how long; the card form lists no lines.
        if (std::string(layout) != "ccform") {
            for (const char* shown : {"TENT2040", "2 DAY", "1 WEEKEND"}) {
                EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
            }
        }
        if (!fromInvoiceMaster) {
            EXPECT_NE(text.find(order.dscnttotal ? "$1,166.05" : "$1,296.30"), std::string::npos)
                << text;
        }
    }
    for (const char* layout : kInvoiceLayouts) {
        SCOPED_TRACE(layout);
        const std::string text = chargedText(layout);
        // Due 30 days after today's invoice date.
        for (const char* shown : {"Net 30 days", "07/15/2026"}) {
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        }
    }
}

// Both orders have the same charges. The rows of the first add up to 1696.30; the second has one
// more row, -130.25, and comes to 1566.05. The rows are compared in sequence, so their order here
// is the order on the page.
INSTANTIATE_TEST_SUITE_P(
    Charges, ChargedLayouts,
    ::testing::Values(ChargedOrder{"DiscountInTheLines",
                                   false,
                                   {"Sub Total 1302.50", "Setup Fee 25.00", "Damage Waiver 104.20",
                                    "Delivery 174.60", "Sales Tax 7% 90.00"},
                                   "1696.30"},
                      ChargedOrder{"DiscountAsOneTotal",
                                   true,
                                   {"Sub Total 1302.50", "Discount -130.25", "Setup Fee 25.00",
                                    "Damage Waiver 104.20", "Delivery 174.60",
                                    "Sales Tax 7% 90.00"},
                                   "1566.05"}),
    [](const ::testing::TestParamInfo<ChargedOrder>& info) { return info.param.name; });

// Starts from an empty folder of its own and looks for the layout files on disk, so a layout added
// to the list above must also be among those an installation is given.
TEST_F(Layouts, ANewInstallationGetsTheShippedLayoutsInItsAppoe) {
    const d::InstallationLayout layout =
        d::makeInstallation(m_root.path() / "new", d::InstallationKind::New);
    for (const char* name : kLayouts) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::exists(layout.program / "appoe" / (std::string(name) + ".zrl")));
    }
    EXPECT_TRUE(fs::is_directory(layout.history));
}

} // namespace
} // namespace zentu::printing::test
