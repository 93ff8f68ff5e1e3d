// What the availability benchmarks share: a location in a fresh folder, its globals with a
// fixed clock, and the store of its data folder holding the inventory and availability tables.
#pragma once

#include "data/availability.h"
#include "data/inventory.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace zentu::availability::bench {

inline std::string itemNumber(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "ITEM%04d", n);
    return buffer;
}

// A new folder with its data and temp folders; the caller removes it.
inline std::filesystem::path freshFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("zentu-" + name + "-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data" / "temp");
    return folder;
}

struct BenchLocation {
    explicit BenchLocation(const std::filesystem::path& root)
        : g(dialogs, platform::Environment(), root) {
        g.KytOEGV();
        g.datadir = "data\\";
        g.IDataDir = "data\\";
        g.tempdir = "data\\temp\\";
        g.gvWsId = "WS1";
        g.clock().set(engine::Date::fromYmd(2027, 1, 1));
        store = engine::Store::open(g.paths().resolve(g.datadir));
        store->createTable(data::Invt::definition());
        store->createTable(data::Avail::definition());
        store->createTable(data::AvailDtl::definition());
    }

    platform::ScriptedDialogs dialogs;
    shell::Globals g;
    std::shared_ptr<engine::Store> store;
};

} // namespace zentu::availability::bench
