/*
 * Asks how many copies of each invoice to print and in which format, then starts, abandons or
 * prints just the summary. Option clicks are passed straight to the controller m_choices, and the
 * three buttons share finish(), which runs the chosen controller method and closes the dialog. The
 * flag m_answered keeps a close from abandoning after a button has answered.
 */
#include "entry/widgets/nalto_prd_dialog.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace zentu::entry {

NaltoPrdDialog::NaltoPrdDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_toolkit(toolkit), m_choices(g) {
    setObjectName("NaltoPrd");
    setWindowTitle(kNaltoPrdCaption);
    setModal(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Select number of times to print each invoice", this), 0, 0, 1, 3);
    auto* copies = new QButtonGroup(this);
    // n serves as button id, choice number and name suffix, while captions count from 0: Copies1
    // shows kCopiesCaptions[0].
    for (int n = 1; n <= 3; ++n) {
        auto* option = new QRadioButton(kCopiesCaptions[static_cast<std::size_t>(n - 1)], this);
        option->setObjectName(QString("Copies%1").arg(n));
        option->setChecked(n == m_choices.copiesChosen());
        copies->addButton(option, n);
        layout->addWidget(option, 1, n - 1);
    }
    // idClicked comes from user clicks, so marking the current choice above does not call the
    // controller.
    connect(copies, &QButtonGroup::idClicked, this, [this](int n) { m_choices.chooseCopies(n); });
    layout->addWidget(new QLabel("Select format of invoice", this), 2, 0, 1, 3);
    auto* formats = new QButtonGroup(this);
    for (int n = 1; n <= 2; ++n) {
        auto* option = new QRadioButton(kFormatCaptions[static_cast<std::size_t>(n - 1)], this);
        option->setObjectName(QString("Format%1").arg(n));
        option->setChecked(n == m_choices.formatChosen());
        formats->addButton(option, n);
        // The second format spans columns 1 and 2, filling the width of the three copy options.
        layout->addWidget(option, 3, n - 1, 1, n == 1 ? 1 : 2);
    }
    connect(formats, &QButtonGroup::idClicked, this, [this](int n) { m_choices.chooseFormat(n); });

    const struct {
        const char* caption;
        const char* name;
        void (NaltoPrdController::*button)();
    } buttons[] = {{"Start Printing", "StartCmd", &NaltoPrdController::startPrinting},
                   {"Abandon", "AbandonCmd", &NaltoPrdController::abandon},
                   {"Print Summary Report Only", "SummaryCmd", &NaltoPrdController::summaryOnly}};
    int column = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(b.name);
        // Keeps Enter from pressing a button the user did not choose.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, handler = b.button] { finish(handler); });
        layout->addWidget(button, 4, column++);
    }
}

void NaltoPrdDialog::run(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent) {
    NaltoPrdDialog dialog(g, toolkit, parent);
    dialog.exec();
}

void NaltoPrdDialog::finish(void (NaltoPrdController::*button)()) {
    // Set before the action runs, so a close event arriving during it does not abandon as well.
    m_answered = true;
    m_toolkit.actions.run([&] { (m_choices.*button)(); });
    accept();
}

void NaltoPrdDialog::closeEvent(QCloseEvent* event) {
    // Closing without an answer counts as abandoning, and the flag limits that to one call.
    if (!m_answered) {
        m_answered = true;
        m_toolkit.actions.run([&] { m_choices.abandon(); });
    }
    ui::FormDialog::closeEvent(event);
}

} // namespace zentu::entry
