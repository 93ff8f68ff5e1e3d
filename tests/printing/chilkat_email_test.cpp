/*
 * Drives the e-mail and fax sending end to end: a scripted choice picks a destination, a lambda
 * stands in for the user at the form, and the mail goes over loopback to a peer in the test. The
 * fixture prepares one order, one workstation and the replaceable services; a test then names its
 * server, queues the popup answer and calls ChilKatEmail. Results are read from the peer, the last
 * history row, the error table and the dialog transcript. The plain text helpers and the two forms
 * are also tested directly, without sending. Answers must be queued before the call that asks for
 * them.
 */
#include "printing/chilkat_email.h"

#include "printing_fixture.h"
#include "smtp_peer.h"

#include "data/printing.h"

namespace zentu::printing::test {
namespace {

using namespace std::chrono_literals;
using zentu::testing::SmtpPeer;
using zentu::testing::SmtpPeerOptions;

// The services hold lambdas that capture this, so they read userAction when the form runs, and a
// test may set it after SetUp.
class ChilKatEmailTest : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        data->createTable(d::EmailHist::definition());
        g->workAreas().use(data, d::EmailHist::kTable, engine::UseMode::Shared,
                           engine::Buffering::Row);
        g->gvStoreCd = "FEN";
        g->ctrldir = "Company1\\Quillar\\Data\\";
        // The billing e-mail holds two recipients, one with a name and one without, while the
        // delivery e-mail holds one bare address. The fax number can be chosen only once a test
        // sets efaxhost.
        addOrder("0001001",
                 {{d::Order::status, Value("OPEN")},
                  {d::Order::billemail, Value("Ann Smith <ann@example.com>; bo@example.com")},
                  {d::Order::shipemail, Value("dock@example.com")},
                  {d::Order::billfax, Value("(555) 201-7000")}});
        set(d::WS::kTable, {{d::WS::wsid, Value("WS1")},
                            {d::WS::emailname, Value("Fennwick Rentals")},
                            {d::WS::emailaddr, Value("desk@fennwick.example")}});
        // The order and workstation rows are filled before this call, and later tests change the
        // prepared copy through kTmpOrdPk.
        prepare("0001001");
        pdf = pdfFolder / "Invoice.pdf";
        // The bytes above 0x7F and the control bytes show whether an attachment survives the
        // transfer unchanged. Binary mode stops newline translation, and the temporary stream
        // closes at the end of the statement, so the file is complete before it is sent.
        std::ofstream(pdf, std::ios::binary) << "%PDF-1.4\n\x01\x02\xff binary";
        // Without a userAction the form is sent as it was filled in.
        services.runEmailOrFax = [this](EmailOrFax& dialog) {
            if (userAction)
                userAction(dialog);
            else
                dialog.send();
        };
        // Just one sealed text can be opened; another gives nullopt, which the caller has to treat
        // as a failure and not as an empty password.
        services.revealPassword = [](const std::string& sealed) -> std::optional<std::string> {
            if (sealed == "sealed-password")
                return "Pa55word";
            return std::nullopt;
        };
        // Short waits, so a server that stops answering fails quickly.
        services.send = [](platform::SmtpSettings settings, const platform::MailMessage& m) {
            // The settings come by value, so the shorter waits apply to this one send and leave
            // the caller's settings alone.
            settings.connectTimeout = 2s;
            settings.transferTimeout = 500ms;
            return platform::sendMail(settings, m);
        };
    }

    // Tests that also need a password or a fax host set those fields after this call.
    void serverAt(int port) {
        set("co_ctrl", {{d::CoCtrl::smtphost, Value("127.0.0.1")},
                        {d::CoCtrl::smtpport, Value(port)},
                        {d::CoCtrl::smtpuser, Value("store@fennwick.example")}});
    }

