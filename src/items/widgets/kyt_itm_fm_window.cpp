/*
 * Builds the window in which an order's lines, totals and payment are entered, and ties its
 * controls to a KytItmFm controller. What the user does goes through act, which runs the
 * controller call, copies the resulting state to the controls with showState and moves the focus
 * where the controller asks with applyFocus. The grid itself only displays: one line edit is laid
 * over the current cell by placeEditor, and cellKey translates its keys. Controls are found by
 * name in m_controls, and the event filter turns focus changes of the totals boxes into enter and
 * leave calls.
 */
#include "items/widgets/kyt_itm_fm_window.h"

#include "data/orders.h"
#include "engine/text.h"
#include "items/kyt_itm_fm.h"
#include "orders/line_booking.h"
#include "shell/procedure_registry.h"
#include "ui/table_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace zentu::items {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;

// Column numbers are cast to GridCell and back, so this order must match that enumeration. The
// editable flags, the widths and kCellTips follow the same nine positions.
const std::vector<ui::TableColumn> kGridColumns = {
    {std::string(Line::linenumbr), "Ln#"},    {std::string(Line::partnumbr), "Item"},
    {std::string(Line::orderqnty), "Order"},  {std::string(Line::timeqty), "Tm Qty"},
    {std::string(Line::timeunit), "Tm Unit"}, {std::string(Line::partdesc), "Description"},
    {std::string(Line::unitid), "SN/ID"},     {std::string(Line::price1), "Price"},
    {std::string(Line::priceext), "Extension"},
};

// Indexed by the cell's number; an empty text shows no tooltip.
const char* const kCellTips[] = {
    "",
    "Part number or description can be used here to get an item from inventory.",
    "Quantity ordered goes here.",
    "",
    "Quantity to be shipped goes here and is filled in automatically.",
    "A brief description of the item goes here.",
    "For inventory items with order quantity 1 an ID can be assigned by right clickling here.",
    "The unit price goes here.",
    "Total for this item, which can include a discount, appears here automatically and can be "
    "changed.",
};

// The totals boxes: control, label, field of tmporder, whether the user types into it.
struct TotalsBox {
    // The object name and the key in m_controls; the event filter and clearedByClearTotals compare
    // against it.
    const char* control;
    const char* label;
    // The label's own name, under which the controller's state can hide it or change its caption.
    const char* labelName;
    std::string_view field;
    bool typed;
    const char* tip;
};
// The order gives both the layout, seven rows to a pair of columns, and the Tab order. ItemDscnts
// and miscchrg2 have no label here because the constructor places them by rules of their own.
const TotalsBox kTotals[] = {
    {"ItemTot", "Item Total", "ItemTotLbl", Hdr::itemtotal, false,
     "Total of all extensions (line item sale amount)."},
    {"OrderDscnt", "Discount ", "DscntLbl", Hdr::orderdscnt, false,
     "Total discount for the order.  This is the sum of the item discounts or the override "
     "amount."},
    {"ItemDscnts", "", "", Hdr::itemdscnts, false,
     "Total discount for the order.  This is the sum of the item discounts or the override "
     "amount."},
    {"SubTotal", "Sub Total", "SubTotLbl", Hdr::subtotal, false,
     "This is the item total minus the discount."},
    {"shipchrg", "Delivery ", "ShipLbl", Hdr::freight, false,
     "This amount can be automatically calculated based on weight, or manually set on this "
     "screen with Shipping Override."},
    {"miscchrg1", "Tax ", "chrg1name", Hdr::misc_chrg1, false,
     "This amount is automatically calculated."},
    {"miscchrg2", "", "", Hdr::misc_chrg2, false, "This amount is automatically calculated."},
    {"WaiverChrg", "Damage Waiver", "WaiverLbl", Hdr::waiverchrg, false,
     "This amount is automatically calculated."},
    {"OrdTot", "Order Total ", "OrdTotLbl", Hdr::ordtot, false,
     "The total of the above items appears here."},
    {"WghtTot", "Order Weight", "WeightLbl", Hdr::weight, false,
     "Total weight of items ordered calculated by program from inventory data."},
    {"CommAmt", "Commission ", "CommLbl", Hdr::commamt, false,
     "The calculated commission for the caterer based on the data from their customer record "
     "or the override amount."},
    {"UserSetDscnt", "Discount Override", "USetDscntLbl", Hdr::usetdscnt, true,
     "Allows you to arbitrarily set the discount and override any automatic calculation."},
    {"PrcntDscnt", "% Discount", "Label3", Hdr::prcntdscnt, true,
     "This discount percentage is applied to every line item."},
    {"WaiverOvrd", "Waiver Percent ", "WaiverOvrdLbl", Hdr::waiveprcnt, true,
     "Allows you to arbitrarily set damage waiver %."},
    {"shipfrght", "Delivery Override", "FreightLbl", Hdr::shipfrght, true,
     "Allows you to arbitrarily set shipping and overrides any automatic calculation."},
    {"usetComAmt", "Commission Override ", "CommORLbl", Hdr::usetcomamt, true,
     "Allows you to set the commission amount and override the normal calculation."},
    {"Payment", "Payment ", "PaymentLbl", Hdr::payment, true,
     "A payment NOT yet posted or from UNPOSTING."},
    {"PriorPmt", "Prior Payment", "PriorPmtLbl", Hdr::priorpmt, false,
     "The total of previous payments posted from below.  "},
    {"Balance", "Balance ", "BalanceLbl", Hdr::balance, false,
     "Balance after payments are entered."},
    {"Change", "Change ", "ChangeLbl", Hdr::change, false,
     "Overpayment amount to be returned to customer."},
};

