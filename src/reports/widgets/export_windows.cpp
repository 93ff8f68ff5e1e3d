/*
 * Shows the inventory and customer exports as modal dialogs over forms owned by the caller. A
 * clicked option is written to the form at once, while the two bounds are copied over when the
 * export button is pressed, just before the form's export runs inside the toolkit's action
 * wrapper. Leaving by Esc or a close request is turned into a click on Quit, so there is one path
 * out without exporting. registerExportProcedures supplies the openers that build each dialog and
 * wait for it to end.
 */
#include "reports/widgets/export_windows.h"

#include "platform/dates.h"
#include "shell/widgets/date_dialog_windows.h"
#include "ui/toolkit.h"

#include <QGroupBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zentu::reports {

// Keeps a reference to the form, which must outlive the dialog. The bounds start blank whatever
// the form holds, and Quit leaves the form's `from` and `to` as they were, though an option
// already clicked stays chosen.
Invt2XlDialog::Invt2XlDialog(Invt2Xl& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_form(form), m_toolkit(toolkit), m_fields(new QButtonGroup(this)),
      m_from(new QLineEdit(this)), m_to(new QLineEdit(this)),
      m_export(new QPushButton("Export", this)), m_quit(new QPushButton("Quit", this)) {
    setObjectName("Invt2Xl");
    setWindowTitle(Invt2Xl::kCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* choice = new QGroupBox("Select Field", this);
    auto* choiceLayout = new QVBoxLayout(choice);
    const auto& captions = Invt2Xl::fieldCaptions();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(QString::fromStdString(captions[i]), choice);
        option->setObjectName(QString("field%1").arg(i));
        // The button's id is its caption's index and is cast straight to KeyField, so the captions
        // must stand in the order of the enum's values: the third caption has id 2 and selects the
        // field whose value is 2.
        m_fields->addButton(option, static_cast<int>(i));
        choiceLayout->addWidget(option);
    }
    // button() gives null for an id that was not added, so the form's field must lie within the
    // captions.
    m_fields->button(static_cast<int>(m_form.field))->setChecked(true);
    connect(m_fields, &QButtonGroup::idClicked, this,
            [this](int id) { m_form.field = static_cast<Invt2Xl::KeyField>(id); });
    layout->addWidget(choice);

    layout->addWidget(new QLabel("Use records only if selected field is:", this));
    auto* bounds = new QHBoxLayout;
    m_from->setObjectName("from");
    m_to->setObjectName("to");
    bounds->addWidget(new QLabel("Greater than or equal to", this));
    bounds->addWidget(m_from);
    bounds->addWidget(new QLabel("and Less than or equal to", this));
    bounds->addWidget(m_to);
    layout->addLayout(bounds);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_export, m_quit}) {
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a text
        // field would then press one of them, possibly starting the export.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    m_export->setObjectName("export");
    m_quit->setObjectName("quit");
    layout->addLayout(buttons);

    // The bounds must reach the form before exportItems() reads them. The dialog then closes with
    // accept(), the same result Quit gives, so exec()'s value does not tell whether an export was
    // run.
    connect(m_export, &QPushButton::clicked, this, [this] {
        m_form.from = m_from->text().toStdString();
        m_form.to = m_to->text().toStdString();
        m_toolkit.actions.run([this] { m_form.exportItems(); });
        accept();
    });
    connect(m_quit, &QPushButton::clicked, this, [this] { accept(); });
}

// QDialog calls reject() for a close request. The click ends in accept(), not in reject() again,
// so this does not recurse.
void Invt2XlDialog::reject() { m_quit->click(); }

void Invt2XlDialog::escape() { m_quit->click(); }

namespace {

// Builds a titled box of radio buttons and adds it to `layout`. Ids run from 0 in caption order
// and object names are the prefix plus the id, such as sort0 and sort1. `checked` must be one of
// those ids, since button() returns null for others. The group belongs to `parent` and is returned
// so that the caller can connect it.
QButtonGroup* optionGroup(const QString& title, const std::vector<std::string>& captions,
                          const QString& namePrefix, int checked, QWidget* parent,
                          QVBoxLayout* layout) {
    auto* box = new QGroupBox(title, parent);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(parent);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(QString::fromStdString(captions[i]), box);
        option->setObjectName(namePrefix + QString::number(i));
        group->addButton(option, static_cast<int>(i));
        boxLayout->addWidget(option);
    }
    group->button(checked)->setChecked(true);
    layout->addWidget(box);
    return group;
}

} // namespace

