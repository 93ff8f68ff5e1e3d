/*
 * Builds three small modal prompts and passes what the user does in them to a controller each.
 * Typing reaches the controller through textEdited, and showKept then writes back what the
 * controller kept; focus changes, and Tab in the zip prompt, come in through each dialog's event
 * filter. These calls run inside m_toolkit.actions.run, and a dialog accepts itself when the
 * outcome allows it. Each opener returns a function that makes a new dialog on the stack and
 * blocks in exec, so the dialog and its controller are gone when that function returns.
 */
#include "orders/widgets/placing_prompt_dialogs.h"

#include "ui/form_keys.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace zentu::orders {

namespace {

// Modal, with a title and no close, minimize or maximize button.
constexpr Qt::WindowFlags kNoCloseFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
// Modal, with a title and a close box but no minimize or maximize button.
constexpr Qt::WindowFlags kCloseBoxFlags = kNoCloseFlags | Qt::WindowCloseButtonHint;

QLineEdit* box(int maxLength, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in the box could
    // then click it.
    result->setAutoDefault(false);
    return result;
}

// Each box selects its whole value when entered, however the focus came.
void selectOnEntry(QLineEdit* edit) {
    // The zero timer fires after the event in hand is finished; a selection made at once would be
    // lost when the mouse press that gave the focus goes on to set the cursor. With edit as the
    // context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, edit, &QLineEdit::selectAll);
}

// Losing the focus to another window or a pop-up is not leaving the box.
bool leftTheBox(const QEvent* event) {
    // The cast below relies on this test; callers may pass whatever event the filter receives.
    if (event->type() != QEvent::FocusOut) {
        return false;
    }
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Shows what the controller kept of the typing, leaving the cursor where it was when the text
// is unchanged.
void showKept(QLineEdit* edit, const std::string& kept) {
    const QString text = QString::fromStdString(kept);
    // setText emits no textEdited, so this does not call itself through the connection. It does
    // move the cursor to the end, hence the saved position: with the cursor at 5 and a kept text
    // of 3 characters, it lands at 3.
    if (edit->text() != text) {
        const int cursor = edit->cursorPosition();
        edit->setText(text);
        edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    }
}

} // namespace

// GetZipDialog

GetZipDialog::GetZipDialog(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kNoCloseFlags), m_toolkit(toolkit), m_controller(globals),
      m_zip(box(static_cast<int>(GetZipController::kMaxLength), "billzip", this)) {
    setObjectName("GetZip");
    setWindowTitle(GetZipController::kCaption);
    setModal(true);
    m_zip->setText(QString::fromStdString(m_controller.zip()));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(GetZipController::kLabel, this), 0, 0);
    layout->addWidget(m_zip, 0, 1);

    connect(m_zip, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_toolkit.actions.run([&] {
            m_controller.typeZip(text.toStdString());
            showKept(m_zip, m_controller.zip());
        });
    });
    m_zip->installEventFilter(this);
}

bool GetZipDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_zip) {
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        selectOnEntry(m_zip);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab is reported here too, so keyPressed comes before leaveZip.
        m_toolkit.actions.run([this] { m_controller.keyPressed(); });
        // The box is the dialog's only control: Tab (and Enter, which the toolkit turns into
        // Tab) is how it is left.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Starts false, so that the prompt stays open unless leaveZip ran and returned true.
            bool close = false;
            m_toolkit.actions.run([&] { close = m_controller.leaveZip(); });
            if (close) {
                accept();
            }
            // Taking the key here keeps Qt from moving the focus itself, also when the entry was
            // refused.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

GetZipOpener GetZipDialog::opener(ui::Toolkit& toolkit, QWidget* parent) {
    // The toolkit is held by reference and the parent by pointer: both must outlive the returned
    // function.
    return [&toolkit, parent](shell::Globals& globals) {
        GetZipDialog dialog(globals, toolkit, parent);
        dialog.exec();
    };
}

// NeedRepDialog

NeedRepDialog::NeedRepDialog(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kNoCloseFlags), m_toolkit(toolkit), m_controller(globals),
      m_initials(box(static_cast<int>(NeedRepController::kMaxLength), "salesman", this)),
      m_okay(button(NeedRepController::kButton, "okay", this)) {
    setObjectName("NeedRep");
    setWindowTitle(NeedRepController::kCaption);
    setModal(true);
    m_initials->setText(QString::fromStdString(m_controller.initials()));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(NeedRepController::kLabel, this), 0, 0);
    layout->addWidget(m_initials, 0, 1);
    layout->addWidget(m_okay, 1, 0, 1, 2);

    connect(m_initials, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_toolkit.actions.run([&] {
            m_controller.typeInitials(text.toStdString());
            showKept(m_initials, m_controller.initials());
        });
    });
    connect(m_okay, &QPushButton::clicked, this, [this] {
        bool close = false;
        m_toolkit.actions.run([&] { close = m_controller.okay(); });
        if (close) {
            accept();
        }
    });
    m_initials->installEventFilter(this);
    m_okay->installEventFilter(this);
}

