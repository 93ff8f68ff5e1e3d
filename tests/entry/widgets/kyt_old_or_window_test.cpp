// The older order header's window, offscreen: a date typed in place and left, a spinner arrow,
// a hint letter and the visible Clear Holds.
#include "../header_fixture.h"
#include "../../support/keyboard.h"

#include "entry/widgets/kyt_old_or_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QToolButton>

namespace zentu::entry::test {
namespace {

class KytOldOrWindowTest : public HeaderFixture {
public:
    // Builds and shows the window with the focus already on the out date. The area is shown and
    // made active before activateAt because keyboard focus only works inside an active window, and
    // the events are settled last so that a test can type at once.
    std::unique_ptr<KytOldOrWindow> window() {
        OldHeaderServices s;
        s.header = headerServices();
        s.header.windows = &toolkit.windows;
        auto made = std::make_unique<KytOldOrWindow>(*g, toolkit, area, s);
        area.show();
        made->show();
        keyboard::showActive(area);
        made->activateAt("datetoship");
        keyboard::settle();
        return made;
    }

    std::string dates() { return field(Hdr::toshipdt) + "-" + field(Hdr::instoredt); }

    // A window made by window() is a local of the test body, so it is destroyed before these two
    // members it was built on.
    ui::Toolkit toolkit;
    QMdiArea area;
};

TEST_F(KytOldOrWindowTest, DatesAreTypedInPlaceAndSpunADayAtATime) {
    enter(1, "CHAIR", 3);
    auto old = window();
    // Typed keys go to whatever has the focus, so the test stops here if the window opened on
    // another box.
    ASSERT_EQ(keyboard::focusedName(), "datetoship");
    auto* out = qobject_cast<QLineEdit*>(old->control("datetoship"));
    // Selecting the old date lets the typed one replace it instead of being inserted into it.
    out->selectAll();
    keyboard::type("05/31/2027");
    keyboard::press(Qt::Key_Tab);
    // Leaving the out date also sets the in-store date: 05/31 typed gives 06/03, three days later.
    EXPECT_EQ(dates(), "05/31/2027-06/03/2027");
    EXPECT_EQ(qobject_cast<QLabel*>(old->control("OutCDoWFld"))->text().toStdString(), "Monday");
    EXPECT_TRUE(g->availchange);

    // The down button moves the in-store date one day later, from 06/03 to 06/04, and leaves the
    // out date alone.
    old->control("Spinner1")->findChild<QToolButton*>("down")->click();
    EXPECT_EQ(dates(), "05/31/2027-06/04/2027");
    EXPECT_EQ(qobject_cast<QLineEdit*>(old->control("InStoreDt"))->text().toStdString(), "06/04/2027");

    // A QLabel has no click() of its own, so the mouse press is built by hand and sent straight to
    // it.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(old->control("Label20"), &click);
    EXPECT_NE(dialogs.transcript().find(kTimeHint), std::string::npos);
    EXPECT_TRUE(old->control("allok")->isVisible());
}

} // namespace
} // namespace zentu::entry::test
