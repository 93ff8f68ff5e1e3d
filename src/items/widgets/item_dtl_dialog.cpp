/*
 * Builds a form over the current working line from the table kFields and passes what the user does
 * in it to an ItemDtl controller. The event filter is the hub: it turns focus changes, Escape, and
 * typing or a right click in the Salescat box into controller calls. Those calls go through act,
 * which runs them in the toolkit's wrapper and then shows the line again with showLine. Two maps
 * tie fields and controls together in both directions. An edit counts as pending while its box has
 * the modified flag, which showLine clears when it fills a box.
 */
#include "items/widgets/item_dtl_dialog.h"

#include "data/orders.h"
#include "engine/text.h"
#include "items/item_dtl.h"
#include "orders/line_booking.h"
#include "report/picture.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zentu::items {

namespace {

namespace Line = data::OrdItem;

// The kind decides the control and how it writes. Shown is a read-only box outside the Tab order,
// Edited and Memo are written when left, Check is written on the click, and ShownCheck has its
// click undone and reported instead.
enum class Kind { Shown, Edited, Memo, Check, ShownCheck };

// The field name is a view, so it must refer to storage that lives as long as the table.
struct Field {
    const char* label;
    std::string_view field;
    Kind kind;
    int width = 0;            // characters typed at most; 0: the field's own
    const char* picture = ""; // how a shown number reads
};

// The order of the rows is the order in which the controls are made, and so their place in the
// layout and the Tab order. The check boxes go into a grid of their own under the others.
const Field kFields[] = {
    {"Order #:", Line::ordernumbr, Kind::Shown},
    {"Line #:", Line::linenumbr, Kind::Shown, 0, "9,999"},
    {"Item ", Line::partnumbr, Kind::Shown},
    {"Order Qty: ", Line::orderqnty, Kind::Shown},
    {"Ship Qty: ", Line::shipqnty, Kind::Shown},
    {"Serial Number/Id ", Line::unitid, Kind::Shown},
    {"Item Price:", Line::price2, Kind::Shown},
    {"Extension", Line::priceext, Kind::Shown},
    {"Unit", Line::applique, Kind::Shown},
    {"% Discount ", Line::discount, Kind::Edited, 5},
    {"Ledger code:", Line::ledgercode, Kind::Edited, 5},
    {"Abbrcat", Line::abbrcat, Kind::Edited, 4},
    {"Catcode", Line::catcode, Kind::Edited, 4},
    {"Pricecat", Line::pricecat, Kind::Edited, 4},
    {"Shortcat", Line::shortcat, Kind::Edited, 4},
    {"MiscCat", Line::misccat, Kind::Edited, 4},
    {"Weight:", Line::weight, Kind::Edited, 8},
    {"Description", Line::partdesc, Kind::Edited},
    {"Taxable ", Line::taxstatus, Kind::Edited, 1},
    {"Source:", Line::source, Kind::Edited, 10},
    {"Sub Count:", Line::subcount, Kind::Edited, 10},
    {"Vender", Line::subvendnum, Kind::Edited},
    {"Employee", Line::subemp, Kind::Edited},
    {"Salescat", Line::salescat, Kind::Edited, 4},
    {"Clean-up:", Line::cleanuphrs, Kind::Shown, 0, "999"},
    {"Kit Code:", Line::kitcode, Kind::Shown},
    {"Employee initials for local overbooking", Line::ovbokemp, Kind::Shown},
    {"X Memo: ", Line::xitmtxt, Kind::Memo},
    {"Pick List Memo", Line::pickmsg, Kind::Memo},
    {"Desc. Locked", Line::desclock, Kind::Check},
    {"Kit", Line::kit, Kind::Check},
    {"Component", Line::component, Kind::Check},
    {"Do NOT print on Invoice", Line::notoninvc, Kind::Check},
    {"Set Price for this item to zero.", Line::zeroprice, Kind::Check},
    {"No Deplete", Line::nodeplete, Kind::ShownCheck},
};

// Text loses its trailing blanks and a logical reads Y or N. A number without a picture shows the
// field's own decimals, so 12.5 in a field with two decimals reads 12.50; with a picture it is
// formatted by that and trimmed at both ends.
QString shownValue(const engine::OpenTable& line, const Field& field) {
    const engine::FieldDef& def = line.field(field.field);
    if (def.type == engine::FieldType::Character || def.type == engine::FieldType::Memo)
        return QString::fromStdString(std::string(engine::trimRight(line.text(field.field))));
    if (def.type == engine::FieldType::Logical)
        return line.logical(field.field) ? "Y" : "N";
    if (std::string_view(field.picture).empty())
        return QString::number(line.number(field.field), 'f', def.decimals);
    return QString::fromStdString(
        std::string(engine::trim(report::formatValue(line.value(field.field), field.picture))));
}

// True for a single character from the space to z pressed without Shift, Ctrl or Alt. Keys such as
// the arrows and Tab carry no text in that range, so they keep their usual work in the box.
bool isPrintable(const QKeyEvent& key) {
    const QString text = key.text();
    return text.size() == 1 && text.at(0) >= QChar(' ') && text.at(0) <= QChar('z') &&
           !(key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

// The controller is made before the body runs, because the loop asks it whether the overbooking
// employee is shown. The boxes start empty and are filled by the showLine at the end.
ItemDtlDialog::ItemDtlDialog(shell::Globals& g, const ItemDtlServices& services,
                             ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_g(g), m_toolkit(toolkit),
      m_controller(std::make_unique<ItemDtl>(g, services)) {
    setObjectName(kItemDtl);
    setModal(true);
    setWindowTitle(ItemDtl::kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* checks = new QGridLayout;
    int row = 0;
    int column = 0;
    int check = 0;
    for (const Field& field : kFields) {
        // The length is passed because a string view need not end in a null character.
        const QString name = QString::fromUtf8(field.field.data(), field.field.size());
        QWidget* control = nullptr;
        if (field.kind == Kind::Check || field.kind == Kind::ShownCheck) {
            auto* box = new QCheckBox(field.label, this);
            // clicked is sent for the user's clicks and not for setChecked, so showLine can set
            // the ticks without calling the controller back.
            connect(box, &QCheckBox::clicked, this, [this, box, field](bool ticked) {
                if (field.kind == Kind::ShownCheck) {
                    // Qt has already flipped the box when clicked arrives, so the opposite of
                    // ticked restores what it showed before.
                    box->setChecked(!ticked);
                    act([this] { m_controller->noDepleteClicked(); });
                    return;
                }
                act([this, field, ticked] { m_controller->checkBox(field.field, ticked); });
            });
            checks->addWidget(box, check / 3, check % 3);
            ++check;
            control = box;
        } else {
            // A skipped field gets no entry in the maps, so control() gives null for it and
            // showLine passes it over.
            if (field.field == Line::ovbokemp && !m_controller->showsOverbookingEmployee())
                continue;
            auto* label = new QLabel(field.label, this);
            if (field.kind == Kind::Memo) {
                auto* memo = new QPlainTextEdit(this);
                // Tab moves on instead of being typed into the memo.
                memo->setTabChangesFocus(true);
                memo->setFixedHeight(fontMetrics().lineSpacing() * 3 + 8);
                control = memo;
            } else {
                auto* box = new QLineEdit(this);
                if (field.width > 0)
                    box->setMaxLength(field.width);
                if (field.kind == Kind::Shown) {
                    box->setReadOnly(true);
                    box->setFocusPolicy(Qt::NoFocus);
                }
                // The edit's standard menu is held back because the event filter answers a right
                // click here with the sales category list.
                if (field.field == Line::salescat)
                    box->setContextMenuPolicy(Qt::PreventContextMenu);
                control = box;
            }
            // The grid is six columns wide, three pairs of label and box. A wide control takes a
            // row to itself: the label in column 0 and the control over the five columns after it.
            // If a row is already begun, it moves to the next one first.
            const bool wide = field.kind == Kind::Memo || field.field == Line::partdesc;
            if (wide && column != 0) {
                ++row;
                column = 0;
            }
            grid->addWidget(label, row, column);
            grid->addWidget(control, row, column + 1, 1, wide ? 5 : 1);
            column = wide ? 6 : column + 2;
            if (column >= 6) {
                column = 0;
                ++row;
            }
        }
        control->setObjectName(name);
        control->installEventFilter(this);
        m_controls[std::string(field.field)] = control;
        m_fieldOf[control] = std::string(field.field);
    }
    layout->addLayout(grid);
    layout->addLayout(checks);
    showLine();
}

ItemDtlDialog::~ItemDtlDialog() = default;

QWidget* ItemDtlDialog::control(const std::string& field) const {
    const auto it = m_controls.find(field);
    return it == m_controls.end() ? nullptr : it->second;
}

// The line is shown again after each action because the controller may have changed fields other
// than the one the user touched.
void ItemDtlDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
    showLine();
}

void ItemDtlDialog::showLine() {
    const engine::OpenTable& line = orders::lines::workingLines(m_g);
    for (const Field& field : kFields) {
        QWidget* shown = control(std::string(field.field));
        // A control with the focus is left alone, so that showing the line does not overwrite what
        // is being typed in it.
        if (!shown || shown->hasFocus())
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(shown)) {
            box->setText(shownValue(line, field));
            // Back to the start, so that a text longer than its box shows its beginning.
            box->setCursorPosition(0);
            box->setModified(false);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(shown)) {
            memo->setPlainText(QString::fromStdString(line.text(field.field)));
            memo->document()->setModified(false);
        } else if (auto* tick = qobject_cast<QCheckBox*>(shown)) {
            tick->setChecked(line.logical(field.field));
        }
    }
}

// Writes a box or memo to the line only when the user changed it; a check box falls through both
// tests, having been written on its click. The text is copied and the flag cleared before the
// action, so a second focus change while the action runs does not write the same text again.
void ItemDtlDialog::leave(const std::string& field) {
    QWidget* shown = control(field);
    if (auto* box = qobject_cast<QLineEdit*>(shown); box && box->isModified()) {
        const std::string typed = box->text().toStdString();
        box->setModified(false);
        act([this, field, typed] { m_controller->fieldLeft(field, typed); });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(shown);
               memo && memo->document()->isModified()) {
        const std::string typed = memo->toPlainText().toStdString();
        memo->document()->setModified(false);
        act([this, field, typed] { m_controller->fieldLeft(field, typed); });
    }
}

bool ItemDtlDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto found = m_fieldOf.find(watched);
    if (found == m_fieldOf.end())
        return ui::FormDialog::eventFilter(watched, event);
    const std::string field = found->second;
    auto* box = qobject_cast<QLineEdit*>(watched);

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Escape is swallowed whether or not the field lets it close the dialog, so the
            // dialog's own handling does not see it from these controls.
            if (ItemDtl::escCloses(field)) {
                // What was typed in the box is kept, as leaving it keeps it.
                if (field != Line::salescat)
                    leave(field);
                accept();
            }
            return true;
        }
        // The character is not typed: it opens the list and is then consumed. m_inSalesCatList
        // stays up for the whole call, so that a loss of focus to the list does not count as
        // leaving the box.
        if (field == Line::salescat && isPrintable(*key)) {
            m_inSalesCatList = true;
            act([this] { m_controller->salesCatList(); });
            m_inSalesCatList = false;
            return true;
        }
    }
    if (field == Line::salescat && event->type() == QEvent::ContextMenu) {
        m_inSalesCatList = true;
        act([this] { m_controller->salesCatList(); });
        m_inSalesCatList = false;
        return true;
    }
    if (field == Line::subcount && event->type() == QEvent::FocusIn) {
        // Already let in: the focus is coming back after a refused entry, so nothing is asked.
        if (m_subCountPassed)
            return false;
        // After the focus has settled, so that the password dialog stands over this one.
        QTimer::singleShot(0, this, [this] {
            // Starts as false, so the box is open only if the controller says so. On a refusal the
            // focus moves to the Source box.
            bool passed = false;
            act([this, &passed] { passed = m_controller->subCountEntered(); });
            m_subCountPassed = passed;
            if (!passed)
                if (QWidget* source = control(std::string(Line::source)))
                    source->setFocus(Qt::OtherFocusReason);
        });
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A dialog opened over this one takes the focus for a while: nothing is left then.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // The sub count does not go through leave, because the controller can refuse it. A refused
        // entry stays marked as modified, so leaving the box again asks the controller again.
        if (field == Line::subcount) {
            if (box && box->isModified()) {
                const std::string typed = box->text().toStdString();
                bool kept = true;
                act([this, typed, &kept] { kept = m_controller->subCountTyped(typed); });
                box->setModified(!kept);
                if (!kept) {
                    // Deferred to the next turn of the event loop, since the focus is still on its
                    // way to another control here. m_subCountPassed stays set, which lets the box
                    // take the focus without the password.
                    QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
                    return false;
                }
            }
            // Leaving with an accepted or unchanged value ends the permission, so the next entry
            // into the box asks again.
            m_subCountPassed = false;
            return false;
        }
        leave(field);
        // Runs after leave, so the controller finds the typed category already passed on. It is
        // skipped while the list's own action runs and once the dialog is hidden, since closing
        // takes the focus away too.
        if (field == Line::salescat && !m_inSalesCatList && isVisible()) {
            m_inSalesCatList = true;
            act([this] { m_controller->salesCatLeft(); });
            m_inSalesCatList = false;
        }
        // False lets the control do its own work on losing the focus as well.
        return false;
    }
    return ui::FormDialog::eventFilter(watched, event);
}

} // namespace zentu::items
