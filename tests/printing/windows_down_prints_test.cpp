// The prints with the order windows down: the balance invoice, the addenda, and the batch
// print of the orders a selection chooses.
#include "printing_fixture.h"

#include "printing/addenda.h"
#include "printing/balance_invoice.h"
#include "printing/order_selection.h"
#include "printing/printing_procedures.h"

#include "report/render.h"

#include <array>
#include <cstdio>
#include <regex>
#include <sstream>

namespace zentu::printing::test {
namespace {

using platform::Answer;

// An order window that records its release and leaves the registry.
class StandInWindow : public ui::ProgramWindow {
public:
    // The registry and the log are held by reference, so both must outlive the window.
    StandInWindow(std::string name, ui::WindowRegistry& registry, std::vector<std::string>& log)
        : m_name(std::move(name)), m_registry(registry), m_log(log) {
        m_registry.add(m_name, *this);
    }
    // After release() this removes the same window a second time, so the registry must accept a
    // window that is no longer in it.
    ~StandInWindow() override { m_registry.remove(m_name, *this); }
    void show() override {}
    void hide() override {}
    void activate() override {}
    void refresh() override {}
    void move(ui::WindowPosition) override {}
    ui::WindowPosition position() const override { return {}; }
    bool isShown() const override { return true; }
    void focusControl(std::string_view) override {}
    void setIcon(const std::string&) override {}
    // Only records the call and leaves the registry. The object itself stays with the fixture's
    // vector until that is cleared.
    void release() override {
        m_log.push_back("release " + m_name);
        m_registry.remove(m_name, *this);
    }

private:
    std::string m_name;
    ui::WindowRegistry& m_registry;
    std::vector<std::string>& m_log;
};

// Every text the pages of a document show, in the order drawn, one per line.
std::string documentText(const report::Document& document) {
    // Each text item gets its own line, so a search finds a phrase only when the page draws it as
    // one item.
    std::string out;
    for (const report::TextItem& item : report::captureText(document)) {
        out += item.text + "\n";
    }
    return out;
}

class WindowsDownPrinting : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        g->ctrldir = g->datadir; // the workstation record lives beside the data here
        addStandardOrders();
        addInvoicedOrders();
        set(d::WS::kTable, {{d::WS::pdfprinter, Value("")}});
        printers->selectDefault();
        showOrderWindows();
        // Plays the order number window: it puts the record number of the typed order into
        // selectedrn, or 0 when there is none.
        registry.setOpener("GetOrdNo", [this] {
            log.push_back("GetOrdNo");
            g->selectedrn = typedOrder();
        });
        procedures.add("MkLkVars", [this] { log.push_back("MkLkVars"); });
        prints.printing = &services;
        prints.down.windows = &registry;
        prints.down.procedures = &procedures;
        // The print passes its globals in, but the fixture reopens the tables through its own.
        prints.down.openWorkingSet = [this](shell::Globals&) {
            log.push_back("OpenDBFs");
            openWorkingSet();
        };
        // Bringing the windows back makes four new ones, which register themselves under the old
        // names.
        prints.down.shoForms = [this] {
            log.push_back("ShoForms");
            showOrderWindows();
        };
        prints.saveMenu = [this] { log.push_back("menu aside"); };
        prints.restoreMenu = [this] { log.push_back("menu back"); };
        // The pages go to the recording presenter, where the tests find both the run line and the
        // document.
        prints.preview = [this](const report::Document& pages) {
            presenter->preview(pages, *writer);
        };
    }

    void showOrderWindows() {
        // The old windows are destroyed first, so their destructors have left the registry before
        // new ones take the same names. The expected logs list the releases in the order of the
        // names below.
        windows.clear();
        for (const char* name : {"KytItmFm", "AcctFrm", "ShipFrm", "KytOrdFm"}) {
            windows.push_back(std::make_unique<StandInWindow>(name, registry, log));
        }
    }

    // The working set as the test's installation holds it, opened again after the print.
    void openWorkingSet() {
        auto& areas = g->workAreas();
        areas.use(data, d::Order::kTable);
        areas.use(data, d::OrdItem::kTable);
        // This table is opened under the alias co_ctrl, and the goTop loop below looks it up by
        // that alias.
        areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                  "co_ctrl");
        areas.use(data, d::AltPricing::kTable);
        areas.use(data, d::Pictures::kTable);
        areas.use(data, d::WS::kTable);
        areas.use(data, d::IvcMas::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        // The working order is opened for exclusive use, unlike the shared tables above.
        areas.use(temp, d::TmpOrder::kTable, engine::UseMode::Exclusive);
        areas.use(temp, d::MiscData::kTable);
        // A braced list in a range loop needs a single element type, so the literal is wrapped to
        // match the string views beside it. Each of these tables then stands on its first row,
        // ready to be read.
        for (std::string_view alias : {std::string_view("co_ctrl"), d::WS::kTable, d::MiscData::kTable,
                                       d::TmpOrder::kTable}) {
            areas.required(alias).goTop();
        }
    }

