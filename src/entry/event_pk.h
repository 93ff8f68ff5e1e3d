// The event picker: the procedure EventPk, its search dialog EventPk "Select Event" and its
// result list EventPkLst "Entries to Choose From", which find a saved order by its event's name;
// and the small dialog EventName "Enter Event Name" over the working order's event name. They
// answer in selectedrn: the record number of the chosen Order record, or 0 for none.
//
// The search text lives in MiscData.search15c, as the other pickers keep theirs, so that the
// dialog opens on the last text searched.
#pragma once

#include <cstdint>

#include "shell/globals.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::entry {

inline constexpr std::string_view kEventPk = "EventPk";
inline constexpr std::string_view kEventPkLst = "EventPkLst";
inline constexpr std::string_view kEventName = "EventName";
inline constexpr const char* kEventPkCaption = "Select Event";
inline constexpr const char* kEventPkLstCaption = "Entries to Choose From";
inline constexpr const char* kEventNameCaption = "Enter Event Name";

// What the search answers, in selectedrn, when the list is to show: no record number, so that
// the orders at records 1 and 2 can be answers too.
inline constexpr std::int64_t kEventPkListWanted = -1;

// The procedure. On entry selectedrn 2 starts with the search dialog, 1 with the list (Order
// positioned by the caller). The list shows while the answer is kEventPkListWanted; a list
// answering 0 brings the search dialog back, and a list that closed on losing the focus shows
// again. Order is the
// selected work area afterwards, on the tag it had. Requires: Order and MiscData open.
void EventPk(shell::Globals& g, ui::WindowRegistry& windows);

// Registers the procedure "EventPk" over the program's windows.
void registerEventPk(shell::ProcedureRegistry& registry, shell::Globals& g,
                     ui::WindowRegistry& windows);

// The search dialog. Requires: Order and MiscData open.
class EventPkController {
public:
    explicit EventPkController(shell::Globals& g);

    // Opening: the search text upper-cased and Order on tag ename at the first event name
    // beginning with it.
    void opened();
    void setOpenOnly(bool on) { m_openOnly = on; }
    bool openOnly() const { return m_openOnly; }

    // "Search for Item" (and Enter in the box): a whole event name (any case) answers with its
    // order; anything else answers kEventPkListWanted, so that the list opens on the first name
    // beginning with the text, on no entry when none does, or where Order stood for a blank text.
    // "Open Orders Only" searches the orders that are neither IN nor POSTED.
    void search();
    // "Abandon" (and Esc in the box): no answer.
    void abandon();

private:
    engine::OpenTable& orders() const;
    engine::OpenTable& misc() const;

    shell::Globals& m_g;
    bool m_openOnly = false;
};

// The result list over Order in its current tag.
class EventPkLstController {
public:
    struct Column {
        std::string heading;
        std::string field;
    };

    explicit EventPkLstController(shell::Globals& g);

    // Delivery Date, Order #, Status, Cust #, Eventname, Billing Co., Order Total.
    static const std::vector<Column>& columns();
    engine::OpenTable& orders() const { return m_orders; }

    // "Select" and a click on any cell: the current order is the answer.
    void select();
    // "Quit", and Esc on Select: no answer.
    void quit();

private:
    shell::Globals& m_g;
    engine::OpenTable& m_orders;
};

} // namespace zentu::entry
