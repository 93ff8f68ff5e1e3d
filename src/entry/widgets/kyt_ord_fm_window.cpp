/*
 * Builds the order header's grid of boxes and ticks over the tmporder work area and turns their Qt
 * signals and focus events into controller calls. A user's step runs through action(), then the
 * bound controls are drawn again from the table. Activation and refreshForm() also fetch a
 * HeaderView, which apply() turns into colours, hidden groups and focus; m_refreshing keeps those
 * two from running inside each other. Controls are found by object name, so the names given in the
 * constructor must match the ones asked for later. The three card boxes stand apart: they are
 * plain edits, filled and saved through the controller.
 */
#include "entry/widgets/kyt_ord_fm_window.h"

#include "data/orders.h"
#include "entry/order_holds.h"
#include "entry/widgets/pick_keys.h"
#include "platform/dates.h"
#include "ui/bound_controls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;

// A number box typed as at most `digits` digits, a point and `decimals` decimals.
ui::BoundLineEdit* masked(ui::BoundLineEdit* edit, int digits, int decimals) {
    // Replaces the two decimals that box() gives a number field, so this must run after box().
    // With 3 and 1 the pattern takes "100.5", ".5", "12." and an empty box, but refuses "1000",
    // "7.25" and a minus sign. The validator is a child of the edit and is deleted with it.
    edit->setDecimals(decimals);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("^\\d{0,%1}(\\.\\d{0,%2})?$").arg(digits).arg(decimals)), edit));
    return edit;
}

// The typed boxes whose entry does not count as a change of the order.
bool entryMarksNothing(const QObject* box) {
    // Compared by object name, so renaming one of these boxes in the constructor would make
    // entering it count as a change.
    const QString name = box->objectName();
    return name == "TimeQty" || name == "EventSt" || name == "EventEn";
}

// Style sheet notation: red 255, green 255, blue 192 becomes "rgb(255,255,192)".
QString colour(Rgb rgb) {
    return QString("rgb(%1,%2,%3)").arg(rgb.red).arg(rgb.green).arg(rgb.blue);
}

} // namespace

