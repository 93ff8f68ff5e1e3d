// A workstation for the order-entry windows: the working order of the order procedures' fixture,
// a handful of customers, MiscData, Lookup and SeqNums, and windows that record what is done
// to them.
#pragma once

#include "data/availability.h"
#include "data/control.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "ui/window_registry.h"

#include "../orders/order_fixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zentu::entry::test {

namespace Cust = data::AcctInfo;

// A window that writes each thing done to it into a shared log, as "<name> <operation>".
class RecordingWindow : public ui::ProgramWindow {
public:
    // The log is held by reference, so it must outlive the window; windows sharing one log show
    // their calls in the order they came.
    RecordingWindow(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    void show() override { note("show"); }
    void hide() override { note("hide"); }
    void activate() override { note("activate"); }
    void refresh() override { note("refresh"); }
    void move(ui::WindowPosition) override {}
    ui::WindowPosition position() const override { return {}; }
    // Answers only what a test puts into m_shown: show() and hide() are logged but leave the flag
    // alone.
    bool isShown() const override { return m_shown; }
    void focusControl(std::string_view control) override { note("focus " + std::string(control)); }
    void setIcon(const std::string&) override {}
    void release() override { note("release"); }
    void enable() override { note("enable"); }
    bool m_shown = false;

private:
    void note(const std::string& what) { m_log.push_back(m_name + " " + what); }
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Rows are written as positional braces, so the field order matters; the trailing flags default to
// false and can be left out.
struct CustomerRow {
    std::string acctnum;
    std::string company;
    std::string lastname;
    std::string zip;
    std::string phone;
    std::string acctcat;
    bool caterer = false;
    bool nolkup = false;
    bool deleted = false;
};

class EntryFixture : public orders::test::OrderFixture {
protected:
    void SetUp() override {
        // Runs before the rest, which needs g, company and an acctinfo table that already has a
        // first record.
        OrderFixture::SetUp();
        company->createTable(data::MiscData::definition());
        company->createTable(data::Lookup::definition());
        company->createTable(data::SeqNums::definition());
        auto& areas = g->workAreas();
        // MiscData and SeqNums get one blank record each, so that there is a record to replace
        // fields in; Lookup starts empty.
        areas.use(company, data::MiscData::kTable).appendBlank();
        areas.use(company, data::Lookup::kTable);
        areas.use(company, data::SeqNums::kTable).appendBlank();

        // Record 1 is the no-customer record, record 2 the cash customer.
        auto& customers = table("acctinfo");
        customers.go(1);
        customers.replace({{Cust::typeabbr, "CB"}, {Cust::accttype, "CUSTOMER"}});
        customers.update();
        addCustomer({"000001", "CASH", "", "", "", ""});
        for (const char* name : {"AcctFrm", "KytOrdFm", "KytItmFm", "ShipFrm", "NaltoFrm"}) {
            // Each window lives on the heap because the registry is handed a reference to it: when
            // the vector grows, the pointers move and the windows stay put.
            m_windows.push_back(std::make_unique<RecordingWindow>(name, log));
            windows.add(name, *m_windows.back());
        }
        // FinFrm gets an opener in place of a recording window, so opening it leaves the line
        // "FinFrm open".
        windows.setOpener("FinFrm", [this] { log.push_back("FinFrm open"); });
    }

    // Leaves acctinfo on the new record and returns its number. An empty acctnum also leaves
    // typeabbr empty.
    std::int64_t addCustomer(const CustomerRow& row) {
        auto& customers = table("acctinfo");
        customers.appendBlank();
        customers.replace({{Cust::acctnum, row.acctnum},
                           {Cust::typeabbr, row.acctnum.empty() ? "" : "CB"},
                           {Cust::accttype, "CUSTOMER"},
                           {Cust::company, row.company},
                           {Cust::lastname, row.lastname},
                           {Cust::zip, row.zip},
                           {Cust::phone, row.phone},
                           {Cust::acctcat, row.acctcat},
                           {Cust::caterer, row.caterer},
                           {Cust::nolkup, row.nolkup}});
        // A deleted row still takes up a record number, so customers added later are numbered past
        // it.
        if (row.deleted) {
            customers.deleteRecord();
        }
        customers.update();
        return customers.recno();
    }

    // A small customer file: a TEMP customer, a caterer, one left out of lookups and the
    // deleted blank record that a lost number claim leaves behind.
    void addSearchCustomers() {
        // Straight after SetUp these rows take records 3 to 8 in this order, the deleted 000400
        // being 7. The last category, TEMPORARY, merely begins with TEMP, which separates an exact
        // match from a match on the beginning.
        addCustomer({"000123", "ACME PARTY", "Zeller", "10001", "(212)555-0100", "RETAIL"});
        addCustomer({"000234", "BETA EVENTS", "Adams", "20002", "(310)555-0200", "TEMP"});
        addCustomer({"234567", "CATER CO", "Baker", "30003", "(415)555-0300", "", true});
        addCustomer({"000300", "ACORN HALL", "Young", "40004", "(512)555-0400", "", false, true});
        addCustomer({"000400", "", "", "", "", "", false, false, true});
        addCustomer({"000500", "ACME TENTS", "Miller", "10002", "(212)555-0500", "TEMPORARY"});
    }

    // Rebuilds the customer tags as the index rebuild does with nocustlkup on.
    void rebuildTagsWithoutLookupExclusions() {
        data::CatalogContext context;
        // The flag goes into the definition that is asked for, and only the tags of that
        // definition are used, each added to the existing table.
        context.nocustlkup = true;
        for (const engine::TagDef& tag : Cust::definition(context).tags) {
            company->addTag(Cust::kTable, tag);
        }
    }

    void setControl(std::initializer_list<std::pair<std::string_view, engine::Value>> values) {
        auto& co = table("co_ctrl");
        co.go(1);
        co.replace(values);
        co.update();
    }

    // Where acctinfo stands: "<acctnum>@<tag>", "eof@<tag>".
    std::string place() {
        auto& c = table("acctinfo");
        // End of file is tested before the number is read, since no customer is current there. An
        // empty number becomes "blank"; customer 000123 under the tag ACCTNUM gives
        // "000123@acctnum".
        const std::string at = c.eof() ? "eof" : std::string(engine::trim(c.text(Cust::acctnum)));
        return (at.empty() ? "blank" : at) + "@" + engine::lower(c.order());
    }

    std::string logText() const {
        std::string text;
        for (const std::string& line : log) {
            text += line + "\n";
        }
        return text;
    }

    ui::WindowRegistry windows;
    std::vector<std::string> log;

private:
    // Declared after log, so the windows are destroyed before the log they refer to.
    std::vector<std::unique_ptr<RecordingWindow>> m_windows;
};

} // namespace zentu::entry::test
