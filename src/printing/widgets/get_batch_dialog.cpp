/*
 * Asks for a batch number of up to three characters in a modal dialog and gives it to the
 * controller. Run and plain Enter pass the text to the controller's leave and close; Quit calls
 * its quit instead. Leaving the box calls leave too, so both ways out first block the box's
 * signals, which keeps that call from coming once more as the dialog closes.
 */
#include "printing/widgets/get_batch_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentu::printing {

GetBatchDialog::GetBatchDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_controller(g), m_toolkit(toolkit), m_number(new QLineEdit(this)) {
    setObjectName("GetBatch");
    setWindowTitle(GetBatch::kCaption);
    setModal(true);
    m_number->setObjectName("search3c");
    m_number->setMaxLength(3);
    // Trimming comes before the three-character limit applies, so padding takes up no room: "7  "
    // shows as "7".
    m_toolkit.actions.run(
        [this] { m_number->setText(QString::fromStdString(m_controller.number()).trimmed()); });
    auto* runButton = new QPushButton("Run", this);
    runButton->setObjectName("run");
    // Keeps Enter in the box from pressing a button; eventFilter handles that key.
    runButton->setAutoDefault(false);
    auto* quitButton = new QPushButton("Quit", this);
    quitButton->setObjectName("quit");
    quitButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton);
    buttons->addWidget(quitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_number);
    layout->addLayout(buttons);
    connect(m_number, &QLineEdit::editingFinished, this, [this] {
        m_toolkit.actions.run([this] { m_controller.leave(m_number->text().toStdString()); });
        // Shows the controller's number, which may differ from what was typed.
        m_number->setText(QString::fromStdString(m_controller.number()).trimmed());
    });
    connect(runButton, &QPushButton::clicked, this, [this] { run(); });
    connect(quitButton, &QPushButton::clicked, this, [this] {
        // Without this, the loss of focus at closing could hand the typed number to leave after
        // quit.
        m_number->blockSignals(true);
        m_toolkit.actions.run([this] { m_controller.quit(); });
        accept();
    });
    m_number->installEventFilter(this);
    m_number->setFocus();
}

std::function<void()> GetBatchDialog::opener(shell::Globals& g, ui::Toolkit& toolkit,
                                             QWidget* parent) {
    // References to g and toolkit are kept, so both must outlive the returned function. Each call
    // builds a new dialog with its own controller.
    return [&g, &toolkit, parent] {
        GetBatchDialog dialog(g, toolkit, parent);
        dialog.exec();
    };
}

bool GetBatchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_number && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter with a modifier such as Shift held is left to the base class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            run();
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// What the box holds is taken as its leaving would take it, then the dialog closes.
void GetBatchDialog::run() {
    // Never unblocked, since the dialog ends here and leave is called directly below.
    m_number->blockSignals(true);
    m_toolkit.actions.run([this] { m_controller.leave(m_number->text().toStdString()); });
    accept();
}

} // namespace zentu::printing
