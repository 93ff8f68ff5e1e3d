/*
 * Prints the sales history over a few recap rows and checks that the company settings choose the
 * layout while the rows stay the same.
 */
#include "money_fixture.h"

#include "reports/order_activity.h"
#include "reports/sales_by_source.h"

namespace zentu::reports::test {
namespace {

using SalesHistory = MoneyReports;

TEST_F(SalesHistory, SalesFmSumsEveryRecapRowOfTheRangeByItsFourLayouts) {
    // This row and 0000205 lie one day outside either end of the range, T to T(2).
    recap("0000201", -1, 100, 10);
    recap("0000202", 0, 50, 0);
    recap("0000203", 0, 0, 0, 75); // a payment row
    recap("0000204", 2, 80, 5);
    recap("0000205", 3, 40, 0);
    // The discount total flag and the order entry type together pick the layout; a type with
    // rental in it, in capitals or not, gives the Ivcrrs pair.
    const struct {
        bool discountTotal;
        const char* type;
        const char* layout;
    } cases[] = {
        {true, "RENTAL & STORE", "IvcrrsOD"},
        {true, "STORE", "IvcHisOD"},
        {false, "Rental", "Ivcrrs"},
        {false, "SERVICE", "IvcRecap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        company(
            {{d::CoCtrl::dscnttotal, Value(c.discountTotal)}, {d::CoCtrl::oetype, Value(c.type)}});
        ActivityForm form(*g, services, ActivityReport::SalesFm);
        form.dates().setStart(T());
        form.dates().setEnd(T(2));
        // Leaves listed() only the document of this case.
        presenter.documents.clear();
        EXPECT_EQ(form.print(), FormStep::Close);
        // Never refused, no question: the rows of the range, payments too, by invoice date.
        EXPECT_EQ(listed(), std::string(c.layout) + " 0000202\n" + c.layout + " 0000203\n" +
                                c.layout + " 0000204\n");
        EXPECT_EQ(selected(), "ORDER");
    }
    EXPECT_EQ(dialogs.transcript(), "");
    EXPECT_STREQ(activityCaption(ActivityReport::SalesFm), "Sales History Report Control Form");
}

} // namespace
} // namespace zentu::reports::test
