/*
 * Runs the customer part of an order: changing the customer, carrying that customer's settings
 * into the working order, editing a few customer fields, showing credit ageing and creating a
 * customer from a contact manager. The record pointer of the shared customer table decides who the
 * customer is, so the methods work on whichever record is current instead of holding a copy. A
 * search moves that pointer and reports through selectedrn, after which the pick is copied to the
 * order header and lines and the charges are recalculated. The shared flag gvDoingSubform is
 * raised before a dialog opens and is used up by the next leave check. Sales person edits rely on
 * the entry handler having run first, because it stores the value that the leave handler compares
 * with.
 */
#include "entry/customer_window.h"

#include "availability/alt_prices.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "orders/calc_chrg.h"
#include "orders/number_claims.h"
#include "platform/contact_manager.h"
#include "shell/window_layout.h"
#include "ui/window_registry.h"

#include <cctype>
#include <chrono>

namespace zentu::entry {

namespace {

namespace Cust = data::AcctInfo;
namespace Hdr = data::Order;
namespace Co = data::CoCtrl;

// The seeks by account number in findCustomer need this tag current. A search may leave another
// one set, so it is put back before those seeks and again when the window is left.
constexpr std::string_view kAccountTag = "cbacctnum";
constexpr std::string_view kInProcess = "Order in process.";
constexpr std::string_view kImportFailed = "Setting Account Number in Goldmine failed.";

// Reads a company switch leniently: a control table that is not open, has no current record or
// lacks the field counts as switched off. Callers can therefore test a switch without checking
// that the field exists.
bool controlSet(shell::Globals& g, std::string_view field) {
    const engine::OpenTable* co = g.workAreas().find(Co::kAlias);
    return co && !co->eof() && co->fieldIndex(field) && co->logical(field);
}

engine::OpenTable& area(shell::Globals& g, std::string_view alias) {
    return g.workAreas().required(alias, "AcctFrm");
}

// Date fields need an empty date, not an empty string, so the blank is chosen from the field's
// declared type.
engine::Value blankOf(const engine::OpenTable& table, std::string_view field) {
    return table.field(field).type == engine::FieldType::Date ? engine::Value(engine::Date())
                                                              : engine::Value("");
}

// Only character fields are cut; text for any other type passes through whole. With a width of 6,
// "1234567" becomes "123456", while "12" stays as it is because nothing is padded.
std::string fitted(const engine::OpenTable& table, std::string_view field, std::string text) {
    const engine::FieldDef& def = table.field(field);
    if (def.type == engine::FieldType::Character &&
        text.size() > static_cast<std::size_t>(def.width)) {
        text.resize(static_cast<std::size_t>(def.width));
    }
    return text;
}

// A prefix is enough, so a rights text that continues after MASTER or ADMIN also qualifies.
bool hasRights(shell::Globals& g) {
    return shell::startsWith(g.gvUserRights, "MASTER") ||
           shell::startsWith(g.gvUserRights, "ADMIN");
}

// The copies of a pick into the working order (Find Customer's step 4), the customer standing
// in `customer`. `rememberedTaxsw` and `hadCustomer` describe the customer in focus before.
void copyPickIntoOrder(shell::Globals& g, const CustomerWindowServices& services,
                       engine::OpenTable& customer, bool rememberedTaxsw, bool hadCustomer) {
    engine::OpenTable& header = area(g, data::TmpOrder::kTable);
    const engine::OpenTable* co = g.workAreas().find(Co::kAlias);

    // The waiver.
    if (customer.logical(Cust::nowaiver)) {
        // The message appears only if the order really had a waiver percentage; the zero is
        // written either way.
        if (header.number(Hdr::waiveprcnt) > 0) {
            g.dialogs().wait({"damage waiver is being set to zero for the selected customer.",
                              std::chrono::seconds(3), false, true});
        }
        header.replace(Hdr::waiveprcnt, 0.0);
    }

    // The tax switches.
    const bool taxsw = customer.logical(Cust::taxsw);
    // A taxable customer takes delivery and waiver tax from the company record, or false when that
    // table is not open, and taxondscnt keeps its value. A customer who is not taxable clears all
    // three.
    if (taxsw) {
        header.replace({{Hdr::taxdeliver, co && co->logical(Co::taxdeliver)},
                        {Hdr::taxwaiver, co && co->logical(Co::taxwaiver)}});
    } else {
        header.replace(
            {{Hdr::taxdeliver, false}, {Hdr::taxwaiver, false}, {Hdr::taxondscnt, false}});
    }
    header.update();
    // The notice needs an earlier customer to compare with. On a fresh order the first pick
    // changes the tax switches without it.
    if (taxsw != rememberedTaxsw && hadCustomer) {
        g.dialogs().ok("Tax status has changed with customer slection",
                       {"Use F9 in Line Items form to review item tax settings."});
    }

    // Charge 2.
    if (controlSet(g, Co::chrg2bycus) && customer.fieldIndex(Cust::nochrg2)) {
        // Copied in both directions: a customer without the flag clears it on the order, so a
        // setting from the previous customer does not linger.
        header.replace(Hdr::nochrg2, customer.logical(Cust::nochrg2));
        header.update();
        if (services.windows) {
            services.windows->refresh(shell::kKytItmFm);
        }
    }

    // A different customer: the number, discount, category and pay-by.
    const std::string acctnum = customer.text(Cust::acctnum);
    // Trailing blanks are ignored, so the same number stored with different padding is not a
    // change. Picking the customer already on the order skips this whole block and keeps the
    // order's discount, category and payment data.
    if (engine::trimRight(acctnum) != engine::trimRight(header.text(Hdr::custnumbr))) {
        engine::OpenTable& lines = area(g, data::TmpItems::kTable);
        // The loop moves the shared record pointer of the order lines, so the position is
        // remembered here and restored afterwards.
        const std::int64_t line = lines.recno();
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            lines.replace(data::OrdItem::custnumbr, acctnum);
            lines.update();
        }
        // A remembered number outside 1 to recordCount, as when the table is empty, names no
        // record to return to.
        if (line >= 1 && line <= lines.recordCount()) {
            lines.go(line);
        }
        header.replace(Hdr::custnumbr, acctnum);
        // A discount already on the order wins. With 5 on the order and 10 on the customer, 5
        // stays; with 0 on the order, 10 is taken.
        if (header.number(Hdr::prcntdscnt) == 0 && customer.number(Cust::pctdiscnt) != 0) {
            header.replace(Hdr::prcntdscnt, customer.number(Cust::pctdiscnt));
        }
        header.replace({{Hdr::acctcat, customer.text(Cust::acctcat)},
                        {Hdr::typepaycd, customer.text(Cust::typepaycd)},
                        {Hdr::typepay, customer.text(Cust::typepay)}});
        const std::string paycd = engine::upper(engine::trim(customer.text(Cust::typepaycd)));
        // Either sign is enough: the exact pay code CREDITCARD, or a pay type beginning with CC in
        // upper or lower case.
        const bool card =
            paycd == "CREDITCARD" ||
            engine::upper(engine::trimLeft(customer.text(Cust::typepay))).starts_with("CC");
        if (card) {
            // The card data moves in its protected form; the terms stay as they were.
            header.replace({{Hdr::ccbrand, customer.value(Cust::ccbrand)},
                            {Hdr::ccnum, customer.value(Cust::ccnum)},
                            {Hdr::ccname, customer.value(Cust::ccname)},
                            {Hdr::ccexpires, customer.value(Cust::ccexpires)}});
        } else {
            // Without card payment the previous customer's card data must not stay on the order,
            // so all four fields are emptied.
            header.replace({{Hdr::ccbrand, ""},
                            {Hdr::ccnum, ""},
                            {Hdr::ccname, ""},
                            {Hdr::ccexpires, blankOf(header, Hdr::ccexpires)}});
            // Terms are copied only for a pay code that begins with TERMS; any other code that is
            // not a card blanks both terms fields.
            const bool terms = paycd.starts_with("TERMS");
            header.replace({{Hdr::termscd, terms ? customer.text(Cust::termscd) : std::string()},
                            {Hdr::terms, terms ? customer.text(Cust::terms) : std::string()}});
        }
        header.update();
        if (services.windows) {
            services.windows->refresh(g.gvNaltoAcct ? shell::kNaltoFrm : shell::kKytOrdFm);
        }
    }

