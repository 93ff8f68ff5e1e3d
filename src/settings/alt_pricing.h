// The alternate price sources: AltPricingProc (File Maintenance, "Edit Alternate Pricing Data")
// and the window AltPricing ("Alternate Pricing Form"), one source at a time in record order.
//
// The price file's path names a file under the data folder, as OpenAltPrice reads it: a path
// that would leave the data folder is refused when its box is left. There is no erase; the
// table grows through "Create A New Record". After the window, AltPricing is in typecode
// order again, so the next look-up of a rep finds its record. A price file opened in this run
// keeps serving its key until the tables close.
#pragma once

#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zentu::settings {

inline constexpr const char* kAltPricingAlias = "altpricing";
inline constexpr const char* kAltPricingTitle = "Alternate Pricing Form";
inline constexpr const char* kAltPricingMissing = "Alt Pricing file not ready for use.";
inline constexpr const char* kAtEnd = "AT END";
inline constexpr const char* kAtBeginning = "AT BEGINNING";
inline constexpr const char* kPathRefusedTitle = "Price file not changed.";
inline constexpr const char* kPathRefused = "The price file must lie under the data folder.";

struct AltPricingBox {
    std::string_view field;
    const char* label;
    int width;
};
inline constexpr AltPricingBox kAltPricingBoxes[] = {
    {"alttype", "Alternate Pricing Type:", 10}, {"altcode", "Alternate Pricing Code:", 10},
    {"altfspec", "File spec:", 100},            {"alttag", "Index tag:", 12},
    {"altphone", "Phone #:", 14},               {"altfax", "Fax #:", 14},
    {"altwebinfo", "Web Info:", 100},
};
inline constexpr const char* kAltPricingCaptions[] = {"Record #:", "Prior", "Next",
                                                      "Create A New Record"};

// The bar: AltPricing (when open) in record order on record 1, `openForm`, then typecode order
// again; the note when it is not open. No rights are asked for. The caller's selection comes
// back.
void AltPricingProc(shell::Globals& g, const std::function<void()>& openForm);

class AltPricingForm {
public:
    // Requires: AltPricing open under "altpricing".
    explicit AltPricingForm(shell::Globals& g);

    void activate();

    std::string shown(std::string_view field) const;
    std::int64_t recordNumber() const;

    // A box left: type and code upper-cased; false (with the note) for a price file path that
    // would leave the data folder.
    bool fieldLeft(std::string_view field, std::string_view typed);
    void prior();
    void next();
    void create();

private:
    engine::OpenTable& sources() const;

    shell::Globals& m_globals;
};

} // namespace zentu::settings
