/*
 * Puts Qt windows over the purchasing controllers and registers the procedures and window openers
 * that show them. The windows share one path: a key or click is handed to the controller, mostly
 * inside the toolkit's actions.run, then the controller's state is copied back into the widgets,
 * and the window ends once the controller reports closed(). Event filters catch what a plain
 * signal cannot, such as a letter that opens the vendor picker or a box being left. The selection
 * window knows its controller only through a set of hooks, while the others hold a reference or
 * pointer to theirs. registerPurchasing gathers the services in one shared Wiring, which the
 * registered functions keep alive.
 */
#include "purchasing/widgets/purchasing_windows.h"

#include "purchasing/low_stock.h"
#include "purchasing/receiving.h"
#include "purchasing/stock_orders.h"
#include "purchasing/vendors.h"

#include "data/inventory.h"
#include "data/purchasing.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "items/invt_pk.h"
#include "items/widgets/invt_pk_windows.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/pick_list_window.h"
#include "ui/browse_dialog.h"
#include "ui/table_model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zentu::purchasing {

namespace d = zentu::data;
using engine::OpenTable;

namespace {

// CustomizeWindowHint switches off the title bar's default buttons, so only the hints listed here
// appear. Without a close box the user has to leave through the window's own buttons or keys.
constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
// The same with a close box added, but still without the minimize, maximize and help buttons.
constexpr Qt::WindowFlags kCloseBoxOnly =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Qt reports the main Return key and the keypad's Enter as two different keys; both count.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A letter A to z or a digit typed without Ctrl or Alt: what opens a vendor picker.
char pickerKey(const QKeyEvent& key) {
    // Shift is not tested, so a capital letter opens the picker just as a small one does.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    // Arrows and function keys carry no text, so they fall out here and keep their usual work.
    const QString text = key.text();
    if (text.size() != 1)
        return 0;
    // A character outside Latin-1 becomes 0 and fails both ranges below. The range 'A' to 'z' also
    // holds six punctuation marks, such as '[' and '_', which isalpha then removes.
    const char c = text.at(0).toLatin1();
    return (c >= 'A' && c <= 'z' && std::isalpha(static_cast<unsigned char>(c))) ||
                   (c >= '0' && c <= '9')
               ? c
               : 0;
}

// Makes a button whose object name is the plain caption, so that it can be found by the words the
// user reads.
QPushButton* makeButton(const std::string& text, QWidget* parent) {
    // Qt takes a single "&" in a caption as the mark of a shortcut letter; doubled, it is shown as
    // typed.
    auto* made = new QPushButton(QString::fromStdString(text).replace("&", "&&"), parent);
    // Inside a dialog Qt makes push buttons auto-default, and Enter in a box would then press one
    // of them. Here Enter does only what the event filters give it.
    made->setAutoDefault(false);
    made->setFocusPolicy(Qt::StrongFocus);
    made->setObjectName(QString::fromStdString(text));
    return made;
}

// Makes a line box with the field's name as object name. A width of 0 sets no limit of its own and
// leaves QLineEdit's default length.
QLineEdit* makeBox(const std::string& name, int width, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromStdString(name));
    if (width > 0)
        box->setMaxLength(width);
    return box;
}

std::string text(const QLineEdit* box) {
    return box->text().toStdString();
}

// A grid model whose typed cells go to the controller; the row is read again afterwards. A
// check-box column shows its logical field as a box and hands a click to the controller as
// "Y" or "N".
class EditableModel : public ui::TableModel {
public:
    using Edit = std::function<void(std::int64_t recno, int column, const std::string& text)>;
    // `run` wraps each edit, so that the owner decides how an action is carried out, and `edit`
    // receives the change. The default checkColumn of -1 means no check boxes, since no valid
    // index has column -1.
    EditableModel(OpenTable& source, std::vector<ui::TableColumn> columns,
                  std::function<bool(const std::function<void()>&)> run, Edit edit,
                  int checkColumn = -1)
        : ui::TableModel(source, std::move(columns)), m_run(std::move(run)),
          m_edit(std::move(edit)), m_check(checkColumn) {}

    // For the check column the base class's display text decides the state: "Y" is checked,
    // anything else is unchecked. Roles not handled here, such as the background colour, still
    // come from the base class, so a yellow row stays yellow under its box.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.isValid() && index.column() == m_check) {
            const bool on = ui::TableModel::data(index, Qt::DisplayRole).toString() == "Y";
            if (role == Qt::CheckStateRole)
                return on ? Qt::Checked : Qt::Unchecked;
            // Without the empty answer the view would draw the letter beside the check box.
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return QVariant();
        }
        return ui::TableModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Only the heading of the check column explains itself; the other headings fall through to
        // the base class.
        if (section == m_check && orientation == Qt::Horizontal && role == Qt::ToolTipRole)
            return QString("Set received to zero and remove on order from invnentory");
        return ui::TableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // The check column loses its editable flag and gains the checkable one, so a click toggles
        // the box and no text editor can open over it.
        Qt::ItemFlags shown = ui::TableModel::flags(index);
        if (index.isValid() && index.column() == m_check)
            shown = (shown & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
        return shown;
    }
    // Turns a view's change into text for the controller: a click on the box arrives as
    // CheckStateRole and becomes "Y" or "N", a typed cell arrives as EditRole and is passed as it
    // stands. Other roles are refused. The model itself stores nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || !m_edit)
            return false;
        std::string typed;
        if (index.column() == m_check && role == Qt::CheckStateRole)
            typed = value.toInt() == Qt::Checked ? "Y" : "N";
        else if (role == Qt::EditRole)
            typed = value.toString().toStdString();
        else
            return false;
        // Taken before the edit runs, so the same record is edited and afterwards forgotten, even
        // if the edit moves the table.
        const std::int64_t recno = recnoAt(index.row());
        const bool done = m_run([&] { m_edit(recno, index.column(), typed); });
        // Done whatever run answered: after a refused edit the cell must show the table's value
        // again, not what was typed.
        forgetRecord(recno);
        // The whole row is announced, not just the cell, because one edit can change other cells
        // and the row's colour.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return done;
    }

private:
    // Carries out an action and answers whether it was done; setData hands that answer on to the
    // view.
    std::function<bool(const std::function<void()>&)> m_run;
    Edit m_edit;
    // The check-box column counted from 0, or -1 for none.
    int m_check;
};

// Gives a purchasing grid its behaviour: one current cell, typing that opens a cell, and right
// clicks left to the owner's event filter.
void setUpGrid(QTableView& grid, ui::TableModel& model) {
    ui::setTableModel(grid, model);
    // Single cells and not whole rows, since the column of the current cell decides whether a key
    // opens the vendor picker.
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    // A typed character, the edit key or a click on the already selected cell opens the editor.
    // The dialog's event filter sees the keys first and can take them away.
    grid.setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                         QAbstractItemView::SelectedClicked);
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setDefaultSectionSize(20);
    // A right press on a vendor cell opens the picker, so no context menu may come up on top of
    // it.
    grid.setContextMenuPolicy(Qt::NoContextMenu);
    // Tab leaves the grid for the boxes and buttons of its form; the arrows move in it.
    grid.setTabKeyNavigation(false);
}

} // namespace

// ---- Selection forms ----------------------------------------------------------------------

struct KeyControls {
    // The button ids are the positions in the hooks' source list; readKey passes the checked id on
    // as the source number. The widgets named in this struct belong to the dialog as their Qt
    // parent, so the pointers are never deleted from here.
    QButtonGroup* sources = nullptr;
    QCheckBox* part = nullptr;
    // The two labels and the two boxes below are shown and hidden together by the `part` check
    // box.
    QLabel* positionLabel = nullptr;
    QLabel* lengthLabel = nullptr;
    QLineEdit* position = nullptr;
    QLineEdit* length = nullptr;
    QLineEdit* from = nullptr;
    QLineEdit* to = nullptr;
};

