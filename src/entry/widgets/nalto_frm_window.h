// The event order window NaltoFrm "Order Information" of the client edition
// (entry/nalto_frm.h): its boxes bound to tmporder under the names the order procedures use
// (EStDt, TypePayCd, Check1..Check3, statby1..statby3, AllOK, ConfirmedBy, PrcntDscnt), each
// event handed to the controller through the action wrapper. Fixed at 600 by 440, no close or
// maximise button; it lives until it is released.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QWidget>

#include "entry/nalto_frm.h"
#include "ui/form_window.h"

#include <array>
#include <map>

class QLabel;
class QLineEdit;
class QMdiArea;

namespace zentu::ui {
class BoundCheckBox;
class BoundLineEdit;
} // namespace zentu::ui

namespace zentu::entry {

class NaltoFrmWindow : public ui::FormWindow {
    Q_OBJECT
public:
    NaltoFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                   const NaltoServices& services);

    NaltoFrmController& controller() { return m_form; }
    // A control by its name (EStDt, TypePayCd, Check1, ...); null when there is none.
    QWidget* control(const QString& name) const;

protected:
    void refreshForm() override;
    void onActivation(bool active) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::BoundLineEdit* box(std::string_view field, const char* name, bool readOnly);
    void redrawDates();
    void showCard();

    shell::Globals& m_g;
    NaltoFrmController m_form;
    std::map<QWidget*, NaltoPick> m_pickBoxes;
    std::map<QWidget*, EventEnd> m_dateBoxes;
    std::map<QWidget*, EventEnd> m_timeBoxes;
    std::array<ui::BoundCheckBox*, 3> m_holds{};
    QLabel* m_startDay = nullptr;
    QLabel* m_endDay = nullptr;
    QLineEdit* m_cardNumber = nullptr;
    QLineEdit* m_cardName = nullptr;
    QLineEdit* m_cardExpires = nullptr;
    ui::BoundLineEdit* m_discount = nullptr;
    ui::BoundLineEdit* m_priceFactor = nullptr;
    ui::BoundLineEdit* m_phone = nullptr;
    bool m_refreshing = false;
};

} // namespace zentu::entry
