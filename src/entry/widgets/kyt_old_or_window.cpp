/*
 * Builds the window that edits an order's header in place and passes what the user does to the
 * m_window controller and its header(). Most boxes are bound to fields of the TmpOrder table and
 * are redrawn together by FormWindow::refresh, while the two booked dates and three card boxes are
 * plain line edits filled by showDates and showCard. Handlers run the controller step inside
 * action() and then redraw whatever the step may have changed. One event filter serves the hint
 * letters, the list keys and the steps for entering a box. It knows the controls by the members
 * and maps the constructor fills, so a new control must be entered there to take part.
 */
#include "entry/widgets/kyt_old_or_window.h"

#include "data/orders.h"
#include "entry/widgets/pick_keys.h"
#include "platform/dates.h"
#include "ui/bound_controls.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;

// Allows at most the given digits before the point and after it. With digits 2 and decimals 1,
// "12.5", ".5" and an empty box pass, while "123", "1.25" and a minus sign are refused as they are
// typed. The edit is the validator's parent and deletes it.
ui::BoundLineEdit* masked(ui::BoundLineEdit* edit, int digits, int decimals) {
    edit->setDecimals(decimals);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("^\\d{0,%1}(\\.\\d{0,%2})?$").arg(digits).arg(decimals)), edit));
    return edit;
}

// The letter key that opens a box's calendar (D) or time list (T), with no Shift, Ctrl or Alt.
bool letterKey(const QEvent* event, QChar letter) {
    // A context-menu request counts as a match whatever the letter, so a right click opens the
    // same list as the key. The caller then consumes the event, and the line edit's own menu stays
    // away.
    if (event->type() == QEvent::ContextMenu) {
        return true;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The typed text is compared rather than the key code, and in upper case, so "d" matches and
    // so does the "D" that Caps Lock gives without Shift.
    return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0 &&
           key->text().size() == 1 && key->text().at(0).toUpper() == letter;
}

// An empty date gives an empty box instead of being passed to the formatter.
QString dateText(engine::Date date) {
    return date.isEmpty() ? QString() : QString::fromStdString(platform::formatDate(date));
}

} // namespace

