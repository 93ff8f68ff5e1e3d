// The working order of OrderFixture with what the placing prompts reach beyond it: a stand-in
// for the items window that counts its refreshes, and the sales persons' price table.
#pragma once

#include "order_fixture.h"

#include "data/settings.h"
#include "engine/text.h"
#include "ui/window_registry.h"

namespace zentu::orders::test {

class RefreshCountingWindow : public ui::ProgramWindow {
public:
    void show() override {}
    void hide() override {}
    void activate() override {}
    void refresh() override { ++refreshes; }
    void move(ui::WindowPosition) override {}
    ui::WindowPosition position() const override { return {}; }
    bool isShown() const override { return true; }
    void focusControl(std::string_view) override {}
    void setIcon(const std::string&) override {}
    void release() override {}

    int refreshes = 0;
};

class PlacingPromptsFixture : public OrderFixture {
protected:
    void SetUp() override {
        OrderFixture::SetUp();
        windows.add("KytItmFm", itemsWindow);
        // One sales person whose price file is missing, so that opening it is told.
        company->createTable(data::AltPricing::definition());
        g->workAreas()
            .use(company, data::AltPricing::kTable)
            .append({{std::string(data::AltPricing::alttype), engine::Value("REP")},
                     {std::string(data::AltPricing::altcode), engine::Value("JD")},
                     {std::string(data::AltPricing::altfspec), engine::Value("PRICES\\NOFILE")},
                     {std::string(data::AltPricing::alttag), engine::Value("ITEM")}});
    }

    void setHeader(std::string_view field, const engine::Value& value) {
        engine::OpenTable& header = table("tmporder");
        header.replace(field, value);
        header.update();
    }
    std::string headerText(std::string_view field) {
        return std::string(engine::trim(table("tmporder").text(field)));
    }
    void setCompanySwitch(std::string_view field, bool on) {
        engine::OpenTable& controls = table("co_ctrl");
        controls.replace(field, engine::Value(on));
        controls.update();
    }

    RefreshCountingWindow itemsWindow;
    ui::WindowRegistry windows;
};

} // namespace zentu::orders::test