    // The sales person's prices.
    const std::string salesman(engine::trim(customer.text(Cust::salesman)));
    // This runs for every pick, even when the account number did not change. A customer without a
    // sales person makes no call.
    if (!salesman.empty()) {
        availability::OpenAltPrice(g, "REP", salesman);
    }
}

} // namespace

// The text is 79 characters long: two words of 6 letters with 67 blanks between them.
std::string finFrmCaption() {
    return "Credit" + std::string(67, ' ') + "Credit";
}

// Starts from green and lets each later test overwrite the colour, so the order of the tests is
// the order of precedence. A total of 500 against a limit of 400 with nothing over 90 or 120 gives
// 255, 200, 200; a total equal to the limit stays green.
Rgb agingColour(double allperiods, double crlimit, double over90, double over120) {
    Rgb colour{125, 255, 125};
    if (allperiods > crlimit) {
        colour = {255, 200, 200};
    }
    if (over120 > 0) {
        colour = {255, 0, 0};
    }
    if (over90 > 0) {
        colour = {255, 100, 100};
    }
    return colour;
}

// Only the first letter after trimming counts: " yes" locks, while "N" and an empty text do not.
bool isLocked(std::string_view lockedacct) {
    return engine::upper(engine::trim(lockedacct)).starts_with("Y");
}

