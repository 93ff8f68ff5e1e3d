/*
 * Keeps the working order's header filled in and consistent while its window is edited, from dates
 * and pay-by to caterer, transfer status and card fields. Activation takes the customer in focus,
 * fills what is still blank and then refreshes the view, which may itself open the date dialog.
 * Handlers change record 1 of the working header, and some also return a small result for the
 * window. Dialogs and lists run through the services and answer in shared globals such as
 * gvLkupVal, caldate and selectedrn, some of which are cleared beforehand so that an old answer is
 * not taken for a new one.
 */
#include "entry/kyt_ord_fm.h"

#include "data/card_fields.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "entry/new_tm_u.h"
#include "entry/site_info.h"
#include "orders/order_wide_prices.h"
#include "shell/pick_list.h"
#include "ui/window_registry.h"

#include <array>
#include <chrono>
#include <cstdlib>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;
namespace Cust = data::AcctInfo;

constexpr std::string_view kPayByDefaultNote =
    "PAY BY being set to default.  You can change default using File Maintenance|Edit List of "
    "Valid Data.";
constexpr std::string_view kTermsDefaultNote =
    "Terms being set to default.  You can change default using File Maintenance|Edit List of "
    "Valid Data.";
constexpr std::string_view kNoCaterer = "No caterer to show.";

// Splits dates three ways: before it is not set, equal to it marks a copied order still to be
// dated, after it is a real date.
const engine::Date kBlankDateMark = engine::Date::fromYmd(1990, 1, 1);

// A note that neither waits nor stays.
void transientNote(shell::Globals& g, std::string_view text) {
    g.dialogs().wait({std::string(text), std::chrono::seconds(2), false, false});
}

bool expressCopy(shell::Globals& g) {
    return data::flagOf(g.workAreas().find(data::WS::kTable), data::WS::xprescopy);
}

// Answers 1 when the company table is not open, has no current row or lacks the column, so callers
// then get the layout that shows the dates and opens the date dialog by itself.
double windowLayout(shell::Globals& g) {
    const engine::OpenTable* co = g.workAreas().find(data::CoCtrl::kAlias);
    return co && !co->eof() && co->fieldIndex(data::CoCtrl::layout)
               ? co->number(data::CoCtrl::layout)
               : 1;
}

std::string upperTrimmed(std::string_view text) {
    return engine::upper(engine::trim(text));
}

bool isTermsPayBy(std::string_view code) {
    // A prefix test in any case: terms30 counts as well as TERMS.
    return upperTrimmed(code).starts_with("TERMS");
}

struct PickTarget {
    std::string_view cursor;
    std::string_view codeField;
    std::string_view secondField;
};

PickTarget pickTarget(PickField field) {
    switch (field) {
    case PickField::ShipVia:
        return {"shipby", Hdr::shipviacd, Hdr::shipvia};
    case PickField::Terms:
        return {"terms", Hdr::termscd, Hdr::terms};
    case PickField::PayBy:
        return {"payby", Hdr::typepaycd, Hdr::typepay};
    case PickField::TaxCat:
        break;
    }
    return {"taxrates", Hdr::taxcat, Hdr::taxrate};
}

} // namespace

std::string kytOrdFmCaption() {
    return "Order Information" + std::string(66, ' ') + "Order Information";
}

Rgb statusColour(std::string_view status) {
    // Matches beginnings, so a status with more text after QUOTE still gets the quote colour; one
    // that is blank or unknown is shown as an order.
    const std::string text = engine::upper(engine::trimLeft(status));
    if (text.starts_with("CANCELLED")) {
        return kCancelledPink;
    }
    if (text.starts_with("QUOTE")) {
        return kQuoteOrange;
    }
    return kOrderBlue;
}

engine::Date nextMonday(engine::Date date) {
    constexpr int kMonday = 2;
    // Days count from Sunday as 1. Wednesday gives (2 - 4 + 7) % 7 = 5 days ahead; Saturday gives
    // 2, where the added 7 keeps the result from going negative. A Monday gives 0 and so moves a
    // full week.
    const int ahead = (kMonday - date.dayOfWeek() + 7) % 7;
    return date.addDays(ahead == 0 ? 7 : ahead);
}

