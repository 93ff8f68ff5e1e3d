/*
 * Runs an action inside a loop and turns whatever it throws into a false result. run() captures
 * the exception and passes it to the installed handler, whose answer either restarts the loop or
 * ends it. Without a handler, or when that handler throws, report() sends describeFailure()'s line
 * to the fallback.
 */
#include "ui/action_wrapper.h"

#include "engine/errors.h"

#include <iostream>

namespace zentu::ui {

std::string describeFailure(std::exception_ptr failure) {
    try {
        // Rethrowing is how the stored exception gets its type back, so `failure` must not be
        // null.
        std::rethrow_exception(failure);
    } catch (const engine::EngineError& error) {
        std::string text = "Error " + std::to_string(error.number()) + ": " + error.message();
        if (!error.table().empty()) {
            // Number 39, message "Too big", table "misc" and record 4 give "Error 39: Too big
            // (table misc, record 4)".
            text += " (table " + error.table() + ", record " + std::to_string(error.recno()) + ")";
        }
        return text;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

ActionWrapper::ActionWrapper()
    : m_fallback([](const std::string& line) { std::cerr << "zentu: " << line << '\n'; }) {}

void ActionWrapper::setFallbackReport(Report report) {
    m_fallback = std::move(report);
}

bool ActionWrapper::run(const std::function<void()>& action) noexcept {
    for (;;) {
        try {
            action();
            return true;
        } catch (...) {
            std::exception_ptr failure = std::current_exception();
            if (!m_handler) {
                report(failure);
                return false;
            }
            try {
                if (m_handler(failure) == AfterFailure::RunAgain) {
                    // There is no retry limit here: the handler alone decides when repeating
                    // stops.
                    continue;
                }
            } catch (...) {
                // The handler itself failed; the original failure is what the user must learn of.
                report(failure);
                report(std::current_exception());
            }
            return false;
        }
    }
}

void ActionWrapper::report(std::exception_ptr failure) noexcept {
    try {
        if (m_fallback) {
            m_fallback(describeFailure(failure));
        }
    } catch (...) {
        // Nothing is left to tell: the report itself could not be made.
    }
}

} // namespace zentu::ui
