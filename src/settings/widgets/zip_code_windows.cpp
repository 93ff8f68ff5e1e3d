/*
 * Builds the two dialogs for the zip list and the zip-to-store list on top of controllers that
 * hold the records and the rules. Each window creates its controller first, then its boxes and
 * buttons, and calls refresh() once all of them exist. User events go to the controller through
 * act(), the button actions and the onLeft handlers, and refresh() copies the controller's state
 * back into the widgets. The zip window also shows its table as a list, so steps that change rows
 * reload the model before the list is positioned again.
 */
#include "settings/widgets/zip_code_windows.h"

#include "data/settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>

namespace zentu::settings {

namespace d = data;

// ---- ZipEditWindow ----

ZipEditWindow::ZipEditWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : SettingsForm(toolkit, parent), m_controller(std::make_unique<ZipEdit>(globals)),
      m_code(lineBox(d::Zip::zip, 10)), m_city(lineBox(d::Zip::city, 15)),
      m_state(lineBox(d::Zip::state, 2)),
      m_deleted(new QCheckBox(shownCaption(kZipEditCaptions[3]), this)),
      m_list(new QTableView(this)) {
    setObjectName("ZipEdit");
    setWindowTitle(kZipEditTitle);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // The mark only shows whether the record is deleted. It changes through the erase and pack
    // buttons, not by a click.
    m_deleted->setEnabled(false);
    // The pattern must also match half-typed codes, so "123" and "12345-" get through here.
    // Whether the code is complete is decided in ZipEdit::codeLeft() when the box is left. The
    // longest text it admits is ten characters, as in "12345-6789".
    m_code->setValidator(new QRegularExpressionValidator(
        QRegularExpression("[0-9]{0,5}(-[0-9]{0,4})?"), m_code));
    m_code->setFocusPolicy(Qt::ClickFocus); // never reached by Tab
    // The filter catches the cursor entering and leaving Code, which eventFilter() turns into
    // selecting the text and settling a new code.
    m_code->installEventFilter(this);
    upperCaseTyping(m_state);

    ZipEdit& form = *m_controller;
    // The model reads the same work area as the controller, whose constructor has already put it
    // in zip order.
    m_model = std::make_unique<ui::TableModel>(
        globals.workAreas().required(kZipAlias, "ZipEdit"),
        std::vector<ui::TableColumn>{{std::string(d::Zip::zip), "Zip"},
                                     {std::string(d::Zip::city), "City"},
                                     {std::string(d::Zip::state), "State"}});
    ui::makeRecordList(*m_list);
    ui::setTableModel(*m_list, *m_model);
    m_list->setObjectName("zips");
    m_list->setTabKeyNavigation(false); // Tab leaves the list for the boxes and buttons
    m_list->installEventFilter(this);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, &form](const QModelIndex& current) {
                // Three cases are ignored: refresh() moving the row itself, no row at all, and a
                // new code still being typed. In the last case, moving to another record would
                // make the code land on the wrong entry.
                if (m_showing || !current.isValid() || form.codeEditable()) {
                    return;
                }
                // A row is a position in the list, not a record number, so the model translates it
                // before the controller moves.
                const std::int64_t recno = m_model->recnoAt(current.row());
                act([&form, recno] { form.show(recno); });
            });

    auto* layout = new QGridLayout(this);
    const std::pair<const char*, QWidget*> fields[] = {
        {kZipEditCaptions[0], m_code}, {kZipEditCaptions[1], m_city}, {kZipEditCaptions[2], m_state}};
    int row = 0;
    for (const auto& [caption, widget] : fields) {
        layout->addWidget(new QLabel(caption, this), row, 0);
        layout->addWidget(widget, row, 1);
        ++row;
    }
    layout->addWidget(m_deleted, row++, 1);
    auto* heading = new QLabel(kZipListHeading, this);
    heading->setWordWrap(true);
    layout->addWidget(heading, row++, 0, 1, 3);
    layout->addWidget(m_list, row++, 0, 1, 3);
    m_list->setMinimumHeight(220);

    // The captions from index 4 on belong to the buttons. Adding, erasing and packing change which
    // rows exist, so they reload the model, while the two stepping buttons only move the record.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {kZipEditCaptions[4], [&form] { form.previous(); }},
        {kZipEditCaptions[5], [&form] { form.next(); }},
        {kZipEditCaptions[6],
         [&form, this] {
             form.addEntry();
             m_model->reload();
         }},
        {kZipEditCaptions[7],
         [&form, this] {
             form.erase();
             m_model->reload();
         }},
        {kZipEditCaptions[8],
         [&form, this] {
             form.removeDeleted();
             m_model->reload();
         }},
        {kZipEditCaptions[9], [this] { accept(); }},
    };
    // These names are matched to the actions by position, so both lists must keep the same order
    // and length.
    const char* names[] = {"previous", "next", "add", "erase", "pack", "done"};
    int column = 0;
    for (const auto& [caption, action] : actions) {
        QPushButton* push = actionButton(caption, action);
        push->setObjectName(names[column]);
        // Three buttons fill a row. The fifth, "pack", has index 4 and lands in row + 1, column 1.
        layout->addWidget(push, row + column / 3, column % 3);
        ++column;
    }
    onLeft(m_city, [&form](const std::string& typed) { form.cityLeft(typed); });
    onLeft(m_state, [&form](const std::string& typed) { form.stateLeft(typed); });
    // The size is fixed after the layout is filled, because the size hint depends on the widgets
    // in it.
    setFixedSize(sizeHint());
    // This comes last because refresh() touches the boxes, the list and the model.
    refresh();
}

