/*
 * Steps a StateHistory through pushes, undo and redo, and checks that each step returns the text
 * it lands on, or an empty string at either end. Each test calls reset first to supply the
 * starting entry.
 */
#include "StateHistory.h"

#include <gtest/gtest.h>

TEST(StateHistory, StepsBackAndForthThroughPushedStates)
{
    StateHistory h;
    h.reset("a");
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    h.push("b");
    h.push("c");
    h.push("d");
    EXPECT_EQ(h.undo(), "c");
    EXPECT_EQ(h.undo(), "b");
    EXPECT_TRUE(h.canRedo());
    EXPECT_EQ(h.redo(), "c");
    EXPECT_EQ(h.redo(), "d");
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.redo(), "");
    EXPECT_EQ(h.current(), 3u);
}

TEST(StateHistory, PushAfterUndoCutsOffTheRedoEntries)
{
    StateHistory h;
    h.reset("a");
    h.push("b");
    h.push("c");
    h.undo();
    h.undo();
    h.push("x");
    EXPECT_FALSE(h.canRedo());
    // Two undos lead back to "a", so pushing "x" drops "b" and "c".
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.undo(), "a");
    EXPECT_EQ(h.undo(), "");
    EXPECT_EQ(h.current(), 0u);
}

TEST(StateHistory, ResetLeavesOneEntry)
{
    StateHistory h;
    h.reset("a");
    h.push("b");
    h.reset("z");
    EXPECT_EQ(h.size(), 1u);
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.undo(), "");
}
