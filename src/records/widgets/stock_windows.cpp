/*
 * Builds and drives the windows for stock movements and for tracking an item's inventory. An event
 * runs a method of the controller form inside an action, and the boxes are then filled again from
 * the form, which also decides when the window closes. The entry window borrows its form for the
 * length of one modal call; the tracking window owns its form and rebuilds its two table panes
 * around each action. The registration at the end ties the windows to names and copies the
 * services into their openers.
 */
#include "records/widgets/stock_windows.h"

#include "data/inventory.h"
#include "engine/open_table.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/pick_list_window.h"
#include "ui/table_model.h"
#include "ui/window_registry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

namespace zentu::records {

namespace Trac = data::InvtTrac;

namespace {

// CustomizeWindowHint with only the title leaves out the close box, so the user leaves through
// Done or Escape, and both ask the controller first.
constexpr Qt::WindowFlags kNoCloseBox =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Shift counts as a modifier, so Shift+D is not a plain key. A capital D passes only through Caps
// Lock, which Qt does not report as a modifier.
bool plainKey(const QKeyEvent* key) {
    return !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// In a dialog Qt makes push buttons auto-default, and Enter in a box would then press one of them.
// Switching that off keeps Enter in the quantity box from opening, say, the item search.
QPushButton* makeButton(const QString& caption, QWidget* parent, const char* name) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

QString figure(double value, const char* format = "%.0f") {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// 999,999.99 and 99,999,999.99: thousands separated, two decimals.
QString money(double value) {
    return QLocale(QLocale::English).toString(value, 'f', 2);
}

// The additions pane as the user reads it: the price in 999,999.99.
class PricePicture : public QIdentityProxyModel {
public:
    // The proxy keeps only a pointer to the source, so it must be deleted before the source is;
    // dropPanes sees to that order.
    PricePicture(QAbstractItemModel* source, int priceColumn, QObject* parent)
        : QIdentityProxyModel(parent), m_price(priceColumn) {
        setSourceModel(source);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant shown = QIdentityProxyModel::data(index, role);
        if (role != Qt::DisplayRole || index.column() != m_price || !shown.isValid())
            return shown;
        return QLocale(QLocale::English).toString(shown.toString().toDouble(), 'f', 2);
    }

private:
    int m_price;
};

} // namespace

// ---- StockEntryWindow -------------------------------------------------------------------------

StockEntryWindow::StockEntryWindow(StockEntryForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kNoCloseBox), m_form(form), m_toolkit(toolkit) {
    // The kind decides which rows exist. An addition has a vendor and a price, a reduction a
    // customer, a reason and an order number, and a count has none of these; looking up such a
    // control by name then gives null.
    const StockEntryKind kind = form.kind();
    setObjectName(kind == StockEntryKind::Addition    ? kInvtAdd
                  : kind == StockEntryKind::Reduction ? kInvtLoss
                                                      : kInvtCnt);
    setWindowTitle(form.caption());
    setModal(true);
    auto* grid = new QGridLayout(this);
    int row = 0;
    // A box for values the controller supplies. ClickFocus lets the user click into it while Tab
    // passes it by. The width also limits text set by code, so a description over 45 characters is
    // cut.
    auto readOnly = [this](const std::string& name, int width) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(qs(name));
        edit->setReadOnly(true);
        edit->setMaxLength(width);
        edit->setFocusPolicy(Qt::ClickFocus);
        m_boxes[name] = edit;
        return edit;
    };
    auto labelled = [&](const char* caption, const std::string& name) {
        auto* label = new QLabel(caption, this);
        m_labels[name] = label;
        grid->addWidget(label, row, 0);
    };
    // Every button goes through act, so the boxes are refreshed after its action. The map key is
    // the short name that the controller's focus requests are matched against, not the caption.
    auto button = [&](const QString& caption, const char* name, std::function<void()> action) {
        QPushButton* made = makeButton(caption, this, name);
        connect(made, &QPushButton::clicked, this, [this, action] { act(action); });
        m_buttons[name] = made;
        return made;
    };

    // The item.
    labelled(kind == StockEntryKind::Reduction ? "Item:" : "ITEM:", "itemnum");
    grid->addWidget(readOnly("itemnum", 15), row, 1);
    grid->addWidget(readOnly("itemdesc", 45), row, 2);
    grid->addWidget(button("Find an  Item", "finditem", [this] { m_form.findItem(); }), row++, 3);

    // The vendor or the customer.
    if (kind == StockEntryKind::Addition) {
        labelled("Vendor:", "acctnum");
        grid->addWidget(readOnly("acctnum", 6), row, 1);
        grid->addWidget(readOnly("acctname", 35), row, 2);
        grid->addWidget(button("Find Vendor", "findvendor", [this] { m_form.findVendor(); }), row++,
                        3);
    } else if (kind == StockEntryKind::Reduction) {
        labelled("Customer:", "acctnum");
        grid->addWidget(readOnly("acctnum", 6), row, 1);
        grid->addWidget(readOnly("acctname", 35), row, 2);
        grid->addWidget(button("Find Customer", "findcustomer", [this] { m_form.findCustomer(); }),
                        row++, 3);
    }

    // The quantity, price, reason, date and order.
    labelled("Quantity:", "quantity");
    auto* quantity = new QLineEdit(this);
    quantity->setObjectName("quantity");
    quantity->setMaxLength(9);
    quantity->installEventFilter(this);
    // textEdited is sent for the user's typing but not for setText, so the refresh in showEntry
    // does not call the controller again.
    connect(quantity, &QLineEdit::textEdited, this,
            [this](const QString& text) { act([&] { m_form.typeQuantity(text.toStdString()); }); });
    m_boxes["quantity"] = quantity;
    grid->addWidget(quantity, row++, 1);
    if (kind == StockEntryKind::Addition) {
        labelled("Price from Vendor:", "price");
        auto* price = new QLineEdit(this);
        price->setObjectName("price");
        connect(price, &QLineEdit::textEdited, this,
                [this](const QString& text) { act([&] { m_form.typePrice(text.toStdString()); }); });
        m_boxes["price"] = price;
        grid->addWidget(price, row++, 1);
    }
    if (kind == StockEntryKind::Reduction) {
        labelled("Reason:", "reason");
        auto* reason = readOnly("reason", 25);
        reason->installEventFilter(this);
        reason->setContextMenuPolicy(Qt::NoContextMenu);
        grid->addWidget(reason, row++, 1, 1, 2);
    }
    labelled("Date:", "date");
    auto* date = new QLineEdit(this);
    date->setObjectName("date");
    // The mask admits digits only and keeps the slashes in place. The controller gets the date
    // when the box loses the focus, so it is not sent the half-typed states in between.
    date->setInputMask("99/99/9999");
    date->installEventFilter(this);
    m_boxes["date"] = date;
    grid->addWidget(date, row++, 1);
    if (kind == StockEntryKind::Reduction) {
        labelled("Order #:", "ordernum");
        grid->addWidget(readOnly("ordernum", 7), row++, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("Record This Entry and Clear for Next", "record",
                              [this] { m_form.record(); }));
    buttons->addWidget(button("Done", "done", [this] { m_form.done(); }));
    grid->addLayout(buttons, row, 0, 1, 4);

    // Tab follows the entry: the reduction from the customer on, the addition from its vendor;
    // "Find an  Item" comes last but in the reduction, where the item box is filled first.
    std::vector<QWidget*> chain;
    auto add = [&](QWidget* w) {
        if (w)
            chain.push_back(w);
    };
    auto b = [this](const char* name) -> QWidget* {
        const auto found = m_buttons.find(name);
        return found == m_buttons.end() ? nullptr : found->second;
    };
    if (kind == StockEntryKind::Reduction) {
        box("acctnum")->setFocusPolicy(Qt::StrongFocus);
        box("itemnum")->setFocusPolicy(Qt::StrongFocus);
        add(box("acctnum"));
        add(b("findcustomer"));
        add(box("itemnum"));
        add(b("finditem"));
    }
    add(b("findvendor"));
    add(box("quantity"));
    add(box("price"));
    if (kind == StockEntryKind::Reduction) {
        box("reason")->setFocusPolicy(Qt::StrongFocus);
        add(box("reason"));
    }
    add(box("date"));
    add(b("record"));
    add(b("done"));
    if (kind != StockEntryKind::Reduction)
        add(b("finditem"));
    // setTabOrder links two widgets at a time, so the pairs are joined from front to back. A count
    // has quantity, date, Record, Done and the item search: five controls, four links.
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // Comes last because the refresh looks controls up by name; in a reduction it uses the box and
    // label of the order number without a null test.
    showEntry();
}

QLineEdit* StockEntryWindow::box(const std::string& name) const {
    const auto found = m_boxes.find(name);
    return found == m_boxes.end() ? nullptr : found->second;
}

QLabel* StockEntryWindow::label(const std::string& name) const {
    const auto found = m_labels.find(name);
    return found == m_labels.end() ? nullptr : found->second;
}

// Searches the captions, since the map is keyed by the short names. The match is exact, so the two
// spaces in "Find an  Item" count.
QPushButton* StockEntryWindow::button(const QString& caption) const {
    for (const auto& [name, b] : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// The result of the run is not looked at: the boxes are filled again after a failed action too, so
// they show what the controller holds by then.
void StockEntryWindow::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    showEntry();
}

void StockEntryWindow::showEntry() {
    // A closed controller ends the modal loop before any box is filled from it. This done is the
    // dialog's own, not the controller's.
    if (m_form.closed()) {
        done(QDialog::Accepted);
        return;
    }
    const std::pair<const char*, std::string> shown[] = {
        {"itemnum", m_form.itemNumber()},     {"itemdesc", m_form.itemDescription()},
        {"acctnum", m_form.accountNumber()},  {"acctname", m_form.accountName()},
        {"quantity", m_form.quantityText()},  {"price", m_form.priceText()},
        {"reason", m_form.reason()},          {"date", m_form.dateText()},
        {"ordernum", m_form.orderNumber()},
    };
    for (const auto& [name, text] : shown) {
        QLineEdit* edit = box(name);
        // Only differing text is set, since setText moves the cursor to the end. An editable box
        // with the focus is left alone so that the controller's text cannot replace what is being
        // typed; a read-only box is updated even with the focus.
        if (edit && edit->text() != qs(text) && !(edit->hasFocus() && !edit->isReadOnly()))
            edit->setText(qs(text));
    }
    if (m_form.kind() == StockEntryKind::Reduction) {
        box("ordernum")->setVisible(m_form.orderShown());
        label("ordernum")->setVisible(m_form.orderShown());
    }
    // The controller names the control to go to next, first sought among the boxes, then among the
    // buttons. An empty or unknown name leaves the focus where it is.
    const std::string focus = m_form.takeFocus();
    if (focus.empty())
        return;
    if (QLineEdit* edit = box(focus)) {
        edit->setFocus();
    } else if (const auto b = m_buttons.find(focus); b != m_buttons.end()) {
        b->second->setFocus();
    }
}

bool StockEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* reason = box("reason");
    if (watched == reason) {
        if (event->type() == QEvent::MouseButtonPress) {
            act([this] { m_form.reasonList(); });
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Characters from space (32) to z (122) open the list: a is 97 and does, while Tab is
            // 9 and goes on to move the focus.
            if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 122) {
                act([this] { m_form.reasonList(); });
                return true;
            }
        }
    }
    // The event is not swallowed: after the controller has taken the text it falls through to the
    // base class, as the line edit must still handle losing the focus.
    if (event->type() == QEvent::FocusOut) {
        if (watched == box("quantity"))
            act([this] { m_form.leaveQuantity(); });
        else if (watched == box("date"))
            act([this] { m_form.typeDate(box("date")->text().toStdString()); });
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// Escape arrives here. The base class is not called, so the dialog stays open unless the
// controller's done closes the form, which showEntry then notices.
void StockEntryWindow::reject() {
    act([this] { m_form.done(); });
}

void StockEntryWindow::run(shell::Globals& g, StockEntryKind kind,
                           const StockEntryServices& services, ui::Toolkit& toolkit,
                           QWidget* parent) {
    std::unique_ptr<StockEntryForm> form;
    // The form is made inside an action, so a failure in its constructor leaves no form and no
    // window is opened. The window below holds a reference to the form and, being declared later,
    // is destroyed first.
    if (!toolkit.actions.run([&] { form = std::make_unique<StockEntryForm>(g, kind, services); }))
        return;
    StockEntryWindow window(*form, toolkit, parent);
    window.exec();
}

// ---- InvtTrkWindow ----------------------------------------------------------------------------

namespace {

struct FigureBox {
    const char* caption;
    const char* name;
};

// The order sets the place on the grid, and the names are the keys showFigures writes to. It does
// so without a null test, so a name changed here must change there too.
const FigureBox kFigureBoxes[] = {
    {"Starting  Inventory", "starting"},
    {"Ending  Inventory", "ending"},
    {"Total Additions", "additions"},
    {"Additions from Physical Count", "countadditions"},
    {"Purchases", "purchases"},
    {"Last Price", "lastprice"},
    {"Inventory Value", "value"},
    {"Last Count", "lastcount"},
    {"Total Losses", "losses"},
    {"Losses from Physical Count", "countlosses"},
    {"Damage Waiver Loss", "damagewaiver"},
    {"Paid Loss", "paid"},
    {"Write-Off Loss", "writeoff"},
    {"Retired", "retired"},
    {"Unknown Loss", "unknown"},
};

QTableView* pane(QWidget* parent, const char* name) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->setTabKeyNavigation(false); // Tab goes on to the next control
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->setMinimumWidth(340);
    view->setMinimumHeight(160);
    return view;
}

} // namespace

InvtTrkWindow::InvtTrkWindow(shell::Globals& g, const InvtTrkServices& services,
                             ui::Toolkit& toolkit, QMdiArea& area)
    : ui::FormWindow(toolkit, area, kInvtTrkM) {
    setWindowTitle(InvtTrkForm::kCaption);
    auto* layout = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel("Item:", this));
    auto* item = new QLineEdit(this);
    item->setObjectName("item");
    item->setReadOnly(true);
    item->setFocusPolicy(Qt::NoFocus);
    m_boxes["item"] = item;
    head->addWidget(item, 1);
    head->addWidget(new QLabel("Dates:", this));
    for (const char* name : {"start", "end"}) {
        auto* date = new QLineEdit(this);
        date->setObjectName(name);
        date->setInputMask("99/99/9999");
        // The right button opens the calendar through the event filter. The context menu is an
        // event of its own, which swallowing the press does not stop, so it is turned off here.
        date->setContextMenuPolicy(Qt::NoContextMenu);
        date->installEventFilter(this);
        m_boxes[name] = date;
        head->addWidget(date);
    }
    m_dLabel = new QLabel("D", this);
    m_dLabel->setObjectName("dlabel");
    m_dLabel->installEventFilter(this);
    head->addWidget(m_dLabel);
    layout->addLayout(head);

    auto* panes = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("ADDITIONS", this));
    m_additionsView = pane(this, "additions");
    left->addWidget(m_additionsView);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("REDUCTIONS", this));
    m_reductionsView = pane(this, "reductions");
    right->addWidget(m_reductionsView);
    panes->addLayout(left);
    panes->addLayout(right);
    layout->addLayout(panes);

