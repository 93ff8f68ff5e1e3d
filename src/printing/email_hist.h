// Looking through the e-mail history one record at a time. The viewer only reads: the history
// is written by the e-mail of order documents alone, so its record bar offers no add, edit or
// delete.
#pragma once

#include "shell/globals.h"
#include "ui/record_bar.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::printing {

inline constexpr const char* kEmailHistWindow = "EmailHist";
inline constexpr const char* kEmailHistCaption = "EMAILHIST";
inline constexpr const char* kEmailHistHeading = "EMAIL HISTORY";
inline constexpr const char* kOrderByTime = "Order by Time";
inline constexpr const char* kOrderByOrder = "Order by Order #";

// The menu's "View Email History": stores what this workstation still holds for the history,
// sets the order by order number and opens the window (not modal); the caller's selection and
// the order of what it had selected are kept. Requires: EmailHist open.
void emailmproc(shell::Globals& g, const std::function<void()>& openWindow);

class EmailHistViewer {
public:
    // Requires: EmailHist open. Stands on the first record by order number.
    explicit EmailHistViewer(shell::Globals& g);

    ui::RecordBar& bar() { return m_bar; }
    // The field as the window shows it.
    std::string text(std::string_view field) const;
    // The order button: switches between the two orders, on the first record of the new one.
    void switchOrder();
    std::string orderButtonCaption() const;
    // Asks an order number and goes to its newest e-mail; not found: stays, saying so.
    void findOrder();

private:
    shell::Globals& m_g;
    ui::RecordBar m_bar;
};

} // namespace zentu::printing
