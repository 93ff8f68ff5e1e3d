// The lookup editor LkupEdit ("File Maintenance Form for  LOOKUP DATA") as a controller, and
// EditLkUp, the bar "Edit Valid Lookup Data" that opens it. The editor works on the shared
// Lookup that start-up opened, in catonly order (categories alphabetically, a category's
// entries by entry number); the lowest entry number of a category is its default.
//
// An erased entry is blanked and marked deleted, so it leaves every category at once; "Remove
// Items Marked Deleted" packs the table with exclusive use. Only MASTER users create categories
// and remove a category's last entry. A code never holds a comma, because the pick lists split
// the shown text at its first comma.
//
// Each change is written when its field is left; a record another workstation holds, or a
// failed write, throws the engine's error for the window action's wrapper. However the editor
// closes, close() rebuilds this workstation's pick cursors (MkLkVars).
#pragma once

#include "shell/globals.h"
#include "shell/pick_list.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zentu::settings {

inline constexpr const char* kLkupEditTitle = "File Maintenance Form for  LOOKUP DATA";
inline constexpr const char* kDefaultNote =
    "The lowest Entry Number in a category determines the default value, if necessary.";
inline constexpr const char* kAddRefusedTitle = "Deleted Record. Cannot add blank category.";
inline constexpr const char* kAddRefused = "No addition made.";
inline constexpr const char* kNotDeleted = "Record not deleted!";
inline constexpr const char* kLastEntryTitle = "Cannot delete last entry for a category.";
inline constexpr const char* kDeleteLastTitle =
    "Cannot use delerte last when category has more than one entry.";
inline constexpr const char* kCommaTitle = "Code not changed.";
inline constexpr const char* kComma = "A lookup code cannot contain a comma.";
inline constexpr const char* kLetterFileTitle = "Select the letter document";

// Labels and buttons of the form.
inline constexpr const char* kLkupEditCaptions[] = {"Category ",
                                                    "Code",
                                                    "Description",
                                                    "Entry Number",
                                                    "Deleted",
                                                    "Previous",
                                                    "Next",
                                                    "Find A Category",
                                                    "Add an Entry in This Category",
                                                    "Create A Category",
                                                    "Erase Data in This Record & Mark as Deleted",
                                                    "Delete Last in Category",
                                                    "Remove Items Marked Deleted",
                                                    "SET",
                                                    "Done"};

// The bar "Edit Valid Lookup Data": Lookup selected in record order, `openForm` for MASTER and
// ADMIN users, the refusal for others; the caller's selection put back.
void EditLkUp(shell::Globals& g, const std::function<void()>& openForm);

class LkupEdit {
public:
    // Shows the "Select One" list and returns with gvLkupVal set (the window in the program,
    // the list's own choose()/abandon() in tests).
    using ShowPickList = std::function<void(shell::PickList&)>;

    // Requires: Lookup open under "lookup". Selects it in catonly order on entry number 1.
    LkupEdit(shell::Globals& g, ShowPickList showPickList);

    void activate(); // the window became active: Lookup selected in catonly order again

    std::string category() const;
    std::string code() const;
    std::string description() const;
    std::int64_t entryNumber() const;
    bool isDeleted() const;
    bool categoryEditable() const { return m_creating; }
    bool showsSet() const;            // LETTER entries only
    bool showsMasterButtons() const;  // "Create A Category", "Delete Last in Category"

    void previous(); // stays on the first entry
    void next();     // stays on the last
    // The categories once each, alphabetically; a chosen one moves to its first entry, Esc or
    // the blank category of erased entries stays where the user was.
    void findCategory();
    void addEntry();       // refused on an erased entry
    void createCategory(); // MASTER only: a blank entry with its category open for typing
    void categoryLeft(std::string_view typed);
    bool codeLeft(std::string_view typed); // refused when it holds a comma
    void descriptionLeft(std::string_view typed);
    void erase();        // refused on a category's only entry; asks first
    void deleteLast();   // MASTER only; refused unless the entry is its category's only one
    void removeDeleted(); // asks, then packs with exclusive use
    void setLetter();    // a document chosen for a LETTER entry's description
    void close();        // MkLkVars

private:
    engine::OpenTable& lookup() const;
    std::int64_t entriesInCategory() const;
    void eraseAfterQuestion();
    void writeText(std::string_view field, std::string_view text);

    shell::Globals& m_globals;
    ShowPickList m_showPickList;
    bool m_creating = false;
};

} // namespace zentu::settings
