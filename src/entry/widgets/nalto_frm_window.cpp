/*
 * Builds the order form over the tmporder work table and turns what the user does in it into calls
 * on the controller m_form. The constructor makes most edit boxes through box(), lays them on one
 * grid and records in maps which boxes open a pick list, a calendar or a time list. Entering a box
 * and opening a list go through eventFilter, while leaving one goes through its valid handler or
 * editingFinished. Button clicks run the controller inside action and then refresh, because the
 * controller may have changed fields other than the one touched. The weekday labels, spin arrows
 * and three card boxes are not bound to fields, so redrawDates and showCard bring them up to date
 * separately.
 */
#include "entry/widgets/nalto_frm_window.h"

#include "data/orders.h"
#include "entry/widgets/pick_keys.h"
#include "ui/bound_controls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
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

// Limits typing to a count of whole digits and decimals, and must come after box(), whose two
// decimals for numbers it replaces. With 2 and 1 the pattern takes 12.5 and an empty box but
// refuses 123 and 12.55. The validator belongs to the edit and goes with it.
ui::BoundLineEdit* masked(ui::BoundLineEdit* edit, int digits, int decimals) {
    edit->setDecimals(decimals);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("^\\d{0,%1}(\\.\\d{0,%2})?$").arg(digits).arg(decimals)), edit));
    return edit;
}

// True for the letter typed without Shift, Ctrl or Alt. The text is raised to upper case first, so
// a plain d matches 'D', while Shift+D does not and is typed into the box as usual.
bool plainLetter(const QEvent* event, char letter) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    // The cast is valid because the type test above has let through key presses alone.
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->text().toUpper() == QChar(letter) &&
           !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

constexpr const char* kDateMarkerNote =
    "This D means you can right click or type a D in the associated field and get the calendar.";
constexpr const char* kTimeMarkerNote =
    "This T means you can right click or type a T in the associated field and get the time list.";

} // namespace