bool NeedRepDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_initials) {
        if (event->type() == QEvent::FocusIn) {
            m_toolkit.actions.run([this] { m_controller.enterBox(); });
            selectOnEntry(m_initials);
        } else if (leftTheBox(event)) {
            m_toolkit.actions.run([this] { m_controller.leaveBox(); });
        }
    } else if (watched == m_okay && event->type() == QEvent::FocusIn &&
               m_controller.buttonSendsFocusBack()) {
        // Qt sends the box its FocusOut before the button its FocusIn, so on a move from box to
        // button leaveBox comes before buttonSendsFocusBack is asked. Going back enters the box
        // anew: enterBox runs again and the text is selected.
        m_initials->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

NeedRepOpener NeedRepDialog::opener(ui::Toolkit& toolkit, QWidget* parent) {
    return [&toolkit, parent](shell::Globals& globals) {
        // Cleared before the dialog is built, so that a 1 left by an earlier use is not taken for
        // this prompt's answer.
        globals.selectedrn = 0;
        NeedRepDialog dialog(globals, toolkit, parent);
        dialog.exec();
        return globals.selectedrn == 1;
    };
}

// GetDelFeeDialog

GetDelFeeDialog::GetDelFeeDialog(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kCloseBoxFlags), m_toolkit(toolkit),
      m_controller(globals, &toolkit.windows),
      m_fee(box(
          static_cast<int>(GetDelFeeController::kWholeDigits + GetDelFeeController::kDecimals + 1),
          "shipfrght", this)),
      m_done(button(GetDelFeeController::kButton, "done", this)) {
    setObjectName("GetDelFee");
    setWindowTitle(GetDelFeeController::kCaption);
    setModal(true);
    m_fee->setText(QString::fromStdString(m_controller.fee()));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(GetDelFeeController::kLabel, this), 0, 0);
    layout->addWidget(m_fee, 0, 1);
    layout->addWidget(m_done, 1, 0, 1, 2);

    connect(m_fee, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_toolkit.actions.run([&] {
            m_controller.typeFee(text.toStdString());
            showKept(m_fee, m_controller.fee());
        });
    });
    connect(m_done, &QPushButton::clicked, this, [this] {
        // No answer is taken from done itself: the prompt closes on the result of run, and stays
        // open when that is false.
        if (m_toolkit.actions.run([this] { m_controller.done(); })) {
            accept();
        }
    });
    m_fee->installEventFilter(this);
    // click goes through the handler above, so Enter and the button share one path. It does not
    // move the focus, so on Enter done runs without a leaveFee just before it.
    ui::setEnterAction(*m_fee, [this] { m_done->click(); });
}

bool GetDelFeeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_fee) {
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        selectOnEntry(m_fee);
    } else if (leftTheBox(event)) {
        m_toolkit.actions.run([this] { m_controller.leaveFee(); });
    }
    return QDialog::eventFilter(watched, event);
}

GetDelFeeOpener GetDelFeeDialog::opener(ui::Toolkit& toolkit, QWidget* parent) {
    return [&toolkit, parent](shell::Globals& globals) {
        GetDelFeeDialog dialog(globals, toolkit, parent);
        // The result of exec is dropped: the caller is not told whether Done or the close box
        // ended the prompt.
        dialog.exec();
    };
}

} // namespace zentu::orders
