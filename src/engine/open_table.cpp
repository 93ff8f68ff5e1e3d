#include "engine/open_table.h"

#include "engine/field_values.h"
#include "engine/locks.h"
#include "engine/store_impl.h"
#include "engine/text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <ctime>
#include <iostream>
#include <optional>
#include <vector>

namespace zentu::engine {

namespace {

// How long a write waits for another program's lock on the record before it reports the record
// in use: long enough to ride out another program's own take-write-drop, short of a hang.
constexpr std::chrono::milliseconds kWriteLockWait(250);
// Rows read ahead at most, for a run of skips in one direction.
constexpr int kMaxReadAhead = 256;
// Rows whose storage a closed work area leaves to the next one on its table, at most.
constexpr std::size_t kRowsLent = 64;
// How long rows read ahead stand for the table outside a transaction. Asking the database
// whether another program wrote since costs more than reading the row again, so rows read
// ahead are trusted for a short while, as the record buffers of a shared file always were:
// long enough for a loop over the table, far shorter than any question to the user.
constexpr std::chrono::milliseconds kReadAheadFreshness(100);

// The clock rows read ahead are timed on, read at every skip outside a transaction: the coarse
// monotonic clock where there is one, which costs a fraction of the precise clock. It lags the
// true time by up to its resolution, so that much is taken off the window: a row is never
// trusted for longer than the window.
struct AheadClock {
    std::chrono::nanoseconds lag{0};
#if defined(CLOCK_MONOTONIC_COARSE)
    bool coarse = false;
    AheadClock() {
        timespec resolution{};
        if (clock_getres(CLOCK_MONOTONIC_COARSE, &resolution) == 0) {
            const auto r = std::chrono::seconds(resolution.tv_sec) +
                           std::chrono::nanoseconds(resolution.tv_nsec);
            // A clock as coarse as the window itself would leave nothing to trust rows for.
            if (r <= kReadAheadFreshness / 10) {
                coarse = true;
                lag = r;
            }
        }
    }
    std::chrono::nanoseconds now() const {
        if (!coarse)
            return std::chrono::steady_clock::now().time_since_epoch();
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
#else
    std::chrono::nanoseconds now() const {
        return std::chrono::steady_clock::now().time_since_epoch();
    }
#endif
    // Whether rows read when the clock read `readAt` are certainly still within the window.
    bool fresh(std::chrono::nanoseconds readAt) const {
        return now() - readAt + lag < kReadAheadFreshness;
    }
};

const AheadClock& aheadClock() {
    static const AheadClock clock;
    return clock;
}

// Where a seek that must match can stop: past every key that can match `sought` (in the tag's
// direction), so that the entry read is one that can. Text keys are compared byte by byte:
// keys beginning with a text lie below the text with its last byte raised; keys equal to a
// text once trailing blanks go lie below the text followed by the character after the blank.
// Null when every key may match.
// Made in `limit`, whose key keeps its storage from one seek to the next; false when there is
// none.
bool seekLimit(const TagState& tag, SeekMode mode, std::string_view soughtText, const Value& from,
               TableStorage::SeekLimit& limit) {
    if (tag.keyType != KeyType::Text) {
        limit.key = from;
        limit.inclusive = true;
        return true;
    }
    std::string& key = limit.key.emptiedText();
    if (mode == SeekMode::Exact) {
        key.append(trimRight(soughtText));
        limit.inclusive = tag.def.descending;
        if (!tag.def.descending)
            key.push_back(static_cast<char>(' ' + 1));
        return true;
    }
    key.append(soughtText);
    if (tag.def.descending) {
        limit.inclusive = true;
        return true;
    }
    while (!key.empty() && static_cast<unsigned char>(key.back()) == 0xFF)
        key.pop_back();
    if (key.empty())
        return false;
    key.back() = static_cast<char>(static_cast<unsigned char>(key.back()) + 1);
    limit.inclusive = false;
    return true;
}

} // namespace

struct OpenTable::Impl final : WorkAreaLink {
    OpenTable* self = nullptr;
    std::shared_ptr<Store> store;
    Store::Impl& s;
    std::shared_ptr<TableState> table;
    std::string alias;
    UseMode mode = UseMode::Shared;
    Buffering buffering = Buffering::None;
    // The locks of this work area are held in the name of this token; reopening takes a new one.
    std::unique_ptr<char> holderToken = std::make_unique<char>();
    std::uint64_t structureSeen = 0;
    std::uint64_t rollbackSeen = 0;

    int orderSlot = -1;
    std::string orderName;
    std::function<bool(const OpenTable&)> filter;
    bool showDeleted = true;

    // The current record (the empty record at eof), with any pending change applied.
    StoredRow row;
    bool onRecord = false;
    bool atEof = true;
    bool atBof = true;
    // The store's write count when the record was read: another work area of this program
    // may have written it since, and a read then sees that write.
    std::uint64_t rowSeen = 0;
    // The transaction the record was read in (0: none). Inside a write transaction no other
    // program can write, so a record read in it stays current until it ends; one read before
    // it began is read again at the first look inside it, so that what a step reads in its
    // transaction is what the table holds.
    std::uint64_t rowTransaction = 0;
    // When a seek or a go read the record outside a transaction, on aheadClock() before the
    // read; negative when it came otherwise (another work area may take it only while fresh).
    std::chrono::nanoseconds rowReadAt{-1};

    // Row buffering: what changed, and of the record as it was before the pending change the
    // fields changed (by index, valid where `changed` is set; with whether each was unread) and
    // the deletion mark, so that a change of two fields of a wide record copies two fields.
    bool modified = false;
    std::vector<Value> savedValues;
    std::vector<char> savedUnread;
    bool savedDeleted = false;
    std::vector<char> changed;
    bool markChanged = false;
    bool autoLocked = false;
    // The fields and keys of the write at hand, read into again by the next.
    std::vector<int> fieldsWritten;
    std::vector<int> keysWritten;
    // The keys a write replaced and whether they were unread, put back when the write fails.
    std::vector<Value> keysBefore;
    std::vector<char> unreadKeysBefore;

    struct NameSlot {
        const char* data = nullptr;
        std::size_t size = 0;
        std::size_t index = 0;
    };
    static constexpr int kNameSlotBits = 6;
    mutable std::array<NameSlot, std::size_t{1} << kNameSlotBits> nameSlots{};
    // The key and limit of the seek at hand, read into again by the next.
    RowPosition seekFrom;
    TableStorage::SeekLimit seekUpTo;
    // The storage of the changes at hand, kept for the next (see change()).
    std::vector<std::pair<std::size_t, const Value*>> changeScratch;
    std::vector<std::pair<std::size_t, Value>> fittedScratch;
    // For an append: the field of each value given (the field count for none), and the fields
    // given, read into again by the next.
    std::vector<std::size_t> appendPlaces;
    std::vector<char> appendGiven;

    // What a rollback takes back (see rolledBack): the transaction the pending change was first
    // changed in, and, for a change begun before it, how that change stood then.
    std::uint64_t changedIn = 0;
    struct PendingBefore {
        StoredRow row;
        std::vector<char> changed;
        bool markChanged = false;
    };
    std::optional<PendingBefore> pendingBefore;
    // The records lock() and lockRecord() took inside transaction `lockedIn`.
    std::uint64_t lockedIn = 0;
    std::vector<std::int64_t> lockedInTransaction;

    // The record the pointer last left, for a procedure that looks up another record and goes
    // back (go()): as current as the record was, so good again only inside the transaction it
    // was read in and while this program wrote nothing to the table since.
    StoredRow left;
    std::uint64_t leftSeen = 0;
    std::uint64_t leftTransaction = 0;

    // The record number this work area's last append took, for the next append of the same
    // transaction: no other program appends meanwhile, and any write of this program to the
    // table makes it count again.
    std::int64_t appendedRecno = 0;
    std::uint64_t appendedSeen = 0;
    std::uint64_t appendedIn = 0;

