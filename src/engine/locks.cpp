// Use and record locks on the store's lock file (see locks.h for why they are built this way).
//
// The kernel sees one lock per byte for the whole program; the holder tables decide when that
// lock is taken, changed or dropped. An OFD lock set again by the same open file description
// replaces the earlier one instead of conflicting with it, which is what lets a read lock on a
// use byte become a write lock (and back) in place.
#include "engine/locks.h"

#include "engine/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zentu::engine {

namespace {

constexpr std::string_view kHeader =
    "zentu lock file. It holds no data and must not be deleted while the program runs.\n"
    "The program locks byte ranges of this file (open-file-description locks) to say which\n"
    "tables are in use and which records are locked. Table t uses the bytes from (t + 1) << 32:\n"
    "its first byte is the use byte, read-locked by every shared user and write-locked by an\n"
    "exclusive user; the byte at that base plus n is the lock of record n. Locks belong to a\n"
    "program as a whole, so its own work areas never block each other, while another program\n"
    "is blocked by either. The system drops every lock of a program when it ends.\n";

constexpr auto kRetryPause = std::chrono::milliseconds(5);

// Read and written by the owner and the installation's group only.
constexpr mode_t kLockFileMode = 0660;

off_t tableBase(std::int64_t tableId) {
    return static_cast<off_t>((tableId + 1) << 32);
}

// A lock request of `type` on the one byte at `offset`.
struct flock oneByte(off_t offset, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    return lock;
}

// Sets (or, with F_UNLCK, clears) this description's lock on the bytes of `lock` without
// waiting.
bool setLockRange(int fd, struct flock lock) {
    while (::fcntl(fd, F_OFD_SETLK, &lock) == -1) {
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return false;
        throw StoreUnavailable(std::string("The lock file cannot be locked: ") +
                                   std::strerror(errno),
                               {}, 0, {}, "lock");
    }
    return true;
}

// The same on one byte.
bool setLock(int fd, off_t offset, short type) {
    return setLockRange(fd, oneByte(offset, type));
}

// Whether another open description holds a lock on the byte that conflicts with `type`.
bool lockedByOther(int fd, off_t offset, short type) {
    struct flock lock = oneByte(offset, type);
    while (::fcntl(fd, F_OFD_GETLK, &lock) == -1) {
        if (errno != EINTR)
            throw StoreUnavailable(std::string("The lock file cannot be tested: ") +
                                       std::strerror(errno),
                                   {}, 0, {}, "lock");
    }
    return lock.l_type != F_UNLCK;
}

// The lock the program needs on a use byte for its holders: none, read or write.
short useLockFor(const std::map<const void*, LockFile::Use>& holders) {
    if (holders.empty())
        return F_UNLCK;
    for (const auto& [holder, use] : holders)
        if (use == LockFile::Use::Exclusive)
            return F_WRLCK;
    return F_RDLCK;
}

} // namespace

LockFile::LockFile(const std::filesystem::path& path) {
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kLockFileMode);
    if (m_fd == -1)
        throw StoreUnavailable("The lock file " + path.string() +
                                   " cannot be opened: " + std::strerror(errno),
                               {}, 0, {}, "open lock file");
    struct stat info {};
    // A new file gets its mode whatever the umask: anyone who can open it can block the
    // store's writers with read locks, so only the owner and the group may. Only its maker
    // may change the mode, and a second program that finds it empty is not its maker.
    // Two programs creating the file at once both write the same text at the same place.
    if (::fstat(m_fd, &info) == 0 && info.st_size == 0 &&
        ((info.st_uid == ::geteuid() && ::fchmod(m_fd, kLockFileMode) != 0) ||
         ::pwrite(m_fd, kHeader.data(), kHeader.size(), 0) !=
             static_cast<ssize_t>(kHeader.size()))) {
        const int error = errno;
        ::close(m_fd);
        throw StoreUnavailable("The lock file " + path.string() +
                                   " cannot be written: " + std::strerror(error),
                               {}, 0, {}, "open lock file");
    }
}