    // Moves the shared work area to its last row, which is the latest attempt because each send
    // appends one. The reference is to the live table, so a later move changes what it reads.
    OpenTable& history() {
        OpenTable& t = table(d::EmailHist::kTable);
        t.goBottom();
        return t;
    }
    // Removes trailing blanks only, so leading blanks and the closing semicolons still count in a
    // comparison.
    std::string historyText(std::string_view field) {
        return std::string(engine::trimRight(history().text(field)));
    }
    // Reads the first row, which is enough because the table is expected to hold one error at a
    // time.
    std::string lastError() {
        OpenTable& errors = table(d::ChilkatError::kTable);
        errors.goTop();
        return errors.text(d::ChilkatError::errortext);
    }

    EmailServices services;
    std::function<void(EmailOrFax&)> userAction;
    std::filesystem::path pdf;
};

TEST_F(ChilKatEmailTest, TheChosenDestinationGetsTheDocumentAndTheHistorySaysSent) {
    SmtpPeer peer;
    serverAt(peer.port());
    // Choice 0 is the billing e-mail, the first line of the popup.
    dialogs.answerChoice(0);

    EXPECT_TRUE(ChilKatEmail(*g, services, pdf.string()));

    // Must stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(peer.messages().size(), 1u);
    const zentu::testing::SmtpEnvelope got = peer.messages().front();
    EXPECT_EQ(got.mailFrom, "desk@fennwick.example");
    // The envelope carries bare addresses; the names appear only in the headers.
    EXPECT_EQ(got.rcptTo, (std::vector<std::string>{"ann@example.com", "bo@example.com"}));
    EXPECT_EQ(zentu::testing::mailHeader(got.data, "To"), "\"Ann Smith\" <ann@example.com>");
    // The second address goes to Cc, and a recipient without a name is given three blanks as its
    // name.
    EXPECT_EQ(zentu::testing::mailHeader(got.data, "Cc"), "\"   \" <bo@example.com>");
    EXPECT_EQ(zentu::testing::mailHeader(got.data, "Subject"), "Order");
    EXPECT_EQ(zentu::testing::mailAttachment(got.data, "Invoice.pdf"),
              "%PDF-1.4\n\x01\x02\xff binary");
    EXPECT_EQ(historyText(d::EmailHist::sendstatus), "SENT");
    // Each recipient adds one semicolon to both lists, even with an empty name, so names and
    // addresses stay matched by position: "Ann Smith;" and ";" beside two addresses.
    EXPECT_EQ(historyText(d::EmailHist::toname), "Ann Smith;;");
    EXPECT_EQ(historyText(d::EmailHist::toaddr), "ann@example.com;bo@example.com;");
    EXPECT_EQ(historyText(d::EmailHist::type), "EMAIL");
    EXPECT_EQ(historyText(d::EmailHist::ordernumbr), "0001001");
    EXPECT_EQ(historyText(d::EmailHist::onws), "WS1");
    EXPECT_EQ(historyText(d::EmailHist::body), "Order is attached.");
    EXPECT_EQ(historyText(d::EmailHist::attached), pdf.string() + ";");
    // The billing fax is on file but not offered, because no fax host is set.
    EXPECT_EQ(dialogs.transcript(),
              "note Select from Destinations on File (kept shown)\n"
              "choose \"choices\" Email, Billing: Ann Smith <ann@example.com>; bo@example.com / "
              "Email, Delivery: dock@example.com -> Email, Billing: Ann Smith <ann@example.com>; "
              "bo@example.com\n"
              "remove note\n"
              "note Email sent succesfully (3000 ms) -> no key\n");
}

