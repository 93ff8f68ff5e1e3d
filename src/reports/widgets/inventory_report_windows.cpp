/*
 * Builds the modal dialogs in which the user sets up the inventory, customer and tracking reports,
 * and registers the procedures that open them. Each dialog holds a reference to a form controller:
 * its print, run or report button copies the widgets into that controller, then asks it for the
 * next step. Such calls go through the toolkit's action runner, and step() closes the dialog when
 * the controller answers FormStep::Close. registerInventoryReports binds it together: a registered
 * dialog procedure creates a fresh controller, puts a dialog over it and blocks in exec(). The
 * references it captures must therefore stay valid for as long as the procedures can run.
 */
#include "reports/widgets/inventory_report_windows.h"

#include "reports/inventory_reports.h"
#include "reports/widgets/roi_history_windows.h"

#include "printing/caller_place.h"

#include "data/inventory.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/date_dialog_windows.h"
#include "shell/widgets/pick_list_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QIntValidator>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zentu::reports {

namespace {

// CustomizeWindowHint drops the default window decorations, so the title and the close button have
// to be asked for by name.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Qt makes a push button inside a QDialog auto-default, so Enter in a line edit could press one.
// Turning that off leaves a report to be started from its own button. The object name lets a
// widget be found by name.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setAutoDefault(false);
    result->setObjectName(name);
    return result;
}

// A titled group of options, the first checked; ids in the order given.
QButtonGroup* options(QWidget* parent, QGroupBox* box, std::initializer_list<const char*> captions,
                      const char* name) {
    // The group belongs to the dialog while the radio buttons belong to the box. The new layout
    // installs itself on the box, so a caller that passes no captions can still reach it through
    // box->layout() and add its own options.
    auto* group = new QButtonGroup(parent);
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    for (const char* caption : captions) {
        auto* option = new QRadioButton(caption, box);
        // The id is appended to the name: "order" with two captions gives "order0" and "order1",
        // matching the group ids 0 and 1.
        option->setObjectName(QString(name) + QString::number(id));
        layout->addWidget(option);
        group->addButton(option, id++);
    }
    // With an empty caption list there is no button 0 and nothing gets checked. The caller must
    // then check an option itself, or checkedId() stays at -1.
    if (QAbstractButton* first = group->button(0)) {
        first->setChecked(true);
    }
    return group;
}

QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// The Tab order as the controls stand on the form, top to bottom.
void tabChain(std::initializer_list<QWidget*> controls) {
    // setTabOrder links just two widgets, so the chain is built pair by pair from the front: for
    // A, B, C it links A to B, then B to C. The first control has no predecessor and is merely
    // remembered.
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

// Tests Shift, Alt and Ctrl alone, so other modifier bits, such as the keypad flag, do not stop a
// key from counting as plain.
bool plainKey(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
}

// A small "D" beside the date fields: a click says what it means.
class DLabel : public QLabel {
public:
    // The callback is called without a check, so it must hold a function; an empty std::function
    // would throw on the first click.
    DLabel(std::function<void()> note, QWidget* parent) : QLabel("D", parent), m_note(note) {}

protected:
    // Answers a press of any mouse button. The event stays accepted, so it does not travel on to
    // the dialog behind the label.
    void mousePressEvent(QMouseEvent*) override { m_note(); }

private:
    std::function<void()> m_note;
};

} // namespace

// InvtLsDialog

