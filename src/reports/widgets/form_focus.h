// Where the focus goes after a step of a report form: the start or end date, or the run
// button, as the step asks. Shared by the report families' windows and dialogs.
#pragma once

#include <QWidget>

#include "reports/report_frame.h"

namespace zentu::reports {

// Puts the focus on `start`, `end` or `run` for FocusStart, FocusEnd and FocusRun; any other
// step leaves it where it is. Returns whether the step was one of the three.
inline bool focusAfterStep(FormStep next, QWidget* start, QWidget* end, QWidget* run) {
    QWidget* target = next == FormStep::FocusStart ? start
                      : next == FormStep::FocusEnd ? end
                      : next == FormStep::FocusRun ? run
                                                   : nullptr;
    if (target != nullptr) {
        target->setFocus();
    }
    return target != nullptr;
}

} // namespace zentu::reports
