/*
 * Builds the customer editor, its read-only twin and the customer notes window, and registers the
 * ways to open them. The editor's widgets are made once, in the constructor, and kept by name in
 * m_controls, while m_boxes and m_lists tie some of them to the controller's box and list numbers.
 * Events caught by eventFilter go through action into the controller, and refreshForm then reads
 * the display back from it, leaving alone the text of a box that has the focus. A typed text
 * therefore counts only once its box is left. The notes window likewise stores a memo when it is
 * left or the window closes.
 */
#include "records/widgets/acct_windows.h"

#include "data/customers.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "entry/widgets/pick_keys.h"
#include "records/acct_edit.h"
#include "records/acct_notes.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/pick_list_window.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cstdio>

namespace zentu::records {

namespace {

namespace Cust = data::AcctInfo;

// Auto-default is off because Qt would otherwise let Enter in a text box press one of the dialog's
// buttons.
QPushButton* button(const char* text, const char* name, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

// One flag of the customer record. The field name serves three times: as the widget's name, as its
// key in m_checks and as what the controller is told on a click. A row with inView false gets no
// widget in the read-only form.
struct CheckSpec {
    std::string_view field;
    const char* caption;
    bool inView;
};
constexpr std::array<CheckSpec, 5> kChecks = {{
    {Cust::nowaiver, "No Damage Waiver.", true},
    {Cust::caterer, "This customer is also a caterer.", true},
    {Cust::comonlystk, "Calc commission on stock items only.", true},
    {Cust::nolkup, "Exclude from lookups (except account #).", true},
    {Cust::noarbatch, "Exclude from AR Open Invoice Batch Report", false},
}};

constexpr std::array<const char*, 12> kMonthCaptions = {"Jan:", "Feb:", "Mar:", "Apr:",
                                                        "May:", "Jun:", "Jul", "Aug",
                                                        "Sep", "Oct", "Nov", "Dec"};
// Gives an empty text at end of file or when the table lacks the field, so such a box is shown
// blank and the field is not read.
QString trimmedText(const engine::OpenTable& c, std::string_view field) {
    if (c.eof() || !c.fieldIndex(field)) {
        return {};
    }
    return QString::fromStdString(std::string(engine::trimRight(c.text(field))));
}

} // namespace

// ---- AcctEdit and AcctVu ----

AcctEditWindow::AcctEditWindow(shell::Globals& g, ui::Toolkit& toolkit,
                               const AcctEditServices& services, bool view, QWidget* parent)
    : FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_g(g), m_toolkit(toolkit), m_name(view ? kAcctVu : kAcctEdit) {
    setObjectName(QString::fromStdString(m_name));
    setWindowTitle(QString::fromStdString(std::string(kAcctEditCaption)));
    setModal(true);
    // The controller is made inside action, so a failure there leaves m_controller null. The
    // constructor then stops with no widgets made, which is why changeEvent, refreshForm and
    // eventFilter test the pointer first.
    action([&] {
        m_controller = std::make_unique<AcctEditController>(
            g, services, view ? AcctForm::View : AcctForm::Editor);
    });
    if (!m_controller) {
        return;
    }
    const AcctLayout& layout = m_controller->layout();
    const auto label = [this](const char* text) { return new QLabel(text, this); };

    // The boxes.
    const std::map<AcctBox, int> widths = {
        {AcctBox::Company, 260}, {AcctBox::Email, 260}, {AcctBox::Addr1, 220},
        {AcctBox::Addr2, 220},   {AcctBox::City, 140},  {AcctBox::MiddleI, 24},
        {AcctBox::State, 30},    {AcctBox::Ext, 50},    {AcctBox::Ext2, 50},
        {AcctBox::Locked, 24},   {AcctBox::TaxYN, 24},  {AcctBox::Salesman, 40}};
    // The rule table decides which boxes exist and what each is called. The layout code below
    // looks them up by those names with operator[], which yields a null pointer for an unknown
    // name, so a name changed in the rules must be changed here as well.
    for (const AcctBoxRule& rule : acctBoxRules()) {
        if (view && (rule.box == AcctBox::CrossSt)) {
            continue;
        }
        const auto width = widths.find(rule.box);
        QLineEdit* made = box(std::string(rule.control), width == widths.end() ? 100 : width->second);
        if (rule.maxLength > 0) {
            made->setMaxLength(rule.maxLength);
        }
        // The box number is kept beside the widget so that eventFilter, which is handed only the
        // object, can tell the controller which box was entered or left.
        m_boxes[made] = static_cast<int>(rule.box);
    }
    // Texts that go with a code or come straight from the record: they can neither be typed in nor
    // take the focus, and refreshForm fills them.
    for (const char* shownOnly : {"AcctNum", "typepay", "terms", "taxrate", "storecd"}) {
        QLineEdit* made = box(shownOnly, 100);
        made->setReadOnly(true);
        made->setFocusPolicy(Qt::NoFocus);
    }
    // The card boxes stay out of m_boxes. They have controller calls of their own, which
    // eventFilter picks by object name.
    for (const char* card : {"ccnum", "ccname", "ccexpires"}) {
        box(card, 150);
    }
    // These five boxes are in both maps: they open a pick list on a click or key, and are still
    // entered and left like other boxes.
    m_lists[m_controls["typepaycd"]] = static_cast<int>(AcctList::PayBy);
    m_lists[m_controls["termscd"]] = static_cast<int>(AcctList::Terms);
    m_lists[m_controls["TaxCat"]] = static_cast<int>(AcctList::TaxCat);
    m_lists[m_controls["agecat"]] = static_cast<int>(AcctList::AgeCat);
    m_lists[m_controls["AcctCat"]] = static_cast<int>(AcctList::AcctCat);
    m_controls["Company"]->setAutoFillBackground(true);

    // Name and address.
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(label("Account #"), row, 0);
    grid->addWidget(m_controls["AcctNum"], row++, 1);
    // Adds a captioned row and moves on to the next. The increment stands in the second addWidget,
    // so caption and box share a row.
    const auto pair = [&](const char* caption, const char* name) {
        grid->addWidget(label(caption), row, 0);
        grid->addWidget(m_controls[name], row++, 1, 1, 3);
    };
    pair("Company", "Company");
    pair("Dear", "dear");
    grid->addWidget(label("Name"), row, 0);
    auto* names = new QHBoxLayout;
    for (const char* name : {"firstname", "middlei", "lastname"}) {
        names->addWidget(m_controls[name]);
    }
    grid->addLayout(names, row++, 1, 1, 3);
    pair("Job Title", "JobTitle");
    pair("Address", "addr1");
    grid->addWidget(m_controls["addr2"], row++, 1, 1, 3);
    grid->addWidget(label("City"), row, 0);
    auto* place = new QHBoxLayout;
    for (const char* name : {"city", "state", "zip"}) {
        place->addWidget(m_controls[name]);
    }
    grid->addLayout(place, row++, 1, 1, 3);
    if (!view) {
        pair("Cross St.", "crossst");
    }
    pair(view ? "Map Page" : "Map Code", "MapPage");
    for (const auto& [phone, ext] : {std::pair{"phone", "ext"}, std::pair{"Phone2", "Ext2"}}) {
        grid->addWidget(label("Phone"), row, 0);
        grid->addWidget(m_controls[phone], row, 1);
        grid->addWidget(label("Ext"), row, 2);
        grid->addWidget(m_controls[ext], row++, 3);
    }
    pair("FAX", "fax");
    pair("email address", "emailaddr");
    m_controls["emailaddr"]->setToolTip("Account email address goes here.");

    // Pay-by, card, credit and tax.
    auto* money = new QGridLayout;
    int line = 0;
    const auto codeAndText = [&](const char* caption, const char* code, const char* text) {
        money->addWidget(label(caption), line, 0);
        money->addWidget(m_controls[code], line, 1);
        money->addWidget(m_controls[text], line++, 2);
    };
    codeAndText("Pay By", "typepaycd", "typepay");
    codeAndText("Terms", "termscd", "terms");
    auto* card = new QGroupBox("Credit Card Information", this);
    auto* cardGrid = new QGridLayout(card);
    int cardLine = 0;
    for (const auto& [caption, name] :
         {std::pair{"Brand", "ccbrand"}, std::pair{"Number", "ccnum"}, std::pair{"Name", "ccname"},
          std::pair{"Expires", "ccexpires"}}) {
        cardGrid->addWidget(new QLabel(caption, card), cardLine, 0);
        cardGrid->addWidget(m_controls[name], cardLine++, 1);
    }
    money->addWidget(card, line++, 0, 1, 3);
    const auto single = [&](const char* caption, const char* name) {
        money->addWidget(label(caption), line, 0);
        money->addWidget(m_controls[name], line++, 1);
    };
    single("Credit Limit", "crlimit");
    single("Locked", "Locked");
    single("Discount %", "pctdiscnt");
    auto* taxable = new QCheckBox("Taxable", this);
    taxable->setObjectName("Taxable");
    m_controls["Taxable"] = taxable;
    money->addWidget(taxable, line, 0);
    auto* taxLabel = label("Taxable");
    taxLabel->setObjectName("TaxableLbl");
    m_controls["TaxableLbl"] = taxLabel;
    money->addWidget(taxLabel, line, 1);
    money->addWidget(m_controls["taxblswtch"], line++, 2);
    // The signal is clicked, not toggled: setChecked in refreshForm does not emit clicked, so
    // showing the record never reports back to the controller as a user's change.
    connect(taxable, &QCheckBox::clicked, this, [this](bool on) {
        action([this, on] { m_controller->taxableClicked(on); });
        refreshForm();
    });
    // Two ways to show one setting share this grid row: the tick box, or a label with the box
    // taxblswtch. The layout picks one and the other stays hidden, but both exist, so refreshForm
    // can fill either without a test.
    taxable->setVisible(layout.taxCheckBox);
    taxLabel->setVisible(!layout.taxCheckBox);
    m_controls["taxblswtch"]->setVisible(!layout.taxCheckBox);
    m_controls["taxblswtch"]->setFocusPolicy(Qt::ClickFocus);
    auto* taxCatLabel = label("Tax Cat.");
    auto* taxRateLabel = label("Tax Rate");
    money->addWidget(taxCatLabel, line, 0);
    money->addWidget(m_controls["TaxCat"], line++, 1);
    money->addWidget(taxRateLabel, line, 0);
    money->addWidget(m_controls["taxrate"], line++, 1);
    for (QWidget* tax : {static_cast<QWidget*>(taxCatLabel), static_cast<QWidget*>(taxRateLabel),
                         m_controls["TaxCat"], m_controls["taxrate"]}) {
        tax->setVisible(layout.taxCatShown);
    }

    // Caterer, categories and flags.
    auto* flags = new QGridLayout;
    int flag = 0;
    for (const CheckSpec& check : kChecks) {
        if (view && !check.inView) {
            continue;
        }
        auto* made = new QCheckBox(check.caption, this);
        made->setObjectName(QString::fromStdString(std::string(check.field)));
        m_checks[std::string(check.field)] = made;
        m_controls[std::string(check.field)] = made;
        // The field is captured by value, because the loop's reference to the check does not
        // outlast the constructor's loop.
        connect(made, &QCheckBox::clicked, this, [this, field = check.field](bool on) {
            action([this, field, on] { m_controller->checkClicked(field, on); });
            refreshForm();
        });
        // The commission percentage goes on the row just above the tick box that qualifies it.
        // Counting from 0, nowaiver takes row 0, caterer row 1, the percentage row 2 and
        // comonlystk row 3.
        if (check.field == Cust::comonlystk) {
            flags->addWidget(label("% Commission"), flag, 0);
            flags->addWidget(m_controls["caterprcnt"], flag++, 1);
        }
        flags->addWidget(made, flag++, 0, 1, 2);
    }
    for (const auto& [caption, name] : {std::pair{"Acct. Type", "AcctCat"},
                                        std::pair{"Aging Category", "agecat"},
                                        std::pair{"Sales Person's Initials", "salesman"}}) {
        flags->addWidget(label(caption), flag, 0);
        flags->addWidget(m_controls[name], flag++, 1);
    }
    if (view) {
        static_cast<QLineEdit*>(m_controls["AcctCat"])->setMaxLength(4);
    }
    auto* storeLabel = label("Store Code");
    // Shown for information only: it is disabled in the editor too, and its tick comes from the
    // record.
    auto* storeLock = new QCheckBox("Store Code Lock:", this);
    storeLock->setObjectName("storcdlock");
    storeLock->setEnabled(false);
    m_controls["storcdlock"] = storeLock;
    flags->addWidget(storeLabel, flag, 0);
    flags->addWidget(m_controls["storecd"], flag++, 1);
    flags->addWidget(storeLock, flag++, 0, 1, 2);
    for (QWidget* store : {static_cast<QWidget*>(storeLabel), m_controls["storecd"],
                           static_cast<QWidget*>(storeLock)}) {
        store->setVisible(layout.storeCodeShown);
    }

    // Sales history: a year a block, January to June over July to December and the total.
    auto* sales = new QGridLayout;
    // Each figure is named after its field, and refreshForm finds it again by that name to fill
    // it.
    const auto figure = [this](const std::string& name) {
        QLineEdit* made = box(name, 80);
        made->setMaximumWidth(90);
        made->setAlignment(Qt::AlignRight);
        made->setReadOnly(true);
        made->setFocusPolicy(Qt::NoFocus);
        return made;
    };
    int salesRow = 0;
    for (const auto& [caption, months, total] :
         {std::tuple{"Last Year", &kLastYearSales, "pytotal"},
          std::tuple{"Current Year", &kThisYearSales, "total"}}) {
        sales->addWidget(label(caption), salesRow++, 0, 1, 4);
        for (int month = 0; month < 12; ++month) {
            // Six months to a row, two columns each for caption and figure. September is month 8:
            // 8 % 6 = 2 gives column 4, and 8 / 6 = 1 puts it on the second row. The last figure
            // of a row is in column 11, so the total starts at 12.
            const int column = (month % 6) * 2;
            const int at = salesRow + month / 6;
            sales->addWidget(label(kMonthCaptions[month]), at, column);
            sales->addWidget(figure(std::string((*months)[month])), at, column + 1);
        }
        sales->addWidget(label("Total"), salesRow + 1, 12);
        sales->addWidget(figure(total), salesRow + 1, 13);
        // Steps over the two month rows. Last year has its caption on row 0 and months on rows 1
        // and 2, so the current year begins on row 3.
        salesRow += 2;
    }

    // Buttons.
    auto* buttons = new QHBoxLayout;
    auto* autoCaps = new QCheckBox("Auto Caps Off", this);
    autoCaps->setObjectName("AutoCapsOff");
    autoCaps->setVisible(layout.autoCapsShown);
    m_controls["AutoCapsOff"] = autoCaps;
    // Here toggled is enough, since refreshForm does not set this box.
    connect(autoCaps, &QCheckBox::toggled, this,
            [this](bool off) { m_controller->setAutoCapsOff(off); });
    buttons->addWidget(autoCaps);
    struct RowButton {
        const char* caption;
        const char* name;
        bool shown;
        std::function<void()> press;
    };
    const std::vector<RowButton> rowButtons = {
        {"Get Customer Record", "GetCust", layout.getCustomerShown,
         [this] { m_controller->getCustomerRecord(); }},
        {"Add Next Customer", "AddNext", layout.addNextShown,
         [this] {
             if (m_controller->addNextCustomer()) {
                 // The focus is moved by a zero timer, so it happens once the click, its action
                 // and the refresh after it have finished. The new customer's company box then
                 // receives an ordinary focus event and goes through boxEntered.
                 QTimer::singleShot(0, this, [this] { focusControl("Company"); });
             }
         }},
        {"View Notes", "ViewNotes", true, [this] { m_controller->viewNotes(); }},
        {"", "Charge2", layout.charge2Possible, [this] { m_controller->charge2Clicked(); }},
    };
    // Charge2 starts without a caption. The layout only says whether the button is possible; the
    // refresh at the end of the constructor sets its real caption and visibility.
    for (const RowButton& one : rowButtons) {
        QPushButton* made = button(one.caption, one.name, this);
        made->setVisible(one.shown);
        m_controls[one.name] = made;
        // The press function is copied into the slot, because rowButtons is a local that is gone
        // when the constructor returns.
        connect(made, &QPushButton::clicked, this, [this, press = one.press] {
            action(press);
            refreshForm();
        });
        buttons->addWidget(made);
    }
    QPushButton* doneButton = button("Done", "Done", this);
    m_controls["Done"] = doneButton;
    connect(doneButton, &QPushButton::clicked, this, [this] { pressDone(); });
    buttons->addWidget(doneButton);

    auto* columns = new QHBoxLayout;
    columns->addLayout(grid);
    columns->addLayout(money);
    columns->addLayout(flags);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    whole->addLayout(sales);
    whole->addLayout(buttons);

    // The read-only form: every control greyed but Done.
    if (view) {
        // Labels are left out so that they are not greyed along with the boxes.
        for (auto& [name, widget] : m_controls) {
            if (name != "Done" && !qobject_cast<QLabel*>(widget)) {
                widget->setEnabled(false);
            }
        }
    }
    // The tab order: the groups top to bottom, or the client edition's own.
    if (layout.tabOrder.empty()) {
        // Chains each control to the one before it. Lookup goes through control(), so names the
        // read-only form did not create, such as crossst and noarbatch, are passed over and their
        // neighbours are joined.
        QWidget* previous = nullptr;
        for (const char* name :
             {"Company", "dear", "firstname", "middlei", "lastname", "JobTitle", "addr1", "addr2",
              "city", "state", "zip", "crossst", "MapPage", "phone", "ext", "Phone2", "Ext2",
              "fax", "emailaddr", "typepaycd", "termscd", "ccbrand", "ccnum", "ccname",
              "ccexpires", "crlimit", "Locked", "pctdiscnt", "Taxable", "TaxCat", "nowaiver",
              "caterer", "caterprcnt", "comonlystk", "AcctCat", "agecat", "salesman", "nolkup",
              "noarbatch", "AutoCapsOff", "GetCust", "AddNext", "ViewNotes", "Charge2", "Done"}) {
            if (QWidget* next = control(name)) {
                if (previous) {
                    setTabOrder(previous, next);
                }
                previous = next;
            }
        }
    } else {
        // Everything is first taken out of the Tab chain, then the layout's names are put back in
        // their order. Controls not named can still be clicked. Each name in tabOrder has to be a
        // control made above, as the pointer is used untested.
        for (auto& [name, widget] : m_controls) {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        QWidget* previous = nullptr;
        for (const std::string& name : layout.tabOrder) {
            QWidget* next = m_controls[name];
            next->setFocusPolicy(Qt::StrongFocus);
            if (previous) {
                setTabOrder(previous, next);
            }
            previous = next;
        }
    }
    // Comes after the widgets are complete, so the window can be found by name only once it is
    // usable. The refresh precedes the fixed size because it sets captions and visibility that the
    // size hint depends on.
    m_toolkit.windows.add(m_name, *this);
    refreshForm();
    setFixedSize(sizeHint());
}

AcctEditWindow::~AcctEditWindow() {
    m_toolkit.windows.remove(m_name, *this);
}

// Makes a text box, files it under its name and watches its events. A width up to 50 is exact, so
// State stays at 30; a wider box takes its width as a minimum and may stretch, as Company does
// from 260.
QLineEdit* AcctEditWindow::box(const std::string& name, int width) {
    auto* made = new QLineEdit(this);
    made->setObjectName(QString::fromStdString(name));
    made->setMinimumWidth(width);
    if (width <= 50) {
        made->setMaximumWidth(width);
    }
    made->installEventFilter(this);
    m_controls[name] = made;
    return made;
}

// Looks a control up without adding it. Reading m_controls[name] instead would leave a null entry
// behind for a missing name, and the loops over m_controls use every entry.
QWidget* AcctEditWindow::control(const std::string& name) const {
    const auto found = m_controls.find(name);
    return found == m_controls.end() ? nullptr : found->second;
}

void AcctEditWindow::activate() {
    QDialog::show();
    raise();
    activateWindow();
}

void AcctEditWindow::focusControl(std::string_view name) {
    if (QWidget* target = control(std::string(name))) {
        target->setFocus();
    }
}

// The dialog is accepted only when action reports success; otherwise it stays open with its
// contents.
void AcctEditWindow::pressDone() {
    if (action([this] { m_controller->done(); })) {
        accept();
    }
}

void AcctEditWindow::changeEvent(QEvent* event) {
    // Qt sends this event on losing activation as well, so isActiveWindow limits the work to the
    // window coming to the front. The record is then shown anew, as another window may have
    // changed it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_controller) {
        action([this] { m_controller->focusGained(); });
        refreshForm();
    }
    FormDialog::changeEvent(event);
}

void AcctEditWindow::refreshForm() {
    // The flag stops a refresh from starting inside another one, for instance when something
    // within the action makes this window active again and changeEvent calls here. The inner call
    // simply returns and the outer one completes the display.
    if (!m_controller || m_refreshing) {
        return;
    }
    m_refreshing = true;
    action([this] {
        AcctEditController& edit = *m_controller;
        const engine::OpenTable& c = edit.customer();
        const AcctDisplay shownNow = edit.display();
        for (const auto& [widget, index] : m_boxes) {
            auto* line = static_cast<QLineEdit*>(widget);
            const auto which = static_cast<AcctBox>(index);
            // A box with the focus keeps its text, or a refresh would wipe out what is being
            // typed. Its read-only state is still brought up to date.
            if (!line->hasFocus()) {
                line->setText(QString::fromStdString(edit.shown(which)));
            }
            line->setReadOnly(shownNow.placeholder && acctBoxRule(which).placeholder);
        }
        for (const auto& [name, field] : {std::pair{"AcctNum", Cust::acctnum},
                                          std::pair{"typepay", Cust::typepay},
                                          std::pair{"terms", Cust::terms},
                                          std::pair{"storecd", Cust::storecd}}) {
            static_cast<QLineEdit*>(m_controls[name])->setText(trimmedText(c, field));
        }
        char rate[32];
        // Two decimals at all times: 8.5 is shown as 8.50, and end of file as 0.00.
        std::snprintf(rate, sizeof rate, "%.2f", c.eof() ? 0.0 : c.number(Cust::taxrate));
        static_cast<QLineEdit*>(m_controls["taxrate"])->setText(rate);
        for (const auto& months : {kLastYearSales, kThisYearSales}) {
            for (std::string_view month : months) {
                static_cast<QLineEdit*>(m_controls[std::string(month)])
                    ->setText(QString::fromStdString(
                        salesFigure(c.eof() ? 0.0 : c.number(month))));
            }
        }
        static_cast<QLineEdit*>(m_controls["pytotal"])
            ->setText(QString::fromStdString(shownNow.lastYearTotal));
        static_cast<QLineEdit*>(m_controls["total"])
            ->setText(QString::fromStdString(shownNow.currentYearTotal));
        for (const auto& [name, text] : {std::pair{"ccnum", &shownNow.cardNumber},
                                         std::pair{"ccname", &shownNow.cardName},
                                         std::pair{"ccexpires", &shownNow.cardExpires}}) {
            auto* line = static_cast<QLineEdit*>(m_controls[name]);
            if (!line->hasFocus()) {
                line->setText(QString::fromStdString(*text));
            }
            line->setReadOnly(shownNow.placeholder);
        }
        for (auto& [field, check] : m_checks) {
            check->setChecked(edit.ticked(field));
        }
        static_cast<QCheckBox*>(m_controls["storcdlock"])->setChecked(edit.ticked(Cust::storcdlock));
        static_cast<QCheckBox*>(m_controls["Taxable"])->setChecked(shownNow.taxableTicked);

        // Both the caption and the visibility may differ from one customer to the next, so they
        // are set on each refresh.
        auto* charge2 = static_cast<QPushButton*>(m_controls["Charge2"]);
        charge2->setVisible(shownNow.charge2Shown);
        charge2->setText(QString::fromStdString(shownNow.charge2Caption));
        // White is set explicitly as well, so the red does not linger after moving to a customer
        // without it.
        QPalette palette = m_controls["Company"]->palette();
        palette.setColor(QPalette::Base, shownNow.companyRed ? Qt::red : Qt::white);
        m_controls["Company"]->setPalette(palette);
    });
    m_refreshing = false;
}

bool AcctEditWindow::eventFilter(QObject* watched, QEvent* event) {
    // The read-only form needs none of the handling below, so no box there is entered, left or
    // written.
    if (!m_controller || m_controller->form() == AcctForm::View) {
        return FormDialog::eventFilter(watched, event);
    }
    auto* line = qobject_cast<QLineEdit*>(watched);
    const auto list = m_lists.find(watched);
    // Called only once the box is known to be in m_lists, since it reads through the iterator.
    // Without a typed text the list opens unpositioned by key.
    const auto openList = [this, list](const std::string& typed = {}) {
        action([this, list, typed] {
            m_controller->openList(static_cast<AcctList>(list->second), typed);
        });
        refreshForm();
    };
    if (list != m_lists.end()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A double-click begins with this press, a right click ends in its context menu.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                openList();
            }
            break;
        case QEvent::ContextMenu:
            openList();
            // The event is consumed, so the text box's own context menu does not appear as well.
            return true;
        case QEvent::KeyPress:
            if (const auto* key = static_cast<QKeyEvent*>(event);
                entry::opensPickList(*key) &&
                m_controller->keyOpensList(static_cast<AcctList>(list->second))) {
                // The key opens the list and picks out the first row it begins.
                openList(key->text().toStdString());
                // The key is consumed and does not end up in the box too. When keyOpensList
                // refuses, the key goes on and is typed normally.
                return true;
            }
            break;
        default:
            break;
        }
    }
    const auto found = m_boxes.find(watched);
    if (line && found != m_boxes.end()) {
        const auto which = static_cast<AcctBox>(found->second);
        if (event->type() == QEvent::FocusIn) {
            // Filled by reference inside the action. If the action fails before assigning it, the
            // mask stays empty and the box is edited as plain text.
            std::string mask;
            action([this, which, &mask] { mask = m_controller->boxEntered(which); });
            refreshForm();
            // Entering may fill the box itself (a blank state takes the home state): the box
            // shows it, or leaving it would write back what it showed before.
            line->setText(QString::fromStdString(m_controller->shown(which)));
            if (which == AcctBox::Phone || which == AcctBox::Phone2 || which == AcctBox::Fax) {
                // The text is saved before the mask changes and set again afterwards, so the
                // number is laid out through the new mask.
                const QString value = line->text();
                line->setInputMask(mask.empty() ? QString() : QString::fromStdString(mask));
                line->setText(value);
            }
        } else if (event->type() == QEvent::FocusOut) {
            QString typed = line->text();
            // With a mask such as 999-999-9999, Qt reports an untouched box as "--", which strips
            // to nothing and is cleared. A partial "555--" still has digits and is passed on as it
            // stands. The text was read before the mask is removed, because removing it may alter
            // the box.
            if (!line->inputMask().isEmpty()) {
                // An untouched mask leaves only its dashes: the number stays blank.
                if (line->text().remove('-').trimmed().isEmpty()) {
                    typed.clear();
                }
                line->setInputMask(QString());
            }
            const std::string text = typed.toStdString();
            action([this, which, text] { m_controller->boxLeft(which, text); });
            // Shows what the controller made of the text, which need not be what was typed.
            refreshForm();
        }
    } else if (line && event->type() == QEvent::FocusOut) {
        const std::string text = line->text().toStdString();
        // Boxes outside m_boxes arrive here. The three card boxes each have their own call, and
        // another name leads only to the refresh.
        const QString name = line->objectName();
        if (name == "ccnum") {
            action([this, text] { m_controller->cardNumberLeft(text); });
        } else if (name == "ccname") {
            action([this, text] { m_controller->cardNameLeft(text); });
        } else if (name == "ccexpires") {
            action([this, text] { m_controller->cardExpiresLeft(text); });
        }
        refreshForm();
    } else if (line && event->type() == QEvent::FocusIn && line->objectName() == "ccnum") {
        // Typing a number replaces the whole of it.
        QTimer::singleShot(0, line, [line] { line->selectAll(); });
    }
    return FormDialog::eventFilter(watched, event);
}