LockFile::~LockFile() {
    // Closing the only descriptor of the description drops all its locks.
    if (m_fd != -1)
        ::close(m_fd);
}

bool LockFile::acquireUse(std::int64_t tableId, Use use, Holder holder) {
    UseHolders& entry = m_uses[tableId];
    const short before = entry.lock;
    auto next = entry.holders;
    next[holder] = use;
    const short after = useLockFor(next);
    if (before == F_WRLCK && after != F_WRLCK && m_exclusiveEnding)
        m_exclusiveEnding(tableId);
    if (after != before && !setLock(m_fd, tableBase(tableId), after)) {
        if (entry.holders.empty())
            m_uses.erase(tableId);
        return false;
    }
    entry.holders = std::move(next);
    entry.lock = after;
    return true;
}

void LockFile::releaseUse(std::int64_t tableId, Holder holder) {
    const auto it = m_uses.find(tableId);
    if (it == m_uses.end() || !it->second.holders.contains(holder))
        return;
    const short before = it->second.lock;
    auto rest = it->second.holders;
    rest.erase(holder);
    const short after = useLockFor(rest);
    if (before == F_WRLCK && after != F_WRLCK && m_exclusiveEnding)
        m_exclusiveEnding(tableId);
    it->second.holders = std::move(rest);
    it->second.lock = after;
    // Going from write to read, or to none, never conflicts with anyone; a reader closing
    // among other readers leaves the byte's lock as it is.
    if (after != before)
        setLock(m_fd, tableBase(tableId), after);
    if (it->second.holders.empty())
        m_uses.erase(it);
}

bool LockFile::openElsewhere(std::int64_t tableId) const {
    return lockedByOther(m_fd, tableBase(tableId), F_WRLCK);
}

bool LockFile::usedExclusively(std::int64_t tableId) const {
    const auto it = m_uses.find(tableId);
    return it != m_uses.end() && it->second.lock == F_WRLCK;
}

bool LockFile::RecordHolders::contains(Holder holder) const {
    for (std::size_t i = 0; i < m_count; ++i)
        if ((i < 2 ? m_first[i] : m_more[i - 2]) == holder)
            return true;
    return false;
}

void LockFile::RecordHolders::add(Holder holder) {
    if (m_count < 2)
        m_first[m_count] = holder;
    else
        m_more.push_back(holder);
    ++m_count;
}

bool LockFile::RecordHolders::remove(Holder holder) {
    for (std::size_t i = 0; i < m_count; ++i) {
        Holder& at = i < 2 ? m_first[i] : m_more[i - 2];
        if (at != holder)
            continue;
        // The last holder takes the place of the one removed.
        const std::size_t last = m_count - 1;
        at = last < 2 ? m_first[last] : m_more[last - 2];
        if (last >= 2)
            m_more.pop_back();
        --m_count;
        return true;
    }
    return false;
}

LockFile::RecordTable* LockFile::recordsOf(std::int64_t tableId) const {
    if (m_lastTable && m_lastTableId == tableId)
        return m_lastTable;
    const auto it = m_records.find(tableId);
    if (it == m_records.end())
        return nullptr;
    // The entries of an unordered map stay where they are until erased.
    m_lastTableId = tableId;
    m_lastTable = const_cast<RecordTable*>(&it->second);
    return m_lastTable;
}

LockFile::RecordTable& LockFile::recordsMadeFor(std::int64_t tableId) {
    if (RecordTable* table = recordsOf(tableId))
        return *table;
    m_lastTableId = tableId;
    m_lastTable = &m_records[tableId];
    return *m_lastTable;
}

void LockFile::forgetRecordsOf(std::int64_t tableId) {
    if (m_lastTableId == tableId)
        m_lastTable = nullptr;
    m_records.erase(tableId);
}

bool LockFile::lockRecord(std::int64_t tableId, std::int64_t recno, Holder holder,
                          std::chrono::milliseconds wait) {
    return addRecordHolder(tableId, recno, holder, wait) != Taken::Refused;
}