InvtLsDialog::InvtLsDialog(InvtLsForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_from(lineEdit("from", this)), m_to(lineEdit("to", this)),
      m_print(button("Print", "print", this)), m_quit(button("Quit", "quit", this)) {
    setObjectName("InvtLs");
    setWindowTitle(InvtLsForm::kTitle);
    setModal(true);
    auto* layout = new QGridLayout(this);
    auto* orderBox = new QGroupBox(this);
    m_orders = options(this, orderBox, {"Item Number Order", "Description Order"}, "order");
    auto* kindBox = new QGroupBox(this);
    m_kinds = options(this, kindBox, {"Price List", "Stock Value"}, "kind");
    auto* fieldBox = new QGroupBox("Select Field", this);
    // The empty list yields a group and a layout without options; the loop below fills them,
    // because the captions come from an array and not from a fixed list. The loop index becomes
    // the group id and is later cast to ItemField, so the captions must stand in the order of that
    // enum's values.
    m_fields = options(this, fieldBox, {}, "field");
    // The cast holds because options() has just given this box a QVBoxLayout.
    auto* fieldLayout = static_cast<QVBoxLayout*>(fieldBox->layout());
    for (int id = 0; id < 7; ++id) {
        auto* option = new QRadioButton(kItemFieldCaptions[id], fieldBox);
        option->setObjectName("field" + QString::number(id));
        fieldLayout->addWidget(option);
        m_fields->addButton(option, id);
    }
    // options() had no first button to check, so the default is set here. Without it a print with
    // no field picked would cast -1 to ItemField.
    m_fields->button(static_cast<int>(ItemField::ItemNumber))->setChecked(true);
    layout->addWidget(orderBox, 0, 0);
    layout->addWidget(kindBox, 1, 0);
    layout->addWidget(fieldBox, 0, 1, 3, 1);
    layout->addWidget(new QLabel("Use records only if selected field is:", this), 3, 0, 1, 2);
    layout->addWidget(new QLabel("Greater than or equal to", this), 4, 0);
    layout->addWidget(m_from, 4, 1);
    layout->addWidget(new QLabel("and Less than or equal to", this), 5, 0);
    layout->addWidget(m_to, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons, 6, 0, 1, 2);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // Id 1 is the second caption. Anything else falls back to item number order, and the kind
        // below falls back to the price list in the same way.
        m_form.order = m_orders->checkedId() == 1 ? ItemOrder::Description : ItemOrder::ItemNumber;
        m_form.kind = m_kinds->checkedId() == 1 ? ItemListKind::StockValue : ItemListKind::PriceList;
        m_form.field = static_cast<ItemField>(m_fields->checkedId());
        m_form.from = m_from->text().toStdString();
        m_form.to = m_to->text().toStdString();
        // This has to come after the assignments above, since the controller's print() has no
        // other way to see what was entered in this window.
        step([this] { return m_form.print(); });
    });
    connect(m_quit, &QPushButton::clicked, this, [this] { step([this] { return m_form.quit(); }); });
    QList<QWidget*> chain;
    // The buttons are collected at run time, so this builds its own list where tabChain() would
    // need a fixed one. The loop over the list starts at 1 because each link joins an entry to the
    // one before it.
    for (QButtonGroup* group : {m_orders, m_kinds, m_fields}) {
        for (QAbstractButton* option : group->buttons()) {
            chain.push_back(option);
        }
    }
    chain.append({m_from, m_to, m_print, m_quit});
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
    m_from->setFocus();
}

// Runs one controller action inside the toolkit's wrapper and acts on its answer. `next` starts as
// Stay, so if the wrapper returns without the action having delivered an answer, the dialog
// remains open. The lambda writes to a local by reference, which relies on run() finishing the
// action before it returns. Answers other than Close are ignored here.
void InvtLsDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

// Takes the same route as the Quit button, so the controller decides here too whether the dialog
// may close.
void InvtLsDialog::escape() {
    step([this] { return m_form.quit(); });
}

// CustLsDialog