KytOldOrWindow::KytOldOrWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                               const OldHeaderServices& services)
    : ui::FormWindow(toolkit, area, std::string(kKytOldOr)), m_g(g), m_window(g, services) {
    setObjectName("KytOldOr");
    setWindowTitle(QString::fromStdString(kytOrdFmCaption()));
    // With CustomizeWindowHint the frame has only the parts listed here. The close button is not
    // among them.
    subWindow()->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowMinimizeButtonHint);

    // Two columns, so that the whole window shows in the window area: the order, its holds,
    // the caterer and the memos on the left; the dates, switches, codes, prices and card on
    // the right.
    auto* columns = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    columns->setContentsMargins(4, 4, 4, 4);
    columns->setSpacing(8);
    for (QGridLayout* side : {left, right}) {
        side->setVerticalSpacing(2);
        side->setHorizontalSpacing(3);
        columns->addLayout(side);
    }
    // The pointer is switched between the two grids as the blocks below are built, and label()
    // follows because it captures layout by reference. leftRow and rightRow keep the row where
    // each side stopped, so that the caterer and the card can go on beneath the earlier blocks.
    QGridLayout* layout = left;
    int row = 0;
    int leftRow = 0;
    int rightRow = 0;
    auto label = [&](const QString& text, int r, int c) { layout->addWidget(new QLabel(text, this), r, c); };

    // The order's identity.
    label("Order # ", row, 0);
    // The row counter moves on in the last call of each grid line, so a box added to a line
    // belongs before the call with row++.
    layout->addWidget(box(Hdr::ordernumbr, "Ordernumbr", true, false), row, 1);
    label("Status ", row, 2);
    layout->addWidget(box(Hdr::status, "status", true, false), row++, 3);
    label("Customer PO # ", row, 0);
    layout->addWidget(box(Hdr::ponumbr, "ponum", false, true), row, 1);
    label("Cleared ", row, 2);
    layout->addWidget(box(Hdr::cleardt, "ClearDt", true, false), row++, 3);
    label("In Date ", row, 0);
    layout->addWidget(box(Hdr::invoicedt, "InvoiceDt", true, false), row++, 1);
    label("First Placed  ", row, 0);
    layout->addWidget(box(Hdr::origplacer, "OrigPlacer", true, false), row, 1);
    layout->addWidget(box(Hdr::origentry, "OriigEntry", true, false), row++, 2, 1, 2);
    label("Last Placed  ", row, 0);
    layout->addWidget(box(Hdr::placer1, "LastPlacer", true, false), row, 1);
    layout->addWidget(box(Hdr::lastentry1, "LastEntry", true, false), row++, 2, 1, 2);

    // The holds and Clear Holds.
    for (int n = 1; n <= 6; ++n) {
        ui::BoundLineEdit* reason =
            box(Hdr::whyhold(n), qPrintable(QString("reason%1").arg(n)), true, false);
        // Disabled besides being read-only, so the reason cannot even take the focus by a click.
        // The box for who set the hold is treated the same way.
        reason->setEnabled(false);
        ui::BoundCheckBox* hold = tick(Hdr::orderhold(n), qPrintable(QString("Check%1").arg(n)), "");
        hold->setFocusPolicy(Qt::ClickFocus);
        // tick() installs no filter, so the hold boxes ask for it themselves. Without it
        // holdEntered() would not run when one takes the focus.
        hold->installEventFilter(this);
        // The hold fields count from 1 and the array from 0, so hold 6 goes into slot 5.
        m_holds[static_cast<std::size_t>(n - 1)] = hold;
        // clicked comes from the user and not from setChecked(), so the refresh after the step
        // cannot start the handler again. The number n is captured by value because the loop
        // variable is gone by the time of the click.
        connect(hold, &QCheckBox::clicked, this, [this, n] {
            action([&] { m_window.holdClicked(n); });
            ui::FormWindow::refresh();
        });
        ui::BoundLineEdit* by = box(Hdr::statsetby(n), qPrintable(QString("statby%1").arg(n)), true, false);
        by->setEnabled(false);
        layout->addWidget(reason, row, 0, 1, 2);
        layout->addWidget(hold, row, 2);
        layout->addWidget(by, row++, 3);
    }
    auto* allok = new QPushButton("Clear Holds", this);
    allok->setObjectName("allok");
    connect(allok, &QPushButton::clicked, this, [this] {
        action([&] { m_window.clearHolds(); });
        // The step concerns more than one hold, so the whole window is redrawn rather than a
        // single box.
        ui::FormWindow::refresh();
    });
    layout->addWidget(allok, row++, 0);
    leftRow = row;

    // The dates and times, edited in place.
    layout = right;
    row = 0;
    // The two booked dates are not bound. Their text reaches the order only through dateLeft() and
    // the controller, and showDates() writes it back.
    m_out = new QLineEdit(this);
    m_out->setObjectName("datetoship");
    m_in = new QLineEdit(this);
    m_in->setObjectName("InStoreDt");
    auto* outDay = new QLabel(this);
    outDay->setObjectName("OutCDoWFld");
    auto* inDay = new QLabel(this);
    inDay->setObjectName("INCDoWFld");
    for (QLineEdit* date : {m_out, m_in}) {
        date->setMaximumWidth(date->fontMetrics().horizontalAdvance("00/00/0000") + 12);
        date->installEventFilter(this);
        const BookedDate which = date == m_out ? BookedDate::Out : BookedDate::In;
        // editingFinished comes on Enter and again when the focus leaves. dateLeft() clears the
        // modified flag the first time, so the same text is not accepted twice.
        connect(date, &QLineEdit::editingFinished, this, [this, which] { dateLeft(which); });
    }
    label("Out", row, 0);
    layout->addWidget(m_out, row, 1);
    layout->addWidget(hintLetter("Label16", false), row, 2);
    layout->addWidget(spinner("Spinner2", BookedDate::Out), row, 3);
    layout->addWidget(outDay, row++, 4);
    label("Due", row, 0);
    layout->addWidget(m_in, row, 1);
    layout->addWidget(hintLetter("Label17", false), row, 2);
    layout->addWidget(spinner("Spinner1", BookedDate::In), row, 3);
    layout->addWidget(inDay, row++, 4);
    label("Event", row++, 0);
    m_eventStart = box(Hdr::estdt, "EStDt", false, true);
    m_startTime = box(Hdr::sttm, "StTm", false, true);
    m_eventEnd = box(Hdr::eendt, "EEnDt", false, true);
    m_endTime = box(Hdr::entm, "EnTm", false, true);
    m_eventStart->setValidHandler([this] { m_window.eventStartLeft(); });
    m_eventEnd->setValidHandler([this] { m_window.eventEndLeft(); });
    // The first argument tells the start time (true) from the end time (false). The text is
    // trimmed, so blanks around a typed time do not count.
    m_startTime->setValidHandler([this] {
        m_window.timeAccepted(true, m_startTime->text().trimmed().toStdString());
    });
    m_endTime->setValidHandler([this] {
        m_window.timeAccepted(false, m_endTime->text().trimmed().toStdString());
    });
    label("Starts ", row, 0);
    layout->addWidget(m_eventStart, row, 1);
    layout->addWidget(hintLetter("Label18", false), row, 2);
    label("at ", row, 3);
    layout->addWidget(m_startTime, row, 4);
    layout->addWidget(hintLetter("Label20", true), row++, 5);
    label("Ends ", row, 0);
    layout->addWidget(m_eventEnd, row, 1);
    layout->addWidget(hintLetter("Label19", false), row, 2);
    label("at ", row, 3);
    layout->addWidget(m_endTime, row, 4);
    layout->addWidget(hintLetter("Label21", true), row++, 5);
    // Neither box is a Tab stop, and onActivation() finds both by object name to show or hide
    // them. The event filter also leaves them out by those names, so the names must stay in step
    // in all three places.
    ui::BoundLineEdit* eventSt = box(Hdr::eventst, "EventSt", false, false);
    ui::BoundLineEdit* eventEn = box(Hdr::eventen, "EventEn", false, false);
    layout->addWidget(eventSt, row, 1);
    layout->addWidget(eventEn, row++, 4);

    // The switches.
    int column = 0;
    int switchRow = row;
    for (auto [field, name, caption] : {std::tuple{Hdr::longterm, "Check7", "Long Term"},
                                        std::tuple{Hdr::taxrentals, "Check8", "Tax Rentals"},
                                        std::tuple{Hdr::dscnttotal, "Check9", "Discount Total"},
                                        std::tuple{Hdr::dscntwaive, "Check10", "Discount Waiver"}}) {
        ui::BoundCheckBox* check = tick(field, name, caption);
        // Long Term alone has a controller step on a click. The other three switches only write
        // their own field.
        if (field == Hdr::longterm) {
            connect(check, &QCheckBox::clicked, this,
                    [this] { action([&] { m_window.header().optionClicked(); }); });
        }
        // Places the four switches two to a line: the third has column 2, which gives the second
        // line at grid column 0, and the fourth has column 3, which gives the same line at grid
        // column 3. The row is then moved on by two to match.
        layout->addWidget(check, switchRow + column / 2, (column % 2) * 3, 1, 3);
        ++column;
    }
    row = switchRow + 2;

    // The pick-list codes.
    auto pickRow = [&](const char* caption, std::string_view code, const char* codeName,
                       std::string_view second, const char* secondName, PickField field) {
        label(caption, row, 0);
        ui::BoundLineEdit* codeBox = box(code, codeName, false, true);
        // This entry is what makes the box a pick box: the event filter looks the widget up here
        // to learn which list to open.
        m_pickBoxes[codeBox] = field;
        layout->addWidget(codeBox, row, 1);
        layout->addWidget(box(second, secondName, true, false), row++, 2);
        return codeBox;
    };
    // The returned boxes are kept for Pay By and Terms because leaving them runs a further step,
    // connected below. Ship Via has none, so its box is not kept.
    ui::BoundLineEdit* payBy = pickRow("Pay By ", Hdr::typepaycd, "TypePayCd", Hdr::typepay, "TypePay", PickField::PayBy);
    ui::BoundLineEdit* terms = pickRow("Terms ", Hdr::termscd, "TermsCd", Hdr::terms, "Terms", PickField::Terms);
    pickRow("Ship Via ", Hdr::shipviacd, "ShipByCd", Hdr::shipvia, "ShipBy", PickField::ShipVia);
    connect(payBy, &QLineEdit::editingFinished, this, [this] {
        action([&] { m_window.header().payByLeft(); });
        // The step may change other fields of the order, so all bound controls are read again and
        // not just this one.
        ui::FormWindow::refresh();
    });
    connect(terms, &QLineEdit::editingFinished, this, [this] {
        action([&] { m_window.header().termsLeft(); });
        ui::FormWindow::refresh();
    });

    // Discount, price factor, billing time.
    label("% Discount", row, 0);
    // The masks of the three number boxes set their largest entries: 99.9 for the discount, 9.99
    // for the price factor and 999.999 for the time quantity.
    m_discount = masked(box(Hdr::prcntdscnt, "PrcntDscnt", false, true), 2, 1);
    m_discount->setValidHandler([this] { m_window.discountLeft(); });
    layout->addWidget(m_discount, row, 1);
    label("Price Factor ", row, 2);
    m_priceFactor = masked(box(Hdr::pricefactr, "PriceFactor", false, true), 1, 2);
    m_priceFactor->setValidHandler([this] { m_window.priceFactorLeft(); });
    layout->addWidget(m_priceFactor, row++, 3);
    // Quantity, unit and their labels share one parent widget, so onActivation() can show or hide
    // them with a single call.
    m_timeGroup = new QWidget(this);
    auto* timeRow = new QHBoxLayout(m_timeGroup);
    timeRow->addWidget(new QLabel("Billing Time Qty", m_timeGroup));
    m_timeQty = masked(box(Hdr::timeqty, "TimeQty", false, true), 3, 3);
    m_timeQty->setValidHandler([this] { m_window.header().timeQtyLeft(); });
    timeRow->addWidget(m_timeQty);
    timeRow->addWidget(new QLabel("Unit", m_timeGroup));
    m_unit = box(Hdr::timeunit, "TimeUnit", false, true);
    m_unit->setMaxLength(10);
    timeRow->addWidget(m_unit);
    layout->addWidget(m_timeGroup, row++, 0, 1, 6);
    rightRow = row;

    // The caterer.
    layout = left;
    // Goes back to the left grid, below the Clear Holds button where that side stopped.
    row = leftRow;
    label("Account # ", row, 0);
    layout->addWidget(box(Hdr::cateraccno, "CaterAccNo", true, false), row, 1);
    label("Percent ", row, 2);
    layout->addWidget(box(Hdr::caterprcnt, "CaterPrcnt", true, false), row++, 3);
    label("Name ", row, 0);
    layout->addWidget(box(Hdr::caterco, "CaterCo", true, false), row++, 1, 1, 3);
    ui::BoundCheckBox* commission = tick(Hdr::comonlystk, "ComOnlyStk", "Commission on stock items only.");
    connect(commission, &QCheckBox::clicked, this,
            [this] { action([&] { m_window.header().optionClicked(); }); });
    layout->addWidget(commission, row++, 0, 1, 4);
    column = 0;
    for (auto [caption, name, handler] :
         {std::tuple{"Lookup Caterer", "Command1", &KytOrdFmController::lookupCaterer},
          std::tuple{"Remove Caterer", "Command2", &KytOrdFmController::removeCaterer}}) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        // The handler is a pointer to a controller method, captured by value. header() is asked
        // for at the moment of the click, not when the button is made.
        connect(button, &QPushButton::clicked, this, [this, handler] {
            action([&] { (m_window.header().*handler)(); });
            ui::FormWindow::refresh();
        });
        layout->addWidget(button, row, column, 1, 2);
        // Each button spans two columns, so the first starts at 0 and the second at 2 on the same
        // line. The row is moved on only after the loop.
        column += 2;
    }
    ++row;

    // Contacts, the card, the memos, and more information.
    label("Confirmed by ", row, 0);
    layout->addWidget(box(Hdr::confirmer, "ConfirmedBy", false, true), row, 1);
    label("Ordered by ", row, 2);
    layout->addWidget(box(Hdr::orderedby, "OrderedBy", false, true), row++, 3);
    layout->addWidget(new QLabel("For Internal Use Only", this), row, 0, 1, 2);
    layout->addWidget(box(Hdr::intmemo, "IntMemo", false, true), row++, 2, 1, 2);
    layout->addWidget(new QLabel("Memo to customer", this), row, 0, 1, 2);
    layout->addWidget(box(Hdr::extmemo, "ExtMemo", false, true), row++, 2, 1, 2);
    auto* more = new QPushButton("Additional Order Information", this);
    more->setObjectName("Command3");
    connect(more, &QPushButton::clicked, this, [this] {
        action([&] { m_window.header().openOrdInfo2(); });
        ui::FormWindow::refresh();
    });
    layout->addWidget(more, row, 0, 1, 4);

    // The card.
    layout = right;
    // Goes back to the right grid, below the billing time.
    row = rightRow;
    label("Brand ", row, 0);
    layout->addWidget(box(Hdr::ccbrand, "CCBrand", false, true), row, 1);
    label("Number ", row, 2);
    // The card boxes are not bound to their fields because what they show changes: showCard()
    // fills them while they are not being edited, and the event filter puts in the stored value
    // when one is entered.
    m_cardNumber = new QLineEdit(this);
    m_cardNumber->setObjectName("CCNum");
    layout->addWidget(m_cardNumber, row++, 3);
    label("Name ", row, 0);
    m_cardName = new QLineEdit(this);
    m_cardName->setObjectName("CCName");
    layout->addWidget(m_cardName, row, 1);
    label("Expires ", row, 2);
    m_cardExpires = new QLineEdit(this);
    m_cardExpires->setObjectName("CCexpDt");
    layout->addWidget(m_cardExpires, row++, 3);
    for (auto [edit, field] : {std::pair{m_cardNumber, Hdr::ccnum}, std::pair{m_cardName, Hdr::ccname},
                               std::pair{m_cardExpires, Hdr::ccexpires}}) {
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(12, 'x')) + 12);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
            // Text that was not changed is not sent, and the flag is cleared so that a second
            // editingFinished for the same text does nothing. The redraw after it passes over a
            // box that still has the focus, as after Enter, and fills it once the focus has gone.
            if (edit->isModified()) {
                action([&] { m_window.header().cardValueAccepted(field, edit->text().toStdString()); });
                edit->setModified(false);
            }
            showCard();
        });
    }
    label("Approved ", row, 0);
    layout->addWidget(box(Hdr::approved, "Approved", false, true), row, 1);
    label("Authorized ", row, 2);
    layout->addWidget(box(Hdr::authorized, "authorized", false, true), row++, 3);

    // Needs every control in place: the bound ones are filled first, then the two groups that
    // refresh does not reach. showDates() also looks up the weekday labels made above.
    ui::FormWindow::refresh();
    showDates();
    showCard();
}