// The reference m_g and the controller are ready before the body runs, and box() and the handlers
// made below depend on both.
NaltoFrmWindow::NaltoFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                               const NaltoServices& services)
    : ui::FormWindow(toolkit, area, std::string(kNaltoFrm)), m_g(g), m_form(g, services) {
    setObjectName("NaltoFrm");
    setWindowTitle(QString::fromStdString(naltoFrmCaption()));
    // CustomizeWindowHint turns off the default title bar buttons, so just the title and the
    // minimise button named here remain.
    subWindow()->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowMinimizeButtonHint);

    auto* layout = new QGridLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    int row = 0;
    auto label = [&](const char* text, int r, int c) { layout->addWidget(new QLabel(text, this), r, c); };
    // Makes a click handler that keeps the text pointer itself, not a copy of the characters. The
    // text must therefore outlive the window, as the two string constants above do.
    auto note = [this](const char* text) {
        return [this, text] {
            action([&] { m_g.dialogs().wait({text, std::chrono::seconds(5), false, false}); });
        };
    };
    auto marker = [&](const char* text, const char* tip, int r, int c) {
        auto* button = new QPushButton(text, this);
        // The name joins the text and the grid row: the start date's markers, on row 1, are D1 and
        // T1, and the end date's are D2 and T2.
        button->setObjectName(QString(text) + QString::number(r));
        // Without focus of its own, the marker leaves the cursor in the box being edited when it
        // is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedWidth(18);
        // This policy makes a right click arrive as customContextMenuRequested, so both mouse
        // buttons show the same note.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QPushButton::clicked, this, note(tip));
        connect(button, &QWidget::customContextMenuRequested, this, note(tip));
        layout->addWidget(button, r, c);
    };

    // The order's identity.
    label("Order # ", row, 0);
    layout->addWidget(box(Hdr::ordernumbr, "Ordernumbr", true), row, 1);
    label("Status ", row, 2);
    layout->addWidget(box(Hdr::status, "status", true), row, 3);
    label("Cleared ", row, 4);
    ui::BoundLineEdit* cleared = box(Hdr::cleardt, "ClearDt", true);
    cleared->setMinimumWidth(84);
    layout->addWidget(cleared, row, 5);
    label("In Date ", row, 6);
    ui::BoundLineEdit* invoiced = box(Hdr::invoicedt, "InvoiceDt", true);
    invoiced->setMinimumWidth(84);
    // The last box of a grid row advances row by post-increment, so it still lands on the current
    // row and the next label starts a new one.
    layout->addWidget(invoiced, row++, 7);

    // The event.
    auto dateRow = [&](const char* caption, std::string_view date, const char* dateName,
                       std::string_view time, const char* timeName, EventEnd which, QLabel*& day) {
        label(caption, row, 0);
        ui::BoundLineEdit* dateBox = box(date, dateName, false);
        dateBox->setMinimumWidth(84);
        // Valid handlers call the controller directly, while the button handlers wrap their calls
        // in action.
        dateBox->setValidHandler([this, which] { m_form.dateLeft(which); });
        // This entry is what makes eventFilter treat the box as a date box, and it tells the
        // controller which end of the event is meant.
        m_dateBoxes[dateBox] = which;
        layout->addWidget(dateBox, row, 1);
        // day is a reference to m_startDay or m_endDay, so this assignment fills the member that
        // redrawDates later uses.
        day = new QLabel(this);
        day->setObjectName(QString(dateName) + "Day");
        layout->addWidget(day, row, 2);
        auto* spinner = new QWidget(this);
        auto* arrows = new QVBoxLayout(spinner);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        // The up arrow passes -1 day to spin and the down arrow passes 1, so up moves towards
        // earlier dates.
        for (auto [text, days, suffix] : {std::tuple{"\u25B2", -1, "Up"}, std::tuple{"\u25BC", 1, "Down"}}) {
            auto* arrow = new QPushButton(text, spinner);
            // redrawDates looks the arrows up by these names, such as EStDtUp and EStDtDown, so
            // the suffixes must stay in step with it.
            arrow->setObjectName(QString(dateName) + suffix);
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->setFixedSize(18, 11);
            connect(arrow, &QPushButton::clicked, this, [this, which, days] {
                action([&] { m_form.spin(which, days); });
                ui::FormWindow::refresh();
            });
            arrows->addWidget(arrow);
        }
        layout->addWidget(spinner, row, 3);
        marker("D", kDateMarkerNote, row, 4);
        label("at ", row, 5);
        ui::BoundLineEdit* timeBox = box(time, timeName, false);
        timeBox->setValidHandler([this, which] { m_form.timeLeft(which); });
        m_timeBoxes[timeBox] = which;
        layout->addWidget(timeBox, row, 6);
        // The row moves on here, after the D marker and the time box have used it, so the second
        // call of dateRow fills the next row.
        marker("T", kTimeMarkerNote, row++, 7);
    };
    dateRow("Starts on ", Hdr::estdt, "EStDt", Hdr::sttm, "StTm", EventEnd::Start, m_startDay);
    dateRow("Ends on ", Hdr::eendt, "EEnDt", Hdr::entm, "EnTm", EventEnd::End, m_endDay);
    label("Honoree ", row, 0);
    ui::BoundLineEdit* honoree = box(Hdr::honoree, "Honoree", false);
    honoree->setValidHandler([this] { m_form.properCaseLeft(Hdr::honoree); });
    layout->addWidget(honoree, row, 1, 1, 3);
    label("Age ", row, 4);
    // Up to three digits and no decimals; the box may also be left empty.
    ui::BoundLineEdit* age = masked(box(Hdr::age, "Age", false), 3, 0);
    age->setDecimals(0);
    layout->addWidget(age, row, 5);
    label("Event Type ", row, 6);
    ui::BoundLineEdit* eventType = box(Hdr::eventtype, "EventType", false);
    // An entry in m_pickBoxes works only for a box made with readOnly false, since box() installs
    // the event filter just for those.
    m_pickBoxes[eventType] = NaltoPick::EventType;
    eventType->setMinimumWidth(60);
    layout->addWidget(eventType, row++, 7);
    label("Ad/Source ", row, 6);
    ui::BoundLineEdit* source = box(Hdr::source, "Source", false);
    m_pickBoxes[source] = NaltoPick::Source;
    // The row is not advanced: Location below shares it, taking columns 0 to 5 beside Ad/Source in
    // columns 6 and 7.
    layout->addWidget(source, row, 7);

    // The place.
    label("Location ", row, 0);
    ui::BoundLineEdit* location = box(Hdr::shipaddr1, "ShipAddr1", false);
    location->setValidHandler([this] { m_form.properCaseLeft(Hdr::shipaddr1); });
    layout->addWidget(location, row++, 1, 1, 5);
    label("Area ", row, 0);
    ui::BoundLineEdit* areaBox = box(Hdr::area, "Area", false);
    areaBox->setValidHandler([this] { m_form.areaLeft(); });
    layout->addWidget(areaBox, row, 1, 1, 2);
    label("Map Page ", row, 3);
    layout->addWidget(box(Hdr::mappage, "MapPage", false), row, 4, 1, 2);
    auto* refreshPlace = new QPushButton("Refresh", this);
    refreshPlace->setObjectName("RefreshCmd");
    // The place is looked up by the controller first and the boxes are redrawn afterwards, so that
    // they show what it stored.
    connect(refreshPlace, &QPushButton::clicked, this, [this] {
        action([&] { m_form.refreshPlace(); });
        ui::FormWindow::refresh();
    });
    layout->addWidget(refreshPlace, row++, 6);
    label("Phone ", row, 0);
    // Kept in a member because eventFilter sets the phone mask when this box gains the focus.
    m_phone = box(Hdr::shipphone, "ShipPhone", false);
    layout->addWidget(m_phone, row, 1, 1, 2);
    layout->addWidget(box(Hdr::shipext, "ShipExt", false), row++, 3);

    // The holds.
    layout->addWidget(new QLabel(QString("  Reason") + QString(23, ' ') + "On Hold" +
                                     QString(5, ' ') + "By" + QString(6, ' '),
                                 this),
                      row++, 0, 1, 4);
    // Remembers the first hold row, which is row 8, so that the money block can start level with
    // it in the columns to the right.
    const int holdsTop = row;
    for (int n = 1; n <= 3; ++n) {
        // The temporary behind qPrintable lives until the end of this statement, which is enough
        // because box() copies the name into the object.
        ui::BoundLineEdit* reason = box(Hdr::whyhold(n), qPrintable(QString("reason%1").arg(n)), true);
        reason->setEnabled(false);
        // The tick does not come from box(), so its name, event filter and registration with the
        // window have to be given here by hand.
        auto* tick = new ui::BoundCheckBox(
            ui::Binding::field(g.workAreas(), std::string(data::TmpOrder::kTable), Hdr::orderhold(n)),
            toolkit.actions, "", this);
        tick->setObjectName(QString("Check%1").arg(n));
        tick->installEventFilter(this);
        addBoundControl(*tick);
        m_holds[static_cast<std::size_t>(n - 1)] = tick;
        // clicked is raised by the user and not by setChecked, so a refresh that sets the tick
        // does not run holdClicked again.
        connect(tick, &QCheckBox::clicked, this, [this, n] {
            action([&] { m_form.holdClicked(n); });
            ui::FormWindow::refresh();
        });
        ui::BoundLineEdit* by = box(Hdr::statsetby(n), qPrintable(QString("statby%1").arg(n)), true);
        by->setEnabled(false);
        by->setMaxLength(3);
        layout->addWidget(reason, row, 0, 1, 2);
        layout->addWidget(tick, row, 2);
        layout->addWidget(by, row++, 3);
    }
    auto* allok = new QPushButton("Clear All", this);
    allok->setObjectName("AllOK");
    connect(allok, &QPushButton::clicked, this, [this] {
        action([&] { m_form.clearAll(); });
        ui::FormWindow::refresh();
    });
    // The row is left where it is; the step past this button is taken where the two blocks are
    // joined below the money.
    layout->addWidget(allok, row, 2, 1, 2);

    // The money, beside the holds.
    int money = holdsTop;
    label("Pay By ", money, 4);
    ui::BoundLineEdit* payBy = box(Hdr::typepaycd, "TypePayCd", false);
    m_pickBoxes[payBy] = NaltoPick::PayBy;
    payBy->setValidHandler([this] { m_form.payByLeft(); });
    // Covers leaving the box with its text not marked as modified, when payByLeft still has to
    // run. A modified box is left to the valid handler above, so the rule does not run from both
    // places.
    connect(payBy, &QLineEdit::editingFinished, this, [this, payBy] {
        if (!payBy->isModified()) {
            action([&] { m_form.payByLeft(); });
            ui::FormWindow::refresh();
        }
    });
    layout->addWidget(payBy, money, 5);
    layout->addWidget(box(Hdr::typepay, "TypePay", true), money++, 6, 1, 2);
    label("Terms ", money, 4);
    ui::BoundLineEdit* terms = box(Hdr::termscd, "TermsCd", false);
    m_pickBoxes[terms] = NaltoPick::Terms;
    // Terms has no valid handler, so this connection alone runs termsLeft, without the isModified
    // test that Pay By makes.
    connect(terms, &QLineEdit::editingFinished, this, [this] {
        action([&] { m_form.termsLeft(); });
        ui::FormWindow::refresh();
    });
    layout->addWidget(terms, money, 5);
    layout->addWidget(box(Hdr::terms, "Terms", true), money++, 6, 1, 2);
    auto* taxCatLabel = new QLabel("Tax Cat.", this);
    layout->addWidget(taxCatLabel, money, 4);
    ui::BoundLineEdit* taxCat = box(Hdr::taxcat, "Taxcat", false);
    m_pickBoxes[taxCat] = NaltoPick::TaxCat;
    layout->addWidget(taxCat, money, 5);
    auto* taxRateLabel = new QLabel("Tax Rate", this);
    layout->addWidget(taxRateLabel, money, 6);
    ui::BoundLineEdit* taxRate = box(Hdr::taxrate, "TaxRate", true);
    layout->addWidget(taxRate, money++, 7);
    // Decided once, while the window is built. The hidden widgets keep their grid cells, so the
    // rows below keep their numbers either way.
    for (QWidget* widget : std::initializer_list<QWidget*>{taxCatLabel, taxCat, taxRateLabel, taxRate}) {
        widget->setVisible(m_form.taxFieldsShown());
    }
    label("% Discount", money, 4);
    // Two digits and one decimal, so 99.9 is the largest entry. The member lets eventFilter
    // recognise the box on entry.
    m_discount = masked(box(Hdr::prcntdscnt, "PrcntDscnt", false), 2, 1);
    m_discount->setValidHandler([this] { m_form.discountLeft(); });
    layout->addWidget(m_discount, money, 5);
    label("Price Factor ", money, 6);
    // One digit and two decimals, so 9.99 is the largest factor that can be typed.
    m_priceFactor = masked(box(Hdr::pricefactr, "PriceFactr", false), 1, 2);
    m_priceFactor->setValidHandler([this] { m_form.priceFactorLeft(); });
    layout->addWidget(m_priceFactor, money++, 7);
    auto* options = new QPushButton("Set Calculation Options", this);
    options->setObjectName("Command4");
    connect(options, &QPushButton::clicked, this, [this] {
        action([&] { m_form.openOrderOps(); });
        ui::FormWindow::refresh();
    });
    layout->addWidget(options, money++, 4, 1, 4);
    // Continues below whichever block is longer. The holds leave row at 11 with Clear All on it
    // and the money ends at 13, so the larger of 12 and 13 gives 13.
    row = std::max(row + 1, money);

    // The people and the placing.
    label("Ordered by ", row, 0);
    layout->addWidget(box(Hdr::orderedby, "OrderedBy", false), row, 1, 1, 2);
    label("Confirmed by ", row, 3);
    // The box is named ConfirmedBy and the tick beside it Confirmed; control() finds them by name,
    // so the two must stay distinct.
    ui::BoundLineEdit* confirmer = box(Hdr::confirmer, "ConfirmedBy", false);
    confirmer->setValidHandler([this] { m_form.confirmerLeft(); });
    layout->addWidget(confirmer, row, 4, 1, 2);
    auto* confirmed = new ui::BoundCheckBox(
        ui::Binding::field(g.workAreas(), std::string(data::TmpOrder::kTable), std::string(Hdr::confirmed)),
        toolkit.actions, "Confirmed", this);
    confirmed->setObjectName("Confirmed");
    addBoundControl(*confirmed);
    layout->addWidget(confirmed, row++, 6);
    label("First Placed  ", row, 0);
    layout->addWidget(box(Hdr::origplacer, "OrigPlacer", true), row, 1);
    layout->addWidget(box(Hdr::origentry, "OrigEntry", true), row, 2, 1, 2);
    label("Last Placed  ", row, 4);
    layout->addWidget(box(Hdr::placer1, "LastPlacer", true), row, 5);
    layout->addWidget(box(Hdr::lastentry1, "LastEntry", true), row++, 6, 1, 2);
    // The result of control() is used without a null test, so these names must match those given
    // to box() just above.
    for (const char* name : {"OrigPlacer", "OrigEntry", "LastPlacer", "LastEntry"}) {
        control(name)->setEnabled(false);
    }

    // The memos.
    label("For Internal Use Only", row, 0);
    layout->addWidget(box(Hdr::intmemo, "IntMemo", false), row, 1, 1, 3);
    label("Memo to go on delivery ticket", row, 4);
    layout->addWidget(box(Hdr::extmemo, "ExtMemo", false), row++, 5, 1, 3);

    // The card.
    layout->addWidget(new QLabel("Credit Card Information (to be saved when order is placed)", this), row++, 0, 1, 6);
    label("Brand ", row, 0);
    layout->addWidget(box(Hdr::ccbrand, "CCBrand", false), row, 1);
    label("Number ", row, 2);
    // The card boxes are plain edits because the number is displayed in one form, cardNumberShown,
    // and edited in another, cardValue. A bound box would show the field as it stands.
    m_cardNumber = new QLineEdit(this);
    m_cardNumber->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_cardNumber->setObjectName("CCNum");
    layout->addWidget(m_cardNumber, row, 3, 1, 2);
    label("Name ", row, 5);
    m_cardName = new QLineEdit(this);
    m_cardName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_cardName->setObjectName("CCName");
    layout->addWidget(m_cardName, row++, 6, 1, 2);
    label("Expires ", row, 0);
    m_cardExpires = new QLineEdit(this);
    m_cardExpires->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_cardExpires->setObjectName("CCexpDt");
    layout->addWidget(m_cardExpires, row, 1);
    label("Approved ", row, 2);
    layout->addWidget(box(Hdr::approved, "Approved", false), row, 3);
    label("Authorized ", row, 4);
    layout->addWidget(box(Hdr::authorized, "authorized", false), row++, 5);
    for (auto [edit, field] : {std::pair{m_cardNumber, Hdr::ccnum}, std::pair{m_cardName, Hdr::ccname},
                               std::pair{m_cardExpires, Hdr::ccexpires}}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
            // setText clears the modified flag, so text put there by showCard or on entry is not
            // sent back as if the user had typed it.
            if (edit->isModified()) {
                action([&] { m_form.cardValueAccepted(field, edit->text().toStdString()); });
                // Cleared by hand so that pressing Enter and then leaving the box does not hand
                // over the same value twice.
                edit->setModified(false);
            }
            // A box left by moving the focus goes back to its display form here; after Enter it
            // still has the focus and showCard leaves its text alone.
            showCard();
        });
    }

    // Kept by the window; shown to the developer only.
    int column = 0;
    for (auto [field, name] : {std::pair{Hdr::eventst, "EventSt"}, std::pair{Hdr::eventen, "EventEn"},
                               std::pair{Hdr::toshipdt, "ToShipDt"}, std::pair{Hdr::instoredt, "InStoreDt"}}) {
        // These boxes are built and registered whether or not devmode is set, which decides just
        // their visibility. They sit two columns apart, at 0, 2, 4 and 6.
        ui::BoundLineEdit* hidden = box(field, name, true);
        hidden->setFocusPolicy(Qt::NoFocus);
        hidden->setVisible(m_g.devmode);
        layout->addWidget(hidden, row, column, 1, 2);
        column += 2;
    }
    // Bound and registered like the others but given no place in the grid, hence the explicit
    // hide.
    box(Hdr::eventdesc, "EventDesc", true)->hide();

    // The grid does not count the minimum of a box whose own width it ignores, and so drew the
    // last column's boxes past the window's edge: each column keeps the widest minimum of the
    // boxes it holds alone.
    for (int i = 0; i < layout->count(); ++i) {
        int atRow = 0;
        int atColumn = 0;
        int rows = 0;
        int columns = 0;
        layout->getItemPosition(i, &atRow, &atColumn, &rows, &columns);
        QWidget* control = layout->itemAt(i)->widget();
        // isHidden reports an explicit hide. isVisible would be false for everything here because
        // the window itself has not been shown yet. In column 7 the minimums include 84, 60, 36
        // and 18, so the column gets 84.
        if (control != nullptr && columns == 1 && !control->isHidden()) {
            layout->setColumnMinimumWidth(
                atColumn, std::max(layout->columnMinimumWidth(atColumn), control->minimumWidth()));
        }
    }

    // The frame is the 600 by 440 the window is known by, the toolkit's fit widening it where
    // the controls need more.
    setMinimumSize(600 - 12, 440 - 34);
    // Kept last because redrawDates and showCard use the day labels, arrows and card boxes without
    // null tests, so these must exist before a refresh reaches them.
    ui::FormWindow::refresh();
}

