// The wiring of the GetBatch dialog: the box, Enter, Run and Quit reach the controller.
#include "printing/widgets/get_batch_dialog.h"

#include "../../support/keyboard.h"
#include "../printing_fixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace zentu::printing::test {
namespace {

// Opens the batch number dialog three times on the same globals and ends it by Enter, Run and Quit
// in turn. Each result is read through a fresh GetBatch, which shows that the number was stored
// outside the dialog and its controller.
class GetBatchWindow : public PrintingFixture {
protected:
    ui::Toolkit toolkit;
};

TEST_F(GetBatchWindow, TypedNumberEnterRunAndQuit) {
    set(d::MiscData::kTable, {{d::MiscData::search3c, Value("041")}});
    {
        GetBatchDialog dialog(*g, toolkit);
        EXPECT_EQ(dialog.windowTitle(), "Enter Batch to RePrint");
        EXPECT_EQ(dialog.numberBox()->text(), "041"); // the last use's number
        keyboard::showActive(dialog);
        dialog.numberBox()->selectAll();
        keyboard::type("7");
        keyboard::press(Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // A single 7 is stored filled with zeros to three characters.
        EXPECT_EQ(GetBatch(*g).number(), "007");
    }
    {
        GetBatchDialog dialog(*g, toolkit);
        keyboard::showActive(dialog);
        dialog.numberBox()->selectAll();
        keyboard::type("ab");
        dialog.findChild<QPushButton*>("run")->click();
        // Text without digits is stored as 000, not refused.
        EXPECT_EQ(GetBatch(*g).number(), "000");
    }
    {
        GetBatchDialog dialog(*g, toolkit);
        keyboard::showActive(dialog);
        dialog.findChild<QPushButton*>("quit")->click();
        // Quit stores three blanks, which differs from the 000 of an unreadable number.
        EXPECT_EQ(GetBatch(*g).number(), "   ");
    }
}

} // namespace
} // namespace zentu::printing::test
