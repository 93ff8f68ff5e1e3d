/*
 * Shows the orders that stayed unposted one at a time, and the cartons of one order in a grid. In
 * the order view a button press runs one controller step through action() and then refresh(), and
 * refreshForm() copies the controller's strings into the labels, which hold no state of their own.
 * Labels and buttons are found by object name, so the names set in the constructor are also the
 * keys used later. The carton grid is filled once, in its constructor.
 */
#include "posting/widgets/not_posted_windows.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentu::posting {

namespace {

// The name is the key by which NoPostVuWindow::button() finds the result, so two buttons of one
// window must not share it. The parent owns the button.
QPushButton* makeButton(const char* caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setAutoDefault(false);
    return result;
}

} // namespace

// NoPostVuWindow

NoPostVuWindow::NoPostVuWindow(std::shared_ptr<NoPostVu> controller, ui::Toolkit& toolkit,
                               QMdiArea& area)
    : ui::FormWindow(toolkit, area, kNoPostVuWindow), m_controller(std::move(controller)) {
    setObjectName(kNoPostVuWindow);
    setWindowTitle(kNoPostVuCaption);
    // CustomizeWindowHint drops the default title-bar controls and WindowTitleHint brings back the
    // title alone. Without a close box the user leaves by Done, which lets the controller finish
    // first.
    if (QMdiSubWindow* frame = subWindow())
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* boxes = new QFormLayout;
    // The first entry spells out std::pair so that the element type can be deduced; the bare
    // braces after it take that type. The second strings must match those in refreshForm().
    for (const auto& [caption, name] : {std::pair{"Order #: ", "ordernumbr"},
                                        {"Posting status: ", "posted"},
                                        {"Total for invoice as shipped: ", "shipivctot"},
                                        {"Force posting at invoice total amount: ", "force"}}) {
        auto* value = new QLabel(this);
        value->setObjectName(name);
        value->setFrameShape(QFrame::Panel);
        value->setMinimumWidth(80);
        boxes->addRow(caption, value);
    }

    auto* moves = new QHBoxLayout;
    moves->addWidget(new QLabel("Go to ", this));
    // The order of the entries decides their place: the first four go in the row of moves, the
    // rest fill a grid two wide. Set to POST has n = 4 and lands at row 0, column 0; View Ship
    // Details has n = 8 and lands at row 2, column 0.
    const struct {
        const char* caption;
        const char* name;
        void (NoPostVu::*step)();
    } buttons[] = {{"First", "first", &NoPostVu::first},
                   {"Prior", "prior", &NoPostVu::prior},
                   {"Next", "next", &NoPostVu::next},
                   {"Last", "last", &NoPostVu::last},
                   {"Set to POST", "settopost", &NoPostVu::setToPost},
                   {"Force to POST", "forcetopost", &NoPostVu::forceToPost},
                   {"Do NOT Post", "donotpost", &NoPostVu::doNotPost},
                   {"Do NOT Force", "donotforce", &NoPostVu::doNotForce},
                   {"View Ship Details", "viewship", &NoPostVu::viewShipDetails}};
    auto* flags = new QGridLayout;
    int n = 0;
    for (const auto& b : buttons) {
        QPushButton* pressed = makeButton(b.caption, b.name, this);
        if (n < 4)
            moves->addWidget(pressed);
        else
            flags->addWidget(pressed, (n - 4) / 2, (n - 4) % 2);
        ++n;
        // The step is copied into the lambda because the table is a local that ends with the
        // constructor.
        connect(pressed, &QPushButton::clicked, this, [this, step = b.step] {
            action([&] { (m_controller.get()->*step)(); });
            refresh();
        });
    }
    QPushButton* done = makeButton("Done", "done", this);
    // The controller's done() runs before the window is released, and no refresh() follows since
    // the view is going away.
    connect(done, &QPushButton::clicked, this, [this] {
        action([&] { m_controller->done(); });
        release();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(moves);
    layout->addLayout(flags);
    layout->addWidget(done);
    // Comes last because refreshForm() looks up labels that must already exist.
    refreshForm();
}

QPushButton* NoPostVuWindow::button(const char* name) const {
    return findChild<QPushButton*>(name);
}

// Null for an unknown name. The captions and "Go to " are labels too, but have no object name, so
// they are not mistaken for a value.
QLabel* NoPostVuWindow::box(const char* name) const {
    return findChild<QLabel*>(name);
}

// The results of box() are used unchecked: renaming a label in the constructor without changing it
// here dereferences null.
void NoPostVuWindow::refreshForm() {
    box("ordernumbr")->setText(QString::fromStdString(m_controller->ordernumbr()));
    box("posted")->setText(QString::fromStdString(m_controller->posted()));
    box("shipivctot")->setText(QString::fromStdString(m_controller->shipivctot()));
    box("force")->setText(QString::fromStdString(m_controller->force()));
}

void NoPostVuWindow::open(std::shared_ptr<NoPostVu> controller, ui::Toolkit& toolkit,
                          QMdiArea& area) {
    // The old view goes first, because the new one is built under the same window name.
    toolkit.windows.release(kNoPostVuWindow);
    auto* window = new NoPostVuWindow(std::move(controller), toolkit, area);
    window->show();
    window->activate();
}

// CodBoxesWindow

CodBoxesWindow::CodBoxesWindow(const CodBoxes& boxes, QWidget* parent)
    : ui::FormDialog(parent),
      m_grid(new QTableWidget(static_cast<int>(boxes.rows().size()),
                              static_cast<int>(kCartonHeadings.size()), this)) {
    setObjectName("CodBoxes");
    setWindowTitle(kCodBoxesCaption);
    setModal(true);
    m_grid->setObjectName("cartons");
    QStringList headings;
    for (const char* heading : kCartonHeadings)
        headings << heading;
    m_grid->setHorizontalHeaderLabels(headings);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            // Each row must have at least as many cells as kCartonHeadings, since the column count
            // comes from the headings and the index is not checked. setItem() hands the item to
            // the grid.
            auto* item = new QTableWidgetItem(QString::fromStdString(boxes.rows()[r][c]));
            // Enabled alone keeps the text from being greyed while leaving out the editable and
            // selectable flags.
            item->setFlags(Qt::ItemIsEnabled);
            m_grid->setItem(r, c, item);
        }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
}

// exec() returns once the dialog is closed, so the window can live on the stack.
void CodBoxesWindow::run(const CodBoxes& boxes, QWidget* parent) {
    CodBoxesWindow window(boxes, parent);
    window.exec();
}

} // namespace zentu::posting
