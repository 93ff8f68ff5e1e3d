#include "entry/customer_window.h"

#include "platform/contact_manager.h"
#include "platform/order_data_service.h"

#include "entry_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace zentu::entry::test {
namespace {

using platform::ContactManagerLink;
using platform::OrderDataService;
using platform::TopicCall;

// The contact manager stood in for by an order data service: it answers "Goldmine"/"Data"
// from a table of replies and records every request in order.
class ContactImport : public EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        socket = m_root.path() / "Goldmine.sock";
        replies = {
            {"[OPEN(Contact1)]", "7"}, {"&company", "Party Palace"}, {"&Lastname", "Reyes"},
            {"&Firstname", "Ana"},     {"&Title", "Owner"},          {"&Address1", "9 Oak St"},
            {"&Address2", ""},         {"&City", "Springfield"},     {"&State", "IL"},
            {"&Zip", "62701"},         {"&Phone", "217-555-0199"},   {"&Fax", ""}};
        makePeer();
        services.windows = &windows;
        userId = static_cast<unsigned>(::getuid());
        services.contactManager = [this] {
            // Socket and userId are read when the import asks for the link, not here, so a test
            // can still change userId after SetUp.
            return std::make_unique<ContactManagerLink>(socket, userId);
        };
        focusNoCustomer();
    }

    // The old peer is destroyed before a new one is made for the same name and socket path. Tests
    // that run several imports call this before each one, because runImport() listens anew every
    // time.
    void makePeer() {
        peer.reset();
        peer = std::make_unique<OrderDataService>("Goldmine");
        peer->defineTopic("Data", [this](OrderDataService& s, const TopicCall& call) {
            if (call.action == "REQUEST") {
                requests += call.item + "\n";
                // An item that is not in the table gets an empty entry from operator[], so it is
                // treated like a field with an empty reply.
                const auto reply =
                    call.item.starts_with("[Replace(") ? writeBackReply : replies[call.item];
                // An empty reply is never sent. The request is already in the log by then, so a
                // test can tell "asked but not answered" from "not asked".
                if (!reply.empty()) {
                    s.answer(call.channel, call.item, reply);
                }
            }
            return true;
        });
    }

    void focusNoCustomer() {
        auto& c = table("acctinfo");
        c.setOrder("cbacctnum");
        c.seek(std::string(6, ' '), engine::SeekMode::Exact);
    }

    // Runs the import in a thread of its own while this thread serves the stand-in, when it
    // listens; the confirmation is answered OK.
    void runImport(bool listening = true) {
        dialogs.answer(platform::Answer::Ok);
        if (listening) {
            // A failed ASSERT returns from this helper only; the calling test still goes on to its
            // own checks.
            ASSERT_EQ(peer->listen(socket), OrderDataService::ListenResult::Listening);
        }
        std::atomic<bool> finished = false;
        std::thread client([&] {
            CustomerWindowController(*g, services).importFromContactManager();
            finished = true;
        });
        // Each idle round waits up to 10 ms, so the loop gives up after about ten seconds if the
        // import does not finish. The atomic flag ends it earlier.
        for (int round = 0; round < 1000 && !finished; ++round) {
            pollfd ready{peer->fd(), POLLIN, 0};
            ::poll(&ready, 1, 10);
            if (listening) {
                peer->serviceOnce();
            }
        }
        // Joining comes before any check, so the tests read dialogs and tables only after the
        // import thread is done with them.
        client.join();
    }

    // The customers as "acctnum custnumbr|company|lastname|...|phone" lines.
    std::string customersAfterCash() {
        auto& c = table("acctinfo");
        std::string text;
        // Starts past record 1, the no-customer record, and record 2, the cash customer. From
        // there skip() follows whatever order is set on the table.
        for (c.go(3); !c.eof(); c.skip()) {
            text += std::string(engine::trim(c.text(Cust::acctnum))) + " " +
                    std::string(engine::trim(c.text(Cust::custnumbr))) + " " +
                    std::string(engine::trim(c.text(Cust::accttype)));
            for (std::string_view field :
                 {Cust::company, Cust::lastname, Cust::firstname, Cust::jobtitle, Cust::addr1,
                  Cust::city, Cust::state, Cust::zip, Cust::phone}) {
                text += "|" + std::string(engine::trim(c.text(field)));
            }
            text += "\n";
        }
        return text;
    }

    std::string lastLine() const { return dialogs.lines().empty() ? "" : dialogs.lines().back(); }

    std::unique_ptr<OrderDataService> peer;
    std::filesystem::path socket;
    std::map<std::string, std::string> replies;
    std::string writeBackReply = "1";
    std::string requests;
    unsigned userId = 0;
    CustomerWindowServices services;
};