CustLsDialog::CustLsDialog(CustLsForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_rep(lineEdit("rep", this)), m_print(button("Print", "print", this)),
      m_quit(button("Quit", "quit", this)) {
    setObjectName("CustLsFm");
    setWindowTitle(CustLsForm::kTitle);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* kindBox = new QGroupBox("Which Customers?", this);
    m_kinds = options(this, kindBox, {"Caterers", "Temporary", "Permanent", "All"}, "kind");
    // Replaces the default that options() set on the first caption; the exclusive group unchecks
    // Caterers by itself. The checked id is cast to CustomerKind on printing, so the four captions
    // must keep the order of the enum's values.
    m_kinds->button(static_cast<int>(CustomerKind::All))->setChecked(true);
    layout->addWidget(kindBox);
    layout->addWidget(new QLabel("Restrict list to customers of this sales rep", this));
    auto* repRow = new QHBoxLayout;
    m_rep->setMaxLength(3);
    repRow->addWidget(m_rep);
    repRow->addWidget(new QLabel("A blank entry produces a list regard;ess of sales rep", this));
    layout->addLayout(repRow);
    // Turns the rep code into capitals as it is typed. textEdited is not emitted for setText(), so
    // the handler does not call itself. setText() moves the cursor to the end, hence the saved
    // position: typing x between A and B gives "AxB" with the cursor at 2, and it is put back to 2
    // after the text becomes "AXB".
    connect(m_rep, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = m_rep->cursorPosition();
        m_rep->setText(text.toUpper());
        m_rep->setCursorPosition(at);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, [this] {
        m_form.which = static_cast<CustomerKind>(m_kinds->checkedId());
        m_form.rep = m_rep->text().toStdString();
        step([this] { return m_form.print(); });
    });
    connect(m_quit, &QPushButton::clicked, this, [this] { step([this] { return m_form.quit(); }); });
    QList<QWidget*> chain;
    for (QAbstractButton* option : m_kinds->buttons()) {
        chain.push_back(option);
    }
    chain.append({m_rep, m_print, m_quit});
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
    m_rep->setFocus();
}

void CustLsDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

void CustLsDialog::escape() {
    step([this] { return m_form.quit(); });
}

// InvtCatRpDialog

InvtCatRpDialog::InvtCatRpDialog(InvtCatRpForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_description(lineEdit("description", this)), m_category(lineEdit("category", this)),
      m_select(button("Select The Category", "select", this)),
      m_print(button("Print", "print", this)), m_quit(button("Quit", "quit", this)) {
    setObjectName("InvtCatRp");
    setWindowTitle(InvtCatRpForm::kTitle);
    setModal(true);
    setMinimumWidth(400); // the whole caption
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_select, 0, 0);
    layout->addWidget(m_description, 0, 1);
    layout->addWidget(new QLabel("Category", this), 1, 0);
    layout->addWidget(m_category, 1, 1);
    // The description merely displays what the controller holds. It takes no input and no focus,
    // which is why the Tab chain below leaves it out.
    m_description->setReadOnly(true);
    m_description->setFocusPolicy(Qt::NoFocus);
    auto* orderBox = new QGroupBox(this);
    m_orders = options(this, orderBox, {"Item Number Order", "Description Order"}, "order");
    auto* kindBox = new QGroupBox(this);
    m_kinds = options(this, kindBox, {"Price List", "Stock Value", "Detail"}, "kind");
    layout->addWidget(orderBox, 2, 0);
    layout->addWidget(kindBox, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons, 3, 0, 1, 2);
    // Selecting a category has no FormStep to act on, so it calls the action wrapper directly and
    // not step(). Both fields are then reloaded from the controller, whatever the selection did.
    // setText() does not emit textEdited, so the reload does not run the handler below.
    connect(m_select, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_form.selectCategory(); });
        m_description->setText(QString::fromStdString(m_form.description));
        m_category->setText(QString::fromStdString(m_form.category));
    });
    // Typed text reaches the controller with each edit, so selectCategory() and print() both find
    // it there. That is why the print handler copies the order and the kind but not the category.
    connect(m_category, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.category = text.toStdString(); });
    connect(m_print, &QPushButton::clicked, this, [this] {
        m_form.order = m_orders->checkedId() == 1 ? ItemOrder::Description : ItemOrder::ItemNumber;
        // A direct cast, unlike the order above: Price List, Stock Value and Detail have ids 0, 1
        // and 2, and CategoryListKind must number them alike.
        m_form.kind = static_cast<CategoryListKind>(m_kinds->checkedId());
        step([this] { return m_form.print(); });
    });
    connect(m_quit, &QPushButton::clicked, this, [this] { step([this] { return m_form.quit(); }); });
    tabChain({m_select, m_category, m_orders->button(0), m_orders->button(1), m_kinds->button(0),
              m_kinds->button(1), m_kinds->button(2), m_print, m_quit});
    m_select->setFocus();
}

void InvtCatRpDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

void InvtCatRpDialog::escape() {
    step([this] { return m_form.quit(); });
}

// InvtDtlRpDialog

