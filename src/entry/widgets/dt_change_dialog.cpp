/*
 * Runs the modal dialog in which an order's dates and times are changed. The Out and Due boxes are
 * plain line edits whose dates live in the controller m_dates, while the event and follow-up boxes
 * are bound to fields of the TmpOrder work area. Input from keys, mouse, spinners and buttons goes
 * to the controller, after which the affected boxes are redrawn from the controller or the record.
 * Construction wires the handlers first, then lets the controller open, then fills the boxes. Use
 * These Dates closes only if the controller agrees; Abandon Changes closes in any case.
 */
#include "entry/widgets/dt_change_dialog.h"

#include "data/orders.h"
#include "entry/kyt_ord_fm.h"
#include "platform/dates.h"
#include "shell/date_dialogs.h"
#include "shell/widgets/date_dialog_windows.h"
#include "ui/bound_controls.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;

// CustomizeWindowHint turns off the default title bar buttons and WindowTitleHint brings back only
// the title, so the window has no close box of its own.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Matches a letter in either case with Shift, Ctrl and Alt up. With Caps Lock on, the D key gives
// "D" with no modifier and matches; Shift+D gives the same text but is refused.
bool plainKey(const QKeyEvent& key, QChar letter) {
    const Qt::KeyboardModifiers held =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return held == Qt::NoModifier && key.text().size() == 1 &&
           key.text().at(0).toUpper() == letter;
}

} // namespace

