/*
 * Two small modal dialogs each collect one value and hand it to a controller of their own.
 * KitAddDialog sends the count through the toolkit's action wrapper and stays open until its
 * controller reports that it is closed; quitting goes through reject instead. TxtFillDialog lets
 * its ways of closing meet in done, where the typed text is handed over once.
 */
#include "items/widgets/kit_add_dialogs.h"

#include "items/add_kit.h"
#include "items/itm_txt_filler.h"
#include "ui/form_keys.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace zentu::items {

KitAddDialog::KitAddDialog(shell::Globals& g, const orders::LineBookingServices& booking,
                           ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_toolkit(toolkit),
      m_controller(std::make_unique<KitAdd>(g, booking, &toolkit.windows)) {
    setObjectName(kKitAdd);
    setModal(true);
    setWindowTitle(QString::fromStdString(m_controller->caption()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(KitAdd::kPrompt, this));
    m_kits = new QLineEdit(this);
    m_kits->setObjectName("kits");
    m_kits->setMaxLength(7);
    // Seven characters are just enough for the upper bound 9999999. The validator also lets the
    // box stand empty, which add reads as 0.
    m_kits->setValidator(new QIntValidator(0, 9999999, m_kits));
    ui::setEnterAction(*m_kits, [this] { add(); });
    layout->addWidget(m_kits);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton("Add", this);
    m_add->setObjectName("Add");
    m_quit = new QPushButton("Quit Without Adding", this);
    m_quit->setObjectName("Quit");
    for (QPushButton* button : {m_add, m_quit}) {
        // Buttons in a dialog are auto-default in Qt, and Enter in the box would click one of
        // them; switched off, Enter is left to the action set on the box.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_quit, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
    m_kits->setFocus();
}

KitAddDialog::~KitAddDialog() = default;

void KitAddDialog::add() {
    const double kits = std::atof(m_kits->text().toStdString().c_str());
    m_toolkit.actions.run([this, kits] { m_controller->add(kits); });
    // The controller decides whether the count was taken. If it is not closed, the dialog stays
    // and the old number is selected, so the next typing replaces it.
    if (m_controller->closed()) {
        accept();
        return;
    }
    m_kits->setFocus();
    m_kits->selectAll();
}

// The controller is told before the dialog ends.
void KitAddDialog::reject() {
    m_controller->quit();
    ui::FormDialog::reject();
}

TxtFillDialog::TxtFillDialog(shell::Globals& g, QWidget* parent)
    : ui::FormDialog(parent), m_controller(std::make_unique<TxtFill>(g)) {
    setObjectName(kTxtFill);
    setModal(true);
    setWindowTitle(TxtFill::kCaption);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLineEdit(QString::fromStdString(m_controller->label()), this);
    m_label->setObjectName("gvFillLbl");
    m_label->setReadOnly(true);
    m_label->setFocusPolicy(Qt::NoFocus);
    // Measured from the text itself, with 16 pixels to spare, so that the whole label can be read.
    m_label->setMinimumWidth(fontMetrics().horizontalAdvance(m_label->text()) + 16);
    layout->addWidget(m_label);
    m_value = new QLineEdit(this);
    m_value->setObjectName("gvFillDat");
    ui::setEnterAction(*m_value, [this] { accept(); });
    layout->addWidget(m_value);
    m_done = new QPushButton("DONE", this);
    m_done->setObjectName("DONE");
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, [this] { accept(); });
    layout->addWidget(m_done);
    m_value->setFocus();
}

TxtFillDialog::~TxtFillDialog() = default;

// In Qt accept and reject both end here. The test keeps the value from being handed over again if
// the controller is already closed.
void TxtFillDialog::done(int result) {
    if (!m_controller->closed())
        m_controller->close(m_value->text().toStdString());
    ui::FormDialog::done(result);
}

} // namespace zentu::items