// One window for several selection forms. The source, part and range controls are always built;
// the sales check box, the text box and the action buttons come only when the hooks ask for them.
// The hooks are held by value, but what they refer to, usually a form on the caller's stack, must
// outlive the dialog.
SelectionDialog::SelectionDialog(SelectionHooks hooks, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kCloseBoxOnly), m_hooks(std::move(hooks)), m_toolkit(toolkit),
      m_key(std::make_unique<KeyControls>()) {
    setObjectName(QString::fromStdString(m_hooks.objectName));
    setModal(true);
    setWindowTitle(QString::fromStdString(m_hooks.caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select the Source Field", this));
    m_key->sources = new QButtonGroup(this);
    auto* sources = new QHBoxLayout;
    for (std::size_t n = 0; n < m_hooks.sources.size(); ++n) {
        auto* option = new QRadioButton(QString::fromStdString(m_hooks.sources[n]), this);
        option->setObjectName(QString::fromStdString("source" + std::to_string(n)));
        // One source is checked from the start, and the group is exclusive, so readKey finds a
        // valid id.
        option->setChecked(n == 0);
        m_key->sources->addButton(option, static_cast<int>(n));
        sources->addWidget(option);
    }
    layout->addLayout(sources);
    m_key->part = new QCheckBox("Use only part of the selected field.", this);
    m_key->part->setObjectName("part");
    layout->addWidget(m_key->part);
    auto* partRow = new QHBoxLayout;
    m_key->positionLabel = new QLabel("Start at Character Position", this);
    m_key->position = makeBox("position", 2, this);
    m_key->lengthLabel = new QLabel("For a length of ", this);
    m_key->length = makeBox("length", 2, this);
    m_key->position->setText("0");
    m_key->length->setText("0");
    for (QWidget* w : std::initializer_list<QWidget*>{m_key->positionLabel, m_key->position,
                                                      m_key->lengthLabel, m_key->length}) {
        partRow->addWidget(w);
        // Hidden to match the unchecked `part` box; toggling it shows or hides all four.
        w->setVisible(false);
    }
    layout->addLayout(partRow);
    connect(m_key->part, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_key->positionLabel, m_key->position,
                                                          m_key->lengthLabel, m_key->length})
            w->setVisible(on);
    });
    layout->addWidget(new QLabel("Use records only if key is:", this));
    auto* range = new QGridLayout;
    m_key->from = makeBox("from", 15, this);
    m_key->to = makeBox("to", 15, this);
    range->addWidget(new QLabel("Greater than or equal to", this), 0, 0);
    range->addWidget(m_key->from, 0, 1);
    range->addWidget(new QLabel("and Less than or equal to", this), 1, 0);
    range->addWidget(m_key->to, 1, 1);
    layout->addLayout(range);
    // Starts checked. A form without this box gets false for its sales argument in readKey.
    if (m_hooks.salesOnly) {
        m_sales = new QCheckBox("Sales Items Only", this);
        m_sales->setObjectName("salesOnly");
        m_sales->setChecked(true);
        layout->addWidget(m_sales);
    }
    if (m_hooks.typeBox) {
        // The presence of pickVendor tells the two kinds of box apart: a vendor number of 6
        // characters with the picker behind it, or a stock order name of 12 characters.
        const bool vendor = static_cast<bool>(m_hooks.pickVendor);
        layout->addWidget(
            new QLabel(vendor ? LowStockForm::kVendorLabel : "Stock Order Name", this));
        m_box = makeBox(vendor ? "vendor" : "StkOrdCode", vendor ? 6 : 12, this);
        layout->addWidget(m_box);
        // The filter gives this box its picker keys, its Enter and its leaving rule, none of which
        // QLineEdit has a suitable signal for.
        m_box->installEventFilter(this);
        // textEdited fires for typing only, not for setText, so writing the controller's version
        // back cannot start a loop.
        connect(m_box, &QLineEdit::textEdited, this, [this](const QString& typed) {
            m_toolkit.actions.run([&] { m_hooks.typeBox(typed.toStdString()); });
            // A stock order name is shown again at once as the controller holds it. A vendor
            // number is left alone while it is typed and is read back only after a pick, an action
            // or leaving the box.
            if (!m_hooks.pickVendor)
                m_box->setText(QString::fromStdString(m_hooks.boxText()));
        });
    }
    for (const auto& [caption, action] : m_hooks.buttons) {
        QPushButton* b = makeButton(caption, this);
        m_buttons[caption] = b;
        layout->addWidget(b);
        // Before C++20 a lambda cannot capture a structured binding, so the action is copied under
        // a name of its own first.
        const auto run = action;
        connect(b, &QPushButton::clicked, this, [this, run] { act(run); });
    }
    // Added on each form whatever the hooks list, so act can always find this caption in m_buttons
    // for FocusQuit.
    QPushButton* quit = makeButton("Quit / Done", this);
    m_buttons["Quit / Done"] = quit;
    layout->addWidget(quit);
    connect(quit, &QPushButton::clicked, this, [this] { act(m_hooks.quit); });
}

// Defined here because destroying m_key needs the complete KeyControls, which only this file has.
SelectionDialog::~SelectionDialog() = default;

// Finds a box by name. Any name other than the four key boxes gives the form's own text box.
QLineEdit* SelectionDialog::box(const std::string& name) const {
    if (name == "position")
        return m_key->position;
    if (name == "length")
        return m_key->length;
    if (name == "from")
        return m_key->from;
    if (name == "to")
        return m_key->to;
    return m_box;
}

QCheckBox* SelectionDialog::partBox() const {
    return m_key->part;
}

// Copies the whole key selection to the controller in one call. toInt gives 0 for an empty or
// non-numeric box, so a blank position reaches the controller as 0.
void SelectionDialog::readKey() {
    if (m_hooks.readKey)
        m_hooks.readKey(m_key->sources->checkedId(), m_key->part->isChecked(),
                        m_key->position->text().toInt(), m_key->length->text().toInt(),
                        text(m_key->from), text(m_key->to), m_sales && m_sales->isChecked());
}

// The common path of the buttons, Enter and Quit. The key is read first, so the action works on
// what is on the screen now. Then the box is refreshed, the focus is moved as the action asked,
// and the window ends if the controller has closed.
void SelectionDialog::act(const std::function<After()>& action) {
    // Stays in force if run does not get as far as the assignment, so the focus is then left where
    // it was.
    After after = After::Stay;
    m_toolkit.actions.run([&] {
        readKey();
        after = action();
    });
    if (m_box && m_hooks.boxText)
        m_box->setText(QString::fromStdString(m_hooks.boxText()));
    switch (after) {
    case After::FocusLength:
        m_key->length->setFocus();
        break;
    case After::FocusPosition:
        m_key->position->setFocus();
        break;
    // Only the receiving hooks answer FocusGet, and they also supply the kGet button. On a form
    // without that button at() would throw.
    case After::FocusGet:
        if (!m_buttons.empty())
            m_buttons.at(RcvStkForm::kGet)->setFocus();
        break;
    case After::FocusQuit:
        m_buttons.at("Quit / Done")->setFocus();
        break;
    // Close does nothing by itself; the test of closed() below alone ends the dialog.
    case After::Stay:
    case After::Close:
        break;
    }
    if (m_hooks.closed())
        done(QDialog::Accepted);
}

// Goes through the quit hook instead of rejecting directly, so the controller always learns of the
// end and the dialog finishes in act, with closed() true.
void SelectionDialog::reject() {
    act(m_hooks.quit);
}

void SelectionDialog::escape() {
    act(m_hooks.quit);
}

