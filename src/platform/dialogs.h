// Talking to the user from procedures. Procedures never call the window toolkit to ask or
// tell something; they go through this interface. The application gives it Qt dialogs
// (ui/), tests give it ScriptedDialogs (platform/scripted_dialogs.h), which takes queued
// answers and records every title and text shown.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zentu::platform {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };
enum class Icon { None, Information, Question, Exclamation, Stop };

struct MessageBox {
    std::string title;
    std::vector<std::string> lines; // shown one under the other
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1; // 1 = the first button of the set
    Icon icon = Icon::None;
};

// A transient note. With `untilKey` it stays until a key is pressed; with a timeout it closes
// by itself then (0: no timeout); `keepShown` leaves it up until removeNote() or the next note.
struct WaitNote {
    std::string text;
    std::chrono::milliseconds timeout{0};
    bool untilKey = false;
    bool keepShown = false;
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A modal message box; returns the button pressed (closing the box counts as Cancel
    // where there is one, else as the only button).
    virtual Answer message(const MessageBox& box) = 0;

    // Shows a wait note. Returns true when a key was pressed before it closed (only
    // meaningful with untilKey or a timeout); a note that keepShown returns false at once.
    virtual bool wait(const WaitNote& note) = 0;
    virtual void removeNote() = 0;

    // A read-only text window (a memo or a text file) until the user closes it.
    virtual void showText(const std::string& title, const std::string& text) = 0;

    // Input of one value with a prompt; nullopt when the user cancelled.
    virtual std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                             const std::string& initial = {}) = 0;

    // A choice from a list; the index chosen, or nullopt when the user cancelled.
    virtual std::optional<std::size_t> choose(const std::string& title,
                                              const std::vector<std::string>& entries) = 0;

    // The choice of an existing file: `extension` (without the dot, empty: any) names the
    // kind offered, `startIn` the folder shown first, `openCaption` the button that takes the
    // file (empty: the usual one). The chosen file's full path, or nullopt when the user
    // cancelled.
    virtual std::optional<std::string> chooseFile(const std::string& title,
                                                  const std::string& extension,
                                                  const std::string& startIn,
                                                  const std::string& openCaption = {}) = 0;

    // Conveniences over message().
    Answer ok(const std::string& title, std::vector<std::string> lines) {
        return message({title, std::move(lines), Buttons::Ok});
    }
    Answer ask(const std::string& title, std::vector<std::string> lines,
               Buttons buttons = Buttons::YesNo, int defaultButton = 1) {
        return message({title, std::move(lines), buttons, defaultButton});
    }
    bool note(const std::string& text, std::chrono::milliseconds timeout) {
        return wait({text, timeout});
    }
};

} // namespace zentu::platform
