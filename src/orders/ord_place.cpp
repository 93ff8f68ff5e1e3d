/*
 * Saves the working order into the order file. Placing first asks its questions and gathers the
 * answers in a plan, then one transaction writes the customer, the order, its lines and the change
 * log, and only after the commit come the version files and the window refreshes. The record last
 * loaded or saved here, kept in the globals, is the base for noticing writes from other
 * workstations: it is compared before the questions and again inside the transaction, and renewed
 * after the commit. A first save claims its order number after the last question. A refused or
 * failed write gives the working header back its values from before the questions.
 */
#include "orders/ord_place.h"

#include "availability/availability_tables.h"
#include "availability/overbooking.h"
#include "data/availability.h"
#include "data/card_fields.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/settings.h"
#include "engine/errors.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/calc_chrg.h"
#include "orders/line_booking.h"
#include "orders/line_compression.h"
#include "orders/number_claims.h"
#include "orders/order_rules.h"
#include "orders/set_ship_to.h"
#include "orders/stat_updt.h"
#include "orders/store_choice.h"
#include "orders/time_quantities.h"
#include "orders/unsaved_bookings.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentu::orders {

namespace {

namespace d = data;
namespace Hdr = data::Order;
namespace Line = data::OrdItem;
using engine::OpenTable;
using engine::Value;
using platform::Answer;
using platform::Buttons;

constexpr const char* kNotSavedTitle = "Order NOT SAVED!";

std::string trimmed(const OpenTable& table, std::string_view field) {
    return std::string(engine::trim(table.text(field)));
}

// Which save of the order this workstation holds: a later save elsewhere changes it.
struct SaveStamp {
    std::string placer;
    engine::DateTime entry;
    double version = 0;

