#include "data/company.h"

#include <cassert>
#include <cstdio>

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::FieldDef;
using engine::logicalField;
using engine::memoField;
using engine::numField;

namespace {

std::string numbered(std::string_view stem, int n, std::string_view tail = {}) {
    return std::string(stem) + std::to_string(n) + std::string(tail);
}

std::string s(std::string_view name) {
    return std::string(name);
}

} // namespace

namespace CoCtrl {

std::string whyhold(int n) {
    assert(n >= 1 && n <= 6);
    return numbered("whyhold", n);
}
std::string holdstart(int n) {
    assert(n >= 1 && n <= 6);
    return numbered("hold", n, "start");
}
std::string chrgname(int n) {
    assert(n >= 1 && n <= 9);
    return numbered("chrg", n, "name");
}
std::string misc_chrg(int n) {
    assert(n >= 1 && n <= 9);
    return numbered("misc_chrg", n);
}
std::string holiday(int n) {
    assert(n >= 1 && n <= 20);
    char name[16];
    std::snprintf(name, sizeof name, "holiday%02d", n);
    return name;
}
std::string ivccoln(int n) {
    assert(n >= 1 && n <= 6);
    return numbered("ivccoln", n);
}
std::string aginghdr(int n) {
    assert(n >= 1 && n <= 5);
    return numbered("aginghdr", n);
}
std::string agingdays(int n) {
    assert(n >= 1 && n <= 5);
    return numbered("agingdays", n);
}
std::string lc_chrg(int n) {
    assert(n >= 2 && n <= 9);
    return numbered("lc_chrg", n);
}

engine::TableDef definition(const CatalogContext&) {
    std::vector<FieldDef> f = {
        charField(s(co_name), 40),
        charField(s(addrline1), 40),
        charField(s(addrline2), 40),
        charField(s(city), 25),
        charField(s(state), 2),
        charField(s(zip), 10),
        charField(s(phone_1), 14),
        charField(s(phone_2), 14),
        charField(s(fax), 14),
        charField(s(emailaddr), 50),
        charField(s(oetype), 20),
        charField(s(storecd), 5),

        logicalField(s(desclock)),
        logicalField(s(dscnttotal)),
        logicalField(s(itmnumlkup)),
        logicalField(s(acctchngok)),
        logicalField(s(fillship)),
        logicalField(s(mkxsubrent)),
        logicalField(s(nocustlkup)),
        charField(s(acctcat), 10),
        logicalField(s(wsupdtdone)),
        charField(s(pnstarters), 10),
        logicalField(s(subrentfrm)),
        logicalField(s(noversave)),

        logicalField(s(backorders)),
        numField(s(wsidulen), 2),
        logicalField(s(taxdeliver)),
        logicalField(s(taxwaiver)),
        logicalField(s(set2change)),
        logicalField(s(utypepayok)),
        logicalField(s(clearpayby)),
        logicalField(s(checklc)),
        logicalField(s(multisite)),
        logicalField(s(taxcats)),
        logicalField(s(subsource)),
        logicalField(s(user4order)),
        logicalField(s(taxondscnt)),
        logicalField(s(taxrentals)),
        logicalField(s(lockonhand)),
        logicalField(s(costavreg)),
        logicalField(s(altpricing)),
        logicalField(s(usedlocs)),
        logicalField(s(dscntsubs)),
        logicalField(s(taxchrg2)),
        logicalField(s(dscntwaive)),
        logicalField(s(waiversubs)),
        logicalField(s(delprompt)),

        dateField(s(lastrolldt)),
        logicalField(s(addpforms)),
        charField(s(smtphost), 50),
        charField(s(smtpuser), 50),
        // Holds the encrypted form, which is longer than the password itself.
        charField(s(smtppswd), 160),
        logicalField(s(smtpssl)),
        numField(s(smtpport), 4),
        logicalField(s(forceemail)),
        logicalField(s(emailivcq)),
        logicalField(s(emailquotq)),
        charField(s(efaxhost), 30),
        charField(s(smtpauth), 12),
        logicalField(s(smtpsttls)),

        numField(s(newshipop1), 1),
        numField(s(newshipop2), 1),
        logicalField(s(prodprom)),
        logicalField(s(prodivcs)),
        logicalField(s(noisno)),
        logicalField(s(xcupdtqa)),
        logicalField(s(noitemdolu)),

        logicalField(s(itemuids)),
        logicalField(s(proswap)),
        logicalField(s(lnsearch)),
        logicalField(s(urlxemail)),
        logicalField(s(coflatrate)),
        logicalField(s(mkproper)),
        logicalField(s(naltoacct)),
        logicalField(s(ivcx2q)),
        logicalField(s(forceivcx2)),
        logicalField(s(taxnewacct)),
        logicalField(s(invtcats)),
        logicalField(s(saleivcx2q)),
        logicalField(s(saleivcx2)),
        logicalField(s(restrictcr)),
        logicalField(s(noarbatch)),
        logicalField(s(ok2lowerpp)),
    };
    for (int n = 1; n <= 6; ++n)
        f.push_back(charField(whyhold(n), 30));
    for (int n = 1; n <= 6; ++n)
        f.push_back(logicalField(holdstart(n)));
    for (int n = 1; n <= 9; ++n) {
        f.push_back(charField(chrgname(n), 20));
        f.push_back(numField(misc_chrg(n), 11, 3));
    }
    f.push_back(numField(s(waiveprcnt), 6, 2));
    f.push_back(logicalField(s(usechrg2)));
    f.push_back(logicalField(s(chrg2bycus)));
    for (int n = 1; n <= 20; ++n)
        f.push_back(dateField(holiday(n)));
    f.push_back(charField(s(remitaddr1), 40));
    f.push_back(charField(s(remitaddr2), 40));
    f.push_back(charField(s(remitcity), 25));
    f.push_back(charField(s(remitstate), 2));
    f.push_back(charField(s(remitzip), 10));
    for (int n = 1; n <= 6; ++n)
        f.push_back(charField(ivccoln(n), 60));
    f.push_back(numField(s(lockdays), 4));
    for (int n = 1; n <= 5; ++n) {
        f.push_back(charField(aginghdr(n), 12));
        f.push_back(numField(agingdays(n), 4));
    }
    for (auto code : {lc_sale, lc_rent, lc_tax, lc_advance, lc_freight, lc_waiver, lc_cash, lc_ar})
        f.push_back(charField(s(code), 5));
    for (int n = 2; n <= 9; ++n)
        f.push_back(charField(lc_chrg(n), 5));
    f.insert(f.end(), {
                          charField(s(batchnum), 3),
                          charField(s(nwbatchnum), 3),
                          logicalField(s(showmsg4op)),
                          memoField(s(msg4op)),
                          memoField(s(ivcmsg)),
                          memoField(s(saleivcmsg)),
                          charField(s(polemsgtop), 20),
                          charField(s(polemsgbot), 45),

                          logicalField(s(rpfiltered)),
                          logicalField(s(rpfilterq)),
                          charField(s(itemfilter), 100),
                          logicalField(s(prevufiltr)),
                          charField(s(filtername), 50),
                          logicalField(s(oqnodec)),
                          logicalField(s(advncfltrr)),
                          charField(s(pdftype), 4),
                          // Salted verifiers, not the passwords: 128 holds the longest one.
                          charField(s(pswd1), 128),
                          logicalField(s(ask4zip)),
                          charField(s(initemfltr), 100),
                          charField(s(infltrname), 50),
                          logicalField(s(picktools1)),
                          logicalField(s(repneeded)),
                          logicalField(s(reprqrd)),
                          logicalField(s(usezip2sto)),
                          logicalField(s(noziplkup)),
                          charField(s(pswd2), 128),

                          numField(s(layout), 2),
                          logicalField(s(layoutq)),
                          dateField(s(indexdate)),
                          logicalField(s(shareinvt)),
                          numField(s(salestax), 6, 3),
                      });
    return {std::string(kTable), std::move(f), {}};
}

void writeDefaults(engine::OpenTable& table) {
    table.appendBlank();
    table.replace(wsidulen, engine::Value(kDefaultWsIdULen));
    if (table.buffering() == engine::Buffering::Row)
        table.update();
}

} // namespace CoCtrl