CustomerWindowController::CustomerWindowController(shell::Globals& g,
                                                   const CustomerWindowServices& services)
    : m_g(g), m_services(services) {}

engine::OpenTable& CustomerWindowController::customer() const {
    return area(m_g, Cust::kTable);
}

// Being on a record is not enough, since the table also holds a record without a real number. An
// account number such as "000000" counts as no customer.
bool CustomerWindowController::customerInFocus() const {
    const engine::OpenTable& c = customer();
    return !c.eof() && engine::numberValue(c.text(Cust::acctnum)) > 0;
}

bool CustomerWindowController::contactImportOffered() const {
    return engine::upper(engine::trim(m_g.OEType)) == "SERVICE";
}

std::string CustomerWindowController::extMemoCaption() const {
    return m_g.gvNaltoAcct ? "Memo to go on delivery ticket" : "Memo to go on invoice";
}

// Changes the order's customer in numbered steps. A refusal in step 2 returns before the search
// opens, so the customer in focus stays. Once the search has run, the charges are recalculated and
// the account tag is restored whatever the user chose.
void CustomerWindowController::findCustomer() {
    engine::OpenTable& header = area(m_g, data::TmpOrder::kTable);
    ui::WindowRegistry* windows = m_services.windows;

    // 1. The customer in focus now.
    const bool hadCustomer = customerInFocus();
    // These values must be read before the search, which moves the record pointer. They serve the
    // invoice check, the tax comparison and the return to the old customer.
    const std::string rememberedAcct = customer().text(Cust::acctnum);
    const bool rememberedTaxsw = !customer().eof() && customer().logical(Cust::taxsw);

    // 2. An order in process is changed or cleared first.
    if (engine::numberValue(header.text(Hdr::ordernumbr)) > 0 || hadCustomer) {
        // The company switch decides between two ways on: keep the order and give it another
        // customer, or let the whole order go and start afresh.
        if (controlSet(m_g, Co::acctchngok)) {
            if (m_g.dialogs().ask(std::string(kInProcess),
                                  {"Allow new customer to be specified?"}) !=
                platform::Answer::Yes) {
                return;
            }
            engine::OpenTable& invoices = area(m_g, data::IvcMas::kTable);
            invoices.setOrder("acctinvc");
            // The invoice key is the account number followed directly by the order number,
            // matching the tag set just above, and it uses the old customer because the invoice
            // was made out to that account.
            const std::string key =
                fitted(customer(), Cust::acctnum, rememberedAcct) + header.text(Hdr::ordernumbr);
            // Either amount blocks the change. An invoice of 100 that is fully paid has a balance
            // of 0 but still stops it; no invoice, or one with both at 0, lets it go on.
            if (invoices.seek(key, engine::SeekMode::Exact) &&
                (invoices.number(data::IvcMas::invoicetot) != 0 ||
                 invoices.number(data::IvcMas::balance) != 0)) {
                m_g.dialogs().ok(std::string(kInProcess),
                                 {"Cannot change customer when money has been applied."});
                return;
            }
            // The location number belongs to the old customer's list of places, so it is blanked
            // on both the header and the delivery record. The other delivery fields are not
            // touched here.
            if (engine::numberValue(header.text(Hdr::shiptonum)) > 0) {
                m_g.dialogs().ok("Saving Delivery Information.",
                                 {"Delivery Information is saved but location number is being "
                                  "erased."});
                header.replace(Hdr::shiptonum, "");
                header.update();
                engine::OpenTable& ship = area(m_g, data::TmpShip::kTable);
                ship.replace(data::ShipTo::locatnum, "");
                ship.update();
            }
            // From here the order counts as changed, even if the search that follows is abandoned.
            m_g.nochanges = false;
        } else {
            if (m_g.dialogs().ask(std::string(kInProcess),
                                  {"Do you want to clear the screen for a new order?"}) !=
                platform::Answer::Yes) {
                return;
            }
            // SafeExit empties the working order itself when the user lets it go.
            if (!orders::SafeExit(m_g, m_services.working)) {
                m_g.dialogs().wait({"Cannot clear form AcctFrm.", {}, true, false});
                return;
            }
        }
    }

    // 3. The search.
    m_g.gvDoingSubform = true;
    // Clears an older answer. Without this, a search that never opens could make a stale record
    // number look like a new pick.
    m_g.selectedrn = 0;
    if (m_services.openSearch) {
        m_services.openSearch();
    }
    if (windows) {
        windows->refresh(kAcctFrm);
    }

    // 4. A pick passes its settings into the order.
    if (m_g.selectedrn > 0) {
        // The search has already left the table on the chosen record, so selectedrn only tells
        // whether there was a pick and no move is needed.
        copyPickIntoOrder(m_g, m_services, customer(), rememberedTaxsw, hadCustomer);
    }

    // 5. Whether or not a customer was picked.
    orders::CalcChrg(m_g, windows);
    // The seek below passes an account number, which would find nothing useful under the name, zip
    // or phone tag a search may have left.
    customer().setOrder(kAccountTag);

    // 6 and 7. The customer now in focus, or the one before when the search was abandoned.
    if (customerInFocus()) {
        if (windows) {
            windows->refresh(kAcctFrm);
            if (m_g.gvNaltoAcct) {
                windows->show(shell::kNaltoFrm);
                windows->focusControl(shell::kNaltoFrm, shell::kEventStartControl);
            }
        }
    } else if (hadCustomer) {
        // Reached when the search ended on no customer although there was one before. If the old
        // number can no longer be found, the blank-number record is sought instead.
        if (customer().seek(rememberedAcct, engine::SeekMode::Exact)) {
            if (windows) {
                windows->refresh(kAcctFrm);
            }
            m_g.dialogs().ok("", {"Restoring originally specified customer."});
        } else {
            customer().seek(std::string(6, ' '), engine::SeekMode::Exact);
            if (windows) {
                windows->refresh(kAcctFrm);
            }
        }
    }
}

