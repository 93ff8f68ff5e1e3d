/*
 * Shows and edits the delivery address of an order in a window inside the main window, and finds
 * stored addresses through a search dialog and a result list. Each box reports to the controller
 * on entry and on leaving, and the window is then filled again from the temporary delivery record,
 * sparing the box being typed in. The find button reaches the search through a service function;
 * the search code calls back to show each dialog in turn. The list works directly on the table's
 * record pointer: the current row is the current record, so any step that moves the pointer
 * matters.
 */
#include "entry/widgets/ship_windows.h"

#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "entry/ship_frm.h"
#include "entry/ship_pk.h"
#include "shell/globals.h"
#include "shell/pick_list.h"
#include "shell/widgets/pick_list_window.h"
#include "shell/window_layout.h"
#include "ui/main_window.h"
#include "ui/table_model.h"

#include <QApplication>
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

namespace Ship = data::ShipTo;

// Return is the main key, Enter the one on the number pad; Qt reports them apart.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Only Shift, Ctrl and Alt count. The number pad sets a modifier of its own, which must not make
// its Enter key fail this test.
bool plain(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

// Buttons made here are never pressed by Enter from another control; where Enter should do
// something, an event filter sees to it.
QPushButton* makeButton(const char* text, const char* name, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

// The text of a field without its trailing blanks, or nothing when the table stands past its last
// record and has no row to read.
QString shown(const engine::OpenTable& table, std::string_view field) {
    if (table.eof()) {
        return {};
    }
    return QString::fromStdString(std::string(engine::trimRight(table.text(field))));
}

// Decides which kind of control a box gets in the constructor. textOf and setTextOf rely on there
// being just two kinds: what is not a QLineEdit is cast to QPlainTextEdit unchecked.
bool isMemo(ShipBox box) {
    return box == ShipBox::ExtMemo || box == ShipBox::IntMemo;
}

// The constructor makes one control for each box listed here. A box left out would have no
// control, though the layout and the tab order fetch it by name.
constexpr ShipBox kAllBoxes[] = {
    ShipBox::Company,  ShipBox::FirstName, ShipBox::MiddleI, ShipBox::LastName, ShipBox::Dear,
    ShipBox::JobTitle, ShipBox::Addr1,     ShipBox::Addr2,   ShipBox::City,     ShipBox::State,
    ShipBox::Zip,      ShipBox::Phone,     ShipBox::Ext,     ShipBox::Phone2,   ShipBox::Fax,
    ShipBox::Email,    ShipBox::Room,      ShipBox::MapPage, ShipBox::CrossSt,  ShipBox::ExtMemo,
    ShipBox::IntMemo,  ShipBox::TaxCat,
};

QString textOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        return line->text();
    }
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

void setTextOf(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        // A line is simply set, while a memo is set only if its text differs, because setPlainText
        // resets its cursor and undo history.
        line->setText(text);
    } else if (static_cast<QPlainTextEdit*>(box)->toPlainText() != text) {
        static_cast<QPlainTextEdit*>(box)->setPlainText(text);
    }
}

// A key that opens the tax category list: a character from the blank to lower-case z.
bool opensTaxList(const QKeyEvent* key) {
    // Arrows and function keys carry no text and fail the length test; Tab and Enter carry a
    // control character below the blank. So these keep their usual effect, while a digit or a
    // letter opens the list.
    const QString text = key->text();
    return plain(key) && text.size() == 1 && text[0] >= QChar(' ') && text[0] <= QChar('z');
}

} // namespace

// ---- ShipFrm ----

