/*
 * Builds the modal item editor, the form that adds an item and a small dialog offering two
 * numbers, and ties their widgets to controllers that hold the data. Boxes file their key, entry
 * and leave callbacks in maps by widget, and one event filter in ItemForm looks them up as keys
 * and focus events arrive. Callbacks run through the action wrapper, and a redraw then copies the
 * controller's state back into the widgets. The controller decides when the work is over: the
 * redraw sees its closed flag and accepts the dialog. The functions at the end supply the editor's
 * services and register the ways to open both windows.
 */
#include "records/widgets/invt_edit_window.h"

#include "data/inventory.h"
#include "items/invt_pk.h"
#include "items/line_utilities.h"
#include "records/invt_add_i.h"
#include "records/invt_edit.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/login_dialog.h"
#include "shell/widgets/pick_list_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zentu::records {

namespace Invt = data::Invt;

namespace {

// CustomizeWindowHint turns off the default title bar buttons, so that just the title and the
// close box named here remain.
constexpr Qt::WindowFlags kFixedWithCloseBox =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// True for one character from space (32) to 'z' (122) with no Shift, Ctrl or Alt. An 'a' passes,
// while Shift+A, Tab (9) and Backspace (8) do not and go on to the box as usual. The mask leaves
// out the keypad modifier, so keypad digits pass too.
bool plainPrintable(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier |
                                                           Qt::ControlModifier | Qt::AltModifier);
    const QString text = key->text();
    return mods == Qt::NoModifier && text.size() == 1 && text[0].unicode() >= 32 &&
           text[0].unicode() <= 122;
}

// Esc with Shift, Ctrl or Alt held does not count.
bool plainEsc(const QKeyEvent* key) {
    return key->key() == Qt::Key_Escape &&
           !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// ---- ItemForm ---------------------------------------------------------------------------------

ItemForm::ItemForm(ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kFixedWithCloseBox), m_toolkit(toolkit) {
    setModal(true);
}

// Null for a field without a box. The redraws use the result for a few fixed fields without a
// test, so the constructor must have made those boxes first.
QLineEdit* ItemForm::box(const std::string& field) const {
    const auto found = m_boxes.find(field);
    return found == m_boxes.end() ? nullptr : found->second;
}

// Compares the text the button holds now, so an ampersand must be given doubled, as it is stored.
// InvtEditWindow::showRecord uses the result untested: the captions it asks for must stay the same
// as those in the constructor's button table.
QPushButton* ItemForm::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// The redraw follows whether or not the action succeeded. It is also what closes the window,
// because an action just marks its controller closed and showRecord() turns that into accept().
void ItemForm::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    showRecord();
}

// Makes a box and files it under its field name, which the redraw later uses to ask the controller
// for the text. Either callback may be null. A maxLength of 0 leaves Qt's own limit in place. Key
// handlers are not set here: callers add them to m_keys.
QLineEdit* ItemForm::lineBox(const std::string& field, int maxLength, std::function<void()> enter,
                             std::function<bool(const std::string&)> leave) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(qs(field));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->installEventFilter(this);
    m_boxes[field] = edit;
    m_entries[edit] = std::move(enter);
    m_leaves[edit] = std::move(leave);
    return edit;
}

QPushButton* ItemForm::actionButton(const QString& caption, std::function<void()> action) {
    auto* made = new QPushButton(caption, this);
    // In a dialog a push button is auto-default, so Enter in a box would press one. Turning this
    // off means that a button runs its action just when it is pressed itself.
    made->setAutoDefault(false);
    connect(made, &QPushButton::clicked, this, [this, action = std::move(action)] { act(action); });
    return made;
}

