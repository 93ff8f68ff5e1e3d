// E-mailing or faxing one order document after the user has checked the message, with the
// destination popup and the two dialogs of it. Every attempt leaves one EmailHist record: it
// is appended (and written) before anything is shown and receives its outcome ("SENT",
// "Send Error" or "Abandoned") after, so no write waits on a dialog or on the mail server.
#pragma once

#include "platform/mail.h"
#include "shell/globals.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::printing {

// The popup `choices`: its choice lands in `thechoice`, "NONE" until one is made. Shared with
// the reports' size and category popup.
class DestinationChoices {
public:
    explicit DestinationChoices(platform::UserDialogs& dialogs) : m_dialogs(dialogs) {}
    // The chosen entry's prompt becomes thechoice; returns it.
    std::string SetChoice(const std::string& prompt);
    void UndoChoices();
    // Esc: no choice.
    void ClearChoices();
    // Shows `entries` (nothing to choose from leaves thechoice "NONE") and returns thechoice.
    const std::string& show(const std::vector<std::string>& entries);

    std::string thechoice = "NONE";

private:
    platform::UserDialogs& m_dialogs;
    bool m_up = false;
};

// The destinations on file for the order in TmpOrdPk: its e-mail addresses, and its fax
// numbers while the company has a fax host; blank values are left out.
std::vector<std::string> destinationsOnFile(shell::Globals& g);
// The popup over destinationsOnFile(); the choice, or "NONE".
std::string destinationPopup(shell::Globals& g);

// "Invoice", "Quote" or "Order" for an order of `status`.
std::string subjectFor(std::string_view status);

// A choice split into names and addresses, each ended by ";" and paired by position:
// "Email, Billing: Name1 <addr1>; addr2" gives "Name1;;" and "addr1;addr2;".
struct NamesAndAddresses {
    std::string names;
    std::string addresses;
};
NamesAndAddresses splitChoice(std::string_view choice);

// The recipients of the history texts: the n-th name with the n-th address (a blank name as
// three blanks), the first To, the second Cc, the rest Bcc. Text after the last ";" counts as
// an entry too.
std::vector<platform::MailRecipient> recipientsOf(std::string_view toname, std::string_view toaddr);
// The files of an attachments text: each entry between ";" trimmed, the last one included,
// empty ones skipped.
std::vector<std::filesystem::path> attachmentsOf(std::string_view attached);
// A fax number as the fax service's address: its digits, "@", the host.
std::string faxAddress(std::string_view number, std::string_view faxHost);

// The "Email To Address Entry Form": one recipient into gvEName and gvEAddr; gvExitCode 0
// when one was given, 99 otherwise.
class EAddrEntry {
public:
    static constexpr const char* kCaption = "Email To Address Entry Form";
    explicit EAddrEntry(shell::Globals& g);
    std::string& name() { return m_g.gvEName; }
    std::string& address() { return m_g.gvEAddr; }
    // Leaving the address box: "Name <addr>" splits into the two boxes.
    void addressLeft();
    // "Get Address from  Customer or Delivery Record".
    void getFromRecord();
    // "Add This Address to List of Recipients", "Abandon": true closes the dialog.
    bool addThis();
    bool abandon();

private:
    shell::Globals& m_g;
};

// The "Email / Fax Control Form" over the current EmailHist record.
class EmailOrFax {
public:
    static constexpr const char* kCaption = "Email / Fax Control Form";
    // Runs the recipient dialog modally until it closes.
    using RunEAddrEntry = std::function<void(EAddrEntry&)>;
    EmailOrFax(shell::Globals& g, engine::OpenTable& history, RunEAddrEntry runEAddrEntry);

    std::string field(std::string_view name) const;
    void setField(std::string_view name, const std::string& value);
    bool isFax() const;
    // The To Name box: the subject while the type is FAX, else the names.
    std::string toNameBox() const;
    void setToNameBox(const std::string& text);
    void setToAddrBox(const std::string& text);
    bool subjectShown() const { return !isFax(); }
    // Leaving the type box: FAX... is "FAX", anything else "EMAIL".
    void typeLeft(const std::string& typed);
    // The refresh rule, after the To boxes change.
    void refresh();
    void addAttachment();
    void addAddress();
    // "Send" and "Abandon": set gvExitCode; the dialog closes.
    void send();
    void abandon();

private:
    shell::Globals& m_g;
    engine::OpenTable& m_history;
    RunEAddrEntry m_runEAddrEntry;
};

struct EmailServices {
    // Run each dialog modally until it closes.
    std::function<void(EmailOrFax&)> runEmailOrFax;
    EmailOrFax::RunEAddrEntry runEAddrEntry;
    // The sender; the SMTP client in the application.
    std::function<platform::MailResult(const platform::SmtpSettings&, const platform::MailMessage&)>
        send = platform::sendMail;
    // The SMTP password from its protected form; nullopt when it cannot be revealed.
    std::function<std::optional<std::string>(const std::string& protectedText)> revealPassword;
};

// Sends the document at `path` (empty: none) of the order in TmpOrdPk, as described above.
// True when the message went out. The caller's selection is kept.
bool ChilKatEmail(shell::Globals& g, const EmailServices& services, const std::string& path);

} // namespace zentu::printing
