// Key traps: a dialog takes a key over and gives it back.
#include "ui/key_traps.h"

#include <gtest/gtest.h>

#include <string>

namespace zentu::ui {
namespace {

constexpr KeyChord kF4{TrapKey::F4};

TEST(KeyTrapsTest, UntrappedKeyRunsNothing) {
    KeyTraps traps;
    // The result tells whether a trap ran for the key.
    EXPECT_FALSE(traps.press(kF4));
    traps.set(kF4, [] {});
    // Shift makes it a different chord, so the trap on plain F4 does not answer.
    EXPECT_FALSE(traps.press({TrapKey::F4, kShift}));
    EXPECT_TRUE(traps.press(kF4));
}

TEST(KeyTrapsTest, OverrideGivesTheKeyBackWhenItEnds) {
    KeyTraps traps;
    std::string ran;
    traps.set(kF4, [&] { ran += "NextWin;"; });
    {
        // Each override restores, at the end of its scope, whatever handler it found: inner gives
        // way to Use These Dates, and that to NextWin.
        KeyTrapOverride dates(traps, kF4, [&] { ran += "Use These Dates;"; });
        traps.press(kF4);
        {
            KeyTrapOverride nested(traps, kF4, [&] { ran += "inner;"; });
            traps.press(kF4);
        }
        traps.press(kF4);
    }
    traps.press(kF4);
    EXPECT_EQ(ran, "Use These Dates;inner;Use These Dates;NextWin;");
}

TEST(KeyTrapsTest, OverrideOfAnUntrappedKeyLeavesItUntrapped) {
    KeyTraps traps;
    {
        KeyTrapOverride take(traps, {TrapKey::F9}, [] {});
        EXPECT_TRUE(traps.isTrapped({TrapKey::F9}));
    }
    // With no earlier handler to restore, the end of the override must remove the trap altogether.
    EXPECT_FALSE(traps.isTrapped({TrapKey::F9}));
}

TEST(KeyTrapsTest, HandlerMayChangeTheTrapsWhileItRuns) {
    KeyTraps traps;
    int runs = 0;
    traps.set(kF4, [&] {
        ++runs;
        // The handler removes its own trap while running; that press still counts as handled, and
        // the next one finds nothing.
        traps.clear(kF4);
    });
    EXPECT_TRUE(traps.press(kF4));
    EXPECT_FALSE(traps.press(kF4));
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace zentu::ui
