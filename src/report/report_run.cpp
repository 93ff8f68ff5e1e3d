/*
 * Turns a layout and its record sources into a Document of placed items, in one pass over the main
 * source. Construction binds the expressions and loads fixed pictures; the pass then closes and
 * opens groups for each accepted record, places the detail band, and only afterwards adds the
 * record to the totals and the snapshot. Expressions read the record their source stands on at
 * that moment, so the order of these steps decides what a footer prints. Body bands go through
 * flow(), which breaks pages, while page headers and footers are placed directly. Page numbers are
 * filled in last, once the page count is known.
 */
#include "report/report_run.h"

#include "report/picture.h"

#include "engine/errors.h"
#include "engine/expression.h"
#include "engine/text.h"

#include <QByteArray>

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>

namespace zentu::report {
namespace {

// Lets a bound expression read a record source. It holds no values of its own: each field is
// fetched from the source's current record when the expression asks for it.
class SourceView : public engine::RecordView {
public:
    explicit SourceView(const RecordSource& source) : m_source(source) {}
    engine::Value field(std::size_t index) const override { return m_source.value(index); }
    std::int64_t recno() const override { return m_source.recno(); }

private:
    const RecordSource& m_source;
};

// An expression bound to the fields of one source.
class Compiled {
public:
    // Field names are resolved once, against the fields of `records`; a fault in parsing or
    // binding is rethrown with the layout's name and the expression's text.
    Compiled(const std::string& source, RecordSource& records, const std::string& layout)
        : m_records(&records) {
        try {
            m_expression = engine::Expression::parse(source).bind(records.fields());
        } catch (const engine::EngineError& error) {
            throw LayoutInvalid("layout " + layout + ": " + source + ": " + error.message());
        }
    }
    // The result belongs to the record the source stands on now, so a call after next() or seek()
    // can give another value.
    engine::Value evaluate() const { return m_expression.evaluate(SourceView(*m_records)); }

private:
    // Not owned; the source must outlive the expression.
    RecordSource* m_records;
    engine::BoundExpression m_expression;
};

// The running figures of one total element. The infinities let the first value added become both
// minimum and maximum; result() gives 0 in their place while nothing has been added.
struct Accumulator {
    double sum = 0;
    double divisorSum = 0; // a ratio's
    std::int64_t count = 0;
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();

    void add(double value) {
        sum += value;
        ++count;
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
    // Picks the figure the element's kind asks for; kinds without a case of their own get the sum.
    // A ratio with sum 30, divisor sum 120 and factor 100 gives 30 / 120 * 100 = 25.
    engine::Value result(const Element& e) const {
        switch (e.kind) {
        case ElementKind::Ratio:
            return engine::Value(divisorSum == 0 ? 0.0 : sum / divisorSum * e.factor);
        case ElementKind::Count:
            return engine::Value(count);
        case ElementKind::Average:
            return engine::Value(count ? sum / static_cast<double>(count) : 0.0);
        case ElementKind::Minimum:
            return engine::Value(count ? minimum : 0.0);
        case ElementKind::Maximum:
            return engine::Value(count ? maximum : 0.0);
        default:
            return engine::Value(sum);
        }
    }
};

constexpr std::string_view kPagePlaceholder = "{page}";
constexpr std::string_view kPagesPlaceholder = "{pages}";

class Runner {
public:
    Runner(const Layout& layout, RecordSource& main, const RunOptions& options)
        : m_layout(layout), m_main(main), m_options(options) {
        m_sources[""] = &main;
        for (const Relation& r : options.relations) {
            // A build with asserts stops here; with NDEBUG the check below still turns the missing
            // source into an error.
            assert(r.source != nullptr);
            if (r.source == nullptr) {
                throw LayoutInvalid("layout " + layout.name + ": the related table " + r.alias +
                                    " is not open");
            }
            m_sources[engine::lower(r.alias)] = r.source;
        }
        for (const auto& [name, value] : options.values) {
            m_values[engine::lower(name)] = value;
        }
        // Relation keys are bound to the main source, so a related table is found from the main
        // record and not from another related table.
        for (const Relation& r : options.relations) {
            m_relationKeys.emplace_back(r.source, Compiled(r.key, main, layout.name));
        }
        for (const Group& g : layout.groups) {
            m_groupKeys.emplace_back(g.expression, main, layout.name);
            prepare(g.header);
            prepare(g.footer);
        }
        // Pointers, because a list of the bands themselves would copy them, and prepare() keys its
        // maps by the addresses of the layout's own elements.
        for (const std::optional<Band>* band : {&layout.title, &layout.pageHeader, &layout.detail,
                                                &layout.summary, &layout.pageFooter}) {
            prepare(*band);
        }
        m_document.name = layout.name;
        m_document.pageWidth = layout.pageWidth;
        m_document.pageHeight = layout.pageHeight;
        m_document.fontFamily = layout.fontFamily;
    }