ui::BoundLineEdit* KytOldOrWindow::box(std::string_view field, const char* name, bool readOnly,
                                       bool tabStop) {
    ui::Binding binding =
        ui::Binding::field(m_g.workAreas(), std::string(data::TmpOrder::kTable), std::string(field));
    // The format follows the type of the value the field holds at this moment, and whatever is not
    // a date, date and time or number is shown as text. It must be read before the binding is
    // moved into the edit.
    const engine::Value value = binding.read();
    const ui::TextFormat format = value.isDate()       ? ui::TextFormat::Date
                                  : value.isDateTime() ? ui::TextFormat::DateTime
                                  : value.isNumber()   ? ui::TextFormat::Number
                                                       : ui::TextFormat::Text;
    // The result of find() is used directly, so the TmpOrder table has to be open in the work
    // areas before this window is built.
    const int width = m_g.workAreas().find(data::TmpOrder::kTable)->field(field).width;
    auto* edit = new ui::BoundLineEdit(std::move(binding), toolkit().actions, format, this);
    edit->setObjectName(name);
    // Each box about as wide as what it holds, so that the window shows whole.
    const QString sample = format == ui::TextFormat::Date       ? QString("00/00/0000")
                           : format == ui::TextFormat::DateTime ? QString("00/00/0000 00:00:00")
                           : format == ui::TextFormat::Number   ? QString("0000000.000")
                                                                : QString(std::clamp(width, 3, 8), 'x');
    // For text the sample is the field width held between 3 and 8 letters: a field of 30 is
    // measured as 8 and a field of 1 as 3. This limits the size on screen only, not the length
    // that can be typed.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(sample) + 12);
    edit->setReadOnly(readOnly);
    edit->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // Read-only boxes get no filter, so entering one runs no controller step and no key or click
    // in it opens a list.
    if (!readOnly) {
        edit->installEventFilter(this);
    }
    // Puts the box among the controls that FormWindow::refresh redraws. Left out, it would keep
    // showing its old value after a controller step.
    addBoundControl(*edit);
    return edit;
}

