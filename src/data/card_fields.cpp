#include "data/card_fields.h"

#include "data/customers.h"
#include "data/orders.h"
#include "engine/text.h"

#include <algorithm>
#include <cctype>

namespace zentu::data {

namespace {

constexpr std::string_view kOrderCardFields[] = {Order::ccnum,      Order::ccname,
                                                 Order::ccexpires,  Order::depccnum,
                                                 Order::depccexpdt, Order::depccname};
constexpr std::string_view kCustomerCardFields[] = {AcctInfo::ccnum, AcctInfo::ccname,
                                                    AcctInfo::ccexpires};

bool isBase64Character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
}

// A value to seal: present, not blank and not sealed already.
bool isClear(std::string_view stored) {
    return !engine::isBlank(stored) && !isSealed(stored);
}

} // namespace

std::span<const std::string_view> cardFields(std::string_view table) {
    if (engine::sameInAnyCase(table, Order::kTable) ||
        engine::sameInAnyCase(table, TmpOrder::kTable))
        return kOrderCardFields;
    if (engine::sameInAnyCase(table, AcctInfo::kTable))
        return kCustomerCardFields;
    return {};
}

bool isSealed(std::string_view stored) {
    const std::string_view text = engine::trim(stored);
    // The shortest sealed value is that of an empty one: a nonce and a tag.
    if (text.size() < static_cast<std::size_t>(protectedWidth(0)) || text.size() % 4 != 0)
        return false;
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
        masked += digits > 4 && seen > digits - 4 ? c : '*';
    }
    return masked;
}

CardFields::CardFields(const std::filesystem::path& dataFolder)
    : m_keyFile(secretKeyFile(dataFolder)) {}

const SecretKey* CardFields::key(bool makeWhenMissing) {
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
    if (!isClear(text))
        return std::string(text);
    return key(true)->protect(text);
}

std::optional<std::string> CardFields::open(std::string_view stored) {
    const std::string_view text = engine::trim(stored);
    if (!isSealed(text))
        return std::string(text);
    try {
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
        if (field.type != engine::FieldType::Character ||
            static_cast<std::size_t>(field.width) < value.size())
            throw SecretError("The card data in field " + field.name + " of " + table.tableName() +
                              " does not fit the field once protected.");
        sealed.emplace_back(std::string(name), engine::Value(std::move(value)));
    }
    if (sealed.empty())
        return false;
    table.gather(sealed);
    return true;
}

} // namespace zentu::data
