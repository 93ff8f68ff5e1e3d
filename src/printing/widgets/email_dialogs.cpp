/*
 * Builds two modal dialogs, one for entering a recipient and one for the message itself, and the
 * functions that run them. Handlers that start a controller step first copy the boxes into the
 * controller with take, inside the same act, so the step works on what is on the screen. Where a
 * step may change values, refresh then copies them back into the boxes. Abandoning goes through
 * reject, which tells the controller before the window closes; accepting does not.
 */
#include "printing/widgets/email_dialogs.h"

#include "data/printing.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentu::printing {

namespace d = zentu::data;

namespace {

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    // Enter in a one-line box must not press a button such as Send.
    result->setAutoDefault(false);
    return result;
}

// A width of 0 sets no limit of its own and leaves Qt's default.
QLineEdit* lineBox(const QString& name, int width, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (width > 0)
        box->setMaxLength(width);
    return box;
}

MemoBox* memoBox(const QString& name, QWidget* parent) {
    auto* box = new MemoBox(parent);
    box->setObjectName(name);
    // Tab moves on to the next box instead of entering a tab character, so the keyboard can leave
    // the memo and left is emitted.
    box->setTabChangesFocus(true);
    box->setFixedHeight(60);
    return box;
}

std::string textOf(const QLineEdit* box) {
    return box->text().toStdString();
}
std::string textOf(const QPlainTextEdit* box) {
    return box->toPlainText().toStdString();
}

// Sets the text only when it differs, because setText moves the cursor to the end and clears the
// undo history. A refresh thus leaves unchanged boxes as the user had them.
void display(QLineEdit* box, const std::string& text) {
    if (box->text().toStdString() != text)
        box->setText(QString::fromStdString(text));
}

// The same test for a memo, where setPlainText would also reset cursor and undo history.
void display(QPlainTextEdit* box, const std::string& text) {
    if (box->toPlainText().toStdString() != text)
        box->setPlainText(QString::fromStdString(text));
}

} // namespace

// QPlainTextEdit has no editingFinished, so this signal serves in its place. The base class
// handles the event first, and listeners run after it. It is emitted at each loss of focus,
// whether or not the text was changed.
void MemoBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    emit left();
}

EAddrEntryDialog::EAddrEntryDialog(EAddrEntry& controller, ui::Toolkit& toolkit, QWidget* parent)
    : QDialog(parent), m_controller(controller), m_toolkit(toolkit) {
    setWindowTitle(EAddrEntry::kCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = lineBox("gvEName", 0, this);
    m_address = lineBox("gvEAddr", 0, this);
    form->addRow("Recipient's Name", m_name);
    form->addRow("Email Address", m_address);
    layout->addLayout(form);
    connect(m_name, &QLineEdit::editingFinished, this, [this] { take(); });
    connect(m_address, &QLineEdit::editingFinished, this, [this] {
        // The address is stored before addressLeft runs, so the controller judges the text just
        // typed; refresh then shows whatever it changed.
        act([this] {
            take();
            m_controller.addressLeft();
        });
        refresh();
    });

    auto* fromRecord = button("Get Address from  Customer or Delivery Record", "getaddress", this);
    auto* add = button("Add This Address to List of Recipients", "add", this);
    auto* abandon = button("Abandon", "abandon", this);
    layout->addWidget(fromRecord);
    auto* row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(abandon);
    layout->addLayout(row);
    connect(fromRecord, &QPushButton::clicked, this, [this] {
        act([this] {
            // Stores the typed name and address first; otherwise the refresh below could put older
            // values over them.
            take();
            m_controller.getFromRecord();
        });
        refresh();
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // Set only by a completed addThis. If the action ends early or the controller answers
        // false, it stays false and the dialog stays open with its entries.
        bool close = false;
        act([this, &close] {
            take();
            close = m_controller.addThis();
        });
        if (close)
            accept();
    });
    // The button and Esc share reject, so the controller's abandon runs for both.
    connect(abandon, &QPushButton::clicked, this, &EAddrEntryDialog::reject);
    refresh();
}

void EAddrEntryDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
}