// Covers a refusal at two stages of the SMTP exchange, a port nobody listens on and a server that
// never answers. The last case ends through the 500 ms transfer timeout set in the fixture.
TEST_F(ChilKatEmailTest, AFailedSendIsRecordedWithTheReason) {
    struct Case {
        const char* what;
        SmtpPeerOptions options;
        bool listening;
    };
    SmtpPeerOptions refuseRcpt, refuseData, silent;
    refuseRcpt.refuseRcpt = "*";
    refuseData.refuseData = true;
    silent.silent = true;
    const Case cases[] = {{"refused recipient", refuseRcpt, true},
                          {"refused data", refuseData, true},
                          {"no server", {}, false},
                          {"silent server", silent, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A peer is built even for the case without a server, but the port given to the control
        // record is then a closed one, so its message list must stay empty.
        SmtpPeer peer(c.options);
        serverAt(c.listening ? peer.port() : zentu::testing::closedLoopbackPort());
        // Clearing here keeps the message of an earlier case from satisfying the search below.
        dialogs.clearTranscript();
        dialogs.answerChoice(1);

        EXPECT_FALSE(ChilKatEmail(*g, services, pdf.string()));

        EXPECT_TRUE(peer.messages().empty());
        EXPECT_EQ(historyText(d::EmailHist::sendstatus), "Send Error");
        EXPECT_EQ(historyText(d::EmailHist::toaddr), "dock@example.com;");
        EXPECT_FALSE(lastError().empty());
        EXPECT_NE(dialogs.transcript().find(
                      "message \"Call software provider for details.\" [Ok] Email NOT Sent."),
                  std::string::npos)
            << dialogs.transcript();
    }
    // Four failures leave one row, so a new error takes the place of the previous one instead of
    // adding to a log.
    EXPECT_EQ(table(d::ChilkatError::kTable).recordCount(), 1);
}

// The peer offers authentication on an unencrypted connection, and the sealed password can be
// opened, so the send has a real password it must withhold. It has to fail rather than go on
// without logging in.
TEST_F(ChilKatEmailTest, APasswordNeverCrossesWithoutTlsAndIsKeptNowhere) {
    SmtpPeerOptions offeringAuth;
    offeringAuth.offerAuth = true;
    SmtpPeer peer(offeringAuth);
    serverAt(peer.port());
    set("co_ctrl", {{d::CoCtrl::smtppswd, Value("sealed-password")}});
    dialogs.answerChoice(1);

    EXPECT_FALSE(ChilKatEmail(*g, services, pdf.string()));

    EXPECT_TRUE(peer.messages().empty());
    // rfind with position 0 matches only at the start of the command, so this tests for a prefix.
    for (const std::string& command : peer.commands())
        EXPECT_NE(command.rfind("AUTH", 0), 0u) << command;
    EXPECT_EQ(historyText(d::EmailHist::sendstatus), "Send Error");
    EXPECT_EQ(lastError().find("Pa55word"), std::string::npos);
    EXPECT_EQ(dialogs.transcript().find("Pa55word"), std::string::npos);
    // Walks the fields of the table definition, so a field added later is checked for the password
    // as well.
    OpenTable& h = history();
    for (const engine::FieldDef& field : h.fields())
        EXPECT_EQ(h.value(field.name).text().find("Pa55word"), std::string::npos) << field.name;
}

// The reveal service returns nullopt for this value. The empty command list shows that the failure
// comes before any SMTP command is sent.
TEST_F(ChilKatEmailTest, APasswordThatDoesNotRevealFailsTheSendBeforeConnecting) {
    SmtpPeer peer;
    serverAt(peer.port());
    set("co_ctrl", {{d::CoCtrl::smtppswd, Value("foreign-value")}});
    dialogs.answerChoice(1);

    EXPECT_FALSE(ChilKatEmail(*g, services, pdf.string()));

    EXPECT_TRUE(peer.commands().empty());
    EXPECT_NE(lastError().find("password"), std::string::npos);
    EXPECT_EQ(historyText(d::EmailHist::sendstatus), "Send Error");
}

// Abandoning returns false like a failed send, but leaves its own status and still keeps the
// chosen address.
TEST_F(ChilKatEmailTest, AbandonIsRecordedWithTheRecipientsChosen) {
    SmtpPeer peer;
    serverAt(peer.port());
    dialogs.answerChoice(1);
    userAction = [](EmailOrFax& dialog) { dialog.abandon(); };

    EXPECT_FALSE(ChilKatEmail(*g, services, ""));

    EXPECT_TRUE(peer.commands().empty());
    EXPECT_EQ(historyText(d::EmailHist::sendstatus), "Abandoned");
    EXPECT_EQ(historyText(d::EmailHist::toaddr), "dock@example.com;");
    // One address without a name gives one empty entry, hence a lone semicolon. The empty
    // attachment path passed in is stored the same way.
    EXPECT_EQ(historyText(d::EmailHist::toname), ";");
    EXPECT_EQ(historyText(d::EmailHist::attached), ";");
    EXPECT_NE(dialogs.transcript().find("message \"User Decision\" [Ok] Email abandoned."),
              std::string::npos);
}

// With both workstation fields blank, the name comes from gvStoreCd and the address from smtpuser.
// The same address is used for the envelope sender and the From header.
TEST_F(ChilKatEmailTest, TheSenderFallsBackToTheStoreCodeAndTheSmtpUser) {
    SmtpPeer peer;
    serverAt(peer.port());
    set(d::WS::kTable, {{d::WS::emailname, Value("")}, {d::WS::emailaddr, Value("")}});
    dialogs.answerChoice(1);

    EXPECT_TRUE(ChilKatEmail(*g, services, pdf.string()));

    EXPECT_EQ(historyText(d::EmailHist::fromname), "FEN");
    EXPECT_EQ(historyText(d::EmailHist::fromaddr), "store@fennwick.example");
    EXPECT_EQ(peer.messages().at(0).mailFrom, "store@fennwick.example");
    EXPECT_EQ(zentu::testing::mailHeader(peer.messages().at(0).data, "From"),
              "\"FEN\" <store@fennwick.example>");
}

TEST_F(ChilKatEmailTest, AFaxGoesToTheFaxServiceAndTheHistoryKeepsTheNumber) {
    SmtpPeer peer;
    serverAt(peer.port());
    set("co_ctrl", {{d::CoCtrl::efaxhost, Value("fax.example.net")}});
    // Setting the fax host adds the billing fax after the two e-mail lines, which makes it choice
    // 2.
    dialogs.answerChoice(2);
    userAction = [](EmailOrFax& dialog) {
        dialog.typeLeft("fax");
        // For a fax, the text of the name box becomes the subject of the mail.
        dialog.setToNameBox("Attn: Ann");
        dialog.send();
    };

    EXPECT_TRUE(ChilKatEmail(*g, services, pdf.string()));

    // The fax address is the digits of the number at the fax host: (555) 201-7000 becomes
    // 5552017000. The history keeps the number as it was written.
    EXPECT_EQ(peer.messages().at(0).rcptTo, std::vector<std::string>{"5552017000@fax.example.net"});
    EXPECT_EQ(zentu::testing::mailHeader(peer.messages().at(0).data, "Subject"), "Attn: Ann");
    EXPECT_EQ(historyText(d::EmailHist::toaddr), "(555) 201-7000;");
    EXPECT_EQ(historyText(d::EmailHist::type), "FAX");
}

// E-mails come before faxes and billing before delivery; empty fields are left out, and faxes need
// a fax host.
TEST_F(ChilKatEmailTest, ThePopupOffersWhatIsOnFile) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string_view, Value>> order;
        std::string faxHost;
        std::vector<std::string> offered;
    };
    const std::vector<Case> cases = {
        {"no fax host",
         {{d::Order::billemail, Value("a@x.example")}, {d::Order::shipfax, Value("555-1")}},
         "",
         {"Email, Billing: a@x.example"}},
        {"fax host",
         {{d::Order::shipemail, Value("b@x.example")},
          {d::Order::billfax, Value("555-1")},
          {d::Order::shipfax, Value("555-2")}},
         "fax.example.net",
         {"Email, Delivery: b@x.example", "Fax, Billing: 555-1", "Fax, Delivery: 555-2"}},
        {"nothing on file", {}, "fax.example.net", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenTable& copy = table(kTmpOrdPk);
        // The cases share one order copy, so the four fields are blanked first to keep an earlier
        // case's values out of the list.
        copy.replace({{d::Order::billemail, Value("")},
                      {d::Order::shipemail, Value("")},
                      {d::Order::billfax, Value("")},
                      {d::Order::shipfax, Value("")}});
        for (const auto& [field, value] : c.order)
            copy.replace(field, value);
        set("co_ctrl", {{d::CoCtrl::efaxhost, Value(c.faxHost)}});
        EXPECT_EQ(destinationsOnFile(*g), c.offered);
    }
    // No answer is queued here: with an empty list the function returns without needing one.
    EXPECT_EQ(destinationPopup(*g), "NONE"); // nothing to choose from
    table(kTmpOrdPk).replace(d::Order::billemail, Value("a@x.example"));
    dialogs.answerChoice(std::nullopt);
    EXPECT_EQ(destinationPopup(*g), "NONE"); // Esc
}

