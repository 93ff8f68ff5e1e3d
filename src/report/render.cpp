#include "report/render.h"

#include "engine/text.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextItem>

#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace zentu::report {
namespace {

// Every device is painted at this many dots per inch, so that text is laid out the same way
// for the capture as for a PDF file.
constexpr int kDotsPerInch = 1200;

void paintPage(QPainter& painter, const Document& document, const Page& page) {
    const int deviceDpi = painter.device()->logicalDpiY();
    const double dotsPerPoint = painter.device()->logicalDpiX() / 72.0;
    painter.save();
    painter.scale(dotsPerPoint, dotsPerPoint);
    painter.setBrush(Qt::NoBrush);
    // A page sets the pen and the font only where they change: most items share them, and a
    // new font is looked up each time it is set.
    const QString family = QString::fromStdString(document.fontFamily);
    std::optional<double> penWidth;
    std::optional<std::pair<double, bool>> fontKey;
    for (const PageItem& item : page.items) {
        if (penWidth != item.pen) {
            QPen pen(Qt::black);
            pen.setWidthF(item.pen);
            painter.setPen(pen);
            penWidth = item.pen;
        }
        switch (item.kind) {
        case PageItem::Kind::Line:
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x2, item.y2));
            break;
        case PageItem::Kind::Box:
            painter.drawRect(QRectF(item.x, item.y, item.width, item.height));
            break;
        case PageItem::Kind::Image:
            painter.drawImage(QRectF(item.x, item.y, item.width, item.height), item.image);
            break;
        case PageItem::Kind::Text: {
            if (fontKey != std::pair(item.fontSize, item.bold)) {
                QFont font(family);
                // Sizes are in points of the page, which the scale above already maps.
                font.setPointSizeF(item.fontSize * 72.0 / deviceDpi);
                font.setBold(item.bold);
                font.setHintingPreference(QFont::PreferNoHinting);
                painter.setFont(font);
                fontKey = std::pair(item.fontSize, item.bold);
            }
            int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
            flags |= item.align == Align::Right    ? Qt::AlignRight
                     : item.align == Align::Center ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
            painter.drawText(QRectF(item.x, item.y, item.width, item.height), flags,
                             QString::fromStdString(item.text));
            break;
        }
        }
    }
    painter.restore();
}

// A paint device that keeps the text the painter draws and nothing else.
class CaptureEngine : public QPaintEngine {
public:
    CaptureEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform) {
            m_transform = state.transform();
        }
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override {
        const QPointF at = m_transform.map(p);
        const double pointsPerDot = 72.0 / kDotsPerInch;
        TextItem item;
        item.page = m_page;
        item.x = at.x() * pointsPerDot;
        item.baseline = at.y() * pointsPerDot;
        item.width = textItem.width() * m_transform.m11() * pointsPerDot;
        item.text = textItem.text().toStdString();
        m_items.push_back(std::move(item));
    }
    Type type() const override { return QPaintEngine::User; }

    void nextPage() { ++m_page; }
    std::vector<TextItem> takeItems() { return std::move(m_items); }

private:
    QTransform m_transform;
    std::size_t m_page = 0;
    std::vector<TextItem> m_items;
};

class CaptureDevice : public QPaintDevice {
public:
    CaptureDevice(double widthPoints, double heightPoints)
        : m_width(static_cast<int>(std::ceil(widthPoints * kDotsPerInch / 72.0))),
          m_height(static_cast<int>(std::ceil(heightPoints * kDotsPerInch / 72.0))) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    CaptureEngine& engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmWidthMM:
            return static_cast<int>(m_width * 25.4 / kDotsPerInch);
        case PdmHeightMM:
            return static_cast<int>(m_height * 25.4 / kDotsPerInch);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kDotsPerInch;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return QPaintDevice::metric(metric);
    }

private:
    mutable CaptureEngine m_engine;
    int m_width;
    int m_height;
};

QPageLayout pageLayoutOf(const Document& document) {
    return QPageLayout(QPageSize(QSizeF(document.pageWidth, document.pageHeight), QPageSize::Point,
                                 QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace

void paintDocument(QPainter& painter, const Document& document,
                   const std::function<void()>& newPage) {
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0) {
            newPage();
        }
        paintPage(painter, document, document.pages[i]);
    }
}

void writePdf(const Document& document, const std::filesystem::path& file) {
    // The pages go into a new file beside the old one, which takes its place only once every
    // byte is on the disk: a full disk or a lost folder leaves the earlier PDF as it was.
    const std::string failure = "the PDF file " + file.string() + " cannot be written";
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly)) {
        throw OutputFailed(failure + ": " + out.errorString().toStdString());
    }
    {
        QPdfWriter writer(&out);
        writer.setResolution(kDotsPerInch);
        writer.setPageLayout(pageLayoutOf(document));
        writer.setTitle(QString::fromStdString(document.name));
        writer.setCreator(QStringLiteral("zentu"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            out.cancelWriting();
            throw OutputFailed(failure);
        }
        paintDocument(painter, document, [&] { writer.newPage(); });
        if (!painter.end()) {
            out.cancelWriting();
            throw OutputFailed(failure);
        }
    }
    if (out.error() != QFileDevice::NoError || !out.commit()) {
        throw OutputFailed(failure + ": " + out.errorString().toStdString());
    }
}

void setUpPrinter(const Document& document, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(document));
    printer.setDocName(QString::fromStdString(document.name));
}

void printDocument(const Document& document, QPrinter& printer) {
    setUpPrinter(document, printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw OutputFailed("the printer " + printer.printerName().toStdString() + " cannot print");
    }
    bool pagesTaken = true;
    paintDocument(painter, document, [&] { pagesTaken = printer.newPage() && pagesTaken; });
    if (!painter.end() || !pagesTaken || printer.printerState() == QPrinter::Error) {
        throw OutputFailed("the printer " + printer.printerName().toStdString() +
                           " did not take the whole document");
    }
}

void printToPrinter(const Document& document, const std::string& printerName) {
    const QString name = QString::fromStdString(printerName);
    if (QPrinterInfo::printerInfo(name).isNull()) {
        throw OutputFailed("the printer " + printerName + " is not installed");
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printDocument(document, printer);
}

std::vector<TextItem> captureText(const Document& document) {
    CaptureDevice device(document.pageWidth, document.pageHeight);
    QPainter painter(&device);
    paintDocument(painter, document, [&] { device.engine().nextPage(); });
    painter.end();
    return device.engine().takeItems();
}

std::vector<std::string> pagesAsText(const std::vector<TextItem>& items, std::size_t pages,
                                     double cellWidth) {
    // Baselines are keyed to a tenth of a point, so that texts of one line meet.
    std::vector<std::map<long, std::string>> lines(pages);
    for (const TextItem& item : items) {
        if (item.page >= pages) {
            continue;
        }
        std::string& line = lines[item.page][std::lround(item.baseline * 10)];
        const long column = std::max(0L, std::lround(item.x / cellWidth));
        const std::size_t at = static_cast<std::size_t>(column);
        if (line.size() < at + item.text.size()) {
            line.resize(at + item.text.size(), ' ');
        }
        line.replace(at, item.text.size(), item.text);
    }
    std::vector<std::string> out;
    for (const auto& page : lines) {
        std::string text;
        for (const auto& [baseline, line] : page) {
            text += engine::trimRight(line);
            text += '\n';
        }
        out.push_back(std::move(text));
    }
    return out;
}

} // namespace zentu::report
