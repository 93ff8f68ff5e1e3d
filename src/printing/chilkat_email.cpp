/*
 * Sends a file for the order in the print copy by email, or by fax through a mail-to-fax host, and
 * records the attempt. ChilKatEmail appends a history record first, and that record carries the
 * message from then on: the destination popup fills it, EmailOrFax edits it in place, and the mail
 * is built from its fields. The dialogs answer through gvExitCode, 0 to go on and 99 to give up,
 * and it is set to 99 before each one runs. Recipient names and addresses are two ";"-separated
 * lists paired by position, so code that adds to one must add to the other.
 */
#include "printing/chilkat_email.h"

#include "printing/print_copies.h"

#include "data/company.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/printing.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/open_dbfs.h"

#include <algorithm>
#include <cctype>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;
using namespace std::chrono_literals;

namespace {

constexpr const char* kSelectDestinations = "Select from Destinations on File";
constexpr const char* kNoAddressSet = "No email address set.";

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

// Breaks are dropped with nothing put in their place, so an entry wrapped over two lines is joined
// again.
std::string withoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// The entries of a ";"-separated text, trimmed, the text after the last ";" included.
std::vector<std::string> entriesOf(std::string_view text) {
    std::vector<std::string> entries;
    size_t start = 0;
    while (true) {
        // With no ";" left, end is npos and substr takes the rest. "A;B;" gives "A", "B" and "",
        // and an empty text gives one empty entry. Blanks are kept here because position pairs
        // names with addresses; callers skip them.
        size_t end = text.find(';', start);
        entries.push_back(trimmed(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return entries;
}

// Cuts by bytes and does not pad: at width 10, a value of 12 characters loses its last two.
std::string fitted(std::string text, size_t width) {
    if (text.size() > width)
        text.resize(width);
    return text;
}

// A table that is already open keeps the buffering it was opened with. Selecting it changes the
// current work area, so ChilKatEmail takes its SelectionGuard before calling this.
OpenTable& historyTable(shell::Globals& g) {
    engine::WorkAreas& areas = g.workAreas();
    if (OpenTable* open = areas.find(d::EmailHist::kTable)) {
        areas.select(d::EmailHist::kTable);
        return *open;
    }
    return areas.use(shell::folderStore(g, g.datadir), d::EmailHist::kTable,
                     engine::UseMode::Shared, engine::Buffering::Row);
}

// ChilkatError, made ready: the open table, else the control folder's (made with one blank
// record when missing), on its first record.
OpenTable& errorTable(shell::Globals& g) {
    engine::WorkAreas& areas = g.workAreas();
    if (OpenTable* open = areas.find(d::ChilkatError::kTable))
        return *open;
    std::shared_ptr<engine::Store> store = shell::folderStore(g, g.ctrldir, true);
    const bool made = !store->hasTable(d::ChilkatError::kTable);
    if (made)
        store->createTable(d::ChilkatError::definition());
    OpenTable& table = areas.use(store, d::ChilkatError::kTable, engine::UseMode::Exclusive);
    table.goTop();
    // Covers an existing table without records as well as one just created, so the caller has a
    // record to replace into.
    if (table.eof())
        table.appendBlank();
    return table;
}

} // namespace

std::string DestinationChoices::SetChoice(const std::string& prompt) {
    thechoice = prompt;
    UndoChoices();
    return prompt;
}

// Lowers the popup but keeps thechoice, so the answer outlives it; ClearChoices is what resets the
// answer to "NONE".
void DestinationChoices::UndoChoices() {
    m_up = false;
}

void DestinationChoices::ClearChoices() {
    thechoice = "NONE";
    m_up = false;
    m_dialogs.removeNote();
}

// Returns the chosen entry whole, caption included, or "NONE". An empty list skips choose and ends
// as Esc does, so the caller cannot tell "nothing on file" from a refusal.
const std::string& DestinationChoices::show(const std::vector<std::string>& entries) {
    thechoice = "NONE";
    m_dialogs.wait({kSelectDestinations, 0ms, false, true});
    m_up = true;
    const std::optional<std::size_t> chosen =
        entries.empty() ? std::nullopt : m_dialogs.choose("choices", entries);
    if (chosen && *chosen < entries.size()) {
        SetChoice(entries[*chosen]);
    } else {
        thechoice = "NONE"; // Esc
        UndoChoices();
    }
    m_dialogs.removeNote();
    return thechoice;
}

std::vector<std::string> destinationsOnFile(shell::Globals& g) {
    const OpenTable* order = g.workAreas().find(kTmpOrdPk);
    const OpenTable* company = g.workAreas().find(d::CoCtrl::kAlias);
    std::vector<std::string> entries;
    // A caption may hold no colon but the one that ends it: splitChoice cuts at the first ":" and
    // getFromRecord at the first ": ".
    auto offer = [&](const char* caption, std::string_view field) {
        const std::string value = trimmed(d::textOf(order, field));
        if (!value.empty())
            entries.push_back(caption + value);
    };
    offer("Email, Billing: ", d::Order::billemail);
    offer("Email, Delivery: ", d::Order::shipemail);
    // Fax numbers are offered only with a fax host on file, since faxAddress needs the host to
    // form an address.
    if (!trimmed(d::textOf(company, d::CoCtrl::efaxhost)).empty()) {
        offer("Fax, Billing: ", d::Order::billfax);
        offer("Fax, Delivery: ", d::Order::shipfax);
    }
    return entries;
}

// show returns a reference into choices; returning by value copies the text before that local
// object is gone.
std::string destinationPopup(shell::Globals& g) {
    DestinationChoices choices(g.dialogs());
    return choices.show(destinationsOnFile(g));
}

// The result also opens the message body, as in "Invoice is attached." The comparison is
// case-sensitive, and a status not listed here, blank included, gives "Order".
std::string subjectFor(std::string_view status) {
    const std::string s = trimmed(status);
    if (s == "QUOTE")
        return "Quote";
    if (s == "POSTED" || s == "IN")
        return "Invoice";
    return "Order";
}

// Drops the caption, then splits each entry into name and address. "Email, Billing: Shop <x>;y"
// gives names "Shop;;" and addresses "x;y;": an entry without a name still adds its ";", which
// keeps the two lists in step. A choice without a colon is taken whole.
NamesAndAddresses splitChoice(std::string_view choice) {
    NamesAndAddresses out;
    const size_t colon = choice.find(':');
    if (colon != std::string_view::npos)
        choice.remove_prefix(colon + 1);
    for (std::string entry : entriesOf(choice)) {
        if (entry.empty())
            continue;
        std::string name;
        if (const size_t open = entry.find('<'); open != std::string::npos) {
            name = trimmed(std::string_view(entry).substr(0, open));
            entry = entry.substr(open + 1);
        }
        if (const size_t close = entry.find('>'); close != std::string::npos)
            entry = entry.substr(0, close);
        out.names += name + ";";
        out.addresses += trimmed(entry) + ";";
    }
    return out;
}

// Names are looked up by the address's own index, so skipping a blank address does not shift the
// names after it. A missing or empty name is replaced by three blanks.
std::vector<platform::MailRecipient> recipientsOf(std::string_view toname,
                                                  std::string_view toaddr) {
    const std::vector<std::string> names = entriesOf(withoutLineBreaks(std::string(toname)));
    const std::vector<std::string> addresses = entriesOf(withoutLineBreaks(std::string(toaddr)));
    std::vector<platform::MailRecipient> recipients;
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (addresses[i].empty())
            continue;
        std::string name = i < names.size() ? names[i] : "";
        if (name.empty())
            name = "   ";
        // The kind follows the recipients accepted so far, not the index: in "x;;y;z", x is To, y
        // is Cc and z is Bcc, and further ones are Bcc too.
        const platform::RecipientKind kind = recipients.empty() ? platform::RecipientKind::To
                                             : recipients.size() == 1
                                                 ? platform::RecipientKind::Cc
                                                 : platform::RecipientKind::Bcc;
        recipients.push_back({kind, name, addresses[i]});
    }
    return recipients;
}

// Blank entries are skipped, so the ";" that ends the list adds no file. Whether a file exists is
// not checked here.
std::vector<std::filesystem::path> attachmentsOf(std::string_view attached) {
    std::vector<std::filesystem::path> files;
    for (const std::string& entry : entriesOf(withoutLineBreaks(std::string(attached))))
        if (!entry.empty())
            files.emplace_back(entry);
    return files;
}

// Only the digits of the number are kept: "+1 555-0100" becomes "15550100" before the "@".
std::string faxAddress(std::string_view number, std::string_view faxHost) {
    std::string digits;
    for (char c : number)
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    return digits + "@" + trimmed(faxHost);
}

// Clears both globals, so that an answer left by an earlier entry cannot be added again.
EAddrEntry::EAddrEntry(shell::Globals& g) : m_g(g) {
    m_g.gvEName.clear();
    m_g.gvEAddr.clear();
}

// Splits "Shop <x>" into gvEName "Shop" and gvEAddr "x". The name must be taken before gvEAddr is
// overwritten, as both come from that text. Without a "<" both globals stay as typed.
void EAddrEntry::addressLeft() {
    const size_t open = m_g.gvEAddr.find('<');
    if (open == std::string::npos)
        return;
    std::string rest = m_g.gvEAddr.substr(open + 1);
    std::erase(rest, '>');
    m_g.gvEName = trimmed(std::string_view(m_g.gvEAddr).substr(0, open));
    m_g.gvEAddr = trimmed(rest);
}

// Puts the chosen destination, less its caption, into gvEAddr and lets addressLeft split it. A
// choice does not yet count as accepted: only addThis sets gvExitCode to 0.
void EAddrEntry::getFromRecord() {
    const std::string choice = destinationPopup(m_g);
    if (choice == "NONE" || trimmed(choice).empty()) {
        m_g.gvExitCode = 99;
        return;
    }
    const size_t colon = choice.find(": ");
    m_g.gvEAddr = colon == std::string::npos ? choice : choice.substr(colon + 2);
    addressLeft();
}

// The result is true on both paths; gvExitCode, not the return value, tells whether an address was
// given.
bool EAddrEntry::addThis() {
    if (!trimmed(m_g.gvEAddr).empty()) {
        m_g.gvExitCode = 0;
        return true;
    }
    return abandon();
}

bool EAddrEntry::abandon() {
    m_g.gvExitCode = 99;
    m_g.dialogs().note(kNoAddressSet, 3s);
    return true;
}

// Edits go straight into the history record, so the table must stay on that record while the
// dialog lives. The type written as "email" becomes "EMAIL" here, one of the two values typeLeft
// stores.
EmailOrFax::EmailOrFax(shell::Globals& g, OpenTable& history, RunEAddrEntry runEAddrEntry)
    : m_g(g), m_history(history), m_runEAddrEntry(std::move(runEAddrEntry)) {
    m_history.replace(d::EmailHist::type, Value("EMAIL"));
    refresh();
}

// The timestamp is stored from the clock rather than as text, so it is converted through its
// value. Other fields lose only the blanks on the right; leading ones stay visible.
std::string EmailOrFax::field(std::string_view name) const {
    if (name == d::EmailHist::timestamp)
        return m_history.value(name).text();
    return std::string(engine::trimRight(m_history.text(name)));
}

void EmailOrFax::setField(std::string_view name, const std::string& value) {
    m_history.replace(name, Value(value));
}

bool EmailOrFax::isFax() const {
    return trimmed(m_history.text(d::EmailHist::type)) == "FAX";
}

// One box serves two fields: the subject for a fax, the recipient names for an email. setToNameBox
// has to choose in the same way, or text shown from one field would be saved into the other.
std::string EmailOrFax::toNameBox() const {
    return field(isFax() ? d::EmailHist::subject : d::EmailHist::toname);
}

void EmailOrFax::setToNameBox(const std::string& text) {
    setField(isFax() ? d::EmailHist::subject : d::EmailHist::toname, text);
    refresh();
}

void EmailOrFax::setToAddrBox(const std::string& text) {
    setField(d::EmailHist::toaddr, text);
    refresh();
}

// The start of the entry decides, in either case: "fax" and "Fax 2" give "FAX", while "f" or a
// blank gives "EMAIL". The field is thus left with a value isFax can judge.
void EmailOrFax::typeLeft(const std::string& typed) {
    std::string upper = typed;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    setField(d::EmailHist::type, trimmed(upper).rfind("FAX", 0) == 0 ? "FAX" : "EMAIL");
    refresh();
}

// Ends both lists with ";" so that addAddress can append without running two entries together: "x"
// becomes "x;", then "x;y;". An empty name list becomes ";", which holds the place of the first
// address's name. With no address, neither list is touched.
void EmailOrFax::refresh() {
    const std::string addresses = trimmed(m_history.text(d::EmailHist::toaddr));
    if (addresses.empty())
        return;
    if (addresses.back() != ';')
        setField(d::EmailHist::toaddr, addresses + ";");
    const std::string names = trimmed(m_history.text(d::EmailHist::toname));
    if (names.empty())
        setField(d::EmailHist::toname, ";");
    else if (names.back() != ';')
        setField(d::EmailHist::toname, names + ";");
}

// Each file brings its own ";", so the starting "path;" becomes "path;file;". Cancelling the file
// dialog leaves the list as it was.
void EmailOrFax::addAttachment() {
    const std::optional<std::string> file =
        m_g.dialogs().chooseFile("Add Aother Attachment", "", "", "Attach");
    if (file)
        setField(d::EmailHist::attached,
                 trimmed(m_history.text(d::EmailHist::attached)) + *file + ";");
}

// The code is 99 before the entry dialog runs, so with no runner set, or an entry left without
// addThis, nothing is added. An empty name still adds its ";" to keep the lists paired.
void EmailOrFax::addAddress() {
    EAddrEntry entry(m_g);
    m_g.gvExitCode = 99;
    if (m_runEAddrEntry)
        m_runEAddrEntry(entry);
    if (m_g.gvExitCode != 0) {
        m_g.dialogs().note("No email address entered.", 3s);
        return;
    }
    setField(d::EmailHist::toname,
             std::string(m_history.text(d::EmailHist::toname)) + trimmed(m_g.gvEName) + ";");
    setField(d::EmailHist::toaddr,
             std::string(m_history.text(d::EmailHist::toaddr)) + trimmed(m_g.gvEAddr) + ";");
    refresh();
}

// Only records the decision; ChilKatEmail does the sending once the dialog has returned.
void EmailOrFax::send() {
    m_g.gvExitCode = 0;
}

void EmailOrFax::abandon() {
    m_g.gvExitCode = 99;
}

// Returns true only when the mail service reports the message sent; an abandoned or failed attempt
// returns false, with its history record kept. The order copy and the company record are required,
// while the workstation record may be absent.
bool ChilKatEmail(shell::Globals& g, const EmailServices& services, const std::string& path) {
    const engine::SelectionGuard selection(g.workAreas());
    const OpenTable& order = g.workAreas().required(kTmpOrdPk, "ChilKatEmail");
    const OpenTable& company = g.workAreas().required(d::CoCtrl::kAlias, "ChilKatEmail");
    const OpenTable* ws = g.workAreas().find(d::WS::kTable);

    // The message as first offered.
    const std::string subject = subjectFor(order.text(d::Order::status));
    const std::string smtpuser = trimmed(company.text(d::CoCtrl::smtpuser));
    // The workstation's own address comes first, then the SMTP user; the sender's name falls back
    // to the store code in the same way.
    std::string fromaddr = trimmed(d::textOf(ws, d::WS::emailaddr));
    if (fromaddr.empty())
        fromaddr = smtpuser;
    std::string fromname = trimmed(d::textOf(ws, d::WS::emailname));
    if (fromname.empty())
        fromname = g.gvStoreCd;

    // The history record, written before anything is shown.
    OpenTable& history = historyTable(g);
    history.appendBlank();
    history.replace({
        {d::EmailHist::timestamp, Value(g.clock().now())},
        {d::EmailHist::ordernumbr, Value(order.text(d::Order::ordernumbr))},
        {d::EmailHist::ordversion, Value(order.number(d::Order::ordversion))},
        {d::EmailHist::onws, Value(fitted(trimmed(d::textOf(ws, d::WS::wsid)), 10))},
        {d::EmailHist::onfileat,
         Value(fitted((g.paths().resolve(g.datadir) / "History").string(), 75))},
        {d::EmailHist::type, Value("email")},
        {d::EmailHist::fromname, Value(fitted(fromname, 35))},
        {d::EmailHist::fromaddr, Value(fitted(fromaddr, 75))},
        {d::EmailHist::subject, Value(subject)},
        {d::EmailHist::body, Value(subject + " is attached.")},
        {d::EmailHist::attached, Value(path + ";")},
    });
    // No sendstatus is set yet. It becomes "Abandoned", "SENT" or "Send Error" later, so a saved
    // record without one belongs to a run that reached no outcome.
    history.update();

    // The destination, then the user's review.
    const std::string choice = destinationPopup(g);
    // With no choice made, the recipient fields stay blank for the user to fill in the dialog.
    if (!trimmed(choice).empty() && choice != "NONE") {
        const NamesAndAddresses split = splitChoice(choice);
        history.replace({{d::EmailHist::toname, Value(split.names)},
                         {d::EmailHist::toaddr, Value(split.addresses)}});
    }
    // Set before the dialog runs, so that without a runner the message counts as abandoned and is
    // not sent.
    g.gvExitCode = 99;
    {
        EmailOrFax dialog(g, history, services.runEAddrEntry);
        if (services.runEmailOrFax)
            services.runEmailOrFax(dialog);
    }

    if (g.gvExitCode != 0) {
        history.replace(d::EmailHist::sendstatus, Value("Abandoned"));
        // Saves the user's edits along with the status, since the dialog's setters only replace
        // fields.
        history.update();
        g.dialogs().ok("User Decision", {"Email abandoned."});
        return false;
    }

    // The send, from the record as the user left it.
    platform::MailMessage message;
    message.fromName = trimmed(history.text(d::EmailHist::fromname));
    message.fromAddress = trimmed(history.text(d::EmailHist::fromaddr));
    // The fallback is applied again because the user can have emptied the address in the dialog.
    if (message.fromAddress.empty())
        message.fromAddress = smtpuser;
    message.subject = trimmed(history.text(d::EmailHist::subject));
    message.body = history.text(d::EmailHist::body);
    message.attachments = attachmentsOf(history.text(d::EmailHist::attached));
    message.recipients =
        recipientsOf(history.text(d::EmailHist::toname), history.text(d::EmailHist::toaddr));
    const bool fax = trimmed(history.text(d::EmailHist::type)) == "FAX";
    const std::string faxHost = trimmed(company.text(d::CoCtrl::efaxhost));

    platform::SmtpSettings settings;
    settings.host = trimmed(company.text(d::CoCtrl::smtphost));
    settings.user = smtpuser;
    settings.authMethod = trimmed(company.text(d::CoCtrl::smtpauth));
    settings.ssl = company.logical(d::CoCtrl::smtpssl);
    settings.startTls = company.logical(d::CoCtrl::smtpsttls);
    settings.port = static_cast<int>(company.number(d::CoCtrl::smtpport));

    platform::MailResult result;
    const std::string sealed = trimmed(company.text(d::CoCtrl::smtppswd));
    std::optional<std::string> password;
    // Three cases: nothing stored goes on without a password, a stored one that is revealed is
    // used, and one that cannot be revealed, or has no service to reveal it, stops the send below.
    if (!sealed.empty())
        password = services.revealPassword ? services.revealPassword(sealed) : std::nullopt;
    // Both refusals only set errorText and skip the send, then share the outcome code below. This
    // relies on a fresh MailResult counting as not sent.
    if (!sealed.empty() && !password) {
        result.errorText = "The SMTP password cannot be read with this installation's key; "
                           "type it again in the company controls.";
    } else if (fax && faxHost.empty()) {
        result.errorText = "No fax host is set in the company controls.";
    } else {
        // Only the message's copy of each address is turned into a fax address; the history record
        // keeps the number as entered.
        if (fax)
            for (platform::MailRecipient& recipient : message.recipients)
                recipient.address = faxAddress(recipient.address, faxHost);
        // The password enters settings just before the send, and its characters are overwritten
        // with zeros once send has returned.
        if (password)
            settings.password = std::move(*password);
        result = services.send(settings, message);
        std::fill(settings.password.begin(), settings.password.end(), '\0');
    }

    // The outcome.
    if (result.sent) {
        history.replace(d::EmailHist::sendstatus, Value("SENT"));
        history.update();
        g.dialogs().note("Email sent succesfully", 3s);
        return true;
    }
    // The status is saved before the error table is opened, so trouble with that table cannot cost
    // the history its outcome.
    history.replace(d::EmailHist::sendstatus, Value("Send Error"));
    history.update();
    OpenTable& errors = errorTable(g);
    // Replaces the text in the current record rather than adding one, so an earlier error there is
    // overwritten. The user's message stays general, and the detail is found only here.
    errors.replace(d::ChilkatError::errortext, Value(result.errorText));
    // A table that was already open may be row-buffered, and then the new text has to be written
    // out by update.
    if (errors.buffering() == engine::Buffering::Row)
        errors.update();
    g.dialogs().ok("Call software provider for details.", {"Email NOT Sent."});
    return false;
}

} // namespace zentu::printing
