// Money as posting counts it: a whole number of ten-thousandths in 64 bits. Every amount a
// posting writes is read from a stored field (at most four decimals, so exactly), summed and
// split here, and turned back into a field value only to be written, so that the books add up
// to the cent however many lines an order has.
#pragma once

#include "engine/open_table.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentu::posting {

class Money {
public:
    static constexpr std::int64_t kScale = 10000; // units in one currency unit
    static constexpr int kDecimals = 4;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    // A value as a field of at most four decimals holds it; any binary noise below the fourth
    // decimal is dropped.
    static Money fromStored(double value);
    // The field's value on the current record (0 at eof).
    static Money read(const engine::OpenTable& table, std::string_view field);

    constexpr std::int64_t units() const { return m_units; }
    // The value to write into a field; exact for any field of four decimals or fewer that this
    // amount was rounded to.
    double stored() const;
    // Rounded to `decimals` (0..4) half away from zero, as the business rounds.
    Money rounded(int decimals) const;
    // Plain decimal text with `decimals` places (0..4), the amount rounded to them first:
    // "-12.50".
    std::string text(int decimals = 2) const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money other) const { return Money(m_units + other.m_units); }
    constexpr Money operator-(Money other) const { return Money(m_units - other.m_units); }
    constexpr Money& operator+=(Money other) {
        m_units += other.m_units;
        return *this;
    }
    constexpr Money& operator-=(Money other) {
        m_units -= other.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

// Rounds `numerator / denominator` ten-thousandths to `decimals` (0..4) half away from zero,
// with 128-bit intermediates, so that a product of several exact field values is rounded once.
// Requires: denominator > 0.
Money roundQuotient(__int128 numerator, __int128 denominator, int decimals);

} // namespace zentu::posting
