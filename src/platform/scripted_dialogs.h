// UserDialogs for tests: answers are queued before the code under test runs, and every title
// and text shown is recorded as one line, so that a test compares the whole conversation as
// one string.
//
// A question (any message box with more than an OK button, an input, a choice) with no
// queued answer is a test failure: it is recorded in unexpected() and thrown as
// UnexpectedDialog, which no handler of the program catches (it is not an engine failure).
// A box with only an OK button needs no answer and takes none from the queue. A wait note reports
// "no key" unless a key press was queued for it.
//
// The lines read, for example:
//   message "Note." [Ok] Program is already running. / Cannot be started a second time. -> Ok
//   note Leaving Program (10000 ms, until key) -> no key
//   remove note
#pragma once

#include "platform/dialogs.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentu::platform {

class UnexpectedDialog : public std::logic_error {
public:
    explicit UnexpectedDialog(const std::string& what) : std::logic_error(what) {}
};

class ScriptedDialogs : public UserDialogs {
public:
    // Queue the answer of the next message box, input, choice or key-awaiting note.
    void answer(Answer answer) { m_answers.push_back(answer); }
    void answerInput(std::optional<std::string> value) { m_inputs.push_back(std::move(value)); }
    void answerChoice(std::optional<std::size_t> index) { m_choices.push_back(index); }
    // The path the next file choice returns; nullopt cancels it.
    void answerFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }
    void pressKey(bool pressed = true) { m_keys.push_back(pressed); }

    // Everything shown so far, one line each, joined with "\n" (with a final "\n").
    std::string transcript() const;
    const std::vector<std::string>& lines() const { return m_lines; }
    void clearTranscript() { m_lines.clear(); }
    // Questions that came with no answer queued.
    const std::vector<std::string>& unexpected() const { return m_unexpected; }
    // Whether every queued answer was used.
    bool allAnswersUsed() const {
        return m_answers.empty() && m_inputs.empty() && m_choices.empty() && m_keys.empty() &&
               m_files.empty();
    }

    Answer message(const MessageBox& box) override;
    bool wait(const WaitNote& note) override;
    void removeNote() override;
    void showText(const std::string& title, const std::string& text) override;
    std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                     const std::string& initial = {}) override;
    std::optional<std::size_t> choose(const std::string& title,
                                      const std::vector<std::string>& entries) override;
    // Recorded as: file "Title" *.doc in /start -> /start/a.doc
    std::optional<std::string> chooseFile(const std::string& title, const std::string& extension,
                                          const std::string& startIn,
                                          const std::string& openCaption = {}) override;

private:
    [[noreturn]] void fail(const std::string& line);

    std::deque<Answer> m_answers;
    std::deque<std::optional<std::string>> m_inputs;
    std::deque<std::optional<std::size_t>> m_choices;
    std::deque<bool> m_keys;
    std::deque<std::optional<std::string>> m_files;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_unexpected;
};

// Names as the transcript writes them ("Ok", "YesNo", ...).
std::string answerName(Answer answer);
std::string buttonsName(Buttons buttons);

} // namespace zentu::platform
