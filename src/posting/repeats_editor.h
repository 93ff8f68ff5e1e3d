// The schedule of recurring orders as the user edits it: ReInvcEd (the Recurring Orders Menu's
// "Edit Schedule of Recurring Orders") and the controller of its editor Repeats, "Schedule for
// Recurring Invoices".
//
// The editor works on a shared work area of its own over Repeats, so that the schedule table
// the other recurring procedures stand on keeps its order and record. It shows one schedule at
// a time with the forms toolkit's record bar; every field is written when its box is left.
#pragma once

#include "shell/globals.h"
#include "ui/record_bar.h"

#include <functional>
#include <optional>
#include <string_view>

namespace zentu::posting {

inline constexpr const char* kRepeatsTitle = "Schedule for Recurring Invoices";
inline constexpr const char* kNoFileForOperation = "No file found for this operation.";
// The editor's own work area over Repeats.
inline constexpr const char* kRepeatsEditorAlias = "repeatsed";

// A box of the editor, in screen order.
struct ScheduleBox {
    const char* label;
    std::string_view field;
    bool hidden = false;
};
// Labels and fields as the editor lays them out; perioddesc is the memo box.
extern const ScheduleBox kScheduleBoxes[17];

// When the data folder holds no Repeats file: the note kNoFileForOperation (5 seconds);
// otherwise `openEditor`, which runs the editor modally.
void ReInvcEd(shell::Globals& g, const std::function<void()>& openEditor);

class RepeatsEditor {
public:
    // Opens the editor's own shared work area over Repeats of the data folder, in record order
    // on the first live schedule. Requires: the data folder holds Repeats.
    explicit RepeatsEditor(shell::Globals& g);
    // Closes the work area; the caller's selected work area comes back.
    ~RepeatsEditor();
    RepeatsEditor(const RepeatsEditor&) = delete;
    RepeatsEditor& operator=(const RepeatsEditor&) = delete;

    ui::RecordBar& bar() { return m_bar; }
    engine::WorkAreas& areas() { return m_g.workAreas(); }

    // The option buttons "Booking Date Order " and "Invoice Date Order": the schedules in the
    // order of their next booking or invoice date (those with that date only), from the first.
    void bookingDateOrder();
    void invoiceDateOrder();
    // Which option button is on: none before either was chosen (record order).
    std::optional<bool> byBookingDate() const { return m_byBooking; }

    // The memo perioddesc as it stands, and the memo box left with `text`.
    std::string periodDescription() const;
    void periodDescriptionLeft(const std::string& text);

private:
    void orderBy(const char* tag);

    shell::Globals& m_g;
    int m_callerArea;
    ui::RecordBar m_bar;
    std::optional<bool> m_byBooking;
};

} // namespace zentu::posting