InvtDtlRpDialog::InvtDtlRpDialog(InvtDtlRpForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_part(new QCheckBox("Use only part of the selected field.", this)),
      m_position(lineEdit("position", this)), m_length(lineEdit("length", this)),
      m_from(lineEdit("from", this)), m_to(lineEdit("to", this)),
      m_run(button("Use Selected Field as Key and Run Report", "run", this)),
      m_quit(button("Quit / Done", "quit", this)) {
    setObjectName("InvtDtlRp");
    setWindowTitle(InvtDtlRpForm::kTitle);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* sourceBox = new QGroupBox("Select the Source Field", this);
    // Filled by hand like the field list of InvtLsDialog: the ids are cast to DetailSource when
    // the report runs, so kDetailSourceCaptions has to follow that enum's values.
    m_sources = options(this, sourceBox, {}, "source");
    for (int id = 0; id < 7; ++id) {
        auto* option = new QRadioButton(kDetailSourceCaptions[id], sourceBox);
        option->setObjectName("source" + QString::number(id));
        sourceBox->layout()->addWidget(option);
        m_sources->addButton(option, id);
    }
    m_sources->button(static_cast<int>(DetailSource::PartNumber))->setChecked(true);
    layout->addWidget(sourceBox);
    m_part->setObjectName("part");
    layout->addWidget(m_part);
    // A container for both numbers and their labels, so that showPart() can show or hide them with
    // one call.
    m_partFields = new QWidget(this);
    auto* part = new QGridLayout(m_partFields);
    part->setContentsMargins(0, 0, 0, 0);
    for (QLineEdit* number : {m_position, m_length}) {
        number->setParent(m_partFields);
        number->setText("0");
        number->setMaxLength(2);
        // Two characters and the range 0 to 99 agree with each other. The validator still lets the
        // field be emptied while editing; toInt() then yields 0. Its parent is the line edit,
        // which deletes it.
        number->setValidator(new QIntValidator(0, 99, number));
    }
    part->addWidget(new QLabel("Start at Character Position", m_partFields), 0, 0);
    part->addWidget(m_position, 0, 1);
    part->addWidget(new QLabel("For a length of ", m_partFields), 1, 0);
    part->addWidget(m_length, 1, 1);
    layout->addWidget(m_partFields);
    layout->addWidget(new QLabel("Use records only if key is:", this));
    auto* range = new QGridLayout;
    range->addWidget(new QLabel("Greater than or equal to", this), 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(new QLabel("and Less than or equal to", this), 1, 0);
    range->addWidget(m_to, 1, 1);
    layout->addLayout(range);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_run);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
    connect(m_part, &QCheckBox::toggled, this, [this] { showPart(); });
    connect(m_run, &QPushButton::clicked, this, [this] {
        m_form.source = static_cast<DetailSource>(m_sources->checkedId());
        m_form.partShown = m_part->isChecked();
        // Position and length are handed over even when the box is unchecked and they are hidden;
        // partShown tells the controller which case it is. The controller can therefore still
        // object to a hidden number, which step() deals with.
        m_form.position = m_position->text().toInt();
        m_form.length = m_length->text().toInt();
        m_form.from = m_from->text().toStdString();
        m_form.to = m_to->text().toStdString();
        step([this] { return m_form.run(); });
    });
    connect(m_quit, &QPushButton::clicked, this, [this] { step([this] { return m_form.quit(); }); });
    QList<QWidget*> chain;
    for (QAbstractButton* option : m_sources->buttons()) {
        chain.push_back(option);
    }
    chain.append({m_part, m_position, m_length, m_from, m_to, m_run, m_quit});
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
    // toggled is emitted on a change alone, so the initial unchecked state has to be applied once
    // by hand.
    showPart();
    m_sources->checkedButton()->setFocus();
}

void InvtDtlRpDialog::showPart() {
    m_partFields->setVisible(m_part->isChecked());
}

// Besides Close, this dialog acts on two focus answers. Checking the box comes before setFocus()
// because it emits toggled, which runs showPart() at once and brings the field into view. If the
// box is already checked, no signal is sent and none is needed.
void InvtDtlRpDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == FormStep::FocusKeyLength || next == FormStep::FocusKeyPosition) {
        // A number that still applies while hidden is shown to be mended.
        m_part->setChecked(true);
        (next == FormStep::FocusKeyLength ? m_length : m_position)->setFocus();
    } else if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

void InvtDtlRpDialog::escape() {
    step([this] { return m_form.quit(); });
}

// InvtNoDeDialog