    // Rows read ahead in the current order, valid while nothing was written since: the first
    // `aheadCount` of `ahead`; the rest, like `spare`, only lend their storage to the next read,
    // so that a run of skips reads into the same rows rather than making new ones.
    std::vector<StoredRow> ahead;
    // The fields this work area's callers have read, by field index (empty: none yet). Rows
    // read ahead hold only those: a scan that looks at two fields does not read ninety-five. A
    // field read for the first time on such a row reads its whole record then, and a work area
    // that copies whole records reads whole rows from then on. A change reads the fields of the
    // keys it touches; the record's other fields may stay unread.
    std::vector<char> fieldsRead;
    std::vector<char> noFields; // by field index, all 0
    std::size_t aheadCount = 0;
    std::size_t aheadNext = 0;
    StoredRow spare;
    RowOrder aheadOrder;
    std::int64_t aheadAfter = -1; // recno the next row of `ahead` follows
    std::uint64_t aheadWrites = 0;
    std::chrono::nanoseconds aheadRead{0}; // on aheadClock(), taken before they were read
    std::uint64_t aheadTransaction = 0; // the transaction they were read in (0: none)
    int batch = 1;
    int firstBatch = 1; // rows the first read of a run of skips asks for

    Impl(std::shared_ptr<Store> st, std::shared_ptr<TableState> t)
        : store(std::move(st)), s(store->impl()), table(std::move(t)) {}

    LockFile::Holder holder() const { return holderToken.get(); }
    LockFile& locks() { return *s.locks; }
    TableStorage& storage() { return s.storage(*table); }
    const std::string& name() const { return table->def.name; }
    const std::vector<FieldDef>& fields() const { return table->def.fields; }

    void writePending() override { update(); }

    // A step that rolled back must leave nothing of itself in the work area: a change it left
    // pending would be written by the next move or close, alone and outside any transaction,
    // and a lock it took would block other workstations until the program ends.
    void rolledBack(std::uint64_t transaction) noexcept override {
        try {
            if (modified && changedIn == transaction) {
                if (pendingBefore) {
                    row = std::move(pendingBefore->row);
                    changed = std::move(pendingBefore->changed);
                    markChanged = pendingBefore->markChanged;
                    changedIn = 0;
                    pendingBefore.reset();
                } else {
                    dropPending();
                }
            }
            if (lockedIn == transaction) {
                for (const std::int64_t recno : lockedInTransaction)
                    locks().unlockRecord(table->id, recno, holder());
                lockedInTransaction.clear();
                lockedIn = 0;
            }
        } catch (const std::exception& e) {
            // Called while a rollback unwinds: say so where it can be seen.
            std::cerr << "zentu: what a rolled-back step left in a work area of " << name()
                      << " could not be taken back: " << e.what() << '\n';
        }
    }

    void noteLockTaken(std::int64_t recno) {
        if (s.transactionDepth == 0)
            return;
        if (lockedIn != s.transactionSerial) {
            lockedIn = s.transactionSerial;
            lockedInTransaction.clear();
        }
        lockedInTransaction.push_back(recno);
    }

    // Catches up with what happened outside this work area: a structure change or a rollback.
    void sync() {
        if (s.rollbackCount != rollbackSeen) {
            rollbackSeen = s.rollbackCount;
            left.recno = 0;
            appendedRecno = 0;
            s.refreshCatalog();
            dropAhead();
            if (!modified)
                reread();
        }
        if (table->structureVersion != structureSeen) {
            if (table->erased)
                throw TableMissing("File does not exist", table->def.name, 0, {}, "use");
            structureSeen = table->structureVersion;
            fieldsRead.clear();
            left.recno = 0;
            appendedRecno = 0;
            resolveOrder();
            endPending();
            autoLocked = false;
            reread();
        }
        const bool readBeforeTransaction =
            s.transactionDepth > 0 && rowTransaction != s.transactionSerial;
        if (onRecord && !modified && (rowSeen != table->writeCount || readBeforeTransaction)) {
            StoredRow fresh;
            if (storage().readRow(row.recno, fresh))
                row = std::move(fresh);
            else
                setEof(); // zapped by another work area
            markRowRead();
        }
    }

    // The fields to read ahead: all of them reads whole rows. A work area that has read no
    // field yet reads none ahead: a table opened to seek, or a record gone to only to skip on
    // from, reads no record it never looks at, and the first field read reads its record
    // whole and is known from then on.
    const std::vector<char>* fieldsToReadAhead() {
        if (fieldsRead.size() != fields().size()) {
            noFields.assign(fields().size(), 0);
            return &noFields;
        }
        if (std::find(fieldsRead.begin(), fieldsRead.end(), 0) == fieldsRead.end())
            return nullptr;
        return &fieldsRead;
    }

    // Field `index` of the current record, read with the whole record when it was left unread.
    const Value& fieldOfRow(std::size_t index) {
        if (fieldsRead.size() != fields().size())
            fieldsRead.assign(fields().size(), 0);
        fieldsRead[index] = 1;
        if (!row.unread.empty() && row.unread[index])
            readWhole();
        return row.values[index];
    }

    // Reads the fields of the current record left unread: the record is read again as a whole,
    // so that its fields all come from one read of it. A record with a pending change keeps its
    // changed fields and takes only the unread ones; it is locked, so nothing else changed it.
    // At eof they are made empty.
    void readWhole() {
        if (row.unread.empty() && row.unreadKeys.empty())
            return;
        StoredRow fresh;
        if (onRecord && storage().readRow(row.recno, fresh)) {
            if (!modified) {
                row = std::move(fresh);
                markRowRead();
                return;
            }
            for (std::size_t i = 0; i < row.unread.size(); ++i)
                if (row.unread[i])
                    row.values[i] = std::move(fresh.values[i]);
            for (std::size_t j = 0; j < row.unreadKeys.size(); ++j)
                if (row.unreadKeys[j])
                    row.keys[j] = std::move(fresh.keys[j]);
            row.unread.clear();
            row.unreadKeys.clear();
            return;
        }
        for (std::size_t i = 0; i < row.unread.size(); ++i)
            if (row.unread[i])
                assignEmptyValue(fields()[i], row.values[i]);
        for (std::size_t j = 0; j < row.unreadKeys.size(); ++j)
            if (row.unreadKeys[j])
                row.keys[j] = Value();
        row.unread.clear();
        row.unreadKeys.clear();
    }

    // The current record's key in tag `slot`, read with the record when it was left unread (a
    // record read in another order holds only that order's key).
    const Value& keyOfRow(int slot) {
        const auto j = static_cast<std::size_t>(slot);
        if (!row.unreadKeys.empty() && row.unreadKeys[j])
            readWhole();
        return row.keys[j];
    }

    // The fields tag `tag`'s key and filter read, read when they were left unread.
    void readFieldsOf(const TagState& tag) {
        if (row.unread.empty())
            return;
        for (std::size_t i = 0; i < row.unread.size(); ++i)
            if (row.unread[i] && tag.readsField[i]) {
                readWhole();
                return;
            }
    }

    void useWholeRows() {
        fieldsRead.assign(fields().size(), 1);
        readWhole();
    }

    void markRowRead() {
        rowSeen = table->writeCount;
        rowTransaction = s.transactionDepth > 0 ? s.transactionSerial : 0;
    }

    void resolveOrder() {
        orderSlot = -1;
        const std::string wanted = lower(orderName);
        for (std::size_t j = 0; j < table->tags.size(); ++j)
            if (table->tags[j].lowerName == wanted) {
                orderSlot = static_cast<int>(j);
                orderName = table->tags[j].def.name;
            }
        if (orderSlot < 0)
            orderName.clear();
        dropAhead();
    }