// Makes a box bound to one tmporder field and registers it with the window. The window is the
// parent and owns it, so callers get a pointer they must not delete.
ui::BoundLineEdit* NaltoFrmWindow::box(std::string_view field, const char* name, bool readOnly) {
    ui::Binding binding =
        ui::Binding::field(m_g.workAreas(), std::string(data::TmpOrder::kTable), std::string(field));
    // The display format follows the type of the value held at this moment and is not chosen again
    // later, so tmporder must be readable when the window is built. A value that is neither date
    // nor number falls to Text. The read has to come before binding is moved into the edit.
    const engine::Value value = binding.read();
    const ui::TextFormat format = value.isDate()       ? ui::TextFormat::Date
                                  : value.isDateTime() ? ui::TextFormat::DateTime
                                  : value.isNumber()   ? ui::TextFormat::Number
                                                       : ui::TextFormat::Text;
    auto* edit = new ui::BoundLineEdit(std::move(binding), toolkit().actions, format, this);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    // Read-only boxes are left out of the Tab order but can still be clicked into.
    edit->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    // The boxes share the window's fixed width rather than ask each for its own.
    edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // With the width hint ignored, this minimum is what keeps a box from shrinking to nothing; a
    // few callers raise it.
    edit->setMinimumWidth(36);
    if (format == ui::TextFormat::Number) {
        edit->setDecimals(2);
    }
    // Read-only boxes get no filter, so entering one does not run the controller's entry rules.
    if (!readOnly) {
        edit->installEventFilter(this);
    }
    addBoundControl(*edit);
    return edit;
}

