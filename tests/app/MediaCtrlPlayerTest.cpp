// Plays real files headless through the GStreamer media control (the tests'
// environment ranks GStreamer's fake audio sink first).
#include "GaplessLooper.h"
#include "LoopTimer.h"
#include "MediaCtrlPlayer.h"
#include "MediaTimer.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both channels carry the same samples at a peak of 8000, well inside 16 bits. The tests turn
// frame counts into time at 44100 per second, so 26460 frames last 26460 / 44.1 = 600 ms.
std::string sineWav(const char* name, int frames)
{
    std::vector<short> samples(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] = static_cast<short>(8000.0 * std::sin(i * 0.06));
    const std::string path = testfiles::scratchDir() + name;
    EXPECT_TRUE(testfiles::writeWav16(path, samples, 2));
    return path;
}

// Runs the event loop until done() holds or the time is up.
bool pumpUntil(const std::function<bool()>& done, long timeoutMs)
{
    // The condition is asked before the clock, so it is tested at least once and an already true
    // condition costs no wait. Between rounds wxYield() delivers the pending events that can make
    // it true, and the short sleep keeps the loop from spinning.
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > timeoutMs)
            return false;
        wxYield();
        wxMilliSleep(2);
    }
    return true;
}

// The condition never holds, so this runs to the time-out, and the false that comes back is
// expected and dropped.
void pumpFor(long ms)
{
    pumpUntil([] { return false; }, ms);
}

// Counts what a player reports. One instance can listen to two players, and the counters then hold
// the sum of both.
struct Events : PlayerListener {
    void onPlayerLoaded(Player& p) override
    {
        ++loaded;
        // Read inside the callback, because the test is about the length known at that very
        // moment. The hook runs last, so it sees the counters already updated.
        lengthAtLoaded = p.length();
        if (onLoaded)
            onLoaded();
    }
    void onPlayerStateChanged(Player&) override { ++stateChanges; }
    void onPlayerFinished(Player&) override { ++finished; }

    int loaded = 0;
    int stateChanges = 0;
    int finished = 0;
    int64_t lengthAtLoaded = -1;
    std::function<void()> onLoaded;
};

// Supplies the parent window for the media controls. Players are locals of the test bodies, so
// they are gone before TearDown() destroys the frame.
class MediaCtrlPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "media");
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy() only queues a top-level window for deletion. Pumping gives the event loop its
        // turns to delete it before the next test makes another.
        pumpFor(20);
    }

    wxFrame* frame = nullptr;
};

} // namespace

TEST_F(MediaCtrlPlayerTest, PlaysAWavToItsEnd)
{
    const std::string wav = sineWav("sine600.wav", 26460); // 600 ms
    MediaCtrlPlayer player(frame, 31);
    ASSERT_TRUE(player.isCreated());
    EXPECT_EQ(player.getControl()->GetName(), "mediaCtrl");
    EXPECT_FALSE(player.getControl()->IsShown());
    EXPECT_EQ(player.getId(), 31);
    Events events;
    player.setListener(&events);

    ASSERT_TRUE(player.load(wav));
    // load() returning true is not yet the loaded event. That one arrives through the event loop,
    // so the test has to pump for it.
    ASSERT_TRUE(pumpUntil([&] { return events.loaded > 0; }, 3000));
    // The control has no length yet at its loaded event: the file's is used.
    EXPECT_EQ(events.lengthAtLoaded, 600);

    ASSERT_TRUE(player.setVolume(0.5));
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(pumpUntil([&] { return player.getState() == PLAYER_PLAYING; }, 2000));
    // 150 ms is a quarter of the file: far enough to prove movement, early enough that the end has
    // not been reached.
    ASSERT_TRUE(pumpUntil([&] { return player.tell() > 150; }, 2000)) << "the position advances";
    EXPECT_LE(player.tell(), 600);
    EXPECT_TRUE(pumpUntil([&] { return events.finished > 0; }, 3000));
    EXPECT_TRUE(pumpUntil([&] { return player.getState() == PLAYER_STOPPED; }, 1000));
    EXPECT_GT(events.stateChanges, 0);
}

TEST_F(MediaCtrlPlayerTest, RefusesFilesThatHoldNoAudio)
{
    // The name ends in .wav on purpose, so a refusal has to come from the contents. The temporary
    // stream closes at the end of its statement, which puts the bytes on disk before load() looks.
    const std::string text = testfiles::scratchDir() + "words.wav";
    std::ofstream(text) << "not a wave";
    MediaCtrlPlayer player(frame, 31);
    ASSERT_TRUE(player.isCreated());
    EXPECT_FALSE(player.load(text));
    EXPECT_FALSE(player.load(testfiles::scratchDir() + "missing.wav"));
    EXPECT_EQ(player.length(), 0);
    EXPECT_EQ(player.getState(), PLAYER_STOPPED);
}

