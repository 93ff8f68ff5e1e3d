// What the tests of the login, the password dialogs, the provided password and the day's
// opening share: a store in a fresh folder, scripted dialogs, the globals with the clock at
// Monday 12/21/2026 9:00 and the workstation "WS1", the installation's key where the login
// looks for it, and builders for the tables they read (EUIS, Co-Ctrl as co_ctrl, WS, CashTrns
// in tag cashrpt, Order), each opened in a work area.
#pragma once

#include "spine_fixture.h"

#include "data/company.h"
#include "data/control.h"
#include "data/orders.h"
#include "data/passwords.h"
#include "data/posting.h"
#include "data/secrets.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/dates.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

namespace zentu::shell::login_fixture {

struct User {
    std::string password; // typed as the user editor would; "" leaves no verifier
    std::string code;
    std::string name;
    std::string rights;
    bool deleted = false;
};

class LoginTest : public ::testing::Test {
protected:
    LoginTest() {
        g = std::make_unique<Globals>(dialogs, environment, folder.path());
        g->setHost(&host);
        g->KytOEGV();
        g->clock().set(date(2026, 12, 21), 9, 0, 0);
        g->gvWsId = "WS1";
        store = engine::Store::open(folder.path());
    }

    static engine::Date date(int year, int month, int day) {
        return engine::Date::fromYmd(year, month, day);
    }

    // The key file that the login reads: beside the data folder the globals name.
    std::filesystem::path keyFile() const {
        return data::secretKeyFile(g->paths().resolve(g->datadir));
    }
    // The installation's key, made in that file on the first call.
    const data::SecretKey& key() {
        if (!m_key) {
            m_key = std::make_unique<data::SecretKey>(data::SecretKey::create(keyFile()));
        }
        return *m_key;
    }

    // EUIS with these users in record order, open shared without buffering; with `key`, each
    // password's lookup tag is kept beside its verifier.
    engine::OpenTable& users(const std::vector<User>& list, const data::SecretKey* key = nullptr) {
        store->createTable(data::EUIS::definition());
        engine::OpenTable& table = g->workAreas().use(store, data::EUIS::kTable);
        for (const User& user : list) {
            table.append({{std::string(data::EUIS::userpswd),
                           engine::Value(data::userPasswordVerifier(user.password))},
                          {std::string(data::EUIS::pswdtag),
                           engine::Value(key ? data::userPasswordTag(*key, user.password) : "")},
                          {std::string(data::EUIS::usercode), engine::Value(user.code)},
                          {std::string(data::EUIS::username), engine::Value(user.name)},
                          {std::string(data::EUIS::userrights), engine::Value(user.rights)}});
            if (user.deleted) {
                table.deleteRecord();
            }
        }
        table.goTop();
        return table;
    }

    // Co-Ctrl under co_ctrl with the two company passwords ("" unset).
    engine::OpenTable& company(const std::string& pswd1, const std::string& pswd2) {
        store->createTable(data::CoCtrl::definition());
        engine::OpenTable& table =
            g->workAreas().use(store, data::CoCtrl::kTable, engine::UseMode::Shared,
                               engine::Buffering::Row, std::string(data::CoCtrl::kAlias));
        table.append({{std::string(data::CoCtrl::pswd1),
                       engine::Value(data::companyPasswordVerifier(pswd1))},
                      {std::string(data::CoCtrl::pswd2),
                       engine::Value(data::companyPasswordVerifier(pswd2))}});
        return table;
    }

    // WS with the workstation's record: the date and balance of the last daily setup.
    engine::OpenTable& workstation(engine::Date lastDate, double lastBalance) {
        store->createTable(data::WS::definition());
        engine::OpenTable& table = g->workAreas().use(store, data::WS::kTable);
        table.append({{std::string(data::WS::wsid), engine::Value("WS1")},
                      {std::string(data::WS::date), engine::Value(lastDate)},
                      {std::string(data::WS::stbal), engine::Value(lastBalance)}});
        return table;
    }

    // CashTrns, shared with row buffering in tag cashrpt, as start-up opens it.
    engine::OpenTable& cash(const data::CatalogContext& context = {}) {
        store->createTable(data::CashTrns::definition(context));
        engine::OpenTable& table = g->workAreas().use(
            store, data::CashTrns::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        table.setOrder("cashrpt");
        return table;
    }

    static void addCashRow(engine::OpenTable& table, engine::Date day, const std::string& wsid,
                           const std::string& typepay, const std::string& acctnum,
                           const std::string& invoicenbr, double payment) {
        table.append({{std::string(data::CashTrns::timestamp),
                       engine::Value(engine::DateTime(day, 11 * 3600))},
                      {std::string(data::CashTrns::wsid), engine::Value(wsid)},
                      {std::string(data::CashTrns::typepay), engine::Value(typepay)},
                      {std::string(data::CashTrns::acctnum), engine::Value(acctnum)},
                      {std::string(data::CashTrns::invoicenbr), engine::Value(invoicenbr)},
                      {std::string(data::CashTrns::payment), engine::Value(payment)}});
        table.update();
    }

    // The cash rows in record order: "recno date time wsid typepay acctnum invoicenbr payment".
    static std::string renderCash(engine::OpenTable& table) {
        const std::string order = table.order();
        table.setOrder({});
        std::string out;
        for (table.goTop(); !table.eof(); table.skip()) {
            const engine::DateTime stamp = table.dateTime(data::CashTrns::timestamp);
            out += std::to_string(table.recno()) + " " + platform::formatDate(stamp.date()) + " " +
                   platform::formatTime(stamp.secondsOfDay()) + " " +
                   trimmed(table.text(data::CashTrns::wsid)) + " " +
                   trimmed(table.text(data::CashTrns::typepay)) + " " +
                   table.text(data::CashTrns::acctnum) + " " +
                   table.text(data::CashTrns::invoicenbr) + " " +
                   formatMoney(table.number(data::CashTrns::payment)) + "\n";
        }
        table.setOrder(order);
        return out;
    }

    static std::string trimmed(std::string text) {
        text.erase(std::find_if(text.rbegin(), text.rend(), [](char c) { return c != ' '; }).base(),
                   text.end());
        return text;
    }

    static std::string formatMoney(double amount) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", amount);
        return text;
    }

    // Whether any file of the test's folder holds `text`, in any letter case: the tables, their
    // journals and the error file.
    bool anyFileHolds(const std::string& text) const {
        auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return s;
        };
        const std::string sought = lower(text);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
            if (entry.is_regular_file() &&
                lower(fixture::readFile(entry.path())).find(sought) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fixture::TempFolder folder;
    platform::ScriptedDialogs dialogs;
    platform::Environment environment;
    fixture::RecordingHost host;
    std::unique_ptr<Globals> g;
    std::shared_ptr<engine::Store> store;

private:
    std::unique_ptr<data::SecretKey> m_key;
};

} // namespace zentu::shell::login_fixture
