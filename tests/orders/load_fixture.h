// The rental workstation with saved orders behind it: the tables Order and OrdItem, a customer
// 000123, and helpers that write saved orders, damage an index and render the working order.
#pragma once

#include "line_booking_fixture.h"

#include "engine/store.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace zentu::orders::test {

class LoadFixture : public LineBookingFixture {
public:
    void SetUp() override {
        LineBookingFixture::SetUp();
        company->createTable(data::Order::definition());
        company->createTable(data::OrdItem::definition());
        openSavedOrders();
        addCustomer("000123");
    }

    void openSavedOrders() {
        auto& areas = g->workAreas();
        areas.use(company, data::Order::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  "order", areas.areaOf("order"));
        areas.use(company, data::OrdItem::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  "orditem", areas.areaOf("orditem"));
        areas.use(company, data::AcctInfo::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  "acctinfo", areas.areaOf("acctinfo"));
    }

    // Returns the customer's record number.
    std::int64_t addCustomer(const std::string& number, engine::RecordValues more = {}) {
        engine::OpenTable accounts(company, data::AcctInfo::kTable);
        more.insert(more.begin(), {{std::string(data::AcctInfo::acctnum), number},
                                   {std::string(data::AcctInfo::accttype), "CUSTOMER"},
                                   {std::string(data::AcctInfo::typeabbr), "CB"}});
        accounts.append(more);
        return accounts.recno();
    }

    // A saved order of customer 000123, PLACED, out 6/1/2027 and in 6/3/2027 unless `header`
    // says otherwise, with its lines (each given its order number).
    void saveOrder(const std::string& number, engine::RecordValues header,
                   const std::vector<engine::RecordValues>& lines) {
        header.insert(header.begin(), {{std::string(data::Order::ordernumbr), number},
                                       {std::string(data::Order::custnumbr), "000123"},
                                       {std::string(data::Order::status), "PLACED"},
                                       {std::string(data::Order::toshipdt), june(1)},
                                       {std::string(data::Order::instoredt), june(3)}});
        engine::OpenTable orders(company, data::Order::kTable);
        orders.append(lastWins(header));
        engine::OpenTable items(company, data::OrdItem::kTable);
        for (auto line : lines) {
            line.insert(line.begin(), {std::string(data::OrdItem::ordernumbr), number});
            items.append(line);
        }
    }

    // What the working order's placing would have written, as placing leaves the working order
    // behind: the header into Order and every line with an item into OrdItem. The working order
    // is then empty again, without undoing anything.
    void saveWorkingOrder() {
        auto& header = table("tmporder");
        header.go(1);
        engine::OpenTable orders(company, data::Order::kTable);
        orders.append(header.scatter());
        engine::OpenTable items(company, data::OrdItem::kTable);
        auto& working = table("tmpitems");
        for (std::int64_t n = 1; n <= working.recordCount(); ++n) {
            working.go(n);
            if (!engine::isBlank(working.text(data::OrdItem::partnumbr))) {
                items.append(working.scatter());
                items.replace(data::OrdItem::ordernumbr, header.value(data::Order::ordernumbr));
            }
        }
        header.zap();
        header.appendBlank();
        LnItmInit(*g, {});
    }

    void positionOn(const std::string& number) {
        auto& order = table("order");
        order.setOrder("ordernumbr");
        ASSERT_TRUE(order.seek(engine::Value(number))) << number;
    }

    // Sets the key that `tag` keeps for record `recno` of `tableName`, behind the engine's back,
    // as a damaged index holds it. The work areas on the saved orders are opened again after it.
    void damageKey(std::string_view tableName, std::string_view tag, std::int64_t recno,
                   const std::string& key) {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(company->databaseFile().string().c_str(), &db));
        sqlite3_stmt* find = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT t.id, g.pos FROM _tables t JOIN _tags g ON g.tableid = t.id "
                           "WHERE t.lname = lower(?1) AND lower(g.name) = lower(?2)",
                           -1, &find, nullptr);
        sqlite3_bind_text(find, 1, std::string(tableName).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(find, 2, std::string(tag).c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(SQLITE_ROW, sqlite3_step(find));
        const std::string sql = "UPDATE \"t" + std::to_string(sqlite3_column_int64(find, 0)) +
                                "\" SET \"k" + std::to_string(sqlite3_column_int64(find, 1)) +
                                "\" = ?1 WHERE recno = ?2";
        sqlite3_finalize(find);
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr);
        sqlite3_bind_text(update, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(update, 2, recno);
        EXPECT_EQ(SQLITE_DONE, sqlite3_step(update));
        EXPECT_EQ(1, sqlite3_changes(db));
        sqlite3_finalize(update);
        sqlite3_close(db);
        openSavedOrders();
    }

    // Every working line that holds or held an item: its present, saved and booked sides.
    std::string workingLines() {
        namespace L = data::OrdItem;
        auto& lines = table("tmpitems");
        auto day = [](const engine::DateTime& stamp) {
            return stamp.isEmpty() ? std::string("-") : platform::formatDate(stamp.date());
        };
        std::string out;
        for (std::int64_t n = 1; n <= lines.recordCount(); ++n) {
            lines.go(n);
            if (engine::isBlank(lines.text(L::partnumbr)) &&
                engine::isBlank(lines.text(L::origpartno))) {
                continue;
            }
            auto side = [&](std::string_view item, std::string_view oq, std::string_view sq,
                            std::string_view subc, std::string_view subv) {
                return std::string(engine::trim(lines.text(item))) + " " + whole(lines.number(oq)) +
                       "/" + whole(lines.number(sq)) + " sub " + whole(lines.number(subc)) +
                       std::string(engine::trim(lines.text(subv)));
            };
            out +=
                std::to_string(lines.integer(L::linenumbr)) + ": " +
                side(L::partnumbr, L::orderqnty, L::shipqnty, L::subcount, L::subvendnum) +
                " | orig " + side(L::origpartno, L::origoq, L::origsq, L::origsubc, L::origsubv) +
                " " + day(lines.dateTime(L::origoutdt)) + ".." + day(lines.dateTime(L::origindt)) +
                " | last " + side(L::lastpartno, L::lastoq, L::lastsq, L::lastsubc, L::lastsubv) +
                " " + day(lines.dateTime(L::lastoutdt)) + "\n";
        }
        return out;
    }

    std::string header(std::initializer_list<std::string_view> fields) {
        auto& order = table("tmporder");
        order.go(1);
        std::string out;
        for (auto field : fields) {
            out += std::string(field) + "=" + std::string(engine::trim(order.value(field).text())) +
                   " ";
        }
        return out;
    }

private:
    // Later values of a field replace earlier ones, so that a test's header overrides the
    // defaults.
    static engine::RecordValues lastWins(const engine::RecordValues& values) {
        engine::RecordValues out;
        for (const auto& [name, value] : values) {
            auto same = std::find_if(out.begin(), out.end(),
                                     [&](const auto& entry) { return entry.first == name; });
            if (same != out.end()) {
                same->second = value;
            } else {
                out.emplace_back(name, value);
            }
        }
        return out;
    }
};

} // namespace zentu::orders::test
