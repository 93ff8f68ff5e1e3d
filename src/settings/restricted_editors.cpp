#include "settings/restricted_editors.h"

#include "engine/text.h"

#include <string>

namespace zentu::settings {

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

} // namespace zentu::settings
