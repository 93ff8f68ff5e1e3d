/*
 * Shows a pick list as a modal window and turns clicks and keys into calls on the PickList, which
 * holds the rows and the highlight. A change of the current row is passed on as the new highlight,
 * so choosing needs no row number. A click or Enter ends in choose(), the Esc button or key in
 * abandon(); both run the PickList's own step through the action wrapper and then close the
 * window.
 */
#include "shell/widgets/pick_list_window.h"

#include "ui/form_keys.h"

#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace zentu::shell {

PickListWindow::PickListWindow(PickList& list, ui::Toolkit& toolkit, QWidget* parent,
                               const QString& iconFile)
    : ui::FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_pick(list), m_toolkit(toolkit), m_listBox(new QListWidget(this)),
      m_escButton(new QPushButton("Esc/Abandon", this)) {
    setObjectName("lkupform");
    setModal(true);
    setWindowTitle(QString::fromStdString(m_pick.caption));
    if (!iconFile.isEmpty() && QFileInfo::exists(iconFile)) {
        setWindowIcon(QIcon(iconFile));
    }
    const PickListGeometry& at = m_pick.geometry;
    // Positions count from the main window's top-left corner.
    QPoint origin = parent ? parent->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    setGeometry(origin.x() + at.left, origin.y() + at.top, at.width, at.height);

    m_listBox->setObjectName("ListBox1");
    m_listBox->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const std::string& row : m_pick.rows()) {
        m_listBox->addItem(QString::fromStdString(row));
    }
    // Room for the button strip at the bottom.
    int buttonHeight = m_escButton->sizeHint().height();
    // With a height of 300 and a button 25 high, the list gets 255 and ends at 265, and the button
    // starts at 270. A very low window still keeps a list 20 high.
    m_listBox->setGeometry(10, 10, at.listWidth, std::max(20, at.height - 20 - buttonHeight));
    // Done before currentRowChanged is connected, so the starting highlight is not reported back
    // to the PickList it came from.
    if (std::optional<std::size_t> row = m_pick.highlighted()) {
        m_listBox->setCurrentRow(static_cast<int>(*row));
    }
    m_listBox->installEventFilter(this);

    m_escButton->setObjectName("EscBtn");
    m_escButton->setAutoDefault(false);
    m_escButton->setGeometry(25, at.height - 5 - buttonHeight, m_escButton->sizeHint().width(),
                             buttonHeight);
    if (m_pick.showsInfoButton()) {
        m_infoButton = new QPushButton("&Info", this);
        m_infoButton->setObjectName("InfoCmdBtn1");
        m_infoButton->setAutoDefault(false);
        m_infoButton->setGeometry(0, 0, m_infoButton->sizeHint().width(), 16);
        connect(m_infoButton, &QPushButton::clicked, this,
                [this] { m_toolkit.actions.run([this] { m_pick.info(); }); });
    }

    // The arrows move the current row without a click; only a click chooses.
    connect(m_listBox, &QListWidget::currentRowChanged, this, [this](int row) {
        // Qt sends -1 when no row is current; cast to size_t it would become a huge index.
        if (row >= 0) {
            m_pick.highlight(static_cast<std::size_t>(row));
        }
    });
    connect(m_listBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click on the row that is already current raises no currentRowChanged, so the highlight
        // is set here as well.
        m_pick.highlight(static_cast<std::size_t>(m_listBox->row(item)));
        choose();
    });
    connect(m_escButton, &QPushButton::clicked, this, [this] { abandon(); });
    m_listBox->setFocus();
}

void PickListWindow::run(PickList& list, ui::Toolkit& toolkit, QWidget* parent,
                         const QString& iconFile) {
    PickListWindow window(list, toolkit, parent, iconFile);
    window.exec();
}

void PickListWindow::choose() {
    m_toolkit.actions.run([this] { m_pick.choose(); });
    done(QDialog::Accepted);
}

void PickListWindow::abandon() {
    m_toolkit.actions.run([this] { m_pick.abandon(); });
    // done() closes the window directly, because reject() is overridden to do nothing.
    done(QDialog::Rejected);
}

bool PickListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_listBox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter or Esc with Shift, Ctrl or Alt held is left to the normal handling.
        if (ui::withoutShiftCtrlAlt(*key)) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                choose();
                return true;
            case Qt::Key_Escape:
                abandon();
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zentu::shell