InvtNoDeDialog::InvtNoDeDialog(InvtNoDeForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_print(button("Print", "print", this)), m_quit(button("Quit", "quit", this)) {
    setObjectName("InvtNoDe");
    setWindowTitle(InvtNoDeForm::kTitle);
    setModal(true);
    setMinimumWidth(380); // the whole caption
    auto* layout = new QVBoxLayout(this);
    auto* orderBox = new QGroupBox(this);
    m_orders = options(this, orderBox, {"Item Number Order", "Description Order"}, "order");
    layout->addWidget(orderBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, [this] {
        m_form.order = m_orders->checkedId() == 1 ? ItemOrder::Description : ItemOrder::ItemNumber;
        step([this] { return m_form.print(); });
    });
    connect(m_quit, &QPushButton::clicked, this, [this] { step([this] { return m_form.quit(); }); });
    m_print->setFocus();
}

void InvtNoDeDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

void InvtNoDeDialog::escape() {
    step([this] { return m_form.quit(); });
}

// InvtTrRpDialog

InvtTrRpDialog::InvtTrRpDialog(InvtTrRpForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                               QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_g(g), m_toolkit(toolkit),
      m_start(lineEdit("start", this)), m_end(lineEdit("end", this)),
      m_from(lineEdit("from", this)), m_to(lineEdit("to", this)), m_name(lineEdit("name", this)),
      m_report(button("Report", "report", this)), m_quit(button("Quit", "quit", this)) {
    setObjectName("InvtTrRp");
    setWindowTitle(InvtTrRpForm::kTitle);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* dates = new QHBoxLayout;
    layout->addLayout(dates);
    dates->addWidget(new QLabel("Dates:", this));
    // Neither date field shows the line edit's own context menu. The filter installed here sees
    // their events first and turns a right click or a plain D into the calendar.
    for (QLineEdit* field : {m_start, m_end}) {
        field->setContextMenuPolicy(Qt::PreventContextMenu);
        field->installEventFilter(this);
        dates->addWidget(field);
    }
    dates->addWidget(new DLabel([this] { m_toolkit.actions.run([this] { m_form.dNote(); }); }, this));

    auto* select = new QHBoxLayout;
    layout->addLayout(select);
    select->addWidget(new QLabel("Select", this));
    auto* choiceBox = new QGroupBox(this);
    auto* choiceLayout = new QHBoxLayout(choiceBox);
    int id = 0;
    for (const char* caption : {"Items", "Customer"}) {
        auto* option = new QRadioButton(caption, choiceBox);
        option->setObjectName(id == 0 ? "items" : "customer");
        // Radio buttons under one parent are exclusive by default, and Qt then refuses to uncheck
        // the checked one. This form has a state with neither chosen, so showChoice() must be able
        // to clear both.
        option->setAutoExclusive(false);
        choiceLayout->addWidget(option);
        m_choices[id] = option;
        // `id` is captured by value, so each handler keeps its own 0 or 1 although the variable
        // moves on. The signal is clicked and not toggled, so the setChecked() calls in
        // showChoice() do not lead back into choose().
        connect(option, &QAbstractButton::clicked, this, [this, id] { choose(id); });
        ++id;
    }
    select->addWidget(choiceBox);
    select->addWidget(new QLabel("to Report", this));

    m_orderLabel = new QLabel("Select Field", this);
    layout->addWidget(m_orderLabel);
    auto* orderBox = new QGroupBox(this);
    m_orderBox = orderBox;
    // The captions stand the other way round from the other dialogs: here Description is 0 and
    // Item Number is 1. The report handler's test for id 1 depends on this.
    m_orders = options(this, orderBox, {"Description", "Item Number"}, "order");
    layout->addWidget(orderBox);
    m_range = new QWidget(this);
    auto* range = new QGridLayout(m_range);
    range->setContentsMargins(0, 0, 0, 0);
    range->addWidget(new QLabel("Use records only if selected field is:", m_range), 0, 0, 1, 2);
    range->addWidget(new QLabel("Greater than or equal to", m_range), 1, 0);
    range->addWidget(m_from, 1, 1);
    range->addWidget(new QLabel("and Less than or equal to", m_range), 2, 0);
    range->addWidget(m_to, 2, 1);
    layout->addWidget(m_range);
    m_nameLabel = new QLabel("Enter Part of Customer Name for testing", this);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_name);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_report);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
    connect(m_report, &QPushButton::clicked, this, [this] {
        // Dates typed but not yet handed over go to the controller first, so the report uses what
        // the fields say. The range and the name are copied whether or not they are visible.
        readDates();
        m_form.order = m_orders->checkedId() == 1 ? ItemOrder::ItemNumber : ItemOrder::Description;
        m_form.from = m_from->text().toStdString();
        m_form.to = m_to->text().toStdString();
        m_form.customerName = m_name->text().toStdString();
        step([this] { return m_form.report(); });
    });
    connect(m_quit, &QPushButton::clicked, this, [this] { step([this] { return m_form.quit(); }); });
    tabChain({m_start, m_end, m_choices[0], m_choices[1], m_orders->button(0),
              m_orders->button(1), m_from, m_to, m_name, m_report, m_quit});
    setMinimumWidth(440); // the whole caption
    // These two come after all the widgets exist, because showChoice() touches the order box, the
    // range and the name field.
    showDates();
    showChoice();
    m_start->setFocus();
}

