// The two modal windows of overbooking follow-up: StoreOvbDialog "Store Overbooking
// Acknowledged by User" and SubRentDialog "SubRent Authorization Form". Each lays out its
// controls and hands every event to its controller (availability/store_overbooking.h,
// availability/subrent.h) through the action wrapper. Neither can be closed from its title bar
// or with Esc: only its buttons close it. Enter in a box moves on as Tab does, and on a button
// presses it.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "availability/set_avail.h"
#include "availability/store_overbooking.h"
#include "availability/subrent.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zentu::availability {

class StoreOvbDialog : public ui::FormDialog {
    Q_OBJECT
public:
    StoreOvbDialog(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // The opener SetAvail takes: shows the window modally over the current working line.
    static StoreOvbOpener opener(ui::Toolkit& toolkit, QWidget* parent);

    StoreOvbController& controller() { return m_controller; }
    QLineEdit* initialsBox() const { return m_initials; }
    QPushButton* acknowledgeButton() const { return m_acknowledge; }

    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::Toolkit& m_toolkit;
    StoreOvbController m_controller;
    QLineEdit* m_initials;
    QPushButton* m_acknowledge;
};

class SubRentDialog : public ui::FormDialog {
    Q_OBJECT
public:
    SubRentDialog(shell::Globals& globals, ui::Toolkit& toolkit,
                  SubRentController::VendorPicker pickVendor, QWidget* parent = nullptr);

    SubRentController& controller() { return m_controller; }
    QLineEdit* initialsBox() const { return m_initials; }
    QLineEdit* vendorBox() const { return m_vendor; }
    QLabel* companyLabel() const { return m_company; }
    QLabel* deltaLabel() const { return m_delta; }
    QPushButton* getVendorButton() const { return m_getVendor; }
    QPushButton* addVendorButton() const { return m_addVendor; }
    QPushButton* rejectButton() const { return m_reject; }
    QPushButton* okayButton() const { return m_okay; }

    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showVendor();

    ui::Toolkit& m_toolkit;
    SubRentController m_controller;
    QLineEdit* m_initials;
    QLineEdit* m_vendor;
    QLabel* m_company;
    QLabel* m_delta;
    QPushButton* m_getVendor;
    QPushButton* m_addVendor;
    QPushButton* m_reject;
    QPushButton* m_okay;
};

} // namespace zentu::availability
