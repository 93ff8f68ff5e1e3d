/*
 * Selects the orders going out in a period into the temp table TmpOrdPk, then writes them to a
 * mail-merge workbook or prints them as a list. The criteria live in the first record of LtrCtrl:
 * the form's setters write there at once, and each selection reads them back from it. PrtLtrs
 * shows the form in a loop and learns the outcome from `selectedrn` and the record count of
 * TmpOrdPk. Both outputs take their columns from toListFields, which leaves out memo, binary and
 * card fields.
 */
#include "reports/letters.h"

#include "reports/exports.h"

#include "data/card_fields.h"
#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "platform/dialogs.h"
#include "printing/caller_place.h"
#include "printing/print_copies.h"
#include "shell/globals.h"
#include "shell/pick_list.h"
#include "shell/procedure_registry.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace zentu::reports {

namespace d = zentu::data;
using engine::Date;
using engine::FieldType;
using engine::OpenTable;
using engine::Value;

namespace {

// Names the sheet in the workbook as well as the temp table that printList writes.
constexpr std::string_view kToList = "ToList";
constexpr const char* kToListWorkbook = "ToList.xls";

// The order's card, its approval codes and the deposit card: never in a mail-merge file.
constexpr std::string_view kCardFields[] = {
    d::Order::ccbrand,    d::Order::ccnum,      d::Order::ccname,     d::Order::ccexpires,
    d::Order::approved,   d::Order::authorized, d::Order::depccbrand, d::Order::depccnum,
    d::Order::depccexpdt, d::Order::depccname,
};

// A field counts if it is in the list above or among the card fields declared for the order table,
// so a new one need be added in only one of them. Upper and lower case are treated alike.
bool isCardField(std::string_view name) {
    const auto same = [name](std::string_view card) { return engine::sameInAnyCase(name, card); };
    return std::any_of(std::begin(kCardFields), std::end(kCardFields), same) ||
           std::ranges::any_of(d::cardFields(d::Order::kTable), same);
}

std::string upperTrimmed(std::string_view text) {
    return engine::upper(engine::trim(text));
}

// A limit of the form: blank passes every order, else the order's value begins with it.
bool beginsWithLimit(std::string_view value, std::string_view limit) {
    // Both sides are trimmed and upper-cased, so a limit of "wed" passes "Wedding".
    const std::string wanted = upperTrimmed(limit);
    return wanted.empty() || engine::startsWith(upperTrimmed(value), wanted);
}

// The cells follow the sequence of `fields`; makeFile uses the same list for its headings, which
// keeps headings and values in line.
std::vector<platform::WorkbookCell> cellsOf(const OpenTable& table,
                                            const std::vector<std::string>& fields) {
    std::vector<platform::WorkbookCell> row;
    row.reserve(fields.size());
    for (const std::string& field : fields) {
        row.push_back(workbookCell(table, field));
    }
    return row;
}

} // namespace

// The week runs from Sunday to Sunday, ending on the last Sunday before the working date. From
// Wednesday the 18th, day 4, it goes back 3 days to the 15th and starts on the 8th. The selection
// counts both ends, so it spans eight days.
LetterWeek defaultLetterWeek(Date wsDate) {
    // dayOfWeek: 1 = Sunday, so a Sunday steps back a whole week.
    const int back = wsDate.dayOfWeek() == 1 ? 7 : wsDate.dayOfWeek() - 1;
    const Date end = wsDate.addDays(-back);
    return {end.addDays(-7), end};
}

// Saturday is day 7, so a Saturday moves on a whole week: Friday the 13th gives the 14th, Saturday
// the 14th gives the 21st.
Date nextSaturdayAfter(Date day) {
    const int ahead = 7 - day.dayOfWeek();
    return day.addDays(ahead == 0 ? 7 : ahead);
}

// Returns the control table standing on its first record. The table is opened from the temp store,
// and made there first if need be, when no work area holds it.
OpenTable& letterControl(shell::Globals& g) {
    auto& areas = g.workAreas();
    OpenTable* ctrl = areas.find(d::LtrCtrl::kTable);
    if (ctrl == nullptr) {
        const std::shared_ptr<engine::Store> temp = tempStore(g);
        if (!temp->hasTable(d::LtrCtrl::kTable)) {
            temp->createTable(d::LtrCtrl::definition());
        }
        // Opening a table can change the selected work area; the guard keeps the caller's.
        engine::SelectionGuard keep(areas);
        ctrl = &areas.use(temp, d::LtrCtrl::kTable, engine::UseMode::Exclusive);
    }
    // The form reads and writes an existing record without checking for one, so an empty table
    // gets a blank row here.
    if (ctrl->recordCount() == 0) {
        ctrl->appendBlank();
        ctrl->update();
    }
    ctrl->goTop();
    return *ctrl;
}

