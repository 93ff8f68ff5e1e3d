/*
 * Edits the single co_ctrl record through its row buffer. text() converts a stored field for
 * display and fieldLeft() converts typed text back, both by the kind the control list gives the
 * field, while boxClicked() writes the logical ones. Passwords branch off to passwordLeft(), and
 * password 2 is taken only after setPswd2() has opened it. Changes stay in the buffer until
 * preview() or close() commits them.
 */
#include "settings/company_form.h"

#include "data/company.h"
#include "data/field_tests.h"
#include "data/passwords.h"
#include "data/settings.h"
#include "engine/text.h"
#include "platform/dates.h"
#include "report/layout.h"
#include "report/record_source.h"
#include "report/report_run.h"
#include "settings/restricted_editors.h"
#include "shell/open_dbfs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace zentu::settings {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::Value;
using Kind = CompanyControl::Kind;

bool sameName(std::string_view a, std::string_view b) {
    return engine::upper(a) == engine::upper(b);
}

// What may be typed into a field beside its column's width.
struct Mask {
    std::string_view field;
    int width;
    bool upper;
    bool digits;
};
constexpr Mask kMasks[] = {
    {"state", 2, true, false},      {"AcctCat", 10, true, false},   {"WsIdULen", 2, false, true},
    {"smtpport", 4, false, true},   {"smtpAuth", 12, false, false}, {"PDFType", 4, false, false},
    {"PoleMsgTop", 20, false, false}, {"PoleMsgBot", 45, false, false},
    {"newshipop1", 1, false, true}, {"newshipop2", 1, false, true},
};

// Null means the field has no entry in kMasks, so fieldLeft() applies no digit test, mask width or
// upper-casing to it.
const Mask* maskOf(std::string_view field) {
    for (const Mask& mask : kMasks) {
        if (sameName(mask.field, field)) {
            return &mask;
        }
    }
    return nullptr;
}

// A field named here is masked by text(), sent to passwordLeft() by fieldLeft() and listed only as
// set or not set by infoLines(). A new password column must be added here, or its stored text
// would be shown.
bool isSecret(std::string_view field) {
    return sameName(field, d::CoCtrl::pswd1) || sameName(field, d::CoCtrl::pswd2) ||
           sameName(field, d::CoCtrl::smtppswd);
}

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

} // namespace

void SetCoInfo(shell::Globals& g) {
    const engine::SelectionGuard selection(g.workAreas());
    OpenTable& company = g.workAreas().required(d::CoCtrl::kAlias, "SetCoInfo");
    g.workAreas().select(d::CoCtrl::kAlias);
    d::CoCtrl::writeHeadingLines(company);
    if (company.buffering() == engine::Buffering::Row) {
        company.update();
    }
}

void s0j08maol(shell::Globals& g, const std::function<void()>& openForm) {
    runRestrictedEditor(g, d::CoCtrl::kAlias, "", openForm);
}

CompanyForm::CompanyForm(shell::Globals& g, std::unique_ptr<data::SecretKey> key,
                         AskPswd2 askPswd2)
    : m_globals(g), m_key(std::move(key)), m_askPswd2(std::move(askPswd2)) {
    // The real record under the alias, in place of a representative's heading copy.
    engine::WorkAreas& areas = g.workAreas();
    // The area number is kept so that the reopened table takes the work area the old one had; with
    // 0 nothing stood under the alias and there is nothing to close.
    const int area = areas.areaOf(d::CoCtrl::kAlias);
    if (area != 0) {
        areas.closeArea(area);
    }
    areas.use(shell::folderStore(g, g.datadir), d::CoCtrl::kTable, engine::UseMode::Shared,
              engine::Buffering::Row, std::string(d::CoCtrl::kAlias), area);
    g.gvUsingTmpCo = false;
    // The permission is cleared in the record, and isEnabled() refuses its box in the same mode,
    // so the form cannot switch it on again.
    if (g.gvNaltoAcct) {
        company().replace(d::CoCtrl::acctchngok, Value(false));
    }
}

OpenTable& CompanyForm::company() const {
    return m_globals.workAreas().required(d::CoCtrl::kAlias, "Company");
}

const CompanyControl* CompanyForm::control(std::string_view field) const {
    const std::vector<CompanyControl>& all = companyControls();
    const auto found = std::find_if(all.begin(), all.end(), [&](const CompanyControl& c) {
        return sameName(c.field, field);
    });
    // Null for a field without a control; text() and fieldLeft() then treat it as plain text.
    return found == all.end() ? nullptr : &*found;
}

std::string CompanyForm::internetLabel() const {
    return company().logical(d::CoCtrl::urlxemail) ? kWebSiteLabel : kEmailLabel;
}

std::string CompanyForm::chrg2LedgerLabel() const {
    return trimmed(company().text(d::CoCtrl::chrg2name));
}

