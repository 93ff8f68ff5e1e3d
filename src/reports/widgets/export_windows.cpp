#include "reports/widgets/export_windows.h"

#include "shell/widgets/date_dialog_windows.h"
#include "ui/toolkit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zentu::reports {

Invt2XlDialog::Invt2XlDialog(Invt2Xl& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_form(form), m_toolkit(toolkit), m_fields(new QButtonGroup(this)),
      m_from(new QLineEdit(this)), m_to(new QLineEdit(this)),
      m_export(new QPushButton("Export", this)), m_quit(new QPushButton("Quit", this)) {
    setObjectName("Invt2Xl");
    setWindowTitle(Invt2Xl::kCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* choice = new QGroupBox("Select Field", this);
    auto* choiceLayout = new QVBoxLayout(choice);
    const auto& captions = Invt2Xl::fieldCaptions();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(QString::fromStdString(captions[i]), choice);
        option->setObjectName(QString("field%1").arg(i));
        m_fields->addButton(option, static_cast<int>(i));
        choiceLayout->addWidget(option);
    }
    m_fields->button(static_cast<int>(m_form.field))->setChecked(true);
    connect(m_fields, &QButtonGroup::idClicked, this,
            [this](int id) { m_form.field = static_cast<Invt2Xl::KeyField>(id); });
    layout->addWidget(choice);

    layout->addWidget(new QLabel("Use records only if selected field is:", this));
    auto* bounds = new QHBoxLayout;
    m_from->setObjectName("from");
    m_to->setObjectName("to");
    bounds->addWidget(new QLabel("Greater than or equal to", this));
    bounds->addWidget(m_from);
    bounds->addWidget(new QLabel("and Less than or equal to", this));
    bounds->addWidget(m_to);
    layout->addLayout(bounds);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_export, m_quit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    m_export->setObjectName("export");
    m_quit->setObjectName("quit");
    layout->addLayout(buttons);

    connect(m_export, &QPushButton::clicked, this, [this] {
        m_form.from = m_from->text().toStdString();
        m_form.to = m_to->text().toStdString();
        m_toolkit.actions.run([this] { m_form.exportItems(); });
        accept();
    });
    connect(m_quit, &QPushButton::clicked, this, [this] { accept(); });
}

void Invt2XlDialog::reject() { m_quit->click(); }

void Invt2XlDialog::escape() { m_quit->click(); }

void registerExportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              ui::Toolkit& toolkit, QWidget* parent) {
    ExportOpeners openers;
    openers.getDates = [&g, &toolkit, parent] { shell::GetDatesDialog::run(g, toolkit, parent); };
    openers.invt2Xl = [&toolkit, parent](Invt2Xl& form) {
        Invt2XlDialog dialog(form, toolkit, parent);
        dialog.exec();
    };
    addExportProcedures(procedures, g, openers);
}

} // namespace zentu::reports