// Serves the form's own text box only. Hooks that set pickVendor must set boxText and leaveBox
// too, because both are called here without a test.
bool SelectionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && m_hooks.pickVendor) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // 0 stands for "no key": the picker was not opened by typing.
            m_toolkit.actions.run([&] { m_hooks.pickVendor(0); });
            m_box->setText(QString::fromStdString(m_hooks.boxText()));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const char c = pickerKey(*key);
            // Digits are left to the box, since they type a vendor number; only a letter opens the
            // picker. The letter is swallowed with true, otherwise it would land in the box as
            // well.
            if (c && std::isalpha(static_cast<unsigned char>(c))) {
                m_toolkit.actions.run([&] { m_hooks.pickVendor(c); });
                m_box->setText(QString::fromStdString(m_hooks.boxText()));
                return true;
            }
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                act(m_hooks.quit);
                return true;
            }
        }
        // The event is not swallowed, because QLineEdit must still see that it lost the focus.
        if (event->type() == QEvent::FocusOut) {
            m_toolkit.actions.run([&] { m_hooks.leaveBox(); });
            m_box->setText(QString::fromStdString(m_hooks.boxText()));
        }
    }
    // Only forms with an enterInBox action take Enter here; on the others the key goes on to the
    // base class.
    if (watched == m_box && m_hooks.enterInBox && event->type() == QEvent::KeyPress &&
        isEnter(static_cast<QKeyEvent*>(event)->key())) {
        act(m_hooks.enterInBox);
        return true;
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- Stock Order Form and Stock Receiving Form -------------------------------------------

PurchaseGridDialog::PurchaseGridDialog(StkOrderForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kCloseBoxOnly), m_order(&form), m_toolkit(toolkit) {
    // The order form's window. build must come first: it makes the main layout and the grid,
    // around which the rows of boxes and buttons are then placed.
    setObjectName("StkOrder");
    std::vector<std::pair<std::string, std::string>> columns;
    std::vector<bool> editable;
    // Two lists in step: entry n of `editable` belongs to column n of `columns`.
    for (const auto& column : StkOrderForm::columns()) {
        columns.push_back({std::string(column.field), column.heading});
        editable.push_back(column.editable);
    }
    build(StkOrderForm::kCaption, columns, editable);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("PO Name", this));
    top->addWidget(addBox("StkOrdCode", 12));
    top->addWidget(new QLabel("Show Only This Vendor", this));
    top->addWidget(addBox("showOnly", 6));
    top->addWidget(addBox("vendorName", 35));
    top->addStretch();
    // Position 0 puts the row above the grid that build has already added. The cast holds because
    // build creates a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, top);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(StkOrderForm::kDnrLabel, this));
    bottom->addWidget(addBox("DNRVendorNum", 6));
    bottom->addWidget(new QLabel(StkOrderForm::kYellowNote, this));
    static_cast<QVBoxLayout*>(layout())->addLayout(bottom);
    auto* buttons = new QHBoxLayout;
    QPushButton* order = addButton("Order Stock");
    order->setToolTip("Only orders items that have not been ordered and have a quantity to order.");
    buttons->addWidget(order);
    buttons->addWidget(addButton("Add an Item to the order"));
    buttons->addWidget(addButton("Exit"));
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    connect(order, &QPushButton::clicked, this, [this] { act([this] { m_order->orderStock(); }); });
    connect(m_buttons.at("Add an Item to the order"), &QPushButton::clicked, this,
            [this] { act([this] { m_order->addItem(); }); });
    connect(m_buttons.at("Exit"), &QPushButton::clicked, this,
            [this] { act([this] { m_order->exit(); }); });
    // Typing the name goes through act, so the lines and the other boxes are refreshed with each
    // letter.
    connect(m_boxes.at("StkOrdCode"), &QLineEdit::textEdited, this, [this](const QString& typed) {
        act([&] { m_order->typePoName(typed.toStdString()); });
    });
    // This box and the vendor filter only store the text while it is typed. Their rules run when
    // the box is left, in eventFilter, so a half-typed number has no effect on the lines.
    connect(m_boxes.at("DNRVendorNum"), &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_toolkit.actions.run([&] { m_order->typeDnr(typed.toStdString()); });
    });
    connect(m_boxes.at("showOnly"), &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_toolkit.actions.run([&] { m_order->showOnly().type(typed.toStdString()); });
    });
    // Comes after all boxes exist, since refresh looks them up with at(), which throws on a
    // missing one.
    refresh();
    m_grid->setFocus();
}

// The same window over the receiving form. m_receiving is set in the initializer list because
// build and refresh decide by m_order and m_receiving which form they serve. This form has no
// stock order name or DNRVendorNum box, so code shared by both must test before it touches them.
PurchaseGridDialog::PurchaseGridDialog(ReceivingForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kCloseBoxOnly), m_receiving(&form), m_toolkit(toolkit) {
    setObjectName("Receiving");
    std::vector<std::pair<std::string, std::string>> columns;
    std::vector<bool> editable;
    for (const auto& column : ReceivingForm::columns()) {
        columns.push_back({std::string(column.field), column.heading});
        editable.push_back(column.editable);
    }
    // The caption comes from the form and not from a constant; refresh sets it again, as it can
    // change.
    build(form.caption(), columns, editable);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("SCROLL RIGHT TO SEE VENDOR & PART#", this));
    top->addWidget(new QLabel("Show Only This Vendor", this));
    top->addWidget(addBox("showOnly", 6));
    top->addWidget(addBox("vendorName", 35));
    top->addStretch();
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, top);
    static_cast<QVBoxLayout*>(layout())->addWidget(
        new QLabel("Yellow means already received.", this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton(ReceivingForm::kRecord));
    buttons->addWidget(addButton("Print PO"));
    buttons->addWidget(addButton("Exit"));
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    connect(m_buttons.at(ReceivingForm::kRecord), &QPushButton::clicked, this,
            [this] { act([this] { m_receiving->record(); }); });
    connect(m_buttons.at("Print PO"), &QPushButton::clicked, this,
            [this] { act([this] { m_receiving->printPo(); }); });
    connect(m_buttons.at("Exit"), &QPushButton::clicked, this,
            [this] { act([this] { m_receiving->exit(); }); });
    connect(m_boxes.at("showOnly"), &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_toolkit.actions.run([&] { m_receiving->showOnly().type(typed.toStdString()); });
    });
    m_grid->horizontalHeader()->setToolTip("");
    refresh();
    m_grid->setFocus();
}

// The model is a member and dies before the grid, which QWidget's destructor deletes later as a
// child. Detaching it first keeps the view from holding a model that is going away.
PurchaseGridDialog::~PurchaseGridDialog() {
    m_grid->setModel(nullptr);
}

// Builds what both forms share: the title, the editable model over the form's lines, the grid and
// the main layout. m_fields receives the fields in column order, which columnField relies on.
void PurchaseGridDialog::build(const std::string& caption,
                               const std::vector<std::pair<std::string, std::string>>& columns,
                               const std::vector<bool>& editable) {
    setModal(true);
    setWindowTitle(QString::fromStdString(caption));
    resize(980, 520);
    OpenTable& lines = m_order ? m_order->lines() : m_receiving->lines();
    std::vector<ui::TableColumn> shown;
    for (const auto& [field, heading] : columns) {
        shown.push_back({field, heading});
        m_fields.push_back(field);
    }
    // Edits go to whichever form is set, by record number and field name. Column 6, counted from
    // 0, is the receiving form's check-box column; the order form passes -1 and has none.
    m_model = std::make_unique<EditableModel>(
        lines, shown,
        [this](const std::function<void()>& action) { return m_toolkit.actions.run(action); },
        [this](std::int64_t recno, int column, const std::string& typed) {
            const std::string field = columnField(column);
            if (m_order)
                m_order->edit(recno, field, typed);
            else
                m_receiving->edit(recno, field, typed);
        },
        m_receiving ? 6 : -1);
    m_model->setEditableColumns(editable);
    const bool receiving = m_receiving != nullptr;
    // The form's own yellow rule is asked for each line. The others get an explicit white and not
    // the palette's colour.
    m_model->setRowBackground([receiving](const OpenTable& line) -> std::optional<QColor> {
        const bool yellow = receiving ? ReceivingForm::yellow(line) : StkOrderForm::yellow(line);
        return yellow ? QColor(255, 255, 0) : QColor(255, 255, 255);
    });
    m_grid = new QTableView(this);
    m_grid->setObjectName("grid");
    setUpGrid(*m_grid, *m_model);
    // Every column in view at the form's width, the description widest.
    const int widths[] = {100, 200, 60, 70, 60, 60, 60, 70, 70, 80, 60, 90};
    // There are twelve widths, so a form given a thirteenth column needs another entry here; the
    // index is not checked.
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_grid->setColumnWidth(column, widths[column]);
    // Both are watched because a table view receives keys itself, but mouse presses arrive at its
    // viewport.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
}

