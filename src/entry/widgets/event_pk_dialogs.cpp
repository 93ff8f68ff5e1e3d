/*
 * Builds the three modal dialogs of the event picker and connects their boxes, buttons and keys to
 * the controllers or to a bound field. A choice runs its controller step through the toolkit's
 * action runner first and closes the dialog after it, so the step is done by the time exec()
 * returns. The result list and its model stand on one orders table: moving through the rows moves
 * that table's record, and the record it stands on is the one chosen. registerEventPkDialogs ties
 * each window name to an opener, which must be done before a window is opened by that name.
 */
#include "entry/widgets/event_pk_dialogs.h"

#include "data/control.h"
#include "data/orders.h"
#include "ui/bound_controls.h"
#include "ui/table_model.h"
#include "ui/window_registry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zentu::entry {

namespace {

// Qt gives the main Return key and the keypad Enter key different codes, so both are tested.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Only Shift, Ctrl and Alt are looked at. Keypad Enter arrives with Qt::KeypadModifier set and so
// still counts as plain.
bool plain(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would
// then press one. Turning that off leaves Enter to the event filters.
QPushButton* button(const char* text, const char* name, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

// The dialog lives only for the length of exec(), so each opening starts with a new window and
// controller. The result code is dropped: what was chosen has to be left behind by the
// controller's steps.
template <typename Dialog>
void runModal(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent) {
    Dialog dialog(g, toolkit, parent);
    dialog.exec();
}

} // namespace

// ---- EventPk ----

EventPkDialog::EventPkDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_toolkit(toolkit), m_search(g) {
    // The name is passed with its length, so it does not depend on a closing null character.
    setObjectName(QString::fromUtf8(kEventPk.data(), static_cast<int>(kEventPk.size())));
    setWindowTitle(kEventPkCaption);
    setModal(true);
    // Runs before the search box is made and refreshed, so the box first shows the field as this
    // step leaves it.
    m_toolkit.actions.run([this] { m_search.opened(); });

    m_text = new ui::BoundLineEdit(ui::Binding::field(g.workAreas(),
                                                      std::string(data::MiscData::kTable),
                                                      std::string(data::MiscData::search15c)),
                                   toolkit.actions, ui::TextFormat::Text, this);
    m_text->setObjectName("SearchValue");
    m_text->setMaxLength(15);
    m_text->setSelectOnEntry(true);
    m_text->installEventFilter(this);
    m_text->refresh();
    m_openOnly = new QCheckBox("Open Orders Only", this);
    m_openOnly->setObjectName("OpenOnly");
    // Click focus keeps the check box, like the two buttons below, out of the Tab order, so the
    // keyboard stays in the text box whose filter handles Enter and Escape.
    m_openOnly->setFocusPolicy(Qt::ClickFocus);
    connect(m_openOnly, &QCheckBox::toggled, this, [this](bool on) { m_search.setOpenOnly(on); });
    auto* searchButton = button("Search for Item", "SearchCmd", this);
    auto* abandonButton = button("Abandon", "AbandonCmd", this);
    for (QPushButton* b : {searchButton, abandonButton}) {
        b->setFocusPolicy(Qt::ClickFocus);
    }
    connect(searchButton, &QPushButton::clicked, this, [this] { search(); });
    connect(abandonButton, &QPushButton::clicked, this, [this] { abandon(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Enter Event ", this), 0, 0);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(m_openOnly, 1, 1);
    layout->addWidget(searchButton, 2, 0);
    layout->addWidget(abandonButton, 2, 1);
    m_text->setFocus();
}

QWidget* EventPkDialog::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

// Enter comes here from the event filter while the focus is still in the box, so the typed text
// may not have reached its field yet. It is committed first, so that the controller searches with
// the field up to date.
void EventPkDialog::search() {
    if (m_text->isModified()) {
        m_text->commit();
    }
    m_toolkit.actions.run([this] { m_search.search(); });
    accept();
}

// Closes with the same Accepted code as search(). Only the controller step tells the two apart.
void EventPkDialog::abandon() {
    m_toolkit.actions.run([this] { m_search.abandon(); });
    accept();
}

// Returning true stops the key here. Escape would otherwise go on to the dialog's own handling,
// which closes without running abandon().
bool EventPkDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (plain(key) && isEnter(key->key())) {
            search();
            return true;
        }
        if (plain(key) && key->key() == Qt::Key_Escape) {
            abandon();
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- EventPkLst ----

EventPkLstDialog::EventPkLstDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint),
      m_toolkit(toolkit), m_list(g), m_grid(new QTableView(this)),
      m_select(button("Select", "SelectCmd", this)), m_quit(button("Quit", "QuitCmd", this)) {
    setObjectName(QString::fromUtf8(kEventPkLst.data(), static_cast<int>(kEventPkLst.size())));
    setWindowTitle(kEventPkLstCaption);
    setModal(true);
    resize(760, 400);
    std::vector<ui::TableColumn> columns;
    for (const auto& column : EventPkLstController::columns()) {
        columns.push_back({column.field, column.heading});
    }
    engine::OpenTable& orders = m_list.orders();
    const bool onRecord = !orders.eof() && !orders.bof();
    // The record number is noted before the model is built over the same table, so the list can
    // open on that record even if building the model moves it. At either end of the table there is
    // no record to note.
    const std::int64_t at = onRecord ? orders.recno() : 0;
    m_model = std::make_unique<ui::TableModel>(orders, std::move(columns));
    m_grid->setObjectName("grid");
    ui::setTableModel(*m_grid, *m_model);
    ui::makeRecordList(*m_grid);
    m_select->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(m_quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    // Done before currentChanged is connected below, so placing the list does not itself send the
    // table to a record. The connection in turn needs the selection model, which the view has only
    // once its model is set.
    if (onRecord) {
        ui::showRecordAtTop(*m_grid, *m_model, at);
    }
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                if (now.isValid()) {
                    m_toolkit.actions.run(
                        [this, now] { m_list.orders().go(m_model->recnoAt(now.row())); });
                }
            });
    // A single click on any cell chooses its order.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& cell) {
        // Clicking the row that is already current raises no currentChanged, so the table is sent
        // to the record here as well before select() runs.
        m_toolkit.actions.run([this, cell] { m_list.orders().go(m_model->recnoAt(cell.row())); });
        select();
    });
    connect(m_select, &QPushButton::clicked, this, [this] { select(); });
    connect(m_quit, &QPushButton::clicked, this, [this] { quit(); });
    // With no current entry the focus starts on Quit, so that the grid does not choose a row.
    if (m_grid->currentIndex().isValid()) {
        m_select->setFocus();
    } else {
        m_quit->setFocus();
    }
}

// Defined here because the header only declares TableModel, and the unique_ptr needs the full type
// to delete it.
EventPkLstDialog::~EventPkLstDialog() = default;

QWidget* EventPkLstDialog::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

void EventPkLstDialog::select() {
    // Set before the action: if the action or the closing takes activation from this window,
    // changeEvent must not queue a second close with Rejected.
    m_closing = true;
    m_toolkit.actions.run([this] { m_list.select(); });
    done(QDialog::Accepted);
}

void EventPkLstDialog::quit() {
    m_closing = true;
    m_toolkit.actions.run([this] { m_list.quit(); });
    done(QDialog::Rejected);
}

// Losing the focus closes the list and leaves the answer as it was.
void EventPkLstDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange comes both on gaining and on losing activation, so isActiveWindow() picks
    // out the loss. The visibility test passes over changes while the window is not on screen.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() &&
        !m_closing) {
        m_closing = true;
        // The close waits for the event loop, so the dialog is not ended inside its own change
        // event. With this as context, the timer is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
    }
}

