/*
 * Provides a window for browsing the posting list and two modal dialogs that start printing. The
 * list window joins a record bar to a RecordForm, so that moves of the bar show in the boxes. The
 * dialogs live only as long as their static run() call; their print buttons pass the work through
 * toolkit.actions and then accept the dialog.
 */
#include "posting/widgets/recurring_posting_windows.h"

#include "data/posting.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentu::posting {

namespace {

// Push buttons in a dialog are auto-default, so Enter could press one; switching that off keeps a
// stray Enter from starting a print.
QPushButton* button(const char* caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setAutoDefault(false);
    return result;
}

} // namespace

// PostListWindow

PostListWindow::PostListWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area)
    : ui::FormWindow(toolkit, area, kPostListWindow),
      m_bar(g.workAreas(), kPostListAlias, g.dialogs()),
      m_form(new RecordForm(
          g.workAreas(), kPostListAlias, m_bar, toolkit.actions, [this] { release(); }, this)) {
    setObjectName(kPostListWindow);
    setWindowTitle(kPostListTitle);
    namespace P = data::PostList;
    // The captions and fields repeat those of the boxes below; a field added to one list does not
    // appear in the other by itself.
    m_bar.setPrintedFields(kPostListTitle, {{"Ordernumbr:", std::string(P::ordernumbr)},
                                            {"Acctnum:", std::string(P::acctnum)},
                                            {"Acctnam:", std::string(P::acctnam)}});
    auto* heading = new QLabel(kPostListTitle, this);
    heading->setObjectName("heading");
    m_form->addBox("Ordernumbr:", std::string(P::ordernumbr));
    m_form->addBox("Acctnum:", std::string(P::acctnum));
    m_form->addBox("Acctnam:", std::string(P::acctnam));
    m_form->addBar();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_form);
    // The first move waits until the boxes and the bar's widget are in place, so that a refresh
    // set off by it finds them all.
    toolkit.actions.run([this] { m_bar.first(); });
}

// A window already open is brought forward instead of being built again, so there is one list
// window at a time.
void PostListWindow::open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area) {
    if (toolkit.windows.isOpen(kPostListWindow)) {
        toolkit.windows.activate(kPostListWindow);
        return;
    }
    auto* window = new PostListWindow(g, toolkit, area);
    window->show();
    window->activate();
}

// RepInvcsWindow

RepInvcsWindow::RepInvcsWindow(shell::Globals& g, ui::Toolkit& toolkit,
                               std::function<void()> printIt, QWidget* parent)
    : ui::FormDialog(parent), m_controller(g, std::move(printIt)),
      m_printAll(new QCheckBox("Print All Invoices", this)),
      m_print(button("Press to Print Invoices", "print", this)),
      m_quit(button("Quit", "quit", this)) {
    setObjectName("RepInvcs");
    setWindowTitle(kRepInvcsTitle);
    setModal(true);
    m_printAll->setObjectName("printall");
    // Set before toggled is connected, so the controller hears of the box only when it is changed
    // later.
    m_printAll->setChecked(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_printAll);
    layout->addWidget(m_print);
    layout->addWidget(m_quit);
    connect(m_printAll, &QCheckBox::toggled, this,
            [this](bool on) { m_controller.setPrintAll(on); });
    // The invoices are printed while the dialog is still open, and accept() then ends exec(). The
    // toolkit is held by reference and must outlive the dialog.
    connect(m_print, &QPushButton::clicked, this, [this, &toolkit] {
        toolkit.actions.run([this] { m_controller.printInvoices(); });
        accept();
    });
    // Leaves without calling the controller, so nothing is printed.
    connect(m_quit, &QPushButton::clicked, this, [this] { reject(); });
}

void RepInvcsWindow::run(shell::Globals& g, ui::Toolkit& toolkit, std::function<void()> printIt,
                         QWidget* parent) {
    // The result of exec() is dropped, so the caller is not told whether the user printed or quit.
    RepInvcsWindow window(g, toolkit, std::move(printIt), parent);
    window.exec();
}

// RepRptWindow

RepRptWindow::RepRptWindow(ui::Toolkit& toolkit, std::function<void()> print, QWidget* parent)
    : ui::FormDialog(parent),
      m_print(button("Press to Print Recurring Orders Report", "print", this)) {
    setObjectName("RepRpt");
    setWindowTitle(kRepRptTitle);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_print);
    // The callback is moved into the lambda, which the connection keeps for the life of the
    // button. Closing the dialog by other means never runs it.
    connect(m_print, &QPushButton::clicked, this, [this, &toolkit, print = std::move(print)] {
        toolkit.actions.run(print);
        accept();
    });
}

void RepRptWindow::run(ui::Toolkit& toolkit, std::function<void()> print, QWidget* parent) {
    RepRptWindow window(toolkit, std::move(print), parent);
    window.exec();
}

} // namespace zentu::posting
