// The production printing choices of the client edition, NaltoPrd "Production Printing
// Controls": how many times each invoice of the batch prints and in which format, or no
// printing at all, or the batch summary alone. The answer goes back in the program globals
// IvcCopies (1, 2 or 3 for the copies buttons, 3 being "0 times"; 0 abandoned; 9 summary only)
// and NaltoIvcFormat ("1" half page, "2" full page, "0" abandoned, "9" summary only), which the
// production run reads once the dialog has closed.
#pragma once

#include "shell/globals.h"

#include <array>
#include <string>
#include <string_view>

namespace zentu::entry {

inline constexpr std::string_view kNaltoPrd = "NaltoPrd";
inline constexpr const char* kNaltoPrdCaption = "Production Printing Controls";

inline constexpr std::array<const char*, 3> kCopiesCaptions = {"1 time", "2 times", "0 times"};
inline constexpr std::array<const char*, 2> kFormatCaptions = {"Nalto Velk (half page)",
                                                               "Nalto Events (full page)"};

class NaltoPrdController {
public:
    // Opening: the half-page format is chosen; the copies group shows what IvcCopies holds,
    // "1 time" when that is no button's number (after an abandoned or summary-only run).
    explicit NaltoPrdController(shell::Globals& g);

    // The chosen buttons, 1-based.
    int copiesChosen() const { return m_g.IvcCopies; }
    int formatChosen() const;
    void chooseCopies(int button);
    void chooseFormat(int button);

    // The three buttons; the title bar's close counts as Abandon, so that the production run
    // always finds numbers in both globals.
    void startPrinting();
    void abandon();
    void summaryOnly();

private:
    shell::Globals& m_g;
};

} // namespace zentu::entry
