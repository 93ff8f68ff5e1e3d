/*
 * Builds the customer window, its credit pop-up, the two search dialogs and the result list, and
 * connects them to their controllers. The widgets hold no rules: a click, a focus change or a key
 * is passed to a controller, run through the toolkit's actions or the form's action, and the boxes
 * are then filled again from the customer table. That table's current record is shared by all of
 * them, so moving a row in the result list moves the record the customer window shows. The openers
 * and runners at the end tie the windows to the registry and the procedures.
 */
#include "entry/widgets/customer_windows.h"

#include "data/customers.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "entry/customer_search.h"
#include "entry/customer_window.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "ui/main_window.h"
#include "ui/table_model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

namespace zentu::entry {

namespace {

namespace Cust = data::AcctInfo;

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Only Shift, Ctrl and Alt count. Qt marks keypad keys with a modifier of their own, which is left
// out here so that the keypad's Enter still passes.
bool plain(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

QColor colourOf(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// At eof the box is blank. Trailing blanks of the field are dropped, leading ones are kept.
QString shownText(const engine::OpenTable& table, std::string_view field) {
    if (table.eof()) {
        return {};
    }
    return QString::fromStdString(std::string(engine::trimRight(table.text(field))));
}

// Two decimals, so 12.5 shows as "12.50". At eof the box is blank rather than "0.00", which would
// look like a real amount.
QString shownNumber(const engine::OpenTable& table, std::string_view field) {
    if (table.eof()) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", table.number(field));
    return text;
}

// The read-only boxes of AcctFrm and the fields they show.
struct ShownBox {
    // The name is both the widget's object name and its key in m_controls, and case matters: the
    // layout and the refresh look the box up by exactly this spelling.
    const char* name;
    std::string_view field;
    int width;
};
const ShownBox kShownBoxes[] = {
    {"Company", Cust::company, 260}, {"firstname", Cust::firstname, 110},
    {"middlei", Cust::middlei, 24},  {"lastname", Cust::lastname, 120},
    {"dear", Cust::dear, 120},       {"JobTitle", Cust::jobtitle, 200},
    {"addr1", Cust::addr1, 260},     {"addr2", Cust::addr2, 260},
    {"city", Cust::city, 150},       {"state", Cust::state, 30},
    {"zip", Cust::zip, 80},          {"AcctNum", Cust::acctnum, 70},
    {"phone", Cust::phone, 110},     {"ext", Cust::ext, 50},
    {"fax", Cust::fax, 110},         {"Phone2", Cust::phone2, 110},
    {"Ext2", Cust::ext2, 50},        {"emailaddr", Cust::emailaddr, 260},
    {"AcctCat", Cust::acctcat, 100}, {"Taxable", Cust::taxblswtch, 24},
};

// The edited boxes: name, field, maximum length (0: a memo).
struct EditedBox {
    const char* name;
    std::string_view field;
    // Selects the entry limit when the box is built, and tells the controller which box is entered
    // or left.
    EditBox box;
};
const EditedBox kEditedBoxes[] = {
    {"Locked", Cust::lockedacct, EditBox::Locked}, {"SalesRep", Cust::salesman, EditBox::SalesRep},
    {"MapPage", Cust::mappage, EditBox::MapPage},  {"crossst", Cust::crossst, EditBox::CrossSt},
    {"intmemo", Cust::intmemo, EditBox::IntMemo},  {"extmemo", Cust::extmemo, EditBox::ExtMemo},
};

QPushButton* button(const char* text, const char* name, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(name);
    // In a QDialog a push button is an auto-default one unless told otherwise, and Enter could
    // then press it. Enter is handled by the event filters of the dialogs instead.
    made->setAutoDefault(false);
    return made;
}

// Whatever is not a QLineEdit is taken to be a QPlainTextEdit without a check, so an edited box of
// a third kind needs its own branch here and in setTextOf.
QString textOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        return line->text();
    }
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

void setTextOf(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        // A memo is written only when its text differs, because setPlainText puts the cursor back
        // to the start and drops the undo history.
        line->setText(text);
    } else if (static_cast<QPlainTextEdit*>(box)->toPlainText() != text) {
        static_cast<QPlainTextEdit*>(box)->setPlainText(text);
    }
}

} // namespace

// ---- AcctFrm ----

AcctFrmWindow::AcctFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                             const CustomerWindowServices& services)
    : FormWindow(toolkit, area, std::string(kAcctFrm)), m_g(g),
      m_controller(std::make_unique<CustomerWindowController>(g, services)),
      m_find(button("Find Customer", "FindBtn", this)),
      m_aging(button("Show Aging", "AgingCmd", this)),
      m_import(button("Get from Goldmine", "GMGet", this)) {
    subWindow()->setWindowTitle(QString::fromStdString(std::string(kAcctFrmCaption)));
    // No close box, no resizing; minimising stays.
    subWindow()->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowMinimizeButtonHint);

    // All the boxes must exist before the grid is laid out below: m_controls[...] with a name not
    // yet entered would add a null widget instead of failing.
    for (const ShownBox& shown : kShownBoxes) {
        shownBox(shown.name, shown.width);
    }
    // The discount box is made apart from the table because it shows a number, formatted by
    // shownNumber, while the table's fields are shown as text.
    shownBox("Text1", 60);
    m_controls["AcctNum"]->setEnabled(false);
    for (const EditedBox& edited : kEditedBoxes) {
        QWidget* box = nullptr;
        if (edited.box == EditBox::IntMemo || edited.box == EditBox::ExtMemo) {
            auto* memo = new QPlainTextEdit(this);
            memo->setTabChangesFocus(true); // Tab leaves the memo
            memo->setFixedHeight(60);
            box = memo;
        } else {
            auto* line = new QLineEdit(this);
            // Three characters for the sales person, 25 for the cross street, one for the lock.
            // The map code gets no limit here.
            if (edited.box == EditBox::SalesRep) {
                line->setMaxLength(3);
            } else if (edited.box == EditBox::CrossSt) {
                line->setMaxLength(25);
            } else if (edited.box == EditBox::Locked) {
                line->setMaxLength(1);
            }
            box = line;
        }
        box->setObjectName(edited.name);
        // The filter is how the controller learns that a box was entered or left; see eventFilter.
        box->installEventFilter(this);
        m_controls[edited.name] = box;
        // Lets the filter go from the widget back to its EditBox, which is kept as an int and cast
        // back there.
        m_edited[box] = static_cast<int>(edited.box);
    }

    auto* grid = new QGridLayout(this);
    auto label = [this](const char* text) { return new QLabel(text, this); };
    grid->addWidget(m_controls["Company"], 0, 0, 1, 4);
    grid->addWidget(m_controls["AcctNum"], 0, 4);
    grid->addWidget(label("Name"), 1, 0);
    grid->addWidget(m_controls["firstname"], 1, 1);
    grid->addWidget(m_controls["middlei"], 1, 2);
    grid->addWidget(m_controls["lastname"], 1, 3);
    grid->addWidget(label("Dear"), 2, 0);
    grid->addWidget(m_controls["dear"], 2, 1);
    grid->addWidget(label("Job Title"), 2, 2);
    grid->addWidget(m_controls["JobTitle"], 2, 3, 1, 2);
    grid->addWidget(m_controls["addr1"], 3, 0, 1, 4);
    grid->addWidget(m_controls["addr2"], 4, 0, 1, 4);
    grid->addWidget(m_controls["city"], 5, 0, 1, 2);
    grid->addWidget(m_controls["state"], 5, 2);
    grid->addWidget(m_controls["zip"], 5, 3);
    grid->addWidget(label("Phone"), 6, 0);
    grid->addWidget(m_controls["phone"], 6, 1);
    grid->addWidget(label("Ext"), 6, 2);
    grid->addWidget(m_controls["ext"], 6, 3);
    grid->addWidget(label("fax"), 7, 0);
    grid->addWidget(m_controls["fax"], 7, 1);
    grid->addWidget(label("Phone2"), 8, 0);
    grid->addWidget(m_controls["Phone2"], 8, 1);
    grid->addWidget(label("Ext"), 8, 2);
    grid->addWidget(m_controls["Ext2"], 8, 3);
    grid->addWidget(label("email address"), 9, 0);
    grid->addWidget(m_controls["emailaddr"], 9, 1, 1, 4);
    grid->addWidget(m_controls["AcctCat"], 10, 0);
    grid->addWidget(label("Discount"), 10, 1);
    grid->addWidget(m_controls["Text1"], 10, 2);
    grid->addWidget(label("Taxable"), 10, 3);
    grid->addWidget(m_controls["Taxable"], 10, 4);
    grid->addWidget(label("Locked"), 11, 0);
    grid->addWidget(m_controls["Locked"], 11, 1);
    grid->addWidget(label("Sales Person"), 11, 2);
    grid->addWidget(m_controls["SalesRep"], 11, 3);
    grid->addWidget(label("Map Code"), 12, 0);
    grid->addWidget(m_controls["MapPage"], 12, 1);
    grid->addWidget(label("Cross St."), 12, 2);
    grid->addWidget(m_controls["crossst"], 12, 3, 1, 2);
    grid->addWidget(label("Memo for Internal Use Only"), 13, 0, 1, 5);
    grid->addWidget(m_controls["intmemo"], 14, 0, 1, 5);
    auto* extLabel = new QLabel(QString::fromStdString(m_controller->extMemoCaption()), this);
    extLabel->setObjectName("ExtMemoLbl");
    grid->addWidget(extLabel, 15, 0, 1, 5);
    grid->addWidget(m_controls["extmemo"], 16, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(m_aging);
    buttons->addWidget(m_import);
    grid->addLayout(buttons, 17, 0, 1, 5);

    // Asked once, when the window is built; a later change of the answer does not show until the
    // window is built again.
    const bool importOffered = m_controller->contactImportOffered();
    m_import->setVisible(importOffered);
    m_import->setEnabled(importOffered);

    connect(m_find, &QPushButton::clicked, this,
            [this] { action([this] { m_controller->findCustomer(); }); });
    connect(m_aging, &QPushButton::clicked, this,
            [this] { action([this] { m_controller->showAging(); }); });
    connect(m_import, &QPushButton::clicked, this,
            [this] { action([this] { m_controller->importFromContactManager(); }); });
    // Must come after the layout is filled, since the size hint is worked out from it; the window
    // is then fixed at that size.
    subWindow()->adjustSize();
    subWindow()->setFixedSize(subWindow()->sizeHint());
}

