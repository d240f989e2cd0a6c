// Test main for the display-free libraries: the wx base library (strings,
// threads, file names, configuration) is initialised once, without a GUI.
#include <gtest/gtest.h>
#include <wx/init.h>

#include <cstdio>

// A detached wxThread ends by locking a mutex inside wx that wx destroys at
// process exit; nothing can join a detached thread, so ThreadSanitizer sees no
// order between the two. Only that destruction is silenced.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:pthread_mutex_destroy\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer wx(argc, argv);
    if (!wx.IsOk()) {
        std::fprintf(stderr, "cannot initialise the wx base library\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
