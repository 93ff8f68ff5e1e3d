#include "orders/record_lock.h"

#include <cassert>
#include <iostream>

namespace zentu::orders {

RecordLock::RecordLock(engine::OpenTable& table, const char* operation)
    : m_table(table), m_recno(table.recno()), m_heldBefore(table.holdsLock(table.recno())) {
    assert(!table.eof() && !table.isModified());
    if (!m_table.lock()) {
        throw engine::RecordInUse("Record is in use by another", m_table.tableName(), m_recno, {},
                                  operation);
    }
}

RecordLock::~RecordLock() {
    if (m_heldBefore) {
        return;
    }
    if (m_table.recno() == m_recno) {
        m_table.unlock();
    } else {
        // The step left the record against its contract. Dropping every lock of the work area
        // is the safe way out: a lock left behind would keep every other workstation out.
        assert(false && "the work area left the locked record");
        std::cerr << "zentu: " << m_table.tableName() << " left record " << m_recno
                  << " while it was locked; every lock of the work area is released\n";
        m_table.unlockAll();
    }
}

} // namespace zentu::orders
