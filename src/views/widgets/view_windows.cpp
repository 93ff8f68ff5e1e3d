/*
 * Builds the Qt windows that find, list and show orders, their lines and their versions, while
 * controllers make the decisions. A typical handler passes the widget's text or record number to
 * its controller inside toolkit.actions.run, copies the result back into the widgets, and ends the
 * dialog when the answer is Close. OrdVuFrmWindow serves three kinds of view, told apart by a
 * ViewSource, and its refresh repaints everything from the controller's current header. The
 * functions near the end wrap the windows in callbacks and window openers; these hold the toolkit
 * and globals by reference, so both must outlive them.
 */
#include "views/widgets/view_windows.h"

#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "platform/dates.h"
#include "shell/globals.h"
#include "shell/pick_list.h"
#include "shell/widgets/pick_list_window.h"
#include "ui/form_keys.h"
#include "ui/main_window.h"
#include "ui/table_model.h"
#include "ui/toolkit.h"
#include "ui/window_registry.h"
#include "views/goto_held.h"
#include "views/line_views.h"
#include "data/availability.h"
#include "engine/work_areas.h"
#include "shell/procedure_registry.h"
#include "views/ord_his.h"
#include "views/ord_vu_frm.h"
#include "views/ord_vu_pvt.h"
#include "views/order_finding.h"
#include "views/order_pick_lists.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentu::views {

namespace {

namespace Ord = data::Order;
namespace Ln = data::OrdItem;

// The height the Order View Form's pages keep under its header: a screen of lines.
constexpr int kPagesHeight = 220;

// CustomizeWindowHint switches off the platform's default title bar buttons, so just the title and
// the close button named here are asked for.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QString qs(std::string_view text) {
    return QString::fromStdString(std::string(text));
}

// The keypad flag is deliberately not among those tested: Qt sets it for the Enter key of the
// number pad, which must still count as plain.
bool plain(const QKeyEvent* key) {
    return !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

bool isEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The caption doubles as the object name, by which GotoHeldWindow::button finds its buttons.
// Auto-default is off because Qt otherwise lets Enter in a text box press a dialog button, next to
// the Enter handling of the event filters here.
QPushButton* addButton(QBoxLayout* row, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(caption);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// A field of the current record as the windows show it: texts trimmed on the right, numbers
// with their decimals, dates as MM/DD/YYYY, switches as Y or N.
QString shownValue(const engine::OpenTable& table, const std::string& field) {
    // Off either end of the table there is no record to read, so the box goes blank instead of
    // showing a field of nothing.
    if (table.eof() || table.bof()) {
        return {};
    }
    const engine::FieldDef& def = table.field(field);
    const engine::Value value = table.value(field);
    switch (def.type) {
    case engine::FieldType::Numeric:
    case engine::FieldType::Currency:
        // Currency has two decimals whatever the field definition says; other numerics use the
        // definition's count. A currency of 12.5 shows as 12.50, a numeric with three decimals as
        // 12.500.
        return QString::number(value.number(), 'f',
                               def.type == engine::FieldType::Currency ? 2 : def.decimals);
    case engine::FieldType::Integer:
        return QString::number(value.integer());
    case engine::FieldType::Date:
        return value.date().isEmpty() ? QString() : qs(platform::formatDate(value.date()));
    case engine::FieldType::Logical:
        return value.logical() ? "Y" : "N";
    // Field types without a case of their own are shown as text. Blanks on the left are kept.
    default:
        return qs(engine::trimRight(value.text()));
    }
}

} // namespace

// The Qt parent owns the box; the list here just ties it to a field for refresh(). The field name
// becomes the object name, which the lookups by name in the windows below rely on. A field may be
// added twice, as the order view does with confirmer: both boxes are refreshed, while a lookup by
// name gives one.
QLineEdit* ShownFields::add(QWidget* parent, const std::string& field) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(qs(field));
    box->setReadOnly(true);
    m_boxes.emplace_back(box, field);
    return box;
}

// Reads the table's current record, so the caller positions the table first. The boxes must still
// exist, which holds as long as the window that owns both is alive.
void ShownFields::refresh(const engine::OpenTable& table) const {
    for (const auto& [box, field] : m_boxes) {
        box->setText(shownValue(table, field));
    }
}

// ---- GetOrder and GetOrdNo ----

OrderNumberWindow::OrderNumberWindow(OrderNumberDialog& dialog, ui::Toolkit& toolkit,
                                     QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_dialog(dialog), m_toolkit(toolkit),
      m_box(new QLineEdit(this)) {
    setWindowTitle(qs(dialog.title()));
    setModal(true);
    m_box->setObjectName("ordernum");
    m_box->setText(qs(dialog.text()));
    // Lets eventFilter turn Enter in the box into the action button; with auto-default off the
    // buttons do not answer it themselves.
    m_box->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel("Order #", this));
    entry->addWidget(m_box);
    layout->addLayout(entry);
    auto* buttons = new QHBoxLayout;
    m_action = addButton(buttons, qs(dialog.actionCaption()), this);
    m_quit = addButton(buttons, "Quit", this);
    layout->addLayout(buttons);
    auto* last = new QHBoxLayout;
    m_last = addButton(last, qs(OrderNumberDialog::kLastOrderCaption), this);
    layout->addLayout(last);
    connect(m_action, &QPushButton::clicked, this, [this] { act(false); });
    connect(m_last, &QPushButton::clicked, this, [this] { act(true); });
    connect(m_quit, &QPushButton::clicked, this, [this] { reject(); });
}

// The typed text goes into the dialog before the call and the dialog's text comes back afterwards,
// so a number it has changed or filled in is what the user sees. The window ends only on Close;
// after Stay the user can correct the entry.
void OrderNumberWindow::act(bool lastOrder) {
    After after = After::Stay;
    m_toolkit.actions.run([&] {
        m_dialog.setText(m_box->text().toStdString());
        after = lastOrder ? m_dialog.lastOrder() : m_dialog.act();
    });
    m_box->setText(qs(m_dialog.text()));
    if (after == After::Close) {
        done(QDialog::Accepted);
    }
}

// Quit lands here, and so do Esc and the title bar's close button in a Qt dialog, so the
// controller hears of a quit on those ways out too. It is told before the dialog ends.
void OrderNumberWindow::reject() {
    m_toolkit.actions.run([this] { m_dialog.quit(); });
    done(QDialog::Rejected);
}

