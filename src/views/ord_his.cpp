/*
 * Fetches a saved order version from its history folder into the temp store, opens the copies for
 * the viewer and prints them on request. The dialog and the viewer's buttons talk through
 * gvVerOrdNum and gvVerNum alone, where a negative version is a request still to be served. The
 * version copies are opened exclusively, so display closes each one, replaces it and opens it
 * again, in that order. Print works on a second pair of copies with tags of their own, which
 * leaves the viewer's pair as it was.
 */
#include "views/ord_his.h"

#include "data/orders.h"
#include "data/printing.h"
#include "data/company.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "printing/print_copies.h"
#include "printing/print_dispatch.h"
#include "report/layout.h"
#include "shell/folders.h"
#include "shell/open_dbfs.h"
#include "shell/procedure_registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zentu::views {

namespace {

namespace Ord = data::Order;
namespace fs = std::filesystem;
using engine::OpenTable;
using engine::Store;

constexpr long long kLastVersion = 999; // the snapshot names run to V999

// The dialog gets the focus back while a viewer of its own is open: that is no hand-back.
struct Displaying {
    bool& flag;
    explicit Displaying(bool& f) : flag(f) { flag = true; }
    // Runs on every way out, also when an exception leaves display(); a flag left set would make
    // the dialog ignore each later request.
    ~Displaying() { flag = false; }
};

std::shared_ptr<Store> tempStore(const shell::Globals& g) {
    return shell::folderStore(g, g.tempdir, true);
}

// Replaces table `to` of `target` by a copy of `from` of `source`.
void copyOver(Store& source, std::string_view from, Store& target, std::string_view to) {
    // Source and target may be one store, as in printing, but then the names must differ, or the
    // erase would remove the table about to be copied. An area that has `to` open is closed by the
    // caller beforehand.
    if (target.hasTable(to)) {
        target.eraseTable(to);
    }
    source.copyTable(from, target, to);
}

// The version copy, open in tag ordnum.
OpenTable& openHistv(shell::Globals& g, const std::shared_ptr<Store>& temp) {
    auto& areas = g.workAreas();
    // Any area still holding the table goes first, since it is opened exclusively below and may
    // get a tag before that.
    areas.closeTable(*temp, kHistv);
    bool tagged = false;
    // A copy can arrive with or without the tag, and setOrder below names it, so it is added only
    // when no tag has that name in any letter case.
    for (const engine::TagDef& tag : temp->definition(kHistv).tags) {
        tagged = tagged || engine::sameInAnyCase(tag.name, "ordnum");
    }
    if (!tagged) {
        temp->addTag(kHistv, {"ordnum", "ordernumbr", ""});
    }
    OpenTable& histv =
        areas.use(temp, kHistv, engine::UseMode::Exclusive, engine::Buffering::None, "histv");
    histv.setOrder("ordnum");
    histv.goTop();
    return histv;
}

void openVuItems(shell::Globals& g, const std::shared_ptr<Store>& temp) {
    auto& areas = g.workAreas();
    areas.closeTable(*temp, data::VuItems::kTable);
    areas.use(temp, data::VuItems::kTable, engine::UseMode::Exclusive);
}

// The snapshot tables of a block folder; none when the folder holds no store.
std::shared_ptr<Store> snapshots(const fs::path& block) {
    // Only an unavailable store turns into null, which display() counts as both tables missing;
    // other errors pass on to the caller.
    try {
        return Store::open(block, false);
    } catch (const engine::StoreUnavailable&) {
        return nullptr;
    }
}

// The invoice layout of the start mode, as the print dispatch takes it when none is named.
std::string modeDefault(shell::Globals& g) {
    // A start mode beginning with STORE wins over the company's dscnttotal. Without a company
    // record the answer is INVOICEX.
    if (engine::startsWith(g.gvStartMode, "STORE")) {
        return "StorRcpt";
    }
    const OpenTable* company = g.workAreas().find("co_ctrl");
    const bool oneTotal =
        company && !company->eof() && company->logical(data::CoCtrl::dscnttotal);
    return oneTotal ? "INVOICEY" : "INVOICEX";
}

// The first of the names that is a layout the writer finds; a name with a separator or a drive
// is refused by the finder like an unknown one.
std::string versionLayout(shell::Globals& g, const printing::PrintingServices& printing,
                          const std::string& saved) {
    for (const std::string& name : {saved, std::string(engine::trim(g.gvWsIvcFrm))}) {
        if (name.empty() || !printing.writer) {
            continue;
        }
        try {
            // Called for its exception alone: LayoutMissing moves the loop on to the next name,
            // and a normal return means this name can be printed.
            report::findLayout(name, printing.writer->searchPath());
            return name;
        } catch (const report::LayoutMissing&) {
        }
    }
    return modeDefault(g);
}

} // namespace