std::string weekdayName(engine::Date date) {
    static const std::array<const char*, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
    return date.isEmpty() ? std::string() : names[static_cast<std::size_t>(date.dayOfWeek() - 1)];
}

bool dateNotSet(engine::Date date) {
    return date < kBlankDateMark;
}

bool isCopiedOrderDate(engine::Date date) {
    return date == kBlankDateMark;
}

KytOrdFmController::KytOrdFmController(shell::Globals& g, const HeaderServices& services)
    : m_g(g), m_services(services) {
    m_taxFieldsShown = data::flagOf(g.workAreas().find(data::CoCtrl::kAlias), data::CoCtrl::taxcats);
}

engine::OpenTable& KytOrdFmController::header() const {
    engine::OpenTable& order = m_g.workAreas().required(data::TmpOrder::kTable, kKytOrdFm);
    // Callers read and write the current row, so each use first brings the table back to record 1;
    // an empty table is left where it is.
    if (order.recno() != 1 && order.recordCount() > 0) {
        order.go(1);
    }
    return order;
}

engine::OpenTable& KytOrdFmController::customer() const {
    return m_g.workAreas().required(Cust::kTable, kKytOrdFm);
}

HeaderView KytOrdFmController::activated() {
    engine::OpenTable& order = header();
    engine::OpenTable& cust = customer();
    const bool noCustomer = cust.eof();
    bool firstEntry = false;

    // The customer of the order is the one in focus.
    order.replace(Hdr::custnumbr, noCustomer ? std::string() : cust.text(Cust::acctnum));
    order.update();

    // A copied order still to be dated, and a new order's dates and customer defaults.
    const engine::Date out = order.date(Hdr::toshipdt);
    // An express copy goes on to the date dialog; otherwise the user is only told, and the
    // reminder returns at each activation until the Out date is changed.
    if (isCopiedOrderDate(out)) {
        if (expressCopy(m_g)) {
            firstEntry = true;
        } else {
            m_g.dialogs().ok("Action needed.", {"In and Out Dates of copied order need to be set."});
        }
    } else if (dateNotSet(out)) {
        firstEntry = true;
        // Stored before the dialog opens, so leaving it without a choice still gives the order a
        // pair of dates: a workstation date on a Friday puts In on the Monday three days later.
        order.replace({{Hdr::toshipdt, m_g.gvWsDate}, {Hdr::instoredt, nextMonday(m_g.gvWsDate)}});
        if (!noCustomer) {
            if (order.number(Hdr::prcntdscnt) == 0 && cust.number(Cust::pctdiscnt) != 0) {
                order.replace(Hdr::prcntdscnt, cust.number(Cust::pctdiscnt));
            }
            order.replace(Hdr::acctcat, cust.text(Cust::acctcat));
            if (cust.logical(Cust::nowaiver)) {
                order.replace(Hdr::waiveprcnt, 0.0);
            }
        }
        order.update();
    }

    customerDefaults();

    // The dialog the refresh just opened, and the user left, is not opened again at once.
    HeaderView view = refresh();
    // A new order gets its dialog here. An express copy has already had it in refresh, which
    // reports this in datesOpened.
    if (windowLayout(m_g) < 2 && firstEntry && !view.datesOpened) {
        view.focusLongTerm = setDates() || view.focusLongTerm;
    }
    return view;
}

// Also called by the older header window on its own, so it must not rely on activated having run.
// The customer number is rewritten on each call, while ship-via and pay-by are filled just when
// blank.
void KytOrdFmController::customerDefaults() {
    engine::OpenTable& order = header();
    engine::OpenTable& cust = customer();
    const bool noCustomer = cust.eof();
    order.replace(Hdr::custnumbr, noCustomer ? std::string() : cust.text(Cust::acctnum));
    order.update();

    // Ship via and pay-by defaults.
    if (engine::isBlank(order.text(Hdr::shipviacd))) {
        order.replace({{Hdr::shipviacd, std::string(engine::trim(m_g.gvShipByCd1))},
                       {Hdr::shipvia, std::string(engine::trim(m_g.gvShipByDat1))}});
        order.update();
    }
    if (engine::isBlank(order.text(Hdr::typepaycd))) {
        if (!noCustomer) {
            order.replace({{Hdr::typepaycd, engine::upper(cust.text(Cust::typepaycd))},
                           {Hdr::typepay, engine::upper(cust.text(Cust::typepay))}});
            order.update();
        }
        // The order matters: customer first, then the default for a code still blank, then the
        // terms, which depend on the code. A customer code of terms is stored as TERMS, skips the
        // default and brings the customer's terms if the order has none.
        applyPayByDefault();
        termsFollowPayBy();
    }
}