ZipEditWindow::~ZipEditWindow() = default;

void ZipEditWindow::run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    // The window lives on the stack and exec() blocks, so the controller and the model last
    // exactly as long as the dialog is open.
    ZipEditWindow window(globals, toolkit, parent);
    window.exec();
}

void ZipEditWindow::changeEvent(QEvent* event) {
    // Qt sends this event both when the window gains and when it loses activation. Only on gaining
    // it does the controller select its work area and zip order again, since another window may
    // have changed them meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        act([this] { m_controller->activate(); });
    }
    SettingsForm::changeEvent(event);
}

// Watches Code for focus changes and the list for keys. The focus events are passed on after
// handling, while keys used for the search are consumed so that the list does not act on them too.
bool ZipEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_code && event->type() == QEvent::FocusIn) {
        // The selection waits until the mouse press that brought the focus has been handled,
        // because that press places the cursor and would undo it.
        QTimer::singleShot(0, m_code, [this] { m_code->selectAll(); });
    }
    if (watched == m_code && event->type() == QEvent::FocusOut && m_controller->codeEditable()) {
        // The text is copied first, because the box is filled from this copy again if the code is
        // refused.
        const std::string typed = m_code->text().toStdString();
        bool taken = true;
        act([&] { taken = m_controller->codeLeft(typed); });
        if (!taken) {
            // The refused code stays on screen to be put right.
            m_code->setText(QString::fromStdString(typed));
            // The focus is still on its way to another widget here, so the cursor is sent back
            // once that change is complete.
            QTimer::singleShot(0, m_code, [this] { m_code->setFocus(); });
        } else {
            // An accepted code changes the entry's place in the zip order. The model is reloaded
            // first because refresh() looks up the record's row in it.
            m_model->reload();
            refresh();
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Shortens the search by one character and looks again: "902" becomes "90". With nothing
        // typed, the key goes on to the base class.
        if (key->key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
            typedInList(m_typed.left(m_typed.size() - 1));
            return true;
        }
        // Ends the search and shows the current row even if it was current already, a case in
        // which no row change is signalled. The key is consumed so that it does not also press a
        // dialog button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_typed.clear();
            const QModelIndex current = m_list->currentIndex();
            if (current.isValid()) {
                const std::int64_t recno = m_model->recnoAt(current.row());
                act([this, recno] { m_controller->show(recno); });
            }
            return true;
        }
        // Digits and the dash, the characters of a zip, extend the search. Other keys, such as the
        // arrows, keep their usual effect in the list.
        if (text.size() == 1 && (text.at(0).isDigit() || text == "-")) {
            typedInList(m_typed + text);
            return true;
        }
    }
    return SettingsForm::eventFilter(watched, event);
}