// The search goes through nested children too, which is how the arrows inside the spinner widget
// are found.
QWidget* NaltoFrmWindow::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

// Coming to the window runs its entry rules; the focus goes to the start date unless one of
// the window's own dialogs has just closed. Going elsewhere brings the out and in dates into
// line with the event.
void NaltoFrmWindow::onActivation(bool active) {
    // Showing the window or running the controller's rules can change the activation again; the
    // flag makes such a nested call return at once.
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    if (!active) {
        action([&] { m_form.left(); });
        ui::FormWindow::refresh();
        redrawDates();
        m_refreshing = false;
        return;
    }
    // Brings a minimised window back to its normal size before the entry rules run.
    subWindow()->showNormal();
    bool focusStart = false;
    // focusStart is read further down, so this relies on action running the callback before it
    // returns. It stays false if the callback does not get as far as the assignment.
    action([&] { focusStart = m_form.activated(); });
    ui::FormWindow::refresh();
    redrawDates();
    showCard();
    m_refreshing = false;
    // The focus moves last because entering EStDt goes through eventFilter, which runs dateEntered
    // and refreshes again; by then the entry rules are done and the flag is down.
    if (focusStart) {
        control("EStDt")->setFocus();
    }
}

void NaltoFrmWindow::refreshForm() {
    redrawDates();
    showCard();
}