    Document run() {
        // The first page exists before any record is read, so a run that accepts no record still
        // yields a page, with the summary if the layout has one.
        startPage(true);
        std::vector<engine::Value> keys;
        bool any = false;
        for (m_main.first(); !m_main.atEnd(); m_main.next()) {
            // Related tables follow the main record before the condition is asked or an element is
            // evaluated for it.
            positionRelations();
            if (m_options.condition && !m_options.condition(m_main)) {
                continue;
            }
            std::vector<engine::Value> now;
            for (const Compiled& key : m_groupKeys) {
                now.push_back(key.evaluate());
            }
            // Index of the outermost group whose key changed. Keys {North, 12} followed by {North,
            // 15} give 1, so only the inner group closes and reopens; {South, 12} gives 0 and both
            // do. Equal keys give the number of groups, and nothing closes or opens. For the first
            // accepted record it stays 0, which opens every group.
            std::size_t changed = 0;
            if (any) {
                while (changed < now.size() && now[changed] == keys[changed]) {
                    ++changed;
                }
                // The main source already stands on the first record of the next group here, which
                // is why footers take their fields from the snapshot. It must come before
                // openGroups(), which clears the totals these footers print.
                closeGroups(changed);
            }
            openGroups(changed);
            keys = std::move(now);
            any = true;

            if (!m_options.summary && m_layout.detail) {
                // Placed before the record is counted: if this band breaks the page, the footer of
                // the finished page must not include a record that lands on the next one, and the
                // new page's totals are cleared before the record is added.
                flow(*m_layout.detail, false);
            }
            accumulate();
            snapshot();
        }
        // Without an accepted record no group was opened, so there is none to close.
        if (any) {
            closeGroups(0);
        }
        if (m_layout.summary) {
            flow(*m_layout.summary, true);
        }
        finishPage();
        numberPages();
        // The document is moved out, so a Runner serves for one run.
        return std::move(m_document);
    }

private:
    // Checks every element against what the run was given and binds its expressions, so
    // that a fault in a layout shows before any page is laid out.
    void prepare(const std::optional<Band>& band) {
        if (!band) {
            return;
        }
        for (const Element& e : band->elements) {
            RecordSource& source = sourceFor(e);
            if (!e.when.empty()) {
                m_conditions.emplace(&e, Compiled(e.when, source, m_layout.name));
            }
            // A count needs no expression, since accumulate() only raises its counter.
            if (e.kind == ElementKind::Field || (isTotal(e.kind) && e.kind != ElementKind::Count)) {
                m_compiled.emplace(&e, Compiled(e.text, source, m_layout.name));
                if (e.kind == ElementKind::Ratio) {
                    m_divisors.emplace(&e, Compiled(e.divisor, source, m_layout.name));
                }
            } else if (e.kind == ElementKind::Value && !m_values.contains(engine::lower(e.text))) {
                throw LayoutInvalid("layout " + m_layout.name + ": the value " + e.text +
                                    " is not given");
            } else if (e.kind == ElementKind::Image && !e.imageField.empty()) {
                // Only the lookup matters here; the index is dropped, and place() reads the field
                // by name for the current record.
                source.fieldIndex(e.imageField);
            } else if (e.kind == ElementKind::Image) {
                QImage image;
                const std::filesystem::path file = m_layout.folder / e.text;
                if (!image.load(QString::fromStdString(file.string()))) {
                    throw LayoutInvalid("layout " + m_layout.name + ": the image " + file.string() +
                                        " cannot be read");
                }
                // Loaded once and reused wherever the element is placed.
                m_images[&e] = image;
            }
            if (isTotal(e.kind)) {
                // The band is kept with the total because it decides the reset: startPage() clears
                // those of the page footer and openGroups() those of group footers.
                m_totals.push_back({&e, band->kind});
            } else if (e.kind == ElementKind::Field &&
                       (band->kind == BandKind::GroupFooter || band->kind == BandKind::Summary ||
                        band->kind == BandKind::PageFooter)) {
                m_snapshotElements.push_back(&e);
            }
        }
    }