// ---- AccNotes ----

AccNotesWindow::AccNotesWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_toolkit(toolkit),
      m_controller(std::make_unique<AccNotesController>(g, &toolkit.windows)),
      m_int(new QPlainTextEdit(this)), m_ext(new QPlainTextEdit(this)),
      m_company(new QLineEdit(this)), m_done(button("Done", "Done", this)) {
    setObjectName(QString::fromStdString(std::string(kAccNotes)));
    setWindowTitle(QString::fromStdString(std::string(kAccNotesCaption)));
    // Nobody keeps the pointer after the opener's show, so the window frees itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    m_int->setObjectName("intmemo");
    m_ext->setObjectName("extmemo");
    m_company->setObjectName("company");
    m_int->setToolTip("Notes to employees. Will not be seen by the customer.");
    m_ext->setToolTip("Notes that will be seen by the customer.");
    for (QPlainTextEdit* memo : {m_int, m_ext}) {
        memo->setTabChangesFocus(true); // Tab leaves the memo
        memo->installEventFilter(this);
    }
    m_company->setFocusPolicy(Qt::ClickFocus);
    m_company->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_company);
    layout->addWidget(new QLabel("Memo for Internal Use Only", this));
    layout->addWidget(m_int);
    layout->addWidget(new QLabel("Memo to go on invoice", this));
    layout->addWidget(m_ext);
    layout->addWidget(m_done);
    // Goes through close, so Done and the title bar's button both store the memos in closeEvent.
    connect(m_done, &QPushButton::clicked, this, [this] { close(); });
    m_toolkit.windows.add(kAccNotes, *this);
    refresh();
    setFixedSize(420, 360);
}

