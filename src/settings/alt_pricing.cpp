/*
 * Edits the table open under altpricing one record at a time. AltPricingProc keeps it in record
 * order while the callback runs and puts typecode order back afterwards. The form keeps no pointer
 * to the table: its methods find it by alias on each call and work on its current record. Edits
 * and new records are committed at once by update().
 */
#include "settings/alt_pricing.h"

#include "availability/alt_prices.h"
#include "data/settings.h"
#include "engine/text.h"

#include <chrono>

namespace zentu::settings {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::Value;
using namespace std::chrono_literals;

constexpr std::string_view kTypeCode = "typecode";

} // namespace

void AltPricingProc(shell::Globals& g, const std::function<void()>& openForm) {
    engine::WorkAreas& areas = g.workAreas();
    const engine::SelectionGuard selection(areas);
    OpenTable* caller = areas.selected();
    const std::string order = caller ? caller->order() : std::string();
    if (OpenTable* sources = areas.find(kAltPricingAlias)) {
        areas.select(kAltPricingAlias);
        sources->setOrder("");
        if (sources->recordCount() > 0) {
            sources->go(1);
        }
        // The destructor restores typecode order even when openForm throws.
        struct OrderBack {
            OpenTable& table;
            ~OrderBack() { table.setOrder(kTypeCode); }
        } orderBack{*sources};
        openForm();
    } else {
        g.dialogs().ok("Error", {kAltPricingMissing});
    }
    // Needed, for example, when the caller was altpricing itself in another order than typecode,
    // which the block above has just replaced.
    if (caller && caller->order() != order) {
        caller->setOrder(order);
    }
}

AltPricingForm::AltPricingForm(shell::Globals& g) : m_globals(g) {
    activate();
}

OpenTable& AltPricingForm::sources() const {
    return m_globals.workAreas().required(kAltPricingAlias, "AltPricing");
}

void AltPricingForm::activate() {
    m_globals.workAreas().select(kAltPricingAlias);
    if (!sources().order().empty()) {
        // The record number is read before the order is dropped, so the same record can be made
        // current again; a number past the record count is not gone to.
        const std::int64_t at = sources().recno();
        sources().setOrder("");
        if (at <= sources().recordCount()) {
            sources().go(at);
        }
    }
}

std::string AltPricingForm::shown(std::string_view field) const {
    return std::string(engine::trimRight(sources().text(field)));
}

std::int64_t AltPricingForm::recordNumber() const {
    return sources().eof() ? 0 : sources().recno();
}

bool AltPricingForm::fieldLeft(std::string_view field, std::string_view typed) {
    OpenTable& table = sources();
    // With no current record there is nothing to write to, so the typed text is dropped and the
    // box may be left.
    if (table.eof()) {
        return true;
    }
    std::string value(engine::trimRight(typed));
    if (engine::sameInAnyCase(field, d::AltPricing::alttype) ||
        engine::sameInAnyCase(field, d::AltPricing::altcode)) {
        value = engine::upper(engine::trim(value));
    }
    if (engine::sameInAnyCase(field, d::AltPricing::altfspec)) {
        value = std::string(engine::trim(value));
        // An empty path passes unchecked, which lets the price file be cleared.
        if (!value.empty() && !availability::priceFileUnderDataFolder(m_globals, value)) {
            m_globals.dialogs().ok(kPathRefusedTitle, {kPathRefused});
            return false;
        }
    }
    // Longer text is cut, not refused: twelve characters typed into a column of ten keep the first
    // ten.
    const auto width = static_cast<std::size_t>(table.field(field).width);
    table.replace(field, Value(value.substr(0, width)));
    table.update();
    return true;
}

void AltPricingForm::prior() {
    OpenTable& table = sources();
    table.skip(-1);
    if (table.bof()) {
        table.goTop();
        m_globals.dialogs().note(kAtBeginning, 3s);
    }
}

void AltPricingForm::next() {
    OpenTable& table = sources();
    table.skip(1);
    if (table.eof()) {
        table.goBottom();
        m_globals.dialogs().note(kAtEnd, 3s);
    }
}

void AltPricingForm::create() {
    OpenTable& table = sources();
    table.appendBlank();
    table.update();
}

} // namespace zentu::settings
