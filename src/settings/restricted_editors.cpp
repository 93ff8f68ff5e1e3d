/*
 * Gates settings editors on the user's rights and gives them shared stepping, erase and pack
 * helpers. runRestrictedEditor() notes the caller's work area and order, selects the edited table,
 * checks the rights and then runs the form; two restorers undo the selection on the way out,
 * whether refused, finished or thrown. packConfirmed() changes how the table is open, so it
 * returns it to shared use after the pack, failed or not.
 */
#include "settings/restricted_editors.h"

#include "engine/text.h"

#include <iterator>
#include <string>

namespace zentu::settings {

// A prefix test after trimming, so " master2 " passes as well as MASTER; blank rights do not.
bool isMaster(std::string_view rights) {
    return engine::startsWith(engine::upper(engine::trim(rights)), "MASTER");
}

bool maySetSettings(const shell::Globals& g) {
    const std::string rights = engine::upper(engine::trim(g.gvUserRights));
    return engine::startsWith(rights, "MASTER") || engine::startsWith(rights, "ADMIN");
}

void runRestrictedEditor(shell::Globals& g, std::string_view table, std::string_view tag,
                         const std::function<void()>& openForm) {
    engine::WorkAreas& areas = g.workAreas();
    const engine::SelectionGuard selection(areas);
    engine::OpenTable* caller = areas.selected();
    const std::string callerOrder = caller ? caller->order() : std::string();
    // The caller's order is put back even when the form fails.
    struct OrderBack {
        engine::OpenTable* table;
        const std::string& order;
        ~OrderBack() {
            if (table && table->order() != order) {
                table->setOrder(order);
            }
        }
    } orderBack{caller, callerOrder};

    // A table that is not open is passed over, and the form still runs for a user with the rights.
    if (engine::OpenTable* edited = areas.find(table)) {
        areas.select(table);
        edited->setOrder(tag);
    }
    if (!maySetSettings(g)) {
        g.dialogs().ok(kRestrictedTitle, {kRestricted});
        return;
    }
    openForm();
}

void stepWithin(engine::OpenTable& table, int count) {
    table.skip(count);
    // A step past either end leaves no record to show, so it is turned back onto the nearest one.
    if (table.bof()) {
        table.goTop();
    } else if (table.eof()) {
        table.goBottom();
    }
}

bool erasingConfirmed(shell::Globals& g) {
    return g.dialogs().ask(kEraseTitle, {kErase}, platform::Buttons::YesNo, 2) ==
           platform::Answer::Yes;
}

bool packConfirmed(shell::Globals& g, engine::OpenTable& table, std::string_view tag) {
    return packConfirmed(g, table, tag, kPackTitle);
}

bool packConfirmed(shell::Globals& g, engine::OpenTable& table, std::string_view tag,
                   const char* title) {
    if (g.dialogs().ask(title, {std::begin(kPackLines), std::end(kPackLines)},
                        platform::Buttons::YesNo, 2) != platform::Answer::Yes) {
        return false;
    }
    table.reopen(engine::UseMode::Exclusive, engine::Buffering::None);
    try {
        table.pack();
    } catch (...) {
        // Exclusive use has to end before the error leaves, or other workstations stay shut out.
        table.reopen(engine::UseMode::Shared, engine::Buffering::Row);
        throw;
    }
    table.reopen(engine::UseMode::Shared, engine::Buffering::Row);
    g.dialogs().note(kPacked, std::chrono::milliseconds(1000));
    table.setOrder(tag);
    table.goTop();
    return true;
}

} // namespace zentu::settings
