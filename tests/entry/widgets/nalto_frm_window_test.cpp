// The event order window, offscreen: its frame, its names for the order procedures, the start
// date it lands on, and the credit check redrawing its holds.
#include "../header_fixture.h"

#include "data/customers.h"
#include "entry/widgets/nalto_frm_window.h"
#include "entry/widgets/nalto_prd_dialog.h"
#include "orders/stat_updt.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace zentu::entry::test {
namespace {

class NaltoFrmWindowTest : public HeaderFixture {
public:
    // Switches the event account on before the window is built and gives the booking services the
    // toolkit's window registry. The registry has to be set before `services` is assigned to
    // `s.booking`, so that the order procedures and the window use the same one.
    std::unique_ptr<NaltoFrmWindow> eventWindow() {
        g->gvNaltoAcct = true;
        services.windows = &toolkit.windows;
        NaltoServices s;
        s.booking = services;
        // Stands for the time list. It returns nothing; its answer travels through gvTod, where
        // the time box picks it up.
        s.timeList = [this] { g->gvTod = "3:30 PM"; };
        auto window = std::make_unique<NaltoFrmWindow>(*g, toolkit, area, s);
        area.show();
        window->show();
        window->activate();
        // Lets the queued show and focus events run, so that a test sees the window as it has
        // settled.
        QApplication::processEvents();
        return window;
    }

    std::string text(NaltoFrmWindow& window, const char* name) {
        return qobject_cast<QLineEdit*>(window.control(name))->text().trimmed().toStdString();
    }

    ui::Toolkit toolkit;
    QMdiArea area;
};

TEST_F(NaltoFrmWindowTest, ComingToTheWindowLandsOnTheProposedEventStart) {
    auto window = eventWindow();
    EXPECT_EQ(window->windowTitle().toStdString(), naltoFrmCaption());
    EXPECT_FALSE(window->subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
    // These names are the handles by which the controls are looked up, so renaming one breaks the
    // lookup. The name is streamed into the failure to tell which one is gone.
    for (const char* name : {"EStDt", "TypePayCd", "Check1", "Check2", "Check3", "statby1",
                             "statby2", "statby3", "AllOK", "ConfirmedBy", "PrcntDscnt"}) {
        EXPECT_NE(window->control(name), nullptr) << name;
    }
    // The proposed start is the Saturday of the same week: from Monday 5/24 five days on, 5/29.
    EXPECT_EQ(QApplication::focusWidget(), window->control("EStDt"));
    // 5/24/2027 is a Monday.
    EXPECT_EQ(text(*window, "EStDt"), "05/29/2027");
    EXPECT_EQ(qobject_cast<QLabel*>(window->control("EStDtDay"))->text().toStdString(), "Saturday");
    // isVisibleTo asks whether the box would show if the window did, so the answer does not depend
    // on the window's own state on screen.
    EXPECT_FALSE(window->control("ToShipDt")->isVisibleTo(window.get()));

    // T in a time box brings the time list's answer.
    QWidget* start = window->control("StTm");
    start->setFocus();
    // The key is sent straight to the box. It must be taken as a command and not as text, so the
    // box ends up with the list's time and no letter t.
    QKeyEvent t(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, "t");
    QApplication::sendEvent(start, &t);
    EXPECT_EQ(text(*window, "StTm"), "3:30 PM");
}

TEST_F(NaltoFrmWindowTest, EveryControlIsDrawnInsideTheWindow) {
    auto window = eventWindow();
    std::string outside;
    // Visits direct children only, since a widget nested in another control is clipped to that
    // control anyway. Hidden ones are passed over because they are not drawn. The names are
    // gathered in one string, so a failure lists all the misplaced controls at once.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->parentWidget() != window.get() || !control->isVisibleTo(window.get()))
            continue;
        const QRect drawn(control->mapTo(window.get(), QPoint(0, 0)), control->size());
        if (!window->rect().contains(drawn))
            outside += control->objectName().toStdString() + " ";
    }
    EXPECT_EQ(outside, "");
}

TEST_F(NaltoFrmWindowTest, TheCreditCheckAndClearAllRedrawTheHolds) {
    // A locked account is what the credit check has to find, and hold 2 already carries the credit
    // reason. Customer and header are set before the window is built, so it opens on them.
    customer({{data::AcctInfo::acctnum, "000123"}, {data::AcctInfo::lockedacct, "Y"}});
    setHeader({{Hdr::whyhold(1), "OTHER"}, {Hdr::whyhold(2), "CREDIT HOLD"}, {Hdr::orderhold(1), true}});
    auto window = eventWindow();
    auto* check1 = qobject_cast<QCheckBox*>(window->control("Check1"));
    auto* check2 = qobject_cast<QCheckBox*>(window->control("Check2"));
    // No refresh is called here by hand. ChkCredit gets only the globals and the services, so the
    // tick and the initials reach the window through the registry that eventWindow() put into the
    // services.
    orders::ChkCredit(*g, services);
    EXPECT_TRUE(check2->isChecked());
    EXPECT_EQ(text(*window, "statby2"), "ABC");

    // Clear all lets go of the ordinary hold in place 1, while the credit hold in place 2 stays
    // ticked with the account still locked.
    qobject_cast<QPushButton*>(window->control("AllOK"))->click();
    EXPECT_FALSE(check1->isChecked());
    EXPECT_TRUE(check2->isChecked());
}

TEST_F(NaltoFrmWindowTest, TheProductionChoicesAnswerByButtonAndTheTitleBarAbandons) {
    {
        // The first dialog shows the way out by the button: the second choice in both groups is
        // written to the globals as 2 and 2, and the dialog closes itself.
        NaltoPrdDialog dialog(*g, toolkit);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle().toStdString(), kNaltoPrdCaption);
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("Copies1")->isChecked());
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("Format1")->isChecked());
        dialog.findChild<QRadioButton*>("Copies2")->click();
        dialog.findChild<QRadioButton*>("Format2")->click();
        dialog.findChild<QPushButton*>("StartCmd")->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(std::to_string(g->IvcCopies) + " " + g->NaltoIvcFormat, "2 2");
    }
    {
        // Built on the same globals, so it opens with the two copies chosen before. Closing it by
        // the title bar then overwrites both choices with 0 instead of keeping the earlier 2 and
        // 2, which lets a caller tell that the user backed out.
        NaltoPrdDialog dialog(*g, toolkit);
        dialog.show();
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("Copies2")->isChecked());
        dialog.close();
        EXPECT_EQ(std::to_string(g->IvcCopies) + " " + g->NaltoIvcFormat, "0 0");
    }
}

} // namespace
} // namespace zentu::entry::test
