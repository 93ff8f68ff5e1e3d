/*
 * Checks a service that answers line-based requests over a Unix socket, together with its client,
 * its limits and the private folder for the socket. The service has no thread of its own: the test
 * thread polls its descriptor and calls serviceOnce, while clients run in a second thread, by hand
 * in the same thread, or in a forked process. Lines that pass the service's own checks reach a
 * topic procedure, which records them and may give an answer. Quiet connections are timed by a
 * clock the test moves, so timeouts need no waiting. The last tests cover folder permissions and
 * the escaping that keeps an answer on one line.
 */
#include "platform/order_data_client.h"
#include "platform/order_data_service.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zentu::platform {
namespace {

using zentu::testing::TempFolder;

// A service whose topic "Order" knows two items and records every call as a line. It times
// quiet connections by the test's clock.
class ServiceTest : public ::testing::Test {
protected:
    // The clock is handed to the service and moved later by the tests, so it has to be declared
    // before the service: members are built in that order and destroyed in reverse.
    ServiceTest() : service("ZentuDDE", clock) {
        service.defineTopic("Order", [this](OrderDataService& s, const TopicCall& call) {
            // Gives lines such as "1 REQUEST ordernum", or "1 INITIATE" when the call has no item.
            calls += std::to_string(call.channel) + " " + call.action +
                     (call.item.empty() ? "" : " " + call.item) + "\n";
            if (call.action == "REQUEST" && call.item == "ordernum") {
                s.answer(call.channel, call.item, "0001234");
            } else if (call.action == "REQUEST" && call.item == "MEMO") {
                // A line feed, a backslash and a trailing blank are what a line protocol most
                // easily damages, so this answer has all three.
                s.answer(call.channel, call.item, "two\nlines \\ end ");
            }
            // True accepts the call. A request accepted without an answer, such as one for ORDER,
            // is reported to the client as no data.
            return true;
        });
        socket = folder.path() / "ZentuDDE.sock";
    }

    // Runs the service's loop until `done` says so. The bound only keeps a broken test from
    // hanging; nothing is timed.
    void serveUntil(const std::function<bool()>& done) {
        bool finished = false;
        // Asks done before each round, so nothing is served once the condition holds. A round
        // waits up to 10 ms, which bounds the loop at about 10 seconds of waiting.
        for (int round = 0; round < 1000 && !(finished = done()); ++round) {
            pollfd ready{service.fd(), POLLIN, 0};
            ::poll(&ready, 1, 10);
            service.serviceOnce();
        }
        ASSERT_TRUE(finished) << "the service loop did not finish";
    }

    // Runs `client` in a thread of its own while this thread serves. What the client throws
    // fails the test, with its message.
    void withClient(const std::function<void()>& client) {
        // Set by the client's thread and read by this one, hence atomic.
        std::atomic<bool> finished = false;
        std::thread thread([&] {
            try {
                client();
            } catch (const std::exception& failure) {
                // An exception that left the thread function would end the whole test program, so
                // it is turned into a test failure here.
                ADD_FAILURE() << "the client failed: " << failure.what();
            }
            // Reached after a failure too; otherwise the serving loop would run to its limit.
            finished = true;
        });
        serveUntil([&] { return finished.load(); });
        thread.join();
    }

    // A client of its own opens a conversation and asks for `item` once; its answer, or
    // "none" when there is no data.
    std::string askOnce(const std::string& item) {
        // Written in the client's thread and read after withClient has joined it, so it needs no
        // lock.
        std::string answer;
        withClient([&] {
            OrderDataClient client(socket);
            client.initiate("ZentuDDE", "Order");
            answer = client.request(item).value_or("none");
        });
        return answer;
    }

    // Serves one turn when the service's descriptor says there is work, as the application's
    // event loop does; false when it stays quiet that long.
    bool turnWhenReady(int milliseconds) {
        pollfd ready{service.fd(), POLLIN, 0};
        // A timeout gives 0 and an error -1; both count as quiet and leave the service untouched.
        if (::poll(&ready, 1, milliseconds) != 1) {
            return false;
        }
        service.serviceOnce();
        return true;
    }