bool OrderNumberWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnterKey(key) && plain(key)) {
            act(false);
            // Consumed, so that the box and the dialog do not handle the same Enter again.
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- GetCusOr ----

CustomerOrdersWindow::CustomerOrdersWindow(GetCusOrController& list, ui::Toolkit& toolkit,
                                           QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_list(list), m_toolkit(toolkit),
      m_grid(new QTableView(this)) {
    setWindowTitle("Select an Order");
    setModal(true);
    resize(900, 400);
    auto* customer = new QLineEdit(qs(list.customerNumber()), this);
    customer->setObjectName("acctnum");
    customer->setReadOnly(true);

    std::vector<ui::TableColumn> columns;
    for (const auto& column : GetCusOrController::columns()) {
        columns.push_back({column.field, column.heading});
    }
    // The model reads the rows straight from the list's table under its key, so the list must
    // outlive this window. The columns are handed over and are empty afterwards.
    m_model = std::make_unique<ui::TableModel>(list.orders(), list.listKey(), std::move(columns));
    m_grid->setObjectName("grid");
    ui::setTableModel(*m_grid, *m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // The arrows move in the list; Tab leaves it for the buttons below.
    m_grid->setTabKeyNavigation(false);
    m_grid->installEventFilter(this);
    // Must come after setTableModel: giving a Qt view a model also gives it a new selection model,
    // and a connection made earlier would hang on the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The current row can be invalid, for instance while the model resets. The list
                // then keeps the order it had, and select() later takes that one without asking
                // the grid.
                if (current.isValid()) {
                    m_toolkit.actions.run(
                        [&] { m_list.setCurrentOrder(m_model->recnoAt(current.row())); });
                }
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { select(); });

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Customer Number", this));
    top->addWidget(customer);
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    auto* selectButton = addButton(buttons, "Select Order", this);
    auto* quit = addButton(buttons, "Quit w/o Selecting", this);
    m_print = addButton(buttons, "Print Report", this);
    // The button is created in either case, and shown only if the list can print its report at
    // this moment.
    m_print->setVisible(list.canPrintReport());
    layout->addLayout(buttons);
    connect(selectButton, &QPushButton::clicked, this, [this] { select(); });
    connect(quit, &QPushButton::clicked, this, [this] { escape(); });
    connect(m_print, &QPushButton::clicked, this, [this] {
        // The dialog ends first, so the report does not run behind a modal window that is still
        // up. Its result is Rejected because no order was selected.
        done(QDialog::Rejected);
        m_toolkit.actions.run([this] { m_list.printReport(); });
    });
}

// Defined here because deleting the model through its unique_ptr needs the complete type, which
// this file includes.
CustomerOrdersWindow::~CustomerOrdersWindow() = default;

// Takes no row: currentRowChanged has already told the list which order is current. The window is
// gone before selectOrder runs, so whatever that opens does not sit on top of this list.
void CustomerOrdersWindow::select() {
    done(QDialog::Accepted);
    m_toolkit.actions.run([this] { m_list.selectOrder(); });
}

void CustomerOrdersWindow::escape() {
    m_list.quit();
    done(QDialog::Rejected);
}

bool CustomerOrdersWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Esc get their meaning here only while the current cell is in the first column.
    // From another column they go on to the base dialog's handling.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        m_grid->currentIndex().column() == 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (plain(key) && isEnterKey(key)) {
            select();
            return true;
        }
        // Esc in the list goes through escape(), which tells the list that nothing was chosen, as
        // the quit button does.
        if (plain(key) && key->key() == Qt::Key_Escape) {
            escape();
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- OrdPkLst ----

OrdPkLstWindow::OrdPkLstWindow(OrdPkLstController& list, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_list(list), m_toolkit(toolkit),
      m_grid(new QTableView(this)) {
    setWindowTitle(qs(OrdPkLstController::kTitle));
    setModal(true);
    resize(960, 420);
    std::vector<ui::TableColumn> columns;
    for (const auto& column : OrdPkLstController::columns()) {
        columns.push_back({column.field, column.heading});
    }
    m_model = std::make_unique<ui::TableModel>(list.orders(), std::move(columns));
    m_grid->setObjectName("grid");
    ui::setTableModel(*m_grid, *m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // The list receives the column as well as the record, since the answer to a click may depend
    // on where in the row it fell. The column number is the position in
    // OrdPkLstController::columns(), so the grid must keep that order.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        After after = After::Stay;
        m_toolkit.actions.run([&] {
            after = m_list.click(m_model->recnoAt(index.row()),
                                 static_cast<std::size_t>(index.column()));
        });
        if (after == After::Close) {
            // Marked before the dialog ends, so a reject() that still reaches the window
            // afterwards does not report a quit on top of the choice.
            m_chosen = true;
            done(QDialog::Accepted);
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qs(OrdPkLstController::kLabel), this));
    layout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* quit = addButton(buttons, "Quit", this);
    layout->addLayout(buttons);
    connect(quit, &QPushButton::clicked, this, [this] { reject(); });
}

OrdPkLstWindow::~OrdPkLstWindow() = default;

// Closing without a choice tells the list, so it can tell a quit from a chosen order.
void OrdPkLstWindow::reject() {
    if (!m_chosen) {
        m_toolkit.actions.run([this] { m_list.quit(); });
    }
    done(QDialog::Rejected);
}

// ---- OrdNumPk ----

OrdNumPkWindow::OrdNumPkWindow(OrdNumPkController& picker, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_picker(picker), m_toolkit(toolkit),
      m_box(new QLineEdit(this)) {
    setWindowTitle(qs(OrdNumPkController::kTitle));
    setModal(true);
    m_box->setObjectName("ordernum");
    // An order number is limited to seven characters at the keyboard; a longer one cannot be typed
    // or pasted whole.
    m_box->setMaxLength(7);
    m_box->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel("Order Number:", this));
    entry->addWidget(m_box);
    layout->addLayout(entry);
    auto* buttons = new QHBoxLayout;
    auto* get = addButton(buttons, "Get The Order", this);
    auto* quit = addButton(buttons, "Quit", this);
    layout->addLayout(buttons);
    connect(get, &QPushButton::clicked, this, [this] { getTheOrder(); });
    connect(quit, &QPushButton::clicked, this, [this] { reject(); });
}

// Works like OrderNumberWindow::act, except that a number not accepted stays in the box fully
// selected, so the next key typed replaces it.
void OrdNumPkWindow::getTheOrder() {
    After after = After::Stay;
    m_toolkit.actions.run([&] {
        m_picker.setText(m_box->text().toStdString());
        after = m_picker.getTheOrder();
    });
    m_box->setText(qs(m_picker.text()));
    if (after == After::Close) {
        done(QDialog::Accepted);
    } else {
        m_box->selectAll();
    }
}

bool OrdNumPkWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && event->type() == QEvent::FocusIn) {
        // Queued to run once the current event is over: when a click brings the focus, the mouse
        // press that follows would place the cursor and undo a selection made at once. The event
        // itself goes on to the box, which needs it to take the focus.
        QMetaObject::invokeMethod(m_box, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnterKey(key) && plain(key)) {
            getTheOrder();
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- OrdVuFrm ----

OrdVuFrmWindow::OrdVuFrmWindow(shell::Globals& g, const OrderViewServices& services,
                               ui::Toolkit& toolkit, QWidget* parent)
    : OrdVuFrmWindow(g, services, ViewSource::orderView(), toolkit, parent) {}

// The controller is created first, then the buttons, the header and the pages, and the first
// refresh comes last. The window keeps its own copy of the source, which the header and the detail
// pages ask for their optional fields.
OrdVuFrmWindow::OrdVuFrmWindow(shell::Globals& g, const OrderViewServices& services,
                               const ViewSource& source, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_g(g), m_toolkit(toolkit),
      m_controller(std::make_unique<OrdVuFrmController>(g, services, source)),
      m_source(std::make_unique<ViewSource>(source)) {
    using Twin = ViewSource::Twin;
    setObjectName(qs(source.twin == Twin::OrderView          ? kOrdVuFrm
                     : source.twin == Twin::FromAvailability ? kOrdVuPvt
                                                             : kOrdHisVu));
    setWindowTitle(qs(source.caption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    // The order of these captions is relied on in three places: the two connections by index
    // below, the array of actions that starts at the third button, and the visibility array in
    // refresh(). "NEXT" and "Next" are two different buttons, told apart by case alone.
    for (const char* caption : {"PRIOR", "NEXT", "Print", "Copy", "eMail", "Make Active",
                                "Unpost Order", "Reset Status", "Previous", "Next"}) {
        m_buttons.push_back(addButton(buttons, caption, this));
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_controller->prior(); });
        refresh();
    });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_controller->next(); });
        refresh();
    });
    // An action that closes the view hides it at its own step; the dialog ends when it returns.
    m_controller->setHide([this] { hide(); });
    // Listed in the order of the captions from "Print" on, so entry n belongs to button n + 2:
    // makeActive is entry 3 and "Make Active" is button 5.
    const std::function<After(OrdVuFrmController&)>* actions[] = {
        &services.print,  &services.copy,        &services.email,          &services.makeActive,
        &services.unpost, &services.resetStatus, &services.previousVersion, &services.nextVersion};
    for (std::size_t n = 0; n < 8; ++n) {
        // Copied out of the services, because the handler lives as long as the window while the
        // reference passed in is promised only for the constructor.
        const auto action = *actions[n];
        connect(m_buttons[n + 2], &QPushButton::clicked, this, [this, action] {
            After after = After::Stay;
            m_toolkit.actions.run([&] { after = action(*m_controller); });
            // An action may have hidden the window through the callback without an answer of Close
            // arriving here. Testing both keeps such a view from lingering as an invisible dialog.
            if (after == After::Close || isHidden()) {
                done(QDialog::Rejected);
                return;
            }
            refresh();
        });
    }
    layout->addWidget(headerBlock());
    // The pages take the room the header leaves, so that the form fits the smallest main
    // window with its line grid whole; a page taller than that scrolls on its tab.
    m_pages = new QTabWidget(this);
    // Ignored makes the layout disregard how tall the pages would like to be; the minimum height
    // below is then the floor, and the stretch hands them whatever room is left.
    m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_pages->setMinimumHeight(kPagesHeight);
    const auto scrolled = [](QWidget* page) {
        // Created without a parent: the scroll area takes over the page, and the tab widget takes
        // over the scroll area when the tab is added.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(page);
        return scroll;
    };
    // Not wrapped in a scroll area, since the grid scrolls by itself and a second scroll bar
    // around it would compete.
    m_pages->addTab(lineItemsPage(), "Line Items");
    m_pages->addTab(scrolled(financialPage()), "Financial Data");
    m_pages->addTab(scrolled(details1Page()), "Order Details 1");
    m_pages->addTab(scrolled(details2Page()), "Order Details 2");
    m_pages->addTab(scrolled(switchesPage()), "Switch Settings");
    layout->addWidget(m_pages, 1);
    // Must stay last, because it fills the card boxes, the receivables boxes and the line model
    // that the page functions create.
    refresh();
}

