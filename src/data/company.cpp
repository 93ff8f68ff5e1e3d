/*
 * Describes the company controls record and the workstation record, and builds the invoice heading
 * from the company's own fields. Small functions turn a number into the name of a numbered field;
 * the two definitions create their columns through them, so creation and later access agree on the
 * spelling. headingLines() only reads the record, while writeHeadingLines() compares its result
 * with the stored lines and replaces those that differ. companyTables() hands both definitions to
 * the catalogue as function pointers.
 */
#include "data/company.h"

#include "data/definition_helpers.h"
#include "engine/text.h"

#include <cassert>
#include <cstdio>

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::FieldDef;
using engine::logicalField;
using engine::memoField;
using engine::numField;

namespace CoCtrl {

// The range is the caller's duty: assert() does nothing in a build with NDEBUG, and a number
// outside 1 to 6 would then name a field that definition() never makes. The other numbered names
// work the same way, each with its own range.
std::string whyhold(int n) {
    assert(n >= 1 && n <= 6);
    return numbered("whyhold", n);
}
std::string holdstart(int n) {
    assert(n >= 1 && n <= 6);
    return numbered("hold", n, "start");
}
// For 1 and 2 this gives the fields that the header also names as the constants chrg1name and
// chrg2name.
std::string chrgname(int n) {
    assert(n >= 1 && n <= 9);
    return numbered("chrg", n, "name");
}
std::string misc_chrg(int n) {
    assert(n >= 1 && n <= 9);
    return numbered("misc_chrg", n);
}
// Unlike the other numbered fields, the number is padded to two digits: 3 gives "holiday03" and 20
// gives "holiday20". The longest valid name takes nine characters and the closing zero, so it fits
// the buffer.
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

// The order of the steps below is the order of the printed lines. Each step adds one line at most,
// which gives no more than six, one for each ivccoln field.
std::vector<std::string> headingLines(const engine::OpenTable& co, const HeadingRep& rep) {
    // Trims the value, so that padding in a character field opens no gaps where values are joined
    // on one line.
    const auto trimmed = [&co](std::string_view field) {
        return std::string(engine::trim(co.text(field)));
    };
    std::vector<std::string> lines;
    // A blank line is dropped rather than kept as a gap: when addrline2 is blank, the city line
    // moves up from fourth to third place.
    const auto add = [&lines](std::string line) {
        if (!engine::isBlank(line)) {
            lines.push_back(std::move(line));
        }
    };
    add(trimmed(co_name));
    add(trimmed(addrline1));
    add(trimmed(addrline2));
    // One of the three values is enough to give the line. The state goes in as the record returns
    // it, between the trimmed city and zip.
    if (!engine::isBlank(co.text(city) + co.text(state) + co.text(zip))) {
        add(trimmed(city) + " " + co.text(state) + " " + trimmed(zip));
    }
    // A rep's fax text carries its own label and replaces the company's. The company's number gets
    // the label here, and only when there is a number, so that no bare "Fax" is printed.
    std::string faxText = rep.fax;
    if (faxText.empty() && !engine::isBlank(co.text(fax))) {
        faxText = "Fax " + trimmed(fax);
    }
    // The phone has no such test: with no rep phone and a blank phone_1 the label still stands.
    // The line is therefore pushed directly, not through add(). Without a fax it ends in a blank,
    // which writeHeadingLines() ignores when it compares.
    const std::string phone = rep.phone.empty() ? "Phone " + trimmed(phone_1) : rep.phone;
    lines.push_back(phone + " " + faxText);
    // The rep's web line wins over the company's address and gets no label, as it is already
    // worded for printing.
    if (!rep.web.empty()) {
        lines.push_back(rep.web);
    } else if (!engine::isBlank(co.text(emailaddr))) {
        lines.push_back((co.logical(urlxemail) ? "Web Site: " : "E-mail Address: ") +
                        trimmed(emailaddr));
    }
    return lines;
}

bool writeHeadingLines(engine::OpenTable& co, const HeadingRep& rep) {
    const std::vector<std::string> lines = headingLines(co, rep);
    bool changed = false;
    // Runs over all six fields, not just the lines built, so that a shorter heading clears what a
    // longer one left behind: with four lines, ivccoln5 and ivccoln6 are set to blank.
    for (int n = 1; n <= 6; ++n) {
        const std::string line = n <= static_cast<int>(lines.size()) ? lines[n - 1] : std::string();
        const std::string field = ivccoln(n);
        // Blanks at the right end do not count as a change, since a stored line may carry padding
        // that the built one lacks. Only fields that differ are replaced, so the result tells the
        // caller whether there is anything to store.
        if (engine::trimRight(co.text(field)) != engine::trimRight(line)) {
            co.replace(field, engine::Value(line));
            changed = true;
        }
    }
    return changed;
}
std::string aginghdr(int n) {
    assert(n >= 1 && n <= 5);
    return numbered("aginghdr", n);
}
std::string agingdays(int n) {
    assert(n >= 1 && n <= 5);
    return numbered("agingdays", n);
}
// Starts at 2 because the table has no lc_chrg1 field; sales tax has a code of its own, lc_tax.
std::string lc_chrg(int n) {
    assert(n >= 2 && n <= 9);
    return numbered("lc_chrg", n);
}

// The context is not used: its switches are themselves read from this table, so the layout cannot
// depend on them.
engine::TableDef definition(const CatalogContext&) {
    std::vector<FieldDef> f = {
        charField(str(co_name), 40),
        charField(str(addrline1), 40),
        charField(str(addrline2), 40),
        charField(str(city), 25),
        charField(str(state), 2),
        charField(str(zip), 10),
        charField(str(phone_1), 14),
        charField(str(phone_2), 14),
        charField(str(fax), 14),
        charField(str(emailaddr), 50),
        charField(str(oetype), 20),
        charField(str(storecd), 5),

        logicalField(str(desclock)),
        logicalField(str(dscnttotal)),
        logicalField(str(itmnumlkup)),
        logicalField(str(acctchngok)),
        logicalField(str(fillship)),
        logicalField(str(mkxsubrent)),
        logicalField(str(nocustlkup)),
        charField(str(acctcat), 10),
        logicalField(str(wsupdtdone)),
        charField(str(pnstarters), 10),
        logicalField(str(subrentfrm)),
        logicalField(str(noversave)),

        logicalField(str(backorders)),
        numField(str(wsidulen), 2),
        logicalField(str(taxdeliver)),
        logicalField(str(taxwaiver)),
        logicalField(str(set2change)),
        logicalField(str(utypepayok)),
        logicalField(str(clearpayby)),
        logicalField(str(checklc)),
        logicalField(str(multisite)),
        logicalField(str(taxcats)),
        logicalField(str(subsource)),
        logicalField(str(user4order)),
        logicalField(str(taxondscnt)),
        logicalField(str(taxrentals)),
        logicalField(str(lockonhand)),
        logicalField(str(costavreg)),
        logicalField(str(altpricing)),
        logicalField(str(usedlocs)),
        logicalField(str(dscntsubs)),
        logicalField(str(taxchrg2)),
        logicalField(str(dscntwaive)),
        logicalField(str(waiversubs)),
        logicalField(str(delprompt)),

        dateField(str(lastrolldt)),
        logicalField(str(addpforms)),
        charField(str(smtphost), 50),
        charField(str(smtpuser), 50),
        // Holds the encrypted form, which is longer than the password itself.
        charField(str(smtppswd), 160),
        logicalField(str(smtpssl)),
        numField(str(smtpport), 4),
        logicalField(str(forceemail)),
        logicalField(str(emailivcq)),
        logicalField(str(emailquotq)),
        charField(str(efaxhost), 30),
        charField(str(smtpauth), 12),
        logicalField(str(smtpsttls)),

        numField(str(newshipop1), 1),
        numField(str(newshipop2), 1),
        logicalField(str(prodprom)),
        logicalField(str(prodivcs)),
        logicalField(str(noisno)),
        logicalField(str(xcupdtqa)),
        logicalField(str(noitemdolu)),

        logicalField(str(itemuids)),
        logicalField(str(proswap)),
        logicalField(str(lnsearch)),
        logicalField(str(urlxemail)),
        logicalField(str(coflatrate)),
        logicalField(str(mkproper)),
        logicalField(str(naltoacct)),
        logicalField(str(ivcx2q)),
        logicalField(str(forceivcx2)),
        logicalField(str(taxnewacct)),
        logicalField(str(invtcats)),
        logicalField(str(saleivcx2q)),
        logicalField(str(saleivcx2)),
        logicalField(str(restrictcr)),
        logicalField(str(noarbatch)),
        logicalField(str(ok2lowerpp)),
    };
    // The six reasons come first and the six start switches after them, in two runs, while the
    // charges below alternate name and amount.
    for (int n = 1; n <= 6; ++n)
        f.push_back(charField(whyhold(n), 30));
    for (int n = 1; n <= 6; ++n)
        f.push_back(logicalField(holdstart(n)));
    // Makes chrg1name, misc_chrg1 and the other charge fields that the header also names as
    // constants. Listing those constants above as well would define the fields twice.
    for (int n = 1; n <= 9; ++n) {
        f.push_back(charField(chrgname(n), 20));
        f.push_back(numField(misc_chrg(n), 11, 3));
    }
    f.push_back(numField(str(waiveprcnt), 6, 2));
    f.push_back(logicalField(str(usechrg2)));
    f.push_back(logicalField(str(chrg2bycus)));
    for (int n = 1; n <= 20; ++n)
        f.push_back(dateField(holiday(n)));
    f.push_back(charField(str(remitaddr1), 40));
    f.push_back(charField(str(remitaddr2), 40));
    f.push_back(charField(str(remitcity), 25));
    f.push_back(charField(str(remitstate), 2));
    f.push_back(charField(str(remitzip), 10));
    // These are the lines that writeHeadingLines() fills.
    for (int n = 1; n <= 6; ++n)
        f.push_back(charField(ivccoln(n), 60));
    f.push_back(numField(str(lockdays), 4));
    for (int n = 1; n <= 5; ++n) {
        f.push_back(charField(aginghdr(n), 12));
        f.push_back(numField(agingdays(n), 4));
    }
    // lc_chrg2 is not in this list although the header has a constant for it, because the loop
    // below makes it along with the codes of charges 3 to 9.
    for (auto code : {lc_sale, lc_rent, lc_tax, lc_advance, lc_freight, lc_waiver, lc_cash, lc_ar})
        f.push_back(charField(str(code), 5));
    for (int n = 2; n <= 9; ++n)
        f.push_back(charField(lc_chrg(n), 5));
    f.insert(f.end(), {
                          charField(str(batchnum), 3),
                          charField(str(nwbatchnum), 3),
                          logicalField(str(showmsg4op)),
                          memoField(str(msg4op)),
                          memoField(str(ivcmsg)),
                          memoField(str(saleivcmsg)),
                          charField(str(polemsgtop), 20),
                          charField(str(polemsgbot), 45),

                          logicalField(str(rpfiltered)),
                          logicalField(str(rpfilterq)),
                          charField(str(itemfilter), 100),
                          logicalField(str(prevufiltr)),
                          charField(str(filtername), 50),
                          logicalField(str(oqnodec)),
                          logicalField(str(advncfltrr)),
                          charField(str(pdftype), 4),
                          // Salted verifiers, not the passwords: 128 holds the longest one.
                          charField(str(pswd1), 128),
                          logicalField(str(ask4zip)),
                          charField(str(initemfltr), 100),
                          charField(str(infltrname), 50),
                          logicalField(str(picktools1)),
                          logicalField(str(repneeded)),
                          logicalField(str(reprqrd)),
                          logicalField(str(usezip2sto)),
                          logicalField(str(noziplkup)),
                          charField(str(pswd2), 128),

                          numField(str(layout), 2),
                          logicalField(str(layoutq)),
                          dateField(str(indexdate)),
                          logicalField(str(shareinvt)),
                          numField(str(salestax), 6, 3),
                      });
    // The empty last part means no tags: the table holds a single record, so there is nothing to
    // look up by key.
    return {std::string(kTable), std::move(f), {}};
}

void writeDefaults(engine::OpenTable& table) {
    table.appendBlank();
    // This width must not stay blank, since it says how many leading characters of a workstation
    // id count in cash keys. The default of 10 covers the full width of the wsid field in the
    // workstation record.
    table.replace(wsidulen, engine::Value(kDefaultWsIdULen));
    // Under row buffering the new record waits in the buffer until it is updated, so it is stored
    // here and the caller need not do it.
    if (table.buffering() == engine::Buffering::Row)
        table.update();
}

} // namespace CoCtrl

