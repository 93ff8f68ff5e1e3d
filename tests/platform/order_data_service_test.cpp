#include "platform/order_data_client.h"
#include "platform/order_data_service.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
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

namespace zentu::platform {
namespace {

using zentu::testing::TempFolder;

// A service whose topic "Order" knows two items and records every call as a line.
class ServiceTest : public ::testing::Test {
protected:
    ServiceTest() : service("ZentuDDE") {
        service.defineTopic("Order", [this](OrderDataService& s, const TopicCall& call) {
            calls += std::to_string(call.channel) + " " + call.action +
                     (call.item.empty() ? "" : " " + call.item) + "\n";
            if (call.action == "REQUEST" && call.item == "ordernum") {
                s.answer(call.channel, call.item, "0001234");
            } else if (call.action == "REQUEST" && call.item == "MEMO") {
                s.answer(call.channel, call.item, "two\nlines \\ end ");
            }
            return true;
        });
        socket = folder.path() / "ZentuDDE.sock";
    }

    // Runs the service's loop until `done` says so. The bound only keeps a broken test from
    // hanging; nothing is timed.
    void serveUntil(const std::function<bool()>& done) {
        bool finished = false;
        for (int round = 0; round < 1000 && !(finished = done()); ++round) {
            pollfd ready{service.fd(), POLLIN, 0};
            ::poll(&ready, 1, 10);
            service.serviceOnce();
        }
        ASSERT_TRUE(finished) << "the service loop did not finish";
    }

    // Runs `client` in a thread of its own while this thread serves.
    void withClient(const std::function<void()>& client) {
        std::atomic<bool> finished = false;
        std::thread thread([&] {
            client();
            finished = true;
        });
        serveUntil([&] { return finished.load(); });
        thread.join();
    }

    TempFolder folder;
    OrderDataService service;
    std::filesystem::path socket;
    std::string calls;
};

TEST_F(ServiceTest, AnswersAConversationLineByLine) {
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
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
    EXPECT_EQ(calls, "1 INITIATE\n"
                     "1 REQUEST ordernum\n"
                     "1 REQUEST MEMO\n"
                     "1 REQUEST ORDER\n"
                     "1 ADVISE ordernum\n"
                     "1 UNADVISE ordernum\n"
                     "1 TERMINATE\n");
    serveUntil([&] { return service.connectionCount() == 0; });
}

TEST_F(ServiceTest, ClientUnescapesAnswersAndTellsNoDataApart) {
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    std::string seen;
    withClient([&] {
        OrderDataClient client(socket);
        client.initiate("ZentuDDE", "Order");
        seen += "[" + client.request("MEMO").value_or("none") + "]\n";
        seen += "[" + client.request("ORDER").value_or("none") + "]\n";
        client.terminate();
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
        answers += second.exchange("REQUEST ordernum") + "\n"; // second has not initiated
        second.initiate("ZentuDDE", "Order");
        answers += second.request("ordernum").value_or("none") + "\n";
        first.terminate();
        answers += second.request("ordernum").value_or("none") + "\n";
    });
    EXPECT_EQ(answers, "ERROR no conversation\n0001234\n0001234\n");
    EXPECT_EQ(calls, "1 INITIATE\n2 INITIATE\n2 REQUEST ordernum\n1 TERMINATE\n"
                     "2 REQUEST ordernum\n");
}

TEST_F(ServiceTest, ATopicThatRefusesLeavesTheConversationClosed) {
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
        EXPECT_THROW(client.initiate("ZentuDDE", "Order"), OrderDataError);
    });
    EXPECT_EQ(answers, "ERROR refused\nERROR no conversation\n");
    EXPECT_EQ(calls, "INITIATE\nINITIATE\n");
}

TEST_F(ServiceTest, ClosesAConnectionWhoseLineNeverEnds) {
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    std::string answer;
    withClient([&] {
        OrderDataClient client(socket);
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
        try {
            service.serviceOnce();
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "table gone");
            thrown = true;
        }
    }
    client.join();
    EXPECT_TRUE(thrown);
    EXPECT_EQ(answer, "ERROR request failed");
}