// m_header is built from g before the body runs, which matters because the body already asks it
// whether the tax fields are shown.
KytOrdFmWindow::KytOrdFmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                               const HeaderServices& services)
    : ui::FormWindow(toolkit, area, std::string(kKytOrdFm)), m_g(g), m_header(g, services) {
    setObjectName("KytOrdFm");
    setWindowTitle(QString::fromStdString(kytOrdFmCaption()));
    // CustomizeWindowHint switches off the default title bar buttons, so just the title and the
    // minimise button named here remain.
    subWindow()->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowMinimizeButtonHint);
    // apply() colours the form through the palette's Window role, and a child widget paints that
    // role over its area only when it fills its own background.
    setAutoFillBackground(true);

    auto* layout = new QGridLayout(this);
    // The next free grid row. The last widget placed on a row advances it with row++, so a widget
    // added to a row has to go in before that one.
    int row = 0;
    auto label = [&](const char* text, int r, int c) { layout->addWidget(new QLabel(text, this), r, c); };

    // The order's identity and its placing.
    label("Order # ", row, 0);
    m_orderNumber = box(Hdr::ordernumbr, "Ordernumbr", true, false);
    layout->addWidget(m_orderNumber, row, 1);
    label("Customer PO # ", row, 2);
    layout->addWidget(box(Hdr::ponumbr, "ponum", false, true), row, 3);
    label("Status ", row, 4);
    layout->addWidget(box(Hdr::status, "status", true, false), row++, 5);
    label("Cleared ", row, 0);
    layout->addWidget(box(Hdr::cleardt, "ClearDt", true, false), row, 1);
    label("In Date ", row, 2);
    layout->addWidget(box(Hdr::invoicedt, "InvoiceDt", true, false), row, 3);
    label("Version", row, 4);
    layout->addWidget(box(Hdr::ordversion, "OrdVersion1", true, true), row++, 5);
    label("First Placed  ", row, 0);
    layout->addWidget(box(Hdr::origplacer, "OrigPlacer", true, false), row, 1);
    layout->addWidget(box(Hdr::origentry, "OriigEntry", true, false), row, 2);
    label("Last Placed  ", row, 3);
    layout->addWidget(box(Hdr::placer1, "LastPlacer", true, false), row, 4);
    layout->addWidget(box(Hdr::lastentry1, "LastEntry", true, false), row++, 5);
    // Disabled on top of read-only, so a click cannot put the focus there either. The lookup needs
    // the boxes to exist already under these names.
    for (const char* name : {"OrigPlacer", "OriigEntry", "LastPlacer", "LastEntry"}) {
        control(name)->setEnabled(false);
    }

    // The holds.
    layout->addWidget(new QLabel(QString("  Reason") + QString(23, ' ') + "On Hold" +
                                     QString(5, ' ') + "By" + QString(6, ' '),
                                 this),
                      row++, 0, 1, 3);
    // Holds are numbered from 1 in the field names and control names but from 0 in m_holds: hold 6
    // is "Check6" and m_holds[5]. eventFilter() relies on the same shift.
    for (int n = 1; n <= 6; ++n) {
        ui::BoundLineEdit* reason =
            box(Hdr::whyhold(n), qPrintable(QString("reason%1").arg(n)), true, false);
        reason->setEnabled(false);
        auto* tick = new ui::BoundCheckBox(
            ui::Binding::field(g.workAreas(), std::string(data::TmpOrder::kTable), Hdr::orderhold(n)),
            toolkit.actions, "", this);
        tick->setObjectName(QString("Check%1").arg(n));
        // Tab passes over the hold ticks. A click gives the focus first, and the event filter then
        // reports the hold to holdEntered() before the click itself reaches holdClicked().
        tick->setFocusPolicy(Qt::ClickFocus);
        tick->installEventFilter(this);
        addBoundControl(*tick);
        m_holds[static_cast<std::size_t>(n - 1)] = tick;
        // clicked comes from the user or from click(), not from setChecked(), so setting the tick
        // from the table during a refresh does not run the hold rules again.
        connect(tick, &QCheckBox::clicked, this, [this, n] {
            action([&] {
                holdClicked(m_g, m_header.services().booking, n);
                refresh();
            });
        });
        ui::BoundLineEdit* by = box(Hdr::statsetby(n), qPrintable(QString("statby%1").arg(n)), true, false);
        by->setEnabled(false);
        by->setMaxLength(3);
        layout->addWidget(reason, row, 0, 1, 2);
        layout->addWidget(tick, row, 2);
        layout->addWidget(by, row++, 3);
    }
    // Hidden, but control("allok") still finds it and click() on it still works, since click()
    // asks for an enabled button and not for a visible one.
    auto* allok = new QPushButton("Clear Holds", this);
    allok->setObjectName("allok");
    allok->hide();
    connect(allok, &QPushButton::clicked, this, [this] {
        action([&] { AllOK(m_g, m_header.services().booking); });
        ui::FormWindow::refresh();
    });

    // The dates group.
    auto* dates = new QGroupBox(this);
    // box() makes its edits children of the window; adding them to the grid of this group moves
    // them into it. That is why hiding the group in apply() hides the dates with it, while
    // control() still finds them.
    m_datesGroup = dates;
    auto* dateGrid = new QGridLayout(dates);
    auto dateLabel = [&](const char* text, int r, int c) { dateGrid->addWidget(new QLabel(text, dates), r, c); };
    dateLabel("Out", 0, 0);
    // box() gives a read-only field neither a tab stop when told false nor an event filter. Both
    // are added by hand here, because entering the out date has to reach outDateEntered().
    m_outDate = box(Hdr::toshipdt, "datetoship", true, false);
    m_outDate->setFocusPolicy(Qt::StrongFocus);
    m_outDate->installEventFilter(this);
    dateGrid->addWidget(m_outDate, 0, 1);
    auto* outDay = new QLabel(dates);
    outDay->setObjectName("OutCDoWFld");
    dateGrid->addWidget(outDay, 0, 2);
    dateLabel("Due", 1, 0);
    dateGrid->addWidget(box(Hdr::instoredt, "InStoreDt", true, false), 1, 1);
    auto* inDay = new QLabel(dates);
    inDay->setObjectName("INCDoWFld");
    dateGrid->addWidget(inDay, 1, 2);
    dateLabel("Event Starts ", 2, 0);
    dateGrid->addWidget(box(Hdr::estdt, "EStDt", true, false), 2, 1);
    dateLabel("at ", 2, 2);
    dateGrid->addWidget(box(Hdr::sttm, "StTm", true, false), 2, 3);
    dateLabel("Event Ends ", 3, 0);
    dateGrid->addWidget(box(Hdr::eendt, "EEnDt", true, false), 3, 1);
    dateLabel("at ", 3, 2);
    dateGrid->addWidget(box(Hdr::entm, "EnTm", true, false), 3, 3);
    // These two can be typed in but are reached by clicking, not by Tab. apply() shows or hides
    // them apart from the rest of the group.
    dateGrid->addWidget(box(Hdr::eventst, "EventSt", false, false), 2, 4);
    dateGrid->addWidget(box(Hdr::eventen, "EventEn", false, false), 3, 4);
    auto* setDates = new QPushButton("Set Dates", dates);
    setDates->setObjectName("SetDatesCmd");
    dateGrid->addWidget(setDates, 4, 0);
    connect(setDates, &QPushButton::clicked, this, [this] {
        // Stays false unless setDates() ran and returned true, so the focus moves only on that
        // answer. LongTerm is created further down, which is fine because it is looked up at the
        // click.
        bool front = false;
        action([&] { front = m_header.setDates(); });
        redrawDates();
        if (front) {
            control("LongTerm")->setFocus();
        }
    });
    // The group takes five rows on the left while follow-up and the three pick rows use four on
    // the right. Starting at row 10, belowDates is 15 and the right side ends with row at 14; the
    // later std::max takes 15, so nothing lands on the group.
    layout->addWidget(dates, row, 0, 5, 3);
    const int belowDates = row + 5;

    // Follow-up and the order's options.
    label("Follow-Up", row, 3);
    m_followUp = box(Hdr::followupdt, "FollowupDt", true, true);
    // Read-only, so box() installed no filter; without this one neither the calendar keys nor
    // followUpEntered() would work.
    m_followUp->installEventFilter(this);
    layout->addWidget(m_followUp, row, 4);
    auto* longTerm = new ui::BoundCheckBox(
        ui::Binding::field(g.workAreas(), std::string(data::TmpOrder::kTable), std::string(Hdr::longterm)),
        toolkit.actions, "Long Term", this);
    longTerm->setObjectName("LongTerm");
    addBoundControl(*longTerm);
    connect(longTerm, &QCheckBox::clicked, this, [this] { action([&] { m_header.optionClicked(); }); });
    layout->addWidget(longTerm, row++, 5);

    // The pick-list codes.
    auto pickRow = [&](const char* caption, std::string_view code, const char* codeName,
                       std::string_view second, const char* secondName, PickField field) {
        label(caption, row, 3);
        ui::BoundLineEdit* codeBox = box(code, codeName, false, true);
        codeBox->installEventFilter(this);
        // Being in this map is what makes a box open its list: eventFilter() looks the widget up
        // here and gets the list to show. The row counter is captured by reference, so each call
        // moves the form down one row.
        m_pickBoxes[codeBox] = field;
        layout->addWidget(codeBox, row, 4);
        layout->addWidget(box(second, secondName, true, false), row++, 5);
        return codeBox;
    };
    ui::BoundLineEdit* payBy = pickRow("Pay By ", Hdr::typepaycd, "TypePayCd", Hdr::typepay, "TypePay", PickField::PayBy);
    ui::BoundLineEdit* terms = pickRow("Terms ", Hdr::termscd, "TermsCd", Hdr::terms, "Terms", PickField::Terms);
    pickRow("Ship Via ", Hdr::shipviacd, "ShipByCd", Hdr::shipvia, "ShipBy", PickField::ShipVia);
    // Runs on Enter as well as on leaving the box. Pay By and Terms have such a step, Ship Via has
    // none. The refresh afterwards brings in whatever the controller changed in tmporder.
    connect(payBy, &QLineEdit::editingFinished, this, [this] {
        action([&] { m_header.payByLeft(); });
        ui::FormWindow::refresh();
    });
    connect(terms, &QLineEdit::editingFinished, this, [this] {
        action([&] { m_header.termsLeft(); });
        ui::FormWindow::refresh();
    });

    // Discount, price factor, billing time and tax.
    row = std::max(row, belowDates);
    label("% Discount", row, 0);
    // Up to three digits and one decimal, so 100 and 12.5 can be typed.
    m_discount = masked(box(Hdr::prcntdscnt, "PrcntDscnt", false, true), 3, 1);
    m_discount->setValidHandler([this] { m_header.discountLeft(); });
    layout->addWidget(m_discount, row, 1);
    label("Price Factor ", row, 2);
    // Up to two digits and two decimals: 99.99 is the largest factor that can be typed.
    m_priceFactor = masked(box(Hdr::pricefactr, "PriceFactor", false, true), 2, 2);
    m_priceFactor->setValidHandler([this] { m_header.priceFactorLeft(); });
    layout->addWidget(m_priceFactor, row++, 3);
    auto* time = new QWidget(this);
    // A widget of its own, so that apply() can show or hide the quantity, the unit and their
    // labels in one step.
    m_timeGroup = time;
    auto* timeGrid = new QGridLayout(time);
    timeGrid->addWidget(new QLabel("Billing Time Qty", time), 0, 0);
    // Three decimals instead of the usual two, so a quantity such as 1.125 can be typed and shown
    // in full.
    m_timeQty = masked(box(Hdr::timeqty, "TimeQty", false, true), 3, 3);
    m_timeQty->setValidHandler([this] { m_header.timeQtyLeft(); });
    timeGrid->addWidget(m_timeQty, 0, 1);
    timeGrid->addWidget(new QLabel("Unit", time), 0, 2);
    m_unit = box(Hdr::timeunit, "TimeUnit", false, true);
    m_unit->setMaxLength(10);
    timeGrid->addWidget(m_unit, 0, 3);
    layout->addWidget(time, row, 0, 1, 3);
    auto* tax = new QWidget(this);
    m_taxGroup = tax;
    auto* taxGrid = new QGridLayout(tax);
    taxGrid->addWidget(new QLabel("Tax Cat.", tax), 0, 0);
    ui::BoundLineEdit* taxCat = box(Hdr::taxcat, "Taxcat", false, true);
    taxCat->installEventFilter(this);
    m_pickBoxes[taxCat] = PickField::TaxCat;
    taxGrid->addWidget(taxCat, 0, 1);
    taxGrid->addWidget(new QLabel("Tax Rate", tax), 0, 2);
    taxGrid->addWidget(box(Hdr::taxrate, "TaxRate", true, false), 0, 3);
    layout->addWidget(tax, row++, 3, 1, 3);
    // Asked once, while the window is built. apply() does not touch the tax group, so a later
    // change of the answer does not show in an open window.
    tax->setVisible(m_header.taxFieldsShown());
    auto* options = new QPushButton("Set Calculation Options", this);
    options->setObjectName("Command4");
    connect(options, &QPushButton::clicked, this, [this] { action([&] { m_header.openOrderOps(); }); });
    layout->addWidget(options, row++, 0);

    // The caterer.
    label("Account # ", row, 0);
    layout->addWidget(box(Hdr::cateraccno, "CaterAccNo", true, false), row, 1);
    label("Name ", row, 2);
    layout->addWidget(box(Hdr::caterco, "CaterCo", true, false), row, 3);
    label("Percent ", row, 4);
    layout->addWidget(box(Hdr::caterprcnt, "CaterPrcnt", true, false), row++, 5);
    auto* commission = new ui::BoundCheckBox(
        ui::Binding::field(g.workAreas(), std::string(data::TmpOrder::kTable), std::string(Hdr::comonlystk)),
        toolkit.actions, "Commission on stock items only.", this);
    commission->setObjectName("ComOnlyStk");
    addBoundControl(*commission);
    connect(commission, &QCheckBox::clicked, this, [this] { action([&] { m_header.optionClicked(); }); });
    layout->addWidget(commission, row, 0, 1, 2);
    int column = 2;
    // The buttons differ only in caption, name and controller method, so they share one loop. The
    // lambda copies the method pointer, because the loop variable is gone by the time a button is
    // clicked.
    for (auto [caption, name, handler] :
         {std::tuple{"Lookup Caterer", "Command1", &KytOrdFmController::lookupCaterer},
          std::tuple{"Remove Caterer", "Command2", &KytOrdFmController::removeCaterer},
          std::tuple{"Show Info", "ShowCaterer", &KytOrdFmController::showCaterer}}) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, handler] {
            action([&] { (m_header.*handler)(); });
            ui::FormWindow::refresh();
        });
        layout->addWidget(button, row, column++);
    }
    ++row;

    // Contacts, the card, the memos.
    label("Confirmed by ", row, 0);
    layout->addWidget(box(Hdr::confirmer, "ConfirmedBy", false, true), row, 1);
    label("Ordered by ", row, 2);
    layout->addWidget(box(Hdr::orderedby, "OrderedBy", false, true), row++, 3);
    layout->addWidget(new QLabel("Credit Card Information (to be saved when order is placed)", this), row++, 0, 1, 4);
    label("Brand ", row, 0);
    layout->addWidget(box(Hdr::ccbrand, "CCBrand", false, true), row, 1);
    label("Number ", row, 2);
    // Not made by box() and not bound to tmporder, so refreshing the bound controls leaves it
    // alone. showCard() fills it when idle, and eventFilter() puts in the stored value when it
    // gets the focus.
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
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
            // setText() clears the modified flag and typing sets it, so a box that was just
            // entered and left saves nothing. For the number this keeps the display form from
            // showCard() from being stored as the value. Clearing the flag after saving stops
            // Enter followed by leaving the box from saving twice.
            if (edit->isModified()) {
                action([&] { m_header.cardValueAccepted(field, edit->text().toStdString()); });
                edit->setModified(false);
            }
            // After Enter the box still has the focus and showCard() skips it; after leaving, the
            // number goes back to its display form.
            showCard();
        });
    }
    label("Approved ", row, 0);
    layout->addWidget(box(Hdr::approved, "Approved", false, true), row, 1);
    label("Authorized ", row, 2);
    layout->addWidget(box(Hdr::authorized, "authorized", false, true), row++, 3);
    label("For Internal Use Only", row, 0);
    layout->addWidget(box(Hdr::intmemo, "IntMemo", false, true), row, 1, 1, 2);
    label("Memo to customer", row, 3);
    layout->addWidget(box(Hdr::extmemo, "ExtMemo", false, true), row++, 4, 1, 2);

    // The transfer marks and the other buttons.
    auto* transfer = new QWidget(this);
    // The parent of both transfer ticks, so that apply() can hide them together.
    m_transferGroup = transfer;
    auto* transferRow = new QHBoxLayout(transfer);
    auto* transferBox = new ui::BoundCheckBox(
        ui::Binding::field(g.workAreas(), std::string(data::TmpOrder::kTable), std::string(Hdr::transfer)),
        toolkit.actions, "Internal Transfer", transfer);
    transferBox->setObjectName("Transfer");
    addBoundControl(*transferBox);
    connect(transferBox, &QCheckBox::clicked, this, [this] {
        action([&] { m_header.transferChanged(); });
        refresh();
    });
    auto* xferMade = new ui::BoundCheckBox(
        ui::Binding::field(g.workAreas(), std::string(data::TmpOrder::kTable), std::string(Hdr::xfrmade)),
        toolkit.actions, "Xfer Made", transfer);
    xferMade->setObjectName("XfrMadecb");
    addBoundControl(*xferMade);
    connect(xferMade, &QCheckBox::clicked, this, [this] { action([&] { m_header.xferMadeClicked(); }); });
    transferRow->addWidget(transferBox);
    transferRow->addWidget(xferMade);
    layout->addWidget(transfer, row, 0, 1, 2);
    auto* more = new QPushButton("Additional Order Information", this);
    more->setObjectName("Command3");
    connect(more, &QPushButton::clicked, this, [this] {
        action([&] { m_header.openOrdInfo2(); });
        ui::FormWindow::refresh();
    });
    layout->addWidget(more, row, 3, 1, 2);

    // Comes last so that the controls registered with addBoundControl() above are all there to be
    // filled.
    ui::FormWindow::refresh();
}