// Unlike box(), this installs no event filter. A check box that needs a step when it takes the
// focus must have the filter added by its caller.
ui::BoundCheckBox* KytOldOrWindow::tick(std::string_view field, const char* name,
                                        const QString& caption) {
    auto* check = new ui::BoundCheckBox(
        ui::Binding::field(m_g.workAreas(), std::string(data::TmpOrder::kTable), std::string(field)),
        toolkit().actions, caption, this);
    check->setObjectName(name);
    addBoundControl(*check);
    return check;
}

QWidget* KytOldOrWindow::spinner(const char* name, BookedDate date) {
    auto* spin = new QWidget(this);
    spin->setObjectName(name);
    // The height is exactly that of two arrows of 11 pixels, which is why the margins and spacing
    // below are set to zero.
    spin->setFixedSize(18, 22);
    auto* arrows = new QVBoxLayout(spin);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (bool up : {true, false}) {
        auto* arrow = new QToolButton(spin);
        arrow->setObjectName(up ? "up" : "down");
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        // An arrow never takes the focus, so clicking it does not run the leaving and entering
        // steps of the box the user is in.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(18, 11);
        connect(arrow, &QToolButton::clicked, this, [this, date, up] {
            action([&] { m_window.spin(date, up); });
            showDates();
        });
        arrows->addWidget(arrow);
    }
    return spin;
}

