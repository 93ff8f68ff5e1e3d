// The payment area of the items window with recording services: each save, posting, print,
// e-mail, dialog and clear is one entry of the log, with the switches it saw.
#include "grid_fixture.h"

#include "data/customers.h"
#include "data/posting.h"
#include "items/kyt_itm_fm.h"
#include "items/payment_area.h"
#include "orders/calc_chrg.h"
#include "orders/pole_display.h"
#include "platform/printers.h"
#include "shell/error_handler.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

namespace zentu::items::test {
namespace {

namespace Hdr = data::Order;
namespace A = data::AcctInfo;
using engine::Value;
using platform::Answer;

// Puts the real items window on top of services that do nothing but write to log and return what
// the test has chosen. A test prepares the tables and g, acts through area() and then compares
// log, transcript and order header. The services point back to this fixture, so TearDown()
// destroys the window before the base class takes the rest down.
class PaymentAreaTest : public GridFixture {
public:
    // The cases of a table set their rows up through these.
    using GridFixture::dialogs;
    using GridFixture::g;
    using GridFixture::table;

    void SetUp() override {
        GridFixture::SetUp();
        // Three customers are set up: 000101 without terms as record 1, which start() selects,
        // 000001 as record 2, to which a store sale without a customer goes, and 000202 with
        // TERMS. start() does not rewrite them, so a change made by one case lasts for the rest of
        // its test.
        auto& customers = table(A::kTable);
        customers.go(1);
        customers.replace({{A::acctnum, Value(std::string("000101"))},
                           {A::typeabbr, Value(std::string("CB"))}});
        customers.update();
        customers.append({{std::string(A::acctnum), std::string("000001")},
                          {std::string(A::typeabbr), std::string("CB")}});
        customers.append({{std::string(A::acctnum), std::string("000202")},
                          {std::string(A::typeabbr), std::string("CB")},
                          {std::string(A::typepay), std::string("TERMS")},
                          {std::string(A::typepaycd), std::string("TERMS")}});
        start();
    }

    // The last message shown, from its title on.
    std::string lastMessage() {
        const std::string& shown = dialogs.transcript();
        // Cuts from the last "message" onwards. If no message was shown, rfind() finds nothing and
        // substr() throws, so the test fails there.
        return shown.substr(shown.rfind("message"));
    }

    // The ledger code and sales category of lines 1 to `lines`, "code/category " each.
    std::string codesAndCategories(int lines) {
        std::string codes;
        for (int n = 1; n <= lines; ++n)
            codes += lineText(n, Line::ledgercode) + "/" + lineText(n, Line::salescat) + " ";
        return codes;
    }

    // Each case of a table starts from here: one sold line of 100.00 on a cleared order without
    // dates, for the first customer, in RENT mode, with nothing posted yet.
    void start() {
        log.clear();
        // A case that ended before its refusal came due would otherwise leave the counter armed
        // for the next one.
        placeRefuses = postRefuses = 0;
        auto& order = table("tmporder");
        // Emptied and given one blank record, so that the order header is record 1 with no number,
        // status, dates or payments.
        order.zap();
        order.appendBlank();
        auto& co = table("co_ctrl");
        co.go(1);
        // Blanking the company's row turns its settings off, and a case switches on only those it
        // is about.
        co.blankRecord();
        co.update();
        auto& invoices = table(data::IvcMas::kTable);
        // An invoice posted by an earlier case could otherwise be taken for a prior payment of the
        // next one.
        for (invoices.goTop(); !invoices.eof(); invoices.skip())
            invoices.deleteRecord();
        for (int n = 1; n <= 5; ++n) {
            line(n).blankRecord();
            setLine(n, {{Line::linenumbr, Value(n)}});
        }
        table(A::kTable).go(1);
        g->gvStartMode = "RENT";
        g->gvUserRights.clear();
        g->gvUsePolePtr = false;
        g->nochanges = true;
        setLine(1, {{Line::partnumbr, Value(std::string("PLATE"))},
                    {Line::orderqnty, Value(1.0)},
                    {Line::price1, Value(100.0)},
                    {Line::price2, Value(100.0)},
                    {Line::priceext, Value(100.0)},
                    {Line::salescat, Value(std::string("SALE"))}});
        // An order with this field empty counts as held, and Final Invoice would refuse it before
        // reaching what most cases are about.
        setOrder({{Hdr::cleared, Value(std::string("Y"))}});
        g->gvWsDate = engine::Date::fromYmd(2027, 5, 20);
        // The window is built after the tables and g are ready, so it starts from this state and
        // carries nothing over from the last case. Clearing the transcript comes last, to drop
        // whatever was said until then.
        makeWindow();
        dialogs.clearTranscript();
    }

    void TearDown() override {
        window.reset();
        GridFixture::TearDown();
    }

