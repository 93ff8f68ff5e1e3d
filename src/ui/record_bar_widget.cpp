/*
 * Builds the ten buttons in a grid and ties each click to a RecordBar operation or the window's
 * exit function, run through the action wrapper. The bar and the wrapper are held by reference, so
 * both must outlive the clicks.
 */
#include "ui/record_bar_widget.h"

#include <QGridLayout>
#include <QPushButton>

namespace zentu::ui {

RecordBarWidget::RecordBarWidget(RecordBar& bar, ActionWrapper& actions, std::function<void()> exit,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName("recordbar");
    // Two rows of five: moving and finding above, the record's own actions below.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    const auto add = [&](const char* name, const char* caption, std::function<void()> press) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        // In a dialog, Qt would otherwise let Enter press one of these buttons.
        button->setAutoDefault(false);
        // Five to a row: find, at 4, lands in row 0, column 4, and print, at 5, starts row 1.
        layout->addWidget(button, at / 5, at % 5);
        ++at;
        connect(button, &QPushButton::clicked, this,
                [&actions, press = std::move(press)] { actions.run(press); });
    };
    add("first", "First", [&bar] { bar.first(); });
    add("previous", "Previous", [&bar] { bar.previous(); });
    add("next", "Next", [&bar] { bar.next(); });
    add("last", "Last", [&bar] { bar.last(); });
    add("find", "Find", [&bar] { bar.find(); });
    add("print", "Print", [&bar] { bar.print(); });
    add("add", "Add", [&bar] { bar.add(); });
    add("edit", "Edit", [&bar] { bar.edit(); });
    add("delete", "Delete", [&bar] { bar.deleteRecord(); });
    add("exit", "Exit", std::move(exit));
}

QPushButton* RecordBarWidget::button(const char* name) const {
    // Null when no button has that object name.
    return findChild<QPushButton*>(name);
}

} // namespace zentu::ui