// QUOTE, POSTED and IN have subjects of their own; the other statuses tried, including an empty
// one, give "Order".
TEST(EmailTexts, SubjectByStatus) {
    const std::pair<const char*, const char*> cases[] = {
        {"QUOTE", "Quote"}, {"POSTED", "Invoice"},  {"IN", "Invoice"},
        {"OPEN", "Order"},  {"CANCELLED", "Order"}, {"", "Order"}};
    for (const auto& [status, subject] : cases)
        EXPECT_EQ(subjectFor(status), subject) << status;
}

// The label up to the colon is dropped and the rest is split at semicolons. "Name1 <addr1>; addr2"
// gives the names "Name1;" and ";" and the addresses "addr1;" and "addr2;". A semicolon at the end
// of the choice adds no empty entry.
TEST(EmailTexts, SplittingAChoice) {
    struct Case {
        const char* choice;
        const char* names;
        const char* addresses;
    };
    const Case cases[] = {
        {"Email, Billing: Name1 <addr1>; addr2", "Name1;;", "addr1;addr2;"},
        {"Email, Delivery: a@x.example", ";", "a@x.example;"},
        {"Fax, Billing: (555) 201-7000", ";", "(555) 201-7000;"},
        {"Email, Billing: A <a@x>;B <b@x>;", "A;B;", "a@x;b@x;"},
    };
    for (const Case& c : cases) {
        const NamesAndAddresses split = splitChoice(c.choice);
        EXPECT_EQ(split.names, c.names) << c.choice;
        EXPECT_EQ(split.addresses, c.addresses) << c.choice;
    }
}

