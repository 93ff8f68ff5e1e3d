// The front door of the report writer: a stored layout run by name over a table, with the
// clauses of the run, and the pages sent where the clauses say.
//
//   preview     the pages in the preview window, from which the user may print them on the
//               current printer; with preview, TO PRINTER is left to the user's choice there
//   toPrinter   without preview: straight to the current printer (a print queue, or a PDF
//               file when the current printer is the workstation's PDF printer)
//   summary     group and total lines only, no detail lines
//   noConsole   nothing shown on the screen while it runs; without it, a run that neither
//               previews nor prints shows its pages on the screen
//   condition   FOR: only the records that pass
#pragma once

#include "report/document.h"
#include "report/report_run.h"

#include "platform/dialogs.h"
#include "platform/printers.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zentu::report {

class ReportWriter;

// The window side of a run: the application gives the preview window, tests a recorder.
class ReportPresenter {
public:
    virtual ~ReportPresenter() = default;
    // Modal: shows the pages until the user closes the window; printing from it goes through
    // writer.print().
    virtual void preview(const Document& document, ReportWriter& writer) = 0;
    // Shows the pages on the screen without offering to print them.
    virtual void show(const Document& document) = 0;
};

struct ReportRun {
    std::string layout;                         // the layout's name, any letter case
    std::vector<std::filesystem::path> folders; // where to look; empty: the writer's path
    bool preview = false;
    bool toPrinter = false;
    bool summary = false;
    bool noConsole = false;
    std::function<bool(const RecordSource&)> condition;
    std::vector<Relation> relations;
    NamedValues values;
    std::string pdfFileName; // see Document
};

class ReportWriter {
public:
    // `searchPath`: the layout folders looked in, in order (appoe, appsubs, apputils of the
    // program folder). `presenter` may be null where nothing is ever shown (a run that
    // previews then throws OutputFailed). `dialogs`, when given, tells the user where each
    // PDF file went.
    ReportWriter(std::vector<std::filesystem::path> searchPath, platform::Printers& printers,
                 ReportPresenter* presenter, platform::UserDialogs* dialogs = nullptr);

    // Finds, loads and runs the layout over `main` from its first record, then previews,
    // prints or shows it. Returns the pages. Throws LayoutMissing, LayoutInvalid,
    // OutputFailed, platform::PrinterUnavailable; the source is left at its end.
    Document run(const ReportRun& run, RecordSource& main);

    // Prints on the current printer at once; returns where the job went. On the PDF printer
    // the file is named by the document's PDF file name, and the note "PDF file made." names
    // the file and its folder.
    platform::PrintTarget print(const Document& document);

    platform::Printers& printers() { return m_printers; }
    // The folders looked in when a run names none.
    const std::vector<std::filesystem::path>& searchPath() const { return m_searchPath; }

private:
    std::vector<std::filesystem::path> m_searchPath;
    platform::Printers& m_printers;
    ReportPresenter* m_presenter;
    platform::UserDialogs* m_dialogs;
};

} // namespace zentu::report
