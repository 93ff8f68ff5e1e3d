// The dialog GetBatch "Enter Batch to RePrint": the batch number box and Run and Quit; every
// rule is the GetBatch controller's.
#pragma once

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include "printing/pick_batches.h"

#include <functional>

class QLineEdit;

namespace zentu::printing {

class GetBatchDialog : public ui::FormDialog {
    Q_OBJECT
public:
    GetBatchDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // The opener PrtBatch and the remaking take: the dialog, modal.
    static std::function<void()> opener(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

    QLineEdit* numberBox() const { return m_number; }

    // The close box closes it as it stands, as Run does.
    void reject() override { run(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();

    GetBatch m_controller;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_number;
};

} // namespace zentu::printing