    // What GetOrdNo hands back for the text typed into it: "" quits, "*" the last order.
    std::int64_t typedOrder() {
        OpenTable& order = table(d::Order::kTable);
        // Both the search and the last order depend on this tag: with it, the bottom row is the
        // highest order number.
        order.setOrder("ordernumbr");
        if (typed.empty()) {
            // Quitting and a number not on file both give 0, so the print cannot tell them apart.
            return 0;
        }
        if (typed == "*") {
            order.goBottom();
            return order.recno();
        }
        return order.seek(Value(typed), engine::SeekMode::Exact) ? order.recno() : 0;
    }

    // One entry per line with a closing line break, the form in which the expected logs are
    // written.
    std::string logText() const {
        std::string out;
        for (const std::string& line : log) {
            out += line + "\n";
        }
        return out;
    }

    ui::WindowRegistry registry;
    shell::ProcedureRegistry procedures;
    std::vector<std::string> log;
    // Declared after the registry and the log, so the windows are destroyed first and their
    // destructors can still reach the registry.
    std::vector<std::unique_ptr<StandInWindow>> windows;
    WindowsDownPrints prints;
    std::string typed;
};

// ---- ARBalInvc ----

constexpr const char* kBalanceDown =
    "GetOrdNo\nrelease KytItmFm\nrelease AcctFrm\nrelease ShipFrm\nrelease KytOrdFm\n"
    "menu aside\nmenu back\nOpenDBFs\nMkLkVars\nShoForms\n";

// One run of the balance invoice. The first fields set up the state and the user's input; the rest
// are what the dialogs, the log, the preview and the printers must show afterwards.
struct BalanceCase {
    const char* name;
    bool unsaved;
    const char* typed;
    const char* pdfprinter;
    std::vector<Answer> answers;
    std::string transcript;
    const char* log;
    const char* preview; // "" none
    const char* balance;      // a figure of the invoice master the preview shows
    const char* printerAfter; // current after the print
};

// Each case starts from a fresh fixture, so the log and the presenter hold that run alone.
class BalanceInvoice : public WindowsDownPrinting,
                       public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(BalanceInvoice, RefusesOrPrintsTheInvoiceMastersRowWithTheWindowsDown) {
    const BalanceCase& c = GetParam();
    // The global is the opposite of the case's flag: true means there is nothing to save.
    g->nochanges = !c.unsaved;
    typed = c.typed;
    set(d::WS::kTable, {{d::WS::pdfprinter, Value(c.pdfprinter)}});
    // The report printer differs from the default, so the PDF case can show which of the two is
    // current afterwards.
    g->gvWsRptPrtr = "Front Desk";
    // Answers are queued before the print runs, as its questions come up inside the call.
    for (Answer answer : c.answers) {
        dialogs.answer(answer);
    }
    // A known table and order are selected here so that the refusal branch can check that both
    // survived.
    g->workAreas().select(d::OrdItem::kTable);
    table(d::OrdItem::kTable).setOrder("ordln");

    ARBalInvc(*g, prints);

    EXPECT_EQ(dialogs.transcript(), c.transcript);
    EXPECT_EQ(logText(), c.log);
    // A refused print has no run, which reads as an empty string and matches the empty preview of
    // its case.
    const std::string shown = presenter->runs.empty() ? "" : presenter->runs.front();
    EXPECT_EQ(shown, c.preview);
    if (std::string(c.preview).empty()) {
        // A refusal leaves the caller's selection and every window as it was.
        EXPECT_EQ(engine::upper(g->workAreas().selected()->alias()), "ORDITEM");
        EXPECT_EQ(g->workAreas().selected()->order(), "ordln");
        EXPECT_EQ(registry.openNames().size(), 4u);
        return;
    }
    // at() throws when no document was kept, so the case fails here instead of reading past the
    // end.
    const std::string text = documentText(presenter->documents.at(0));
    EXPECT_NE(text.find(c.balance), std::string::npos) << text;
    EXPECT_EQ(printers->current(), c.printerAfter);
    EXPECT_EQ(registry.openNames().size(), 4u); // ShoForms made them again
    EXPECT_FALSE(g->gvUsingTmpCo);
}

// The refusal comes before any order is asked for, which is why its case expects an empty log.
const std::string kUnsaved = "message \"Order/reservation integrity at risk.\" [Ok] Order in "
                             "progress needs to be saved or cleared. -> Ok\n";
const std::string kNoActivity =
    "message \"No AR activity yet.\" [Ok] Use normal Order Actions|Print option. -> Ok\n";
