// The tracking window: InvtTrk, the menu procedure, and the controller of the modeless
// "Inventory Tracking Form" InvtTrkM, which sums one item's journal for a period, lists its
// additions and reductions and opens the three entry windows and the tracking data editor.
//
// Its item is the current invt record at each Refresh (another window may move it meanwhile);
// a non-blank gvItItemNum handed over takes precedence once. An item's rows are those whose
// itemnum equals its 15 characters. The reductions pane shows the work table "losses" of the
// temp folder, remade at each Refresh in one transaction; the additions pane reads the journal
// itself through additions(), a work area of its own filtered to the item, the period and the
// additions.
#pragma once

#include "engine/open_table.h"
#include "engine/value.h"
#include "shell/globals.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>
namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::records {

inline constexpr const char* kInvtTrkM = "InvtTrkM";
inline constexpr const char* kInvtTracEditor = "InvtTrac";
inline constexpr const char* kLossesTable = "losses";

// In multi-site operation, for an item that is not blank and missing from CmInvt: the question
// "Is this a new item to the company?"; Yes appends the whole invt record to CmInvt. invt stays
// where it was. The item editor's Tracking Data and the tracking window both make this check.
void makeCompanyWideItem(shell::Globals& g);

struct InvtTrkServices {
    // The company password dialog GetPswd1; answers in selectedrn.
    std::function<void()> getPswd1;
    // The item search InvtPk, started with selectedrn 2.
    std::function<void()> findItem;
    // The month calendar; answers in caldate.
    std::function<void()> calendar;
    // Where InvtTrkM, the entry windows and the editor are opened by name (the modal ones
    // return when closed); null: nothing opens.
    ui::WindowRegistry* windows = nullptr;
};

// The bar "Edit Inventory Tracking Data": with LockOnHand set, only after GetPswd1 matched;
// the journal selected and InvtTrkM opened on the current item; returns at once with the
// caller's work area and order selected again. No rights are asked.
void InvtTrk(shell::Globals& g, const InvtTrkServices& services);

// The fifteen result boxes.
struct TrackingFigures {
    double starting = 0; // -999: the item has no journal row
    double ending = 0;
    double additions = 0;
    double countAdditions = 0;
    double purchases = 0;
    double lastPrice = 0;
    double value = 0;
    engine::Date lastCount;
    double losses = 0;
    double countLosses = 0;
    double damageWaiver = 0;
    double paid = 0;
    double writeOff = 0;
    double retired = 0;
    double unknown = 0;
};

class InvtTrkForm {
public:
    static constexpr const char* kCaption = "Inventory Tracking Form";

    // Opening: the period 1 January to today, Refresh, then the company-wide check.
    InvtTrkForm(shell::Globals& g, InvtTrkServices services);
    ~InvtTrkForm();

    std::string itemText() const; // number and description
    const TrackingFigures& figures() const { return m_figures; }
    std::string startText() const;
    std::string endText() const;
    // The journal's additions of the item and period in time order, on the first of them; the
    // pane's source, read within additionsKey().
    engine::OpenTable& additions();
    std::string additionsKey() const { return key(); }
    // The losses work table; null before the first Refresh.
    engine::OpenTable* losses() { return m_losses.get(); }

    void refresh();
    // "Find Item": nothing chosen closes the window.
    void findItem();
    void recordAddition();
    void recordReduction();
    void recordCount();
    void editTrackingData();
    void companyWideCheck();
    // A date typed into a box; it counts from the next Refresh.
    void typeStart(const std::string& text);
    void typeEnd(const std::string& text);
    // A right click on a date box or D typed into it.
    void startCalendar();
    void endCalendar();
    void clickD();
    // "Done" and any other closing: losses closed, gvItItemNum emptied.
    void done();
    bool closed() const { return m_closed; }

private:
    void openEntry(const char* window);
    std::string key() const;
    void remakeLosses(const std::vector<engine::RecordValues>& rows);

    shell::Globals& m_g;
    InvtTrkServices m_services;
    std::string m_itemNum;
    std::string m_itemDesc;
    TrackingFigures m_figures;
    std::unique_ptr<engine::OpenTable> m_additions;
    std::unique_ptr<engine::OpenTable> m_losses;
    bool m_closed = false;
};

} // namespace zentu::records