    auto* figures = new QGridLayout;
    int at = 0;
    for (const FigureBox& f : kFigureBoxes) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(f.name);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignRight);
        m_boxes[f.name] = edit;
        // Eight figures to a column, each with a caption and a box. Losses from Physical Count is
        // entry 9, counted from 0: row 9 % 8 = 1, caption in column 2, box in column 3.
        figures->addWidget(new QLabel(f.caption, this), at % 8, (at / 8) * 2);
        figures->addWidget(edit, at % 8, (at / 8) * 2 + 1);
        ++at;
    }
    layout->addLayout(figures);

    const std::pair<const char*, void (InvtTrkForm::*)()> kButtons[] = {
        {"Refresh Data", &InvtTrkForm::refresh},
        {"Find Item", &InvtTrkForm::findItem},
        {"Record New Addition", &InvtTrkForm::recordAddition},
        {"Record New Reduction", &InvtTrkForm::recordReduction},
        {"Record Physical Count", &InvtTrkForm::recordCount},
        {"Edit Tracking Data", &InvtTrkForm::editTrackingData},
        {"Make Company-Wide Item if needed", &InvtTrkForm::companyWideCheck},
        {"Done", &InvtTrkForm::done},
    };
    auto* buttons = new QGridLayout;
    at = 0;
    for (const auto& [caption, method] : kButtons) {
        QPushButton* made = makeButton(caption, this, caption);
        // The handler copies the method pointer but reads m_form at the click, because the form is
        // made after the buttons. get() is needed since unique_ptr has no ->* operator.
        connect(made, &QPushButton::clicked, this,
                [this, method = method] { act([this, method] { (m_form.get()->*method)(); }); });
        m_buttons[caption] = made;
        buttons->addWidget(made, at / 4, at % 4);
        ++at;
    }
    layout->addLayout(buttons);

    // Assigned only when the form's constructor is through, so a handler that runs meanwhile finds
    // m_form null and does nothing. If the form fails or closes itself while opening, m_form ends
    // up null and opened() reports it.
    action([&] { m_form = std::make_unique<InvtTrkForm>(g, services); });
    if (!m_form || m_form->closed()) {
        m_form.reset();
        return;
    }
    showFigures();
}

