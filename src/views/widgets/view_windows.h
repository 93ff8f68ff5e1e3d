// The windows of finding and viewing orders: the number dialogs GetOrder and GetOrdNo, the
// customer's order list GetCusOr, the pickers OrdPkLst and OrdNumPk, the Order View Form with its
// five pages and its two twins (OrdVuPvt from availability, the version viewer OrdHisVu), the
// version dialog OrdHis1, and the line views ItmDtlVu and XItmVu (ItmDtlPV and XItmVuP). Each
// lays out its controls and hands every event to its controller (views/order_finding.h,
// views/order_pick_lists.h, views/ord_vu_frm.h, views/ord_vu_pvt.h, views/ord_his.h,
// views/line_views.h) through the action wrapper.
#pragma once

#include "ui/form_dialog.h"
#include "ui/form_window.h"

#include <QString>

#include <functional>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QMdiArea;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell
namespace zentu::ui {
struct Toolkit;
class TableModel;
class WindowRegistry;
} // namespace zentu::ui
namespace zentu::engine {
class OpenTable;
class WorkAreas;
} // namespace zentu::engine
namespace zentu::printing {
struct PrintingServices;
}
namespace zentu::orders {
struct WorkingOrderServices;
}

// The controllers are only named here: the meta-object compiler reads this header without the
// program's C++20 headers.
namespace zentu::views {

class OrderNumberDialog;
class GetCusOrController;
class OrdPkLstController;
class OrdNumPkController;
class OrdVuFrmController;
struct ViewServices;
struct OrderViewServices;
struct ViewSource;
class GotoHeldController;
class OrdHis1Controller;

// Read-only boxes bound to fields of a table's current record, filled again by refresh().
class ShownFields {
public:
    QLineEdit* add(QWidget* parent, const std::string& field);
    void refresh(const engine::OpenTable& table) const;

private:
    std::vector<std::pair<QLineEdit*, std::string>> m_boxes;
};

// GetOrder "Get a Specific Order" and GetOrdNo "Enter Order #".
class OrderNumberWindow : public ui::FormDialog {
    Q_OBJECT
public:
    OrderNumberWindow(OrderNumberDialog& dialog, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    QLineEdit* box() const { return m_box; }
    QPushButton* actionButton() const { return m_action; }
    QPushButton* lastOrderButton() const { return m_last; }
    QPushButton* quitButton() const { return m_quit; }
    void reject() override;

protected:
    void escape() override { reject(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(bool lastOrder);

    OrderNumberDialog& m_dialog;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_box;
    QPushButton* m_action;
    QPushButton* m_last;
    QPushButton* m_quit;
};

// GetCusOr "Select an Order".
class CustomerOrdersWindow : public ui::FormDialog {
    Q_OBJECT
public:
    CustomerOrdersWindow(GetCusOrController& list, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~CustomerOrdersWindow() override;
    QTableView* grid() const { return m_grid; }
    QPushButton* printButton() const { return m_print; }

protected:
    void escape() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select();

    GetCusOrController& m_list;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid;
    QPushButton* m_print;
};

// OrdPkLst "Entries to Choose From".
class OrdPkLstWindow : public ui::FormDialog {
    Q_OBJECT
public:
    OrdPkLstWindow(OrdPkLstController& list, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~OrdPkLstWindow() override;
    QTableView* grid() const { return m_grid; }
    void reject() override;

protected:
    void escape() override { reject(); }

private:
    OrdPkLstController& m_list;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid;
    bool m_chosen = false;
};

// OrdNumPk "Locate by Order Number".
class OrdNumPkWindow : public ui::FormDialog {
    Q_OBJECT
public:
    OrdNumPkWindow(OrdNumPkController& picker, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    QLineEdit* box() const { return m_box; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void getTheOrder();

    OrdNumPkController& m_picker;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_box;
};

// OrdVuFrm "Order View Form".
class OrdVuFrmWindow : public ui::FormDialog {
    Q_OBJECT
public:
    OrdVuFrmWindow(shell::Globals& g, const OrderViewServices& services, ui::Toolkit& toolkit,
                   QWidget* parent = nullptr);
    // A twin of the form over `source`: OrdVuPvt "Order View From Availability", or the version
    // viewer OrdHisVu.
    OrdVuFrmWindow(shell::Globals& g, const OrderViewServices& services, const ViewSource& source,
                   ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~OrdVuFrmWindow() override;

    OrdVuFrmController& controller() const { return *m_controller; }
    QTabWidget* pages() const { return m_pages; }
    QTableView* lineGrid() const { return m_grid; }
    QPushButton* button(const QString& caption) const;
    QLineEdit* box(const std::string& field) const;
    // Fills every page again from the order shown.
    void refresh();
    void reject() override;

protected:
    void escape() override { reject(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* headerBlock();
    QWidget* lineItemsPage();
    QWidget* financialPage();
    QWidget* details1Page();
    QWidget* details2Page();
    QWidget* switchesPage();
    QLineEdit* editable(QWidget* parent, const std::string& field);
    void editFinished(const std::string& field);

    shell::Globals& m_g;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<OrdVuFrmController> m_controller;
    std::unique_ptr<ViewSource> m_source;
    ShownFields m_shown;
    std::vector<std::pair<QLineEdit*, std::string>> m_editable;
    std::vector<std::pair<QWidget*, std::string>> m_switches;
    QTabWidget* m_pages = nullptr;
    QTableView* m_grid = nullptr;
    std::unique_ptr<ui::TableModel> m_lines;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_card[3] = {};
    QLabel* m_arLabels[2] = {};
    QLineEdit* m_arBoxes[2] = {};
    std::vector<QPushButton*> m_buttons;
};

// ItmDtlVu and ItmDtlPV over their line table.
class ItemDetailWindow : public ui::FormDialog {
    Q_OBJECT
public:
    ItemDetailWindow(shell::Globals& g, const std::string& lineTable, bool noUpdate,
                     ui::Toolkit& toolkit, QWidget* parent = nullptr);
    // Over the line table of other work areas: ItmDtlPV over the availability view's vuitemsp.
    ItemDetailWindow(shell::Globals& g, engine::WorkAreas& areas, const std::string& lineTable,
                     bool noUpdate, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    QWidget* control(const std::string& field) const;

protected:
    void escape() override { reject(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::Globals& m_g;
    engine::WorkAreas& m_areas;
    std::string m_lineTable;
    bool m_noUpdate;
    ui::Toolkit& m_toolkit;
    ShownFields m_shown;
};

// XItmVu and XItmVuP over their line table.
class XItemWindow : public ui::FormDialog {
    Q_OBJECT
public:
    XItemWindow(shell::Globals& g, const std::string& lineTable, ui::Toolkit& toolkit,
                QWidget* parent = nullptr);
    // XItmVuP over the availability view's vuitemsp.
    XItemWindow(shell::Globals& g, engine::WorkAreas& areas, const std::string& lineTable,
                ui::Toolkit& toolkit, QWidget* parent = nullptr);

protected:
    void escape() override { reject(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// OrdHis1 "Specify Order Version to View ".
class OrdHis1Window : public ui::FormDialog {
    Q_OBJECT
public:
    OrdHis1Window(shell::Globals& g, ui::Toolkit& toolkit, printing::PrintingServices* printing,
                  QWidget* parent = nullptr);
    ~OrdHis1Window() override;
    OrdHis1Controller& controller() const { return *m_dialog; }
    QLineEdit* orderBox() const { return m_order; }
    QLineEdit* versionBox() const { return m_version; }
    QPushButton* displayButton() const { return m_display; }
    // The boxes again from the globals.
    void refresh();

protected:
    void escape() override { reject(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void spin(int step);

    ui::Toolkit& m_toolkit;
    std::unique_ptr<OrdHis1Controller> m_dialog;
    QLineEdit* m_order;
    QLineEdit* m_version;
    QPushButton* m_display;
};

// GotoHeld "Held Orders", modeless, in the main window's window area beside the order windows.
class GotoHeldWindow : public ui::FormWindow {
    Q_OBJECT
public:
    static constexpr const char* kPublicName = "GotoHeld";
    GotoHeldWindow(shell::Globals& g, const orders::WorkingOrderServices& working,
                   ui::Toolkit& toolkit, QMdiArea& area);
    ~GotoHeldWindow() override;
    QPushButton* button(const QString& caption) const;
    // Brings the open navigator forward, or shows a new one.
    static void open(shell::Globals& g, const orders::WorkingOrderServices& working,
                     ui::Toolkit& toolkit, QMdiArea& area);

private:
    std::unique_ptr<GotoHeldController> m_held;
};

// The finders' services with these windows, the menu bar of `mainWindow` and the line views
// over vuitems. `actions`, when given, makes the view's action hooks at each opening.
ViewServices viewWindowServices(ui::Toolkit& toolkit, QWidget* parent, const ViewServices& base,
                                std::function<OrderViewServices()> actions = {});

// Registers the opener of OrdVuFrm by name: the view of the order its caller positioned in
// `Order` (the master schedule's order), in the order's current tag, with `services` (those
// viewWindowServices makes).
void registerViewWindows(ui::WindowRegistry& windows, shell::Globals& g,
                         const ViewServices& services);

// OrdVuPvt(ordernumbr) "Order View From Availability", modally over `parent`: the entry the
// availability listing calls with the order number of the row clicked (blank or unknown: an
// empty view). Returns when the view is closed; its own work areas are closed with it.
void openOrdVuPvt(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                  const std::string& ordernumbr);

// Registers the openers of OrdVuPvt (the order of the availability list's current TmpAvail
// row, none when the list is not open) and OrdHis1, and the bar ordhis_1 that opens OrdHis1.
void registerVersionWindows(ui::WindowRegistry& windows, shell::ProcedureRegistry& procedures,
                            shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                            printing::PrintingServices* printing);

} // namespace zentu::views
