// Internal sales between the company's locations: the one-record rule table IntSales (a
// default percent of the list price and up to 15 special rules picking lines by the start of
// their description), its form "Internal Sales Reporting Form", the menu procedure IntSales and
// the report IntSalesRpt, which gathers the orders the reported accounts returned in a range
// into TmpOrdPk, their lines into TmpItmPk, prices them by the rules and prints layout IntSales.
#pragma once

#include "availability/availability_services.h"
#include "engine/schema.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::availability {

inline constexpr const char* kIntSalesCaption = "Internal Sales Reporting Form";

// The work tables: TmpOrdPk with the fields of Order, TmpItmPk with those of OrdItem but
// catcode ten characters wide (the rules' codes), tag catdesc.
engine::TableDef tmpOrdPkDefinition();
engine::TableDef tmpItmPkDefinition();

// The rule record, opened when not open: from the data folder, made there with one blank
// record when missing (outside multi-site operation start-up leaves it alone).
engine::OpenTable& intSalesTable(shell::Globals& g);

// The accounts to report, each followed by a comma, in field order: every acctNnum above zero.
std::string intSalesAccounts(const engine::OpenTable& rules);

// Prices the lines of TmpItmPk by the rules, in their precedence: the default code and percent
// for every line, then each special rule with a code, in order, taking the lines whose
// description begins with its test value and pricing every line bearing its code (its percent
// after its price, so the percent wins); last the extensions. `listPrice` gives an item's price
// (0 when the item is not on file).
void priceInternalSales(engine::OpenTable& lines, const engine::OpenTable& rules,
                        const std::function<double(std::string_view)>& listPrice);

// IntSalesRpt over the account list: the range through GetDates, the orders returning in it,
// all or only posted ones, priced and printed in detail or as a summary.
void IntSalesRpt(shell::Globals& g, const AvailabilityServices& services,
                 const std::string& accounts);

// The controller of "Internal Sales Reporting Form": it edits the rule record in place.
class IntSalesForm {
public:
    explicit IntSalesForm(shell::Globals& g);

    engine::OpenTable& rules() const;
    // A box left: a code or test value upper-cased and cut to its width; an amount refused
    // (false) when it is not a number that fits its mask and field.
    void setText(std::string_view field, std::string_view text);
    bool setAmount(std::string_view field, std::string_view text);
    // An account box left: rewritten as six digits with leading zeros ("000000" for an empty or
    // non-numeric entry).
    void setAccount(int n, std::string_view text);
    std::string text(std::string_view field) const;
    std::string amount(std::string_view field) const; // as the mask shows it
    // Beside account box n: "company: first address line" of an account above zero on file.
    std::string accountName(int n) const;

private:
    shell::Globals& m_g;
};

// IntSales: the form over the rule record, then, for the accounts it names, IntSalesRpt;
// "Wanrning." when it names none. The selected work area and the customer record are put back.
// `openForm` shows the form modally.
void IntSales(shell::Globals& g, const AvailabilityServices& services,
              const std::function<void()>& openForm);

// Registers IntSales for the Misc. menu's bar. `g` must outlive the registry.
void registerIntSales(shell::ProcedureRegistry& registry, shell::Globals& g,
                      AvailabilityServices services, std::function<void()> openForm);

} // namespace zentu::availability