// The boxes Clear Totals blanks.
bool clearedByClearTotals(const std::string& control) {
    // The six boxes the user types into keep their figures, as do OrderDscnt and miscchrg2. A box
    // not named here is blanked, so a new entry in kTotals is blanked unless it is added.
    return control != "UserSetDscnt" && control != "PrcntDscnt" && control != "WaiverOvrd" &&
           control != "shipfrght" && control != "usetComAmt" && control != "Payment" &&
           control != "OrderDscnt" && control != "miscchrg2";
}

// Two decimals for money, weight and percentages alike: 12.5 reads 12.50. No thousands separator
// is put in, so the event filter can read the text back with atof.
std::string money(double value) {
    return QString::number(value, 'f', 2).toStdString();
}

// What a number cell takes by its mask: a sign and the mask's whole digits ("999999.99": six),
// and decimals, as many as the line's field shows; none for a text cell. Made once for each
// mask, owned by the cell editor.
const QValidator* numberValidator(QLineEdit& editor, const std::string& mask) {
    if (mask.empty())
        return nullptr;
    // The mask serves as the validator's object name, which is how a later call finds the one
    // already made.
    const QString name = QString::fromStdString(mask);
    if (auto* made = editor.findChild<QValidator*>(name, Qt::FindDirectChildrenOnly))
        return made;
    // For 999999.99 the point is at 6, so -123456.5 and .5 pass while 1234567 does not. A mask
    // without a point counts its whole length as digits and takes no decimals.
    const std::size_t point = mask.find('.');
    const std::size_t digits = point == std::string::npos ? mask.size() : point;
    const QString pattern =
        point == std::string::npos ? QString("^ *-?\\d{0,%1} *$").arg(digits)
                                   : QString("^ *-?\\d{0,%1}(\\.\\d*)? *$").arg(digits);
    auto* validator = new QRegularExpressionValidator(QRegularExpression(pattern), &editor);
    validator->setObjectName(name);
    return validator;
}

} // namespace

