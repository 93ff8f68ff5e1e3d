/*
 * Builds the modal editors for serial numbers, kit components and inventory tracking, and
 * registers how they are opened. RecordDialog supplies the shared parts: boxes and buttons kept by
 * name, and act, which runs a form's method through the toolkit and then closes or redraws the
 * dialog. Typed text goes straight to the form, while showRow copies the form's values back into
 * the widgets. A window's constructor therefore has to create its widgets before its final showRow
 * call. registerRecordWindows makes each form before its window and keeps it alive until exec
 * returns.
 */
#include "records/widgets/record_windows.h"

#include "data/inventory.h"
#include "records/invt_trac.h"
#include "records/invt_trk.h"
#include "records/kits.h"
#include "records/unit_ids.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/pick_list_window.h"
#include "ui/window_registry.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentu::records {

namespace Trac = data::InvtTrac;

namespace {

// Fixed in size and place, with a close box that runs Done.
constexpr Qt::WindowFlags kFixed =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Reads the text as UTF-8; toStdString in addBox is the reverse step for typed text.
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// ---- RecordDialog ----------------------------------------------------------------------------

RecordDialog::RecordDialog(ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kFixed), m_toolkit(toolkit) {
    setModal(true);
}

// Gives null for a name that addBox never registered. The showRow methods use some results
// unchecked, so a box renamed in a constructor must be renamed there too.
QLineEdit* RecordDialog::box(const std::string& name) const {
    const auto found = m_boxes.find(name);
    return found == m_boxes.end() ? nullptr : found->second;
}

// The key is the exact caption passed to addButton, with a single ampersand where the caption has
// one.
QPushButton* RecordDialog::button(const QString& caption) const {
    const auto found = m_buttons.find(caption);
    return found == m_buttons.end() ? nullptr : found->second;
}

// The result of run is not looked at, so the row is redrawn even after an action that did not
// succeed, and the widgets go back to what the form holds. The closed test comes first because a
// closed form needs no redraw. The dialog ends as Accepted whichever action closed it, so the
// result code does not tell Done from the close box.
void RecordDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    if (isClosed()) {
        done(QDialog::Accepted);
        return;
    }
    showRow();
}

// Passing no typed function is what makes a box display-only: it becomes read-only and is left out
// of the tab order. A width of 0 leaves Qt's default length limit in place.
QLineEdit* RecordDialog::addBox(const std::string& name, int width,
                                std::function<void(const std::string&)> typed) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(qs(name));
    if (width > 0)
        edit->setMaxLength(width);
    if (typed) {
        // textEdited fires for the user's typing but not for setText, so a redraw never feeds its
        // own values back into the form. Typing runs the action without act, so the row is not
        // redrawn under the caret at each keystroke.
        connect(edit, &QLineEdit::textEdited, this, [this, typed](const QString& text) {
            m_toolkit.actions.run([&] { typed(text.toStdString()); });
        });
    } else {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    m_boxes[name] = edit;
    return edit;
}

QPushButton* RecordDialog::addButton(const QString& caption, std::function<void()> action,
                                     bool tabStop) {
    // An ampersand of the caption is shown, not taken as an access key.
    auto* made = new QPushButton(QString(caption).replace("&", "&&"), this);
    made->setObjectName(caption);
    // Without this, Enter pressed in a box could press one of the dialog's buttons, since buttons
    // in a QDialog are auto-default unless told otherwise.
    made->setAutoDefault(false);
    // A button outside the tab order still takes focus on a click. The box being edited has then
    // lost focus when the action ends, so showRow may refresh it.
    made->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    connect(made, &QPushButton::clicked, this, [this, action] { act(action); });
    m_buttons[caption] = made;
    return made;
}

// An unknown name is ignored. Equal text is not set again, because setText would move the caret to
// the end and drop the selection and undo history.
void RecordDialog::setBox(const std::string& name, const std::string& text) {
    QLineEdit* edit = box(name);
    if (edit && edit->text() != qs(text))
        edit->setText(qs(text));
}

// ---- SNEdit ----------------------------------------------------------------------------------

