// The window EmailHist, "EMAIL HISTORY": one e-mail history record at a time, every box
// read-only and out of the Tab order, the order button and the record bar. Not modal.
#pragma once

#include <QWidget>

#include "printing/email_hist.h"
#include "ui/form_window.h"
#include "ui/record_bar_widget.h"

#include <map>
#include <string>

class QMdiArea;
class QPushButton;

namespace zentu::printing {

class EmailHistWindow : public ui::FormWindow {
    Q_OBJECT
public:
    // Requires: EmailHist open.
    EmailHistWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area);
    // Brings the open viewer forward, or shows a new one, centred in the window area.
    static void open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area);

    EmailHistViewer& viewer() { return m_viewer; }
    QWidget* box(const std::string& field) const { return m_boxes.at(field); }
    QPushButton* orderButton() const { return m_order; }
    ui::RecordBarWidget* recordBar() const { return m_bar; }

protected:
    void refreshForm() override;
    // The close box closes the viewer.
    void closeEvent(QCloseEvent* event) override;

private:
    EmailHistViewer m_viewer;
    std::map<std::string, QWidget*> m_boxes;
    QPushButton* m_order = nullptr;
    ui::RecordBarWidget* m_bar = nullptr;
};

} // namespace zentu::printing
