#include "ui/form_dialog.h"

#include "ui/form_keys.h"

#include <QKeyEvent>

namespace zentu::ui {

FormDialog::FormDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    installFormKeys();
}

void FormDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        if (withoutShiftCtrlAlt(*event)) {
            escape();
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace zentu::ui