QLabel* KytOldOrWindow::hintLetter(const char* name, bool time) {
    auto* letter = new QLabel(time ? "T" : "D", this);
    letter->setObjectName(name);
    letter->installEventFilter(this);
    // The stored flag tells a time letter (true) from a date letter (false). The event filter
    // hands it to the controller's hint().
    m_hints[letter] = time;
    return letter;
}

// Searches all descendants and gives null when none has the name, so the callers below rely on
// names set in the constructor.
QWidget* KytOldOrWindow::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

void KytOldOrWindow::dateLeft(BookedDate date) {
    QLineEdit* edit = date == BookedDate::Out ? m_out : m_in;
    // Leaving a date box unchanged sends nothing to the controller. A default put in by the event
    // filter is marked as modified there and so passes this test.
    if (!edit->isModified()) {
        return;
    }
    // Cleared before the action: if the action moves the focus, editingFinished comes again and
    // would send the same date twice. It also lets showDates() replace the text with the stored
    // date while the box still has the focus.
    edit->setModified(false);
    const engine::Date typed = platform::parseDate(edit->text().trimmed().toStdString());
    action([&] { m_window.dateAccepted(date, typed); });
    showDates();
}

void KytOldOrWindow::showDates() {
    const auto read = [this](std::string_view field) {
        const engine::Value value = ui::Binding::field(m_g.workAreas(), std::string(data::TmpOrder::kTable),
                                                       std::string(field)).read();
        // A field that holds no date value becomes an empty date, which shows as an empty box.
        return value.isDate() ? value.date() : engine::Date();
    };
    // A box is left alone only while it has the focus and holds changed text, so a redraw in the
    // middle of typing does not wipe the entry. In the other cases the stored date replaces what
    // is shown.
    if (!m_out->hasFocus() || !m_out->isModified()) {
        m_out->setText(dateText(read(Hdr::toshipdt)));
    }
    if (!m_in->hasFocus() || !m_in->isModified()) {
        m_in->setText(dateText(read(Hdr::instoredt)));
    }
    // The cast holds because the constructor gives this name to a QLabel. Changing the name or the
    // type there means changing it here.
    static_cast<QLabel*>(control("OutCDoWFld"))
        ->setText(QString::fromStdString(m_window.weekday(BookedDate::Out)));
    static_cast<QLabel*>(control("INCDoWFld"))
        ->setText(QString::fromStdString(m_window.weekday(BookedDate::In)));
}

