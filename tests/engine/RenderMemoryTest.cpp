// Rendering a long loop again and again keeps the process at one size: the
// large buffers that the worker threads make and free must not pile up in
// their allocator arenas. Sanitizer builds bring allocators of their own, so
// the check runs in the normal build only.
#include "LoopSlicer.h"
#include "RenderScenarios.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VRANKER_OWN_ALLOCATOR 1
#endif

namespace {

long residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return 0;
}

} // namespace

TEST(RenderMemory, RenderingALongLoopAgainDoesNotGrowTheProcess)
{
#ifdef VRANKER_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
#endif
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer slicer(&cancel, &message, 1024);
    slicer.channels = 2;
    slicer.samplerate = 44100;
    // 30 s: every channel and transform buffer is several megabytes.
    slicer.dataIn.resize(2 * 30 * 44100);
    for (size_t i = 0; i < slicer.dataIn.size(); ++i)
        slicer.dataIn[i] = std::round(9000.0 * std::sin(0.003 * static_cast<double>(i)) * std::sin(1e-5 * i));
    slicer.wav16State = WAV16_HAS_DATA_IN;
    const renderscenarios::Prepared prepared = renderscenarios::prepare(slicer, renderscenarios::kFinishing);
    long settled = 0;
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(slicer.vrank(prepared.slices)) << message;
        if (round == 1)
            settled = residentMegabytes();
    }
    EXPECT_LT(residentMegabytes() - settled, 16) << "megabytes gained over three renders";
}
