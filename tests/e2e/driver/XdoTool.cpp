/*
 * Drives an X display by starting an xdotool process for each command and reading what it prints.
 * Everything goes through run(), which throws on a nonzero exit status unless the caller asks for
 * the status and judges it itself. Nothing is remembered between calls, so a button pressed by
 * mouseDown stays down in the X server until mouseUp releases it, which is how a drag is put
 * together.
 */
#include "XdoTool.h"

#include "ChildProcess.h"

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

std::string XdoTool::run(const std::vector<std::string>& args, int* status)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    const int code = ChildProcess::run(argv, &output);
    // Asking for the status turns the exception off: lookups can then treat failure as an ordinary
    // answer, while input commands, which pass no pointer, stop the test.
    if (status)
        *status = code;
    else if (code != 0)
        throw std::runtime_error("xdotool " + args.at(0) + " failed with status " + std::to_string(code));
    return output;
}

std::vector<std::string> XdoTool::windowsNamed(const std::string& pattern)
{
    int status = 0;
    // Exit status 1 only says that no window matched.
    std::istringstream lines(run({"search", "--onlyvisible", "--name", pattern}, &status));
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            found.push_back(line);
    return found;
}

std::string XdoTool::nameOf(const std::string& window)
{
    int status = 0;
    std::string name = run({"getwindowname", window}, &status);
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    // A window that is gone by now gives an empty name instead of an exception.
    return status == 0 ? name : std::string();
}

XdoTool::Geometry XdoTool::geometryOf(const std::string& window)
{
    std::istringstream lines(run({"getwindowgeometry", "--shell", window}));
    Geometry g;
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // A line "WIDTH=800" has eq = 5, so key is "WIDTH" and value 800. Keys not listed below
        // are skipped, and a field whose key is not printed stays 0.
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X")
            g.x = value;
        else if (key == "Y")
            g.y = value;
        else if (key == "WIDTH")
            g.width = value;
        else if (key == "HEIGHT")
            g.height = value;
    }
    return g;
}

bool XdoTool::focus(const std::string& window)
{
    // Without a window manager the focus is set directly; the window may take
    // a moment to accept it after it has been mapped.
    for (int attempt = 0; attempt < 50; ++attempt) {
        int status = 0;
        run({"windowfocus", window}, &status);
        // This overwrites the status of windowfocus, so a refused request only leads to another
        // attempt; what counts is which window reports the focus.
        std::string focused = run({"getwindowfocus"}, &status);
        while (!focused.empty() && focused.back() == '\n')
            focused.pop_back();
        if (status == 0 && focused == window)
            return true;
        // Fifty pauses of 100 ms give the window at least 5 s before the answer is false.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void XdoTool::key(const std::string& keys)
{
    run({"key", "--clearmodifiers", keys});
}

void XdoTool::type(const std::string& text)
{
    run({"type", "--clearmodifiers", "--delay", "15", text});
}

void XdoTool::click(int x, int y)
{
    // With --sync the click waits for the pointer to arrive, so it lands at x, y and not at the
    // old position.
    run({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

void XdoTool::doubleClick(int x, int y)
{
    run({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "--repeat", "2", "--delay", "80", "1"});
}

void XdoTool::mouseDown(int x, int y)
{
    run({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1"});
}

void XdoTool::mouseMoveTo(int x, int y)
{
    run({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

void XdoTool::mouseUp()
{
    run({"mouseup", "1"});
}
