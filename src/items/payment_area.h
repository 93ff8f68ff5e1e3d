// The items window's payment area: the payment taken now with its change, balance and prior
// payments, the pay-type boxes CASH, CC and CHECK with the check number, Reset Balance/Change,
// Record Payment (PmtCmd), the cash drawer (OpenDrawerCmd, OpenDraw), and the two buttons that
// finish the order: Final Invoice, captioned RECORD SALE at a STORE counter (FinalIvcCmd), and
// Advance Invoice (AdvanceIvcCmd).
//
// MONEY TRAP. This is where money enters the books, and saving and posting can each refuse. An
// action goes on only when the step before it did what it was asked: a save that refused ends
// the action there (the order's own working status and invoice date are put back), and a
// posting that refused ends it before anything is printed, mailed or reset, so that the payment
// typed stays in the Payment box and in the working order, ready to be posted once the cause is
// mended. Nothing is ever shown as posted that was not. Once the posting has committed, the
// rest of the bookkeeping always runs: a receipt or invoice that cannot print is told through
// the error handler, and the payment still becomes the prior payment and the order is saved.
//
// Everything works on the working header tmporder and lines tmpitems, the customer acctinfo
// stands on, co_ctrl and ws; invt and ivcmas are read when open.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::items {

struct KytItmFmState;

// What the payment actions use of the rest of the program. Each may be empty: that step then
// does nothing (a save or a posting that is missing counts as refused).
struct PaymentServices {
    // OrdPlace: true when the order was saved.
    std::function<bool()> place;
    // OEPost with "INVOICE" or "PAYMENT": true when it posted.
    std::function<bool(std::string_view trantype)> post;
    // PrintIt of the order MiscData names, straight out with `nopreview`.
    std::function<void(bool nopreview)> print;
    // PrintitPrep: true when the print copy of the order in MiscData.search7c was made.
    std::function<bool()> printCopy;
    // MakePDF over the print copy: the file's path, empty when none was made.
    std::function<std::string()> pdf;
    // Sends the PDF by e-mail. Empty while the program has no mailer: no e-mail is asked about.
    std::function<void(const std::string& pdfPath)> mail;
    // The layout Filtered over the print copy's lines that pass the company's item filter.
    std::function<void()> filteredReport;
    // The "Clear Screen for Next Order" button (TestandClear).
    std::function<void()> clear;
    // OrdInit: a new empty order.
    std::function<void()> newOrder;
    // The dialogs, modal: ShowChng (the change of a recorded sale) and UTypPay (a special
    // payment type).
    std::function<void()> showChng;
    std::function<void()> uTypPay;
    // Shows `prompt` and reads one keystroke; nullopt when none came.
    std::function<std::optional<char>(const std::string& prompt)> drawerKey;
};

// The drawer kick: it opens no drawer, so that no drawer call of the window opens one.
void OpenDraw();

// The drawer code: the setting ZENTU_DRAWER_CODE, one character, case counts. Nullopt when it
// is unset or not one character, and then no key opens the drawer.
std::optional<char> drawerCode(const platform::Environment& environment);

// The window's side of the payment area: its state, Calculate, CalcChrg alone, a refresh,
// whether it is the top window, and the pole display.
struct PaymentHost {
    KytItmFmState* state = nullptr;
    std::function<void()> calculate;
    std::function<void()> calcChrg;
    std::function<void()> refresh;
    std::function<bool()> onTop;
    std::function<void(const std::string& bytes)> pole;
};

class PaymentArea {
public:
    PaymentArea(shell::Globals& g, PaymentHost host, PaymentServices services);

    // The Payment box: entering sends the totals as they stand to the pole display; leaving
    // writes the amount, shows or hides the pay-type boxes outside STORE mode, calculates
    // (the over-payment question may come) and sends the new totals.
    void enterPayment();
    void leavePayment(double amount);
    // Right click on Payment.
    void paymentHelp();

    // Reset Balance/Change: the over-payment answer is forgotten and the question comes again.
    void ResetCrBal();

    // The pay-type boxes "Cash", "CC", "Check": ticked or unticked by the user, and left while
    // ticked. Leaving ChkNum writes the check number (10 characters) and moves on.
    void tick(std::string_view box, bool ticked);
    void leaveTicked(std::string_view box);
    void leaveChkNum(const std::string& typed);

    void PmtCmd();
    void FinalIvcCmd();
    void AdvanceIvcCmd();
    void OpenDrawerCmd();

private:
    enum class Mode { Rent, Store, Service };
    Mode mode() const;
    bool payTypeMarked();
    double acctNumber() const;
    std::string customerText(std::string_view field) const;
    bool customerHasTerms() const;
    bool outDateMissing();
    void show(std::string_view control, bool shown);
    void showPayTypes(bool shown);
    void untickPayTypes();
    void focus(const std::string& control);
    void afterPayType();
    void sendTotals();
    void writeHeader(std::string_view field, const std::string& value);
    void writeHeader(std::string_view field, double value);
    bool drawerNamed() const;
    void resetPaidAmounts();
    bool cashCustomer(const std::string& title);
    bool ledgerCodesGiven();
    int copies();
    bool emailWanted(bool advance);
    void email();
    void printInvoice(int copies, bool nopreview);
    void printPosted(int copies, bool nopreview);
    bool place();
    bool post(std::string_view trantype);

    shell::Globals& m_g;
    PaymentHost m_host;
    PaymentServices m_services;
};

} // namespace zentu::items
