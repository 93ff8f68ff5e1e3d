/*
 * Builds the internal sales form and ties each edit box to one field of the record held by its
 * form controller. Boxes are registered by field name in addBox(), which also connects the handler
 * that passes an entry to the controller when the box is left. After each entry showRecord()
 * reloads the boxes and account names from the controller, so the record and not the widgets
 * decides what is shown. DONE merely closes the dialog, as entries have been handed over by then.
 */
#include "availability/widgets/int_sales_window.h"

#include "data/availability.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zentu::availability {

namespace d = zentu::data;

IntSalesWindow::IntSalesWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_toolkit(toolkit), m_form(g) {
    setObjectName("IntSales");
    setWindowTitle(kIntSalesCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* defaults = new QGridLayout;
    defaults->addWidget(new QLabel("Code for Default Category", this), 0, 0);
    defaults->addWidget(addBox(std::string(d::IntSales::reg1cd), Kind::Text, 10), 0, 1);
    defaults->addWidget(new QLabel("% to Charge", this), 0, 2);
    defaults->addWidget(addBox(std::string(d::IntSales::reg1prcnt), Kind::Amount, 6), 0, 3);
    layout->addLayout(defaults);

    auto* rules = new QGridLayout;
    const char* headings[] = {"#", "Code", "Description begins with", "Price", "% to Charge"};
    for (int column = 0; column < 5; ++column)
        rules->addWidget(new QLabel(headings[column], this), 0, column);
    // Row 0 holds the headings, so rule n sits in grid row n.
    for (int n = 1; n <= d::IntSales::kRules; ++n) {
        rules->addWidget(new QLabel(QString::number(n), this), n, 0);
        rules->addWidget(addBox(d::IntSales::spccd(n), Kind::Text, 10), n, 1);
        rules->addWidget(addBox(d::IntSales::spctval(n), Kind::Text, 15), n, 2);
        rules->addWidget(addBox(d::IntSales::spcprice(n), Kind::Amount, 10), n, 3);
        rules->addWidget(addBox(d::IntSales::spcpcnt(n), Kind::Amount, 6), n, 4);
    }
    layout->addLayout(rules);

    auto* accounts = new QGridLayout;
    accounts->addWidget(new QLabel("Customers to Report", this), 0, 0, 1, 2);
    for (int n = 1; n <= d::IntSales::kAccounts; ++n) {
        accounts->addWidget(addBox(d::IntSales::acctnum(n), Kind::Account, 6), n, 0);
        auto* name = new QLineEdit(this);
        name->setObjectName(QString("acct%1name").arg(n));
        name->setReadOnly(true);
        // The names are display only, and without focus the Tab key goes from one account box
        // straight to the next.
        name->setFocusPolicy(Qt::NoFocus);
        name->setMinimumWidth(name->fontMetrics().horizontalAdvance('M') * 30);
        accounts->addWidget(name, n, 1);
        m_names[n] = name;
    }
    layout->addLayout(accounts);

    m_done = new QPushButton("DONE", this);
    m_done->setObjectName("done");
    // Otherwise Qt could treat DONE as the dialog's default button, and Enter in a box would close
    // the form.
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(m_done, 0, Qt::AlignRight);
    // Comes last because it fills the boxes and names registered above.
    showRecord();
}

QLineEdit* IntSalesWindow::addBox(const std::string& field, Kind kind, int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromStdString(field));
    // An amount box takes 12 characters whatever `maxLength` says; for that kind `maxLength` only
    // sets the width.
    edit->setMaxLength(kind == Kind::Amount ? 12 : maxLength);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance('M') * (maxLength + 1));
    if (kind == Kind::Amount)
        edit->setAlignment(Qt::AlignRight);
    edit->installEventFilter(this);
    m_boxes[field] = edit;
    if (kind == Kind::Amount)
        m_amounts.insert(field);
    // `field` and `kind` are captured by value because the handler outlives this call and the
    // caller's string.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, field, kind] {
        const std::string typed = edit->text().toStdString();
        m_toolkit.actions.run([&] {
            switch (kind) {
            case Kind::Text: m_form.setText(field, typed); break;
            // The account number is the fifth character of the field name: \"acct3num\" gives 3.
            // This works for single-digit accounts only.
            case Kind::Amount: m_form.setAmount(field, typed); break;
            case Kind::Account: m_form.setAccount(std::stoi(field.substr(4, 1)), typed); break;
            }
        });
        // Reloads every box, so a value the controller changed or did not take replaces what was
        // typed, and a new account number brings its name.
        showRecord();
    });
    return edit;
}

void IntSalesWindow::showRecord() {
    for (const auto& [field, edit] : m_boxes) {
        const std::string shown =
            m_amounts.count(field) ? m_form.amount(field) : m_form.text(field);
        // Setting the text would move the cursor and drop the selection, so boxes that already
        // show the right value are left alone.
        if (edit->text().toStdString() != shown)
            edit->setText(QString::fromStdString(shown));
    }
    for (const auto& [n, name] : m_names)
        name->setText(QString::fromStdString(m_form.accountName(n)));
}

bool IntSalesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Selecting is put off until the current event is done, because the mouse press that gave
        // the focus would clear the selection again. With `edit` as context, the call is dropped
        // if the box is destroyed first.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    }
    return ui::FormDialog::eventFilter(watched, event);
}

std::function<void()> IntSalesWindow::opener(shell::Globals& g, ui::Toolkit& toolkit,
                                             QWidget* parent) {
    // The globals and the toolkit are captured by reference and must outlive the returned
    // function. Each call builds a new window, which is destroyed once exec() returns.
    return [&g, &toolkit, parent] {
        IntSalesWindow window(g, toolkit, parent);
        window.exec();
    };
}

} // namespace zentu::availability
