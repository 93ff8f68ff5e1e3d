/*
 * Shows the category window, the item search, the item grid and the picture and notes of an item,
 * and registers the names that open them. The windows decide little themselves: a click, a key or
 * typed text becomes a call on a controller object, run through the toolkit's action wrapper.
 * Except for cell edits, the window then asks the controller whether it is closed, and goes away
 * if so. The category window refills its boxes after such a call, while the dialogs run modally
 * and leave their outcome in the controller. registerItemLists must run before the windows can be
 * opened by name.
 */
#include "records/widgets/invt_list_windows.h"

#include "data/inventory.h"
#include "records/invt_categories.h"
#include "records/invt_checks.h"
#include "records/invt_info.h"
#include "records/invt_multi_edit.h"
#include "shell/open_dbfs.h"
#include "shell/procedure_registry.h"
#include "ui/table_model.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zentu::records {

namespace Cat = data::InvtCat;

namespace {

// CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back the
// title alone, so the user leaves such a dialog through its own buttons or keys.
constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Qt reports the main key as Key_Return and the one on the number pad as Key_Enter; both must
// count.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QPushButton* makeButton(const char* text, QWidget* parent, Qt::FocusPolicy focus) {
    // An "&" of a caption is shown, not taken as a keyboard shortcut.
    auto* made = new QPushButton(QString::fromUtf8(text).replace("&", "&&"), parent);
    // Inside a QDialog a push button is auto-default, and Enter pressed in a box would click it.
    made->setAutoDefault(false);
    made->setFocusPolicy(focus);
    return made;
}

// A grid model whose typed cells go to an edit action of the window's controller; the row is
// read again afterwards, so the grid shows what the record now holds.
class EditableTableModel : public ui::TableModel {
public:
    using Edit = std::function<void(std::int64_t recno, int column, const std::string& text)>;
    // `run` wraps each edit and reports whether it went through; `edit` does the writing. Both are
    // kept for the life of the model, so whatever they capture must live as long.
    EditableTableModel(engine::OpenTable& source, std::vector<ui::TableColumn> columns,
                       std::function<bool(const std::function<void()>&)> run, Edit edit)
        : ui::TableModel(source, std::move(columns)), m_run(std::move(run)),
          m_edit(std::move(edit)) {}

    // Called by the view when a cell editor is committed. An invalid index, a role other than
    // EditRole or an empty edit function refuses the value before anything is run.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole || !m_edit)
            return false;
        // The record number is fixed before the edit, since it and not the row identifies the
        // record to write and to forget.
        const std::int64_t recno = recnoAt(index.row());
        const std::string text = value.toString().toStdString();
        const bool done = m_run([&] { m_edit(recno, index.column(), text); });
        // Done after a failed edit too, so that a refused value gives way to the stored one.
        forgetRecord(recno);
        // The whole row is repainted, with nine columns cells 0 to 8, because an edit of one field
        // may change what others show.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return done;
    }

private:
    std::function<bool(const std::function<void()>&)> m_run;
    Edit m_edit;
};

// Keeps the order of the pairs: callers translate a grid column back to its field by the same
// index.
std::vector<ui::TableColumn>
tableColumns(const std::vector<std::pair<std::string, std::string>>& columns) {
    std::vector<ui::TableColumn> made;
    for (const auto& [field, heading] : columns)
        made.push_back({field, heading});
    return made;
}

// Sets the model first, because a view gets a new selection model with it; connections to the
// selection model belong after this call.
void setUpGrid(QTableView& grid, ui::TableModel& model) {
    ui::setTableModel(grid, model);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click is left out of the triggers because the item grid uses it to select the item. A
    // cell opens on the edit key, on typing or on a click when it is already selected.
    grid.setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                         QAbstractItemView::SelectedClicked);
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setDefaultSectionSize(20);
}

struct CategoryBox {
    const char* label;
    std::string_view field;
    // The most characters the box accepts, not a width in pixels.
    int width;
};

// The order here is the order of the rows and, as the boxes are created in it, of the Tab key.
const CategoryBox kCategoryBoxes[] = {
    {"Prefix:", Cat::prefix, 4},      {"Shortdesc:", Cat::shortdesc, 15},
    {"Longdesc:", Cat::longdesc, 50}, {"Low Value:", Cat::loval, 4},
    {"Hi Val:ue", Cat::hival, 4},     {"Separator:", Cat::separator, 1},
};

} // namespace

// ---- InvtCatE --------------------------------------------------------------------------------