// Watches the Select button only, which has the focus at the start when the grid has a current
// row. Escape there goes through quit(), so the controller's step runs before the close.
bool EventPkLstDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_select && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            quit();
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- EventName ----

EventNameDialog::EventNameDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint) {
    setObjectName(QString::fromUtf8(kEventName.data(), static_cast<int>(kEventName.size())));
    setWindowTitle(kEventNameCaption);
    setModal(true);
    // No controller stands behind this dialog: the box is bound straight to the order field, and
    // Done merely closes the window.
    auto* name = new ui::BoundLineEdit(ui::Binding::field(g.workAreas(),
                                                          std::string(data::TmpOrder::kTable),
                                                          std::string(data::Order::eventname)),
                                       toolkit.actions, ui::TextFormat::Text, this);
    name->setObjectName("eventname");
    name->refresh();
    auto* done = button("Done", "Command1", this);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(done);
    name->setFocus();
}

// The openers keep references to g and toolkit and the bare parent pointer, so all three must
// outlive the registrations.
void registerEventPkDialogs(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent) {
    toolkit.windows.setOpener(kEventPk, [&g, &toolkit, parent] {
        runModal<EventPkDialog>(g, toolkit, parent);
    });
    toolkit.windows.setOpener(kEventPkLst, [&g, &toolkit, parent] {
        runModal<EventPkLstDialog>(g, toolkit, parent);
    });
    toolkit.windows.setOpener(kEventName, [&g, &toolkit, parent] {
        runModal<EventNameDialog>(g, toolkit, parent);
    });
}

} // namespace zentu::entry