// The panes go first because their models read the form's tables. A form that is still open is
// then told to finish, through the action wrapper like any other call.
InvtTrkWindow::~InvtTrkWindow() {
    dropPanes();
    if (m_form && !m_form->closed())
        toolkit().actions.run([this] { m_form->done(); });
}

QLineEdit* InvtTrkWindow::box(const std::string& name) const {
    const auto found = m_boxes.find(name);
    return found == m_boxes.end() ? nullptr : found->second;
}

QPushButton* InvtTrkWindow::button(const QString& caption) const {
    const auto found = m_buttons.find(caption.toStdString());
    return found == m_buttons.end() ? nullptr : found->second;
}

// The frame of every action in this window. The models leave the views first, because the action
// may remake the tables they read. The dates are then handed over from the boxes, so typing needs
// no handler of its own and the action works with the dates on screen. A form still open
// afterwards gets new models from showFigures.
void InvtTrkWindow::act(const std::function<void()>& work) {
    if (!m_form)
        return;
    dropPanes();
    m_form->typeStart(box("start")->text().toStdString());
    m_form->typeEnd(box("end")->text().toStdString());
    action(work);
    if (m_form->closed()) {
        release();
        return;
    }
    showFigures();
}

// Takes things down from the outside in: view, proxy, then table model, so that none points at a
// deleted one. The proxy is deleted by hand, since taking a model off a view does not delete it
// and the proxies would pile up as children of the view. A second call finds nothing to delete.
void InvtTrkWindow::dropPanes() {
    if (QAbstractItemModel* shown = m_additionsView->model()) {
        m_additionsView->setModel(nullptr);
        delete shown;
    }
    m_reductionsView->setModel(nullptr);
    m_additionsModel.reset();
    m_reductionsModel.reset();
}

