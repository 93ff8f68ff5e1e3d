// The one-row maintenance windows of unit ids (SNEdit), kits (KitEdit) and the tracking journal
// (the tracking data editor, form InvtTrac), each a modal dialog over its controller
// (records/unit_ids.h, records/kits.h, records/invt_trac.h). Boxes are named after the fields
// they show; every event goes to the controller through the toolkit's action wrapper, and the
// window shows the row again after it.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell
namespace zentu::report {
class ReportWriter;
}

namespace zentu::records {

class SNEditForm;
class KitEditForm;
class InvtTracForm;

// What the three windows have in common: boxes and buttons by name, the action wrapper.
class RecordDialog : public ui::FormDialog {
    Q_OBJECT
public:
    RecordDialog(ui::Toolkit& toolkit, QWidget* parent);

    QLineEdit* box(const std::string& name) const;
    QPushButton* button(const QString& caption) const;

protected:
    void act(const std::function<void()>& action);
    virtual void showRow() = 0;
    virtual bool isClosed() const = 0;
    // A box of `name`; `typed` (none: read-only, skipped by Tab) takes what is typed.
    QLineEdit* addBox(const std::string& name, int width,
                      std::function<void(const std::string&)> typed = {});
    QPushButton* addButton(const QString& caption, std::function<void()> action,
                           bool tabStop = true);
    void setBox(const std::string& name, const std::string& text);

    ui::Toolkit& m_toolkit;
    std::map<std::string, QLineEdit*> m_boxes;
    std::map<QString, QPushButton*> m_buttons;
};

class SNEditWindow : public RecordDialog {
    Q_OBJECT
public:
    SNEditWindow(SNEditForm& form, ui::Toolkit& toolkit, QWidget* parent);
    QCheckBox* deletedBox() const { return m_deleted; }

protected:
    void showRow() override;
    bool isClosed() const override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SNEditForm& m_form;
    QCheckBox* m_deleted;
};

class KitEditWindow : public RecordDialog {
    Q_OBJECT
public:
    KitEditWindow(KitEditForm& form, ui::Toolkit& toolkit, QWidget* parent);
    QCheckBox* check(const std::string& name) const;

protected:
    void showRow() override;
    bool isClosed() const override;
    void reject() override;

private:
    KitEditForm& m_form;
    std::map<std::string, QCheckBox*> m_checks;
};

class InvtTracWindow : public RecordDialog {
    Q_OBJECT
public:
    InvtTracWindow(InvtTracForm& form, ui::Toolkit& toolkit, QWidget* parent);

protected:
    void showRow() override;
    bool isClosed() const override;
    void reject() override;

private:
    InvtTracForm& m_form;
    QLabel* m_companyLabel = nullptr;
};

using WriterSource = std::function<report::ReportWriter*()>;

// Registers the bars "EditSNs" and "EditKits" and the openers of SNEdit, KitEdit and the
// tracking data editor "InvtTrac" (all modal, returning on close). `findItem` is the item
// search of "Find an Inventory Item for this Entry".
void registerRecordWindows(shell::ProcedureRegistry& procedures, shell::Globals& g,
                           ui::Toolkit& toolkit, QWidget* parent, std::function<void()> findItem,
                           WriterSource writer);

} // namespace zentu::records
