// Print an Order: the PrintOrd dialog's controller, PrtOrder (print the chosen order, a second
// copy, the report of filtered items, and the e-mail), and MakePDF (the order's PDF file).
#pragma once

#include "printing/print_dispatch.h"

#include "shell/globals.h"

#include <optional>
#include <string>
#include <vector>

namespace zentu::printing {

// Gives the printers the workstation's PDF printer ("*": PDF995) and PDF folder (blank: the
// temp folder; "*": C:\PDF995\Output through the drive map) from WS.
void configurePdfPrinter(shell::Globals& g, platform::Printers& printers);

// The host folder named by WS.pdffolder, and the same as the program writes it for messages.
struct PdfFolder {
    std::filesystem::path host;
    std::string text;
};
PdfFolder pdfFolder(shell::Globals& g);

// Prints the order's PDF layout (WS.pdffrmnam, else InvoiceP) on the workstation's PDF printer
// as the file WS.pdffname (blank: the layout's name; "*": the order number without leading
// zeros) in the PDF folder, straight out. Requires the print copies (PrintitPrep). Returns the
// file's full host path and leaves TmpOrdPk selected on its first row; refuses (a message
// titled "Emailing abandoned.", the caller's selection restored, an empty path) when the folder
// does not exist, the workstation names no PDF printer, or that printer is not available.
std::string MakePDF(shell::Globals& g, PrintingServices& services);

// The report of the lines that pass the company's item filter (Co-Ctrl itemfilter), in the
// layout Filtered, previewed when Co-Ctrl prevufiltr says so: makes the print copy of the order
// in MiscData.search7c first. A filter that cannot be read is told and nothing is printed.
void filteredReport(shell::Globals& g, PrintingServices& services);

// Order Actions bar 1: opens PrintOrd; prints the order it names through PrintIt, with the
// second copy and the filtered report the company controls ask for (questions before
// printing), then offers the e-mail (after printing). With e-mail chosen in the dialog only
// the PDF is made and sent. Restores the caller's selection.
void PrtOrder(shell::Globals& g, PrintingServices& services);

// The dialog "Enter Order Number to Print": answers through MiscData (search7c the order,
// seven blanks when cancelled; search15c the kind; search5c the e-mail choice), gvTmpPrtr,
// gvTmpFrm and gvLogoRn.
class PrintOrdController {
public:
    static constexpr const char* kCaption = "Enter Order Number to Print";
    static inline const std::vector<std::string> kKinds = {"Invoice", "Pick Listing", "CC Form",
                                                           "Quote"};

    // `emailAvailable`: whether the program can send e-mail at all.
    PrintOrdController(shell::Globals& g, platform::Printers& printers, bool emailAvailable);

    // Opening: the working order's number, "Invoice", no e-mail.
    void open();

    std::string orderNumber() const;
    // Leaving the number box: a non-blank value becomes its number in seven zero-padded digits.
    void leaveOrderNumber(const std::string& typed);
    std::string kind() const;
    void chooseKind(const std::string& caption);
    // "Select Printer to use for this request": the installed printers offered through the
    // platform dialogs; gvTmpPrtr = the one chosen, blank when cancelled.
    void choosePrinter();
    // Leaving "Name of Form to Use: ".
    void leaveFormName(const std::string& typed);
    std::string formName() const { return m_formName; }

    struct Slot {
        int number = 0;
        std::string caption; // its own name; a single blank when the slot has none
        bool named = false;
    };
    // Slots 1 to 3, and 4 to 6 when the workstation record has them.
    std::vector<Slot> printerSlots() const;
    // A named slot: its layout, printer and logo record, and the dialog closes as Print (true).
    // A slot without a name does nothing (false).
    bool clickSlot(int number);

    bool emailAvailable() const { return m_emailAvailable; }
    bool emailShown() const { return m_emailShown; }
    void showEmailOption();
    // "Email / Send Copy": the dialog closes as Print with e-mail chosen.
    void chooseEmail();
    // "Quit": no one-time printer or layout, the note "Temporary Printer will not be used.",
    // and the order number blank; the dialog closes.
    void quit();

private:
    engine::OpenTable& misc() const;

    shell::Globals& m_g;
    platform::Printers& m_printers;
    bool m_emailAvailable;
    bool m_emailShown = false;
    std::string m_formName;
};

} // namespace zentu::printing
