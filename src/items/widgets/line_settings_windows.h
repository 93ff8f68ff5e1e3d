// The items window's line windows: ItmDtlLs "Additional Line Item Settings" (not modal, a grid
// over every working line whose Tax, Discount %, Weight and Skip Waiver cells are edited in
// place), LnItmHlp "Line Item Help " (not modal, the key help, Esc trapped to CloseActiveWin)
// and Addendum "Addendum Number Entry Form" (modal, one digit).
#pragma once

#include <QWidget>

#include "items/line_settings.h"
#include "ui/form_dialog.h"
#include "ui/form_window.h"

#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace zentu::ui {
class TableModel;
}

namespace zentu::items {

class ItmDtlLsWindow : public ui::FormWindow {
    Q_OBJECT
public:
    // `calculate` is the items window's Calculate. Requires: tmpitems and tmporder open.
    ItmDtlLsWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                   std::function<void()> calculate);
    ~ItmDtlLsWindow() override;
    static void open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                     std::function<void()> calculate);

    ItmDtlLs& controller() { return m_controller; }
    QTableView* grid() const { return m_grid; }
    ui::TableModel* model() const { return m_model.get(); }
    QPushButton* quitButton() const { return m_quit; }

    // A cell of row `row` left with `typed` (the grid's editor hands its text here).
    void cellEdited(int row, int column, const QString& typed);
    // The Skip Waiver box of row `row` clicked.
    void toggleSkipWaiver(int row);
    void quit();
    // Closing gives the keyboard back to the window the settings were opened from.
    void release() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ItmDtlLs m_controller;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid = nullptr;
    QPushButton* m_quit = nullptr;
    std::string m_openedFrom;
};

class LnItmHlpWindow : public ui::FormWindow {
    Q_OBJECT
public:
    LnItmHlpWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area, HelpEscTrap& trap,
                   std::function<void()> closeActiveWin);
    static void open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area, HelpEscTrap& trap,
                     std::function<void()> closeActiveWin);

    LnItmHlp& controller() { return m_controller; }
    QPlainTextEdit* text() const { return m_text; }
    QPushButton* quitButton() const { return m_quit; }
    void quit();
    // Closing (Quit, or Esc through CloseActiveWin) gives the keyboard back to the window the
    // help was opened from.
    void release() override;

protected:
    // The close box quits as "Quit" does.
    void closeEvent(QCloseEvent* event) override;

private:
    LnItmHlp m_controller;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_quit = nullptr;
    std::string m_openedFrom;
};

class AddendumDialog : public ui::FormDialog {
    Q_OBJECT
public:
    AddendumDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    Addendum& controller() { return m_controller; }
    QLineEdit* digit() const { return m_digit; }
    QPushButton* doneButton() const { return m_done; }

    // Every way out keeps the digit typed.
    void reject() override { finish(); }

protected:
    void escape() override { finish(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    ui::Toolkit& m_toolkit;
    Addendum m_controller;
    QLineEdit* m_digit = nullptr;
    QPushButton* m_done = nullptr;
};

} // namespace zentu::items
