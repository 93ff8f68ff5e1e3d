/*
 * Drives the workstation form over a table made in the fixture's data store and checks what the
 * boxes show, what reaches the record and what is carried to the globals. A test calls makeWs
 * first, then builds the form on the open record and works it through fieldLeft or setPrinter.
 * Choices and messages come from the fixture's scripted dialogs, so an answer has to be queued
 * before the call that asks, and the transcript is compared word for word. The printer list is
 * fixed, so no result depends on the machine.
 */
#include "settings/workstation_form.h"

#include "data/company.h"
#include "settings_fixture.h"

namespace zentu::settings::test {
namespace {

class FixedPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return names; }
    std::string systemDefault() const override { return names.empty() ? "" : names.front(); }
    // The order counts: answerChoice(1) picks the second name, and the transcript lists the names
    // in this order.
    std::vector<std::string> names = {"Front desk", "Warehouse label"};
};

class WsFormTest : public SettingsFixture {
protected:
    // The workstation record, with printer slots 4 to 6 when asked.
    void makeWs(bool slots4To6) {
        // A local copy, so the added slots reach this table alone.
        engine::TableDef def = data::WS::definition();
        if (slots4To6) {
            for (const engine::FieldDef& field : data::WS::addedPrintSlots()) {
                def.fields.push_back(field);
            }
        }
        data->createTable(def);
        // This becomes record 1, the number under which the other workstation writes later on.
        g->workAreas()
            .use(data, data::WS::kTable, engine::UseMode::Shared, engine::Buffering::None)
            .append({{std::string(data::WS::wsid), std::string("WS1")},
                     {std::string(data::WS::wsivcprtr), std::string("Old printer")}});
    }

    FixedPrinters printers;
};

// One line per control. A control with a printer choice gives "p6sysname SET", another just its
// name; the line end lets a search pin the end of a name.
std::string labels(const WsForm& form) {
    std::string out;
    for (const WsControl& c : form.controls()) {
        out += c.field + (c.printer ? " SET" : "") + "\n";
    }
    return out;
}

TEST_F(WsFormTest, SlotsFourToSixOnlyWhenTheRecordHasThem) {
    makeWs(false);
    WsForm three(*g, printers);
    EXPECT_FALSE(three.hasSlots4To6());
    EXPECT_EQ(labels(three).find("p4knownas"), std::string::npos);
    EXPECT_NE(labels(three).find("p3logorn\n"), std::string::npos);
    // The area is closed before its table is erased, and the table is erased before makeWs creates
    // it again. The first form is not used after this.
    g->workAreas().closeAll();
    data->eraseTable(data::WS::kTable);

    makeWs(true);
    WsForm six(*g, printers);
    EXPECT_TRUE(six.hasSlots4To6());
    // One search checks that the three controls stand next to each other and that just the middle
    // one has the Set mark.
    EXPECT_NE(labels(six).find("p6knownas\np6sysname SET\np6formname\n"), std::string::npos);
    EXPECT_EQ(labels(six).find("p4logorn"), std::string::npos);
    // Every field of the record but the marker of the widened pole fields has its control.
    for (const engine::FieldDef& field : g->workAreas().find("ws")->fields()) {
        SCOPED_TRACE(field.name);
        if (field.name != data::WS::poladj1) {
            EXPECT_NE(labels(six).find(field.name), std::string::npos);
        }
    }
}

