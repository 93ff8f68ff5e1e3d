/*
 * Builds the staff member's window from the kStaffBoxes table and passes what the user changes to
 * the StaffForm controller. Line edits report through onLeft(), the memos through an event filter,
 * and the same filter swaps the text of the ssn box as the focus comes and goes. A successful call
 * ends in refresh(), which overwrites the boxes and memos and clears their modified flags. For
 * that reason done() collects the pending text before it hands any over, and only then lets the
 * controller finish.
 */
#include "settings/widgets/staff_window.h"

#include "data/settings.h"
#include "engine/text.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zentu::settings {

namespace d = data;

namespace {

// Entry widths of the boxes, as the window's masks allow.
int widthOf(std::string_view field) {
    // The name is looked up in any case. Two fields have a typed width of their own, 11 for ssn
    // and 10 for creationdt; a name that is not in the definition also gets 10.
    for (const auto& def : d::Staff::definition().fields) {
        if (engine::sameInAnyCase(def.name, field)) {
            if (field == d::Staff::ssn) {
                return 11; // NNN-NN-NNNN, kept sealed in a wider field
            }
            return field == d::Staff::creationdt ? 10 : def.width; // MM/DD/YYYY
        }
    }
    return 10;
}

} // namespace

StaffWindow::StaffWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : SettingsForm(toolkit, parent), m_controller(std::make_unique<StaffForm>(globals)),
      m_capitalize(new QCheckBox(shownCaption(kStaffCaptions[0]), this)),
      m_internal(new QPlainTextEdit(this)), m_external(new QPlainTextEdit(this)) {
    setObjectName("Staff");
    setWindowTitle(kStaffTitle);
    StaffForm& form = *m_controller;
    auto* layout = new QGridLayout(this);
    const int perColumn = 12;
    int index = 0;
    for (const StaffBox& box : kStaffBoxes) {
        QLineEdit* edit = lineBox(box.field, widthOf(box.field));
        // Twelve boxes go down each pair of grid columns, label then edit: index 14 gives row 2,
        // with the label in column 2 and the edit in column 3.
        const int row = index % perColumn;
        const int column = (index / perColumn) * 2;
        layout->addWidget(new QLabel(box.label, this), row, column);
        layout->addWidget(edit, row, column + 1);
        m_boxes.emplace_back(box.field, edit);
        ++index;
        // This box takes neither typing nor focus, so the continue below skips the wiring that
        // would hand its text to the controller.
        if (box.field == d::Staff::empnum) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        if (box.field == d::Staff::creationdt) {
            edit->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
        }
        if (box.field == d::Staff::staffcode || box.field == d::Staff::state) {
            upperCaseTyping(edit);
        }
        if (box.field == d::Staff::ssn) {
            m_ssn = edit;
            // The filter sees the focus arrive and leave, which is when the box changes between
            // the whole number and its shown form.
            edit->installEventFilter(this);
        }
        const std::string_view field = box.field;
        onLeft(edit, [&form, field](const std::string& typed) { form.fieldLeft(field, typed); });
    }
    // The boxes end at row 11 at the latest, so the rest starts at row 12.
    int row = perColumn;
    layout->addWidget(m_capitalize, row++, 0, 1, 2);
    // clicked is sent for the user's clicks but not for setChecked(), so refresh() can set the box
    // without calling capitalizeClicked().
    connect(m_capitalize, &QCheckBox::clicked, this,
            [this, &form](bool checked) { act([&] { form.capitalizeClicked(checked); }); });
    layout->addWidget(new QLabel(kStaffCaptions[1], this), row, 0);
    layout->addWidget(new QLabel(kStaffCaptions[2], this), row++, 2);
    layout->addWidget(m_internal, row, 0, 1, 2);
    layout->addWidget(m_external, row++, 2, 1, 2);
    for (QPlainTextEdit* memo : {m_internal, m_external}) {
        memo->setTabChangesFocus(true);
        memo->setMaximumHeight(70);
        // QPlainTextEdit has no editingFinished signal; the filter watches for the focus leaving
        // instead.
        memo->installEventFilter(this);
    }
    // These object names are passed to memoLeft() as the field names, so they are more than
    // labels.
    m_internal->setObjectName("intmemo");
    m_external->setObjectName("extmemo");

    const std::pair<const char*, std::function<void()>> actions[] = {
        {kStaffCaptions[3], [&form] { form.previous(); }},
        {kStaffCaptions[4], [&form] { form.next(); }},
        {kStaffCaptions[5], [&form] { form.addNext(); }},
        {kStaffCaptions[13], [this] { accept(); }},
    };
    const char* names[] = {"previous", "next", "add", "done"};
    int column = 0;
    for (const auto& [caption, action] : actions) {
        QPushButton* push = actionButton(caption, action);
        // names runs parallel to actions: a button added to one needs an entry at the same place
        // in the other.
        push->setObjectName(names[column]);
        layout->addWidget(push, row, column++);
    }
    ++row;
    // The sorting has no behaviour: shown, not usable.
    QPushButton* goTo = actionButton(kStaffCaptions[6], [] {});
    goTo->setEnabled(false);
    layout->addWidget(goTo, row++, 0, 1, 2);
    layout->addWidget(new QLabel(kStaffCaptions[7], this), row, 0);
    for (int sort = 8; sort <= 12; ++sort) {
        auto* box = new QCheckBox(kStaffCaptions[sort], this);
        box->setEnabled(false);
        // Three boxes fit in columns 1 to 3 beside the label; sort 11 wraps to the next row,
        // column 1.
        layout->addWidget(box, row + (sort - 8) / 3, 1 + (sort - 8) % 3);
    }
    refresh();
    setFixedSize(sizeHint());
}

