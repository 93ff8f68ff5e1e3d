// The windows of posting and printing recurring orders (posting/post_many.h):
//   PostListWindow  the browser "POSTLIST" over the posting list, one row at a time with the
//                   record bar; a window of the window area, not modal, open by the name
//                   PostList;
//   RepInvcsWindow  "Invoices from Recurring Orders  Print Form": "Print All Invoices",
//                   "Press to Print Invoices" and "Quit"; modal;
//   RepRptWindow    "Recurring Orders Print Form" with its one button; modal.
#pragma once

#include <QDialog>

#include "posting/post_many.h"
#include "posting/widgets/record_form.h"
#include "ui/form_dialog.h"
#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <functional>

class QCheckBox;
class QMdiArea;
class QPushButton;

namespace zentu::posting {

inline constexpr const char* kPostListWindow = "PostList";

class PostListWindow : public ui::FormWindow {
    Q_OBJECT
public:
    // Requires: the posting list open under kPostListAlias.
    PostListWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area);
    // Brings the open browser forward, or shows a new one; Exit releases it.
    static void open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area);

    ui::RecordBar& bar() { return m_bar; }
    RecordForm* form() const { return m_form; }

private:
    ui::RecordBar m_bar;
    RecordForm* m_form;
};

class RepInvcsWindow : public ui::FormDialog {
    Q_OBJECT
public:
    RepInvcsWindow(shell::Globals& g, ui::Toolkit& toolkit, std::function<void()> printIt,
                   QWidget* parent = nullptr);
    static void run(shell::Globals& g, ui::Toolkit& toolkit, std::function<void()> printIt,
                    QWidget* parent);

    RepInvcs& controller() { return m_controller; }
    QCheckBox* printAll() const { return m_printAll; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* quitButton() const { return m_quit; }

private:
    RepInvcs m_controller;
    QCheckBox* m_printAll;
    QPushButton* m_print;
    QPushButton* m_quit;
};

class RepRptWindow : public ui::FormDialog {
    Q_OBJECT
public:
    // `print` previews the report (printRecurringOrders).
    RepRptWindow(ui::Toolkit& toolkit, std::function<void()> print, QWidget* parent = nullptr);
    static void run(ui::Toolkit& toolkit, std::function<void()> print, QWidget* parent);

    QPushButton* printButton() const { return m_print; }

private:
    QPushButton* m_print;
};

} // namespace zentu::posting