// The click has already flipped the button by the time this runs, but the controller has the last
// word: showChoice() resets both buttons to its choice. Clicking an option that is already chosen
// passes the same value again, and the controller settles what that means.
void InvtTrRpDialog::choose(int id) {
    const TrackChoice wanted = id == 0 ? TrackChoice::Items : TrackChoice::Customer;
    m_toolkit.actions.run([&] { m_form.choose(wanted); });
    showChoice();
    if (m_form.customerChosen()) {
        m_name->setFocus();
    }
}

void InvtTrRpDialog::showChoice() {
    const TrackChoice choice = m_form.choice();
    for (int id = 0; id < 2; ++id) {
        QAbstractButton* option = m_choices[id];
        // The None test is needed because the comparison alone would claim Customer: for id 1 and
        // None it reads false == false, which is true. With Items chosen, id 0 gives true == true
        // and id 1 gives false == true, so just the first is checked.
        const bool mine = (id == 0) == (choice == TrackChoice::Items) && choice != TrackChoice::None;
        option->setChecked(mine);
        // With nothing chosen both options can be clicked; after a choice the other one is
        // disabled until the controller is back at None.
        option->setEnabled(choice == TrackChoice::None || mine);
    }
    const bool items = choice == TrackChoice::Items;
    // The customer controls follow customerChosen() and not the choice itself. Should the choice
    // be Customer while this is false, the option is checked but the order and name controls stay
    // hidden.
    const bool customer = m_form.customerChosen();
    m_orderLabel->setText(customer ? "Select Order for Report" : "Select Field");
    m_orderLabel->setVisible(items || customer);
    m_orderBox->setVisible(items || customer);
    m_range->setVisible(items);
    m_nameLabel->setVisible(customer);
    m_name->setVisible(customer);
    if (customer) {
        m_name->setText(QString::fromStdString(m_form.customerName));
    }
}

void InvtTrRpDialog::showDates() {
    m_start->setText(QString::fromStdString(platform::formatDate(m_form.start())));
    m_end->setText(QString::fromStdString(platform::formatDate(m_form.end())));
}

// Moves the typed dates into the controller. Text that parses to an empty date is not passed on,
// so the controller keeps its earlier date. showDates() then rewrites both fields, which replaces
// such text with the kept date and puts accepted dates into the standard format.
void InvtTrRpDialog::readDates() {
    const engine::Date start = platform::parseDate(m_start->text().toStdString());
    const engine::Date end = platform::parseDate(m_end->text().toStdString());
    if (!start.isEmpty()) {
        m_form.setStart(start);
    }
    if (!end.isEmpty()) {
        m_form.setEnd(end);
    }
    showDates();
}

void InvtTrRpDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

