/*
 * Joins the window, the globals and the shell's procedures into one running program. The
 * constructor only connects them: it fills the procedure registry and the two service structures
 * with callbacks that reach back into its members. start() then shows the window and hands those
 * services to start-up, so whatever start-up needs must be filled in before it. Failures inside
 * window actions go through the handler set here, while start() catches its own because it runs
 * outside the action wrapper.
 */
#include "shell/widgets/application.h"

#include "shell/index_rebuild.h"
#include "shell/shutdown.h"

#include "shell/dde_server.h"
#include "shell/error_handler.h"
#include "shell/startup.h"
#include "shell/widgets/daily_setup_dialog.h"
#include "shell/widgets/login_dialog.h"

#include <QCoreApplication>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>

#include <filesystem>
#include <iostream>

namespace zentu::shell {

// The initializers follow the order of declaration, and several take a reference or pointer to a
// member made before them: the dialogs need the window, the globals need the dialogs, the menu bar
// needs the registry. Moving a declaration in the class can break this.
Application::Application(std::filesystem::path startIn)
    : m_window(m_toolkit), m_dialogs(&m_window),
      m_globals(std::make_unique<Globals>(m_dialogs, platform::Environment(), std::move(startIn))),
      m_host(m_window, m_toolkit), m_menuWindows(m_toolkit.windows),
      m_layout(*m_globals, m_toolkit.windows),
      m_menuBar(*m_window.menuBar(), m_procedures, m_toolkit.actions) {
    Globals& g = *m_globals;
    g.setHost(&m_host);

    // Every failure of a window action is told, logged and offered as the error handler says.
    m_toolkit.actions.setFailureHandler([&g](std::exception_ptr failure) {
        using After = ui::ActionWrapper::AfterFailure;
        try {
            return actionFailed(g, failure) == FailureOutcome::Retry ? After::RunAgain
                                                                     : After::Done;
        } catch (const ProgramEnd& end) {
            // exit() only asks the event loop to leave and then returns, so control goes on to
            // Done below and the failed action is not run again.
            QCoreApplication::exit(end.exitCode);
        }
        return After::Done;
    });
    m_window.setCloseRequestHandler([&g] {
        // The hook is looked up at each close request, so it may be set after this constructor has
        // run. While it is empty, nothing is called.
        if (g.closeRequestHandler) {
            g.closeRequestHandler(g);
        }
    });

    ui::Toolkit* toolkit = &m_toolkit;
    ui::MainWindow* window = &m_window;
    // These callbacks keep pointers and references to members for as long as the registry lives.
    // That works because an Application cannot be copied, so its members stay where they are.
    registerMenuProcedures(m_procedures, {g, m_menuWindows, [&g, toolkit, window] {
                                              LoginDialog::run(g, *toolkit, window);
                                          }});
    registerWindowLayoutProcedures(m_procedures, m_layout);
    registerIndexProcedures(m_procedures, g);
    m_procedures.add("TestandEnd", [&g] { TestandEnd(g); });
    m_switch.windows = &m_toolkit.windows;
    m_switch.showMainMenu = [this](const MainMenu& menu) { m_menuBar.show(menu); };
    m_switch.setCaption = [window](const std::string& caption) {
        window->setWindowTitle(QString::fromStdString(caption));
    };
    m_switch.askPassword = [window]() -> std::optional<std::string> {
        bool ok = false;
        const QString typed = QInputDialog::getText(window, "Password", "Enter your user password:",
                                                    QLineEdit::Password, {}, &ok);
        // Cancel gives nullopt, while OK with nothing typed gives an empty password, so the caller
        // can tell the two apart.
        if (!ok) {
            return std::nullopt;
        }
        return typed.toStdString();
    };
    m_procedures.add("PickLoc", [this, &g] {
        // PickLoc works on copies of the menu and of the services. The pointer to the local menu
        // is set only in the copy, so m_switch is not left pointing at a variable that ends with
        // this call.
        MainMenu current = m_menuBar.menu();
        SwitchServices services = m_switch;
        services.menu = &current;
        PickLoc(g, services);
    });
    m_procedures.add("StartDDE", [this, &g] {
        // The service stays local until it is listening. On both early returns it is destroyed
        // here and m_orderData keeps what it had.
        auto service = std::make_unique<platform::OrderDataService>(std::string(kDdeService));
        try {
            if (StartDDE(g, *service) != platform::OrderDataService::ListenResult::Listening) {
                return; // another copy of the program answers for this user
            }
        } catch (const platform::OrderDataError& refused) {
            std::cerr << "The order data service cannot start: " << refused.what() << "\n";
            return;
        }
        m_orderData = std::move(service);
        m_orderDataNotifier =
            std::make_unique<QSocketNotifier>(m_orderData->fd(), QSocketNotifier::Read);
        // Each time the descriptor becomes readable the service gets one turn, inside the action
        // wrapper, so a failure there reaches the same handler as one in a window.
        QObject::connect(m_orderDataNotifier.get(), &QSocketNotifier::activated,
                         [this] { m_toolkit.actions.run([this] { m_orderData->serviceOnce(); }); });
    });

    m_services.windows = &m_toolkit.windows;
    m_services.keyTraps = &m_toolkit.keyTraps;
    m_services.procedures = &m_procedures;
    m_services.printers = &m_printers;
    m_services.setCaption = [window](const std::string& caption) {
        window->setWindowTitle(QString::fromStdString(caption));
    };
    m_services.setIcon = [window](const std::string& iconFile) {
        // With no such file the window keeps the icon it has.
        if (std::filesystem::exists(iconFile)) {
            window->setWindowIcon(QIcon(QString::fromStdString(iconFile)));
        }
    };
    m_services.runLogin = [&g, toolkit, window] { LoginDialog::run(g, *toolkit, window); };
    m_services.runDailySetup = [&g, toolkit, window] {
        return DailySetupDialog::run(g, *toolkit, window);
    };
    m_services.runGet1stNo = [&g, toolkit, window] { Get1stNoDialog::run(g, *toolkit, window); };
    m_services.showMainMenu = [this](const MainMenu& menu) { m_menuBar.show(menu); };
}

// Members go in reverse order of declaration: first the notifier, which watches the service's
// descriptor, then the service, and the globals only later.
Application::~Application() = default;

std::optional<int> Application::start() {
    m_window.showMaximized();
    try {
        runStartup(*m_globals, m_services);
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    } catch (const engine::EngineError& failure) {
        // A failure start-up met outside an opening: logged and shown as every engine failure
        // is; a workstation that is not ready never enters the event loop.
        try {
            // The error handler may itself end the program. A ProgramEnd thrown here is not caught
            // by the catch clause above, which belongs to the same try, so it needs this inner
            // one.
            errproc1(*m_globals, failureFrom(*m_globals, failure, "KytOE", {},
                                             std::source_location::current()));
        } catch (const ProgramEnd& end) {
            return end.exitCode;
        }
        return 1;
    }
    return std::nullopt;
}

} // namespace zentu::shell