void KytOldOrWindow::showCard() {
    KytOrdFmController& header = m_window.header();
    // The box with the focus is passed over, because the event filter has put the stored value in
    // it for editing. Outside editing the number is shown in the form cardNumberShown() gives.
    if (!m_cardNumber->hasFocus()) {
        m_cardNumber->setText(QString::fromStdString(header.cardNumberShown()));
    }
    if (!m_cardName->hasFocus()) {
        m_cardName->setText(QString::fromStdString(header.cardValue(Hdr::ccname)));
    }
    if (!m_cardExpires->hasFocus()) {
        m_cardExpires->setText(QString::fromStdString(header.cardValue(Hdr::ccexpires)));
    }
}

void KytOldOrWindow::onActivation(bool active) {
    // Restoring the window, moving the focus or a window opened by the controller can bring
    // another activation change while this one is being handled. Such nested calls are ignored.
    if (m_activating) {
        return;
    }
    m_activating = true;
    if (active) {
        // Brings a minimized window back to its normal size before its contents are redrawn.
        subWindow()->showNormal();
        OldHeaderView view;
        action([&] { view = m_window.activated(); });
        // The controls are redrawn after activated(), so they show the order as that step leaves
        // it.
        ui::FormWindow::refresh();
        control("EventSt")->setVisible(view.eventFieldsShown);
        control("EventEn")->setVisible(view.eventFieldsShown);
        m_timeGroup->setVisible(view.billingTimeShown);
        showDates();
        showCard();
        // The focus moves last, when the dates are already up to date: it raises FocusIn, and the
        // event filter then runs outEntered() and may put a default date in the box.
        if (view.focusOutDate) {
            m_out->setFocus();
        }
    } else {
        action([&] { m_window.deactivated(); });
        showDates();
    }
    m_activating = false;
}