void CustomerWindowController::showAging() {
    m_g.gvDoingSubform = true;
    if (m_services.windows) {
        m_services.windows->open(kFinFrm);
    }
}

// Stores the record number for other users of the shared globals, with 0 standing for no current
// record.
void CustomerWindowController::entered() {
    m_g.SavedAcctInfoRN = customer().eof() ? 0 : customer().recno();
}

// Decides whether the window may be left. False means a required sales person is missing and the
// focus has been sent back to that box; nothing has been copied to the order by then.
bool CustomerWindowController::left() {
    // A dialog of this window has just opened: it is not the user leaving.
    if (m_g.gvDoingSubform) {
        // The flag is good for one leave only. If it stayed set, the next real departure would
        // skip the sales person rule and the copy of the billing names.
        m_g.gvDoingSubform = false;
        return true;
    }
    engine::OpenTable& c = customer();
    if (controlSet(m_g, Co::reprqrd) && customerInFocus() &&
        engine::isBlank(c.text(Cust::salesman))) {
        m_g.dialogs().ok("Company policy dictates", {"Sales Person's initials must be entered."});
        if (m_services.windows) {
            m_services.windows->focusControl(kAcctFrm, "SalesRep");
        }
        return false;
    }
    engine::OpenTable& header = area(m_g, data::TmpOrder::kTable);
    // The names are copied at each real departure, so edits to the customer reach the order. This
    // also happens on a record without a customer number.
    header.replace({{Hdr::billco, c.text(Cust::company)},
                    {Hdr::billln, c.text(Cust::lastname)},
                    {Hdr::billfn, c.text(Cust::firstname)}});
    header.update();
    // Only an empty sales person is filled in from the customer; one already on the order is kept,
    // and then no price list is opened here either.
    if (engine::isBlank(header.text(Hdr::salesman))) {
        const std::string salesman = c.text(Cust::salesman);
        header.replace(Hdr::salesman, salesman);
        header.update();
        if (controlSet(m_g, Co::altpricing) && !engine::isBlank(salesman)) {
            availability::OpenAltPrice(m_g, "REP", engine::trim(salesman));
        }
    }
    c.setOrder(kAccountTag);
    return true;
}

