/*
 * Drives a GaplessLooper through loading, expiry, pause and stop without audio or real time, and
 * checks the order of player calls, the players' states and the timer's interval. The fixture
 * listens to both players and passes their loaded events on, so a.fireLoaded() runs the looper's
 * own reaction at once. Most tests begin with startPlaying(), which empties the log at its end;
 * later comparisons then cover just the calls made after that point. Positions and lengths are set
 * by hand on the fakes.
 */
#include "GaplessLooper.h"

#include "FakePlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two fake players (ids 31, 32), a fake timer and a looper that forwards the
// players' loaded events to itself, as the window does.
class GaplessLooperTest : public ::testing::Test, public PlayerListener {
protected:
    GaplessLooperTest()
    {
        a.setListener(this);
        b.setListener(this);
    }

    void onPlayerLoaded(Player&) override { looper.mediaLoaded(); }
    void onPlayerStateChanged(Player&) override {}
    void onPlayerFinished(Player&) override {}

    // play() and both loaded events: the active player plays, the timer is armed.
    void startPlaying(int64_t length, int compensation)
    {
        // Length and compensation are set before the loaded events, because those arm the timer
        // with an interval derived from both.
        a.len = b.len = length;
        looper.setPlaybackCompensation(compensation);
        // A failed ASSERT leaves this helper but not the calling test, which would go on with the
        // log uncleared.
        ASSERT_TRUE(looper.play("loop.wav"));
        a.fireLoaded();
        b.fireLoaded();
        log.clear();
    }

    // Members are built in this order: the players bind to the log, and the looper takes the
    // players and the timer, so each must come after what it uses.
    std::vector<std::string> log;
    FakePlayer a{"A", 31, log};
    FakePlayer b{"B", 32, log};
    FakeTimer timer;
    GaplessLooper looper{a, b, timer};
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(GaplessLooperTest, LoadsBothPlayersAndStartsTheActiveOneOnEachLoadedEvent)
{
    a.len = b.len = 2000;
    ASSERT_TRUE(looper.play("loop.wav"));
    // The active player loads first; A is active until the first swap.
    EXPECT_EQ(log, (Log{"A.load", "B.load"}));
    EXPECT_EQ(a.loadedPath, "loop.wav");
    EXPECT_EQ(b.loadedPath, "loop.wav");
    EXPECT_EQ(looper.loadedFile(), "loop.wav");
    EXPECT_FALSE(timer.running) << "nothing starts before a loaded event";

    log.clear();
    a.fireLoaded();
    b.fireLoaded();
    // The standby player's event starts the active player again and re-arms.
    EXPECT_EQ(log, (Log{"A.play", "A.play"}));
    EXPECT_EQ(timer.starts, 2);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(a.state, PLAYER_PLAYING);
    EXPECT_EQ(b.state, PLAYER_STOPPED);
    EXPECT_STREQ(looper.transportText(), "playing");
}

TEST_F(GaplessLooperTest, ArmsForTheLengthLessTheCompensation)
{
    struct Case {
        int64_t length;
        int compensation;
        // Length minus compensation: 2000 - 50 = 1950. With 40 - 50 = -10 or 50 - 50 = 0 nothing
        // is left to count down, so the timer stays off.
        int interval; // -1: not armed
    } cases[] = {
        {2000, 50, 1950},
        {2000, 0, 2000}, // compensation disabled in the notebook
        {40, 50, -1},    // not longer than the compensation: plays once
        {50, 50, -1},
        {0, 0, -1},      // an empty file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Clears a countdown left by the row before, so that running reflects this row alone.
        timer.stop();
        startPlaying(c.length, c.compensation);
        EXPECT_EQ(timer.running, c.interval >= 0);
        // The fake keeps its last interval when it is not started: the row with length 40 still
        // sees 2000 there, so the value counts only when armed.
        if (c.interval >= 0) {
            EXPECT_EQ(timer.interval, c.interval);
        }
    }
}

TEST_F(GaplessLooperTest, ATooShortFileStopsTheCountdownOfThePreviousOne)
{
    startPlaying(2000, 50);
    ASSERT_TRUE(timer.running);
    a.len = b.len = 40;
    ASSERT_TRUE(looper.play("short.wav"));
    a.fireLoaded();
    // The active player's event is enough to cancel the old countdown; B has not reported yet.
    EXPECT_FALSE(timer.running);
}

TEST_F(GaplessLooperTest, ExpirySwapsThePlayersOnEveryPassWhileLooping)
{
    startPlaying(2000, 50);
    looper.toggleLoop();
    ASSERT_TRUE(looper.isLoopToggled());

    timer.fire();
    // B has to start before A is paused, or there would be silence between the passes. The seek
    // then leaves A at 0, ready for its next turn.
    EXPECT_EQ(log, (Log{"B.play", "A.pause", "A.seek"}));
    EXPECT_TRUE(looper.getMediaToggle());
    EXPECT_EQ(&looper.getActive(), &b);
    EXPECT_EQ(b.state, PLAYER_PLAYING);
    EXPECT_EQ(a.state, PLAYER_PAUSED);
    EXPECT_EQ(a.pos, 0);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.interval, 1950);
    // The old player's pause shows the active player's state.
    EXPECT_STREQ(looper.transportText(), "playing");

