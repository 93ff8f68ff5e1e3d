// Start-up of an installation as its first user meets it: logged in with the initial password,
// the day confirmed, no main menu shown. For tests and benchmarks that work on the
// demonstration installation as the running program opens it.
#pragma once

#include "orders/number_claims.h"
#include "shell/daily_setup.h"
#include "shell/login.h"
#include "shell/procedure_registry.h"
#include "shell/startup.h"
#include "shell/startup_services.h"

namespace zentu::testing {

// Fills `startup` (which must outlive the run, with `g` and `procedures`) and runs start-up.
inline void startAsFirstUser(shell::Globals& g, shell::ProcedureRegistry& procedures,
                             shell::StartupServices& startup) {
    startup.procedures = &procedures;
    startup.OrderFileOK = orders::OrderFileOK;
    startup.AcctFileOK = orders::AcctFileOK;
    startup.runLogin = [&g] {
        shell::Login login(g);
        login.open();
        login.passwordLeft("KB7");
        login.okay();
    };
    startup.runDailySetup = [&g] {
        shell::DailySetup setup(g);
        setup.open();
        setup.okay();
        return setup.outcome();
    };
    startup.showMainMenu = [](const shell::MainMenu&) {};
    shell::runStartup(g, startup);
}

} // namespace zentu::testing