    void makeWindow() {
        KytItmFmServices s;
        s.windows = &windows;
        s.booking = services;
        PaymentServices& p = s.payment;
        // Logs the order's status at the moment of saving, with "about" while gvAboutToPost is set
        // and "nowarn" while the warning about saving is off. "place(IN about nowarn)" is thus the
        // save just before an invoice is posted, and "place()" a plain save of an order without a
        // status.
        p.place = [this] {
            const auto& order = table("tmporder");
            std::string seen = trimmed(order.text(Hdr::status));
            if (g->gvAboutToPost)
                seen += seen.empty() ? "about" : " about";
            if (!g->showordplacewarning)
                seen += seen.empty() ? "nowarn" : " nowarn";
            log += "place(" + seen + ") ";
            // Counts down to the refusal: 1 refuses the next save, 2 the one after it, and 0 none.
            // The refused call is already in the log, and it leaves nochanges as it was.
            if (placeRefuses > 0 && --placeRefuses == 0)
                return false;
            g->nochanges = true;
            return true;
        };
        p.post = [this](std::string_view trantype) {
            log += "post(" + std::string(trantype) + ") ";
            // Counts like the saves do. A refused posting adds no invoice row, so no payment
            // appears as booked.
            if (postRefuses > 0 && --postRefuses == 0)
                return false;
            // The invoice row now holds what was posted, as the posting leaves it.
            auto& invoices = table(data::IvcMas::kTable);
            const auto& order = table("tmporder");
            // Payments are stored with a minus sign and without the change handed back: a payment
            // of 120 with 20 change and nothing paid before is stored as -100.
            invoices.append({{std::string(data::IvcMas::invoicenbr), std::string("0000123")},
                             {std::string(data::IvcMas::cumpaymnts),
                              -(order.number(Hdr::priorpmt) + order.number(Hdr::payment) -
                                order.number(Hdr::change))}});
            return true;
        };
        // The kind of print is read from search15c when the service is called, so the log also
        // proves that it was set beforehand.
        p.print = [this](bool nopreview) {
            log += std::string("print(") + trimmed(table("miscdata").text(data::MiscData::search15c)) +
                   (nopreview ? " nopreview" : "") + ") ";
            // Thrown after the entry is written, so that a failed print still shows its place in
            // the log.
            if (printFails)
                throw platform::PrinterUnavailable("printer Counter Receipt is not installed");
        };
        p.printCopy = [this] {
            log += "copy ";
            return true;
        };
        p.pdf = [this] {
            log += "pdf ";
            return pdfPath;
        };
        // With no mailer the service stays empty, and the window then asks nothing about e-mail.
        // withMail is read here, once, so it has to be set before start() builds the window.
        if (withMail)
            p.mail = [this](const std::string& path) { log += "mail(" + path + ") "; };
        p.filteredReport = [this] { log += "filtered "; };
        p.clear = [this] { log += "clear "; };
        p.newOrder = [this] { log += "new "; };
        p.showChng = [this] { log += "showchng "; };
        // Plays the dialog of special pay types by writing specialType into the order. An empty
        // specialType is a dialog left without a choice.
        p.uTypPay = [this] {
            log += "utyppay ";
            setOrder({{Hdr::typepay, Value(specialType)}});
        };
        p.drawerKey = [this](const std::string& prompt) {
            log += "key(" + prompt + ") ";
            return drawerKey;
        };
        window = std::make_unique<KytItmFm>(*g, s);
    }

    static std::string trimmed(std::string_view text) {
        return std::string(engine::trim(text));
    }
    PaymentArea& area() { return window->payment(); }
    double header(std::string_view field) {
        auto& order = table("tmporder");
        // There is one header record, and it is selected first wherever the action left the
        // pointer.
        order.go(1);
        return order.number(field);
    }
    std::string headerText(std::string_view field) {
        auto& order = table("tmporder");
        order.go(1);
        return trimmed(order.text(field));
    }
    // The pointer left on the record found is what makes this the order's customer. An unknown
    // number is reported as a failure of the test.
    void customer(const char* acctnum) {
        auto& customers = table(A::kTable);
        for (customers.goTop(); !customers.eof(); customers.skip())
            if (trimmed(customers.text(A::acctnum)) == acctnum)
                return;
        FAIL() << "no customer " << acctnum;
    }
    // One step past the last record counts as having no customer.
    void noCustomer() {
        table(A::kTable).goBottom();
        table(A::kTable).skip();
    }
    // Types an amount into Payment and leaves it.
    void pay(double amount) {
        // Leaving the field works out balance and change from the lines, so a case that changes a
        // line has to do so before it pays.
        area().enterPayment();
        area().leavePayment(amount);
    }
    // Answers are used in the order given here, one for each question.
    void answers(std::initializer_list<Answer> list) {
        for (Answer a : list)
            dialogs.answer(a);
    }
    std::string shownPayTypes() {
        std::string out;
        for (const char* box : {"Cash", "CC", "Check", "ChkNum"})
            if (window->state().isShown(box))
                out += std::string(out.empty() ? "" : " ") + box;
        return out;
    }

