/*
 * Builds a read-only window over the item its InvtVue view read at construction, and handles how
 * that window is replaced and closed. The constructor turns the view's boxes, taken by position,
 * into labelled controls recorded by field name in m_boxes, then adds a table with two years of
 * monthly figures. open is the entry: it notes which window was on top, releases a view already
 * open, builds a new one and stores the noted name in it. The close box and Ctrl+F4 both end in
 * release, which activates the window of that name.
 */
#include "items/widgets/invt_vue_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zentu::items {

InvtVueWindow::InvtVueWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area)
    : ui::FormWindow(toolkit, area, kInvtVue), m_view(g) {
    setObjectName(kInvtVue);
    setWindowTitle(InvtVue::kCaption);
    // CustomizeWindowHint drops the frame's default hints, so the title bar has just what is named
    // here: title, system menu and close box, with no minimise or maximise button.
    if (QMdiSubWindow* frame = subWindow()) {
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // An empty label marks a text of several lines, which becomes a memo three lines high; a box
    // with a label becomes a single-line edit. Either way the control is recorded in m_boxes for
    // box() to find.
    const auto makeBox = [this](const InvtVue::Box& shown) -> QWidget* {
        QWidget* made = nullptr;
        if (shown.label.empty()) {
            auto* memo = new QPlainTextEdit(QString::fromStdString(shown.text), this);
            memo->setReadOnly(true);
            memo->setFixedHeight(fontMetrics().lineSpacing() * 3 + 8);
            made = memo;
        } else {
            auto* line = new QLineEdit(QString::fromStdString(shown.text), this);
            line->setReadOnly(true);
            line->setCursorPosition(0);
            // Wide enough for what the box shows (27 characters at most), no wider.
            const int chars = shown.field == "desc" || shown.field == "desc27_1" ? 28 : 15;
            // The product is taken before the division by 4. With an M 10 pixels wide, 28
            // characters give 840 / 4 + 12 = 222 pixels, and 15 give 112 + 12 = 124.
            line->setFixedWidth(fontMetrics().horizontalAdvance('M') * chars * 3 / 4 + 12);
            made = line;
        }
        made->setObjectName(QString::fromStdString(shown.field));
        made->setFocusPolicy(Qt::NoFocus);
        m_boxes[shown.field] = made;
        return made;
    };
    // The layout below goes by index: 0 to 3, 4 to 12 in rows of four, three and two, 13 to 16,
    // and 17 for the message. The view must supply at least 18 boxes in this order; one inserted
    // there shifts the later indexes here.
    const std::vector<InvtVue::Box>& boxes = m_view.boxes();
    // Item, Abbrcat, Desc, Size: a label beside each box.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromStdString(boxes[i].label), this), i, 0);
        grid->addWidget(makeBox(boxes[i]), i, 1, 1, 3, Qt::AlignLeft);
    }
    // The three rows of figures, headings above their boxes.
    int row = 4;
    // Each pair is the first index and the number of boxes. Headings go on row and boxes on row +
    // 1, so row steps 4, 6, 8 and the single boxes after this start at row 10.
    for (const auto& [first, count] : std::vector<std::pair<int, int>>{{4, 4}, {8, 3}, {11, 2}}) {
        for (int c = 0; c < count; ++c) {
            grid->addWidget(new QLabel(QString::fromStdString(boxes[first + c].label), this), row,
                            c);
            grid->addWidget(makeBox(boxes[first + c]), row + 1, c);
        }
        row += 2;
    }
    for (int i = 13; i < 17; ++i) {
        grid->addWidget(new QLabel(QString::fromStdString(boxes[i].label), this), row, 0);
        grid->addWidget(makeBox(boxes[i]), row, 1);
        ++row;
    }
    layout->addLayout(grid);

    m_months = new QTableWidget(2, 13, this);
    m_months->setObjectName("months");
    m_months->setFocusPolicy(Qt::NoFocus);
    m_months->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headings;
    for (const char* heading : InvtVue::monthHeadings())
        headings << heading;
    headings << "Total";
    m_months->setHorizontalHeaderLabels(headings);
    m_months->setVerticalHeaderLabels({"Last Year", "Current Year"});
    for (int c = 0; c < 13; ++c) {
        m_months->setItem(0, c, new QTableWidgetItem(QString::fromStdString(m_view.lastYear()[c])));
        m_months->setItem(1, c,
                          new QTableWidgetItem(QString::fromStdString(m_view.currentYear()[c])));
        m_months->item(0, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_months->item(1, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_months->setColumnWidth(c, 52);
    }
    // The scroll bars are switched off, so the fixed size has to hold the whole table: the header
    // and two rows in height, and 13 columns of 52 pixels, 676 in all, beside the row headings in
    // width.
    m_months->setFixedHeight(m_months->horizontalHeader()->sizeHint().height() +
                             2 * m_months->verticalHeader()->defaultSectionSize() + 6);
    m_months->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_months->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_months->setFixedWidth(m_months->verticalHeader()->sizeHint().width() + 13 * 52 + 4);
    layout->addWidget(m_months);
    // The message alone takes the keyboard, read-only, so that a long one can be read by keys
    // and the view has a control to hold the focus while it is the active window.
    QWidget* message = makeBox(boxes[17]);
    message->setFocusPolicy(Qt::StrongFocus);
    // The filter sits on the message alone, the one control here that can hold the focus, so
    // Ctrl+F4 reaches it while the view is being used.
    message->installEventFilter(this);
    layout->addWidget(message);
}

QWidget* InvtVueWindow::box(const std::string& field) const {
    const auto it = m_boxes.find(field);
    return it == m_boxes.end() ? nullptr : it->second;
}

bool InvtVueWindow::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+F4 asks the window to close, as its close box does.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must equal Ctrl exactly, so Ctrl+Shift+F4 goes on to the base class.
        if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::ControlModifier) {
            release();
            return true;
        }
    }
    return ui::FormWindow::eventFilter(watched, event);
}

