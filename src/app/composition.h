// The running program as one object: the application with every subsystem's procedures and
// windows registered on it, and the report writer and printers it prints with. main() makes
// one over the start-in folder, starts it and enters the event loop; the end-to-end tests make
// the same one, so what they drive is what a user at the counter starts.
#pragma once

#include "orders/pole_display.h"
#include "platform/printers.h"
#include "printing/printing_procedures.h"
#include "report/widgets/report_preview.h"
#include "shell/widgets/application.h"

#include <filesystem>
#include <optional>

namespace zentu::app {

// Makes the demonstration installation in `startIn` unless one is there already (its folder
// record in the start-in folder says so). Throws what making it failed with.
void makeDemoWhenMissing(const std::filesystem::path& startIn);

class Program {
public:
    // Requires: a QApplication exists. Registers everything; nothing is opened yet.
    explicit Program(std::filesystem::path startIn);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs start-up (login, daily setup, the main menu, the first window) and then makes the
    // report writer over the folders start-up settled. nullopt: ready for the event loop;
    // otherwise the exit code of a program that ended during start-up.
    std::optional<int> start();

    shell::Application& application() { return m_application; }

private:
    // Declared before the application: its procedures write to them until it is gone.
    std::optional<orders::PoleSender> m_pole;
    // The program's one report writer and one set of printers, made once start-up has settled
    // the folders and opened the workstation record.
    std::optional<platform::Printers> m_printers;
    std::optional<report::WidgetReportPresenter> m_presenter;
    std::optional<report::ReportWriter> m_writer;
    printing::PrintingServices m_printingServices;
    const platform::CupsPrinterList m_printQueues; // the queues the workstation form offers
    shell::Application m_application;
};

} // namespace zentu::app