    // Declared ahead of the service, which reads it when it times connections.
    Clock clock;
    TempFolder folder;
    OrderDataService service;
    std::filesystem::path socket;
    // Filled by the topic procedure, which runs in the thread that calls serviceOnce. Tests read
    // it in that same thread.
    std::string calls;
};

TEST_F(ServiceTest, AnswersAConversationLineByLine) {
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    // One connection walks through the protocol in order. It asks before opening, tries a wrong
    // topic and a wrong service, then opens with names in another case. After that it meets an
    // item with an escaped answer, one without data, malformed requests and an unknown action.
    const std::vector<std::pair<std::string, std::string>> conversation = {
        {"REQUEST ordernum", "ERROR no conversation"},
        {"INITIATE ZentuDDE Invoice", "ERROR no such service or topic"},
        {"INITIATE OtherDDE Order", "ERROR no such service or topic"},
        {"initiate zentudde ORDER", "OK"},
        {"INITIATE ZentuDDE Order", "ERROR conversation already open"},
        {"request ordernum", "DATA ordernum 0001234"},
        {"REQUEST MEMO", "DATA MEMO two\\nlines \\\\ end "},
        {"REQUEST ORDER", "NODATA ORDER"},
        {"REQUEST two words", "ERROR an item is one word"},
        {"REQUEST", "ERROR an item is one word"},
        {"POKE ordernum", "ERROR unknown action"},
        {"ADVISE ordernum", "OK"},
        {"UNADVISE ordernum", "OK"},
        {"TERMINATE", "OK"},
    };
    std::string transcript;
    std::string expected;
    withClient([&] {
        OrderDataClient client(socket);
        for (const auto& [sent, answer] : conversation) {
            transcript += sent + " -> " + client.exchange(sent) + "\n";
        }
    });
    for (const auto& [sent, answer] : conversation) {
        expected += sent + " -> " + answer + "\n";
    }
    EXPECT_EQ(transcript, expected);
    // Only lines that passed the service's own checks reach the topic. The requests before
    // opening, the malformed ones, POKE and the second INITIATE leave no trace here.
    EXPECT_EQ(calls, "1 INITIATE\n"
                     "1 REQUEST ordernum\n"
                     "1 REQUEST MEMO\n"
                     "1 REQUEST ORDER\n"
                     "1 ADVISE ordernum\n"
                     "1 UNADVISE ordernum\n"
                     "1 TERMINATE\n");
    // The client object is gone by now, and the service needs further turns to notice the closed
    // connection.
    serveUntil([&] { return service.connectionCount() == 0; });
}

TEST_F(ServiceTest, ClientUnescapesAnswersAndTellsNoDataApart) {
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    std::string seen;
    withClient([&] {
        OrderDataClient client(socket);
        client.initiate("ZentuDDE", "Order");
        // The client gives back the original text with a real line feed, while the missing item
        // comes as an empty optional, which prints as "none" and differs from an empty answer.
        seen += "[" + client.request("MEMO").value_or("none") + "]\n";
        seen += "[" + client.request("ORDER").value_or("none") + "]\n";
        client.terminate();
        // Once the conversation is terminated, a request is an error and not merely no data.
        EXPECT_THROW(client.request("MEMO"), OrderDataError);
    });
    EXPECT_EQ(seen, "[two\nlines \\ end ]\n[none]\n");
}

TEST_F(ServiceTest, ServesSeveralClientsOnTheirOwnChannels) {
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    std::string answers;
    withClient([&] {
        OrderDataClient first(socket);
        OrderDataClient second(socket);
        first.initiate("ZentuDDE", "Order");
        // The first client's open conversation must not count for the second one, because a
        // conversation belongs to its connection.
        answers += second.exchange("REQUEST ordernum") + "\n"; // second has not initiated
        second.initiate("ZentuDDE", "Order");
        answers += second.request("ordernum").value_or("none") + "\n";
        first.terminate();
        // Ending the first conversation leaves the second one and its channel number 2 as they
        // were.
        answers += second.request("ordernum").value_or("none") + "\n";
    });
    EXPECT_EQ(answers, "ERROR no conversation\n0001234\n0001234\n");
    EXPECT_EQ(calls, "1 INITIATE\n2 INITIATE\n2 REQUEST ordernum\n1 TERMINATE\n"
                     "2 REQUEST ordernum\n");
}

TEST_F(ServiceTest, ATopicThatRefusesLeavesTheConversationClosed) {
    // Defining the topic again replaces the fixture's procedure. This one turns down every call.
    service.defineTopic("Order", [this](OrderDataService&, const TopicCall& call) {
        calls += call.action + "\n";
        return false;
    });
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    std::string answers;
    withClient([&] {
        OrderDataClient client(socket);
        answers += client.exchange("INITIATE ZentuDDE Order") + "\n";
        answers += client.exchange("REQUEST ordernum") + "\n";
        // The client class reports a refused opening as an exception, where exchange returns the
        // plain error line.
        EXPECT_THROW(client.initiate("ZentuDDE", "Order"), OrderDataError);
    });
    EXPECT_EQ(answers, "ERROR refused\nERROR no conversation\n");
    // Two openings were asked and refused. The request between them was answered by the service
    // itself, as no conversation was open.
    EXPECT_EQ(calls, "INITIATE\nINITIATE\n");
}

TEST_F(ServiceTest, ClosesAConnectionWhoseLineNeverEnds) {
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    std::string answer;
    withClient([&] {
        OrderDataClient client(socket);
        // One character over the limit is enough. The service answers once and then closes, so the
        // next exchange on the same connection throws.
        answer = client.exchange(std::string(OrderDataService::kMaxLineLength + 1, 'A'));
        EXPECT_THROW(client.exchange("INITIATE ZentuDDE Order"), OrderDataError);
    });
    EXPECT_EQ(answer, "ERROR line too long");
    EXPECT_EQ(calls, "");
}

TEST_F(ServiceTest, AFailingTopicProcedureReachesTheCallerAfterTheClientIsTold) {
    service.defineTopic("Order", [](OrderDataService&, const TopicCall& call) -> bool {
        if (call.action == "REQUEST") {
            throw std::runtime_error("table gone");
        }
        return true;
    });
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    std::atomic<bool> finished = false;
    std::string answer;
    // withClient is not used here. The exception comes out of serviceOnce, and passing through
    // that helper it would destroy a thread that is still joinable, which ends the program.
    std::thread client([&] {
        OrderDataClient c(socket);
        c.initiate("ZentuDDE", "Order");
        answer = c.exchange("REQUEST ordernum");
        finished = true;
    });
    bool thrown = false;
    for (int round = 0; round < 1000 && !finished; ++round) {
        pollfd ready{service.fd(), POLLIN, 0};
        ::poll(&ready, 1, 10);
        // The exception is caught inside the loop so that serving goes on until the client has its
        // answer.
        try {
            service.serviceOnce();
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "table gone");
            thrown = true;
        }
    }
    client.join();
    EXPECT_TRUE(thrown);
    // Read after the join. The client learns that the request failed but not why; the text "table
    // gone" goes to the caller of serviceOnce.
    EXPECT_EQ(answer, "ERROR request failed");
}

