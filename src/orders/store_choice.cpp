#include "orders/store_choice.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/settings.h"
#include "engine/field_values.h"
#include "engine/text.h"

#include <cstdlib>

namespace zentu::orders {

namespace {

namespace d = data;
using engine::OpenTable;

std::string trimmed(const OpenTable& table, std::string_view field) {
    return std::string(engine::trim(table.text(field)));
}

// The zip's store code; blank when the zip is short (padded with X, never looked up) or unfiled.
std::string storeOfZip(OpenTable& zips, const std::string& customerZip) {
    const std::string key = engine::fitToWidth(customerZip + "XXXXX", 5);
    if (key.find('X') != std::string::npos) {
        return {};
    }
    const std::string keptTag = zips.order();
    zips.setOrder(d::zip2store::zip);
    const bool found = zips.seek(engine::Value(key));
    std::string store = found ? trimmed(zips, d::zip2store::storecd) : std::string();
    zips.setOrder(keptTag);
    return store;
}

} // namespace

void ChooseStore(shell::Globals& g) {
    g.gvStoreChoice.clear();
    g.dialogs().wait({"SELECT STORE TO CREDIT.", {}, false, true});
    const std::optional<std::size_t> chosen = g.dialogs().choose("", g.storechoices);
    if (chosen && *chosen < g.storechoices.size()) {
        g.gvStoreChoice = g.storechoices[*chosen];
    }
    g.dialogs().removeNote();
}

std::optional<std::string> orderStoreCode(shell::Globals& g) {
    auto& areas = g.workAreas();
    const OpenTable* company = areas.find("co_ctrl");
    OpenTable* zips = areas.find(d::zip2store::kTable);
    const OpenTable& customer = *areas.find(d::AcctInfo::kTable);
    const OpenTable& order = *areas.find(d::TmpOrder::kTable);
    if (company == nullptr || !company->logical(d::CoCtrl::usezip2sto) || zips == nullptr) {
        return std::nullopt;
    }
    const std::string zip = trimmed(customer, d::AcctInfo::zip);
    if (!customer.logical(d::AcctInfo::storcdlock)) {
        if (std::string store = storeOfZip(*zips, zip); !store.empty()) {
            return store;
        }
    }
    if (!trimmed(customer, d::AcctInfo::storecd).empty() ||
        engine::numberValue(customer.text(d::AcctInfo::acctnum)) <= 0 ||
        !trimmed(order, d::Order::storecd).empty()) {
        return std::nullopt;
    }
    if (std::string store = storeOfZip(*zips, zip); !store.empty()) {
        return store; // a locked customer without a code still takes its zip's store
    }
    // The user picks the store; Esc leaves it blank rather than asking again for ever.
    ChooseStore(g);
    return g.gvStoreChoice;
}

} // namespace zentu::orders
