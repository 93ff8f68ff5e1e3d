// The lock of one saved record for one step of an order procedure that decides from it.
//
// STALE READ TRAP. A record read without its lock may be changed by another workstation at any
// moment after: a step that asks the user, or merely reads, and then writes from that reading
// can undo the other workstation's change. A step that decides from a record therefore takes
// this lock inside its transaction and decides from what the lock reads, never from a reading
// made before it. The lock is held until the step ends (its transaction committed or rolled
// back), so nobody changes the record between the decision and the write.
#pragma once

#include "engine/open_table.h"

#include <cstdint>

namespace zentu::orders {

class RecordLock {
public:
    // Locks the work area's current record and reads it again from the table. Throws
    // RecordInUse when another workstation holds the record, with nothing locked.
    // Requires: the work area stands on a record without a pending change, and stays on it
    // while the lock is held.
    RecordLock(engine::OpenTable& table, const char* operation);
    // Releases the lock, unless the work area held it already before.
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

private:
    engine::OpenTable& m_table;
    std::int64_t m_recno;
    bool m_heldBefore;
};

} // namespace zentu::orders
