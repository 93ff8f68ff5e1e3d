#include "shell/widgets/main_menu_bar.h"

#include "shell/procedure_registry.h"
#include "ui/action_wrapper.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace zentu::shell {

namespace {

QString qtCaption(std::string_view caption, char accessKey) {
    return QString::fromStdString(markedCaption(caption, accessKey));
}

} // namespace

MainMenuBar::MainMenuBar(QMenuBar& bar, const ProcedureRegistry& registry,
                         ui::ActionWrapper& actions, QObject* parent)
    : QObject(parent), m_bar(bar), m_registry(registry), m_actions(actions) {}

MainMenuBar::~MainMenuBar() {
    if (m_holder) {
        for (QAction* action : m_bar.actions()) {
            m_bar.removeAction(action);
        }
        delete m_holder;
    }
}

void MainMenuBar::show(const MainMenu& menu) {
    m_menu = menu;

    // The bar is reduced to nothing and built anew; the previous build goes when control is
    // back in the event loop (see the trap in the header).
    for (QAction* action : m_bar.actions()) {
        m_bar.removeAction(action);
    }
    if (m_holder) {
        m_holder->deleteLater();
    }
    auto* holder = new QWidget(&m_bar);
    holder->hide();
    m_holder = holder;

    for (const MenuPad& pad : m_menu.pads()) {
        if (pad.standardEdit) {
            addEditPad(holder);
        } else if (!pad.procedure.empty()) {
            if (m_registry.isRegistered(pad.procedure)) {
                auto* action = new QAction(qtCaption(pad.caption, pad.accessKey), holder);
                connect(action, &QAction::triggered, this,
                        [this, name = pad.procedure] { runProcedure(name); });
                m_bar.addAction(action);
            }
        } else if (const MenuPopup* popup = m_menu.popup(pad.popup)) {
            if (QMenu* built = buildPopup(*popup, holder)) {
                built->setTitle(qtCaption(pad.caption, pad.accessKey));
                m_bar.addMenu(built);
            }
        }
    }
}

QMenu* MainMenuBar::buildPopup(const MenuPopup& popup, QWidget* holder) {
    auto* menu = new QMenu(holder);
    menu->setObjectName(QString::fromStdString(popup.name));
    for (const MenuBar& bar : popup.bars) {
        const QString caption = qtCaption(bar.caption, bar.accessKey);
        if (!bar.subPopup.empty()) {
            const MenuPopup* sub = m_menu.popup(bar.subPopup);
            if (QMenu* built = sub ? buildPopup(*sub, holder) : nullptr) {
                built->setTitle(caption);
                menu->addMenu(built);
            }
        } else if (m_registry.isRegistered(bar.procedure)) {
            QAction* action = menu->addAction(caption);
            // Named as the model names it: the pop-up and the bar's number.
            action->setObjectName(
                QString::fromStdString(popup.name + " " + std::to_string(bar.number)));
            connect(action, &QAction::triggered, this,
                    [this, name = bar.procedure] { runProcedure(name); });
        }
    }
    if (menu->actions().isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void MainMenuBar::addEditPad(QWidget* holder) {
    auto* edit = new QMenu(QStringLiteral("&Edit"), holder);
    struct EditAction {
        const char* caption;
        QKeySequence::StandardKey key;
        const char* slot; // the slot of the focused text widget
    };
    const EditAction actions[] = {
        {"&Undo", QKeySequence::Undo, "undo"},
        {"&Redo", QKeySequence::Redo, "redo"},
        {"Cu&t", QKeySequence::Cut, "cut"},
        {"&Copy", QKeySequence::Copy, "copy"},
        {"&Paste", QKeySequence::Paste, "paste"},
        {"Select &All", QKeySequence::SelectAll, "selectAll"},
    };
    for (const EditAction& entry : actions) {
        QAction* action = edit->addAction(QString::fromLatin1(entry.caption));
        action->setShortcut(entry.key);
        connect(action, &QAction::triggered, this, [slot = entry.slot] {
            if (QWidget* focused = QApplication::focusWidget()) {
                // Widgets without the slot (a grid, a button) simply do nothing.
                QMetaObject::invokeMethod(focused, slot);
            }
        });
    }
    m_bar.addMenu(edit);
}

void MainMenuBar::runProcedure(const std::string& name) {
    // Looked up when chosen, by name: the procedure may rebuild the bar while it runs.
    m_actions.run([this, name] { m_registry.run(name); });
}

void MainMenuBar::rebuildModePads(const MainMenuInputs& in) {
    MainMenu menu = m_menu;
    shell::rebuildModePads(menu, in);
    show(menu);
}

void MainMenuBar::switchOff() {
    m_bar.setEnabled(false);
}

void MainMenuBar::switchOn() {
    m_bar.setEnabled(true);
}

bool MainMenuBar::isSwitchedOn() const {
    return m_bar.isEnabled();
}

MainMenuBar::Saved MainMenuBar::save() const {
    return {m_menu, isSwitchedOn()};
}

void MainMenuBar::restore(const Saved& saved) {
    // A bar as it was is left standing: the menu whose bar ran the report is still on the stack
    // under the report's dialogs, and a rebuild deletes it from the first event loop that
    // runs, which may be the loop of one of those dialogs.
    if (renderMainMenu(saved.menu) != renderMainMenu(m_menu)) {
        show(saved.menu);
    }
    m_bar.setEnabled(saved.switchedOn);
}

} // namespace zentu::shell
