// What the tests of the shared dialogs and the window layout share: a store in a fresh folder
// with the workstation's tables open in work areas (MiscData, Co-Ctrl, WS, AcctInfo, each with
// one blank record), scripted dialogs, the globals with the clock at 03/09/2027, and the
// forms toolkit with a window area whose window on top and size the test sets. Windows are
// recording stand-ins that write each call into one shared log.
#pragma once

#include "spine_fixture.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "ui/toolkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zentu::shell::dialogs_fixture {

class Log {
public:
    void add(std::string line) { m_lines.push_back(std::move(line)); }
    std::string text() const {
        std::string all;
        for (const std::string& line : m_lines) {
            all += line + "\n";
        }
        return all;
    }
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

// The area: the test says which window is on top and how big the main window is. Bringing a
// recording window forward puts it on top.
class TestArea : public ui::WindowArea {
public:
    std::string topmostName() const override { return top; }
    int width() const override { return areaWidth; }
    int height() const override { return areaHeight; }

    std::string top;
    int areaWidth = 1024;
    int areaHeight = 768;
};

class RecordingWindow : public ui::ProgramWindow {
public:
    RecordingWindow(std::string name, Log& log, TestArea& area, ui::WindowPosition design = {})
        : m_name(std::move(name)), m_log(log), m_area(area), m_position(design) {}

    void show() override {
        m_shown = true;
        m_area.top = m_name;
        m_log.add("show " + m_name);
    }
    void hide() override {
        m_shown = false;
        m_log.add("hide " + m_name);
    }
    void activate() override {
        m_shown = true;
        m_area.top = m_name;
        m_log.add("activate " + m_name);
    }
    void refresh() override { m_log.add("refresh " + m_name); }
    void move(ui::WindowPosition at) override {
        m_position = at;
        m_log.add("move " + m_name + " " + std::to_string(at.top) + "," + std::to_string(at.left));
    }
    ui::WindowPosition position() const override { return m_position; }
    bool isShown() const override { return m_shown; }
    void focusControl(std::string_view control) override {
        m_log.add("focus " + m_name + "." + std::string(control));
    }
    void setIcon(const std::string& iconFile) override {
        m_log.add("icon " + m_name + " " + std::filesystem::path(iconFile).filename().string());
    }
    void release() override { m_log.add("release " + m_name); }

private:
    std::string m_name;
    Log& m_log;
    TestArea& m_area;
    ui::WindowPosition m_position;
    bool m_shown = false;
};

class ShellDialogsTest : public ::testing::Test {
protected:
    ShellDialogsTest() {
        g = std::make_unique<Globals>(dialogs, environment, folder.path());
        g->KytOEGV();
        g->clock().set(engine::Date::fromYmd(2027, 3, 9));
        g->gvWsDate = engine::Date::fromYmd(2027, 3, 1);
        store = engine::Store::open(folder.path());
        misc = &openWithOneRecord(data::MiscData::definition(), engine::UseMode::Exclusive);
        company = &openWithOneRecord(data::CoCtrl::definition(), engine::UseMode::Shared,
                                     std::string(data::CoCtrl::kAlias));
        ws = &openWithOneRecord(data::WS::definition(), engine::UseMode::Shared);
        customers = &openWithOneRecord(data::AcctInfo::definition(), engine::UseMode::Shared);
        toolkit.windows.setArea(&area);
    }

    engine::OpenTable& openWithOneRecord(const engine::TableDef& definition, engine::UseMode mode,
                                         std::string alias = {}) {
        store->createTable(definition);
        engine::OpenTable& table =
            g->workAreas().use(store, definition.name, mode, engine::Buffering::None, alias);
        table.appendBlank();
        return table;
    }

    // A recording window registered under `name`.
    RecordingWindow& addWindow(const std::string& name, ui::WindowPosition design = {}) {
        windows.push_back(std::make_unique<RecordingWindow>(name, log, area, design));
        toolkit.windows.add(name, *windows.back());
        return *windows.back();
    }

    static engine::Date date(int year, int month, int day) {
        return engine::Date::fromYmd(year, month, day);
    }

    fixture::TempFolder folder;
    platform::ScriptedDialogs dialogs;
    platform::Environment environment;
    std::unique_ptr<Globals> g;
    std::shared_ptr<engine::Store> store;
    engine::OpenTable* misc = nullptr;
    engine::OpenTable* company = nullptr;
    engine::OpenTable* ws = nullptr;
    engine::OpenTable* customers = nullptr;
    Log log;
    TestArea area;
    ui::Toolkit toolkit;
    std::vector<std::unique_ptr<RecordingWindow>> windows;
};

} // namespace zentu::shell::dialogs_fixture