InvtCatEWindow::InvtCatEWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                               report::ReportWriter* writer)
    : ui::FormWindow(toolkit, area, kInvtCatE), m_form(std::make_unique<InvtCatForm>(g, writer)),
      m_sorts(new QButtonGroup(this)) {
    setWindowTitle(kInvtCatCaption);
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    int row = 0;
    for (const CategoryBox& entry : kCategoryBoxes) {
        // A string of its own, which the handler below copies, so it does not depend on the loop
        // variable.
        const std::string field(entry.field);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromStdString(field));
        edit->setMaxLength(entry.width);
        edit->installEventFilter(this);
        // textEdited comes only from the user's typing. The setText in refreshForm does not raise
        // it, so refilling the boxes does not write back to the form.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            act([&] { m_form->type(field, text.toStdString()); });
        });
        m_boxes[field] = edit;
        boxes->addWidget(new QLabel(entry.label, this), row, 0);
        boxes->addWidget(edit, row++, 1);
    }
    layout->addLayout(boxes);

    auto* sorts = new QHBoxLayout;
    const std::pair<const char*, CategorySort> kSorts[] = {
        {"Sort by Prefix", CategorySort::Prefix},
        {"Sort by Short Desc.", CategorySort::ShortDesc},
        {"Sort by Long Desc.", CategorySort::LongDesc}};
    // The ids run 0, 1, 2 in the order of kSorts. refreshForm uses the number of the form's
    // CategorySort as the id, so this table must keep the order of the enumerators.
    int id = 0;
    for (const auto& [caption, sort] : kSorts) {
        auto* option = new QRadioButton(caption, this);
        m_sorts->addButton(option, id++);
        // clicked is not raised by setChecked, so marking the current order in refreshForm does
        // not sort again.
        connect(option, &QRadioButton::clicked, this,
                [this, sort] { act([&] { m_form->sortBy(sort); }); });
        sorts->addWidget(option);
    }
    layout->addLayout(sorts);

    // Tab leaves out the buttons that erase, pack or move: they are reached with the mouse.
    struct ButtonEntry {
        const char* caption;
        Qt::FocusPolicy focus;
        std::function<void()> action;
    };
    // Both focus policies take the focus on a mouse click. A box being edited is therefore left,
    // and its leave() run, before the button's action starts.
    const std::vector<ButtonEntry> kButtons = {
        {"Add A Blank Record To Be Filled In", Qt::StrongFocus,
         [this] {
             m_form->addBlank();
             // Moves on to the box to fill in first; eventFilter selects its text when the focus
             // arrives.
             focusControl(Cat::prefix);
         }},
        {"Erase Data & Mark as Deleted", Qt::ClickFocus, [this] { m_form->erase(); }},
        {"Remove Items Marked Deleted", Qt::ClickFocus, [this] { m_form->removeDeleted(); }},
        {"Previous", Qt::ClickFocus, [this] { m_form->previous(); }},
        {"Next", Qt::ClickFocus, [this] { m_form->next(); }},
        {"Print List", Qt::StrongFocus, [this] { m_form->printList(); }},
        {"Done", Qt::StrongFocus, [this] { m_form->done(); }},
    };
    auto* buttons = new QGridLayout;
    int at = 0;
    for (const ButtonEntry& entry : kButtons) {
        QPushButton* made = makeButton(entry.caption, this, entry.focus);
        // The action is copied into the handler because kButtons is gone when the constructor
        // ends.
        connect(made, &QPushButton::clicked, this, [this, action = entry.action] { act(action); });
        m_buttons[entry.caption] = made;
        // Four buttons to a row: "Next", at 4, starts the second row in column 0, and "Done", at
        // 6, lands in row 1, column 2.
        buttons->addWidget(made, at / 4, at % 4);
        ++at;
    }
    layout->addLayout(buttons);
    // Comes last, as it needs the boxes and the sort options in place.
    refreshForm();
}

// Defined here, where InvtCatForm is a complete type, as the unique_ptr needs to delete it.
InvtCatEWindow::~InvtCatEWindow() = default;

// Takes the ids given in the constructor, 0 to 2; another index gives null.
QRadioButton* InvtCatEWindow::sortOption(int index) const {
    return static_cast<QRadioButton*>(m_sorts->button(index));
}

// The one way from the controls to the form. Once an action has closed the form, the window is
// released and must not be refreshed, hence the early return.
void InvtCatEWindow::act(const std::function<void()>& action) {
    ui::FormWindow::action(action);
    if (m_form->closed()) {
        release();
        return;
    }
    refreshForm();
}