    log.clear();
    // The second expiry swaps back, so the toggle is false again after an even number of passes.
    timer.fire();
    EXPECT_EQ(log, (Log{"A.play", "B.pause", "B.seek"}));
    EXPECT_FALSE(looper.getMediaToggle());
    EXPECT_TRUE(timer.running);
}

TEST_F(GaplessLooperTest, ExpiryWithLoopingOffLetsThePassEnd)
{
    startPlaying(2000, 50);
    timer.fire();
    // No call at all: A is left to play its last 50 ms by itself.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(looper.getMediaToggle());
    EXPECT_FALSE(timer.running);
}

TEST_F(GaplessLooperTest, AfterAnOddNumberOfPassesTheNextFilePlaysOnB)
{
    startPlaying(2000, 50);
    looper.toggleLoop();
    timer.fire();
    looper.stop();
    EXPECT_TRUE(looper.getMediaToggle()) << "stop leaves the roles alone";

    log.clear();
    ASSERT_TRUE(looper.play("next.wav"));
    // One swap left B active, so B now loads first and A is the standby.
    EXPECT_EQ(log, (Log{"B.load", "A.load"}));
    log.clear();
    // The event comes from A, yet B is started: a loaded event starts the active player, whichever
    // player sent it.
    a.fireLoaded();
    EXPECT_EQ(log, (Log{"B.play"}));
}

TEST_F(GaplessLooperTest, PauseAndResumeArmForTheRestOfThePass)
{
    startPlaying(2000, 50);
    a.pos = 1500;
    looper.pause();
    EXPECT_TRUE(looper.isPaused());
    EXPECT_EQ(a.state, PLAYER_PAUSED);
    EXPECT_FALSE(timer.running);
    EXPECT_STREQ(looper.transportText(), "paused");

    looper.pause();
    EXPECT_FALSE(looper.isPaused());
    EXPECT_EQ(a.state, PLAYER_PLAYING);
    ASSERT_TRUE(timer.running);
    // 2000 - 1500 - 50 = 450 ms remain until the swap.
    EXPECT_EQ(timer.interval, 2000 - 1500 - 50);

    // Resumed within the last 50 ms: the pass plays to its end.
    a.pos = 1960;
    // Pause and resume at 1960: 2000 - 1960 - 50 = -10, so no countdown is started.
    looper.pause();
    looper.pause();
    EXPECT_EQ(a.state, PLAYER_PLAYING);
    EXPECT_FALSE(timer.running);
}

TEST_F(GaplessLooperTest, PauseWhileStoppedOnlyMarksItAndPlayClearsIt)
{
    looper.pause();
    EXPECT_TRUE(looper.isPaused());
    // With nothing playing, pause sets the flag without calling either player.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(timer.running);

    ASSERT_TRUE(looper.play("loop.wav"));
    EXPECT_FALSE(looper.isPaused());
    // The pending pause makes play() stop both players before loading; without one, the log holds
    // just the two loads.
    EXPECT_EQ(log, (Log{"A.stop", "B.stop", "A.load", "B.load"}));
}

TEST_F(GaplessLooperTest, StopFromPlayingAndFromPaused)
{
    for (bool pauseFirst : {false, true}) {
        SCOPED_TRACE(pauseFirst);
        startPlaying(2000, 50);
        if (pauseFirst)
            looper.pause();
        // Drops the optional pause, so both rounds expect the same list.
        log.clear();
        looper.stop();
        // Each player is paused and then stopped, the standby included, even when A was already
        // paused.
        EXPECT_EQ(log, (Log{"A.pause", "A.stop", "B.pause", "B.stop"}));
        EXPECT_EQ(a.state, PLAYER_STOPPED);
        EXPECT_EQ(b.state, PLAYER_STOPPED);
        EXPECT_FALSE(timer.running);
        EXPECT_FALSE(looper.isPaused());
        EXPECT_STREQ(looper.transportText(), "stopped");
    }
}

TEST_F(GaplessLooperTest, StopFromPausedDoesNotResumeAControlThatReportsTheStopLater)
{
    startPlaying(3500, 50);
    looper.pause();
    // Set after the pause, so A still reads as paused once stop() returns. A looper that took this
    // for a player to resume would add a play to the log.
    a.stopReportedLater = b.stopReportedLater = true;
    log.clear();
    looper.stop();
    EXPECT_EQ(log, (Log{"A.pause", "A.stop", "B.pause", "B.stop"}));
    EXPECT_FALSE(looper.isPaused());
    EXPECT_FALSE(timer.running);
}