// The three maps are keyed by the watched object, so a widget needs both installEventFilter(this)
// and a map entry to be served. A key handler that returns true swallows the key; focus events go
// on to the base class in any case, as the widget needs them to draw its cursor.
bool ItemForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (const auto key = m_keys.find(watched); key != m_keys.end())
            if (key->second(static_cast<QKeyEvent*>(event)))
                return true;
    }
    // The function is tested as well as the lookup, because boxes such as Add Qty are filed with a
    // null entry. The focus reason is not looked at here, so coming back from another window runs
    // the entry again.
    if (event->type() == QEvent::FocusIn && !m_refocusing) {
        if (const auto enter = m_entries.find(watched); enter != m_entries.end() && enter->second)
            m_toolkit.actions.run(enter->second);
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const auto leave = m_leaves.find(watched);
        // Opening a popup menu or another window takes the focus without the user having left the
        // box. When a key in the Sales box opens its list, for instance, the leave callback must
        // not run on the half-finished value.
        if (leave != m_leaves.end() && leave->second && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason) {
            auto* edit = static_cast<QWidget*>(watched);
            // Stays true if the action ends before the callback returns a result, so a failed
            // action lets the focus move on instead of holding the user in the box.
            bool accepted = true;
            // The memo boxes and the kit box read their own value.
            const auto* line = qobject_cast<QLineEdit*>(watched);
            const std::string typed = line ? line->text().toStdString() : std::string();
            m_toolkit.actions.run([&] { accepted = leave->second(typed); });
            // The box has already lost the focus at this point, so the redraw replaces what was
            // typed with the value the controller now holds.
            showRecord();
            if (!accepted) {
                // The value was refused: the focus goes back without running the entry again.
                m_refocusing = true;
                // The focus change is still under way inside this event, so the return waits for
                // the event loop. Until then m_refocusing also holds back the entry callback of
                // the box that was about to receive the focus. Passing edit as the context drops
                // the call if the box is destroyed first.
                QTimer::singleShot(0, edit, [this, edit] {
                    edit->setFocus();
                    m_refocusing = false;
                });
            }
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- InvtEditWindow ---------------------------------------------------------------------------

InvtEditWindow::InvtEditWindow(InvtEdit& editor, ui::Toolkit& toolkit, QWidget* parent)
    : ItemForm(toolkit, parent), m_editor(editor) {
    setObjectName("invtedit");
    setWindowTitle(InvtEdit::kCaption);
    auto* layout = new QVBoxLayout(this);

    // Wires a record field to the controller under its own name. The name is captured by value
    // because the callbacks outlive this constructor. A false from leaveField() sends the focus
    // back to the box.
    auto field = [this](const std::string& name, int width) {
        return lineBox(
            name, width, [this, name] { m_editor.enterField(name); },
            [this, name](const std::string& typed) { return m_editor.leaveField(name, typed); });
    };
    // Sets the one key handler a box can have, replacing any earlier one. Returning true keeps the
    // same Esc from reaching the dialog after reject() has dealt with it.
    auto escCloses = [this](QLineEdit* edit) {
        m_keys[edit] = [this](QKeyEvent* key) {
            if (!plainEsc(key))
                return false;
            reject();
            return true;
        };
    };
    auto grid = [](QWidget* owner) { return new QGridLayout(owner); };
    // Takes two grid columns, the caption in `column` and the box next to it. The label is
    // remembered under the name so that showBox() can hide it together with its box. Adding the
    // widgets to the layout also makes them children of the group box.
    auto labelled = [this](QGridLayout* g, int row, int column, const QString& caption,
                           QWidget* w, const std::string& name) {
        auto* label = new QLabel(caption, this);
        m_labels[name] = label;
        g->addWidget(label, row, column);
        g->addWidget(w, row, column + 1);
    };

    // Identity and categories.
    auto* identity = new QGroupBox(this);
    QGridLayout* ig = grid(identity);
    QLineEdit* item = field(std::string(Invt::part_numbr), 15);
    labelled(ig, 0, 0, "Item", item, std::string(Invt::part_numbr));
    // The controller chooses which field holds the description, so the box is filed under that
    // name while its label is filed under the fixed name "desc".
    QLineEdit* desc = field(std::string(editor.descriptionField()), 45);
    escCloses(desc);
    labelled(ig, 0, 2, "Desc", desc, "desc");
    QLineEdit* sales = field(std::string(Invt::salescat), 4);
    escCloses(sales);
    // This replaces the handler that escCloses() has just set, so it repeats the Esc test.
    m_keys[sales] = [this](QKeyEvent* key) {
        if (plainEsc(key)) {
            reject();
            return true;
        }
        // Keys such as Tab, Backspace and shifted letters are left to the box. A plain 'c' is
        // swallowed: it opens the list and is not typed.
        if (!plainPrintable(key))
            return false;
        act([this] { m_editor.salesCatList(); });
        return true;
    };
    // Without this policy Qt shows the box's own edit menu and the signal connected below is not
    // sent.
    sales->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sales, &QLineEdit::customContextMenuRequested, this,
            [this] { act([this] { m_editor.salesCatList(); }); });
    labelled(ig, 1, 0, "Sales", sales, std::string(Invt::salescat));
    auto* codes = new QWidget(this);
    auto* cl = new QHBoxLayout(codes);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(new QLabel("Categories:", codes));
    for (auto [name, caption] : {std::pair{Invt::sizecat, "Size"}, std::pair{Invt::misccat, "Misc"},
                                 std::pair{Invt::pricecat, "Price"}}) {
        QLineEdit* code = field(std::string(name), 4);
        escCloses(code);
        cl->addWidget(new QLabel(caption, codes));
        cl->addWidget(code);
    }
    ig->addWidget(codes, 1, 2, 1, 2);
    // A widget of its own, so that the redraw can hide both captions and both boxes in one call.
    m_categoryRow = new QWidget(this);
    auto* cr = new QHBoxLayout(m_categoryRow);
    cr->setContentsMargins(0, 0, 0, 0);
    cr->addWidget(new QLabel("Category", m_categoryRow));
    cr->addWidget(field(std::string(Invt::category), 15));
    cr->addWidget(new QLabel("Prefix", m_categoryRow));
    cr->addWidget(field(std::string(Invt::abbrcat), 4));
    ig->addWidget(m_categoryRow, 2, 0, 1, 4);
    layout->addWidget(identity);

    auto* middle = new QHBoxLayout;
    layout->addLayout(middle);

    // Quantities.
    auto* quantities = new QGroupBox(this);
    QGridLayout* qg = grid(quantities);
    int row = 0;
    for (auto [name, caption] :
         {std::pair{Invt::on_hand, "On Hand"}, std::pair{Invt::on_order, "On Order"},
          std::pair{Invt::committed, "Committed"}, std::pair{Invt::dedicated, "Dedicated"},
          std::pair{Invt::onhand_l2, "Physical Count"}, std::pair{Invt::reord_levl, "Reorder Level"},
          std::pair{Invt::reord_qty, "Reorder Qty"}, std::pair{Invt::weight, "Weight"},
          std::pair{Invt::lotsizname, "Unit"}}) {
        // Width 0 sets no length limit on these boxes. The leave callback is where the controller
        // gets to refuse a value.
        QLineEdit* q = field(std::string(name), 0);
        if (name != Invt::onhand_l2 && name != Invt::lotsizname)
            escCloses(q);
        labelled(qg, row++, 0, caption, q, std::string(name));
    }
    // Not a field of the record: the amount goes to leaveAddQty() and the redraw takes the text
    // from addQtyText(). It has no entry action, and the callback's result can still refuse the
    // value.
    QLineEdit* addQty = lineBox(
        "addqty", 7, nullptr, [this](const std::string& typed) { return m_editor.leaveAddQty(typed); });
    labelled(qg, 0, 2, "Add Qty", addQty, "addqty");
    // The callback returns true whatever the controller makes of the password, so the focus is not
    // sent back. The redraw skips this box, and the typed text stays as it is.
    QLineEdit* pswd = lineBox("pswd", 10, nullptr, [this](const std::string& typed) {
        m_editor.leavePassword(typed);
        return true;
    });
    pswd->setEchoMode(QLineEdit::Password);
    labelled(qg, 2, 2, "Pswd", pswd, "pswd");
    middle->addWidget(quantities);

    // Prices.
    auto* prices = new QGroupBox(this);
    QGridLayout* pg = grid(prices);
    row = 0;
    for (auto [name, caption] :
         {std::pair{Invt::price, "Price"}, std::pair{Invt::saleprice, "Price If Sold"},
          std::pair{Invt::cost, "Cost"}, std::pair{Invt::ledgercode, "Ledger Code"}}) {
        QLineEdit* p = field(std::string(name), 0);
        if (name != Invt::ledgercode)
            escCloses(p);
        labelled(pg, row++, 0, caption, p, std::string(name));
    }
    // Chosen once, when the window is built: the tax setting is either a check box on one field or
    // a one-character box on another. The redraw copes with both because it walks the maps and
    // finds just the one that was made.
    if (editor.taxCheckBox()) {
        addCheck(std::string(Invt::taxsw), "Taxable", [this](bool on) { m_editor.setTaxable(on); });
        pg->addWidget(m_checks[std::string(Invt::taxsw)], row++, 0, 1, 2);
    } else {
        QLineEdit* taxable = field(std::string(Invt::taxable), 1);
        escCloses(taxable);
        labelled(pg, row++, 0, "Taxable", taxable, std::string(Invt::taxable));
    }
    addCheck(std::string(Invt::tmupricing), "Time Unit Pricing",
             [this](bool on) { m_editor.setFlag(Invt::tmupricing, on); });
    // The lookup with [] would insert a null pointer for an unknown name, so addCheck() must have
    // run for this field first.
    pg->addWidget(m_checks[std::string(Invt::tmupricing)], row++, 0, 1, 2);
    m_timeUnits = new QWidget(this);
    auto* tg = new QGridLayout(m_timeUnits);
    tg->setContentsMargins(0, 0, 0, 0);
    tg->addWidget(new QLabel("UNITS", m_timeUnits), 0, 0);
    tg->addWidget(new QLabel("PRICES", m_timeUnits), 0, 1);
    // Rows 1 to 5 sit under the captions in row 0, and n serves both as the grid row and as the
    // number of the field pair. Each callback captures its own copy of n, so typing in the third
    // unit box calls timeUnitList(3).
    for (int n = 1; n <= 5; ++n) {
        QLineEdit* unit = field(Invt::timeunit(n), 10);
        m_keys[unit] = [this, n](QKeyEvent* key) {
            if (!plainPrintable(key))
                return false;
            act([this, n] { m_editor.timeUnitList(n); });
            return true;
        };
        unit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(unit, &QLineEdit::customContextMenuRequested, this,
                [this, n] { act([this, n] { m_editor.timeUnitList(n); }); });
        tg->addWidget(unit, n, 0);
        tg->addWidget(field(Invt::tmuprice(n), 0), n, 1);
    }
    pg->addWidget(m_timeUnits, row++, 0, 1, 2);
    middle->addWidget(prices);

    // Options.
    auto* options = new QGroupBox(this);
    auto* og = new QVBoxLayout(options);
    const char* snCaptions[] = {"S/N Required", "No S/Ns", "Optional S/Ns"};
    const SnChoice snChoices[] = {SnChoice::Required, SnChoice::None, SnChoice::Optional};
    for (int n = 0; n < 3; ++n) {
        // Radio buttons exclude others with the same parent. Having `options` as parent keeps
        // these three apart from the sort order buttons, which belong to the window.
        m_sn[n] = new QRadioButton(snCaptions[n], options);
        const SnChoice choice = snChoices[n];
        connect(m_sn[n], &QRadioButton::clicked, this,
                [this, choice] { act([this, choice] { m_editor.chooseSn(choice); }); });
        og->addWidget(m_sn[n]);
    }
    addCheck(std::string(Invt::nodeplete), "Not Depletable",
             [this](bool on) { m_editor.setNotDepletable(on); });
    addCheck(std::string(Invt::kit), "This Item IS a KIT", [this](bool on) { m_editor.setKit(on); });
    // A check box is not made by lineBox(), so the filter and the leave callback are set by hand.
    // The callback ignores its text argument, which is empty for anything but a line edit, and
    // does not refuse.
    m_checks[std::string(Invt::kit)]->installEventFilter(this);
    m_leaves[m_checks[std::string(Invt::kit)]] = [this](const std::string&) {
        m_editor.leaveKit();
        return true;
    };
    addCheck(std::string(Invt::nodamwav), "Start Line Item with  Damage Waiver off",
             [this](bool on) { m_editor.setFlag(Invt::nodamwav, on); });
    // The caption starts empty because it comes from the controller's view, and the redraw fills
    // it in.
    addCheck(std::string(Invt::alllocitm), "", [this](bool on) { m_editor.setFlag(Invt::alllocitm, on); });
    addCheck(std::string(Invt::invtovback), "Get Employee initials for local overbooking",
             [this](bool on) { m_editor.setFlag(Invt::invtovback, on); });
    // These literals must equal the field names given to addCheck() above. A name that differs
    // would insert a null check box, which the redraw would then use.
    for (const char* name : {"nodeplete", "kit", "nodamwav", "alllocitm", "invtovback"})
        og->addWidget(m_checks[name]);
    auto* hours = new QWidget(options);
    auto* hg = new QGridLayout(hours);
    hg->setContentsMargins(0, 0, 0, 0);
    hg->addWidget(new QLabel("Setup (Hrs.)", hours), 0, 0);
    hg->addWidget(field(std::string(Invt::setuphrs), 0), 0, 1);
    hg->addWidget(new QLabel("Cleanup (Hrs.)", hours), 1, 0);
    hg->addWidget(field(std::string(Invt::cleanuphrs), 0), 1, 1);
    og->addWidget(hours);
    middle->addWidget(options);

    // Messages and vendor.
    auto* lower = new QHBoxLayout;
    layout->addLayout(lower);
    auto* messages = new QGroupBox(this);
    auto* mg = new QGridLayout(messages);
    m_message = new QPlainTextEdit(messages);
    m_message->setObjectName("message");
    m_message->setTabChangesFocus(true); // Tab goes on to the next box, as in every memo
    m_message->installEventFilter(this);
    // The filter passes an empty string for a memo, so the callback reads the text itself. The
    // result of leaveField() is passed back, so a memo can be refused like a line box.
    m_leaves[m_message] = [this](const std::string&) {
        return m_editor.leaveField(Invt::message, m_message->toPlainText().toStdString());
    };
    mg->addWidget(m_message, 0, 0, 1, 3);
    mg->addWidget(new QLabel("Show on", messages), 1, 0);
    m_invoice = new QCheckBox("Invoice", messages);
    m_screen = new QCheckBox("Screen", messages);
    // The two boxes stand for one setting, so a click on either sends both states together. They
    // stay out of m_checks because the redraw ticks them from two flags of the view, not from a
    // field's text.
    for (QCheckBox* box : {m_invoice, m_screen})
        connect(box, &QCheckBox::clicked, this, [this] {
            act([this] { m_editor.setShowOn(m_invoice->isChecked(), m_screen->isChecked()); });
        });
    mg->addWidget(m_invoice, 1, 1);
    mg->addWidget(m_screen, 1, 2);
    QLineEdit* raw = field(std::string(Invt::shoitmmsg), 1);
    raw->setVisible(editor.rawShowOnShown());
    mg->addWidget(raw, 1, 3);
    m_pickMessage = new QPlainTextEdit(messages);
    m_pickMessage->setObjectName("pickmsg");
    m_pickMessage->setTabChangesFocus(true);
    m_pickMessage->installEventFilter(this);
    m_leaves[m_pickMessage] = [this](const std::string&) {
        return m_editor.leaveField(Invt::pickmsg, m_pickMessage->toPlainText().toStdString());
    };
    auto* pickLabel = new QLabel("Pick List Msg", messages);
    mg->addWidget(pickLabel, 2, 0);
    mg->addWidget(m_pickMessage, 2, 1, 1, 3);
    // Hidden, not left out: the redraw fills the memo without testing whether it exists.
    pickLabel->setVisible(editor.pickMessageShown());
    m_pickMessage->setVisible(editor.pickMessageShown());
    lower->addWidget(messages);

    auto* vendor = new QGroupBox(this);
    QGridLayout* vg = grid(vendor);
    QLineEdit* vendorCode = field(std::string(Invt::vendor_cd1), 6);
    // Replaces the entry callback that field() set. The leave callback stays the ordinary
    // leaveField().
    m_entries[vendorCode] = [this] { m_editor.enterVendor(); };
    m_keys[vendorCode] = [this](QKeyEvent* key) {
        if (plainEsc(key)) {
            reject();
            return true;
        }
        const QString text = key->text();
        // A letter opens the vendor action with that letter as its argument, so 'S' arrives as
        // 'S'. Shift is allowed here, unlike in plainPrintable(). Digits and editing keys return
        // false and are typed into the box as usual.
        if (text.size() != 1 || !text[0].isLetter() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const char typed = static_cast<char>(text[0].toLatin1());
        act([this, typed] { m_editor.vendorKey(typed); });
        return true;
    };
    vendorCode->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vendorCode, &QLineEdit::customContextMenuRequested, this,
            [this] { act([this] { m_editor.vendorRightClick(); }); });
    labelled(vg, 0, 0, "Vendor #", vendorCode, std::string(Invt::vendor_cd1));
    QLineEdit* vendorPart = field(std::string(Invt::vndr1pnum), 20);
    escCloses(vendorPart);
    labelled(vg, 1, 0, "Vendor's Part #", vendorPart, std::string(Invt::vndr1pnum));
    vendor->setVisible(editor.vendorShown());
    lower->addWidget(vendor);

    // History.
    auto* history = new QGroupBox(this);
    auto* hy = new QGridLayout(history);
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    hy->addWidget(new QLabel("Current Year", history), 1, 0);
    hy->addWidget(new QLabel("Last Year", history), 2, 0);
    for (int n = 1; n <= 12; ++n) {
        hy->addWidget(new QLabel(kMonths[n - 1], history), 0, n);
        for (const std::string& name : {Invt::month(n), Invt::pymonth(n)}) {
            // The monthly figures have no callbacks and cannot take the focus. They are still
            // filed in m_boxes, which is how the redraw fills them.
            QLineEdit* figure = lineBox(name, 0, nullptr, nullptr);
            figure->setReadOnly(true);
            figure->setFocusPolicy(Qt::NoFocus);
            // The row follows from the field name: one that begins with 'p' goes to the last
            // year's row, any other to the current year's. A renamed field could land in the wrong
            // row.
            hy->addWidget(figure, name[0] == 'p' ? 2 : 1, n);
        }
    }
    hy->addWidget(new QLabel("Total", history), 0, 13);
    m_currentTotal = new QLabel(history);
    m_lastTotal = new QLabel(history);
    hy->addWidget(m_currentTotal, 1, 13);
    hy->addWidget(m_lastTotal, 2, 13);
    QLineEdit* received = field(std::string(Invt::last_rcpt), 10);
    QLineEdit* sold = field(std::string(Invt::last_sale), 10);
    escCloses(received);
    escCloses(sold);
    hy->addWidget(new QLabel("Last Received", history), 3, 0, 1, 2);
    hy->addWidget(received, 3, 2, 1, 2);
    hy->addWidget(new QLabel("Last Sale", history), 3, 4, 1, 2);
    hy->addWidget(sold, 3, 6, 1, 2);
    layout->addWidget(history);

    // Buttons.
    auto* sort = new QHBoxLayout;
    m_bySku = new QRadioButton("Order by SKU", this);
    m_byDesc = new QRadioButton("by Description", this);
    // Both buttons are wired to clicked, which a setChecked() from the redraw does not send, so
    // showing the current order does not set it again.
    connect(m_bySku, &QRadioButton::clicked, this,
            [this] { act([this] { m_editor.setByDescription(false); }); });
    connect(m_byDesc, &QRadioButton::clicked, this,
            [this] { act([this] { m_editor.setByDescription(true); }); });
    sort->addWidget(m_bySku);
    sort->addWidget(m_byDesc);
    layout->addLayout(sort);
    auto* buttons = new QGridLayout;
    const std::pair<const char*, void (InvtEdit::*)()> actions[] = {
        {"Previous", &InvtEdit::previous},
        {"Next", &InvtEdit::next},
        {"Find an  Item", &InvtEdit::findItem},
        {"Add a New Item", &InvtEdit::addNewItem},
        {"Erase Item Data & Mark as Deleted", &InvtEdit::erase},
        {"Remove Items Marked Deleted", &InvtEdit::removeDeleted},
        {"Undelete", &InvtEdit::undelete},
        {"Show Availability", &InvtEdit::showAvailability},
        {"Show Open Status", &InvtEdit::showOpenStatus},
        {"Show History", &InvtEdit::showHistory},
        {"Old Vendor Data", &InvtEdit::oldVendorData},
        {"Tracking Data", &InvtEdit::trackingData},
        {"Done", &InvtEdit::done},
    };
    int at = 0;
    for (const auto& [caption, method] : actions) {
        QPushButton* made = actionButton(caption, [this, method] { (m_editor.*method)(); });
        // Qt reads a single ampersand as the mark of a shortcut key and hides it. Doubled, it
        // shows as one.
        made->setText(QString(caption).replace("&", "&&"));
        // Seven buttons to a row: 0 to 6 fill the first and 7 to 12 the second. "Done", number 12,
        // lands in row 12 / 7 = 1, column 12 % 7 = 5.
        buttons->addWidget(made, at / 7, at % 7);
        ++at;
    }
    layout->addLayout(buttons);
    // Must stay last, since the redraw uses nearly all the widgets made above without testing
    // them.
    showRecord();
}

void InvtEditWindow::addCheck(const std::string& field, const QString& caption,
                              std::function<void(bool)> set) {
    // Makes and files the check box but does not place it: the caller adds it to a layout.
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(qs(field));
    // The clicked signal comes from the user, not from setChecked(). With toggled instead, the
    // redraw that follows each action would run the setters again.
    connect(box, &QCheckBox::clicked, this,
            [this, set = std::move(set)](bool on) { act([&] { set(on); }); });
    m_checks[field] = box;
}

QCheckBox* InvtEditWindow::check(const std::string& field) const {
    const auto found = m_checks.find(field);
    return found == m_checks.end() ? nullptr : found->second;
}

// Hides or shows a box with its label. Either may be missing, so a name that has only one of them
// is fine.
void InvtEditWindow::showBox(const std::string& field, bool shown) {
    if (QLineEdit* b = box(field))
        b->setVisible(shown);
    if (const auto label = m_labels.find(field); label != m_labels.end())
        label->second->setVisible(shown);
}

// Copies the controller's state into the widgets after an action or a left box. A box being typed
// in keeps its text; the exceptions are Add Qty, which is rewritten even with the focus, and the
// password, which is not written at all.
void InvtEditWindow::showRecord() {
    // Tested first, so that a closed editor ends the dialog without its record being read again.
    if (m_editor.closed()) {
        accept();
        return;
    }
    const InvtEditView& v = m_editor.view();
    for (const auto& [name, edit] : m_boxes) {
        if (name == "addqty")
            edit->setText(qs(m_editor.addQtyText()));
        else if (name != "pswd" && !edit->hasFocus())
            edit->setText(qs(m_editor.shown(name)));
    }
    // Only the text "1" ticks a box; an empty value or any other text clears it.
    for (const auto& [name, box] : m_checks)
        box->setChecked(m_editor.shown(name) == "1");
    // setPlainText() would throw away the cursor position and the undo history, so a memo in use
    // is left alone.
    if (!m_message->hasFocus())
        m_message->setPlainText(qs(m_editor.shown(Invt::message)));
    if (!m_pickMessage->hasFocus())
        m_pickMessage->setPlainText(qs(m_editor.shown(Invt::pickmsg)));
    // The indexes must match the order of snChoices in the constructor: 0 Required, 1 None, and 2
    // for the remaining choice. Ticking one clears the other two.
    m_sn[v.sn == SnChoice::Required ? 0 : v.sn == SnChoice::None ? 1 : 2]->setChecked(true);
    (v.byDescription ? m_byDesc : m_bySku)->setChecked(true);
    m_invoice->setChecked(v.invoiceTicked);
    m_screen->setChecked(v.screenTicked);
    // Format 'f' with 0 decimals shows whole numbers: 1234.6 appears as 1235.
    m_currentTotal->setText(QString::number(v.currentYear, 'f', 0));
    m_lastTotal->setText(QString::number(v.lastYear, 'f', 0));
    m_timeUnits->setVisible(v.timeUnitsShown);
    m_categoryRow->setVisible(m_editor.categoriesShown());
    box(std::string(Invt::part_numbr))->setEnabled(v.itemEnabled);
    box(std::string(Invt::on_hand))->setEnabled(v.onHandEnabled);
    box(std::string(Invt::committed))->setReadOnly(!v.committedEditable);
    showBox("addqty", v.addQtyShown);
    // The password and Dedicated boxes have no flag of their own and come and go with Committed.
    for (const char* name : {"committed", "pswd", "dedicated"})
        showBox(name, v.committedShown);
    showBox(std::string(Invt::onhand_l2), v.physicalCountShown);
    showBox(std::string(Invt::saleprice), v.priceIfSoldShown);
    check(std::string(Invt::nodamwav))->setVisible(v.damageWaiverShown);
    check(std::string(Invt::alllocitm))->setVisible(v.locationShown);
    check(std::string(Invt::alllocitm))->setText(qs(v.locationCaption));
    check(std::string(Invt::invtovback))->setVisible(v.overbookingShown);
    button("Undelete")->setVisible(v.undeleteShown);
    button("Show Availability")->setVisible(m_editor.availabilityButtonsShown());
    button("Show Open Status")->setVisible(m_editor.availabilityButtonsShown());
    if (const std::string& focus = m_editor.focusRequest(); !focus.empty())
        if (QLineEdit* target = box(focus)) {
            // While the window is active this sends real focus events, so the leave and entry
            // callbacks run and may redraw again from inside this call. A nested request for the
            // same box changes nothing, because it already has the focus.
            target->setFocus();
            if (focus == Invt::part_numbr) {
                // Puts the cursor behind the number's prefix with nothing selected, so that typing
                // continues the number instead of replacing it. With a prefix of three characters
                // the cursor goes to position 3.
                target->deselect();
                target->setCursorPosition(static_cast<int>(m_editor.numberPrefix().size()));
            }
        }
}

// Cancelling the dialog takes the same path as the Done button. The window goes away only if
// done() leaves the editor closed; otherwise the redraw keeps it open.
void InvtEditWindow::reject() {
    act([this] { m_editor.done(); });
}

void InvtEditWindow::closeEvent(QCloseEvent* event) {
    // An editor that is already closed must not run done() a second time. The wrapper is called
    // directly, not through act(), so no redraw is made while the window is closing.
    if (!m_editor.closed())
        m_toolkit.actions.run([this] { m_editor.done(); });
    event->accept();
    ItemForm::closeEvent(event);
}

void InvtEditWindow::run(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                         const items::InvtPkServices& picker) {
    // The window keeps a reference to the editor, so the editor is declared first and destroyed
    // last. exec() blocks until the dialog ends, which keeps both alive while it is in use.
    InvtEdit editor(g, invtEditServices(g, toolkit, parent, picker));
    InvtEditWindow window(editor, toolkit, parent);
    window.exec();
}

// ---- ItmNumOpDialog ---------------------------------------------------------------------------

ItmNumOpDialog::ItmNumOpDialog(ItmNumOp& dialog, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kFixedWithCloseBox), m_dialog(dialog), m_toolkit(toolkit),
      m_lowest(new QPushButton(ItmNumOp::kLowest, this)),
      m_highest(new QPushButton(ItmNumOp::kHighest, this)) {
    setObjectName("itmnumop");
    setModal(true);
    setWindowTitle(ItmNumOp::kCaption);
    auto* layout = new QGridLayout(this);
    // Both numbers are read once, here. There is no redraw in this dialog, so they stay the same
    // while it is open.
    auto* lowest = new QLineEdit(QString::number(dialog.lowest()), this);
    auto* highest = new QLineEdit(QString::number(dialog.afterHighest()), this);
    for (QLineEdit* shown : {lowest, highest}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    auto* quit = new QPushButton(ItmNumOp::kQuit, this);
    m_lowest->setEnabled(dialog.lowestEnabled());
    m_highest->setEnabled(dialog.highestEnabled());
    connect(m_lowest, &QPushButton::clicked, this, [this] { act([this] { m_dialog.useLowest(); }); });
    connect(m_highest, &QPushButton::clicked, this,
            [this] { act([this] { m_dialog.useHighest(); }); });
    connect(quit, &QPushButton::clicked, this, [this] { act([this] { m_dialog.quit(); }); });
    layout->addWidget(lowest, 0, 0);
    layout->addWidget(m_lowest, 0, 1);
    layout->addWidget(highest, 1, 0);
    layout->addWidget(m_highest, 1, 1);
    layout->addWidget(quit, 2, 1);
}

// Closes only when the controller says it is finished. If an action fails or leaves it open, the
// dialog stays for another choice.
void ItmNumOpDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    if (m_dialog.closed())
        accept();
}

// Esc and other ways of cancelling count as Quit, so the controller learns that neither number was
// taken.
void ItmNumOpDialog::reject() {
    act([this] { m_dialog.quit(); });
}

// ---- InvtAddIWindow ---------------------------------------------------------------------------

InvtAddIWindow::InvtAddIWindow(InvtAddIForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ItemForm(toolkit, parent), m_form(form) {
    setObjectName("invtaddi");
    setWindowTitle(InvtAddIForm::kCaption);
    auto* layout = new QGridLayout(this);
    const std::string descField(form.descriptionField());
    // The order of the entries is also the layout: they fill the grid two to a line, and the
    // entries from index 14 on form the block of other categories. Inserting or moving one shifts
    // those after it. The last two columns say whether Tab reaches the box and whether Esc in it
    // closes the form.
    const struct {
        std::string field;
        const char* caption;
        int width;
        bool tabStop;
        bool escCloses;
    } boxes[] = {
        {std::string(Invt::part_numbr), "Item", 15, true, false},
        {descField, "Desc:", 45, true, true},
        {std::string(Invt::salescat), "Sales Category", 4, true, true},
        {std::string(Invt::on_hand), "On Hand", 7, true, true},
        {"addqty", "Add Qty", 7, true, false},
        {std::string(Invt::price), "Price", 9, true, true},
        {std::string(Invt::cost), "Cost", 10, true, true},
        {std::string(Invt::reord_levl), "Reorder Level", 7, true, true},
        {std::string(Invt::reord_qty), "Quantity", 7, true, true},
        {std::string(Invt::weight), "Weight", 8, false, true},
        {std::string(Invt::last_rcpt), "Last Received", 10, true, true},
        {std::string(Invt::taxable), "Taxable", 1, true, true},
        {std::string(Invt::lotsizname), "Unit", 10, false, false},
        {std::string(Invt::ledgercode), "Ledger Code", 5, true, false},
        {std::string(Invt::abbrcat), "Sort", 4, false, true},
        {std::string(Invt::sizecat), "Size", 4, false, true},
        {std::string(Invt::misccat), "Misc", 4, false, true},
        {std::string(Invt::pricecat), "Price", 4, false, true},
    };
    int row = 0;
    for (const auto& b : boxes) {
        // A copy, because the leave callback captures the name and outlives the table.
        const std::string name = b.field;
        std::function<void()> enter;
        std::function<bool(const std::string&)> leave;
        // Only the item number has an entry action and only it can be refused. The other boxes
        // return true, so the focus moves on whatever the controller did with the value.
        if (name == Invt::part_numbr) {
            enter = [this] { m_form.enterItem(); };
            leave = [this](const std::string& typed) { return m_form.leaveItem(typed); };
        } else if (name == "addqty") {
            leave = [this](const std::string& typed) {
                m_form.leaveAddQty(typed);
                return true;
            };
        } else {
            leave = [this, name](const std::string& typed) {
                m_form.leaveField(name, typed);
                return true;
            };
        }
        QLineEdit* edit = lineBox(name, b.width, enter, leave);
        // Tab passes over these boxes, but a mouse click still reaches them.
        if (!b.tabStop)
            edit->setFocusPolicy(Qt::ClickFocus);
        if (b.escCloses)
            m_keys[edit] = [this](QKeyEvent* key) {
                if (!plainEsc(key))
                    return false;
                reject();
                return true;
            };
        if (row == 14)
            layout->addWidget(new QLabel("Other Categories", this), row / 2 + 1, 0, 1, 4);
        const int shownRow = row < 14 ? row / 2 : row / 2 + 2;
        layout->addWidget(new QLabel(b.caption, this), shownRow, (row % 2) * 2);
        layout->addWidget(edit, shownRow, (row % 2) * 2 + 1);
        ++row;
    }
    layout->addWidget(actionButton("Add an Item", [this] { m_form.addItem(); }), 12, 0, 1, 2);
    layout->addWidget(actionButton("Quit", [this] { m_form.quit(); }), 12, 2, 1, 2);
    showRecord();
}

// Works like the editor's redraw: it closes first if the form is finished, then fills the boxes,
// leaving the focused one alone except for Add Qty.
void InvtAddIWindow::showRecord() {
    if (m_form.closed()) {
        accept();
        return;
    }
    for (const auto& [name, edit] : m_boxes) {
        if (name == "addqty")
            edit->setText(qs(m_form.addQtyText()));
        else if (!edit->hasFocus())
            edit->setText(qs(m_form.shown(name)));
        // The item number is switched on and off as a whole, while the other boxes become
        // read-only, so their text can still be selected and copied when the form is not editable.
        if (name == Invt::part_numbr)
            edit->setEnabled(m_form.itemEnabled());
        else
            edit->setReadOnly(!m_form.editable());
    }
    if (const std::string& focus = m_form.focusRequest(); !focus.empty())
        if (QLineEdit* target = box(focus))
            target->setFocus();
}

// Cancelling runs the same quit() as the Quit button, and the redraw in act() then closes the
// window if the form agreed.
void InvtAddIWindow::reject() {
    act([this] { m_form.quit(); });
}

void InvtAddIWindow::closeEvent(QCloseEvent* event) {
    // Skipped when the form has already closed, so that quit() does not run twice.
    if (!m_form.closed())
        m_toolkit.actions.run([this] { m_form.quit(); });
    event->accept();
    ItemForm::closeEvent(event);
}

void InvtAddIWindow::run(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent) {
    // Declared before the window, which keeps a reference to it, and so destroyed after it.
    InvtAddIForm form(g);
    InvtAddIWindow window(form, toolkit, parent);
    window.exec();
}

// ---- Wiring -----------------------------------------------------------------------------------

InvtEditServices invtEditServices(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                                  const items::InvtPkServices& picker) {
    // The callbacks hold the toolkit and the globals by reference and s.windows points into the
    // toolkit, so both must outlive the returned services. The dialogs they open get the same
    // parent as the editor, not the editor itself.
    InvtEditServices s;
    s.runPickList = [&toolkit, parent](shell::PickList& list) {
        shell::PickListWindow::run(list, toolkit, parent);
    };
    s.runItmNumOp = [&toolkit, parent](ItmNumOp& dialog) {
        ItmNumOpDialog window(dialog, toolkit, parent);
        window.exec();
    };
    // The picker services are copied into the callback, so the caller's object need not live on.
    s.findItem = [&g, picker] { items::InvtPk(g, picker); };
    s.getPswd1 = [&g, &toolkit, parent] { shell::GetPswd1Dialog::run(g, toolkit, parent); };
    s.lkupTmU = [&g, &toolkit, parent] {
        items::LkupTmU(g, [&toolkit, parent](shell::PickList& list) {
            shell::PickListWindow::run(list, toolkit, parent);
        });
    };
    s.windows = &toolkit.windows;
    return s;
}

void registerItemEditor(shell::ProcedureRegistry& procedures, shell::Globals& g,
                        ui::Toolkit& toolkit, QWidget* parent,
                        const items::InvtPkServices& picker) {
    procedures.add("EditInventory", [&g, &toolkit, parent, picker] {
        // The inner lambda borrows the outer one's captures by reference, so it is valid only
        // during this call. EditInventory() decides whether the window is run.
        EditInventory(g, [&] { InvtEditWindow::run(g, toolkit, parent, picker); });
    });
    // Every way into the editor, F5 of the items window included, needs the rights.
    toolkit.windows.setOpener("InvtEdit", [&g, &toolkit, parent, picker] {
        // This opener does not pass through EditInventory(), so it makes the test itself; when the
        // answer is no, neither controller nor window is built.
        if (mayEditInventory(g))
            InvtEditWindow::run(g, toolkit, parent, picker);
    });
    procedures.add("InvtAddI", [&g, &toolkit, parent] {
        // InvtAddI() is handed the window as a callback and decides whether to run it, in the same
        // way as the editor's procedure above.
        InvtAddI(g, [&] { InvtAddIWindow::run(g, toolkit, parent); });
    });
}

} // namespace zentu::records
