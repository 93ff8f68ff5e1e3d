#include "ui/form_dialog.h"

#include "ui/form_keys.h"
#include "ui/form_style.h"

#include <QKeyEvent>

namespace zentu::ui {

FormDialog::FormDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    installFormKeys();
    installFormStyle();
}

bool FormDialog::eventFilter(QObject* watched, QEvent* event) {
    return formFilterPassedOn(*watched, *event) || QDialog::eventFilter(watched, event);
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
