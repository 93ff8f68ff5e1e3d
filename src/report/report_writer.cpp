/*
 * Turns a named layout and a record source into pages, then sends them to at most one destination.
 * run() loads the layout, hands the clauses of the run to runLayout, and passes the finished
 * document to the presenter or to print(). A preview is given the writer itself, so printing from
 * its window comes back through print() and makes the same choice between PDF file and print
 * queue.
 */
#include "report/report_writer.h"

#include "report/render.h"

namespace zentu::report {

ReportWriter::ReportWriter(std::vector<std::filesystem::path> searchPath,
                           platform::Printers& printers, ReportPresenter* presenter,
                           platform::UserDialogs* dialogs)
    : m_searchPath(std::move(searchPath)), m_printers(printers), m_presenter(presenter),
      m_dialogs(dialogs) {}

Document ReportWriter::run(const ReportRun& run, RecordSource& main) {
    const Layout layout =
        Layout::load(findLayout(run.layout, run.folders.empty() ? m_searchPath : run.folders));
    RunOptions options;
    options.summary = run.summary;
    options.condition = run.condition;
    options.relations = run.relations;
    options.values = run.values;
    Document document = runLayout(layout, main, options);
    document.pdfFileName = run.pdfFileName;

    // The first case that holds wins: with both preview and toPrinter set, only the preview opens.
    // With neither set, and noConsole or no presenter, the pages are just returned.
    if (run.preview) {
        if (m_presenter == nullptr) {
            throw OutputFailed("no preview window to show " + layout.name);
        }
        m_presenter->preview(document, *this);
    } else if (run.toPrinter) {
        print(document);
    } else if (!run.noConsole && m_presenter != nullptr) {
        m_presenter->show(document);
    }
    return document;
}

platform::PrintTarget ReportWriter::print(const Document& document) {
    // Must come before targetFor, whose answer already carries the file to write.
    if (!document.pdfFileName.empty()) {
        m_printers.setPdfFileName(document.pdfFileName);
    }
    const platform::PrintTarget target = m_printers.targetFor(document.name);
    if (target.kind == platform::PrintTarget::Kind::PdfFile) {
        writePdf(document, target.file);
        if (m_dialogs != nullptr) {
            m_dialogs->ok("PDF file made.",
                          {"The file " + target.file.filename().string() + " is written in the",
                           "folder " + target.file.parent_path().string() + "."});
        }
    } else {
        printToPrinter(document, target.printer);
    }
    return target;
}

} // namespace zentu::report
