/*
 * Shows the time lists as modal dialogs and passes the chosen row, the close box or Esc to a
 * TimeSet or TimeSet2 object, which makes the answer. Rows are filled once from that object, so a
 * row number in the list is also the index handed back to it. Each of the three ways out runs its
 * step through the action wrapper first and closes the dialog afterwards. The two dialogs differ
 * only in that the second must also carry which list was used.
 */
#include "shell/widgets/time_dialog_windows.h"

#include "ui/form_keys.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

namespace zentu::shell {

namespace {

// CustomizeWindowHint drops the default title bar buttons, so only the title and the close box
// asked for here remain.
constexpr Qt::WindowFlags kTimesFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QListWidget* timeList(const std::vector<std::string>& rows, const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    for (const std::string& row : rows) {
        list->addItem(QString::fromStdString(row));
    }
    // Gives Enter a row to choose from the start. An empty list has no current row and
    // currentRow() stays -1.
    list->setCurrentRow(0);
    return list;
}

bool isPlainEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           ui::withoutShiftCtrlAlt(key);
}

} // namespace

// m_list is filled from m_times, so m_times must stay declared before it in the class: members are
// built in the order of declaration.
TimeSetDialog::TimeSetDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kTimesFlags), m_toolkit(toolkit), m_times(globals),
      m_list(timeList(m_times.rows(), "times", this)) {
    setObjectName("TimeSet");
    setWindowTitle(TimeSet::kTitle);
    setModal(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0);
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    resize(140, 320);
}

void TimeSetDialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    TimeSetDialog dialog(globals, toolkit, parent);
    dialog.exec();
}

void TimeSetDialog::choose(int row) {
    // Enter in an empty list arrives here as -1; the dialog then stays open and nothing is
    // answered.
    if (row < 0) {
        return;
    }
    m_toolkit.actions.run([&] { m_times.choose(static_cast<std::size_t>(row)); });
    done(QDialog::Accepted);
}

void TimeSetDialog::reject() {
    // The close box reaches this through QDialog's close handling, so its step must run before the
    // base class ends the dialog.
    m_toolkit.actions.run([this] { m_times.closeBox(); });
    QDialog::reject();
}

void TimeSetDialog::escape() {
    m_toolkit.actions.run([this] { m_times.escape(); });
    // done() and not reject(), which would run closeBox() on top of the Esc step.
    done(QDialog::Rejected);
}

bool TimeSetDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        isPlainEnter(*static_cast<QKeyEvent*>(event))) {
        choose(m_list->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TimeSet2Dialog::TimeSet2Dialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kTimesFlags), m_toolkit(toolkit), m_times(globals),
      m_am(timeList(m_times.amRows(), "am", this)), m_pm(timeList(m_times.pmRows(), "pm", this)) {
    setObjectName("TimeSet2");
    setWindowTitle(TimeSet2::kTitle);
    setModal(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("AM", this), 0, 0);
    layout->addWidget(new QLabel("PM", this), 0, 1);
    layout->addWidget(m_am, 1, 0);
    layout->addWidget(m_pm, 1, 1);
    for (QListWidget* list : {m_am, m_pm}) {
        list->installEventFilter(this);
        // The list is captured by value, so each connection keeps its own list after the loop
        // moves on.
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem* item) { choose(list, list->row(item)); });
    }
    resize(240, 360);
}

void TimeSet2Dialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    TimeSet2Dialog dialog(globals, toolkit, parent);
    dialog.exec();
}

void TimeSet2Dialog::choose(QListWidget* list, int row) {
    if (row < 0) {
        return;
    }
    m_toolkit.actions.run([&] {
        // Rows count from 0 in each list: row 3 of the PM list becomes choosePm(3), not an index
        // over both lists.
        if (list == m_am) {
            m_times.chooseAm(static_cast<std::size_t>(row));
        } else {
            m_times.choosePm(static_cast<std::size_t>(row));
        }
    });
    done(QDialog::Accepted);
}

void TimeSet2Dialog::reject() {
    m_toolkit.actions.run([this] { m_times.closeBox(); });
    QDialog::reject();
}

void TimeSet2Dialog::escape() {
    m_toolkit.actions.run([this] { m_times.escape(); });
    done(QDialog::Rejected);
}

bool TimeSet2Dialog::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QListWidget*>(watched);
    // Both lists have a current row, so the list that received the key decides which one is chosen
    // from.
    if (list && (list == m_am || list == m_pm) && event->type() == QEvent::KeyPress &&
        isPlainEnter(*static_cast<QKeyEvent*>(event))) {
        choose(list, list->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zentu::shell
