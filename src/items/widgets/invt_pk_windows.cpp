/*
 * Puts the item search and the item list on screen as modal dialogs over state objects that hold
 * the actual choices. Clicks and keys are turned into calls on InvtPkSearch or InvtPkList, run
 * through the toolkit's action runner, and the dialog then looks at the state to see whether it
 * should close. The result is therefore read from the state object and not from the dialog's
 * return code. The services at the end create a dialog on the stack for each run and block until
 * it is done.
 */
#include "items/widgets/invt_pk_windows.h"

#include "items/invt_pk.h"

#include "shell/widgets/pick_list_window.h"
#include "ui/form_keys.h"
#include "ui/table_model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zentu::items {

namespace {

// CustomizeWindowHint drops the default title bar buttons and the title alone is added back, so
// the user leaves through the dialog's own buttons and keys, which tell the state object.
constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Auto-default is off because a QDialog would otherwise let Enter press a button, and Enter
// belongs to the search field and the grid. Without a tab stop the button also takes no focus when
// clicked, so the cursor stays where it was.
QPushButton* button(const char* text, QWidget* parent, bool tabStop = false) {
    auto* made = new QPushButton(text, parent);
    made->setAutoDefault(false);
    if (!tabStop) {
        made->setFocusPolicy(Qt::NoFocus);
    }
    return made;
}

std::vector<ui::TableColumn> listColumns() {
    std::vector<ui::TableColumn> columns;
    for (const auto& [field, heading] : InvtPkList::columns()) {
        columns.push_back({field, heading});
    }
    return columns;
}

// The position of the description in InvtPkList::columns(), counted from 0; it must follow any
// change of order there.
constexpr int kDescColumn = 3;

} // namespace

InvtPkSearchDialog::InvtPkSearchDialog(InvtPkSearch& search, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kNoCloseBox), m_searchState(search), m_toolkit(toolkit),
      m_label(new QLabel(QString::fromStdString(search.label()), this)),
      m_field(new QLineEdit(this)), m_search(button("Search for Item", this)),
      m_abandon(button("Abandon", this)), m_category(button("By Category", this, true)),
      m_description(new QLineEdit(this)), m_prefix(new QLineEdit(this)) {
    setObjectName("invtpk");
    setModal(true);
    setWindowTitle(kInvtPkCaption);

    m_field->setObjectName("search");
    m_field->setMaxLength(static_cast<int>(search.fieldWidth()));
    m_field->setText(QString::fromStdString(search.text()).trimmed());
    m_field->installEventFilter(this);
    // Enter in the field does the same as the "Search for Item" button.
    ui::setEnterAction(*m_field, [this] { act([this] { m_searchState.searchForItem(); }); });
    m_category->setVisible(search.showsByCategory());
    m_category->installEventFilter(this);
    // These two show the chosen category and take no input; showState reveals them once the search
    // has one.
    for (QLineEdit* shown : {m_description, m_prefix}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
        shown->hide();
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_label, 0, 0);
    layout->addWidget(m_field, 0, 1);
    layout->addWidget(m_search, 1, 0);
    layout->addWidget(m_abandon, 1, 1);
    layout->addWidget(m_category, 2, 0);
    layout->addWidget(m_description, 3, 0);
    layout->addWidget(m_prefix, 3, 1);

    // textEdited comes from the user's typing and not from setText, so the refresh in showState
    // does not come back here as new typing.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        act([this, text] { m_searchState.typeText(text.toStdString()); });
    });
    connect(m_search, &QPushButton::clicked, this,
            [this] { act([this] { m_searchState.searchForItem(); }); });
    connect(m_abandon, &QPushButton::clicked, this,
            [this] { act([this] { m_searchState.abandon(); }); });
    connect(m_category, &QPushButton::clicked, this,
            [this] { act([this] { m_searchState.byCategory(); }); });
    m_field->setFocus();
}

// An action may change the text, the category or the closed state, so the window is brought up to
// date after each one.
void InvtPkSearchDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    showState();
}

void InvtPkSearchDialog::showState() {
    const QString text = QString::fromStdString(m_searchState.text()).trimmed();
    // Setting an equal text again would send the cursor to the end while the user edits in the
    // middle.
    if (m_field->text() != text) {
        m_field->setText(text);
    }
    m_description->setText(QString::fromStdString(m_searchState.categoryDescription()));
    m_prefix->setText(QString::fromStdString(m_searchState.categoryPrefix()));
    m_description->setVisible(m_searchState.categoryShown());
    m_prefix->setVisible(m_searchState.categoryShown());
    // Accepted is given for an abandoned search as well; the difference lies in the search state.
    if (m_searchState.closed()) {
        done(QDialog::Accepted);
    }
}

void InvtPkSearchDialog::showEvent(QShowEvent* event) {
    ui::FormDialog::showEvent(event);
    // A window can be shown more than once, for instance after being hidden, but the first focus
    // must be acted on a single time.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        // After the dialog is up, so that a category list opened at once stands over it.
        QTimer::singleShot(0, this, [this] { act([this] { m_searchState.firstFocus(); }); });
    }
}

// Watches the field and the category button before they handle their own events. A focus change is
// reported to the state and then passed on, while Escape in the field is consumed: left to QDialog
// it would close the window without telling the state that the search was abandoned.
bool InvtPkSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == m_field || watched == m_category)) {
        m_searchState.fieldFocused();
        showState();
        if (watched == m_field) {
            // Put off until the current event is finished, since a mouse click sets the cursor
            // after the focus arrives and would undo the selection.
            QTimer::singleShot(0, m_field, &QLineEdit::selectAll);
        }
    }
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            act([this] { m_searchState.abandon(); });
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

