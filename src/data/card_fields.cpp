/*
 * Replaces the card values in order and customer records with protected text and opens them again.
 * CardFields trims each value, passes blank or already sealed ones through, and loads its key on
 * first use. The free functions decide which fields of a table hold card data and whether a stored
 * text has the sealed shape. A separate marks file beside the tables records how many leading
 * records of each were looked over, so sealedRecords can report that count for as long as the
 * table still matches its mark.
 */
#include "data/card_fields.h"

#include "data/customers.h"
#include "data/orders.h"
#include "engine/text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace zentu::data {

namespace {

// Shared by the order table and its work table TmpOrder; cardFields hands out views of these
// arrays, which stay valid for the whole run.
constexpr std::string_view kOrderCardFields[] = {Order::ccnum,      Order::ccname,
                                                 Order::ccexpires,  Order::depccnum,
                                                 Order::depccexpdt, Order::depccname};
constexpr std::string_view kCustomerCardFields[] = {AcctInfo::ccnum, AcctInfo::ccname,
                                                    AcctInfo::ccexpires};

bool isBase64Character(char c) {
    // The cast matters because isalnum is undefined for a negative char, which any byte above 127
    // may be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
}

// A value to seal: present, not blank and not sealed already.
bool isClear(std::string_view stored) {
    return !engine::isBlank(stored) && !isSealed(stored);
}

// The sealed marks of one folder: table name in lower case, its id, the records looked over
// and the fingerprint of the last of them.
struct Mark {
    // A different id under the same table name voids the mark.
    std::int64_t tableId = 0;
    std::int64_t records = 0;
    std::uint64_t last = 0;
    bool operator==(const Mark&) const = default;
};
using Marks = std::map<std::string, Mark>;

// The fields that tell one order or customer from another.
constexpr std::string_view kRecordNames[] = {Order::ordernumbr, AcctInfo::acctnum};

// The last marked record's number and card fields, hashed (FNV-1a): a pack or a table emptied
// and filled again puts another record there, and a card changed there changes its card fields.
std::uint64_t fingerprint(engine::OpenTable& table, std::int64_t recno) {
    // Moves the table to record recno, so callers must not count on the current record afterwards.
    // With recno below 1 the table stays where it is and the result is 0, the value an empty table
    // is marked with.
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&](std::string_view field) {
        if (!table.fieldIndex(field))
            return;
        // The closing \x1f keeps field borders in the hash: without it "12" followed by "3" would
        // hash like "1" followed by "23".
        for (const char c : table.text(field) + '\x1f') {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    if (recno < 1)
        return 0;
    table.go(recno);
    for (std::string_view field : kRecordNames)
        add(field);
    for (std::string_view field : cardFields(table.tableName()))
        add(field);
    return hash;
}

Mark markOf(engine::OpenTable& table) {
    const std::int64_t records = table.recordCount();
    return {table.store().tableId(table.tableName()), records, fingerprint(table, records)};
}

std::filesystem::path marksFile(const engine::OpenTable& table) {
    return table.store().folder() / "cardseal.txt";
}

Marks readMarks(const std::filesystem::path& file) {
    // A missing file gives no marks, and reading stops at the first entry that does not parse, so
    // tables after it count as unmarked.
    Marks marks;
    std::ifstream in(file);
    std::string name;
    Mark mark;
    while (in >> name >> mark.tableId >> mark.records >> mark.last)
        marks[name] = mark;
    return marks;
}

bool synced(const std::filesystem::path& path, int flags) {
    // With O_DIRECTORY in the flags this syncs a folder, which is what puts a rename itself on the
    // disk.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    const bool done = ::fsync(fd) == 0;
    ::close(fd);
    return done;
}

// The marks written whole beside the file, on the disk, and then put in its place.
void writeMarks(const std::filesystem::path& file, const Marks& marks) {
    std::ostringstream text;
    for (const auto& [name, mark] : marks)
        text << name << ' ' << mark.tableId << ' ' << mark.records << ' ' << mark.last << '\n';
    // A name of this program's own: two workstations may start at once.
    const std::filesystem::path making = file.string() + "." + std::to_string(::getpid());
    {
        std::ofstream out(making, std::ios::trunc);
        out << text.str();
        // Closed before the test so that a failed final flush is noticed too.
        out.close();
        if (!out)
            throw engine::GeneralFailure("The file " + making.string() + " cannot be written");
    }
    // The order matters: contents are synced before the rename, so a crash cannot leave the real
    // name on a half-written file.
    if (!synced(making, 0) || ::rename(making.c_str(), file.c_str()) != 0 ||
        !synced(file.parent_path(), O_DIRECTORY)) {
        // Taken before the removal, which may change errno.
        const std::string reason = std::strerror(errno);
        std::error_code ignored;
        std::filesystem::remove(making, ignored);
        throw engine::GeneralFailure("The file " + file.string() + " cannot be written: " + reason);
    }
}

} // namespace

std::int64_t sealedRecords(engine::OpenTable& table) {
    const Marks marks = readMarks(marksFile(table));
    const auto found = marks.find(engine::lower(table.tableName()));
    if (found == marks.end())
        return 0;
    const Mark& mark = found->second;
    // The record count is compared before the fingerprint is taken, so the table is never sent
    // past its end. A mark of 120 on a table now holding 150 records still gives 120 if record 120
    // is unchanged; on a table cut to 100 it gives 0.
    if (mark.tableId != table.store().tableId(table.tableName()) ||
        mark.records > table.recordCount() || mark.last != fingerprint(table, mark.records))
        return 0;
    return mark.records;
}

void markSealed(engine::OpenTable& table) {
    const std::filesystem::path file = marksFile(table);
    Marks marks = readMarks(file);
    const Mark now = markOf(table);
    // A table without a mark gets an empty one here, and the marks of other tables are written
    // back with it.
    Mark& kept = marks[engine::lower(table.tableName())];
    if (kept == now)
        return;
    kept = now;
    writeMarks(file, marks);
}

void unmarkSealed(const engine::OpenTable& table) {
    const std::filesystem::path file = marksFile(table);
    Marks marks = readMarks(file);
    if (marks.erase(engine::lower(table.tableName())) != 0)
        writeMarks(file, marks);
}

std::span<const std::string_view> cardFields(std::string_view table) {
    if (engine::sameInAnyCase(table, Order::kTable) ||
        engine::sameInAnyCase(table, TmpOrder::kTable))
        return kOrderCardFields;
    if (engine::sameInAnyCase(table, AcctInfo::kTable))
        return kCustomerCardFields;
    return {};
}

bool isSealed(std::string_view stored) {
    // Judges the shape only and needs no key. A 16-digit card number also has a length divisible
    // by 4 and only base64 characters, so the minimum length has to tell it apart.
    const std::string_view text = engine::trim(stored);
    // The shortest sealed value is that of an empty one: a nonce and a tag.
    if (text.size() < static_cast<std::size_t>(protectedWidth(0)) || text.size() % 4 != 0)
        return false;
    // For 40 characters ending in "==" the last other character is at 37, giving 40 - 37 - 1 = 2.
    // A text of nothing but "=" gives its whole length and is refused.
    const std::size_t padding = text.size() - text.find_last_not_of('=') - 1;
    return padding <= 2 &&
           std::all_of(text.begin(), text.end() - static_cast<long>(padding), isBase64Character);
}

bool holdsClearCardValue(const engine::OpenTable& table) {
    const std::span<const std::string_view> fields = cardFields(table.tableName());
    return std::any_of(fields.begin(), fields.end(), [&](std::string_view field) {
        return table.fieldIndex(field) && isClear(table.text(field));
    });
}

std::string maskedCardNumber(std::string_view number) {
    const auto digits =
        static_cast<std::size_t>(std::count_if(number.begin(), number.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }));
    std::string masked;
    std::size_t seen = 0;
    for (char c : number) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            continue;
        ++seen;
        // Sixteen digits become twelve stars and the last four digits, with spaces and dashes
        // dropped. Four digits or fewer are all starred, and testing that first keeps the unsigned
        // digits - 4 from wrapping.
        masked += digits > 4 && seen > digits - 4 ? c : '*';
    }
    return masked;
}

