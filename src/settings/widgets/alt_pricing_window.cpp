/*
 * Builds a form with one row for each entry of kAltPricingBoxes and shows the controller's current
 * record in it. Text typed in a box goes to the controller as the box is left, and refresh() reads
 * the boxes and the record number back. The multi-line path box goes its own way: eventFilter()
 * notices when it is left, and it is kept outside m_boxes.
 */
#include "settings/widgets/alt_pricing_window.h"

#include "data/settings.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zentu::settings {

namespace d = data;

AltPricingWindow::AltPricingWindow(shell::Globals& globals, ui::Toolkit& toolkit,
                                   QWidget* parent)
    : SettingsForm(toolkit, parent), m_controller(std::make_unique<AltPricingForm>(globals)),
      m_path(new QPlainTextEdit(this)), m_record(new QLabel(this)) {
    setObjectName("AltPricing");
    setWindowTitle(kAltPricingTitle);
    AltPricingForm& form = *m_controller;
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (const AltPricingBox& box : kAltPricingBoxes) {
        layout->addWidget(new QLabel(box.label, this), row, 0);
        if (box.field == d::AltPricing::altfspec) {
            m_path->setObjectName("altfspec");
            // Tab moves to the next box instead of being typed into the path.
            m_path->setTabChangesFocus(true);
            m_path->setMaximumHeight(60);
            m_path->installEventFilter(this);
            layout->addWidget(m_path, row++, 1, 1, 2);
            continue;
        }
        QLineEdit* edit = lineBox(box.field, box.width);
        if (box.field == d::AltPricing::alttype || box.field == d::AltPricing::altcode) {
            upperCaseTyping(edit);
        }
        if (box.field == d::AltPricing::altphone || box.field == d::AltPricing::altfax) {
            // The dashes belong to the mask and stay in the text, so a box without digits reads
            // "--".
            edit->setInputMask("999-999-9999;_");
        }
        const std::string_view field = box.field;
        onLeft(edit, [&form, field](const std::string& typed) { form.fieldLeft(field, typed); });
        m_boxes.emplace_back(box.field, edit);
        layout->addWidget(edit, row++, 1, 1, 2);
    }
    layout->addWidget(new QLabel(kAltPricingCaptions[0], this), row, 0);
    layout->addWidget(m_record, row++, 1);
    const std::pair<const char*, std::function<void()>> actions[] = {
        {kAltPricingCaptions[1], [&form] { form.prior(); }},
        {kAltPricingCaptions[2], [&form] { form.next(); }},
        {kAltPricingCaptions[3], [&form] { form.create(); }},
    };
    // In the same order as `actions`, since `column` indexes both.
    const char* names[] = {"prior", "next", "create"};
    int column = 0;
    for (const auto& [caption, action] : actions) {
        QPushButton* push = actionButton(caption, action);
        push->setObjectName(names[column]);
        layout->addWidget(push, row, column++);
    }
    // Filled before the size is fixed, so the size hint takes in the record number shown.
    refresh();
    setFixedSize(sizeHint());
}

void AltPricingWindow::run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    AltPricingWindow window(globals, toolkit, parent);
    window.exec();
}

bool AltPricingWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a path changed since the last refresh() is written. The event still goes on to the base
    // class, so the box handles its loss of focus as usual.
    if (watched == m_path && event->type() == QEvent::FocusOut &&
        m_path->document()->isModified()) {
        const std::string typed = m_path->toPlainText().toStdString();
        act([&] { m_controller->fieldLeft(d::AltPricing::altfspec, typed); });
    }
    return SettingsForm::eventFilter(watched, event);
}

void AltPricingWindow::refresh() {
    AltPricingForm& form = *m_controller;
    for (const auto& [field, edit] : m_boxes) {
        edit->setText(QString::fromStdString(form.shown(field)));
        edit->setModified(false);
    }
    m_path->setPlainText(QString::fromStdString(form.shown(d::AltPricing::altfspec)));
    // Marks the text as the record's own; eventFilter() takes only later typing for a change.
    m_path->document()->setModified(false);
    m_record->setText(QString::number(form.recordNumber()));
}

} // namespace zentu::settings