// Copies the criteria out of the record, so a selection works from fixed values that no longer
// depend on the table.
LetterCriteria letterCriteria(const OpenTable& ctrl) {
    LetterCriteria c;
    c.start = ctrl.date(d::LtrCtrl::stdt);
    c.end = ctrl.date(d::LtrCtrl::endt);
    c.eventType = engine::trim(ctrl.text(d::LtrCtrl::eventtype));
    c.acctType = engine::trim(ctrl.text(d::LtrCtrl::accttype));
    c.zip = engine::trim(ctrl.text(d::LtrCtrl::zip));
    c.cancelled = ctrl.logical(d::LtrCtrl::inccancel);
    c.waitListed = ctrl.logical(d::LtrCtrl::incwait);
    c.standard = ctrl.logical(d::LtrCtrl::incnormal);
    return c;
}

std::size_t selectLetterOrders(shell::Globals& g, const LetterCriteria& criteria) {
    // The assert vanishes in builds with NDEBUG, so callers must check the dates themselves, as
    // LtrCtrlForm::select does.
    assert(!criteria.start.isEmpty() && !criteria.end.isEmpty() && criteria.start <= criteria.end);
    auto& areas = g.workAreas();
    OpenTable& order = areas.required(d::Order::kTable, "PrtLtrs");

    // TmpOrdPk afresh with the structure of Order; the memo fields stay empty.
    engine::TableDef def = order.store().definition(d::Order::kTable);
    def.name = std::string(printing::kTmpOrdPk);
    // Order's own tags are replaced by the single one on the order number.
    def.tags = {{"ordernumbr", "ordernumbr", ""}};
    // These fields stay in the structure of TmpOrdPk; only their values are taken out of each
    // copied record below.
    std::vector<std::string> memos;
    for (const engine::FieldDef& field : def.fields) {
        if (field.type == FieldType::Memo || field.type == FieldType::Binary) {
            memos.push_back(field.name);
        }
    }
    engine::SelectionGuard keep(areas);
    OpenTable& picked = makeExtract(g, def);

    printing::PlaceGuard place(order);
    // The loop relies on this order running by out date: the seek finds where the period starts,
    // and the first later date ends it.
    order.setOrder("outaccor");
    // A soft seek: the first order going out on the start day or after it.
    order.seek(Value(criteria.start.ymd8()), engine::SeekMode::Prefix, true);
    const std::string zip = upperTrimmed(criteria.zip);
    std::size_t selected = 0;
    // The copied orders are written in one transaction, committed once after the loop.
    engine::StoreTransaction writes(picked.store());
    for (; !order.eof(); order.skip()) {
        const Date out = order.date(d::Order::toshipdt);
        // Skips and does not stop, since orders with dates inside the period may still follow.
        if (out.isEmpty() || out < criteria.start) {
            continue;
        }
        if (out > criteria.end) {
            break;
        }
        const bool waitListed = order.logical(d::Order::orderhold1);
        const bool cancelled =
            engine::startsWith(upperTrimmed(order.text(d::Order::status)), "CANCELLED");
        // An order must pass every limit. One that is both wait-listed and cancelled needs both
        // boxes ticked, while "Standard" governs only orders that are neither. The zip has to
        // match in full, unlike the event and account types, where the beginning is enough.
        if (order.isDeleted() ||
            !beginsWithLimit(order.text(d::Order::eventtype), criteria.eventType) ||
            !beginsWithLimit(order.text(d::Order::acctcat), criteria.acctType) ||
            (!zip.empty() && upperTrimmed(order.text(d::Order::billzip)) != zip) ||
            (waitListed && !criteria.waitListed) || (cancelled && !criteria.cancelled) ||
            (!waitListed && !cancelled && !criteria.standard)) {
            continue;
        }
        engine::RecordValues values = order.scatter();
        std::erase_if(values, [&](const auto& value) {
            return std::ranges::find(memos, value.first) != memos.end();
        });
        picked.append(values);
        // Works on the record just appended and so comes before update, which writes it.
        printing::sealCardValues(g, picked);
        picked.update();
        ++selected;
    }
    writes.commit();
    picked.goTop();
    return selected;
}

