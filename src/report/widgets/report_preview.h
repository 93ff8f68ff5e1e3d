// The preview window of the report writer: the pages as they will print, with Print (on the
// current printer, or the PDF file when that is the PDF printer) and Close. It stands whole
// over the window it opens from, the page scrolling inside it.
#pragma once

#include "report/report_writer.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace zentu::report {

// Runs a window action and hands its failures to the global error handler (the ui's action
// wrapper), so that no exception leaves a slot.
using ActionGuard = std::function<void(const std::function<void()>&)>;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // Without a writer there is no Print button.
    ReportPreview(const Document& document, ReportWriter* writer, ActionGuard guard,
                  QWidget* parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    // What the Print button does: prints through the writer and closes the window.
    void printNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Where the window must stand whole: the main window it opens over, else the screen.
    QRect room() const;

    const Document& m_document;
    ReportWriter* m_writer;
    ActionGuard m_guard;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_view = nullptr;
};

// The application's presenter: the preview window modal, the screen echo modeless.
class WidgetReportPresenter : public ReportPresenter {
public:
    WidgetReportPresenter(ActionGuard guard, QWidget* parent = nullptr)
        : m_guard(std::move(guard)), m_parent(parent) {}
    void preview(const Document& document, ReportWriter& writer) override;
    void show(const Document& document) override;

private:
    ActionGuard m_guard;
    QWidget* m_parent;
};

} // namespace zentu::report
