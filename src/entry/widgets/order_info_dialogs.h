// The header's two modal dialogs opened by name: OrdInfo2 "Additional Order Information"
// (entry/ord_info2.h) and OrderOps "Order Calculation Options" (entry/order_ops.h). Each lays
// out its boxes bound to tmporder and hands every event to its controller through the action
// wrapper. Neither has a minimise or maximise button; OrdInfo2 closes by Done or its close
// box, OrderOps by its close box only.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "entry/ord_info2.h"
#include "entry/order_ops.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QLineEdit;
class QPushButton;

namespace zentu::ui {
class BoundLineEdit;
}

namespace zentu::entry {

class OrdInfo2Dialog : public ui::FormDialog {
    Q_OBJECT
public:
    OrdInfo2Dialog(shell::Globals& g, ui::Toolkit& toolkit, OrdInfo2Services services,
                   QWidget* parent = nullptr);

    // Opens it modally with gvDoingSubform set.
    static void run(shell::Globals& g, ui::Toolkit& toolkit, OrdInfo2Services services,
                    QWidget* parent);

    OrdInfo2Controller& controller() { return m_info; }
    QWidget* control(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::BoundLineEdit* box(std::string_view field, const char* name);
    void passwordAccepted();

    shell::Globals& m_g;
    ui::Toolkit& m_toolkit;
    OrdInfo2Controller m_info;
    ui::BoundLineEdit* m_eventType = nullptr;
    ui::BoundLineEdit* m_source = nullptr;
    ui::BoundLineEdit* m_salesPerson = nullptr;
    ui::BoundLineEdit* m_storeCode = nullptr;
    QLineEdit* m_password = nullptr;
};

class OrderOpsDialog : public ui::FormDialog {
    Q_OBJECT
public:
    OrderOpsDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    static void run(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

    OrderOpsController& controller() { return m_options; }
    QWidget* control(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::Toolkit& m_toolkit;
    OrderOpsController m_options;
    QPushButton* m_secondCharge = nullptr;
    ui::BoundLineEdit* m_chargeName = nullptr;
};

// Registers the openers "OrdInfo2" and "OrderOps".
void registerOrderInfoDialogs(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                              OrdInfo2Services services);

} // namespace zentu::entry