// Defined here, where the controller's full type is included, because a unique_ptr needs the full
// type to destroy it.
AcctFrmWindow::~AcctFrmWindow() = default;

QLineEdit* AcctFrmWindow::shownBox(const char* name, int width) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setReadOnly(true);
    // Keeps Tab and the mouse from stopping in a box that cannot be edited.
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(width);
    m_controls[name] = box;
    return box;
}

QWidget* AcctFrmWindow::control(const std::string& name) const {
    // Uses find so that an unknown name gives null and adds no empty entry to the map.
    const auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
}

// On arrival the controller is told first, a minimised window is restored, and the refresh comes
// last so that it draws what entered() left. On departure the controller may refuse.
void AcctFrmWindow::onActivation(bool active) {
    if (active) {
        action([this] { m_controller->entered(); });
        if (subWindow()->isMinimized()) {
            subWindow()->showNormal();
        }
        refresh();
        return;
    }
    // Starts as true, so the user is held back only when left() has really answered false.
    bool mayLeave = true;
    action([this, &mayLeave] { mayLeave = m_controller->left(); });
    if (!mayLeave) {
        // The change of window is still under way here, so the return waits for the next turn of
        // the event loop. The focus then goes to the sales person box.
        QTimer::singleShot(0, this, [this] {
            activate();
            m_controls["SalesRep"]->setFocus();
        });
    }
}

