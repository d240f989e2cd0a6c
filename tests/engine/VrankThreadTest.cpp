#include "LoopSlicer.h"
#include "VrankThread.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <new>
#include <numeric>
#include <thread>

namespace {

using Slice = LoopSlicer::Slice;

// A wxThread needs the wx base library initialised; the engine tests start no app.
class WxBaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(wxInitialize()); }
    void TearDown() override { wxUninitialize(); }
};
const auto* const wxEnvironment = ::testing::AddGlobalTestEnvironment(new WxBaseEnvironment);

// Tells the test when the worker has deleted itself, so that no thread
// outlives the test that started it.
class ObservedThread : public VrankThread {
public:
    ObservedThread(LoopSlicer* slicer, std::atomic<int>* state, std::string* message, uint32_t count,
                   std::atomic<bool>* gone)
        : VrankThread(slicer, state, message, count), gone(gone)
    {
    }
    ~ObservedThread() override { gone->store(true, std::memory_order_release); }
    std::atomic<bool>* gone;
};

class BlockingEffect : public SliceTransformer<double> {
public:
    explicit BlockingEffect(std::atomic<bool>* go, std::atomic<bool>* started) : go(go), started(started) {}
    void transform(Slice*, Slice*) override
    {
        started->store(true);
        while (!go->load())
            std::this_thread::yield();
    }
    std::atomic<bool>* go;
    std::atomic<bool>* started;
};

class ThrowingEffect : public SliceTransformer<double> {
public:
    void transform(Slice*, Slice*) override { throw std::bad_alloc(); }
};

template <typename Pred>
bool waitFor(Pred pred)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class VrankThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slicer.channels = 2;
        slicer.samplerate = 44100;
        slicer.dataIn.assign(2 * 44100, 1000.0);
        slicer.wav16State = WAV16_HAS_DATA_IN;
        slicer.mapper = &identity;
    }

    // Starts a worker the way the main window does.
    void start(uint32_t count)
    {
        gone = false;
        auto* thread = new ObservedThread(&slicer, &state, &message, count, &gone);
        ASSERT_EQ(thread->Create(), wxTHREAD_NO_ERROR);
        state.store(VRANK_RUNNING);
        cancel = 0;
        ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    }

    void waitDone()
    {
        ASSERT_TRUE(waitFor([this] { return state.load(std::memory_order_acquire) == VRANK_DONE; }));
        ASSERT_TRUE(waitFor([this] { return gone.load(std::memory_order_acquire); }));
    }

    std::vector<int> map16()
    {
        std::vector<int> m(16);
        std::iota(m.begin(), m.end(), 0);
        return m;
    }

    std::atomic<char> cancel{0};
    std::string message = "keep";
    std::atomic<int> state{VRANK_IDLE};
    std::atomic<bool> gone{false};
    LoopSlicer slicer{&cancel, &message, 1024};
    VrankGridMapper<Slice> identity{map16()};
};

} // namespace

// A detached wxThread ends by locking a mutex inside wx that wx destroys at
// process exit; nothing can join a detached thread, so ThreadSanitizer sees no
// order between the two. Only that destruction is silenced: every worker
// stack ends in wx's thread start, so silencing wx itself would hide real races.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:pthread_mutex_destroy\n";
}

TEST_F(VrankThreadTest, TwoRendersInARowEachEndDone)
{
    for (int round = 0; round < 2; ++round) {
        start(16);
        waitDone();
        EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_OUT) << round;
        EXPECT_EQ(slicer.dataOut.size(), 2u * 44100) << round;
        EXPECT_EQ(message, "keep") << round;
        state = VRANK_IDLE;
    }
}

TEST_F(VrankThreadTest, FailedRenderEndsDoneWithItsMessage)
{
    start(0);
    waitDone();
    EXPECT_EQ(message, "0 slices");
    EXPECT_EQ(slicer.getState(), WAV16_ERROR);
}

TEST_F(VrankThreadTest, ErrorsInsideTheRenderBecomeTheMessage)
{
    std::vector<int> bad = map16();
    bad[5] = 40;
    VrankGridMapper<Slice> outOfRange(bad);
    slicer.mapper = &outOfRange;
    start(16);
    waitDone();
    EXPECT_EQ(message.rfind("vrank: ", 0), 0u) << message;
    EXPECT_GT(message.size(), 7u);
    EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_IN);

    state = VRANK_IDLE;
    slicer.mapper = &identity;
    ASSERT_TRUE(slicer.addFinishingTransformer(new ThrowingEffect));
    start(16);
    waitDone();
    EXPECT_EQ(message, "vrank: std::bad_alloc");
    EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_IN);
}

TEST_F(VrankThreadTest, CancelWhileRunningEndsDoneWithoutOutput)
{
    std::atomic<bool> go{false};
    std::atomic<bool> started{false};
    auto* entry = new SliceTransformerEntry;
    entry->positions = {0, 1};
    entry->transformer = new BlockingEffect(&go, &started);
    ASSERT_TRUE(slicer.addSliceTransformer(entry));

    start(16);
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    EXPECT_EQ(state.load(std::memory_order_acquire), VRANK_RUNNING);
    cancel = 1; // what the main window does when the state changes mid-render
    go = true;
    waitDone();
    EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_IN);
    EXPECT_TRUE(slicer.dataOut.empty());
    EXPECT_EQ(message, "keep");
}
