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
        connect(print, &QPushButton::clicked, this, [this] { m_guard([this] { printNow(); }); });
    }
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
    // A page and a half tall at most, and never larger than the screen it opens on, with room
    // for its frame: a preview that runs off the screen hides its own buttons.
    QSize size(900, 1000);
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableGeometry().size() - QSize(24, 48));
    }
    resize(size);
    m_view->updatePreview();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const {
    return m_view->pageCount();
}

void ReportPreview::printNow() {
    m_writer->print(m_document);
    accept();
}

void WidgetReportPresenter::preview(const Document& document, ReportWriter& writer) {
    ReportPreview window(document, &writer, m_guard, m_parent);
    window.exec();
}

void WidgetReportPresenter::show(const Document& document) {
    // The window owns a copy of the pages, as it outlives the run that made them.
    auto* pages = new Document(document);
    auto* window = new ReportPreview(*pages, nullptr, m_guard, m_parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, [pages] { delete pages; });
    window->show();
}

} // namespace zentu::report