// A client made by hand, that sends and reads only when the test says so and never waits.
class RawClient {
public:
    explicit RawClient(const std::filesystem::path& socket) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket.c_str());
        // Connects while the socket still blocks and switches to non-blocking afterwards, so that
        // a connection in progress does not have to be handled.
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            throw std::runtime_error("cannot connect to the service");
        }
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    }
    ~RawClient() { ::close(m_fd); }
    // The destructor closes the descriptor, so a copy would close it a second time.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // Sends as much of `bytes` as the socket takes now; how much that was.
    std::size_t sendSome(std::string_view bytes) {
        // MSG_NOSIGNAL makes a send to a closed connection return an error; without it SIGPIPE
        // could end the test program.
        const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // A full socket and an error both count as nothing sent.
        return sent > 0 ? static_cast<std::size_t>(sent) : 0;
    }
    // Adds whatever has arrived to `received`; false once the service has closed.
    bool readSome(std::string& received) {
        char buffer[65536];
        ssize_t got = 0;
        // Reads until nothing is left. At that point read gives -1 on a socket that is still open
        // and 0 after the other side has closed, and that 0 is what makes the result false.
        while ((got = ::read(m_fd, buffer, sizeof(buffer))) > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
        }
        return got != 0;
    }

private:
    int m_fd = -1;
};

