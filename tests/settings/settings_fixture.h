// A small location for the settings procedures and editors: a data folder with the lookup
// data and the users, a temp folder, and the program's globals with scripted dialogs.
#pragma once

#include "data/control.h"
#include "data/secrets.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "shell/login.h"

#include "../orders/other_workstation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>

namespace zentu::settings::test {

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zentu-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        std::filesystem::create_directories(m_root / "data" / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        data = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        data->createTable(data::Lookup::definition());
        data->createTable(data::EUIS::definition());
        data::SecretKey::create(data::secretKeyFile(g->paths().resolve(g->datadir)));
    }

    void TearDown() override {
        g.reset();
        data.reset();
        temp.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Another workstation on the data folder. Every store of this program is closed before it
    // is made (see orders/other_workstation.h); the data folder is opened again afterwards, and
    // the caller opens its work areas anew.
    void startOtherWorkstation() {
        const std::filesystem::path dataFolder = g->paths().resolve(g->datadir);
        g->workAreas().closeAll();
        data.reset();
        temp.reset();
        other.emplace(dataFolder);
        data = engine::Store::open(dataFolder);
    }

    // Entries appended to Lookup in this order: {category, code, description}; an entry with
    // a blank category is erased (blanked and marked deleted).
    void addLookup(const std::vector<std::vector<std::string>>& entries) {
        engine::OpenTable lookup(data, data::Lookup::kTable);
        for (const auto& entry : entries) {
            lookup.append({{std::string(data::Lookup::lucategory), entry.at(0)},
                           {std::string(data::Lookup::lucode), entry.at(1)},
                           {std::string(data::Lookup::ludata), entry.at(2)}});
            if (entry.at(0).empty()) {
                lookup.deleteRecord();
            }
        }
    }

    // A user with a password set as the editor sets it; returns its record number.
    std::int64_t addUser(const std::string& password, const std::string& name,
                         const std::string& rights) {
        engine::OpenTable users(data, data::EUIS::kTable);
        users.append({{std::string(data::EUIS::username), name},
                      {std::string(data::EUIS::usercode), name.substr(0, 2)},
                      {std::string(data::EUIS::userrights), rights}});
        shell::setUserPassword(users, password, shell::installationKey(*g).get());
        return users.recno();
    }

    // EUIS opened as start-up opens it.
    engine::OpenTable& openUsers() {
        return g->workAreas().use(data, data::EUIS::kTable, engine::UseMode::Shared,
                                  engine::Buffering::Row);
    }

    // Lookup opened as start-up opens it: shared, row buffered, under "lookup".
    engine::OpenTable& openLookup() {
        return g->workAreas().use(data, data::Lookup::kTable, engine::UseMode::Shared,
                                  engine::Buffering::Row);
    }

    // The rows of an open table, one line each: the named fields trimmed, joined by "|".
    std::string rows(std::string_view alias, const std::vector<std::string_view>& fields) {
        engine::OpenTable* table = g->workAreas().find(alias);
        if (!table) {
            return "<not open>";
        }
        const std::int64_t at = table->recno();
        std::string out;
        for (table->goTop(); !table->eof(); table->skip()) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                out += (i ? "|" : "") + std::string(engine::trim(table->text(fields[i])));
            }
            out += "\n";
        }
        if (at <= table->recordCount()) {
            table->go(at);
        }
        return out;
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data;
    std::shared_ptr<engine::Store> temp;
    std::optional<orders::test::OtherWorkstation> other;

    std::filesystem::path m_root;
};

} // namespace zentu::settings::test