// The order of the steps matters: controls first, since the Tab order and the event filters look
// them up, then the controller's callbacks, and init last. The state is read from the controller,
// so nothing is filled in while the controls are being made.
KytItmFmWindow::KytItmFmWindow(shell::Globals& g, const KytItmFmServices& services,
                               ui::Toolkit& toolkit, QMdiArea& area)
    : FormWindow(toolkit, area, kKytItmFm), m_g(g),
      m_controller(std::make_unique<KytItmFm>(g, services)) {
    subWindow()->setWindowTitle(QString::fromStdString(kytItmFmCaption()));
    // CustomizeWindowHint drops the default hints, which leaves a title bar with a minimise button
    // and no close box.
    subWindow()->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowMinimizeButtonHint);

    auto* layout = new QVBoxLayout(this);

    // Options and hints.
    auto* options = new QHBoxLayout;
    // Makes an option box that reports the user's clicks. clicked is not sent when code sets the
    // tick, so the controller is not called back by its own changes.
    const auto check = [&](const std::string& name, const QString& caption, const char* tip,
                           std::function<void(bool)> onToggle) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromStdString(name));
        box->setToolTip(QString::fromUtf8(tip));
        connect(box, &QCheckBox::clicked, this,
                [this, onToggle](bool ticked) { act([&] { onToggle(ticked); }); });
        m_controls[name] = box;
        options->addWidget(box);
        return box;
    };
    check("ConcealCmd", "Hide Kit Components",
          "Kit components will not show on this form when this box is checked.",
          [this](bool on) { m_controller->ConcealCmd(on); });
    check("RemoveBlankscb", "Remove Blank Lines",
          "Blank items will be removed when order is saved and this box is checked.",
          [this](bool on) { m_controller->RemoveBlankscb(on); });
    check("ShowHintscb", "Show Hints", "Turns on and off hints that appear when cursor is over "
                                       "object.",
          [this](bool on) { m_controller->ShowHintscb(on); });
    options->addWidget(button("noOrangeCmd", "No Orange", [this] { m_controller->noOrangeCmd(); }));
    // These labels work as buttons: the hintFrame property holds a name such as F2Box, which the
    // event filter passes to the controller when the label is pressed.
    for (const char* hint : {"F2", "F3", "F5", "F6", "F7", "F8", "F9", "F10"}) {
        auto* label = new QLabel(hint, this);
        label->setObjectName(hint);
        label->setFrameShape(QFrame::Box);
        const std::string frame = std::string(hint) + "Box";
        label->installEventFilter(this);
        label->setProperty("hintFrame", QString::fromStdString(frame));
        m_controls[hint] = label;
        options->addWidget(label);
    }
    options->addStretch();
    layout->addLayout(options);

    // The grid.
    engine::OpenTable& lines = orders::lines::workingLines(g);
    m_model = std::make_unique<ui::TableModel>(lines, kGridColumns);
    // The colour is worked out from the line and the present value of gvLk4NoNewPrices when the
    // model asks, so a change of that setting needs no new callback. The globals are held by
    // reference and must outlive the model.
    m_model->setRowBackground([&g](const engine::OpenTable& line) -> std::optional<QColor> {
        const RowColour colour = rowColour(g.gvLk4NoNewPrices, line);
        return QColor(colour.red, colour.green, colour.blue);
    });
    // False for the line number, the time unit and SN/ID, the same three cells that placeEditor
    // makes read-only.
    m_model->setEditableColumns({false, true, true, true, false, true, false, true, true});
    m_grid = new QTableView(this);
    m_grid->setObjectName("LnItmGrid");
    ui::setTableModel(*m_grid, *m_model);
    m_grid->verticalHeader()->hide();
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view opens no editors of its own; typing goes to the one cell editor made below.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // Narrow enough that a whole line, Extension and all, shows in an 800 pixel main window,
    // and low enough that the totals and the buttons under the grid show with it.
    const int widths[] = {34, 112, 70, 52, 72, 162, 84, 72, 80};
    int gridWidth = 24; // the frame and the vertical scroll bar
    // The columns come to 738 pixels, and with the 24 for the frame and scroll bar the grid needs
    // 762.
    for (int c = 0; c < 9; ++c) {
        m_grid->setColumnWidth(c, widths[c]);
        gridWidth += widths[c];
    }
    m_grid->setMinimumWidth(gridWidth);
    m_grid->setMinimumHeight(260);
    // Turns an index into a record number and a cell before the action starts, because the action
    // may reload the model and leave the index and its row number out of date.
    const auto at = [this](const QModelIndex& index) {
        return std::pair{m_model->recnoAt(index.row()), static_cast<GridCell>(index.column())};
    };
    connect(m_grid, &QTableView::clicked, this, [this, at](const QModelIndex& index) {
        const auto [recno, cell] = at(index);
        act([&] { m_controller->grid().click(recno, cell); });
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this, at](const QModelIndex& index) {
        const auto [recno, cell] = at(index);
        act([&] { m_controller->grid().doubleClick(recno, cell); });
    });
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this, at](const QPoint& p) {
        const QModelIndex index = m_grid->indexAt(p);
        // A right click below the last line hits no cell and does nothing.
        if (!index.isValid())
            return;
        const auto [recno, cell] = at(index);
        act([&] { m_controller->grid().rightClick(recno, cell); });
    });
    // Scrolling with the mouse leaves the cursor where it is: the editor only follows its cell.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { placeEditor(false); });
    // A child of the viewport, so the rectangles from visualRect fit it as they are and it is
    // clipped with the rows.
    m_editor = new QLineEdit(m_grid->viewport());
    m_editor->setObjectName("cellEditor");
    m_editor->setFrame(false);
    m_editor->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so placeEditor can load a cell
    // without the grid taking that for input.
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        act([&] { m_controller->grid().type(text.toStdString()); });
    });
    layout->addWidget(m_grid);

    // Totals, overrides and payment.
    auto* totals = new QGridLayout;
    int row = 0;
    int column = 0;
    for (const TotalsBox& entry : kTotals) {
        const std::string control = entry.control;
        QLineEdit* edit = box(control, entry.typed);
        edit->setToolTip(QString::fromUtf8(entry.tip));
        // The two discount boxes share one place and one label; only one of them shows.
        if (control == "ItemDscnts") {
            // The row counter has already moved past OrderDscnt, so this steps back to its place:
            // row is 2 and column 0 here, which gives row 1, column 1. The other case serves a
            // shared box that follows the seventh row, after the counter has wrapped.
            totals->addWidget(edit, row == 0 ? 6 : row - 1, row == 0 ? column - 1 : column + 1);
            continue;
        }
        if (control == "miscchrg2") {
            // The second charge has a box in place of its label, because its name comes from the
            // order; showState fills it.
            totals->addWidget(box("Chrg2Name", false), row, column);
        } else {
            auto* label = new QLabel(QString::fromUtf8(entry.label), this);
            label->setObjectName(entry.labelName);
            m_controls[entry.labelName] = label;
            totals->addWidget(label, row, column);
        }
        totals->addWidget(edit, row, column + 1);
        // Seven rows, then the next pair of columns: WaiverChrg ends the first at row 6 and OrdTot
        // starts the second at row 0, column 2.
        if (++row == 7) {
            row = 0;
            column += 2;
        }
    }
    auto* checks = new QHBoxLayout;
    for (const auto& [name, caption] : std::vector<std::pair<std::string, QString>>{
             {"Cash", "CASH"}, {"CC", "CC"}, {"Check", "CHECK"}}) {
        auto* tick = new QCheckBox(caption, this);
        tick->setObjectName(QString::fromStdString(name));
        connect(tick, &QCheckBox::clicked, this,
                [this, name](bool on) { act([&] { m_controller->payment().tick(name, on); }); });
        m_controls[name] = tick;
        checks->addWidget(tick);
    }
    auto* chkLabel = new QLabel("Check Number", this);
    chkLabel->setObjectName("ChkNumLbl");
    m_controls["ChkNumLbl"] = chkLabel;
    checks->addWidget(chkLabel);
    checks->addWidget(box("ChkNum", true));
    // Row 7 lies just under the seven rows of boxes, across the three pairs of columns.
    totals->addLayout(checks, 7, 0, 1, 6);
    layout->addLayout(totals);

    // Buttons.
    auto* buttons = new QGridLayout;
    // The buttons keep references to the controller and its parts, so m_controller must stay the
    // same object for as long as they can be clicked.
    TotalsBlock& block = m_controller->totals();
    KytItmFm& c = *m_controller;
    PaymentArea& pay = m_controller->payment();
    // Recording a payment and the two invoice commands are wrapped in the controller's finishing;
    // the other buttons call their command directly.
    const std::vector<std::pair<QPushButton*, const char*>> shown = {
        {button("DelItmCmd", "Delete Item", [&c] { c.DelItmCmd(); }),
         "Deletes the line item you are focused on and replaces inventory."},
        {button("XItemCmd", "X Item Editor", [&c] { c.XItemCmd(); }),
         "Allows you to edit the text of an X Item (non-inventory item)."},
        {button("InsertCmd", "Insert Item", [&c] { c.InsertCmd(); }),
         "Makes space for a new line item exactly where you want it."},
        {button("ViewInvtCmd", "View Inventory", [&c] { c.F6Cmd(); }),
         "Shows extensive inventory details."},
        {button("EditInvtCmd", "Edit Inventory", [&c] { c.F5Cmd(); }),
         "Shows extensive inventory details."},
        {button("HelpCmd", "FKey Help", [&c] { c.HelpCmd(); }),
         "Explains the function keys that are available."},
        {button("F10Cmd", "Record Loss", [&c] { c.F10Cmd(); }), ""},
        {button("CalcCmd", "Calculate", [&block] { block.CalcCmd(); }),
         "Calculate tax, totals, payments and balance."},
        {button("cleartots", "Clear Totals", [&block] { block.cleartots(); }),
         "Clears all total fields at the bottom of this screen."},
        {button("Command1", "Security Deposit", [&block] { block.Command1(); }),
         "Shows you a window to record information about a security deposit."},
        {button("MSOrdBtn", "Get Mstr. Sched. Order", [&block] { block.MSOrdBtn(); }), ""},
        {button("ResetCrBal", "Reset Balance/Change", [&pay] { pay.ResetCrBal(); }), ""},
        {button("PmtCmd", "Record Payment", [&c, &pay] { c.finishing([&pay] { pay.PmtCmd(); }); }),
         "If payment has been entered into payment field on this screen, this will record the "
         "payment in Accounts Receivable."},
        {button("OpenDrawerCmd", "Open", [&pay] { pay.OpenDrawerCmd(); }), ""},
        {button("FinalIvcCmd", "Final Invoice",
                [&c, &pay] { c.finishing([&pay] { pay.FinalIvcCmd(); }); }),
         "Prints the final invoice and records all of the financial activity."},
        {button("AdvanceIvcCmd", "Advance Invoice",
                [&c, &pay] { c.finishing([&pay] { pay.AdvanceIvcCmd(); }); }),
         "Produces an invoice to be used when order is delivered."},
        {button("ClearOrdCmd",
                "Clear Screen for Next Order     (allow  save if needed)        ",
                [&c] { c.ClearOrdCmd(); }),
         "This button allows you to save an order in progress and then clears the forms, so "
         "you're ready to enter a new order."},
    };
    // Six a row; the last, with the longest caption, takes the rest of its row.
    int b = 0;
    for (const auto& [pushButton, tip] : shown) {
        pushButton->setToolTip(QString::fromUtf8(tip));
        // With 17 buttons the last has b = 16, so it stands in row 2, column 4, and spans the two
        // columns left.
        const bool last = b + 1 == static_cast<int>(shown.size());
        buttons->addWidget(pushButton, b / 6, b % 6, 1, last ? 6 - b % 6 : 1);
        ++b;
    }
    // Tab passes over Clear Totals, and a click can still give it the focus.
    qobject_cast<QPushButton*>(m_controls["cleartots"])->setFocusPolicy(Qt::ClickFocus);
    // The pay-type boxes and the finishing button stand out while they have the focus.
    for (const char* highlighted : {"Cash", "CC", "Check", "FinalIvcCmd"})
        m_controls[highlighted]->setStyleSheet(":focus { background-color: #ffff80; }");
    // The hidden buttons of the keys, which the traps run through the same commands.
    const std::vector<std::pair<const char*, std::function<void()>>> keyButtons = {
        {"F2Cmd", [&c] { c.F2Cmd(); }},   {"F3Cmd", [&c] { c.F3Cmd(); }},
        {"F5Cmd", [&c] { c.F5Cmd(); }},   {"F6Cmd", [&c] { c.F6Cmd(); }},
        {"F7Cmd", [&c] { c.F7Cmd(); }},   {"F8Cmd", [&c] { c.F8Cmd(); }},
        {"F9Cmd", [&c] { c.F9Cmd(); }},   {"F11Cmd", [&c] { c.F11Cmd(); }},
        {"F12Cmd", [&c] { c.F12Cmd(); }}, {"saveCmd", [&c] { c.saveCmd(); }},
    };
    for (const auto& [name, command] : keyButtons) {
        // F2Cmd gets the caption F2. The buttons are hidden at once but stay in m_controls, where
        // they can be found by name.
        const QString caption = QString(name).remove("Cmd");
        button(name, caption == "save" ? QString("Save") : caption, command)->hide();
    }
    button("ShowCalcDetails", "Show Calc Details", [&block] { block.showCalcDetails(); })->hide();
    m_controls["saveCmd"]->setEnabled(false);
    layout->addLayout(buttons);

    // Tab: the grid is typed into through its cell editor; from the totals and the payment the
    // focus goes on past the finishing buttons to the line commands, then the options.
    m_grid->setFocusProxy(m_editor);
    // The chain is a list of controls to be joined in pairs further down. The names looked up must
    // have been made by now, because [] on the map would add a null entry for one that was not.
    std::vector<QWidget*> order = {m_editor};
    for (const TotalsBox& entry : kTotals)
        order.push_back(m_controls[entry.control]);
    for (const char* name : {"Chrg2Name", "Cash", "CC", "Check", "ChkNum", "FinalIvcCmd",
                             "AdvanceIvcCmd", "ClearOrdCmd"})
        order.push_back(m_controls[name]);
    // A button already in the list is skipped, since joining it a second time would pull it out of
    // its earlier place. FinalIvcCmd, for one, comes straight after the payment boxes.
    for (const auto& [pushButton, tip] : shown)
        if (std::find(order.begin(), order.end(), pushButton) == order.end())
            order.push_back(pushButton);
    for (const char* name : {"ConcealCmd", "RemoveBlankscb", "ShowHintscb", "noOrangeCmd"})
        order.push_back(m_controls[name]);
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Repeats the two steps that end act, for commands the controller finishes without going
    // through act.
    m_controller->keyDone = [this] {
        showState();
        applyFocus();
    };
    // Drops just the one record from the model, so that a change to a line does not reload the
    // grid.
    m_controller->redrawLine = [this](std::int64_t recno) { m_model->forgetRecord(recno); };
    // The grid is read again only when lines come or go.
    m_controller->redrawGrid = [this, shown = m_controller->grid().rowCount()]() mutable {
        // The count from the last call is kept inside the lambda, starting with the number of rows
        // at construction. An equal count leaves the model as it is.
        if (const std::int64_t rows = m_controller->grid().rowCount(); rows != shown) {
            shown = rows;
            m_model->reload();
        }
    };
    // The area reports each change of active window, a null one included. m_active limits the loss
    // to the moment this window stops being the active one, so switching between two others is not
    // passed on.
    connect(&area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* activated) {
        if (activated == subWindow())
            focusGained();
        else if (m_active)
            focusLost();
    });

    // "Show Hints" decides whether any tooltip of the window shows.
    for (QWidget* widget : findChildren<QWidget*>())
        widget->installEventFilter(this);
    // Runs once the controls and callbacks are in place, because the controller may use both from
    // here on. The filter installed twice on some widgets still acts once, as Qt keeps a single
    // entry for each filter object.
    act([this] { m_controller->init(); });
    showState();
}

