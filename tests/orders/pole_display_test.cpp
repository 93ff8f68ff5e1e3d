/*
 * Checks the bytes built for a pole display and the way PoleSender delivers them. The message
 * tests compare whole strings from poleLine and poleTotals. The sender tests put a printer name or
 * a port into the workstation record, send short texts and read what reached the two outlets,
 * which record each call and then return the text in refusal. That text, the listing counter and
 * the sent log are shared by the outlets and the tests, so a test can make a later send fail and
 * see whether the queues are listed again.
 */
#include "orders/pole_display.h"

#include "data/company.h"
#include "order_fixture.h"
#include "shell/error_handler.h"

#include <fstream>
#include <sstream>

namespace zentu::orders {
namespace {

using engine::Value;

TEST(PoleMessages, AreTheirGoldenBytes) {
    // A message is 42 bytes: two lead bytes and 40 characters. A line has 30 for the description,
    // 2 blanks and 8 for the amount; totals are two halves of 20, with 9 characters left for the
    // amount after "Order Total". An amount too wide becomes asterisks rather than losing digits:
    // 100000.00 needs 9 places where a line has 8, while 99999.99 just fits.
    struct Case {
        const char* name;
        std::string bytes;
        // In the expected strings the lead bytes have a literal of their own because a hex escape
        // runs on through any hex digits after it: joined to "Chair", the C would be read as part
        // of \x11.
        std::string expected;
    } cases[] = {
        {"a long description is cut to 30",
         poleLine("Chair, white folding, with a padded seat", 12.5),
         "\x1f\x11"
         "Chair, white folding, with a p  "
         "   12.50"},
        {"a short one is padded", poleLine("Tent", -3),
         "\x1f\x11"
         "Tent                            "
         "   -3.00"},
        {"an extension too wide fills its field", poleLine("Tent", 100000),
         "\x1f\x11"
         "Tent                            "
         "********"},
        {"the widest extension that fits", poleLine("Tent", 99999.99),
         "\x1f\x11"
         "Tent                            "
         "99999.99"},
        {"totals of 12.5 and -3", poleTotals(12.5, -3),
         "\x1f\x11"
         "Order Total    12.50"
         "Balance        -3.00"},
        {"a total too wide", poleTotals(1000000, 0.004),
         "\x1f\x11"
         "Order Total*********"
         "Balance         0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes, c.expected);
        EXPECT_EQ(c.bytes.size(), 42u);
    }
}

// A STORE workstation whose display is named in its workstation record, with stand-ins for the
// print system's queues and the serial devices.
class PoleSenderTest : public test::OrderFixture {
protected:
    // The one blank record added to the workstation table is the record that workstation() fills
    // in later, so it must exist before a test calls that.
    void SetUp() override {
        OrderFixture::SetUp();
        company->createTable(data::WS::definition());
        g->workAreas()
            .use(company, data::WS::kTable, engine::UseMode::Shared, engine::Buffering::None, "ws")
            .appendBlank();
        g->gvStartMode = "STORE";
        g->gvUsePolePtr = true;
        outlets.installedQueues = [this] {
            ++listings;
            return std::vector<std::string>{"Office_Laser", "Counter_Pole_Display"};
        };
        // The attempt is logged before the refusal is returned, so sent also shows messages that
        // were turned down. An empty refusal means the message was taken.
        outlets.toQueue = [this](const std::string& queue, std::string_view bytes) {
            sent += "queue " + queue + " [" + std::string(bytes) + "]\n";
            return refusal;
        };
        outlets.toDevice = [this](const std::string& device, std::string_view bytes) {
            sent += "device " + device + " [" + std::string(bytes) + "]\n";
            return refusal;
        };
    }

    void workstation(const std::string& name, const std::string& port) {
        auto& ws = table("ws");
        ws.replace({{data::WS::poleptrnam, Value(name)}, {data::WS::poleptrpor, Value(port)}});
        ws.update();
    }

    // A file that was never written reads as an empty string, so comparing with "" also covers the
    // case where no error file exists.
    std::string errorFile() {
        std::ifstream file(shell::errorFilePath(*g));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    PoleOutlets outlets;
    int listings = 0;
    std::string sent;
    std::string refusal;
};

TEST_F(PoleSenderTest, SendsToTheQueueHoldingTheNameOrToThePortsDevice) {
    struct Case {
        const char* name;
        const char* mode;
        bool byName;
        const char *printer, *port;
        // The name needs to be just a part of the queue's name, in any case: "pole" finds
        // Counter_Pole_Display. COM2 becomes /dev/ttyS1, the device number being one lower than
        // the port's.
        std::string sent;
    } cases[] = {
        {"by name, any case", "STORE", true, "pole", "", "queue Counter_Pole_Display [x]\n"},
        {"by port", "STORE", false, "", "COM2", "device /dev/ttyS1 [x]\n"},
        {"outside STORE nothing", "RENT", false, "", "COM2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        g->gvStartMode = c.mode;
        g->gvUsePoleName = c.byName;
        workstation(c.printer, c.port);
        PoleSender(*g, outlets).send("x");
        EXPECT_EQ(sent, c.sent);
    }
    EXPECT_EQ(errorFile(), "");
}

// One sender makes all three sends, because what is tested is its memory of having failed. The
// missing printer is written to the error file; the two refusals after it are not, though both
// messages are still tried.
TEST_F(PoleSenderTest, OnlyTheRunsFirstFailureReachesTheErrorFile) {
    g->gvUsePoleName = true;
    workstation("SHELF DISPLAY", "");
    PoleSender sender(*g, outlets);
    sender.send("a");
    EXPECT_EQ(sent, "");
    // The new name takes effect on the same sender, so a name that was not found does not stop
    // later sends.
    workstation("POLE", "");
    refusal = "the queue is paused";
    sender.send("b");
    sender.send("c");
    const std::string errors = errorFile();
    EXPECT_NE(errors.find("no installed printer is named like \"SHELF DISPLAY\""),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("paused"), std::string::npos) << errors;
    EXPECT_EQ(sent, "queue Counter_Pole_Display [b]\nqueue Counter_Pole_Display [c]\n");
}

} // namespace
TEST_F(PoleSenderTest, ListsTheQueuesOnceForANameAndAgainAfterARefusal) {
    g->gvUsePoleName = true;
    workstation("POLE", "");
    PoleSender sender(*g, outlets);
    sender.send("a");
    sender.send("b");
    // The second send reuses the queue found by the first.
    EXPECT_EQ(listings, 1);
    refusal = "the queue is paused";
    sender.send("c");
    refusal.clear();
    sender.send("d");
    // The refused send of c still used the remembered queue; it is d that lists again, which
    // brings the count to 2.
    EXPECT_EQ(listings, 2);
    workstation("LASER", "");
    sender.send("e");
    // A changed name in the workstation record also makes the remembered queue useless, even
    // though the last send went through.
    EXPECT_EQ(listings, 3);
    EXPECT_EQ(sent, "queue Counter_Pole_Display [a]\nqueue Counter_Pole_Display [b]\n"
                    "queue Counter_Pole_Display [c]\nqueue Counter_Pole_Display [d]\n"
                    "queue Office_Laser [e]\n");
}

} // namespace zentu::orders