// Does more than build the view: it can enable the shipping window, it shows the past-due notice
// each time it runs on a locked customer, and it moves the focus to the Find button.
CustomerView CustomerWindowController::refresh() {
    if (!m_g.gvNaltoAcct && customerInFocus() && m_services.windows) {
        m_services.windows->enable(shell::kShipFrm);
    }
    CustomerView view;
    view.locked = !customer().eof() && isLocked(customer().text(Cust::lockedacct));
    if (view.locked) {
        m_g.dialogs().wait({"This customer has payments past due.", {}, false, true});
        view.textColour = kLockedRed;
    }
    if (m_services.windows) {
        m_services.windows->focusControl(kAcctFrm, "FindBtn");
    }
    return view;
}

void CustomerWindowController::boxEntered(EditBox box) {
    // The map code and cross street are the customer's, not the order's.
    if (box != EditBox::MapPage && box != EditBox::CrossSt) {
        // Entering a box is enough to mark the order as changed, even if nothing is typed.
        m_g.nochanges = false;
    }
    if (box == EditBox::SalesRep) {
        // Kept so that leaveSalesPerson can tell a real change from merely passing through the
        // box.
        m_salesRepOnEntry = customer().eof() ? std::string() : customer().text(Cust::salesman);
    }
}

// Stores the box's text in the customer record and returns false only when an unlock is refused,
// in which case the record is untouched. Memos keep their case; the other boxes are stored in
// upper case.
bool CustomerWindowController::boxLeft(EditBox box, const std::string& text) {
    engine::OpenTable& c = customer();
    if (!customerInFocus()) {
        return true; // the no-customer record carries nothing of anyone's
    }
    std::string_view field;
    bool upperCased = true;
    switch (box) {
    case EditBox::Locked:
        field = Cust::lockedacct;
        break;
    case EditBox::SalesRep:
        field = Cust::salesman;
        break;
    case EditBox::MapPage:
        field = Cust::mappage;
        break;
    case EditBox::CrossSt:
        field = Cust::crossst;
        break;
    case EditBox::IntMemo:
        field = Cust::intmemo;
        upperCased = false;
        break;
    case EditBox::ExtMemo:
        field = Cust::extmemo;
        upperCased = false;
        break;
    }
    // Fitted before the comparisons below, so that they see the text as it would be stored.
    const std::string value = fitted(c, field, upperCased ? engine::upper(text) : text);

    // Anyone may lock a customer; unlocking lets payments past due through.
    if (box == EditBox::Locked && isLocked(c.text(field)) && !isLocked(value) && !hasRights(m_g)) {
        m_g.dialogs().ok("Access to this procedure has been restrictied.",
                         {"you must have Master or Administrative rights to edit this data."});
        return false;
    }
    // Trailing blanks do not count as a difference, so an unchanged box causes no write to the
    // field.
    if (engine::trimRight(c.text(field)) != engine::trimRight(value)) {
        c.replace(field, value);
    }
    c.update();
    if (box == EditBox::SalesRep) {
        leaveSalesPerson(value);
    }
    return true;
}

