// A small installation for purchasing: the data folder (also the inventory folder) with Invt,
// StkOrder, Vendor (its placeholder first), Co-Ctrl and Zip, the temp folder with MiscData and
// the PAYBY and TERMS cursors, each open as start-up opens it, and a report writer over the
// shipped layouts whose previews are recorded.
#pragma once

#include "data/company.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/purchasing.h"
#include "data/settings.h"
#include "data/shipped_layouts.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/printers.h"
#include "platform/scripted_dialogs.h"
#include "report/report_writer.h"
#include "reports/report_frame.h"
#include "shell/globals.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentu::purchasing::test {

namespace d = zentu::data;
using engine::OpenTable;
using engine::Value;
using platform::Answer;

// Lists one made-up printer, so the tests do not depend on what the machine has installed.
class OnePrinterList : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Office Laser"}; }
    std::string systemDefault() const override { return "Office Laser"; }
};

// Keeps a copy of each document, previewed or shown, in order of arrival; documentText reads them
// back by index. TearDown does not empty the list, so it grows over a whole test.
class RecordingPresenter : public report::ReportPresenter {
public:
    void preview(const report::Document& document, report::ReportWriter&) override {
        documents.push_back(document);
    }
    void show(const report::Document& document) override { documents.push_back(document); }
    std::vector<report::Document> documents;
};

// Tests fill this by position, as in {"AT", 6, 0, 6, 5, "SALE", false, "000001", "P1"}, so a field
// inserted or moved in the middle would shift values into the wrong columns. A new field belongs
// at the end, with a default.
struct Item {
    std::string number;
    double on_hand = 0;
    double on_order = 0;
    double reord_levl = 0;
    double reord_qty = 0;
    std::string salescat = "SALE";
    bool nodeplete = false;
    std::string vendor;
    std::string vndr1pnum;
    double cost = 0;
    // When this is empty, addItems writes "Item " and the number instead.
    std::string desc = {};
};

