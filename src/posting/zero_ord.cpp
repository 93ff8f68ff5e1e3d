/*
 * Unposts the invoice of the order that Order stands on: its figures in the master, recap,
 * receivable, ledger and cash tables become zero, the customer's balance is corrected, sold stock
 * goes back and the customer's payments return to the order. The rights and the questions come
 * first, and nothing is written before they are answered. The writes then run as one step, which
 * first reads the payments again and gives up if they have changed. Rows are found by invoice
 * number and customer together. Messages gathered during the step are shown after its commit.
 */
#include "posting/zero_ord.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/store.h"
#include "engine/text.h"
#include "posting/money.h"
#include "shell/procedure_registry.h"

#include <functional>
#include <string>
#include <vector>

namespace zentu::posting {

namespace {

namespace d = data;
namespace Hdr = data::Order;
using engine::OpenTable;
using engine::Value;

// A larger ship quantity on a line that is not rented only adds a warning to the notes; the item
// is still adjusted, and exactly 50000 gives no warning.
constexpr double kLargeQuantity = 50000;

std::string trimmed(const OpenTable& t, std::string_view field) {
    return std::string(engine::trim(t.text(field)));
}

// Rights are compared trimmed, in capitals and by their beginning, so "administrator" passes just
// as "ADMIN" does.
bool mayUnpost(const shell::Globals& g) {
    const std::string rights = engine::upper(engine::trim(g.gvUserRights));
    return engine::startsWith(rights, "MASTER") || engine::startsWith(rights, "ADMIN");
}

// Only the beginning counts: "Rental" is a rent category, "Subrent" is not.
bool rentCategory(std::string_view category) {
    return engine::startsWith(engine::upper(engine::trim(category)), "RENT");
}

// Runs `each` on every row of invoice `number` in `tag` order whose customer field is
// `custnum`; true when there was one.
bool forCustomerRows(OpenTable& t, std::string_view tag, std::string_view invoiceField,
                     std::string_view customerField, const std::string& number,
                     const std::string& custnum, const std::function<void(OpenTable&)>& each) {
    // The tag stays set when the function returns; KeepPlaces puts the caller's tag back at the
    // end of ZeroOrd.
    t.setOrder(tag);
    bool any = false;
    for (bool found = t.seek(Value(number)); found && !t.eof(); t.skip()) {
        // The rows of one invoice stand together in the tag, so the first other number ends the
        // walk.
        if (trimmed(t, invoiceField) != number)
            break;
        // A row of another customer under the same number is passed over without ending the walk:
        // with rows 1001/A, 1001/B, 1001/A and 1002/A, a call for 1001 and A runs `each` twice.
        if (trimmed(t, customerField) != custnum)
            continue;
        any = true;
        each(t);
    }
    return any;
}

// Works on the record the table stands on; an amount that is still needed must be read before this
// call.
void zero(OpenTable& t, const std::vector<std::string_view>& fields) {
    for (std::string_view field : fields)
        t.replace(field, Value(0.0));
    t.update();
}

// The posted payments of the customer's invoice rows: the sum of their cumpaymnts, negative.
struct PostedPayments {
    bool found = false; // the customer has an invoice row
    Money cumpaymnts;
    // Both members count, so an invoice row that appears between two readings makes them differ
    // even when it holds no payments.
    bool operator==(const PostedPayments&) const = default;
};

PostedPayments postedPayments(OpenTable& ivcMas, const std::string& number,
                              const std::string& custnum) {
    namespace I = d::IvcMas;
    PostedPayments p;
    // Rows of -30 and -20 give -50; with no row, found is false and the sum stays at zero.
    p.found = forCustomerRows(ivcMas, "invcacct", I::invoicenbr, I::custnumbr, number, custnum,
                              [&](OpenTable& t) { p.cumpaymnts += Money::read(t, I::cumpaymnts); });
    return p;
}

// Whether the order's totals show it unposted already.
bool totalsAtZero(const OpenTable& order, bool usechrg2) {
    // One amount that is not zero settles it. The payment field is left out because an earlier run
    // leaves the moved payments there.
    for (std::string_view field : {Hdr::itemtotal, Hdr::taxedamt, Hdr::ordtot, Hdr::margin,
                                   Hdr::priorpmt, Hdr::change, Hdr::balance, Hdr::misc_chrg1,
                                   Hdr::misc_chrg3, Hdr::misc_chrg4, Hdr::misc_chrg5, Hdr::ivctot})
        if (!Money::read(order, field).isZero())
            return false;
    // When usechrg2 is on, ZeroOrd leaves misc_chrg2 as it is, so the field must not count here or
    // an unposted order would still look posted.
    return usechrg2 || Money::read(order, Hdr::misc_chrg2).isZero();
}

// The tags and Order's record as the caller had them.
class KeepPlaces {
public:
    KeepPlaces(engine::WorkAreas& areas, OpenTable& order, std::vector<OpenTable*> tables)
        : m_selection(areas), m_order(order), m_record(order.recno()), m_tables(std::move(tables)) {
        // The selected table may not be in the list, so its tag is kept as well; if it is in the
        // list, it is entered twice with the same tag, which does no harm.
        if (OpenTable* selected = areas.selected())
            m_tables.push_back(selected);
        for (OpenTable* t : m_tables)
            m_tags.push_back(t->order());
    }
    // The tags and Order's record come back first; the members are destroyed after this body, so
    // the selection guard acts last.
    ~KeepPlaces() {
        for (std::size_t i = 0; i < m_tables.size(); ++i)
            m_tables[i]->setOrder(m_tags[i]);
        m_order.go(m_record);
    }
    // A copy would put the places back a second time, at another moment.
    KeepPlaces(const KeepPlaces&) = delete;
    KeepPlaces& operator=(const KeepPlaces&) = delete;

private:
    engine::SelectionGuard m_selection;
    // Only references and pointers are held, so the tables must stay open for as long as this
    // object lives.
    OpenTable& m_order;
    std::int64_t m_record;
    std::vector<OpenTable*> m_tables;
    std::vector<std::string> m_tags;
};

platform::MessageBox plain(std::string line) {
    return {"", {std::move(line)}, platform::Buttons::Ok};
}

} // namespace

// The caller must have placed Order on the order to unpost; its number and customer decide which
// rows are touched in the other tables.
void ZeroOrd(shell::Globals& g) {
    auto& areas = g.workAreas();
    const auto table = [&](std::string_view alias) -> OpenTable& {
        return areas.required(alias, "ZeroOrd");
    };
    OpenTable &order = table(Hdr::kTable), &lines = table(d::OrdItem::kTable),
              &customer = table(d::AcctInfo::kTable), &ivcMas = table(d::IvcMas::kTable),
              &ivcRecap = table(d::IvcRecap::kTable), &arTrns = table(d::ARTrns::kTable),
              &arRecap = table(d::ARRecap::kTable), &cashTrns = table(d::CashTrns::kTable),
              &ledger = table(d::Ledger::kTable), &company = table("co_ctrl"),
              &invt = table(d::Invt::kTable);
    // The change log is optional: when it is not open, it stays out of the step and no row is
    // logged.
    OpenTable* changeLog = areas.find(d::ChngLog::kTable);
    platform::UserDialogs& dialogs = g.dialogs();

    // ---- the rights and the questions -------------------------------------------------------
    if (!mayUnpost(g)) {
        dialogs.ok("Access to this procedure has been restrictied.",
                   {"you must have Master or Administrative rights to edit this data."});
        return;
    }
    const std::string number = trimmed(order, Hdr::ordernumbr);
    // Any answer other than Yes ends here, before a tag has been changed or a record written.
    if (dialogs.ask("Notice", {"This procedure will allow you to set all the posted",
                               "financial entries for invoice " + number + " to zero.",
                               "It will put nonRENT stock items back into inventory. ",
                               "It will reduce the inventory cummulative totals.",
                               "It will NOT change the customer's monthly totals.",
                               "Do you want to proceed."}) != platform::Answer::Yes)
        return;
    // Has to stand before the first call of postedPayments, which already sets a tag; from here
    // on, each way out of the function restores the places.
    KeepPlaces places(
        areas, order,
        {&lines, &customer, &ivcMas, &ivcRecap, &arTrns, &arRecap, &cashTrns, &ledger, &invt});
    const std::int64_t orderRecord = order.recno();
    const std::string custnum = trimmed(order, Hdr::custnumbr);
    // What the user is asked to agree to; the step compares it with a second reading.
    const PostedPayments asked = postedPayments(ivcMas, number, custnum);
    // With no invoice row, or with payments that add up to zero, there is nothing to move and the
    // second question is skipped.
    if (asked.found && !asked.cumpaymnts.isZero()) {
        dialogs.ok("Warning", {"You are about to move posted payments made by the customer.",
                               "This includes payments made in Order Entry and in A/R."});
        if (dialogs.ask("Confirmation required.", {"Move customer's payment from permanent record",
                                                   "to payment field in this order."}) !=
            platform::Answer::Yes) {
            dialogs.ok("Note", {"Cancel not done!"});
            return;
        }
    }

    // ---- the writes, in one step over the data and inventory folders -----------------------
    std::vector<platform::MessageBox> notes;
    // This flag and the notes live outside the block, so that no message box waits for the user
    // while the step is open.
    bool changedElsewhere = false;
    {
        // Each table written below must have its store in this list; company is only read and so
        // is absent.
        std::vector<engine::Store*> stores;
        for (OpenTable* t : {&order, &lines, &customer, &ivcMas, &ivcRecap, &arTrns, &arRecap,
                             &cashTrns, &ledger, &invt, changeLog})
            if (t != nullptr)
                stores.push_back(&t->store());
        engine::StepTransaction step(stores);
        order.go(orderRecord); // read again: another workstation may have come first
        // If the user agreed to move 50 and another workstation has posted 30 more since, the sums
        // are -50 and -80 and nothing is written. A new customer on the order stops it too.
        const PostedPayments found = postedPayments(ivcMas, number, custnum);
        changedElsewhere = found != asked || trimmed(order, Hdr::custnumbr) != custnum;
        if (!changedElsewhere) {
            // Taken before the invoice master is cleared below, since that sets cumpaymnts to
            // zero; a sum of -50 gives 50 here.
            const Money moved = -found.cumpaymnts; // positive
            const bool usechrg2 = company.logical(d::CoCtrl::usechrg2);
            // Decided before any total of the order is cleared, because the stock and the payment
            // field depend on it further down.
            const bool unpostedAlready = totalsAtZero(order, usechrg2);

            // The invoice master.
            if (!found.found)
                notes.push_back(
                    plain("No Invoice Master record found for invoice to be cancelled."));
            {
                namespace I = d::IvcMas;
                // A missing master row leads only to a note; the other tables are still gone
                // through, as they are when one of them has no row.
                forCustomerRows(ivcMas, "invcacct", I::invoicenbr, I::custnumbr, number, custnum,
                                [](OpenTable& t) {
                                    zero(t, {I::cumtaxable, I::cumnontax, I::cumtax, I::cummiscdeb,
                                             I::cumship, I::commission, I::commispaid, I::margin,
                                             I::invoicetot, I::balance, I::cumpaymnts});
                                });
            }

            // The invoice recap.
            {
                namespace R = d::IvcRecap;
                if (!forCustomerRows(ivcRecap, "ivcnum", R::invoicenbr, R::custnumbr, number,
                                     custnum, [](OpenTable& t) {
                                         zero(t, {R::comission, R::netsaleamt, R::tax, R::shipping,
                                                  R::total, R::payment, R::balance, R::cumbalance,
                                                  R::margin, R::rentamt, R::saleamt, R::waiveramt,
                                                  R::dscntamt, R::subrentamt, R::rentdscnt,
                                                  R::catercomm});
                                     }))
                    notes.push_back(
                        plain("No Invoice Recap record found for invoice to be cancelled."));
            }

            // The receivable transactions; their invoice amounts leave the customer's balance.
            Money invoiced;
            {
                namespace T = d::ARTrns;
                if (!forCustomerRows(arTrns, "ivctc", T::invoicenbr, T::custnumbr, number, custnum,
                                     [&](OpenTable& t) {
                                         // The amount is read before the row is cleared. A row
                                         // "IN" of 100 and a row with another code of -40 make
                                         // invoiced 100, and both rows end at zero.
                                         if (engine::upper(trimmed(t, T::trancode)) == "IN")
                                             invoiced += Money::read(t, T::transamnt);
                                         zero(t, {T::transamnt});
                                     }))
                    notes.push_back(
                        plain("No A/R Transaction record found for invoice to be cancelled."));
            }

            // The receivable recap.
            {
                namespace P = d::ARRecap;
                if (!forCustomerRows(arRecap, "ivcacctc", P::invoicenbr, P::custnumbr, number,
                                     custnum, [](OpenTable& t) {
                                         zero(t, {P::payamt, P::discount, P::credit, P::debit,
                                                  P::tax, P::invoiceamt});
                                     }))
                    notes.push_back(
                        plain("No A/R Recap record found for invoice to be cancelled."));
            }

            // The ledger, gone over twice so that no entry of the invoice is left standing.
            {
                namespace L = d::Ledger;
                // The result tells whether the invoice has ledger rows at all; only then is the
                // second pass made.
                if (forCustomerRows(ledger, "ivclc", L::ivcnum, L::acctnum, number, custnum,
                                    [](OpenTable& t) { zero(t, {L::amount}); })) {
                    forCustomerRows(ledger, "ivclc", L::ivcnum, L::acctnum, number, custnum,
                                    [&](OpenTable& t) {
                                        // Rows the first pass cleared are left alone, so a note
                                        // arises only for an entry that still held an amount.
                                        if (Money::read(t, L::amount).isZero())
                                            return;
                                        zero(t, {L::amount});
                                        notes.push_back(plain("Ledger entry not cleared on first "
                                                              "pass has been cleared on second "
                                                              "pass."));
                                    });
                } else {
                    notes.push_back(plain("No Ledger record found for invoice to be cancelled."));
                }
            }

            // The cash drawer.
            {
                namespace C = d::CashTrns;
                // The result is not used: an invoice without cash rows is passed over with no
                // note.
                forCustomerRows(cashTrns, "ivcnum", C::invoicenbr, C::acctnum, number, custnum,
                                [](OpenTable& t) {
                                    zero(t, {C::payment, C::change});
                                });
            }

            // The customer's balance: the next posting charges the invoice and takes the moved
            // payments again.
            customer.setOrder("cbacctnum");
            // An invoice of 100 with 30 paid lowers the balance by 70, and one paid in full leaves
            // it alone. An advance of 50 with no invoice amount gives -50, so the balance rises by
            // 50. A repeat run finds both sums at zero. A customer that is not found is passed
            // over.
            if (const Money fall = invoiced - moved;
                !fall.isZero() && customer.seek(Value(custnum), engine::SeekMode::Exact))
                customer.add(d::AcctInfo::accntbalnc, -fall.stored());

            // The stock, back as posting took it. Only an invoice that was posted took stock:
            // an order with an advance alone never did.
            order.go(orderRecord);
            // An earlier run leaves these totals at zero, so a repeat run comes here and the stock
            // is not touched again. An order that is not at zero but had no invoice amount goes
            // past both branches without a note.
            if (unpostedAlready) {
                notes.push_back({"Order already Cancelled.",
                                 {"NOT restoring inventory."},
                                 platform::Buttons::Ok});
            } else if (!invoiced.isZero()) {
                namespace I = d::OrdItem;
                namespace V = d::Invt;
                const bool rentMode = engine::startsWith(g.gvStartMode, "RENT");
                // The month counter to lower is the one of the invoice date, not of today.
                const engine::Date invoicedt = order.date(Hdr::invoicedt);
                invt.setOrder("itemnum");
                lines.setOrder("ordln");
                for (bool more = lines.seek(Value(number)); more && !lines.eof(); lines.skip()) {
                    if (trimmed(lines, I::ordernumbr) != number)
                        break;
                    const std::string item = trimmed(lines, I::partnumbr);
                    // Lines with no item, with the item X or with an item that invt does not hold
                    // have no stock record to correct. The seek also places invt on the item for
                    // the steps below.
                    if (item.empty() || engine::upper(item) == "X" ||
                        !invt.seek(Value(item), engine::SeekMode::Exact))
                        continue;
                    const double orderqnty = lines.number(I::orderqnty);
                    const double shipqnty = lines.number(I::shipqnty);
                    // This is the category on the order line; the item's own category in invt is
                    // tested separately for restocking.
                    const bool rentedLine = rentCategory(lines.text(I::salescat));
                    if (!rentedLine && shipqnty > kLargeQuantity)
                        notes.push_back({"Warning: Large ship quantity encountered.",
                                         {"PLEASE MAKE A NOTE FOR THE PROGRAM SUPPORT STAFF",
                                          "Order: " + number,
                                          "LINE: " + std::to_string(lines.integer(I::linenumbr)),
                                          "Item: " + item, "Amount: " + Value(shipqnty).text()},
                                         platform::Buttons::Ok,
                                         1,
                                         platform::Icon::Information});
                    // Posting depleted only a sold line of an item that is neither kept
                    // undepleted nor a rental item (that one the user reduced by hand), and
                    // counted a rented line only in RENT mode.
                    const bool restock = !rentedLine && !invt.logical(V::nodeplete) &&
                                         !rentCategory(invt.text(V::salescat));
                    // False only for a rented line outside RENT mode, which leaves ptd_qty and
                    // ytd_qty as they are.
                    const bool counters = !rentedLine || rentMode;
                    // The new values are worked out from the record handed to the callback, so
                    // they build on the figures as they stand at the write. An item on two sold
                    // lines of 5 and 3 thus gets 8 back. For a sold line with 10 ordered and 8
                    // shipped in March, the March, ptd_qty and ytd_qty figures fall by 8 and
                    // on_hand rises by 10.
                    invt.replaceLocked([&](const OpenTable& t) {
                        engine::RecordValues values;
                        // Without an invoice date no month can be chosen, and the month figures
                        // stay.
                        if (!invoicedt.isEmpty()) {
                            const std::string month = V::month(invoicedt.month());
                            values.emplace_back(month, Value(t.number(month) - shipqnty));
                        }
                        if (counters) {
                            values.emplace_back(std::string(V::ptd_qty),
                                                Value(t.number(V::ptd_qty) - shipqnty));
                            values.emplace_back(std::string(V::ytd_qty),
                                                Value(t.number(V::ytd_qty) - shipqnty));
                        }
                        if (restock) {
                            // Both stock fields receive the same figure, worked out from on_hand
                            // alone.
                            const double onHand = t.number(V::on_hand) + orderqnty;
                            values.emplace_back(std::string(V::on_hand), Value(onHand));
                            values.emplace_back(std::string(V::onhand_l1), Value(onHand));
                        }
                        // The list is empty for a rented line outside RENT mode on an order with
                        // no invoice date.
                        return values;
                    });
                }
            }

            // The order: the moved payments wait in its payment field to be posted again. An
            // order unposted already keeps what stands there, the payments an earlier run
            // moved.
            order.go(orderRecord);
            // Kept for the change log, which is to show the total from before the unposting.
            const Money ordtot = Money::read(order, Hdr::ordtot);
            // On a repeat run moved is zero, because the master rows are already cleared; writing
            // it would wipe out the 50 that the first run put here.
            if (!unpostedAlready)
                order.replace(Hdr::payment, Value(moved.stored()));
            // ordtot is not in this list; it is cleared by itself after the log row. All fields
            // that totalsAtZero tests must be cleared in one place or the other, or a repeat run
            // would not be recognised.
            std::vector<std::string_view> totals = {
                Hdr::itemtotal,  Hdr::taxedamt,   Hdr::misc_chrg1, Hdr::margin,     Hdr::priorpmt,
                Hdr::change,     Hdr::orderdscnt, Hdr::waiverchrg, Hdr::balance,    Hdr::misc_chrg3,
                Hdr::misc_chrg4, Hdr::misc_chrg5, Hdr::ivctot,     Hdr::shipitmtot, Hdr::freight,
                Hdr::shipmisc1,  Hdr::shipmisc2,  Hdr::shipmisc3,  Hdr::shipmisc4,  Hdr::shipmisc5,
                Hdr::shipivctot};
            // With usechrg2 on, this charge keeps its value, which totalsAtZero allows for.
            if (!usechrg2)
                totals.push_back(Hdr::misc_chrg2);
            for (std::string_view field : totals)
                order.replace(field, Value(0.0));
            order.update();

            // The change log keeps the total before it was zeroed.
            if (changeLog != nullptr) {
                namespace C = d::ChngLog;
                engine::RecordValues row = {
                    {std::string(C::ordernumbr), order.value(Hdr::ordernumbr)},
                    {std::string(C::datetime), Value(g.clock().now())},
                    {std::string(C::status), order.value(Hdr::status)},
                    {std::string(C::outdate), order.value(Hdr::toshipdt)},
                    {std::string(C::indate), order.value(Hdr::instoredt)},
                    {std::string(C::firstname), order.value(Hdr::billfn)},
                    {std::string(C::lastname), order.value(Hdr::billln)},
                    {std::string(C::phone), order.value(Hdr::billphone)},
                    {std::string(C::nofeeamt), order.value(Hdr::nofeeamt)},
                    {std::string(C::feeonamt), order.value(Hdr::feeonamt)},
                    {std::string(C::ordtot), Value(ordtot.stored())},
                };
                // Change logs without payamt are accepted; company is filled under the same test,
                // so a log that has payamt must have company too.
                if (changeLog->fieldIndex(C::payamt)) {
                    // priorpmt was cleared above, so the sum is what now stands in the payment
                    // field: with 50 moved, 50 + 0.
                    row.emplace_back(
                        std::string(C::payamt),
                        Value((Money::read(order, Hdr::payment) + Money::read(order, Hdr::priorpmt))
                                  .stored()));
                    row.emplace_back(std::string(C::company), order.value(Hdr::billco));
                }
                changeLog->append(row);
                changeLog->unlock();
            }
            order.go(orderRecord);
            // The last total to go, inside the same step as the log row that records its old
            // value.
            order.replace(Hdr::ordtot, Value(0.0));
            order.update();
            // Reached only when each write above went through; a failure before this point leaves
            // the block without a commit.
            step.commit();
        }
    }

    // ---- what is announced, once it is kept -------------------------------------------------
    if (changedElsewhere) {
        // Nothing has been written in this case, and the user can start again with the new
        // figures.
        dialogs.ok("",
                   {"Invoice " + number + " was changed by another user.  Nothing was unposted."});
        return;
    }
    // Shown in the order in which the tables were worked through, and only after the commit, so
    // they speak of changes that have been kept.
    for (const platform::MessageBox& note : notes)
        dialogs.message(note);
}

void registerUnposting(shell::ProcedureRegistry& registry, shell::Globals& g) {
    // The procedure holds a reference to g, so the globals must outlive its entry in the registry.
    registry.add("ZeroOrd", [&g] { ZeroOrd(g); });
}

} // namespace zentu::posting
