/*
 * Collects the working header, its lines, the company controls, the customer's and delivery tax
 * data and earlier payments into plain structs, passes them to calculateCharges and writes the
 * result back into the header. Everything is read before anything is written, because some header
 * fields are both input and output: tax category, freight, change and balance from one run steer
 * the next. The helpers each deal with one table, and CalcChrg sets their order. It also restores
 * the caller's selection and index order on the way out.
 */
#include "orders/calc_chrg.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "orders/charge_math.h"
#include "ui/window_registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zentu::orders {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;
namespace Co = data::CoCtrl;

// Gives 0 for blank or non-numeric text, which priorPayments relies on to recognise an order or
// account without a usable number.
double textNumber(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

ChargeOrder readHeader(const engine::OpenTable& t) {
    ChargeOrder o;
    o.dscnttotal = t.logical(Hdr::dscnttotal);
    o.dscntsubs = t.logical(Hdr::dscntsubs);
    o.waiversubs = t.logical(Hdr::waiversubs);
    o.dscntwaive = t.logical(Hdr::dscntwaive);
    o.taxrentals = t.logical(Hdr::taxrentals);
    o.taxcats = t.logical(Hdr::taxcats);
    o.newwaivrnd = t.logical(Hdr::newwaivrnd);
    o.nochrg2 = t.logical(Hdr::nochrg2);
    o.taxondscnt = t.logical(Hdr::taxondscnt);
    o.taxdeliver = t.logical(Hdr::taxdeliver);
    o.taxwaiver = t.logical(Hdr::taxwaiver);
    o.taxchrg2 = t.logical(Hdr::taxchrg2);
    o.comonlystk = t.logical(Hdr::comonlystk);
    o.waiveprcnt = t.number(Hdr::waiveprcnt);
    o.usetdscnt = t.number(Hdr::usetdscnt);
    o.usetcomamt = t.number(Hdr::usetcomamt);
    o.caterprcnt = t.number(Hdr::caterprcnt);
    o.taxcat = t.text(Hdr::taxcat);
    o.taxrate = t.number(Hdr::taxrate);
    o.shipvia = t.text(Hdr::shipvia);
    o.freight = t.number(Hdr::freight);
    o.shipfrght = t.number(Hdr::shipfrght);
    o.misc_chrg2 = t.number(Hdr::misc_chrg2);
    o.payment = t.number(Hdr::payment);
    o.typepaycd = t.text(Hdr::typepaycd);
    o.typepay = t.text(Hdr::typepay);
    // Change and balance are the results of the previous run. The overpayment step reads them to
    // tell whether the user has already chosen between change and credit.
    o.change = t.number(Hdr::change);
    o.balance = t.number(Hdr::balance);
    return o;
}

// One working line's fields that the charges use.
ChargeLine readLine(const engine::OpenTable& t, bool hasSkipWaiver) {
    ChargeLine line;
    line.price1 = t.number(Line::price1);
    line.priceext = t.number(Line::priceext);
    line.shipqnty = t.number(Line::shipqnty);
    line.timeqty = t.number(Line::timeqty);
    line.discount = t.number(Line::discount);
    line.subcount = t.number(Line::subcount);
    line.setuphrs = t.number(Line::setuphrs);
    line.weight = t.number(Line::weight);
    line.itemcost = t.number(Line::itemcost);
    line.source = t.text(Line::source);
    line.salescat = t.text(Line::salescat);
    line.taxstatus = t.text(Line::taxstatus);
    line.partnumbr = t.text(Line::partnumbr);
    // The column is optional. Testing the flag first keeps a table without it from being asked for
    // the field, and its lines then count as not skipping the waiver.
    line.skipwaiver = hasSkipWaiver && t.logical(Line::skipwaiver);
    return line;
}

// Every working line in record order; the current line is put back afterwards.
std::vector<ChargeLine> readLines(engine::OpenTable& t) {
    const bool hasSkipWaiver = t.fieldIndex(Line::skipwaiver).has_value();
    const auto saved = t.recno();
    // Reading moves no record in or out: the count is taken once. Each line is read for the
    // fields the charges use only.
    engine::NarrowReads narrow{&t};
    const std::int64_t count = t.recordCount();
    std::vector<ChargeLine> lines;
    lines.reserve(static_cast<std::size_t>(count));
    engine::visitEveryRecord(t, [&](const engine::OpenTable& line) {
        lines.push_back(readLine(line, hasSkipWaiver));
    });
    // A saved number outside 1 to count means the table stood on no record. Going to the bottom
    // and one further puts it past the end again: with 500 lines, a saved 501 comes back this way.
    if (saved >= 1 && saved <= count) {
        t.go(saved);
    } else {
        t.goBottom();
        t.skip(1);
    }
    return lines;
}

ChargeCompany readCompany(const engine::OpenTable& t) {
    ChargeCompany c;
    c.chrg1name = t.text(Co::chrg1name);
    c.chrg2name = t.text(Co::chrg2name);
    // The charges keep their numbers 1 to 6 as indexes, and calculateCharges uses the same
    // numbering, so entry 5 here is the one it reads as the base delivery charge.
    for (int n = 1; n <= 6; ++n) {
        c.misc_chrg[n] = t.number(Co::misc_chrg(n));
    }
    c.usechrg2 = t.logical(Co::usechrg2);
    c.chrg2bycus = t.logical(Co::chrg2bycus);
    c.set2change = t.logical(Co::set2change);
    return c;
}

// Payments already made on the order's invoice, from the invoice master.
double priorPayments(engine::OpenTable* ivcMas, const std::string& ordernumbr,
                     const std::string& acctnum) {
    // A closed invoice master, a new order without a number or a missing account all mean that
    // nothing was paid earlier.
    if (!ivcMas || textNumber(ordernumbr) <= 0 || textNumber(acctnum) <= 0) {
        return 0;
    }
    // The tag has to be set before the seek, which looks up order number and account joined into
    // one key. Neither part is trimmed, so their padding is part of the key.
    ivcMas->setOrder("invcacct");
    if (!ivcMas->seek(engine::Value(ordernumbr + acctnum))) {
        return 0;
    }
    // The sign is turned: a stored total of -50 becomes 50 of prior payments, which the
    // calculation then subtracts from the order total.
    return -ivcMas->number(data::IvcMas::cumpaymnts);
}

void writeResult(engine::OpenTable& t, const ChargeResult& r, bool clientEdition) {
    t.replace({{Hdr::taxcat, r.taxcat},         {Hdr::taxrate, r.taxrate},
               {Hdr::rentamt, r.rentamt},       {Hdr::saleamt, r.saleamt},
               {Hdr::subrentamt, r.subrentamt}, {Hdr::commamt, r.commamt},
               {Hdr::shipmisc1, r.shipmisc1},   {Hdr::itemtotal, r.itemtotal},
               {Hdr::orderdscnt, r.orderdscnt}, {Hdr::subtotal, r.subtotal},
               {Hdr::weight, r.weight},         {Hdr::margin, r.margin},
               {Hdr::waiverchrg, r.waiverchrg}, {Hdr::dwdscnt, r.dwdscnt},
               {Hdr::itemdscnts, r.itemdscnts}, {Hdr::freight, r.freight},
               {Hdr::shipdscnt, r.shipdscnt},   {Hdr::chrg2dscnt, r.chrg2dscnt},
               {Hdr::misc_chrg1, r.misc_chrg1}, {Hdr::chrg1name, r.chrg1name},
               {Hdr::ordtot, r.ordtot},         {Hdr::priorpmt, r.priorpmt},
               {Hdr::change, r.change},         {Hdr::balance, r.balance}});
    // These two amounts are written under the same global switch that makes the line pass collect
    // them.
    if (clientEdition) {
        t.replace({{Hdr::nofeeamt, r.nofeeamt}, {Hdr::feeonamt, r.feeonamt}});
    }
    // Charge 2 is written when it came from a percentage. Otherwise the amount typed in the header
    // is left as it stands, with its name.
    if (r.writesCharge2) {
        t.replace({{Hdr::misc_chrg2, r.misc_chrg2}, {Hdr::chrg2name, r.chrg2name}});
    }
    // Some header tables lack the two discount columns, so each is looked up before it is written.
    if (t.fieldIndex(Hdr::rentdscnt)) {
        t.replace(Hdr::rentdscnt, r.rentdscnt);
    }
    if (t.fieldIndex(Hdr::saledscnt)) {
        t.replace(Hdr::saledscnt, r.saledscnt);
    }
    // Outside retail mode the header keeps whatever taxed amount and tax discount it had.
    if (r.retail) {
        t.replace({{Hdr::taxedamt, r.taxedamt}, {Hdr::taxdscnt, r.taxdscnt}});
    }
    t.update();
}

} // namespace