// The text stops after the arrow, so a case completes it with the answer it queued, such as Yes
// and a line break.
const std::string kPdfQuestion =
    "message \"User choice\" [YesNo] Do you want to make a PDF file? -> ";

// The refusals stop at three points: unsaved changes before the order window opens, Quit and an
// unknown number right after it, and a missing receivables row after the message. A blank
// pdfprinter asks nothing and prints on Office Laser. Any other value asks first: Yes previews on
// PDF995 and leaves Front Desk current, No behaves like the blank one. The amounts differ between
// cases, so that several figures of the same invoice are looked at.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceInvoice,
    ::testing::Values(
        BalanceCase{"UnsavedChanges", true, "0000301", "", {}, kUnsaved, "", "", "", ""},
        BalanceCase{"Quit", false, "", "", {}, "", "GetOrdNo\n", "", "", ""},
        BalanceCase{"NumberNotOnFile", false, "0009999", "", {}, "", "GetOrdNo\n", "", "", ""},
        BalanceCase{"NoReceivablesRow",
                    false,
                    "0000101",
                    "",
                    {},
                    kNoActivity,
                    "GetOrdNo\n",
                    "",
                    "",
                    ""},
        BalanceCase{"NoPdfPrinterAsksNothing",
                    false,
                    "0000301",
                    "",
                    {},
                    "",
                    kBalanceDown,
                    "preview invoiceA on Office Laser",
                    "$200.00",
                    "Office Laser"},
        BalanceCase{"LastOrderByStarAndTheOtherAccountsRowNotPrinted",
                    false,
                    "*",
                    "",
                    {},
                    "",
                    kBalanceDown,
                    "preview invoiceA on Office Laser",
                    "$500.00",
                    "Office Laser"},
        BalanceCase{"PdfWanted",
                    false,
                    "0000301",
                    "*",
                    {Answer::Yes},
                    kPdfQuestion + "Yes\n",
                    kBalanceDown,
                    "preview invoiceA on PDF995",
                    "$100.00",
                    "Front Desk"},
        BalanceCase{"PdfDeclined",
                    false,
                    "0000301",
                    "PDF995",
                    {Answer::No},
                    kPdfQuestion + "No\n",
                    kBalanceDown,
                    "preview invoiceA on Office Laser",
                    "$300.00",
                    "Office Laser"}),
    [](const ::testing::TestParamInfo<BalanceCase>& info) { return info.param.name; });

TEST_F(WindowsDownPrinting, TheChangedCustomersAdvanceRowIsNotTheOnePrinted) {
    typed = kChangedCustomer;
    ARBalInvc(*g, prints);
    ASSERT_EQ(presenter->documents.size(), 1u);
    const std::string text = documentText(presenter->documents[0]);
    EXPECT_NE(text.find("$500.00"), std::string::npos) << text; // the row of account 000300
    // The text $500.00 does not contain $50.00, since a third digit comes before the point, so the
    // wanted row cannot trip this check.
    EXPECT_EQ(text.find("$50.00"), std::string::npos) << text;  // not the advance's of 000100
    EXPECT_EQ(text.find("-50.00"), std::string::npos) << text;
}

TEST_F(WindowsDownPrinting, ABalanceInvoiceThatFailsToPrintStillBringsTheWindowsBack) {
    typed = kInvoiced;
    set(d::WS::kTable, {{d::WS::arbivcfrm, Value("NOSUCH")}});
    // The error reaches the caller, yet the log below equals that of a good print. The steps that
    // bring everything back must therefore run on the way out of a failure too.
    EXPECT_THROW(ARBalInvc(*g, prints), report::LayoutMissing);
    EXPECT_EQ(logText(), kBalanceDown);
    EXPECT_EQ(registry.openNames().size(), 4u);
    // The order table must be open again, not only the windows.
    EXPECT_NE(g->workAreas().find(d::Order::kTable), nullptr);
}

// ---- PrtAddendum ----

struct AddendumCase {
    // The range as typed, and what must come of it: the heading in the printed text and the
    // addendum numbers of the printed lines, in their order.
    const char* name;
    const char* start; // typed into the boxes; "CANCEL" presses CANCEL
    const char* end;
    const char* heading; // "" nothing printed
    std::vector<int> addenda;
};

class Addenda : public WindowsDownPrinting, public ::testing::WithParamInterface<AddendumCase> {};