InvtPkListDialog::InvtPkListDialog(InvtPkList& list, engine::OpenTable& invt, ui::Toolkit& toolkit,
                                   QWidget* parent)
    : ui::FormDialog(parent, kNoCloseBox), m_list(list), m_toolkit(toolkit),
      m_model(std::make_unique<ui::TableModel>(invt, listColumns())),
      m_key(new QLineEdit(QString::fromStdString(list.key()), this)), m_grid(new QTableView(this)),
      m_select(button("Select", this)), m_abandon(button("Abandon", this, true)),
      m_marker(new QLabel(QStringLiteral("RizeZara"), this)) {
    setObjectName("InvtPkLs");
    setModal(true);
    setWindowTitle(kInvtPkCaption);
    resize(1080, 480);

    // The key is shown for information and cannot be edited.
    m_key->setEnabled(false);
    m_grid->setObjectName("grid");
    ui::setTableModel(*m_grid, *m_model);
    ui::makeRecordList(*m_grid);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setColumnWidth(3, 280); // the description is what users read the list by
    m_grid->installEventFilter(this);
    m_abandon->installEventFilter(this);
    m_marker->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_marker->setToolTip(InvtPkList::kMarkerNote);
    m_marker->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Key ", this));
    top->addWidget(m_key);
    top->addStretch();
    top->addWidget(m_marker);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_select);
    bottom->addWidget(m_abandon);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);

    // The list stands on the first match, or on no row after a search that found nothing.
    if (const std::optional<std::int64_t> current = list.current())
        ui::showRecordAtTop(*m_grid, *m_model, *current);
    // Connected after the list was placed on its first match, so that placing does not count as a
    // move by the user. The selection model belongs to the table model, so the model must already
    // be set.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                // The current index is invalid when no row is current, and then there is no record
                // number to hand on.
                if (now.isValid()) {
                    act([this, now] { m_list.setCurrent(m_model->recnoAt(now.row())); });
                }
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        act([this, at] {
            // The record under the mouse is made current before the selection, both within one
            // action, so the item chosen is the one clicked.
            m_list.setCurrent(m_model->recnoAt(at.row()));
            m_list.select();
        });
    });
    // A right click counts in the description column alone. The row is made current first, which
    // reaches the list through currentChanged, so the information shown is for the row clicked and
    // not for the one left behind.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& where) {
        const QModelIndex at = m_grid->indexAt(where);
        if (at.isValid() && at.column() == kDescColumn) {
            m_grid->setCurrentIndex(at);
            act([this] { m_list.itemInfo(); });
        }
    });
    connect(m_select, &QPushButton::clicked, this, [this] { act([this] { m_list.select(); }); });
    connect(m_abandon, &QPushButton::clicked, this, [this] { act([this] { m_list.abandon(); }); });
    // A grid that gets the focus with no current row makes its first row current, which would
    // choose an item the search did not find: then the focus starts on "Abandon".
    if (list.current()) {
        m_grid->setFocus();
    } else {
        m_abandon->setFocus();
    }
}

// The model is a member and is destroyed with this class, while the grid is a child widget that
// the QWidget base deletes later. Detaching it keeps the grid from reaching a model that is gone.
InvtPkListDialog::~InvtPkListDialog() {
    // The grid goes before its model.
    m_grid->setModel(nullptr);
}

// Closing is the one thing checked here, and again Accepted says nothing about whether an item was
// selected.
void InvtPkListDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    if (m_list.closed()) {
        done(QDialog::Accepted);
    }
}

bool InvtPkListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With no current row the column is -1, so Enter and Escape in the grid are then not taken
        // here. In columns other than 0 both keys also go on to the form's own handling.
        const bool inItemNumber = watched == m_grid && m_grid->currentIndex().column() == 0;
        if (inItemNumber && isEnter(key)) {
            act([this] { m_list.select(); });
            return true;
        }
        if ((inItemNumber || watched == m_abandon) && key == Qt::Key_Escape) {
            act([this] { m_list.abandon(); });
            return true;
        }
    }
    // A QLabel has no click signal, so the press is caught here and consumed.
    if (watched == m_marker && event->type() == QEvent::MouseButtonPress) {
        act([this] { m_list.markerClicked(); });
        return true;
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// The lambdas keep references to the globals and the toolkit, and the last two services are plain
// pointers into the toolkit, so both must outlive the result. The search, list or pick object is
// passed by reference and carries the user's choice back to the caller.
InvtPkServices invtPkServices(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent) {
    InvtPkServices services;
    services.runSearch = [&toolkit, parent](InvtPkSearch& search) {
        InvtPkSearchDialog dialog(search, toolkit, parent);
        dialog.exec();
    };
    services.runList = [&g, &toolkit, parent](InvtPkList& list) {
        // The item table is looked up at each opening, so it must be open by then but need not be
        // when the services are made.
        InvtPkListDialog dialog(list, g.workAreas().required("invt", "item picker"), toolkit,
                                parent);
        dialog.exec();
    };
    services.runPickList = [&toolkit, parent](shell::PickList& pick) {
        shell::PickListWindow::run(pick, toolkit, parent);
    };
    services.keyTraps = &toolkit.keyTraps;
    services.windows = &toolkit.windows;
    return services;
}

} // namespace zentu::items