// The event is ignored so that Qt does not close the window by itself; release does the closing
// and hands the activation back.
void InvtVueWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    release();
}

// The name and the toolkit are taken into locals first, because nothing of this object is read
// once the base class has released it. An empty name activates no window.
void InvtVueWindow::release() {
    const std::string back = m_openedFrom;
    ui::Toolkit& kit = toolkit();
    ui::FormWindow::release();
    if (!back.empty())
        kit.windows.activate(back);
}

void InvtVueWindow::open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area) {
    std::string openedFrom = toolkit.windows.topmostName();
    // When the view itself is on top, its own origin is carried over; otherwise the new view would
    // name itself as the window to return to.
    if (ui::sameWindowName(openedFrom, kInvtVue)) {
        if (auto* shown = dynamic_cast<InvtVueWindow*>(toolkit.windows.find(kInvtVue)))
            openedFrom = shown->m_openedFrom;
    }
    // The base version is called by its qualified name, so that replacing the view skips the
    // activation that this class's release adds.
    if (ui::ProgramWindow* shown = toolkit.windows.find(kInvtVue))
        static_cast<InvtVueWindow*>(shown)->ui::FormWindow::release();
    auto* window = new InvtVueWindow(g, toolkit, area);
    window->m_openedFrom = openedFrom;
    window->show();
    // Centred after show, from the frame's size at that point. The lower bound of 0 keeps the top
    // left corner in sight: a frame 700 wide in an area 600 wide would otherwise start at -50.
    if (QMdiSubWindow* frame = window->subWindow()) {
        const QSize room = area.viewport()->size();
        frame->move(std::max(0, (room.width() - frame->width()) / 2),
                    std::max(0, (room.height() - frame->height()) / 2));
    }
    window->activate();
}

} // namespace zentu::items