OrdVuFrmWindow::~OrdVuFrmWindow() = default;

// Four grid columns: billing address, shipping address, captions and their values. The addresses
// start at row 1, below the order number, so the ten billing fields fill rows 1 to 10 and the nine
// shipping fields rows 1 to 9. The captioned values start at row 0.
QWidget* OrdVuFrmWindow::headerBlock() {
    auto* block = new QWidget(this);
    auto* grid = new QGridLayout(block);
    m_number = m_shown.add(block, std::string(Ord::ordernumbr));
    // Kept in a member because refresh() paints its background in a colour the controller picks
    // for the order.
    m_number->setEnabled(false);
    grid->addWidget(new QLabel("Order #", block), 0, 0);
    grid->addWidget(m_number, 0, 1);
    const std::vector<std::string_view> bill = {
        Ord::billco,   Ord::billfn,    Ord::billln,  Ord::billaddr1, Ord::billaddr2,
        Ord::billcity, Ord::billstate, Ord::billzip, Ord::billphone, Ord::billphone2};
    const std::vector<std::string_view> ship = {Ord::shipco,    Ord::shipfn,    Ord::shipln,
                                                Ord::shipaddr1, Ord::shipaddr2, Ord::shipcity,
                                                Ord::shipstate, Ord::shipzip,   Ord::shipphone};
    for (std::size_t n = 0; n < bill.size(); ++n) {
        grid->addWidget(m_shown.add(block, std::string(bill[n])), static_cast<int>(n) + 1, 0);
    }
    for (std::size_t n = 0; n < ship.size(); ++n) {
        grid->addWidget(m_shown.add(block, std::string(ship[n])), static_cast<int>(n) + 1, 1);
    }
    const std::pair<const char*, std::string_view> right[] = {
        {"Customer PO", Ord::ponumbr}, {"Status", Ord::status},
        {"Order", Ord::orderdt},       {"To Ship", Ord::toshipdt},
        {"In Store:", Ord::instoredt}, {"Invoice", Ord::invoicedt},
        {"Pick", Ord::pickdt},         {"Shipped", Ord::shippeddt},
        {"Clear", Ord::cleardt},       {"Customer #", Ord::custnumbr},
        {"Ship To #", Ord::shiptonum}, {"Confirmed By:", Ord::confirmer}};
    int row = 0;
    for (const auto& [caption, field] : right) {
        grid->addWidget(new QLabel(caption, block), row, 2);
        grid->addWidget(m_shown.add(block, std::string(field)), row, 3);
        ++row;
    }
    // The twelve captions above have used rows 0 to 11, so the version goes into row 12. It can be
    // edited, unlike its neighbours, and is there just for sources that ask for it.
    if (m_source->versionField) {
        grid->addWidget(new QLabel("Version # ", block), row, 2);
        grid->addWidget(editable(block, std::string(Ord::ordversion)), row, 3);
    }
    return block;
}

QWidget* OrdVuFrmWindow::lineItemsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("To see item details: right click on its Item #.", page));
    // The lines are read as the grid shows them: a large order's view opens at its first screen.
    auto& lines = m_controller->lineTable();
    m_lines = std::make_unique<ui::TableModel>(
        lines, std::vector<ui::TableColumn>{{std::string(Ln::linenumbr), "Ln#"},
                                            {std::string(Ln::partnumbr), "Item #"},
                                            {std::string(Ln::partdesc), "Description"},
                                            {std::string(Ln::orderqnty), "Ordered"},
                                            {std::string(Ln::timeqty), "Tm Qty"},
                                            {std::string(Ln::timeunit), "Tm Unit"},
                                            {std::string(Ln::price1), "Unit Price"},
                                            {std::string(Ln::priceext), "Line Total"},
                                            {std::string(Ln::discount), "Discount"}});
    // Coloured by subrent.
    m_lines->setRowBackground([](const engine::OpenTable& line) -> std::optional<QColor> {
        // Computed from the line each time a row is painted, so the colour follows the record and
        // nothing needs updating when the lines change.
        const Rgb colour =
            OrdVuFrmController::lineColour(line.number(Ln::subcount), line.text(Ln::subvendnum));
        return QColor(colour.red, colour.green, colour.blue);
    });
    m_grid = new QTableView(page);
    m_grid->setObjectName("LnItmGrid");
    ui::setTableModel(*m_grid, *m_lines);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    // Makes Qt report a right click as a signal instead of showing a menu. The position it carries
    // is in the grid's viewport, which is what indexAt expects.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_grid->indexAt(at);
        // A click below the last line hits no row, and there is no record to ask for.
        if (!index.isValid()) {
            return;
        }
        const std::int64_t recno = m_lines->recnoAt(index.row());
        m_toolkit.actions.run([&] {
            // The numbers are positions in the column list above: 0 is the line number, 1 the item
            // number. A right click elsewhere in the row does nothing, and moving those columns
            // means changing these tests and the one in eventFilter.
            if (index.column() == 0) {
                m_controller->lineNumberClicked(recno);
            } else if (index.column() == 1) {
                m_controller->itemNumberClicked(recno);
            }
        });
    });
    layout->addWidget(m_grid);
    return page;
}

