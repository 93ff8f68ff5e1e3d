/*
 * Amounts enter as doubles, are held as whole units and leave as doubles or text. Both rounded and
 * text go through roundQuotient, so there is one rounding rule for them all.
 */
#include "posting/money.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace zentu::posting {

namespace {

constexpr std::int64_t kPowers[] = {1, 10, 100, 1000, 10000};

} // namespace

Money Money::fromStored(double value) {
    // Rounding, not truncation: a product just under 2900 still becomes 2900.
    return Money(std::llround(value * static_cast<double>(kScale)));
}

Money Money::read(const engine::OpenTable& table, std::string_view field) {
    return fromStored(table.number(field));
}

double Money::stored() const {
    return static_cast<double>(m_units) / static_cast<double>(kScale);
}

Money Money::rounded(int decimals) const {
    return roundQuotient(m_units, 1, decimals);
}

std::string Money::text(int decimals) const {
    assert(decimals >= 0 && decimals <= kDecimals);
    const std::int64_t step = kPowers[kDecimals - decimals];
    // The rounded amount is a multiple of the step, so this division is exact. An amount rounded
    // to zero loses its minus sign.
    const std::int64_t units = rounded(decimals).m_units / step;
    const std::int64_t whole = std::llabs(units) / kPowers[decimals];
    std::string out = (units < 0 ? "-" : "") + std::to_string(whole);
    if (decimals > 0) {
        std::string fraction = std::to_string(std::llabs(units) % kPowers[decimals]);
        // Restores leading zeros: 12.05 leaves a fraction of 5, written as "05".
        out +=
            "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return out;
}

Money roundQuotient(__int128 numerator, __int128 denominator, int decimals) {
    assert(denominator > 0 && decimals >= 0 && decimals <= Money::kDecimals);
    const __int128 step = static_cast<__int128>(kPowers[Money::kDecimals - decimals]) * denominator;
    const __int128 magnitude = numerator < 0 ? -numerator : numerator;
    // Works on the magnitude so both signs round alike: at two decimals 12350 units give 12400,
    // and -12350 give -12400.
    const __int128 steps = (2 * magnitude + step) / (2 * step); // half a step rounds up
    const __int128 units = steps * kPowers[Money::kDecimals - decimals];
    return Money::fromUnits(static_cast<std::int64_t>(numerator < 0 ? -units : units));
}

} // namespace zentu::posting
