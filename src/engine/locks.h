// Use and record locks of one store, shared by every work area of this program.
//
// THE TRAP THIS FILE EXISTS FOR. Locks belong to the program as a whole, the way they belong
// to a workstation: two work areas of one program never block each other, while another
// program is blocked by either. They are open-file-description locks (F_OFD_SETLK) on one lock
// file per store. POSIX record locks (F_SETLK) would not do: they belong to the process and
// vanish when *any* descriptor of the file is closed, so closing one work area would silently
// drop every other work area's locks. OFD locks belong to the one open file description, which
// this class opens once and keeps open while the store is in use; an in-process table of
// holders decides when a byte is really locked or released, so that closing one work area
// never drops another's locks. The kernel releases everything when the process dies, so a
// killed workstation leaves no lock behind.
//
// Layout of the lock file (it holds no data; only byte ranges are locked):
//   table t uses bytes [(t + 1) << 32, (t + 2) << 32);
//   its first byte is the use byte: read-locked by every shared user, write-locked by an
//   exclusive user; byte base + recno is the lock of record recno.
#pragma once

#include <fcntl.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zentu::engine {

class LockFile {
public:
    enum class Use { Shared, Exclusive };
    using Holder = const void*; // a work area

    // Opens (creating) the lock file and writes its header comment when new.
    // Throws StoreUnavailable when it cannot be opened.
    explicit LockFile(const std::filesystem::path& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes the table's use lock for a holder. False when another program holds a conflicting
    // use (exclusive against anything, shared against exclusive). Within this program any mix
    // of holders is allowed.
    bool acquireUse(std::int64_t tableId, Use use, Holder holder);
    void releaseUse(std::int64_t tableId, Holder holder);
    // Called with the table's id just before this program's exclusive use of it ends (its
    // last exclusive holder leaves or turns shared), while no other program can open it yet.
    void onExclusiveUseEnding(std::function<void(std::int64_t tableId)> action) {
        m_exclusiveEnding = std::move(action);
    }
    // Whether another program has the table open at all (tests the use byte).
    bool openElsewhere(std::int64_t tableId) const;
    // Whether some holder of this program uses the table exclusively, so that no other
    // program has it open.
    bool usedExclusively(std::int64_t tableId) const;

    // Locks a record for a holder, retrying for at most `wait`. False when another program
    // still holds it then.
    bool lockRecord(std::int64_t tableId, std::int64_t recno, Holder holder,
                    std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    void unlockRecord(std::int64_t tableId, std::int64_t recno, Holder holder);
    // unlockRecord for each of `recnos` (in any order): the records no holder of this program
    // holds any more are let go a run of neighbouring records at a time.
    void unlockRecords(std::int64_t tableId, std::vector<std::int64_t> recnos, Holder holder);
    void unlockAllRecords(std::int64_t tableId, Holder holder);
    bool holdsRecord(std::int64_t tableId, std::int64_t recno, Holder holder) const;
    // lockRecord saying whether the holder is new to the record: Added when it holds the
    // record now and did not before, Held when it held it already, Refused when another
    // program still holds it after at most `wait`.
    enum class Taken { Added, Held, Refused };
    Taken addRecordHolder(std::int64_t tableId, std::int64_t recno, Holder holder,
                          std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Whether another program holds the record (this program's own locks do not count).
    bool recordLockedElsewhere(std::int64_t tableId, std::int64_t recno) const;

private:
    struct UseHolders {
        std::map<Holder, Use> holders;
        // The lock the holders need (F_UNLCK, F_RDLCK or F_WRLCK), kept with them: every write
        // of a step asks whether its table is used exclusively.
        short lock = F_UNLCK;
    };
    // The holders of one locked record: mostly one, a work area and its step at most a few.
    // The first two are kept in place, so that a step locking thousands of records makes no
    // list of holders for each.
    class RecordHolders {
    public:
        bool contains(Holder holder) const;
        void add(Holder holder); // Requires: !contains(holder)
        // False when the holder did not hold the record.
        bool remove(Holder holder);
        bool empty() const { return m_count == 0; }

    private:
        Holder m_first[2] = {nullptr, nullptr};
        std::vector<Holder> m_more;
        std::size_t m_count = 0; // in m_first, then m_more
    };
    using RecordTable = std::unordered_map<std::int64_t, RecordHolders>;
    // The records of table `tableId` (null when none is locked), and its list made when
    // missing. The table last asked for is remembered: a step locks record after record of
    // the same few tables.
    RecordTable* recordsOf(std::int64_t tableId) const;
    RecordTable& recordsMadeFor(std::int64_t tableId);
    void forgetRecordsOf(std::int64_t tableId);

    int m_fd = -1;
    std::function<void(std::int64_t)> m_exclusiveEnding;
    std::map<std::int64_t, UseHolders> m_uses;
    // By table, then record: a step that writes many records finds each in constant time.
    std::unordered_map<std::int64_t, RecordTable> m_records;
    mutable std::int64_t m_lastTableId = 0;
    mutable RecordTable* m_lastTable = nullptr; // m_records' entry of m_lastTableId, or null
};

} // namespace zentu::engine