// Keeps the sequence of the table's structure, which becomes the column sequence of both outputs.
std::vector<std::string> toListFields(const OpenTable& tmpOrdPk) {
    std::vector<std::string> fields;
    for (const engine::FieldDef& def : tmpOrdPk.fields()) {
        if (def.type != FieldType::Memo && def.type != FieldType::Binary &&
            !isCardField(def.name)) {
            fields.push_back(def.name);
        }
    }
    return fields;
}

// --- The form ---------------------------------------------------------------------------------

LtrCtrlForm::LtrCtrlForm(shell::Globals& g, const ReportServices& services, PickListRunner pickList)
    : m_g(g), m_services(services), m_pickList(std::move(pickList)) {}

// Looked up afresh on each call, so the form holds no reference to the table, and brought back to
// the first record if the pointer ran past the end.
OpenTable& LtrCtrlForm::record() const {
    OpenTable& ctrl = m_g.workAreas().required(d::LtrCtrl::kTable, "LtrCtrl");
    if (ctrl.eof()) {
        ctrl.goTop();
    }
    return ctrl;
}

// Each change is saved at once, so a selection sees it without any separate step to store the
// form.
void LtrCtrlForm::write(std::string_view field, const Value& value) {
    OpenTable& ctrl = record();
    ctrl.replace(field, value);
    ctrl.update();
}

Date LtrCtrlForm::start() const {
    return record().date(d::LtrCtrl::stdt);
}
Date LtrCtrlForm::end() const {
    return record().date(d::LtrCtrl::endt);
}
std::string LtrCtrlForm::eventType() const {
    return std::string(engine::trim(record().text(d::LtrCtrl::eventtype)));
}
std::string LtrCtrlForm::acctType() const {
    return std::string(engine::trim(record().text(d::LtrCtrl::accttype)));
}
std::string LtrCtrlForm::zip() const {
    return std::string(engine::trim(record().text(d::LtrCtrl::zip)));
}
bool LtrCtrlForm::cancelled() const {
    return record().logical(d::LtrCtrl::inccancel);
}
bool LtrCtrlForm::waitListed() const {
    return record().logical(d::LtrCtrl::incwait);
}
bool LtrCtrlForm::standard() const {
    return record().logical(d::LtrCtrl::incnormal);
}
int LtrCtrlForm::copies() const {
    return static_cast<int>(record().number(d::LtrCtrl::copies));
}
int LtrCtrlForm::rentCount() const {
    return static_cast<int>(record().number(d::LtrCtrl::rentcount));
}
int LtrCtrlForm::relation() const {
    return static_cast<int>(record().number(d::LtrCtrl::relationop));
}

// Neither date setter compares the two dates: a start after the end can be entered and is refused
// only by select().
void LtrCtrlForm::setStart(Date date) {
    write(d::LtrCtrl::stdt, Value(date));
}
void LtrCtrlForm::setEnd(Date date) {
    write(d::LtrCtrl::endt, Value(date));
}
void LtrCtrlForm::setZip(const std::string& zip) {
    // Trimmed before it is cut to ten characters, so leading blanks take no room: "  12345-6789"
    // is kept whole as "12345-6789".
    write(d::LtrCtrl::zip, Value(std::string(engine::trim(zip)).substr(0, 10)));
}
void LtrCtrlForm::setCancelled(bool on) {
    write(d::LtrCtrl::inccancel, Value(on));
}
void LtrCtrlForm::setWaitListed(bool on) {
    write(d::LtrCtrl::incwait, Value(on));
}
void LtrCtrlForm::setStandard(bool on) {
    write(d::LtrCtrl::incnormal, Value(on));
}

// A missing start, or one before 1990, is replaced by the Saturday after the working date; any
// other date stays as entered.
void LtrCtrlForm::startEntered() {
    if (start().isEmpty() || start() < Date::fromYmd(1990, 1, 1)) {
        setStart(nextSaturdayAfter(m_g.gvWsDate));
    }
}