    // Reads the current record again from the table (eof when it is gone).
    void reread() {
        dropAhead();
        if (!onRecord) {
            setEmpty();
            return;
        }
        StoredRow fresh;
        if (storage().readRow(row.recno, fresh))
            row = std::move(fresh);
        else
            setEof();
        markRowRead();
    }

    // The empty record of eof. Its fields are made empty, and its keys null, only as they are
    // read (see readWhole): a seek that misses, as most seeks of a step that adds rows do, makes
    // none of them.
    void setEmpty() {
        row.recno = 0;
        row.deleted = false;
        row.values.resize(fields().size());
        row.unread.assign(row.values.size(), 1);
        row.keys.resize(table->tags.size());
        row.unreadKeys.assign(row.keys.size(), 1);
    }

    void setEof() {
        onRecord = false;
        atEof = true;
        atBof = false;
        setEmpty();
    }

    // Makes `next` the current record. `next` is left holding storage of a record no longer
    // kept, to be read into again.
    void place(StoredRow&& next) {
        using std::swap;
        if (onRecord && !modified) {
            swap(left, row);
            leftSeen = rowSeen;
            leftTransaction = rowTransaction;
        }
        swap(row, next);
        markRowRead();
        rowReadAt = std::chrono::nanoseconds(-1);
        onRecord = true;
        atEof = false;
        atBof = false;
    }

    // Takes record `recno` when the work area stands on the record before it, from rows read
    // ahead in record order with every record shown, as skips read them: a procedure that goes
    // to record after record by number reads them in runs. The run starts as a skip's does, so
    // the first few cost what going to each alone costs.
    bool takeNext(std::int64_t recno, StoredRow& out) {
        if (!onRecord || row.recno != recno - 1)
            return false;
        const RowOrder order{-1, true, false};
        const RowPosition from{Value(), recno - 1};
        if (nextRow(order, &from, out) && out.recno == recno)
            return true;
        dropAhead();
        return false;
    }

    // Takes the record last left when it is `recno` and still as the table holds it.
    bool takeLeft(std::int64_t recno, StoredRow& out) {
        if (recno < 1 || left.recno != recno || s.transactionDepth == 0 ||
            leftTransaction != s.transactionSerial || leftSeen != table->writeCount)
            return false;
        using std::swap;
        swap(out, left);
        left.recno = 0;
        return true;
    }

    void dropAhead() {
        aheadCount = 0;
        aheadNext = 0;
        aheadAfter = -1;
        batch = 1;
    }

    // The record was read alone in `order`: skips on from it read ahead as after a read of
    // one row there.
    void readAheadFrom(const RowOrder& order) {
        dropAhead();
        aheadOrder = order;
        aheadAfter = row.recno;
        aheadWrites = table->writeCount;
        aheadTransaction = s.transactionDepth > 0 ? s.transactionSerial : 0;
    }

    RowPosition positionOfRow() {
        return {orderSlot >= 0 ? keyOfRow(orderSlot) : Value(), row.recno};
    }

    // The next row of `order` after `from` (the start when null), from the rows read ahead
    // when they are still good, swapped into `out` (whose storage the rows read ahead keep).
    bool nextRow(const RowOrder& order, const RowPosition* from, StoredRow& out) {
        const bool continues = from && aheadAfter == from->recno &&
                               aheadWrites == table->writeCount && aheadOrder.tag == order.tag &&
                               aheadOrder.forward == order.forward &&
                               aheadOrder.hideDeleted == order.hideDeleted;
        // Inside a transaction this program holds the write lock: no other program can write,
        // so rows read in it stay good while it lasts, and rows read before it never are.
        const auto fresh = [&] {
            return s.transactionDepth > 0 ? aheadTransaction == s.transactionSerial
                                          : aheadClock().fresh(aheadRead);
        };
        if (continues && aheadNext < aheadCount && fresh()) {
            swap(out, ahead[aheadNext++]);
            aheadAfter = out.recno;
            return true;
        }
        batch = continues ? std::min(std::max(batch * 2, firstBatch), kMaxReadAhead) : firstBatch;
        aheadNext = 0;
        if (batch > 1 && s.transactionDepth == 0)
            aheadRead = aheadClock().now();
        aheadCount = storage().fetch(order, from, batch, ahead, fieldsToReadAhead());
        aheadOrder = order;
        aheadWrites = table->writeCount;
        aheadTransaction = s.transactionDepth > 0 ? s.transactionSerial : 0;
        if (aheadCount == 0) {
            aheadAfter = -1;
            return false;
        }
        swap(out, ahead[aheadNext++]);
        aheadAfter = out.recno;
        return true;
    }

    // Moves to the next record in `forward` direction that the filter admits, from `from`
    // (the start of the order when null). At the end, returns false and leaves the record as
    // it was.
    bool step(bool forward, const RowPosition* from) {
        const RowOrder order{orderSlot, forward, !showDeleted};
        if (from && orderSlot >= 0 && from->key.isNull())
            from = nullptr; // a record outside the tag: read the tag from its start
        if (!filter) {
            if (!nextRow(order, from, spare))
                return false;
            place(std::move(spare));
            return true;
        }
        // The filter reads the candidate as the current record, so the record is put back
        // when no candidate passes.
        StoredRow before = row;
        const bool wasOnRecord = onRecord;
        const bool wasEof = atEof;
        const bool wasBof = atBof;
        RowPosition pos;
        if (from)
            pos = *from;
        const RowPosition* at = from ? &pos : nullptr;
        while (nextRow(order, at, spare)) {
            place(std::move(spare));
            if (!filter || filter(*self))
                return true;
            pos = positionOfRow();
            at = &pos;
        }
        row = std::move(before);
        onRecord = wasOnRecord;
        atEof = wasEof;
        atBof = wasBof;
        return false;
    }

    bool stepOn(bool forward) {
        const RowPosition pos = positionOfRow();
        return step(forward, &pos);
    }

    void requireWritable(const char* operation) {
        sync();
        if (mode == UseMode::ReadOnly)
            throw GeneralFailure("The table is open read-only", name(), row.recno, {}, operation);
        if (!onRecord)
            throw GeneralFailure("No record to change at end of file", name(), 0, {}, operation);
    }

    // Writes the listed fields (and the deletion mark) of the current record with the keys
    // they touch. A write that fails leaves the keys as they were.
    void write(const std::vector<int>& fieldList, bool mark, const char* operation) {
        std::vector<int>& keys = keysWritten;
        keys.clear();
        unreadKeysBefore.clear();
        for (std::size_t j = 0; j < table->tags.size(); ++j) {
            const TagState& tag = table->tags[j];
            for (const int i : fieldList)
                if (tag.readsField[static_cast<std::size_t>(i)]) {
                    // The new key is made in the storage of a key kept before, then swapped in.
                    if (keysBefore.size() <= keys.size())
                        keysBefore.resize(keys.size() + 1);
                    Value& key = keysBefore[keys.size()];
                    assignTagKey(tag, row, key);
                    swap(key, row.keys[j]);
                    unreadKeysBefore.push_back(!row.unreadKeys.empty() && row.unreadKeys[j]);
                    if (!row.unreadKeys.empty())
                        row.unreadKeys[j] = 0;
                    keys.push_back(static_cast<int>(j));
                    break;
                }
        }
        try {
            if (s.transactionDepth > 0)
                s.keepLockForStep(table->id, row.recno);
            WriteScope scope(s);
            s.beforeWrite(*table, row.recno, operation);
            storage().updateRow(row, fieldList, keys, mark);
            scope.commit();
        } catch (...) {
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const auto j = static_cast<std::size_t>(keys[k]);
                swap(keysBefore[k], row.keys[j]);
                if (unreadKeysBefore[k])
                    row.unreadKeys[j] = 1;
            }
            throw;
        }
        // The rows read ahead lie beyond this record in their order, so this write alone
        // leaves them as the table holds them, unless it moved this record in that order: a
        // walk that writes each record it visits keeps reading in runs.
        if (aheadWrites + 1 == table->writeCount && aheadAfter == row.recno &&
            (aheadOrder.tag < 0 ||
             std::find(keys.begin(), keys.end(), aheadOrder.tag) == keys.end()))
            aheadWrites = table->writeCount;
        rowSeen = table->writeCount;
    }

