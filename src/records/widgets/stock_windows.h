// The windows of stock movements: StockEntryWindow, the one modal window of InvtAdd, InvtLoss
// and InvtCnt (records/stock_entries.h), and InvtTrkWindow, the modeless "Inventory Tracking
// Form" InvtTrkM in the window area (records/invt_trk.h). Each control is named after what it
// shows; every event goes to the controller through the toolkit's action wrapper.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>
#include <QWidget>

#include "records/invt_trk.h"
#include "records/stock_entries.h"
#include "ui/form_dialog.h"
#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTableView;

namespace zentu::shell {
class ProcedureRegistry;
}
namespace zentu::items {
struct InvtPkServices;
}
namespace zentu::ui {
class TableModel;
}

namespace zentu::records {

class StockEntryWindow : public ui::FormDialog {
    Q_OBJECT
public:
    StockEntryWindow(StockEntryForm& form, ui::Toolkit& toolkit, QWidget* parent);

    QLineEdit* box(const std::string& name) const;
    QPushButton* button(const QString& caption) const;
    QLabel* label(const std::string& name) const;

    // Opens the window of `kind` modally over the current invt record (the reduction over the
    // hand-over) and returns when it closes.
    static void run(shell::Globals& g, StockEntryKind kind, const StockEntryServices& services,
                    ui::Toolkit& toolkit, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void act(const std::function<void()>& action);
    void showEntry(); // the entry's boxes as the controller holds them, and its focus

    StockEntryForm& m_form;
    ui::Toolkit& m_toolkit;
    std::map<std::string, QLineEdit*> m_boxes;
    std::map<std::string, QLabel*> m_labels;
    std::map<std::string, QPushButton*> m_buttons;
};

class InvtTrkWindow : public ui::FormWindow {
    Q_OBJECT
public:
    InvtTrkWindow(shell::Globals& g, const InvtTrkServices& services, ui::Toolkit& toolkit,
                  QMdiArea& area);
    ~InvtTrkWindow() override;

    QLineEdit* box(const std::string& name) const;
    QPushButton* button(const QString& caption) const;
    // False when the window closed while opening ("Find Item" abandoned).
    bool opened() const { return m_form != nullptr; }
    QTableView* additions() const { return m_additionsView; }
    QTableView* reductions() const { return m_reductionsView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void showFigures();
    // The panes let go of their tables, before Refresh remakes them and when the window goes.
    void dropPanes();

    std::unique_ptr<InvtTrkForm> m_form;
    std::map<std::string, QLineEdit*> m_boxes;
    std::map<std::string, QPushButton*> m_buttons;
    QLabel* m_dLabel = nullptr;
    QTableView* m_additionsView = nullptr;
    QTableView* m_reductionsView = nullptr;
    std::unique_ptr<ui::TableModel> m_additionsModel;
    std::unique_ptr<ui::TableModel> m_reductionsModel;
};

// The window services of the running program, for the registration below.
struct StockWindowServices {
    std::function<void()> findItem;     // InvtPk
    std::function<void()> findCustomer; // AcctPk
    std::function<void()> calendar;     // Calendar
    std::function<void()> getPswd1;     // GetPswd1
    // overbyloss(item, quantity); null until the availability check is registered.
    std::function<void(shell::Globals&, const std::string&, double)> overbyloss;
};

// Registers the bar "InvtTrk" and the openers of InvtAdd, InvtLoss, InvtCnt (modal, returning
// on close) and InvtTrkM (modeless, brought to the front when open). "Find Vendor" opens
// VendPk by name.
void registerStockWindows(shell::ProcedureRegistry& procedures, shell::Globals& g,
                          ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                          StockWindowServices services);

} // namespace zentu::records