ShipFrmWindow::ShipFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                             const ShipFrmServices& services)
    : FormWindow(toolkit, area, std::string(shell::kShipFrm)), m_g(g),
      m_controller(std::make_unique<ShipFrmController>(g, services)),
      m_venue(makeButton("Customer Venues", "VenueCmd", this)),
      m_find(makeButton("Find Delivery Record", "FindCmd", this)),
      m_save(makeButton("Save This Address", "SaveCmd", this)),
      m_removeFromOrder(makeButton("Remove Delivery Info from This Order", "RemoveCmd", this)),
      m_removeFromList(makeButton("Remove from List", "RemoveListCmd", this)),
      m_autoCapsOff(new QCheckBox("Auto Caps Off", this)) {
    subWindow()->setWindowTitle(QString::fromStdString(std::string(kShipFrmCaption)));
    // No close box, no resizing; minimising stays.
    subWindow()->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowMinimizeButtonHint);
    m_autoCapsOff->setObjectName("AutoCapsOff");

    // The typed boxes.
    for (ShipBox box : kAllBoxes) {
        // The rule gives the field name and the entry width; the name serves as object name and as
        // key in the control map.
        const ShipBoxRule& rule = boxRule(box);
        QWidget* made = nullptr;
        if (isMemo(box)) {
            auto* memo = new QPlainTextEdit(this);
            memo->setTabChangesFocus(true); // Tab leaves the memo
            memo->setFixedHeight(54);
            made = memo;
        } else {
            auto* line = new QLineEdit(this);
            // A width of zero means no limit is set on the line.
            if (rule.entryWidth > 0) {
                line->setMaxLength(rule.entryWidth);
            }
            made = line;
        }
        made->setObjectName(QString::fromStdString(std::string(rule.field)));
        made->installEventFilter(this);
        // Two maps over the same controls: by name for layout and lookup, by widget so that the
        // event filter can tell which box an event belongs to.
        m_controls[std::string(rule.field)] = made;
        m_boxes[made] = static_cast<int>(box);
    }
    // No context menu is offered, and a right click reaches the box as a mouse press, which opens
    // the tax list like a left one.
    static_cast<QLineEdit*>(m_controls["taxcat"])->setContextMenuPolicy(Qt::PreventContextMenu);
    m_controls["middlei"]->setMaximumWidth(36);
    m_controls["state"]->setMaximumWidth(44);
    // The shown-only boxes: the kind and account are skipped by Tab, the location number not.
    shownBox(Ship::accttype, "accttype")->setFocusPolicy(Qt::NoFocus);
    shownBox(Ship::acctnum, "acctnum")->setFocusPolicy(Qt::NoFocus);
    shownBox(Ship::locatnum, "locatnum");
    // Enabled again after shownBox disabled it, but still read-only.
    shownBox(Ship::taxrate, "taxrate")->setEnabled(true);

    // Makes a caption. Only a named one is kept in the control map, where it can be hidden or
    // watched later.
    auto label = [this](const char* text, const char* name = nullptr) {
        auto* made = new QLabel(text, this);
        if (name) {
            made->setObjectName(name);
            m_controls[name] = made;
        }
        return made;
    };
    auto* grid = new QGridLayout(this);
    // Places a control by its field name, so the controls must have been made and entered in the
    // map before this point.
    auto put = [&](const char* field, int row, int column, int span = 1) {
        grid->addWidget(m_controls[field], row, column, 1, span);
    };
    put("company", 0, 0, 4);
    put("acctnum", 0, 4);
    grid->addWidget(label("Name "), 1, 0);
    put("firstname", 1, 1);
    put("middlei", 1, 2);
    put("lastname", 1, 3, 2);
    grid->addWidget(label("Dear "), 2, 0);
    put("dear", 2, 1);
    grid->addWidget(label("Job Title"), 2, 2);
    put("jobtitle", 2, 3, 2);
    grid->addWidget(label("Address"), 3, 0);
    put("addr1", 3, 1, 4);
    put("addr2", 4, 1, 4);
    grid->addWidget(label("City "), 5, 0);
    put("city", 5, 1);
    put("state", 5, 2);
    put("zip", 5, 3);
    grid->addWidget(label("Type", "TypeLbl"), 6, 0);
    put("accttype", 6, 1);
    grid->addWidget(label("Location # ", "LocationLbl"), 6, 2);
    put("locatnum", 6, 3);
    grid->addWidget(label("Phone"), 7, 0);
    put("phone", 7, 1);
    grid->addWidget(label("Ext"), 7, 2);
    put("ext", 7, 3);
    grid->addWidget(label("Phone 2"), 8, 0);
    put("phone2", 8, 1);
    grid->addWidget(label("FAX"), 8, 2);
    put("fax", 8, 3);
    grid->addWidget(label("email address"), 9, 0);
    put("emailaddr", 9, 1, 4);
    grid->addWidget(label("Room"), 10, 0);
    put("room", 10, 1);
    grid->addWidget(label("Map Code"), 10, 2);
    put("mappage", 10, 3);
    grid->addWidget(label("Cross St."), 11, 0);
    put("crossst", 11, 1, 2);
    grid->addWidget(label("Tax Cat.", "TaxCatLbl"), 12, 0);
    put("taxcat", 12, 1);
    grid->addWidget(label("Tax Rate", "TaxRateLbl"), 12, 2);
    put("taxrate", 12, 3);
    grid->addWidget(m_autoCapsOff, 12, 4);
    grid->addWidget(label("Memo to go on invoice"), 13, 0, 1, 5);
    put("extmemo", 14, 0, 5);
    grid->addWidget(label("Memo for Internal Use Only"), 15, 0, 1, 5);
    put("intmemo", 16, 0, 5);
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_find, 0, 0);
    buttons->addWidget(m_save, 0, 1);
    buttons->addWidget(m_venue, 0, 2);
    buttons->addWidget(m_removeFromOrder, 1, 0, 1, 2);
    buttons->addWidget(m_removeFromList, 1, 2);
    grid->addLayout(buttons, 17, 0, 1, 5);
    // A plain label sends no click signal, so the event filter watches these two for mouse
    // presses.
    for (const char* caption : {"LocationLbl", "TypeLbl"}) {
        m_controls[caption]->installEventFilter(this);
    }

    // Without tax categories the category and rate are not shown at all.
    const bool taxes = m_controller->showsTaxBoxes();
    for (const char* name : {"taxcat", "taxrate", "TaxCatLbl", "TaxRateLbl"}) {
        m_controls[name]->setVisible(taxes);
    }

    // Tab goes through the boxes as they read, then the check box, the memos and the buttons.
    const std::vector<QWidget*> order = {
        m_controls["company"],   m_controls["firstname"], m_controls["middlei"],
        m_controls["lastname"],  m_controls["dear"],      m_controls["jobtitle"],
        m_controls["addr1"],     m_controls["addr2"],     m_controls["city"],
        m_controls["state"],     m_controls["zip"],       m_controls["locatnum"],
        m_controls["phone"],     m_controls["ext"],       m_controls["phone2"],
        m_controls["fax"],       m_controls["emailaddr"], m_controls["room"],
        m_controls["mappage"],   m_controls["crossst"],   m_controls["taxcat"],
        m_controls["taxrate"],   m_autoCapsOff,           m_controls["extmemo"],
        m_controls["intmemo"],   m_find,                  m_save,
        m_venue,                 m_removeFromOrder,       m_removeFromList,
    };
    // Chains each control to the one before it: the first pass puts firstname after company, and
    // the 30 controls take 29 passes.
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    connect(m_venue, &QPushButton::clicked, this, [this] {
        // This step returns the button's next caption, which is why it is connected by hand and
        // not through button().
        action([this] { m_venue->setText(QString::fromStdString(m_controller->venueButton())); });
        showRecord();
    });
    button(m_find, &ShipFrmController::findDeliveryRecord);
    button(m_save, &ShipFrmController::saveThisAddress);
    button(m_removeFromOrder, &ShipFrmController::removeFromOrder);
    button(m_removeFromList, &ShipFrmController::removeFromList);
    connect(m_autoCapsOff, &QCheckBox::toggled, this,
            [this](bool on) { m_controller->autoCapsOff = on; });
    // Comes last because the size hint depends on the finished layout and on whether the tax boxes
    // are hidden.
    subWindow()->adjustSize();
    subWindow()->setFixedSize(subWindow()->sizeHint());
}