// Lines as "count x line", one per run of equal lines.
std::string runsOfLines(std::string_view text) {
    // For example "OK\nA\nA\n" becomes "1 x OK" and "2 x A". Text after the last line feed is an
    // unfinished line and is not counted.
    std::string result;
    std::string_view last;
    std::size_t count = 0;
    const auto close = [&] {
        // Before the first line there is no run to write out, which a count of 0 tells.
        if (count > 0) {
            result += std::to_string(count) + " x " + std::string(last) + "\n";
        }
    };
    for (std::size_t at = 0, newline; (newline = text.find('\n', at)) != std::string_view::npos;
         at = newline + 1) {
        const std::string_view line = text.substr(at, newline - at);
        if (line != last) {
            close();
            last = line;
            count = 0;
        }
        ++count;
    }
    // The last run has no different line after it to end it, so it is written here.
    close();
    return result;
}

std::string repeated(std::string_view line, std::size_t times) {
    std::string result;
    result.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        result += line;
    }
    return result;
}

// What one connection may hold at most: a turn's reading with a line begun before it, and the
// unsent answers up to the cap with the one that passed it.
constexpr std::size_t kMostHeld = OrderDataService::kReadPerTurn +
                                  OrderDataService::kMaxUnsentAnswers +
                                  2 * OrderDataService::kMaxLineLength;

TEST_F(ServiceTest, AFloodingClientAndIdleOnesLeaveAnotherClientServed) {
    clock.set(engine::Date::fromYmd(2026, 6, 1), 9, 0, 0);
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    // Every place taken by clients that connect and say nothing.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (std::size_t i = 0; i < OrderDataService::kMaxConnections; ++i) {
        idle.push_back(std::make_unique<RawClient>(socket));
        // Waiting for each client to be counted means that none is still queued when the next
        // connects, and that the places are full when the loop ends.
        serveUntil([&] { return service.connectionCount() == i + 1; });
    }

    // Ten seconds later a client asks without end and never reads an answer.
    clock.advance(10);
    RawClient flood(socket);
    const std::string opening = "INITIATE ZentuDDE Order\n";
    ASSERT_EQ(flood.sendSome(opening), opening.size());
    const std::string requests = repeated("REQUEST ordernum\n", 4096);
    constexpr std::size_t kFlood = 8 * 1024 * 1024;
    std::size_t sent = 0;
    std::size_t mostHeld = 0;
    for (int quietTurns = 0; sent < kFlood && quietTurns < 20;) {
        // A request line is 17 bytes long, and a send may stop in the middle of one. After 20
        // bytes the next send starts at offset 3, so the stream stays a sequence of whole
        // requests.
        const std::size_t now = flood.sendSome(std::string_view(requests).substr(sent % 17));
        sent += now;
        // Twenty turns in a row without a byte accepted mean that the service has stopped reading
        // and the socket buffers are full. That ends the loop well before the 8 MiB.
        quietTurns = now > 0 ? 0 : quietTurns + 1;
        turnWhenReady(10);
        // The peak is taken after each turn, since a look at the end alone could miss a larger
        // amount held in between.
        mostHeld = std::max(mostHeld, service.bufferedBytes());
    }
    EXPECT_LT(sent, kFlood) << "the service kept reading a client that takes no answers";
    EXPECT_LE(mostHeld, kMostHeld);

    // Another client is still answered while the flood waits.
    EXPECT_EQ(askOnce("ordernum"), "0001234");
    EXPECT_LE(service.bufferedBytes(), kMostHeld);

    // A minute after they came the idle clients are closed; the stuck flood a minute after
    // its last byte moved.
    std::string seen;
    // The idle clients came at 09:00:00, and with the 10 seconds from before this makes 59. The
    // flood has been quiet for 49.
    clock.advance(49);
    // Called directly, without waiting for the descriptor, because moving the test's clock makes
    // nothing ready to read.
    service.serviceOnce();
    seen += "after 59 s: " + std::to_string(service.connectionCount()) + "\n";
    clock.advance(1);
    service.serviceOnce();
    seen += "after 60 s: " + std::to_string(service.connectionCount()) + "\n";
    clock.advance(10);
    service.serviceOnce();
    seen += "after 70 s: " + std::to_string(service.connectionCount()) + "\n";
    // The two the newcomers replaced went earlier.
    EXPECT_EQ(seen, "after 59 s: 31\nafter 60 s: 1\nafter 70 s: 0\n");
    std::string ignored;
    EXPECT_FALSE(idle.back()->readSome(ignored)) << "an idle client was not told of the close";
}