QWidget* OrdVuFrmWindow::financialPage() {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    auto* form = new QFormLayout;
    auto* amounts = new QFormLayout;
    columns->addLayout(form);
    columns->addLayout(amounts);
    // The lambda holds the form pointer by reference, not its value. Reassigning that pointer in
    // the loop below therefore sends the later rows to the second column without a second lambda.
    auto shown = [&](const char* caption, std::string_view field) {
        QLineEdit* box = m_shown.add(page, std::string(field));
        form->addRow(caption, box);
        return box;
    };
    shown("Terms", Ord::terms);
    shown("Ship Via", Ord::shipvia);
    shown("Pay By", Ord::typepay);
    shown("Brand", Ord::ccbrand);
    const char* cardCaptions[] = {"Card Number", "Name on Card", "Expires"};
    // Not tied to fields through m_shown: refresh() fills these from the controller, which decides
    // what of the card is shown. They carry their captions as object names.
    for (int n = 0; n < 3; ++n) {
        m_card[n] = new QLineEdit(page);
        m_card[n]->setObjectName(cardCaptions[n]);
        m_card[n]->setEnabled(false);
        form->addRow(cardCaptions[n], m_card[n]);
    }
    const std::pair<const char*, std::string_view> money[] = {
        {"Approved", Ord::approved},        {"Authorized", Ord::authorized},
        {"Item Total", Ord::itemtotal},     {"Shipping", Ord::freight},
        {"Tax", Ord::misc_chrg1},           {"Order Total", Ord::ordtot},
        {"Prior Payment", Ord::priorpmt},   {"Payment", Ord::payment},
        {"Balance", Ord::balance},          {"Change", Ord::change},
        {"Damage Waiver", Ord::waiverchrg}, {"Damage Waiver %", Ord::waiveprcnt},
        {"Discount", Ord::orderdscnt},      {"Discount %", Ord::prcntdscnt},
        {"Price Factor", Ord::pricefactr}};
    for (const auto& [caption, field] : money) {
        // Approved and Authorized stay in the left column; from Item Total on, the rows go to the
        // right one, and so do the charge and receivables rows after the loop.
        if (field == Ord::itemtotal) {
            form = amounts;
        }
        shown(caption, field);
    }
    // The caption of this row is itself a field of the order, so a box with the name stands where
    // a label would, next to the box with the value.
    QLineEdit* chargeName = m_shown.add(page, std::string(Ord::chrg2name));
    QLineEdit* charge = m_shown.add(page, std::string(Ord::misc_chrg2));
    charge->setToolTip("This amount is automatically calculated.");
    form->addRow(chargeName, charge);
    const char* arCaptions[] = {"Balance from A/R", "Last Updated"};
    // The labels are kept along with the boxes because refresh() hides both when there are no
    // receivables; hiding the boxes alone would leave bare captions.
    for (int n = 0; n < 2; ++n) {
        m_arLabels[n] = new QLabel(arCaptions[n], page);
        m_arBoxes[n] = new QLineEdit(page);
        m_arBoxes[n]->setObjectName(arCaptions[n]);
        m_arBoxes[n]->setReadOnly(true);
        form->addRow(m_arLabels[n], m_arBoxes[n]);
    }
    return page;
}

QWidget* OrdVuFrmWindow::details1Page() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    auto* messages = new QLabel("View Mesages", page);
    layout->addWidget(messages, 0, 0, 1, 2);
    layout->addWidget(new QLabel("For Our Eyes", page), 1, 0);
    layout->addWidget(new QLabel("For Their Eyes", page), 1, 1);
    const std::pair<const char*, std::string_view> memos[] = {
        {"About Customer", Ord::billintmem}, {"To Customer", Ord::billextmem},
        {"About Ship To", Ord::shipintmem},  {"About Shipping", Ord::shipextmem},
        {"About Order", Ord::intmemo},       {"To Go On Order", Ord::extmemo}};
    int n = 0;
    for (const auto& [caption, field] : memos) {
        auto* button = new QPushButton(caption, page);
        button->setObjectName(caption);
        // The handler outlives this loop, so it captures its own copies of the field and the title
        // rather than the loop's names.
        const std::string memo(field);
        const QString title(caption);
        connect(button, &QPushButton::clicked, this, [this, memo, title] {
            m_toolkit.actions.run([&] { m_controller->showMemo(memo, title.toStdString()); });
        });
        // Two buttons to a row from row 2 on, left for our eyes and right for theirs: "About
        // Shipping" is number 3 and lands in row 3, column 1.
        layout->addWidget(button, 2 + n / 2, n % 2);
        ++n;
    }
    layout->addWidget(new QLabel("Reason", page), 5, 0);
    layout->addWidget(new QLabel("On Hold", page), 5, 1);
    layout->addWidget(new QLabel("By", page), 5, 2);
    // Holds count from 1 as the field names do, which puts them in rows 6 to 11, just under the
    // headings in row 5. The names are put together here: hold 2 reads whyhold2, orderhold2 and
    // statsetby2.
    for (int hold = 1; hold <= 6; ++hold) {
        QLineEdit* why = m_shown.add(page, "whyhold" + std::to_string(hold));
        why->setEnabled(false);
        auto* held = new QCheckBox(page);
        held->setEnabled(false);
        // Check boxes do not go through ShownFields, which handles text boxes. This list pairs
        // them with their fields for refresh().
        m_switches.emplace_back(held, "orderhold" + std::to_string(hold));
        QLineEdit* by = m_shown.add(page, "statsetby" + std::to_string(hold));
        by->setEnabled(false);
        layout->addWidget(why, 5 + hold, 0);
        layout->addWidget(held, 5 + hold, 1);
        layout->addWidget(by, 5 + hold, 2);
    }
    const std::pair<const char*, std::pair<std::string_view, std::string_view>> history[] = {
        {"First", {Ord::origplacer, Ord::origentry}}, {"Last", {Ord::placer1, Ord::lastentry1}}};
    layout->addWidget(new QLabel("Placement History", page), 12, 0);
    int row = 13;
    for (const auto& [caption, fields] : history) {
        layout->addWidget(new QLabel(caption, page), row, 0);
        layout->addWidget(m_shown.add(page, std::string(fields.first)), row, 1);
        layout->addWidget(m_shown.add(page, std::string(fields.second)), row, 2);
        ++row;
    }
    layout->addWidget(new QLabel("Event starts:", page), row, 0);
    layout->addWidget(m_shown.add(page, std::string(Ord::eventst)), row, 1);
    // The row moves on inside this call, and the box in the next statement uses the new value.
    // With two history rows from 13 on, the start is in row 15, the end in 16 and the follow-up
    // date, if there is one, in 17.
    layout->addWidget(new QLabel("Event ends:", page), ++row, 0);
    layout->addWidget(m_shown.add(page, std::string(Ord::eventen)), row, 1);
    if (m_source->followUp) {
        layout->addWidget(new QLabel("Follow-up Date", page), ++row, 0);
        layout->addWidget(editable(page, std::string(Ord::followupdt)), row, 1);
    }
    return page;
}

QWidget* OrdVuFrmWindow::details2Page() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const std::pair<const char*, std::string_view> shown[] = {{"Honoree", Ord::honoree},
                                                              {"Age", Ord::age},
                                                              {"Area", Ord::area},
                                                              {"Map Page", Ord::mappage},
                                                              {"Ad/Source", Ord::source}};
    for (const auto& [caption, field] : shown) {
        form->addRow(caption, m_shown.add(page, std::string(field)));
    }
    if (m_source->eventTypeList) {
        // Registered as editable so that refresh() fills it, but read-only to the keyboard: clicks
        // and letter keys open the pick list through eventFilter. editFinished has no branch for
        // this field, so leaving the box writes nothing.
        QLineEdit* eventType = editable(page, std::string(Ord::eventtype));
        eventType->setReadOnly(true);
        eventType->installEventFilter(this);
        form->addRow("Event Type", eventType);
    } else {
        // The same object name without the event filter, so clicking or typing here opens no list.
        form->addRow("Event Type ", m_shown.add(page, std::string(Ord::eventtype)));
    }
    auto* confirmed = new QCheckBox("Confirmed", page);
    confirmed->setEnabled(false);
    confirmed->setToolTip("This switch allows the program to override its normal check for an "
                          "order being out over a month.");
    m_switches.emplace_back(confirmed, std::string(Ord::confirmed));
    form->addRow(confirmed);
    form->addRow("Confirmed by", m_shown.add(page, std::string(Ord::confirmer)));
    form->addRow("Ordered by", m_shown.add(page, std::string(Ord::orderedby)));
    form->addRow("Billing Email Address", editable(page, std::string(Ord::billemail)));
    form->addRow("Delivery Email Address", editable(page, std::string(Ord::shipemail)));
    QLineEdit* initials = editable(page, std::string(Ord::salesman));
    initials->setMaxLength(3);
    // The filter tells the controller when this box gets the focus; the other half, leaving it,
    // arrives through editFinished.
    initials->installEventFilter(this);
    form->addRow("Sales Person's Initials", initials);
    if (m_source->storeCode) {
        form->addRow("Store Code", m_shown.add(page, std::string(Ord::storecd)));
    }
    return page;
}