AcctLsDialog::AcctLsDialog(AcctLs& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint),
      m_form(form), m_toolkit(toolkit), m_from(new QLineEdit(this)), m_to(new QLineEdit(this)),
      m_date(new QLineEdit(this)), m_export(new QPushButton("Export and Exit", this)),
      m_quit(new QPushButton("Quit", this)) {
    setObjectName("AcctLs");
    setWindowTitle(AcctLs::kCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* options = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    options->addLayout(left);
    options->addLayout(right);
    layout->addLayout(options);
    // As in the inventory dialog, ids and enum values must agree, here for both Sort and KeyField.
    // The initial choice is ticked before the handlers are connected and is not reported back to
    // the form.
    m_sorts = optionGroup("Sort Based on", AcctLs::sortCaptions(), "sort",
                          static_cast<int>(m_form.sort), this, left);
    m_fields = optionGroup("Select Field", AcctLs::fieldCaptions(), "field",
                           static_cast<int>(m_form.field), this, right);
    connect(m_sorts, &QButtonGroup::idClicked, this,
            [this](int id) { m_form.sort = static_cast<AcctLs::Sort>(id); });
    connect(m_fields, &QButtonGroup::idClicked, this,
            [this](int id) { m_form.field = static_cast<AcctLs::KeyField>(id); });

    layout->addWidget(new QLabel("Use records only if selected field is:", this));
    auto* bounds = new QHBoxLayout;
    m_from->setObjectName("from");
    m_to->setObjectName("to");
    bounds->addWidget(new QLabel("Greater than or equal to", this));
    bounds->addWidget(m_from);
    bounds->addWidget(new QLabel("and Less than or equal to", this));
    bounds->addWidget(m_to);
    layout->addLayout(bounds);

    auto* since = new QHBoxLayout;
    m_date->setObjectName("lastsale");
    m_date->setText(QString::fromStdString(platform::formatDate(m_form.lastSale())));
    m_date->installEventFilter(this);
    // Fires on Enter or when the field loses the focus. The text is parsed into the form and
    // written back from it, so the field shows the date as the form holds it, in the program's
    // format. setText() does not raise editingFinished, so this does not repeat.
    connect(m_date, &QLineEdit::editingFinished, this, [this] {
        m_form.setLastSale(platform::parseDate(m_date->text().toStdString()));
        m_date->setText(QString::fromStdString(platform::formatDate(m_form.lastSale())));
    });
    since->addWidget(new QLabel("Only Customers with sales after ", this));
    since->addWidget(m_date);
    layout->addLayout(since);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_export, m_quit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    m_export->setObjectName("export");
    m_quit->setObjectName("quit");
    layout->addLayout(buttons);

    connect(m_export, &QPushButton::clicked, this, [this] {
        m_form.from = m_from->text().toStdString();
        m_form.to = m_to->text().toStdString();
        // Parsed again here because a button can be pressed without the date field having finished
        // its edit; the export would otherwise run with the earlier date.
        m_form.setLastSale(platform::parseDate(m_date->text().toStdString()));
        m_toolkit.actions.run([this] { m_form.exportAndExit(); });
        accept();
    });
    connect(m_quit, &QPushButton::clicked, this, [this] { accept(); });
}

// The form's calendar() works on the form, not on the field, so the text is rewritten from
// lastSale() afterwards. That holds with or without a picked date, and replaces whatever was
// typed.
void AcctLsDialog::openCalendar() {
    m_toolkit.actions.run([this] { m_form.calendar(); });
    m_date->setText(QString::fromStdString(platform::formatDate(m_form.lastSale())));
}

// A right click or a plain D opens the calendar, and returning true keeps the field's own menu
// from showing and the letter from being typed. D with Shift, Ctrl or Alt goes on to the field, as
// do other keys.
bool AcctLsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_date) {
        if (event->type() == QEvent::ContextMenu) {
            openCalendar();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const auto modifiers = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                       Qt::AltModifier);
            if (key->key() == Qt::Key_D && modifiers == Qt::NoModifier) {
                openCalendar();
                return true;
            }
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// This dialog has a close box, and closing by it arrives here too. Sort, field and last sale date
// already set in the form are not undone.
void AcctLsDialog::reject() { m_quit->click(); }

void AcctLsDialog::escape() { m_quit->click(); }

// The openers keep `g` and `toolkit` by reference and `parent` as a pointer, so those must stay
// alive while the procedures can be called.
void registerExportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              ui::Toolkit& toolkit, QWidget* parent) {
    ExportOpeners openers;
    openers.getDates = [&g, &toolkit, parent] { shell::GetDatesDialog::run(g, toolkit, parent); };
    openers.calendar = [&g, &toolkit, parent] { shell::CalendarDialog::run(g, toolkit, parent); };
    // The dialog lives on the stack and exec() blocks until it is closed, so the reference to
    // `form` is needed no longer than this call, and the caller finds the user's choices in the
    // form when it returns.
    openers.acctLs = [&toolkit, parent](AcctLs& form) {
        AcctLsDialog dialog(form, toolkit, parent);
        dialog.exec();
    };
    openers.invt2Xl = [&toolkit, parent](Invt2Xl& form) {
        Invt2XlDialog dialog(form, toolkit, parent);
        dialog.exec();
    };
    addExportProcedures(procedures, g, openers);
}

} // namespace zentu::reports
