/*
 * Asks for a new time unit after a time quantity has changed, showing the original unit and
 * quantity beside it. The controller m_units holds the units and receives each edit, while the
 * quantity box is bound directly to the timeqty field of tmporder. Both unit boxes open a list
 * through eventFilter, and the two buttons apply or abandon the change before closing.
 */
#include "entry/widgets/new_tm_u_dialog.h"

#include "data/orders.h"
#include "entry/widgets/pick_keys.h"
#include "ui/bound_controls.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::entry {

namespace {

// A right click opens the list whatever the key rules say; for key presses opensPickList decides.
// The type is tested before the cast, which is valid for key events alone.
bool opensList(const QEvent& event) {
    if (event.type() == QEvent::ContextMenu) {
        return true;
    }
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    return opensPickList(static_cast<const QKeyEvent&>(event));
}

} // namespace

NewTmUDialog::NewTmUDialog(shell::Globals& g, ui::Toolkit& toolkit,
                           std::function<void()> lookupTimeUnit, QWidget* parent)
    : ui::FormDialog(parent), m_toolkit(toolkit), m_units(g, std::move(lookupTimeUnit)),
      m_message(new QLabel(this)), m_newUnit(new QLineEdit(this)),
      m_originalUnit(new QLineEdit(this)) {
    setObjectName("NewTmU");
    setWindowTitle(kNewTmUCaption);
    setModal(true);
    // Must come before the controls are filled, since the quantity, units and message below are
    // read from the controller after it has opened.
    m_toolkit.actions.run([this] { m_units.opened(); });

    auto* quantity = new ui::BoundLineEdit(
        ui::Binding::field(g.workAreas(), std::string(data::TmpOrder::kTable),
                           std::string(data::Order::timeqty)),
        toolkit.actions, ui::TextFormat::Number, this);
    quantity->setObjectName("TimeQty");
    quantity->setDecimals(3);
    // Reached by a click but not by Tab, so the keyboard stays with the new unit.
    quantity->setFocusPolicy(Qt::ClickFocus);
    quantity->setSelectOnEntry(true);
    // Fills the box by hand, as it is not registered with the dialog for refreshing.
    quantity->refresh();
    // Three decimals match the bound quantity box, so 2 appears as 2.000.
    auto* originalQuantity =
        new QLineEdit(QString::number(m_units.originalQuantity(), 'f', 3), this);
    originalQuantity->setObjectName("OrigTMQ");
    originalQuantity->setFocusPolicy(Qt::ClickFocus);
    m_newUnit->setObjectName("TimeUnit");
    m_originalUnit->setObjectName("OrigTMU");
    m_originalUnit->setFocusPolicy(Qt::ClickFocus);
    for (QLineEdit* unit : {m_newUnit, m_originalUnit}) {
        unit->setMaxLength(10);
        unit->installEventFilter(this);
    }
    m_newUnit->setText(QString::fromStdString(m_units.newUnit()));
    m_originalUnit->setText(QString::fromStdString(m_units.originalUnit()));
    m_message->setText(QString::fromStdString(m_units.message()));
    m_message->setWordWrap(true);
    // The text is read back from the controller so that the box shows what was actually kept.
    // setText does not raise textEdited, so this does not call itself.
    connect(m_newUnit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_units.setNewUnit(text.toStdString());
        m_newUnit->setText(QString::fromStdString(m_units.newUnit()));
    });
    connect(m_originalUnit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_units.setOriginalUnit(text.toStdString());
        m_originalUnit->setText(QString::fromStdString(m_units.originalUnit()));
    });

    auto* apply = new QPushButton("Apply Change", this);
    auto* abandon = new QPushButton("Abandon Change", this);
    apply->setObjectName("Command1");
    abandon->setObjectName("Command2");
    apply->setAutoDefault(false);
    abandon->setAutoDefault(false);
    connect(apply, &QPushButton::clicked, this, [this, quantity] {
        // Writes a quantity still being typed to its field before apply runs; the abandon button
        // skips this step.
        quantity->commit();
        m_toolkit.actions.run([this] { m_units.apply(); });
        accept();
    });
    connect(abandon, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_units.abandon(); });
        // Both buttons close with accept, so the dialog's result does not tell them apart; the
        // difference lies in what the controller did.
        accept();
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_message, 0, 0, 1, 2);
    layout->addWidget(new QLabel("Enter a new Time Unit to go with your new Time Quantity of ", this), 1, 0);
    layout->addWidget(quantity, 1, 1);
    layout->addWidget(new QLabel("New Time Unit", this), 2, 0);
    layout->addWidget(m_newUnit, 2, 1);
    layout->addWidget(new QLabel("Original Time Unit", this), 3, 0);
    layout->addWidget(m_originalUnit, 3, 1);
    layout->addWidget(new QLabel("Original Time Quantity", this), 4, 0);
    layout->addWidget(originalQuantity, 4, 1);
    layout->addWidget(apply, 5, 0);
    layout->addWidget(abandon, 5, 1);
    m_newUnit->setFocus();
}

void NewTmUDialog::run(shell::Globals& g, ui::Toolkit& toolkit,
                       std::function<void()> lookupTimeUnit, QWidget* parent) {
    NewTmUDialog dialog(g, toolkit, std::move(lookupTimeUnit), parent);
    // Blocks until the dialog closes, so the local object outlives its use.
    dialog.exec();
}

bool NewTmUDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_newUnit || watched == m_originalUnit) && opensList(*event)) {
        m_toolkit.actions.run([this] { m_units.unitList(); });
        // The chosen unit comes back through the controller, so the box is reloaded once the list
        // has closed. Returning true then keeps the opening key out of the text.
        m_newUnit->setText(QString::fromStdString(m_units.newUnit()));
        return true;
    }
    return ui::FormDialog::eventFilter(watched, event);
}

} // namespace zentu::entry
