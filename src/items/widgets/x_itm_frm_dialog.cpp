/*
 * Edits the current working order line in a modal form and offers a modal choice between sale and
 * rent. In the form, typed text stays in its widget, marked as modified, until leave() hands it to
 * the controller; act() then redraws the widgets from the line, because one change may alter other
 * fields. The widget maps link each box to its field name and decide which widgets the event
 * filter looks after. Closing first saves the focused box, then runs the controller's closing
 * work.
 */
#include "items/widgets/x_itm_frm_dialog.h"

#include "data/orders.h"
#include "engine/text.h"
#include "items/x_itm_frm.h"
#include "orders/line_booking.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zentu::items {

namespace {

namespace Line = data::OrdItem;

// CustomizeWindowHint turns off the default title bar buttons and WindowTitleHint brings back only
// the title, which leaves no close box.
constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// One text box of the form, built in a loop from the table below.
struct Box {
    const char* label;
    std::string_view field;
    // The most characters that can be typed, not a width on screen.
    int width;
    bool closesOnEnter; // Enter or Esc closes the editor
};

// The order sets the layout, two boxes to a grid row, and Qt's default tab order, which follows
// creation.
const Box kBoxes[] = {
    {"Quantity", Line::orderqnty, 6, true},     {"Weight", Line::weight, 7, true},
    {"Price", Line::price1, 9, true},           {"Cost ", Line::itemcost, 10, true},
    {"Ledger Code", Line::ledgercode, 5, true}, {"Source ", Line::source, 10, true},
    {"Sales Cat. ", Line::salescat, 10, true},  {"Quantity Subrented ", Line::subcount, 6, true},
    {"Time Qty", Line::timeqty, 7, false},      {"Time Unit", Line::timeunit, 10, false},
};

// Character fields lose their padding on the right; numbers are written with the field's own count
// of decimals, so 12.5 in a field with two decimals shows as "12.50".
QString shown(const engine::OpenTable& line, std::string_view field) {
    const engine::FieldDef& def = line.field(field);
    if (def.type == engine::FieldType::Character)
        return QString::fromStdString(std::string(engine::trimRight(line.text(field))));
    return QString::number(line.number(field), 'f', def.decimals);
}

} // namespace

XItmFrmDialog::XItmFrmDialog(shell::Globals& g, const XItmFrmServices& services,
                             ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_g(g), m_toolkit(toolkit),
      m_controller(std::make_unique<XItmFrm>(g, services)) {
    setObjectName(kXItmFrm);
    setModal(true);
    setWindowTitle(XItmFrm::kCaption);
    // Runs before any widget is built, because the code below asks the controller whether the time
    // boxes are editable and Not On Pick is shown, and showLine() reads the line.
    m_toolkit.actions.run([this] { m_controller->open(); });

    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("xitmtxt");
    // Tab moves on to the next box instead of typing a tab into the text.
    m_text->setTabChangesFocus(true);
    m_text->setFixedHeight(fontMetrics().lineSpacing() * 5 + 8);
    m_text->installEventFilter(this);
    m_fieldOf[m_text] = std::string(Line::xitmtxt);
    layout->addWidget(m_text);

    auto* grid = new QGridLayout;
    int row = 0;
    for (const Box& entry : kBoxes) {
        auto* box = new QLineEdit(this);
        const std::string field(entry.field);
        box->setObjectName(QString::fromStdString(field));
        box->setMaxLength(entry.width);
        box->installEventFilter(this);
        // When the time may not be edited, these two boxes still show their values but can be
        // neither typed in nor focused.
        if (entry.field == Line::timeqty || entry.field == Line::timeunit) {
            if (!m_controller->timeEditable()) {
                box->setReadOnly(true);
                box->setFocusPolicy(Qt::NoFocus);
            }
            // Keeps Qt's standard edit menu away; the right click is handled in eventFilter(),
            // which offers the list of units.
            if (entry.field == Line::timeunit)
                box->setContextMenuPolicy(Qt::PreventContextMenu);
        }
        // Entries fill the grid in label and box pairs, two pairs to a row: entry 3 lands in grid
        // row 1, with its label in column 2 and its box in column 3.
        grid->addWidget(new QLabel(entry.label, this), row / 2, (row % 2) * 2);
        grid->addWidget(box, row / 2, (row % 2) * 2 + 1);
        m_boxes[field] = box;
        m_fieldOf[box] = field;
        ++row;
    }
    layout->addLayout(grid);

    auto* ticks = new QHBoxLayout;
    m_taxable = new QCheckBox("Taxable", this);
    m_taxable->setObjectName("taxsw");
    connect(m_taxable, &QCheckBox::clicked, this,
            [this](bool on) { act([this, on] { m_controller->taxableTicked(on); }); });
    ticks->addWidget(m_taxable);
    m_notOnPick = new QCheckBox("Not On Pick", this);
    m_notOnPick->setObjectName("notonpick");
    m_notOnPick->setVisible(m_controller->showsNotOnPick());
    connect(m_notOnPick, &QCheckBox::clicked, this, [this](bool on) {
        act([this, on] {
            // This tick has no controller method: it is written to the working line directly, and
            // update() follows the replace to save it.
            engine::OpenTable& line = orders::lines::workingLines(m_g);
            line.replace(Line::notonpick, engine::Value(on));
            line.update();
        });
    });
    ticks->addWidget(m_notOnPick);
    ticks->addStretch();
    m_done = new QPushButton("Done", this);
    m_done->setObjectName("Done");
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, [this] { accept(); });
    ticks->addWidget(m_done);
    layout->addLayout(ticks);
    // Has to wait until both check boxes exist, since it sets them too.
    showLine();
    m_text->setFocus();
}