TEST_F(MediaCtrlPlayerTest, WithoutABackendEveryLoadFails)
{
    const std::string wav = sineWav("sine100.wav", 4410);
    // The message is printed by the constructor, so capturing has to start before the player is
    // declared.
    testing::internal::CaptureStdout();
    MediaCtrlPlayer player(frame, 32, "mediaCtrl", "wxNoSuchBackend");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MediaCtrlPlayer: can't create media control 32\n");
    EXPECT_FALSE(player.isCreated());
    EXPECT_EQ(player.getControl(), nullptr);
    // A failed creation must not leave a half-made child window on the frame.
    EXPECT_EQ(frame->GetChildren().GetCount(), 0u);
    EXPECT_FALSE(player.load(wav));
    EXPECT_FALSE(player.play());
    EXPECT_EQ(player.getState(), PLAYER_STOPPED);
    EXPECT_EQ(player.tell(), 0);
    EXPECT_EQ(player.length(), 0);
}

// Two players take turns on one file. Both report to the same listener, which passes each loaded
// event on to the looper, so a count of 2 means that both are ready.
TEST_F(MediaCtrlPlayerTest, LoopsOnTwoControlsThroughTheLoopTimer)
{
    const std::string wav = sineWav("sine400.wav", 17640); // 400 ms
    MediaCtrlPlayer a(frame, 31);
    MediaCtrlPlayer b(frame, 32);
    ASSERT_TRUE(a.isCreated() && b.isCreated());
    LoopTimer timer;
    GaplessLooper looper(a, b, timer);
    Events events;
    events.onLoaded = [&] { looper.mediaLoaded(); };
    a.setListener(&events);
    b.setListener(&events);
    looper.setPlaybackCompensation(50);
    looper.toggleLoop();
    looper.setVolume(10);

    ASSERT_TRUE(looper.play(wav));
    ASSERT_TRUE(pumpUntil([&] { return events.loaded == 2; }, 3000));
    EXPECT_TRUE(timer.IsRunning());
    // The toggle starts false and flips with each swap. Waiting for true and then for false covers
    // the change from the first player to the second and the way back.
    ASSERT_TRUE(pumpUntil([&] { return looper.getMediaToggle(); }, 2000)) << "first swap";
    ASSERT_TRUE(pumpUntil([&] { return !looper.getMediaToggle(); }, 2000)) << "second swap";
    // Two swaps bring the turn back to the first player, so that is the one that must be playing.
    EXPECT_TRUE(pumpUntil([&] { return a.getState() == PLAYER_PLAYING; }, 1000));
    EXPECT_STREQ(looper.transportText(), "playing");

    looper.stop();
    EXPECT_FALSE(timer.IsRunning());
    // Both are checked, since around a swap either player may be the one still sounding.
    EXPECT_TRUE(pumpUntil([&] { return a.getState() == PLAYER_STOPPED && b.getState() == PLAYER_STOPPED; }, 1000));
    EXPECT_STREQ(looper.transportText(), "stopped");
}

// The inner block ends the player's life while its pipeline is busy. The listener is declared
// outside it, so it can still count an event that arrives late.
TEST_F(MediaCtrlPlayerTest, DestroyedWhilePlayingWithEventsOnTheWay)
{
    const std::string wav = sineWav("sine300.wav", 13230);
    Events events;
    {
        MediaCtrlPlayer player(frame, 31);
        player.setListener(&events);
        ASSERT_TRUE(player.load(wav));
        ASSERT_TRUE(player.play());
        ASSERT_TRUE(pumpUntil([&] { return player.getState() == PLAYER_PLAYING; }, 3000));
        // Loaded again and started: the pipeline queues events for a control about to go.
        ASSERT_TRUE(player.load(wav));
        player.play();
    }
    // Taken after the destructor has run, so events during destruction are allowed. Any event
    // delivered in the 300 ms that follow would raise the sum.
    const int seen = events.loaded + events.stateChanges + events.finished;
    pumpFor(300);
    EXPECT_EQ(events.loaded + events.stateChanges + events.finished, seen) << "no event after destruction";
    EXPECT_EQ(frame->GetChildren().GetCount(), 0u) << "the control went with its player";
}

TEST(MediaTimer, TicksEvery150Milliseconds)
{
    int ticks = 0;
    MediaTimer timer([&] { ++ticks; });
    ASSERT_TRUE(timer.start());
    EXPECT_EQ(timer.GetInterval(), 150);
    EXPECT_FALSE(timer.IsOneShot());
    // Two ticks take about 300 ms, and waiting for the second shows that the timer repeats.
    EXPECT_TRUE(pumpUntil([&] { return ticks >= 2; }, 2000));
    timer.Stop();
}