// Makes a box, registers it under its name for refresh and eventFilter, and watches its events.
QLineEdit* PurchaseGridDialog::addBox(const std::string& name, int width) {
    QLineEdit* box = makeBox(name, width, this);
    m_boxes[name] = box;
    box->installEventFilter(this);
    return box;
}

// Makes a button and registers it under its caption, the key by which the constructors connect it.
QPushButton* PurchaseGridDialog::addButton(const std::string& caption) {
    QPushButton* b = makeButton(caption, this);
    m_buttons[caption] = b;
    return b;
}

// Translates a grid column to its table field. A column outside the list throws instead of giving
// a wrong field.
std::string PurchaseGridDialog::columnField(int column) const {
    return m_fields.at(static_cast<std::size_t>(column));
}

// The record of the current cell, or 0 when there is no current cell or its row is past the end of
// the list.
std::int64_t PurchaseGridDialog::currentRecno() const {
    const QModelIndex at = m_grid->currentIndex();
    return at.isValid() && at.row() < m_model->rowCount() ? m_model->recnoAt(at.row()) : 0;
}

// Brings the window in line with the form. The form's own refresh and the boxes come first, the
// grid last, and the cursor returns as near as possible to where it was.
void PurchaseGridDialog::refresh() {
    VendorFilter& filter = m_order ? m_order->showOnly() : m_receiving->showOnly();
    if (m_order) {
        m_order->refresh();
        m_boxes.at("StkOrdCode")->setText(QString::fromStdString(m_order->poName()));
        m_boxes.at("StkOrdCode")->setReadOnly(m_order->poNameReadOnly());
        m_boxes.at("DNRVendorNum")->setText(QString::fromStdString(m_order->dnr()));
    } else {
        setWindowTitle(QString::fromStdString(m_receiving->caption()));
    }
    m_boxes.at("showOnly")->setText(QString::fromStdString(filter.number()));
    m_boxes.at("vendorName")->setText(QString::fromStdString(filter.name()));
    // The name box appears only while the filter has a name to show.
    m_boxes.at("vendorName")->setVisible(filter.nameShown());
    // Noted before the reload, which may take the view's current cell away.
    const QModelIndex at = m_grid->currentIndex();
    m_model->reload();
    // The row is held inside the new list: with the cursor on row 9 and only 4 rows left, min(9,
    // 3) puts it on row 3 in the same column. Without an earlier cell it starts at row 0, column
    // 0. An empty list gets no cursor.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(
            m_model->index(at.isValid() ? std::min(at.row(), m_model->rowCount() - 1) : 0,
                           at.isValid() ? at.column() : 0));
}

// Carries out an action, then refreshes whatever its outcome was, so the window shows what the
// tables really hold. Closing is decided by the form, after the refresh.
void PurchaseGridDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    refresh();
    if (m_order ? m_order->closed() : m_receiving->closed())
        done(QDialog::Accepted);
}

// The form's exit decides about leaving, just as for the "Exit" button; if it does not close, the
// window stays.
void PurchaseGridDialog::reject() {
    act([this] {
        if (m_order)
            m_order->exit();
        else
            m_receiving->exit();
    });
}

// Gives the vendor boxes and the grid's vendor column their picker, and applies the vendor boxes'
// rules when they are left. Returning true swallows the event; everything else goes on to the base
// class.
bool PurchaseGridDialog::eventFilter(QObject* watched, QEvent* event) {
    VendorFilter& filter = m_order ? m_order->showOnly() : m_receiving->showOnly();
    const bool rightClick = event->type() == QEvent::MouseButtonPress &&
                            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    // The vendor boxes: a letter or digit, or a right click, opens the picker.
    for (const char* name : {"showOnly", "vendorName", "DNRVendorNum"}) {
        // The receiving window has no DNRVendorNum box, so a missing name is passed over. For the
        // same reason m_order may be used without a test in that box's branches.
        QLineEdit* box = m_boxes.count(name) ? m_boxes.at(name) : nullptr;
        if (watched != box || !box)
            continue;
        // Unlike the vendor box of the selection window, digits open the picker here too.
        const char c = key ? pickerKey(*key) : 0;
        if (rightClick || c) {
            // A key typed on the name box opens the picker but is not handed to it as its starting
            // text.
            const char handed = std::string(name) == "vendorName" ? 0 : c;
            act([&] {
                if (std::string(name) == "DNRVendorNum")
                    m_order->pickDnr(handed);
                else
                    filter.pick(handed);
            });
            return true;
        }
        // The typed number takes effect here. The window is refreshed but not tested for closing,
        // and the event goes on, so the box can finish losing the focus.
        if (event->type() == QEvent::FocusOut) {
            m_toolkit.actions.run([&] {
                if (std::string(name) == "DNRVendorNum")
                    m_order->leaveDnr();
                else
                    filter.apply();
            });
            refresh();
        }
    }
    // The vendor cell of the grid.
    if ((watched == m_grid || watched == m_grid->viewport()) && (key || rightClick)) {
        // A right press has not moved the cursor yet, so the cell under the mouse counts; a key
        // belongs to the current cell.
        const QModelIndex at = rightClick ? m_grid->indexAt(static_cast<QMouseEvent*>(event)->pos())
                                          : m_grid->currentIndex();
        // Keys typed into an open cell go to its editor, not here.
        if (at.isValid() && engine::sameInAnyCase(columnField(at.column()), d::Invt::vendor_cd1)) {
            const std::int64_t recno = m_model->recnoAt(at.row());
            // Ctrl+D puts the DNRVendorNum vendor on the line, on the order form only. It needs
            // its own test because pickerKey refuses keys typed with Ctrl.
            if (m_order && key && key->key() == Qt::Key_D &&
                (key->modifiers() & Qt::ControlModifier)) {
                act([&] { m_order->putDnr(recno); });
                return true;
            }
            const char c = key ? pickerKey(*key) : 0;
            // Swallowing the key matters here: the grid opens its cell editor on any typed
            // character and would start one with the same letter. The edit key still passes and
            // opens the cell.
            if (rightClick || c) {
                act([&] {
                    if (m_order)
                        m_order->pickLineVendor(recno, c);
                    else
                        m_receiving->pickLineVendor(recno, c);
                });
                return true;
            }
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- Delete A Stock Order ----------------------------------------------------------------

Del1PODialog::Del1PODialog(Del1PO& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kCloseBoxOnly), m_form(form), m_toolkit(toolkit),
      m_name(makeBox("StkOrdCode", 12, this)) {
    setObjectName("Del1PO");
    setModal(true);
    setWindowTitle(Del1PO::kCaption);
    m_name->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
    m_name->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    // The caption is both the button's text and its key in m_buttons, so the connections below
    // must use the same words.
    for (const char* caption :
         {"Select Stock Order From List", "Delete This Stock Order", "Quit / Done"}) {
        m_buttons[caption] = makeButton(caption, this);
        layout->addWidget(m_buttons[caption]);
    }
    // The controller's version of the name replaces the typed one at once; setText does not fire
    // textEdited again.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_toolkit.actions.run([&] { m_form.typePoName(typed.toStdString()); });
        m_name->setText(QString::fromStdString(m_form.poName()));
    });
    connect(m_buttons.at("Select Stock Order From List"), &QPushButton::clicked, this,
            [this] { act([this] { m_form.selectFromList(); }); });
    connect(m_buttons.at("Delete This Stock Order"), &QPushButton::clicked, this,
            [this] { act([this] { m_form.deleteOrder(); }); });
    connect(m_buttons.at("Quit / Done"), &QPushButton::clicked, this,
            [this] { act([this] { m_form.quit(); }); });
}

// Shows the name the action left in the controller, for instance after a choice from the list, and
// moves the focus to "Quit / Done", so that a following key press does not repeat a deletion.
void Del1PODialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    m_name->setText(QString::fromStdString(m_form.poName()));
    m_buttons.at("Quit / Done")->setFocus();
    if (m_form.closed())
        done(QDialog::Accepted);
}