void CalcChrg(shell::Globals& g, ui::WindowRegistry* windows) {
    auto& areas = g.workAreas();
    engine::SelectionGuard keepSelection(areas);
    const int callerArea = areas.selectedArea();
    // The order name is copied now because priorPayments changes the tag of ivcmas, which may be
    // the very area the caller had selected.
    const std::string callerOrder = areas.selected() ? areas.selected()->order() : std::string();

    auto& tmpOrder = areas.required("tmporder", "CalcChrg");
    auto& tmpItems = areas.required("tmpitems", "CalcChrg");
    auto& coCtrl = areas.required("co_ctrl", "CalcChrg");
    // These three may be closed, in which case the pointers are null. The steps below then go
    // without customer tax data, a delivery address or earlier payments.
    auto* acctInfo = areas.find("acctinfo");
    auto* tmpShip = areas.find("tmpship");
    auto* ivcMas = areas.find("ivcmas");

    const std::filesystem::path reportFile = g.paths().file(g.tempdir, "report.txt");
    if (g.showcalc) {
        // The report is opened for appending further down, so an old file has to go first or its
        // text would stand above the new working.
        std::filesystem::remove(reportFile);
    }

    // Gather what the calculation reads.
    ChargeOrder order = readHeader(tmpOrder);
    std::vector<ChargeLine> lines = readLines(tmpItems);
    ChargeCompany company = readCompany(coCtrl);
    ChargeContext context;
    context.flatRate = g.gvCoFlatRate;
    context.clientEdition = g.gvNaltoAcct;
    context.showPaymentMsg = g.gvShowPaymentMsg;
    context.startMode = g.gvStartMode;
    std::string acctnum;
    // At end of file there is no customer: acctnum stays empty, and priorPayments then returns 0.
    if (acctInfo && !acctInfo->eof()) {
        context.customer = {acctInfo->text(data::AcctInfo::taxcat),
                            acctInfo->number(data::AcctInfo::taxrate)};
        context.customerTypepaycd = acctInfo->text(data::AcctInfo::typepaycd);
        acctnum = acctInfo->text(data::AcctInfo::acctnum);
    }
    // The delivery source is left unset when no ship-to record is current, so calculateCharges can
    // tell a missing address from one with a blank category.
    if (tmpShip && !tmpShip->eof()) {
        context.delivery =
            TaxSource{tmpShip->text(data::ShipTo::taxcat), tmpShip->number(data::ShipTo::taxrate)};
    }
    context.priorPayments = priorPayments(ivcMas, tmpOrder.text(Hdr::ordernumbr), acctnum);

    // Calculate and write.
    ChargeResult result = calculateCharges(order, lines, company, context, g.dialogs());
    writeResult(tmpOrder, result, g.gvNaltoAcct);
    if (windows) {
        // Comes after writeResult, so the window is redrawn from the new header values.
        windows->refresh("KytItmFm");
    }

    // The working, when it was asked for.
    if (g.showcalc) {
        // The report ends its lines with bare carriage returns, and binary mode writes them
        // unchanged.
        std::ofstream out(reportFile, std::ios::binary | std::ios::app);
        out << result.report;
        out.close();
        g.dialogs().showText("report.txt", result.report);
    }

    // This matters when the caller stood in ivcmas, whose tag was changed above. tmpitems is
    // passed over; readLines has already put it back on its line.
    if (auto* selected = areas.at(callerArea); selected && selected != &tmpItems) {
        selected->setOrder(callerOrder);
    }
}

} // namespace zentu::orders