// Copies the form's state to the controls, so a value the form changed or a move to another record
// shows at once.
void InvtCatEWindow::refreshForm() {
    for (auto& [field, edit] : m_boxes) {
        const QString text = QString::fromStdString(m_form->box(field));
        // setText puts the cursor at the end even when the text is the same. Without this test,
        // typing a letter in the middle of a word would throw the cursor to the end after each
        // key.
        if (edit->text() != text)
            edit->setText(text);
    }
    if (QAbstractButton* option = m_sorts->button(static_cast<int>(m_form->sort())))
        option->setChecked(true);
}

// Adds to the boxes' own handling without replacing it: the event still goes on to the base class
// and the box.
bool InvtCatEWindow::eventFilter(QObject* watched, QEvent* event) {
    for (const auto& [field, edit] : m_boxes) {
        if (watched != edit)
            continue;
        if (event->type() == QEvent::FocusOut) {
            // FocusOut also comes when the whole window loses the focus, so leave() can run
            // without another box being entered, and more than once for the same text.
            act([&] { m_form->leave(field); });
        } else if (event->type() == QEvent::FocusIn && field == Cat::prefix) {
            edit->selectAll();
        } else if (event->type() == QEvent::MouseButtonPress && field == Cat::separator) {
            act([&] { m_form->clickSeparator(); });
        }
        break;
    }
    return ui::FormWindow::eventFilter(watched, event);
}

// ---- InvtPkBy --------------------------------------------------------------------------------

InvtPkByDialog::InvtPkByDialog(InvtPkBy& search, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kNoCloseBox), m_search(search), m_toolkit(toolkit),
      m_field(new QLineEdit(QString::fromStdString(search.text()), this)),
      m_options(new QButtonGroup(this)), m_done(makeButton("Done", this, Qt::StrongFocus)) {
    // The dialog holds `search` by reference and shows its text and label; the caller must keep it
    // alive until the dialog is gone.
    setObjectName("InvtPkBy");
    setModal(true);
    setWindowTitle(kInvtPkByCaption);
    m_field->setObjectName("search");
    m_field->setMaxLength(static_cast<int>(search.fieldWidth()));
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString& text) { act([&] { m_search.typeText(text.toStdString()); }); });

    auto* group = new QGroupBox("Search for ", this);
    auto* options = new QVBoxLayout(group);
    m_options->setExclusive(false); // none chosen on opening, nor after a refused choice
    const std::pair<const char*, MultiSearch> kOptions[] = {
        {"Part #", MultiSearch::PartNumber},
        {"Description", MultiSearch::Description},
        {"Abbreviation for Category", MultiSearch::CategoryAbbreviation}};
    // The ids 0 to 2 serve option() alone; the choice itself is captured by each handler.
    int id = 0;
    for (const auto& [caption, choice] : kOptions) {
        auto* option = new QRadioButton(caption, group);
        m_options->addButton(option, id++);
        connect(option, &QRadioButton::clicked, this, [this, option, choice] {
            act([&] { m_search.searchBy(choice); });
            // Possible only because the group is not exclusive: Qt refuses to uncheck the chosen
            // button of an exclusive group. The button still exists here even if the action closed
            // the dialog, since done() only hides it and ends exec().
            option->setChecked(false);
        });
        options->addWidget(option);
    }
    connect(m_done, &QPushButton::clicked, this, [this] { act([this] { m_search.done(); }); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(search.label()), this), 0, 0);
    layout->addWidget(m_field, 0, 1);
    layout->addWidget(group, 1, 0, 1, 2);
    layout->addWidget(m_done, 2, 1);
    m_field->setFocus();
}

QRadioButton* InvtPkByDialog::option(int index) const {
    return static_cast<QRadioButton*>(m_options->button(index));
}

// The result code is Accepted however the search ended; the caller reads the outcome from the
// search object.
void InvtPkByDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    if (m_search.closed())
        done(QDialog::Accepted);
}

// Esc in the search box counts as Done. The key is consumed, because otherwise it would reach
// QDialog, which rejects on Esc without telling the search.
bool InvtPkByDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        act([this] { m_search.done(); });
        return true;
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- InvtEdLs --------------------------------------------------------------------------------