void Del1PODialog::reject() {
    act([this] { m_form.quit(); });
}

// Enter in the name box is swallowed and does nothing; deleting takes a press of its button.
bool Del1PODialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_name && event->type() == QEvent::KeyPress &&
        isEnter(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- Vendor search and list --------------------------------------------------------------

VendorPkDialog::VendorPkDialog(VendorPk& search, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kCloseBoxOnly), m_search(search), m_toolkit(toolkit),
      m_field(makeBox("searchval", static_cast<int>(VendorPk::kWidth), this)),
      m_options(new QButtonGroup(this)) {
    setObjectName("VendorPk");
    setModal(true);
    setWindowTitle(VendorPk::kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(VendorPk::kPrompt, this));
    layout->addWidget(m_field);
    // The picker can start with the key that opened it. The cursor goes behind it, so the next
    // characters continue the text.
    m_field->setText(QString::fromStdString(search.text()));
    m_field->setCursorPosition(m_field->text().size());
    layout->addWidget(new QLabel("Select What to Search for", this));
    // The ids run from 0 in the order of VendorSearchBy and are cast to it below: "Zip" gets 3,
    // which is VendorSearchBy::Zip. A new option has to go in the same place in both lists.
    int id = 0;
    for (const char* option : {"Account #", "Company", "Last Name", "Zip", "Phone #"}) {
        auto* button = new QRadioButton(option, this);
        button->setObjectName(option);
        // "Account #" matches the controller's starting option, AccountNumber.
        button->setChecked(id == 0);
        m_options->addButton(button, id++);
        layout->addWidget(button);
    }
    for (const char* caption : {"Search", "Add New Vendor", "Quit"}) {
        m_buttons[caption] = makeButton(caption, this);
        layout->addWidget(m_buttons[caption]);
    }
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_toolkit.actions.run([&] { m_search.typeText(typed.toStdString()); });
    });
    // idClicked fires for the user's clicks only, so the setChecked in act does not come back
    // here. The focus returns to the box for typing at once.
    connect(m_options, &QButtonGroup::idClicked, this, [this](int option) {
        act([&] { m_search.choose(static_cast<VendorSearchBy>(option)); });
        m_field->setFocus();
    });
    connect(m_buttons.at("Search"), &QPushButton::clicked, this,
            [this] { act([this] { m_search.search(); }); });
    connect(m_buttons.at("Add New Vendor"), &QPushButton::clicked, this,
            [this] { act([this] { m_search.addNew(); }); });
    connect(m_buttons.at("Quit"), &QPushButton::clicked, this,
            [this] { act([this] { m_search.quit(); }); });
    m_field->installEventFilter(this);
    m_field->setFocus();
}

// Checks the button of the option the controller now holds, so the buttons follow it even if an
// action changed the option.
void VendorPkDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    if (QAbstractButton* checked = m_options->button(static_cast<int>(m_search.option())))
        checked->setChecked(true);
    if (m_search.closed())
        done(QDialog::Accepted);
}

// Esc counts as "Quit", so the controller is marked closed before the dialog ends.
void VendorPkDialog::escape() {
    act([this] { m_search.quit(); });
}

// Enter in the box searches. If the search leaves the dialog open, as when an account number is
// not found, the focus is put back for another try.
bool VendorPkDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key->key())) {
            act([this] { m_search.search(); });
            if (!m_search.closed())
                m_field->setFocus();
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// The list over the vendor table itself, in the order the search set. It has no close box; the
// ways out are "Select", "Quit" and their keys.
VndPkLstDialog::VndPkLstDialog(VndPkLst& list, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kNoCloseBox), m_list(list), m_toolkit(toolkit),
      m_grid(new QTableView(this)) {
    setObjectName("VndPkLst");
    setModal(true);
    setWindowTitle(VndPkLst::kCaption);
    resize(900, 420);
    std::vector<ui::TableColumn> columns;
    for (const auto& [field, heading] : VndPkLst::columns())
        columns.push_back({std::string(field), heading});
    m_model = std::make_unique<ui::TableModel>(list.vendors(), columns);
    m_grid->setObjectName("grid");
    ui::setTableModel(*m_grid, *m_model);
    ui::makeRecordList(*m_grid);
    // The list opens with the record the search found at the top. When the search ran past the
    // last key there is no start, and the cursor goes to the last row, the nearest place to it. An
    // empty table gets no cursor.
    if (const auto start = list.start())
        ui::showRecordAtTop(*m_grid, *m_model, *start);
    else if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    QPushButton* select = makeButton("Select", this);
    QPushButton* quit = makeButton("Quit", this);
    buttons->addWidget(select);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, [this] { selectCurrent(); });
    connect(quit, &QPushButton::clicked, this, [this] { act([this] { m_list.quit(); }); });
    // A double click selects in every column but number 8, counted from 0, where it does nothing.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.column() != 8)
            selectCurrent();
    });
    m_grid->installEventFilter(this);
    m_grid->setFocus();
}

// The grid outlives the model member, so it must let go of the model first, as in
// PurchaseGridDialog.
VndPkLstDialog::~VndPkLstDialog() {
    m_grid->setModel(nullptr);
}

// The common end of the button, the double click and Enter. Without a current row nothing happens
// and the list stays open.
void VndPkLstDialog::selectCurrent() {
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid())
        return;
    // The row is turned into a record number before the controller acts, since rows mean nothing
    // outside this grid.
    const std::int64_t recno = m_model->recnoAt(at.row());
    act([&] { m_list.select(recno); });
}

void VndPkLstDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    if (m_list.closed())
        done(QDialog::Accepted);
}

void VndPkLstDialog::escape() {
    act([this] { m_list.quit(); });
}

