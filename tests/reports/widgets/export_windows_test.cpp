#include "reports/reports_fixture.h"
#include "support/keyboard.h"
#include "support/workbook_reader.h"

#include "reports/widgets/export_windows.h"
#include "ui/toolkit.h"

#include <QAbstractButton>
#include <QRadioButton>

namespace zentu::reports::test {
namespace {

using ExportWindows = ReportsFixture;

TEST_F(ExportWindows, Invt2XlTakesTheChosenFieldAndBoundsAndClosesOnExport) {
    OpenTable& invt = table(d::Invt::kTable);
    for (const auto& [number, description] :
         {std::pair{"APRON", "apron"}, std::pair{"TENT", "tent 20 x 20"}}) {
        invt.appendBlank();
        invt.replace({{d::Invt::part_numbr, Value(number)}, {d::Invt::desc, Value(description)}});
        invt.update();
    }
    ui::Toolkit toolkit;
    Invt2Xl form(*g);
    Invt2XlDialog dialog(form, toolkit);
    keyboard::showActive(dialog);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Export Inventory to MS Excel");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    std::vector<std::string> options;
    for (QAbstractButton* option : dialog.fields()->buttons()) {
        options.push_back(option->text().toStdString());
    }
    EXPECT_EQ(options, Invt2Xl::fieldCaptions());
    EXPECT_TRUE(dialog.fields()->button(6)->isChecked()) << "ITEM NUMBER by default";

    dialog.fields()->button(5)->click();
    dialog.fromField()->setFocus();
    keyboard::type("t");
    dialog.exportButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    const std::string cells = testing::workbooks::renderExcel2(
        testing::workbooks::readFile(g->paths().resolve(g->tempdir) / "Invt.xls"));
    EXPECT_NE(cells.find(" text TENT\n"), std::string::npos);
    EXPECT_EQ(cells.find(" text APRON\n"), std::string::npos);
}

TEST_F(ExportWindows, Invt2XlQuitAndEscWriteNothing) {
    ui::Toolkit toolkit;
    Invt2Xl form(*g);
    for (bool byEsc : {false, true}) {
        Invt2XlDialog dialog(form, toolkit);
        keyboard::showActive(dialog);
        if (byEsc) {
            keyboard::press(Qt::Key_Escape);
        } else {
            dialog.quitButton()->click();
        }
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_FALSE(std::filesystem::exists(g->paths().resolve(g->tempdir) / "Invt.xls"));
}

} // namespace
} // namespace zentu::reports::test