namespace WS {

// Slots 4 to 6 are valid numbers, but their fields exist only in a record that start-up has
// widened with addedPrintSlots(). A name returned for them does not prove that the column is
// there.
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
// Stops at 3 because addedPrintSlots() makes no logo column for the later slots.
std::string logorn(int n) {
    assert(n >= 1 && n <= 3);
    return numbered("p", n, "logorn");
}

engine::TableDef definition(const CatalogContext&) {
    std::vector<FieldDef> f = {
        charField(str(wsid), 10),      charField(str(startmode), 10),  dateField(str(date)),
        numField(str(stbal), 12, 2),   charField(str(wsivcprtr), 75),  charField(str(wsivcfrm), 8),
        charField(str(wsdrawer), 75),  charField(str(wsstmtprtr), 75), charField(str(wsstmtfrm), 8),
        charField(str(wsrptprtr), 75), logicalField(str(showmsg4op)),  memoField(str(msg4op)),
    };
    // The columns are grouped by slot: the four of slot 1, then those of slots 2 and 3, twelve in
    // all.
    for (int n = 1; n <= 3; ++n) {
        f.push_back(charField(knownas(n), 25));
        f.push_back(charField(sysname(n), 75));
        f.push_back(charField(formname(n), 8));
        f.push_back(numField(logorn(n), 2));
    }
    f.insert(f.end(), {
                          logicalField(str(scangun)),
                          logicalField(str(skipprevu)),
                          charField(str(pdffolder), 100),
                          charField(str(pdfprinter), 75),
                          charField(str(pdffrmnam), 8),
                          charField(str(poleptrnam), 45),
                          charField(str(poleptrpor), 16),
                          charField(str(polemsgtop), 20),
                          charField(str(polemsgbot), 45),
                          charField(str(emailname), 33),
                          charField(str(emailaddr), 50),
                          charField(str(pdffname), 15),
                          charField(str(proivcfrm), 8),
                          charField(str(arbivcfrm), 8),
                          charField(str(poladj1), 1),
                          numField(str(startform), 1),
                          logicalField(str(xprescopy)),
                      });
    return {std::string(kTable), std::move(f), {}};
}

// Gives nine columns, three for each added slot. The widths repeat those in definition() and must
// be kept equal to them, so that a value that fits one slot fits every other.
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
    // Both have rebuild number 0, so the index rebuild skips them; neither table has a tag to
    // rebuild.
    return {
        {CoCtrl::kTable, Folder::Data, &CoCtrl::definition, 0, true},
        // Each workstation's record; the installation ships it as the template of the temp
        // folder, which start-up copies into the control folder on a first run.
        {WS::kTable, Folder::Control, &WS::definition, 0, true},
    };
}

} // namespace zentu::data