TEST_P(Addenda, TheRangeTypedChoosesTheLinesAndTheHeading) {
    const AddendumCase& c = GetParam();
    company().replace(d::CoCtrl::picktools1, Value(true));
    company().update();
    set(d::TmpOrder::kTable, {{d::Order::ordernumbr, Value(kRental)}});
    set(d::MiscData::kTable, {{d::MiscData::search15c, Value("Invoice")}});
    // Filled inside the callback, because the check concerns what search15c holds while the window
    // is up. It was seeded with Invoice and must read PICKLIST by then.
    std::string kind;
    // The callback takes the place of the window: it runs a real controller on the globals and
    // types or cancels as the case says.
    PrtAddendum(*g, services, [&] {
        AddendumsController dialog(*g);
        // The range starts at 0 each time the window opens, and the order number comes from the
        // working order.
        EXPECT_EQ(dialog.start(), 0);
        EXPECT_EQ(dialog.orderNumber(), kRental);
        kind = table(d::MiscData::kTable).text(d::MiscData::search15c);
        // CANCEL is a marker of this table, not text for a box, so the callback returns before
        // setting either number.
        if (std::string(c.start) == "CANCEL") {
            dialog.cancel();
            return;
        }
        dialog.setStart(c.start);
        dialog.setEnd(c.end);
    });
    EXPECT_EQ(engine::trimRight(kind), "PICKLIST");
    // Both globals must end at -1 in every case, printed or not, so no range is left over for a
    // later print.
    EXPECT_EQ(g->gvStAddendum, -1);
    EXPECT_EQ(g->gvEnAddendum, -1);
    if (std::string(c.heading).empty()) {
        EXPECT_TRUE(presenter->runs.empty());
        return;
    }
    ASSERT_EQ(presenter->runs, std::vector<std::string>{"preview PickAAA on Office Laser"});
    const std::string text = documentText(presenter->documents[0]);
    EXPECT_NE(text.find(c.heading), std::string::npos) << text;
    // The addendum number ends each printed line of an item.
    std::vector<int> printed;
    // Matches a line that opens with a count, goes on with one of three item names and ends in a
    // lone digit after a blank. For a line such as 2 CHAIR Folding 3 the second group is 3. An
    // addendum of two digits would not match.
    static const std::regex line(R"(^\s*\d+\s+(CHAIR|TABLE|TENTKIT)\b.*\s(\d)\s*$)");
    // Only the first page is laid out as lines and searched, so the items of a case have to fit on
    // it.
    const std::string page =
        report::pagesAsText(report::captureText(presenter->documents[0]), 1, 9 * 1233.0 / 2048)[0];
    std::istringstream rows(page);
    for (std::string row; std::getline(rows, row);) {
        std::smatch match;
        // The whole line must match, so headings and totals are passed over.
        if (std::regex_match(row, match, line)) {
            printed.push_back(std::stoi(match[2]));
        }
    }
    // Comparing the lists checks the order of the lines and their number as well as which addenda
    // were chosen.
    EXPECT_EQ(printed, c.addenda) << page;
}

// A zero or empty box counts as not given, so 3 with 0 prints addendum 3 and 0 with 5 prints
// addendum 5. A start above its end, such as 5 to 2, prints nothing, and neither do two empty
// boxes.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Addenda,
    ::testing::Values(AddendumCase{"TwoToFour", "2", "4", "Addenda 2 - 4", {2, 3, 4}},
                      AddendumCase{"ThreeAlone", "3", "0", "Addendum 3", {3}},
                      AddendumCase{"OnlyAnEnd", "0", "5", "Addendum 5", {5}},
                      AddendumCase{"StartAfterEnd", "5", "2", "", {}},
                      AddendumCase{"Cancel", "CANCEL", "", "", {}},
                      AddendumCase{"DoneWithNothing", "", "", "", {}}),
    [](const ::testing::TestParamInfo<AddendumCase>& info) { return info.param.name; });

TEST_F(WindowsDownPrinting, WithoutAWorkingOrderTheOrderTypedPrintsAsAPickList) {
    company().replace(d::CoCtrl::picktools1, Value(true));
    company().update();
    set(d::MiscData::kTable, {{d::MiscData::search15c, Value("Quote")}});
    PrtAddendum(*g, services, [&] {
        AddendumsController dialog(*g);
        // With no working order set here the number is typed. The short 101 must be stored in
        // search7c as the full number of the rental order.
        dialog.leaveOrderNumber("101");
        // The end is left alone, so this is a single addendum and the heading reads Addendum 1.
        // The Quote seeded above does not change the form: PickAAA is still used.
        dialog.setStart("1");
    });
    EXPECT_EQ(table(d::MiscData::kTable).text(d::MiscData::search7c), kRental);
    ASSERT_EQ(presenter->runs, std::vector<std::string>{"preview PickAAA on Office Laser"});
    EXPECT_NE(documentText(presenter->documents[0]).find("Addendum 1"), std::string::npos);
}

// ---- OrdSelRp ----

