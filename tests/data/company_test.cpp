/*
 * Checks the company control table and the workstation table against their expected columns, and
 * checks what a newly written company record contains. The column tests create the table in the
 * store and read its definition back, then compare groups of fields with one string per group. The
 * record test goes through every field of the defaults and collects those that are not blank, so
 * an option switched on by mistake shows up by name.
 */
#include "data/company.h"

#include "tag_check.h"

namespace zentu::data {
namespace {

using tagcheck::fieldTypes;
using tagcheck::TableFixture;

// One group of columns to check. The expected text lists the fields in the order they are asked
// for, each with its type letter and, where the type has one, its width. A field the table lacks
// is reported as missing, which lets a case assert that a column is absent.
struct FieldCase {
    const char* name;
    std::vector<std::string> fields;
    const char* expected;
};

class CompanyTables : public TableFixture {};

// The current format is the one after every upgrade step, so every column a step adds is there
// with the step's type; the secrets are wide enough for their protected forms.
TEST_F(CompanyTables, CoCtrlHoldsEveryUpgradedColumn) {
    m_store->createTable(CoCtrl::definition());
    // Reading the definition back from the store checks the columns the table was really created
    // with, not just the ones that were requested.
    const auto def = m_store->definition(CoCtrl::kTable);
    // The groups exist to keep failures readable. A new column belongs in both the field list and
    // the expected text, at the same place in each, because the two are compared as a whole.
    const FieldCase cases[] = {
        {"switches",
         {"set2change", "invtcats",   "utypepayok", "backorders", "taxdeliver", "taxwaiver",
          "saleivcx2",  "saleivcx2q", "clearpayby", "checklc",    "multisite",  "taxcats",
          "subsource",  "user4order", "oqnodec",    "advncfltrr", "taxondscnt", "prodivcs",
          "ask4zip",    "lockonhand", "costavreg",  "addpforms",  "picktools1", "repneeded",
          "subrentfrm", "altpricing", "reprqrd",    "layoutq",    "usedlocs",   "noarbatch",
          "usezip2sto", "smtpsttls",  "taxchrg2",   "noversave",  "shareinvt",  "delprompt",
          "usechrg2",   "chrg2bycus", "ok2lowerpp", "taxnewacct", "noziplkup",  "prodprom",
          "noisno",     "xcupdtqa",   "noitemdolu"},
         "set2change L, invtcats L, utypepayok L, backorders L, taxdeliver L, taxwaiver L, "
         "saleivcx2 L, saleivcx2q L, clearpayby L, checklc L, multisite L, taxcats L, "
         "subsource L, user4order L, oqnodec L, advncfltrr L, taxondscnt L, prodivcs L, "
         "ask4zip L, lockonhand L, costavreg L, addpforms L, picktools1 L, repneeded L, "
         "subrentfrm L, altpricing L, reprqrd L, layoutq L, usedlocs L, noarbatch L, "
         "usezip2sto L, smtpsttls L, taxchrg2 L, noversave L, shareinvt L, delprompt L, "
         "usechrg2 L, chrg2bycus L, ok2lowerpp L, taxnewacct L, noziplkup L, prodprom L, noisno L, "
         "xcupdtqa L, noitemdolu L"},
        {"dates and memos",
         {"lastrolldt", "indexdate", "saleivcmsg", "msg4op", "ivcmsg"},
         "lastrolldt D, indexdate D, saleivcmsg M, msg4op M, ivcmsg M"},
        {"ledger codes of the charges",
         {"lc_chrg2", "lc_chrg3", "lc_chrg4", "lc_chrg5", "lc_chrg6", "lc_chrg7", "lc_chrg8",
          "lc_chrg9"},
         "lc_chrg2 C5, lc_chrg3 C5, lc_chrg4 C5, lc_chrg5 C5, lc_chrg6 C5, lc_chrg7 C5, "
         "lc_chrg8 C5, lc_chrg9 C5"},
        {"numbers",
         {"wsidulen", "smtpport", "layout", "newshipop1", "newshipop2", "salestax"},
         "wsidulen N2.0, smtpport N4.0, layout N2.0, newshipop1 N1.0, newshipop2 N1.0, "
         "salestax N6.3"},
        {"charge amounts widened",
         {"misc_chrg1", "misc_chrg2", "misc_chrg5", "misc_chrg6", "misc_chrg9"},
         "misc_chrg1 N11.3, misc_chrg2 N11.3, misc_chrg5 N11.3, misc_chrg6 N11.3, "
         "misc_chrg9 N11.3"},
        {"texts",
         {"acctcat", "itemfilter", "filtername", "pdftype", "initemfltr", "infltrname",
          "polemsgtop", "polemsgbot", "smtphost", "smtpuser", "efaxhost", "smtpauth", "batchnum",
          "nwbatchnum"},
         "acctcat C10, itemfilter C100, filtername C50, pdftype C4, initemfltr C100, "
         "infltrname C50, polemsgtop C20, polemsgbot C45, smtphost C50, smtpuser C50, "
         "efaxhost C30, smtpauth C12, batchnum C3, nwbatchnum C3"},
        {"secrets in protected form",
         {"pswd1", "pswd2", "smtppswd"},
         "pswd1 C128, pswd2 C128, smtppswd C160"},
        {"holidays, holds and heading lines",
         {"holiday01", "holiday20", "whyhold1", "whyhold6", "hold1start", "hold6start", "ivccoln1",
          "ivccoln6"},
         "holiday01 D, holiday20 D, whyhold1 C30, whyhold6 C30, hold1start L, hold6start L, "
         "ivccoln1 C60, ivccoln6 C60"},
        {"dropped column", {"taxdscnt"}, "taxdscnt missing"},
    };
    // The group's name is added to any failure, since the loop reports the same source line for
    // every group.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldTypes(def, c.fields), c.expected);
    }
}

// A new company starts with every option off and every text blank, but with the ten
// workstation-id characters that the cash keys count.
TEST_F(CompanyTables, NewCompanyRecordHasOnlyTheWorkstationIdLength) {
    auto table = create(CoCtrl::definition());
    // Creating the table adds no record. writeDefaults appends the single one, which the count
    // below confirms before it is read.
    CoCtrl::writeDefaults(*table);

    ASSERT_EQ(table->recordCount(), 1);
    table->go(1);
    // Collects each field that is not blank as name=value followed by a space, which is why the
    // expected text ends in a space.
    std::string set;
    for (const auto& field : table->fields()) {
        bool blank = false;
        // What counts as blank depends on the type: no characters other than spaces, false, an
        // empty date or zero.
        switch (field.type) {
        case engine::FieldType::Character:
        case engine::FieldType::Memo:
            // The search finds nothing both in an empty text and in one made up of padding, so
            // fixed-width fields and memos can share this test.
            blank = table->text(field.name).find_first_not_of(' ') == std::string::npos;
            break;
        case engine::FieldType::Logical:
            blank = !table->logical(field.name);
            break;
        case engine::FieldType::Date:
            blank = table->date(field.name).isEmpty();
            break;
        // Types not listed above are read as numbers, so a new type that is not numeric needs its
        // own case here.
        default:
            blank = table->number(field.name) == 0;
            break;
        }
        if (!blank)
            set += field.name + "=" + table->value(field.name).text() + " ";
    }
    // Comparing the whole string catches two kinds of mistake at once: a wrong workstation-id
    // length and any further field that has been given a value.
    EXPECT_EQ(set, "wsidulen=10 ");
}

// Printer slots 4 to 6 are added only for a company that asks for them, so the workstation's
// own format leaves them out.
TEST_F(CompanyTables, WorkstationRecordHasSlotsFourToSixOnlyWhenAdded) {
    m_store->createTable(WS::definition());
    const auto def = m_store->definition(WS::kTable);
    // The missing entries for slots 4 and 6 matter as much as the widths. They fail if the
    // optional printer columns ever slip into the standard workstation format.
    const FieldCase cases[] = {
        {"upgrade steps",
         {"pdffolder", "pdfprinter", "pdffrmnam", "poleptrnam", "poleptrpor", "polemsgtop",
          "polemsgbot", "emailname", "emailaddr", "pdffname", "proivcfrm", "arbivcfrm", "poladj1",
          "startform", "xprescopy"},
         "pdffolder C100, pdfprinter C75, pdffrmnam C8, poleptrnam C45, poleptrpor C16, "
         "polemsgtop C20, polemsgbot C45, emailname C33, emailaddr C50, pdffname C15, "
         "proivcfrm C8, arbivcfrm C8, poladj1 C1, startform N1.0, xprescopy L"},
        {"slots 1 to 3",
         {"p1knownas", "p3sysname", "p3formname", "p1logorn", "p3logorn"},
         "p1knownas C25, p3sysname C75, p3formname C8, p1logorn N2.0, p3logorn N2.0"},
        {"slots 4 to 6 left out",
         {"p4knownas", "p6formname"},
         "p4knownas missing, p6formname missing"},
        {"record of the daily setup",
         {"wsid", "startmode", "date", "stbal", "showmsg4op", "msg4op"},
         "wsid C10, startmode C10, date D, stbal N12.2, showmsg4op L, msg4op M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldTypes(def, c.fields), c.expected);
    }

    // addedPrintSlots returns bare fields, while fieldTypes takes a table definition, so they are
    // wrapped in one that is never created in the store. The added slots have a known name, a
    // system name and a form name, but no logorn column, unlike slots 1 and 3 above.
    engine::TableDef added{"slots", WS::addedPrintSlots(), {}};
    EXPECT_EQ(fieldTypes(added, {"p4knownas", "p4sysname", "p4formname", "p5knownas", "p5sysname",
                                 "p5formname", "p6knownas", "p6sysname", "p6formname", "p4logorn"}),
              "p4knownas C25, p4sysname C75, p4formname C8, p5knownas C25, p5sysname C75, "
              "p5formname C8, p6knownas C25, p6sysname C75, p6formname C8, p4logorn missing");
}

} // namespace
} // namespace zentu::data
