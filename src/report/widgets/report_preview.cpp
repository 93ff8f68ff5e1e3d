/*
 * Shows a finished document in a print preview window, either modal with a Print button or
 * modeless with Close alone. The pages are painted from the document whenever the preview widget
 * asks for them, so the document must outlive the window. The size is settled in two steps: a
 * first guess in the constructor, then a correction on showing, when the frame can be measured.
 */
#include "report/widgets/report_preview.h"

#include "report/render.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zentu::report {

ReportPreview::ReportPreview(const Document& document, ReportWriter* writer, ActionGuard guard,
                             QWidget* parent)
    : QDialog(parent), m_document(document), m_writer(writer), m_guard(std::move(guard)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setWindowTitle(QString::fromStdString(document.name));
    setUpPrinter(document, *m_printer);
    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        paintDocument(painter, m_document, [printer] { printer->newPage(); });
    });
    auto* buttons = new QDialogButtonBox(this);
    if (m_writer != nullptr) {
        QPushButton* print = buttons->addButton(tr("Print"), QDialogButtonBox::AcceptRole);
        print->setObjectName("Print");
        connect(print, &QPushButton::clicked, this, [this] { m_guard([this] { printNow(); }); });
    }
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("Close");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
    // Over a window 800 wide and 1200 high this gives 800 by 1000.
    resize(QSize(900, 1000).boundedTo(room().size()));
    m_view->updatePreview();
}

QRect ReportPreview::room() const {
    if (const QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr) {
        return over->frameGeometry();
    }
    return screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 900, 1000);
}

void ReportPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Framed now: the title bar and borders come off the size, and the page scrolls.
    const QRect within = room();
    if (within.isEmpty() || within.contains(frameGeometry())) {
        return;
    }
    // A frame of 916 by 1030 in a room of 900 by 1100 has an excess of 16 by 0; the floor of zero
    // keeps a side that already fits from being stretched.
    const QSize excess = (frameGeometry().size() - within.size()).expandedTo(QSize(0, 0));
    resize(size() - excess);
    move(within.topLeft() + QPoint((within.width() - frameGeometry().width()) / 2,
                                   (within.height() - frameGeometry().height()) / 2));
}

// Defaulted here, where QPrinter is a complete type, because the unique_ptr has to delete it.
ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const {
    return m_view->pageCount();
}

void ReportPreview::printNow() {
    // If print throws, accept is not reached and the window stays open.
    m_writer->print(m_document);
    accept();
}

void WidgetReportPresenter::preview(const Document& document, ReportWriter& writer) {
    // The window only refers to the document and the writer; exec returns after it closes, so both
    // outlast it.
    ReportPreview window(document, &writer, m_guard, m_parent);
    window.exec();
}

void WidgetReportPresenter::show(const Document& document) {
    // The window owns a copy of the pages, as it outlives the run that made them.
    auto* pages = new Document(document);
    auto* window = new ReportPreview(*pages, nullptr, m_guard, m_parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The signal comes from the QObject base destructor, after the preview's own members are gone,
    // so nothing reads the pages when they are deleted.
    QObject::connect(window, &QObject::destroyed, [pages] { delete pages; });
    window->show();
}

} // namespace zentu::report