InvtEdLsDialog::InvtEdLsDialog(InvtEdLs& grid, engine::OpenTable& invt, ui::Toolkit& toolkit,
                               QWidget* parent)
    : ui::FormDialog(parent, kNoCloseBox), m_gridState(grid), m_toolkit(toolkit),
      m_key(new QLineEdit(QString::fromStdString(grid.key()), this)), m_grid(new QTableView(this)),
      m_select(makeButton("Select", this, Qt::StrongFocus)),
      m_done(makeButton("Done", this, Qt::StrongFocus)) {
    setObjectName("InvtEdLs");
    setModal(true);
    setWindowTitle(kInvtPkByCaption);
    resize(1000, 520);
    // Cell edits go straight to the action wrapper and not through act(), so an edit does not
    // check whether the grid was closed.
    m_model = std::make_unique<EditableTableModel>(
        invt, tableColumns(InvtEdLs::columns()),
        [this](const std::function<void()>& action) { return m_toolkit.actions.run(action); },
        [this](std::int64_t recno, int column, const std::string& text) {
            // The grid's column number is the index into columns(), so the model must be built
            // from that same list.
            m_gridState.edit(recno, InvtEdLs::columns().at(column).first, text);
        });
    m_model->setEditableColumns(std::vector<bool>(InvtEdLs::columns().size(), true));
    m_key->setReadOnly(true);
    // Keeps the key display out of the Tab order, leaving the focus to the grid and the buttons.
    m_key->setFocusPolicy(Qt::NoFocus);
    m_grid->setObjectName("grid");
    setUpGrid(*m_grid, *m_model);
    // All nine columns in view, the description widest: it is what the items are known by.
    const int widths[] = {110, 50, 70, 300, 70, 80, 60, 60, 70};
    // The widths add up to 870 pixels, which fits the 1000 of the dialog. The count here, the
    // array and columns() must change together.
    for (int column = 0; column < 9; ++column)
        m_grid->setColumnWidth(column, widths[column]);
    m_grid->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Key ", this));
    top->addWidget(m_key);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_select);
    bottom->addWidget(m_done);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);

    // Done before currentChanged is connected, so placing the grid on the current record is not
    // reported back as a move by the user.
    if (const std::optional<std::int64_t> current = grid.current())
        ui::showRecordAtTop(*m_grid, *m_model, *current);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                // The index is invalid when the grid has no current cell, for instance after its
                // model is taken away; there is no record to report then.
                if (now.isValid())
                    act([&] { m_gridState.setCurrent(m_model->recnoAt(now.row())); });
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        act([&] {
            // The clicked row is made current before select() runs, both in one action, so an
            // exception in the first step skips the second.
            m_gridState.setCurrent(m_model->recnoAt(at.row()));
            m_gridState.select();
        });
    });
    connect(m_select, &QPushButton::clicked, this,
            [this] { act([this] { m_gridState.select(); }); });
    connect(m_done, &QPushButton::clicked, this, [this] { act([this] { m_gridState.done(); }); });
    m_grid->setFocus();
}

// Members, m_model among them, are destroyed before the QWidget base deletes its child widgets, so
// the view would otherwise outlive the model it points to.
InvtEdLsDialog::~InvtEdLsDialog() {
    // The grid goes before its model.
    m_grid->setModel(nullptr);
}

// A move to another row passes here as well as the buttons and keys, so closed() is tested after
// each of them.
void InvtEdLsDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    if (m_gridState.closed())
        done(QDialog::Accepted);
}