// Typing in the list moves to the first zip that begins with what was typed.
void ZipEditWindow::typedInList(const QString& typed) {
    // The text is taken over first and cut back on a miss. If "902" matched and "9027" does not,
    // the 7 is dropped and the next key extends "902" again. An empty text also counts as not
    // found, but has nothing to drop.
    m_typed = typed;
    bool found = false;
    act([&] { found = m_controller->find(typed.toStdString()); });
    if (!found && !typed.isEmpty()) {
        m_typed.chop(1);
    }
}

// Esc in Code while adding gives up the new code.
void ZipEditWindow::escape() {
    // Outside Code, or when no entry is being added, the key does nothing here.
    if (m_code->hasFocus() && m_controller->codeEditable()) {
        act([this] { m_controller->codeEscaped(); });
        m_model->reload();
        refresh();
    }
}

// Copies the controller's record into the boxes, brings the list to the same row and then settles
// where the cursor belongs.
void ZipEditWindow::refresh() {
    ZipEdit& form = *m_controller;
    m_code->setText(QString::fromStdString(form.code()));
    m_code->setReadOnly(!form.codeEditable());
    m_city->setText(QString::fromStdString(form.city()));
    m_state->setText(QString::fromStdString(form.state()));
    m_deleted->setChecked(form.isDeleted());
    // Setting the current row signals the change at once, and the handler would ask the controller
    // to show the record it already shows. The flag holds it off until the row is set.
    m_showing = true;
    // Record number 0 means the table stands past its end. The list then keeps its row, as it does
    // when the model has no row for the record.
    if (form.recno() > 0) {
        if (const std::optional<int> row = m_model->rowOf(form.recno())) {
            m_list->setCurrentIndex(m_model->index(*row, 0));
        }
    }
    m_showing = false;
    // A new entry needs its code first, so the cursor goes to Code. Otherwise it goes to the list,
    // unless the user is in City or State and would be pulled out of the box.
    if (form.codeEditable()) {
        m_code->setFocus();
    } else if (!m_city->hasFocus() && !m_state->hasFocus()) {
        m_list->setFocus();
    }
}

// ---- Zip2StoreWindow ----