TEST_F(ServiceTest, AClientThatReadsAgainGetsEveryAnswerInOrder) {
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    constexpr std::size_t kRequests = 20000;
    const std::string request = "REQUEST ordernum\n";
    // The opening and the requests form one stream, which is sent in whatever pieces the socket
    // takes. The count of bytes sent marks where to go on.
    const std::string asked = "INITIATE ZentuDDE Order\n" + repeated(request, kRequests);
    RawClient client(socket);

    // It asks and does not read: each turn answers one share of its requests, and the
    // service holds no more than one connection's worth.
    std::size_t sent = 0;
    std::size_t mostHeld = 0;
    std::size_t mostPerTurn = 0;
    for (int quietTurns = 0; sent < asked.size() && quietTurns < 5;) {
        const std::size_t now = client.sendSome(std::string_view(asked).substr(sent));
        sent += now;
        // The topic procedure writes one line for each call, so the growth in lines during a turn
        // is the number of requests that turn answered.
        const std::size_t before = std::count(calls.begin(), calls.end(), '\n');
        const bool served = turnWhenReady(100);
        mostPerTurn = std::max<std::size_t>(mostPerTurn,
                                            std::count(calls.begin(), calls.end(), '\n') - before);
        // A turn counts as quiet when nothing was sent and nothing served. Five of them in a row
        // mean that both sides wait for the client to read.
        quietTurns = now > 0 || served ? 0 : quietTurns + 1;
        mostHeld = std::max(mostHeld, service.bufferedBytes());
    }
    EXPECT_GT(mostPerTurn, 0u);
    // The bytes read in a turn divided by the 17 of a request give the whole requests. One more
    // may be completed by a line that began in an earlier turn.
    EXPECT_LE(mostPerTurn, OrderDataService::kReadPerTurn / request.size() + 1)
        << "one turn answered more than its share";
    EXPECT_LE(mostHeld, kMostHeld);

    // It reads again: the service goes on where it stopped, driven by its descriptor alone.
    std::string received;
    // One answer for each request, and the OK for the opening.
    const std::size_t wanted = kRequests + 1;
    while (std::count(received.begin(), received.end(), '\n') < static_cast<long>(wanted)) {
        ASSERT_TRUE(client.readSome(received));
        // Requests that did not fit earlier are sent on as room appears, since the first loop may
        // have stopped before the end of the stream.
        sent += client.sendSome(std::string_view(asked).substr(sent));
        const std::size_t lines = std::count(received.begin(), received.end(), '\n');
        // Work that was put off must make the descriptor ready again. If it stays quiet for a
        // second while answers are missing, the application's event loop would never come back to
        // them.
        if (lines < wanted && !turnWhenReady(1000)) {
            FAIL() << "the service stopped with " << lines << " of " << wanted << " answers";
        }
    }
    // Equal lines are folded into runs, so a lost, damaged or misplaced answer shows as a
    // different count or an extra run.
    EXPECT_EQ(runsOfLines(received), "1 x OK\n20000 x DATA ordernum 0001234\n");
}