HeaderView KytOrdFmController::refresh() {
    engine::OpenTable& order = header();
    HeaderView view;
    view.transferShown = m_g.gvMultiSite;
    view.orderNumberBackground = order.logical(Hdr::transfer) ? kTransferYellow : kOrderNumberGrey;

    // An order that holds nothing counts as cleared from today.
    bool held = false;
    for (int n = 1; n <= 6; ++n) {
        held = held || order.logical(data::Order::orderhold(n));
    }
    // A clear date that is already set is kept, and an order with any of the six holds is not
    // given one.
    if (!held && dateNotSet(order.date(Hdr::cleardt))) {
        order.replace(Hdr::cleardt, m_g.gvWsDate);
        order.update();
    }

    view.datesShown = windowLayout(m_g) != 2;
    view.background = statusColour(order.text(Hdr::status));
    view.eventFieldsShown = m_g.devmode;
    view.billingTimeShown = !m_g.gvCoFlatRate;

    // This opens a dialog in the middle of a refresh, so the flag tells activated not to open a
    // second one.
    if (isCopiedOrderDate(order.date(Hdr::toshipdt)) && expressCopy(m_g)) {
        view.datesOpened = true;
        view.focusLongTerm = setDates();
    }
    return view;
}

void KytOrdFmController::boxEntered() {
    m_g.nochanges = false;
}

void KytOrdFmController::outDateEntered() {
    engine::OpenTable& order = header();
    // A copied order's 1/1/1990 does not count as unset, so it neither gets defaults nor opens the
    // dialog here.
    if (!dateNotSet(order.date(Hdr::toshipdt))) {
        return;
    }
    order.replace({{Hdr::toshipdt, m_g.gvWsDate}, {Hdr::instoredt, nextMonday(m_g.gvWsDate)}});
    order.update();
    setDates();
}

void KytOrdFmController::pick(PickField field, std::string_view typed, bool copyCustomerCard) {
    engine::OpenTable& order = header();
    const PickTarget target = pickTarget(field);
    m_g.nochanges = false;
    m_g.gvDoingSubform = true;
    if (field == PickField::PayBy) {
        // Kept before the pick overwrites the code, as the card step below asks whether the order
        // was already paid by card.
        m_g.gvOriginalValue = order.text(Hdr::typepaycd);
    }

    shell::PickList list(m_g);
    if (engine::OpenTable* cursor = m_g.workAreas().find(target.cursor)) {
        list.setRows(*cursor, [](const engine::OpenTable& row) {
            return std::string(engine::trimRight(row.text("cddat")));
        });
    }
    list.highlightFirstBeginning(typed);
    // Emptied so that a list left without a choice gives an empty answer, which changes nothing on
    // the order.
    m_g.gvLkupVal.clear();
    if (m_services.runPickList) {
        m_services.runPickList(list);
    }
    m_g.gvDoingSubform = false;
    const std::string answer = m_g.gvLkupVal;
    if (answer.empty()) {
        return;
    }

    // Split at the first comma: "N30,Net 30, no discount" gives N30 and the rest, later comma
    // included. Without a comma the whole answer is the code and the second field becomes blank.
    const std::size_t comma = answer.find(',');
    const std::string before = answer.substr(0, comma);
    const std::string after = comma == std::string::npos ? std::string() : answer.substr(comma + 1);
    if (field == PickField::TaxCat) {
        // "A,7.25" stores category A and rate 7.25; a second part that does not start with a
        // number gives a rate of 0.
        order.replace({{Hdr::taxcat, before}, {Hdr::taxrate, std::strtod(after.c_str(), nullptr)}});
        order.update();
        return;
    }
    order.replace({{target.codeField, std::string(engine::trim(before))},
                   {target.secondField, std::string(engine::trim(after))}});
    order.update();

    // A first card pay-by brings the customer's card when the order has none of its own.
    if (copyCustomerCard && field == PickField::PayBy &&
        upperTrimmed(answer).starts_with("CREDITCARD") &&
        !upperTrimmed(m_g.gvOriginalValue.isText() ? m_g.gvOriginalValue.text() : "")
             .starts_with("CREDITCARD")) {
        // One filled card field is enough to keep the customer's card out, so details of two cards
        // are not mixed.
        const bool noCard = engine::isBlank(order.text(Hdr::ccnum)) &&
                            engine::isBlank(order.text(Hdr::ccname)) &&
                            engine::isBlank(order.text(Hdr::ccbrand)) &&
                            engine::isBlank(order.text(Hdr::ccexpires));
        engine::OpenTable& cust = customer();
        if (noCard && !cust.eof()) {
            order.replace({{Hdr::ccbrand, cust.value(Cust::ccbrand)},
                           {Hdr::ccnum, cust.value(Cust::ccnum)},
                           {Hdr::ccname, cust.value(Cust::ccname)},
                           {Hdr::ccexpires, cust.value(Cust::ccexpires)}});
            order.update();
        }
    }
}