XItmFrmDialog::~XItmFrmDialog() = default;

// Finds the memo or a text box by field name; other names, those of the check boxes included, give
// null.
QWidget* XItmFrmDialog::control(const std::string& field) const {
    if (field == Line::xitmtxt)
        return m_text;
    const auto it = m_boxes.find(field);
    return it == m_boxes.end() ? nullptr : it->second;
}

// The redraw follows every action, so values the controller changed or refused replace what the
// widgets showed.
void XItmFrmDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    showLine();
}

void XItmFrmDialog::showLine() {
    const engine::OpenTable& line = orders::lines::workingLines(m_g);
    for (const auto& [field, box] : m_boxes) {
        // A box the user is typing in is skipped, or a redraw caused by another field would wipe
        // out the unsaved text.
        if (box->hasFocus() && box->isModified())
            continue;
        box->setText(shown(line, field));
        box->setModified(false);
    }
    if (!m_text->document()->isModified())
        m_text->setPlainText(QString::fromStdString(line.text(Line::xitmtxt)));
    m_text->document()->setModified(false);
    // Asked through the action runner like other controller work; the tick stays false if the call
    // does not get as far as setting it.
    bool tick = false;
    m_toolkit.actions.run([this, &tick] { tick = m_controller->taxableShown(); });
    // setChecked() does not emit clicked, the signal these boxes are connected to, so showing a
    // value does not write it back.
    m_taxable->setChecked(tick);
    m_notOnPick->setChecked(line.logical(Line::notonpick));
}

// The one place where typed text is handed over, reached from a loss of focus, a closing key and
// done(). Widgets that are not in m_fieldOf, such as the buttons, are ignored.
void XItmFrmDialog::leave(QObject* watched) {
    const auto found = m_fieldOf.find(watched);
    if (found == m_fieldOf.end())
        return;
    const std::string field = found->second;
    if (watched == m_text) {
        if (!m_text->document()->isModified())
            return;
        const std::string typed = m_text->toPlainText().toStdString();
        // Cleared before act(), so that its redraw may replace the text with what was stored, and
        // so that a repeated leave() finds nothing to save.
        m_text->document()->setModified(false);
        act([this, field, typed] { m_controller->fieldLeft(field, typed); });
        return;
    }
    auto* box = static_cast<QLineEdit*>(watched);
    const std::string typed = box->text().toStdString();
    const bool changed = box->isModified();
    // Text and flag are read first, then the flag is cleared. The redraw can then show the stored
    // form even while the box has the focus: "2.5" becomes "2.50" in a field with two decimals.
    box->setModified(false);
    if (field == Line::subcount) {
        if (!changed)
            return;
        // Starts as true, so the user is held in the box only when the controller actually answers
        // that the count was not accepted.
        bool kept = true;
        act([this, typed, &kept] { kept = m_controller->subCountTyped(typed); });
        // The user stays in the box, once the focus has settled where it was going.
        if (!kept)
            QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
        return;
    }
    // Leaving the price always clears the kept-price mark, changed or not.
    if (changed || field == Line::price1)
        act([this, field, typed] { m_controller->fieldLeft(field, typed); });
}

