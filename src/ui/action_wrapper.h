// The one wrapper every window action runs through: a click, a key, a valid or a lost-focus
// event. Whatever the action throws is handed to the failure handler that the application
// installs (the global error handler, and the end of the program for a program-end request),
// so that no exception ever leaves a Qt slot.
//
// The handler receives the exception as it was thrown (rethrow it to look at it). A handler
// that returns AfterFailure may have the action run again from its start, as if the user had
// chosen it again (the user answered Retry); one that returns nothing ends the action. When no
// handler is installed, or the handler itself fails, the failure goes to the fallback report
// (standard error unless replaced) and the program carries on with the next event.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <type_traits>

namespace zentu::ui {

class ActionWrapper {
public:
    enum class AfterFailure { Done, RunAgain };
    using FailureHandler = std::function<AfterFailure(std::exception_ptr)>;
    using Report = std::function<void(const std::string&)>;

    ActionWrapper();

    template <class Handler> void setFailureHandler(Handler handler) {
        if constexpr (std::is_void_v<std::invoke_result_t<Handler&, std::exception_ptr>>) {
            m_handler = [handler = std::move(handler)](std::exception_ptr failure) mutable {
                handler(failure);
                return AfterFailure::Done;
            };
        } else {
            m_handler = std::move(handler);
        }
    }
    bool hasFailureHandler() const { return static_cast<bool>(m_handler); }
    void setFallbackReport(Report report);

    // Runs `action` (again as long as the handler asks for it); true when it finished without
    // throwing. Never throws.
    bool run(const std::function<void()>& action) noexcept;

private:
    void report(std::exception_ptr failure) noexcept;

    FailureHandler m_handler;
    Report m_fallback;
};

// One line for a failure: an engine failure's number, message, table and record; another
// exception's what(); "unknown failure" for anything else.
std::string describeFailure(std::exception_ptr failure);

} // namespace zentu::ui
