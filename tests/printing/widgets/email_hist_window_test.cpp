// The wiring of the e-mail history viewer: read-only boxes, the order button, the record bar.
#include "printing/widgets/email_hist_window.h"

#include "../printing_fixture.h"

#include "data/printing.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zentu::printing::test {
namespace {

// Opens the history viewer on two sent messages and checks what it shows, that its boxes refuse
// input and that the order button switches the sort. The fixture writes both rows before the
// window is built, since the window reads the table through the shared globals. The test then
// follows one number box while the order button and the record bar move through the rows.
class EmailHistWindowTest : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        data->createTable(d::EmailHist::definition());
        OpenTable& history = g->workAreas().use(data, d::EmailHist::kTable, engine::UseMode::Shared,
                                                engine::Buffering::Row);
        // The lower number has the later hour, 10 against 8, so ascending number and ascending
        // time run opposite ways.
        const std::pair<const char*, int> rows[] = {{"0000100", 10}, {"0000200", 8}};
        for (const auto& [number, hour] : rows) {
            history.appendBlank();
            history.replace(
                {{d::EmailHist::timestamp,
                  Value(engine::DateTime(engine::Date::fromYmd(2026, 6, 15), hour * 3600))},
                 {d::EmailHist::ordernumbr, Value(number)},
                 {d::EmailHist::sendstatus, Value("SENT")}});
            // The table is opened with row buffering, so each filled row is written before the
            // next is appended.
            history.update();
        }
    }

    ui::Toolkit toolkit;
    QMdiArea area;
};

TEST_F(EmailHistWindowTest, ShowsTheRecordReadOnlyAndTheOrderButtonSwitches) {
    auto* window = new EmailHistWindow(*g, toolkit, area);
    EXPECT_EQ(window->windowTitle(), "EMAILHIST");
    EXPECT_EQ(window->findChild<QLabel*>("heading")->text(), "EMAIL HISTORY");
    auto* number = qobject_cast<QLineEdit*>(window->box(std::string(d::EmailHist::ordernumbr)));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), "0000200");
    for (std::string_view field : {d::EmailHist::ordernumbr, d::EmailHist::body}) {
        QWidget* box = window->box(std::string(field));
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus) << field;
        EXPECT_TRUE(box->property("readOnly").toBool()) << field;
    }
    // isVisibleTo asks whether a button would show if the window did, so the window itself need
    // not be shown.
    for (const char* name : {"add", "edit", "delete"})
        EXPECT_FALSE(window->recordBar()->button(name)->isVisibleTo(window)) << name;

    EXPECT_EQ(window->orderButton()->text(), "Order by Time");
    // The caption names the order a click switches to. By time the 10 o'clock row comes up first
    // and Next reaches the 8 o'clock one, so the latest comes first.
    window->orderButton()->click();
    EXPECT_EQ(number->text(), "0000100");
    EXPECT_EQ(window->orderButton()->text(), "Order by Order #");
    window->recordBar()->button("next")->click();
    EXPECT_EQ(number->text(), "0000200");
    window->orderButton()->click();
    EXPECT_EQ(number->text(), "0000200");
    EXPECT_EQ(window->orderButton()->text(), "Order by Time");
    window->release();
}

} // namespace
} // namespace zentu::printing::test