void AcctFrmWindow::refreshForm() {
    action([this] {
        const engine::OpenTable& customer = m_g.workAreas().required(Cust::kTable, "AcctFrm");
        for (const ShownBox& shown : kShownBoxes) {
            static_cast<QLineEdit*>(m_controls[shown.name])
                ->setText(shownText(customer, shown.field));
        }
        static_cast<QLineEdit*>(m_controls["Text1"])
            ->setText(shownNumber(customer, Cust::pctdiscnt));
        for (const EditedBox& edited : kEditedBoxes) {
            QWidget* box = m_controls[edited.name];
            // A box the user is typing in is left alone, or the refresh would replace unsaved text
            // with the stored value.
            if (!box->hasFocus()) {
                setTextOf(box, shownText(customer, edited.field));
            }
        }
        // Each name in kLockedControls must be a key of m_controls, as the widget found is used
        // without a check.
        const CustomerView view = m_controller->refresh();
        for (std::string_view name : kLockedControls) {
            QWidget* box = m_controls[std::string(name)];
            QPalette palette = box->palette();
            palette.setColor(QPalette::Text, colourOf(view.textColour));
            box->setPalette(palette);
        }
        // Moving the focus here takes it out of any edited box, and that box's FocusOut then
        // stores the text the loop above left alone.
        m_find->setFocus();
    });
}