// Defined here, where the controller and its header are known, since destroying the owned
// controller needs its complete type.
ShipFrmWindow::~ShipFrmWindow() = default;

// Connects a button to a controller step that takes and returns nothing: the step runs as an
// action, then the window is refreshed to show what it did.
void ShipFrmWindow::button(QPushButton* pressed, void (ShipFrmController::*step)()) {
    connect(pressed, &QPushButton::clicked, this, [this, step] {
        // The member pointer is applied to the raw pointer because a smart pointer has no ->*
        // operator.
        action([this, step] { (m_controller.get()->*step)(); });
        refresh();
    });
}

// Makes a box that only displays: read-only and disabled. It is not entered in m_boxes, so the
// event filter does not treat it as a typed box, and showRecord fills it separately.
QLineEdit* ShipFrmWindow::shownBox(std::string_view field, const char* name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setEnabled(false);
    m_controls[std::string(field)] = box;
    return box;
}

// Uses find and not the index operator, so asking for an unknown name gives null and adds no empty
// entry to the map.
QWidget* ShipFrmWindow::control(const std::string& name) const {
    const auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
}

// Undoes the greying that onActivation does when there is no customer.
void ShipFrmWindow::enable() {
    setEnabled(true);
}

// Runs when the window gains or loses activation; losing it does nothing. The controller says
// whether there is a customer to work on: without one the whole window is greyed out and keeps its
// old contents, with one it is enabled, refreshed and restored if minimised.
void ShipFrmWindow::onActivation(bool active) {
    if (!active) {
        return;
    }
    bool customer = false;
    action([this, &customer] { customer = m_controller->entered(); });
    if (!customer) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    refresh();
    if (subWindow()->isMinimized()) {
        subWindow()->showNormal();
    }
    // Brought forward by F4 or a click on its frame, the window takes typing in its first box.
    if (QWidget* focus = QApplication::focusWidget(); !focus || !isAncestorOf(focus)) {
        // Done only if the focus is outside this window, so returning to a box the user was in
        // does not throw the cursor back to the first one.
        m_controls["company"]->setFocus();
    }
}

