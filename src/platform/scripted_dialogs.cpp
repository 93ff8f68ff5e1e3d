/*
 * Plays the user's side of a dialog conversation from queues and writes each step down as text. A
 * question builds its line first, takes the front entry of the queue for its kind, appends the
 * line with the outcome and returns the entry. Each queue is first in, first out and independent
 * of the others, so only answers of the same kind must be queued in the order they are asked for.
 * With an empty queue, questions end in fail(), while wait() falls back to no key.
 */
#include "platform/scripted_dialogs.h"

namespace zentu::platform {

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        result += (i ? separator : "") + parts[i];
    }
    return result;
}

} // namespace

std::string answerName(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return "Ok";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    case Answer::Retry:
        return "Retry";
    case Answer::Abort:
        return "Abort";
    case Answer::Ignore:
        return "Ignore";
    }
    return "?";
}

std::string buttonsName(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return "Ok";
    case Buttons::OkCancel:
        return "OkCancel";
    case Buttons::YesNo:
        return "YesNo";
    case Buttons::YesNoCancel:
        return "YesNoCancel";
    case Buttons::RetryCancel:
        return "RetryCancel";
    case Buttons::AbortRetryIgnore:
        return "AbortRetryIgnore";
    }
    return "?";
}

std::string ScriptedDialogs::transcript() const {
    std::string text;
    for (const std::string& line : m_lines) {
        text += line + "\n";
    }
    return text;
}

// Records the line in both lists before throwing, so the transcript still shows where the
// conversation broke off. Callers depend on it not returning: right after the call they read
// front() of a queue that would be empty.
void ScriptedDialogs::fail(const std::string& line) {
    m_lines.push_back(line + " -> UNEXPECTED");
    m_unexpected.push_back(line);
    throw UnexpectedDialog("No answer was queued for: " + line);
}

Answer ScriptedDialogs::message(const MessageBox& box) {
    const std::string line = "message \"" + box.title + "\" [" + buttonsName(box.buttons) + "] " +
                             joined(box.lines, " / ");
    Answer answer = Answer::Ok;
    if (box.buttons != Buttons::Ok) {
        if (m_answers.empty()) {
            fail(line);
        }
        // The queued answer is returned as it is, without a check that the box offers such a
        // button.
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_lines.push_back(line + " -> " + answerName(answer));
    return answer;
}

bool ScriptedDialogs::wait(const WaitNote& note) {
    std::string line = "note " + note.text;
    // The conditions are gathered first so that commas stand only between them: 500 ms with
    // keepShown gives " (500 ms, kept shown)", and a note with none gets no parentheses.
    std::vector<std::string> how;
    if (note.timeout.count() > 0) {
        how.push_back(std::to_string(note.timeout.count()) + " ms");
    }
    if (note.untilKey) {
        how.push_back("until key");
    }
    if (note.keepShown) {
        how.push_back("kept shown");
    }
    if (!how.empty()) {
        line += " (" + joined(how, ", ") + ")";
    }
    bool pressed = false;
    // Only a note that holds the user up can take a key. One that stays shown, or has neither a
    // timeout nor untilKey, returns false at once, leaves m_keys alone and gets no arrow in its
    // line.
    if (!note.keepShown && (note.untilKey || note.timeout.count() > 0)) {
        if (!m_keys.empty()) {
            // A queued false reads "no key" like an empty queue, but it uses up an entry, which
            // lets a test save a later press for a later note.
            pressed = m_keys.front();
            m_keys.pop_front();
        }
        line += pressed ? " -> key" : " -> no key";
    }
    m_lines.push_back(line);
    return pressed;
}

void ScriptedDialogs::removeNote() {
    m_lines.push_back("remove note");
}

void ScriptedDialogs::showText(const std::string& title, const std::string& text) {
    m_lines.push_back("text \"" + title + "\" " + text);
}

std::optional<std::string> ScriptedDialogs::input(const std::string& title,
                                                  const std::string& prompt,
                                                  const std::string& initial) {
    const std::string line = "input \"" + title + "\" " + prompt + " [" + initial + "]";
    if (m_inputs.empty()) {
        fail(line);
    }
    auto value = m_inputs.front();
    m_inputs.pop_front();
    m_lines.push_back(line + " -> " + (value ? *value : "(cancelled)"));
    return value;
}

std::optional<std::size_t> ScriptedDialogs::choose(const std::string& title,
                                                   const std::vector<std::string>& entries) {
    const std::string line = "choose \"" + title + "\" " + joined(entries, " / ");
    if (m_choices.empty()) {
        fail(line);
    }
    auto index = m_choices.front();
    m_choices.pop_front();
    // An index past the end is recorded as "(out of range)" instead of being looked up, and is
    // still returned: with 3 entries, index 3 reaches the caller unchanged.
    m_lines.push_back(
        line + " -> " +
        (index ? (*index < entries.size() ? entries[*index] : "(out of range)") : "(cancelled)"));
    return index;
}

std::optional<std::string> ScriptedDialogs::chooseFile(const std::string& title,
                                                       const std::string& extension,
                                                       const std::string& startIn,
                                                       const std::string& openCaption) {
    // An empty extension is written as "*.*", and the caption appears only when one was given.
    const std::string line = "file \"" + title + "\" *." + (extension.empty() ? "*" : extension) +
                             " in " + startIn +
                             (openCaption.empty() ? "" : " [" + openCaption + "]");
    if (m_files.empty()) {
        fail(line);
    }
    std::optional<std::string> path = m_files.front();
    m_files.pop_front();
    m_lines.push_back(line + " -> " + (path ? *path : "(cancelled)"));
    return path;
}

} // namespace zentu::platform