ui::BoundLineEdit* KytOrdFmWindow::box(std::string_view field, const char* name, bool readOnly,
                                       bool tabStop) {
    // The format follows the type of the value the field holds now, so tmporder must be readable
    // when the window is built, and the choice then stays for the life of the box. A field holding
    // 12.5 becomes a number box with two decimals. The value is read before the binding is moved
    // into the edit.
    ui::Binding binding =
        ui::Binding::field(m_g.workAreas(), std::string(data::TmpOrder::kTable), std::string(field));
    const engine::Value value = binding.read();
    const ui::TextFormat format = value.isDate()       ? ui::TextFormat::Date
                                  : value.isDateTime() ? ui::TextFormat::DateTime
                                  : value.isNumber()   ? ui::TextFormat::Number
                                                       : ui::TextFormat::Text;
    auto* edit = new ui::BoundLineEdit(std::move(binding), toolkit().actions, format, this);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    edit->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (format == ui::TextFormat::Number) {
        edit->setDecimals(2);
    }
    // Editable boxes report their focus through eventFilter(), which is how entering one reaches
    // boxEntered(). Read-only boxes stay out of it unless the constructor adds the filter itself.
    if (!readOnly) {
        edit->installEventFilter(this);
    }
    addBoundControl(*edit);
    return edit;
}