// Reads both dates from the table rather than from the boxes. A field that holds no date is passed
// on as a default Date, and where the resulting weekday name is empty both arrows of that row are
// disabled, leaving nothing to spin.
void NaltoFrmWindow::redrawDates() {
    auto dayOf = [this](std::string_view field) {
        const engine::Value value =
            ui::Binding::field(m_g.workAreas(), std::string(data::TmpOrder::kTable), std::string(field)).read();
        return QString::fromStdString(weekdayName(value.isDate() ? value.date() : engine::Date()));
    };
    m_startDay->setText(dayOf(Hdr::estdt));
    m_endDay->setText(dayOf(Hdr::eendt));
    control("EStDtUp")->setEnabled(!m_startDay->text().isEmpty());
    control("EStDtDown")->setEnabled(!m_startDay->text().isEmpty());
    control("EEnDtUp")->setEnabled(!m_endDay->text().isEmpty());
    control("EEnDtDown")->setEnabled(!m_endDay->text().isEmpty());
}

void NaltoFrmWindow::showCard() {
    // A box with the focus is skipped, since setText would replace what is being typed and clear
    // the modified flag that gets it stored.
    if (!m_cardNumber->hasFocus()) {
        m_cardNumber->setText(QString::fromStdString(m_form.cardNumberShown()));
    }
    if (!m_cardName->hasFocus()) {
        m_cardName->setText(QString::fromStdString(m_form.cardValue(Hdr::ccname)));
    }
    if (!m_cardExpires->hasFocus()) {
        m_cardExpires->setText(QString::fromStdString(m_form.cardValue(Hdr::ccexpires)));
    }
}

