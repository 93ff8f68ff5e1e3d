/*
 * Turns an exception into a Failure, lets the user decide what follows and keeps a written record
 * of it. failureFrom adds the table path and record number from the work areas; the handler in
 * g.errorHandler, for which errproc1 has the right shape, then answers Retry or Continue, or ends
 * the program by an exception. errproc1 writes through appendErrorEntry, whose table, message,
 * program and control texts pass redactSecrets first. The count that limits immediate lock retries
 * lives in Globals and so carries over from one failure to the next.
 */
#include "shell/error_handler.h"

#include "platform/dates.h"
#include "shell/shutdown.h"
#include "ui/action_wrapper.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace zentu::shell {

namespace {

constexpr std::size_t kShortestCardNumber = 13;

std::string trimBoth(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Pads to ten places so the numbers of an entry line up: 42 gets eight blanks before it. A longer
// number widens the column and is not cut.
std::string rightAligned(long long number) {
    char text[32];
    std::snprintf(text, sizeof text, "%10lld", number);
    return text;
}

// The casts keep toupper defined for bytes above 127, which may be negative as plain char.
bool sameInAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// "src/orders/ordplace.cpp" -> "orders/ordplace.cpp"; other paths keep their file name only.
std::string sourceFile(const char* path) {
    const std::string text(path);
    // The last "/src/" counts, so a source tree that itself lies under a src folder still gives
    // the inner path: "/work/src/app/src/shell/a.cpp" becomes "shell/a.cpp".
    if (const auto src = text.rfind("/src/"); src != std::string::npos) {
        return text.substr(src + 5);
    }
    if (const auto slash = text.rfind('/'); slash != std::string::npos) {
        return text.substr(slash + 1);
    }
    return text;
}

} // namespace

// Copies other characters as they are and gathers each digit run across its separators before
// judging it. "12/31/2026" has 8 digits and is copied as written. Numbers one separator apart
// count as one run, so "12/31/2026 123456" has 14 digits and is masked as a whole.
std::string redactSecrets(std::string_view text) {
    const auto digitAt = [&](std::size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    };
    // How a card number is written between its groups: one blank, dash, dot or slash, or two
    // blanks. The length of such a separator at `at` when a digit follows it, else 0.
    const auto separatorAt = [&](std::size_t at) -> std::size_t {
        // A separator counts only with a digit after it; the full stop or blank after a number
        // thus stays outside the run and is kept in the text.
        if (at + 1 < text.size() && text[at] == ' ' && text[at + 1] == ' ' && digitAt(at + 2)) {
            return 2;
        }
        if (at < text.size() && std::string_view(" -./").find(text[at]) != std::string_view::npos &&
            digitAt(at + 1)) {
            return 1;
        }
        return 0;
    };
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!digitAt(i)) {
            result += text[i++];
            continue;
        }
        std::size_t end = i;
        std::string digits;
        for (;;) {
            if (digitAt(end)) {
                digits += text[end++];
            } else if (const std::size_t separator = separatorAt(end)) {
                // A digit is sure to follow, so the loop moves on and the run ends just after a
                // digit.
                end += separator;
            } else {
                break;
            }
        }
        // No card is shorter than 13 digits; a longer run may hold one with more beside it.
        if (digits.size() >= kShortestCardNumber) {
            // One star for each hidden digit; the separators are dropped. 16 digits give 12 stars
            // and the last four.
            result += std::string(digits.size() - 4, '*') + digits.substr(digits.size() - 4);
        } else {
            result.append(text.substr(i, end - i));
        }
        // Goes on after the whole run, so its tail is not judged again as a shorter number.
        i = end;
    }
    return result;
}

// The selected work area is preferred when it holds the table the error names; otherwise the table
// is looked up by name. The error's own record number wins over the area's, 0 meaning that it gave
// none.
Failure failureFrom(Globals& g, const engine::EngineError& error, std::string_view procedure,
                    std::string_view control, const std::source_location& site) {
    Failure failure;
    failure.number = error.number();
    failure.message = error.message();
    failure.program = std::string(procedure) + " " + sourceFile(site.file_name());
    failure.control = std::string(control);
    failure.recno = error.recno();

    engine::WorkAreas& areas = g.workAreas();
    const engine::OpenTable* area = nullptr;
    if (!error.table().empty()) {
        const engine::OpenTable* selected = areas.selected();
        if (selected && sameInAnyCase(selected->tableName(), error.table())) {
            area = selected;
        } else {
            area = areas.find(error.table());
        }
        // Stands when no open area holds the table; otherwise the full path replaces it below.
        failure.table = error.table();
    } else {
        area = areas.selected();
    }
    if (area) {
        failure.table = (area->store().folder() / area->tableName()).string();
        if (failure.recno == 0) {
            failure.recno = area->recno();
        }
    }
    return failure;
}

std::filesystem::path errorFilePath(const Globals& g) {
    return g.paths().file(g.tempdir, "apperror.txt");
}

std::string errorEntry(const Globals& g, const Failure& failure, bool abandonedLockWait) {
    // Read once, so the date and the time of an entry belong to the same moment.
    const engine::DateTime now = g.clock().now();
    const std::string user = g.gvUser.empty() ? "SYSTEM CREATED" : g.gvUser;
    const std::string crlf = "\r\n";
    std::string entry = platform::formatDate(now.date()) + " " +
                        platform::formatTime(now.secondsOfDay()) + " " + user + crlf;
    if (abandonedLockWait) {
        entry += "   note:   User cancelled wait for unlock." + crlf;
    }
    entry += "   table:  " + redactSecrets(failure.table) + crlf;
    entry += "   Record#:" + rightAligned(failure.recno) + crlf;
    entry += "   err#:   " + rightAligned(failure.number) + crlf;
    entry += "   errmsg: " + redactSecrets(failure.message) + crlf;
    entry += "   pgm:    " + redactSecrets(failure.program) + crlf;
    entry += "   control:" + redactSecrets(failure.control) + crlf;
    return entry;
}

