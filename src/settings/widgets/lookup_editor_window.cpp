/*
 * Lays out the lookup entry's boxes, its Deleted mark and the buttons in one grid, and ties them
 * to calls on the LkupEdit controller. A click or a changed box goes through act(), which runs the
 * call in the toolkit's action wrapper and, on success, has refresh() fill the widgets again from
 * the controller. The entry's data lives in the controller, so a change made there becomes visible
 * through refresh(). Activation of the window and its closing reach the controller by the same
 * route.
 */
#include "settings/widgets/lookup_editor_window.h"

#include "data/settings.h"
#include "shell/widgets/pick_list_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::settings {

LkupEditWindow::LkupEditWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : SettingsForm(toolkit, parent),
      m_controller(std::make_unique<LkupEdit>(
          globals,
          [&toolkit, this](shell::PickList& list) {
              shell::PickListWindow::run(list, toolkit, this);
          })),
      m_category(lineBox(data::Lookup::lucategory, 10)), m_code(lineBox(data::Lookup::lucode, 10)),
      m_description(lineBox(data::Lookup::ludata, 100)), m_entry(new QLabel(this)),
      m_deleted(new QCheckBox(shownCaption(kLkupEditCaptions[4]), this)) {
    setObjectName("LkupEdit");
    setWindowTitle(kLkupEditTitle);
    // The box only mirrors isDeleted(); being disabled, it cannot be clicked into a state that
    // differs from the entry.
    m_deleted->setEnabled(false);
    upperCaseTyping(m_category);
    upperCaseTyping(m_code);

    auto* layout = new QGridLayout(this);
    const std::pair<const char*, QWidget*> fields[] = {{kLkupEditCaptions[0], m_category},
                                                       {kLkupEditCaptions[1], m_code},
                                                       {kLkupEditCaptions[2], m_description},
                                                       {kLkupEditCaptions[3], m_entry}};
    int row = 0;
    for (const auto& [caption, widget] : fields) {
        layout->addWidget(new QLabel(caption, this), row, 0);
        layout->addWidget(widget, row, 1, 1, 2);
        ++row;
    }
    layout->addWidget(m_deleted, row++, 1);
    layout->addWidget(new QLabel(kDefaultNote, this), row++, 0, 1, 3);

    LkupEdit& form = *m_controller;
    const std::pair<const char*, std::function<void()>> actions[] = {
        {kLkupEditCaptions[5], [&form] { form.previous(); }},
        {kLkupEditCaptions[6], [&form] { form.next(); }},
        {kLkupEditCaptions[7], [&form] { form.findCategory(); }},
        {kLkupEditCaptions[8],
         [&form, this] {
             form.addEntry();
             m_code->setFocus();
         }},
        {kLkupEditCaptions[9],
         [&form, this] {
             form.createCategory();
             // Opened here so that the focus lands in a box that accepts typing. The refresh()
             // after this action sets read-only again from categoryEditable(), which has the last
             // word.
             m_category->setReadOnly(false);
             m_category->setFocus();
         }},
        {kLkupEditCaptions[10], [&form] { form.erase(); }},
        {kLkupEditCaptions[11], [&form] { form.deleteLast(); }},
        {kLkupEditCaptions[12], [&form] { form.removeDeleted(); }},
        {kLkupEditCaptions[13], [&form] { form.setLetter(); }},
        {kLkupEditCaptions[14], [this] { accept(); }},
    };
    int column = 0;
    for (const auto& [caption, action] : actions) {
        // Three buttons to a row: the fifth has column 4, so it goes one row down (4 / 3) and into
        // grid column 1 (4 % 3).
        layout->addWidget(actionButton(caption, action), row + column / 3, column % 3);
        ++column;
    }
    const bool master = form.showsMasterButtons();
    // Set once, and before sizeHint() is read below, because a layout leaves hidden widgets out of
    // its size.
    button(kLkupEditCaptions[9])->setVisible(master);
    button(kLkupEditCaptions[11])->setVisible(master);

    onLeft(m_category, [&form](const std::string& typed) { form.categoryLeft(typed); });
    onLeft(m_code, [&form](const std::string& typed) { form.codeLeft(typed); });
    onLeft(m_description, [&form](const std::string& typed) { form.descriptionLeft(typed); });
    // Taken before refresh() may hide the button of caption 13, so the fixed size has room for it
    // whenever it shows again.
    setFixedSize(sizeHint());
    refresh();
}

void LkupEditWindow::run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    LkupEditWindow window(globals, toolkit, parent);
    window.exec();
}

// However the editor closes, this workstation's pick lists are made from what it left.
void LkupEditWindow::done(int result) {
    act([this] { m_controller->close(); });
    SettingsForm::done(result);
}

void LkupEditWindow::changeEvent(QEvent* event) {
    // Qt sends ActivationChange on gaining and on losing activation; isActiveWindow() picks the
    // gain, such as the return from a pick list.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        act([this] { m_controller->activate(); });
    }
    SettingsForm::changeEvent(event);
}

void LkupEditWindow::refresh() {
    LkupEdit& form = *m_controller;
    // setText() clears a box's modified flag, so onLeft() does not take the text filled in here
    // for typing.
    m_category->setText(QString::fromStdString(form.category()));
    m_category->setReadOnly(!form.categoryEditable());
    m_code->setText(QString::fromStdString(form.code()));
    m_description->setText(QString::fromStdString(form.description()));
    m_entry->setText(QString::number(form.entryNumber()));
    m_deleted->setChecked(form.isDeleted());
    if (QPushButton* set = button(kLkupEditCaptions[13])) {
        set->setVisible(form.showsSet());
    }
}

} // namespace zentu::settings
