// The zip codes that fill addresses and the zip-to-store map of a multi-site installation, with
// their editors.
//
// EditZips (bar "Edit Zip Code List") makes sure Zip exists and is open, offering to make it
// and to fill it from the customers, then opens the zip editor ZipEdit ("File Maintenance Form
// for ZIP CODEs") on Zip in zip order. An entry is added in two steps: it exists (appended, or
// an erased one reused) from "Add an Entry" on and takes its code when an acceptable code is
// left; Esc turns an entry without a code back into an erased one.
//
// Zip2StoreProc (bar "Edit Zip Code to Store Data") asks for the level-2 password and opens
// Zip2Store ("ZIP CODE to STORE FORM") on zip2store in zip order. A complete zip typed in the
// find box either starts adding it (not on file) or allows its store code to be changed (on
// file); the store code box takes typing only then, so no typed code is dropped unseen.
#pragma once

#include "report/document.h"
#include "report/report_writer.h"
#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zentu::settings {

inline constexpr const char* kZipAlias = "zip";
inline constexpr const char* kZip2StoreAlias = "zip2store";

inline constexpr const char* kNoZipFileTitle = "No Zip Code file exists.";
inline constexpr const char* kNoZipFile = "Do you want to create one.";
inline constexpr const char* kFillZipsTitle = "Option Available";
inline constexpr const char* kFillZips =
    "Would you like to have data from previous orders put into the Zip file.";

inline constexpr const char* kZipEditTitle = "File Maintenance Form for ZIP CODEs";
inline constexpr const char* kZipListHeading =
    "To Find A Zip Code, Type it in the box below.              Press enter when it's "
    "highlighted.";
inline constexpr const char* kReusingDeleted = "Re-using deleted record.";
inline constexpr const char* kZipRequired = "At a minimum a 5 Digit Zip Code is REQUIRED.";
inline constexpr const char* kZipEditCaptions[] = {"Code",
                                                   "City",
                                                   "State",
                                                   "Deleted",
                                                   "Previous",
                                                   "Next",
                                                   "Add an Entry",
                                                   "Erase Data in This Record & Mark as Deleted",
                                                   "Remove Items Marked Deleted",
                                                   "Done"};

inline constexpr const char* kZip2StoreTitle = "ZIP CODE to STORE FORM";
inline constexpr const char* kWrongPasswordTitle = "Incorrect Password.";
inline constexpr const char* kWrongPassword = "Abandoning request.";
inline constexpr const char* kNoZip2Store = "Zip code to Store file not available.";
inline constexpr const char* kZipNotFound =
    "Zip code not found. Closest higher or last zip code displayed.";
inline constexpr const char* kAddZipTitle = "Warning";
inline constexpr const char* kAddZipLines[] = {"Confirmation required",
                                               "Confirm adding new zip and store code.",
                                               "No record added without confirmation."};
inline constexpr const char* kZipAdded = "New zip and store code added.";
inline constexpr const char* kAtTop = "At top";
inline constexpr const char* kAtBottom = "At bottom";
inline constexpr const char* kZip2StorePackTitle =
    "To do this you must make sure no other programs using the inventory file are running.";
inline constexpr const char* kStatusDeleted = "Deleted";
inline constexpr const char* kStatusAdding = "Adding";
inline constexpr const char* kStatusChanging = "Changing store code allowwed";
inline constexpr const char* kZip2StoreLayout = "zip2store";
inline constexpr const char* kZip2StoreCaptions[] = {"Zip:",
                                                     "Storecd:",
                                                     "Zip code to find or add",
                                                     "Previous",
                                                     "Next",
                                                     "Erase Data & Mark as Deleted",
                                                     "Remove Items Marked Deleted",
                                                     "Print List",
                                                     "DONE"};

// Whether the zip editor takes `code`: five digits at least at its start, not all zeros.
bool zipCodeAcceptable(std::string_view code);

// The bar "Edit Zip Code List": Zip made on request (filled from AcctInfo on a second Yes),
// opened shared in zip order, gvUseZips set, then `openForm`. Nothing happens on No.
void EditZips(shell::Globals& g, const std::function<void()>& openForm);

// Zip filled from every customer (erased ones too) whose zip reads as a number above 0, in
// record order, as one transaction: a zip on file takes the later customer's city and state.
// AcctInfo's work area does not move. Requires: `zips` open, in zip order.
void fillZipsFromCustomers(shell::Globals& g, engine::OpenTable& zips);

// The procedure ZipEdit: `openForm` on whatever is selected, the caller's work area and its
// order put back afterwards.
void ZipEditProc(shell::Globals& g, const std::function<void()>& openForm);

class ZipEdit {
public:
    // Requires: Zip open under "zip". Selects it in zip order.
    explicit ZipEdit(shell::Globals& g);

    void activate(); // Zip selected in zip order again

    std::string code() const;
    std::string city() const;
    std::string state() const;
    bool isDeleted() const;
    bool codeEditable() const { return m_adding; }
    std::int64_t recno() const;

    void previous(); // stays on the first entry
    void next();     // stays on the last
    void show(std::int64_t recno); // a row chosen in the list
    // Typing in the list: the first entry whose zip begins with `typed`; false, staying, when
    // none does.
    bool find(std::string_view typed);
    void addEntry(); // an erased entry reused, else a blank one appended; Code editable
    // Leaving Code while adding: false (with the note) when the code is refused.
    bool codeLeft(std::string_view typed);
    // Esc in Code: the code on file kept, and an entry without one erased.
    void codeEscaped();
    void cityLeft(std::string_view typed);
    void stateLeft(std::string_view typed);
    void erase(); // every entry of the shown code, after the question
    void removeDeleted();

private:
    engine::OpenTable& zips() const;
    void writeText(std::string_view field, std::string_view text);

    shell::Globals& m_globals;
    bool m_adding = false;
};

// The bar "Edit Zip Code to Store Data": `passwordTyped` (the level-2 password dialog) must
// answer true, else the refusal; then zip2store selected in zip order on its first record and
// `openForm`, or the note that it is not open. The caller's selection is put back.
void Zip2StoreProc(shell::Globals& g, const std::function<bool()>& passwordTyped,
                   const std::function<void()>& openForm);

class Zip2Store {
public:
    // Requires: zip2store open under "zip2store". Shows its first zip.
    explicit Zip2Store(shell::Globals& g);

    void activate();

    const std::string& zip() const { return m_zip; }
    const std::string& storeCode() const { return m_store; }
    const std::string& findText() const { return m_find; }
    std::string status() const;
    bool storeEditable() const { return m_adding || m_changing; }

    void findLeft(std::string_view typed);
    void storeLeft(std::string_view typed);
    void previous();
    void next();
    void erase();
    void removeDeleted();
    // "Print List": the layout zip2store previewed over the rows in zip order, erased rows
    // left out.
    report::Document printList(report::ReportWriter& writer) const;

private:
    engine::OpenTable& stores() const;
    void showCurrent();
    void toFirst();

    shell::Globals& m_globals;
    std::string m_zip;
    std::string m_store;
    std::string m_find;
    bool m_adding = false;
    bool m_changing = false;
};

} // namespace zentu::settings