bool InvtEdLsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Keys typed into an open cell go to its editor, not here.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        m_grid->currentIndex().column() == 0) {
        // Reached only from the first column; elsewhere Enter and Esc keep their usual handling.
        // Without a current cell the column is -1, so an empty grid does not select on Enter.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (isEnter(key)) {
            act([this] { m_gridState.select(); });
            // Consumed, so neither the view nor the dialog acts on the same key.
            return true;
        }
        if (key == Qt::Key_Escape) {
            act([this] { m_gridState.done(); });
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- InvtInfo --------------------------------------------------------------------------------

InvtInfoDialog::InvtInfoDialog(InvtInfoView& view, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_view(view), m_toolkit(toolkit), m_picture(new QLabel(this)),
      m_notes(new QPlainTextEdit(QString::fromStdString(view.notes()), this)),
      m_done(makeButton("Done", this, Qt::StrongFocus)) {
    setObjectName("InvtInfo");
    setModal(true);
    setWindowTitle(kInvtInfoCaption);
    m_picture->setObjectName("pic");
    m_picture->setMinimumSize(320, 240);
    m_picture->setAlignment(Qt::AlignCenter);
    const std::string& bytes = view.picture();
    // The image format is recognised from the bytes themselves. Empty or unreadable data gives a
    // null image, and the label then stays blank.
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                          static_cast<int>(bytes.size()));
    // Fits the picture into 480 by 360 without distorting it: 1600 by 900 is scaled by 0.3 to 480
    // by 270. Small pictures are enlarged, 160 by 160 to 360 by 360.
    if (!image.isNull())
        m_picture->setPixmap(QPixmap::fromImage(image).scaled(480, 360, Qt::KeepAspectRatio,
                                                              Qt::SmoothTransformation));
    m_notes->setObjectName("notes");
    connect(m_done, &QPushButton::clicked, this, [this] { finish(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addWidget(m_notes);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_done);
    layout->addLayout(bottom);
}

// Esc and closing the window arrive here, and take the same path as Done so that the typed notes
// are handed over too.
void InvtInfoDialog::reject() {
    finish();
}

// The notes are passed on before done(). If that throws, done() is not reached. The dialog ends
// through QDialog::done and not reject(), which would call this method again.
void InvtInfoDialog::finish() {
    m_toolkit.actions.run([this] {
        m_view.editNotes(m_notes->toPlainText().toStdString());
        m_view.done();
    });
    if (m_view.closed())
        done(QDialog::Accepted);
}

// ---- Registration ----------------------------------------------------------------------------

void registerItemLists(shell::ProcedureRegistry& procedures, shell::Globals& g,
                       ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent, WriterSource writer) {
    // The handlers registered here keep references to the globals, the toolkit and the area, which
    // must outlive the registrations.
    procedures.add("InvtCatEd", [&g, &toolkit] { InvtCatEd(g, toolkit.windows); });
    toolkit.windows.setOpener(kInvtCatE, [&g, &toolkit, &area, writer] {
        // Opened by name before the categories are open: opened as start-up opens them, when
        // the inventory folder holds them; without them there is no window.
        if (g.workAreas().find(data::InvtCat::kTable) == nullptr) {
            if (!shell::folderHolds(g, g.IDataDir, data::InvtCat::kTable) ||
                shell::openTable(g, g.IDataDir, data::InvtCat::kTable, engine::UseMode::Shared,
                                 engine::Buffering::Row, "shortdesc") == nullptr) {
                return;
            }
        }
        // Shown without waiting: the opener returns while the window stays open, so it cannot be a
        // local object like the dialogs below. The writer is asked for at each opening, not at
        // registration.
        auto* window = new InvtCatEWindow(g, toolkit, area, writer());
        window->show();
    });

    MultiEditServices multiEdit;
    multiEdit.runSearch = [&toolkit, parent](InvtPkBy& search) {
        InvtPkByDialog dialog(search, toolkit, parent);
        // exec() returns when the dialog closes, so `search` already holds the user's choice when
        // runSearch comes back.
        dialog.exec();
    };
    multiEdit.runGrid = [&g, &toolkit, parent](InvtEdLs& grid) {
        // The item table is looked up each time the grid opens, not when the procedures are
        // registered.
        InvtEdLsDialog dialog(grid, g.workAreas().required(data::Invt::kTable, "EditPNs"), toolkit,
                              parent);
        dialog.exec();
    };
    // The services are captured by value because the local object ends with this function.
    procedures.add("EditPNs", [&g, multiEdit] { EditPNs(g, multiEdit); });

    procedures.add("InvtDupChk", [&g, &toolkit, parent, writer] {
        // Built anew for each run, so the check gets the writer that is current at that time.
        DupChkServices services;
        services.browse = [&toolkit, parent](engine::OpenTable& dups) {
            BrowseDialog dialog(Dups::kTable, dups,
                                {{std::string(Dups::item), "Item", {}},
                                 {std::string(Dups::rn1), "Rn1", {}},
                                 {std::string(Dups::rn2), "Rn2", {}}},
                                toolkit, parent);
            dialog.exec();
        };
        services.writer = writer();
        InvtDupChk(g, services);
    });

    procedures.add("ILCFix", [&g, &toolkit, parent] {
        ILCFix(g, [&toolkit, parent](LedgerCodeFix& fix) {
            // Of the two columns only the second has an edit function, which hands the typed code
            // to the fix by record number; the first is there to show the item.
            const auto& columns = LedgerCodeFix::columns();
            BrowseDialog dialog(kLedgerFixCaption, fix.items(),
                                {{columns.at(0).first, columns.at(0).second, {}},
                                 {columns.at(1).first, columns.at(1).second,
                                  [&fix](std::int64_t recno, const std::string& code) {
                                      fix.setCode(recno, code);
                                  }}},
                                toolkit, parent);
            dialog.exec();
        });
    });

    toolkit.windows.setOpener(data::InvtInfo::kTable, [&g, &toolkit, parent] {
        // Tested before the view is built: without a record to show, the call ends quietly and no
        // window appears.
        if (!InvtInfoView::positioned(g))
            return;
        // Declared before the dialog, which refers to it, and so destroyed after it.
        InvtInfoView view(g);
        InvtInfoDialog dialog(view, toolkit, parent);
        dialog.exec();
    });
}

} // namespace zentu::records