// Tests in a fixed order: hint letters, list keys and clicks, then the steps on FocusIn. Returning
// true consumes the event, so the letter that opens a list is not typed into the box.
bool KytOldOrWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The hint letters.
    if (const auto hint = m_hints.find(watched); hint != m_hints.end()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu) {
            action([&] { m_window.hint(hint->second); });
            return true;
        }
        // Other events of a hint letter go straight to the label and take no part in the tests
        // below.
        return false;
    }
    // The calendar and time-list keys.
    if ((widget == m_out || widget == m_in) && letterKey(event, 'D')) {
        action([&] { m_window.dateCalendar(widget == m_out ? BookedDate::Out : BookedDate::In); });
        // The date now comes from the calendar step, so text typed earlier is given up. With the
        // flag still set, showDates() would keep the old text in the focused box, and leaving it
        // would send that text to the controller.
        static_cast<QLineEdit*>(widget)->setModified(false);
        showDates();
        return true;
    }
    if ((widget == m_eventStart || widget == m_eventEnd) && letterKey(event, 'D')) {
        // True stands for the start of the event and false for its end. The time list below takes
        // its argument the same way.
        action([&] { m_window.eventCalendar(widget == m_eventStart); });
        static_cast<ui::BoundLineEdit*>(widget)->refreshEntered();
        return true;
    }
    if ((widget == m_startTime || widget == m_endTime) && letterKey(event, 'T')) {
        action([&] { m_window.timeList(widget == m_startTime); });
        static_cast<ui::BoundLineEdit*>(widget)->refresh();
        return true;
    }
    // The unit box opens its list by key or right click only, so a left click still places the
    // cursor for typing.
    if (widget == m_unit && (event->type() == QEvent::ContextMenu ||
                             (event->type() == QEvent::KeyPress &&
                              opensPickList(*static_cast<QKeyEvent*>(event))))) {
        action([&] { m_window.header().unitList(); });
        m_unit->refresh();
        return true;
    }
    if (const auto found = m_pickBoxes.find(widget); found != m_pickBoxes.end()) {
        // In a pick box a mouse press opens the list as well, so a click does not place the
        // cursor. The box is reached for typing with Tab.
        const bool opens =
            event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu ||
            (event->type() == QEvent::KeyPress && opensPickList(*static_cast<QKeyEvent*>(event)));
        if (opens) {
            action([&] { m_window.pick(found->second); });
            ui::FormWindow::refresh();
            return true;
        }
        // Ends here for FocusIn too, so entering a pick box runs none of the entering steps below,
        // and the base filter does not see its events.
        return false;
    }
    if (event->type() != QEvent::FocusIn) {
        return ui::FormWindow::eventFilter(watched, event);
    }
    // What entering each box does.
    if (widget == m_out || widget == m_in) {
        engine::Date shown;
        action([&] { shown = widget == m_out ? m_window.outEntered() : m_window.inEntered(); });
        auto* edit = static_cast<QLineEdit*>(widget);
        const QString text = dateText(shown);
        // setText() clears the modified flag, so the flag has to be set after it. When the box
        // already shows the date the controller returned, nothing is touched, and leaving the box
        // without typing sends nothing.
        if (edit->text() != text) {
            edit->setText(text);
            edit->setModified(true); // a default shown on entry is accepted when the box is left
        }
        // Typing replaces the date shown, after the click that brought the focus.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    } else if (widget == m_eventStart || widget == m_eventEnd) {
        action([&] { widget == m_eventStart ? m_window.eventStartEntered() : m_window.eventEndEntered(); });
        static_cast<ui::BoundLineEdit*>(widget)->refreshEntered();
    } else if (widget == m_startTime || widget == m_endTime) {
        action([&] { m_window.timeEntered(); });
    } else if (widget == m_discount) {
        action([&] { m_window.discountEntered(); });
    } else if (widget == m_priceFactor) {
        action([&] { m_window.priceFactorEntered(); });
    } else if (widget == m_timeQty) {
        action([&] { m_window.header().timeQtyEntered(); });
    } else if (widget == m_unit) {
        action([&] { m_window.header().unitEntered(); });
    } else if (widget == m_cardNumber || widget == m_cardName || widget == m_cardExpires) {
        action([&] { m_window.header().boxEntered(); });
        // Replaces the text shown outside editing with the stored value of the field. setText()
        // leaves the box unmodified, so leaving it without typing sends nothing back to the
        // controller.
        const std::string_view field = widget == m_cardNumber ? Hdr::ccnum
                                       : widget == m_cardName ? Hdr::ccname
                                                              : Hdr::ccexpires;
        static_cast<QLineEdit*>(widget)->setText(QString::fromStdString(m_window.header().cardValue(field)));
    } else if (std::find(m_holds.begin(), m_holds.end(), widget) != m_holds.end()) {
        action([&] { m_window.holdEntered(); });
    } else if (widget->objectName() != "EventSt" && widget->objectName() != "EventEn") {
        // The step for the remaining filtered boxes. A box that needs a step of its own must be
        // tested for earlier in this chain.
        action([&] { m_window.header().boxEntered(); });
    }
    // FocusIn is passed on and not consumed, so the box still takes the focus in the normal way
    // after its step has run.
    return ui::FormWindow::eventFilter(watched, event);
}

} // namespace zentu::entry
