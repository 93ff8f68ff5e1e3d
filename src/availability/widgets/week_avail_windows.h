// The two windows of an item's availability: WkAvailDialog "Item Availability" (modal, the
// week grid) and AvailLsWindow "List of Orders with Item Booked" (not modal, the bookings of
// one day). Each lays out its controls and hands every event to its controller
// (availability/week_avail.h) through the action wrapper. A click, or Enter, on a day's cell
// lists that day; on an "Order#" cell it opens the order view.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>
#include <QWidget>

#include "availability/week_avail.h"
#include "ui/form_dialog.h"
#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTableWidget;

namespace zentu::shell {
class DateSpinner;
}

namespace zentu::availability {

inline constexpr const char* kWkAvail = "WkAvail";
inline constexpr const char* kAvailLs = "AvailLs";

class WkAvailDialog : public ui::FormDialog {
    Q_OBJECT
public:
    WkAvailDialog(shell::Globals& g, ui::Toolkit& toolkit, AvailabilityServices services,
                  QWidget* parent = nullptr);

    // The opener the windows' registry holds for WkAvail: shows the window modally and gives
    // the caller its selected work area and that area's order back.
    static std::function<void()> opener(shell::Globals& g, ui::Toolkit& toolkit,
                                        AvailabilityServices services, QWidget* parent);

    WkAvailController& controller() { return m_controller; }
    QLineEdit* itemBox() const { return m_item; }
    QLineEdit* dateBox() const { return m_date; }
    shell::DateSpinner* spinner() const { return m_spinner; }
    QLineEdit* descriptionBox() const { return m_desc; }
    QLineEdit* ownedBox() const { return m_owned; }
    QLineEdit* companyOwnedBox() const { return m_coOwned; }
    QCheckBox* notDepletableBox() const { return m_noDeplete; }
    QCheckBox* inStoreBox() const { return m_inStore; }
    QCheckBox* inCompanyBox() const { return m_inCo; }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* doneButton() const { return m_done; }

    // Shows again what the controller holds.
    void showWeek();

protected:
    void escape() override { reject(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(const std::function<void()>& change);

    ui::Toolkit& m_toolkit;
    WkAvailController m_controller;
    QLineEdit* m_item;
    QLineEdit* m_date;
    shell::DateSpinner* m_spinner;
    QLineEdit* m_desc;
    QLabel* m_ownedLabel;
    QLineEdit* m_owned;
    QLabel* m_coOwnedLabel;
    QLineEdit* m_coOwned;
    QCheckBox* m_noDeplete;
    QCheckBox* m_inStore;
    QCheckBox* m_inCo;
    QTableWidget* m_grid;
    QPushButton* m_done;
};

class AvailLsWindow : public ui::FormWindow {
    Q_OBJECT
public:
    AvailLsWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                  AvailabilityServices services);
    // Refreshes the open list and brings it forward, or shows a new one.
    static void open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                     AvailabilityServices services);

    AvailLsController& controller() { return m_controller; }
    QLineEdit* itemBox() const { return m_item; }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* refreshButton() const { return m_refresh; }

protected:
    void refreshForm() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void orderCell(int row, int column);

    AvailLsController m_controller;
    QLineEdit* m_item;
    QTableWidget* m_grid;
    QPushButton* m_print;
    QPushButton* m_refresh;
};

} // namespace zentu::availability
