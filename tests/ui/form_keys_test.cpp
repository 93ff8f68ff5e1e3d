// The keys of the program's windows, offscreen, with real key presses going to whichever control
// has the focus: Enter moves on as Tab does and runs the same leave rules, Enter or Space presses
// the focused button and no other, grids and memos keep their Enter, Esc does only what a dialog
// gives it, and the focus is always drawn.
#include "../support/keyboard.h"

#include "ui/bound_controls.h"
#include "ui/form_dialog.h"
#include "ui/form_keys.h"
#include "ui/form_window.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zentu::ui {
namespace {

using keyboard::enter;
using keyboard::focusedName;
using keyboard::press;
using keyboard::type;

// A dialog with one control of each kind, in this Tab order: the amount box (bound, with a leave
// rule that refuses a negative amount), a check box, a combo box, a spin box, a shown-only field
// and an Okay that Tab skips, a memo, a grid, and the buttons Quit and Save (Save is the
// dialog's default button; the others, as in the program's dialogs, are not auto-default).
// What the controls do is written to `log`.
class KeysForm : public FormDialog {
public:
    KeysForm(ActionWrapper& actions, double& amount)
        : m_amount(new BoundLineEdit(Binding::global(amount, "amount"), actions, TextFormat::Number,
                                     this)) {
        setObjectName("KeysForm");
        named(m_amount, "amount");
        named(new QCheckBox("Taxable", this), "taxable");
        auto* payBy = named(new QComboBox(this), "payBy");
        payBy->addItems({"CASH", "CHECK"});
        named(new QSpinBox(this), "quantity");
        named(new QLineEdit(this), "shown")->setFocusPolicy(Qt::NoFocus);
        named(new QPushButton("Okay", this), "okay")->setFocusPolicy(Qt::ClickFocus);
        named(new QPlainTextEdit(this), "notes");
        auto* lines = named(new QTableWidget(2, 2, this), "lines");
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                lines->setItem(row, column, new QTableWidgetItem("x"));
            }
        }
        lines->setCurrentCell(0, 0);
        auto* quit = named(new QPushButton("Quit", this), "quit");
        auto* save = named(new QPushButton("Save", this), "save");
        save->setDefault(true);
        for (QPushButton* button : findChildren<QPushButton*>()) {
            button->setAutoDefault(false);
        }

        connect(m_amount, &QLineEdit::editingFinished, this, [this, &amount] {
            log += "amount left;";
            if (amount < 0) {
                amount = 0;
                m_amount->refresh();
                m_amount->setFocus();
            }
        });
        connect(lines, &QTableWidget::activated, this, [this] { log += "row chosen;"; });
        for (QPushButton* button : {findChild<QPushButton*>("okay"), quit, save}) {
            connect(button, &QPushButton::clicked, this,
                    [this, button] { log += button->objectName().toStdString() + " pressed;"; });
        }
        m_amount->refresh();
        m_amount->setFocus();
    }

    template <typename Widget> Widget* named(Widget* widget, const char* name) {
        widget->setObjectName(name);
        return widget;
    }
    QWidget* control(const char* name) const { return findChild<QWidget*>(name); }

    std::string log;

protected:
    void escape() override { log += "Esc;"; }

private:
    BoundLineEdit* m_amount;
};

class FormKeysTest : public ::testing::Test {
protected:
    FormKeysTest() : form(actions, amount) { keyboard::showActive(form); }

    // Puts the focus on `name` as Tab would; what leaving the amount box ran is forgotten.
    void focus(const char* name) {
        form.control(name)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        form.log.clear();
    }

    ActionWrapper actions;
    double amount = 12.5;
    KeysForm form;
};

