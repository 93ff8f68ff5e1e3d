/*
 * Shows one e-mail history record at a time in a read-only window, with boxes built from a table
 * of labels and field names. The viewer holds the current record and its order; the buttons act on
 * the viewer, and a refresh then writes the record into the boxes. The constructor fills the box
 * map and makes the buttons before its first refresh, because refreshForm uses them. Opening goes
 * through open, which brings forward a window that is already there.
 */
#include "printing/widgets/email_hist_window.h"

#include "data/printing.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentu::printing {

namespace d = zentu::data;

namespace {

// One row of the form: its caption, the record field it shows and the kind of box.
struct Shown {
    const char* label;
    std::string_view field;
    int width; // characters of a one-line box; 0: a text box
};

// The rows appear in this order. An entry is enough to add a box, as creation, naming and filling
// all run from this table; the viewer must know the field name.
const Shown kShown[] = {
    {"Timestamp:", d::EmailHist::timestamp, 20},
    {"Ordernumbr:", d::EmailHist::ordernumbr, 7},
    {"Ordversion:", d::EmailHist::ordversion, 3},
    {"On WS:", d::EmailHist::onws, 10},
    {"On File At:", d::EmailHist::onfileat, 0},
    {"Fromname:", d::EmailHist::fromname, 35},
    {"Fromaddr:", d::EmailHist::fromaddr, 0},
    {"Toname:", d::EmailHist::toname, 0},
    {"Toaddr:", d::EmailHist::toaddr, 0},
    {"Subject:", d::EmailHist::subject, 0},
    {"Body:", d::EmailHist::body, 0},
    {"Send Status:", d::EmailHist::sendstatus, 10},
    {"Attachments", d::EmailHist::attached, 0},
};

} // namespace

EmailHistWindow::EmailHistWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area)
    : ui::FormWindow(toolkit, area, kEmailHistWindow), m_viewer(g) {
    setObjectName(kEmailHistWindow);
    setWindowTitle(kEmailHistCaption);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(kEmailHistHeading, this);
    heading->setObjectName("heading");
    layout->addWidget(heading);
    auto* form = new QFormLayout;
    for (const Shown& shown : kShown) {
        QWidget* box = nullptr;
        if (shown.width > 0) {
            auto* line = new QLineEdit(this);
            line->setReadOnly(true);
            // Room for the given number of the letter M plus one to spare: width 20 gives 21 of
            // them. It is a minimum size and does not cut longer text.
            line->setMinimumWidth(fontMetrics().horizontalAdvance('M') * (shown.width + 1));
            box = line;
        } else {
            auto* text = new QPlainTextEdit(this);
            text->setReadOnly(true);
            // Three text lines and 8 pixels more: with a line spacing of 15 the box is 53 high.
            text->setFixedHeight(fontMetrics().lineSpacing() * 3 + 8);
            box = text;
        }
        // The length is passed along because a string_view need not end in a zero character.
        box->setObjectName(QString::fromUtf8(shown.field.data(), shown.field.size()));
        box->setFocusPolicy(Qt::NoFocus);
        form->addRow(shown.label, box);
        // The field name is the key for both refreshForm and box(); box() throws for a name not in
        // the table.
        m_boxes[std::string(shown.field)] = box;
    }
    layout->addLayout(form);

    m_order = new QPushButton(kOrderByTime, this);
    m_order->setObjectName("order");
    m_order->setAutoDefault(false);
    layout->addWidget(m_order);
    connect(m_order, &QPushButton::clicked, this, [this] {
        action([this] { m_viewer.switchOrder(); });
        // Renews the button's caption as well as the boxes, since refreshForm sets both.
        refresh();
    });

    // Gives the bar the window's refresh to call. The viewer is a member of this window.
    m_viewer.bar().setShown([this] { refresh(); });
    m_bar = new ui::RecordBarWidget(
        m_viewer.bar(), toolkit.actions, [this] { release(); }, this);
    // Only the e-mail of order documents writes history.
    for (const char* name : {"add", "edit", "delete"})
        m_bar->button(name)->hide();
    QPushButton* find = m_bar->button("find");
    // Drops the handlers the bar widget connected to the button; otherwise one click would run
    // those as well as findOrder.
    find->disconnect();
    connect(find, &QPushButton::clicked, this, [this] {
        action([this] { m_viewer.findOrder(); });
        refresh();
    });
    layout->addWidget(m_bar);
    // Last, when the boxes and the order button exist.
    refresh();
}

void EmailHistWindow::refreshForm() {
    for (const auto& [field, box] : m_boxes) {
        const QString text = QString::fromStdString(m_viewer.text(field));
        // Boxes are kept as plain QWidget pointers, so the cast finds out which of the two kinds
        // takes the text.
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setText(text);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
            memo->setPlainText(text);
    }
    m_order->setText(QString::fromStdString(m_viewer.orderButtonCaption()));
}

void EmailHistWindow::closeEvent(QCloseEvent* event) {
    // The event is refused and release does the closing, the same call the record bar was given.
    event->ignore();
    release();
}

void EmailHistWindow::open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area) {
    if (toolkit.windows.isOpen(kEmailHistWindow)) {
        toolkit.windows.activate(kEmailHistWindow);
        return;
    }
    auto* window = new EmailHistWindow(g, toolkit, area);
    window->show();
    if (QMdiSubWindow* frame = window->subWindow()) {
        const QSize room = area.viewport()->size();
        // Centres the frame once it has been shown and has a size: a frame 600 wide in a room of
        // 1000 starts at 200. A frame larger than the room starts at 0, which keeps its top left
        // corner in view.
        frame->move(std::max(0, (room.width() - frame->width()) / 2),
                    std::max(0, (room.height() - frame->height()) / 2));
    }
    window->activate();
}

} // namespace zentu::printing