// Handles the keys, right click and loss of focus of the mapped widgets; anything else goes to the
// base class.
bool XItmFrmDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto found = m_fieldOf.find(watched);
    if (found == m_fieldOf.end())
        return ui::FormDialog::eventFilter(watched, event);
    const std::string field = found->second;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool esc = key->key() == Qt::Key_Escape;
        // In the memo only Esc closes, because Enter must remain free to start a new line. The
        // time boxes close on neither key here, so both go on to the base class.
        bool closes = watched == m_text ? esc : false;
        for (const Box& entry : kBoxes)
            if (entry.field == field && entry.closesOnEnter && (enter || esc))
                closes = true;
        if (closes) {
            // Saves before accept(). The later calls from done() and the focus change then find
            // the modified flag already cleared.
            leave(watched);
            accept();
            return true;
        }
    }
    // The event is consumed even when the time is not editable, so no menu appears in that case
    // either.
    if (field == Line::timeunit && event->type() == QEvent::ContextMenu) {
        if (m_controller->timeEditable())
            act([this] { m_controller->timeUnitList(); });
        return true;
    }
    // Switching to another window or opening a popup is not leaving the box, so the typed text
    // stays unsaved and marked. For other reasons it is saved, and false is returned so that the
    // widget still does its own focus-out work.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leave(watched);
        return false;
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// Qt sends both accept() and reject() through here. The focused box must be saved first, since the
// controller's close() would otherwise work on the line without the last entry.
void XItmFrmDialog::done(int result) {
    // The closing work runs however the editor closes: Done, Enter or Esc, the close box.
    if (QWidget* focused = focusWidget())
        leave(focused);
    m_toolkit.actions.run([this] { m_controller->close(); });
    ui::FormDialog::done(result);
}

PickSCatDialog::PickSCatDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kNoCloseBox), m_toolkit(toolkit),
      m_controller(std::make_unique<PickSCat>(g)) {
    setObjectName(kPickSCat);
    setModal(true);
    setWindowTitle(PickSCat::kCaption);
    auto* layout = new QVBoxLayout(this);
    m_item = new QLineEdit(QString::fromStdString(m_controller->itemNumber()).trimmed(), this);
    m_item->setObjectName("part_numbr");
    m_desc = new QLineEdit(QString::fromStdString(m_controller->description()).trimmed(), this);
    m_desc->setObjectName("desc");
    // These boxes only inform: they take no typing or focus, and both are hidden when the
    // controller has no item to show.
    for (QLineEdit* box : {m_item, m_desc}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setVisible(m_controller->showsItem());
        layout->addWidget(box);
    }
    m_sale = new QRadioButton("Sale", this);
    m_sale->setObjectName("Sale");
    m_rent = new QRadioButton("Rent", this);
    m_rent->setObjectName("Rent");
    // Marks Rent without choosing it, as setChecked() does not emit clicked.
    m_rent->setChecked(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_sale);
    buttons->addWidget(m_rent);
    layout->addLayout(buttons);
    m_quit = new QPushButton("Quit", this);
    m_quit->setObjectName("Quit");
    m_quit->setAutoDefault(false);
    layout->addWidget(m_quit);
    // The button is shown, as the users know it, but a category must be chosen.
    for (QRadioButton* button : {m_sale, m_rent}) {
        // The arrow keys move between the two without choosing.
        button->setAutoExclusive(false);
        button->installEventFilter(this);
        connect(button, &QRadioButton::clicked, this, [this, button] { choose(button == m_rent); });
    }
    // "Rent" stands chosen and takes the keyboard first; "Sale" is the next stop.
    setTabOrder(m_rent, m_sale);
    setTabOrder(m_sale, m_quit);
    m_rent->setFocus();
}

PickSCatDialog::~PickSCatDialog() = default;

// Closes only when the controller reports itself closed; if the choice did not go through, the
// dialog stays open for another try.
void PickSCatDialog::choose(bool rent) {
    m_toolkit.actions.run([this, rent] { m_controller->choose(rent); });
    if (m_controller->closed())
        accept();
}

// The keys choose the button that has the focus, whichever one is marked. Consuming Space keeps
// the button from emitting clicked as well, which would choose twice.
bool PickSCatDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == m_sale || watched == m_rent)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            choose(watched == m_rent);
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

} // namespace zentu::items