    // A save without changes leaves ordversion alone, but recordEntry still sets placer1 and
    // lastentry1, so the stamp differs after that kind of save too.
    static SaveStamp of(const OpenTable& record) {
        return {trimmed(record, Hdr::placer1), record.dateTime(Hdr::lastentry1),
                record.number(Hdr::ordversion)};
    }
    // The language derives != from this, which savedElsewhere uses. One differing part is enough
    // to make two stamps unequal.
    bool operator==(const SaveStamp&) const = default;
};

// Whether the order `record` stands on is the one this workstation last loaded or saved.
bool loadedHere(const shell::Globals& g, const OpenTable& record) {
    // With nothing loaded yet the list has no order number, and the answer is false.
    const engine::RecordValues& loaded = g.loadedOrder;
    const auto number = std::find_if(loaded.begin(), loaded.end(), [](const auto& field) {
        return engine::sameInAnyCase(field.first, Hdr::ordernumbr);
    });
    return number != loaded.end() && d::holdsValue(record, Hdr::ordernumbr, number->second);
}

// A field of the saved order written elsewhere since this workstation loaded or saved it (the
// view's follow-up date, e-mails, sales person; the cancelling of old orders), which the save
// would write over with the older copy. Writes that this workstation made into both the saved
// order and its working copy (a posting) are not over-written, so they do not count.
bool writtenElsewhere(const shell::Globals& g, const OpenTable& savedOrder,
                      const OpenTable& header) {
    // Values loaded from another order are no base for a comparison. In that case the stamps alone
    // decide in savedElsewhere.
    if (!loadedHere(g, header)) {
        return false;
    }
    // Three values are compared per field: as loaded, as saved now, and as in the working header.
    // Loaded PLACED, saved CANCELLED and working PLACED counts as written elsewhere; with
    // CANCELLED in the working header as well, nothing would be lost and the field is passed over.
    // Fields that the header does not have cannot be written over and are skipped.
    for (const auto& [field, was] : g.loadedOrder) {
        if (!d::holdsValue(savedOrder, field, was) && header.fieldIndex(field) &&
            !d::holdsValue(header, field, savedOrder.value(field))) {
            return true;
        }
    }
    return false;
}

// Both records must stand on the same order. place() calls this before its questions, to spare the
// user answering them for nothing, and writeSave calls it again inside the transaction, because
// another workstation may save while the questions are open.
bool savedElsewhere(const shell::Globals& g, const OpenTable& savedOrder, const OpenTable& header) {
    return SaveStamp::of(savedOrder) != SaveStamp::of(header) ||
           writtenElsewhere(g, savedOrder, header);
}

void tellSavedElsewhere(shell::Globals& g, const std::string& number) {
    g.dialogs().ok(kNotSavedTitle,
                   {"Order " + number +
                        " was saved at another workstation after it was "
                        "loaded here.",
                    "Your changes have NOT been saved.  Get the order again to change it."});
}

// The working lines' filter and current line, put back whenever placing ends.
class WorkingLinesKept {
public:
    // A line number of 0 stands for a table that was at its end. The filter is cleared because
    // placing reaches the lines by record number from 1 up and must see the hidden ones too.
    explicit WorkingLinesKept(OpenTable& lines)
        : m_lines(lines), m_filter(lines.filter()), m_line(lines.eof() ? 0 : lines.recno()) {
        m_lines.clearFilter();
    }
    ~WorkingLinesKept() {
        m_lines.setFilter(m_filter);
        const std::int64_t count = m_lines.recordCount();
        m_lines.go(m_line >= 1 && m_line <= count ? m_line : 1);
    }
    void forgetLine() { m_line = 1; } // the lines were compressed: back to the first
    WorkingLinesKept(const WorkingLinesKept&) = delete;
    WorkingLinesKept& operator=(const WorkingLinesKept&) = delete;

private:
    OpenTable& m_lines;
    std::function<bool(const OpenTable&)> m_filter;
    std::int64_t m_line;
};

// Everything the questions decided, gathered before anything is written.
struct SavePlan {
    std::string number; // the order's number; for a first save the one claimed
    bool firstSave = false;
    // Record number of the order in the order table, from the seek or from the claim of a new
    // number. writeSave goes back to it by number, since calls made in between may move the table.
    std::int64_t orderRecord = 0;
    // When true, the bill-to fields and the billing memos stay as they are in the order, the lines
    // take the order's own customer number, and nothing from the order is queued for the customer
    // in focus, who is a different account.
    bool keepOldCustomer = false;
    std::string lineCustomer;             // the account number the lines take
    engine::RecordValues customerChanges; // fields written into the customer in focus
    ShipToChange shipTo = ShipToChange::None;
    // The answer to the freight question. When true, completeHeader copies shipfrght into freight.
    bool manualFreight = false;
    bool compress = false;
    // Set when the working order has changes. It raises ordversion by one and has the version
    // files written after the commit.
    bool versionRaised = false;
};

// Queues a customer field for writeSave and writes nothing itself, so a save given up during the
// questions leaves the customer untouched. A second value for the same field replaces the first,
// which keeps one entry per name in the list.
void changeCustomer(SavePlan& plan, std::string_view field, Value value) {
    for (auto& [name, old] : plan.customerChanges) {
        if (name == field) {
            old = std::move(value);
            return;
        }
    }
    plan.customerChanges.emplace_back(std::string(field), std::move(value));
}

// The delivery fee checks of a rental order. False when the user goes back to change the
// payment amount.
bool deliveryFeeChecks(shell::Globals& g, const PlacingServices& services, OpenTable& header,
                       const OpenTable* company) {
    // These checks concern rental orders that have not reached an IN or POSTED status, and only
    // when the company has delprompt set. In the other cases placing goes straight on.
    const std::string status = engine::upper(header.text(Hdr::status));
    if (g.gvStartMode != "RENT" || engine::startsWith(status, "IN") ||
        engine::startsWith(status, "POSTED") || !d::flagOf(company, d::CoCtrl::delprompt)) {
        return true;
    }
    const bool willCall =
        engine::upper(header.text(Hdr::shipvia)).find("WILL CALL") != std::string::npos;
    if (header.number(Hdr::shipfrght) != 0 && willCall) {
        g.dialogs().ok("Warning!", {"This is a WILL CALL order, but it has a delivery charge."});
    }
    if (header.number(Hdr::misc_chrg2) != 0 && willCall) {
        g.dialogs().ok("Warning!", {"This is a WILL CALL order, but it has a " +
                                    trimmed(*company, d::CoCtrl::chrg2name) + " charge."});
    }
    // zerodelok remembers that the zero fee has been dealt with, so the fee step comes once per
    // order and not at each save, even when the fee stays at 0.
    if (header.number(Hdr::shipfrght) == 0 && !willCall && !header.logical(Hdr::zerodelok)) {
        // Read before getDelFee and CalcChrg, since both come before the comparison below and the
        // new fee changes the balance.
        const double balanceBefore = header.number(Hdr::balance);
        if (services.getDelFee) {
            services.getDelFee(g);
        }
        // Puts the table on the header record again, wherever the fee step left it, before
        // writing.
        header.go(1);
        header.replace(Hdr::zerodelok, Value(true));
        header.update();
        // Marks the order as changed, which later raises its version number.
        g.nochanges = false;
        CalcChrg(g, services.working.windows);
        header.go(1);
        const double fee = header.number(Hdr::shipfrght);
        // Asks only when a balance of zero has become something else through a new fee. A balance
        // of 0 with a fee of 45 that leaves 45 owing is asked about; an order that already owed
        // 100 is not. On Yes the save ends here, with the fee and zerodelok staying in the working
        // header.
        if (balanceBefore == 0 && fee != 0 && header.number(Hdr::balance) != 0 &&
            g.dialogs().ask("Warning", {"Balance was zero.  ", "Delivery fee changes this.",
                                        "Do you want to return to change the payment amount "
                                        "before proceeding?"}) == Answer::Yes) {
            g.gvDelFeeChanged = true;
            return false;
        }
    }
    return true;
}

// The order's pay-by and card data against the customer's.
void payByAndCard(shell::Globals& g, OpenTable& header, const OpenTable& customer,
                  const OpenTable* company, d::CardFields& cards, SavePlan& plan) {
    // An order without a pay-by code takes the customer's and returns early, so the card
    // comparison further down is for orders that already had one.
    if (trimmed(header, Hdr::typepaycd).empty()) {
        const std::string customerText = trimmed(customer, d::AcctInfo::typepay);
        std::string payBy = customerText;
        if (OpenTable* lookup = g.workAreas().find(d::Lookup::kTable);
            lookup != nullptr && lookup->hasTag("catpayby")) {
            const std::string kept = lookup->order();
            const std::int64_t at = lookup->eof() ? 0 : lookup->recno();
            lookup->setOrder("catpayby");
            // The key is the category padded with blanks to ten characters, followed by the
            // customer's text in capitals, so for a customer with CHECK the seek looks for PAYBY,
            // five blanks and CHECK.
            std::string key = "PAYBY";
            key.resize(10, ' ');
            if (lookup->seek(Value(key + engine::upper(customerText)))) {
                const std::string code = trimmed(*lookup, d::Lookup::lucode);
                // The row found must have a code that the customer's text begins with, else its
                // ludata is not used and the customer's own text stays. Text CHECK 30 accepts a
                // row with code CHECK but not one with code CHECKS.
                if (engine::startsWith(engine::upper(customerText), engine::upper(code))) {
                    payBy = trimmed(*lookup, d::Lookup::ludata);
                }
            }
            // The lookup table is shared, so its tag and record go back to what they were. A
            // position of 0 means it stood at its end, and then no record is chosen.
            lookup->setOrder(kept);
            if (at > 0) {
                lookup->go(at);
            }
        }
        const std::string upperPayBy = engine::upper(payBy);
        // Both spellings are shortened to CC, the form that the cardOrder test below looks for in
        // typepay.
        if (engine::startsWith(upperPayBy, "CREDITCARD") ||
            engine::startsWith(upperPayBy, "CREDIT CARD")) {
            payBy = "CC";
        }
        header.replace({{Hdr::typepaycd, Value(customer.text(d::AcctInfo::typepaycd))},
                        {Hdr::typepay, Value(payBy)}});
        // Terms are copied only for a customer who pays on terms; for others the order's terms
        // field stays as it is.
        if (engine::upper(trimmed(customer, d::AcctInfo::typepaycd)) == "TERMS") {
            header.replace(Hdr::terms, Value(customer.text(d::AcctInfo::terms)));
        }
        header.update();
        return;
    }

    const bool orderHasCard =
        !trimmed(header, Hdr::ccnum).empty() || !trimmed(header, Hdr::ccname).empty() ||
        !trimmed(header, Hdr::ccbrand).empty() || !trimmed(header, Hdr::ccexpires).empty();
    // Card fields are compared through CardFields and not as plain text, because the working
    // header's card data has been sealed by now.
    const bool cardsDiffer =
        !cards.same(header.text(Hdr::ccnum), customer.text(d::AcctInfo::ccnum)) ||
        !cards.same(header.text(Hdr::ccexpires), customer.text(d::AcctInfo::ccexpires)) ||
        !cards.same(header.text(Hdr::ccname), customer.text(d::AcctInfo::ccname)) ||
        !cards.same(header.text(Hdr::ccbrand), customer.text(d::AcctInfo::ccbrand));
    const bool cardOrder =
        engine::startsWith(engine::upper(trimmed(header, Hdr::typepaycd)), "CREDITCARD") ||
        engine::startsWith(engine::upper(engine::trimLeft(header.text(Hdr::typepay))), "CC");
    if (cardOrder) {
        // A customer without a card number takes the order's card unasked. When both have card
        // data and it differs, the user decides.
        bool save = false;
        if (trimmed(customer, d::AcctInfo::ccnum).empty()) {
            save = true;
        } else if (orderHasCard && cardsDiffer) {
            // With the company's noisno flag, an earlier No for this order, kept in noentered,
            // stands and the question is not asked again. Without that flag it comes at each save
            // while the cards differ.
            if (!(d::flagOf(company, d::CoCtrl::noisno) && header.logical(Hdr::noentered))) {
                save = g.dialogs().message(
                           {"Customer and Order credit card info are different.",
                            {"Do you want to SAVE CREDIT CARD info from this order in the "
                             "customer's file."},
                            Buttons::YesNo,
                            2}) == Answer::Yes;
                if (!save) {
                    header.replace(Hdr::noentered, Value(true));
                }
            }
        }
        if (save) {
            // A Yes clears the remembered No, so a later difference is asked about again.
            header.replace(Hdr::noentered, Value(false));
            changeCustomer(plan, d::AcctInfo::ccnum, Value(header.text(Hdr::ccnum)));
            changeCustomer(plan, d::AcctInfo::ccname, Value(header.text(Hdr::ccname)));
            changeCustomer(plan, d::AcctInfo::ccbrand, Value(header.text(Hdr::ccbrand)));
            changeCustomer(plan, d::AcctInfo::ccexpires, Value(header.text(Hdr::ccexpires)));
        }
        // The authorization goes to the customer whatever was decided about the card, but a blank
        // one does not erase what the customer has.
        if (!trimmed(header, Hdr::authorized).empty()) {
            changeCustomer(plan, d::AcctInfo::authorized, Value(header.text(Hdr::authorized)));
        }
        header.update();
    } else if (orderHasCard && cardsDiffer) {
        g.dialogs().wait({"Changed CREDIT CARD info not saved in customer file.because CREDIT "
                          "CARD is not the payment type.",
                          std::chrono::milliseconds(4000)});
        g.dialogs().removeNote();
    }
    // A customer without a pay-by code learns it from the order. The terms fields are filled only
    // when the code is TERMS; with another code both are queued as empty, so old terms do not
    // remain beside a different pay-by.
    if (trimmed(customer, d::AcctInfo::typepaycd).empty()) {
        changeCustomer(plan, d::AcctInfo::typepaycd, Value(header.text(Hdr::typepaycd)));
        changeCustomer(plan, d::AcctInfo::typepay, Value(header.text(Hdr::typepay)));
        const bool terms = engine::upper(trimmed(header, Hdr::typepaycd)) == "TERMS";
        changeCustomer(plan, d::AcctInfo::termscd,
                       Value(terms ? header.text(Hdr::termscd) : std::string()));
        changeCustomer(plan, d::AcctInfo::terms,
                       Value(terms ? header.text(Hdr::terms) : std::string()));
    }
}

// The customer in focus copied into the order's bill-to fields.
void copyBillTo(shell::Globals& g, OpenTable& header, const OpenTable& customer,
                const OpenTable* company) {
    // Order field on the left, customer field on the right. The values are copied as they are, so
    // an empty customer field empties the order's. The zip code is left out because it depends on
    // the start mode, as decided below the loop.
    static constexpr std::pair<std::string_view, std::string_view> kBillTo[] = {
        {Hdr::custnumbr, d::AcctInfo::acctnum},   {Hdr::billco, d::AcctInfo::company},
        {Hdr::billaddr1, d::AcctInfo::addr1},     {Hdr::billaddr2, d::AcctInfo::addr2},
        {Hdr::billcity, d::AcctInfo::city},       {Hdr::billstate, d::AcctInfo::state},
        {Hdr::billphone, d::AcctInfo::phone},     {Hdr::billext, d::AcctInfo::ext},
        {Hdr::billphone2, d::AcctInfo::phone2},   {Hdr::billext2, d::AcctInfo::ext2},
        {Hdr::billfax, d::AcctInfo::fax},         {Hdr::billdear, d::AcctInfo::dear},
        {Hdr::billfn, d::AcctInfo::firstname},    {Hdr::billln, d::AcctInfo::lastname},
        {Hdr::billemail, d::AcctInfo::emailaddr}, {Hdr::mappage, d::AcctInfo::mappage},
        {Hdr::crossroad, d::AcctInfo::crossst},
    };
    for (const auto& [orderField, customerField] : kBillTo) {
        header.replace(orderField, customer.value(customerField));
    }
    // In a STORE start mode with ask4zip set, the zip code already in the order is kept and the
    // customer's does not replace it.
    const bool zipAskedAtStart =
        engine::startsWith(g.gvStartMode, "STORE") && d::flagOf(company, d::CoCtrl::ask4zip);
    if (!zipAskedAtStart) {
        header.replace(Hdr::billzip, customer.value(d::AcctInfo::zip));
    }
}

// The entry history: the first saver stays, the last five saves move down one place.
void recordEntry(shell::Globals& g, OpenTable& header) {
    // One reading of the clock serves both places, so on a first save origentry and lastentry1 are
    // equal.
    const engine::DateTime now = g.clock().now();
    if (engine::isBlank(header.text(Hdr::origplacer))) {
        header.replace({{Hdr::origplacer, Value(g.gvUser)},
                        {Hdr::origentry, Value(now)},
                        {Hdr::orderdt, Value(g.clock().today())}});
    }
    // Goes from the oldest place to the newest so that no entry is overwritten before it has
    // moved. With A in place 1 and B in place 2, B goes to 3 first, then A to 2, and place 1 is
    // free for the present user. The entry in place 5 drops out once place 4 has one to move down.
    // Going upward would copy A into every place.
    for (int n = 4; n >= 1; --n) {
        if (!engine::isBlank(header.text(Hdr::placer(n)))) {
            header.replace({{Hdr::placer(n + 1), header.value(Hdr::placer(n))},
                            {Hdr::lastentry(n + 1), header.value(Hdr::lastentry(n))}});
        }
    }
    header.replace({{Hdr::placer1, Value(g.gvUser)}, {Hdr::lastentry1, Value(now)}});
}

// What the save gives the working header (bill-to, delivery address, freight, history, status,
// clearance, memos, version), inside the save's transaction.
void completeHeader(shell::Globals& g, OpenTable& header, const OpenTable& customer,
                    const OpenTable* company, const SavePlan& plan,
                    const PlacingServices& services) {
    header.go(1);
    if (!plan.keepOldCustomer) {
        copyBillTo(g, header, customer, company);
    }
    // The bill-to changes are handed over before applyShipTo runs, and the header is positioned
    // again after it, so the writes that follow land on record 1.
    header.update();
    applyShipTo(g, plan.shipTo, services.working.windows);
    header.go(1);
    if (plan.manualFreight) {
        header.replace(Hdr::freight, header.value(Hdr::shipfrght));
    }
    recordEntry(g, header);
    // Six blanks at the start count as no status. A status that is already there, such as QUOTE,
    // is kept.
    if (engine::isBlank(header.text(Hdr::status).substr(0, 6))) {
        header.replace(Hdr::status, Value("PLACED"));
    }
    // An order is cleared once, when it has an out date and no hold is ticked. An order already at
    // Y keeps its first clearance date.
    if (engine::trim(header.text(Hdr::cleared)) != "Y" && !header.date(Hdr::toshipdt).isEmpty() &&
        !anyHoldTicked(header)) {
        header.replace({{Hdr::cleared, Value("Y")}, {Hdr::cleardt, Value(g.gvWsDate)}});
    }
    if (!plan.keepOldCustomer) {
        header.replace({{Hdr::billintmem, customer.value(d::AcctInfo::intmemo)},
                        {Hdr::billextmem, customer.value(d::AcctInfo::extmemo)}});
    }
    // Read after applyShipTo, so the memos are those of the delivery address as it stands once the
    // chosen change is made. They are copied even when the old customer is kept.
    const OpenTable& ship = g.workAreas().required(d::TmpShip::kTable, "placing");
    header.replace({{Hdr::shipintmem, ship.value(d::ShipTo::intmemo)},
                    {Hdr::shipextmem, ship.value(d::ShipTo::extmemo)}});
    if (plan.versionRaised) {
        header.replace(Hdr::ordversion, Value(header.number(Hdr::ordversion) + 1));
    }
    header.update();
}

// Blanks one saved record completely and gives it back its order and line numbers.
void blankSavedLine(OpenTable& saved, const std::string& number, int line, engine::DateTime out,
                    engine::DateTime in) {
    // Blanking also wipes the order and line number, so they are written back at once. The record
    // then keeps its place under its key, and a later save of this line finds it and fills it
    // again instead of appending another.
    saved.blankRecord();
    saved.replace({{Line::ordernumbr, Value(number)},
                   {Line::linenumbr, Value(line)},
                   {Line::outdt, Value(out)},
                   {Line::indt, Value(in)}});
    saved.update();
}

// Blanks completely every record after the current one (the first of its order and line) that
// carries the same order and line, so that only one record per line holds data. `onFirst`: the
// current record is where a seek of its key would land, so the first look starts from it.
void blankDuplicatesAfter(OpenTable& saved, const std::string& number, int line,
                          bool onFirst = false) {
    const std::int64_t kept = saved.recno();
    const std::string key = savedLineKey(number, line);
    // Each pass stands on the first record of the key, steps to the next and blanks it if it has
    // the same order and line. Blanking takes the record out of the key, so the next pass must
    // seek again and not simply skip on. With records 10, 14 and 20 on one line, the first pass
    // blanks 14, the second 20, and the third meets another key or the end and stops.
    for (bool here = onFirst; here || saved.seek(Value(key), engine::SeekMode::Exact);
         here = false) {
        saved.skip();
        if (saved.eof() ||
            engine::numberValue(saved.text(Line::ordernumbr)) != engine::numberValue(number) ||
            saved.integer(Line::linenumbr) != line) {
            break;
        }
        saved.blankRecord();
        saved.update();
    }
    saved.go(kept);
}

// The working lines into OrdItem. True when a grown quantity means the stock the order
// had moved to it no longer covers it.
bool saveLines(shell::Globals& g, OpenTable& lines, OpenTable& saved, const SavePlan& plan,
               engine::DateTime out, engine::DateTime in) {
    // Read once, so the lines of one save carry the same moment.
    const engine::DateTime now = g.clock().now();
    bool transferLost = false;
    // Where the saver, the moment and the customer stand in a working line as scatter() gives
    // it (in field order).
    const std::optional<std::size_t> lastuserAt = lines.fieldIndex(Line::lastuser);
    const std::optional<std::size_t> lastentryAt = lines.fieldIndex(Line::lastentry);
    const std::optional<std::size_t> custnumbrAt = lines.fieldIndex(Line::custnumbr);
    // The working line's saved sides, each taken from the field beside it; a saved line's also
    // carry the saver, the moment and the customer. Named once for every line, so that each
    // write finds its fields by the names it found them by before.
    constexpr std::pair<std::string_view, std::string_view> kSides[] = {
        {Line::origpartno, Line::partnumbr}, {Line::lastpartno, Line::partnumbr},
        {Line::origoq, Line::orderqnty},     {Line::lastoq, Line::orderqnty},
        {Line::origsq, Line::shipqnty},      {Line::lastsq, Line::shipqnty},
        {Line::origdedi, Line::dedicated},   {Line::lastdedi, Line::dedicated},
        {Line::origoutdt, Line::outdt},      {Line::lastoutdt, Line::outdt},
        {Line::origindt, Line::indt},        {Line::lastindt, Line::indt},
        {Line::origsubc, Line::subcount},    {Line::lastsubc, Line::subcount},
        {Line::origsubv, Line::subvendnum},  {Line::lastsubv, Line::subvendnum}};
    engine::RecordValues blankSides;
    for (const auto& [side, from] : kSides)
        blankSides.emplace_back(std::string(side), Value());
    // The copy keeps the sides at the same positions as in blankSides, with the three extra fields
    // after them. The loop at the end of each pass relies on this: one index fills either list.
    engine::RecordValues savedSides = blankSides;
    savedSides.emplace_back(std::string(Line::lastuser), Value(g.gvUserCd));
    savedSides.emplace_back(std::string(Line::lastentry), Value(now));
    savedSides.emplace_back(std::string(Line::custnumbr), Value(plan.lineCustomer));
    // Goes through blank lines as well, because a line emptied since the last save still has a
    // saved record to be blanked.
    for (int n = 1; n <= d::TmpItems::kLines; ++n) {
        lines.go(n);
        const std::string key = savedLineKey(plan.number, n);
        const std::string item = trimmed(lines, Line::partnumbr);
        if (item.empty()) {
            // origpartno holds the item as last saved, so a blank line with one there has just
            // been emptied. A line that was blank before as well needs no write to the saved
            // lines.
            if (!engine::isBlank(lines.text(Line::origpartno)) &&
                saved.seek(Value(key), engine::SeekMode::Exact)) {
                const std::int64_t first = saved.recno();
                blankSavedLine(saved, plan.number, n, out, in);
                // Blanking rewrote the key fields, so the record is chosen again by number:
                // blankDuplicatesAfter takes the current record as the one to keep.
                saved.go(first);
                blankDuplicatesAfter(saved, plan.number, n);
            }
        } else {
            // Compares the quantity now with the one last saved. From 8 to 12 grows by 4: with 3
            // units subrented one is uncovered and the transfer no longer holds, with 4 it does.
            // The placeholder item X does not count.
            const double grown = lines.number(Line::orderqnty) - lines.number(Line::origoq);
            if (grown > 0 && item != "X" && grown > lines.number(Line::subcount)) {
                transferLost = true;
            }
            // The saved line carries the saver, the moment and the customer that the working
            // line is given below, in the same write as its other changes.
            engine::RecordValues line = lines.scatter();
            if (lastuserAt)
                line[*lastuserAt].second = Value(g.gvUserCd);
            if (lastentryAt)
                line[*lastentryAt].second = Value(now);
            if (custnumbrAt)
                line[*custnumbrAt].second = Value(plan.lineCustomer);
            const bool found = saved.seek(Value(key), engine::SeekMode::Exact);
            if (found) {
                saved.gather(line);
            } else {
                saved.append(line);
            }
            // The key comes from the plan, and the order's own window replaces the line's dates in
            // the saved record. The working line keeps the dates it has.
            saved.replace({{Line::ordernumbr, Value(plan.number)},
                           {Line::linenumbr, Value(n)},
                           {Line::outdt, Value(out)},
                           {Line::indt, Value(in)}});
            saved.update();
            // A line appended because none had its key has no duplicates to blank; a line
            // found by its key is still the first of it. (A filter could hide either.)
            const bool filtered = static_cast<bool>(saved.filter());
            if (found || filtered) {
                blankDuplicatesAfter(saved, plan.number, n, found && !filtered);
            }
        }
        saved.unlock();
        // The working line's saved sides, with the saver, moment and customer of a line that
        // was saved: one write.
        engine::RecordValues& sides = item.empty() ? blankSides : savedSides;
        // The saved sides are renewed last, since the checks above still need the old ones. From
        // here on the working line counts as unchanged until it is edited again.
        for (std::size_t k = 0; k < std::size(kSides); ++k)
            sides[k].second = lines.value(kSides[k].second);
        lines.gather(sides);
        lines.update();
    }
    return transferLost;
}

// Multi-site: the notes about freed days with subrented units, read before anything is written
// (they compare the lines with their saved sides).
void freedSubrentNotes(shell::Globals& g, OpenTable& lines, const OpenTable* company) {
    if (!d::flagOf(company, d::CoCtrl::multisite)) {
        return;
    }
    for (int n = 1; n <= d::TmpItems::kLines; ++n) {
        lines.go(n);
        if (engine::isBlank(lines.text(Line::partnumbr))) {
            continue;
        }
        const bool itemChanged =
            engine::trim(lines.text(Line::origpartno)) != engine::trim(lines.text(Line::partnumbr));
        // Only the calendar days are compared; a changed time of day alone frees no day.
        const engine::Date origOut = lines.dateTime(Line::origoutdt).date();
        const engine::Date origIn = lines.dateTime(Line::origindt).date();
        const engine::Date newOut = lines.dateTime(Line::outdt).date();
        const engine::Date newIn = lines.dateTime(Line::indt).date();
        // Days are freed at either end of the window. Moving from the 5th to 10th to the 6th to
        // 10th frees the 5th, and coming back on the 9th frees the 10th.
        const bool outLater = origOut < newOut;
        const bool inEarlier = newIn < origIn;
        const bool fewer = lines.number(Line::origoq) > lines.number(Line::orderqnty);
        // With item and days unchanged, a smaller quantity is the one reason left, and it gives no
        // note while units are still subrented. From 10 to 8 on the same days, the line is passed
        // to SubFreed with a subcount of 0 but not with a subcount of 2.
        const bool sameDays = !itemChanged && origOut == newOut && origIn == newIn;
        if ((itemChanged || fewer || outLater || inEarlier) &&
            !(sameDays && lines.number(Line::subcount) > 0)) {
            availability::SubFreed(g);
        }
    }
}

// The database files a save writes: the order's, the working order's and every file its line
// bookings may write, taken into the save's one transaction before its first write.
struct StoresOfSave {
    // These pointers own the booking stores, while the list below holds plain pointers to the same
    // objects. The struct must therefore outlive the transaction opened on that list.
    std::vector<std::shared_ptr<engine::Store>> bookings; // kept open for the save
    std::vector<engine::Store*> all;
};

StoresOfSave storesOfSave(shell::Globals& g) {
    auto& areas = g.workAreas();
    StoresOfSave stores;
    for (std::string_view alias :
         {d::Order::kTable, d::OrdItem::kTable, d::ChngLog::kTable, d::AcctInfo::kTable,
          d::ShipTo::kTable, d::TmpShip::kTable, d::TmpItems::kTable, d::TmpOrder::kTable,
          d::AvailDtl::kTable, d::CmAvlDtl::kTable}) {
        // Tables that are not open are left out, so the list follows what this workstation uses.
        if (OpenTable* table = areas.find(alias)) {
            stores.all.push_back(&table->store());
        }
    }
    stores.bookings = availability::bookingStores(g);
    for (const auto& store : stores.bookings) {
        stores.all.push_back(store.get());
    }
    return stores;
}

void appendChangeLog(shell::Globals& g, const OpenTable& savedOrder) {
    // The change log is optional: without its table the order is saved all the same.
    OpenTable* log = g.workAreas().find(d::ChngLog::kTable);
    if (log == nullptr) {
        return;
    }
    // Taken from the saved order after the header and lines were written, so the row shows the new
    // values and not those before the save.
    engine::RecordValues row = {
        {std::string(d::ChngLog::ordernumbr), savedOrder.value(Hdr::ordernumbr)},
        {std::string(d::ChngLog::datetime), Value(g.clock().now())},
        {std::string(d::ChngLog::status), savedOrder.value(Hdr::status)},
        {std::string(d::ChngLog::outdate), savedOrder.value(Hdr::toshipdt)},
        {std::string(d::ChngLog::indate), savedOrder.value(Hdr::instoredt)},
        {std::string(d::ChngLog::firstname), savedOrder.value(Hdr::billfn)},
        {std::string(d::ChngLog::lastname), savedOrder.value(Hdr::billln)},
        {std::string(d::ChngLog::phone), savedOrder.value(Hdr::billphone)},
        {std::string(d::ChngLog::feeonamt), savedOrder.value(Hdr::feeonamt)},
        {std::string(d::ChngLog::nofeeamt), savedOrder.value(Hdr::nofeeamt)},
        {std::string(d::ChngLog::ordtot), savedOrder.value(Hdr::ordtot)},
    };
    // The test for payamt stands for both added columns. The amount is this payment plus the
    // earlier ones, so 50 now and 100 before are logged as 150.
    if (log->fieldIndex(d::ChngLog::payamt)) {
        row.emplace_back(std::string(d::ChngLog::payamt),
                         Value(savedOrder.number(Hdr::payment) + savedOrder.number(Hdr::priorpmt)));
        row.emplace_back(std::string(d::ChngLog::company), savedOrder.value(Hdr::billco));
    }
    log->append(row);
    log->unlock();
}

// Every write of the save, in one transaction over every database file it writes. Throws what
// the engine throws; nothing is then kept in any file.
bool writeSave(shell::Globals& g, const PlacingServices& services, SavePlan& plan,
               WorkingLinesKept& linesKept) {
    auto& areas = g.workAreas();
    OpenTable& header = areas.required(d::TmpOrder::kTable, "placing");
    OpenTable& lines = areas.required(d::TmpItems::kTable, "placing");
    OpenTable& savedOrder = areas.required(d::Order::kTable, "placing");
    OpenTable& saved = areas.required(d::OrdItem::kTable, "placing");
    OpenTable& customer = areas.required(d::AcctInfo::kTable, "placing");
    const OpenTable* company = areas.find("co_ctrl");

    // Declared before the transaction, so it is destroyed after it: a rollback on the way out
    // still finds the stores open.
    const StoresOfSave stores = storesOfSave(g);
    engine::StepTransaction writes(stores.all);

    // Read again inside the transaction: no other save can come between this look and the write.
    savedOrder.go(plan.orderRecord);
    header.go(1);
    // Returning here leaves the transaction without a commit, before anything was written. A first
    // save is not compared, as its record was claimed just now by this workstation.
    if (!plan.firstSave && savedElsewhere(g, savedOrder, header)) {
        return false;
    }

    if (!plan.customerChanges.empty() && !customer.eof()) {
        customer.gather(plan.customerChanges);
        customer.update();
        customer.unlock();
    }
    // The number goes into the working header first, because the whole header is then copied over
    // the order record.
    header.replace(Hdr::ordernumbr, Value(plan.number));
    header.update();
    completeHeader(g, header, customer, company, plan, services);

    header.go(1);
    savedOrder.go(plan.orderRecord);
    // Replaces the fields of the order record with the completed working header, which is why a
    // write made elsewhere had to be ruled out above.
    savedOrder.gather(header.scatter());
    savedOrder.update();

    // saveLines finds each line by a key of order and line number, which needs this tag.
    saved.setOrder("ordln");
    // Compression moves lines to other record numbers, so it comes before they are saved by
    // number, and the line remembered for the caller no longer means anything.
    if (plan.compress) {
        compressLines(g, plan.number);
        linesKept.forgetLine();
    }
    // Worked out from the header after it was completed; these two moments become the window of
    // each saved line.
    const engine::DateTime out = orderMoment(header.date(Hdr::toshipdt), header.text(Hdr::sttm));
    const engine::DateTime in = orderMoment(header.date(Hdr::instoredt), header.text(Hdr::entm));
    const bool transferLost = saveLines(g, lines, saved, plan, out, in);

    savedOrder.go(plan.orderRecord);
    savedOrder.replace(Hdr::logdate, Value(g.clock().today()));
    if (transferLost) {
        // The flag is cleared in the saved order and the working header alike, so the two agree at
        // the next save.
        savedOrder.replace(Hdr::xfrmade, Value(false));
        header.go(1);
        header.replace(Hdr::xfrmade, Value(false));
        header.update();
    }
    savedOrder.update();
    savedOrder.unlock();
    appendChangeLog(g, savedOrder);

    // Bookings made before the order had a number are moved to it in the same transaction, so the
    // order and its bookings take the number together or not at all.
    if (plan.firstSave && g.gvStartMode == "RENT") {
        renameUnsavedBookings(g, plan.number);
    }
    // Runs before the commit, so an exception thrown by this hook undoes the whole save.
    if (services.inSaveStep) {
        services.inSaveStep(g, plan.number);
    }
    writes.commit();
    savedOrder.go(plan.orderRecord);
    // Becomes the new base for writtenElsewhere. Taken after the commit, so that a save that
    // failed does not pass for the loaded state.
    g.loadedOrder = savedOrder.scatter();
    return true;
}

// The version files, through the printing procedures when they are there.
void writeVersionFiles(shell::Globals& g, const PlacingServices& services,
                       const std::string& number) {
    const OpenTable* company = g.workAreas().find("co_ctrl");
    const shell::ProcedureRegistry* procedures = services.working.procedures;
    if (d::flagOf(company, d::CoCtrl::noversave) || procedures == nullptr ||
        !procedures->isRegistered("PrintitPrep")) {
        return;
    }
    // A procedure is run by name without arguments, so the order number is left for it in the
    // search7c field.
    if (OpenTable* misc = g.workAreas().find(d::MiscData::kTable)) {
        if (misc->eof()) {
            misc->goTop();
        }
        if (!misc->eof()) {
            misc->replace(d::MiscData::search7c, Value(number));
            misc->update();
        }
    }
    procedures->run("PrintitPrep");
    const OpenTable* selected = g.workAreas().selected();
    // MakeVerHist runs only when PrintitPrep has left tmpitmpk as the selected work area.
    if (selected != nullptr && engine::sameInAnyCase(selected->alias(), "tmpitmpk")) {
        procedures->run("MakeVerHist");
    }
    g.workAreas().select(d::TmpOrder::kTable);
}

// Placing within the caller's work area and tag, which OrdPlace gives back.
bool place(shell::Globals& g, const PlacingServices& services) {
    auto& areas = g.workAreas();
    OpenTable& header = areas.required(d::TmpOrder::kTable, "placing");
    OpenTable& lines = areas.required(d::TmpItems::kTable, "placing");
    OpenTable& savedOrder = areas.required(d::Order::kTable, "placing");
    OpenTable& customer = areas.required(d::AcctInfo::kTable, "placing");
    const OpenTable* company = areas.find("co_ctrl");
    ui::WindowRegistry* windows = services.working.windows;
    header.go(1);

    // Card data typed in the clear is sealed in the working order first, so that the order and
    // the customer take it only sealed.
    d::CardFields cards(g.paths().resolve(g.datadir));
    try {
        if (cards.sealRecord(header)) {
            header.update();
        }
    } catch (const d::SecretError& error) {
        g.dialogs().ok(kNotSavedTitle, {"The card data of this order cannot be kept protected.",
                                        error.what(), "Your changes have NOT been saved."});
        return false;
    }

    // Checked before the first question, since a rental order cannot be saved without an out date.
    // Other start modes pass without one.
    if (g.gvStartMode == "RENT") {
        if (lacksOutDate(header.date(Hdr::toshipdt))) {
            g.dialogs().ok("", {"No OUT DATE yet.  Dates must be specified before order is "
                                "saved."});
            return false;
        }
    }
    // Saving a header without the lines it had would wipe the saved lines.
    if (g.orderLinesMissing) {
        g.dialogs().ok(kNotSavedTitle, {"The lines of this order could not be read.",
                                        "Get the order again before saving it."});
        return false;
    }

    // Created after the first checks but before anything uses the lines; from here each return
    // puts the caller's filter and line back.
    WorkingLinesKept linesKept(lines);

    if (ItemCnt(g) == 0) {
        lines.go(1);
        lines.replace({{Line::partnumbr, Value("X")},
                       {Line::partdesc, Value("Created Item so Order has one.")}});
        lines.update();
    }
    header.go(1);
    // A failed write puts the working header back as it was here.
    const engine::RecordValues headerBefore = header.scatter();
    const int compressBefore = g.gvCompressItems;
    const std::string status = engine::upper(header.text(Hdr::status));
    const std::string trimmedStatus(engine::trim(status));
    // No warning for an order that is placed, new, a quote or cancelled. The last test accepts a
    // shortened CANCELLED: CANC equals its first four letters, and an empty status passes too,
    // while CANCELLED BY is longer than the word and is warned about.
    if (g.showordplacewarning && !engine::startsWith(status, "PLACED") &&
        !engine::startsWith(status, "  ") && !engine::startsWith(status, "QUOTE") &&
        !(std::string_view("CANCELLED").substr(0, trimmedStatus.size()) == trimmedStatus)) {
        if (g.dialogs().ask("Confirmation Required",
                            {"This order is in process or done.  Save changes anyway?"}) !=
            Answer::Yes) {
            g.dialogs().ok("User decision.", {"Changes are NOT being saved."});
            return false;
        }
    }
    if (holdsOfKind(header, isCancelReason).ticked && !engine::startsWith(status, "CANCELLED")) {
        g.dialogs().ok("Warning: incorrect setting detected!",
                       {"You are trying to save an order that has the CANCELLED box marked, ",
                        "but the order status is not CANCELLED.",
                        "Make the status agree with the CANCELLED box mark and try again.",
                        "Order not saved."});
        return false;
    }
    if (!deliveryFeeChecks(g, services, header, company)) {
        return false;
    }
    header.go(1);
    // A warning only; the save goes on. It is left out when the payment is about to be posted.
    if (header.number(Hdr::payment) != 0 && !g.gvAboutToPost) {
        g.dialogs().ok("Warning.", {"Placing order with a payment that has not been recorded."});
    }
    OrderFileOK(g);
    if (customer.eof() || engine::numberValue(customer.text(d::AcctInfo::acctnum)) == 0) {
        g.dialogs().ok("Warning - Action Aborted.",
                       {"Customer needs to be selected to place an order."});
        return false;
    }

    SavePlan plan;
    plan.number = trimmed(header, Hdr::ordernumbr);
    // A blank or zero number marks an order that has not been saved before.
    plan.firstSave = engine::numberValue(plan.number) == 0;
    if (!plan.firstSave) {
        savedOrder.setOrder("ordernumbr");
        if (!savedOrder.seek(Value(header.text(Hdr::ordernumbr)), engine::SeekMode::Exact)) {
            // Whatever the answer, a header is never written without its order record.
            if (g.dialogs().ask(
                    "Action Required",
                    {"Work area order number(" + plan.number + ") not in order file. Save Anyway?"},
                    Buttons::OkCancel) == Answer::Ok) {
                g.dialogs().ok(kNotSavedTitle, {"Order " + plan.number +
                                                " is not in the order file, so it was not "
                                                "saved."});
            }
            return false;
        }
        plan.orderRecord = savedOrder.recno();
        if (savedElsewhere(g, savedOrder, header)) {
            tellSavedElsewhere(g, plan.number);
            return false;
        }
    }

    // A changed customer is settled before anything is taken from the customer in focus, so
    // that keeping the old one keeps it throughout.
    const long long orderCustomer = engine::numberValue(header.text(Hdr::custnumbr));
    // An order that has no customer number yet takes the customer in focus without a question.
    if (orderCustomer != 0 &&
        orderCustomer != engine::numberValue(customer.text(d::AcctInfo::acctnum)) &&
        g.dialogs().ask("Confirmation Requested.",
                        {"Customer info has changed.  Okay to use new customer info?"},
                        Buttons::OkCancel) != Answer::Ok) {
        g.dialogs().ok("Note", {"Keeping existing customer information for this order."});
        plan.keepOldCustomer = true;
    }
    plan.lineCustomer =
        plan.keepOldCustomer ? header.text(Hdr::custnumbr) : customer.text(d::AcctInfo::acctnum);

    // gvOip receives the order's number at the end of a successful save, so saving the same order
    // again straight after does not ask for the user a second time.
    if (d::flagOf(company, d::CoCtrl::user4order) &&
        (plan.firstSave || engine::numberValue(plan.number) != g.gvOip)) {
        if (services.getUser && !services.getUser(g)) {
            return false;
        }
        header.go(1);
        header.replace(Hdr::confirmer, Value(g.gvUserCd));
        header.update();
        if (windows != nullptr) {
            windows->refresh("KytOrdFm");
        }
    }
    // Everything in this block exchanges data between the order and the customer in focus, so it
    // is skipped when the order keeps its old customer.
    if (!plan.keepOldCustomer) {
        if (d::flagOf(company, d::CoCtrl::repneeded) &&
            engine::isBlank(customer.text(d::AcctInfo::salesman))) {
            if (services.needRep && !services.needRep(g)) {
                g.dialogs().ok(kNotSavedTitle, {"Salesperson not specified."});
                return false;
            }
            header.go(1);
            // The customer takes the sales person that stands in the header after needRep.
            changeCustomer(plan, d::AcctInfo::salesman, header.value(Hdr::salesman));
        }
        if (d::flagOf(company, d::CoCtrl::usezip2sto)) {
            header.go(1);
            // A store worked out for the order goes to both the order and the customer. Without
            // one, the order takes the customer's store if there is one, and the customer is left
            // alone.
            if (const std::optional<std::string> store = orderStoreCode(g)) {
                header.replace(Hdr::storecd, Value(*store));
                changeCustomer(plan, d::AcctInfo::storecd, Value(*store));
            } else if (!engine::isBlank(customer.text(d::AcctInfo::storecd))) {
                header.replace(Hdr::storecd, customer.value(d::AcctInfo::storecd));
            }
            header.update();
        }
        header.go(1);
        if (engine::isBlank(header.text(Hdr::salesman))) {
            header.replace(Hdr::salesman, customer.value(d::AcctInfo::salesman));
            header.update();
        }
        payByAndCard(g, header, customer, company, cards, plan);
    }

    // The header changes above can affect the charges, so they are worked out again before the
    // freight amounts are compared.
    CalcChrg(g, windows);
    header.go(1);

    plan.shipTo = askShipTo(g);
    header.go(1);
    // A freight of 40 against a shipfrght of 55 brings the question; a shipfrght of 0 does not, as
    // nothing was set to use.
    if (header.number(Hdr::freight) != header.number(Hdr::shipfrght) &&
        header.number(Hdr::shipfrght) != 0) {
        plan.manualFreight =
            g.dialogs().ask("Decision needed.", {"Use manually set freight?"}) == Answer::Yes;
    }
    if (g.gvCompressItems == 1) {
        plan.compress =
            g.dialogs().ask("Confirmation Required",
                            {"About to remove unused line items where",
                             "description is blank and Qty is zero and price is "
                             "zero and",
                             " Item# is blank or X.", "Okay to proceed"}) == Answer::Yes;
    }
    // Must be read before the successful save sets nochanges to true below.
    plan.versionRaised = !g.nochanges;
    // Must run before writeSave, since saveLines renews the saved sides that it compares with.
    freedSubrentNotes(g, lines, company);

    // Claimed after the last question, so a user who backs out earlier uses up no number. The
    // claim must leave the order table on the claimed record, whose number is taken from there.
    if (plan.firstSave) {
        const std::optional<std::string> claimed = claimOrderNumber(g);
        if (!claimed) {
            return false;
        }
        plan.number = *claimed;
        plan.orderRecord = savedOrder.recno();
    }

    // A save that did not happen leaves the working order as it was when placing began.
    const auto putBack = [&] {
        g.gvCompressItems = compressBefore;
        header.go(1);
        header.gather(headerBefore);
        header.update();
    };
    try {
        // By the time this returns or throws, the transaction has ended, so the messages below do
        // not hold the files while they wait for the user.
        if (!writeSave(g, services, plan, linesKept)) {
            putBack();
            tellSavedElsewhere(g, plan.number);
            return false;
        }
    } catch (const engine::EngineError& failure) {
        putBack();
        g.dialogs().ok(kNotSavedTitle,
                       {"The order has NOT been saved: " + failure.message(), "Please try again."});
        return false;
    }

    // Reached only after the commit: the working order and the saved one now agree.
    g.nochanges = true;
    g.availchange = false;
    if (windows != nullptr) {
        if (g.gvNaltoAcct) {
            windows->refresh("NaltoFrm");
        } else {
            windows->refresh("KytOrdFm");
            windows->refresh("KytItmFm");
        }
        if (!plan.customerChanges.empty()) {
            windows->refresh("AcctFrm"); // the sales person, store or pay-by it took
        }
    }
    if (plan.versionRaised) {
        writeVersionFiles(g, services, plan.number);
    }
    g.gvOip = engine::numberValue(plan.number);
    g.dialogs().removeNote();
    g.dialogs().wait({"ORDER HAS BEEN PLACED.  ", {}, false, true});
    return true;
}

} // namespace