    // Field `index` is about to change for the first time since the record was left as
    // stored: its value (and whether it was unread) is kept to be put back.
    void keepOriginal(std::size_t index) {
        if (savedValues.size() != fields().size()) {
            savedValues.resize(fields().size());
            savedUnread.resize(fields().size());
        }
        swap(savedValues[index], row.values[index]);
        savedUnread[index] = !row.unread.empty() && row.unread[index];
    }

    // Puts back field `index` as keepOriginal kept it.
    void putBackOriginal(std::size_t index) {
        swap(row.values[index], savedValues[index]);
        if (savedUnread[index]) {
            if (row.unread.empty())
                row.unread.assign(fields().size(), 0);
            row.unread[index] = 1;
        } else if (!row.unread.empty()) {
            row.unread[index] = 0;
        }
    }

    // The values are the caller's, fitted to their fields here: a change of a whole record
    // copies each value once.
    void change(const std::vector<std::pair<std::size_t, const Value*>>& values,
                std::optional<bool> mark,
                const char* operation) {
        requireWritable(operation);
        // The keys the change touches are computed from the record: their fields are read
        // first. The other fields may stay unread; those changed are known from now on.
        if (!row.unread.empty())
            for (const TagState& tag : table->tags)
                for (const auto& change : values)
                    if (tag.readsField[change.first]) {
                        readFieldsOf(tag);
                        break;
                    }
        // Made in the values of the last change, which hold the storage of the values they
        // took the place of (taken, so that a change made meanwhile makes its own).
        std::vector<std::pair<std::size_t, Value>> fitted = std::move(fittedScratch);
        if (fitted.size() < values.size())
            fitted.resize(values.size());
        for (std::size_t k = 0; k < values.size(); ++k) {
            fitted[k].first = values[k].first;
            fitValue(fields()[values[k].first], *values[k].second, name(), row.recno,
                     fitted[k].second);
        }
        changeFitted(fitted, values.size(), mark, operation);
        fittedScratch = std::move(fitted);
    }

    // Changes the fields to the first `count` of `fitted`, each swapped in: its place in
    // `fitted` is left holding the storage of the value it replaced.
    void changeFitted(std::vector<std::pair<std::size_t, Value>>& fitted, std::size_t count,
                      std::optional<bool> mark, const char* operation) {

        if (buffering == Buffering::Row) {
            const bool wasPending = modified;
            if (!modified) {
                const LockFile::Taken taken =
                    locks().addRecordHolder(table->id, row.recno, holder(), kWriteLockWait);
                if (taken == LockFile::Taken::Refused)
                    throw RecordInUse("Record is in use by another", name(), row.recno, {},
                                      operation);
                if (taken == LockFile::Taken::Added) {
                    autoLocked = true;
                    refreshLockedRow();
                }
                savedDeleted = row.deleted;
                changed.assign(fields().size(), 0);
                markChanged = false;
                modified = true;
            }
            if (s.transactionDepth > 0 && changedIn != s.transactionSerial) {
                changedIn = s.transactionSerial;
                pendingBefore.reset();
                if (wasPending)
                    pendingBefore = PendingBefore{row, changed, markChanged};
            }
            for (std::size_t k = 0; k < count; ++k) {
                auto& [index, value] = fitted[k];
                if (!changed[index]) {
                    keepOriginal(index);
                    changed[index] = 1;
                }
                swap(row.values[index], value);
                if (!row.unread.empty())
                    row.unread[index] = 0;
            }
            if (mark) {
                row.deleted = *mark;
                markChanged = true;
            }
            return;
        }

        // A table this program has to itself is open in no other program, so none can hold
        // the record: the lock of this one write would guard nothing.
        bool held = false;
        bool lockForWrite = false;
        if (locks().usedExclusively(table->id)) {
            held = locks().holdsRecord(table->id, row.recno, holder());
        } else {
            switch (locks().addRecordHolder(table->id, row.recno, holder(), kWriteLockWait)) {
            case LockFile::Taken::Refused:
                throw RecordInUse("Record is in use by another", name(), row.recno, {}, operation);
            case LockFile::Taken::Held:
                held = true;
                break;
            case LockFile::Taken::Added:
                lockForWrite = true;
                break;
            }
        }
        if (!held)
            refreshLockedRow();
        // The fields changed are kept as they were, to be put back when the write fails (the
        // keys write() puts back itself). A field named twice is written once, with its last
        // value.
        const bool deletedBefore = row.deleted;
        std::vector<int>& fieldList = fieldsWritten;
        fieldList.clear();
        changed.assign(fields().size(), 0);
        for (std::size_t k = 0; k < count; ++k) {
            auto& [index, value] = fitted[k];
            if (!changed[index]) {
                keepOriginal(index);
                changed[index] = 1;
                fieldList.push_back(static_cast<int>(index));
            }
            swap(row.values[index], value);
            if (!row.unread.empty())
                row.unread[index] = 0;
        }
        if (mark)
            row.deleted = *mark;
        try {
            write(fieldList, mark.has_value(), operation);
        } catch (...) {
            for (const int index : fieldList)
                putBackOriginal(static_cast<std::size_t>(index));
            row.deleted = deletedBefore;
            if (lockForWrite)
                locks().unlockRecord(table->id, row.recno, holder());
            throw;
        }
        if (lockForWrite)
            locks().unlockRecord(table->id, row.recno, holder());
    }

    // Once the record is locked no other program changes it; until then one may have. The
    // record is read again at the lock, so that the keys written are computed from the record
    // as it is, not as it was when this work area moved onto it.
    void refreshLockedRow() {
        // Inside a transaction no other program writes: a record read in it, with no write of
        // this program to the table since, is as the table holds it.
        const bool current = s.transactionDepth > 0 && rowTransaction == s.transactionSerial &&
                             rowSeen == table->writeCount;
        StoredRow fresh;
        if (!modified && !current && storage().readRow(row.recno, fresh)) {
            row = std::move(fresh);
            markRowRead();
        }
    }

    void releaseAutoLock() {
        if (autoLocked && onRecord)
            locks().unlockRecord(table->id, row.recno, holder());
        autoLocked = false;
    }

    void update() {
        sync();
        if (!modified)
            return;
        std::vector<int>& fieldList = fieldsWritten;
        fieldList.clear();
        for (std::size_t i = 0; i < changed.size(); ++i)
            if (changed[i])
                fieldList.push_back(static_cast<int>(i));
        try {
            write(fieldList, markChanged, "update");
        } catch (...) {
            // A change that could not be written is dropped, never kept pending: the next move
            // or close would write it alone, outside the step that failed.
            dropPending();
            throw;
        }
        endPending();
        releaseAutoLock();
    }

    void revert() {
        sync();
        if (modified)
            dropPending();
    }

    // The pending change is over: written or dropped.
    void endPending() {
        modified = false;
        changedIn = 0;
        pendingBefore.reset();
    }

    void dropPending() {
        for (std::size_t i = 0; i < changed.size(); ++i)
            if (changed[i])
                putBackOriginal(i);
        row.deleted = savedDeleted;
        endPending();
        releaseAutoLock();
    }

    // Before the pointer moves: the pending change is written (the buffering trap).
    void leaveRecord() { update(); }

