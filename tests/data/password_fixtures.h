// What the tests of the verifiers and of the login share: verifiers as an earlier version made
// them, and lookup tags that differ from a given one for sure.
#pragma once

#include "data/passwords.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zentu::data::fixture {

// A user verifier as an earlier version made it: Argon2id at 4 MiB and 2 passes.
inline std::string earlierVerifier(std::string_view typed) {
    const std::string prepared = prepareUserPassword(typed);
    std::array<char, crypto_pwhash_STRBYTES> out{};
    EXPECT_EQ(crypto_pwhash_str(out.data(), prepared.data(), prepared.size(), 2, 4 * 1024 * 1024),
              0);
    return out.data();
}

// `tag` with the hex digit at `at` changed: a tag whose key mark (digits 0 to 3) or password
// part (4 to 7) is another than `tag`'s for sure, where two real tags may meet by chance.
inline std::string otherAt(std::string tag, std::size_t at) {
    tag[at] = tag[at] == '0' ? '1' : '0';
    return tag;
}

} // namespace zentu::data::fixture