// Both boxes are stored whichever was left, so the controller's pair matches the screen.
void EAddrEntryDialog::take() {
    m_controller.name() = textOf(m_name);
    m_controller.address() = textOf(m_address);
}

void EAddrEntryDialog::refresh() {
    display(m_name, m_controller.name());
    display(m_address, m_controller.address());
}

void EAddrEntryDialog::reject() {
    // Comes before the base call, which ends exec and returns control to the caller. Closing after
    // a successful add uses accept and never gets here.
    act([this] { m_controller.abandon(); });
    QDialog::reject();
}

EmailOrFaxDialog::EmailOrFaxDialog(EmailOrFax& controller, ui::Toolkit& toolkit, QWidget* parent)
    : QDialog(parent), m_controller(controller), m_toolkit(toolkit) {
    setWindowTitle(EmailOrFax::kCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_timestamp = lineBox("timestamp", 0, this);
    // This value flows one way: refresh shows it, take does not store it, and the box cannot get
    // the focus.
    m_timestamp->setReadOnly(true);
    m_timestamp->setFocusPolicy(Qt::NoFocus);
    m_fromName = lineBox("fromname", 25, this);
    m_fromAddr = lineBox("fromaddr", 30, this);
    m_toName = memoBox("toname", this);
    m_toAddr = memoBox("toaddr", this);
    m_subject = lineBox("subject", 30, this);
    m_subjectLabel = new QLabel("Subject:", this);
    m_body = memoBox("body", this);
    m_type = lineBox("type", 5, this);
    m_attached = memoBox("attached", this);
    form->addRow("Timestamp:", m_timestamp);
    form->addRow("From Name:", m_fromName);
    form->addRow("From Addr:", m_fromAddr);
    form->addRow("To Name:", m_toName);
    form->addRow("To Addr:", m_toAddr);
    form->addRow(m_subjectLabel, m_subject);
    form->addRow("Body:", m_body);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(m_type);
    typeRow->addWidget(new QLabel("EMAIL or FAX", this));
    form->addRow("Send What?:", typeRow);
    form->addRow("Attachments", m_attached);
    layout->addLayout(form);

    // These handlers only store; no controller step follows, so nothing needs to be shown again.
    connect(m_fromName, &QLineEdit::editingFinished, this, [this] { act([this] { take(); }); });
    connect(m_fromAddr, &QLineEdit::editingFinished, this, [this] { act([this] { take(); }); });
    connect(m_subject, &QLineEdit::editingFinished, this, [this] { act([this] { take(); }); });
    connect(m_body, &MemoBox::left, this, [this] { act([this] { take(); }); });
    connect(m_attached, &MemoBox::left, this, [this] { act([this] { take(); }); });
    connect(m_toName, &MemoBox::left, this, [this] {
        act([this] {
            // take stores the other boxes too, so the refresh after the step does not replace
            // newer texts with older record values.
            take();
            m_controller.setToNameBox(textOf(m_toName));
        });
        refresh();
    });
    connect(m_toAddr, &MemoBox::left, this, [this] {
        act([this] {
            take();
            m_controller.setToAddrBox(textOf(m_toAddr));
        });
        refresh();
    });
    // textEdited is emitted for the user's edits but not for setText, so this handler does not
    // call itself. Typing "fax" shows "FAX".
    connect(m_type, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_type->setText(text.toUpper()); });
    connect(m_type, &QLineEdit::editingFinished, this, [this] {
        act([this] {
            // Runs before typeLeft so that the To Name text is stored by the rule of the type it
            // was typed under. take leaves the type itself out; only typeLeft hands it over.
            take();
            m_controller.typeLeft(textOf(m_type));
        });
        refresh();
    });

    auto* send = button("Send", "send", this);
    auto* abandon = button("Abandon", "abandon", this);
    auto* attach = button("Add Attachment", "addattachment", this);
    auto* address = button("Add email Address", "addaddress", this);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {send, abandon, attach, address})
        row->addWidget(b);
    layout->addLayout(row);
    connect(send, &QPushButton::clicked, this, [this] {
        act([this] {
            // Stores the boxes first, so a memo still being edited is sent with its current text.
            take();
            m_controller.send();
        });
        // Accepting avoids reject, so a message that was handed to send is not abandoned
        // afterwards.
        accept();
    });
    connect(abandon, &QPushButton::clicked, this, &EmailOrFaxDialog::reject);
    connect(attach, &QPushButton::clicked, this, [this] {
        act([this] {
            // Storing first keeps names typed into the Attachments box from being lost when
            // refresh shows the field again.
            take();
            m_controller.addAttachment();
        });
        refresh();
    });
    connect(address, &QPushButton::clicked, this, [this] {
        act([this] {
            take();
            m_controller.addAddress();
        });
        refresh();
    });
    refresh();
}

void EmailOrFaxDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
}

// The boxes' texts into the record, the To Name box by the type's rule.
void EmailOrFaxDialog::take() {
    m_controller.setField(d::EmailHist::fromname, textOf(m_fromName));
    m_controller.setField(d::EmailHist::fromaddr, textOf(m_fromAddr));
    m_controller.setField(d::EmailHist::toaddr, textOf(m_toAddr));
    // For a fax the To Name text goes into subject, and neither toname nor the Subject box is
    // touched. "Main Office" typed there is stored in subject for a fax and in toname otherwise.
    if (m_controller.isFax()) {
        m_controller.setField(d::EmailHist::subject, textOf(m_toName));
    } else {
        m_controller.setField(d::EmailHist::toname, textOf(m_toName));
        m_controller.setField(d::EmailHist::subject, textOf(m_subject));
    }
    m_controller.setField(d::EmailHist::body, textOf(m_body));
    m_controller.setField(d::EmailHist::attached, textOf(m_attached));
}

void EmailOrFaxDialog::refresh() {
    display(m_timestamp, m_controller.field(d::EmailHist::timestamp));
    display(m_fromName, m_controller.field(d::EmailHist::fromname));
    display(m_fromAddr, m_controller.field(d::EmailHist::fromaddr));
    // Asks for toNameBox rather than the toname field, since which field the box stands for
    // depends on the type. This mirrors the choice made in take.
    display(m_toName, m_controller.toNameBox());
    display(m_toAddr, m_controller.field(d::EmailHist::toaddr));
    display(m_subject, m_controller.field(d::EmailHist::subject));
    display(m_body, m_controller.field(d::EmailHist::body));
    display(m_type, m_controller.field(d::EmailHist::type));
    display(m_attached, m_controller.field(d::EmailHist::attached));
    m_subject->setVisible(m_controller.subjectShown());
    // The label is hidden along with its box, so no caption is left without a field.
    m_subjectLabel->setVisible(m_controller.subjectShown());
}

void EmailOrFaxDialog::reject() {
    // Tells the controller before exec returns, as in the address dialog.
    act([this] { m_controller.abandon(); });
    QDialog::reject();
}

// The functions keep a reference to toolkit and the parent pointer, so both must remain valid as
// long as the functions are used.
EmailServices emailServices(ui::Toolkit& toolkit, QWidget* parent) {
    EmailServices services;
    services.runEAddrEntry = [&toolkit, parent](EAddrEntry& entry) {
        EAddrEntryDialog dialog(entry, toolkit, parent);
        // Blocks until the window closes. The controller belongs to the caller, who can read the
        // outcome from it once this returns.
        dialog.exec();
    };
    services.runEmailOrFax = [&toolkit, parent](EmailOrFax& form) {
        EmailOrFaxDialog dialog(form, toolkit, parent);
        dialog.exec();
    };
    return services;
}

} // namespace zentu::printing
