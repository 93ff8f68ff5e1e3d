// A main menu's inputs that show every bar a start mode and edition can show: the company's
// options all on, every optional file there and open, a manager in developer mode.
#pragma once

#include "shell/main_menu.h"

namespace zentu::test {

inline shell::MainMenuInputs everyBarShown(const char* mode, bool clientEdition) {
    shell::MainMenuInputs in;
    in.gvStartMode = mode;
    in.gvNaltoAcct = clientEdition;
    in.gvMultiSite = true;
    in.company = {true, true, true, true, true, true};
    in.vendorInDataFolder = in.altPricingInDataFolder = true;
    in.zip2storeInSharedFolder = in.emailHistOpen = in.zip2storeOpen = true;
    in.gvUser = "INVT MGR";
    in.devmode = true;
    in.dirListRecords = 2;
    return in;
}

} // namespace zentu::test