// fieldLeft() and boxClicked() ask here before they write, so a false answer protects the record
// as well as the look of the control.
bool CompanyForm::isEnabled(std::string_view field) const {
    if (sameName(field, "OEType") || sameName(field, d::CoCtrl::naltoacct) ||
        sameName(field, "whyhold5") || sameName(field, "whyhold6")) {
        return false;
    }
    if (sameName(field, d::CoCtrl::pswd2)) {
        return m_pswd2Open;
    }
    return !(sameName(field, d::CoCtrl::acctchngok) && m_globals.gvNaltoAcct);
}

std::string CompanyForm::text(std::string_view field) const {
    const OpenTable& table = company();
    if (isSecret(field)) {
        return trimmed(table.text(field)).empty() ? "" : kSecretShown;
    }
    const CompanyControl* c = control(field);
    switch (c ? c->kind : Kind::Text) {
    case Kind::Logical:
        return table.logical(field) ? "1" : "0";
    case Kind::Date: {
        const engine::Date day = table.date(field);
        return day.isEmpty() ? "" : platform::formatDate(day);
    }
    case Kind::Number:
        return trimmed(table.value(field).text());
    case Kind::Memo:
        return table.text(field);
    default:
        return std::string(engine::trimRight(table.text(field)));
    }
}

// True without a write means the stored password was kept; false means the entry was refused.
bool CompanyForm::passwordLeft(std::string_view field, std::string_view typed) {
    OpenTable& table = company();
    if (sameName(field, d::CoCtrl::smtppswd)) {
        if (typed.empty()) {
            return true; // nothing typed keeps the stored password
        }
        if (!m_key) {
            m_globals.dialogs().ok(kNoKeyTitle, {kNoKey});
            return false;
        }
        table.replace(field, Value(m_key->protect(typed)));
        return true;
    }
    if (sameName(field, d::CoCtrl::pswd2)) {
        if (!m_pswd2Open) {
            return false;
        }
        // One opening serves one entry: the next change of password 2 needs setPswd2() again. An
        // empty entry is not held back as it is for password 1 but goes on to the write below.
        m_pswd2Open = false;
    } else if (d::prepareCompanyPassword(typed).empty()) {
        return true; // an empty entry keeps password 1
    }
    table.replace(field, Value(d::companyPasswordVerifier(typed)));
    return true;
}

bool CompanyForm::fieldLeft(std::string_view field, std::string_view typed) {
    if (!isEnabled(field)) {
        return false;
    }
    if (isSecret(field)) {
        return passwordLeft(field, typed);
    }
    const CompanyControl* c = control(field);
    OpenTable& table = company();
    std::string value(typed);
    if (const Mask* mask = maskOf(field)) {
        // The whole entry is tested before it is cut. For WsIdULen, two wide, "12a" is refused
        // although its first two characters are digits, while "123" is kept as "12". Spaces pass.
        if (mask->digits && !std::all_of(value.begin(), value.end(), [](char ch) {
                return std::isdigit(static_cast<unsigned char>(ch)) || ch == ' ';
            })) {
            return false;
        }
        value = value.substr(0, static_cast<std::size_t>(mask->width));
        if (mask->upper) {
            value = engine::upper(value);
        }
    }
    // A venue option stays until it is 1, 2 or 3.
    if (sameName(field, d::CoCtrl::newshipop1) || sameName(field, d::CoCtrl::newshipop2)) {
        // The mask has already cut the entry to one character, so "25" counts as 2. An empty or
        // blank entry reads as 0 and is refused.
        const int option = std::atoi(value.c_str());
        if (option < 1 || option > 3) {
            return false;
        }
    }
    Value entered;
    switch (c ? c->kind : Kind::Text) {
    case Kind::Logical:
        entered = Value(trimmed(value) == "1");
        break;
    case Kind::Number:
        // Text that does not start with a number is stored as 0, not refused.
        entered = Value(std::strtod(value.c_str(), nullptr));
        break;
    case Kind::Date: {
        const engine::Date day = platform::parseDate(value);
        // An unreadable date is refused, but an empty box clears the date. So does a date box
        // holding only its slashes, since "  /  /" trims to "/  /".
        if (day.isEmpty() && !trimmed(value).empty() && trimmed(value) != "/  /") {
            return false;
        }
        entered = Value(day);
        break;
    }
    case Kind::Memo:
        entered = Value(value);
        break;
    default: {
        const auto width = static_cast<std::size_t>(table.field(field).width);
        entered = Value(value.substr(0, width));
    }
    }
    // A box left as the record holds it writes nothing over a change made elsewhere meanwhile.
    if (!d::holdsValue(table, field, entered)) {
        table.replace(field, entered);
    }
    return true;
}