// Returning true swallows the event, and false lets the box handle it as well. Objects that are
// not widgets give a null pointer, which is in none of the maps.
bool NaltoFrmWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);

    // The pick-list boxes open their list on a click, a right click or a typed key.
    if (const auto found = m_pickBoxes.find(widget); found != m_pickBoxes.end()) {
        const bool byKey =
            event->type() == QEvent::KeyPress && opensPickList(*static_cast<QKeyEvent*>(event));
        if (byKey || event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::ContextMenu) {
            // The typed character goes to the controller with the request, while a mouse click
            // passes an empty text. Trimming makes a key that types just a blank equal to a click.
            const std::string typed =
                byKey ? static_cast<QKeyEvent*>(event)->text().trimmed().toStdString() : "";
            action([&] { m_form.pick(found->second, typed); });
            ui::FormWindow::refresh();
            // Swallowed, so the key is not also typed into the box and a right click does not
            // bring up Qt's own edit menu.
            return true;
        }
    }
    // The date boxes: the calendar on D or a right click.
    if (const auto found = m_dateBoxes.find(widget); found != m_dateBoxes.end()) {
        // Both triggers are swallowed, so the D does not end up in the date. The box is reloaded
        // afterwards, and redrawDates follows because the weekday depends on the chosen date.
        if (event->type() == QEvent::ContextMenu || plainLetter(event, 'D')) {
            action([&] { m_form.dateCalendar(found->second); });
            static_cast<ui::BoundLineEdit*>(widget)->refreshEntered();
            redrawDates();
            return true;
        }
        if (event->type() == QEvent::FocusIn) {
            action([&] { m_form.dateEntered(found->second); });
            static_cast<ui::BoundLineEdit*>(widget)->refreshEntered();
            ui::FormWindow::refresh();
            // The focus event must still reach the box, or it would not show itself as entered.
            return false;
        }
    }
    // The time boxes: the time list on T or a right click.
    if (const auto found = m_timeBoxes.find(widget); found != m_timeBoxes.end()) {
        if (event->type() == QEvent::ContextMenu || plainLetter(event, 'T')) {
            action([&] { m_form.timeList(found->second); });
            static_cast<ui::BoundLineEdit*>(widget)->refreshEntered();
            return true;
        }
        // Entry just informs the controller here; unlike the date boxes, nothing is reloaded.
        if (event->type() == QEvent::FocusIn) {
            action([&] { m_form.timeEntered(found->second); });
            return false;
        }
    }
    // Beyond this point just the focus events of the remaining boxes are left; everything else
    // goes to the base class.
    if (event->type() != QEvent::FocusIn) {
        return ui::FormWindow::eventFilter(watched, event);
    }
    if (widget == m_discount) {
        action([&] { m_form.discountEntered(); });
    } else if (widget == m_priceFactor) {
        action([&] { m_form.priceFactorEntered(); });
    } else if (widget == m_phone) {
        // The mask is fetched on each entry, after boxEntered, so it follows what the controller
        // gives at that time. A mask of 999-9999 would become 000-0000, which lets digits be left
        // out.
        action([&] { m_form.boxEntered(); });
        // The business mask's 9 is an optional digit, Qt's 0.
        m_phone->setInputMask(QString::fromStdString(m_form.phoneMask()).replace('9', '0'));
    } else if (widget == m_cardNumber || widget == m_cardName || widget == m_cardExpires) {
        // On entry the stored value replaces the displayed one, so that the user edits the real
        // text. Since setText leaves the box unmodified, going in and out without typing stores
        // nothing.
        action([&] { m_form.boxEntered(); });
        const std::string_view field = widget == m_cardNumber ? Hdr::ccnum
                                       : widget == m_cardName ? Hdr::ccname
                                                              : Hdr::ccexpires;
        static_cast<QLineEdit*>(widget)->setText(QString::fromStdString(m_form.cardValue(field)));
    } else if (m_pickBoxes.count(widget) == 0 && !qobject_cast<QCheckBox*>(widget)) {
        // Pick-list boxes and the hold ticks are kept out of this call, and date and time boxes
        // have already returned above.
        action([&] { m_form.boxEntered(); });
    }
    return false;
}

} // namespace zentu::entry
