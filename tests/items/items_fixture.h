// A small workstation for the line items: the working order and MiscData in the temp folder,
// the company controls and a small inventory with categories beside them, and the picker's
// services as a script of the user's steps that records what each window was shown.
#pragma once

#include "data/company.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "items/invt_pk.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "ui/key_traps.h"
#include "ui/window_registry.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zentu::items::test {

struct TestItem {
    std::string number;
    std::string desc;
    std::string category;
};

// Record numbers 1 to 8. In item-number order: 100, 100-A, 200, A%B, AXB, CHAIR, TENT-1, *STAR
// sorts first ("*" before digits).
inline const std::vector<TestItem> kInventory = {
    {"100-A", "Chair, white folding", "CHAIRS"}, // 1
    {"100", "Table, round", "TABLES"},           // 2
    {"200", "Chair, padded", "CHAIRS"},          // 3
    {"CHAIR", "CHAIR", "CHAIRS"},                // 4
    {"A%B", "100% cotton cloth", "LINENS"},      // 5
    {"AXB", "1000 lights", "LINENS"},            // 6
    {"TENT-1", "Tent frame", "TENTS"},           // 7
    {"*STAR", "Star light", "LIGHTS"},           // 8
};

// Public, so that the cases of a table can set up their own rows.
class ItemsFixture : public ::testing::Test {
public:
    void SetUp() override {
        // A fresh folder for every run, so that a table of cases can start each case afresh.
        m_root.emplace();
        m_root->make("data/temp");
        dialogs.clearTranscript();
        shown.clear();
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root->path());
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS1";

        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        company = engine::Store::open(g->paths().resolve(g->datadir));
        temp->createTable(data::MiscData::definition());
        company->createTable(data::CoCtrl::definition());
        data::CatalogContext withCategories;
        withCategories.invtcats = true;
        company->createTable(data::Invt::definition(withCategories));
        company->createTable(data::InvtCat::definition());

        auto& areas = g->workAreas();
        areas.use(temp, data::MiscData::kTable, engine::UseMode::Exclusive,
                  engine::Buffering::None, "miscdata")
            .appendBlank();
        areas
            .use(company, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                 std::string(data::CoCtrl::kAlias))
            .appendBlank();
        auto& invt = areas.use(company, data::Invt::kTable);
        for (const TestItem& item : kInventory) {
            invt.append({{std::string(data::Invt::part_numbr), item.number},
                         {std::string(data::Invt::desc), item.desc},
                         {std::string(data::Invt::category), item.category},
                         {std::string(data::Invt::status), std::string("A")},
                         {std::string(data::Invt::price), 12.5}});
        }
        auto& categories = areas.use(company, data::InvtCat::kTable);
        for (const char* row : {"TABLES,20", "CHAIRS,10", "LINENS"}) {
            const std::string text = row;
            categories.append({{std::string(data::InvtCat::shortdesc), text.substr(0, 6)},
                               {std::string(data::InvtCat::sdprefix), text}});
        }
        // The caller's own F3, which the list must give back.
        keyTraps.set(ui::KeyChord{ui::TrapKey::F3}, [this] { ++callerF3; });
    }

    void TearDown() override {
        g.reset();
        temp.reset();
        company.reset();
        m_root.reset();
    }

    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }

    void setMisc(std::string_view field, const std::string& text) {
        table("miscdata").replace(field, engine::Value(text));
    }
    std::string misc(std::string_view field) {
        return std::string(engine::trimRight(table("miscdata").text(field)));
    }

    // The user's steps in each window, in the order the windows open; a window whose steps
    // leave it open is abandoned, and one opened with no steps left fails the test.
    using SearchStep = std::function<void(InvtPkSearch&)>;
    using ListStep = std::function<void(InvtPkList&)>;
    std::deque<SearchStep> searchSteps;
    std::deque<ListStep> listSteps;
    // The rows chosen in "Select One" lists; nullopt abandons.
    std::deque<std::optional<std::string>> pickAnswers;
    // What the windows were shown, one line each.
    std::string shown;
    int callerF3 = 0;
    ui::KeyTraps keyTraps;
    ui::WindowRegistry windows;

    InvtPkServices services() {
        InvtPkServices s;
        s.keyTraps = &keyTraps;
        s.windows = &windows;
        s.runSearch = [this](InvtPkSearch& search) {
            shown += "search '" + std::string(engine::trimRight(search.text())) + "' " +
                     table("invt").order() + "\n";
            ASSERT_FALSE(searchSteps.empty()) << "an unexpected search dialog";
            SearchStep step = std::move(searchSteps.front());
            searchSteps.pop_front();
            search.firstFocus();
            if (!search.closed())
                step(search);
        };
        s.runList = [this](InvtPkList& list) {
            shown += "list '" + list.key() + "' " + table("invt").order() + " on " +
                     (list.current() ? std::to_string(*list.current()) : "none") + "\n";
            ASSERT_FALSE(listSteps.empty()) << "an unexpected list";
            ListStep step = std::move(listSteps.front());
            listSteps.pop_front();
            step(list);
            if (!list.closed())
                list.abandon();
        };
        s.runPickList = [this](shell::PickList& pick) {
            shown += "pick";
            if (pick.highlighted())
                shown += " on '" + pick.rows()[*pick.highlighted()] + "'";
            shown += "\n";
            ASSERT_FALSE(pickAnswers.empty()) << "an unexpected pick list";
            const std::optional<std::string> answer = pickAnswers.front();
            pickAnswers.pop_front();
            if (!answer) {
                pick.abandon();
                return;
            }
            for (std::size_t row = 0; row < pick.rows().size(); ++row)
                if (engine::trimRight(pick.rows()[row]) == *answer)
                    pick.highlight(row);
            pick.choose();
        };
        return s;
    }

    std::optional<zentu::testing::TempFolder> m_root; // first in, so that it goes last
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> temp;
    std::shared_ptr<engine::Store> company;
};

} // namespace zentu::items::test
