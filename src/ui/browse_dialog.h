// A browse over a table in its current order: read-only but for the columns given an edit
// action, closed by Ctrl+W or the close box. Closing it leaves the row under the cursor to be
// read, as a browse the user is asked to "highlight, then close" answers with.
#pragma once

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTableView;

namespace zentu::engine {
class OpenTable;
}

namespace zentu::ui {

class TableModel;

class BrowseDialog : public FormDialog {
    Q_OBJECT
public:
    struct Column {
        std::string field;
        std::string heading;
        // Typing into a cell of the row of a record number; null: read-only.
        std::function<void(std::int64_t recno, const std::string& text)> edit;
    };
    BrowseDialog(const std::string& caption, engine::OpenTable& table, std::vector<Column> columns,
                 Toolkit& toolkit, QWidget* parent = nullptr);
    ~BrowseDialog() override;

    QTableView* grid() const { return m_grid; }
    TableModel* model() const { return m_model.get(); }
    // The record of the row under the cursor (the first row when the cursor was never moved);
    // none when the browse shows no rows.
    std::optional<std::int64_t> recnoUnderCursor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TableModel> m_model;
    QTableView* m_grid;
};

} // namespace zentu::ui