namespace WS {

std::string knownas(int n) {
    assert(n >= 1 && n <= 6);
    return numbered("p", n, "knownas");
}
std::string sysname(int n) {
    assert(n >= 1 && n <= 6);
    return numbered("p", n, "sysname");
}
std::string formname(int n) {
    assert(n >= 1 && n <= 6);
    return numbered("p", n, "formname");
}
std::string logorn(int n) {
    assert(n >= 1 && n <= 3);
    return numbered("p", n, "logorn");
}

engine::TableDef definition(const CatalogContext&) {
    std::vector<FieldDef> f = {
        charField(s(wsid), 10),      charField(s(startmode), 10),  dateField(s(date)),
        numField(s(stbal), 12, 2),   charField(s(wsivcprtr), 75),  charField(s(wsivcfrm), 8),
        charField(s(wsdrawer), 75),  charField(s(wsstmtprtr), 75), charField(s(wsstmtfrm), 8),
        charField(s(wsrptprtr), 75), logicalField(s(showmsg4op)),  memoField(s(msg4op)),
    };
    for (int n = 1; n <= 3; ++n) {
        f.push_back(charField(knownas(n), 25));
        f.push_back(charField(sysname(n), 75));
        f.push_back(charField(formname(n), 8));
        f.push_back(numField(logorn(n), 2));
    }
    f.insert(f.end(), {
                          logicalField(s(scangun)),
                          logicalField(s(skipprevu)),
                          charField(s(pdffolder), 100),
                          charField(s(pdfprinter), 75),
                          charField(s(pdffrmnam), 8),
                          charField(s(poleptrnam), 45),
                          charField(s(poleptrpor), 16),
                          charField(s(polemsgtop), 20),
                          charField(s(polemsgbot), 45),
                          charField(s(emailname), 33),
                          charField(s(emailaddr), 50),
                          charField(s(pdffname), 15),
                          charField(s(proivcfrm), 8),
                          charField(s(arbivcfrm), 8),
                          charField(s(poladj1), 1),
                          numField(s(startform), 1),
                          logicalField(s(xprescopy)),
                      });
    return {std::string(kTable), std::move(f), {}};
}

std::vector<FieldDef> addedPrintSlots() {
    std::vector<FieldDef> f;
    for (int n = 4; n <= 6; ++n) {
        f.push_back(charField(knownas(n), 25));
        f.push_back(charField(sysname(n), 75));
        f.push_back(charField(formname(n), 8));
    }
    return f;
}

} // namespace WS

std::vector<TableEntry> companyTables() {
    return {
        {CoCtrl::kTable, Folder::Data, &CoCtrl::definition, 0, true},
        // Each workstation's record; the installation ships it as the template of the temp
        // folder, which start-up copies into the control folder on a first run.
        {WS::kTable, Folder::Control, &WS::definition, 0, true},
    };
}

} // namespace zentu::data
