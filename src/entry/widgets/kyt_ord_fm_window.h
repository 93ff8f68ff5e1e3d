// The window of the order header KytOrdFm "Order Information" (entry/kyt_ord_fm.h): its boxes
// bound to tmporder under the names the order procedures use, each event handed to the
// controller through the action wrapper. It has a fixed size, no close or maximise button, and
// lives until it is released.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QWidget>

#include "entry/kyt_ord_fm.h"
#include "ui/form_window.h"

#include <array>
#include <map>

class QCheckBox;
class QFrame;
class QLineEdit;
class QMdiArea;

namespace zentu::ui {
class BoundCheckBox;
class BoundLineEdit;
} // namespace zentu::ui

namespace zentu::entry {

class KytOrdFmWindow : public ui::FormWindow {
    Q_OBJECT
public:
    KytOrdFmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                   const HeaderServices& services);

    KytOrdFmController& controller() { return m_header; }
    // A control by its name (datetoship, TypePayCd, Check1, ...); null when there is none.
    QWidget* control(const QString& name) const;

    // A request for the out date while window layout 2 hides it is left alone.
    void focusControl(std::string_view name) override;

protected:
    void refreshForm() override;
    void onActivation(bool active) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::BoundLineEdit* box(std::string_view field, const char* name, bool readOnly, bool tabStop);
    // `typed`: the key that opened the list.
    void pick(PickField field, const std::string& typed = {});
    void redrawDates();
    void showCard();
    void apply(const HeaderView& view);

    shell::Globals& m_g;
    KytOrdFmController m_header;
    std::map<QWidget*, PickField> m_pickBoxes;
    std::array<ui::BoundCheckBox*, 6> m_holds{};
    QLineEdit* m_cardNumber = nullptr;
    QLineEdit* m_cardName = nullptr;
    QLineEdit* m_cardExpires = nullptr;
    QWidget* m_datesGroup = nullptr;
    QWidget* m_taxGroup = nullptr;
    QWidget* m_timeGroup = nullptr;
    QWidget* m_transferGroup = nullptr;
    QWidget* m_outDate = nullptr;
    QWidget* m_orderNumber = nullptr;
    QWidget* m_followUp = nullptr;
    ui::BoundLineEdit* m_discount = nullptr;
    ui::BoundLineEdit* m_priceFactor = nullptr;
    ui::BoundLineEdit* m_timeQty = nullptr;
    ui::BoundLineEdit* m_unit = nullptr;
    bool m_refreshing = false;
};

} // namespace zentu::entry