KytItmFmWindow::~KytItmFmWindow() = default;

QWidget* KytItmFmWindow::control(const std::string& name) const {
    const auto found = m_controls.find(name);
    return found == m_controls.end() ? nullptr : found->second;
}

// The name must be unique in the window: a second control under the same name would take the first
// one's place in m_controls.
QLineEdit* KytItmFmWindow::box(const std::string& name, bool editable) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromStdString(name));
    edit->setReadOnly(!editable);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(96);
    m_controls[name] = edit;
    return edit;
}

QPushButton* KytItmFmWindow::button(const std::string& name, const QString& caption,
                                    const std::function<void()>& onClick) {
    auto* push = new QPushButton(caption, this);
    push->setObjectName(QString::fromStdString(name));
    // The command is copied into the connection, so the caller's function object may go once the
    // button is made.
    connect(push, &QPushButton::clicked, this, [this, onClick] { act(onClick); });
    m_controls[name] = push;
    return push;
}

// The state is shown before the focus is moved, because the action may just have made the wanted
// control visible, and a hidden one cannot take the focus.
void KytItmFmWindow::act(const std::function<void()>& action) {
    FormWindow::action(action);
    showState();
    applyFocus();
}

std::optional<bool> KytItmFmWindow::memberShown(std::string_view member) const {
    return m_controller->memberShown(member);
}

