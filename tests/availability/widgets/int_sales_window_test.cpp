/*
 * Drives the internal sales form by setting a box and emitting editingFinished by hand, because
 * setText alone does not emit that signal. As each box is left, the form normalises the entry and
 * shows the result back in the same box. The customer row must be in the table first, since the
 * account name is looked up from it.
 */
#include "../week_avail_fixture.h"
#include "availability/widgets/int_sales_window.h"
#include "data/customers.h"

#include <QLineEdit>
#include <QPushButton>

namespace zentu::availability::test {
namespace {

class IntSalesWindowTest : public WeekAvailFixture {
protected:
    ui::Toolkit toolkit;
};

TEST_F(IntSalesWindowTest, BoxesWriteTheRecordAsTheyAreLeft) {
    data->createTable(d::AcctInfo::definition());
    g->workAreas()
        .use(data, d::AcctInfo::kTable)
        .append({{std::string(d::AcctInfo::acctnum), Value("000123")},
                 {std::string(d::AcctInfo::typeabbr), Value("CB")},
                 {std::string(d::AcctInfo::company), Value("East Store")},
                 {std::string(d::AcctInfo::addr1), Value("1 Main St")}});
    IntSalesWindow window(*g, toolkit);
    EXPECT_EQ(window.windowTitle().toStdString(), "Internal Sales Reporting Form");
    EXPECT_TRUE(window.isModal());
    QLineEdit* account = window.box("acct1num");
    // 123 is padded with zeros to 000123, which is the account number of the appended row.
    account->setText("123");
    emit account->editingFinished();
    EXPECT_EQ(account->text().toStdString(), "000123");
    EXPECT_EQ(window.accountName(1)->text().toStdString(), "East Store: 1 Main St");
    QLineEdit* code = window.box("spc03cd");
    code->setText("chairs");
    emit code->editingFinished();
    EXPECT_EQ(code->text().toStdString(), "CHAIRS");
    QLineEdit* percent = window.box("reg1prcnt");
    // 1000 falls back to 0.00 rather than being cut to fit, while 100 is kept and shown as 100.00.
    percent->setText("1000");
    emit percent->editingFinished();
    EXPECT_EQ(percent->text().toStdString(), "0.00") << "a percent past the mask is refused";
    percent->setText("100");
    emit percent->editingFinished();
    EXPECT_EQ(percent->text().toStdString(), "100.00");
    // The account list ends with a comma even when it holds one account.
    EXPECT_EQ(intSalesAccounts(window.controller().rules()), "000123,");
    window.doneButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
} // namespace zentu::availability::test