void LtrCtrlForm::calendar(DateField field) {
    if (!m_services.calendar) {
        return;
    }
    // The calendar takes its starting date from `caldate` and leaves its answer there. An empty
    // answer leaves the field unchanged.
    m_g.caldate = field == DateField::Start ? start() : end();
    m_services.calendar();
    if (!m_g.caldate.isEmpty()) {
        write(field == DateField::Start ? d::LtrCtrl::stdt : d::LtrCtrl::endt, Value(m_g.caldate));
    }
}

void LtrCtrlForm::dNote() {
    m_g.dialogs().note(kDNote, std::chrono::seconds(5));
}

void LtrCtrlForm::pick(std::string_view cursor, const char* caption, std::string_view field,
                       const std::string& typed) {
    shell::PickList list(m_g);
    list.caption = caption;
    // If the code table is not open, the list is shown without rows.
    if (OpenTable* codes = m_g.workAreas().find(cursor)) {
        list.setRows(*codes, [](const OpenTable& row) {
            return std::string(engine::trimRight(row.text("lucode")));
        });
    }
    list.highlightFirstBeginning(typed);
    // Cleared first so that a choice from an earlier list cannot be taken for this one. If nothing
    // is picked, a blank is written, and a blank limit passes every order.
    m_g.gvLkupVal.clear();
    // The former value is put back afterwards, not simply false, because this may already run
    // inside a subform.
    const bool was = m_g.gvDoingSubform;
    m_g.gvDoingSubform = true;
    if (m_pickList) {
        m_pickList(list);
    }
    m_g.gvDoingSubform = was;
    write(field, Value(std::string(engine::trim(m_g.gvLkupVal)).substr(0, 10)));
}

void LtrCtrlForm::pickEventType(const std::string& typed) {
    pick("ETYPE", kEventTypeCaption, d::LtrCtrl::eventtype, typed);
}

void LtrCtrlForm::pickAcctType(const std::string& typed) {
    pick("ACCTCAT", kAcctTypeCaption, d::LtrCtrl::accttype, typed);
}

bool LtrCtrlForm::select() {
    const LetterCriteria criteria = letterCriteria(record());
    if (criteria.start.isEmpty() || criteria.end.isEmpty() || criteria.start > criteria.end) {
        m_g.dialogs().ok("Error", {kCannotUseDates});
        return false;
    }
    // The count is kept for the messages of makeFile and printList.
    m_selected = selectLetterOrders(m_g, criteria);
    return true;
}

FormStep LtrCtrlForm::makeFile() {
    if (!select()) {
        return FormStep::Stay;
    }
    OpenTable& picked = m_g.workAreas().required(printing::kTmpOrdPk, "LtrCtrl");
    platform::WorkbookSheet sheet;
    sheet.name = std::string(kToList);
    sheet.fieldNames = toListFields(picked);
    for (picked.goTop(); !picked.eof(); picked.skip()) {
        sheet.rows.push_back(cellsOf(picked, sheet.fieldNames));
    }
    picked.goTop();
    // If the workbook could not be written, the form stays open and `selectedrn` is left alone, so
    // PrtLtrs does not take the run for a finished one.
    if (!writeTempWorkbook(m_g, kToListWorkbook, sheet, platform::WorkbookFormat::Excel5Workbook,
                           false)) {
        return FormStep::Stay;
    }
    // Tells PrtLtrs that a selection was made; it then checks for itself whether any orders were
    // found.
    m_g.selectedrn = 1;
    m_g.dialogs().ok("Results", {std::to_string(m_selected) +
                                     " records have been copied for Mail Merge to file: ToList.xls",
                                 " in folder: " + m_g.paths().resolve(m_g.tempdir).string()});
    return FormStep::Close;
}

