// The global error handler errproc1 and the one dispatcher, guarded(), through which
// procedures make their engine calls.
//
// Every engine failure reaches errproc1 with its context (table, record number, error number,
// message, program, control). It passes over "feature not available" (1001) silently, lets a
// record lock held elsewhere (109) resolve by retrying at once while the run-wide failure
// counter errorcount is below 5, and otherwise appends an entry to apperror.txt in the temp
// folder and lets the user go on or shut down. The counter is shared by every failure and goes
// back to 0 only at the Retry/Cancel question and at a Yes to the details question.
//
// guarded() runs an operation; when it throws an engine failure and a handler is installed,
// the handler decides: Retry runs the operation again, Continue goes on after it (the
// operation counts as not done), and ending the program throws ProgramEnd through the
// caller. With no handler installed the failure propagates to the default report.
//
// actionFailed() is the last stop of a failure that left a window action (a menu bar, a button,
// a key) with no guarded() step taking it on the way: it reaches the same handler, and Retry
// there runs the whole action again from its start, as choosing it again would.
//
// RETRY TRAP. Retry runs the callable again from its start, so a callable must be safe to
// repeat: one engine operation, or a whole business step whose transaction lies inside the
// callable (the failed attempt has then rolled back). Never guard a single write inside an
// open StoreTransaction: the transaction would carry on after a failed write.
//
// No secret reaches the error file: digit runs that look like card numbers are masked in
// every text of the entry (see redactSecrets), and engine messages never carry passwords
// (the tables hold only salted verifiers).
#pragma once

#include "engine/errors.h"
#include "shell/globals.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>

namespace zentu::shell {

// What the handler is told of one failure.
struct Failure {
    std::string table; // full path of the table; empty when none is open
    std::int64_t recno = 0;
    int number = 0;
    std::string message;
    std::string program; // the procedure and the source file that holds it
    std::string control; // the field the control with the focus is bound to; may be empty
};

enum class FailureOutcome { Retry, Continue };

// The handler. Ending the program (the user asks to shut down and confirms) throws
// ProgramEnd; otherwise the outcome says what the failed operation's caller does.
FailureOutcome errproc1(Globals& g, const Failure& failure);

// The failure context of an engine error: its table as the full path of the open work area
// that holds it (the selected work area when the error names none), and that area's record
// number when the error gives none.
Failure failureFrom(Globals& g, const engine::EngineError& error, std::string_view procedure,
                    std::string_view control, const std::source_location& site);

// apperror.txt of the temp folder, and the entry the handler appends to it (seven lines, CR
// LF ends; the second line "   note:   User cancelled wait for unlock." only for an abandoned
// lock wait). The user is gvUser as held, or "SYSTEM CREATED" when it holds no text.
std::filesystem::path errorFilePath(const Globals& g);
std::string errorEntry(const Globals& g, const Failure& failure, bool abandonedLockWait);
// Appends the entry; when the file cannot be written the entry goes to standard error, so it
// is never lost silently. Returns whether the file took it.
bool appendErrorEntry(const Globals& g, const Failure& failure, bool abandonedLockWait);

// Masks every run of 13 or more digits, written whole or in groups with one blank, dash, dot
// or slash, or two blanks, between them, keeping the last four: "4111 1111 1111 1111" becomes
// "************1111". Shorter numbers (dates, order numbers, amounts, phone numbers) stay.
std::string redactSecrets(std::string_view text);

// The handler's answer for a failure that left a window action: an engine failure comes with
// its own number, table and the engine's source file; any other failure as kErrGeneral with
// its text and `site`; both under the main program's name "KytOE", with no control. Retry:
// run the action again. ProgramEnd (the action ended the program) is thrown on. With no
// handler installed the failure goes to standard error and the action is over (Continue).
FailureOutcome actionFailed(Globals& g, std::exception_ptr failure,
                            std::source_location site = std::source_location::current());

// The dispatcher. Returns true (void operations) or the operation's value when it succeeded,
// false or nullopt when the handler chose to go on without it.
template <class Operation>
auto guarded(Globals& g, std::string_view procedure, Operation&& operation,
             std::string_view control = {},
             std::source_location site = std::source_location::current()) {
    using Result = std::invoke_result_t<Operation&>;
    for (;;) {
        try {
            if constexpr (std::is_void_v<Result>) {
                operation();
                return true;
            } else {
                return std::optional<Result>(operation());
            }
        } catch (const engine::EngineError& error) {
            if (!g.errorHandler) {
                throw;
            }
            const Failure failure = failureFrom(g, error, procedure, control, site);
            if (g.errorHandler(g, failure) == FailureOutcome::Continue) {
                if constexpr (std::is_void_v<Result>) {
                    return false;
                } else {
                    return std::optional<Result>();
                }
            }
        }
    }
}

} // namespace zentu::shell