bool AcctFrmWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto edited = m_edited.find(watched);
    if (edited != m_edited.end()) {
        const auto box = static_cast<EditBox>(edited->second);
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn) {
            action([this, box] { m_controller->boxEntered(box); });
        } else if (event->type() == QEvent::FocusOut) {
            // Read before the controller runs and captured by value, so the text stored is the
            // text as the user left it.
            const std::string typed = textOf(widget).toStdString();
            action([this, box, typed] { m_controller->boxLeft(box, typed); });
            // The box shows what the record holds now: stored, upper-cased or refused.
            for (const EditedBox& e : kEditedBoxes) {
                if (e.box == box) {
                    const engine::OpenTable& customer =
                        m_g.workAreas().required(Cust::kTable, "AcctFrm");
                    setTextOf(widget, shownText(customer, e.field));
                }
            }
            // A lock or an unlock shows in the colours at once.
            if (box == EditBox::Locked) {
                // Waits until the focus change is finished, because the refresh itself moves the
                // focus to Find Customer. It runs whenever the box is left, changed or not.
                QTimer::singleShot(0, this, [this] { refresh(); });
            }
        }
    }
    // The event is always passed on, so the box still does its own focus handling.
    return FormWindow::eventFilter(watched, event);
}

// ---- FinFrm ----

FinFrmWindow::FinFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_g(g), m_toolkit(toolkit) {
    setObjectName(QString::fromStdString(std::string(kFinFrm)));
    setWindowTitle(QString::fromStdString(finFrmCaption()));
    // The pop-up frees itself when closed, so it must be created with new, as its opener does, and
    // no pointer to it may be kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const auto& line : CreditPopupController::lines()) {
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setObjectName(QString::fromStdString(line.field));
        grid->addWidget(new QLabel(QString::fromStdString(line.label), this), row, 0);
        grid->addWidget(box, row, 1);
        // Keyed by label, while the object name is the field. refresh() finds the box by the same
        // label, so two lines with one label would share a single entry.
        m_boxes[line.label] = box;
        ++row;
    }
    auto* close = button("Close", "Close", this);
    grid->addWidget(close, row, 1);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The background colour set in refresh() is painted from the palette, which needs the widget
    // to fill its own background.
    setAutoFillBackground(true);
    m_toolkit.windows.add(kFinFrm, *this);
    refresh();
}

FinFrmWindow::~FinFrmWindow() {
    // Closing deletes the pop-up, so the registry must drop it here or keep a reference to a
    // window that is gone.
    m_toolkit.windows.remove(kFinFrm, *this);
}

QLineEdit* FinFrmWindow::box(const std::string& label) const {
    const auto it = m_boxes.find(label);
    return it == m_boxes.end() ? nullptr : it->second;
}

void FinFrmWindow::show() {
    QDialog::show();
    raise();
}

void FinFrmWindow::activate() {
    show();
    activateWindow();
}

void FinFrmWindow::refresh() {
    m_toolkit.actions.run([this] {
        const engine::OpenTable& customer = m_g.workAreas().required(Cust::kTable, "FinFrm");
        for (const auto& line : CreditPopupController::lines()) {
            QLineEdit* shown = m_boxes[line.label];
            // The aging date is the one line that is not an amount. It is shown as month, day and
            // year with leading zeros, ten characters in all, and an empty date leaves the box
            // blank.
            if (line.field == Cust::agingdt) {
                const engine::Date date =
                    customer.eof() ? engine::Date() : customer.date(line.field);
                char text[16] = "";
                if (!date.isEmpty()) {
                    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), date.day(),
                                  date.year());
                }
                shown->setText(text);
            } else {
                shown->setText(shownNumber(customer, line.field));
            }
        }
        QPalette palette = this->palette();
        // The colour is asked for at each refresh, so it follows the customer now in focus.
        palette.setColor(QPalette::Window, colourOf(CreditPopupController(m_g).background()));
        setPalette(palette);
    });
}

void FinFrmWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The pop-up goes as soon as the user works elsewhere.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        // Closing is put off until this event has been handled, since it also deletes the pop-up.
        // The timer is bound to this object and lapses if the pop-up is gone first.
        QTimer::singleShot(0, this, &QDialog::close);
    }
}

