// A program that has rendered exits cleanly: the worker pool's idle threads,
// the pooled Csound instances, transforms and stream buffers neither hold
// the exit up nor break when a render runs during static destruction (after
// the main window, say, is long gone). The test starts this binary again as
// a child that renders, then exits with a render left for a static object's
// destructor; the child must end with status 0.
#include "LoopSlicer.h"
#include "RenderScenarios.h"
#include "WrapCSound.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildVariable = "VRANKER_EXIT_TEST_CHILD";

// A short stereo loop through the Csound chain, per-slice Csound, spectral
// and windowed effects; true when it rendered.
bool renderOnce()
{
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer slicer(&cancel, &message, 1024);
    slicer.channels = 2;
    slicer.samplerate = 44100;
    slicer.dataIn.resize(2 * 40000);
    for (size_t i = 0; i < slicer.dataIn.size(); ++i)
        slicer.dataIn[i] = std::round(9000.0 * std::sin(0.01 * static_cast<double>(i)));
    slicer.wav16State = WAV16_HAS_DATA_IN;
    const renderscenarios::Prepared prepared = renderscenarios::prepare(slicer, renderscenarios::kCsound);
    renderscenarios::addFinishingChain(slicer);
    return slicer.vrank(prepared.slices);
}

struct RendersWhenDestroyed {
    ~RendersWhenDestroyed()
    {
        if (!renderOnce())
            std::_Exit(3);
    }
};

// In the child, before any test runs: render, leave a render to static
// destruction, and exit.
const bool childRan = [] {
    if (!std::getenv(kChildVariable))
        return false;
    initCsoundOnce();
    static RendersWhenDestroyed late;
    if (!renderOnce())
        std::_Exit(4);
    std::exit(0);
}();

} // namespace

TEST(ProcessExit, AProgramThatRenderedExitsCleanly)
{
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    std::string filter = "--gtest_filter=-*";
    char* argv[] = {exe, filter.data(), nullptr};
    std::vector<std::string> env = {std::string(kChildVariable) + "=1"};
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, exe, nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(childRan);
}