CardFields::CardFields(const std::filesystem::path& dataFolder)
    : m_keyFile(secretKeyFile(dataFolder)) {}

const SecretKey* CardFields::key(bool makeWhenMissing) {
    // The key is kept once loaded, and the returned pointer refers to that member. A missing key
    // is not remembered, so the next call looks for the file again.
    if (m_key)
        return &*m_key;
    std::error_code ignored;
    if (!std::filesystem::exists(m_keyFile, ignored)) {
        if (!makeWhenMissing)
            return nullptr;
        m_key.emplace(SecretKey::create(m_keyFile));
    } else {
        m_key.emplace(SecretKey::load(m_keyFile));
    }
    return &*m_key;
}

std::string CardFields::seal(std::string_view value) {
    const std::string_view text = engine::trim(value);
    // Returning sealed text as it is keeps a value from being sealed twice.
    if (!isClear(text))
        return std::string(text);
    return key(true)->protect(text);
}

std::optional<std::string> CardFields::open(std::string_view stored) {
    const std::string_view text = engine::trim(stored);
    if (!isSealed(text))
        return std::string(text);
    try {
        // Opening never makes a key, since a new one could not open values sealed earlier. An
        // empty result thus means sealed but not readable, while clear text comes back trimmed.
        if (const SecretKey* opener = key(false))
            return opener->reveal(text);
    } catch (const SecretError&) {
        // A key file that cannot be read opens nothing; sealing says why.
    }
    return std::nullopt;
}

bool CardFields::same(std::string_view a, std::string_view b) {
    if (engine::trim(a) == engine::trim(b))
        return true;
    // Sealed texts of one value can differ, as each carries a nonce, so they are compared opened.
    // If either cannot be opened the answer is false.
    const std::optional<std::string> plainA = open(a);
    const std::optional<std::string> plainB = open(b);
    return plainA && plainB && *plainA == *plainB;
}

bool CardFields::sealRecord(engine::OpenTable& table) {
    engine::RecordValues sealed;
    for (std::string_view name : cardFields(table.tableName())) {
        if (!table.fieldIndex(name) || !isClear(table.text(name)))
            continue;
        std::string value = seal(table.text(name));
        const engine::FieldDef& field = table.field(name);
        // A sealed text is longer than its value, and one cut to the field's width could not be
        // opened again.
        if (field.type != engine::FieldType::Character ||
            static_cast<std::size_t>(field.width) < value.size())
            throw SecretError("The card data in field " + field.name + " of " + table.tableName() +
                              " does not fit the field once protected.");
        sealed.emplace_back(std::string(name), engine::Value(std::move(value)));
    }
    if (sealed.empty())
        return false;
    // Written in one go after every field has passed, so an exception above leaves the record as
    // it was.
    table.gather(sealed);
    return true;
}

} // namespace zentu::data
