#pragma once
// What the Csound-rendered effects share: their orchestra command lines, one
// run of an orchestra over a stereo signal, which leaves the signal as it was
// when the orchestra cannot be run, and a chain of such runs streamed
// through together.
#include <wx/string.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

class CsoundEffect {
public:
    using Channels = std::vector<std::pair<std::string, double>>;

    // One run of an orchestra: its command line, the control channels set in
    // this order, and the line that reports a run that could not perform.
    struct Orchestra {
        wxString commandLine;
        Channels channels;
        const char* failureLine = "";
    };

    // A blank inside a command-line token travels as "__SP__".
    static wxString escapeBlanks(const wxString& text);
    // "csound.exe -odac -idac -b 4096 -d -g " + escaped folder + file name.
    static wxString folderCommandLine(const wxString& csdDir, const wxString& fileName);
    // "csound.exe -d -g " + escaped path: the orchestra sets up its own audio.
    static wxString auxCommandLine(const wxString& csdPath);
    // An orchestra of the given csd folder, reporting "!WrapCSound::perform".
    static Orchestra folderOrchestra(const wxString& csdDir, const wxString& fileName, const Channels& channels);

    // Takes a compiled instance of the orchestra from the pool (compiling one
    // when none is idle), sets its control channels in the given order and
    // performs both channels in place. When nothing could be performed it
    // writes the failure line and Csound's remaining messages to standard
    // output and leaves the channels untouched. Calls may run on several
    // threads at once.
    static void run(const Orchestra& orchestra, std::vector<double>* left, std::vector<double>* right);
    static void run(const wxString& commandLine, const Channels& channels, const char* failureLine,
                    std::vector<double>* left, std::vector<double>* right);

    // run() for an orchestra of the given csd folder, reporting "!WrapCSound::perform".
    static void runFolderOrchestra(const wxString& csdDir, const wxString& fileName,
                                   const Channels& channels, std::vector<double>* left,
                                   std::vector<double>* right);

    // The orchestras run one after the other over a stereo loop of equal
    // channels, with the result run() gives them one by one, the same
    // messages in the same order included; but each orchestra performs on a
    // thread of its own, one buffer behind the one before it. A set cancel
    // byte stops the chain between buffers and leaves the channels partly
    // rendered.
    static void runChain(const std::vector<Orchestra>& chain, std::vector<double>* left, std::vector<double>* right,
                         const std::atomic<char>* cancel);
};

// A Csound-rendered effect that says which orchestra its transform runs, so
// that several in a row can be streamed through together.
class CsoundStage {
public:
    // The orchestra the next transform would run; false when it would leave
    // the channels untouched without running one. Changes the effect as its
    // transform does (the aux effect escapes its path).
    virtual bool orchestraFor(CsoundEffect::Orchestra& orchestra) = 0;

    // What the transform of every such effect does.
    void transformAsStage(std::vector<double>* left, std::vector<double>* right);

protected:
    ~CsoundStage() = default;
};