std::string versionOrderNumber(std::string_view typed) {
    std::string digits;
    for (char c : engine::trim(typed)) {
        if (c < '0' || c > '9') {
            break;
        }
        digits += c;
    }
    // Seven zeros in front keep the cut from starting below zero. "12" becomes nine characters and
    // is cut from 2, giving "0000012"; "123456789" becomes sixteen and is cut from 9, giving
    // "3456789".
    const std::string padded = "0000000" + digits;
    return padded.substr(padded.size() - 7);
}

std::string versionText(long long version) {
    char text[8];
    // The remainder lies between 0 and 999, so the text and its terminator fit the buffer. It is
    // padded to two digits only: 1005 gives "05".
    std::snprintf(text, sizeof text, "%02lld", std::llabs(version) % 1000);
    return text;
}

std::string spunVersion(std::string_view shown, int step) {
    const long long spun = engine::numberValue(shown) + step;
    // Only 0 to 9 get a leading zero, so "08" up gives "09" and "09" up gives "10". A negative
    // result keeps its sign, which focused() reads as a request.
    const std::string text = spun >= 0 && spun < 10 ? "0" + std::to_string(spun)
                                                     : std::to_string(spun);
    return text.size() > 3 ? text.substr(text.size() - 3) : text;
}

// ---- OrdHis1 ----

OrdHis1Controller::OrdHis1Controller(shell::Globals& g, VersionServices services)
    : m_g(g), m_services(std::move(services)) {
    // These defaults stand when the temp store has no Histv or an empty one. Otherwise the record
    // openHistv leaves on top replaces both.
    g.gvVerNum = "00";
    g.gvVerOrdNum = "0000000";
    const auto temp = tempStore(g);
    if (temp->hasTable(kHistv)) {
        const OpenTable& histv = openHistv(g, temp);
        if (!histv.eof()) {
            g.gvVerOrdNum = versionOrderNumber(histv.text(Ord::ordernumbr));
            g.gvVerNum = versionText(static_cast<long long>(histv.number(Ord::ordversion)));
        }
    }
    if (temp->hasTable(data::VuItems::kTable)) {
        openVuItems(g, temp);
    }
}

OrdHis1Controller::~OrdHis1Controller() {
    auto& areas = m_g.workAreas();
    areas.close("histv");
    areas.close(data::VuItems::kTable);
}

void OrdHis1Controller::orderNumberLeft(std::string_view typed) {
    m_g.gvVerOrdNum = versionOrderNumber(typed);
}

void OrdHis1Controller::versionLeft(std::string_view typed) {
    // versionText drops the sign, so a typed "-5" becomes "05" and is not taken for a request from
    // the viewer.
    m_g.gvVerNum = versionText(engine::numberValue(typed));
}

void OrdHis1Controller::spin(int step) {
    m_g.gvVerNum = spunVersion(m_g.gvVerNum, step);
}

void OrdHis1Controller::displayVersion() {
    if (m_displaying) {
        return;
    }
    {
        // The inner block ends this guard before focused() is called. With the flag still set,
        // focused() would return at once and the version the viewer handed back would not be
        // shown.
        const Displaying once(m_displaying);
        display();
    }
    focused();
}

