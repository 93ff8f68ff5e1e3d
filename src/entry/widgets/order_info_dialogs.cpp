/*
 * Builds two modal dialogs over the current order's temporary record: one with the order's extra
 * details, one with its calculation switches and discount amounts. Boxes are bound to fields by
 * name, and the event filters and signal handlers pass focus, picks and clicks to a controller,
 * then refresh what the step may have changed. The store code is locked until the password check
 * succeeds and locks again when its box is left. Both dialogs run through one helper that sets a
 * shared mark in the globals for as long as they are open, and the last function makes them
 * available by name.
 */
#include "entry/widgets/order_info_dialogs.h"

#include "data/orders.h"
#include "entry/widgets/pick_keys.h"
#include "ui/bound_controls.h"
#include "ui/window_registry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;

// CustomizeWindowHint turns off the platform's default title bar buttons, so that only the hints
// listed with it apply.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// What the user types shows in upper case, the cursor where it was, and is still a change to
// accept (setText alone would clear the mark).
void forceUpper(QLineEdit* edit) {
    // textEdited comes only from the user's own edits, not from setText, so the setText below does
    // not call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        // setText puts the cursor at the end, so the place is taken first: typing x between the
        // letters of AB gives AxB with the cursor at 2, and it is set back to 2 in AXB.
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
        edit->setModified(true);
    });
}

// Tells whether an event on a read-only pick box asks for its list. The key cast is made only
// under KeyPress, where the event is sure to be a QKeyEvent; a right click counts through
// ContextMenu.
bool opensList(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return true;
    case QEvent::KeyPress:
        return opensPickList(static_cast<const QKeyEvent&>(event));
    default:
        return false;
    }
}

// The run of a modal dialog from a header window: the header's subform mark while it is open.
template <typename Dialog, typename... Args>
void runAsSubform(shell::Globals& g, Args&&... args) {
    // The earlier value is put back rather than false, so a dialog opened while the mark is
    // already set leaves it set for the outer one.
    const bool before = g.gvDoingSubform;
    g.gvDoingSubform = true;
    // Made after the mark is set, so the controller inside sees it from its constructor on. exec
    // returns when the dialog closes, and the mark goes back only then.
    Dialog dialog(g, std::forward<Args>(args)...);
    dialog.exec();
    g.gvDoingSubform = before;
}

} // namespace

