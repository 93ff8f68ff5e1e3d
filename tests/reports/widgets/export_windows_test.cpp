/*
 * Takes the inventory and customer export dialogs from the choices made in their controls to the
 * outcome of the export. The export tests fill the tables, build a controller on the globals in g,
 * put the dialog over it and then click and type. The inventory export is judged by reading back
 * the workbook in the temporary folder, the customer export by the record count in its message.
 */
#include "reports/reports_fixture.h"
#include "support/keyboard.h"
#include "support/workbook_reader.h"

#include "reports/widgets/export_windows.h"
#include "ui/toolkit.h"
#include "data/customers.h"
#include "data/posting.h"

#include <QContextMenuEvent>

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
    // Without a close button in the title bar, the dialog is left through its own buttons or Esc.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // Collected in the order of the group, so the comparison covers the sequence of the captions
    // as well as their wording.
    std::vector<std::string> options;
    for (QAbstractButton* option : dialog.fields()->buttons()) {
        options.push_back(option->text().toStdString());
    }
    EXPECT_EQ(options, Invt2Xl::fieldCaptions());
    EXPECT_TRUE(dialog.fields()->button(6)->isChecked()) << "ITEM NUMBER by default";

    // Switches away from the default field before the bound is typed. With the bound t, TENT
    // (described as "tent 20 x 20") is exported and APRON ("apron") is not.
    dialog.fields()->button(5)->click();
    dialog.fromField()->setFocus();
    keyboard::type("t");
    dialog.exportButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    const std::string cells = testing::workbooks::renderExcel2(
        testing::workbooks::readFile(g->paths().resolve(g->tempdir) / "Invt.xls"));
    // The blank before and the line break after make this match a complete cell, not a longer text
    // containing TENT.
    EXPECT_NE(cells.find(" text TENT\n"), std::string::npos);
    EXPECT_EQ(cells.find(" text APRON\n"), std::string::npos);
}

TEST_F(ExportWindows, Invt2XlQuitAndEscWriteNothing) {
    ui::Toolkit toolkit;
    Invt2Xl form(*g);
    for (bool byEsc : {false, true}) {
        // Each pass gets a new dialog over the same controller. The file is looked for after both,
        // so a write by either way out would show.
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

TEST_F(ExportWindows, AcctLsDateTakesTheCalendarByRightClickOrDAndExports) {
    data->createTable(d::AcctInfo::definition());
    data->createTable(d::IvcMas::definition());
    g->workAreas().use(data, d::AcctInfo::kTable);
    g->workAreas().use(data, d::IvcMas::kTable);
    OpenTable& customers = table(d::AcctInfo::kTable);
    customers.appendBlank();
    set(customers, {{d::AcctInfo::acctnum, Value("000100")}, {d::AcctInfo::typeabbr, Value("CB")}});
    OpenTable& invoices = table(d::IvcMas::kTable);
    // The invoice carries the customer's number 000100 and is dated T-3, 12 June, the date entered
    // before the export below.
    invoices.appendBlank();
    set(invoices, {{d::IvcMas::custnumbr, Value("000100")}, {d::IvcMas::invoicedt, Value(T(-3))}});

    ui::Toolkit toolkit;
    AcctLs form(*g, services.calendar);
    AcctLsDialog dialog(form, toolkit);
    keyboard::showActive(dialog);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Export Customer  Data (for mail merge)");
    EXPECT_EQ(dialog.dateField()->text().toStdString(), "01/01/2000");
    EXPECT_TRUE(dialog.sorts()->button(0)->isChecked());
    EXPECT_TRUE(dialog.fields()->button(6)->isChecked());

    // Three answers for three requests: the right click gets T-10 (5 June), the first d an empty
    // date, the second d T-2 (13 June), which must also arrive in the global gvLastSaleDt.
    calendarAnswers = {T(-10), Date(), T(-2)};
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2));
    QApplication::sendEvent(dialog.dateField(), &click);
    EXPECT_EQ(dialog.dateField()->text().toStdString(), "06/05/2026");
    dialog.dateField()->setFocus();
    keyboard::press(Qt::Key_D, Qt::NoModifier, "d"); // abandoned: the date stays
    EXPECT_EQ(dialog.dateField()->text().toStdString(), "06/05/2026");
    keyboard::press(Qt::Key_D, Qt::NoModifier, "d");
    EXPECT_EQ(dialog.dateField()->text().toStdString(), "06/13/2026");
    EXPECT_EQ(g->gvLastSaleDt, T(-2));

    // A last invoice on the date itself is in.
    dialog.fromField()->setText("0001");
    // Moves the date to the very day of the customer's invoice, so the single exported record
    // depends on that day being included.
    dialog.dateField()->setText("06/12/2026");
    dialog.exportButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_NE(dialogs.transcript().find("1 customer records have been exported"),
              std::string::npos);
}

} // namespace
} // namespace zentu::reports::test