void OrdHis1Controller::focused() {
    if (m_displaying) {
        return;
    }
    // Held over the whole loop, so focus events arriving while a viewer is up stop at the check
    // above.
    const Displaying once(m_displaying);
    // Previous and Next of the viewer hand the version they want back negative.
    while (engine::numberValue(m_g.gvVerNum) < 0) {
        // The sign goes before display() runs: "-5" becomes "05". A display that fails therefore
        // ends the loop, while a viewer that leaves a new negative starts another round.
        m_g.gvVerNum = versionText(engine::numberValue(m_g.gvVerNum));
        display();
    }
}

bool OrdHis1Controller::display() {
    const auto cannot = [this](const char* why) {
        m_g.dialogs().ok(std::string(kCannot), {why});
        return false;
    };

    // The folders.
    std::error_code error;
    // The checks below take an error code, so a folder that cannot be reached is reported as not
    // found instead of throwing.
    const fs::path history = shell::historyFolder(m_g);
    if (!fs::is_directory(history, error)) {
        return cannot("History folder not found.");
    }
    const fs::path block = history / data::VerHist::blockFolder(m_g.gvVerOrdNum);
    if (!fs::is_directory(block, error)) {
        return cannot("History subfolder not found.");
    }

    // The two tables, each copied when it is there: a missing header keeps the last Histv, while
    // VuItems may already hold the lines asked for.
    const long long version = engine::numberValue(m_g.gvVerNum);
    // Outside 1 to 999 no snapshot name is built and the block's store is not opened, so version
    // 00 ends in the message about missing files.
    const bool named = version >= 1 && version <= kLastVersion;
    auto saved = named ? snapshots(block) : nullptr;
    const auto temp = tempStore(m_g);
    auto& areas = m_g.workAreas();
    bool missing = false;
    const std::string master =
        named ? data::VerHist::masterName(m_g.gvVerOrdNum, static_cast<int>(version)) : "";
    if (saved && saved->hasTable(master)) {
        // The open copy has to be let go before copyOver erases its table; openHistv then opens
        // the new one and restores the alias histv.
        areas.closeTable(*temp, kHistv);
        copyOver(*saved, master, *temp, kHistv);
        openHistv(m_g, temp);
    } else {
        missing = true;
    }
    const std::string detail =
        named ? data::VerHist::detailName(m_g.gvVerOrdNum, static_cast<int>(version)) : "";
    if (saved && saved->hasTable(detail)) {
        areas.closeTable(*temp, data::VuItems::kTable);
        copyOver(*saved, detail, *temp, data::VuItems::kTable);
        openVuItems(m_g, temp);
    } else {
        missing = true;
    }
    saved.reset(); // the shared folder's tables are held only for the copy
    // One missing table is enough to stop before the viewer, as header and lines could otherwise
    // belong to different versions.
    if (missing || !areas.find("histv") || !areas.find(data::VuItems::kTable)) {
        return cannot("History Master or Detail file not found.");
    }

    if (m_services.showViewer) {
        m_services.showViewer(m_g);
    }
    return true;
}

// ---- OrdHisVu's buttons ----

After versionPrevious(OrdVuFrmController& view) {
    shell::Globals& g = view.globals();
    // From version 5 this leaves "-4", and the dialog shows 04. From version 1 it leaves "0",
    // which is not negative, so the dialog just waits.
    g.gvVerNum = std::to_string(-(engine::numberValue(g.gvVerNum) - 1));
    view.hideView();
    return After::Close;
}

After versionNext(OrdVuFrmController& view) {
    shell::Globals& g = view.globals();
    const long long next = engine::numberValue(g.gvVerNum) + 1;
    // From version 5 this leaves "-6". At 999 there is no further snapshot name, so spunVersion
    // gives "000" and nothing more is displayed.
    g.gvVerNum = next <= kLastVersion ? std::to_string(-next) : spunVersion(g.gvVerNum, 1);
    view.hideView();
    return After::Close;
}