void keepAsLoaded(shell::Globals& g, const OpenTable& savedOrder,
                  std::initializer_list<std::string_view> fields) {
    // For fields that this workstation has itself written into the saved order. Their loaded
    // values are renewed from the record, so that writtenElsewhere does not take them for another
    // workstation's work. The record must already hold the new values; for another order nothing
    // changes.
    if (!loadedHere(g, savedOrder)) {
        return;
    }
    for (auto& [name, value] : g.loadedOrder) {
        // Field names match in any case. A field that is not among the loaded ones is not added.
        if (std::any_of(fields.begin(), fields.end(),
                        [&](std::string_view f) { return engine::sameInAnyCase(f, name); })) {
            value = savedOrder.value(name);
        }
    }
}

bool OrdPlace(shell::Globals& g, const PlacingServices& services) {
    bool saved = false;
    {
        // The inner block gives the caller's place back before the header is selected below. In
        // one block the restoring would come last and undo that selection. After a save that did
        // not happen, the caller's own work area stays selected.
        lines::CallerPlace caller(g);
        saved = place(g, services);
    }
    if (saved) {
        g.workAreas().select(d::TmpOrder::kTable);
    }
    return saved;
}

void registerPlacingProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                               PlacingServices services) {
    // The services move into the stored procedure, but the globals are held by reference and must
    // outlive the registry entry. The result of OrdPlace is dropped, so a caller by name learns
    // the outcome from the globals.
    registry.add("OrdPlace", [&g, services = std::move(services)] { OrdPlace(g, services); });
}

} // namespace zentu::orders
