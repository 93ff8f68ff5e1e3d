// The working order of the line-booking fixture seen through the items grid: a host that records
// what the grid asked of its window, the picker as a script of the user's steps, and helpers that
// type into a cell the way the keyboard does.
#pragma once

#include "data/control.h"
#include "items/invt_pk.h"
#include "items/ln_itm_grid.h"

#include "../orders/line_booking_fixture.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace zentu::items::test {

namespace Line = data::OrdItem;

// Records each request of the grid as one word, in order.
class RecordingHost : public GridHost {
public:
    bool top = true;
    std::string log;
    // Optional: addKit tests it before calling, because calling an empty std::function throws. It
    // runs after "addkit " is logged, so anything the callback makes the grid ask for comes later
    // in the log.
    std::function<void()> onAddKit;

    bool onTop() const override { return top; }
    void xItemEditor() override { log += "xitem "; }
    void itemRightClick() override { log += "F8 "; }
    void orderRightClick() override { log += "F7 "; }
    void descriptionOptions() override { log += "options "; }
    void lineSettings() override { log += "settings "; }
    void itemDetail() override { log += "itemdtl "; }
    void unitIdPicker() override { log += "unitid "; }
    void timeUnitList() override { log += "timeunits "; }
    void clearTotals() override { log += "cleartots "; }
    // The empty overrides leave no word, so an expected log says nothing of totalsCalculated,
    // setCellTraps, refreshWindow or lineRedrawn.
    void totalsCalculated() override {}
    void calculateToPayment() override { log += "payment "; }
    void setCellTraps() override {}
    // Kept as a state and not logged: altR holds just the last value the grid set.
    void setItemDetailKey(bool set) override { altR = set; }
    void refreshWindow() override {}
    void showNoOrange(bool shown) override { log += shown ? "orange+ " : "orange- "; }
    void lineRedrawn(std::int64_t) override {}
    void poleDisplay(const std::string& bytes) override { pole.push_back(bytes); }
    void addKit() override {
        log += "addkit ";
        if (onAddKit)
            onAddKit();
    }
    void itemTextFill() override { log += "fill "; }

    bool altR = false;
    std::vector<std::string> pole;
};

// Puts a LnItmGrid on top of the booking fixture, with a RecordingHost as its window and the
// picker's two windows answered from queues of steps. A test queues steps, types into cells, then
// compares the host's log, the shown text and the fields of the lines.
class GridFixture : public orders::test::LineBookingFixture {
public:
    // The base goes first because temp, company and g, used right after it, are its members. The
    // host must exist before makeGrid, which dereferences it.
    void SetUp() override {
        LineBookingFixture::SetUp();
        temp->createTable(data::MiscData::definition());
        g->workAreas()
            .use(temp, data::MiscData::kTable, engine::UseMode::Exclusive,
                 engine::Buffering::None, "miscdata")
            .appendBlank();
        company->createTable(data::WS::definition());
        g->workAreas().use(company, data::WS::kTable, engine::UseMode::Shared,
                           engine::Buffering::None, "ws").appendBlank();
        orders::lines::inventory(*g);
        shown.clear();
        searchSteps.clear();
        listSteps.clear();
        host = std::make_unique<RecordingHost>();
        makeGrid();
    }

    void TearDown() override {
        // The grid was built on *g and *host, so it goes before the base takes its own state
        // apart.
        grid.reset();
        LineBookingFixture::TearDown();
    }

    // Can be called again for a second grid over the same tables and host; the new grid is built
    // before the old one is destroyed.
    void makeGrid() {
        LnItmGridServices services;
        // The local variable hides the base's member of the same name, hence this->.
        services.booking = this->services;
        services.picker.runSearch = [this](InvtPkSearch& search) {
            shown += "search '" + std::string(engine::trimRight(search.text())) + "'\n";
            // With no step queued the search is simply abandoned, not reported as a failure.
            // Abandoning is the way out of the picker here, since an abandoned list leads back to
            // the search.
            if (!searchSteps.empty()) {
                // The step is taken off the queue before it runs, so a window opened from within
                // it finds the next step at the front.
                auto step = std::move(searchSteps.front());
                searchSteps.pop_front();
                step(search);
            }
            if (!search.closed())
                search.abandon();
        };
        services.picker.runList = [this](InvtPkList& list) {
            // Shows the item number in place of the record number: a list for CH standing on the
            // record of CHAIR gives "list 'CH' on CHAIR", and one without a current row ends in
            // "none".
            shown += "list '" + list.key() + "' on " +
                     (list.current() ? item(*list.current()) : std::string("none")) + "\n";
            if (!listSteps.empty()) {
                auto step = std::move(listSteps.front());
                listSteps.pop_front();
                step(list);
            }
            if (!list.closed())
                list.abandon();
        };
        grid = std::make_unique<LnItmGrid>(*g, *host, services);
    }

    std::string item(std::int64_t recno) {
        auto& invt = table("invt");
        orders::lines::TablePlace place(&invt);
        invt.go(recno);
        return std::string(engine::trim(invt.text(data::Invt::part_numbr)));
    }

    // Types `text` into `cell` of line n and leaves it with `exit`.
    void typeInto(int n, GridCell cell, const std::string& text, CellExit exit = CellExit::Tab) {
        grid->enter(n, cell);
        grid->type(text);
        grid->leave(exit);
    }

    std::string lineText(int n, std::string_view field) {
        auto& items = table("tmpitems");
        orders::lines::TablePlace place(&items);
        // Line n is taken to be record n of tmpitems, so n starts at 1.
        items.go(n);
        return std::string(engine::trim(items.text(field)));
    }
    double lineNumber(int n, std::string_view field) {
        auto& items = table("tmpitems");
        orders::lines::TablePlace place(&items);
        items.go(n);
        return items.number(field);
    }
    // Fields of a case's row, which an initializer list cannot hold beyond its statement.
    using FieldList = std::vector<std::pair<std::string_view, engine::Value>>;
    // Writes to whichever record is current, so the caller must have moved there first. The single
    // update after the loop covers all the replaced fields.
    void apply(engine::OpenTable& record, const FieldList& values) {
        for (const auto& [name, value] : values)
            record.replace(name, value);
        record.update();
    }
    void setCompany(const FieldList& values) { apply(table("co_ctrl"), values); }
    void setOrder(const FieldList& values) {
        // Needed because apply does not move the table; tmporder is left on record 1 afterwards.
        table("tmporder").go(1);
        apply(table("tmporder"), values);
    }
    void setLine(int n, const FieldList& values) { apply(line(n), values); }

    std::unique_ptr<RecordingHost> host;
    // Declared after host, so it is destroyed before the host it refers to.
    std::unique_ptr<LnItmGrid> grid;
    // Used up from the front, one step for each window opened. Steps left over are not checked
    // here; a test that depends on each window opening has to check that the queue is empty.
    std::deque<std::function<void(InvtPkSearch&)>> searchSteps;
    std::deque<std::function<void(InvtPkList&)>> listSteps;
    std::string shown;
};

} // namespace zentu::items::test
