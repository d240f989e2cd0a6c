#pragma once
// One run of the real vranker program as its own process, in folders of its
// own: empty XDG configuration, data, cache and home folders and a private
// TMPDIR, all below one scratch folder; its standard output and error are
// kept in files there. The display and the toolkit's environment are
// inherited from the caller (xvfb-run and the GUI test variables).
#include "ChildProcess.h"
#include "XdoTool.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VrankerSession {
public:
    // root: an empty folder, ending in "/". extraEnvironment is set on top.
    VrankerSession(const std::string& program, const std::string& root,
                   const std::map<std::string, std::string>& extraEnvironment);

    void start();
    ChildProcess& process() { return *child; }
    bool running() { return child && child->running(); }

    // The main window: the visible window whose title ends in " - vranker";
    // empty until it is shown.
    std::string mainWindow() const;
    std::string mainWindowTitle() const;

    const std::string& configHome() const { return configDir; }
    const std::string& dataHome() const { return dataDir; }
    const std::string& tmpDir() const { return tmp; }
    // The program's private temporary folder ("vranker-" and six characters in
    // TMPDIR), or empty while there is none.
    std::string runFolder() const;
    // The WAV files in the run folder, oldest first.
    std::vector<std::string> runFolderWavs() const;
    std::vector<std::string> tmpDirEntries() const;

    std::string standardOutput() const;
    std::string standardError() const;

    // The title the main window shows for a loop file ("Amen_Break.wav" gives
    // "Amen Break.wav - vranker").
    static std::string titleFor(const std::string& loopFileName);

private:
    std::string program;
    std::string root, configDir, dataDir, tmp;
    std::vector<std::string> environment;
    std::unique_ptr<ChildProcess> child;
};