// The first address is To, the second Cc and the later ones Bcc. Line breaks in either text are
// ignored, and the addresses decide the count: the names run out after "Cy", so the fourth
// recipient gets three blanks.
TEST(EmailTexts, RecipientsGoToCcAndBccByPosition) {
    using K = platform::RecipientKind;
    const std::vector<platform::MailRecipient> got =
        recipientsOf("Ann;\r\n;Cy;", "a@x;b@x;\r\nc@x;d@x");
    ASSERT_EQ(got.size(), 4u);
    const std::tuple<K, const char*, const char*> wanted[] = {{K::To, "Ann", "a@x"},
                                                              {K::Cc, "   ", "b@x"},
                                                              {K::Bcc, "Cy", "c@x"},
                                                              {K::Bcc, "   ", "d@x"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].kind, std::get<0>(wanted[i])) << i;
        EXPECT_EQ(got[i].name, std::get<1>(wanted[i])) << i;
        EXPECT_EQ(got[i].address, std::get<2>(wanted[i])) << i;
    }
}

// Blank entries and line breaks between semicolons yield no path, and blanks around a path are
// trimmed.
TEST(EmailTexts, AttachmentTexts) {
    const std::pair<const char*, std::vector<std::filesystem::path>> cases[] = {
        {";", {}},
        {"/a/one.pdf;", {"/a/one.pdf"}},
        {"/a/one.pdf; /b/two.pdf", {"/a/one.pdf", "/b/two.pdf"}},
        {"/a/one.pdf;\r\n;;/b/two.pdf;", {"/a/one.pdf", "/b/two.pdf"}},
    };
    for (const auto& [text, files] : cases)
        EXPECT_EQ(attachmentsOf(text), files) << text;
}

