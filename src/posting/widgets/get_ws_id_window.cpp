/*
 * Takes an ID typed by the user and passes it, with the choice to use it or not, to the
 * controller. Each edit goes through setId and the box then shows what id() returns, so the
 * controller decides the text. Either choice runs its action first and closes the window
 * afterwards, which deletes it when open() made it.
 */
#include "posting/widgets/get_ws_id_window.h"

#include "ui/form_keys.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::posting {

GetWsIDWindow::GetWsIDWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_toolkit(toolkit), m_controller(g),
      m_id(new QLineEdit(QString::fromStdString(m_controller.id()), this)),
      m_use(new QPushButton("USE ID", this)), m_doNotUse(new QPushButton("DO NOT USE ID", this)) {
    setObjectName("GetWsID");
    setWindowTitle(GetWsID::kTitle);
    setModal(false);
    m_id->setObjectName("id");
    m_id->setMaxLength(static_cast<int>(GetWsID::kWidth));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("ID", this), 0, 0);
    layout->addWidget(m_id, 0, 1, 1, 2);
    layout->addWidget(m_use, 1, 1);
    layout->addWidget(m_doNotUse, 1, 2);

    // Capitals as typed.
    connect(m_id, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_toolkit.actions.run([&] {
            m_controller.setId(text.toStdString());
            // setText puts the cursor at the end, so its place is saved and put back for typing in
            // mid-text. setText does not emit textEdited, so this handler is not entered again.
            const int cursor = m_id->cursorPosition();
            m_id->setText(QString::fromStdString(m_controller.id()));
            m_id->setCursorPosition(cursor);
        });
    });
    const auto use = [this] {
        m_toolkit.actions.run([this] { m_controller.useId(); });
        close();
    };
    ui::setEnterAction(*m_id, use);
    connect(m_use, &QPushButton::clicked, this, use);
    connect(m_doNotUse, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_controller.doNotUseId(); });
        close();
    });
}

GetWsIDWindow* GetWsIDWindow::open(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent) {
    auto* window = new GetWsIDWindow(g, toolkit, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

} // namespace zentu::posting
