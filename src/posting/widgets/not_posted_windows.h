// The windows of the orders that did not post (posting/no_post.h):
//   NoPostVuWindow  "Orders that did NOT POST": the current NoPost row, read-only, with the
//                   navigation, flag, ship-details and Done buttons; a window of the window
//                   area, not modal, which only Done closes (no close, minimise or maximise
//                   box), open by the name NoPostVu;
//   CodBoxesWindow  "Cartons": the cartons of one order in a read-only grid that takes no
//                   focus; modal, closed by its close box.
#pragma once

#include <QDialog>

#include "posting/no_post.h"
#include "ui/form_dialog.h"
#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <memory>

class QLabel;
class QMdiArea;
class QPushButton;
class QTableWidget;

namespace zentu::posting {

inline constexpr const char* kNoPostVuWindow = "NoPostVu";

class NoPostVuWindow : public ui::FormWindow {
    Q_OBJECT
public:
    NoPostVuWindow(std::shared_ptr<NoPostVu> controller, ui::Toolkit& toolkit, QMdiArea& area);
    // Shows a new view over `controller`, releasing one that is open.
    static void open(std::shared_ptr<NoPostVu> controller, ui::Toolkit& toolkit, QMdiArea& area);

    NoPostVu& controller() { return *m_controller; }
    QPushButton* button(const char* name) const;
    QLabel* box(const char* name) const;

protected:
    void refreshForm() override;

private:
    std::shared_ptr<NoPostVu> m_controller;
};

class CodBoxesWindow : public ui::FormDialog {
    Q_OBJECT
public:
    CodBoxesWindow(const CodBoxes& boxes, QWidget* parent = nullptr);
    static void run(const CodBoxes& boxes, QWidget* parent);

    QTableWidget* grid() const { return m_grid; }

private:
    QTableWidget* m_grid;
};

} // namespace zentu::posting
