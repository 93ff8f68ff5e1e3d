// The account history: the orders of the current customer (the record the customer table stands
// on), printed from a fresh copy of them in TmpOrdPk, latest out date first, either those that
// came back in within two dates or every one.
#pragma once

#include "reports/report_frame.h"

#include <string>

namespace zentu::reports {

inline constexpr const char* kNoAccount = "Cannot print Account History.";
inline constexpr const char* kNoAccountTitle = "Account needs to be selected";
// What the layout prints as its period for "Print All History".
inline constexpr const char* kAllHistory = "All history";

// The form AccHisFm, "Account History <account> <company>".
class AccHisForm {
public:
    AccHisForm(shell::Globals& g, const ReportServices& services);

    // On opening: both dates the workstation date. Without a current customer (account number
    // 0 or blank) "Cannot print Account History." is shown and false returned: the form closes.
    bool open();
    std::string caption() const { return m_caption; }

    DateForm& dates() { return m_dates; }
    bool postedOnly = false; // "Show just POSTED orders"

    // "Print for Above Dates": a start after the end is refused ("Dates set incorrectly.",
    // focus on the start, the form open); otherwise the orders back in within the dates, both
    // days in, POSTED ones only when ticked; the form closes.
    FormStep printForDates();
    // "Print All History": every order of the customer; gvRptPhrase1 is left as it stands.
    FormStep printAll();
    FormStep done() { return FormStep::Close; }

private:
    void print(bool dated);

    shell::Globals& m_g;
    const ReportServices& m_services;
    DateForm m_dates;
    std::string m_account;
    std::string m_customer; // account number and company
    std::string m_caption;
};

// AccHisRp: the form over the current customer; `runForm` shows it modally once it has opened.
void AccHisRp(shell::Globals& g, const ReportServices& services,
              const std::function<void(AccHisForm&)>& runForm);

} // namespace zentu::reports