// Makes its own selection from the current criteria, so it does not depend on makeFile having run.
// It leaves `selectedrn` alone and does not close the form.
void LtrCtrlForm::printList() {
    if (!select()) {
        return;
    }
    auto& areas = m_g.workAreas();
    engine::SelectionGuard keep(areas);
    OpenTable& picked = areas.required(printing::kTmpOrdPk, "LtrCtrl");
    const std::vector<std::string> fields = toListFields(picked);

    // The table ToList: the rows of the workbook, replaced unasked.
    engine::TableDef def = picked.store().definition(printing::kTmpOrdPk);
    def.name = std::string(kToList);
    // The copied tag is not needed, as ToList is only filled here and then closed.
    def.tags.clear();
    std::erase_if(def.fields, [&](const engine::FieldDef& field) {
        return std::ranges::find(fields, field.name) == fields.end();
    });
    {
        OpenTable& list = makeExtract(m_g, def);
        engine::StoreTransaction writes(list.store());
        for (picked.goTop(); !picked.eof(); picked.skip()) {
            engine::RecordValues values;
            values.reserve(fields.size());
            for (const std::string& field : fields) {
                values.emplace_back(field, picked.value(field));
            }
            list.append(values);
        }
        writes.commit();
        // Closed before the layout runs; the preview below reads TmpOrdPk and not this table.
        areas.close(kToList);
    }
    m_g.dialogs().note(std::to_string(m_selected) + " records have been copied for report.",
                       std::chrono::seconds(2));

    // The period goes where the layouts read it.
    const LetterCriteria criteria = letterCriteria(record());
    OpenTable& misc = areas.required(d::MiscData::kTable, "LtrCtrl");
    if (misc.eof()) {
        misc.goTop();
    }
    misc.replace(
        {{d::MiscData::stdt, Value(criteria.start)}, {d::MiscData::endt, Value(criteria.end)}});
    misc.update();
    m_g.gvRptPhrase1 =
        platform::formatDate(criteria.start) + " - " + platform::formatDate(criteria.end);

    areas.select(printing::kTmpOrdPk);
    // Without an index the rows come in the sequence selectLetterOrders appended them, which is by
    // out date.
    picked.setOrder("");
    picked.goTop();
    LayoutRun run;
    run.layout = "ELtrList";
    run.keepMenuBar = true;
    runLayout(m_g, m_services, picked, run);
}

// 0 makes PrtLtrs return without looking at the selection.
FormStep LtrCtrlForm::done() {
    m_g.selectedrn = 0;
    return FormStep::Close;
}

// --- The procedure ----------------------------------------------------------------------------

void PrtLtrs(shell::Globals& g, const ReportServices& services,
             const LtrCtrlForm::PickListRunner& pickList, const LtrCtrlOpener& open) {
    printing::CallerSelection caller(g);
    OpenTable& ctrl = letterControl(g);

    // The first showing: the default week, only "Standard" ticked.
    const LetterWeek week = defaultLetterWeek(g.gvWsDate);
    ctrl.blankRecord();
    ctrl.replace({{d::LtrCtrl::stdt, Value(week.start)}, {d::LtrCtrl::endt, Value(week.end)}});
    ctrl.update();

    // Made once, outside the loop, so the same form is shown again after an empty selection.
    LtrCtrlForm form(g, services, pickList);
    for (;;) {
        ctrl.goTop();
        // Set again before each showing, so "Standard" comes back ticked even if it was cleared.
        // The dates, types and zip are not touched and keep what the user entered.
        ctrl.replace({{d::LtrCtrl::copies, Value(1.0)},
                      {d::LtrCtrl::rentcount, Value(0.0)},
                      {d::LtrCtrl::relationop, Value(3.0)},
                      {d::LtrCtrl::incnormal, Value(true)}});
        ctrl.update();
        // Reset each time, so a form closed by any way that does not set it counts as quitting.
        g.selectedrn = 0;
        if (open) {
            open(form);
        }
        if (g.selectedrn != 1) {
            return;
        }
        OpenTable* picked = g.workAreas().find(printing::kTmpOrdPk);
        // Orders were found, so the procedure is finished and TmpOrdPk stays open. Otherwise the
        // user is told and gets the form again to change the criteria.
        if (picked != nullptr && picked->recordCount() > 0) {
            return;
        }
        g.dialogs().ok("Note", {kNoLetterOrders});
    }
}

void addLetterProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                         const ReportServices& services, LtrCtrlForm::PickListRunner pickList,
                         LtrCtrlOpener open) {
    // The services and both callbacks are stored in the procedure itself, but `g` only by
    // reference, so it must outlive the registry's use of this entry.
    procedures.add("PrtLtrs", [&g, services, pickList = std::move(pickList),
                               open = std::move(open)] { PrtLtrs(g, services, pickList, open); });
}

} // namespace zentu::reports