// The entry is built before the file is tried, so the file and standard error are given the same
// text.
bool appendErrorEntry(const Globals& g, const Failure& failure, bool abandonedLockWait) {
    const std::string entry = errorEntry(g, failure, abandonedLockWait);
    try {
        // Binary mode keeps the CR LF ends as built; text mode would add a second CR on Windows.
        std::ofstream file(errorFilePath(g), std::ios::binary | std::ios::app);
        file << entry;
        // Flushed before the test, because a failed write, such as on a full disk, may show only
        // when the buffer goes out. A file that did not open fails the same test.
        file.flush();
        if (file) {
            return true;
        }
    } catch (const platform::PathRefused&) {
        // The temp folder setting is unusable; the entry still goes to standard error below.
    }
    std::cerr << entry;
    return false;
}

// Rethrows the stored exception to sort it by type. Failures that are not engine errors are
// wrapped as GeneralFailure, so the handler meets a single kind. What the handler throws leaves
// from inside a catch clause, and the clauses beside it do not take it.
FailureOutcome actionFailed(Globals& g, std::exception_ptr failure, std::source_location site) {
    const auto handled = [&](const engine::EngineError& error, const std::source_location& where) {
        if (!g.errorHandler) {
            std::cerr << "zentu: " << ui::describeFailure(failure) << "\n";
            return FailureOutcome::Continue;
        }
        return g.errorHandler(g, failureFrom(g, error, "KytOE", {}, where));
    };
    try {
        // ProgramEnd must have its own clause ahead of the general ones, or ending the program
        // would be reported as a failure.
        std::rethrow_exception(failure);
    } catch (const ProgramEnd&) {
        throw;
    } catch (const engine::EngineError& error) {
        return handled(error, error.where());
    } catch (const std::exception& error) {
        return handled(engine::GeneralFailure(error.what()), site);
    } catch (...) {
        return handled(engine::GeneralFailure("unknown failure"), site);
    }
}

// Works in a fixed order: failures to pass over, the count, the lock questions, the error file,
// then the details and shutdown questions. A retried lock returns before the file is written, so
// only an abandoned wait leaves an entry.
FailureOutcome errproc1(Globals& g, const Failure& failure) {
    platform::UserDialogs& dialogs = g.dialogs();
    const std::string table = trimBoth(failure.table);
    const auto transientNote = [&](const std::string& text) {
        dialogs.wait({text, {}, false, true});
    };

    // The spooler's failure is told, then handled like any other.
    if (failure.number == engine::kErrPrinterSpooler) {
        transientNote("spooler error");
    }
    // "Feature not available" changes nothing at all.
    if (failure.number == engine::kErrNotAvailable) {
        return FailureOutcome::Continue;
    }

    // Counted before the lock test, for other failures too. From 0, four lock failures in a row
    // retry at once and the fifth asks; after three other failures, the second lock failure
    // already asks.
    ++g.errorcount;

    bool abandonedLockWait = false;
    if (failure.number == engine::kErrRecordInUse) {
        // Another workstation or window holds the record: retry at once a few times.
        if (g.errorcount < 5) {
            transientNote("Locked record encountered.  File: " + table);
            return FailureOutcome::Retry;
        }
        // Starts the count afresh, so Retry brings up to four more immediate tries before the
        // question returns.
        g.errorcount = 0;
        const platform::Answer again =
            dialogs.ask("File is being changed in by another user or in another window",
                        {"File: " + table + " locked.", "CLEAR other use of file to continue."},
                        platform::Buttons::RetryCancel);
        if (again == platform::Answer::Retry) {
            return FailureOutcome::Retry;
        }
        const platform::Answer abandon =
            dialogs.ask("YOU ARE PROBABLY MAKING A MISTAKE!",
                        {"Are you certain you want to abandon changes to file?"});
        // Any answer but Yes goes back to waiting, so changes are given up only on a clear
        // confirmation.
        if (abandon != platform::Answer::Yes) {
            return FailureOutcome::Retry;
        }
        abandonedLockWait = true;
    }
    // The result can be ignored: when the file did not take the entry, it has already gone to
    // standard error.
    appendErrorEntry(g, failure, abandonedLockWait);

    // The details and shutdown questions.
    const platform::Answer details = dialogs.ask(
        "Error #: " + std::to_string(failure.number) + " " + redactSecrets(failure.message),
        {"Yes to see more details and/or shutdown.  No to continue."});
    // The count is left as it stands here, so later lock failures reach their question sooner.
    if (details != platform::Answer::Yes) {
        return FailureOutcome::Continue;
    }
    g.errorcount = 0;
    const platform::Answer leave = dialogs.ask(failure.table + " is current table. ",
                                               {"Yes to shutdown.  No to continue program."});
    if (leave != platform::Answer::Yes) {
        return FailureOutcome::Continue;
    }
    g.closeRequestHandler = nullptr;
    // In devmode a Yes does not shut down: the host, if there is one, gets developerBreak and the
    // program goes on.
    if (g.devmode) {
        if (g.host()) {
            g.host()->developerBreak();
        }
        return FailureOutcome::Continue;
    }
    shutdown(g);
    // Reached only if shutdown returns; ending the program leaves by ProgramEnd instead.
    return FailureOutcome::Continue;
}

} // namespace zentu::shell
