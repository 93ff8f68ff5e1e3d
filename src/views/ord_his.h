// The order version viewer: the dialog OrdHis1 "Specify Order Version to View " names an order
// and a version, copies that version's snapshot (views of printing/version_history.h) into the
// temp folder as Histv (the header, tag ordnum) and VuItems (its lines), and shows them in
// OrdHisVu, the Order View Form's twin over the copies, with Previous, Next and Print.
//
// Nothing here writes the company's tables: the snapshot tables are only read, and what the
// viewer edits changes only the copy Histv (and so what Print prints). The copies keep card
// values as the snapshot holds them, sealed; the viewer masks them as the Order View Form does.
//
// HAND-BACK. The viewer asks for another version by leaving its negative in gvVerNum and
// closing; the dialog, back in front, displays that version at once. A positive value (Print,
// the close box, Previous at 01) leaves the dialog waiting.
#pragma once

#include "shell/globals.h"
#include "views/ord_vu_frm.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::printing {
struct PrintingServices;
}
namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::views {

inline constexpr std::string_view kOrdHis1 = "OrdHis1";
inline constexpr std::string_view kOrdHisVu = "OrdHisVu";
inline constexpr std::string_view kHistv = "Histv";

// The order number as the dialog keeps it: the number the text begins with, zero-padded to
// seven digits, of a longer one its last seven ("12" gives "0000012", "ab" "0000000").
std::string versionOrderNumber(std::string_view typed);
// A version as the dialog shows it: the absolute value's last three digits, at least two
// (7 gives "07", -3 "03", 123 "123", 1234 "234"), as the snapshot names run (V01..V999).
std::string versionText(long long version);
// One step of the spinner from the shown text: one up or down, cut to its last three
// characters (99 up gives "100", 999 up "000", 00 down "-1").
std::string spunVersion(std::string_view shown, int step);

struct VersionServices {
    // OrdHisVu, modally, over histv and vuitems; returns when it closes.
    std::function<void(shell::Globals&)> showViewer;
};

class OrdHis1Controller {
public:
    static constexpr std::string_view kTitle = "Specify Order Version to View ";
    static constexpr std::string_view kCannot = "Cannot display historical order version.";

    // Opening: gvVerNum "00" and gvVerOrdNum "0000000", then the order and version of the temp
    // folder's Histv when it holds one (opened exclusively, tag ordnum); VuItems, when the temp
    // folder holds it, opened again exclusively.
    OrdHis1Controller(shell::Globals& g, VersionServices services);
    // Closing: histv and vuitems are closed; their files stay.
    ~OrdHis1Controller();
    OrdHis1Controller(const OrdHis1Controller&) = delete;
    OrdHis1Controller& operator=(const OrdHis1Controller&) = delete;

    const std::string& orderNumber() const { return m_g.gvVerOrdNum; }
    const std::string& version() const { return m_g.gvVerNum; }
    void orderNumberLeft(std::string_view typed);
    void versionLeft(std::string_view typed);
    void spin(int step);

    // "Display version": the snapshot copied (or one of the three messages under kCannot, the
    // numbers kept), the viewer shown, and every version the viewer asks for after it.
    void displayVersion();
    // The dialog or its button got the focus: a negative gvVerNum is displayed at once.
    void focused();

private:
    bool display();

    shell::Globals& m_g;
    VersionServices m_services;
    bool m_displaying = false;
};

// The viewer's buttons. Previous and Next ask the dialog for the version below or above the one
// shown and close; Print copies Histv and VuItems into the print copies TmpOrdPk and TmpItmPk,
// asks for the printer ("Select Printer to use for this request"; a cancelled choice prints
// nothing and the viewer stays), previews the version's invoice layout (ivcform when it is a
// layout name the report writer finds, else gvWsIvcFrm when found, else the start mode's
// default) with that printer current, sets the report printer back and closes.
After versionPrevious(OrdVuFrmController& view);
After versionNext(OrdVuFrmController& view);
After versionPrint(OrdVuFrmController& view, printing::PrintingServices& printing);

// The viewer's hooks filled with the buttons above; the line windows stay the caller's.
void addVersionActions(OrderViewServices& view, printing::PrintingServices* printing);

// Registers ordhis_1, the bar "Historical Version Specific": the dialog `showDialog` opens.
void registerVersionProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                               std::function<void(shell::Globals&)> showDialog);

} // namespace zentu::views