    RecordSource& sourceFor(const Element& e) {
        const auto it = m_sources.find(e.from);
        if (it == m_sources.end()) {
            throw LayoutInvalid("layout " + m_layout.name + ": no related table " + e.from);
        }
        return *it->second;
    }

    void positionRelations() {
        // Each key is evaluated on the current main record, and its source then stays on the
        // record sought until the next main record.
        for (auto& [source, key] : m_relationKeys) {
            source->seek(key.evaluate());
        }
    }

    // The lowest point body bands may reach, and the top of the page footer. A page height of 842
    // with a bottom margin of 36 and a footer of 20 gives 786.
    double bodyBottom() const {
        return m_layout.pageHeight - m_layout.marginBottom -
               (m_layout.pageFooter ? m_layout.pageFooter->height : 0);
    }

    void startPage(bool first) {
        m_document.pages.emplace_back();
        m_y = m_layout.marginTop;
        m_pageHasBody = false;
        // Page footer totals start again here, so the footer of the page before must already be
        // placed; breakPage() keeps that order.
        for (const auto& [element, kind] : m_totals) {
            if (kind == BandKind::PageFooter) {
                m_accumulators[element] = Accumulator();
            }
        }
        if (first && m_layout.title) {
            // Title and page header use place() and not flow(): they must not break the page being
            // opened, and they do not count as body.
            place(*m_layout.title, false);
        }
        if (m_layout.pageHeader) {
            place(*m_layout.pageHeader, false);
        }
    }

    void finishPage() {
        if (m_layout.pageFooter) {
            // The footer stands at a fixed height however far the body came. It prints from the
            // snapshot because a break happens while the record that did not fit is already
            // current.
            m_y = bodyBottom();
            place(*m_layout.pageFooter, true);
        }
    }

    void breakPage() {
        finishPage();
        startPage(false);
    }

    // A band of the body: on a new page when it does not fit below what the page holds,
    // together with `keepWith` points of what must follow it on the same page.
    void flow(const Band& band, bool fromSnapshot, double keepWith = 0) {
        // With a bottom of 786, a band of 14 at 760 fits by itself (774), but with 20 to keep with
        // it reaches 794 and moves to a new page. The first body band of a page is placed even
        // when it is too tall, since breaking again would only leave a page without body.
        if (m_pageHasBody &&
            m_y + band.height + growth(band, fromSnapshot) + keepWith > bodyBottom()) {
            breakPage();
        }
        place(band, fromSnapshot);
        m_pageHasBody = true;
    }

    void openGroups(std::size_t from) {
        for (std::size_t i = from; i < m_layout.groups.size(); ++i) {
            const Group& g = m_layout.groups[i];
            if (g.footer) {
                for (const Element& e : g.footer->elements) {
                    if (isTotal(e.kind)) {
                        // Cleared before any header is placed and before the record that opens the
                        // group is added.
                        m_accumulators[&e] = Accumulator();
                    }
                }
            }
            // Skipped while the page has no body, or the first group would leave an empty page
            // before it.
            if (g.newPage && m_pageHasBody) {
                breakPage();
            }
            if (g.header) {
                // A group heading never stands alone at the foot of a page.
                flow(*g.header, false, firstLineHeight(i + 1));
            }
        }
    }

    // The height of what follows a group header at level `level`: the inner groups' headers
    // and the first detail line.
    double firstLineHeight(std::size_t level) const {
        double height = 0;
        for (std::size_t i = level; i < m_layout.groups.size(); ++i) {
            if (m_layout.groups[i].header) {
                height += m_layout.groups[i].header->height;
            }
        }
        // A summary run prints no detail lines, so a header need not reserve room for one. With
        // headers of 20 and 16 and a detail of 12, the outer header asks for 16 + 12 = 28 below
        // it.
        if (!m_options.summary && m_layout.detail) {
            height += m_layout.detail->height;
        }
        return height;
    }

    void closeGroups(std::size_t downTo) {
        // Inner groups close before outer ones. Counting from the size and using i - 1 keeps the
        // unsigned index from passing below zero when `downTo` is 0.
        for (std::size_t i = m_layout.groups.size(); i > downTo; --i) {
            if (const auto& footer = m_layout.groups[i - 1].footer) {
                flow(*footer, true);
            }
        }
    }

    void accumulate() {
        for (const auto& [element, kind] : m_totals) {
            Accumulator& acc = m_accumulators[element];
            if (element->kind == ElementKind::Count) {
                // The value is irrelevant; the call is made to raise the count.
                acc.add(0);
            } else {
                acc.add(m_compiled.at(element).evaluate().number());
            }
            if (element->kind == ElementKind::Ratio) {
                acc.divisorSum += m_divisors.at(element).evaluate().number();
            }
        }
    }