    std::string log;
    int placeRefuses = 0; // the nth save refuses (0: none)
    int postRefuses = 0;
    // Unlike the counters above, this and the next four members keep their values over start(), so
    // a table that varies one of them sets it anew in each round.
    bool withMail = false;
    bool printFails = false;
    std::string pdfPath = "/tmp/order.pdf";
    std::string specialType;
    std::optional<char> drawerKey;
    ui::WindowRegistry windows;
    // Declared after the log and the registry that its services use, and so destroyed before them.
    std::unique_ptr<KytItmFm> window;
};

TEST_F(PaymentAreaTest, RecordPaymentRefusesWhatCannotBeAnAdvancePayment) {
    struct Case {
        const char* name;
        std::function<void(PaymentAreaTest&)> setUp;
        std::vector<Answer> answers;
        std::string transcript;
    };
    // The amount is stored with a minus sign, so this is a prior payment of 50.00 on order
    // 0000123.
    const auto prior50 = [](PaymentAreaTest& t) {
        t.setOrder({{Hdr::ordernumbr, Value(std::string("0000123"))}});
        t.table(data::IvcMas::kTable)
            .append({{std::string(data::IvcMas::invoicenbr), std::string("0000123")},
                     {std::string(data::IvcMas::custnumbr), std::string("000101")},
                     {std::string(data::IvcMas::cumpaymnts), -50.0}});
    };
    const std::string below =
        "message \"Order not saved.  Payment not posted\" [Ok] The Record Payment button is for "
        "advance payments only. / You can add a payment or reduce a prior payment. / You cannot "
        "reduce a prior payment below zero. -> Ok";
    const std::string lastChanceNo =
        "message \"Last chance to stop posting of the payment.\" [YesNo] Save order and post? -> "
        "No\nmessage \"\" [Ok] Order not saved.  Payment not posted -> Ok";
    // start() leaves a RENT order without an out date, which is refused for that alone, so cases
    // meant to get further switch to SERVICE. With reductions allowed, the limit is the 50.00
    // already paid: -50.01 would go below zero and is refused, while -50.00 leaves exactly zero
    // and reaches the last question.
    const std::vector<Case> cases = {
        {"posted order",
         [](PaymentAreaTest& t) { t.setOrder({{Hdr::status, Value(std::string("POSTED"))}}); },
         {},
         "message \"Order already posted.\" [Ok] Reposting requires that you unpost the posted "
         "order. / This can be done from the file maintenance menu. -> Ok"},
        {"no out date in RENT mode", [](PaymentAreaTest&) {}, {},
         "message \"\" [Ok] No OUT DATE yet.  Dates must be specified before order is saved. -> "
         "Ok"},
        {"no customer",
         [](PaymentAreaTest& t) {
             t.g->gvStartMode = "SERVICE";
             t.noCustomer();
         },
         {},
         "message \"\" [Ok] Customer must be selected to post transactions. -> Ok"},
        {"a reduction without ok2lowerPP",
         [prior50](PaymentAreaTest& t) {
             t.g->gvStartMode = "SERVICE";
             prior50(t);
             t.setOrder({{Hdr::payment, Value(-10.0)}});
         },
         {},
         "message \"Order not saved.  Payment not posted\" [Ok] The Record Payment button is for "
         "advance payments only. / You can add a payment or increase a prior payment. / You "
         "cannot reduce a prior payment. -> Ok"},
        {"a cent past the prior payment",
         [prior50](PaymentAreaTest& t) {
             t.g->gvStartMode = "SERVICE";
             t.setCompany({{data::CoCtrl::ok2lowerpp, Value(true)}});
             prior50(t);
             t.setOrder({{Hdr::payment, Value(-50.01)}});
         },
         {},
         below},
        {"the whole prior payment",
         [prior50](PaymentAreaTest& t) {
             t.g->gvStartMode = "SERVICE";
             t.setCompany({{data::CoCtrl::ok2lowerpp, Value(true)}});
             prior50(t);
             t.setOrder({{Hdr::payment, Value(-50.0)}});
         },
         {Answer::No},
         lastChanceNo},
        {"no pay type, no special types",
         [](PaymentAreaTest& t) {
             t.g->gvStartMode = "SERVICE";
             t.setOrder({{Hdr::payment, Value(20.0)}});
         },
         {},
         "message \"Posting payment cancelled.  Payment method needs to be marked.\" [Ok] Mark "
         "CASH, CC or CHECK -> Ok"},
        {"special type dialog left unchosen",
         [](PaymentAreaTest& t) {
             t.g->gvStartMode = "SERVICE";
             // Special types are allowed here, but specialType is empty, so the dialog returns
             // without a pay type and the posting is given up.
             t.setCompany({{data::CoCtrl::utypepayok, Value(true)}});
             t.setOrder({{Hdr::payment, Value(20.0)}});
         },
         {Answer::Yes},
         "message \"Type of payment not specified.\" [YesNo] Do you want to record payment as a "
         "special type of income? -> Yes\nmessage \"Payment method needed.\" [Ok] Posting payment "
         "cancelled. -> Ok"},
        {"no to the last chance",
         [](PaymentAreaTest& t) {
             t.g->gvStartMode = "SERVICE";
             t.setOrder({{Hdr::payment, Value(20.0)}, {Hdr::typepay, Value(std::string("CASH"))}});
         },
         {Answer::No},
         lastChanceNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.setUp(*this);
        for (Answer a : c.answers)
            dialogs.answer(a);
        dialogs.clearTranscript();
        area().PmtCmd();
        EXPECT_EQ(dialogs.transcript(), c.transcript + "\n");
        EXPECT_TRUE(dialogs.allAnswersUsed());
        // Only the save is ruled out, not every entry: the case of the special type logs "utyppay
        // " before it is refused.
        EXPECT_EQ(log.find("place"), std::string::npos) << log;
    }
}

TEST_F(PaymentAreaTest, RecordPaymentSavesPostsResetsAndSavesAgain) {
    g->gvStartMode = "SERVICE";
    setCompany({{data::CoCtrl::utypepayok, Value(true)}});
    specialType = "GIFT CARD";
    pay(30);
    // No box is ticked, so the first Yes is for recording a special type of income and the second
    // for the last chance to stop.
    answers({Answer::Yes, Answer::Yes});
    dialogs.clearTranscript();
    area().PmtCmd();
    // The order is saved once before the posting, with gvAboutToPost set, and once after it. The
    // second save stores the header in which the 30 has moved from payment to priorpmt.
    EXPECT_EQ(log, "utyppay place(about) post(PAYMENT) place() ");
    EXPECT_EQ(header(Hdr::priorpmt), 30);
    EXPECT_EQ(header(Hdr::payment), 0);
    EXPECT_NE(dialogs.transcript().find(
                  "note Payment has been posted.  Resetting Prior Payment, Payment and Change."),
              std::string::npos);
    // With the payment back at 0 there is nothing left to choose a pay type for, so the boxes are
    // hidden.
    EXPECT_EQ(shownPayTypes(), "");
    EXPECT_FALSE(g->gvAboutToPost);
}

// A save or a posting that refuses ends the action there: the payment stays, nothing is
// printed, reset or saved again.
TEST_F(PaymentAreaTest, ARefusedSaveOrPostingKeepsThePaymentAndPrintsNothing) {
    struct Case {
        const char* name;
        const char* mode;
        // Chooses between Final Invoice and Record Payment.
        bool finalInvoice;
        int placeRefuses, postRefuses;
        std::string log;
        // A refused save puts the status back to blank. Once the save has gone through, a refused
        // posting leaves the order IN, and a later attempt is refused on that status.
        std::string status;
    } cases[] = {
        {"payment, save refused", "SERVICE", false, 1, 0, "place(about) ", ""},
        {"payment, posting refused", "SERVICE", false, 0, 1, "place(about) post(PAYMENT) ", ""},
        {"invoice, save refused", "SERVICE", true, 1, 0, "place(IN about nowarn) ", ""},
        {"invoice, posting refused", "SERVICE", true, 0, 1,
         "place(IN about nowarn) post(INVOICE) ", "IN"},
        {"sale, posting refused", "STORE", true, 0, 1, "place(IN about nowarn) post(INVOICE) ",
         "IN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        g->gvStartMode = c.mode;
        placeRefuses = c.placeRefuses;
        postRefuses = c.postRefuses;
        // The whole 100.00 is paid, so no open balance stops the action before the save or the
        // posting can refuse.
        pay(100);
        area().tick("Cash", true);
        dialogs.answer(Answer::Yes); // the last chance of Record Payment
        c.finalInvoice ? area().FinalIvcCmd() : area().PmtCmd();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(header(Hdr::payment), 100);
        EXPECT_EQ(headerText(Hdr::status), c.status);
        // The invoice date may stay only together with the status IN; after a refused save it has
        // to be empty again.
        EXPECT_TRUE(table("tmporder").date(Hdr::invoicedt).isEmpty() || c.status == "IN");
        EXPECT_FALSE(g->gvAboutToPost);
    }
}

TEST_F(PaymentAreaTest, FinalInvoiceRefusalsByMode) {
    struct Case {
        const char* name;
        const char* mode;
        std::function<void(PaymentAreaTest&)> setUp;
        std::vector<Answer> answers;
        std::string transcript;
    };
    // Makes the set-up step for cases that need nothing but a status. The pointer is copied into
    // the step, which is fine for the string literals passed here, as they last for the whole run.
    const auto status = [](const char* s) {
        return [s](PaymentAreaTest& t) { t.setOrder({{Hdr::status, Value(std::string(s))}}); };
    };
    // What happens to an open balance depends on the mode and the customer. STORE refuses it for
    // the cash customer and asks a customer with terms twice before giving up. SERVICE refuses it
    // at once for a customer without terms. The cases about something else pay in full or set a
    // status that is refused earlier.
    const std::vector<Case> cases = {
        {"negative with an override", "RENT",
         [](PaymentAreaTest& t) {
             t.setOrder({{Hdr::usetdscnt, Value(10.0)}, {Hdr::ordtot, Value(-5.0)}});
         },
         {},
         "message \"Prohibited Action Requested.\" [Ok] Cannot make order negative with a "
         "discount override. -> Ok"},
        {"cancelled and finaled", "RENT", status("CANCELLED!"), {},
         "message \"Order already Posted or Cancelled!.\" [Ok] Posting is not allowed. -> Ok"},
        {"left IN", "STORE", status("IN"), {},
         "message \"Order status indicates prior posting problem.\" [Ok] Posting is not "
         "allowed. / Cancel and repost. -> Ok"},
        {"a quote", "SERVICE", status("QUOTE"), {},
         "message \"This order is a Price Quote Only.\" [Ok] Posting is not allowed. -> Ok"},
        {"store, balance, cash customer", "STORE",
         [](PaymentAreaTest& t) { t.customer("000001"); }, {},
         "message \"Recording sale cancelled.  Balance exists with no one to charge.\" [Ok] Get "
         "Customer and check TERMS or adjust payment. -> Ok"},
        {"store, terms customer says no twice", "STORE",
         [](PaymentAreaTest& t) { t.customer("000202"); }, {Answer::No, Answer::No},
         "message \"Customer has terms and there is a balance due.\" [YesNo] Do you want to "
         "allow this customer to charge this sale to their account? -> No\nmessage \"Customer "
         "has terms.\" [YesNo] Do you want to apply this sale to the customer's account? -> No"},
        {"store, paid, no pay type, no customer", "STORE",
         [](PaymentAreaTest& t) {
             t.noCustomer();
             // Paying the 100.00 leaves no balance, so the missing pay type is what stops the
             // sale.
             t.pay(100);
             t.dialogs.clearTranscript();
         },
         {},
         "message \"Recording sale cancelled.  Payment method needs to be marked.\" [Ok] Mark "
         "CASH, CC, CHECK or TERMS. -> Ok"},
        {"held", "RENT", [](PaymentAreaTest& t) { t.setOrder({{Hdr::cleared, Value(std::string())}}); },
         {}, "message \"Check hold status in Order Window\" [Ok] Cannot do Final Invoice when "
             "order is being held. -> Ok"},
        {"rent without out date", "RENT", [](PaymentAreaTest&) {}, {},
         "message \"\" [Ok] No OUT DATE yet.  Dates must be specified before you can invoice. -> "
         "Ok"},
        {"balance, customer without terms", "SERVICE", [](PaymentAreaTest&) {}, {},
         "message \"Balance due for customer without terms.\" [Ok] Posting of invoice "
         "abandoned. -> Ok"},
        {"rental credit by a clerk", "RENT",
         [](PaymentAreaTest& t) {
             t.setOrder({{Hdr::toshipdt, Value(engine::Date::fromYmd(2027, 6, 1))},
                         {Hdr::ordtot, Value(0.0)},
                         {Hdr::balance, Value(5.0)}});
             t.customer("000202");
             t.setCompany({{data::CoCtrl::restrictcr, Value(true)}});
             // With restrictcr set, a rental credit needs higher rights than this user has.
             t.g->gvUserRights = "CLERK";
         },
         {},
         "message \"Master or Admin. rights required for rental credit.\" [Ok] Abandoning "
         "request. -> Ok"},
        {"refund not on terms, no", "SERVICE",
         [](PaymentAreaTest& t) {
             // The line becomes a refund of 40.00, and paying out only 10.00 would leave 30.00 as
             // a credit without terms. The question is therefore whether to pay out all of it.
             t.setLine(1, {{Line::priceext, Value(-40.0)}, {Line::price1, Value(-40.0)}});
             t.pay(-10);
             t.area().tick("Cash", true);
             t.dialogs.clearTranscript();
         },
         {Answer::No},
         "message \"No TERMS for credit. About to reset payment to full amount of refund.\" "
         "[YesNo] Okay to conitnue? -> No\nmessage \"Warning\" [Ok] Financial records not "
         "updated. -> Ok"},
        {"rent, not confirmed", "RENT",
         [](PaymentAreaTest& t) {
             // With an out date the order gets past the check that stops the RENT case further up,
             // and comes to the confirmation.
             t.setOrder({{Hdr::toshipdt, Value(engine::Date::fromYmd(2027, 6, 1))}});
             t.pay(100);
             t.area().tick("Cash", true);
             t.dialogs.clearTranscript();
         },
         {Answer::No},
         "message \"User confirmation required.\" [YesNo] Please confirm: Order is IN, save "
         "order and post? -> No\nmessage \"\" [Ok] Order not saved.  Invoice not posted -> Ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        g->gvStartMode = c.mode;
        // Gives the order its totals from the line of 100.00. It runs before the case's own step,
        // so that totals a case sets by hand, such as an ordtot of -5, are not worked out again
        // here.
        orders::CalcChrg(*g);
        c.setUp(*this);
        for (Answer a : c.answers)
            dialogs.answer(a);
        dialogs.clearTranscript();
        area().FinalIvcCmd();
        EXPECT_EQ(dialogs.transcript(), c.transcript + "\n");
        EXPECT_TRUE(dialogs.allAnswersUsed());
        // A refusal has to come before the first save, so the log is empty and not merely without
        // a posting.
        EXPECT_EQ(log, "");
    }
}

TEST_F(PaymentAreaTest, ARefundNotOnTermsPaysOutTheWholeRefund) {
    g->gvStartMode = "SERVICE";
    setLine(1, {{Line::priceext, Value(-40.0)}, {Line::price1, Value(-40.0)}});
    pay(-10);
    area().tick("Cash", true);
    dialogs.answer(Answer::Yes); // "Okay to conitnue?"
    area().FinalIvcCmd();
    EXPECT_EQ(log, "place(IN about nowarn) post(INVOICE) print(Invoice) place(IN nowarn) ");
    // The posting saw a payment of -40 in place of the -10 typed, and the sign is turned when it
    // is stored. Afterwards the same amount stands in priorpmt as -40.
    EXPECT_EQ(table(data::IvcMas::kTable).number(data::IvcMas::cumpaymnts), 40);
    EXPECT_EQ(header(Hdr::priorpmt), -40);
}

TEST_F(PaymentAreaTest, RecordSaleGoesToTheCashCustomerPrintsShowsChangeAndClears) {
    g->gvStartMode = "STORE";
    noCustomer();
    pay(120);
    area().tick("Cash", true);
    area().leaveTicked("Cash");
    // In STORE mode a ticked box leads on to the button that records the sale; in RENT mode the
    // focus goes to PmtCmd.
    EXPECT_EQ(window->takeFocus(), "FinalIvcCmd");
    // A store sale gives an overpayment back as change without asking: 120 less the 100 due.
    EXPECT_EQ(header(Hdr::change), 20);
    area().FinalIvcCmd();
    // The change is shown after the receipt and before the reset, while the header still holds it.
    // The counter is cleared last, when the reset order has been saved.
    EXPECT_EQ(log, "place(IN about nowarn) post(INVOICE) print(Invoice nopreview) showchng "
                   "place(IN nowarn) clear ");
    // Nobody was selected, so the sale itself has moved the pointer to the cash customer.
    EXPECT_EQ(trimmed(table(A::kTable).text(A::acctnum)), "000001");
    EXPECT_EQ(header(Hdr::payment), 0);
    EXPECT_EQ(header(Hdr::change), 0);
    // Only what the shop kept counts as paid: 120 less 20 change.
    EXPECT_EQ(header(Hdr::priorpmt), 100);
    // The boxes stay in view for the next sale, though none is ticked, whereas Record Payment in
    // SERVICE mode hides them.
    EXPECT_EQ(shownPayTypes(), "Cash CC Check");
    EXPECT_FALSE(window->state().isTicked("Cash"));
}

// The posting has committed when the receipt printer turns out to be missing: the failure is
// told, and the payment still moves to the prior payment, the order is saved and the counter
// cleared, so that the next order's unrecorded payment is warned about again.
TEST_F(PaymentAreaTest, ASaleWhoseReceiptCannotPrintIsStillBookedAndSaved) {
    // With the real handler in place, the exception from the print service is told in a dialog and
    // the action goes on behind it.
    g->errorHandler = shell::errproc1;
    g->gvStartMode = "STORE";
    noCustomer();
    pay(120);
    area().tick("Cash", true);
    printFails = true;
    dialogs.clearTranscript();
    dialogs.answer(Answer::No); // the error's details
    area().FinalIvcCmd();
    // The same entries as for a sale that prints, since everything after the failed print still
    // has to run.
    EXPECT_EQ(log, "place(IN about nowarn) post(INVOICE) print(Invoice nopreview) showchng "
                   "place(IN nowarn) clear ");
    EXPECT_NE(dialogs.transcript().find("printer Counter Receipt is not installed"),
              std::string::npos)
        << dialogs.transcript();
    EXPECT_EQ(header(Hdr::payment), 0);
    EXPECT_EQ(header(Hdr::change), 0);
    EXPECT_EQ(header(Hdr::priorpmt), 100);
    EXPECT_FALSE(g->gvAboutToPost);
    EXPECT_TRUE(dialogs.unexpected().empty());
}

TEST_F(PaymentAreaTest, ASaleWithoutTheCashCustomerOnFileIsRefused) {
    g->gvStartMode = "STORE";
    auto& customers = table(A::kTable);
    // Record 2 is the cash customer 000001. With another number on it, the sale finds no one to be
    // booked to.
    customers.go(2);
    customers.replace(A::acctnum, Value(std::string("000009")));
    customers.update();
    noCustomer();
    pay(100);
    area().tick("Cash", true);
    dialogs.clearTranscript();
    area().FinalIvcCmd();
    EXPECT_EQ(dialogs.transcript(), "message \"Recording sale cancelled.\" [Ok] The cash "
                                    "customer 000001 is not on file. -> Ok\n");
    EXPECT_EQ(log, "");
}

TEST_F(PaymentAreaTest, ACancelledOrderIsFinaledWithoutPostingOrPrinting) {
    setOrder({{Hdr::status, Value(std::string("CANCELLED"))}});
    // No leaves the order exactly as it was, so the same order can be asked about again below.
    dialogs.answer(Answer::No);
    area().FinalIvcCmd();
    EXPECT_EQ(log, "");
    EXPECT_EQ(headerText(Hdr::status), "CANCELLED");

    dialogs.answer(Answer::Yes);
    area().FinalIvcCmd();
    // The exclamation mark is what tells a finaled cancellation from a plain one. The order is
    // saved with it, nothing is posted or printed, and a new order begins.
    EXPECT_EQ(log, "place(CANCELLED! nowarn) new ");
    // The warning is off only for the save just logged and has to be on again for the next order.
    EXPECT_TRUE(g->showordplacewarning);
}

TEST_F(PaymentAreaTest, LedgerCodePassGivesCodesUntilABadLine) {
    g->gvStartMode = "SERVICE";
    // checklc turns the pass on. Codes are given for sales and rentals only, so a line of the
    // category MISC has none to take.
    setCompany({{data::CoCtrl::checklc, Value(true)},
                {data::CoCtrl::lc_sale, Value(std::string("41000"))},
                {data::CoCtrl::lc_rent, Value(std::string("40000"))}});
    // A complete line of one piece at 5.00. An empty salescat leaves the category to be found by
    // the pass.
    const auto priced = [](const char* item, const char* salescat) {
        return FieldList{{Line::partnumbr, Value(std::string(item))},
                         {Line::orderqnty, Value(1.0)},
                         {Line::price1, Value(5.0)},
                         {Line::priceext, Value(5.0)},
                         {Line::salescat, Value(std::string(salescat))}};
    };
    setLine(2, priced("CHAIR", "RENT"));
    setLine(3, priced("TENT", ""));           // its category comes from the inventory
    setLine(4, priced("X balloons", "MISC")); // an X line takes nothing from the inventory
    setLine(5, priced("CANDLE", "SALE"));
    // TERMS and a customer who has them keep the unpaid balance from being the reason for the
    // refusal.
    setOrder({{Hdr::payment, Value(0.0)}, {Hdr::typepaycd, Value(std::string("TERMS"))}});
    customer("000202");
    dialogs.answer(Answer::Yes);
    area().FinalIvcCmd();
    EXPECT_EQ(lastMessage(),
              "message \"Note problem! Order NOT POSTED!\" [Ok] Item on line 4 has bad sales "
              "category/ledger code. Please correct. -> Ok\n");
    EXPECT_EQ(codesAndCategories(5), "41000/SALE 40000/RENT 40000/RENT /MISC /SALE ");
    EXPECT_EQ(log, "");
}

// An inventory category that has no ledger code still goes to the line, which is then the bad
// one; the lines above it keep the codes they were given.
TEST_F(PaymentAreaTest, LedgerCodePassTakesAnUncodedCategoryAndStopsThere) {
    g->gvStartMode = "SERVICE";
    setCompany({{data::CoCtrl::checklc, Value(true)},
                {data::CoCtrl::lc_sale, Value(std::string("41000"))},
                {data::CoCtrl::lc_rent, Value(std::string("40000"))}});
    // Known to the inventory, but under a category for which the company has no ledger code.
    table("invt").append({{std::string(data::Invt::part_numbr), std::string("BANNER")},
                          {std::string(data::Invt::salescat), std::string("MISC")}});
    // No category is set here, so the pass has to fetch it from the item added above.
    setLine(2, {{Line::partnumbr, Value(std::string("BANNER"))},
                {Line::orderqnty, Value(2.0)},
                {Line::price1, Value(5.0)},
                {Line::priceext, Value(10.0)}});
    setLine(3, {{Line::partnumbr, Value(std::string("CANDLE"))},
                {Line::orderqnty, Value(1.0)},
                {Line::price1, Value(5.0)},
                {Line::salescat, Value(std::string("SALE"))}});
    setOrder({{Hdr::payment, Value(0.0)}, {Hdr::typepaycd, Value(std::string("TERMS"))}});
    customer("000202");
    dialogs.answer(Answer::Yes);
    area().FinalIvcCmd();
    EXPECT_EQ(lastMessage(),
              "message \"Note problem! Order NOT POSTED!\" [Ok] Item on line 2 has bad sales "
              "category/ledger code. Please correct. -> Ok\n");
    EXPECT_EQ(codesAndCategories(3), "41000/SALE /MISC /SALE ");
    EXPECT_EQ(log, "");
}

TEST_F(PaymentAreaTest, CopiesAndEmailFollowTheCompanysSettings) {
    struct Case {
        const char* name;
        const char* mode;
        FieldList company;
        bool withMail;
        std::vector<Answer> answers;
        // The path the PDF service returns. An empty one means that no PDF was made, and then
        // nothing is mailed.
        std::string pdf;
        std::string log;
    } cases[] = {
        {"store, always two", "STORE", {{data::CoCtrl::saleivcx2, Value(true)}}, false, {}, "",
         "print(Invoice nopreview) print(Invoice nopreview) "},
        {"store, asked, no", "STORE", {{data::CoCtrl::saleivcx2q, Value(true)}}, false,
         {Answer::No}, "", "print(Invoice nopreview) "},
        {"service, one copy", "SERVICE", {{data::CoCtrl::ivcx2q, Value(true)}}, false, {}, "",
         "print(Invoice) "},
        {"no mailer, no question", "SERVICE", {{data::CoCtrl::emailivcq, Value(true)}}, false, {},
         "", "print(Invoice) "},
        {"always e-mailed", "SERVICE", {{data::CoCtrl::forceemail, Value(true)}}, true, {},
         "/tmp/order.pdf", "print(Invoice) copy pdf mail(/tmp/order.pdf) "},
        {"asked, no wins over always", "SERVICE",
         {{data::CoCtrl::forceemail, Value(true)}, {data::CoCtrl::emailivcq, Value(true)}}, true,
         {Answer::No}, "", "print(Invoice) "},
        {"no PDF made", "SERVICE", {{data::CoCtrl::forceemail, Value(true)}}, true, {}, "",
         "print(Invoice) copy pdf "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before start(), which builds the window with or without a mailer.
        withMail = c.withMail;
        pdfPath = c.pdf;
        start();
        g->gvStartMode = c.mode;
        setCompany(c.company);
        pay(100);
        area().tick("Cash", true);
        for (Answer a : c.answers)
            dialogs.answer(a);
        area().FinalIvcCmd();
        const std::string printed = log.substr(log.find("print("));
        // Keeps only the printing and mailing: the log is cut at its first print and ends before
        // the step that follows, which is showing the change in STORE mode and the second save
        // otherwise.
        EXPECT_EQ(printed.substr(0, printed.find(c.mode == std::string("STORE") ? "showchng"
                                                                                 : "place")),
                  c.log);
    }
    withMail = false;
    pdfPath = "/tmp/order.pdf";
}

TEST_F(PaymentAreaTest, AdvanceInvoiceSavesPrintsAndReportsFilteredItems) {
    g->gvStartMode = "SERVICE";
    setCompany({{data::CoCtrl::rpfilterq, Value(true)}});
    dialogs.answer(Answer::Yes);
    area().AdvanceIvcCmd();
    // The save shows neither a status nor "about", and no posting follows: an invoice in advance
    // is printed from the order as it stands.
    EXPECT_EQ(log, "place() print(Invoice) filtered ");
    EXPECT_EQ(headerText(Hdr::status), "");

    log.clear();
    // No answer is queued this time, because a refused save has to end the action before the
    // question about filtered items.
    placeRefuses = 1;
    area().AdvanceIvcCmd();
    EXPECT_EQ(log, "place() ");
}

TEST_F(PaymentAreaTest, PayTypeBoxesWriteThePayBy) {
    struct Case {
        const char* name;
        std::function<void(PaymentArea&)> steps;
        std::string expected; // code/text/cnum, ticked, shown, focus
    } cases[] = {
        {"cash",
         [](PaymentArea& a) {
             a.tick("Cash", true);
             a.leaveTicked("Cash");
         },
         "CASH/CASH/ Cash | Cash CC Check | PmtCmd"},
        {"cc ticked and left",
         [](PaymentArea& a) {
             a.tick("CC", true);
             a.leaveTicked("CC");
         },
         "CREDITCARD/Credit Card/ CC | Cash CC Check | PmtCmd"},
        {"check after cash",
         [](PaymentArea& a) {
             // Each tick takes the others off, so only Check remains ticked. It also brings up the
             // field for the check number, and leaving the box leads there instead of to the
             // button.
             a.tick("Check", true);
             a.tick("Cash", true);
             a.tick("Check", true);
             a.leaveTicked("Check");
         },
         "CHECK/CHECK/ Check | Cash CC Check ChkNum | ChkNum"},
        {"unticking writes nothing",
         [](PaymentArea& a) {
             // The order keeps what the tick wrote, CREDITCARD and CC. The longer text "Credit
             // Card" of the case above comes only with leaving the ticked box.
             a.tick("CC", true);
             a.tick("CC", false);
         },
         "CREDITCARD/CC/  | Cash CC Check | "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        pay(50);
        // Throws away a focus request made by pay(), so that the one read at the end comes from
        // the case's own steps.
        window->takeFocus();
        // A check number is already there, and every case expects it to be gone, the new check
        // included.
        setOrder({{Hdr::cnum, Value(std::string("1234"))}});
        c.steps(area());
        std::string ticked;
        for (const char* box : {"Cash", "CC", "Check"})
            if (window->state().isTicked(box))
                ticked += box;
        EXPECT_EQ(headerText(Hdr::typepaycd) + "/" + headerText(Hdr::typepay) + "/" +
                      headerText(Hdr::cnum) + " " + ticked + " | " + shownPayTypes() + " | " +
                      window->takeFocus(),
                  c.expected);
    }
}

TEST_F(PaymentAreaTest, OverpaymentIsAskedOnceAndAgainAfterReset) {
    g->gvStartMode = "SERVICE";
    // One answer for two equal payments: the second pay() must not ask again. Yes keeps the 50 too
    // much as a credit, a balance of -50.
    dialogs.answer(Answer::Yes); // a credit balance
    pay(150);
    pay(150);
    EXPECT_EQ(header(Hdr::balance), -50);
    dialogs.answer(Answer::No); // change this time
    // Forgets the earlier answer and asks anew. No turns the same 50 into change.
    area().ResetCrBal();
    EXPECT_EQ(header(Hdr::change), 50);
    std::string asked = dialogs.transcript();
    int questions = 0;
    for (auto at = asked.find("Overpayment!"); at != std::string::npos;
         at = asked.find("Overpayment!", at + 1))
        ++questions;
    // One question from the first payment and one from the reset; the second payment added none.
    EXPECT_EQ(questions, 2);
}

TEST_F(PaymentAreaTest, PaymentSendsTheTotalsOnEntryAndOnLeaving) {
    std::vector<std::string> sent;
    windows.setOpener("unused", [] {});
    g->gvStartMode = "STORE";
    g->gvUsePolePtr = true;
    // Replaces the window from start(), which has no pole display. The payment services can stay
    // empty, since typing an amount does not call them.
    KytItmFmServices s;
    s.booking = services;
    s.working.poleDisplay = [&](const std::string& bytes) { sent.push_back(bytes); };
    window = std::make_unique<KytItmFm>(*g, s);
    // Run before the payment is entered, so that the first totals sent already show the 100.00
    // due.
    orders::CalcChrg(*g);
    pay(40);
    ASSERT_EQ(sent.size(), 2u);
    // On entry the whole 100 is still open; leaving with 40 typed brings the second figure down to
    // 60.
    EXPECT_EQ(sent[0], orders::poleTotals(100, 100));
    EXPECT_EQ(sent[1], orders::poleTotals(100, 60));
}

TEST_F(PaymentAreaTest, TheDrawerCodeIsOneCharacterOfTheSettings) {
    struct Case {
        const char* value;
        std::optional<char> code;
    } cases[] = {{"k", 'k'}, {"K", 'K'}, {"", std::nullopt}, {"ab", std::nullopt}};
    // Only a value of exactly one character is a code, and capital and small letters stay
    // distinct. An empty or longer value gives no code at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        platform::Environment environment;
        environment.set("ZENTU_DRAWER_CODE", c.value);
        EXPECT_EQ(drawerCode(environment), c.code);
    }
    // The service reads this member when it is called, so it can be set after the window was
    // built.
    drawerKey = 'k';
    area().OpenDrawerCmd();
    EXPECT_EQ(log, "key(Enter key code to open the drawer.) ");
}

} // namespace
} // namespace zentu::items::test