    // Field `name`'s index, remembered by where the caller keeps the name: the program names its
    // fields with constants, so a step that reads and writes the same few fields of thousands
    // of records finds each without hashing the name again. A remembered index counts only
    // while the field there still has that name.
    std::optional<std::size_t> lookUpField(std::string_view name) const {
        const auto key = reinterpret_cast<std::uintptr_t>(name.data());
        // Fibonacci hashing: the names' addresses differ mostly in their middle bits.
        NameSlot& slot =
            nameSlots[((key ^ name.size()) * 0x9E3779B97F4A7C15ull) >> (64 - kNameSlotBits)];
        if (slot.data == name.data() && slot.size == name.size() && slot.index < fields().size()) {
            const std::string& held = fields()[slot.index].name;
            if (held == name || sameInAnyCase(held, name))
                return slot.index;
        }
        const auto i = table->fieldIndex(name);
        if (i)
            slot = NameSlot{name.data(), name.size(), *i};
        return i;
    }

    std::size_t fieldIndexOrThrow(std::string_view field) const {
        if (const auto i = lookUpField(field))
            return *i;
        throw FieldMissing("Variable/field not found", table->def.name, row.recno,
                           std::string(field), "read");
    }

    // A field of the current record as it reads now; valid until the next call of the table.
    const Value& current(std::string_view field) {
        sync();
        return fieldOfRow(fieldIndexOrThrow(field));
    }