SNEditWindow::SNEditWindow(SNEditForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : RecordDialog(toolkit, parent), m_form(form) {
    setObjectName(kSNEdit);
    setWindowTitle(SNEditForm::kCaption);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Item", this), 0, 0);
    grid->addWidget(addBox("part_numbr", 15), 0, 1);
    grid->addWidget(addBox("desc", 45), 0, 2, 1, 2);
    grid->addWidget(new QLabel("S/N ID", this), 1, 0);
    // The only box here that accepts typing; the filter installed on it selects the whole ID when
    // it gains focus, so new typing replaces the old value.
    QLineEdit* id = addBox("unitid", 20, [this](const std::string& t) { m_form.typeUnitId(t); });
    id->installEventFilter(this);
    grid->addWidget(id, 1, 1);
    m_deleted = new QCheckBox("Deleted", this);
    m_deleted->setObjectName("deleted");
    m_deleted->setFocusPolicy(Qt::NoFocus);
    // The tick only mirrors the record. A click flips the check box first, so showRow puts it back
    // to the form's state; setChecked does not emit clicked, so this cannot loop.
    connect(m_deleted, &QCheckBox::clicked, this, [this] { showRow(); });
    grid->addWidget(m_deleted, 1, 2);
    auto* buttons = new QGridLayout;
    buttons->addWidget(addButton("Done", [this] { m_form.done(); }), 0, 0);
    buttons->addWidget(addButton("Previous", [this] { m_form.previous(); }), 0, 1);
    buttons->addWidget(addButton("Next", [this] { m_form.next(); }), 0, 2);
    buttons->addWidget(addButton("Find An Item", [this] { m_form.findItem(); }), 0, 3);
    buttons->addWidget(addButton("Add a S/N or ID for this Item", [this] { m_form.add(); }, false),
                       1, 0, 1, 2);
    buttons->addWidget(addButton("Erase Data in This Record & Mark as Deleted",
                                 [this] { m_form.erase(); }, false),
                       1, 2, 1, 2);
    buttons->addWidget(
        addButton("Remove Items Marked Deleted", [this] { m_form.removeDeleted(); }, false), 2, 0,
        1, 2);
    grid->addLayout(buttons, 2, 0, 1, 4);
    setFixedSize(sizeHint());
    showRow();
}

void SNEditWindow::showRow() {
    setBox("part_numbr", m_form.item());
    setBox("desc", m_form.description());
    // While the user is in the ID box, text differing from the form's only by lower case is left
    // alone. With AB12 in the form, a typed ab12 stays as it is; once the form moves to CD34, the
    // texts differ and the box is replaced.
    if (!box("unitid")->hasFocus() || box("unitid")->text().toUpper() != qs(m_form.unitId()))
        setBox("unitid", m_form.unitId());
    m_deleted->setChecked(m_form.deleted());
}

bool SNEditWindow::isClosed() const {
    return m_form.closed();
}

// Replaces QDialog's plain closing, so that leaving by Escape goes through the form. The dialog
// stays open if the form does not report itself closed after done.
void SNEditWindow::reject() {
    act([this] { m_form.done(); });
}

bool SNEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box("unitid") && event->type() == QEvent::FocusIn)
        box("unitid")->selectAll();
    return RecordDialog::eventFilter(watched, event);
}

// ---- KitEdit ---------------------------------------------------------------------------------