After versionPrint(OrdVuFrmController& view, printing::PrintingServices& printing) {
    shell::Globals& g = view.globals();
    if (!printing.writer || !printing.printers) {
        return After::Stay; // a program without its report writer prints nothing
    }
    auto& areas = g.workAreas();
    engine::SelectionGuard caller(areas);
    OpenTable* selected = areas.selected();
    const std::string selectedOrder = selected ? selected->order() : std::string();

    OpenTable& histv = view.header();
    histv.goTop();
    // A header without a record or without the ivcform field gives an empty name, which
    // versionLayout passes over.
    const std::string saved =
        histv.eof() || !histv.fieldIndex(data::VerHist::ivcform)
            ? std::string()
            : std::string(engine::trim(histv.text(data::VerHist::ivcform)));
    const std::string layout = versionLayout(g, printing, saved);

    // The printer first: a cancelled choice prints nothing, and the viewer stays.
    const std::vector<std::string> printers = printing.printers->installed();
    const std::optional<std::size_t> chosen =
        g.dialogs().choose("Select Printer to use for this request", printers);
    if (!chosen || *chosen >= printers.size()) {
        return After::Stay;
    }

    // The print copies, from the version copies, in one transaction of the temp store.
    const auto temp = tempStore(g);
    // An earlier print may have left these open, and both tables are replaced below.
    areas.close(printing::kTmpOrdPk);
    areas.close(printing::kTmpItmPk);
    {
        engine::StoreTransaction writes(*temp);
        copyOver(*temp, kHistv, *temp, printing::kTmpOrdPk);
        // Tags that came with the copy are dropped, so the print copies carry just the ones added
        // here.
        temp->dropAllTags(printing::kTmpOrdPk);
        temp->addTag(printing::kTmpOrdPk, {"ordernumbr", "ordernumbr", ""});
        copyOver(*temp, data::VuItems::kTable, *temp, printing::kTmpItmPk);
        temp->dropAllTags(printing::kTmpItmPk);
        // This tag sorts by order number, then line number, and is the one set for printing below;
        // orditm sorts by part number within the order.
        temp->addTag(printing::kTmpItmPk, {"ordlnnum", "ordernumbr + num(linenumbr, 4)", ""});
        temp->addTag(printing::kTmpItmPk, {"orditm", "ordernumbr + partnumbr", ""});
        writes.commit();
    }
    areas.use(temp, printing::kTmpOrdPk, engine::UseMode::Exclusive).setOrder("ordernumbr");
    areas.use(temp, printing::kTmpItmPk, engine::UseMode::Exclusive, engine::Buffering::Row)
        .setOrder("ordlnnum");

    // The preview prints to the printer chosen; the report printer comes back after it.
    printing.printers->select(printers[*chosen]);
    // A destructor does the reset, so the report printer comes back even when printLayout throws.
    struct ReportPrinterBack {
        shell::Globals& g;
        platform::Printers& printers;
        ~ReportPrinterBack() { printers.resetTo(g.gvWsRptPrtr); }
    } back{g, *printing.printers};
    printing::printLayout(g, printing, layout, true, false, false);

    if (selected && areas.find(selected->alias()) == selected && !selectedOrder.empty()) {
        selected->setOrder(selectedOrder);
    }
    view.hideView();
    return After::Close;
}

void addVersionActions(OrderViewServices& view, printing::PrintingServices* printing) {
    view.previousVersion = versionPrevious;
    view.nextVersion = versionNext;
    if (printing) {
        // The hook keeps the bare pointer, so the printing services must outlive the view's
        // services. With a null pointer the print hook is left as the caller had it.
        view.print = [printing](OrdVuFrmController& shown) {
            return versionPrint(shown, *printing);
        };
    }
}

void registerVersionProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                               std::function<void(shell::Globals&)> showDialog) {
    // The globals are held by reference and must outlive the registered procedure, while
    // showDialog is copied into it. An empty showDialog makes the procedure do nothing.
    procedures.add("ordhis_1", [&g, showDialog] {
        if (showDialog) {
            showDialog(g);
        }
    });
}

} // namespace zentu::views
