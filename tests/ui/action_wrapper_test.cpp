// The action wrapper: failures reach the installed handler, never the caller.
#include "engine/errors.h"
#include "ui/action_wrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentu::ui {
namespace {

// A new fixture is built for each test, so every test starts with an empty list and with no
// failure handler installed.
class ActionWrapperTest : public ::testing::Test {
protected:
    ActionWrapperTest() {
        // The lambda keeps a pointer to the fixture and appends to its list, so an empty list
        // later means the fallback was not used.
        wrapper.setFallbackReport([this](const std::string& line) { reported.push_back(line); });
    }
    ActionWrapper wrapper;
    std::vector<std::string> reported;
};

TEST_F(ActionWrapperTest, EngineFailureReachesTheHandlerAsThrown) {
    std::string handled;
    // The handler gets only an exception_ptr, so it rethrows to reach the concrete type and its
    // table and record number.
    wrapper.setFailureHandler([&](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const engine::RecordInUse& error) {
            handled = error.table() + " " + std::to_string(error.recno());
        }
    });
    // A handler that returns nothing lets the run end as not finished, so the result is false
    // although the failure was handled.
    bool finished = wrapper.run([] { throw engine::RecordInUse("in use", "Invt", 12); });
    EXPECT_FALSE(finished);
    EXPECT_EQ(handled, "Invt 12");
    EXPECT_TRUE(reported.empty());
}

TEST_F(ActionWrapperTest, ActionThatFinishesReportsNothing) {
    int runs = 0;
    EXPECT_TRUE(wrapper.run([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ActionWrapperTest, WithoutAHandlerTheFailureGoesToTheFallbackReport) {
    EXPECT_FALSE(wrapper.run([] { throw engine::TableMissing("File does not exist", "Order"); }));
    EXPECT_FALSE(wrapper.run([] { throw std::runtime_error("disk full"); }));
    EXPECT_FALSE(wrapper.run([] { throw 42; }));
    // Stops the test here if a line is absent, since the checks below index the list.
    ASSERT_EQ(reported.size(), 3u);
    // The exception was thrown without a record number, which is reported as record 0.
    EXPECT_EQ(reported[0], "Error 1: File does not exist (table Order, record 0)");
    EXPECT_EQ(reported[1], "disk full");
    EXPECT_EQ(reported[2], "unknown failure");
}

TEST_F(ActionWrapperTest, HandlerThatFailsReportsBothFailures) {
    wrapper.setFailureHandler([](std::exception_ptr) { throw std::runtime_error("log locked"); });
    EXPECT_FALSE(wrapper.run([] { throw engine::NumericOverflow("Numeric overflow", "Avail"); }));
    // The action's failure is reported first and the handler's own second, so a broken handler
    // does not hide the cause.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], "Error 39: Numeric overflow (table Avail, record 0)");
    EXPECT_EQ(reported[1], "log locked");
}

TEST_F(ActionWrapperTest, AHandlerMayRunTheActionAgainFromItsStart) {
    int answers = 0; // run again twice, then done
    wrapper.setFailureHandler([&](std::exception_ptr) {
        return ++answers <= 2 ? ActionWrapper::AfterFailure::RunAgain
                              : ActionWrapper::AfterFailure::Done;
    });
    int runs = 0;
    // Runs 1 and 2 throw and the handler asks for another go each time; run 3 finishes, so the
    // result is true.
    EXPECT_TRUE(wrapper.run([&] {
        if (++runs <= 2) {
            throw engine::RecordInUse("in use", "Order", 2);
        }
    }));
    EXPECT_EQ(runs, 3);
    // The same handler stays installed and counts through a reference, so its counter must go back
    // to 0 as well.
    answers = 0;
    runs = 0;
    // This action throws each time: answers 1 and 2 run it again, answer 3 is Done, which gives
    // three runs and false.
    EXPECT_FALSE(wrapper.run([&] {
        ++runs;
        throw engine::RecordInUse("in use", "Order", 2);
    }));
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ActionWrapperTest, NestedActionFailureStaysInsideTheInnerRun) {
    std::vector<std::string> order;
    wrapper.setFailureHandler([&](std::exception_ptr) { order.push_back("handled"); });
    bool outer = wrapper.run([&] {
        // The inner run returns false instead of throwing, so the outer action goes on to its next
        // line and counts as finished.
        wrapper.run([] { throw engine::GeneralFailure("inner"); });
        order.push_back("outer carries on");
    });
    EXPECT_TRUE(outer);
    EXPECT_EQ(order, (std::vector<std::string>{"handled", "outer carries on"}));
}

} // namespace
} // namespace zentu::ui
