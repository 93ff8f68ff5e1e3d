#include "report/render.h"

#include "engine/text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>
#include <QSaveFile>
#include <QTextItem>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace zentu::report {
namespace {

// Every device is painted at this many dots per inch, so that text is laid out the same way
// for the capture as for a PDF file.
constexpr int kDotsPerInch = 1200;

// A text shaped once for a font and placed as QPainter::drawText places a single line in a
// rectangle: the glyphs with their positions from the layout's origin, and the measures the
// alignment needs.
struct ShapedText {
    QList<QGlyphRun> runs;
    double advance = 0; // of the line, for right and centred texts
    double height = 0;  // of the line with the font's leading before it
};

// Shaped texts of one painting, by font and text. Reports repeat most of their texts (dates,
// amounts, captions, blanks), and shaping is the dearest part of drawing a text.
class ShapedTexts {
public:
    const ShapedText* find(QPainter& painter, const std::string& text, double fontSize,
                           bool bold) {
        // The key: the size's bytes and the weight before the text, so that keys of two fonts
        // never meet.
        m_key.assign(reinterpret_cast<const char*>(&fontSize), sizeof fontSize);
        m_key += bold ? 'b' : 'n';
        m_key += text;
        auto found = m_texts.find(m_key);
        if (found == m_texts.end()) {
            // Kept to a size, so that the one-off texts of a long report (names, numbers)
            // do not hold all of its glyphs in memory.
            if (m_texts.size() >= kMostTexts) {
                m_texts.clear();
            }
            found = m_texts.emplace(m_key, shape(painter, text)).first;
        }
        return found->second ? &*found->second : nullptr;
    }

private:
    static constexpr std::size_t kMostTexts = 32768;

    // Nothing for the texts drawText() treats otherwise than as one plain left-to-right line:
    // control characters (line breaks, tabs) and right-to-left scripts go to drawText itself.
    static std::optional<ShapedText> shape(QPainter& painter, const std::string& text) {
        const QString string = QString::fromStdString(text);
        for (const QChar c : string) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || !isNeutralOrLeft(c)) {
                return std::nullopt;
            }
        }
        QTextLayout layout(string, painter.font(), painter.device());
        QTextOption option;
        option.setTextDirection(painter.layoutDirection());
        option.setWrapMode(QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            layout.endLayout();
            return std::nullopt;
        }
        line.setLineWidth(0x01000000);
        // As drawText: lines start on whole units, after the font's leading.
        const double top = std::ceil(QFontMetricsF(painter.font(), painter.device()).leading());
        line.setPosition(QPointF(0, top));
        if (layout.createLine().isValid()) {
            layout.endLayout();
            return std::nullopt;
        }
        layout.endLayout();
        ShapedText shaped;
        shaped.runs = layout.glyphRuns();
        shaped.advance = line.horizontalAdvance();
        shaped.height = top + line.ascent() + line.descent();
        return shaped;
    }

    static bool isNeutralOrLeft(QChar c) {
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirWS:
        case QChar::DirON:
        case QChar::DirNSM:
            return true;
        default:
            return false;
        }
    }

    std::string m_key;
    std::unordered_map<std::string, std::optional<ShapedText>> m_texts;
};

// The glyphs of texts that follow one another in one font, drawn as one run: a PDF then
// takes one text object for them in place of one for each text, with every glyph where its
// own text would have put it.
class GlyphBatch {
public:
    void add(QPainter& painter, const QGlyphRun& run, QPointF at) {
        if (run.flags() != QGlyphRun::GlyphRunFlags()) {
            flush(painter);
            painter.drawGlyphRun(at, run);
            return;
        }
        if (!m_indexes.isEmpty() && !(run.rawFont() == m_font)) {
            flush(painter);
        }
        if (m_indexes.isEmpty()) {
            m_font = run.rawFont();
        }
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        m_indexes.append(indexes);
        for (const QPointF& position : positions) {
            m_positions.append(position + at);
        }
    }

    void flush(QPainter& painter) {
        if (m_indexes.isEmpty()) {
            return;
        }
        QGlyphRun run;
        run.setRawFont(m_font);
        run.setGlyphIndexes(m_indexes);
        run.setPositions(m_positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        m_indexes.clear();
        m_positions.clear();
    }

private:
    QRawFont m_font;
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
};

// `shaped` null: every text through drawText.
void paintPage(QPainter& painter, const Document& document, const Page& page,
               ShapedTexts* shaped) {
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
    GlyphBatch batch;
    for (const PageItem& item : page.items) {
        if (item.kind != PageItem::Kind::Text) {
            batch.flush(painter);
        }
        if (penWidth != item.pen) {
            batch.flush(painter);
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
            if (item.text.empty()) {
                break; // drawText draws nothing of it either
            }
            if (fontKey != std::pair(item.fontSize, item.bold)) {
                QFont font(family);
                // Sizes are in points of the page, which the scale above already maps.
                font.setPointSizeF(item.fontSize * 72.0 / deviceDpi);
                font.setBold(item.bold);
                font.setHintingPreference(QFont::PreferNoHinting);
                painter.setFont(font);
                fontKey = std::pair(item.fontSize, item.bold);
            }
            const ShapedText* text =
                shaped ? shaped->find(painter, item.text, item.fontSize, item.bold) : nullptr;
            if (text) {
                // Placed in the item's box as drawText places one line: centred upright, and
                // to the left, the right or the middle.
                const double top = item.y + (item.height - text->height) / 2;
                const double left = item.align == Align::Right
                                        ? item.x + (item.width - text->advance)
                                    : item.align == Align::Center
                                        ? item.x + (item.width - text->advance) / 2
                                        : item.x;
                for (const QGlyphRun& run : text->runs) {
                    batch.add(painter, run, QPointF(left, top));
                }
                break;
            }
            batch.flush(painter);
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
    batch.flush(painter);
    painter.restore();
}

void paintPages(QPainter& painter, const Document& document,
                const std::function<void()>& newPage, ShapedTexts* shaped) {
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0) {
            newPage();
        }
        paintPage(painter, document, document.pages[i], shaped);
    }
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
    // Texts are shaped once only for PDF output (files and printers take PDF): a preview
    // records each text's characters, and gets them through drawText.
    ShapedTexts shaped;
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    paintPages(painter, document, newPage, pdf ? &shaped : nullptr);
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
    paintPages(painter, document, [&] { device.engine().nextPage(); }, nullptr);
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