// ---- AcctPk and CaterPk ----

SearchDialog::SearchDialog(CustomerSearchController& search, ui::Toolkit& toolkit, QWidget* parent)
    : QDialog(parent), m_base(search), m_customers(&search), m_toolkit(toolkit) {
    // The rest of the dialog goes by m_customers to tell which search it serves; what both
    // searches share goes through m_base.
    build(true);
}

SearchDialog::SearchDialog(CatererSearchController& search, ui::Toolkit& toolkit, QWidget* parent)
    : QDialog(parent), m_base(search), m_caterers(&search), m_toolkit(toolkit) {
    build(false);
}

void SearchDialog::build(bool customers) {
    setObjectName(customers ? "AcctPk" : "CaterPk");
    setWindowTitle(customers ? "Locate A Customer" : "Locate A Caterer");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    m_text = new QLineEdit(this);
    m_text->setObjectName("SearchValue");
    m_text->setMaxLength(kSearchWidth);
    m_text->installEventFilter(this);
    m_options = new QButtonGroup(this);
    auto* optionBox = new QVBoxLayout;
    for (SearchOption option : {SearchOption::AccountNumber, SearchOption::Company,
                                SearchOption::LastName, SearchOption::Zip, SearchOption::Phone}) {
        auto* radio =
            new QRadioButton(QString::fromStdString(std::string(optionCaption(option))), this);
        // The button's id is the option's enum value, which idClicked hands back and the handler
        // casts to SearchOption.
        m_options->addButton(radio, static_cast<int>(option));
        optionBox->addWidget(radio);
    }
    m_options->button(static_cast<int>(m_base.option()))->setChecked(true);
    m_search = button("Search", "SearchCmd", this);
    m_quit = button("Quit", "QuitCmd", this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Enter Value to Search for:", this), 0, 0);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(new QLabel("Select What to Search for", this), 1, 0);
    layout->addLayout(optionBox, 2, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_search);
    if (customers) {
        m_temps = new QCheckBox("Include TEMP Accounts", this);
        m_temps->setObjectName("TempsIn");
        // Set before the toggled signal is connected, so ticking the box at the start does not
        // call setTempsIn.
        m_temps->setChecked(true);
        layout->addWidget(m_temps, 3, 0);
        m_add = button("Add New Customer", "AddCmd", this);
        // The button is hidden, not left out, when customers may not be added, so m_add is set for
        // every customer search.
        m_add->setVisible(m_customers->canAddCustomer());
        buttons->addWidget(m_add);
        connect(m_temps, &QCheckBox::toggled, this, [this](bool on) {
            m_toolkit.actions.run([this, on] { m_customers->setTempsIn(on); });
            // The radio buttons are set from the controller again, so they agree with whatever
            // option it holds after the change.
            m_options->button(static_cast<int>(m_base.option()))->setChecked(true);
            m_text->setFocus();
        });
        connect(m_add, &QPushButton::clicked, this, [this] {
            // Stays 0 unless the controller answers Close, which keeps the dialog open in every
            // other case.
            int closes = 0;
            m_toolkit.actions.run(
                [this, &closes] { closes = m_customers->addNewCustomer() == After::Close; });
            after(closes);
        });
    }
    buttons->addWidget(m_quit);
    layout->addLayout(buttons, 2, 1);

    connect(m_options, &QButtonGroup::idClicked, this, [this](int id) {
        m_toolkit.actions.run([this, id] {
            if (m_customers) {
                m_customers->chooseOption(static_cast<SearchOption>(id));
            } else {
                m_caterers->chooseOption(static_cast<SearchOption>(id));
            }
        });
        m_text->setFocus();
    });
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The controller may change the text, so the box is filled from what it kept. textEdited
        // fires for the user's typing only, so the setText below does not come back here.
        m_base.setSearchText(text.toStdString());
        // Noted before setText, which moves the cursor to the end; otherwise typing in the middle
        // of the text would jump after every character.
        const int at = m_text->cursorPosition();
        m_text->setText(QString::fromStdString(m_base.searchText()));
        m_text->setCursorPosition(at);
    });
    connect(m_search, &QPushButton::clicked, this, [this] {
        int closes = 0;
        m_toolkit.actions.run([this, &closes] {
            closes = (m_customers ? m_customers->search() : m_caterers->search()) == After::Close;
        });
        // The search may leave another option in force, so the buttons are matched to the
        // controller before the dialog closes or waits for new text.
        m_options->button(static_cast<int>(m_base.option()))->setChecked(true);
        after(closes);
    });
    connect(m_quit, &QPushButton::clicked, this, [this] { reject(); });
    // Tab goes from the text to the options and the TEMP box, then down the buttons.
    const QList<QAbstractButton*> options = m_options->buttons();
    std::vector<QWidget*> order(options.begin(), options.end());
    // The caterer dialog has neither the TEMP box nor the Add button, and the loop skips such null
    // entries. Its order is then the text, the five options, Search and Quit.
    order.insert(order.end(), {m_temps, m_search, m_add, m_quit});
    QWidget* previous = m_text;
    for (QWidget* next : order) {
        if (next) {
            setTabOrder(previous, next);
            previous = next;
        }
    }
    m_text->setFocus();
}