void CompanyForm::makeAltPricingWhenMissing() {
    // Nothing is made unless the option is on and the data folder lacks the table, so an existing
    // table is never replaced here.
    if (!company().logical(d::CoCtrl::altpricing) ||
        shell::folderHolds(m_globals, m_globals.datadir, d::AltPricing::kTable)) {
        return;
    }
    const engine::SelectionGuard selection(m_globals.workAreas());
    std::shared_ptr<engine::Store> data = shell::folderStore(m_globals, m_globals.datadir);
    data->createTable(d::AltPricing::definitionAsMade());
    {
        // The block closes the exclusive opening before the shared one below. The blank record
        // gives the alternate pricing window a record to stand on.
        OpenTable made(data, d::AltPricing::kTable, engine::UseMode::Exclusive);
        made.appendBlank();
    }
    m_globals.workAreas()
        .use(data, d::AltPricing::kTable, engine::UseMode::Shared, engine::Buffering::Row)
        .setOrder("typecode");
}

bool CompanyForm::boxClicked(std::string_view field, bool checked) {
    if (!isEnabled(field)) {
        // A refused click returns the stored state, so the caller can set the box back to it.
        return company().logical(field);
    }
    OpenTable& table = company();
    if (checked && sameName(field, d::CoCtrl::noversave)) {
        // Any answer but Yes turns the click into an unchecked box, and that is what gets written
        // below.
        if (m_globals.dialogs().ask(kNoVerSaveTitle, {std::begin(kNoVerSave), std::end(kNoVerSave)},
                                    platform::Buttons::YesNo, 2) != platform::Answer::Yes) {
            checked = false;
        }
    }
    table.replace(field, Value(checked));
    if (checked && sameName(field, d::CoCtrl::chrg2bycus)) {
        m_globals.dialogs().ok(kChrg2ByCusTitle, {kChrg2ByCus});
    }
    // This comes after the replace because makeAltPricingWhenMissing() reads the altpricing option
    // back from the record and must see the state just clicked.
    if (sameName(field, d::CoCtrl::altpricing) || sameName(field, d::CoCtrl::delprompt) ||
        sameName(field, d::CoCtrl::reprqrd)) {
        makeAltPricingWhenMissing();
    }
    return checked;
}

bool CompanyForm::setPswd2() {
    const bool stored = !trimmed(company().text(d::CoCtrl::pswd2)).empty();
    // With no password 2 stored there is nothing to ask for, and the field opens at once.
    if (stored && !m_askPswd2()) {
        m_globals.dialogs().ok(kPswd2RefusedTitle, {kPswd2Refused});
        return false;
    }
    m_pswd2Open = true;
    return true;
}

void CompanyForm::preview() {
    // Pending edits are committed first; SetCoInfo() then rebuilds the heading lines from the
    // address in the record and commits again.
    company().update();
    SetCoInfo(m_globals);
}

std::vector<std::string> CompanyForm::infoLines() const {
    std::vector<std::string> lines;
    for (const CompanyControl& c : companyControls()) {
        // Controls without a caption are listed under their field name.
        const std::string caption = *c.caption ? std::string(c.caption) : std::string(c.field);
        std::string shown = text(c.field);
        if (isSecret(c.field)) {
            shown = shown.empty() ? "not set" : "set";
        }
        // Trailing colons and spaces are cut so that each line gets exactly one ": ". A caption
        // "City :" with the value Rome gives "City: Rome".
        const std::size_t end = caption.find_last_not_of(" :");
        lines.push_back(caption.substr(0, end == std::string::npos ? 0 : end + 1) + ": " + shown);
    }
    return lines;
}

report::Document CompanyForm::infoDocument() const {
    const report::Layout layout = report::Layout::parse(kCoInfoLayout, "co_info");
    // Each listing line becomes a record with the single field `line`, the name the detail band of
    // kCoInfoLayout prints.
    report::MemoryRecordSource rows({engine::charField("line", 250)});
    for (const std::string& line : infoLines()) {
        rows.append({Value(line)});
    }
    report::RunOptions options;
    options.values["company"] = Value(trimmed(company().text(d::CoCtrl::co_name)));
    return report::runLayout(layout, rows, options);
}

void CompanyForm::close() {
    OpenTable& table = company();
    table.update();
    // The global is refreshed from the record, so this setting reaches the running program without
    // the restart the message speaks of.
    m_globals.gvItemNumLkupOnly = table.logical(d::CoCtrl::itmnumlkup);
    m_globals.dialogs().ok(kRestartTitle, {kRestart});
}

const std::vector<std::pair<int, const char*>>& companyLegends() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::pair<int, const char*>> legends = {
        {3, "<Noramally Blank. ONLY ENTER IF <BLANK DOESN'T WORK"},
        {5, "System Settings"},
        {6, "Reason Order Is on Hold"},
        {6, "Default Setting"},
        {7, "Charge Name"},
        {7, "Amount"},
        {10, "Column Heading"},
        {10, "Days Past Due"},
        {11, "Account Name"},
        {11, "Number"},
    };
    return legends;
}

} // namespace zentu::settings