void KytOrdFmController::applyPayByDefault() {
    engine::OpenTable& order = header();
    if (!engine::isBlank(order.text(Hdr::typepaycd))) {
        return;
    }
    transientNote(m_g, kPayByDefaultNote);
    order.replace({{Hdr::typepaycd, m_g.gvPayByCd1}, {Hdr::typepay, m_g.gvPayByDat1}});
    order.update();
}

void KytOrdFmController::termsFollowPayBy() {
    engine::OpenTable& order = header();
    if (isTermsPayBy(order.text(Hdr::typepaycd))) {
        engine::OpenTable& cust = customer();
        // An order on terms keeps the terms it already has; otherwise it takes the customer's,
        // which may be blank too and are then dealt with in termsLeft.
        if (engine::isBlank(order.text(Hdr::termscd)) && !cust.eof()) {
            order.replace({{Hdr::termscd, cust.text(Cust::termscd)},
                           {Hdr::terms, cust.text(Cust::terms)}});
        }
    } else {
        // Terms left from an earlier pay-by would contradict the new one, so they go.
        order.replace({{Hdr::termscd, ""}, {Hdr::terms, ""}});
    }
    order.update();
}

void KytOrdFmController::payByLeft() {
    // Default first: run the other way round, a blank code would count as not on terms and clear
    // them before the default arrived.
    applyPayByDefault();
    termsFollowPayBy();
}

void KytOrdFmController::termsLeft() {
    engine::OpenTable& order = header();
    // Unlike termsFollowPayBy, this fills blank terms from the program's defaults rather than from
    // the customer.
    if (!isTermsPayBy(order.text(Hdr::typepaycd))) {
        order.replace({{Hdr::termscd, " "}, {Hdr::terms, " "}});
    } else if (engine::isBlank(order.text(Hdr::termscd))) {
        transientNote(m_g, kTermsDefaultNote);
        order.replace({{Hdr::termscd, m_g.gvTermsCd1}, {Hdr::terms, m_g.gvTermsDat1}});
    }
    order.update();
}

bool KytOrdFmController::setDates() {
    if (!m_services.windows) {
        return false;
    }
    m_services.windows->open(kDtChange);
    // True when the header window is on top again after the dialog, which decides whether the
    // caller may move the focus in it; without windows the answer is false.
    return ui::sameWindowName(m_services.windows->topmostName(), kKytOrdFm);
}

void KytOrdFmController::followUpEntered() {
    m_g.nochanges = false;
    engine::OpenTable& order = header();
    if (dateNotSet(order.date(Hdr::followupdt))) {
        order.replace(Hdr::followupdt, order.date(Hdr::toshipdt).addDays(-7));
        order.update();
    }
}

void KytOrdFmController::followUpCalendar() {
    m_g.gvDoingSubform = true;
    if (m_services.calendar) {
        m_services.calendar();
    }
    m_g.gvDoingSubform = false;
    if (!m_g.caldate.isEmpty()) {
        engine::OpenTable& order = header();
        order.replace(Hdr::followupdt, m_g.caldate);
        order.update();
    }
}

