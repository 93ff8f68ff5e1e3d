// Masked input of a password: what is typed shows as bullets, cannot be copied, cut or dragged
// out, and the text is cleared as soon as the caller has taken it, so it lives no longer than
// the check that needs it.
#pragma once

#include <QLineEdit>

#include <string>

namespace zentu::ui {

class MaskedInput : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedInput(QWidget* parent = nullptr);

    // The typed text, once: the field is empty afterwards.
    std::string takeText();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zentu::ui