// Fills every box from the temporary delivery record. The box with the focus is left alone so that
// typing in progress is not lost, unless it is passed as entered, which means it has only just got
// the focus and must show the current value.
void ShipFrmWindow::showRecord(const QWidget* entered) {
    action([this, entered] {
        const engine::OpenTable& ship = m_g.workAreas().required(data::TmpShip::kTable, "ShipFrm");
        for (const auto& [widget, box] : m_boxes) {
            auto* w = static_cast<QWidget*>(widget);
            if (!w->hasFocus() || w == entered) {
                setTextOf(w, shown(ship, boxRule(static_cast<ShipBox>(box)).field));
            }
        }
        // These cannot be typed in, so they are set without looking at the focus.
        for (std::string_view field : {Ship::accttype, Ship::acctnum, Ship::locatnum}) {
            static_cast<QLineEdit*>(m_controls[std::string(field)])->setText(shown(ship, field));
        }
        // Stays empty when there is no record, so that a missing rate does not read as zero;
        // otherwise 8.25 shows as 8.25 and 8 as 8.00.
        char rate[32] = "";
        if (!ship.eof()) {
            std::snprintf(rate, sizeof rate, "%.2f", ship.number(Ship::taxrate));
        }
        static_cast<QLineEdit*>(m_controls["taxrate"])->setText(rate);
    });
}

// Brings the venue caption, the enabled state and the boxes in line with the controller. The
// caption and state come first in one action, then showRecord reads the record as that action left
// it.
void ShipFrmWindow::refreshForm() {
    action([this] {
        const ShipView view = m_controller->refresh();
        m_venue->setText(QString::fromStdString(view.venueCaption));
        // A customer in focus lets the user in; only the focus handler greys it out.
        if (view.enable) {
            setEnabled(true);
        }
    });
    showRecord();
}

