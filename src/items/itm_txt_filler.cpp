/*
 * Walks an item text marker by marker, publishing each label in gvFillLbl, calling back for the
 * answer and splicing gvFillDat into the line. ItmTxtFiller takes the text from the working line
 * and writes the result back, while TxtFill is the dialog's side. The two sides meet only in those
 * globals, so the callback must not return before the answer is stored.
 */
#include "items/itm_txt_filler.h"

#include "data/orders.h"
#include "engine/text.h"
#include "orders/line_booking.h"

#include <vector>

namespace zentu::items {

namespace {

constexpr std::string_view kMarker = "_?_";

// The text's lines, whatever ends them (CR, LF or both).
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    lines.push_back(current);
    return lines;
}

std::string withoutLineBreaks(const std::string& value) {
    std::string kept;
    for (const char c : value)
        if (c != '\r' && c != '\n')
            kept += c;
    return kept;
}

} // namespace

std::string fillItemText(shell::Globals& g, const std::string& text,
                         const std::function<void()>& ask) {
    std::vector<std::string> lines = splitLines(text);
    bool found = false;
    // The line now filled in, and where on it the previous field's value ended.
    std::size_t lineNo = 0;
    std::size_t labelStart = 0;
    while (lineNo < lines.size()) {
        std::string& line = lines[lineNo];
        const std::size_t marker = line.find(kMarker, labelStart);
        if (marker == std::string::npos) {
            ++lineNo;
            labelStart = 0;
            continue;
        }
        found = true;
        // The label is cut from this field's own line, so an equal label on an earlier line
        // (two "Guest:" lines) is never the one removed.
        const std::string label = line.substr(labelStart, marker - labelStart);
        g.gvFillLbl = label;
        // Cleared first, so a dialog that stores nothing counts as an empty answer and not as the
        // previous field's.
        g.gvFillDat.clear();
        if (ask)
            ask();
        const std::string value = withoutLineBreaks(g.gvFillDat);
        std::size_t at = marker;
        if (engine::isBlank(value)) {
            line.erase(labelStart, label.size());
            at = labelStart;
        }
        line.replace(at, kMarker.size(), value);
        // The search resumes after the inserted value, so a marker inside an answer is not asked
        // about. With "Name: _?_ Tel: _?_" and the answer "Bo", labelStart becomes 8 and the next
        // label is " Tel: ".
        labelStart = at + value.size();
        g.gvFillDat.clear();
    }
    if (!found)
        return text;
    std::string rebuilt;
    for (const std::string& line : lines)
        if (!engine::isBlank(line))
            rebuilt += line + '\r';
    return rebuilt;
}

void ItmTxtFiller(shell::Globals& g, const std::function<void()>& ask) {
    engine::OpenTable& line = orders::lines::workingLines(g);
    if (line.eof() || line.bof())
        return;
    const std::string text = line.text(data::OrdItem::xitmtxt);
    if (text.find(kMarker) == std::string::npos)
        return;
    // Asking may move the table, so the record is remembered and returned to before the write.
    const std::int64_t recno = line.recno();
    const std::string filled = fillItemText(g, text, ask);
    if (line.recno() != recno)
        line.go(recno);
    line.replace(data::OrdItem::xitmtxt, engine::Value(filled));
    line.update();
}

void TxtFill::close(const std::string& typed) {
    m_g.gvFillDat = typed;
    m_closed = true;
}

} // namespace zentu::items