Zip2StoreWindow::Zip2StoreWindow(shell::Globals& globals, ui::Toolkit& toolkit,
                                 report::ReportWriter* writer, QWidget* parent)
    : SettingsForm(toolkit, parent), m_controller(std::make_unique<Zip2Store>(globals)),
      m_writer(writer), m_zip(new QLabel(this)), m_store(lineBox(d::zip2store::storecd, 5)),
      m_find(new QLineEdit(this)), m_status(new QLabel(this)) {
    setObjectName("Zip2Store");
    setWindowTitle(kZip2StoreTitle);
    m_find->setObjectName("findzip");
    m_find->setMaxLength(5);
    // Zips are looked up by at most five digits here, with no dash part. Shorter text is allowed,
    // and Zip2Store::findLeft() treats it as a partial zip.
    m_find->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), m_find));
    upperCaseTyping(m_store);

    auto* layout = new QGridLayout(this);
    auto* heading = new QLabel(kZip2StoreTitle, this);
    QFont bigger = heading->font();
    bigger.setBold(true);
    bigger.setPointSize(bigger.pointSize() + 4);
    heading->setFont(bigger);
    layout->addWidget(heading, 0, 0, 1, 3, Qt::AlignHCenter);
    const std::pair<const char*, QWidget*> fields[] = {{kZip2StoreCaptions[0], m_zip},
                                                       {kZip2StoreCaptions[1], m_store},
                                                       {kZip2StoreCaptions[2], m_find}};
    int row = 1;
    for (const auto& [caption, widget] : fields) {
        layout->addWidget(new QLabel(caption, this), row, 0);
        // The boxes span two columns to line up with the three-column grid of buttons below.
        layout->addWidget(widget, row, 1, 1, 2);
        ++row;
    }
    layout->addWidget(m_status, row++, 0, 1, 3);

    Zip2Store& form = *m_controller;
    const std::pair<const char*, std::function<void()>> actions[] = {
        {kZip2StoreCaptions[3], [&form] { form.previous(); }},
        {kZip2StoreCaptions[4], [&form] { form.next(); }},
        {kZip2StoreCaptions[5], [&form] { form.erase(); }},
        {kZip2StoreCaptions[6], [&form] { form.removeDeleted(); }},
        {kZip2StoreCaptions[7],
         [&form, this] {
             // The window may be opened without a report writer. The print button then does
             // nothing.
             if (m_writer) {
                 form.printList(*m_writer);
             }
         }},
        {kZip2StoreCaptions[8], [this] { accept(); }},
    };
    // Matched to the actions by position, so a button added to one list needs its name at the same
    // place in the other.
    const char* names[] = {"previous", "next", "erase", "pack", "print", "done"};
    int column = 0;
    for (const auto& [caption, action] : actions) {
        QPushButton* push = actionButton(caption, action);
        push->setObjectName(names[column]);
        layout->addWidget(push, row + column / 3, column % 3);
        ++column;
    }
    onLeft(m_find, [&form](const std::string& typed) { form.findLeft(typed); });
    // Leaving the store code while adding or changing settles it, typed or not.
    m_store->installEventFilter(this);
    // Return settles the store code just as leaving the box does. The controller ends adding or
    // changing in that call, so the later loss of focus finds nothing left to write.
    connect(m_store, &QLineEdit::returnPressed, this, [this] { storeLeft(); });
    // When the find has opened the store box for a new or changed code, the cursor goes straight
    // there.
    connect(m_find, &QLineEdit::editingFinished, this, [this] {
        if (m_controller->storeEditable()) {
            m_store->setFocus();
        }
    });
    setFixedSize(sizeHint());
    refresh();
    // Unlike the zip window, refresh() here does not place the cursor, so the find box is given it
    // once at the start.
    m_find->setFocus();
}

void Zip2StoreWindow::run(shell::Globals& globals, ui::Toolkit& toolkit,
                          report::ReportWriter* writer, QWidget* parent) {
    // The writer is borrowed and may be null. It has to outlive the dialog, which keeps the
    // pointer until exec() returns.
    Zip2StoreWindow window(globals, toolkit, writer, parent);
    window.exec();
}

void Zip2StoreWindow::changeEvent(QEvent* event) {
    // On gaining activation the controller selects its table and order again, as in the zip
    // window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        act([this] { m_controller->activate(); });
    }
    SettingsForm::changeEvent(event);
}

bool Zip2StoreWindow::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on after the code is settled, so the box still finishes its own focus
    // handling.
    if (watched == m_store && event->type() == QEvent::FocusOut) {
        storeLeft();
    }
    return SettingsForm::eventFilter(watched, event);
}

void Zip2StoreWindow::storeLeft() {
    // While the user is only browsing, the box is read-only, and leaving it must not write
    // anything.
    if (!m_controller->storeEditable()) {
        return;
    }
    const std::string typed = m_store->text().toStdString();
    act([this, &typed] { m_controller->storeLeft(typed); });
}

void Zip2StoreWindow::refresh() {
    Zip2Store& form = *m_controller;
    m_zip->setText(QString::fromStdString(form.zip()));
    m_store->setText(QString::fromStdString(form.storeCode()));
    m_store->setModified(false);
    m_store->setReadOnly(!form.storeEditable());
    // The find text is emptied only when the controller has dropped it, as after a zip is added.
    // Otherwise what the user typed stays visible.
    if (form.findText().empty()) {
        m_find->clear();
    }
    // The box may keep its text here, so its typed-in mark is cleared separately.
    m_find->setModified(false);
    m_status->setText(QString::fromStdString(form.status()));
}

} // namespace zentu::settings