class OrderSelection : public WindowsDownPrinting {
protected:
    void SetUp() override {
        // The base must run first, since it builds the prints and the registry that the lines
        // below add to.
        WindowsDownPrinting::SetUp();
        addSelectionOrders();
        // A fixed workstation date keeps the test independent of the day it runs on.
        g->gvWsDate = engine::Date::fromYmd(2026, 6, 20);
        // Plays the date window by writing the range into stdt and endt. It reads the members when
        // called, so a test can change them up to the moment of the print.
        prints.getDates = [this] {
            set(d::MiscData::kTable, {{d::MiscData::stdt, Value(rangeStart)},
                                      {d::MiscData::endt, Value(rangeEnd)}});
        };
        registry.setOpener("OrdSelFm", [this] {
            // Logged before anything is typed, so the line shows the selection and title the
            // window was offered, not the ones it returns.
            log.push_back("OrdSelFm " + g->gvOrdSelExp + " / " + g->gvOrdSelTitle);
            // An unset value keeps what was offered, whereas an empty string would replace it.
            if (typedSelection) {
                g->gvOrdSelExp = *typedSelection;
            }
            if (typedTitle) {
                g->gvOrdSelTitle = *typedTitle;
            }
        });
        // Getitems as the reports make it: each order's lines with its out date.
        procedures.add("Getitems", [this] {
            auto& areas = g->workAreas();
            // The lines take the layout of the order items plus a note field of 20 characters. The
            // tags are dropped, so the temporary table has no index.
            engine::TableDef def = data->definition(d::OrdItem::kTable);
            def.name = std::string(kTmpItmPk);
            def.tags.clear();
            def.fields.push_back(engine::charField(std::string(note1), 20));
            // A second print in one test finds the table of the first still there. It is closed
            // before it is erased, then made anew.
            areas.close(kTmpItmPk);
            if (temp->hasTable(kTmpItmPk)) {
                temp->eraseTable(kTmpItmPk);
            }
            temp->createTable(def);
            OpenTable& lines = areas.use(temp, kTmpItmPk, engine::UseMode::Exclusive);
            // The chosen orders must already be in this table when Getitems is called.
            OpenTable& header = table(kTmpOrdPk);
            OpenTable& items = table(d::OrdItem::kTable);
            // For each chosen order the items are read from the top and those with its number
            // copied, so the lines follow the sequence of the orders.
            for (header.goTop(); !header.eof(); header.skip()) {
                for (items.goTop(); !items.eof(); items.skip()) {
                    if (items.text(d::OrdItem::ordernumbr) == header.text(d::Order::ordernumbr)) {
                        lines.append(items.scatter());
                        // The copied out date is replaced by the order's own toshipdt at midnight,
                        // so the line goes by its order's date.
                        lines.replace(d::OrdItem::outdt,
                                      Value(engine::DateTime(header.date(d::Order::toshipdt), 0)));
                        lines.update();
                    }
                }
            }
            // The caller gets the order list back as the selected table, although the loop leaves
            // it past its last row.
            areas.select(kTmpOrdPk);
        });
        set("co_ctrl", {{d::CoCtrl::state, Value("ks")}});
    }

    // The questions answered in their order; then, when orders were found, the summary list's.
    void answer(const std::vector<Answer>& statuses, std::optional<Answer> summary = {}) {
        // The statuses are queued first because the dialogs use up answers in turn. The summary
        // answer is left out where no order is found, as that question is then not reached.
        for (Answer a : statuses) {
            dialogs.answer(a);
        }
        if (summary) {
            dialogs.answer(*summary);
        }
    }

    // The orders whose invoices the preview shows, in their order.
    std::string invoicesShown() {
        std::string out;
        // Nothing printed reads as an empty list rather than an error.
        if (presenter->documents.empty()) {
            return out;
        }
        // The item must be the number alone, 0000 and three more digits, so a text such as Party
        // 0000211 is not counted.
        static const std::regex number("^0000\\d\\d\\d$");
        for (const report::TextItem& item : report::captureText(presenter->documents[0])) {
            // A number may be drawn more than once on an invoice. Only its first place counts, so
            // the result keeps the sequence of the invoices, with a blank after each number.
            if (std::regex_match(item.text, number) && out.find(item.text) == std::string::npos) {
                out += item.text + " ";
            }
        }
        return out;
    }

    engine::Date rangeStart = engine::Date::fromYmd(2026, 6, 20);
    engine::Date rangeEnd = engine::Date::fromYmd(2026, 6, 22);
    // Left unset, the selection and the title stay as the print offers them.
    std::optional<std::string> typedSelection;
    std::optional<std::string> typedTitle;
};

const std::vector<Answer> kAllStatuses(5, Answer::Yes);

// The five answers follow the order of the questions, and the expected numbers are written as
// invoicesShown joins them, closing blank included.
struct SelectionCase {
    const char* name;
    std::vector<Answer> statuses; // POSTED, PLACED, PICK, CANCELLED, QUOTES
    const char* selection;        // "" the default
    int lastDay;                  // of June
    const char* shown;
};