TEST_F(ServiceTest, SocketIsTheOwnersAloneAndGoesWithTheService) {
    {
        OrderDataService own("ZentuDDE");
        ASSERT_EQ(own.listen(socket), OrderDataService::ListenResult::Listening);
        struct stat info {};
        // lstat looks at the name itself, so a link to a socket would not pass as one.
        ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // A second copy finds the name served and leaves it alone.
        OrderDataService second("ZentuDDE");
        EXPECT_EQ(second.listen(socket), OrderDataService::ListenResult::AlreadyServed);
        EXPECT_FALSE(second.listening());
    }
    // Both services ended with the block above, and the socket's name must be gone with the one
    // that was listening.
    EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST_F(ServiceTest, ReplacesTheSocketOfAProgramThatDied) {
    // A bound socket that nobody listens on any more, as a killed program leaves it.
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    // Bound but never set to listen: closing the descriptor leaves the name in the folder, and
    // connecting to it is refused.
    ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(dead);

    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    // Listening alone would not show that the new socket is reachable under the old name, so a
    // client asks through it.
    EXPECT_EQ(askOnce("ordernum"), "0001234");
}

TEST_F(ServiceTest, RefusesAPathTakenByAnotherFile) {
    std::ofstream(socket) << "not a socket";
    EXPECT_THROW(service.listen(socket), OrderDataError);
    // The ordinary file must still be there; only a dead socket may be replaced.
    EXPECT_TRUE(std::filesystem::is_regular_file(socket));
}

// What a process of user nobody saw when it tried the service.
std::string describeChild(int status) {
    if (!WIFEXITED(status)) {
        return "child crashed";
    }
    // The codes are the ones the child in askAsNobody passes to _exit, so the two places have to
    // change together. Its code 50, for a failed change of user, falls to the default.
    switch (WEXITSTATUS(status)) {
    case 10:
        return "connect refused: permission denied";
    case 11:
        return "connect refused: other reason";
    case 20:
        return "connected, closed unanswered";
    case 30:
        return "connected, answered";
    case 40:
        return "connected, no answer at all";
    default:
        return "child failed to become nobody";
    }
}

class OtherUserTest : public ServiceTest {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            // Skipping in SetUp keeps the test body from running, so the tests need no check of
            // their own.
            GTEST_SKIP() << "running a process as another user needs root";
        }
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            GTEST_SKIP() << "this host has no user nobody";
        }
        // Looked up before the fork, because getpwnam is not among the calls allowed in the child.
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
    }

    // Forks a process that becomes nobody and asks the service; serves until it ends and
    // returns what it saw. Only async-signal-safe calls run in the child.
    std::string askAsNobody() {
        // Copied to a string before the fork, so the child does not have to allocate memory for
        // it.
        const std::string path = socket.string();
        const pid_t child = ::fork();
        // The child leaves through _exit on every path, which skips the exit handlers and stream
        // flushing that belong to the parent.
        if (child == 0) {
            // The order matters: groups and group id have to be changed while the process is still
            // root, because setuid gives up the right to do so.
            if (::setgroups(0, nullptr) != 0 || ::setgid(m_gid) != 0 || ::setuid(m_uid) != 0) {
                ::_exit(50);
            }
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
                ::_exit(errno == EACCES ? 10 : 11);
            }
            const char line[] = "INITIATE ZentuDDE Order\n";
            // The length leaves out the NUL that ends the literal.
            if (::send(fd, line, sizeof(line) - 1, MSG_NOSIGNAL) < 0) {
                ::_exit(20); // already closed by the service
            }
            pollfd ready{fd, POLLIN, 0};
            // poll also wakes when the other side closes. The read below then gives 0 bytes, which
            // counts as closed unanswered, and a wait of 10 seconds without either counts as no
            // answer.
            if (::poll(&ready, 1, 10000) <= 0) {
                ::_exit(40);
            }
            char answer[64];
            ::_exit(::read(fd, answer, sizeof(answer)) > 0 ? 30 : 20);
        }
        int status = 0;
        // With WNOHANG waitpid returns 0 while the child still runs, so the parent keeps serving.
        // Once the child has ended it returns the child's id and fills in the status.
        serveUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
        return describeChild(status);
    }

    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

TEST_F(OtherUserTest, AnotherUsersProcessCannotReachThePrivateSocket) {
    Environment environment;
    // Without the user's runtime folder the socket goes into a folder under TMPDIR. That folder is
    // closed to others, so nobody is stopped there even though the temporary folder around it is
    // open.
    environment.set("XDG_RUNTIME_DIR", "");
    environment.set("TMPDIR", folder.path().string());
    ::chmod(folder.path().c_str(), 0755); // the temporary folder itself is open to all
    socket = serviceSocketPath(environment, "ZentuDDE");
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);

    EXPECT_EQ(askAsNobody(), "connect refused: permission denied");
    EXPECT_EQ(calls, "");
}

