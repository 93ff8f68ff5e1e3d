/*
 * Shows the platform's dialogs with Qt widgets. For a message, makeMessageBox tags the buttons
 * with the answers they stand for, message() runs the box, and answerOf reads the tag back,
 * falling back on the same button table when there is none. Text, input, list and file dialogs run
 * modally, and a cancelled input or choice gives nullopt. Wait notes share one WaitWindow, which
 * either leaves the note standing or runs a local event loop until a key, a mouse press, the
 * timeout or a later call ends it.
 */
#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace zentu::ui {

namespace {

using platform::Answer;
using platform::Buttons;

// The order matters: buttons are added in it, a box's defaultButton counts along it, and answerOf
// takes the first entry as its last resort. No set may be empty.
std::vector<std::pair<QMessageBox::StandardButton, Answer>> buttonsOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel:
        return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes},
                {QMessageBox::No, Answer::No},
                {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::RetryCancel:
        return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort},
                {QMessageBox::Retry, Answer::Retry},
                {QMessageBox::Ignore, Answer::Ignore}};
    }
    // Reached only by a value outside the named ones; the box still gets a button to close it.
    return {{QMessageBox::Ok, Answer::Ok}};
}

QMessageBox::Icon iconOf(platform::Icon icon) {
    switch (icon) {
    case platform::Icon::None:
        return QMessageBox::NoIcon;
    case platform::Icon::Information:
        return QMessageBox::Information;
    case platform::Icon::Question:
        return QMessageBox::Question;
    case platform::Icon::Exclamation:
        return QMessageBox::Warning;
    case platform::Icon::Stop:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Written by makeMessageBox and read by answerOf, which must agree on the name.
const char* const kAnswerProperty = "zentuAnswer";

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const platform::MessageBox& box, QWidget* parent) {
    auto result = std::make_unique<QMessageBox>(parent);
    result->setWindowTitle(QString::fromStdString(box.title));
    QStringList lines;
    for (const std::string& line : box.lines) {
        lines << QString::fromStdString(line);
    }
    // A title that is the box's sentence ("Printer is not ready.", over "Okay?") is wider than
    // the box and would be cut in the title bar: the body shows it too, above the lines.
    const QFontMetrics metrics(result->font());
    // Stays 0 for a box without lines, so a title that is not blank then moves into the body. A
    // blank title has width 0, is never wider, and leaves the lines as the main text.
    int widest = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const QString title = result->windowTitle().trimmed();
    result->setTextFormat(Qt::PlainText);
    if (metrics.horizontalAdvance(title) > widest) {
        result->setText(title);
        result->setInformativeText(lines.join('\n'));
    } else {
        result->setText(lines.join('\n'));
    }
    result->setIcon(iconOf(box.icon));
    auto set = buttonsOf(box.buttons);
    for (std::size_t i = 0; i < set.size(); ++i) {
        QPushButton* button = result->addButton(set[i].first);
        button->setProperty(kAnswerProperty, static_cast<int>(set[i].second));
        // defaultButton counts from 1: with Yes and No, 2 matches at i = 1 and makes No the
        // default. 0 or a number past the set matches nothing and leaves the choice to Qt.
        if (static_cast<int>(i) + 1 == box.defaultButton) {
            result->setDefaultButton(button);
        }
        // Esc and the close box answer Cancel where it is offered, or the only button there is.
        // For the other sets Qt's own rules pick the escape button, if any.
        if (set[i].second == Answer::Cancel || set.size() == 1) {
            result->setEscapeButton(button);
        }
    }
    return result;
}

// The answer is looked for in this order: the tag of the clicked button, Cancel if the set offers
// it, the default button, the first button. `clicked` may be null, as when the box ended without a
// button. `buttons` must be the set the box was made with.
platform::Answer answerOf(const QMessageBox& box, const QAbstractButton* clicked,
                          platform::Buttons buttons) {
    if (clicked) {
        QVariant answer = clicked->property(kAnswerProperty);
        if (answer.isValid()) {
            return static_cast<Answer>(answer.toInt());
        }
    }
    auto set = buttonsOf(buttons);
    for (const auto& [standard, answer] : set) {
        if (answer == Answer::Cancel) {
            return Answer::Cancel;
        }
    }
    if (const QPushButton* fallback = box.defaultButton()) {
        return static_cast<Answer>(fallback->property(kAnswerProperty).toInt());
    }
    return set.front().second;
}

// A top-level window without a parent, so it can float over the others; the anchor only says where
// to place it. Its owner must delete it, as no parent widget will.
WaitWindow::WaitWindow(QWidget* anchor)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_anchor(anchor),
      m_label(new QLabel(this)) {
    setObjectName("WaitWindow");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_label);
    setAutoFillBackground(true);
}

QString WaitWindow::text() const {
    return m_label->text();
}