// Expects the panes to be empty, as act leaves them: replacing the additions model under a live
// proxy would leave that proxy with a deleted source.
void InvtTrkWindow::showFigures() {
    if (!m_form)
        return;
    box("item")->setText(qs(m_form->itemText()));
    box("start")->setText(qs(m_form->startText()));
    box("end")->setText(qs(m_form->endText()));
    const TrackingFigures& f = m_form->figures();
    // Quantities are rounded to whole numbers, so 12.4 shows as 12, and amounts get two decimals.
    // A last count of 3 July 2024 gives 07/03/2024; an empty date gives a blank box.
    const std::pair<const char*, QString> values[] = {
        {"starting", figure(f.starting)},
        {"ending", figure(f.ending)},
        {"additions", figure(f.additions)},
        {"countadditions", figure(f.countAdditions)},
        {"purchases", figure(f.purchases)},
        {"lastprice", money(f.lastPrice)},
        {"value", money(f.value)},
        {"lastcount", f.lastCount.isEmpty()
                          ? QString()
                          : QString::asprintf("%02d/%02d/%04d", f.lastCount.month(),
                                              f.lastCount.day(), f.lastCount.year())},
        {"losses", figure(f.losses)},
        {"countlosses", figure(f.countLosses)},
        {"damagewaiver", figure(f.damageWaiver)},
        {"paid", figure(f.paid)},
        {"writeoff", figure(f.writeOff)},
        {"retired", figure(f.retired)},
        {"unknown", figure(f.unknown)},
    };
    for (const auto& [name, text] : values)
        box(name)->setText(text);

    engine::OpenTable& additions = m_form->additions();
    m_additionsModel = std::make_unique<ui::TableModel>(
        additions, m_form->additionsKey(),
        std::vector<ui::TableColumn>{{std::string(Trac::acctname), "Vendor"},
                                     {std::string(Trac::tranamt), "Quantity"},
                                     {std::string(Trac::price), "Price"},
                                     {std::string(Trac::trandate), "Date"}});
    // Column 2, counted from 0, is Price in the list above, so moving the columns means changing
    // this number.
    m_additionsView->setModel(new PricePicture(m_additionsModel.get(), 2, m_additionsView));
    // The form may have no losses table, and the right pane then stays empty. This view takes the
    // table model directly, so m_reductionsModel remains its owner and nothing is deleted by hand.
    if (engine::OpenTable* losses = m_form->losses()) {
        m_reductionsModel = std::make_unique<ui::TableModel>(
            *losses,
            std::vector<ui::TableColumn>{{std::string(Trac::acctname), "Customer"},
                                         {std::string(Trac::tranamt), "Quantity"},
                                         {std::string(Trac::reason), "Reason"},
                                         {std::string(Trac::trandate), "Date"}});
        m_reductionsView->setModel(m_reductionsModel.get());
    }
}