// Takes plain Enter and Esc from the grid before the table view can use them for itself.
bool VndPkLstDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key->key()) && key->modifiers() == Qt::NoModifier) {
            selectCurrent();
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            act([this] { m_list.quit(); });
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- Vendor editor -----------------------------------------------------------------------

VendorEditorDialog::VendorEditorDialog(VendorEditor& editor, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kNoCloseBox), m_editor(editor), m_toolkit(toolkit),
      m_autoCaps(new QCheckBox("Auto Caps Off", this)) {
    setObjectName("Vendor");
    setModal(true);
    setWindowTitle(VendorEditor::kCaption);
    // The boxes in the rows of the window: each row's boxes with the label of the first of
    // them that has one.
    static const std::vector<std::vector<std::string_view>> kRows = {
        {"acctnum", "acctnum4us"},
        {"company", "lockedacct"},
        {"dear", "jobtitle"},
        {"firstname", "middlei", "lastname"},
        {"addr1"},
        {"addr2"},
        {"city", "state", "zip"},
        {"phone", "ext"},
        {"phone2", "ext2"},
        {"fax", "emailaddr"},
        {"typepaycd", "typepay"},
        {"termscd", "terms"},
        {"pctdiscnt", "crlimit"},
    };
    // Finds a box's label and width by field name. A name not in the list falls back to the first
    // box, so the names in kRows must match VendorEditor::boxes().
    const auto boxOf = [](std::string_view field) -> const VendorEditor::Box& {
        for (const VendorEditor::Box& b : VendorEditor::boxes())
            if (b.field == field)
                return b;
        return VendorEditor::boxes().front();
    };
    auto* grid = new QGridLayout;
    for (int row = 0; row < static_cast<int>(kRows.size()); ++row) {
        // A labelled box takes two columns, its label and itself. With a label on the first box
        // and none on the second, the label lands in column 0 and the boxes in 1 and 2; an
        // unlabelled first box starts at 1, in line with the boxes above.
        int column = 0;
        for (const std::string_view name : kRows[static_cast<std::size_t>(row)]) {
            const VendorEditor::Box& b = boxOf(name);
            const std::string field(b.field);
            QLineEdit* box = makeBox(field, b.width, this);
            m_boxes[field] = box;
            if (*b.label)
                grid->addWidget(new QLabel(b.label, this), row, column++);
            else if (column == 0)
                column = 1; // a second line under the box above

            grid->addWidget(box, row, column++);
            box->installEventFilter(this);
            // A press of any mouse button on these two opens the pick list in eventFilter, so the
            // right button must not bring up a menu as well.
            if (field == "typepaycd" || field == "termscd")
                box->setContextMenuPolicy(Qt::NoContextMenu);
            // The field name is captured by copy, because the loop's variable is gone when the
            // user types.
            connect(box, &QLineEdit::textEdited, this, [this, field](const QString& typed) {
                m_toolkit.actions.run([&] { m_editor.type(field, typed.toStdString()); });
            });
        }
    }
    if (QLineEdit* email = m_boxes.at("emailaddr"))
        email->setToolTip("Account email address goes here.");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // The monthly amounts, read-only, with their yearly totals.
    auto* months = new QGridLayout;
    static const char* const kMonthLabels[] = {"Jan:", "Feb", "Mar", "Apr", "May", "Jun",  "Jul",
                                               "Aug",  "Sep", "Oct", "Nov", "Dec", "Total"};
    // Twelve months and the total; n + 1 leaves column 0 free for the names of the years.
    for (int n = 0; n < 13; ++n)
        months->addWidget(new QLabel(kMonthLabels[n], this), 0, n + 1);
    months->addWidget(new QLabel("Current Year", this), 1, 0);
    months->addWidget(new QLabel("Last Year", this), 2, 0);
    // m_months is filled year by year, 13 boxes each, so a box is found at year * 13 + n with n
    // from 0. Last year's March is 1 * 13 + 2 = 15. refresh counts the same way, so the order must
    // not change.
    for (int year = 0; year < 2; ++year)
        for (int n = 0; n < 13; ++n) {
            auto* amount = new QLineEdit(this);
            amount->setReadOnly(true);
            amount->setFocusPolicy(Qt::NoFocus);
            amount->setMinimumWidth(44);
            amount->setAlignment(Qt::AlignRight);
            months->addWidget(amount, year + 1, n + 1);
            m_months.push_back(amount);
        }
    layout->addLayout(months);
    m_autoCaps->setObjectName("autoCapsOff");
    m_autoCaps->setVisible(editor.autoCapsShown());
    // Only sets a flag that the editor reads later, so it is written directly and not run as an
    // action.
    connect(m_autoCaps, &QCheckBox::toggled, this, [this](bool on) { m_editor.autoCapsOff = on; });
    layout->addWidget(m_autoCaps);
    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"Get Vendor Record", "Add Next Vendor", "Done"}) {
        m_buttons[caption] = makeButton(caption, this);
        buttons->addWidget(m_buttons[caption]);
    }
    // The limited editor hides the two buttons that would lead to another vendor. They still
    // exist, so the lookups by caption keep working.
    m_buttons.at("Get Vendor Record")->setVisible(!editor.limited());
    m_buttons.at("Add Next Vendor")->setVisible(!editor.limited());
    layout->addLayout(buttons);
    connect(m_buttons.at("Get Vendor Record"), &QPushButton::clicked, this,
            [this] { act([this] { m_editor.getVendorRecord(); }); });
    // A new vendor starts at its company box, whichever control had the focus before.
    connect(m_buttons.at("Add Next Vendor"), &QPushButton::clicked, this, [this] {
        act([this] { m_editor.addNextVendor(); });
        m_boxes.at("company")->setFocus();
    });
    connect(m_buttons.at("Done"), &QPushButton::clicked, this,
            [this] { act([this] { m_editor.done(); }); });
    // The client edition's Tab order: its boxes in turn, every other control by the mouse only.
    if (const std::vector<std::string> order = editor.tabOrder(); !order.empty()) {
        // Controls that take no Tab are left as they are; among them the monthly amounts, which
        // take no focus at all.
        for (QWidget* control : findChildren<QWidget*>())
            if (control->focusPolicy() & Qt::TabFocus)
                control->setFocusPolicy(Qt::ClickFocus);
        QWidget* previous = nullptr;
        for (const std::string& name : order) {
            // Each name in the order must be "Done" or the field of a box, since at() throws on
            // anything else.
            QWidget* next = name == "Done" ? static_cast<QWidget*>(m_buttons.at("Done"))
                                           : static_cast<QWidget*>(m_boxes.at(name));
            next->setFocusPolicy(Qt::StrongFocus);
            // Qt chains the order in pairs: for A, B, C the calls are A to B, then B to C.
            if (previous)
                setTabOrder(previous, next);
            previous = next;
        }
    }
    // The dialog watches itself, so that its own WindowActivate event reaches the eventFilter
    // below.
    installEventFilter(this);
    refresh();
}

// Shows the editor's vendor in every box, read-only state, colour and amount included. It runs
// after each action, and since setText does not fire textEdited, filling the boxes does not count
// as typing.
void VendorEditorDialog::refresh() {
    for (auto& [field, box] : m_boxes) {
        box->setText(QString::fromStdString(m_editor.text(field)));
        box->setReadOnly(m_editor.readOnly(field));
    }
    m_boxes.at("company")->setStyleSheet(m_editor.companyRed() ? "background: red" : "");
    // Shown with the mask 9,999,999.
    const QLocale grouped(QLocale::English);
    const auto shown = [&grouped](double value) { return grouped.toString(value, 'f', 0); };
    // Row 0 is the current year, from the month fields, and row 1 last year, from the pymonth
    // fields. Months 1 to 12 go to offsets 0 to 11 and the total to 12, so the totals sit at 12
    // and 25.
    for (int year = 0; year < 2; ++year) {
        for (int n = 1; n <= 12; ++n)
            m_months[static_cast<std::size_t>(year * 13 + n - 1)]->setText(shown(
                m_editor.amount(year == 0 ? data::Vendor::month(n) : data::Vendor::pymonth(n))));
        m_months[static_cast<std::size_t>(year * 13 + 12)]->setText(
            shown(year == 0 ? m_editor.currentYearTotal() : m_editor.lastYearTotal()));
    }
}

void VendorEditorDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    refresh();
    if (m_editor.closed())
        done(QDialog::Accepted);
}