AccNotesWindow::~AccNotesWindow() {
    // Still visible here means the window is being destroyed without a close, as when its parent
    // goes, so closeEvent has not stored the memos. After a normal close it is hidden and they are
    // not stored twice. The memos and the controller still exist at this point.
    if (isVisible()) {
        store(m_int);
        store(m_ext);
    }
    m_toolkit.windows.remove(kAccNotes, *this);
}

void AccNotesWindow::activate() {
    QDialog::show();
    raise();
    activateWindow();
}

// Each box is passed over while it has the focus, so a refresh does not replace a note being
// written.
void AccNotesWindow::refresh() {
    m_toolkit.actions.run([this] {
        if (!m_int->hasFocus()) {
            m_int->setPlainText(QString::fromStdString(m_controller->shown(NotesBox::IntMemo)));
        }
        if (!m_ext->hasFocus()) {
            m_ext->setPlainText(QString::fromStdString(m_controller->shown(NotesBox::ExtMemo)));
        }
        if (!m_company->hasFocus()) {
            m_company->setText(QString::fromStdString(m_controller->shown(NotesBox::Company)));
        }
    });
}

void AccNotesWindow::store(QPlainTextEdit* memo) {
    // Whatever is not m_int counts as the external memo, so callers may pass only one of the two.
    const NotesBox which = memo == m_int ? NotesBox::IntMemo : NotesBox::ExtMemo;
    const std::string text = memo->toPlainText().toStdString();
    m_toolkit.actions.run([this, which, text] { m_controller->boxLeft(which, text); });
}

