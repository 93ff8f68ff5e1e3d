/*
 * Describes the workstation form as a list of controls bound to fields of one record, and reads
 * and writes those fields as text. The constructor selects the table and fits the list to its
 * columns. After that, text() turns a stored value into what a box shows, and fieldLeft() takes
 * the typed text back through cutting, checking and converting to the record. A printer chosen
 * from the installed ones goes through fieldLeft() as well, so the same rules apply to it.
 */
#include "settings/workstation_form.h"

#include "data/company.h"
#include "data/field_tests.h"
#include "engine/text.h"
#include "platform/dates.h"
#include "settings/restricted_editors.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace zentu::settings {

namespace {

namespace d = data;
using engine::Value;
using Kind = WsControl::Kind;

constexpr std::string_view kWsAlias = "ws";

// Builds the controls in the order the form shows them. With three printer slots the list has 12 +
// 3 * 4 + 16 = 40 controls. Slots 4 to 6 add three each, as they have no logo field, which makes
// 49.
std::vector<WsControl> formControls(bool slots4To6) {
    // A width of 0 means "as wide as the column" and is filled in by the WsForm constructor, since
    // the table is not known here.
    auto text = [](std::string_view field, const char* label, int width = 0, bool upper = false,
                   bool printer = false) {
        return WsControl{std::string(field), label, Kind::Text, width, upper, printer};
    };
    auto flag = [](std::string_view field, const char* label) {
        return WsControl{std::string(field), label, Kind::Logical};
    };
    std::vector<WsControl> c = {
        text(d::WS::wsid, "ID ", 10, true),
        text(d::WS::startmode, "MODE ", 0, true),
        {std::string(d::WS::date), "DATE ", Kind::Date},
        {std::string(d::WS::stbal), "OPENING BALANCE ", Kind::Number},
        text(d::WS::wsivcprtr, "INVOICE PRINTER NAME", 0, false, true),
        text(d::WS::wsivcfrm, "INVOICE FORM NAME"),
        text(d::WS::wsdrawer, "CASH DRAWER NAME", 0, false, true),
        text(d::WS::wsstmtprtr, "STATEMENT PRINTER NAME", 0, false, true),
        text(d::WS::wsstmtfrm, "STATEMENT FORM NAME"),
        text(d::WS::wsrptprtr, "DEFAULT PRINTER NAME", 0, false, true),
        flag(d::WS::showmsg4op, "Show following msg to user at start-up"),
        {std::string(d::WS::msg4op), "", Kind::Memo},
    };
    // Slots 4 to 6 are left out when the table lacks their columns, because the constructor looks
    // up the column of each text control.
    const int slots = slots4To6 ? 6 : 3;
    for (int n = 1; n <= slots; ++n) {
        c.push_back(text(d::WS::knownas(n), "Know As"));
        c.push_back(text(d::WS::sysname(n), "System Name for Printer", 0, false, true));
        c.push_back(text(d::WS::formname(n), "Form Name"));
        if (n <= 3) {
            c.push_back({d::WS::logorn(n), "Logo Record #", Kind::Number, 2});
        }
    }
    const std::vector<WsControl> rest = {
        flag(d::WS::scangun, "USING A SCAN GUN"),
        flag(d::WS::skipprevu, "SKIP INVOICE PREVIEW"),
        text(d::WS::pdfprinter, "PDF", 0, false, true),
        text(d::WS::pdffrmnam, ""),
        text(d::WS::pdffolder, "Folder: "),
        text(d::WS::pdffname, "File Name (without .pdf): "),
        text(d::WS::poleptrnam, "NAME OF POLE DISPLAY PRINTER", 15),
        text(d::WS::poleptrpor, "POLE DISPLAY PORT NAME", 9, true),
        text(d::WS::polemsgtop, "Pole Message - Top Line"),
        text(d::WS::polemsgbot, "Bottom Line"),
        text(d::WS::emailname, "Email Name"),
        text(d::WS::emailaddr, "Email Addr", 45),
        text(d::WS::proivcfrm, "PRODUCTION INVC FORM NAME"),
        text(d::WS::arbivcfrm, "A/R Balance INVC FORM NAME"),
        {std::string(d::WS::startform), "Starting Form #", Kind::Number, 1},
        flag(d::WS::xprescopy, "Express Copy (No cautionary question) "),
    };
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// A PDF file name is blank, "*" or a name without a folder or a character a file name refuses.
bool plainFileName(std::string_view name) {
    const std::string_view trimmed = engine::trim(name);
    // "*" has to be accepted before the character test, which would refuse it. "inv*" is therefore
    // refused while "*" alone passes.
    if (trimmed.empty() || trimmed == "*") {
        return true;
    }
    // "." and ".." contain no refused character but name folders, so they are excluded separately.
    return trimmed != "." && trimmed != ".." &&
           trimmed.find_first_of("/\\:*?\"<>|") == std::string_view::npos;
}

} // namespace

void EditWS(shell::Globals& g, const std::function<void()>& openForm) {
    runRestrictedEditor(g, kWsAlias, "", openForm);
}

WsForm::WsForm(shell::Globals& g, const platform::PrinterList& printers)
    : m_globals(g), m_printers(printers) {
    // The printer list is kept by reference and must outlive the form.
    m_globals.workAreas().select(kWsAlias);
    // The first column of slot 4 stands for all of slots 4 to 6. A table is expected to have them
    // together or not at all.
    m_slots4To6 = ws().fieldIndex(d::WS::knownas(4)).has_value();
    // The list is stored in the member first and then changed there through the reference, so the
    // widths set in the loop are the ones fieldLeft() uses.
    for (WsControl& c : (m_controls = formControls(m_slots4To6))) {
        // A width wider than the column is lowered too: 45 on a column of 40 becomes 40. Memo and
        // date controls keep 0, which fieldLeft() takes as no limit.
        if (c.kind == Kind::Text && (c.typedWidth == 0 || c.typedWidth > ws().field(c.field).width)) {
            c.typedWidth = ws().field(c.field).width; // entries stop at the column's width
        }
    }
}

engine::OpenTable& WsForm::ws() const {
    return m_globals.workAreas().required(kWsAlias, "WS");
}

// Finds the control whatever the case of the field name. An unknown field is a programming error
// and throws, so callers need not test for a missing control.
const WsControl& WsForm::control(std::string_view field) const {
    const auto found = std::find_if(m_controls.begin(), m_controls.end(), [&](const WsControl& c) {
        return engine::upper(c.field) == engine::upper(field);
    });
    if (found == m_controls.end()) {
        throw std::invalid_argument("no control of the workstation form is bound to " +
                                    std::string(field));
    }
    return *found;
}

std::string WsForm::text(std::string_view field) const {
    const engine::OpenTable& table = ws();
    switch (control(field).kind) {
    case Kind::Logical:
        // The same "1" that fieldLeft() reads as true, so a shown value can be handed back
        // unchanged.
        return table.logical(field) ? "1" : "0";
    case Kind::Date: {
        const engine::Date day = table.date(field);
        return day.isEmpty() ? "" : platform::formatDate(day);
    }
    case Kind::Number:
        return std::string(engine::trim(table.value(field).text()));
    // Text and memo fields lose only the padding at the right. Leading blanks are part of the
    // value and stay.
    default:
        return std::string(engine::trimRight(table.text(field)));
    }
}

// The order matters: the text is cut and upper-cased first, so the file name check, the conversion
// and the globals all see the text that is stored.
bool WsForm::fieldLeft(std::string_view field, std::string_view typed) {
    const WsControl& c = control(field);
    engine::OpenTable& table = ws();
    std::string value(typed);
    // Numbers with a width are cut as well: "123" in a logo box of width 2 is taken as 12.
    if (c.typedWidth > 0 && value.size() > static_cast<std::size_t>(c.typedWidth)) {
        value.resize(static_cast<std::size_t>(c.typedWidth));
    }
    if (c.upper) {
        value = engine::upper(value);
    }
    // The check comes before anything is written, so a refused name leaves both the record and the
    // globals as they were.
    if (field == d::WS::pdffname && !plainFileName(value)) {
        m_globals.dialogs().ok(kPdfNameTitle, {kPdfName});
        return false;
    }
    Value entered;
    switch (c.kind) {
    case Kind::Logical:
        entered = Value(engine::trim(value) == "1");
        break;
    case Kind::Number:
        // Reads the number at the start of the text: "12abc" gives 12, and an empty box gives 0.
        entered = Value(std::strtod(value.c_str(), nullptr));
        break;
    case Kind::Date: {
        const engine::Date day = platform::parseDate(value);
        // An empty date is stored when the box was cleared. A cleared box may still hold its
        // separators, so "  /  /    ", trimmed to "/  /", counts as empty and not as a bad date.
        if (day.isEmpty() && !engine::trim(value).empty() && engine::trim(value) != "/  /") {
            return false; // not a calendar date: the stored one stays
        }
        entered = Value(day);
        break;
    }
    default:
        entered = Value(value);
    }
    // A box left as the record holds it writes nothing over a change made elsewhere meanwhile.
    if (!d::holdsValue(table, field, entered)) {
        table.replace(field, entered);
    }

    // The settings this workstation's printing reads at once.
    const std::string trimmed(engine::trim(value));
    // This runs even when the record already held the value, so the global matches the box in
    // either case. The globals get the text without surrounding blanks, while the record gets it
    // as typed.
    if (field == d::WS::wsivcprtr) {
        m_globals.gvWsIvcPrtr = trimmed;
    } else if (field == d::WS::wsivcfrm) {
        m_globals.gvWsIvcFrm = trimmed;
    } else if (field == d::WS::wsrptprtr) {
        m_globals.gvWsRptPrtr = trimmed;
    } else if (field == d::WS::wsstmtprtr) {
        m_globals.gvWsStmtPrtr = trimmed;
    } else if (field == d::WS::wsstmtfrm) {
        m_globals.gvWsStmtFrm = trimmed;
    } else if (field == d::WS::skipprevu) {
        // Read back from the record after the write, so that the global is a logical and not the
        // typed text.
        m_globals.gvSkipPrevu = table.logical(field);
    }
    return true;
}

bool WsForm::setPrinter(std::string_view field) {
    if (!control(field).printer) {
        return false;
    }
    const std::vector<std::string> installed = m_printers.installed();
    if (installed.empty()) {
        return false;
    }
    const std::optional<std::size_t> chosen =
        m_globals.dialogs().choose(kPrinterChoiceTitle, installed);
    // An index outside the list is treated like a cancelled choice, so the name below is taken
    // only from the list that was offered.
    if (!chosen || *chosen >= installed.size()) {
        return false;
    }
    // Goes the way of typed text, so the name is cut to the column, written and passed to its
    // global.
    return fieldLeft(field, installed[*chosen]);
}

void WsForm::close() {
    // There is nothing to save here, because each field was written when it was left. Closing only
    // tells the user about the restart.
    m_globals.dialogs().ok(kRestartTitle, {kRestart});
}

} // namespace zentu::settings
