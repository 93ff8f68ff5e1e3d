/*
 * Locates the folder named by ZENTU_SHIPPED_LAYOUTS and copies its regular files, without
 * descending into subfolders.
 */
#include "data/shipped_layouts.h"

#include "data/installation.h"

#include <system_error>

namespace zentu::data {

namespace fs = std::filesystem;

fs::path shippedLayoutFolder() {
    return ZENTU_SHIPPED_LAYOUTS;
}

void copyShippedLayouts(const fs::path& folder) {
    std::error_code error;
    // If the folder cannot be opened the range is empty, so the loop is skipped and the test after
    // it reports the error.
    for (const fs::directory_entry& entry : fs::directory_iterator(shippedLayoutFolder(), error)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // A file skipped because it exists sets no error.
        fs::copy_file(entry.path(), folder / entry.path().filename(),
                      fs::copy_options::skip_existing, error);
        if (error) {
            throw InstallationError("The layout " + entry.path().filename().string() +
                                    " cannot be copied: " + error.message() + ".");
        }
    }
    if (error) {
        throw InstallationError("The shipped layouts cannot be read: " + error.message() + ".");
    }
}

} // namespace zentu::data