class Selections : public OrderSelection,
                   public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(Selections, TheStatusesRangeAndSelectionChooseTheInvoices) {
    const SelectionCase& c = GetParam();
    // Only the end of the range moves. It still starts on the 20th, as the fixture sets it.
    rangeEnd = engine::Date::fromYmd(2026, 6, c.lastDay);
    // An empty string in the table means that nothing is typed, so the default selection is used.
    if (*c.selection) {
        typedSelection = c.selection;
    }
    // The summary list is declined, which leaves the invoices as the document to look at.
    answer(c.statuses, Answer::No);
    OrdSelRp(*g, prints);
    EXPECT_EQ(invoicesShown(), c.shown);
    // An answer left over would mean that a question was skipped.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

const std::vector<Answer> kPlacedOnly = {Answer::No, Answer::Yes, Answer::No, Answer::No,
                                         Answer::No};
const std::vector<Answer> kCancelledOnly = {Answer::No, Answer::No, Answer::No, Answer::Yes,
                                            Answer::No};

// The placed orders show how the range works: 0000211 goes out on the 20th, 0000221 on the 21st
// and 0000231 on the 22nd, so both end days count. 0000241 appears once the end moves to the 23rd.
// The missing one in the first case differs: 0000221 is in range but fails the charge condition of
// the default selection.
INSTANTIATE_TEST_SUITE_P(
    Cases, Selections,
    ::testing::Values(
        // Delivered in KS, or billed there without a delivery state, with charge 1.
        SelectionCase{"DefaultSelectionHomeState", kAllStatuses, "", 22,
                      "0000211 0000212 0000214 0000215 0000216 0000222 0000223 0000224 "
                      "0000225 0000226 "},
        SelectionCase{"PlacedOnly", kPlacedOnly, "misc_chrg1 >= 0", 22,
                      "0000211 0000221 0000231 "},
        SelectionCase{"TheDayAfterTheEndIsOut", kPlacedOnly, "misc_chrg1 >= 0", 23,
                      "0000211 0000221 0000231 0000241 "},
        SelectionCase{"CancelledTakesTheFinaledToo", kCancelledOnly, "status = \"CANCEL\"", 22,
                      "0000214 0000215 0000224 0000225 0000234 0000235 "},
        SelectionCase{"PostedAndPickedInMissouri",
                      {Answer::Yes, Answer::No, Answer::Yes, Answer::No, Answer::No},
                      "shipstate = \"MO\" or billstate = \"MO\"", 22,
                      "0000213 0000232 0000233 "}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

// A range starting on a day nothing goes out still takes the orders of its later days.
TEST_F(OrderSelection, ARangeStartingOnADayWithoutOrdersTakesTheLaterDays) {
    rangeStart = engine::Date::fromYmd(2026, 6, 18);
    typedSelection = "misc_chrg1 >= 0";
    answer(kPlacedOnly, Answer::No);
    OrdSelRp(*g, prints);
    // The result equals that of a range starting on the 20th, so an empty first day does not end
    // the search.
    EXPECT_EQ(invoicesShown(), "0000211 0000221 0000231 ");
}

TEST_F(OrderSelection, ABlankHomeStateKeepsEveryOrderWithCharge1) {
    set("co_ctrl", {{d::CoCtrl::state, Value("")}});
    answer(kPlacedOnly, Answer::No);
    OrdSelRp(*g, prints);
    // Without a state the charge condition remains. 0000221 is placed and in range, but its charge
    // is zero and it drops out.
    EXPECT_EQ(invoicesShown(), "0000211 0000231 ");
}

TEST_F(OrderSelection, ACustomerWithoutCompanyIsSelectedAndPrintedAsLastFirst) {
    // The stored order has no company, so this comparison can succeed only if the customer's name
    // has been put into billco before the selection is applied.
    typedSelection = "billco = \"Lee, Ann\"";
    // Yes to the summary makes a second run, after the invoices.
    answer(kAllStatuses, Answer::Yes);
    OrdSelRp(*g, prints);
    EXPECT_EQ(invoicesShown(), "0000222 ");
    EXPECT_NE(documentText(presenter->documents.at(0)).find("Lee, Ann"), std::string::npos);
    // The summary list, in out-date order, titled by the selection.
    ASSERT_EQ(presenter->runs.size(), 2u);
    EXPECT_EQ(presenter->runs[1], "preview OrdSelLs on Office Laser");
    const std::string list = documentText(presenter->documents[1]);
    // The list is titled with the selection because no title was typed.
    EXPECT_NE(list.find("billco = \"Lee, Ann\""), std::string::npos) << list;
    EXPECT_NE(list.find("Lee, Ann"), std::string::npos) << list;
}

TEST_F(OrderSelection, ASecondRunShowsTheFirstRunsSelectionAndTitle) {
    typedSelection = "ordtot > 105";
    typedTitle = "  Big orders ";
    answer(kPlacedOnly, Answer::No);
    OrdSelRp(*g, prints);
    // The blanks on both sides of the typed title are gone before it is kept.
    EXPECT_EQ(g->gvOrdSelTitle, "Big orders");
    typedSelection.reset();
    typedTitle.reset();
    answer(kAllStatuses, Answer::No);
    OrdSelRp(*g, prints);
    // The placed orders in range come to 101.00 each, below the limit of 105, so none of them
    // appears.
    EXPECT_EQ(invoicesShown(), "0000216 0000226 0000236 ");
    EXPECT_NE(logText().find("OrdSelFm ordtot > 105 / Big orders\n"), std::string::npos)
        << logText();
}

TEST_F(OrderSelection, TheWindowsGoDownForThePrintAndComeBack) {
    answer(kPlacedOnly, Answer::No);
    OrdSelRp(*g, prints);
    // The state ks from the control record appears as KS in the default selection, and a blank
    // delivery state falls back on the billing state. The selection window comes before the first
    // release, so the user answers while the order windows are still up.
    EXPECT_EQ(logText(),
              "OrdSelFm misc_chrg1 > 0 and (shipstate = \"KS\" or (shipstate = \"  \" and "
              "billstate = \"KS\")) / \n"
              "release KytItmFm\nrelease AcctFrm\nrelease ShipFrm\nrelease KytOrdFm\n"
              "menu aside\nmenu back\nOpenDBFs\nMkLkVars\nShoForms\n");
    EXPECT_EQ(presenter->runs, std::vector<std::string>{"preview INVOICEY on Office Laser"});
    EXPECT_EQ(g->gvIvcFrm, "InvoiceY");
    EXPECT_EQ(registry.openNames().size(), 4u);
}

// A run that must end without printing, with the last line its dialogs leave behind. An empty line
// means that nothing was said at all.
struct StopCase {
    const char* name;
    std::vector<Answer> statuses;
    const char* selection;
    bool cancelDates;
    const char* said; // the last line the dialogs recorded
};

// Each case ends at a different point before the print, and the checks are the same for all of
// them.
class Stops : public OrderSelection, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stops, NothingIsPrintedAndTheWindowsStay) {
    const StopCase& c = GetParam();
    if (c.cancelDates) {
        // A cancelled date window is shown by a start after the end, here the 23rd against the
        // 22nd.
        rangeStart = rangeEnd.addDays(1);
    }
    if (*c.selection) {
        typedSelection = c.selection;
    }
    // No summary answer is queued, since that question needs orders to list.
    answer(c.statuses);
    OrdSelRp(*g, prints);
    EXPECT_TRUE(presenter->runs.empty());
    EXPECT_EQ(registry.openNames().size(), 4u);
    // The log need not be empty, as the selection window may have been opened, but no order window
    // may have been released.
    EXPECT_EQ(logText().find("release"), std::string::npos) << logText();
    const std::vector<std::string>& lines = dialogs.lines();
    EXPECT_EQ(lines.empty() ? "" : lines.back(), c.said);
    if (std::string(c.name) == "UnreadableSelection") {
        EXPECT_EQ(g->gvOrdSelExp, c.selection); // kept for the next run to mend
    }
}

// Cancelled dates end the run silently, before the first question. Refusing all five statuses
// gives a timed note. An unknown field and a selection that no order passes each give a message,
// and the first one names the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stops,
    ::testing::Values(
        StopCase{"CancelledDates", {}, "", true, ""},
        StopCase{"NoStatusWanted", std::vector<Answer>(5, Answer::No), "", false,
                 "note No orders orders found. (2000 ms) -> no key"},
        StopCase{"UnreadableSelection", kAllStatuses, "colour = \"red\"", false,
                 "message \"Printing.\" [Ok] The selection cannot be read: unknown field colour "
                 "-> Ok"},
        StopCase{"NothingPasses", kAllStatuses, "ordtot > 1000", false,
                 "message \"\" [Ok] No orders to be printed were found. -> Ok"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// ---- The layouts, written to PDF and read back ----

// The text pdftotext (poppler-utils) reads from the pages written as a PDF file.
std::string pdfText(const report::Document& document, const std::filesystem::path& pdf) {
    report::writePdf(document, pdf);
    std::string text;
    // The closing dash sends the text to standard output, where the pipe reads it. The quotes keep
    // a path with blanks in one piece.
    if (FILE* pipe = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
        std::array<char, 4096> chunk{};
        // fread returns 0 at the end of the output, which ends the loop. The count is passed to
        // append because the chunk has no closing zero.
        while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
            text.append(chunk.data(), n);
        }
        // popen starts a shell, so it succeeds even when the program is missing. The failure shows
        // only in the exit status that pclose returns.
        EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
    }
    return text;
}

// The lines of `text` that match `pattern`, closed up to single blanks.
std::string matching(const std::string& text, const std::string& pattern) {
    const std::regex wanted(pattern);
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        // The pattern may match any part of the line, but the whole line is kept.
        if (std::regex_search(line, wanted)) {
            // Runs of blanks are closed up first, so that at most one is left at each end for the
            // outer replacement to remove. A widely spaced line thus becomes Invoiced to date
            // $300.00.
            out += std::regex_replace(std::regex_replace(line, std::regex(R"(\s+)"), " "),
                                      std::regex(R"(^ | $)"), "") +
                   "\n";
        }
    }
    return out;
}

TEST_F(WindowsDownPrinting, TheBalanceInvoiceShowsTheInvoiceMasterAsItStands) {
    typed = kInvoiced;
    ARBalInvc(*g, prints);
    ASSERT_EQ(presenter->documents.size(), 1u);
    const std::string text = pdfText(presenter->documents[0], pdfFolder / "invoiceA.pdf");
    // The figures must agree with each other: 300.00 invoiced less 100.00 paid leaves 200.00 due.
    EXPECT_EQ(matching(text, "Invoiced to date|Payments to date|Balance Due|Balance as of"),
              "Invoiced to date $300.00\nPayments to date $100.00\nBalance Due $200.00\n"
              "Balance as of 06/15/2026\n")
        << text;
    EXPECT_EQ(matching(text, "TABLE"), "5 TABLE Round table 60in\n") << text;
    EXPECT_NE(text.find("Birch Events"), std::string::npos) << text;
}

// Checks the finished pages rather than the recorded run: both documents are written as PDF files
// and their text is read back.
TEST_F(OrderSelection, ThreeInvoicesInOnePreviewAndTheirListReadBack) {
    typedSelection = "misc_chrg1 >= 0";
    typedTitle = "Placed orders";
    answer(kPlacedOnly, Answer::Yes);
    OrdSelRp(*g, prints);
    ASSERT_EQ(presenter->documents.size(), 2u);
    const std::string invoices = pdfText(presenter->documents[0], pdfFolder / "InvoiceY.pdf");
    // Page 1 of 1 after each order number shows that the page count starts again with every
    // invoice, although the three share one document.
    EXPECT_EQ(matching(invoices, "Order #|Page 1 of"),
              "Order # 0000211\nPage 1 of 1\nOrder # 0000221\nPage 1 of 1\n"
              "Order # 0000231\nPage 1 of 1\n")
        << invoices;
    EXPECT_EQ(matching(invoices, "CHAIR"), "1 CHAIR\n1 CHAIR\n1 CHAIR\n") << invoices;
    // The pattern stops before the last two digits, so one search finds the party and hall of all
    // three orders.
    EXPECT_EQ(matching(invoices, "Party 00002"),
              "Party 0000211 Hall 0000211\nParty 0000221 Hall 0000221\n"
              "Party 0000231 Hall 0000231\n")
        << invoices;
    const std::string list = pdfText(presenter->documents[1], pdfFolder / "OrdSelLs.pdf");
    EXPECT_NE(list.find("ORDERS PRINTED IN THIS BATCH"), std::string::npos) << list;
    EXPECT_NE(list.find("Placed orders"), std::string::npos) << list;
    // Picks the lines that open with a date in the twenties of June, and the total line. The
    // search minds case, so neither the heading in capitals nor the title Placed orders is taken.
    // Three orders at 101.00 make the 303.00.
    EXPECT_EQ(matching(list, "^ *06/2|Orders"),
              "06/20/2026 0000211 PLACED Party 0000211 5.00 101.00\n"
              "06/21/2026 0000221 PLACED Party 0000221 0.00 101.00\n"
              "06/22/2026 0000231 PLACED Party 0000231 5.00 101.00\n"
              "Orders 3 Total 303.00\n")
        << list;
}

// ---- Registration ----

TEST_F(WindowsDownPrinting, TheBatchPrintIsRegisteredOnlyWithGetitemsAndOrdSelFm) {
    // A registry of its own, so the test decides which procedures are present.
    shell::ProcedureRegistry bars;
    // Neither requirement is met yet: this fixture adds no Getitems and sets no opener for
    // OrdSelFm.
    EXPECT_FALSE(registerOrderSelection(bars, *g, prints));
    bars.add("Getitems", [] {});
    // Getitems alone is not enough.
    EXPECT_FALSE(registerOrderSelection(bars, *g, prints));
    // The opener goes into the registry that prints.down.windows points to, so the next call finds
    // it there.
    registry.setOpener("OrdSelFm", [] {});
    EXPECT_TRUE(registerOrderSelection(bars, *g, prints));
    EXPECT_TRUE(bars.isRegistered("OrdSelRp"));
}

} // namespace
} // namespace zentu::printing::test