// SetUp and TearDown are public and can be repeated inside one test to get a fresh installation.
// The dialogs and the presenter survive that; the folder, globals, stores, printers and writer are
// rebuilt.
class PurchasingFixture : public ::testing::Test {
public:
    void SetUp() override {
        m_root.emplace();
        m_root->make("data/temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root->path());
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvUserRights = "MASTER";
        // A fixed day, given to both the globals and the clock, keeps age limits such as the
        // 90-day purge repeatable.
        g->gvWsDate = engine::Date::fromYmd(2026, 6, 15);
        g->clock().set(engine::Date::fromYmd(2026, 6, 15));

        // The paths resolve from the directories set above, so those assignments have to come
        // before the stores open.
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        data = engine::Store::open(g->paths().resolve(g->datadir));
        temp->createTable(d::MiscData::definition());
        data->createTable(d::Invt::definition());
        data->createTable(d::StkOrder::definition());
        data->createTable(d::Vendor::definition());
        data->createTable(d::CoCtrl::definition());
        data->createTable(d::Zip::definition());

        auto& areas = g->workAreas();
        areas
            .use(temp, d::MiscData::kTable, engine::UseMode::Exclusive, engine::Buffering::None,
                 "miscdata")
            .appendBlank();
        // company writes to the current record without seeking, so this blank record has to exist.
        areas
            .use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                 std::string(d::CoCtrl::kAlias))
            .appendBlank();
        areas.use(data, d::Zip::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("zip");
        areas.use(data, d::StkOrder::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("codeitem");
        OpenTable& vendors =
            areas.use(data, d::Vendor::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        // Written before any vendor is added, the placeholder takes the first record and the
        // vendors from addVendors follow it.
        d::Vendor::writePlaceholder(vendors);
        vendors.setOrder("acctnum");
        areas.use(data, d::Invt::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("itemnum");

        // The writer below is handed these printers and the presenter's address, so the printers
        // are built before it and reset after it.
        printers.emplace(std::make_shared<OnePrinterList>());
        printers->setPdfPrinter("PDF Writer", m_root->path());
        printers->select("PDF Writer");
        writer.emplace(std::vector<std::filesystem::path>{d::shippedLayoutFolder()}, *printers,
                       &presenter);
        // Looks the writer up at call time, so it still works after a repeated SetUp has replaced
        // the writer. Calling it after TearDown would dereference an empty optional.
        reportServices.writer = [this] { return &*writer; };
    }

    void TearDown() override {
        // The order follows the dependencies: the writer before its printers, the globals with
        // their work areas before the stores, and the folder last, after the objects that work on
        // files in it.
        writer.reset();
        printers.reset();
        g.reset();
        temp.reset();
        data.reset();
        m_root.reset();
    }

    // Hands out the live work area, so a change to its record or order is also seen by the code
    // under test. That is why rows and item open a reader of their own.
    OpenTable& table(std::string_view alias) { return g->workAreas().required(alias); }

    void company(std::string_view field, bool on) {
        OpenTable& co = table(d::CoCtrl::kAlias);
        co.replace(field, Value(on));
        co.update();
    }

    void addItems(const std::vector<Item>& items) {
        OpenTable& invt = table(d::Invt::kTable);
        for (const Item& item : items) {
            invt.append({{std::string(d::Invt::part_numbr), Value(item.number)},
                         {std::string(d::Invt::desc),
                          Value(item.desc.empty() ? "Item " + item.number : item.desc)},
                         {std::string(d::Invt::salescat), Value(item.salescat)},
                         {std::string(d::Invt::nodeplete), Value(item.nodeplete)},
                         {std::string(d::Invt::on_hand), Value(item.on_hand)},
                         {std::string(d::Invt::on_order), Value(item.on_order)},
                         {std::string(d::Invt::reord_levl), Value(item.reord_levl)},
                         {std::string(d::Invt::reord_qty), Value(item.reord_qty)},
                         {std::string(d::Invt::vendor_cd1), Value(item.vendor)},
                         {std::string(d::Invt::vndr1pnum), Value(item.vndr1pnum)},
                         {std::string(d::Invt::cost), Value(item.cost)}});
        }
        invt.update();
        // Appending leaves the last item current; going to the top gives the tests a known
        // starting record.
        invt.goTop();
    }

    // Vendors numbered 000001 on, with their back-order permission.
    void addVendors(const std::vector<std::pair<std::string, bool>>& vendors) {
        OpenTable& v = table(d::Vendor::kTable);
        for (const auto& [company, backorders] : vendors) {
            // The replace below relies on the claimed vendor being the current record. Numbering
            // carries on between calls: twelve calls with one vendor each give 000001 to 000012.
            d::Vendor::claimNextVendor(v);
            v.replace(
                {{d::Vendor::company, Value(company)}, {d::Vendor::backorders, Value(backorders)}});
            v.update();
        }
    }

    // A saved purchase-order line.
    void addPoLine(const std::string& po, const std::string& item, double qty, double cost = 1,
                   const std::string& vendor = {}, engine::Date saved = {}) {
        OpenTable& lines = table(d::StkOrder::kTable);
        // Without a date the line is saved on the work date. The time of day is the same for all
        // lines, so their ages differ by whole days. received is not set here and reads back as F.
        lines.append({{std::string(d::StkOrder::stkordcd), Value(po)},
                      {std::string(d::StkOrder::timestamp),
                       Value(engine::DateTime(saved.isEmpty() ? g->gvWsDate : saved, 36000))},
                      {std::string(d::StkOrder::part_numbr), Value(item)},
                      {std::string(d::StkOrder::reord_qty), Value(qty)},
                      {std::string(d::StkOrder::cost), Value(cost)},
                      {std::string(d::StkOrder::applied), Value(true)},
                      {std::string(d::StkOrder::vendor_cd1), Value(vendor)}});
        lines.update();
    }

    // One line per record in record order: number, deletion mark, then each field trimmed
    // (numbers as written with their decimals, logicals as T or F).
    std::string rows(std::string_view alias, const std::vector<std::string_view>& fields) {
        OpenTable& open = table(alias);
        // A separate reader with no order set can be walked by record number and leaves the live
        // area's position as it was. Deleted records are included.
        OpenTable reader(open.storePtr(), open.tableName());
        std::string out;
        for (std::int64_t r = 1; r <= reader.recordCount(); ++r) {
            reader.go(r);
            out += std::to_string(r) + (reader.isDeleted() ? "*" : "") + ":";
            for (std::string_view field : fields) {
                const engine::FieldDef& def = reader.field(field);
                const Value v = reader.value(field);
                if (def.type == engine::FieldType::Logical) {
                    out += reader.logical(field) ? " T" : " F";
                } else if (v.isText()) {
                    // A blank field still adds its leading space: a deleted first record with an
                    // empty name and a true flag reads "1*:  T", with two spaces.
                    out += " " + std::string(engine::trimRight(v.text()));
                } else if (def.type == engine::FieldType::Numeric) {
                    char buffer[40];
                    // The field's own decimals set the format, so 2.5 in a field with two decimals
                    // reads 2.50.
                    std::snprintf(buffer, sizeof buffer, " %.*f", def.decimals,
                                  reader.number(field));
                    out += buffer;
                } else {
                    out += " " + v.text();
                }
            }
            out += "\n";
        }
        return out;
    }

    // Gives the named fields of one item on one line, or "missing" when the number is not found.
    // Unlike in rows there is no leading space: a separator is added once out holds something, so
    // after a blank first field the second value starts the line.
    std::string item(const std::string& number, const std::vector<std::string_view>& fields) {
        OpenTable& invt = table(d::Invt::kTable);
        OpenTable reader(invt.storePtr(), invt.tableName());
        reader.setOrder("itemnum");
        if (!reader.seek(Value(number)))
            return "missing";
        std::string out;
        for (std::string_view field : fields) {
            const engine::FieldDef& def = reader.field(field);
            if (def.type == engine::FieldType::Numeric) {
                char buffer[40];
                std::snprintf(buffer, sizeof buffer, "%s%.*f", out.empty() ? "" : " ", def.decimals,
                              reader.number(field));
                out += buffer;
            } else {
                out += (out.empty() ? "" : " ") +
                       std::string(engine::trimRight(reader.value(field).text()));
            }
        }
        return out;
    }

    // The text items of every page of the run at `index`, joined by " | ".
    std::string documentText(std::size_t index) {
        // An index past the last run throws std::out_of_range. Text runs on from page to page
        // without a mark, and the first and last items have no bar on their outer side, so a
        // search for "| AT |" cannot match them.
        std::string out;
        for (const report::Page& page : presenter.documents.at(index).pages)
            for (const report::PageItem& item : page.items)
                if (item.kind == report::PageItem::Kind::Text)
                    out += (out.empty() ? "" : " | ") + item.text;
        return out;
    }

    // Declared before g, which is built with it, so it is destroyed after g.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> temp;
    std::shared_ptr<engine::Store> data;
    RecordingPresenter presenter;
    std::optional<platform::Printers> printers;
    std::optional<report::ReportWriter> writer;
    reports::ReportServices reportServices;

private:
    // Being declared last, it would be the first member destroyed, ahead of the stores, so
    // TearDown resets it explicitly after them.
    std::optional<testing::TempFolder> m_root;
};

} // namespace zentu::purchasing::test