DtChangeDialog::DtChangeDialog(shell::Globals& g, ui::Toolkit& toolkit,
                               const DtChangeServices& services, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_g(g), m_toolkit(toolkit), m_dates(g, services),
      m_out(new QLineEdit(this)), m_in(new QLineEdit(this)), m_outDay(new QLabel(this)),
      m_inDay(new QLabel(this)) {
    setObjectName("DtChange");
    setWindowTitle(kDtChangeCaption);
    setModal(true);

    // Makes a box tied to one TmpOrder field. The event filter is what gives it the calendar or
    // time list and the entry notice on focus.
    auto bound = [&](std::string_view field, ui::TextFormat format, const char* name) {
        auto* edit = new ui::BoundLineEdit(
            ui::Binding::field(g.workAreas(), std::string(data::TmpOrder::kTable), std::string(field)),
            toolkit.actions, format, this);
        edit->setObjectName(name);
        edit->installEventFilter(this);
        return edit;
    };
    m_out->setObjectName("datetoship");
    m_in->setObjectName("InStoreDt");
    m_outDay->setObjectName("OutCDoWFld");
    m_inDay->setObjectName("INCDoWFld");
    m_out->installEventFilter(this);
    m_in->installEventFilter(this);
    m_eventStart = bound(Hdr::estdt, ui::TextFormat::Date, "EStDt");
    m_startTime = bound(Hdr::sttm, ui::TextFormat::Text, "StTm");
    m_eventEnd = bound(Hdr::eendt, ui::TextFormat::Date, "EEnDt");
    m_endTime = bound(Hdr::entm, ui::TextFormat::Text, "EnTm");
    m_followUp = bound(Hdr::followupdt, ui::TextFormat::Date, "FollowupDt");
    m_eventSt = bound(Hdr::eventst, ui::TextFormat::Text, "EventSt");
    m_eventEn = bound(Hdr::eventen, ui::TextFormat::Text, "EventEn");
    // These two boxes can't take focus, by Tab or by mouse, and appear only in devmode. They are
    // still refreshed when hidden, so the handlers need no devmode test.
    m_eventSt->setFocusPolicy(Qt::NoFocus);
    m_eventEn->setFocusPolicy(Qt::NoFocus);
    m_eventSt->setVisible(g.devmode);
    m_eventEn->setVisible(g.devmode);

    m_out->setToolTip("Delivery date. Starts with current date, but can be changed.");
    m_in->setToolTip("Automatically starts at the Monday following the current date, but can be "
                     "changed.");
    m_outDay->setToolTip("This shows the day of the week.");
    m_inDay->setToolTip("This shows the day of the week.");
    m_eventSt->setToolTip("Enter date and time the event actually starts.");
    m_eventEn->setToolTip("Enter date and time the event actually ends.");

    auto* layout = new QGridLayout(this);
    // Builds a small clickable letter named by letter and row, such as "hintD0" or "hintT3".
    // eventFilter recognises these labels by the "hint" prefix, so the prefix must stay the same
    // in both places.
    auto hint = [&](char letter, int row, int column) {
        auto* label = new QLabel(QString(QChar(letter)), this);
        label->setObjectName(QString("hint") + letter + QString::number(row));
        label->installEventFilter(this);
        layout->addWidget(label, row, column);
    };
    auto spinner = [&](bool out, int row) {
        auto* spin = new shell::DateSpinner(this);
        spin->setObjectName(out ? "outSpin" : "inSpin");
        // The flag out is captured by value because the slot runs long after this lambda has
        // returned. Both dates are redrawn after a spin, whichever spinner was used.
        connect(spin, &shell::DateSpinner::spun, this, [this, out](shell::SpinArrow arrow) {
            m_toolkit.actions.run([&] { out ? m_dates.spinOut(arrow) : m_dates.spinIn(arrow); });
            showDates();
        });
        layout->addWidget(spin, row, 3);
    };
    layout->addWidget(new QLabel("Out", this), 0, 0);
    layout->addWidget(m_out, 0, 1);
    hint('D', 0, 2);
    spinner(true, 0);
    layout->addWidget(m_outDay, 0, 4);
    layout->addWidget(new QLabel("Due", this), 1, 0);
    layout->addWidget(m_in, 1, 1);
    hint('D', 1, 2);
    spinner(false, 1);
    layout->addWidget(m_inDay, 1, 4);
    layout->addWidget(new QLabel("Event", this), 2, 0);
    layout->addWidget(new QLabel("Starts ", this), 3, 0);
    layout->addWidget(m_eventStart, 3, 1);
    hint('D', 3, 2);
    layout->addWidget(new QLabel("at ", this), 3, 3);
    layout->addWidget(m_startTime, 3, 4);
    hint('T', 3, 5);
    layout->addWidget(m_eventSt, 3, 6);
    layout->addWidget(new QLabel("Ends ", this), 4, 0);
    layout->addWidget(m_eventEnd, 4, 1);
    hint('D', 4, 2);
    layout->addWidget(new QLabel("at ", this), 4, 3);
    layout->addWidget(m_endTime, 4, 4);
    hint('T', 4, 5);
    layout->addWidget(m_eventEn, 4, 6);
    layout->addWidget(new QLabel("Follow-Up", this), 5, 0);
    layout->addWidget(m_followUp, 5, 1);
    hint('D', 5, 2);
    auto* use = new QPushButton("Use These Dates", this);
    auto* abandonButton = new QPushButton("Abandon Changes", this);
    use->setObjectName("UseDates");
    abandonButton->setObjectName("Abandon");
    // Without this, QDialog could treat Enter in a date box as a press of one of these buttons and
    // end the dialog in the middle of an entry.
    use->setAutoDefault(false);
    abandonButton->setAutoDefault(false);
    layout->addWidget(use, 6, 1);
    layout->addWidget(abandonButton, 6, 4);

    connect(m_out, &QLineEdit::editingFinished, this, [this] {
        acceptOutIn(DateBox::Out);
        showDates();
    });
    connect(m_in, &QLineEdit::editingFinished, this, [this] {
        acceptOutIn(DateBox::In);
        showDates();
    });
    // The date passed on is read back from the TmpOrder record, not from the box text. A new start
    // date redraws the end date and both event boxes, whereas a new end date below redraws only
    // EventEn.
    m_eventStart->setValidHandler([this] {
        m_dates.dateAccepted(DateBox::EventStart, m_g.workAreas()
                                                      .required(data::TmpOrder::kTable, kDtChange)
                                                      .date(Hdr::estdt));
        m_eventEnd->refresh();
        m_eventSt->refresh();
        m_eventEn->refresh();
    });
    m_eventEnd->setValidHandler([this] {
        m_dates.dateAccepted(DateBox::EventEnd, m_g.workAreas()
                                                    .required(data::TmpOrder::kTable, kDtChange)
                                                    .date(Hdr::eendt));
        m_eventEn->refresh();
    });
    for (auto [edit, box] : {std::pair{m_startTime, TimeBox::Start}, std::pair{m_endTime, TimeBox::End}}) {
        // The accepted time is written by the controller; the box then shows what it holds.
        edit->setValidHandler([this, edit, box] {
            m_dates.timeAccepted(box, edit->text().toStdString());
            m_eventSt->refresh();
            m_eventEn->refresh();
        });
    }
    // Lets the controller have a time box redrawn when it stores a time itself. It is set before
    // opened() runs, so it is already in place for anything the controller does on opening.
    m_dates.timeStored = [this](TimeBox box) {
        (box == TimeBox::Start ? m_startTime : m_endTime)->refresh();
    };
    connect(use, &QPushButton::clicked, this, [this] { useDates(); });
    connect(abandonButton, &QPushButton::clicked, this, [this] { abandon(); });

    // The controller opens before the boxes are refreshed, so what they first show includes its
    // changes to the record.
    m_toolkit.actions.run([this] { m_dates.opened(); });
    // F4 does the same as the Use These Dates button. The trap lasts until finish() drops it.
    m_f4.emplace(m_toolkit.keyTraps, ui::KeyChord{ui::TrapKey::F4}, [this] { useDates(); });
    for (ui::BoundLineEdit* edit :
         {m_eventStart, m_eventEnd, m_startTime, m_endTime, m_followUp, m_eventSt, m_eventEn}) {
        edit->refresh();
    }
    showDates();
    m_out->setFocus();
}

DtChangeDialog::~DtChangeDialog() = default;

// Blocks until the dialog closes. The exec() result is not used, as both ways out end in accept().
void DtChangeDialog::run(shell::Globals& g, ui::Toolkit& toolkit, const DtChangeServices& services,
                         QWidget* parent) {
    DtChangeDialog dialog(g, toolkit, services, parent);
    dialog.exec();
}

// Puts the controller's two dates and their weekdays in the boxes, with an empty date shown as
// blank. setText also clears the modified flag, and text typed but not yet accepted is
// overwritten, so acceptOutIn has to come first.
void DtChangeDialog::showDates() {
    auto text = [](engine::Date date) {
        return date.isEmpty() ? QString() : QString::fromStdString(platform::formatDate(date));
    };
    m_out->setText(text(m_dates.out()));
    m_in->setText(text(m_dates.in()));
    m_outDay->setText(QString::fromStdString(m_dates.outWeekday()));
    m_inDay->setText(QString::fromStdString(m_dates.inWeekday()));
}

// Hands the box's date to the controller when it differs from the held one or the user has edited
// the text. Tabbing through an untouched box therefore reports nothing, while retyping the same
// date is still reported.
void DtChangeDialog::acceptOutIn(DateBox box) {
    QLineEdit* edit = box == DateBox::Out ? m_out : m_in;
    const engine::Date typed = platform::parseDate(edit->text().toStdString());
    const engine::Date held = box == DateBox::Out ? m_dates.out() : m_dates.in();
    if (typed != held || edit->isModified()) {
        m_toolkit.actions.run([&] { m_dates.dateAccepted(box, typed); });
        // Clearing the flag keeps a second editingFinished from reporting the same, already
        // accepted date again.
        edit->setModified(false);
    }
}

// Opens the calendar for a box; if no date is picked, nothing changes. An Out or Due date is
// redrawn from the controller, while a date for the other boxes goes in as if typed.
void DtChangeDialog::calendarFor(DateBox box, QLineEdit* edit) {
    std::optional<engine::Date> picked;
    m_toolkit.actions.run([&] { picked = m_dates.calendar(box); });
    if (!picked) {
        return;
    }
    if (box == DateBox::Out || box == DateBox::In) {
        showDates();
    } else {
        // Held in the box until it is left, as a typed date.
        edit->setText(QString::fromStdString(platform::formatDate(*picked)));
        // This must follow setText, which resets the flag. The flag tells the FocusIn branch of
        // eventFilter not to refresh the box, which would replace the picked date with the stored
        // one.
        edit->setModified(true);
    }
}

// The chosen time is read back from the record by the refresh. The cast holds because eventFilter
// passes only the start and end time boxes, both made as BoundLineEdit.
void DtChangeDialog::timeListFor(TimeBox box, QLineEdit* edit) {
    m_toolkit.actions.run([&] { m_dates.timeList(box); });
    static_cast<ui::BoundLineEdit*>(edit)->refresh();
    m_eventSt->refresh();
    m_eventEn->refresh();
}

// Handles hint clicks, entry into a bound box, and the keys or right click that open a picker.
// True swallows the event; false lets the widget handle it as usual.
bool DtChangeDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && label->objectName().startsWith("hint")) {
        if (event->type() == QEvent::MouseButtonPress) {
            const char letter = label->text().startsWith("T") ? 'T' : 'D';
            m_toolkit.actions.run([&] { m_dates.hint(letter); });
            return true;
        }
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) {
        return ui::FormDialog::eventFilter(watched, event);
    }
    const bool timeBox = edit == m_startTime || edit == m_endTime;
    const TimeBox time = edit == m_startTime ? TimeBox::Start : TimeBox::End;
    // FollowUp is also the fallback for the time boxes and for EventSt and EventEn. That does no
    // harm when opening a picker: time boxes branch off first, and the other two are turned away
    // before the value is used.
    const DateBox date = edit == m_out          ? DateBox::Out
                         : edit == m_in         ? DateBox::In
                         : edit == m_eventStart ? DateBox::EventStart
                         : edit == m_eventEnd   ? DateBox::EventEnd
                                                : DateBox::FollowUp;
    // Out and Due are left out because they are plain QLineEdits, for which the cast to
    // BoundLineEdit would be invalid. The branch doesn't return, so the box still gets its focus
    // event.
    if (event->type() == QEvent::FocusIn && edit != m_out && edit != m_in) {
        m_toolkit.actions.run([&] { timeBox ? m_dates.timeEntered() : m_dates.boxEntered(date); });
        // A date picked from the calendar is held until the box is left.
        if (auto* bound = static_cast<ui::BoundLineEdit*>(edit); !bound->isModified()) {
            bound->refreshEntered();
        }
    }
    // A right click or a plain D opens the calendar in a date box, and T opens the list in a time
    // box. The letter is swallowed, so it never lands in the text; a D typed in a time box passes
    // through as ordinary input.
    const bool opens =
        event->type() == QEvent::ContextMenu ||
        (event->type() == QEvent::KeyPress &&
         plainKey(*static_cast<QKeyEvent*>(event), timeBox ? QChar('T') : QChar('D')));
    if (!opens || edit == m_eventSt || edit == m_eventEn) {
        return false;
    }
    if (timeBox) {
        timeListFor(time, edit);
    } else {
        calendarFor(date, edit);
    }
    return true;
}

// F4 leaves the focus where it is, so a date just typed in Out or Due may not have been reported
// by editingFinished. Accepting both here makes sure the controller decides on what the boxes
// show.
void DtChangeDialog::useDates() {
    // Both boxes are read before either is drawn again.
    acceptOutIn(DateBox::Out);
    acceptOutIn(DateBox::In);
    showDates();
    // Stays false unless the controller agrees to close, and then the dialog remains open with the
    // user's entries.
    bool closes = false;
    m_toolkit.actions.run([&] { closes = m_dates.useDates(); });
    if (closes) {
        finish();
    }
}

void DtChangeDialog::abandon() {
    m_toolkit.actions.run([this] { m_dates.abandon(); });
    finish();
}

// The F4 trap goes before the dialog closes, so the key can't call useDates() on a dialog that is
// already finished.
void DtChangeDialog::finish() {
    m_f4.reset();
    accept();
}

} // namespace zentu::entry