// Ties the editor's enter, leave and pick rules to the boxes' focus, mouse and key events. Focus
// events are passed on afterwards, since the boxes need them too.
bool VendorEditorDialog::eventFilter(QObject* watched, QEvent* event) {
    // Each time the window receives the focus, the pay-by rule runs and the vendor is shown.
    if (watched == this && event->type() == QEvent::WindowActivate) {
        act([this] { m_editor.activated(); });
        // False lets the activation go on to the window itself.
        return false;
    }
    for (auto& [field, box] : m_boxes) {
        if (watched != box)
            continue;
        // A copy, because the lambdas below cannot capture a structured binding before C++20.
        const std::string name = field;
        const bool code = name == "typepaycd" || name == "termscd";
        if (event->type() == QEvent::FocusIn) {
            std::string mask;
            // enter may also fill the box, as with the home state in an empty state box, so the
            // text is fetched again afterwards. The mask is set first, so that the text is laid
            // into it; an empty mask means free text.
            m_toolkit.actions.run([&] { mask = m_editor.enter(name); });
            box->setInputMask(QString::fromStdString(mask));
            box->setText(QString::fromStdString(m_editor.text(name)));
        } else if (event->type() == QEvent::FocusOut) {
            // Only a masked box is handed over again when it is left. "--" without its dashes is
            // empty and is stored as blank, while 123-456-7890 is stored whole, dashes included.
            // This must come before leave, whose rules work on the stored text.
            if (!box->inputMask().isEmpty()) {
                // An untouched mask leaves only its dashes: the number stays blank.
                const QString typed =
                    box->text().remove('-').trimmed().isEmpty() ? QString() : box->text();
                box->setInputMask(QString());
                m_toolkit.actions.run([&] { m_editor.type(name, typed.toStdString()); });
            }
            // Through act, so that whatever leave changed, in this box or in others such as those
            // filled from the zip, is shown at once.
            act([&] { m_editor.leave(name); });
        } else if (code && (event->type() == QEvent::MouseButtonDblClick ||
                            event->type() == QEvent::MouseButtonPress)) {
            // The code boxes answer a press or double click of any button with the pick list; the
            // event stops here, so the box does not handle the click itself.
            act([&] { m_editor.pickCode(name); });
            return true;
        } else if (code && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            // Plain printable characters open the list. Tab's text lies below the space character
            // and arrows have none, so those keys still move about; keys with Shift, Alt or Ctrl
            // are passed on as well.
            if (!(key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) &&
                typed.size() == 1 && typed.at(0) >= ' ' && typed.at(0) <= 'z') {
                act([&] { m_editor.pickCode(name); });
                return true;
            }
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- Item vendor data and the vendor listing --------------------------------------------

VendDataDialog::VendDataDialog(VendData& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kCloseBoxOnly) {
    // A plain form without buttons: each keystroke goes straight into the item record, so closing
    // the window has nothing left to write.
    setObjectName("VendData");
    setModal(true);
    setWindowTitle(VendData::kCaption);
    auto* grid = new QGridLayout(this);
    int n = 0;
    for (const auto& [field, label] : VendData::boxes()) {
        const std::string name(field);
        QLineEdit* box = makeBox(name, 0, this);
        box->setText(QString::fromStdString(form.text(name)));
        // Two label and box pairs to a row. For n = 5 the row is 2, the label's column 2 and the
        // box's column 3.
        grid->addWidget(new QLabel(label, this), n / 2, (n % 2) * 2);
        grid->addWidget(box, n / 2, (n % 2) * 2 + 1);
        m_boxes.push_back(box);
        // The form and the toolkit are captured by reference, so both must outlive the window. The
        // name is a copy, as the loop's own ends with each turn.
        connect(box, &QLineEdit::textEdited, this, [&form, &toolkit, name](const QString& typed) {
            toolkit.actions.run([&] { form.type(name, typed.toStdString()); });
        });
        ++n;
    }
}

// This window is shown modeless by its registration below, so it closes itself with close(), which
// also lets WA_DeleteOnClose delete it. The form is held by reference and must live until then.
VendLsFmDialog::VendLsFmDialog(VendLsFm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kCloseBoxOnly) {
    setObjectName("VendLsFm");
    setWindowTitle(VendLsFm::kCaption);
    auto* layout = new QHBoxLayout(this);
    for (const char* caption : {"Print", "Quit"}) {
        m_buttons[caption] = makeButton(caption, this);
        layout->addWidget(m_buttons[caption]);
    }
    connect(m_buttons.at("Print"), &QPushButton::clicked, this, [this, &form, &toolkit] {
        toolkit.actions.run([&] { form.print(); });
        if (form.closed())
            close();
    });
    connect(m_buttons.at("Quit"), &QPushButton::clicked, this, [this, &form] {
        // quit only sets a flag, so it needs no action around it.
        form.quit();
        close();
    });
}

// ---- Registration --------------------------------------------------------------------------

namespace {

// What the registered procedures need, in one object. Each of them holds a shared pointer to it,
// so it lives as long as any is registered. The globals, the toolkit and the parent window are not
// owned and must outlive the procedures.
struct Wiring {
    shell::Globals& g;
    ui::Toolkit& toolkit;
    QWidget* parent;
    reports::ReportServices reports;
    // For the calls that take the services directly, such as VendEdit; pickVendor is the finished
    // picker handed to the other forms.
    VendorServices vendors;
    std::function<void(shell::Globals&)> pickVendor;
    std::function<void(shell::Globals&)> pickItem;
};

// Lets the user choose a stock order name. The record under the cursor is the answer, however the
// window was closed; without one the result is empty.
std::optional<std::string> browsePoNames(ui::Toolkit& toolkit, QWidget* parent, OpenTable& names) {
    ui::BrowseDialog browse(kPoNamesCaption, names, {{"stkordcd", "Name", {}}}, toolkit, parent);
    browse.exec();
    const std::optional<std::int64_t> chosen = browse.recnoUnderCursor();
    if (!chosen)
        return std::nullopt;
    // text() reads the record the table stands on, so the table is moved first; it stays there
    // afterwards.
    names.go(*chosen);
    return names.text(stkordcd);
}

// Starts the hooks of a selection form with the parts all of them share; the caller adds buttons,
// quit and closed. The key and the sales flag are written through a reference and a pointer, so
// they must live as long as the dialog. A null salesOnly leaves the check box out.
SelectionHooks keyHooks(std::string objectName, std::string caption,
                        std::vector<std::string> sources, reports::KeySelection& key,
                        bool* salesOnly) {
    SelectionHooks hooks;
    hooks.objectName = std::move(objectName);
    hooks.caption = std::move(caption);
    hooks.sources = std::move(sources);
    hooks.salesOnly = salesOnly != nullptr;
    hooks.readKey = [&key, salesOnly](int source, bool part, int position, int length,
                                      const std::string& from, const std::string& to, bool sales) {
        // Only button 1 means the description; any other id gives the item number. A form with a
        // third source has to replace this function, as "LowStock" does.
        key.source = source == 1 ? reports::KeySource::Description : reports::KeySource::ItemNumber;
        key.part = {part, position, length};
        key.from = from;
        key.to = to;
        if (salesOnly)
            *salesOnly = sales;
    };
    return hooks;
}

// Translates the form's answer into the dialog's. With every step listed and no default, a
// compiler can warn when a new step is left out here.
After afterSelection(SelectionStep step) {
    switch (step) {
    case SelectionStep::FocusLength:
        return After::FocusLength;
    case SelectionStep::FocusPosition:
        return After::FocusPosition;
    case SelectionStep::Close:
        return After::Close;
    case SelectionStep::Stay:
        break;
    }
    return After::Stay;
}

// The same for the receiving form, which can also send the focus to its kGet button.
After afterReceiving(ReceivingStep step) {
    switch (step) {
    case ReceivingStep::FocusLength:
        return After::FocusLength;
    case ReceivingStep::FocusPosition:
        return After::FocusPosition;
    case ReceivingStep::FocusGet:
        return After::FocusGet;
    case ReceivingStep::Close:
        return After::Close;
    case ReceivingStep::Stay:
        break;
    }
    return After::Stay;
}

} // namespace

// Makes a ready vendor picker that needs only the globals. The toolkit and the parent are captured
// as they are and must outlive the returned function.
std::function<void(shell::Globals&)> vendorPicker(shell::Globals&, ui::Toolkit& toolkit,
                                                  QWidget* parent) {
    // Shared, because VendPk and the search take the services by reference: the returned function,
    // and every copy of it, keeps them alive.
    auto services = std::make_shared<VendorServices>();
    // exec blocks until the window ends, so the controller's loop carries on only with the user's
    // answer in place.
    services->runSearch = [&toolkit, parent](VendorPk& search) {
        VendorPkDialog(search, toolkit, parent).exec();
    };
    services->runList = [&toolkit, parent](VndPkLst& list) {
        VndPkLstDialog(list, toolkit, parent).exec();
    };
    services->runEditor = [&toolkit, parent](VendorEditor& editor) {
        VendorEditorDialog(editor, toolkit, parent).exec();
    };
    services->runPickList = [&toolkit, parent](shell::PickList& list) {
        shell::PickListWindow::run(list, toolkit, parent);
    };
    return [services](shell::Globals& g) { VendPk(g, *services); };
}

// Registers the purchasing procedures by name and the openers for windows called by name. It only
// sets up functions; no table is touched and no window opened until one of them runs.
void registerPurchasing(shell::ProcedureRegistry& procedures, shell::Globals& g,
                        ui::Toolkit& toolkit, QWidget* parent,
                        std::function<report::ReportWriter*()> writer,
                        std::function<void()> saveMenuBar, std::function<void()> restoreMenuBar) {
    // The reports, services and pickers start empty and are filled in below, before any procedure
    // can run.
    auto w = std::make_shared<Wiring>(Wiring{g, toolkit, parent, {}, {}, {}, {}});
    w->reports.writer = std::move(writer);
    w->reports.saveMenuBar = std::move(saveMenuBar);
    w->reports.restoreMenuBar = std::move(restoreMenuBar);
    w->pickVendor = vendorPicker(g, toolkit, parent);
    w->vendors.runSearch = [&toolkit, parent](VendorPk& search) {
        VendorPkDialog(search, toolkit, parent).exec();
    };
    w->vendors.runList = [&toolkit, parent](VndPkLst& list) {
        VndPkLstDialog(list, toolkit, parent).exec();
    };
    w->vendors.runEditor = [&toolkit, parent](VendorEditor& editor) {
        VendorEditorDialog(editor, toolkit, parent).exec();
    };
    w->vendors.runPickList = [&toolkit, parent](shell::PickList& list) {
        shell::PickListWindow::run(list, toolkit, parent);
    };
    const items::InvtPkServices itemPicker = items::invtPkServices(g, toolkit, parent);
    // Captures the item services and not `w`: a function stored in Wiring that held `w` would keep
    // it alive for good.
    w->pickItem = [itemPicker](shell::Globals& g) { items::InvtPk(g, itemPicker); };
    const auto browse = [w](OpenTable& names) {
        return browsePoNames(w->toolkit, w->parent, names);
    };

    procedures.add("LowStockOrd", [w] {
        // Built anew for each run from the shared wiring, so one run leaves nothing behind for the
        // next.
        StockOrderServices services;
        services.pickVendor = w->pickVendor;
        services.pickItem = w->pickItem;
        services.reports = w->reports;
        services.runForm = [w](StkOrderForm& form) {
            PurchaseGridDialog(form, w->toolkit, w->parent).exec();
        };
        LowStockOrd(
            w->g,
            [w](LwStkOrdForm& form) {
                // The hooks refer to the form by reference. That holds because the dialog is run
                // to its end before this function returns the form to its caller.
                SelectionHooks hooks =
                    keyHooks("LwStkOrd", LwStkOrdForm::kCaption, {"Item Number", "Description"},
                             form.key(), &form.salesOnly);
                hooks.buttons = {
                    {LwStkOrdForm::kCreate, [&form] { return afterSelection(form.create()); }},
                    {LwStkOrdForm::kRevisit, [&form] { return afterSelection(form.revisit()); }}};
                hooks.quit = [&form] { return afterSelection(form.quit()); };
                hooks.closed = [&form] { return form.closed(); };
                SelectionDialog(hooks, w->toolkit, w->parent).exec();
            },
            services);
    });
    procedures.add("ReceiveStock", [w, browse] {
        ReceivingServices services;
        services.pickVendor = w->pickVendor;
        services.reports = w->reports;
        services.browseNames = browse;
        services.runForm = [w](ReceivingForm& form) {
            PurchaseGridDialog(form, w->toolkit, w->parent).exec();
        };
        ReceiveStock(
            w->g,
            [w](RcvStkForm& form) {
                SelectionHooks hooks =
                    keyHooks("RcvStk", RcvStkForm::kCaption, {"Item Number", "Description"},
                             form.key(), &form.salesOnly);
                // With typeBox set and pickVendor left empty, the dialog makes the 12 character
                // stock order name box.
                hooks.typeBox = [&form](const std::string& typed) { form.typePoName(typed); };
                hooks.boxText = [&form] { return form.poName(); };
                // Enter in the name box does the same as the kGet button.
                hooks.enterInBox = [&form] { return afterReceiving(form.getNamed()); };
                hooks.buttons = {
                    {RcvStkForm::kCreate,
                     [&form] { return afterReceiving(form.createFromItems()); }},
                    {RcvStkForm::kGet, [&form] { return afterReceiving(form.getNamed()); }},
                    {RcvStkForm::kList, [&form] { return afterReceiving(form.selectFromList()); }}};
                hooks.quit = [&form] { return afterReceiving(form.quit()); };
                hooks.closed = [&form] { return form.closed(); };
                SelectionDialog(hooks, w->toolkit, w->parent).exec();
            },
            services);
    });
    procedures.add("DelStkOrd", [w] { DelStkOrd(w->g); });
    procedures.add("Del1StkOrd", [w, browse] {
        Del1StkOrd(
            w->g, [w](Del1PO& form) { Del1PODialog(form, w->toolkit, w->parent).exec(); }, browse);
    });
    procedures.add("LowStock", [w] {
        LowStockForm form(w->g, w->pickVendor, w->reports);
        // Serves only to satisfy keyHooks; the readKey set below replaces the one that would write
        // it.
        reports::KeySelection key;
        SelectionHooks hooks =
            keyHooks("LowStock", LowStockForm::kCaption,
                     {"Item Number", "Description", "Vendor Part Number"}, key, nullptr);
        // This form keeps its selection in fields of its own and has three sources. The button id
        // is cast directly, so the captions above must stand in the order of LowStockSource.
        hooks.readKey = [&form](int source, bool part, int position, int length,
                                const std::string& from, const std::string& to, bool) {
            form.source = static_cast<LowStockSource>(source);
            form.part = {part, position, length};
            form.from = from;
            form.to = to;
        };
        hooks.typeBox = [&form](const std::string& typed) { form.typeVendor(typed); };
        hooks.boxText = [&form] { return form.vendor(); };
        hooks.pickVendor = [&form](char key) { form.pickVendor(key); };
        hooks.leaveBox = [&form] { form.leaveVendor(); };
        hooks.buttons = {{LowStockForm::kRun, [&form] {
                              // Any answer that does not ask for a focus becomes Close, which by
                              // itself moves nothing; whether the window ends is still up to
                              // closed().
                              const reports::FormStep step = form.run();
                              return step == reports::FormStep::FocusKeyLength ? After::FocusLength
                                     : step == reports::FormStep::FocusKeyPosition
                                         ? After::FocusPosition
                                         : After::Close;
                          }}};
        hooks.quit = [&form] {
            form.quit();
            return After::Close;
        };
        hooks.closed = [&form] { return form.closed(); };
        SelectionDialog(hooks, w->toolkit, w->parent).exec();
    });
    procedures.add("VendEdit", [w] { VendEdit(w->g, w->vendors); });
    procedures.add("VendLsRp", [w] {
        // On the heap, because show() returns at once and the procedure ends while the window is
        // still open.
        auto form = std::make_shared<VendLsFm>(w->g, w->reports);
        auto* dialog = new VendLsFmDialog(*form, w->toolkit, w->parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The modeless form's controller lives as long as its window: the connection holds it.
        QObject::connect(dialog, &QObject::destroyed, [form] {});
        dialog->show();
    });
    // Leaves selectedrn as the caller set it, unlike the opener below.
    procedures.add("VendPk", [w] { w->pickVendor(w->g); });
    // Opened by name, the picker starts with its search, as its callers ask for it.
    toolkit.windows.setOpener("VendPk", [w] {
        w->g.selectedrn = 2;
        w->pickVendor(w->g);
    });
    toolkit.windows.setOpener("Vendor", [w] {
        // Without a vendor table the editor would have nothing to stand on, so no window opens.
        if (!vendorTable(w->g))
            return;
        VendorEditor editor(w->g, w->vendors);
        VendorEditorDialog(editor, w->toolkit, w->parent).exec();
    });
    toolkit.windows.setOpener("VendData", [w] {
        // The form writes into the current item record, so the item table must be open and not at
        // its end; otherwise the call does nothing.
        OpenTable* invt = w->g.workAreas().find(d::Invt::kTable);
        if (!invt || invt->eof())
            return;
        VendData form(*invt);
        VendDataDialog(form, w->toolkit, w->parent).exec();
    });
}

} // namespace zentu::purchasing