// The twelve reads in the order they are expected, without the write-back, which depends on the
// handle and the new number.
constexpr const char* kAllItems = "[OPEN(Contact1)]\n&company\n&Lastname\n&Firstname\n&Title\n"
                                  "&Address1\n&Address2\n&City\n&State\n&Zip\n&Phone\n&Fax\n";

TEST_F(ContactImport, ReadsTheContactThenStoresTheCustomerThenWritesTheNumberBack) {
    runImport();
    // The 7 is the handle answered to the open request, and 000002 is the account number just
    // given to the stored customer.
    EXPECT_EQ(requests, std::string(kAllItems) + "[Replace(7,Key2,\"000002\")]\n");
    EXPECT_EQ(customersAfterCash(), "000002 000002 Customer|Party Palace|Reyes|Ana|Owner|9 Oak "
                                    "St|Springfield|IL|62701|217-555-0199\n");
    EXPECT_EQ(dialogs.transcript(), "message \"Confirmation reuqired.\" [OkCancel] Create New "
                                    "Customer from Goldmine. -> Ok\n");
    EXPECT_NE(logText().find("AcctFrm refresh"), std::string::npos);
}

TEST_F(ContactImport, AFailedWriteBackIsReportedAndTheCustomerStays) {
    struct Case {
        const char* name;
        const char* handle;
        const char* reply;
        bool sent;
    };
    // The customer is created in all four rows; what differs is whether the write-back goes out.
    // The last three rows would be answered "1", so their failure note can only come from the
    // handle: 0, one with punctuation, and one of 21 characters are turned down before anything is
    // sent.
    const Case cases[] = {
        {"the reply is not 1", "7", "0", true},
        {"handle 0", "0", "1", false},
        {"a handle with more than letters and digits", "7)],[Delete(7", "1", false},
        {"a handle too long", "123456789012345678901", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        dialogs.clearTranscript();
        // The import is refused while a customer is in focus, so every round has to begin on the
        // blank record again.
        focusNoCustomer();
        replies["[OPEN(Contact1)]"] = c.handle;
        writeBackReply = c.reply;
        const std::int64_t before = table("acctinfo").recordCount();
        makePeer();
        runImport();
        EXPECT_EQ(requests.find("[Replace(") != std::string::npos, c.sent) << requests;
        EXPECT_EQ(table("acctinfo").recordCount(), before + 1);
        EXPECT_EQ(lastLine(),
                  "note Setting Account Number in Goldmine failed. (until key) -> no key");
    }
}

TEST_F(ContactImport, NothingIsCreatedWithoutAnAnswer) {
    struct Case {
        const char* name;
        bool listening;
        bool foreign;
        bool emptyReplies;
        const char* requests;
    };
    const Case cases[] = {
        {"no contact manager", false, false, false, ""},
        {"another user's program", true, true, false, ""},
        {"every reply empty", true, false, true, kAllItems},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        dialogs.clearTranscript();
        if (c.emptyReplies) {
            // Nothing refills the table afterwards, so a row that needs real replies could not
            // follow this one.
            for (auto& [item, reply] : replies) {
                reply.clear();
            }
        }
        // The peer still runs under this process's user id. With foreign set, the link is told to
        // expect that id plus one, and the test wants no request sent at all.
        userId = static_cast<unsigned>(::getuid()) + (c.foreign ? 1 : 0);
        makePeer();
        const std::int64_t before = table("acctinfo").recordCount();
        runImport(c.listening);
        // With empty replies all twelve items are still asked for, so an unanswered open does not
        // end the reading early.
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(table("acctinfo").recordCount(), before);
        EXPECT_EQ(lastLine(), "message \"\" [Ok] The contact manager did not answer.  No customer "
                              "was created. -> Ok");
    }
}

TEST_F(ContactImport, RepliesAreCutToTheirFieldsWithoutControlCharacters) {
    replies["&company"] = "Party\x01 Palace\t" + std::string(60, 'X');
    replies["&State"] = "ILLINOIS";
    runImport();
    auto& c = table("acctinfo");
    // Without \x01 and the tab, "Party Palace" is 12 characters and the X's fill the rest of the
    // field. Cutting before removing the two characters would leave the field two X's short.
    EXPECT_EQ(c.text(Cust::company),
              "Party Palace" + std::string(c.field(Cust::company).width - 12, 'X'));
    EXPECT_EQ(c.text(Cust::state), std::string("ILLINOIS").substr(0, c.field(Cust::state).width));
}

TEST_F(ContactImport, IsRefusedWhileACustomerIsInFocus) {
    auto& c = table("acctinfo");
    c.go(2); // the cash customer
    CustomerWindowController(*g, services).importFromContactManager();
    EXPECT_EQ(dialogs.transcript(),
              "note Clear Entry Windows to allow transfer from Goldmine. (until key) -> no key\n");
}

} // namespace
} // namespace zentu::entry::test