StaffWindow::~StaffWindow() = default;

void StaffWindow::run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    StaffWindow window(globals, toolkit, parent);
    window.exec();
}

// Done and the close box both keep the member shown.
void StaffWindow::done(int result) {
    // A box still being typed in is left first, as leaving it would; gathered before any is
    // written, since writing shows the member again.
    std::vector<std::pair<std::string, std::string>> typed;
    std::vector<std::pair<std::string, std::string>> memos;
    for (const auto& [field, edit] : m_boxes) {
        // The ssn box is read-only while it is not enterable, so its shown form is never sent back
        // as a typed value.
        if (edit->isModified() && !edit->isReadOnly()) {
            typed.emplace_back(std::string(field), edit->text().toStdString());
        }
    }
    for (QPlainTextEdit* memo : {m_internal, m_external}) {
        if (memo->document()->isModified()) {
            memos.emplace_back(memo->objectName().toStdString(), memo->toPlainText().toStdString());
        }
    }
    // One act() for all the writes means refresh() runs once, after the last of them. If a write
    // throws, those after it are not made.
    act([&] {
        for (const auto& [field, text] : typed) {
            m_controller->fieldLeft(field, text);
        }
        for (const auto& [field, text] : memos) {
            m_controller->memoLeft(field, text);
        }
    });
    // A separate act(), so the controller's done() is still tried when the wrapper reported a
    // failure for the writes.
    act([this] { m_controller->done(); });
    SettingsForm::done(result);
}

bool StaffWindow::eventFilter(QObject* watched, QEvent* event) {
    // Entering the box brings in the whole number, marked as unmodified. If the user leaves
    // without typing, onLeft() sends nothing and the next test puts the shown form back.
    if (watched == m_ssn && event->type() == QEvent::FocusIn && m_controller->ssnEnterable()) {
        m_ssn->setText(QString::fromStdString(m_controller->ssnWhole()));
        m_ssn->setModified(false);
    }
    // The filter runs before the box handles the event itself. Typed text must therefore stay
    // untouched here, since onLeft() reads it when editingFinished follows.
    if (watched == m_ssn && event->type() == QEvent::FocusOut && !m_ssn->isModified()) {
        m_ssn->setText(QString::fromStdString(m_controller->shown(d::Staff::ssn)));
    }
    if (event->type() == QEvent::FocusOut &&
        (watched == m_internal || watched == m_external)) {
        auto* memo = static_cast<QPlainTextEdit*>(watched);
        if (memo->document()->isModified()) {
            const std::string field = memo->objectName().toStdString();
            const std::string typed = memo->toPlainText().toStdString();
            // On success refresh() clears the modified flag, so done() does not send this memo
            // again. On failure the flag and the text stay, and the next leave tries once more.
            act([&] { m_controller->memoLeft(field, typed); });
        }
    }
    return SettingsForm::eventFilter(watched, event);
}

void StaffWindow::refresh() {
    StaffForm& form = *m_controller;
    for (const auto& [field, edit] : m_boxes) {
        edit->setText(QString::fromStdString(form.shown(field)));
        edit->setModified(false);
        edit->setEnabled(form.atMember());
    }
    if (m_ssn) {
        m_ssn->setReadOnly(!form.ssnEnterable());
        // The loop above has just put in the shown form. With the focus already in the box no
        // FocusIn will follow, so the whole number is restored here.
        if (m_ssn->hasFocus() && form.ssnEnterable()) {
            m_ssn->setText(QString::fromStdString(form.ssnWhole()));
        }
    }
    m_capitalize->setChecked(form.capitalize());
    m_internal->setPlainText(QString::fromStdString(form.memo(d::Staff::intmemo)));
    m_external->setPlainText(QString::fromStdString(form.memo(d::Staff::extmemo)));
    // eventFilter() and done() read this flag as a sign of typing, so text loaded by the program
    // must not leave it set.
    m_internal->document()->setModified(false);
    m_external->document()->setModified(false);
}

} // namespace zentu::settings