    // Footers and the summary print the fields of the last record before them.
    void snapshot() {
        // Kept as formatted text, since the sources move on before it is printed. Records the
        // condition rejects do not reach this point and leave the snapshot as it was.
        for (const Element* element : m_snapshotElements) {
            m_snapshot[element] = formatValue(m_compiled.at(element).evaluate(), element->picture);
        }
    }

    std::string textOf(const Element& e, bool fromSnapshot) {
        switch (e.kind) {
        case ElementKind::Text:
        case ElementKind::PageNumber:
            // A page number keeps its placeholders until numberPages() replaces them.
            return e.text;
        case ElementKind::Value:
            return formatValue(m_values.at(engine::lower(e.text)), e.picture);
        case ElementKind::Field:
            // Before the first accepted record there is no snapshot, and the field is evaluated
            // directly.
            if (fromSnapshot) {
                if (const auto it = m_snapshot.find(&e); it != m_snapshot.end()) {
                    return it->second;
                }
            }
            return formatValue(m_compiled.at(&e).evaluate(), e.picture);
        default:
            if (isTotal(e.kind)) {
                // The lookup creates an empty accumulator when no record was added, so a sum then
                // prints as 0.
                const Accumulator& total = m_accumulators[&e];
                // Nothing to set against: blank rather than a division by zero.
                if (e.kind == ElementKind::Ratio && total.divisorSum == 0) {
                    return {};
                }
                return formatValue(total.result(e), e.picture);
            }
            return {};
        }
    }

    bool shown(const Element& e) const {
        const auto it = m_conditions.find(&e);
        if (it == m_conditions.end()) {
            return true;
        }
        const engine::Value holds = it->second.evaluate();
        // A condition whose result is not a logical value hides the element.
        return holds.isLogical() && holds.logical();
    }

    // A growing text's lines: wrapped at the last blank that fits the element's width in the
    // layout's fixed pitch font (a word longer than the width is cut at it).
    std::vector<std::string> lines(const Element& e, bool fromSnapshot) {
        const std::string text = textOf(e, fromSnapshot);
        const double size = e.fontSize > 0 ? e.fontSize : m_layout.fontSize;
        // A width of 130 at size 10 gives 130 / 6, cut down to 21 chars. The minimum of 1
        // guarantees that each turn of the loop below takes something off the text.
        const std::size_t width =
            std::max<std::size_t>(1, static_cast<std::size_t>(e.width / (size * 0.6)));
        std::vector<std::string> out;
        std::string_view rest = engine::trimRight(text);
        while (rest.size() > width) {
            // One char more than the width is searched, so that a word ending exactly at the edge
            // stays. With width 5, "a bcd ef" splits into "a bcd" and "ef"; searching only 5 would
            // cut after "a".
            std::size_t cut = rest.substr(0, width + 1).rfind(' ');
            // A blank at the very start would give an empty line, so it is treated like no blank
            // at all.
            if (cut == std::string_view::npos || cut == 0) {
                cut = width;
            }
            out.emplace_back(engine::trimRight(rest.substr(0, cut)));
            rest = engine::trimLeft(rest.substr(cut));
        }
        // Even an empty text yields one line, which keeps the size() - 1 in growthAbove() from
        // wrapping around.
        out.emplace_back(rest);
        return out;
    }

    // How far the growing texts of a band push what stands below them.
    double growthAbove(const Band& band, double y, bool fromSnapshot) {
        double extra = 0;
        for (const Element& e : band.elements) {
            // A text of height 12 that wraps to three lines pushes what lies lower by 24. Elements
            // at the same height are not moved, and hidden texts take no extra room.
            if (e.grow && e.y < y && shown(e)) {
                extra += (lines(e, fromSnapshot).size() - 1) * e.height;
            }
        }
        return extra;
    }
    double growth(const Band& band, bool fromSnapshot) {
        // Every finite position lies above infinity, so this is the growth of the whole band.
        return growthAbove(band, std::numeric_limits<double>::infinity(), fromSnapshot);
    }