// Carries a changed sales person into the order and its prices. A blank value, or the one found on
// entry, changes nothing, so clearing the box leaves the order's sales person in place.
void CustomerWindowController::leaveSalesPerson(const std::string& value) {
    if (engine::isBlank(value) ||
        engine::trimRight(value) == engine::trimRight(m_salesRepOnEntry)) {
        return;
    }
    engine::OpenTable& header = area(m_g, data::TmpOrder::kTable);
    header.replace(Hdr::salesman, value);
    header.update();
    availability::OpenAltPrice(m_g, "REP", engine::trim(value));
    // Tested after the open call above, and prices are reset only if an alternative price file is
    // named at that point.
    if (!engine::isBlank(m_g.gvAltPriceFn)) {
        availability::ResetAltPrices(m_g, m_services.reprice);
    }
    // Leaving the box again with the same text then no longer repeats the repricing.
    m_salesRepOnEntry = value;
}

// ---- Get from Goldmine ----

namespace {

// The contact's items and the customer fields they fill, in the order they are asked.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kContactItems = {{
    {"&company", Cust::company},
    {"&Lastname", Cust::lastname},
    {"&Firstname", Cust::firstname},
    {"&Title", Cust::jobtitle},
    {"&Address1", Cust::addr1},
    {"&Address2", Cust::addr2},
    {"&City", Cust::city},
    {"&State", Cust::state},
    {"&Zip", Cust::zip},
    {"&Phone", Cust::phone},
    {"&Fax", Cust::fax},
}};

std::string withoutControls(std::string_view reply) {
    std::string text;
    for (const char c : reply) {
        // The cast keeps bytes from 0x80 up, such as accented letters. Where char is signed they
        // would be negative and fail the lower bound.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            text += c;
        }
    }
    return text;
}

// A reply as a field may hold it: no control characters, cut to the field's width.
std::string cleanReply(const engine::OpenTable& customers, std::string_view field,
                       std::string_view reply) {
    // Control characters go first so they use up none of the width: with a width of 5, "AB", a tab
    // and "CDEF" give "ABCDE".
    return fitted(customers, field, withoutControls(reply));
}