QWidget* OrdVuFrmWindow::switchesPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const std::pair<const char*, std::string_view> checks[] = {
        {"Show one total for all discounts.  Extensions show full price.", Ord::dscnttotal},
        {"Include subrented items when calculating discounts.", Ord::dscntsubs},
        {"Include subrented items in damage waiver calculations.", Ord::waiversubs},
        {"Tax Rental Items.", Ord::taxrentals},
        {"Tax delivery charges.", Ord::taxdeliver},
        {"Tax damage waiver charges.", Ord::taxwaiver},
        {"Internal Transfer", Ord::transfer},
        {"Tax Discounts.", Ord::taxondscnt},
        {"Use Tax Category & Rate for Customer", Ord::taxcats}};
    for (const auto& [caption, field] : checks) {
        auto* box = new QCheckBox(caption, page);
        // Display only: disabled boxes take no clicks, and refresh() sets the ticks from the
        // order.
        box->setEnabled(false);
        m_switches.emplace_back(box, std::string(field));
        form->addRow(box);
    }
    const std::pair<const char*, std::string_view> amounts[] = {
        {"Waiver Discount", Ord::dwdscnt},     {"Tax Discount", Ord::taxdscnt},
        {"Delivery Discount", Ord::shipdscnt}, {"Chrg2 Discount", Ord::chrg2dscnt},
        {"Rent Discount", Ord::rentdscnt},     {"Sales Discount", Ord::saledscnt},
        {"Tax Category", Ord::taxcat},         {"Tax Rate", Ord::taxrate}};
    for (const auto& [caption, field] : amounts) {
        QLineEdit* box = m_shown.add(page, std::string(field));
        box->setEnabled(false);
        form->addRow(caption, box);
    }
    return page;
}

// Like ShownFields::add, but the box accepts typing and hands its text to editFinished when
// editing ends. The field name is captured by value, as the handler outlives the caller's string.
QLineEdit* OrdVuFrmWindow::editable(QWidget* parent, const std::string& field) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(qs(field));
    m_editable.emplace_back(box, field);
    connect(box, &QLineEdit::editingFinished, this, [this, field] { editFinished(field); });
    return box;
}

// Sends the text to the setter that belongs to the field, so a new editable field needs a branch
// here or its edits are dropped. Qt signals the end of editing on Enter as well as on leaving, so
// a setter may be called again with the same text.
void OrdVuFrmWindow::editFinished(const std::string& field) {
    QLineEdit* edited = box(field);
    const std::string text = edited->text().toStdString();
    m_toolkit.actions.run([&] {
        if (field == Ord::followupdt) {
            m_controller->setFollowUp(platform::parseDate(text));
        } else if (field == Ord::billemail) {
            m_controller->setBillEmail(text);
        } else if (field == Ord::shipemail) {
            m_controller->setShipEmail(text);
        } else if (field == Ord::salesman) {
            m_controller->salesmanLeft(text);
        } else if (field == Ord::ordversion) {
            m_controller->setVersionField(engine::numberValue(text));
        }
    });
}