// Turns events on the watched controls into controller steps. Presses on the two captions come
// first, anything that is not a typed box goes straight to the base class, and the rest is sorted
// by event. Only the events that open the tax list are stopped here.
bool ShipFrmWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_controls["LocationLbl"] || watched == m_controls["TypeLbl"]) {
        if (event->type() == QEvent::MouseButtonPress) {
            action([this] { m_controller->captionClicked(); });
        }
        return FormWindow::eventFilter(watched, event);
    }
    const auto found = m_boxes.find(watched);
    if (found == m_boxes.end()) {
        return FormWindow::eventFilter(watched, event);
    }
    const auto box = static_cast<ShipBox>(found->second);
    auto* widget = static_cast<QWidget*>(watched);
    const auto openTaxList = [this] {
        // The list can change the record, so the boxes are filled again once it closes.
        action([this] { m_controller->openTaxList(); });
        showRecord();
    };
    switch (event->type()) {
    case QEvent::FocusIn: {
        std::string mask;
        // Comes before the box is filled, since the step may change the record; it also answers
        // with the input mask to use while typing.
        action([this, box, &mask] { mask = m_controller->boxEntered(box); });
        showRecord(widget);
        if (auto* line = qobject_cast<QLineEdit*>(widget); line && box != ShipBox::TaxCat) {
            if (box == ShipBox::Phone || box == ShipBox::Phone2 || box == ShipBox::Fax) {
                // Setting a mask rewrites the text to fit it, so the value is taken first and set
                // again under the mask.
                const QString value = line->text();
                line->setInputMask(mask.empty() ? QString() : QString::fromStdString(mask));
                line->setText(value);
                // Waits until the current event is done: a click that brings the focus places the
                // cursor afterwards and would undo a selection made now.
                QTimer::singleShot(0, line, [line] { line->selectAll(); });
            }
        }
        break;
    }
    case QEvent::FocusOut:
        // The tax category is left out because its value comes from the list and there is no typed
        // text to hand over.
        if (box != ShipBox::TaxCat) {
            // Read while the mask is still on, since taking the mask off can change the text.
            QString typed = textOf(widget);
            if (auto* line = qobject_cast<QLineEdit*>(widget);
                line && !line->inputMask().isEmpty()) {
                // An untouched mask leaves only its dashes: the number stays blank.
                if (line->text().remove('-').trimmed().isEmpty()) {
                    // With a mask such as 999-999-9999 an untouched box gives two dashes, and
                    // nothing remains once they are removed. A started number such as 555-- keeps
                    // its digits and is passed on as it stands.
                    typed.clear();
                }
                // The mask serves only while typing; left on, it would reshape the value that
                // showRecord puts in the box next.
                line->setInputMask(QString());
            }
            const std::string text = typed.toStdString();
            action([this, box, text] { m_controller->boxLeft(box, text); });
            showRecord();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        if (box == ShipBox::TaxCat) {
            openTaxList();
            // Stopped here, so the box does not also place its cursor or handle the second press
            // of a double click.
            return true;
        }
        break;
    case QEvent::KeyPress:
        // Other keys fall through, so Tab still leaves the box.
        if (box == ShipBox::TaxCat && opensTaxList(static_cast<QKeyEvent*>(event))) {
            openTaxList();
            return true;
        }
        break;
    default:
        break;
    }
    return FormWindow::eventFilter(watched, event);
}

// ---- ShipPk ----

