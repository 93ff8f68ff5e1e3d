// The window of the older order header KytOldOr "Order Information" (entry/kyt_old_or.h): the
// order header's boxes bound to tmporder, with the Out and In dates written by the controller
// (the bookings move with them), day spinners, hint letters and the calculation switches on the
// window. Fixed size, no close or maximise button; opened by name only.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QWidget>

#include "entry/kyt_old_or.h"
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

class KytOldOrWindow : public ui::FormWindow {
    Q_OBJECT
public:
    KytOldOrWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                   const OldHeaderServices& services);

    KytOldOrController& controller() { return m_window; }
    QWidget* control(const QString& name) const;

protected:
    void onActivation(bool active) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::BoundLineEdit* box(std::string_view field, const char* name, bool readOnly, bool tabStop);
    ui::BoundCheckBox* tick(std::string_view field, const char* name, const QString& caption);
    QWidget* spinner(const char* name, BookedDate date);
    QLabel* hintLetter(const char* name, bool time);
    void dateLeft(BookedDate date);
    void showDates();
    void showCard();

    shell::Globals& m_g;
    KytOldOrController m_window;
    std::map<QWidget*, PickField> m_pickBoxes;
    std::map<QObject*, bool> m_hints; // hint letter -> a time hint
    std::array<ui::BoundCheckBox*, 6> m_holds{};
    QLineEdit* m_out = nullptr;
    QLineEdit* m_in = nullptr;
    ui::BoundLineEdit* m_eventStart = nullptr;
    ui::BoundLineEdit* m_eventEnd = nullptr;
    ui::BoundLineEdit* m_startTime = nullptr;
    ui::BoundLineEdit* m_endTime = nullptr;
    ui::BoundLineEdit* m_discount = nullptr;
    ui::BoundLineEdit* m_priceFactor = nullptr;
    ui::BoundLineEdit* m_timeQty = nullptr;
    ui::BoundLineEdit* m_unit = nullptr;
    QLineEdit* m_cardNumber = nullptr;
    QLineEdit* m_cardName = nullptr;
    QLineEdit* m_cardExpires = nullptr;
    QWidget* m_timeGroup = nullptr;
    bool m_activating = false;
};

} // namespace zentu::entry
