/*
 * Prepares a set of private folders, starts the program with an environment that points into them,
 * and observes it from outside. The constructor only makes the folders and the environment;
 * start() launches the process and has to come before process() is used. The queries look afresh
 * at the windows, the temporary folder or the output files on each call, so their answers can
 * change while the program runs.
 */
#include "VrankerSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Returns the path so that a folder can be made right where its variable is set. The chmod fixes
// the mode at 0700 whatever the umask is.
std::string made(const std::string& path)
{
    fs::create_directories(path);
    chmod(path.c_str(), 0700);
    return path;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

VrankerSession::VrankerSession(const std::string& programPath, const std::string& rootFolder,
                               const std::map<std::string, std::string>& extraEnvironment)
    : program(programPath), root(rootFolder)
{
    configDir = made(root + "config/");
    dataDir = made(root + "data/");
    tmp = made(root + "tmp/");
    std::map<std::string, std::string> env = {
        {"HOME", made(root + "home/")},
        {"XDG_CONFIG_HOME", configDir},
        {"XDG_DATA_HOME", dataDir},
        {"XDG_CACHE_HOME", made(root + "cache/")},
        {"XDG_STATE_HOME", made(root + "state/")},
        {"TMPDIR", tmp},
        // Without a D-Bus session GTK's file dialogs could not store their
        // settings in dconf and would warn about it.
        {"GSETTINGS_BACKEND", "memory"},
    };
    // These come last so that the caller's values win over the ones above. An empty value removes
    // the variable from the child's environment.
    for (const auto& [name, value] : extraEnvironment)
        env[name] = value;
    environment = ChildProcess::environmentWith(env);
}

void VrankerSession::start()
{
    // Both files are emptied at each start, so they hold the output of the latest run. On a second
    // start the new process is launched before the old ChildProcess is destroyed.
    child = std::make_unique<ChildProcess>(std::vector<std::string>{program}, environment, root + "stdout.txt",
                                           root + "stderr.txt");
}

std::string VrankerSession::mainWindow() const
{
    const std::vector<std::string> found = XdoTool::windowsNamed(" - vranker$");
    return found.empty() ? std::string() : found.front();
}

std::string VrankerSession::mainWindowTitle() const
{
    const std::string window = mainWindow();
    return window.empty() ? std::string() : XdoTool::nameOf(window);
}

std::string VrankerSession::runFolder() const
{
    // With the error code, a temporary folder that cannot be opened gives an empty loop and so an
    // empty result instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(tmp, ec)) {
        const std::string name = entry.path().filename().string();
        // The prefix has 8 characters and the ending 6, hence 14; "vranker-a1B2c3" fits.
        if (entry.is_directory() && name.rfind("vranker-", 0) == 0 && name.size() == 14)
            return entry.path().string() + "/";
    }
    return std::string();
}

std::vector<std::string> VrankerSession::runFolderWavs() const
{
    const std::string folder = runFolder();
    std::vector<std::pair<fs::file_time_type, std::string>> wavs;
    std::error_code ec;
    if (!folder.empty())
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".wav")
                wavs.emplace_back(entry.last_write_time(ec), entry.path().string());
    // Pairs sort by time first and by path when the times are equal, so the order is repeatable.
    std::sort(wavs.begin(), wavs.end());
    std::vector<std::string> out;
    for (const auto& w : wavs)
        out.push_back(w.second);
    return out;
}

// Gives bare names of files and folders alike, in whatever order the file system lists them.
std::vector<std::string> VrankerSession::tmpDirEntries() const
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(tmp, ec))
        out.push_back(entry.path().filename().string());
    return out;
}

std::string VrankerSession::standardOutput() const
{
    return fileText(root + "stdout.txt");
}

std::string VrankerSession::standardError() const
{
    return fileText(root + "stderr.txt");
}

std::string VrankerSession::titleFor(const std::string& loopFileName)
{
    std::string title = loopFileName;
    std::replace(title.begin(), title.end(), '_', ' ');
    // The suffix has to agree with the pattern that mainWindow() searches for.
    return title + " - vranker";
}