TEST_F(OtherUserTest, ThePeerCheckClosesAnotherUserUnheardWhenPermissionsLetItIn) {
    ::chmod(folder.path().c_str(), 0755);
    // This socket lies directly in the opened folder and gets wide permissions below, so the file
    // system lets nobody connect. What remains is the service's own check of who is calling.
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    ::chmod(socket.c_str(), 0666); // as a careless file system or administrator might

    EXPECT_EQ(askAsNobody(), "connected, closed unanswered");
    // The line that nobody sent was not passed to the topic, not even as a refused opening.
    EXPECT_EQ(calls, "");
    EXPECT_EQ(service.connectionCount(), 0u);
}

// The private runtime folder.
class RuntimeFolderTest : public ::testing::Test {
protected:
    // Points TMPDIR into the test's folder and works out the fallback's name from the effective
    // user id, as the code under test is expected to do.
    RuntimeFolderTest() {
        environment.set("TMPDIR", (folder.path() / "tmp").string());
        std::filesystem::create_directories(folder.path() / "tmp");
        fallback = folder.path() / "tmp" / ("zentu-runtime-" + std::to_string(::geteuid()));
    }

    static std::string modeOf(const std::filesystem::path& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return "missing";
        }
        char text[8];
        // Keeps the permission bits alone and prints them as three octal digits, so 0700 reads
        // "700".
        std::snprintf(text, sizeof(text), "%03o", info.st_mode & 0777);
        return text;
    }

    TempFolder folder;
    Environment environment;
    std::filesystem::path fallback;
};

TEST_F(RuntimeFolderTest, TakesTheUsersRuntimeFolderOnlyWhenItIsPrivate) {
    const std::filesystem::path runtime = folder.make("run");
    struct Case {
        const char* name;
        mode_t mode;
        const char* modeText;
        bool taken;
    };
    const Case cases[] = {
        {"private", 0700, "700", true},
        {"open to the group", 0750, "750", false},
        {"open to all", 0777, "777", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(runtime.c_str(), c.mode);
        // One folder is reused with a new mode for each case. Access for the group is already
        // enough to have it passed over in favour of the fallback.
        environment.set("XDG_RUNTIME_DIR", runtime.string());
        EXPECT_EQ(privateRuntimeFolder(environment), c.taken ? runtime : fallback);
        // The user's folder is judged but not repaired, so its mode must be the one set above.
        EXPECT_EQ(modeOf(runtime), c.modeText); // not ours to change
    }
}

TEST_F(RuntimeFolderTest, MakesOrClosesItsOwnFolder) {
    environment.set("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(privateRuntimeFolder(environment), fallback);
    EXPECT_EQ(modeOf(fallback), "700");

    ::chmod(fallback.c_str(), 0777);
    // Asked again, it keeps its own folder and takes the added permissions away, which the mode
    // check below confirms.
    EXPECT_EQ(privateRuntimeFolder(environment), fallback);
    EXPECT_EQ(modeOf(fallback), "700");

    EXPECT_EQ(serviceSocketPath(environment, "ZentuDDE"), fallback / "ZentuDDE.sock");
}

TEST_F(RuntimeFolderTest, RefusesALinkPlantedInItsPlace) {
    environment.set("XDG_RUNTIME_DIR", "");
    const std::filesystem::path elsewhere = folder.make("elsewhere");
    // The link bears the very name the fallback folder would have. Following it would put the
    // socket in a folder chosen by someone else, so the call throws.
    std::filesystem::create_directory_symlink(elsewhere, fallback);
    EXPECT_THROW(privateRuntimeFolder(environment), OrderDataError);
}

TEST(AnswerEscapeTest, KeepsEveryAnswerOnOneLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string escaped;
    };
    // The literals are escaped once more for C++: "a\\nb" is the four characters a, backslash, n
    // and b. Doubling a backslash in the data keeps a backslash followed by n apart from a line
    // feed.
    const Case cases[] = {
        {"plain", "0001234", "0001234"},
        {"blanks kept", "  /  /  ", "  /  /  "},
        {"line feed", "a\nb", "a\\nb"},
        {"carriage return", "a\r\nb", "a\\r\\nb"},
        {"backslash", "C:\\data\\", "C:\\\\data\\\\"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapeAnswer(c.text), c.escaped);
        // Unescaping must give back the exact text, so nothing is lost on the way to the client.
        EXPECT_EQ(unescapeAnswer(c.escaped), c.text);
    }
}

} // namespace
} // namespace zentu::platform
