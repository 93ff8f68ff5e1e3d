#include "printing_fixture.h"

#include "printing/windows_down.h"

namespace zentu::printing::test {
namespace {

// A window stand-in that records its release and leaves the registry.
class StandInWindow : public ui::ProgramWindow {
public:
    StandInWindow(std::string name, ui::WindowRegistry& registry, std::vector<std::string>& log)
        : m_name(std::move(name)), m_registry(registry), m_log(log) {
        m_registry.add(m_name, *this);
    }
    void show() override {}
    void hide() override {}
    void activate() override {}
    void refresh() override {}
    void move(ui::WindowPosition) override {}
    ui::WindowPosition position() const override { return {}; }
    bool isShown() const override { return true; }
    void focusControl(std::string_view) override {}
    void setIcon(const std::string&) override {}
    void release() override {
        m_log.push_back("release " + m_name);
        m_registry.remove(m_name, *this);
    }

private:
    std::string m_name;
    // Held by reference: the fixture declares registry and log before windows, so both are still
    // alive when the windows are destroyed.
    ui::WindowRegistry& m_registry;
    std::vector<std::string>& m_log;
};

class WindowsDown : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        for (const char* name :
             {"KytItmFm", "AcctFrm", "ShipFrm", "KytOrdFm", "NaltoFrm", "CustVu"}) {
            // NaltoFrm and CustVu are registered too, so a test can tell a window left open from
            // one that was not there to begin with.
            windows.push_back(std::make_unique<StandInWindow>(name, registry, log));
        }
        procedures.add("MkLkVars", [this] { log.push_back("MkLkVars"); });
        services.windows = &registry;
        services.procedures = &procedures;
        services.openWorkingSet = [this](shell::Globals& g) {
            log.push_back("OpenDBFs with " + std::to_string(openTables(g)) + " tables open");
        };
        services.shoForms = [this] { log.push_back("ShoForms"); };
        // Two entries go in, the first blank; the print set callback reports a size of 1, so the
        // list has been cut down before that point.
        g->altpricesources = {{}, {"JD", "JDPRICES", "jdprices"}};
    }
    static int openTables(shell::Globals& g) {
        int open = 0;
        g.workAreas().forEach([&open](const OpenTable&) { ++open; });
        return open;
    }
    std::string run(const std::function<void()>& print) {
        log.clear();
        withWindowsDown(
            *g, services,
            [this] {
                // Counting here, and not after the return, catches a table that is still open at
                // the moment the print set opens.
                log.push_back("print set with " + std::to_string(openTables(*g)) +
                              " tables open, " + std::to_string(g->altpricesources.size()) +
                              " price entry");
            },
            print);
        std::string out;
        for (const std::string& line : log) {
            out += line + "\n";
        }
        return out;
    }

    ui::WindowRegistry registry;
    shell::ProcedureRegistry procedures;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<StandInWindow>> windows;
    WindowsDownServices services;
};

TEST_F(WindowsDown, TheOrderWindowsAndTablesGoDownAndComeBackAfterThePrint) {
    EXPECT_EQ(run([this] { log.push_back("print"); }),
              "release KytItmFm\nrelease AcctFrm\nrelease ShipFrm\nrelease KytOrdFm\n"
              "print set with 0 tables open, 1 price entry\nprint\n"
              "OpenDBFs with 0 tables open\nMkLkVars\nShoForms\n");
    EXPECT_TRUE(registry.isOpen("NaltoFrm"));
    EXPECT_TRUE(registry.isOpen("CustVu"));
}

TEST_F(WindowsDown, TheClientEditionReleasesItsEventWindowInstead) {
    // With this flag on, NaltoFrm goes while ShipFrm and KytOrdFm stay. The print callback is
    // empty, so no print line appears before OpenDBFs.
    g->gvNaltoAcct = true;
    EXPECT_EQ(run([] {}), "release KytItmFm\nrelease AcctFrm\nrelease NaltoFrm\n"
                          "print set with 0 tables open, 1 price entry\n"
                          "OpenDBFs with 0 tables open\nMkLkVars\nShoForms\n");
}

TEST_F(WindowsDown, AFailedPrintStillBringsTheWorkingSetBack) {
    log.clear();
    EXPECT_THROW(withWindowsDown(
                     *g, services, [] {}, [] { throw engine::GeneralFailure("printer gone"); }),
                 engine::GeneralFailure);
    // ShoForms is the last step of a normal run, so finding it at the end after a throw means the
    // restore reached its last step before the exception came out.
    EXPECT_EQ(log.back(), "ShoForms");
}

} // namespace
} // namespace zentu::printing::test
