#pragma once
// What the Csound-rendered effects share: their orchestra command lines and one
// run of an orchestra over a stereo signal, which leaves the signal as it was
// when the orchestra cannot be run.
#include <wx/string.h>

#include <string>
#include <utility>
#include <vector>

class CsoundEffect {
public:
    using Channels = std::vector<std::pair<std::string, double>>;

    // A blank inside a command-line token travels as "__SP__".
    static wxString escapeBlanks(const wxString& text);
    // "csound.exe -odac -idac -b 4096 -d -g " + escaped folder + file name.
    static wxString folderCommandLine(const wxString& csdDir, const wxString& fileName);
    // "csound.exe -d -g " + escaped path: the orchestra sets up its own audio.
    static wxString auxCommandLine(const wxString& csdPath);

    // Compiles the orchestra, sets its control channels in the given order and
    // performs both channels in place. When nothing could be performed it
    // writes failureLine and Csound's remaining messages to standard output
    // and leaves the channels untouched.
    static void run(const wxString& commandLine, const Channels& channels, const char* failureLine,
                    std::vector<double>* left, std::vector<double>* right);

    // run() for an orchestra of the given csd folder, reporting "!WrapCSound::perform".
    static void runFolderOrchestra(const wxString& csdDir, const wxString& fileName,
                                   const Channels& channels, std::vector<double>* left,
                                   std::vector<double>* right);
};
