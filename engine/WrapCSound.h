#pragma once
// One Csound instance built from an orchestra command line, with named control
// channels, performing one stereo signal held in memory through Csound's host
// audio buffers as fast as Csound computes it.
#include <wx/string.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

struct CSOUND_;
class SampleStream;

// Initialises the Csound library once for the whole process, without Csound's
// signal handlers and atexit hook (they would swallow SIGINT and SIGTERM).
// Safe to call from any thread, any number of times; the program calls it at
// start-up, and a wrapper calls it too, so nothing can reach Csound before it.
void initCsoundOnce();

class WrapCSound {
public:
    // Builds and compiles the instance; a bad command line or orchestra leaves
    // the wrapper uncompiled and is reported on standard output.
    explicit WrapCSound(const wxString& commandLine);
    ~WrapCSound();
    WrapCSound(const WrapCSound&) = delete;
    WrapCSound& operator=(const WrapCSound&) = delete;

    void addControlChannel(const std::string& name, double value);

    // Runs both channels through the orchestra, replacing them with its output.
    // False when nothing was performed (not compiled, a channel absent, channels
    // of unequal length, or an orchestra without two input and two output
    // channels); both vectors are then untouched.
    bool perform(std::vector<double>* left, std::vector<double>* right);

    // What perform checks of the instance itself: compiled, with two input
    // and two output channels.
    bool canPerformStereo() const;
    // perform over interleaved stereo that another thread may still be
    // writing into `in`, buffer for buffer as perform over the whole signal;
    // completes `out`. A set cancel byte stops it between buffers with `out`
    // short. Only for an instance that canPerformStereo.
    void performStream(SampleStream& in, SampleStream& out, const std::atomic<char>* cancel);

    // Writes the instance's buffered messages to standard output and empties
    // the buffer; "[no messages]" when there are none.
    void printMessages();

    // Makes a compiled instance perform again as a fresh one would: the
    // score back at its start (which turns off the running instruments and
    // starts them again from their init pass), silence in the input buffer,
    // no buffered messages and no control channels. False when the wrapper
    // is not compiled or its score has come to an end: it cannot be reused.
    bool rewind();

    bool isCompiled() const { return compiled; }
    bool hasInstance() const { return instance != nullptr; }
    const std::vector<std::pair<std::string, double>>& getControlChannels() const
    {
        return controlChannels;
    }

    // Splits at blanks (runs count once, no empty tokens), then turns every
    // "__SP__" inside a token into a blank; tokens come back as UTF-8.
    static std::vector<std::string> splitCommandLine(const wxString& commandLine);

    // Csound instances created by any wrapper so far, and those still alive.
    static long createdInstances();
    static long liveInstances();

    static constexpr size_t maxTokens = 31;
    static constexpr int bufferFrames = 4096;

private:
    bool compiled = false;
    // Set once a performance has ended before its input did: Csound does not
    // start such a score again when it is rewound.
    bool ended = false;
    CSOUND_* instance = nullptr;
    std::vector<std::pair<std::string, double>> controlChannels;

    bool hasStereoHostBuffers() const;
    void writeControlChannels();
    template <typename Source, typename Sink>
    void performBuffers(Source& in, Sink& out, const std::atomic<char>* cancel);
};
