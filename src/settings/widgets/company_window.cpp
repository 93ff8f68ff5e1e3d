/*
 * Lays out the company settings as a header above a set of scrolling tab pages, and passes each
 * edit to the CompanyForm controller. The constructor places the controls first, then the legends,
 * then the extra buttons; all draw on the same row counters, so the order of these steps decides
 * where things stand. makeControl() chooses a widget by the field's kind and connects its handler,
 * and m_controls keeps it by field name. refresh() then fills the widgets from the controller, at
 * the start and at each change of tab.
 */
#include "settings/widgets/company_window.h"

#include "data/company.h"
#include "engine/text.h"
#include "shell/login.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace zentu::settings {

namespace {

// Field names are compared without regard to case, so the spelling in the control list need not
// match the constants.
bool isField(const std::string& field, std::string_view name) {
    return engine::upper(field) == engine::upper(name);
}

// The pages that stand as a table of numbered rows under two column headings (the page's
// first two legends): a field's number gives its row, its family ("#" for the number) its
// column.
struct PageTable {
    int page;
    std::array<std::string_view, 2> columns;
};
constexpr PageTable kPageTables[] = {
    {6, {"whyhold#", "hold#start"}},
    {7, {"chrg#name", "misc_chrg#"}},
    {10, {"aginghdr#", "agingdays#"}},
};

// The page whose rows of caption and box stand under two column headings (its two legends):
// the captions' heading and the boxes' heading.
constexpr int kHeadedRowsPage = 11;

const PageTable* tableOf(int page) {
    for (const PageTable& table : kPageTables) {
        if (table.page == page) {
            return &table;
        }
    }
    return nullptr;
}

struct TableCell {
    int column = 0;
    int number = 0; // 1 on
};

// Takes the first digit from 1 to 9 as the row and puts "#" in its place to find the column. On
// page 6 "hold3start" becomes "HOLD#START", the second pattern, and gives column 1, number 3. Only
// one digit is replaced: "whyhold10" would become "WHYHOLD#0" and match nothing. A field without a
// cell is laid out as an ordinary row.
std::optional<TableCell> tableCell(const PageTable& table, const std::string& field) {
    const auto digit =
        std::find_if(field.begin(), field.end(), [](char c) { return c >= '1' && c <= '9'; });
    if (digit == field.end()) {
        return std::nullopt;
    }
    std::string family = engine::upper(field);
    family[static_cast<std::size_t>(digit - field.begin())] = '#';
    for (int column = 0; column < 2; ++column) {
        if (family == engine::upper(table.columns[static_cast<std::size_t>(column)])) {
            return TableCell{column, *digit - '0'};
        }
    }
    return std::nullopt;
}

// The level-2 password dialog, as the company form's "Set" asks it.
bool askPswd2(shell::Globals& globals, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(shell::GetPswd2::kTitle);
    auto* layout = new QVBoxLayout(&dialog);
    auto* typed = new QLineEdit(&dialog);
    typed->setEchoMode(QLineEdit::Password);
    layout->addWidget(typed);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    shell::GetPswd2 check(globals);
    // The check is opened before the dialog shows and then gets one answer: closed() if the dialog
    // was cancelled, continueWith() with the typed text if not. The result of that call goes back
    // to the controller.
    check.open();
    if (dialog.exec() != QDialog::Accepted) {
        return check.closed();
    }
    return check.continueWith(typed->text().toStdString());
}

} // namespace