// This call does not pass through act, so the state is copied to the screen here. The focus is
// left where it is.
void KytItmFmWindow::showMember(std::string_view member, bool shown) {
    m_controller->showMember(member, shown);
    showState();
}

std::optional<std::string> KytItmFmWindow::memberValue(std::string_view member) const {
    return m_controller->memberValue(member);
}

void KytItmFmWindow::setMemberValue(std::string_view member, const std::string& value) {
    m_controller->setMemberValue(member, value);
    showState();
}

void KytItmFmWindow::focusControl(std::string_view name) {
    // The grid is a special case: the controller is told first, which can settle the current cell,
    // and then the editor is laid over that cell and given the focus.
    if (name != "LnItmGrid") {
        FormWindow::focusControl(name);
        return;
    }
    act([this] { m_controller->grid().focus(); });
    placeEditor();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void KytItmFmWindow::activate() {
    FormWindow::activate();
    QWidget* focus = QApplication::focusWidget();
    // The grid takes the focus when no control of this window has it; a box the user was typing in
    // keeps it. A disabled window is left alone, as its controls cannot take the focus.
    if (isEnabled() && (!focus || focus == this || !isAncestorOf(focus))) {
        focusControl("LnItmGrid");
    }
}

void KytItmFmWindow::focusGained() {
    // Set before the action, so that a change of window which the action causes is reported as a
    // loss.
    m_active = true;
    act([this] { m_controller->gainFocus(); });
    // Coming to the window, the user types into the grid unless a box of it has the focus.
    QWidget* focus = QApplication::focusWidget();
    // Read after the action, which may itself have put the focus on a control here.
    if (!focus || !isAncestorOf(focus)) {
        placeEditor();
        m_editor->setFocus();
    }
}

void KytItmFmWindow::focusLost() {
    m_active = false;
    act([this] { m_controller->loseFocus(); });
}

void KytItmFmWindow::refreshForm() {
    // Goes to the base action and not to act, so a refresh does not move the focus; showState
    // follows at the end.
    FormWindow::action([this] { m_controller->refresh(); });
    // Only the rows on screen are read again; typing in the grid reloads nothing.
    const int first = m_grid->rowAt(0);
    const int last = m_grid->rowAt(m_grid->viewport()->height() - 1);
    // first is -1 for a grid without rows, and nothing is dropped then. last is -1 when the rows
    // end above the bottom edge: with 5 rows in a taller grid, rows 0 to 4 are dropped.
    if (first >= 0)
        for (int r = first; r <= (last < 0 ? m_model->rowCount() - 1 : last); ++r)
            m_model->forgetRow(r);
    showState();
}

void KytItmFmWindow::showState() {
    const KytItmFmState& state = m_controller->state();
    // Names for which the window has no control are passed over, here and in the captions.
    for (const auto& [name, shown] : state.shown)
        if (QWidget* widget = control(name))
            widget->setVisible(shown);
    for (const auto& [name, caption] : state.captions) {
        if (auto* push = qobject_cast<QPushButton*>(control(name)))
            push->setText(QString::fromStdString(caption));
        else if (auto* label = qobject_cast<QLabel*>(control(name)))
            label->setText(QString::fromStdString(caption));
    }
    const engine::OpenTable& order = orders::lines::workingHeader(m_g);
    const bool blanked = m_controller->totals().blanked();
    for (const TotalsBox& entry : kTotals) {
        auto* edit = qobject_cast<QLineEdit*>(control(entry.control));
        // The box with the focus is skipped, so that an amount being typed survives the calls of
        // act in the meantime.
        if (!edit || edit->hasFocus())
            continue;
        // Blanking affects the display alone: the order's header keeps its figures, and they show
        // again when the totals are no longer blanked.
        const bool blank = blanked && clearedByClearTotals(entry.control);
        edit->setText(blank ? QString() : QString::fromStdString(money(order.number(entry.field))));
    }
    if (auto* chrg2 = qobject_cast<QLineEdit*>(control("Chrg2Name")))
        chrg2->setText(QString::fromStdString(std::string(engine::trim(order.text(Hdr::chrg2name)))));
    // Whether the second charge can be typed into depends on the controller's state, so the
    // read-only flag from construction is set anew each time.
    if (auto* charge2 = qobject_cast<QLineEdit*>(control("miscchrg2")))
        charge2->setReadOnly(!state.miscchrg2Editable);
    for (const char* tick : {"Cash", "CC", "Check"})
        if (auto* box = qobject_cast<QCheckBox*>(control(tick)))
            box->setChecked(state.isTicked(tick));
    if (auto* number = qobject_cast<QLineEdit*>(control("ChkNum")); number && !number->hasFocus())
        number->setText(QString::fromStdString(std::string(engine::trim(order.text(Hdr::cnum)))));
    placeEditor();
}

void KytItmFmWindow::placeEditor(bool scrollToCursor) {
    LnItmGrid& grid = m_controller->grid();
    // Looks the current record up among the model's rows. When it has no row, the editor is hidden
    // so that it does not stand over another line.
    const auto row = m_model->rowOf(grid.line());
    if (!row) {
        m_editor->hide();
        return;
    }
    const QModelIndex index = m_model->index(*row, static_cast<int>(grid.cell()));
    // The scroll bar's handler passes false, since scrolling to the cursor there would undo the
    // user's own scrolling.
    if (scrollToCursor) {
        m_grid->selectRow(*row);
        m_grid->scrollTo(index);
    }
    m_editor->setGeometry(m_grid->visualRect(index));
    const GridCell cell = grid.cell();
    // Read-only cells still receive keys, which cellKey sees first; that is how a time unit is
    // chosen by a letter.
    m_editor->setReadOnly(cell == GridCell::LnNum || cell == GridCell::TimeUnit ||
                          cell == GridCell::SnId);
    // 32767 is Qt's own default length, set again here because the same editor has just served the
    // Item cell with its 15.
    m_editor->setMaxLength(cell == GridCell::Item ? 15 : 32767);
    m_editor->setValidator(numberValidator(*m_editor, grid.cellMask(cell)));
    m_editor->setToolTip(QString::fromUtf8(kCellTips[static_cast<int>(cell)]));
    const QString text = QString::fromStdString(grid.text());
    // The text is set only when it differs, because setText moves the cursor to the end, which
    // would disturb typing in the middle of a cell.
    if (m_editor->text() != text)
        m_editor->setText(text);
    m_editor->show();
}

void KytItmFmWindow::applyFocus() {
    // An empty name means the controller asks for nothing. The word grid stands for the cell
    // editor, whose text is selected so that typing replaces it; another name is looked up among
    // the controls and ignored if unknown.
    const std::string focus = m_controller->takeFocus();
    if (focus.empty())
        return;
    if (focus == "grid") {
        placeEditor();
        m_editor->setFocus();
        m_editor->selectAll();
    } else if (QWidget* widget = control(focus)) {
        widget->setFocus();
    }
}

// Returns true when the key has been dealt with; false lets the line edit handle it as ordinary
// typing or cursor movement.
bool KytItmFmWindow::cellKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    LnItmGrid& grid = m_controller->grid();
    // The keypad's own modifier is not among those tested, so Enter on the keypad counts as plain.
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    bool taken = false;
    // By the time act returns, showState has placed the editor on the new current cell, so
    // selectAll marks that cell's text and the next typing replaces it.
    const auto leave = [&](CellExit exit) {
        act([&] { grid.leave(exit); });
        m_editor->setFocus();
        m_editor->selectAll();
        taken = true;
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain) {
            // enterKey works on the cell before it is left, so it must come ahead of leave; Tab
            // keeps the same order. Enter with Shift, Ctrl or Alt goes back to the line edit
            // untaken.
            act([&] { grid.enterKey(); });
            leave(CellExit::Enter);
        }
        return taken;
    case Qt::Key_Tab:
        act([&] { grid.tabKey(); });
        leave(CellExit::Tab);
        return true;
    // Qt delivers Shift+Tab as this key of its own.
    case Qt::Key_Backtab: leave(CellExit::ShiftTab); return true;
    case Qt::Key_Up: leave(CellExit::Up); return true;
    case Qt::Key_Down: leave(CellExit::Down); return true;
    case Qt::Key_Right:
        // At the end of the text the right arrow also tells the grid tabKey, but without leave,
        // and the key still goes on to the line edit.
        if (plain && m_editor->cursorPosition() == m_editor->text().size())
            act([&] { grid.tabKey(); });
        return false;
    case Qt::Key_P:
        // Without Ctrl a P breaks out of the switch to the tests below, where it can still be a
        // time unit.
        if (modifiers & Qt::ControlModifier) {
            act([&] { taken = grid.ctrlP(); });
            return taken;
        }
        break;
    default: break;
    }
    if (plain && text == "'") {
        act([&] { taken = grid.apostropheKey(); });
        if (taken)
            placeEditor();
        return taken;
    }
    // The grid decides whether the character is a time unit. toLatin1 gives 0 for a character
    // outside Latin-1.
    if (plain && text.size() == 1 && grid.cell() == GridCell::TimeUnit) {
        act([&] { taken = grid.timeUnitKey(text.at(0).toLatin1()); });
        return taken;
    }
    return false;
}