QWidget* KytOrdFmWindow::control(const QString& name) const {
    // Searches the groups inside the window too, and the name must match in case. Callers here use
    // the result unchecked in several places, so a renamed control has to be renamed there as
    // well.
    return findChild<QWidget*>(name);
}

void KytOrdFmWindow::focusControl(std::string_view name) {
    // The name is matched in any case. isVisibleTo() tells whether the group itself is hidden,
    // regardless of whether the window is on screen; isVisible() would also drop requests made
    // before the window is shown.
    if (QString::fromUtf8(name.data(), static_cast<int>(name.size())).compare("datetoship", Qt::CaseInsensitive) == 0 &&
        !m_datesGroup->isVisibleTo(this)) {
        return;
    }
    ui::FormWindow::focusControl(name);
}

// Coming to the header runs its entry rules; the focus they give (Long Term after the dates)
// stands, also when the window is brought forward at a control of its own.
void KytOrdFmWindow::onActivation(bool active) {
    if (!active || m_refreshing) {
        return;
    }
    // Set before showNormal(), since restoring a minimised window can activate it again and would
    // run the entry rules twice.
    m_refreshing = true;
    subWindow()->showNormal();
    HeaderView view;
    // The controller goes first because it may change tmporder; the bound controls are then read
    // again, and apply() comes last so that its focus and visibility stand.
    action([&] { view = m_header.activated(); });
    ui::FormWindow::refresh();
    apply(view);
    m_refreshing = false;
}