    void place(const Band& band, bool fromSnapshot) {
        // The reference stays valid because nothing in place() adds a page; breaking is left to
        // flow() and openGroups().
        Page& page = m_document.pages.back();
        const double left = m_layout.marginLeft;
        const double extra = growth(band, fromSnapshot);
        for (const Element& e : band.elements) {
            if (!shown(e)) {
                continue;
            }
            PageItem item;
            item.x = left + e.x;
            // When nothing in the band grew, the texts above need not be wrapped again for each
            // element.
            item.y = m_y + e.y + (extra > 0 ? growthAbove(band, e.y, fromSnapshot) : 0);
            if (e.grow) {
                item.kind = PageItem::Kind::Text;
                item.align = e.align;
                item.fontSize = e.fontSize > 0 ? e.fontSize : m_layout.fontSize;
                item.bold = e.bold;
                item.width = e.width;
                item.height = e.height;
                // Each line becomes an item of its own, one element height below the line before.
                for (const std::string& line : lines(e, fromSnapshot)) {
                    item.text = line;
                    page.items.push_back(item);
                    item.y += e.height;
                }
                continue;
            }
            item.width = e.width;
            item.height = e.height;
            item.pen = e.pen;
            switch (e.kind) {
            case ElementKind::Line:
                item.kind = PageItem::Kind::Line;
                item.x2 = left + e.width;
                item.y2 = m_y + e.height;
                break;
            case ElementKind::Box:
                item.kind = PageItem::Kind::Box;
                break;
            case ElementKind::Image:
                item.kind = PageItem::Kind::Image;
                if (e.imageField.empty()) {
                    item.image = m_images.at(&e);
                } else {
                    const std::string bytes = sourceFor(e).value(e.imageField).text();
                    item.image = QImage::fromData(QByteArray::fromStdString(bytes));
                }
                // A field whose bytes hold no readable picture leaves its place blank instead of
                // stopping the report.
                if (item.image.isNull()) {
                    continue;
                }
                break;
            default:
                item.kind = PageItem::Kind::Text;
                item.text = textOf(e, fromSnapshot);
                item.align = e.align;
                item.fontSize = e.fontSize > 0 ? e.fontSize : m_layout.fontSize;
                item.bold = e.bold;
                if (e.kind == ElementKind::PageNumber) {
                    // Kept as indexes because both vectors may move their contents as they grow.
                    // The item's index is the size before the push below, so nothing may be added
                    // to the page in between.
                    m_pageNumberItems.push_back({m_document.pages.size() - 1, page.items.size()});
                }
                break;
            }
            page.items.push_back(std::move(item));
        }
        m_y += band.height + extra;
    }

    void numberPages() {
        const std::string pages = std::to_string(m_document.pages.size());
        for (const auto& [pageIndex, itemIndex] : m_pageNumberItems) {
            std::string& text = m_document.pages[pageIndex].items[itemIndex].text;
            const std::string page = std::to_string(pageIndex + 1);
            // The numbers put in contain no placeholder, so both loops end, and a text may hold
            // each placeholder several times. On the third of 12 pages "{page} of {pages}" becomes
            // "3 of 12".
            for (std::size_t at; (at = text.find(kPagesPlaceholder)) != std::string::npos;) {
                text.replace(at, kPagesPlaceholder.size(), pages);
            }
            for (std::size_t at; (at = text.find(kPagePlaceholder)) != std::string::npos;) {
                text.replace(at, kPagePlaceholder.size(), page);
            }
        }
    }

    // Referenced, not copied: the maps below are keyed by the addresses of its elements, so the
    // layout must stay unchanged and in place during the run.
    const Layout& m_layout;
    RecordSource& m_main;
    const RunOptions& m_options;
    std::map<std::string, RecordSource*> m_sources;
    std::map<std::string, engine::Value> m_values;
    std::vector<std::pair<RecordSource*, Compiled>> m_relationKeys;
    std::vector<Compiled> m_groupKeys;
    std::map<const Element*, Compiled> m_compiled;
    std::map<const Element*, Compiled> m_divisors;
    std::map<const Element*, Compiled> m_conditions;
    std::map<const Element*, QImage> m_images;
    std::vector<std::pair<const Element*, BandKind>> m_totals;
    std::map<const Element*, Accumulator> m_accumulators;
    std::vector<const Element*> m_snapshotElements;
    std::map<const Element*, std::string> m_snapshot;
    std::vector<std::pair<std::size_t, std::size_t>> m_pageNumberItems;
    Document m_document;
    // Top of the next band on the current page.
    double m_y = 0;
    bool m_pageHasBody = false;
};

} // namespace

// Layout faults found while binding are thrown before any page is started. The run moves `main` to
// its end and leaves the related sources where the last seek put them.
Document runLayout(const Layout& layout, RecordSource& main, const RunOptions& options) {
    return Runner(layout, main, options).run();
}

} // namespace zentu::report