void KytOrdFmController::discountEntered() {
    orders::PrcntDscntEntered(m_g);
}

void KytOrdFmController::discountLeft() {
    orders::PrcntDscntLeft(m_g, m_services.windows);
}

void KytOrdFmController::priceFactorEntered() {
    orders::PriceFactorEntered(m_g);
}

void KytOrdFmController::priceFactorLeft() {
    orders::PriceFactorLeft(m_g, m_services.windows);
}

void KytOrdFmController::timeQtyEntered() {
    const engine::Value quantity = header().value(Hdr::timeqty);
    m_g.OriginalValue = engine::Value(quantity.isNumber() ? quantity.number() : 0.0);
}

void KytOrdFmController::timeQtyLeft() {
    engine::OpenTable& order = header();
    const double before = m_g.OriginalValue.isNumber() ? m_g.OriginalValue.number() : 0;
    if (order.number(Hdr::timeqty) == before) {
        return;
    }
    m_g.nochanges = false;
    // The dialog opens only when its Apply has a line to change.
    const std::string unit = order.text(Hdr::timeunit);
    // Counts with the quantity from before the edit: after a change from 1 to 3 the lines
    // concerned still carry 1.
    if (engine::isBlank(unit) || matchingLines(m_g, before, unit) < 1) {
        return;
    }
    openSubform(kNewTmU);
}

void KytOrdFmController::unitEntered() {
    m_g.nochanges = false;
    m_g.gvDoingSubform = false;
}

void KytOrdFmController::unitList() {
    m_g.gvDoingSubform = true;
    m_g.gvLkupVal.clear();
    if (m_services.lookupTimeUnit) {
        m_services.lookupTimeUnit();
    }
    m_g.gvDoingSubform = false;
    const std::string answer(engine::trim(m_g.gvLkupVal));
    if (answer.empty()) {
        return;
    }
    engine::OpenTable& order = header();
    order.replace(Hdr::timeunit, engine::upper(answer));
    order.update();
}

void KytOrdFmController::optionClicked() {
    m_g.nochanges = false;
}

void KytOrdFmController::lookupCaterer() {
    engine::OpenTable& order = header();
    engine::OpenTable& cust = customer();
    m_g.nochanges = false;
    orders::lines::TablePlace place(&cust);
    cust.setOrder("cateraccno");
    // 0 is the answer for no choice, and it also stands when there are no windows to open.
    m_g.selectedrn = 0;
    m_g.gvDoingSubform = true;
    if (m_services.windows) {
        m_services.windows->open("CaterPk");
    }
    m_g.gvDoingSubform = false;
    // selectedrn only tells that a choice was made. The fields are read from the row on which the
    // customer table stands, so they must be copied before place goes out of scope.
    if (m_g.selectedrn != 0 && !cust.eof()) {
        order.replace({{Hdr::cateraccno, cust.text(Cust::acctnum)},
                       {Hdr::caterco, cust.text(Cust::company)},
                       {Hdr::caterprcnt, cust.number(Cust::caterprcnt)},
                       {Hdr::comonlystk, cust.logical(Cust::comonlystk)}});
        order.update();
    }
}

void KytOrdFmController::removeCaterer() {
    engine::OpenTable& order = header();
    m_g.nochanges = false;
    order.replace({{Hdr::cateraccno, " "},
                   {Hdr::caterco, " "},
                   {Hdr::caterprcnt, 0.0},
                   {Hdr::comonlystk, false}});
    order.update();
}

void KytOrdFmController::showCaterer() {
    const orders::lines::CallerPlace caller(m_g);
    engine::OpenTable& cust = customer();
    {
        // The inner block ends place before AcctFrm is refreshed below; inside it the window would
        // still find the customer table on the caterer.
        const orders::lines::TablePlace place(&cust);
        m_g.workAreas().select(cust.alias());
        const std::string account = header().text(Hdr::cateraccno);
        if (engine::numberValue(account) < 1) {
            m_g.dialogs().ok("Warning", {std::string(kNoCaterer)});
            return;
        }
        cust.setOrder("cbacctnum");
        const engine::FieldDef& width = cust.field(Cust::acctnum);
        std::string key(engine::trim(account));
        // An exact seek needs the key at the field's full width: with a width of 10, account 1234
        // gets six trailing spaces.
        key.resize(static_cast<std::size_t>(width.width), ' ');
        if (!cust.seek(engine::Value(key), engine::SeekMode::Exact)) {
            m_g.dialogs().ok("Warning", {std::string(kNoCaterer)});
            return;
        }
        if (m_services.windows) {
            m_services.windows->open("AcctVu");
        }
    }
    // The view left the customer window on the caterer; it shows the order's customer again.
    if (m_services.windows) {
        m_services.windows->refresh("AcctFrm");
    }
}

