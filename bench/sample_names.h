// Names the benchmarks give their made-up customers: many share a first word, as a real list
// of parties, tents and caterers does, so a search by name has ties to pass over.
#pragma once

#include <cstdio>
#include <string>

namespace zentu::bench {

inline std::string companyName(int n) {
    static const char* const kWords[] = {"PARTY", "EVENTS", "TENTS", "CATERING", "HALL", "CLUB"};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s %05d %s", kWords[n % 6], (n * 7919) % 100000,
                  kWords[(n / 6) % 6]);
    return buffer;
}

} // namespace zentu::bench