TEST_F(GaplessLooperTest, ALoadedEventAfterAStopDoesNotStartPlaybackAgain)
{
    // Stopped between the active player's loaded event and the standby's, or before both.
    for (int loadedBeforeStop : {1, 0}) {
        SCOPED_TRACE(loadedBeforeStop);
        a.len = b.len = 3500;
        ASSERT_TRUE(looper.play("loop.wav"));
        if (loadedBeforeStop)
            a.fireLoaded();
        looper.stop();
        // Drops the calls of play() and stop(), so anything logged from here on comes from a late
        // loaded event.
        log.clear();
        if (!loadedBeforeStop)
            a.fireLoaded();
        b.fireLoaded();
        EXPECT_EQ(log, Log{});
        EXPECT_EQ(a.state, PLAYER_STOPPED);
        EXPECT_FALSE(timer.running);
        EXPECT_STREQ(looper.transportText(), "stopped");
    }
    // The next play starts as before.
    ASSERT_TRUE(looper.play("loop.wav"));
    // The stop must not block later files: a new play() lets the loaded event start A again.
    a.fireLoaded();
    EXPECT_EQ(a.state, PLAYER_PLAYING);
    EXPECT_TRUE(timer.running);
}

TEST_F(GaplessLooperTest, LoopSwitchTakesEffectAtTheNextExpiry)
{
    startPlaying(2000, 50);
    looper.toggleLoop();
    EXPECT_TRUE(log.empty()) << "the pass that plays is not touched";
    looper.toggleLoop();
    EXPECT_FALSE(looper.isLoopToggled());
    // Switched on and off again within one pass, looping counts as off at the expiry, so A stays
    // active.
    timer.fire();
    EXPECT_FALSE(looper.getMediaToggle());
}

TEST_F(GaplessLooperTest, VolumeIsTheControlValueTimesATenthOnBoth)
{
    struct Case {
        int value;
        // 5 gives 0.5. Values outside 0 to 10 are clamped: 11 would give 1.1 and becomes 1.0, -1
        // would give -0.1 and becomes 0.0.
        double level;
    } cases[] = {{0, 0.0}, {5, 0.5}, {10, 1.0}, {11, 1.0}, {-1, 0.0}};
    for (const Case& c : cases) {
        looper.setVolume(c.value);
        EXPECT_DOUBLE_EQ(a.volume, c.level) << c.value;
        EXPECT_DOUBLE_EQ(b.volume, c.level) << c.value;
    }
    // After a swap both still carry the same level.
    startPlaying(2000, 50);
    looper.toggleLoop();
    timer.fire();
    looper.setVolume(3);
    EXPECT_DOUBLE_EQ(a.volume, b.volume);
}

TEST_F(GaplessLooperTest, LoadFailuresAreReportedAndPlayFails)
{
    struct Case {
        bool activeRefuses;
        bool standbyRefuses;
        bool throws;
        const char* output;
    } cases[] = {
        {true, false, false, "play: media ctrl can't load wave\n"},
        {false, true, false, "play: alternative media ctrl can't load wave\n"},
        {false, false, true, "play: boom\n"},
    };
    for (const Case& c : cases) {
        // All three switches are set anew for each row, so a refusal does not carry over into the
        // next.
        a.acceptLoad = !c.activeRefuses;
        b.acceptLoad = !c.standbyRefuses;
        a.throwOnLoad = c.throws;
        // Only one capture may be open at a time, so each row closes its own. EXPECT rather than
        // ASSERT below keeps a failure from skipping that.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(looper.play("bad.wav"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
    }
}

TEST_F(GaplessLooperTest, APlayerThatDoesNotStartIsReportedAndNotArmed)
{
    a.acceptPlay = false;
    // Still succeeds, since both files load; the refusal shows only when the loaded event tries to
    // start A, whose id 31 is in the message.
    ASSERT_TRUE(looper.play("loop.wav"));
    testing::internal::CaptureStdout();
    a.fireLoaded();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DoMediaLoaded: !mediaCtrl->Play() - ID = 31\n");
    EXPECT_FALSE(timer.running);
}

TEST(GaplessLooper, TransportTexts)
{
    EXPECT_STREQ(GaplessLooper::transportText(PLAYER_STOPPED), "stopped");
    EXPECT_STREQ(GaplessLooper::transportText(PLAYER_PAUSED), "paused");
    EXPECT_STREQ(GaplessLooper::transportText(PLAYER_PLAYING), "playing");
}