// The contact manager's work-area handle goes into a request of its own: only 1 to 20 letters
// or digits are let through.
bool isHandle(std::string_view handle) {
    // An empty handle is refused too, so a blank reply to the open request means the number is not
    // written back.
    if (handle.empty() || handle.size() > 20) {
        return false;
    }
    for (const char c : handle) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Works in three stages: read the whole contact, claim a number and fill the record, then write
// the number back. A contact manager that fails during reading uses up no customer number; one
// that fails later costs only the write-back.
void CustomerWindowController::importFromContactManager() {
    // The checks.
    if (customerInFocus()) {
        m_g.dialogs().wait(
            {"Clear Entry Windows to allow transfer from Goldmine.", {}, true, false});
        return;
    }
    if (m_g.dialogs().ask("Confirmation reuqired.", {"Create New Customer from Goldmine."},
                          platform::Buttons::OkCancel) != platform::Answer::Ok) {
        return;
    }
    const auto noCustomer = [this] {
        m_g.dialogs().ok("", {"The contact manager did not answer.  No customer was created."});
    };

    // The contact, read whole before anything is written.
    engine::OpenTable& customers = customer();
    // Declared outside the try block because the link and handle are needed again for the
    // write-back.
    std::unique_ptr<platform::ContactManagerLink> link;
    std::string handle;
    std::vector<std::pair<std::string_view, std::string>> fields;
    bool anyReply = false;
    try {
        if (!m_services.contactManager) {
            throw platform::ContactManagerUnavailable("No contact manager is set up.");
        }
        link = m_services.contactManager();
        handle = std::string(engine::trim(withoutControls(link->request("[OPEN(Contact1)]"))));
        for (const auto& [item, field] : kContactItems) {
            std::string reply = cleanReply(customers, field, link->request(item));
            // One reply with text is enough. A contact with only a phone number is accepted, and
            // the fields without a reply are written as blanks.
            anyReply = anyReply || !engine::isBlank(reply);
            fields.emplace_back(field, std::move(reply));
        }
    } catch (const platform::ContactManagerUnavailable&) {
        noCustomer();
        return;
    }
    // Eleven blank replies are treated like no answer at all, so no empty customer is created.
    if (!anyReply) {
        link->end();
        noCustomer();
        return;
    }

    // The number, claimed as Add New Customer claims it, then the record.
    if (!orders::AddAcct(m_g)) {
        link->end();
        return;
    }
    // Read from the record in focus, which must be the one AddAcct has just made; the contact's
    // fields below go into that same record.
    const std::string acctnum = customers.text(Cust::acctnum);
    orders::NumUpdt(m_g, "Customer", acctnum);
    customers.replace({{Cust::custnumbr, acctnum}, {Cust::accttype, "Customer"}});
    for (const auto& [field, value] : fields) {
        customers.replace(field, value);
    }
    customers.update();

    // The number written back to the contact.
    bool written = false;
    // The handle becomes part of a command text, so it is checked first. A handle of "0" is also
    // passed over and leads to the failure note.
    if (isHandle(handle) && handle != "0") {
        try {
            // With handle "12" and account "000123" the request reads [Replace(12,Key2,"000123")].
            const std::string reply =
                link->request("[Replace(" + handle + ",Key2,\"" + acctnum + "\")]");
            // Only a reply beginning with "1" counts as success.
            written = reply.starts_with("1");
        } catch (const platform::ContactManagerUnavailable&) {
            written = false;
        }
    }
    // The customer has been saved by now and stays; the note only tells that the contact does not
    // carry the number.
    if (!written) {
        m_g.dialogs().wait({std::string(kImportFailed), {}, true, false});
    }
    link->end();
    if (m_services.windows) {
        m_services.windows->refresh(kAcctFrm);
    }
}

// ---- FinFrm ----

CreditPopupController::CreditPopupController(shell::Globals& g) : m_g(g) {}

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. The array order is the order of the lines, each pairing a caption with a customer field.
const std::array<CreditPopupController::Line, 8>& CreditPopupController::lines() {
    static const std::array<Line, 8> kLines = {{
        {"Current", std::string(Cust::period1amt)},
        {"Over 30", std::string(Cust::period2amt)},
        {"Over 60", std::string(Cust::period3amt)},
        {"Over 90", std::string(Cust::period4amt)},
        {"Over 120", std::string(Cust::period5amt)},
        {"Total", std::string(Cust::allperiods)},
        {"Credit Limit", std::string(Cust::crlimit)},
        {"As of", std::string(Cust::agingdt)},
    }};
    return kLines;
}

Rgb CreditPopupController::background() const {
    const engine::OpenTable& c = area(m_g, Cust::kTable);
    if (c.eof()) {
        // With no current record, four zeros pass none of the tests, which gives the plain green
        // background.
        return agingColour(0, 0, 0, 0);
    }
    return agingColour(c.number(Cust::allperiods), c.number(Cust::crlimit),
                       c.number(Cust::period4amt), c.number(Cust::period5amt));
}

} // namespace zentu::entry