CompanyWindow::CompanyWindow(shell::Globals& globals, ui::Toolkit& toolkit, ShowReport showReport,
                             QWidget* parent)
    : SettingsForm(toolkit, parent), m_globals(globals),
      m_controller(std::make_unique<CompanyForm>(globals, shell::installationKey(globals),
                                                 [this] { return askPswd2(m_globals, this); })),
      m_showReport(std::move(showReport)), m_pages(new QTabWidget(this)) {
    setObjectName("Company");
    setWindowTitle(kCompanyTitle);
    // Within the main window of 800 by 600; each page scrolls.
    resize(780, 560);

    auto* outer = new QVBoxLayout(this);
    auto* header = new QWidget(this);
    auto* headerGrid = new QGridLayout(header);
    std::vector<QWidget*> pageWidgets;
    std::vector<QGridLayout*> grids;
    for (const char* caption : kCompanyPages) {
        auto* scroll = new QScrollArea(m_pages);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget(scroll);
        scroll->setWidget(page);
        grids.push_back(new QGridLayout(page));
        pageWidgets.push_back(page);
        m_pages->addTab(scroll, caption);
    }
    // The next free row of each page, with the header at index 0 and page n at index n. The widget
    // and grid lists have no header entry, so page n is at n - 1 there: page 9 uses rows[9] with
    // grids[8].
    std::vector<int> rows(14, 0);
    // Where each table page's table begins: its heading row, then one row per number.
    std::map<int, int> tableTop;
    tableTop[kHeadedRowsPage] = 0;
    // Row 0 is kept for the two headings, so the page's first control goes to row 1.
    rows[kHeadedRowsPage] = 1;
    for (const CompanyControl& c : companyControls()) {
        QWidget* page = c.page == 0 ? header : pageWidgets[static_cast<std::size_t>(c.page - 1)];
        QGridLayout* grid = c.page == 0 ? headerGrid : grids[static_cast<std::size_t>(c.page - 1)];
        const PageTable* table = tableOf(c.page);
        if (const auto cell = table ? tableCell(*table, c.field) : std::nullopt) {
            // The first table field met fixes the heading row, and number 1 goes just below it. If
            // three rows are already used, the top is 3 and number 4 lands in row 7, making 8 the
            // next free row. The second column's number 1 then goes to row 4, and std::max keeps
            // the 8. Each table column takes two grid columns, caption and box.
            if (!tableTop.contains(c.page)) {
                tableTop[c.page] = rows[static_cast<std::size_t>(c.page)];
            }
            const int row = tableTop[c.page] + cell->number;
            rows[static_cast<std::size_t>(c.page)] =
                std::max(rows[static_cast<std::size_t>(c.page)], row + 1);
            m_controls[c.field] = makeControl(c, page, grid, row, cell->column * 2);
            continue;
        }
        // A header field takes three grid columns, for caption, box and note. Index 4 therefore
        // stands in row 1, from grid column 3.
        const int index = rows[static_cast<std::size_t>(c.page)]++;
        // The header's fields stand in three columns.
        m_controls[c.field] = c.page == 0 ? makeControl(c, page, grid, index / 3, (index % 3) * 3)
                                          : makeControl(c, page, grid, index, 0);
    }
    std::map<int, int> headings;
    for (const auto& [page, legend] : companyLegends()) {
        auto* label = new QLabel(legend, pageWidgets[static_cast<std::size_t>(page - 1)]);
        QGridLayout* grid = grids[static_cast<std::size_t>(page - 1)];
        // On a table page the first two legends become column headings in the row kept for them.
        // Later ones, and those of other pages, go below the controls already placed.
        if (tableTop.contains(page) && headings[page] < 2) {
            // Over the boxes of its column.
            const int column = headings[page]++;
            if (page == kHeadedRowsPage) {
                grid->addWidget(label, tableTop[page], column);
            } else {
                grid->addWidget(label, tableTop[page], column == 0 ? 1 : 2, 1, 2);
            }
            continue;
        }
        grid->addWidget(label, rows[page]++, 0, 1, 3);
        // Hidden under the same condition as the naltoacct check box in makeControl().
        if (page == 5) {
            label->setVisible(m_controller->showsSystemSettings());
        }
    }
    QPushButton* preview = actionButton(kCompanyButtons[3], [this] { m_controller->preview(); });
    preview->setParent(pageWidgets[8]);
    grids[8]->addWidget(preview, rows[9]++, 0, 1, 3);
    for (auto [caption, field] : {std::pair{kCompanyButtons[4], "ivcmsg"},
                                  std::pair{kCompanyButtons[5], "saleivcmsg"}}) {
        auto* edit = new QPushButton(shownCaption(caption), pageWidgets[11]);
        // Push buttons in a QDialog are auto-default, so Enter in a box could otherwise press this
        // one.
        edit->setAutoDefault(false);
        connect(edit, &QPushButton::clicked, this,
                [this, field = std::string(field), caption = QString(caption)] {
                    editMemo(field, caption);
                });
        grids[11]->addWidget(edit, rows[12]++, 0, 1, 3);
    }
    // Connected only now, because adding the first tab already emits currentChanged and would run
    // refresh() before the controls exist.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { refresh(); });

    outer->addWidget(header);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(actionButton(kCompanyButtons[0], [this] {
        if (m_showReport) {
            m_showReport(m_controller->infoDocument());
        }
    }));
    buttons->addWidget(actionButton(kCompanyButtons[1], [this] { accept(); }));
    outer->addLayout(buttons);
    outer->addWidget(m_pages);
    m_pages->setCurrentIndex(0);
    refresh();
}