void KytOrdFmWindow::apply(const HeaderView& view) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(view.background.red, view.background.green, view.background.blue));
    setPalette(palette);
    // A style sheet wins over the palette set just above, so the order number keeps its own colour
    // on the coloured form.
    m_orderNumber->setStyleSheet("background-color: " + colour(view.orderNumberBackground));
    m_transferGroup->setVisible(view.transferShown);
    m_datesGroup->setVisible(view.datesShown);
    m_timeGroup->setVisible(view.billingTimeShown);
    // Inside the dates group, so these appear only when both this flag and datesShown are true.
    control("EventSt")->setVisible(view.eventFieldsShown);
    control("EventEn")->setVisible(view.eventFieldsShown);
    redrawDates();
    showCard();
    // Done after the groups are shown or hidden, so that hiding a focused control cannot move the
    // focus away again.
    if (view.focusLongTerm) {
        control("LongTerm")->setFocus();
    }
}

// Takes the same steps as an activation, but asks the controller for refresh() instead of
// activated() and does not restore a minimised window.
void KytOrdFmWindow::refreshForm() {
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    HeaderView view;
    action([&] { view = m_header.refresh(); });
    ui::FormWindow::refresh();
    apply(view);
    m_refreshing = false;
}

void KytOrdFmWindow::redrawDates() {
    for (const char* name : {"datetoship", "InStoreDt", "EStDt", "EEnDt", "StTm", "EnTm", "FollowupDt"}) {
        // A name that is missing or belongs to an unbound control gives null and is skipped.
        if (auto* bound = dynamic_cast<ui::BoundControl*>(control(name))) {
            bound->refresh();
        }
    }
    // The weekdays come from the table and not from the text of the boxes, so they do not depend
    // on how a date is written. A field that holds no date passes a default Date to weekdayName().
    const engine::Value out = ui::Binding::field(m_g.workAreas(), std::string(data::TmpOrder::kTable),
                                                 std::string(Hdr::toshipdt)).read();
    const engine::Value in = ui::Binding::field(m_g.workAreas(), std::string(data::TmpOrder::kTable),
                                                std::string(Hdr::instoredt)).read();
    static_cast<QLabel*>(control("OutCDoWFld"))
        ->setText(QString::fromStdString(weekdayName(out.isDate() ? out.date() : engine::Date())));
    static_cast<QLabel*>(control("INCDoWFld"))
        ->setText(QString::fromStdString(weekdayName(in.isDate() ? in.date() : engine::Date())));
}