ShipPkDialog::ShipPkDialog(ShipPkController& controller, ui::Toolkit& toolkit, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_searchController(controller), m_toolkit(toolkit), m_text(new QLineEdit(this)),
      m_options(new QButtonGroup(this)), m_search(makeButton("Search", "SearchCmd", this)),
      m_quit(makeButton("Quit", "QuitCmd", this)) {
    setObjectName(QString::fromStdString(std::string(kShipPk)));
    setWindowTitle(QString::fromStdString(std::string(kShipPkCaption)));
    setModal(true);
    m_text->setObjectName("searchval");
    m_text->setMaxLength(kShipSearchWidth);
    // Starts with the text the controller already holds, selected further down so that typing
    // replaces it.
    m_text->setText(QString::fromStdString(controller.searchText()));
    m_text->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel("Enter Value to Search for: ", this));
    line->addWidget(m_text);
    layout->addLayout(line);
    layout->addWidget(new QLabel("Select What to Search for", this));
    for (ShipOption option : {ShipOption::LocationNumber, ShipOption::Company, ShipOption::LastName,
                              ShipOption::Zip, ShipOption::Phone, ShipOption::Addr1}) {
        auto* radio =
            new QRadioButton(QString::fromStdString(std::string(shipOptionCaption(option))), this);
        // The button's id is the option's own number, so a click converts straight back to the
        // option.
        m_options->addButton(radio, static_cast<int>(option));
        layout->addWidget(radio);
    }
    // Checking a button in code does not send idClicked, so this does not go through the handler
    // below.
    m_options->button(static_cast<int>(controller.option()))->setChecked(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_search);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);

    // The controller is kept up to date with each edit, so search() need not pass any text.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_toolkit.actions.run(
            [this, text] { m_searchController.setSearchText(text.toStdString()); });
    });
    connect(m_options, &QButtonGroup::idClicked, this, [this](int id) {
        m_toolkit.actions.run(
            [this, id] { m_searchController.chooseOption(static_cast<ShipOption>(id)); });
        // A refused option shows the one in force again.
        m_options->button(static_cast<int>(m_searchController.option()))->setChecked(true);
        m_text->setFocus();
    });
    connect(m_search, &QPushButton::clicked, this, [this] { search(); });
    connect(m_quit, &QPushButton::clicked, this, [this] { reject(); });
    m_text->setFocus();
    m_text->selectAll();
}

// Runs the search. If the controller answers Stay, the dialog remains open with the text selected
// for another try; any other answer closes it as accepted, after which the caller goes on.
void ShipPkDialog::search() {
    ShipSearchEnd end = ShipSearchEnd::Stay;
    m_toolkit.actions.run([this, &end] { end = m_searchController.search(); });
    if (end == ShipSearchEnd::Stay) {
        m_text->setFocus();
        m_text->selectAll();
        return;
    }
    done(QDialog::Accepted);
}

// Replaces QDialog's own reject, so that Quit, Escape and the close box all tell the controller
// before the dialog ends. search() ends through done() and does not pass through here.
void ShipPkDialog::reject() {
    m_toolkit.actions.run([this] { m_searchController.quit(); });
    done(QDialog::Rejected);
}

