/*
 * Shows a modal prompt, closes on the first key press and hands back its character, either
 * directly or through a reader bound to a parent window.
 */
#include "items/widgets/drawer_key_dialog.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zentu::items {

namespace {

class DrawerKeyDialog : public QDialog {
public:
    DrawerKeyDialog(const std::string& prompt, QWidget* parent) : QDialog(parent) {
        setObjectName("DrawerKey");
        setModal(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QString::fromStdString(prompt), this));
    }
    std::optional<char> key;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString text = event->text();
        // "a" gives 'a', while F1 or "é" leaves the key empty and still closes the window. Escape
        // comes here too, because QDialog's own key handler is not called.
        if (text.size() == 1 && text.at(0).unicode() < 128)
            key = static_cast<char>(text.at(0).unicode());
        accept();
    }
};

} // namespace

std::optional<char> readDrawerKey(const std::string& prompt, QWidget* parent) {
    DrawerKeyDialog dialog(prompt, parent);
    dialog.exec();
    return dialog.key;
}

std::function<std::optional<char>(const std::string&)> drawerKeyReader(QWidget* parent) {
    return [parent](const std::string& prompt) { return readDrawerKey(prompt, parent); };
}

} // namespace zentu::items