void KytOrdFmWindow::showCard() {
    // A box with the focus is left alone, otherwise a refresh would wipe out what the user is
    // typing. The number alone goes through cardNumberShown(); name and expiry appear as stored.
    if (!m_cardNumber->hasFocus()) {
        m_cardNumber->setText(QString::fromStdString(m_header.cardNumberShown()));
    }
    if (!m_cardName->hasFocus()) {
        m_cardName->setText(QString::fromStdString(m_header.cardValue(Hdr::ccname)));
    }
    if (!m_cardExpires->hasFocus()) {
        m_cardExpires->setText(QString::fromStdString(m_header.cardValue(Hdr::ccexpires)));
    }
}

void KytOrdFmWindow::pick(PickField field, const std::string& typed) {
    action([&] { m_header.pick(field, typed); });
    ui::FormWindow::refresh();
}

bool KytOrdFmWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only a right click or a list key is taken here. Other events of the unit box go on to the
    // checks below, so entering it still reaches unitEntered().
    if (widget == m_unit && (event->type() == QEvent::ContextMenu ||
                             (event->type() == QEvent::KeyPress &&
                              opensPickList(*static_cast<QKeyEvent*>(event))))) {
        action([&] { m_header.unitList(); });
        m_unit->refresh();
        return true;
    }
    if (const auto found = m_pickBoxes.find(widget); found != m_pickBoxes.end()) {
        const bool byKey =
            event->type() == QEvent::KeyPress && opensPickList(*static_cast<QKeyEvent*>(event));
        const bool opens =
            byKey || event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::ContextMenu;
        // The key's own text is handed on, so "v" arrives as "v" and a blank key as an empty
        // string; the mouse passes an empty string too. Returning true keeps the key from also
        // being typed into the code box.
        if (opens) {
            pick(found->second,
                 byKey ? static_cast<QKeyEvent*>(event)->text().trimmed().toStdString() : "");
            return true;
        }
        // Pick boxes end here for every other event, so getting the focus does not call
        // boxEntered() for them.
        return false;
    }
    // A right click or a plain D opens the calendar. toUpper() accepts "d" and also "D" typed with
    // Caps Lock, while Shift, Ctrl or Alt held down rules the key out.
    if (widget == m_followUp &&
        (event->type() == QEvent::ContextMenu ||
         (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text().toUpper() == "D" &&
          !(static_cast<QKeyEvent*>(event)->modifiers() &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))))) {
        action([&] { m_header.followUpCalendar(); });
        redrawDates();
        return true;
    }
    if (event->type() != QEvent::FocusIn) {
        return ui::FormWindow::eventFilter(watched, event);
    }
    // From here on the event is a FocusIn. The boxes with an entry step of their own come first;
    // the general case at the end would otherwise take them.
    if (widget == m_discount) {
        action([&] { m_header.discountEntered(); });
    } else if (widget == m_priceFactor) {
        action([&] { m_header.priceFactorEntered(); });
    } else if (widget == m_timeQty) {
        action([&] { m_header.timeQtyEntered(); });
    } else if (widget == m_unit) {
        action([&] { m_header.unitEntered(); });
    } else if (widget == m_outDate) {
        action([&] { m_header.outDateEntered(); });
        redrawDates();
    } else if (widget == m_followUp) {
        action([&] { m_header.followUpEntered(); });
        redrawDates();
    } else if (widget == m_cardNumber || widget == m_cardName || widget == m_cardExpires) {
        action([&] { m_header.boxEntered(); });
        const std::string_view field = widget == m_cardNumber ? Hdr::ccnum
                                       : widget == m_cardName ? Hdr::ccname
                                                              : Hdr::ccexpires;
        // Swaps the display form for the stored value, so that the user edits the real number.
        // setText() leaves the box unmodified, so merely looking at it saves nothing.
        static_cast<QLineEdit*>(widget)->setText(QString::fromStdString(m_header.cardValue(field)));
    } else {
        for (int n = 1; n <= 6; ++n) {
            if (widget == m_holds[static_cast<std::size_t>(n - 1)]) {
                action([&] { holdEntered(m_g, n); });
                ui::FormWindow::refresh();
                // Returns at once so that entering a hold tick does not also run boxEntered().
                return false;
            }
        }
        if (!entryMarksNothing(widget)) {
            action([&] { m_header.boxEntered(); });
        }
    }
    // False lets the control handle the focus event itself, so the cursor and selection behave as
    // usual.
    return false;
}

} // namespace zentu::entry
