// The zip list and the zip-to-store map kept by keys from File Maintenance in the real program:
// the zip list made, filled from the customers and added to; the zip-to-store map behind the
// level-2 password, refused once, then a zip added with its store.
#include "counter.h"

#include "data/availability.h"
#include "data/inventory.h"
#include "data/catalog.h"
#include "data/company.h"
#include "data/card_fields.h"
#include "data/passwords.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"

#include <QMessageBox>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

namespace d = data;
using engine::Value;

using ZipCodes = AtTheCounter;

// Waits for the message box whose caption or text holds `words`, then answers with `key`.
void boxAnswered(Counter& c, const std::string& name, const QString& words, Qt::Key key) {
    // The lambdas run later, when the steps are played, so they hold the words and the key by
    // value.
    c.stepWhen(
        name, "a message box saying " + words.toStdString(),
        [words] {
            // The cast gives null both for another kind of dialog and for no dialog at all, so the
            // step goes on waiting in either case. Caption, text and informative text are joined,
            // and the words may stand in any of them.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && (box->windowTitle() + box->text() + box->informativeText())
                              .contains(words);
        },
        [key] { press(key); });
}

// Each entry of a table in record order: the fields trimmed, "|" between them.
std::vector<std::string> rowsOf(const Installation& installation, std::string_view table,
                                const std::vector<std::string_view>& fields) {
    // The table is read through a store opened here on the data folder, not through the program's
    // own work areas, so the rows show what has reached the files.
    auto data = engine::Store::open(installation.dataFile().parent_path(), false);
    engine::OpenTable rows(data, table, engine::UseMode::ReadOnly);
    std::vector<std::string> out;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The bar goes before every field but the first, so a blank field still keeps its
            // place: three blank fields give "||".
            line += (i ? "|" : "") + std::string(engine::trim(rows.text(fields[i])));
        }
        // A deleted record is listed with a star at its end, so it cannot pass for a live one in a
        // comparison.
        out.push_back(line + (rows.isDeleted() ? "*" : ""));
    }
    return out;
}

// Goes from no zip list to a filled one in a single session: the program offers to make the list,
// fills it from the customers, and the editor then takes one more entry, with a short code tried
// first.
TEST_F(ZipCodes, TheZipListIsMadeFilledFromTheCustomersAndAddedTo) {
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    const std::string form = "File Maintenance Form for ZIP CODEs";
    c.step("the customer window is forward", {" Customer Information ", "FindBtn"}, [&main] {
        openPad(main, 'F');
        chooseInMenu("Edit Zip Code List");
    });
    // Two questions follow one another here. The first agrees to make the list and the second to
    // fill it, and both need Y for the row count below to hold.
    boxAnswered(c, "no zip list yet: one is made", "Do you want to create one.", Qt::Key_Y);
    boxAnswered(c, "filled from the customers", "Would you like to have data from previous",
                Qt::Key_Y);
    c.step("the editor opens on its list", {form, "zips"}, [] { tabTo("add"); });
    c.step("Tab reaches Add an Entry", {form, "add"}, [] { press(Qt::Key_Space); });
    // "1910" has one digit too few. Leaving the field with Tab is what sets off the check.
    c.step("the new entry takes its code", {form, "zip"}, [] {
        type("1910");
        press(Qt::Key_Tab);
    });
    // The refusal is a note and not a message box, so it is recognised through noteShown; Space
    // answers it, and the focus is expected back in the zip field.
    c.stepWhen(
        "four digits are refused", "the note on five digits",
        [] { return noteShown() == "At a minimum a 5 Digit Zip Code is REQUIRED."; },
        [] { press(Qt::Key_Space); });
    // The long form, five digits and four more, meets the minimum and is stored with its hyphen,
    // as the last check shows.
    c.step("the code is typed again", {form, "zip"}, [] {
        type("19103-0001");
        press(Qt::Key_Tab);
    });
    c.step("the code taken, Tab goes on to the city", {form, "city"}, [] {
        type("Philadelphia");
        tabTo("done");
    });
    c.step("Tab reaches Done", {form, "done"}, [] { press(Qt::Key_Space); });
    c.stepWhen("the editor has closed", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());

    const std::vector<std::string> zips =
        rowsOf(m_installation, d::Zip::kTable, {d::Zip::zip, d::Zip::city});
    // Two rows are the least that proves the filling: one from a customer and the one typed here.
    // The assertion also guards the call of back(), which needs a list that is not empty.
    ASSERT_GE(zips.size(), 2u) << "the demonstration's customers fill the list";
    // rowsOf keeps record order, so the entry added last is the last row.
    EXPECT_EQ(zips.back(), "19103-0001|Philadelphia");
    // Making the list also has to switch on the program's use of zip codes within the same
    // session.
    EXPECT_TRUE(m_program->application().globals().gvUseZips);
}