TEST_F(FormKeysTest, EnterInABoxMovesToTheNextControlAsTabDoes) {
    struct Case {
        const char* from;
        const char* next;
    };
    const Case cases[] = {
        {"amount", "taxable"},
        {"taxable", "payBy"},
        {"payBy", "quantity"},
        {"quantity", "notes"}, // past the shown-only field and the Okay that Tab skips
    };
    for (int key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.from) + " key " + std::to_string(key));
            focus(row.from);
            press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(focusedName(), row.next);
        }
    }
    EXPECT_EQ(form.log.find("pressed"), std::string::npos) << "no button was pressed on the way";
}

// Where the focus goes and what the amount box's leave rule did, for one way of leaving the
// box: unchanged, refused (a negative amount), accepted.
std::string leavingTheAmount(const std::function<void()>& leave) {
    ActionWrapper actions;
    double amount = 12.5;
    KeysForm form(actions, amount);
    keyboard::showActive(form);
    auto* box = form.findChild<QLineEdit*>("amount");
    std::string trace;
    auto step = [&](const QString& typed) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        type(typed);
        leave();
        trace += focusedName() + " " + box->text().toStdString() + "; ";
    };
    step("");
    step("-5");
    step("40");
    return trace + form.log + " amount " + std::to_string(amount);
}

TEST(FormKeysLeaveTest, EnterRunsTheLeaveRuleExactlyAsTabAndARefusedBoxKeepsTheFocus) {
    const std::string byTab = leavingTheAmount([] { press(Qt::Key_Tab); });
    // The rule runs at each leaving: also the first, since the program put the amount shown.
    EXPECT_EQ(byTab, "taxable 12.50; amount 0.00; taxable 40.00; "
                     "amount left;amount left;amount left; amount 40.000000");
    EXPECT_EQ(leavingTheAmount([] { enter(); }), byTab);
}

TEST_F(FormKeysTest, EnterOrSpaceOnAFocusedButtonPressesThatButtonOnly) {
    struct Case {
        const char* name;
        const char* button;
        int key;
        const char* log;
    };
    const Case cases[] = {
        {"EnterOnQuit", "quit", Qt::Key_Return, "quit pressed;"},
        {"SpaceOnQuit", "quit", Qt::Key_Space, "quit pressed;"},
        {"EnterOnSave", "save", Qt::Key_Return, "save pressed;"},
        {"KeypadEnterOnOkay", "okay", Qt::Key_Enter, "okay pressed;"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        form.control(row.button)->setFocus(Qt::OtherFocusReason);
        form.log.clear();
        press(row.key, row.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier,
              row.key == Qt::Key_Space ? " " : "\r");
        EXPECT_EQ(form.log, row.log);
        EXPECT_TRUE(form.isVisible());
    }
}

TEST_F(FormKeysTest, GridAndMemoKeepTheirOwnEnter) {
    focus("notes");
    type("Deliver");
    enter();
    type("to the back door");
    EXPECT_EQ(focusedName(), "notes");
    EXPECT_EQ(form.findChild<QPlainTextEdit*>("notes")->toPlainText().toStdString(),
              "Deliver\nto the back door");

    focus("lines");
    enter();
    EXPECT_EQ(focusedName(), "lines");
    EXPECT_EQ(form.log, "row chosen;") << "and the default button is not pressed";
}

TEST_F(FormKeysTest, EnterWithShiftCtrlOrAltDoesNothing) {
    const Qt::KeyboardModifier held[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    for (Qt::KeyboardModifier modifier : held) {
        SCOPED_TRACE(modifier);
        focus("quit");
        enter(modifier);
        EXPECT_EQ(focusedName(), "quit");
    }
    for (Qt::KeyboardModifier modifier : held) {
        SCOPED_TRACE(modifier);
        focus("amount");
        type("7");
        enter(modifier);
        EXPECT_EQ(focusedName(), "amount");
    }
    EXPECT_EQ(amount, 12.5) << "no valid rule ran without the box being left";
    EXPECT_EQ(form.log, "");
}

TEST_F(FormKeysTest, ABoxWithAnEnterOfItsOwnRunsItInPlaceOfMovingOn) {
    auto* amountBox = form.findChild<QLineEdit*>("amount");
    setEnterAction(*amountBox, [this] { form.log += "own Enter;"; });
    focus("amount");
    type("9");
    enter(Qt::ShiftModifier);
    enter();
    EXPECT_EQ(focusedName(), "amount");
    EXPECT_EQ(form.log, "own Enter;");
}

// A number dialog as the program has them: its own filter on the number box gets the order on
// Enter; on the buttons and the other box, which its filter leaves alone, the toolkit's Enter
// holds.
class NumberDialog : public FormDialog {
public:
    NumberDialog() : m_number(new QLineEdit(this)) {
        m_number->setObjectName("ordernum");
        m_number->installEventFilter(this);
        auto* note = new QLineEdit(this);
        note->setObjectName("note");
        note->installEventFilter(this);
        auto* quit = new QPushButton("Quit", this);
        quit->setObjectName("quit");
        quit->setAutoDefault(false);
        quit->installEventFilter(this);
        connect(quit, &QPushButton::clicked, this, [this] { log += "Quit;"; });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_number);
        layout->addWidget(note);
        layout->addWidget(quit);
        m_number->setFocus();
    }
    std::string log;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_number && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return && withoutShiftCtrlAlt(*key)) {
                log += "get order " + m_number->text().toStdString() + ";";
                return true;
            }
        }
        return FormDialog::eventFilter(watched, event);
    }