// Compares the exact caption and gives null if no button has it. The first two buttons are in
// capitals, so "Next" finds the last button, not the second.
QPushButton* OrdVuFrmWindow::button(const QString& caption) const {
    for (QPushButton* b : m_buttons) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

// Searches the pages as well as the window itself. The result is null for a field the source
// leaves out, such as the version number of an ordinary view.
QLineEdit* OrdVuFrmWindow::box(const std::string& field) const {
    return findChild<QLineEdit*>(qs(field));
}

// Repaints the whole window from the controller's current header, and is called after a step to
// another order and after an action that stays. It runs as one guarded action, so a failure part
// way is handled in one place.
void OrdVuFrmWindow::refresh() {
    m_toolkit.actions.run([this] {
        const auto& order = m_controller->header();
        m_shown.refresh(order);
        // Overwrites what stands in the editable boxes. setText does not raise editingFinished, so
        // filling them does not write the values back to the order.
        for (const auto& [edit, field] : m_editable) {
            edit->setText(shownValue(order, field));
        }
        for (const auto& [check, field] : m_switches) {
            // The cast holds because the entries put into m_switches are check boxes. Without a
            // record the boxes are unticked instead of keeping the last order's state.
            static_cast<QCheckBox*>(check)->setChecked(!order.eof() && order.logical(field));
        }
        const Rgb number = m_controller->orderNumberColour();
        m_number->setStyleSheet(QString("background-color: rgb(%1,%2,%3)")
                                    .arg(number.red)
                                    .arg(number.green)
                                    .arg(number.blue));
        m_card[0]->setText(qs(m_controller->cardNumber()));
        m_card[1]->setText(qs(m_controller->cardName()));
        m_card[2]->setText(qs(m_controller->cardExpires()));
        const auto receivables = m_controller->receivables();
        for (int n = 0; n < 2; ++n) {
            // For an order without receivables the rows vanish, and the old amounts left in the
            // hidden boxes do not matter: they are set again before being shown.
            m_arLabels[n]->setVisible(receivables.has_value());
            m_arBoxes[n]->setVisible(receivables.has_value());
        }
        if (receivables) {
            m_arBoxes[0]->setText(QString::number(receivables->balance, 'f', 2));
            m_arBoxes[1]->setText(qs(platform::formatDate(receivables->lastUpdated)));
        }

        // The lines of the order shown, from the first.
        m_lines->showTop();

        const ViewButtons shown = m_controller->buttons();
        // One entry for each button, in the order of the captions in the constructor; the loop
        // pairs them by index and checks no names.
        const bool visible[] = {shown.prior,      shown.next,        shown.print,
                                shown.copy,       shown.email,       shown.makeActive,
                                shown.unpost,     shown.resetStatus, shown.previousVersion,
                                shown.nextVersion};
        for (std::size_t n = 0; n < m_buttons.size(); ++n) {
            m_buttons[n]->setVisible(visible[n]);
        }
    });
}

// The controller closes before the dialog ends, while the window and its boxes still exist.
void OrdVuFrmWindow::reject() {
    m_toolkit.actions.run([this] { m_controller->close(); });
    done(QDialog::Rejected);
}

bool OrdVuFrmWindow::eventFilter(QObject* watched, QEvent* event) {
    // Looked up on each event because events can arrive while the constructor is still building
    // pages: the grid has its filter before these boxes exist. A lookup then gives null, which
    // equals no watched object.
    QLineEdit* eventType = box(std::string(Ord::eventtype));
    QLineEdit* initials = box(std::string(Ord::salesman));
    if (watched == initials && event->type() == QEvent::FocusIn) {
        m_toolkit.actions.run([this] { m_controller->salesmanEntered(); });
    }
    if (watched == eventType) {
        bool opens = event->type() == QEvent::MouseButtonPress ||
                     event->type() == QEvent::MouseButtonDblClick;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The range from space to Z in Qt's key codes holds the digits, the letters and much
            // of the punctuation. Tab, Enter and the arrows lie above it, so the user can still
            // move past the box with the keyboard.
            opens = plain(key) && key->key() >= Qt::Key_Space && key->key() <= Qt::Key_Z;
        }
        if (opens) {
            m_toolkit.actions.run([this] { m_controller->pickEventType(); });
            // The picked type has to be read back from the order, since the read-only box does not
            // change by itself. The event is consumed, so it does not reach the box.
            refresh();
            return true;
        }
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex index = m_grid->currentIndex();
        // Enter means something only on the line number cell; in other cells it goes on to the
        // base dialog. The right click on the same cell calls a different method of the
        // controller.
        if (isEnterKey(key) && plain(key) && index.isValid() && index.column() == 0) {
            const std::int64_t recno = m_lines->recnoAt(index.row());
            m_toolkit.actions.run([&] { m_controller->lineNumberEnter(recno); });
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- ItmDtlVu and XItmVu ----

ItemDetailWindow::ItemDetailWindow(shell::Globals& g, const std::string& lineTable, bool noUpdate,
                                   ui::Toolkit& toolkit, QWidget* parent)
    : ItemDetailWindow(g, g.workAreas(), lineTable, noUpdate, toolkit, parent) {}

// The work areas are passed apart from the globals because the view from availability keeps its
// lines in a private set. They are held by reference and must outlive the window.
ItemDetailWindow::ItemDetailWindow(shell::Globals& g, engine::WorkAreas& areas,
                                   const std::string& lineTable, bool noUpdate,
                                   ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_g(g), m_areas(areas), m_lineTable(lineTable),
      m_noUpdate(noUpdate), m_toolkit(toolkit) {
    // Used for building the window only. The click handlers create a controller of their own from
    // the stored members, so nothing in the window points at this one after the constructor
    // returns.
    ItmDtlVuController detail(g, areas, lineTable, noUpdate);
    setWindowTitle(qs(ItmDtlVuController::kTitle));
    setModal(true);
    auto* form = new QFormLayout(this);
    const std::pair<const char*, std::string_view> rows[] = {
        {"Order #:", Ln::ordernumbr},
        {"Order Qty: ", Ln::orderqnty},
        {"Ship Qty: ", Ln::shipqnty},
        {"Serial Number/Id ", Ln::unitid},
        {"Item ", Ln::partnumbr},
        {"Item Price:", Ln::price2},
        {"Extension", Ln::priceext},
        {"Unit", Ln::applique},
        {"% Discount ", Ln::discount},
        {"Description", Ln::partdesc},
        {"Ledger code:", Ln::ledgercode},
        {"Weight:", Ln::weight},
        {"Taxable ", Ln::taxstatus},
        {"Desc. Locked", Ln::desclock},
        {"Abbrcat", Ln::abbrcat},
        {"Catcode", Ln::catcode},
        {"Pricecat", Ln::pricecat},
        {"Shortcat", Ln::shortcat},
        {"Salescat", Ln::salescat},
        {"MiscCat", Ln::misccat},
        {"Source:", Ln::source},
        {"Sub Count:", Ln::subcount},
        {"Vender", Ln::subvendnum},
        {"Employee", Ln::subemp},
        {"Clean-up:", Ln::cleanuphrs},
        {"Employee initials for local overbooking", Ln::ovbokemp}};
    // Kept out of m_shown because its text comes from the controller; the closing refresh would
    // replace it with the plain field.
    auto* lineNumber = new QLineEdit(qs(detail.lineNumberText()), this);
    lineNumber->setObjectName("linenumbr");
    lineNumber->setEnabled(false);
    form->addRow("Line #:", lineNumber);
    int row = 0;
    for (const auto& [caption, field] : rows) {
        QLineEdit* box = m_shown.add(this, std::string(field));
        // Rows 0 to 7, from the order number to the unit, are disabled; the discount in row 8 is
        // the first that can take the focus. Inserting a row near the top shifts this boundary.
        box->setEnabled(row >= 8); // the first rows never take the focus
        box->installEventFilter(this);
        form->addRow(caption, box);
        // The row is hidden through the form, so its caption goes with the box.
        if (field == Ln::ovbokemp) {
            form->setRowVisible(box, detail.showsOverbookingEmployee());
        }
        ++row;
    }
    // Memos take several lines and so do not fit ShownFields. Their text is read once here, empty
    // when there is no line in focus.
    auto memo = [&](const char* caption, std::string_view field, bool visible) {
        auto* box = new QPlainTextEdit(
            qs(detail.line().eof() ? std::string() : detail.line().text(field)), this);
        box->setObjectName(qs(field));
        box->setReadOnly(true);
        form->addRow(caption, box);
        form->setRowVisible(box, visible);
    };
    memo("X Memo: ", Ln::xitmtxt, true);
    memo("Pick List Memo", Ln::pickmsg, detail.showsPickListMemo());
    const std::pair<const char*, std::string_view> checks[] = {
        {"Kit", Ln::kit},
        {"Do NOT print on Invoice", Ln::notoninvc},
        {"No Deplete", Ln::nodeplete},
        {"Component", Ln::component},
        {"Set Price for this item to zero.", Ln::zeroprice}};
    for (const auto& [caption, field] : checks) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(qs(field));
        box->setChecked(!detail.line().eof() && detail.line().logical(field));
        // Other boxes let mouse clicks pass through, and none takes the focus, so they cannot be
        // changed yet are not greyed out as disabled ones would be.
        box->setAttribute(Qt::WA_TransparentForMouseEvents, field != Ln::nodeplete);
        box->setFocusPolicy(Qt::NoFocus);
        if (field == Ln::nodeplete) {
            connect(box, &QCheckBox::clicked, this, [this, box](bool checked) {
                // By the time clicked arrives Qt has already flipped the box. It is set back so
                // that it keeps showing the record, and the controller then decides what the click
                // means. setChecked does not raise clicked, so this does not loop.
                box->setChecked(!checked);
                m_toolkit.actions.run([this] {
                    ItmDtlVuController(m_g, m_areas, m_lineTable, m_noUpdate).noDepleteClicked();
                });
            });
        }
        form->addRow(box);
    }
    // Comes after the boxes are added, since it fills just those registered so far.
    m_shown.refresh(detail.line());
}

// Finds a box by its field name, whatever its type; null if there is none.
QWidget* ItemDetailWindow::control(const std::string& field) const {
    return findChild<QWidget*>(qs(field));
}

bool ItemDetailWindow::eventFilter(QObject* watched, QEvent* event) {
    // A press on the subrented count asks the controller for more. The event is passed on, so the
    // box still gets the click and its cursor.
    if (watched == control(std::string(Ln::subcount)) &&
        event->type() == QEvent::MouseButtonPress) {
        m_toolkit.actions.run([this] {
            ItmDtlVuController(m_g, m_areas, m_lineTable, m_noUpdate).subCountClicked();
        });
    }
    return ui::FormDialog::eventFilter(watched, event);
}

XItemWindow::XItemWindow(shell::Globals& g, const std::string& lineTable, ui::Toolkit& toolkit,
                         QWidget* parent)
    : XItemWindow(g, g.workAreas(), lineTable, toolkit, parent) {}

XItemWindow::XItemWindow(shell::Globals& g, engine::WorkAreas& areas, const std::string& lineTable,
                         ui::Toolkit&, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags) {
    XItmVuController xItem(g, areas, lineTable);
    setWindowTitle(qs(XItmVuController::kTitle));
    setModal(true);
    // The controller and this reference serve the constructor alone: the values are copied into
    // the widgets, and the window holds on to neither.
    const auto& line = xItem.line();
    auto* form = new QFormLayout(this);
    auto* text = new QPlainTextEdit(qs(line.eof() ? std::string() : line.text(Ln::xitmtxt)), this);
    text->setObjectName(qs(Ln::xitmtxt));
    text->setReadOnly(true);
    form->addRow(text);
    const std::pair<const char*, std::string_view> rows[] = {{"Quantity", Ln::orderqnty},
                                                             {"Weight", Ln::weight},
                                                             {"Price", Ln::price1},
                                                             {"Cost ", Ln::itemcost},
                                                             {"Ledger Code", Ln::ledgercode},
                                                             {"Taxable ", Ln::taxstatus},
                                                             {"Source ", Ln::source},
                                                             {"Sales Cat. ", Ln::salescat},
                                                             {"Quantity Subrented ", Ln::subcount}};
    for (const auto& [caption, field] : rows) {
        auto* box = new QLineEdit(this);
        box->setObjectName(qs(field));
        box->setReadOnly(true);
        // Source is shown in the controller's wording; the other rows show the field itself.
        box->setText(field == Ln::source ? qs(xItem.source())
                                         : shownValue(line, std::string(field)));
        box->installEventFilter(this);
        form->addRow(caption, box);
    }
}

bool XItemWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The object name is the field name, so the controller can say for which fields Enter
        // closes the window. The memo at the top has no filter installed here.
        if (isEnterKey(key) && plain(key) &&
            XItmVuController::enterCloses(watched->objectName().toStdString())) {
            accept();
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- GotoHeld ----

GotoHeldWindow::GotoHeldWindow(shell::Globals& g, const orders::WorkingOrderServices& working,
                               ui::Toolkit& toolkit, QMdiArea& area)
    : ui::FormWindow(toolkit, area, kPublicName),
      m_held(std::make_unique<GotoHeldController>(g, working)) {
    setObjectName(kPublicName);
    setWindowTitle(qs(GotoHeldController::kTitle));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel("Go to ", this));
    using Go = GotoHeldController::Go;
    // Each button carries its own direction. The handler copies it by name because the loop's
    // value is gone when the click comes.
    for (const auto& [caption, go] : {std::pair{"First", Go::First}, std::pair{"Next", Go::Next},
                                      std::pair{"Last", Go::Last}, std::pair{"Prior", Go::Prior}}) {
        QPushButton* button = addButton(buttons, caption, this);
        connect(button, &QPushButton::clicked, this,
                [this, go = go] { action([&] { m_held->go(go); }); });
    }
    layout->addLayout(buttons);
    auto* options = new QHBoxLayout;
    std::string chosen;
    // Asked through action() like the clicks, so a failure while opening is handled the same way.
    // If it fails, the string stays empty and no option is ticked.
    action([&] { chosen = m_held->option(); });
    for (const char* caption : {"Include RMAs", "Exclude RMAs", "Only RMAs"}) {
        auto* option = new QRadioButton(caption, this);
        option->setObjectName(caption);
        // Set before the handler is connected, so showing the current option does not store it
        // again.
        option->setChecked(chosen == caption);
        connect(option, &QRadioButton::toggled, this, [this, caption](bool on) {
            // Changing the choice raises toggled twice, once for the option switched off and once
            // for the one switched on. Only the second carries the new choice.
            if (on) {
                action([&] { m_held->setOption(caption); });
            }
        });
        options->addWidget(option);
    }
    layout->addLayout(options);
}

GotoHeldWindow::~GotoHeldWindow() = default;

QPushButton* GotoHeldWindow::button(const QString& caption) const {
    return findChild<QPushButton*>(caption);
}

void GotoHeldWindow::open(shell::Globals& g, const orders::WorkingOrderServices& working,
                          ui::Toolkit& toolkit, QMdiArea& area) {
    // One such window at a time: opening it again brings the existing one forward, with the
    // services it was first given.
    if (toolkit.windows.isOpen(kPublicName)) {
        toolkit.windows.activate(kPublicName);
        return;
    }
    auto* window = new GotoHeldWindow(g, working, toolkit, area);
    window->show();
    window->activate();
}

// ---- The running program's services ----

ViewServices viewWindowServices(ui::Toolkit& toolkit, QWidget* parent, const ViewServices& base,
                                std::function<OrderViewServices()> actions) {
    // Starts from the caller's services, so a member not replaced below keeps what the base had.
    ViewServices services = base;
    OrderViewServices view;
    // The window is a local object run with exec(), so it is destroyed when the user closes it.
    // The toolkit is held by reference and the parent by pointer; both must outlive the services
    // returned.
    view.itemDetail = [&toolkit, parent](shell::Globals& g, bool noUpdate) {
        ItemDetailWindow(g, std::string(data::VuItems::kTable), noUpdate, toolkit, parent).exec();
    };
    view.xItem = [&toolkit, parent](shell::Globals& g) {
        XItemWindow(g, std::string(data::VuItems::kTable), toolkit, parent).exec();
    };
    view.showPickList = [&toolkit, parent](shell::PickList& list) {
        shell::PickListWindow::run(list, toolkit, parent);
    };
    // The line hooks are captured by copy, since the local they come from ends with this function
    // while the callback is kept.
    services.showView = [&toolkit, parent, view, actions](shell::Globals& g) {
        // The actions are taken at each opening: the e-mail may come or go while the program
        // runs.
        OrderViewServices shown = actions ? actions() : OrderViewServices();
        // Put in after the actions have been fetched, so these three win over anything the actions
        // supplied for them.
        shown.itemDetail = view.itemDetail;
        shown.xItem = view.xItem;
        shown.showPickList = view.showPickList;
        OrdVuFrmWindow(g, shown, toolkit, parent).exec();
    };
    services.showCustomerOrders = [&toolkit, parent](GetCusOrController& list) {
        CustomerOrdersWindow(list, toolkit, parent).exec();
    };
    services.showOrderNumber = [&toolkit, parent](OrderNumberDialog& dialog) {
        OrderNumberWindow(dialog, toolkit, parent).exec();
    };
    // The held orders window lives in the main window's area, not over it as a dialog. Under
    // another kind of parent there is no such area, and the base's own callback stays in place.
    if (auto* main = qobject_cast<ui::MainWindow*>(parent)) {
        services.showHeldOrders = [&toolkit, main, working = base.working](shell::Globals& g) {
            GotoHeldWindow::open(g, working, toolkit, *main->windowArea());
        };
    }
    services.showOrderList = [&toolkit, parent](OrdPkLstController& list) {
        OrdPkLstWindow(list, toolkit, parent).exec();
    };
    services.showOrderNumberPicker = [&toolkit, parent](OrdNumPkController& picker) {
        OrdNumPkWindow(picker, toolkit, parent).exec();
    };
    return services;
}

void registerViewWindows(ui::WindowRegistry& windows, shell::Globals& g,
                         const ViewServices& services) {
    windows.setOpener(kOrdVuFrm, [&g, services] {
        // Read when the window is opened, not when it is registered, so the view steps in the tag
        // the Order table has at that time.
        const std::string tag = g.workAreas().required(data::Order::kTable, "OrdVuFrm").order();
        openView(g, services, tag);
    });
}

// ---- OrdHis1 and the views from availability and of versions ----

namespace {

// OrdHisVu over histv and vuitems, with the line windows over vuitems and its three buttons.
void showVersionViewer(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                       printing::PrintingServices* printing) {
    OrderViewServices view;
    view.itemDetail = [&toolkit, parent](shell::Globals& g, bool noUpdate) {
        ItemDetailWindow(g, std::string(data::VuItems::kTable), noUpdate, toolkit, parent).exec();
    };
    view.xItem = [&toolkit, parent](shell::Globals& g) {
        XItemWindow(g, std::string(data::VuItems::kTable), toolkit, parent).exec();
    };
    view.showPickList = [&toolkit, parent](shell::PickList& list) {
        shell::PickListWindow::run(list, toolkit, parent);
    };
    // Called after the line hooks are set and before the window is built, because the window
    // copies its button actions while it is constructed.
    addVersionActions(view, printing);
    OrdVuFrmWindow(g, view, ViewSource::version(), toolkit, parent).exec();
}

} // namespace

OrdHis1Window::OrdHis1Window(shell::Globals& g, ui::Toolkit& toolkit,
                             printing::PrintingServices* printing, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_toolkit(toolkit), m_order(new QLineEdit(this)),
      m_version(new QLineEdit(this)), m_display(new QPushButton("Display version", this)) {
    setObjectName(qs(kOrdHis1));
    setWindowTitle(qs(OrdHis1Controller::kTitle));
    setModal(true);
    // Wide enough for its caption in the frame's title bar.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
    VersionServices services;
    // The viewer opens over the main window, as the Order View Form does, not within the dialog.
    services.showViewer = [&toolkit, parent, printing](shell::Globals& g) {
        showVersionViewer(g, toolkit, parent, printing);
    };
    // Created inside the runner, so an error while the controller opens is handled there. m_dialog
    // then stays null, which is why the handlers below test it before use.
    m_toolkit.actions.run(
        [&] { m_dialog = std::make_unique<OrdHis1Controller>(g, std::move(services)); });
    auto* form = new QFormLayout(this);
    m_order->setObjectName("gvVerOrdNum");
    form->addRow("Order Number: ", m_order);
    auto* versionRow = new QHBoxLayout;
    m_version->setObjectName("gvVerNum");
    m_version->installEventFilter(this);
    versionRow->addWidget(m_version);
    // The spinner: its arrows leave the keyboard with the box (Up and Down there spin too).
    for (const auto& [arrow, step] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* spinner = new QToolButton(this);
        spinner->setObjectName(step > 0 ? "spinUp" : "spinDown");
        spinner->setArrowType(arrow);
        spinner->setFocusPolicy(Qt::NoFocus);
        // Each arrow keeps its own step, 1 for up and -1 for down.
        connect(spinner, &QToolButton::clicked, this, [this, step = step] { spin(step); });
        versionRow->addWidget(spinner);
    }
    form->addRow("Version # ", versionRow);
    m_display->setObjectName("Display version");
    m_display->setAutoDefault(false);
    m_display->installEventFilter(this);
    form->addRow(m_display);
    // The controller may correct what was typed, so its number is written back to the box as soon
    // as the box is left.
    connect(m_order, &QLineEdit::editingFinished, this, [this] {
        m_toolkit.actions.run([this] {
            if (m_dialog) {
                m_dialog->orderNumberLeft(m_order->text().toStdString());
                m_order->setText(qs(m_dialog->orderNumber()));
            }
        });
    });
    connect(m_version, &QLineEdit::editingFinished, this, [this] {
        m_toolkit.actions.run([this] {
            if (m_dialog) {
                m_dialog->versionLeft(m_version->text().toStdString());
                m_version->setText(qs(m_dialog->version()));
            }
        });
    });
    // The order number goes in before the version, so the version is judged against the order it
    // belongs to, and both before the display. The refresh then shows what the controller made of
    // them.
    connect(m_display, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] {
            if (m_dialog) {
                // What the boxes hold, as when they are left.
                m_dialog->orderNumberLeft(m_order->text().toStdString());
                m_dialog->versionLeft(m_version->text().toStdString());
                m_dialog->displayVersion();
            }
        });
        refresh();
    });
    refresh();
}

// The controller is released inside the runner, as it was created, so work done on its way out is
// covered too. This happens while the boxes still exist.
OrdHis1Window::~OrdHis1Window() {
    m_toolkit.actions.run([this] { m_dialog.reset(); });
}

void OrdHis1Window::refresh() {
    if (!m_dialog) {
        return;
    }
    m_order->setText(qs(m_dialog->orderNumber()));
    m_version->setText(qs(m_dialog->version()));
}

// The controller does the counting and decides the limits; the window just shows the result, so an
// arrow beyond the range leaves what the controller says.
void OrdHis1Window::spin(int step) {
    m_toolkit.actions.run([&] {
        if (m_dialog) {
            m_dialog->spin(step);
        }
    });
    refresh();
}

bool OrdHis1Window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_version && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Consumed, so the dialog does not also take the arrow as a move to another field.
        if (plain(key) && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            spin(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    // Reaching the display button can change what the controller holds, so the boxes are read
    // back. The event goes on, as the button needs it to take the focus.
    if (watched == m_display && event->type() == QEvent::FocusIn) {
        m_toolkit.actions.run([this] {
            if (m_dialog) {
                m_dialog->focused();
            }
        });
        refresh();
    }
    return ui::FormDialog::eventFilter(watched, event);
}

void OrdHis1Window::changeEvent(QEvent* event) {
    ui::FormDialog::changeEvent(event);
    // Back in front after the viewer: a version the viewer asked for is displayed at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Qt sends this event both when a window gains and when it loses activation; the test
        // above lets through the gain. It can also come before the controller exists, hence the
        // null test.
        m_toolkit.actions.run([this] {
            if (m_dialog) {
                m_dialog->focused();
            }
        });
        refresh();
    }
}

void openOrdVuPvt(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                  const std::string& ordernumbr) {
    OrderViewServices lines;
    // Still null when the hooks below are made: they capture the pointer by reference and read it
    // when called. This is sound because they are called while the view is open, before this
    // function returns.
    engine::WorkAreas* areas = nullptr;
    lines.itemDetail = [&toolkit, parent, &areas](shell::Globals& g, bool noUpdate) {
        ItemDetailWindow(g, *areas, "vuitemsp", noUpdate, toolkit, parent).exec();
    };
    lines.xItem = [&toolkit, parent, &areas](shell::Globals& g) {
        XItemWindow(g, *areas, "vuitemsp", toolkit, parent).exec();
    };
    toolkit.actions.run([&] {
        // The tables hold the view's private records and must be made before the pointer is set
        // and the window built. They live until exec() returns, so the line windows opened from
        // the view can still read them.
        OrdVuPvtTables tables(g, ordernumbr);
        areas = &tables.areas();
        OrdVuFrmWindow(g, lines, tables.source(), toolkit, parent).exec();
    });
}

void registerVersionWindows(ui::WindowRegistry& windows, shell::ProcedureRegistry& procedures,
                            shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                            printing::PrintingServices* printing) {
    windows.setOpener(kOrdVuPvt, [&g, &toolkit, parent] {
        const engine::OpenTable* listed = g.workAreas().find(data::TmpAvail::kTable);
        // The order is the one in focus in the availability list at the moment of opening. With no
        // list, or none in focus, an empty number is passed on.
        const std::string number = listed && !listed->eof() && !listed->bof()
                                       ? listed->text(data::TmpAvail::ordernumbr)
                                       : std::string();
        openOrdVuPvt(g, toolkit, parent, number);
    });
    // One callback serves both the window opener and the version procedures, so the dialog is the
    // same however it is reached.
    const auto showDialog = [&toolkit, parent, printing](shell::Globals& g) {
        OrdHis1Window(g, toolkit, printing, parent).exec();
    };
    windows.setOpener(kOrdHis1, [&g, showDialog] { showDialog(g); });
    registerVersionProcedures(procedures, g, showDialog);
}

} // namespace zentu::views
