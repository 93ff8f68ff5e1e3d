#include "reports/widgets/order_activity_windows.h"

#include "reports/order_activity.h"

#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zentu::reports {

namespace {

constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QPushButton* button(const QString& caption, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setAutoDefault(false);
    return result;
}

} // namespace

// OrdSelFmDialog

OrdSelFmDialog::OrdSelFmDialog(OrdSelFm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_expression(new QPlainTextEdit(QString::fromStdString(form.expression()), this)),
      m_title(new QLineEdit(QString::fromStdString(form.title()), this)),
      m_done(button("Done", this)) {
    setObjectName("OrdSelFm");
    setWindowTitle(kOrdSelFmCaption);
    setModal(true);
    m_expression->setObjectName("expression");
    m_title->setObjectName("title");
    m_done->setObjectName("done");
    // Tab leaves the expression for the title, so the form is keyed without the mouse; Enter
    // stays a new line in it.
    m_expression->setTabChangesFocus(true);
    m_expression->setMinimumSize(420, 110);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Selection Expression", this), 0, 0, Qt::AlignTop);
    layout->addWidget(m_expression, 0, 1);
    layout->addWidget(new QLabel("Title for Report", this), 1, 0);
    layout->addWidget(m_title, 1, 1);
    layout->addWidget(m_done, 2, 1, Qt::AlignRight);

    connect(m_expression, &QPlainTextEdit::textChanged, this, [this] {
        m_toolkit.actions.run(
            [this] { m_form.setExpression(m_expression->toPlainText().toStdString()); });
    });
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_toolkit.actions.run([this, &text] { m_form.setTitle(text.toStdString()); });
    });
    connect(m_done, &QPushButton::clicked, this, [this] { finish(); });
    m_expression->setFocus();
}

void OrdSelFmDialog::finish() {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = m_form.done(); });
    if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

void OrdSelFmDialog::reject() {
    finish();
}

// Registration

void registerOrderActivityReports(shell::ProcedureRegistry&, shell::Globals& g,
                                  ui::Toolkit& toolkit, QWidget* parent,
                                  std::function<report::ReportWriter*()>, std::function<void()>,
                                  std::function<void()>) {
    toolkit.windows.setOpener("OrdSelFm", [&g, &toolkit, parent] {
        OrdSelFm form(g);
        OrdSelFmDialog dialog(form, toolkit, parent);
        dialog.exec();
    });
}

} // namespace zentu::reports