TransferOutcome KytOrdFmController::transferChanged() {
    engine::OpenTable& order = header();
    m_g.nochanges = false;
    // The box has already changed the field, so now is the requested value and refusing means
    // writing its opposite.
    const bool now = order.logical(Hdr::transfer);
    auto putBack = [&](bool value) {
        order.replace(Hdr::transfer, value);
        order.update();
    };

    // The three failures before the question end with the flag off, whatever was requested.
    if (engine::numberValue(order.text(Hdr::custnumbr)) < 1) {
        m_g.dialogs().ok("User input needed.",
                         {"Customer assigned as one of your other locations needs to be specified."});
        putBack(false);
        return TransferOutcome::NoCustomer;
    }
    switch (otherLocationFor(m_g, order.text(Hdr::custnumbr))) {
    case SiteMatch::NoSiteFile:
        m_g.dialogs().ok("Customer suppport is needed.",
                         {"Your other locations are not defined in a SiteInfo file."});
        putBack(false);
        return TransferOutcome::NoSiteFile;
    case SiteMatch::NotASite:
        m_g.dialogs().ok("Customer suppport is needed.",
                         {"SiteInfo file does not contain the current customer as one of your "
                          "other locations."});
        putBack(false);
        refresh();
        return TransferOutcome::NotASite;
    case SiteMatch::OtherLocation:
        break;
    }
    const platform::Answer answer = m_g.dialogs().ask(
        "Critical change requested.",
        {"Please confirm that you want to change the internal transfer status of this order.",
         "This change effects what is entered after the change.",
         "It does not redo or undo reservations for items already entered.",
         "When Resetting Multi-Site Availability all items will be effected by this new setting.",
         "Do you want to make this change?"});
    const bool confirmed = answer == platform::Answer::Yes;
    if (!confirmed) {
        putBack(!now);
    }
    refresh();
    return confirmed ? TransferOutcome::Changed : TransferOutcome::Refused;
}

void KytOrdFmController::xferMadeClicked() {
    m_g.nochanges = false;
}

void KytOrdFmController::openSubform(std::string_view name) {
    // While this is true, windows that lose the focus can tell that a subform took it; it must be
    // cleared again once open returns.
    m_g.gvDoingSubform = true;
    if (m_services.windows) {
        m_services.windows->open(name);
    }
    m_g.gvDoingSubform = false;
}

void KytOrdFmController::openOrdInfo2() {
    openSubform("OrdInfo2");
}

void KytOrdFmController::openOrderOps() {
    openSubform("OrderOps");
}

std::string KytOrdFmController::opened(std::string_view field) const {
    data::CardFields cards(m_g.paths().resolve(m_g.datadir));
    // A stored value that cannot be opened reads as blank.
    return cards.open(header().text(field)).value_or(std::string());
}

std::string KytOrdFmController::sealed(const std::string& typed) const {
    data::CardFields cards(m_g.paths().resolve(m_g.datadir));
    return cards.seal(typed);
}

std::string KytOrdFmController::cardNumberShown() const {
    // Opened first, since the mask has to be made from the number itself rather than its sealed
    // form.
    return data::maskedCardNumber(opened(Hdr::ccnum));
}

std::string KytOrdFmController::cardValue(std::string_view field) const {
    return opened(field);
}

void KytOrdFmController::cardValueAccepted(std::string_view field, const std::string& typed) {
    engine::OpenTable& order = header();
    // Sealed before storing, to match opened, through which the field is read back.
    order.replace(field, sealed(typed));
    order.update();
}

} // namespace zentu::entry