private:
    QLineEdit* m_number;
};

TEST(FormKeysOwnFilterTest, DialogsOwnEnterComesFirstAndWhatItLeavesFollowsTheRule) {
    NumberDialog dialog;
    keyboard::showActive(dialog);
    type("41");
    enter();
    EXPECT_EQ(dialog.log, "get order 41;");
    EXPECT_EQ(focusedName(), "ordernum");

    dialog.findChild<QWidget*>("note")->setFocus();
    enter();
    EXPECT_EQ(focusedName(), "quit");
    enter();
    EXPECT_EQ(dialog.log, "get order 41;Quit;");
}

TEST_F(FormKeysTest, EscDoesWhatTheDialogGivesItAndNothingElse) {
    focus("amount");
    press(Qt::Key_Escape);
    press(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(form.log, "Esc;");
    EXPECT_TRUE(form.isVisible());

    FormDialog plain;
    auto* box = new QLineEdit(&plain);
    box->setFocus();
    keyboard::showActive(plain);
    press(Qt::Key_Escape);
    EXPECT_TRUE(plain.isVisible()) << "a dialog that gives Esc nothing stays open";
    plain.close();
    EXPECT_FALSE(plain.isVisible()) << "the close box still closes it";
}

TEST_F(FormKeysTest, TheFocusIsDrawnWhereverTheProgramPutsIt) {
    auto* quit = form.findChild<QPushButton*>("quit");
    quit->setFocus(Qt::OtherFocusReason);
    QStyleOptionButton option;
    option.initFrom(quit);
    EXPECT_TRUE(option.state & QStyle::State_HasFocus);
    EXPECT_TRUE(option.state & QStyle::State_KeyboardFocusChange);
}

TEST(FormWindowKeysTest, EnterMovesOnInAProgramWindowOfTheWindowArea) {
    Toolkit toolkit;
    MainWindow window(toolkit);
    window.resize(800, 600);
    auto* order = new FormWindow(toolkit, *window.windowArea(), "KytOrdFm");
    auto* outDate = new QLineEdit(order);
    outDate->setObjectName("datetoship");
    auto* inDate = new QLineEdit(order);
    inDate->setObjectName("datetoret");
    keyboard::showActive(window);
    toolkit.windows.activate("KytOrdFm");
    toolkit.windows.focusControl("KytOrdFm", "datetoship");
    QApplication::processEvents();
    enter();
    EXPECT_EQ(focusedName(), "datetoret");
}

} // namespace
} // namespace zentu::ui
