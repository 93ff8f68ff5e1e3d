// A small installation for the item lists and checks: the inventory folder with Invt (category
// tag included), InvtCat and the RizeZara, MiscData in the temp folder, each open as start-up
// opens it (shared with row buffering), and a report writer over the shipped layouts whose
// previews and printouts are recorded.
#pragma once

#include "data/control.h"
#include "data/inventory.h"
#include "data/shipped_layouts.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/printers.h"
#include "platform/scripted_dialogs.h"
#include "report/report_writer.h"
#include "shell/globals.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentu::records::test {

namespace d = zentu::data;
using engine::OpenTable;
using engine::Value;
using platform::Answer;

class NoPrinterList : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Office Laser"}; }
    std::string systemDefault() const override { return "Office Laser"; }
};

// The pages of every preview.
class RecordingPresenter : public report::ReportPresenter {
public:
    void preview(const report::Document& document, report::ReportWriter&) override {
        documents.push_back(document);
    }
    void show(const report::Document& document) override { documents.push_back(document); }
    std::vector<report::Document> documents;
};

struct TestItem {
    std::string number;
    std::string desc;
    std::string salescat = "RENT";
    std::string ledgercode;
    std::string abbrcat;
};

class InvtListsFixture : public ::testing::Test {
public:
    void SetUp() override {
        // A fresh installation for every run, so that a table of cases starts each case afresh.
        m_root.emplace();
        dialogs.clearTranscript();
        presenter.documents.clear();
        m_root->make("data/temp");
        m_root->make("pdf");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root->path());
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "data\\";
        g->tempdir = "data\\temp\\";
        g->OEType = "RENTAL & STORE";
        g->gvUserRights = "MASTER";
        g->clock().set(engine::Date::fromYmd(2026, 6, 15));

        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        inventory = engine::Store::open(g->paths().resolve(g->IDataDir));
        temp->createTable(d::MiscData::definition());
        d::CatalogContext withCategories;
        withCategories.invtcats = true;
        inventory->createTable(d::Invt::definition(withCategories));
        inventory->createTable(d::InvtCat::definition());
        inventory->createTable(d::InvtInfo::definition());

        auto& areas = g->workAreas();
        areas.use(temp, d::MiscData::kTable, engine::UseMode::Exclusive, engine::Buffering::None,
                  "miscdata")
            .appendBlank();
        areas.use(inventory, d::InvtInfo::kTable).setOrder("itemnum");
        areas.use(inventory, d::InvtCat::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("shortdesc");
        areas.use(inventory, d::Invt::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("itemnum");

        printers.emplace(std::make_shared<NoPrinterList>());
        // Printouts go to PDF files, so that no test reaches a real printer.
        pdfFolder = m_root->path() / "pdf";
        printers->setPdfPrinter("PDF Writer", pdfFolder);
        printers->select("PDF Writer");
        writer.emplace(std::vector<std::filesystem::path>{d::shippedLayoutFolder()}, *printers,
                       &presenter);
    }

    void TearDown() override {
        writer.reset();
        printers.reset();
        g.reset();
        temp.reset();
        inventory.reset();
        m_root.reset();
    }

    OpenTable& table(std::string_view alias) { return g->workAreas().required(alias); }

    void addItems(const std::vector<TestItem>& items) {
        OpenTable& invt = table(d::Invt::kTable);
        for (const TestItem& item : items) {
            invt.append({{std::string(d::Invt::part_numbr), Value(item.number)},
                         {std::string(d::Invt::desc), Value(item.desc)},
                         {std::string(d::Invt::salescat), Value(item.salescat)},
                         {std::string(d::Invt::ledgercode), Value(item.ledgercode)},
                         {std::string(d::Invt::abbrcat), Value(item.abbrcat)}});
        }
        invt.goTop();
    }

    // One line per record in record order: number, deletion mark, then each field trimmed.
    std::string rows(std::string_view alias, const std::vector<std::string_view>& fields) {
        OpenTable reader(table(alias).storePtr(), table(alias).tableName());
        std::string out;
        for (std::int64_t r = 1; r <= reader.recordCount(); ++r) {
            reader.go(r);
            out += std::to_string(r) + (reader.isDeleted() ? "*" : "") + ":";
            for (std::string_view field : fields) {
                const Value v = reader.value(field);
                out += " " + (v.isText() ? std::string(engine::trimRight(v.text()))
                                         : std::to_string(reader.integer(field)));
            }
            out += "\n";
        }
        return out;
    }

    // The text items of every page of the run at `index`, joined by " | ".
    std::string documentText(std::size_t index) {
        std::string out;
        for (const report::Page& page : presenter.documents.at(index).pages)
            for (const report::PageItem& item : page.items)
                if (item.kind == report::PageItem::Kind::Text)
                    out += (out.empty() ? "" : " | ") + item.text;
        return out;
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> temp;
    std::shared_ptr<engine::Store> inventory;
    RecordingPresenter presenter;
    std::optional<platform::Printers> printers;
    std::optional<report::ReportWriter> writer;
    std::filesystem::path pdfFolder;

private:
    std::optional<testing::TempFolder> m_root;
};

} // namespace zentu::records::test