// Returns the widget that refresh() is to fill, or null for a memo edited in its own window. The
// null is stored in m_controls as well, so users of the map must test for it.
QWidget* CompanyWindow::makeControl(const CompanyControl& c, QWidget* page, QGridLayout* grid,
                                    int row, int column) {
    const std::string field = c.field;
    const QString caption = QString::fromUtf8(c.caption);
    if (c.kind == CompanyControl::Kind::Logical) {
        auto* box = new QCheckBox(shownCaption(caption), page);
        // clicked comes only from the user. The setChecked() in refresh() does not emit it, so
        // showing a value never writes it back.
        connect(box, &QCheckBox::clicked, this, [this, field](bool checked) {
            act([&] { m_controller->boxClicked(field, checked); });
        });
        grid->addWidget(box, row, column, 1, 3);
        if (isField(field, data::CoCtrl::naltoacct)) {
            box->setVisible(m_controller->showsSystemSettings());
        }
        return box;
    }
    if (c.kind == CompanyControl::Kind::Memo && !isField(field, "Msg4Op")) {
        return nullptr; // the invoice messages open their own window from a button
    }
    auto* label = new QLabel(caption, page);
    grid->addWidget(label, row, column);
    // These two captions change with the settings, so their labels are kept for refresh() to set
    // again.
    if (isField(field, data::CoCtrl::emailaddr)) {
        m_internetLabel = label;
    } else if (isField(field, "LC_Chrg2")) {
        m_chrg2Label = label;
    }
    if (c.kind == CompanyControl::Kind::Memo) {
        auto* memo = new QPlainTextEdit(page);
        memo->setObjectName(QString::fromUtf8(c.field));
        grid->addWidget(memo, row, column + 1, 1, 2);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, field] {
            // setPlainText() in refresh() emits textChanged too; the focus test lets only the
            // user's typing through. Each change is passed on at once, not when the memo is left.
            if (memo->hasFocus()) {
                act([&] { m_controller->fieldLeft(field, memo->toPlainText().toStdString()); });
            }
        });
        return memo;
    }
    QLineEdit* edit = lineBox(field, 32767);
    edit->setParent(page);
    const bool secret = isField(field, data::CoCtrl::pswd1) || isField(field, data::CoCtrl::pswd2) ||
                        isField(field, data::CoCtrl::smtppswd);
    if (secret) {
        edit->setEchoMode(QLineEdit::Password);
    }
    if (isField(field, data::CoCtrl::state) || isField(field, "AcctCat")) {
        upperCaseTyping(edit);
    }
    // fieldLeft() runs for each line box, but only the two venue options act on a refusal. The
    // focus is still moving when this handler runs, so it is set back from the event loop; with
    // `edit` as the context, the call is dropped if the box is gone by then.
    onLeft(edit, [this, field, edit](const std::string& typed) {
        // A venue option keeps the focus until it is one the form takes.
        if (!m_controller->fieldLeft(field, typed) && (isField(field, data::CoCtrl::newshipop1) ||
                                                       isField(field, data::CoCtrl::newshipop2))) {
            QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
        }
    });
    grid->addWidget(edit, row, column + 1);
    // The note is read without a null test, so a control without one must carry an empty string.
    if (*c.note) {
        grid->addWidget(new QLabel(QString::fromUtf8(c.note), page), row, column + 2);
    }
    if (isField(field, data::CoCtrl::pswd2)) {
        // The box is emptied and unlocked only if setPswd2() agrees; otherwise it stays as it was.
        QPushButton* set = actionButton(kCompanyButtons[2], [this, edit] {
            if (m_controller->setPswd2()) {
                edit->clear();
                edit->setReadOnly(false);
                edit->setFocus();
            }
        });
        set->setParent(page);
        grid->addWidget(set, row, column + 2);
    }
    return edit;
}

