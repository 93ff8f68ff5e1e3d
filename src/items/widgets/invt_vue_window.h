// The window InvtVue, "INVENTORY, VIEW ONLY": the item the view read when it opened, every box
// read-only and out of the Tab order; centred, not modal, closed with its close box.
#pragma once

#include <QWidget>

#include "items/invt_vue.h"
#include "ui/form_window.h"

#include <map>
#include <string>

class QMdiArea;
class QTableWidget;

namespace zentu::items {

class InvtVueWindow : public ui::FormWindow {
    Q_OBJECT
public:
    // Requires: invt open on the item.
    InvtVueWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area);
    // Shows the item invt stands on now, centred in the window area; an open view of another
    // item goes first.
    static void open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area);

    const InvtVue& view() const { return m_view; }
    // The box showing `field`; null when none does.
    QWidget* box(const std::string& field) const;
    QTableWidget* months() const { return m_months; }
    // Closing gives the keyboard back to the window the view was opened from.
    void release() override;

protected:
    // The close box, and Ctrl+F4 in the view, close it.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InvtVue m_view;
    std::map<std::string, QWidget*> m_boxes;
    QTableWidget* m_months = nullptr;
    std::string m_openedFrom;
};

} // namespace zentu::items