LockFile::Taken LockFile::addRecordHolder(std::int64_t tableId, std::int64_t recno,
                                          Holder holder, std::chrono::milliseconds wait) {
    RecordTable& table = recordsMadeFor(tableId);
    const auto emplaced = table.try_emplace(recno);
    const auto it = emplaced.first;
    if (!emplaced.second) {
        if (it->second.contains(holder))
            return Taken::Held;
        it->second.add(holder);
        return Taken::Added;
    }
    // The entry made for the record goes again unless the record is locked.
    const auto dropEntry = [&] {
        table.erase(it);
        if (table.empty())
            forgetRecordsOf(tableId);
    };
    const off_t offset = tableBase(tableId) + static_cast<off_t>(recno);
    try {
        // The clock is read only once the first try is refused: most locks are taken at once.
        if (!setLock(m_fd, offset, F_WRLCK)) {
            const auto deadline = std::chrono::steady_clock::now() + wait;
            for (;;) {
                const auto now = std::chrono::steady_clock::now();
                if (now >= deadline) {
                    dropEntry();
                    return Taken::Refused;
                }
                std::this_thread::sleep_for(
                    std::min<std::chrono::steady_clock::duration>(kRetryPause, deadline - now));
                if (setLock(m_fd, offset, F_WRLCK))
                    break;
            }
        }
    } catch (...) {
        dropEntry();
        throw;
    }
    it->second.add(holder);
    return Taken::Added;
}

void LockFile::unlockRecord(std::int64_t tableId, std::int64_t recno, Holder holder) {
    RecordTable* const table = recordsOf(tableId);
    if (!table)
        return;
    const auto it = table->find(recno);
    if (it == table->end() || !it->second.remove(holder) || !it->second.empty())
        return;
    setLock(m_fd, tableBase(tableId) + static_cast<off_t>(recno), F_UNLCK);
    table->erase(it);
    if (table->empty())
        forgetRecordsOf(tableId);
}

void LockFile::unlockRecords(std::int64_t tableId, std::vector<std::int64_t> recnos,
                             Holder holder) {
    RecordTable* const table = recordsOf(tableId);
    if (!table)
        return;
    // The records let go, each once, then unlocked a run at a time: a step that wrote
    // thousands of neighbouring records ends in a few calls instead of one each.
    std::size_t freed = 0;
    for (const std::int64_t recno : recnos) {
        const auto it = table->find(recno);
        if (it == table->end() || !it->second.remove(holder) || !it->second.empty())
            continue;
        table->erase(it);
        recnos[freed++] = recno;
    }
    recnos.resize(freed);
    std::sort(recnos.begin(), recnos.end());
    const off_t base = tableBase(tableId);
    for (std::size_t i = 0; i < recnos.size();) {
        std::size_t j = i + 1;
        while (j < recnos.size() && recnos[j] == recnos[j - 1] + 1)
            ++j;
        struct flock run = oneByte(base + static_cast<off_t>(recnos[i]), F_UNLCK);
        run.l_len = static_cast<off_t>(j - i);
        setLockRange(m_fd, run);
        i = j;
    }
    if (table->empty())
        forgetRecordsOf(tableId);
}

void LockFile::unlockAllRecords(std::int64_t tableId, Holder holder) {
    RecordTable* const table = recordsOf(tableId);
    if (!table)
        return;
    for (auto it = table->begin(); it != table->end();) {
        if (it->second.remove(holder) && it->second.empty()) {
            setLock(m_fd, tableBase(tableId) + static_cast<off_t>(it->first), F_UNLCK);
            it = table->erase(it);
        } else {
            ++it;
        }
    }
    if (table->empty())
        forgetRecordsOf(tableId);
}

bool LockFile::holdsRecord(std::int64_t tableId, std::int64_t recno, Holder holder) const {
    const RecordTable* const table = recordsOf(tableId);
    if (!table)
        return false;
    const auto it = table->find(recno);
    return it != table->end() && it->second.contains(holder);
}

bool LockFile::recordLockedElsewhere(std::int64_t tableId, std::int64_t recno) const {
    return lockedByOther(m_fd, tableBase(tableId) + static_cast<off_t>(recno), F_WRLCK);
}

} // namespace zentu::engine