TEST_F(WsFormTest, FieldsLeftAreWrittenCutAndCarriedToTheirGlobals) {
    makeWs(false);
    WsForm form(*g, printers);
    // `taken` is the result of fieldLeft and `shown` the box afterwards. The cases share one form,
    // so a refused entry shows what an earlier case left: "../secret" falls back to "invoice".
    struct Case {
        std::string_view field;
        std::string typed;
        bool taken;
        std::string shown;
    };
    const Case cases[] = {
        {data::WS::wsid, "ws2", true, "WS2"},
        {data::WS::wsivcprtr, " Back office ", true, " Back office"},
        {data::WS::wsivcfrm, "rcpt40", true, "rcpt40"},
        {data::WS::emailname, std::string(40, 'n'), true, std::string(33, 'n')},
        {data::WS::emailaddr, std::string(50, 'a'), true, std::string(45, 'a')},
        {data::WS::poleptrpor, "com1:9600", true, "COM1:9600"},
        {data::WS::poleptrnam, std::string(20, 'p'), true, std::string(15, 'p')},
        {data::WS::pdffname, "*", true, "*"},
        {data::WS::pdffname, "invoice", true, "invoice"},
        {data::WS::pdffname, "../secret", false, "invoice"},
        {data::WS::pdffname, "c:out", false, "invoice"},
        {data::WS::skipprevu, "1", true, "1"},
        {data::WS::startform, "3", true, "3"},
        {data::WS::date, "12/24/2026", true, "12/24/2026"},
        {data::WS::date, "13/45/2026", false, "12/24/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        EXPECT_EQ(form.fieldLeft(c.field, c.typed), c.taken);
        EXPECT_EQ(form.text(c.field), c.shown);
    }
    // The box keeps the leading blank of " Back office", while the global gets the name without
    // it.
    EXPECT_EQ(g->gvWsIvcPrtr, "Back office");
    EXPECT_EQ(g->gvWsIvcFrm, "rcpt40");
    EXPECT_TRUE(g->gvSkipPrevu);
    // Two refused file names give two messages; the refused date 13/45/2026 gives none.
    EXPECT_EQ(dialogs.transcript(),
              "message \"File name refused.\" [Ok] Enter a plain file name, * for the order "
              "number, or leave it blank. -> Ok\n"
              "message \"File name refused.\" [Ok] Enter a plain file name, * for the order "
              "number, or leave it blank. -> Ok\n");
}

// Another workstation changes the report printer while the form shows it; the user leaves that
// box as it was shown and changes the invoice printer.
TEST_F(WsFormTest, APrinterChangedElsewhereStaysWhenItsBoxIsLeftAsShown) {
    makeWs(false);
    startOtherWorkstation();
    g->workAreas().use(data, data::WS::kTable, engine::UseMode::Shared, engine::Buffering::None);
    // Built before the other workstation writes, so the form still holds the earlier printer name.
    WsForm form(*g, printers);
    const std::string shown = form.text(data::WS::wsrptprtr);
    ASSERT_TRUE(other->write(std::string(data::WS::kTable), 1, std::string(data::WS::wsrptprtr),
                             "Back office"));

    // The text equals what the form showed, so it counts as unchanged. Writing it would undo the
    // other workstation's "Back office".
    EXPECT_TRUE(form.fieldLeft(data::WS::wsrptprtr, shown));
    // Saving this field must not carry the outdated report printer into the record with it.
    EXPECT_TRUE(form.fieldLeft(data::WS::wsivcprtr, "Front desk"));

    engine::OpenTable ws(data, data::WS::kTable);
    EXPECT_EQ(std::string(engine::trim(ws.text(data::WS::wsrptprtr))) + "|" +
                  std::string(engine::trim(ws.text(data::WS::wsivcprtr))),
              "Back office|Front desk");
}

TEST_F(WsFormTest, SetChoosesAnInstalledPrinterAndCancelKeepsTheName) {
    makeWs(false);
    WsForm form(*g, printers);
    dialogs.answerChoice(std::nullopt);
    EXPECT_FALSE(form.setPrinter(data::WS::wsivcprtr));
    EXPECT_EQ(form.text(data::WS::wsivcprtr), "Old printer");
    // The choice counts from zero, so 1 is "Warehouse label".
    dialogs.answerChoice(1);
    EXPECT_TRUE(form.setPrinter(data::WS::wsivcprtr));
    EXPECT_EQ(form.text(data::WS::wsivcprtr), "Warehouse label");
    EXPECT_EQ(g->gvWsIvcPrtr, "Warehouse label");
    EXPECT_FALSE(form.setPrinter(data::WS::wsivcfrm)); // a layout is no printer

    // The restart warning appears at closing, not at the choice itself. The refused call for the
    // layout field leaves no "choose" line in the transcript.
    form.close();
    EXPECT_EQ(dialogs.transcript(),
              "choose \"Select a printer\" Front desk / Warehouse label -> (cancelled)\n"
              "choose \"Select a printer\" Front desk / Warehouse label -> Warehouse label\n"
              "message \"Warning\" [Ok] Program needs to be restarted for some settings to take "
              "effect. -> Ok\n");
}

} // namespace
} // namespace zentu::settings::test
