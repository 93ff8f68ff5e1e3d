// The record bar's row of buttons (ui/record_bar.h), each press run through the action
// wrapper; Exit calls the window's own close.
#pragma once

#include <QWidget>

#include "ui/action_wrapper.h"
#include "ui/record_bar.h"

#include <functional>

class QPushButton;

namespace zentu::ui {

class RecordBarWidget : public QWidget {
    Q_OBJECT
public:
    RecordBarWidget(RecordBar& bar, ActionWrapper& actions, std::function<void()> exit,
                    QWidget* parent = nullptr);

    // The buttons by their object names: first, previous, next, last, find, print, add, edit,
    // delete, exit.
    QPushButton* button(const char* name) const;
};

} // namespace zentu::ui