bool InvtTrRpDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_start || watched == m_end) {
        const DateField field = watched == m_start ? DateField::Start : DateField::End;
        // Typed dates are stored before the calendar opens, since showDates() afterwards
        // overwrites both fields with the controller's values and would otherwise lose them.
        const auto calendar = [this, field] {
            readDates();
            m_toolkit.actions.run([&] { m_form.calendar(field); });
            showDates();
        };
        if (event->type() == QEvent::ContextMenu) {
            calendar();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Returning true below swallows the key, so a plain D does not land in the date text.
            // With Shift, Alt or Ctrl held, the event goes on to the field as usual.
            if (key->key() == Qt::Key_D && plainKey(key)) {
                calendar();
                return true;
            }
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

void InvtTrRpDialog::escape() {
    step([this] { return m_form.quit(); });
}

// QDialog's accept() and reject() both end in done(), as does the close in step(), so clearing the
// note here covers these ways out at once.
void InvtTrRpDialog::done(int result) {
    m_g.dialogs().removeNote();
    ui::FormDialog::done(result);
}

// Registration

void registerInventoryReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              ui::Toolkit& toolkit, QWidget* parent,
                              std::function<report::ReportWriter*()> writer,
                              std::function<void()> saveMenuBar,
                              std::function<void()> restoreMenuBar) {
    // One bundle of callbacks for all the reports. It is a local, so the procedures below capture
    // it by value and keep their own copies, while the registry, the globals and the toolkit are
    // captured by reference.
    ReportServices services;
    services.writer = std::move(writer);
    services.saveMenuBar = std::move(saveMenuBar);
    services.restoreMenuBar = std::move(restoreMenuBar);
    services.calendar = [&g, &toolkit, parent] { shell::CalendarDialog::run(g, toolkit, parent); };
    services.openWindow = [&toolkit](std::string_view name) { toolkit.windows.open(name); };
    procedures.add("CustLsRp", [&toolkit, parent, services, &g] {
        // The controller is declared before the dialog that refers to it, so it is destroyed after
        // it. The same order matters in the procedures below.
        CustLsForm form(g, services);
        CustLsDialog dialog(form, toolkit, parent);
        dialog.exec();
    });
    procedures.add("InvtRpt", [&toolkit, parent, services, &g] {
        InvtLsForm form(g, services);
        InvtLsDialog dialog(form, toolkit, parent);
        dialog.exec();
    });
    procedures.add("InvtCatRp", [&toolkit, parent, services, &g] {
        // Must stay the first local: it is constructed before select() changes the current work
        // area, and it is destroyed last, after the dialog and the controller.
        printing::CallerSelection caller(g);
        g.workAreas().select(data::InvtCat::kTable);
        InvtCatRpForm form(g, services, [&toolkit, parent](shell::PickList& list) {
            shell::PickListWindow::run(list, toolkit, parent);
        });
        InvtCatRpDialog dialog(form, toolkit, parent);
        dialog.exec();
    });
    procedures.add("InvtDtlRp", [&toolkit, parent, services, &g] {
        printing::CallerSelection caller(g);
        InvtDtlRpForm form(g, services);
        InvtDtlRpDialog dialog(form, toolkit, parent);
        dialog.exec();
    });
    procedures.add("InvtNoDe", [&toolkit, parent, services, &g] {
        printing::CallerSelection caller(g);
        g.workAreas().select(data::Invt::kTable);
        InvtNoDeForm form(g, services);
        InvtNoDeDialog dialog(form, toolkit, parent);
        dialog.exec();
    });
    // The item history: the inventory editor's "Show History" opens it by name; ItemHist is
    // there for the items window's current line.
    const auto getDates = [&g, &toolkit, parent] { shell::GetDatesDialog::run(g, toolkit, parent); };
    procedures.add("ItmHisRp", [&g, services, getDates] { ItmHisRp(g, services, getDates); });
    procedures.add("ItemHist", [&g, services, getDates] { ItemHist(g, services, getDates); });
    // The window name is sent to the procedure of the same name, so both ways in run the same
    // code. The procedure is looked up when the window is opened, not now.
    toolkit.windows.setOpener("ItmHisRp", [&procedures] { procedures.run("ItmHisRp"); });
    procedures.add("InvtTrackReport", [&procedures, &toolkit, parent, services, &g] {
        printing::CallerSelection caller(g);
        g.workAreas().select(data::InvtTrac::kTable);
        TrackServices track;
        track.pickCustomer = [&procedures] {
            // Checked at the moment of picking, so AcctPk may be registered later than this
            // report. If it is not there, the pick simply does nothing.
            if (procedures.isRegistered("AcctPk")) {
                procedures.run("AcctPk");
            }
        };
        track.refreshCustomerWindow = [&toolkit] { toolkit.windows.refresh("AcctFrm"); };
        InvtTrRpForm form(g, services, track);
        InvtTrRpDialog dialog(form, g, toolkit, parent);
        dialog.exec();
    });
    // Hands on the same bundle, so those reports use the same writer, calendar and menu bar
    // callbacks as the ones above.
    registerRoiAndHistoryReports(procedures, g, toolkit, parent, services);
}

} // namespace zentu::reports