// When the dialog stays open, the text is selected so that the next thing typed replaces it.
void SearchDialog::after(int closes) {
    if (closes) {
        done(QDialog::Accepted);
    } else {
        m_text->setFocus();
        m_text->selectAll();
    }
}

// The Quit button and Esc in the text box call this, and Qt sends the close box here too, so the
// controller's quit() is run however the user gives up.
void SearchDialog::reject() {
    m_toolkit.actions.run([this] { m_base.quit(); });
    done(QDialog::Rejected);
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::FocusIn) {
        // Put off to the next turn of the event loop, because the mouse press that gives the focus
        // would place the cursor afterwards and undo the selection.
        QTimer::singleShot(0, m_text, &QLineEdit::selectAll);
    }
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter goes through the button's click, so it takes the same path as the mouse. Returning
        // true keeps the key from reaching the line edit or the dialog as well.
        if (isEnter(key->key()) && plain(key)) {
            m_search->click();
            return true;
        }
        if (key->key() == Qt::Key_Escape && plain(key)) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- AccPkLst ----

ResultListDialog::ResultListDialog(ResultListController& list, ui::Toolkit& toolkit,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_list(list), m_toolkit(toolkit), m_grid(new QTableView(this)),
      m_select(button("Select", "SelectCmd", this)), m_quit(button("Quit", "QuitCmd", this)) {
    setObjectName(QString::fromStdString(std::string(kAccPkLst)));
    setWindowTitle("Entries to Choose From");
    setModal(true);
    resize(960, 420);
    std::vector<ui::TableColumn> columns;
    for (const auto& column : list.columns()) {
        columns.push_back({column.field, column.heading});
    }
    engine::OpenTable& customers = list.customers();
    // The place is noted before the model and the grid are attached, and recno() is read only when
    // the table stands on a record.
    const bool onRecord = !customers.eof() && !customers.bof();
    const std::int64_t at = onRecord ? customers.recno() : 0;
    m_model = std::make_unique<ui::TableModel>(customers, std::move(columns));
    m_grid->setObjectName("grid");
    m_grid->setModel(m_model.get());
    ui::makeRecordList(*m_grid);
    m_grid->installEventFilter(this);
    m_select->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(m_quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    // The grid opens on the record the search found, or on no row when it found none.
    if (onRecord)
        ui::showRecordAtTop(*m_grid, *m_model, at);
    // The row in focus is the record in focus.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                // This is connected after the opening row has been shown, so only later moves set
                // the record pointer. An invalid index, meaning no current row, leaves the pointer
                // where it is.
                if (now.isValid()) {
                    m_toolkit.actions.run(
                        [this, now] { m_list.customers().go(m_model->recnoAt(now.row())); });
                }
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        // The controller decides which columns select on a double click; elsewhere the click only
        // moves the row in focus.
        if (m_list.doubleClickSelects(static_cast<std::size_t>(at.column()))) {
            select();
        }
    });
    connect(m_select, &QPushButton::clicked, this, [this] { select(); });
    connect(m_quit, &QPushButton::clicked, this, [this] { reject(); });
    // A grid that gets the focus with no current row makes its first row current, which
    // would move the record pointer: with no match the focus starts on Quit.
    if (m_grid->currentIndex().isValid()) {
        m_grid->setFocus();
    } else {
        m_quit->setFocus();
    }
}

ResultListDialog::~ResultListDialog() = default;

void ResultListDialog::select() {
    // Must be set before done(): closing changes the activation, and changeEvent would otherwise
    // take that for the user leaving and run quit() over the choice just made.
    m_closing = true;
    m_toolkit.actions.run([this] { m_list.select(); });
    done(QDialog::Accepted);
}