bool InvtTrkWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_dLabel && event->type() == QEvent::MouseButtonPress) {
        act([this] { m_form->clickD(); });
        return true;
    }
    for (const char* name : {"start", "end"}) {
        if (watched != box(name))
            continue;
        const bool start = std::string(name) == "start";
        auto calendar = [this, start] {
            act([this, start] {
                if (start)
                    m_form->startCalendar();
                else
                    m_form->endCalendar();
            });
        };
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            calendar();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (plainKey(key) && (key->text() == "D" || key->text() == "d")) {
                calendar();
                return true;
            }
        }
    }
    return ui::FormWindow::eventFilter(watched, event);
}

// ---- Registration -----------------------------------------------------------------------------

void registerStockWindows(shell::ProcedureRegistry& procedures, shell::Globals& g,
                          ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                          StockWindowServices services) {
    // The services are copied into the openers, which run after this function has returned. The
    // globals, the toolkit and the area are held by reference and the parent by pointer, so these
    // must outlive the registrations.
    StockEntryServices entry;
    entry.findItem = services.findItem;
    entry.findCustomer = services.findCustomer;
    entry.findVendor = [&toolkit] { toolkit.windows.open("VendPk"); };
    entry.runPickList = [&toolkit, parent](shell::PickList& list) {
        shell::PickListWindow::run(list, toolkit, parent);
    };
    entry.overbyloss = services.overbyloss;
    const std::pair<const char*, StockEntryKind> kEntries[] = {
        {kInvtAdd, StockEntryKind::Addition},
        {kInvtLoss, StockEntryKind::Reduction},
        {kInvtCnt, StockEntryKind::Count},
    };
    // One opener for each kind, blocking until its window closes. kind = kind copies the value, as
    // the binding refers to a table local to this function.
    for (const auto& [name, kind] : kEntries)
        toolkit.windows.setOpener(name, [&g, &toolkit, parent, entry, kind = kind] {
            StockEntryWindow::run(g, kind, entry, toolkit, parent);
        });

    InvtTrkServices tracking;
    tracking.getPswd1 = services.getPswd1;
    tracking.findItem = services.findItem;
    tracking.calendar = services.calendar;
    tracking.windows = &toolkit.windows;
    toolkit.windows.setOpener(kInvtTrkM, [&g, &toolkit, &area, tracking] {
        // Keeps to a single tracking window: an open one is activated and no second form is made.
        // A new window whose form did not open is released without being shown.
        if (toolkit.windows.activate(kInvtTrkM))
            return;
        auto* window = new InvtTrkWindow(g, tracking, toolkit, area);
        if (window->opened())
            window->show();
        else
            window->release();
    });
    procedures.add("InvtTrk", [&g, tracking] { InvtTrk(g, tracking); });
}

} // namespace zentu::records
