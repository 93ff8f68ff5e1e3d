// Raw receipts: the counter invoice as narrow text sent as bytes to a receipt printer, from the
// print copies of the order and the company's heading lines.
//
//   prtrcpt    38 columns; ESC P (10 cpi), ESC M (12 cpi), ESC W0 (double width off); lines end
//              with carriage return and line feed
//   StarInvc   the variant for the Star receipt printer: the company name double width
//              (ESC W1), lines end with a carriage return alone
// For the developer's printout file every control sequence is left out and lines end with
// carriage return and line feed.
#pragma once

#include "platform/raw_print.h"
#include "shell/globals.h"

#include <string>
#include <string_view>

namespace zentu::printing {

// The trimmed text after half the room left at `width` (rounded down) in blanks; never cut,
// never padded on the right.
std::string centered(std::string_view text, int width);
// The same, except that a room of one blank or less leaves the trimmed text alone.
std::string ccenter(std::string_view text, int width);
// Line n (from 1) of `text` wrapped at `width` characters at its last blank within the width
// (a window without one is cut at the width); empty when there is no such line. Line breaks in
// the text are ordinary characters.
std::string MemoLine(std::string_view text, int width, int n);

// The receipts' bytes, from TmpOrdPk (first row), TmpItmPk (selected, order ordlnnum) and
// co_ctrl; today is the clock's date.
std::string receiptText(shell::Globals& g, bool developer);
std::string starReceiptText(shell::Globals& g, bool developer);

// Prints them: to `printer` (the workstation's invoice printer, else the current one), or in
// developer mode, after the note "Setting printer to file PRINTOUT.TXT", to a fresh
// printout.txt in the start-in folder (StarInvc always goes to the printer). Throws
// platform::PrinterUnavailable when the printer refuses the job.
void prtrcpt(shell::Globals& g, platform::RawPrinter& printer);
void StarInvc(shell::Globals& g, platform::RawPrinter& printer);

} // namespace zentu::printing