KitEditWindow::KitEditWindow(KitEditForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : RecordDialog(toolkit, parent), m_form(form) {
    setObjectName(kKitEdit);
    setWindowTitle(KitEditForm::kCaption);
    auto* grid = new QGridLayout(this);
    // In each grid row the last widget added uses row++, so the widgets before it share its row
    // number. A widget added after that one lands in the next row.
    int row = 0;
    grid->addWidget(new QLabel("Kit Item Number", this), row, 0);
    grid->addWidget(addBox("kit", 15), row, 1);
    grid->addWidget(new QLabel("Description", this), row, 2);
    grid->addWidget(addBox("kitdesc", 45), row++, 3);
    grid->addWidget(new QLabel("Component Item Number", this), row, 0);
    grid->addWidget(addBox("item", 15), row, 1);
    grid->addWidget(new QLabel("Description", this), row, 2);
    grid->addWidget(addBox("desc", 45), row++, 3);
    grid->addWidget(new QLabel("Quantity\nNeeded per Kit", this), row, 0);
    grid->addWidget(addBox("qty", 7, [this](const std::string& t) { m_form.typeQuantity(t); }), row,
                    1);
    grid->addWidget(new QLabel("Sequence Code", this), row, 2);
    grid->addWidget(addBox("seqcode", 4, [this](const std::string& t) { m_form.typeSequence(t); }),
                    row++, 3);
    const std::pair<const char*, const char*> kChecks[] = {
        {"notoninvc", "Don't Show Component on Invoice"},
        {"zeroprice", "Zero Price for this component"},
        {"deleted", "Deleted"},
    };
    int column = 0;
    for (const auto& [name, caption] : kChecks) {
        auto* check = new QCheckBox(caption, this);
        check->setObjectName(name);
        m_checks[name] = check;
        // A std::string copy makes the comparisons below compare text; with the bare const char*
        // they would compare addresses.
        const std::string field = name;
        connect(check, &QCheckBox::clicked, this, [this, field](bool on) {
            // A click on "deleted" matches neither branch, so act only redraws and the tick
            // returns to the record's state. For the other two, the redraw shows the value the
            // form really holds after the setter.
            act([&] {
                if (field == "notoninvc")
                    m_form.setNotOnInvoice(on);
                else if (field == "zeroprice")
                    m_form.setZeroPrice(on);
            });
        });
        if (field == "deleted")
            check->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(check, row, column++);
    }
    ++row;
    auto* standing = new QLabel("To make a new kit, mark the item in the inventory file as a kit "
                                "and you will be able to find it here.",
                                this);
    standing->setWordWrap(true);
    grid->addWidget(standing, row++, 0, 1, 4);
    auto* buttons = new QGridLayout;
    const struct {
        const char* caption;
        void (KitEditForm::*method)();
        bool tabStop;
    } kButtons[] = {
        {"Done", &KitEditForm::done, true},
        {"Previous", &KitEditForm::previous, true},
        {"Next", &KitEditForm::next, true},
        {"Find A Kit", &KitEditForm::findKit, true},
        {"Find an Inventory Item for this Entry", &KitEditForm::findComponent, false},
        {"Add a Blank Entry into This Kit", &KitEditForm::addBlank, false},
        {"Erase Data in This Record & Mark as Deleted", &KitEditForm::erase, false},
        {"Remove Erased Data", &KitEditForm::removeErased, false},
        {"Show / Print Current Kit Report", &KitEditForm::printReport, true},
    };
    int at = 0;
    for (const auto& b : kButtons) {
        // Copies the method pointer, because kButtons is gone once the constructor returns while
        // the button's action runs later.
        auto method = b.method;
        // Fills the grid three to a row in table order: the fifth entry has at = 4, giving row 4 /
        // 3 = 1 and column 4 % 3 = 1. Reordering kButtons moves the buttons and changes the tab
        // order.
        buttons->addWidget(addButton(b.caption, [this, method] { (m_form.*method)(); }, b.tabStop),
                           at / 3, at % 3);
        ++at;
    }
    grid->addLayout(buttons, row, 0, 1, 4);
    setFixedHeight(sizeHint().height());
    showRow();
}

QCheckBox* KitEditWindow::check(const std::string& name) const {
    const auto found = m_checks.find(name);
    return found == m_checks.end() ? nullptr : found->second;
}

void KitEditWindow::showRow() {
    setBox("kit", m_form.kit());
    setBox("kitdesc", m_form.kitDescription());
    setBox("item", m_form.component());
    setBox("desc", m_form.componentDescription());
    // Quantity and sequence are left alone while they have focus, so a redraw cannot overwrite a
    // half-typed value. Unlike the unit ID box, the text is not compared with the form's.
    if (!box("qty")->hasFocus())
        setBox("qty", m_form.quantity());
    if (!box("seqcode")->hasFocus())
        setBox("seqcode", m_form.sequence());
    check("notoninvc")->setChecked(m_form.notOnInvoice());
    check("zeroprice")->setChecked(m_form.zeroPrice());
    check("deleted")->setChecked(m_form.deleted());
}

bool KitEditWindow::isClosed() const {
    return m_form.closed();
}

void KitEditWindow::reject() {
    act([this] { m_form.done(); });
}

// ---- InvtTrac --------------------------------------------------------------------------------

InvtTracWindow::InvtTracWindow(InvtTracForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : RecordDialog(toolkit, parent), m_form(form) {
    setObjectName("InvtTrac");
    setWindowTitle(InvtTracForm::kCaption);
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(new QLabel("For Item:", this), row, 0);
    grid->addWidget(addBox("item", 0), row++, 1, 1, 3);
    // Makes the typing handler for one field. The handler keeps only a view of the field name, so
    // the text behind that name must outlive the window.
    auto typed = [this](std::string_view field) {
        return [this, field](const std::string& t) { m_form.type(field, t); };
    };
    const struct {
        const char* caption;
        std::string_view field;
        int width;
        bool editable;
    } kBoxes[] = {
        {"Acct Name:", Trac::acctname, 35, true},
        {"Vendor or Customer:", Trac::vendorcust, 1, true},
        {"Transaction Code:", Trac::trancode, 1, false},
        {"Transaction Date:", Trac::trandate, 10, false},
        {"Transaction Amount:", Trac::tranamt, 7, false},
        {"New Balance:", Trac::newbalance, 7, false},
        {"Reason / Comment:", Trac::reason, 25, true},
        {"Price:", Trac::price, 11, true},
        {"Time Stamp", Trac::timestamp, 19, false},
        {"User Code", Trac::usercd, 10, false},
    };
    // Each box is registered under its table field name, which showRow later passes to the form to
    // fetch the value. An entry that is not editable gets an empty function, which addBox turns
    // into a read-only box.
    for (const auto& b : kBoxes) {
        grid->addWidget(new QLabel(b.caption, this), row, 0);
        grid->addWidget(addBox(std::string(b.field), b.width,
                               b.editable ? typed(b.field)
                                          : std::function<void(const std::string&)>()),
                        row++, 1, 1, 3);
    }
    grid->addWidget(new QLabel("Starting Values", this), row++, 0);
    grid->addWidget(new QLabel("from Tacking records", this), row, 0);
    grid->addWidget(addBox(std::string(Trac::trackstart), 7), row++, 1);
    grid->addWidget(new QLabel("from Location inventory", this), row, 0);
    grid->addWidget(addBox(std::string(Trac::storestart), 7), row++, 1);
    m_companyLabel = new QLabel("from Company inventory", this);
    grid->addWidget(m_companyLabel, row, 0);
    grid->addWidget(addBox(std::string(Trac::costart), 7), row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton("Previous", [this] { m_form.previous(); }));
    buttons->addWidget(addButton("Next", [this] { m_form.next(); }));
    buttons->addWidget(addButton("Erase Data & Mark as Deleted", [this] { m_form.erase(); }));
    buttons->addWidget(addButton("Remove Items Marked Deleted", [this] { m_form.purge(); }));
    buttons->addWidget(addButton("Print List", [this] { m_form.printList(); }));
    buttons->addWidget(addButton("Done", [this] { m_form.done(); }));
    grid->addLayout(buttons, row, 0, 1, 4);
    showRow();
}

void InvtTracWindow::showRow() {
    setBox("item", m_form.itemText());
    for (const auto& [name, edit] : m_boxes) {
        // The item box is filled from itemText above, as its name is not one of the field names. A
        // box being typed in is skipped, while read-only boxes are refreshed regardless of focus.
        if (name == "item" || (edit->hasFocus() && !edit->isReadOnly()))
            continue;
        setBox(name, m_form.box(name));
    }
    // The label and its box are shown or hidden together on every redraw, so the company line
    // follows the form's current answer.
    m_companyLabel->setVisible(m_form.companyShown());
    box(std::string(Trac::costart))->setVisible(m_form.companyShown());
}

bool InvtTracWindow::isClosed() const {
    return m_form.closed();
}

void InvtTracWindow::reject() {
    act([this] { m_form.done(); });
}

// ---- Registration ----------------------------------------------------------------------------

void registerRecordWindows(shell::ProcedureRegistry& procedures, shell::Globals& g,
                           ui::Toolkit& toolkit, QWidget* parent, std::function<void()> findItem,
                           WriterSource writer) {
    // Toolkit, globals and parent are captured by reference or pointer in the functions below, so
    // they must outlive the registered openers and procedures.
    auto pickList = [&toolkit, parent](shell::PickList& list) {
        shell::PickListWindow::run(list, toolkit, parent);
    };
    auto snEdit = [&g, &toolkit, parent, pickList] {
        std::unique_ptr<SNEditForm> form;
        // The form is built inside the action wrapper, and no window opens if run reports failure.
        // It sits in a unique_ptr outside the lambda, declared before the window so that the
        // window is destroyed first.
        if (!toolkit.actions.run([&] { form = std::make_unique<SNEditForm>(g, pickList); }))
            return;
        SNEditWindow window(*form, toolkit, parent);
        window.exec();
    };
    auto kitEdit = [&g, &toolkit, parent, pickList, findItem, writer] {
        KitEditServices services;
        services.runPickList = pickList;
        services.findItem = findItem;
        // The writer is asked for at each opening rather than at registration, so one made later
        // in start-up is still found. An empty source gives null.
        services.writer = writer ? writer() : nullptr;
        std::unique_ptr<KitEditForm> form;
        if (!toolkit.actions.run([&] { form = std::make_unique<KitEditForm>(g, services); }))
            return;
        KitEditWindow window(*form, toolkit, parent);
        window.exec();
    };
    // Does nothing when the table has no work area, so the form is never built without it. The kit
    // and tracking openers apply the same test to their own tables.
    toolkit.windows.setOpener(kSNEdit, [&g, snEdit] {
        if (g.workAreas().find(data::ItemUId::kTable))
            snEdit();
    });
    toolkit.windows.setOpener(kKitEdit, [&g, kitEdit] {
        if (g.workAreas().find(data::Kit::kTable))
            kitEdit();
    });
    toolkit.windows.setOpener(kInvtTracEditor, [&g, &toolkit, parent, writer] {
        if (!g.workAreas().find(Trac::kTable))
            return;
        InvtTracForm form(g, writer ? writer() : nullptr);
        InvtTracWindow window(form, toolkit, parent);
        window.exec();
    });
    // The procedures receive the functions that run the windows, not the openers, so the openers'
    // work-area test is not part of this path.
    procedures.add("EditSNs", [&g, snEdit] { EditSNs(g, snEdit); });
    procedures.add("EditKits", [&g, kitEdit] { EditKits(g, kitEdit); });
}

} // namespace zentu::records