TEST_F(ChilKatEmailTest, TheControlFormsRules) {
    OpenTable& h = table(d::EmailHist::kTable);
    // The form edits the current history row, so it needs a fresh one.
    h.appendBlank();
    std::vector<std::string> addedNames;
    // This lambda plays the address form: leaving the address box splits the typed text into name
    // and address before addThis takes them over.
    EmailOrFax dialog(*g, h, [&](EAddrEntry& entry) {
        entry.address() = "Cy Young <cy@x.example>";
        entry.addressLeft();
        if (entry.addThis())
            addedNames.push_back(entry.name());
    });
    EXPECT_EQ(dialog.field(d::EmailHist::type), "EMAIL");

    // The type box.
    const std::pair<const char*, const char*> types[] = {
        {"fax", "FAX"}, {"FAXED", "FAX"}, {"X", "EMAIL"}, {"MAIL", "EMAIL"}};
    for (const auto& [typed, stored] : types) {
        dialog.typeLeft(typed);
        EXPECT_EQ(dialog.field(d::EmailHist::type), stored) << typed;
    }
    dialog.typeLeft("FAX");
    EXPECT_FALSE(dialog.subjectShown());
    // While the type is FAX the subject box is hidden and the name box feeds the subject.
    dialog.setToNameBox("Attn: shipping");
    EXPECT_EQ(dialog.field(d::EmailHist::subject), "Attn: shipping");
    dialog.typeLeft("email");
    EXPECT_TRUE(dialog.subjectShown());

    // The refresh rule.
    dialog.setToAddrBox("a@x.example");
    EXPECT_EQ(dialog.field(d::EmailHist::toaddr), "a@x.example;");
    // Setting one address without a name leaves one empty name, which the next step replaces with
    // "Ann;".
    EXPECT_EQ(dialog.field(d::EmailHist::toname), ";");
    dialog.setToNameBox("Ann");
    EXPECT_EQ(dialog.field(d::EmailHist::toname), "Ann;");

    // "Add email Address" and "Add Attachment".
    dialog.addAddress();
    EXPECT_EQ(addedNames, std::vector<std::string>{"Cy Young"});
    // An added entry goes to the end of both lists, keeping them in step.
    EXPECT_EQ(dialog.field(d::EmailHist::toname), "Ann;Cy Young;");
    EXPECT_EQ(dialog.field(d::EmailHist::toaddr), "a@x.example;cy@x.example;");
    dialogs.answerFile("/tmp/extra.pdf");
    dialog.addAttachment();
    EXPECT_EQ(dialog.field(d::EmailHist::attached), "/tmp/extra.pdf;");
    EXPECT_EQ(dialogs.lines().back(),
              "file \"Add Aother Attachment\" *.* in  [Attach] -> /tmp/extra.pdf");
}

// Each block builds its own entry, and the blocks share the globals through which the entry
// reports.
TEST_F(ChilKatEmailTest, TheAddressEntrysRules) {
    {
        EAddrEntry entry(*g);
        // Outer blanks and the surplus closing bracket are both removed.
        entry.address() = "  Name1 <addr1>> ";
        entry.addressLeft();
        EXPECT_EQ(entry.name(), "Name1");
        EXPECT_EQ(entry.address(), "addr1");
    }
    {
        EAddrEntry entry(*g);
        // A new entry starts empty, although the one before it held a name and an address.
        EXPECT_EQ(g->gvEName, "");
        EXPECT_EQ(g->gvEAddr, "");
        dialogs.answerChoice(1);
        entry.getFromRecord();
        EXPECT_EQ(entry.address(), "dock@example.com");
        dialogs.answerChoice(0);
        entry.getFromRecord();
        EXPECT_EQ(entry.name(), "Ann Smith");
        // Only the first name is taken out, while the address keeps both recipients in one text.
        EXPECT_EQ(entry.address(), "ann@example.com; bo@example.com");
        dialogs.answerChoice(std::nullopt);
        entry.getFromRecord();
        // Leaving the popup with Esc is reported as exit code 99.
        EXPECT_EQ(g->gvExitCode, 99);
    }
    {
        EAddrEntry entry(*g);
        dialogs.clearTranscript();
        // True is returned even without an address, so the return value alone does not show that
        // one was added.
        EXPECT_TRUE(entry.addThis());
        EXPECT_EQ(g->gvExitCode, 99);
        EXPECT_EQ(dialogs.transcript(), "note No email address set. (3000 ms) -> no key\n");
    }
}

} // namespace
} // namespace zentu::printing::test