    void releaseUse() {
        locks().unlockAllRecords(table->id, holder());
        locks().releaseUse(table->id, holder());
    }
};

OpenTable::OpenTable(std::shared_ptr<Store> store, std::string_view table, UseMode mode,
                     Buffering buffering, std::string alias, StartAt start) {
    assert(store);
    auto state = store->impl().require(table, "use");
    m_impl = std::make_unique<Impl>(std::move(store), std::move(state));
    Impl& m = *m_impl;
    m.self = this;
    m.mode = mode;
    m.buffering = buffering;
    m.alias = alias.empty() ? lower(m.table->def.name) : std::move(alias);
    m.structureSeen = m.table->structureVersion;
    m.rollbackSeen = m.s.rollbackCount;
    const auto use = mode == UseMode::Exclusive ? LockFile::Use::Exclusive : LockFile::Use::Shared;
    if (!m.locks().acquireUse(m.table->id, use, m.holder()))
        throw TableInUse("File is in use by another", m.table->def.name, 0, {}, "use");
    m.table->workAreas.insert(&m);
    m.ahead.swap(m.table->spareRows);
    // The record and the row read into next take the storage of two of them: a work area
    // opened and closed for each list of a wide table makes no new rows of its width.
    for (StoredRow* storage : {&m.row, &m.spare})
        if (!m.ahead.empty()) {
            swap(*storage, m.ahead.back());
            m.ahead.pop_back();
        }
    try {
        if (start == StartAt::Top) {
            goTop();
        } else {
            m.setEof();
            m.atBof = true;
        }
    } catch (...) {
        m.table->workAreas.erase(&m);
        m.releaseUse();
        throw;
    }
}

OpenTable::~OpenTable() {
    Impl& m = *m_impl;
    try {
        if (m.modified)
            m.update();
    } catch (const std::exception& e) {
        // A destructor cannot report; the change is lost, so say so where it can be seen.
        std::cerr << "zentu: a pending change of " << m.name() << " record " << m.row.recno
                  << " could not be written when its work area closed: " << e.what() << '\n';
    }
    for (StoredRow* storage : {&m.spare, &m.row})
        if (m.ahead.size() < kRowsLent)
            m.ahead.push_back(std::move(*storage));
    if (m.ahead.size() > m.table->spareRows.size()) {
        if (m.ahead.size() > kRowsLent)
            m.ahead.resize(kRowsLent);
        m.table->spareRows = std::move(m.ahead);
    }
    m.table->workAreas.erase(&m);
    m.releaseUse();
}

const std::string& OpenTable::alias() const {
    return m_impl->alias;
}
const std::string& OpenTable::tableName() const {
    return m_impl->table->def.name;
}
Store& OpenTable::store() const {
    return *m_impl->store;
}
std::shared_ptr<Store> OpenTable::storePtr() const {
    return m_impl->store;
}
UseMode OpenTable::mode() const {
    return m_impl->mode;
}
Buffering OpenTable::buffering() const {
    return m_impl->buffering;
}

void OpenTable::reopen(UseMode mode, Buffering buffering) {
    Impl& m = *m_impl;
    m.update();
    auto token = std::make_unique<char>();
    const auto use = mode == UseMode::Exclusive ? LockFile::Use::Exclusive : LockFile::Use::Shared;
    if (!m.locks().acquireUse(m.table->id, use, token.get()))
        throw TableInUse("File is in use by another", m.name(), 0, {}, "reopen");
    m.releaseUse();
    m.holderToken = std::move(token);
    m.autoLocked = false;
    m.mode = mode;
    m.buffering = buffering;
    m.reread();
}

const std::vector<FieldDef>& OpenTable::fields() const {
    m_impl->sync();
    return m_impl->fields();
}

std::optional<std::size_t> OpenTable::fieldIndex(std::string_view name) const {
    m_impl->sync();
    return m_impl->lookUpField(name);
}

const FieldDef& OpenTable::field(std::string_view name) const {
    m_impl->sync();
    return m_impl->fields()[m_impl->fieldIndexOrThrow(name)];
}

void OpenTable::setOrder(std::string_view tag) {
    Impl& m = *m_impl;
    m.sync();
    if (tag.empty()) {
        m.orderSlot = -1;
        m.orderName.clear();
        m.dropAhead();
        return;
    }
    const std::string wanted = lower(tag);
    for (std::size_t j = 0; j < m.table->tags.size(); ++j)
        if (m.table->tags[j].lowerName == wanted) {
            m.orderSlot = static_cast<int>(j);
            m.orderName = m.table->tags[j].def.name;
            m.dropAhead();
            return;
        }
    throw IndexMissing("Tag " + std::string(tag) + " is not found", m.name(), 0, {}, "set order");
}

const std::string& OpenTable::order() const {
    m_impl->sync();
    return m_impl->orderName;
}

std::vector<TagDef> OpenTable::tags() const {
    m_impl->sync();
    return m_impl->table->def.tags;
}

bool OpenTable::hasTag(std::string_view tag) const {
    m_impl->sync();
    const std::string wanted = lower(tag);
    for (const TagState& t : m_impl->table->tags)
        if (t.lowerName == wanted)
            return true;
    return false;
}

void OpenTable::setFilter(std::function<bool(const OpenTable&)> filter) {
    m_impl->filter = std::move(filter);
    m_impl->dropAhead();
}

void OpenTable::clearFilter() {
    setFilter({});
}

const std::function<bool(const OpenTable&)>& OpenTable::filter() const {
    return m_impl->filter;
}

void OpenTable::setShowDeleted(bool show) {
    m_impl->showDeleted = show;
    m_impl->dropAhead();
}

bool OpenTable::showsDeleted() const {
    return m_impl->showDeleted;
}

void OpenTable::goTop() {
    Impl& m = *m_impl;
    m.leaveRecord();
    m.dropAhead();
    if (!m.step(true, nullptr)) {
        m.setEof();
        m.atBof = true;
    }
}

void OpenTable::goBottom() {
    Impl& m = *m_impl;
    m.leaveRecord();
    m.dropAhead();
    if (!m.step(false, nullptr)) {
        m.setEof();
        m.atBof = true;
    }
}

void OpenTable::skip(std::int64_t count) {
    Impl& m = *m_impl;
    m.leaveRecord();
    if (count == 0) {
        m.reread();
        return;
    }
    if (count > 0) {
        for (; count > 0 && !m.atEof; --count)
            if (!m.stepOn(true))
                m.setEof();
        return;
    }
    if (m.atEof) {
        // Back from eof lands on the last record.
        if (!m.step(false, nullptr)) {
            m.setEof();
            m.atBof = true;
            return;
        }
        ++count;
    }
    for (; count < 0; ++count)
        if (!m.stepOn(false)) {
            m.atBof = true; // on the first record, which stays current
            return;
        }
}

void OpenTable::go(std::int64_t recno) {
    Impl& m = *m_impl;
    m.leaveRecord();
    // Read into the storage of a row no longer kept, as a skip does: a procedure that goes to
    // record after record of a wide table makes no new row for each.
    StoredRow& row = m.spare;
    if (m.takeNext(recno, row)) {
        m.place(std::move(row));
        return;
    }
    const bool stamped = m.s.transactionDepth == 0;
    const std::chrono::nanoseconds readAt =
        stamped ? aheadClock().now() : std::chrono::nanoseconds(-1);
    bool taken = false;
    if (!(taken = m.takeLeft(recno, row)) &&
        (recno < 1 || !m.storage().readRow(recno, row, m.fieldsToReadAhead(), m.orderSlot)))
        throw GeneralFailure("Record is out of range", m.name(), recno, {}, "go");
    m.dropAhead();
    m.place(std::move(row));
    if (!taken)
        m.rowReadAt = readAt;
}

bool OpenTable::goToRecordOf(const OpenTable& other) {
    Impl& m = *m_impl;
    Impl& o = *other.m_impl;
    if (&o == &m || &o.s != &m.s || o.table != m.table)
        return false;
    o.sync();
    m.leaveRecord();
    if (!o.onRecord || o.modified || o.rowSeen != m.table->writeCount)
        return false;
    const bool current = m.s.transactionDepth > 0
                             ? o.rowTransaction == m.s.transactionSerial
                             : o.rowReadAt.count() >= 0 && aheadClock().fresh(o.rowReadAt);
    if (!current)
        return false;
    // Copied into the storage of a row no longer kept, as go() reads into it. A work area that
    // reads a few fields of its rows (a grid's reader) takes those and the keys; the others stay
    // unread, read with the record when first asked for, as after a read ahead.
    const std::vector<char>* fields = m.filter ? nullptr : m.fieldsToReadAhead();
    if (!fields || fields == &m.noFields) {
        m.spare = o.row;
    } else {
        StoredRow& to = m.spare;
        const StoredRow& from = o.row;
        to.recno = from.recno;
        to.deleted = from.deleted;
        to.keys = from.keys;
        to.unreadKeys = from.unreadKeys;
        const std::size_t n = from.values.size();
        to.values.resize(n);
        to.unread.assign(n, 1);
        for (std::size_t i = 0; i < n; ++i)
            if ((*fields)[i] && (from.unread.empty() || !from.unread[i])) {
                to.values[i] = from.values[i];
                to.unread[i] = 0;
            }
    }
    m.dropAhead();
    m.place(std::move(m.spare));
    m.rowTransaction = o.rowTransaction;
    m.rowReadAt = o.rowReadAt;
    return true;
}

bool OpenTable::eof() const {
    m_impl->sync();
    return m_impl->atEof;
}

bool OpenTable::bof() const {
    m_impl->sync();
    return m_impl->atBof;
}

std::int64_t OpenTable::recno() const {
    Impl& m = *m_impl;
    m.sync();
    return m.onRecord ? m.row.recno : m.storage().recordCount() + 1;
}

std::int64_t OpenTable::recordCount() const {
    m_impl->sync();
    return m_impl->storage().recordCount();
}

bool OpenTable::seek(const Value& key, SeekMode mode, bool soft) {
    Impl& m = *m_impl;
    m.sync();
    assert(m.orderSlot >= 0);
    if (m.orderSlot < 0)
        throw IndexMissing("No order is set to seek in", m.name(), 0, {}, "seek");
    m.leaveRecord();
    m.dropAhead();
    const TagState& tag = m.table->tags[static_cast<std::size_t>(m.orderSlot)];

    // Where the search starts: the sought key; in a descending text tag, past every key that
    // begins with it (no text holds the byte 0xFF), so that the highest of them comes first.
    // The key sought and the limit are made in storage kept from the last seek.
    RowPosition& from = m.seekFrom;
    from.recno = 0;
    std::string soughtCopy; // the sought key as text, when it is not text already
    std::string_view soughtText;
    if (tag.keyType == KeyType::Text) {
        if (const auto* text = std::get_if<std::string>(&key.storage())) {
            soughtText = *text;
        } else {
            soughtCopy = key.text();
            soughtText = soughtCopy;
        }
    }
    const std::string_view soughtTrimmed = trimRight(soughtText);
    switch (tag.keyType) {
    case KeyType::Text:
        // Keys are padded to their width, so an exact search starts at the text without its
        // trailing blanks.
        from.key.assignText(mode == SeekMode::Exact ? soughtTrimmed : soughtText);
        if (tag.def.descending)
            from.key.emptiedText() = std::string(mode == SeekMode::Exact ? soughtTrimmed
                                                                         : soughtText) +
                                     "\xFF";
        break;
    case KeyType::Date:
        from.key = key.date().dayNumber();
        break;
    case KeyType::Number:
        from.key = key.number();
        break;
    }
    const auto matches = [&](const Value& found) {
        if (tag.keyType != KeyType::Text)
            return found.number() == from.key.number();
        const auto* held = std::get_if<std::string>(&found.storage());
        const std::string copy = held ? std::string() : found.text();
        const std::string_view text = held ? std::string_view(*held) : std::string_view(copy);
        return mode == SeekMode::Prefix ? text.starts_with(soughtText)
                                        : trimRight(text) == soughtTrimmed;
    };

    // Without a filter the first entry decides, read with its record in one read; a seek that
    // must match reads no further than the keys that can match, so that a miss reads no record.
    if (!m.filter) {
        const RowOrder order{m.orderSlot, true, !m.showDeleted};
        const std::chrono::nanoseconds readAt = m.s.transactionDepth == 0
                                                    ? aheadClock().now()
                                                    : std::chrono::nanoseconds(-1);
        const bool limited = !soft && seekLimit(tag, mode, soughtText, from.key, m.seekUpTo);
        if (!m.storage().seekRow(order, from.key, limited ? &m.seekUpTo : nullptr,
                                 m.fieldsToReadAhead(), m.spare) ||
            (!soft && !matches(m.spare.keys[static_cast<std::size_t>(m.orderSlot)]))) {
            m.setEof();
            return false;
        }
        m.place(std::move(m.spare));
        m.rowReadAt = readAt;
        m.readAheadFrom(order);
        return matches(m.row.keys[static_cast<std::size_t>(m.orderSlot)]);
    }

    if (!m.step(true, &from)) {
        m.setEof();
        return false;
    }
    const bool match = matches(m.row.keys[static_cast<std::size_t>(m.orderSlot)]);
    if (!match && !soft)
        m.setEof();
    return match;
}

Value OpenTable::currentKey() const {
    Impl& m = *m_impl;
    m.sync();
    if (!m.onRecord || m.orderSlot < 0)
        return {};
    const TagState& tag = m.table->tags[static_cast<std::size_t>(m.orderSlot)];
    if (m.modified)
        m.readFieldsOf(tag);
    const Value key = m.modified ? tagKey(tag, m.row) : m.keyOfRow(m.orderSlot);
    if (key.isNull())
        return {};
    switch (tag.keyType) {
    case KeyType::Text:
        return key.text();
    case KeyType::Date:
        return Date::fromDayNumber(key.integer());
    case KeyType::Number:
        return key.number();
    }
    return {};
}

Value OpenTable::value(std::string_view field) const {
    return m_impl->current(field);
}

Value OpenTable::value(std::size_t index) const {
    return valueAt(index);
}

const Value& OpenTable::valueAt(std::size_t index) const {
    Impl& m = *m_impl;
    m.sync();
    if (index >= m.row.values.size())
        throw FieldMissing("Variable/field not found", m.name(), m.row.recno,
                           "#" + std::to_string(index + 1), "read");
    return m.fieldOfRow(index);
}

bool OpenTable::leavesUnread(const std::vector<std::size_t>& fields) const {
    Impl& m = *m_impl;
    m.sync();
    if (!m.onRecord || m.modified || m.row.unread.empty())
        return false;
    return std::all_of(fields.begin(), fields.end(), [&](std::size_t i) {
        return i < m.row.unread.size() && m.row.unread[i];
    });
}

std::string OpenTable::text(std::string_view field) const {
    return m_impl->current(field).text();
}
double OpenTable::number(std::string_view field) const {
    return m_impl->current(field).number();
}
std::int64_t OpenTable::integer(std::string_view field) const {
    return m_impl->current(field).integer();
}
Date OpenTable::date(std::string_view field) const {
    return m_impl->current(field).date();
}
DateTime OpenTable::dateTime(std::string_view field) const {
    return m_impl->current(field).dateTime();
}
bool OpenTable::logical(std::string_view field) const {
    return m_impl->current(field).logical();
}

bool OpenTable::isDeleted() const {
    m_impl->sync();
    return m_impl->onRecord && m_impl->row.deleted;
}

RecordValues OpenTable::scatter() const {
    Impl& m = *m_impl;
    m.sync();
    m.useWholeRows();
    RecordValues values;
    values.reserve(m.fields().size());
    for (std::size_t i = 0; i < m.fields().size(); ++i)
        values.emplace_back(m.fields()[i].name, m.row.values[i]);
    return values;
}

void OpenTable::appendBlank() {
    append({});
}

void OpenTable::append(const RecordValues& values) {
    Impl& m = *m_impl;
    m.sync();
    if (m.mode == UseMode::ReadOnly)
        throw GeneralFailure("The table is open read-only", m.name(), 0, {}, "append");
    m.leaveRecord();
    m.dropAhead();
    // The new record is made in the storage of a row no longer kept.
    StoredRow& row = m.spare;
    {
        WriteScope scope(m.s);
        TableStorage& storage = m.storage();
        const bool counted = m.appendedRecno > 0 && m.appendedIn == m.s.transactionSerial &&
                             m.appendedSeen == m.table->writeCount;
        row.recno = (counted ? m.appendedRecno : storage.recordCount()) + 1;
        row.deleted = false;
        row.unread.clear();
        row.unreadKeys.clear();
        const std::size_t width = m.fields().size();
        row.values.resize(width);
        // Values scattered from a table of the same fields come in field order: the name at
        // the same place is tried before a look-up. The fields given are fitted in the
        // storage of the row's values, the others made empty.
        std::vector<std::size_t>& placeOf = m.appendPlaces;
        placeOf.assign(values.size(), width);
        std::vector<char>& given = m.appendGiven;
        given.assign(width, 0);
        for (std::size_t place = 0; place < values.size(); ++place) {
            const std::string& field = values[place].first;
            std::optional<std::size_t> i;
            if (place < width && sameInAnyCase(m.fields()[place].name, field))
                i = place;
            else
                i = m.lookUpField(field);
            if (i) {
                placeOf[place] = *i;
                given[*i] = 1;
            }
        }
        for (std::size_t i = 0; i < width; ++i)
            if (!given[i])
                assignEmptyValue(m.fields()[i], row.values[i]);
        for (std::size_t place = 0; place < values.size(); ++place)
            if (const std::size_t i = placeOf[place]; i < width)
                fitValue(m.fields()[i], values[place].second, m.name(), row.recno,
                         row.values[i]);
        computeKeys(*m.table, row);
        m.s.beforeWrite(*m.table, row.recno, "append");
        storage.insertRow(row);
        m.appendedRecno = row.recno;
        m.appendedSeen = m.table->writeCount;
        m.appendedIn = m.s.transactionSerial;
        scope.commit();
    }
    m.place(std::move(row));
}

void OpenTable::replace(std::string_view field, const Value& value) {
    replace({{field, value}});
}

void OpenTable::replace(std::initializer_list<std::pair<std::string_view, Value>> values) {
    Impl& m = *m_impl;
    std::vector<std::pair<std::size_t, const Value*>> indexed = std::move(m.changeScratch);
    indexed.clear();
    for (const auto& [field, value] : values)
        indexed.emplace_back(m.fieldIndexOrThrow(field), &value);
    m.change(indexed, std::nullopt, "replace");
    m.changeScratch = std::move(indexed);
}

void OpenTable::gather(const RecordValues& values) {
    Impl& m = *m_impl;
    std::vector<std::pair<std::size_t, const Value*>> indexed = std::move(m.changeScratch);
    indexed.clear();
    // Values scattered from a table of the same fields come in field order: the name at the
    // same place is tried before a look-up.
    std::size_t place = 0;
    for (const auto& [field, value] : values) {
        std::optional<std::size_t> i;
        if (place < m.fields().size() && sameInAnyCase(m.fields()[place].name, field))
            i = place;
        else
            i = m.lookUpField(field);
        ++place;
        if (i)
            indexed.emplace_back(*i, &value);
    }
    m.change(indexed, std::nullopt, "gather");
    m.changeScratch = std::move(indexed);
}

void OpenTable::blankRecord() {
    static const Value kNone;
    std::vector<std::pair<std::size_t, const Value*>> indexed;
    for (std::size_t i = 0; i < m_impl->fields().size(); ++i)
        indexed.emplace_back(i, &kNone);
    m_impl->change(indexed, std::nullopt, "blank");
}

void OpenTable::deleteRecord() {
    m_impl->change({}, true, "delete");
}
void OpenTable::recall() {
    m_impl->change({}, false, "recall");
}

void OpenTable::update() {
    m_impl->update();
}
void OpenTable::revert() {
    m_impl->revert();
}

bool OpenTable::isModified() const {
    return m_impl->modified;
}

bool OpenTable::lock(std::chrono::milliseconds wait) {
    Impl& m = *m_impl;
    m.sync();
    if (!m.onRecord)
        return false;
    if (!lockRecord(m.row.recno, wait))
        return false;
    m.refreshLockedRow();
    return true;
}

bool OpenTable::lockRecord(std::int64_t recno, std::chrono::milliseconds wait) {
    Impl& m = *m_impl;
    const LockFile::Taken taken = m.locks().addRecordHolder(m.table->id, recno, m.holder(), wait);
    if (taken == LockFile::Taken::Refused)
        return false;
    if (taken == LockFile::Taken::Added)
        m.noteLockTaken(recno);
    return true;
}

void OpenTable::unlock() {
    Impl& m = *m_impl;
    if (!m.onRecord)
        return;
    m.locks().unlockRecord(m.table->id, m.row.recno, m.holder());
    m.autoLocked = false;
}

void OpenTable::unlockAll() {
    Impl& m = *m_impl;
    m.locks().unlockAllRecords(m.table->id, m.holder());
    m.autoLocked = false;
}

bool OpenTable::holdsLock(std::int64_t recno) const {
    return m_impl->locks().holdsRecord(m_impl->table->id, recno, m_impl->holder());
}

void OpenTable::replaceLocked(const std::function<RecordValues(const OpenTable&)>& change) {
    Impl& m = *m_impl;
    m.requireWritable("replace");
    // The file's write lock is taken before the record's. Waiting for the file while holding the
    // record would keep a step of another program, which holds the file and wants the record,
    // waiting past its bounded wait. When another program writes now, the record is tried as
    // ever (RecordInUse when another holds it) and let go while this waits for the file.
    std::optional<WriteScope> scope(std::in_place, m.s, std::try_to_lock);
    if (!scope->active()) {
        { const RecordLock tried(*this); }
        scope.emplace(m.s);
    }
    const RecordLock lock(*this);
    const RecordValues changes = change(*this);
    std::vector<std::pair<std::size_t, const Value*>> indexed;
    for (const auto& [field, value] : changes)
        indexed.emplace_back(m.fieldIndexOrThrow(field), &value);
    if (!indexed.empty()) {
        m.change(indexed, std::nullopt, "replace");
        if (m.buffering == Buffering::Row)
            m.update();
    }
    scope->commit();
}

void OpenTable::add(std::string_view field, double delta) {
    const std::string name(field);
    replaceLocked([&](const OpenTable& t) { return RecordValues{{name, t.number(name) + delta}}; });
}

std::vector<char> OpenTable::forgetFieldsRead() {
    Impl& m = *m_impl;
    std::vector<char> known = std::move(m.fieldsRead);
    m.fieldsRead.clear();
    return known;
}

void OpenTable::relearnFieldsRead(const std::vector<char>& fields) {
    Impl& m = *m_impl;
    // Fields learnt under a structure since changed mean nothing now.
    if (fields.size() != m.fields().size())
        return;
    if (m.fieldsRead.size() != fields.size()) {
        m.fieldsRead = fields;
        return;
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
        m.fieldsRead[i] = static_cast<char>(m.fieldsRead[i] | fields[i]);
}

void OpenTable::readAheadRows(int rows) {
    m_impl->firstBatch = std::clamp(rows, 1, kMaxReadAhead);
}

bool OpenTable::rereadWithRowsAhead(int rows) {
    Impl& m = *m_impl;
    m.sync();
    if (!m.onRecord || m.modified || m.filter)
        return false;
    const RowOrder order{m.orderSlot, true, !m.showDeleted};
    RowPosition from{Value(), m.row.recno - 1};
    if (m.orderSlot >= 0) {
        from.key = m.keyOfRow(m.orderSlot);
        if (from.key.isNull())
            return false;
        // From the record itself: its later ties follow it, and a unique tag visits only the
        // first record of a key.
        if (m.table->tags[static_cast<std::size_t>(m.orderSlot)].def.unique)
            from.recno = 0;
    }
    const int batch = std::clamp(rows, 1, kMaxReadAhead);
    m.dropAhead();
    const bool stamped = m.s.transactionDepth == 0;
    const std::chrono::nanoseconds readAt =
        stamped ? aheadClock().now() : std::chrono::nanoseconds(-1);
    const std::size_t count =
        m.storage().fetch(order, &from, batch, m.ahead, m.fieldsToReadAhead());
    if (count == 0 || m.ahead[0].recno != m.row.recno) {
        m.dropAhead();
        return false;
    }
    swap(m.row, m.ahead[0]);
    m.markRowRead();
    m.rowReadAt = readAt;
    m.aheadOrder = order;
    m.aheadWrites = m.table->writeCount;
    m.aheadTransaction = stamped ? 0 : m.s.transactionSerial;
    m.aheadRead = stamped ? readAt : m.aheadRead;
    m.aheadCount = count;
    m.aheadNext = 1;
    m.aheadAfter = m.row.recno;
    m.batch = batch;
    return true;
}

NarrowReads::NarrowReads(std::initializer_list<OpenTable*> tables) {
    for (OpenTable* table : tables)
        m_known.emplace_back(table, table->forgetFieldsRead());
}

NarrowReads::~NarrowReads() {
    for (auto& [table, known] : m_known)
        table->relearnFieldsRead(known);
}

ReadAsOne::ReadAsOne(Store& store) : m_store(store) {
    Store::Impl& s = store.impl();
    if (s.transactionDepth > 0)
        return;
    s.backend->holdRead();
    m_held = true;
}

ReadAsOne::~ReadAsOne() {
    if (m_held)
        m_store.impl().backend->releaseRead();
}

RecordLock::RecordLock(OpenTable& table) : m_table(table) {
    OpenTable::Impl& m = *table.m_impl;
    m.sync();
    if (!m.onRecord)
        throw GeneralFailure("No record to lock at end of file", m.name(), 0, {}, "lock");
    m_recno = m.row.recno;
    const LockFile::Taken taken =
        m.locks().addRecordHolder(m.table->id, m_recno, m.holder(), kWriteLockWait);
    if (taken == LockFile::Taken::Refused)
        throw RecordInUse("Record is in use by another", m.name(), m_recno, {}, "lock");
    m_release = taken == LockFile::Taken::Added;
    m.refreshLockedRow();
}

RecordLock::~RecordLock() {
    if (!m_release)
        return;
    OpenTable::Impl& m = *m_table.m_impl;
    // A buffered change of the record still pending keeps the lock until it is written.
    if (m.modified && m.onRecord && m.row.recno == m_recno)
        m.autoLocked = true;
    else
        m.locks().unlockRecord(m.table->id, m_recno, m.holder());
}

void OpenTable::pack() {
    Impl& m = *m_impl;
    m.sync();
    if (m.mode != UseMode::Exclusive)
        throw TableInUse("Pack needs the table open for exclusive use", m.name(), 0, {}, "pack");
    m.leaveRecord();
    TableState& table = *m.table;
    {
        WriteScope scope(m.s);
        std::int64_t recno = 0;
        m.s.backend->rebuildTable(table.id, table.def, table.def, keyTypesOf(table),
                                  [&](StoredRow& row) {
                                      if (row.deleted)
                                          return false;
                                      row.recno = ++recno;
                                      computeKeys(table, row); // keys may read the record number
                                      m.s.beforeWrite(table, row.recno, "pack");
                                      return true;
                                  });
        scope.commit();
    }
    m.s.refreshCatalog();
    goTop();
}

void OpenTable::zap() {
    Impl& m = *m_impl;
    m.sync();
    if (m.mode != UseMode::Exclusive)
        throw TableInUse("Zap needs the table open for exclusive use", m.name(), 0, {}, "zap");
    m.leaveRecord();
    {
        WriteScope scope(m.s);
        m.s.beforeWrite(*m.table, 0, "zap");
        m.storage().removeAll();
        scope.commit();
    }
    m.dropAhead();
    m.setEof();
    m.atBof = true;
}

std::vector<std::int64_t> OpenTable::recordNumbersInOrder() const {
    Impl& m = *m_impl;
    m.sync();
    const RowOrder order{m.orderSlot, true, !m.showDeleted};
    // Without a filter no row needs reading: the numbers alone, in one statement.
    if (!m.filter)
        return m.storage().recordNumbers(order);
    constexpr int kBatch = 512;
    std::vector<std::int64_t> recnos;
    std::vector<StoredRow> rows;
    std::optional<RowPosition> from;
    // The filter reads each candidate as the current record; the record, with its pending
    // change, is put back afterwards whatever the filter does.
    struct Current {
        Impl& m;
        StoredRow row;
        bool onRecord, atEof, atBof;
        std::uint64_t rowSeen;
        explicit Current(Impl& impl)
            : m(impl), row(impl.row), onRecord(impl.onRecord), atEof(impl.atEof),
              atBof(impl.atBof), rowSeen(impl.rowSeen) {}
        ~Current() {
            m.row = std::move(row);
            m.onRecord = onRecord;
            m.atEof = atEof;
            m.atBof = atBof;
            m.rowSeen = rowSeen;
        }
    };
    std::optional<Current> current;
    if (m.filter)
        current.emplace(m);
    for (;;) {
        const std::size_t count =
            m.storage().fetch(order, from ? &*from : nullptr, kBatch, rows, nullptr);
        for (std::size_t i = 0; i < count; ++i) {
            StoredRow& row = rows[i];
            from = RowPosition{m.orderSlot >= 0 ? row.keys[static_cast<std::size_t>(m.orderSlot)]
                                                : Value(),
                               row.recno};
            if (m.filter) {
                m.row = std::move(row);
                m.onRecord = true;
                m.atEof = m.atBof = false;
                m.rowSeen = m.table->writeCount;
                if (!m.filter(*this))
                    continue;
            }
            recnos.push_back(from->recno);
        }
        if (count < static_cast<std::size_t>(kBatch))
            return recnos;
    }
}

} // namespace zentu::engine