bool KytItmFmWindow::eventFilter(QObject* watched, QEvent* event) {
    // True swallows the event, so no tooltip appears while hints are off; false lets the widget
    // show its own.
    if (event->type() == QEvent::ToolTip)
        return !m_controller->state().showHints;
    // The filter sees the key before the widget does, so Tab moves between cells here instead of
    // going to the next control.
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        return cellKey(key->key(), key->modifiers(), key->text());
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // Widgets without the property give an invalid value and are left alone. False lets the
        // press carry on to the widget in either case.
        const QVariant frame = watched->property("hintFrame");
        if (frame.isValid())
            act([&] { m_controller->hintFrameClicked(frame.toString().toStdString()); });
        return false;
    }
    if (auto* tick = qobject_cast<QCheckBox*>(watched);
        tick && event->type() == QEvent::FocusOut) {
        const std::string box = tick->objectName().toStdString();
        // Of the check boxes, just the three pay types report being left; the option boxes fall
        // through to the code below.
        if (box == "Cash" || box == "CC" || box == "Check") {
            act([&] { m_controller->payment().leaveTicked(box); });
            return false;
        }
    }
    // A right click in Payment asks for the payment help, and consuming the event keeps the edit's
    // standard menu away.
    if (watched == control("Payment") && event->type() == QEvent::ContextMenu) {
        act([this] { m_controller->payment().paymentHelp(); });
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // From here on the event is the focus entering or leaving a line edit other than the cell
    // editor, whose cells are left through cellKey.
    if (!edit || edit == m_editor ||
        (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return FormWindow::eventFilter(watched, event);
    const std::string name = edit->objectName().toStdString();
    TotalsBlock& totals = m_controller->totals();
    // Typing into Payment replaces the whole amount.
    if (name == "Payment" && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    const bool entering = event->type() == QEvent::FocusIn;
    // An empty box reads as 0. The value is read before the action, because showState may rewrite
    // the box, and it is used on leaving.
    const double value = std::atof(edit->text().toStdString().c_str());
    // A box without a rule of its own still passes through act. On leaving, the box no longer has
    // the focus, so showState fills it from the order again: a 5 the controller stored as typed
    // comes back as 5.00.
    act([&] {
        if (name == "UserSetDscnt")
            entering ? totals.enterUserSetDscnt() : totals.leaveUserSetDscnt(value);
        else if (name == "PrcntDscnt")
            entering ? totals.enterPrcntDscnt() : totals.leavePrcntDscnt(value);
        else if (name == "WaiverOvrd")
            entering ? totals.enterWaiverOvrd() : totals.leaveWaiverOvrd(value);
        else if (name == "shipfrght")
            entering ? totals.enterShipfrght() : totals.leaveShipfrght(value);
        else if (name == "usetComAmt")
            entering ? totals.enterUsetComAmt() : totals.leaveUsetComAmt(value);
        else if (name == "CommAmt" && entering)
            totals.enterCommAmt();
        else if (name == "Payment" && entering)
            m_controller->payment().enterPayment();
        else if (name == "Payment")
            m_controller->payment().leavePayment(value);
        else if (name == "ChkNum" && !entering)
            m_controller->payment().leaveChkNum(edit->text().toStdString());
    });
    return false;
}

std::function<void()> kytItmFmOpener(shell::Globals& g, const KytItmFmServices& services,
                                     ui::Toolkit& toolkit, QMdiArea& area) {
    // The services are copied into the opener, while the globals, the toolkit and the area are
    // held by reference and must outlive it.
    return [&g, services, &toolkit, &area] {
        // If the window is already open the call does nothing, so a second opening keeps the lines
        // and the state of the first.
        if (!toolkit.windows.isOpen(kKytItmFm))
            new KytItmFmWindow(g, services, toolkit, area);
    };
}

} // namespace zentu::items