// A company running several sites, its company-wide files (zip2store with one zip among them)
// in the data folder, and a level-2 password.
void setMultiSiteWithStores(const Installation& installation) {
    auto data = engine::Store::open(installation.dataFile().parent_path(), false);
    {
        // The inner block closes the company table as soon as its change is written, before the
        // other tables are made.
        engine::OpenTable company(data, d::CoCtrl::kTable);
        // The password is stored as a verifier, not as its text, so the test can type "LEVEL2" and
        // the program has to compare it by way of the verifier.
        company.replace({{d::CoCtrl::multisite, Value(true)},
                         {d::CoCtrl::pswd2, Value(d::companyPasswordVerifier("LEVEL2"))}});
        company.update();
    }
    for (std::string_view table : {d::CmAvail::kTable, d::CmAvlDtl::kTable, d::CmInvt::kTable,
                                   d::SiteInfo::kTable, d::zip2store::kTable}) {
        data->createTable(d::findTable(table)->definition({}));
    }
    // 19103 is in the map beforehand, so that 40000, typed later, is a new zip beside an existing
    // one.
    engine::OpenTable stores(data, d::zip2store::kTable);
    stores.append({{std::string(d::zip2store::zip), Value("19103")},
                   {std::string(d::zip2store::storecd), Value("PHL")}});
}