void ResultListDialog::reject() {
    // Quit, Esc and the loss of activation can all lead here, so the flag lets quit() run once at
    // most, and never after a selection.
    if (!m_closing) {
        m_closing = true;
        m_toolkit.actions.run([this] { m_list.quit(); });
    }
    done(QDialog::Rejected);
}

void ResultListDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Working in another window counts as giving up the list. m_closing keeps out the change that
    // comes from the dialog's own closing.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() &&
        !m_closing) {
        QTimer::singleShot(0, this, [this] { reject(); });
    }
}

bool ResultListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc on the Select button quits with or without a modifier; in the grid it must be a
        // plain key.
        if (watched == m_select && key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // With no current row the column is -1, so neither test holds and the key goes on to the
        // grid's own handling.
        const int column = m_grid->currentIndex().column();
        const bool nameOrCity = column == 0 || column == 2;
        if (watched == m_grid && nameOrCity && plain(key)) {
            if (isEnter(key->key())) {
                // Swallowed with true, so the grid does not act on the same Enter after the dialog
                // has closed.
                select();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- openers ----

CustomerSearchServices searchServices(ui::Toolkit& toolkit, const CustomerSearchServices& base,
                                      QWidget* parent) {
    // Works on a copy, so the caller's services keep their own windows and showList. The lambda
    // holds the toolkit by reference, so the toolkit must outlive the services returned.
    CustomerSearchServices services = base;
    services.windows = &toolkit.windows;
    services.showList = [&toolkit, parent](ResultListController& list) {
        ResultListDialog dialog(list, toolkit, parent);
        // exec() returns only when the list is closed, so the search finds the list controller's
        // outcome settled when showList comes back.
        dialog.exec();
    };
    return services;
}

void runAcctPk(shell::Globals& g, ui::Toolkit& toolkit, const CustomerSearchServices& services,
               QWidget* parent) {
    // Declared before the dialog, which keeps a reference to it: locals are destroyed in reverse
    // order, so the dialog goes first.
    CustomerSearchController search(g, searchServices(toolkit, services, parent));
    SearchDialog dialog(search, toolkit, parent);
    dialog.exec();
}

void runCaterPk(shell::Globals& g, ui::Toolkit& toolkit, const CustomerSearchServices& services,
                QWidget* parent) {
    // The same order of lifetimes as in runAcctPk; the type of the controller picks the caterer
    // form of the dialog.
    CatererSearchController search(g, searchServices(toolkit, services, parent));
    SearchDialog dialog(search, toolkit, parent);
    dialog.exec();
}

void registerCustomerWindows(shell::Globals& g, ui::Toolkit& toolkit, ui::MainWindow& mainWindow,
                             shell::ProcedureRegistry& procedures,
                             const CustomerWindowServices& windowServices,
                             const CustomerSearchServices& searchServices) {
    QWidget* parent = &mainWindow;
    // A copy, because the windows registry and the search opener are filled in here and the opener
    // below keeps its own copy after this call has returned.
    CustomerWindowServices services = windowServices;
    services.windows = &toolkit.windows;
    // The search services are captured by value for that reason, while g and the toolkit are held
    // by reference and must live as long as the openers can be called.
    services.openSearch = [&g, &toolkit, searchServices, parent] {
        runAcctPk(g, toolkit, searchServices, parent);
    };
    // Opened where the window area puts it and shown; start-up then moves it to its saved
    // place.
    toolkit.windows.setOpener(kAcctFrm, [&g, &toolkit, &mainWindow, services] {
        (new AcctFrmWindow(g, toolkit, *mainWindow.windowArea(), services))->show();
    });
    // Each call makes a new pop-up, which frees itself on closing. The main window is its parent
    // and owns it until then.
    toolkit.windows.setOpener(kFinFrm, [&g, &toolkit, parent] {
        auto* popup = new FinFrmWindow(g, toolkit, parent);
        popup->show();
    });
    // The two runners let the searches be started as procedures as well, with the same services
    // and parent as the customer window's own search.
    registerSearchProcedures(
        procedures, g,
        [&g, &toolkit, searchServices, parent] { runAcctPk(g, toolkit, searchServices, parent); },
        [&g, &toolkit, searchServices, parent] { runCaterPk(g, toolkit, searchServices, parent); });
}

} // namespace zentu::entry
