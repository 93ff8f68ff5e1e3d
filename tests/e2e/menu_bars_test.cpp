// Every bar of the main menu, in each start mode and edition, runs a procedure the program as
// main() composes it has registered: a bar left without one would be left out of the menu.
#include "counter.h"

#include "shell/main_menu.h"
#include "shell/procedure_registry.h"
#include "support/every_bar_inputs.h"

#include <set>

namespace zentu::e2e {
namespace {

using MenuBars = AtTheCounter;

TEST_F(MenuBars, EveryBarOfEveryModeRunsAProcedure) {
    start([](Counter& c) { logIn(c, "0"); });
    const shell::ProcedureRegistry& procedures = m_program->application().procedures();
    std::set<std::string> missing;
    for (const char* mode : {"RENT", "STORE", "SERVICE"}) {
        for (bool clientEdition : {false, true}) {
            const shell::MainMenuInputs in = test::everyBarShown(mode, clientEdition);
            for (const std::string& line : shell::barsWithoutProcedure(shell::KytOEM1(in), procedures)) {
                missing.insert(line);
            }
        }
    }
    std::string listed;
    for (const std::string& line : missing) {
        listed += line + "\n";
    }
    EXPECT_EQ(listed, "");
}

} // namespace
} // namespace zentu::e2e
