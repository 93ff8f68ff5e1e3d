// A small installation for the item records: the inventory folder with Invt, its categories,
// unit ids, kits and vendors, the company controls and MiscData, opened as start-up opens them
// (Invt shared and row buffered, alias invt, order itemnum). A Workstation is one program on
// that folder, so that a two-process test can make a second one in a child.
#pragma once

#include "data/company.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/passwords.h"
#include "data/purchasing.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "shell/error_handler.h"
#include "shell/globals.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zentu::records::test {

namespace d = zentu::data;

// Makes the installation's tables in `root` (data/ and data/temp/); opens nothing afterwards.
inline void makeInventoryInstallation(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "data" / "temp");
    auto temp = engine::Store::open(root / "data" / "temp");
    auto data = engine::Store::open(root / "data");
    temp->createTable(d::MiscData::definition());
    data->createTable(d::CoCtrl::definition());
    d::CatalogContext withCategories;
    withCategories.invtcats = true;
    data->createTable(d::Invt::definition(withCategories));
    data->createTable(d::InvtCat::definition());
    data->createTable(d::ItemUId::definition());
    data->createTable(d::Kit::definition());
    data->createTable(d::Vendor::definition());
    engine::OpenTable(temp, d::MiscData::kTable).appendBlank();
    engine::OpenTable company(data, d::CoCtrl::kTable);
    company.appendBlank();
    company.replace(d::CoCtrl::pswd1, engine::Value(d::companyPasswordVerifier("OPEN SESAME")));
    company.replace(d::CoCtrl::storecd, engine::Value("ST1"));
    company.replace(d::CoCtrl::invtcats, engine::Value(true));
    company.replace(d::CoCtrl::itemuids, engine::Value(true));
}

struct Workstation {
    explicit Workstation(const std::filesystem::path& root) {
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        g->OEType = "RENTAL & STORE";
        g->gvUserRights = "MASTER";
        g->gvWsId = "WS1";
        // A failure handed to the error handler is recorded and the step goes on without it.
        g->errorHandler = [this](shell::Globals&, const shell::Failure& failure) {
            failures += failure.message + " " + std::filesystem::path(failure.table).filename().string() + "\n";
            return shell::FailureOutcome::Continue;
        };
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        data = engine::Store::open(g->paths().resolve(g->IDataDir));
        auto& areas = g->workAreas();
        areas.use(temp, d::MiscData::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  "miscdata");
        areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  std::string(d::CoCtrl::kAlias));
        for (std::string_view table : {d::InvtCat::kTable, d::ItemUId::kTable, d::Kit::kTable,
                                       d::Vendor::kTable})
            areas.use(data, table, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(data, d::Invt::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("itemnum");
    }
    ~Workstation() {
        g->workAreas().closeAll();
    }

    engine::OpenTable& table(std::string_view alias) { return g->workAreas().required(alias); }
    void setCompany(std::string_view field, const engine::Value& value) {
        table(d::CoCtrl::kAlias).replace(field, value);
    }

    platform::ScriptedDialogs dialogs;
    std::string failures;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> temp;
    std::shared_ptr<engine::Store> data;
};

using Fields = std::vector<std::pair<std::string, engine::Value>>;

class InvtFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.emplace();
        makeInventoryInstallation(m_root->path());
        ws = std::make_unique<Workstation>(m_root->path());
    }
    void TearDown() override {
        ws.reset();
        m_root.reset();
    }
    // A fresh installation, for a table of cases.
    void restart() {
        TearDown();
        SetUp();
    }

    engine::OpenTable& invt() { return ws->table(d::Invt::kTable); }
    shell::Globals& g() { return *ws->g; }
    platform::ScriptedDialogs& dialogs() { return ws->dialogs; }

    // Appends an item with these fields; invt stays on it.
    std::int64_t addItem(const std::string& number, const Fields& fields = {},
                         bool deleted = false) {
        engine::RecordValues values = {{std::string(d::Invt::part_numbr), engine::Value(number)}};
        values.insert(values.end(), fields.begin(), fields.end());
        engine::OpenTable& items = invt();
        items.append(values);
        if (deleted)
            items.deleteRecord();
        items.update();
        return items.recno();
    }
    void addCategory(const std::string& prefix, const std::string& shortdesc,
                     const std::string& separator, double loval, double hival) {
        engine::OpenTable& cats = ws->table(d::InvtCat::kTable);
        cats.append({{std::string(d::InvtCat::prefix), engine::Value(prefix)},
                     {std::string(d::InvtCat::shortdesc), engine::Value(shortdesc)},
                     {std::string(d::InvtCat::sdprefix), engine::Value(shortdesc + "," + prefix)},
                     {std::string(d::InvtCat::separator), engine::Value(separator)},
                     {std::string(d::InvtCat::loval), engine::Value(loval)},
                     {std::string(d::InvtCat::hival), engine::Value(hival)}});
        cats.update();
    }
    void go(const std::string& number) {
        invt().setOrder("itemnum");
        ASSERT_TRUE(invt().seek(engine::Value(number), engine::SeekMode::Exact)) << number;
    }
    // The items in item-number order, as the table holds them: "recno number [*deleted]" and
    // the chosen fields, one line each.
    std::string items(std::initializer_list<std::string_view> fields = {}) {
        engine::OpenTable view(ws->data, d::Invt::kTable);
        view.setOrder("itemnum");
        std::string out;
        for (view.goTop(); !view.eof(); view.skip()) {
            out += std::to_string(view.recno()) + " '" +
                   std::string(engine::trimRight(view.text(d::Invt::part_numbr))) + "'";
            if (view.isDeleted())
                out += " *";
            for (std::string_view f : fields) {
                const engine::Value v = view.value(f);
                out += " " + std::string(f) + "=" + std::string(engine::trimRight(v.text()));
            }
            out += "\n";
        }
        return out;
    }

    std::optional<zentu::testing::TempFolder> m_root; // first in, so that it goes last
    std::unique_ptr<Workstation> ws;
};

} // namespace zentu::records::test