bool WaitWindow::showNote(const platform::WaitNote& note) {
    // A call during a running wait ends that wait, but the earlier loop returns only when control
    // gets back to it.
    if (m_loop) {
        m_loop->quit();
    }
    m_label->setText(QString::fromStdString(note.text));
    // Sized before it is placed, since the position is worked out from the new width.
    adjustSize();
    QWidget* anchor = m_anchor;
    QRect frame = anchor ? QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size())
                         : QGuiApplication::primaryScreen()->availableGeometry();
    // Top right corner, 8 pixels in. For an anchor 800 wide at x = 0, right() is 799, so a note
    // 200 wide starts at 799 - 200 - 8 = 591. Without an anchor the corner is the primary
    // screen's.
    QWidget::move(frame.right() - width() - 8, frame.top() + 8);
    QWidget::show();
    raise();
    // Nothing is waited for: the note stays up until removeNote hides it or another note takes its
    // place.
    if (note.keepShown) {
        return false;
    }

    QEventLoop loop;
    m_loop = &loop;
    m_keyPressed = false;
    // The note does not take the focus, so the keys go to other widgets and must be caught on the
    // application. Being installed last, this filter is asked before those already there, such as
    // the key traps, so the press that ends the wait springs no trap.
    qApp->installEventFilter(this);
    // A timeout of zero or less starts no timer; the wait then lasts until a press or another call
    // ends it. With the loop as the timer's context, a timeout still pending when the loop is gone
    // is dropped.
    if (note.timeout.count() > 0) {
        QTimer::singleShot(note.timeout, &loop, &QEventLoop::quit);
    }
    loop.exec();
    // Taken off at once, so that later presses reach their own widgets again.
    qApp->removeEventFilter(this);
    m_loop = nullptr;
    QWidget::hide();
    return m_keyPressed;
}

void WaitWindow::removeNote() {
    // Hiding the window alone would leave the wait's loop running, and its caller stuck in
    // showNote.
    if (m_loop) {
        m_loop->quit();
    }
    QWidget::hide();
}

bool WaitWindow::eventFilter(QObject* watched, QEvent* event) {
    // A press on any widget of the application counts, not only one on the note.
    if (!m_loop || !watched->isWidgetType()) {
        return false;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
        // The key that ends the wait is the note's, not the window's underneath.
        m_keyPressed = true;
        m_loop->quit();
        return true;
    }
    return false;
}

QtUserDialogs::QtUserDialogs(QWidget* parent)
    : m_parent(parent), m_wait(std::make_unique<WaitWindow>(parent)) {}

QtUserDialogs::~QtUserDialogs() = default;

platform::Answer QtUserDialogs::message(const platform::MessageBox& box) {
    std::unique_ptr<QMessageBox> dialog = makeMessageBox(box, m_parent);
    dialog->exec();
    // Read while the box still lives, because the clicked button belongs to it.
    return answerOf(*dialog, dialog->clickedButton(), box.buttons);
}

bool QtUserDialogs::wait(const platform::WaitNote& note) {
    return m_wait->showNote(note);
}

void QtUserDialogs::removeNote() {
    m_wait->removeNote();
}

void QtUserDialogs::showText(const std::string& title, const std::string& text) {
    // Lives on the stack; the layout, view and buttons are its children and go with it on return.
    QDialog dialog(m_parent);
    dialog.setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new QPlainTextEdit(QString::fromStdString(text), &dialog);
    view->setReadOnly(true);
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // Close has the reject role, so its click arrives as rejected().
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(640, 480);
    dialog.exec();
}

std::optional<std::string> QtUserDialogs::input(const std::string& title, const std::string& prompt,
                                                const std::string& initial) {
    bool accepted = false;
    QString value = QInputDialog::getText(m_parent, QString::fromStdString(title),
                                          QString::fromStdString(prompt), QLineEdit::Normal,
                                          QString::fromStdString(initial), &accepted);
    // Only the flag tells Cancel from an empty entry, as the text is empty in both cases. An
    // accepted empty entry returns "", not nullopt.
    if (!accepted) {
        return std::nullopt;
    }
    return value.toStdString();
}

std::optional<std::size_t> QtUserDialogs::choose(const std::string& title,
                                                 const std::vector<std::string>& entries) {
    QDialog dialog(m_parent);
    dialog.setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    for (const std::string& entry : entries) {
        list->addItem(QString::fromStdString(entry));
    }
    // With the first entry current, OK at once returns 0. An empty list has no row to select:
    // currentRow() stays -1, and even OK gives nullopt below.
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating an entry, as by a double-click or Enter, chooses it just as OK does.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(list->currentRow());
}

std::optional<std::string> QtUserDialogs::chooseFile(const std::string& title,
                                                     const std::string& extension,
                                                     const std::string& startIn,
                                                     const std::string& openCaption) {
    // The extension comes without its dot: "txt" gives "*.txt". A blank one shows all files.
    const QString filter =
        extension.empty() ? QString("*") : QString("*.%1").arg(QString::fromStdString(extension));
    QFileDialog dialog(m_parent, QString::fromStdString(title), QString::fromStdString(startIn),
                       filter);
    // Limits the choice to one file that exists, so the first selected entry is the whole answer.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!openCaption.empty()) {
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(openCaption));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front().toStdString();
}

} // namespace zentu::ui