// Each call to box makes a bound control that already shows its field; the lines after it add only
// what differs for that box. The layout follows at the end, once all controls exist.
OrdInfo2Dialog::OrdInfo2Dialog(shell::Globals& g, ui::Toolkit& toolkit, OrdInfo2Services services,
                               QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_g(g), m_toolkit(toolkit),
      m_info(g, std::move(services)) {
    setObjectName("OrdInfo2");
    setWindowTitle(kOrdInfo2Caption);
    setModal(true);

    auto* honoree = box(Hdr::honoree, "honoree");
    // Runs when the box's entry has been accepted, not on each key typed.
    honoree->setValidHandler([this] { m_info.honoreeAccepted(); });
    auto* age = box(Hdr::age, "Age");
    age->setMaxLength(3);
    // Digits only, and an empty box passes too: 7 and 104 can be typed, 4a cannot.
    age->setValidator(new QRegularExpressionValidator(QRegularExpression("^\\d{0,3}$"), age));
    age->setSelectOnEntry(true);
    auto* area = box(Hdr::area, "area");
    auto* mapPage = box(Hdr::mappage, "MapPage");
    forceUpper(mapPage);
    m_eventType = box(Hdr::eventtype, "EventType");
    m_source = box(Hdr::source, "source");
    for (ui::BoundLineEdit* picked : {m_eventType, m_source}) {
        // These two cannot be typed into: the event filter opens the pick list instead, and the
        // controller sets the value.
        picked->setReadOnly(true);
    }
    auto* billInternal = box(Hdr::billintmem, "IntMemo");
    auto* billPapers = box(Hdr::billextmem, "ExtMemo");
    auto* shipInternal = box(Hdr::shipintmem, "Edit1");
    auto* shipPapers = box(Hdr::shipextmem, "Edit2");
    for (ui::BoundLineEdit* memo : {billInternal, shipInternal}) {
        memo->setToolTip("Space for memos to employees. Will not be seen by the customer.");
    }
    for (ui::BoundLineEdit* memo : {billPapers, shipPapers}) {
        memo->setToolTip("Space for memos that will be seen by the customer.");
    }
    auto* billEmail = box(Hdr::billemail, "Text1");
    billEmail->setToolTip("Account email address goes here.");
    auto* shipEmail = box(Hdr::shipemail, "Text2");
    shipEmail->setToolTip("Delivery email address goes here.");
    m_salesPerson = box(Hdr::salesman, "SalesPerson");
    m_salesPerson->setMaxLength(3);
    m_salesPerson->setSelectOnEntry(true);
    forceUpper(m_salesPerson);
    m_salesPerson->setValidHandler([this] { m_info.salesPersonAccepted(); });
    m_storeCode = box(Hdr::storecd, "StoreCdtb");
    // The boxes of a few characters show their field's blanks: the text is selected on entry,
    // so that typing replaces it.
    m_storeCode->setMaxLength(5);
    m_storeCode->setSelectOnEntry(true);
    // Locked from the start; passwordAccepted opens it and the event filter locks it again when
    // the focus leaves.
    m_storeCode->setReadOnly(true);
    forceUpper(m_storeCode);
    // The password is never bound nor kept: the box is emptied on entry and after each check.
    m_password = new QLineEdit(this);
    m_password->setObjectName("Pswdtb");
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(10);
    // The filter empties the box on entry and checks what was typed when the user leaves without
    // pressing Enter.
    m_password->installEventFilter(this);
    connect(m_password, &QLineEdit::returnPressed, this, &OrdInfo2Dialog::passwordAccepted);
    auto* done = new QPushButton("Done", this);
    done->setObjectName("Command1");
    // In a QDialog, Enter in a line edit presses an auto-default button. Without this, Enter in
    // the password box could close the dialog as well as check the password.
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    int row = 0;
    // Puts a caption at the given column and its control in the next one, on the current row. With
    // column 0 and span 3 a memo fills columns 1 to 3; with column 2 the control lands in column
    // 3. The row is advanced by hand between calls, so two calls can share one.
    auto line = [&](const char* caption, QWidget* widget, int column = 0, int span = 1) {
        layout->addWidget(new QLabel(caption, this), row, column);
        layout->addWidget(widget, row, column + 1, 1, span);
    };
    line("Honoree ", honoree);
    line("Age ", age, 2);
    ++row;
    line("Area ", area);
    line("Map Page ", mapPage, 2);
    ++row;
    line("Event Type", m_eventType);
    line("Ad/Source ", m_source, 2);
    ++row;
    line("Memo from Customer File: For Internal Use Only", billInternal, 0, 3);
    ++row;
    line("Memo to go on papers", billPapers, 0, 3);
    ++row;
    line("Memo from Delivery File: For Internal Use Only", shipInternal, 0, 3);
    ++row;
    line("Memo to go on papers", shipPapers, 0, 3);
    ++row;
    line("Billing email address", billEmail, 0, 3);
    ++row;
    line("Delivery email address", shipEmail, 0, 3);
    ++row;
    line("Sales Person Initials", m_salesPerson);
    ++row;
    line("Store Code", m_storeCode);
    line("Pswd", m_password, 2);
    ++row;
    layout->addWidget(done, row, 3);
    // Tab goes from the store code to the password, whatever order the controls were created in.
    setTabOrder(m_storeCode, m_password);
}

// Makes a line edit bound to one field of the temporary order, watched by this dialog's event
// filter and owned by the dialog. The object name is what control() searches for.
ui::BoundLineEdit* OrdInfo2Dialog::box(std::string_view field, const char* name) {
    ui::Binding binding =
        ui::Binding::field(m_g.workAreas(), std::string(data::TmpOrder::kTable), std::string(field));
    // The field's present value decides between number and text format. It has to be read here,
    // because the binding is moved into the control on the next statement.
    const bool number = binding.read().isNumber();
    auto* edit = new ui::BoundLineEdit(std::move(binding), m_toolkit.actions,
                                       number ? ui::TextFormat::Number : ui::TextFormat::Text, this);
    edit->setDecimals(0);
    edit->setObjectName(name);
    edit->installEventFilter(this);
    // Loads the field's value now, so that the box is filled before the dialog is shown.
    edit->refresh();
    return edit;
}

// Finds a control by its object name, such as Command1 for the Done button; null if there is none.
QWidget* OrdInfo2Dialog::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

void OrdInfo2Dialog::run(shell::Globals& g, ui::Toolkit& toolkit, OrdInfo2Services services,
                         QWidget* parent) {
    runAsSubform<OrdInfo2Dialog>(g, toolkit, std::move(services), parent);
}

// Reached by Enter in the password box and by leaving it with text in it. A successful check opens
// the store code box for typing; a failed one leaves it as it was.
void OrdInfo2Dialog::passwordAccepted() {
    const std::string typed = m_password->text().toStdString();
    // Emptied before the check runs: if the focus leaves during the check, the filter finds no
    // text and does not check a second time.
    m_password->clear();
    if (typed.empty()) {
        return;
    }
    // Stays false unless the controller says yes, so the box opens on nothing else.
    bool unlocked = false;
    m_toolkit.actions.run([&] { unlocked = m_info.passwordAccepted(typed); });
    if (unlocked) {
        m_storeCode->setReadOnly(false);
    }
}

bool OrdInfo2Dialog::eventFilter(QObject* watched, QEvent* event) {
    // The list replaces the event's normal handling: true is returned, so the box never sees the
    // click or key.
    if ((watched == m_eventType || watched == m_source) && opensList(*event)) {
        auto* picked = static_cast<ui::BoundLineEdit*>(watched);
        m_toolkit.actions.run([&] {
            m_info.pick(picked == m_eventType ? InfoPick::EventType : InfoPick::Source);
        });
        // The pick changed the field and not the control, so the box has to load it again.
        picked->refresh();
        return true;
    }
    if (watched == m_password) {
        if (event->type() == QEvent::FocusIn) {
            m_password->clear();
        } else if (event->type() == QEvent::FocusOut && !m_password->text().isEmpty()) {
            passwordAccepted();
        }
        return ui::FormDialog::eventFilter(watched, event);
    }
    if (watched == m_storeCode && event->type() == QEvent::FocusOut) {
        // An edit still pending is written to the field first, so that storeCodeLeft works with
        // the code just typed.
        if (m_storeCode->isModified()) {
            m_storeCode->commit();
        }
        m_toolkit.actions.run([&] { m_info.storeCodeLeft(); });
        // One password opens the box for one visit: the next change needs it again.
        m_storeCode->setReadOnly(true);
    }
    // Every other watched box reports being entered. The sales person box has a step of its own,
    // the password box has already returned above, and the two pick boxes report nothing here.
    if (event->type() == QEvent::FocusIn && watched != m_eventType && watched != m_source) {
        if (watched == m_salesPerson) {
            m_toolkit.actions.run([&] { m_info.salesPersonEntered(); });
        } else {
            m_toolkit.actions.run([&] { m_info.boxEntered(); });
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// Lays out ten check boxes in two columns, then six amounts that are only shown, the name of the
// second charge and its button. The row counter runs on through all of them.
OrderOpsDialog::OrderOpsDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_toolkit(toolkit), m_options(g, &toolkit.windows) {
    setObjectName("OrderOps");
    setWindowTitle(kOrderOpsCaption);
    setModal(true);
    auto binding = [&g](std::string_view field) {
        return ui::Binding::field(g.workAreas(), std::string(data::TmpOrder::kTable),
                                  std::string(field));
    };

    auto* layout = new QGridLayout(this);
    int row = 0;
    int column = 0;
    for (auto [caption, field, name] :
         {std::tuple{"Tax Rentals", Hdr::taxrentals, "TaxRentals"},
          std::tuple{"Discount Total", Hdr::dscnttotal, "DscntTotal"},
          std::tuple{"Discount Waiver", Hdr::dscntwaive, "DscntWaive"},
          std::tuple{"Tax Damage Waiver Charge", Hdr::taxwaiver, "TaxWaiver"},
          std::tuple{"Tax Delivery Charge", Hdr::taxdeliver, "TaxDeliver"},
          std::tuple{"Waiver on Subrented Items ", Hdr::waiversubs, "WaiverSubs"},
          std::tuple{"Tax Discount", Hdr::taxondscnt, "TaxOnDscnt"},
          std::tuple{"Use Tax Category & Rate", Hdr::taxcats, "TaxCats"},
          std::tuple{"Discount Subrented Items ", Hdr::dscntsubs, "DscntSubs"},
          std::tuple{"Tax Misc. Charge 2", Hdr::taxchrg2, "TaxChrg2"}}) {
        auto* tick = new ui::BoundCheckBox(binding(field), toolkit.actions, caption, this);
        tick->setObjectName(name);
        tick->refresh();
        connect(tick, &QCheckBox::clicked, this,
                [this] { m_toolkit.actions.run([this] { m_options.switchClicked(); }); });
        layout->addWidget(tick, row, column);
        // Fills left, then right, and moves down after the right one: the first switch is at row 0
        // column 0, the second at row 0 column 1, the third at row 1 column 0. Ten switches end
        // with row 5 and column 0. With an odd number the row would not have moved on, and the
        // first amount would land on the last switch.
        column = 1 - column;
        row += column == 0 ? 1 : 0;
    }
    for (auto [caption, field, name] :
         {std::tuple{"Rent Discount", Hdr::rentdscnt, "RentDscnt"},
          std::tuple{"Sales Discount", Hdr::saledscnt, "SaleDscnt"},
          std::tuple{"Delivery Discount", Hdr::shipdscnt, "ShipDscnt"},
          std::tuple{"Waiver Discount", Hdr::dwdscnt, "DWDscnt"},
          std::tuple{"Chrg2 Discount", Hdr::chrg2dscnt, "Chrg2Dscnt"},
          std::tuple{"Discount on Tax", Hdr::taxdscnt, "TaxDscnt"}}) {
        auto* amount = new ui::BoundLineEdit(binding(field), toolkit.actions,
                                             ui::TextFormat::Number, this);
        amount->setObjectName(name);
        amount->setReadOnly(true);
        // Tab passes over these amounts, while a click can still focus one.
        amount->setFocusPolicy(Qt::ClickFocus);
        amount->refresh();
        layout->addWidget(new QLabel(caption, this), row, 0);
        layout->addWidget(amount, row++, 1);
    }
    m_chargeName = new ui::BoundLineEdit(binding(Hdr::chrg2name), toolkit.actions,
                                         ui::TextFormat::Text, this);
    m_chargeName->setObjectName("Chrg2Name");
    m_chargeName->installEventFilter(this);
    m_chargeName->setValidHandler([this] { m_options.chargeNameAccepted(); });
    m_chargeName->refresh();
    layout->addWidget(new QLabel("Chrg2 Name", this), row, 0);
    layout->addWidget(m_chargeName, row++, 1);
    m_secondCharge = new QPushButton(this);
    m_secondCharge->setObjectName("NoChrg2cmd");
    m_secondCharge->setAutoDefault(false);
    // Whether the button shows is settled once, when the dialog opens; only its caption is read
    // again later.
    m_secondCharge->setVisible(m_options.secondChargeShown());
    m_secondCharge->setText(QString::fromStdString(m_options.secondChargeCaption()));
    connect(m_secondCharge, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_options.NoChrg2cmd(); });
        // The step can change what the button offers next, so its caption is asked for again after
        // each press.
        m_secondCharge->setText(QString::fromStdString(m_options.secondChargeCaption()));
    });
    layout->addWidget(m_secondCharge, row, 0);
}

QWidget* OrderOpsDialog::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

void OrderOpsDialog::run(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent) {
    runAsSubform<OrderOpsDialog>(g, toolkit, parent);
}

// Reports entry into the charge name box. Its acceptance comes through the valid handler set in
// the constructor, and the event always goes on to the base class.
bool OrderOpsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_chargeName && event->type() == QEvent::FocusIn) {
        m_toolkit.actions.run([this] { m_options.chargeNameEntered(); });
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// The openers keep references to the globals and the toolkit and the bare parent pointer, so all
// three must outlive the registrations. The services are held by value, and each opening hands the
// dialog a fresh copy.
void registerOrderInfoDialogs(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                              OrdInfo2Services services) {
    toolkit.windows.setOpener(kOrdInfo2, [&g, &toolkit, parent, services] {
        OrdInfo2Dialog::run(g, toolkit, services, parent);
    });
    toolkit.windows.setOpener(kOrderOps, [&g, &toolkit, parent] {
        OrderOpsDialog::run(g, toolkit, parent);
    });
}

} // namespace zentu::entry