bool ShipPkDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::FocusIn) {
        // Delayed for the same reason as in the address window: a click would otherwise drop the
        // selection.
        QTimer::singleShot(0, m_text, [this] { m_text->selectAll(); });
    }
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape and Enter are handled here and stopped, so each acts once. Neither button is an
        // auto-default, so Enter would otherwise do nothing in this box.
        if (plain(key) && key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (plain(key) && isEnter(key->key())) {
            search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- ShipPkLs ----

ShipPkLsDialog::ShipPkLsDialog(ShipPkLsController& list, ui::Toolkit& toolkit, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_list(list), m_toolkit(toolkit), m_grid(new QTableView(this)),
      m_select(makeButton("Select", "SelectCmd", this)),
      m_quit(makeButton("Quit", "QuitCmd", this)) {
    setObjectName(QString::fromStdString(std::string(kShipPkLs)));
    setWindowTitle(QString::fromStdString(std::string(kShipPkCaption)));
    setModal(true);
    resize(900, 400);
    auto* searched = new QLineEdit(QString::fromStdString(list.searchText()), this);
    searched->setObjectName("searchval");
    // A reminder of what was searched for; it cannot be changed from the list.
    searched->setEnabled(false);

    std::vector<ui::TableColumn> columns;
    for (const auto& column : ShipPkLsController::columns()) {
        columns.push_back({std::string(column.field), column.heading});
    }
    engine::OpenTable& shipTo = list.shipTo();
    const bool onRecord = !shipTo.eof() && !shipTo.bof();
    // The position the search left is noted before the model and the grid are built on the same
    // table, since they may move its record pointer. Zero stands for no position and is not used
    // when onRecord is false.
    const std::int64_t at = onRecord ? shipTo.recno() : 0;
    m_model = std::make_unique<ui::TableModel>(shipTo, std::move(columns));
    m_grid->setObjectName("grid");
    m_grid->setModel(m_model.get());
    ui::makeRecordList(*m_grid);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(m_quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searched);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    // The grid opens on the entry the search found, or on none.
    if (onRecord) {
        ui::showRecordAtTop(*m_grid, *m_model, at);
        // Scrolling the grid to the entry may have moved the pointer, so it is put back on the
        // entry found.
        shipTo.go(at);
    } else if (!shipTo.eof()) {
        // Goes to the last record and one past it, so the table ends up on no record at all, and
        // not before the first one.
        shipTo.goBottom();
        shipTo.skip();
    }
    // The row in focus is the record in focus.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                // When no row is current the record pointer stays where it is.
                if (now.isValid()) {
                    m_toolkit.actions.run(
                        [this, now] { m_list.shipTo().go(m_model->recnoAt(now.row())); });
                }
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& cell) {
        // The controller decides by column whether a double click selects, so in the other columns
        // it only makes the row current.
        if (ShipPkLsController::doubleClickSelects(static_cast<std::size_t>(cell.column()))) {
            select();
        }
    });
    connect(m_select, &QPushButton::clicked, this, [this] { select(); });
    connect(m_quit, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_list.quit(); });
        done(QDialog::Rejected);
    });
    // A grid that gets the focus with no current row makes its first row current, which
    // would move the record pointer: with no entry found the focus starts on Quit.
    if (m_grid->currentIndex().isValid()) {
        m_grid->setFocus();
    } else {
        m_quit->setFocus();
    }
}

// Defined here, where the table model's complete type is known for its owner to destroy it.
ShipPkLsDialog::~ShipPkLsDialog() = default;

// Needs no row number: the handler on the grid has already put the table on the current row's
// record, and the controller takes it from there.
void ShipPkLsDialog::select() {
    m_toolkit.actions.run([this] { m_list.select(); });
    done(QDialog::Accepted);
}

// ---- running them ----

void runShipPk(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent) {
    // The search itself runs in ShipPk, which knows no widgets; these two functions are how it
    // shows a dialog. Each blocks until its dialog closes, so the controller passed in holds the
    // outcome when control goes back.
    ShipPkServices services;
    services.showSearch = [&toolkit, parent](ShipPkController& search) {
        ShipPkDialog dialog(search, toolkit, parent);
        dialog.exec();
    };
    services.showList = [&toolkit, parent](ShipPkLsController& list) {
        ShipPkLsDialog dialog(list, toolkit, parent);
        dialog.exec();
    };
    ShipPk(g, services);
}

// Gives the address window its links to the rest: the window registry, the search and the pick
// list. The functions hold references to the globals, the toolkit and the main window, so these
// must outlive the opener.
void registerShipWindows(shell::Globals& g, ui::Toolkit& toolkit, ui::MainWindow& mainWindow) {
    QWidget* parent = &mainWindow;
    ShipFrmServices services;
    services.windows = &toolkit.windows;
    services.openSearch = [&g, &toolkit, parent] { runShipPk(g, toolkit, parent); };
    services.runPickList = [&toolkit, parent](shell::PickList& list) {
        shell::PickListWindow::run(list, toolkit, parent);
    };
    // The services are copied into the opener, since the local ones end with this function.
    toolkit.windows.setOpener(shell::kShipFrm, [&g, &toolkit, &mainWindow, services] {
        // Made on the heap because the window stays open after the opener returns, unlike the
        // dialogs above, which live only for their exec().
        new ShipFrmWindow(g, toolkit, *mainWindow.windowArea(), services);
    });
}

} // namespace zentu::entry
