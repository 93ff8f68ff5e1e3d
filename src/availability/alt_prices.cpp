/*
 * Finds the price file that AltPricing names for a type and code, opens it under an alias, and
 * later copies its prices into the working order lines. OpenAltPrice leaves the alias in
 * gvAltPriceFn and ResetAltPrices reads it from there, so the first must have found a file before
 * the second can change anything. Files already opened are remembered in altpricesources as rows
 * of key, file specification and alias, filled from the front. OpenAltPrice and the exported check
 * both go through priceFileOf, so they accept the same names.
 */
#include "availability/alt_prices.h"

#include "availability/availability_tables.h"
#include "data/orders.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "platform/host_path.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <optional>

namespace zentu::availability {

namespace {

using engine::OpenTable;

constexpr std::string_view kPrice = "price";

// The folder and table the price file's altfspec names, under the data folder; none when it would
// leave the data folder.
struct PriceFile {
    std::filesystem::path folder;
    std::string table;
};

std::optional<PriceFile> priceFileOf(const shell::Globals& g, const std::string& fspec) {
    if (fspec.empty() || fspec.front() == '\\' || fspec.front() == '/' ||
        (fspec.size() >= 2 && fspec[1] == ':'))
        return std::nullopt;
    // Each separator closes a folder component and whatever follows the last one is the table:
    // "PRICES\REPJD" leaves PRICES in parts and REPJD in part. A name without separators leaves
    // parts empty, and the table is then looked for in the data folder's own store.
    std::vector<std::string> parts;
    std::string part;
    for (char c : fspec) {
        if (c == '\\' || c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    try {
        PriceFile file{g.paths().resolve(g.datadir), part};
        for (const std::string& folder : parts)
            file.folder = platform::HostPath::join(file.folder, folder);
        // The joined path is thrown away. The call is made so that a table name HostPath refuses
        // ends as nullopt, just like a refused folder.
        platform::HostPath::join(file.folder, part);
        return file;
    } catch (const platform::PathRefused&) {
        return std::nullopt;
    }
}

// Opens the price file under `alias` when it exists with its tag and price field.
bool openPriceFile(shell::Globals& g, const std::string& fspec, const std::string& tag,
                   const std::string& alias) {
    const std::optional<PriceFile> file = priceFileOf(g, fspec);
    std::error_code ignored;
    // Tested before Store::open, so a folder that is missing or holds no database ends here as "no
    // price file".
    if (!file || !std::filesystem::is_directory(file->folder, ignored) ||
        !std::filesystem::exists(file->folder / "zentu.db", ignored))
        return false;
    auto store = engine::Store::open(file->folder, false);
    if (!store->hasTable(file->table))
        return false;
    const engine::TableDef def = store->definition(file->table);
    // Tag and field are compared without regard to case, and before the table takes a work area,
    // so a refused file leaves no alias open behind it.
    const bool hasTag = std::any_of(def.tags.begin(), def.tags.end(),
                                    [&](const auto& t) { return upper(t.name) == upper(tag); });
    const bool hasPrice = std::any_of(def.fields.begin(), def.fields.end(),
                                      [](const auto& f) { return upper(f.name) == upper(kPrice); });
    if (!hasTag || !hasPrice)
        return false;
    OpenTable& prices = g.workAreas().use(store, file->table, engine::UseMode::ReadOnly,
                                          engine::Buffering::None, alias);
    prices.setOrder(tag);
    return true;
}

// The rows in use: those before the first row with a blank key.
std::size_t rowsInUse(const shell::Globals& g) {
    // The count is also the index of the first free row: two filled rows and then a blank one give
    // 2, and a list with no blank row gives its full size.
    std::size_t n = 0;
    while (n < g.altpricesources.size() && !trimmed(g.altpricesources[n][0]).empty())
        ++n;
    return n;
}

} // namespace

void OpenAltPrice(shell::Globals& g, std::string_view type, std::string_view code) {
    engine::SelectionGuard selection(g.workAreas());
    // Both halves are widened so that their concatenation lines up with the typecode order: type
    // "rep" and code "jd" become "REP" with seven spaces and "JD" with eight, 20 characters in
    // all.
    const std::string t = padded(upper(trimmed(type)), 10);
    const std::string c = padded(upper(trimmed(code)), 10);
    // Cleared before the first return, so a call that finds nothing cannot leave the previous
    // call's file in force.
    g.gvAltPriceFn.clear();

    // The row of the type and code.
    OpenTable* pricing = g.workAreas().find(data::AltPricing::kTable);
    if (!pricing)
        return;
    pricing->setOrder("typecode");
    if (!pricing->seek(engine::Value(t + c), engine::SeekMode::Exact))
        return;
    // Either separator names the same folder, so one file keeps one alias.
    std::string fspec = upper(trimmed(pricing->text(data::AltPricing::altfspec)));
    std::replace(fspec.begin(), fspec.end(), '/', '\\');
    const std::string tag = trimmed(pricing->text(data::AltPricing::alttag));

    // The file already open for the key or for the file, else opened now.
    const std::string key = upper(trimmed(t) + trimmed(c) + "PRICE");
    auto& list = g.altpricesources;
    const std::size_t used = rowsInUse(g);
    std::string alias;
    for (std::size_t n = 0; n < used && alias.empty(); ++n)
        if (list[n][0] == key)
            alias = list[n][2];
    for (std::size_t n = 0; n < used && alias.empty(); ++n)
        if (list[n][1] == fspec) {
            alias = list[n][2];
            // The new key gets a row of its own after the rows in use, so the next call for it is
            // answered by the first loop. The alias was copied out beforehand and is no longer
            // empty, which ends this loop right after the list has changed.
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(used), {key, fspec, alias});
        }
    if (alias.empty() && !fspec.empty()) {
        const std::size_t row = used;
        // Numbering by row keeps aliases distinct even when keys share a file: if rows 1 and 2
        // both hold ALTPRICE1, the next file opened becomes ALTPRICE3.
        const std::string candidate = "ALTPRICE" + std::to_string(row + 1);
        if (openPriceFile(g, fspec, tag, candidate)) {
            alias = candidate;
            if (row < list.size())
                list[row] = {key, fspec, alias};
            else
                list.push_back({key, fspec, alias});
        }
    }

    // What the user is told.
    if (!alias.empty()) {
        g.gvAltPriceFn = alias;
        g.dialogs().ok("Note", {"Alternate price file will be used."});
    } else if (!fspec.empty()) {
        g.dialogs().ok("Warning", {"Specified alternate price file NOT FOUND for: " + t + c});
    }
}

void ResetAltPrices(shell::Globals& g, const RepriceServices& services) {
    engine::SelectionGuard selection(g.workAreas());
    OpenTable* prices = g.workAreas().find(g.gvAltPriceFn);
    assert(prices && !trimmed(g.gvAltPriceFn).empty());
    OpenTable* lines = g.workAreas().find(data::TmpItems::kTable);
    // In a build without assertions this return covers a missing price file; a closed tmpitems
    // ends here in every build.
    if (!prices || trimmed(g.gvAltPriceFn).empty() || !lines)
        return;
    g.workAreas().select(data::TmpItems::kTable);
    const std::int64_t remembered = lines->recno();
    // An empty table or one standing past its end has no record to go back to, so the position is
    // then left alone.
    const auto putBack = [&] {
        if (remembered >= 1 && remembered <= lines->recordCount())
            lines->go(remembered);
    };

    // Nothing priced, nothing to re-price.
    double sum = 0;
    // Absolute values keep a line of 5 and a credit of -5 from adding up to 0 and passing for an
    // unpriced order.
    for (lines->goTop(); !lines->eof(); lines->skip())
        sum += std::fabs(lines->number(data::OrdItem::price1)) +
               std::fabs(lines->number(data::OrdItem::price2));
    if (sum == 0) {
        putBack();
        return;
    }
    if (g.dialogs().ask("Confirmation Required.",
                        {"About to use new alternate pricing for ALL items.", "Ok to proceed?"}) !=
        platform::Answer::Yes) {
        g.dialogs().ok("Notice", {"NO Price Changes Done."});
        putBack();
        return;
    }

    // Each line whose item the file holds.
    const std::int64_t last = std::min<std::int64_t>(g.maxivclns, lines->recordCount());
    for (std::int64_t n = 1; n <= last; ++n) {
        lines->go(n);
        const std::string item = lines->text(data::OrdItem::partnumbr);
        if (trimmed(item).empty() || upper(trimmed(item)) == "X")
            continue;
        if (!prices->seek(engine::Value(item), engine::SeekMode::Exact))
            continue;
        // price1 has to be written first, because setTmpItemsMoney works out the line's other
        // amounts after it; the order's totals follow once, when all lines are done.
        lines->replace(data::OrdItem::price1, prices->number(kPrice));
        if (services.setTmpItemsMoney)
            services.setTmpItemsMoney(g);
    }
    if (services.calcChrg)
        services.calcChrg(g);
    putBack();
}

bool priceFileUnderDataFolder(const shell::Globals& g, const std::string& fspec) {
    return priceFileOf(g, fspec).has_value();
}

} // namespace zentu::availability
