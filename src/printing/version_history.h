// Order version snapshots: each save that raised an order's version leaves the order's print
// copy (TmpOrdPk with ivcform, TmpItmPk) as two tables of the order's block folder in the
// History folder. The writer and the order history viewer find the folders through these
// functions, so both agree on where a version lies.
//
//   company folder  the data folder's text cut before its first folder named Quillar (any
//                   case); with none, the folder holding the data folder
//   History         company folder/History
//   block folder    History/<first five digits>00-<first five digits>99, a store holding the
//                   MASTER and DETAIL tables named by data::VerHist
#pragma once

#include "shell/folders.h"
#include "shell/globals.h"

#include <filesystem>
#include <string_view>

namespace zentu::printing {

using shell::companyFolder;
using shell::historyFolder;
// Requires: ordernumbr is the seven-digit order number.
std::filesystem::path blockFolder(const shell::Globals& g, std::string_view ordernumbr);

// Writes the snapshot of the order in the print copies (after PrintitPrep): the MASTER table
// (the header copy, ivcform on its first row = gvWsIvcFrm) and the DETAIL table (the line copy
// in line order), replacing tables of those names, in one transaction of the block store: a
// failure leaves neither and is thrown on. An older History folder in the data folder is moved
// to History/FirstSaved first; when FirstSaved exists already the older folder stays where it
// is and the failure is thrown (nothing is ever overwritten). Restores the caller's selection;
// the line copy's current row stays current.
void MakeVerHist(shell::Globals& g);

} // namespace zentu::printing