void AccNotesWindow::closeEvent(QCloseEvent* event) {
    // Both are stored, because the memo being typed in may not have lost the focus before the
    // window closes.
    store(m_int);
    store(m_ext);
    FormDialog::closeEvent(event);
}

bool AccNotesWindow::eventFilter(QObject* watched, QEvent* event) {
    // The cast holds because the constructor installs this filter on the two memos alone; watching
    // another kind of widget would need a type test here.
    auto* memo = static_cast<QPlainTextEdit*>(watched);
    if (event->type() == QEvent::FocusIn) {
        const NotesBox which = memo == m_int ? NotesBox::IntMemo : NotesBox::ExtMemo;
        m_toolkit.actions.run([this, which] { m_controller->boxEntered(which); });
    } else if (event->type() == QEvent::FocusOut) {
        store(memo);
    }
    return FormDialog::eventFilter(watched, event);
}

// ---- registration ----

void registerCustomerRecords(shell::Globals& g, ui::Toolkit& toolkit, ui::MainWindow& mainWindow,
                             shell::ProcedureRegistry& procedures) {
    QWidget* parent = &mainWindow;
    AcctEditServices services;
    services.windows = &toolkit.windows;
    services.runPickList = [&toolkit, parent](shell::PickList& list) {
        shell::PickListWindow::run(list, toolkit, parent);
    };
    // The search is looked up by name when it is asked for, so it may be registered after this
    // function has run.
    services.openSearch = [&procedures] { procedures.run("AcctPk"); };
    // Captures the services by value, as the openers outlive this call, while g and the toolkit
    // are held by reference and must outlive the openers. The window is a local: exec blocks until
    // it closes, and its destructor then takes it off the window list.
    const auto run = [&g, &toolkit, parent, services](bool view) {
        AcctEditWindow window(g, toolkit, services, view, parent);
        if (window.ready()) {
            window.exec();
        }
    };
    toolkit.windows.setOpener(kAcctEdit, [run] { run(false); });
    toolkit.windows.setOpener(kAcctVu, [run] { run(true); });
    toolkit.windows.setOpener(kAccNotes, [&g, &toolkit, parent] {
        // Qt blocks input to windows outside a modal dialog but not to its children. Opened from
        // the customer editor, the notes must therefore be its child to be usable; with no modal
        // window up, the main window is the parent.
        QWidget* modal = QApplication::activeModalWidget();
        (new AccNotesWindow(g, toolkit, modal ? modal : parent))->show();
    });
    // The procedure receives a function that opens the editor, so whether and when it opens is up
    // to EditCustomers.
    procedures.add(kEditCustomers, [&g, run] { EditCustomers(g, [run] { run(false); }); });
}

} // namespace zentu::records