void CompanyWindow::editMemo(const std::string& field, const QString& caption) {
    QDialog window(this);
    window.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&window);
    auto* memo = new QPlainTextEdit(&window);
    memo->setPlainText(QString::fromStdString(m_controller->text(field)));
    layout->addWidget(memo);
    window.resize(520, 360);
    window.exec();
    // There is no cancel button: a changed text is kept however the window is closed. Filling the
    // memo leaves the document unmodified, so only the user's edits count.
    if (memo->document()->isModified()) {
        act([&] { m_controller->fieldLeft(field, memo->toPlainText().toStdString()); });
    }
}

void CompanyWindow::run(shell::Globals& globals, ui::Toolkit& toolkit, ShowReport showReport,
                        QWidget* parent) {
    CompanyWindow window(globals, toolkit, std::move(showReport), parent);
    window.exec();
}

// Null means either an unknown field or a memo that has no widget on the page.
QWidget* CompanyWindow::control(const std::string& field) const {
    const auto found = m_controls.find(field);
    return found == m_controls.end() ? nullptr : found->second;
}

// "Done" and the close box alike commit and warn.
void CompanyWindow::done(int result) {
    // accept() and reject() both end in done(), so this one override catches them. The controller
    // closes first, while the window is still up.
    act([this] { m_controller->close(); });
    SettingsForm::done(result);
}

void CompanyWindow::refresh() {
    CompanyForm& form = *m_controller;
    for (const auto& [field, widget] : m_controls) {
        if (!widget) {
            continue;
        }
        const QString text = QString::fromStdString(form.text(field));
        // The level-2 password box stays enabled even when the controller has it locked; the
        // read-only state set below is what stops typing there.
        widget->setEnabled(form.isEnabled(field) || isField(field, data::CoCtrl::pswd2));
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // The controller gives a logical field as text, "1" for checked.
            box->setChecked(text == "1");
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // Text being typed is left alone: a box keeps its content only while it has the focus
            // and has been changed. One that merely has the focus still takes the new value.
            if (!edit->hasFocus() || !edit->isModified()) {
                edit->setText(text);
            }
            edit->setReadOnly(!form.isEnabled(field));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            // A memo with the focus is not refilled, since that would put the cursor back to the
            // start while the user types.
            if (!memo->hasFocus()) {
                memo->setPlainText(text);
            }
        }
    }
    if (m_internetLabel) {
        m_internetLabel->setText(QString::fromStdString(form.internetLabel()));
    }
    if (m_chrg2Label) {
        m_chrg2Label->setText(QString::fromStdString(form.chrg2LedgerLabel()));
    }
}

} // namespace zentu::settings
