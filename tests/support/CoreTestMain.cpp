// Test main for the display-free libraries: the wx base library (strings,
// threads, file names, configuration) is initialised once, without a GUI.
#include <gtest/gtest.h>
#include <wx/init.h>

#include <cstdio>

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
