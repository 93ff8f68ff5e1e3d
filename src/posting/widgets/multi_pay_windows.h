// The windows of the week's payments (posting/multi_pay.h):
//   MstrPayWindow  "Record Payments Form ": the range's two date boxes (the Calendar on a
//                  right-click or D), the "D" notes and the buttons; modal. Closing it closes
//                  the grid.
//   MPayFrmWindow  "Listed by Order #": the work table in its current order, one row per
//                  order, posted and cancelled rows yellow and read-only, the sum of the
//                  payments below; not modal, over the payments form so that it takes input
//                  while the form is open.
//   DevPayList     "Payments for ... Press Esc to exit.": the developer's plain list, in which
//                  only the payment and the paid-by take typing.
#pragma once

#include <QDialog>
#include <QPointer>

#include "posting/multi_pay.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zentu::ui {
class BoundLineEdit;
class TableModel;
} // namespace zentu::ui

namespace zentu::posting {

class MPayFrmWindow;

class MstrPayWindow : public ui::FormDialog {
    Q_OBJECT
public:
    MstrPayWindow(MstrPay& controller, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~MstrPayWindow() override;
    static void run(MstrPay& controller, ui::Toolkit& toolkit, QWidget* parent);

    QPushButton* button(const char* name) const;
    ui::BoundLineEdit* startBox() const { return m_start; }
    ui::BoundLineEdit* endBox() const { return m_end; }
    // The grid when one is open.
    MPayFrmWindow* grid() const { return m_grid; }

    void done(int result) override;

protected:
    // Esc closes the form, as its close box does.
    void escape() override { reject(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void openGrid();
    void closeGrid();
    void act(const std::function<void()>& action);

    MstrPay& m_controller;
    ui::Toolkit& m_toolkit;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QPointer<MPayFrmWindow> m_grid;
    bool m_opened = false;
};

class MPayFrmWindow : public ui::FormDialog {
    Q_OBJECT
public:
    MPayFrmWindow(MstrPay& form, ui::Toolkit& toolkit, QWidget* parent);
    ~MPayFrmWindow() override;

    QTableView* grid() const { return m_grid; }
    QLineEdit* totalBox() const { return m_total; }
    ui::TableModel& model() const;
    MPayFrm& controller() { return m_controller; }

    // Lets go of the work table at once, then closes.
    void releaseTable();
    // Shown at its own size within the main window (see showEvent), the grid focused.
    void setVisible(bool visible) override;

protected:
    // Esc closes the grid, as its close box does.
    void escape() override { close(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void cellEntered(const QModelIndex& now);
    // Enter on Payment goes on to Paid by; on Check # it ends the row.
    void enterPressed();
    void goTo(int row, int column);
    void follow(std::int64_t recno, MPayFrm::Move move);
    void choosePaidBy(const QModelIndex& at, const std::string& typed);
    void refreshRow(std::int64_t recno);
    void refreshTotal();

    MPayFrm m_controller;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid;
    QLineEdit* m_total;
    bool m_moving = false;
};

class DevPayList : public ui::FormDialog {
    Q_OBJECT
public:
    DevPayList(MstrPay& form, ui::Toolkit& toolkit, QWidget* parent);
    ~DevPayList() override;
    static void run(MstrPay& form, ui::Toolkit& toolkit, QWidget* parent);
    QTableView* grid() const { return m_grid; }

protected:
    void escape() override { accept(); }

private:
    MPayFrm m_controller;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid;
};

} // namespace zentu::posting
