#pragma once
// Simulated input and window lookup through xdotool, as a user's X input
// tool: keys and clicks go through the XTEST extension to whatever window
// has the focus or lies under the pointer.
#include <string>
#include <vector>

class XdoTool {
public:
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Visible windows whose name matches the (POSIX extended) pattern.
    static std::vector<std::string> windowsNamed(const std::string& pattern);
    static std::string nameOf(const std::string& window);
    static Geometry geometryOf(const std::string& window);
    // Gives the window the keyboard focus; true once it has it.
    static bool focus(const std::string& window);

    // A key or chord in xdotool's names ("ctrl+alt+s", "F3", "Return").
    static void key(const std::string& keys);
    static void type(const std::string& text);
    static void click(int x, int y);
    static void doubleClick(int x, int y);
    static void mouseDown(int x, int y);
    static void mouseMoveTo(int x, int y);
    static void mouseUp();

private:
    static std::string run(const std::vector<std::string>& args, int* status = nullptr);
};