TEST_F(ServiceTest, SocketIsTheOwnersAloneAndGoesWithTheService) {
    {
        OrderDataService own("ZentuDDE");
        ASSERT_EQ(own.listen(socket), OrderDataService::ListenResult::Listening);
        struct stat info {};
        ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // A second copy finds the name served and leaves it alone.
        OrderDataService second("ZentuDDE");
        EXPECT_EQ(second.listen(socket), OrderDataService::ListenResult::AlreadyServed);
        EXPECT_FALSE(second.listening());
    }
    EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST_F(ServiceTest, ReplacesTheSocketOfAProgramThatDied) {
    // A bound socket that nobody listens on any more, as a killed program leaves it.
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(dead);

    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    std::string answer;
    withClient([&] {
        OrderDataClient client(socket);
        client.initiate("ZentuDDE", "Order");
        answer = client.request("ordernum").value_or("none");
    });
    EXPECT_EQ(answer, "0001234");
}

TEST_F(ServiceTest, RefusesAPathTakenByAnotherFile) {
    std::ofstream(socket) << "not a socket";
    EXPECT_THROW(service.listen(socket), OrderDataError);
    EXPECT_TRUE(std::filesystem::is_regular_file(socket));
}

// What a process of user nobody saw when it tried the service.
std::string describeChild(int status) {
    if (!WIFEXITED(status)) {
        return "child crashed";
    }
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
            GTEST_SKIP() << "running a process as another user needs root";
        }
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            GTEST_SKIP() << "this host has no user nobody";
        }
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
    }

    // Forks a process that becomes nobody and asks the service; serves until it ends and
    // returns what it saw. Only async-signal-safe calls run in the child.
    std::string askAsNobody() {
        const std::string path = socket.string();
        const pid_t child = ::fork();
        if (child == 0) {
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
            if (::send(fd, line, sizeof(line) - 1, MSG_NOSIGNAL) < 0) {
                ::_exit(20); // already closed by the service
            }
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0) {
                ::_exit(40);
            }
            char answer[64];
            ::_exit(::read(fd, answer, sizeof(answer)) > 0 ? 30 : 20);
        }
        int status = 0;
        serveUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
        return describeChild(status);
    }

    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

TEST_F(OtherUserTest, AnotherUsersProcessCannotReachThePrivateSocket) {
    Environment environment;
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
    ASSERT_EQ(service.listen(socket), OrderDataService::ListenResult::Listening);
    ::chmod(socket.c_str(), 0666); // as a careless file system or administrator might

    EXPECT_EQ(askAsNobody(), "connected, closed unanswered");
    EXPECT_EQ(calls, "");
    EXPECT_EQ(service.connectionCount(), 0u);
}

// The private runtime folder.
class RuntimeFolderTest : public ::testing::Test {
protected:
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
        environment.set("XDG_RUNTIME_DIR", runtime.string());
        EXPECT_EQ(privateRuntimeFolder(environment), c.taken ? runtime : fallback);
        EXPECT_EQ(modeOf(runtime), c.modeText); // not ours to change
    }
}

TEST_F(RuntimeFolderTest, MakesOrClosesItsOwnFolder) {
    environment.set("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(privateRuntimeFolder(environment), fallback);
    EXPECT_EQ(modeOf(fallback), "700");

    ::chmod(fallback.c_str(), 0777);
    EXPECT_EQ(privateRuntimeFolder(environment), fallback);
    EXPECT_EQ(modeOf(fallback), "700");

    EXPECT_EQ(serviceSocketPath(environment, "ZentuDDE"), fallback / "ZentuDDE.sock");
}

TEST_F(RuntimeFolderTest, RefusesALinkPlantedInItsPlace) {
    environment.set("XDG_RUNTIME_DIR", "");
    const std::filesystem::path elsewhere = folder.make("elsewhere");
    std::filesystem::create_directory_symlink(elsewhere, fallback);
    EXPECT_THROW(privateRuntimeFolder(environment), OrderDataError);
}

TEST(AnswerEscapeTest, KeepsEveryAnswerOnOneLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string escaped;
    };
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
        EXPECT_EQ(unescapeAnswer(c.escaped), c.text);
    }
}

} // namespace
} // namespace zentu::platform