// Asks for the editor twice: a wrong password has to end the first request without opening it, and
// the right one lets the second through to add a zip, preview the list and close.
TEST_F(ZipCodes, TheZipToStoreMapWantsTheLevel2PasswordAndTakesANewZip) {
    // The company settings and the tables are written before the program starts, so it finds them
    // in place when it opens the data.
    setMultiSiteWithStores(m_installation);
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    const std::string form = "ZIP CODE to STORE FORM";
    // The same menu keys serve both requests, so they are kept in one lambda. It refers to the
    // main window, which outlives the play.
    const auto openBar = [&main] {
        openPad(main, 'F');
        chooseInMenu("Edit Zip Code to Store Data");
    };
    c.step("the customer window is forward", {" Customer Information ", "FindBtn"}, openBar);
    c.step("the level-2 password is asked", {"Level 2 Password Form", "password"}, [] {
        type("WRONG");
        enter();
    });
    boxAnswered(c, "a wrong password is refused", "Abandoning request.", Qt::Key_Return);
    // The menu can be reached again only when the refusal has gone and no password form is left
    // behind it.
    c.stepWhen(
        "the refusal has closed", "no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, openBar);
    c.step("the password is asked again", {"Level 2 Password Form", "password"}, [] {
        type("LEVEL2");
        enter();
    });
    // 40000 is not in the map, so Tab leads on to the store code for a new entry.
    c.step("the editor opens on the zip to find", {form, "findzip"}, [] {
        type("40000");
        press(Qt::Key_Tab);
    });
    // The code is typed in small letters on purpose; the stored row must hold "ST4".
    c.step("a new zip moves to its store code", {form, "storecd"}, [] {
        type("st4");
        press(Qt::Key_Tab);
    });
    boxAnswered(c, "adding is confirmed", "Confirm adding new zip and store code.", Qt::Key_Y);
    c.stepWhen(
        "the zip is added", "the note \"New zip and store code added.\"",
        [] { return noteShown() == "New zip and store code added."; },
        [] { press(Qt::Key_Space); });
    // The focus is moved after the note has gone, since keys pressed while it waits would answer
    // the note instead.
    c.stepWhen(
        "the note has gone", "no note waiting", [] { return !noteWaits(); },
        [] { tabTo("print"); });
    c.step("Tab reaches Print List", {form, "print"}, [] { press(Qt::Key_Space); });
    // The preview is a window of its own, and Esc closes that window alone: the next step expects
    // the editor with the focus still on its print button.
    c.step("the list is previewed", {"zip2store", ""}, [] { press(Qt::Key_Escape); });
    c.step("the preview closed, back on Print List", {form, "print"}, [] { tabTo("done"); });
    c.step("Tab reaches DONE", {form, "done"}, [] { press(Qt::Key_Space); });
    c.stepWhen("the editor has closed", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());

    // The exact list shows that the first zip kept its store and that the refused request added
    // nothing.
    EXPECT_EQ(rowsOf(m_installation, d::zip2store::kTable,
                     {d::zip2store::zip, d::zip2store::storecd}),
              (std::vector<std::string>{"19103|PHL", "40000|ST4"}));
}

// Adds one staff member through the form, then reads the record back twice: once for the plain
// fields, and once for the stored form of the number.
TEST_F(ZipCodes, AStaffMemberIsAddedByKeysWithTheNumberSealed) {
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    c.step("the customer window is forward", {" Customer Information ", "FindBtn"}, [&main] {
        openPad(main, 'F');
        chooseInMenu("Edit Staff Data");
    });
    c.step("the staff window opens", {"Staff", "", false}, [] { tabTo("add"); });
    // Space makes the new member and tabTo moves on in the same step, so the next step finds the
    // focus on the staff code.
    c.step("Tab reaches Add Next Staff Member", {"Staff", "add"}, [] {
        press(Qt::Key_Space);
        tabTo("staffcode");
    });
    c.step("the new member's code", {"Staff", "staffcode"}, [] {
        type("jd");
        tabTo("ssn");
    });
    c.step("the number is typed whole", {"Staff", "ssn"}, [] {
        type("123-45-6789");
        tabTo("firstname");
    });
    c.step("the first name", {"Staff", "firstname"}, [] {
        type("Jane");
        tabTo("done");
    });
    c.step("Tab reaches Done", {"Staff", "done"}, [] { press(Qt::Key_Space); });
    c.stepWhen("the window has closed", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());

    // The employee number was never typed; the program gave it out as 000001. The code typed as
    // "jd" comes back in capitals, while the first name stays as typed.
    EXPECT_EQ(rowsOf(m_installation, d::Staff::kTable,
                     {d::Staff::empnum, d::Staff::staffcode, d::Staff::firstname}),
              std::vector<std::string>{"000001|JD|Jane"});
    auto data = engine::Store::open(m_installation.dataFile().parent_path(), false);
    engine::OpenTable staff(data, d::Staff::kTable, engine::UseMode::ReadOnly);
    // The table holds a single record and stands on it when opened, so no move is needed. The
    // number was typed in the clear, and what the file holds must be its sealed form.
    EXPECT_TRUE(d::isSealed(staff.text(d::Staff::ssn)));
}

TEST_F(ZipCodes, AnAlternatePriceSourceIsCreatedAndAPathOutsideTheDataFolderRefused) {
    {
        // The table and one blank record are made before the program starts, so the form has a
        // first record to open on. The block closes both the store and the table first.
        auto data = engine::Store::open(m_installation.dataFile().parent_path(), false);
        data->createTable(d::AltPricing::definitionAsMade());
        engine::OpenTable sources(data, d::AltPricing::kTable);
        sources.appendBlank();
    }
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    const std::string form = "Alternate Pricing Form";
    c.step("the customer window is forward", {" Customer Information ", "FindBtn"}, [&main] {
        openPad(main, 'F');
        chooseInMenu("Edit Alternate Pricing Data");
    });
    c.step("the form opens on the first record", {form, "", false}, [] { tabTo("create"); });
    c.step("Tab reaches Create A New Record", {form, "create"}, [] {
        press(Qt::Key_Space);
        tabTo("alttype");
    });
    c.step("the type of the new source", {form, "alttype"}, [] {
        type("rep");
        tabTo("altcode");
    });
    c.step("its code", {form, "altcode"}, [] {
        type("jd");
        tabTo("altfspec");
    });
    // In the source the backslash is doubled; the keys typed are ..\X, which leads one level up
    // and so out of the data folder. Tab leaves the field and sets off the check.
    c.step("a price file outside the data folder", {form, "altfspec"}, [] {
        type("..\\X");
        press(Qt::Key_Tab);
    });
    boxAnswered(c, "the path is refused", "The price file must lie under the data folder.",
                Qt::Key_Return);
    // The form is itself modal, so waiting for no dialog would never end here. The step waits for
    // the form's own title, which tells it from the message box.
    c.stepWhen(
        "the refusal has closed", "the form again",
        [] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->windowTitle() == "Alternate Pricing Form";
        },
        [] {
            tabTo("altfspec");
        });
    // This path is relative and stays below the data folder, so leaving the field raises no
    // message and the focus reaches the create button.
    c.step("a path under the data folder", {form, "altfspec"}, [] {
        type("PRICES\\REPJD");
        tabTo("create");
    });
    // Esc does not throw the new record away: the row compared below has to hold the path typed
    // last.
    c.step("Esc closes the form", {form, "create"}, [] { press(Qt::Key_Escape); });
    c.stepWhen("the form has closed", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());

    // The blank record made beforehand is still there as "||", which shows that the new source
    // went into a record of its own. Type and code are stored in capitals.
    EXPECT_EQ(rowsOf(m_installation, d::AltPricing::kTable,
                     {d::AltPricing::alttype, d::AltPricing::altcode, d::AltPricing::altfspec}),
              (std::vector<std::string>{"||", "REP|JD|PRICES\\REPJD"}));
    // The program's work area on the table is still open after the form has closed, and its order
    // is typecode.
    EXPECT_EQ(m_program->application().globals().workAreas().find("altpricing")->order(),
              "typecode");
}

} // namespace
} // namespace zentu::e2e
