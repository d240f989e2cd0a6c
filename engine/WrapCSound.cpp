#include "WrapCSound.h"

#include "SampleMath.h"

#include <csound/csound.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

std::atomic<long> created{0};
std::atomic<long> live{0};

void writeLine(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Destroys an instance without the summary Csound would print to standard error.
void destroyQuietly(CSOUND* cs)
{
    csoundCleanup(cs);
    while (csoundGetMessageCnt(cs) > 0)
        csoundPopFirstMessage(cs);
    csoundDestroyMessageBuffer(cs);
    csoundDestroy(cs);
}

int collectLibrary(struct dl_phdr_info* info, size_t, void* names)
{
    if (info->dlpi_name && info->dlpi_name[0])
        static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name);
    return 0;
}

// Every instance loads Csound's plugin libraries and unloads them again when it
// is destroyed. Some of their dependencies take thread-local keys each time they
// are loaded and never give them back, so a few hundred instances would use up
// the process's keys; reloading also costs most of an instance's set-up time.
// Loading the plugins once and keeping every library they pulled in avoids both.
void keepCsoundPluginsLoaded()
{
    CSOUND* cs = csoundCreate(nullptr);
    if (!cs)
        return;
    csoundCreateMessageBuffer(cs, 0);
    std::vector<std::string> names;
    dl_iterate_phdr(collectLibrary, &names);
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    destroyQuietly(cs);
}

} // namespace

void initCsoundOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        csoundInitialize(CSOUNDINIT_NO_SIGNAL_HANDLER | CSOUNDINIT_NO_ATEXIT);
        keepCsoundPluginsLoaded();
    });
}

std::vector<std::string> WrapCSound::splitCommandLine(const wxString& commandLine)
{
    std::vector<std::string> tokens;
    const wxString line = commandLine;
    size_t start = 0;
    while (start < line.length()) {
        if (line[start] == ' ') {
            ++start;
            continue;
        }
        size_t end = line.find(' ', start);
        if (end == wxString::npos)
            end = line.length();
        wxString token = line.Mid(start, end - start);
        token.Replace("__SP__", " ");
        const wxScopedCharBuffer utf8 = token.ToUTF8();
        tokens.emplace_back(utf8.data(), utf8.length());
        start = end;
    }
    return tokens;
}

WrapCSound::WrapCSound(const wxString& commandLine)
{
    // A no-op once the program has done it; without it Csound would set itself
    // up on first use with its own signal handlers.
    initCsoundOnce();
    const std::vector<std::string> tokens = splitCommandLine(commandLine);
    if (tokens.size() > maxTokens)
        return;
    std::vector<const char*> argv;
    argv.reserve(tokens.size() + 1);
    for (const std::string& t : tokens)
        argv.push_back(t.c_str());
    argv.push_back(nullptr);

    instance = csoundCreate(nullptr);
    if (!instance)
        return;
    ++created;
    ++live;
    csoundCreateMessageBuffer(instance, 0);
    csoundSetHostImplementedAudioIO(instance, 1, bufferFrames);
    if (csoundCompile(instance, static_cast<int>(tokens.size()), argv.data()) != 0) {
        writeLine("!WrapCSound::csoundCompile");
        printMessages();
        return;
    }
    compiled = true;
}

WrapCSound::~WrapCSound()
{
    if (!instance)
        return;
    destroyQuietly(instance);
    instance = nullptr;
    --live;
}

long WrapCSound::createdInstances()
{
    return created.load();
}

long WrapCSound::liveInstances()
{
    return live.load();
}

void WrapCSound::addControlChannel(const std::string& name, double value)
{
    controlChannels.emplace_back(name, value);
}

void WrapCSound::writeControlChannels()
{
    for (const auto& channel : controlChannels) {
        MYFLT* p = nullptr;
        if (csoundGetChannelPtr(instance, &p, channel.first.c_str(),
                                CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL) == 0 && p)
            *p = channel.second;
    }
}

bool WrapCSound::hasStereoHostBuffers() const
{
    if (csoundGetNchnls(instance) != 2 || csoundGetNchnlsInput(instance) != 2)
        return false;
    const long inSize = csoundGetInputBufferSize(instance);
    const long outSize = csoundGetOutputBufferSize(instance);
    return csoundGetInputBuffer(instance) && csoundGetOutputBuffer(instance) && inSize > 0 &&
           outSize > 0 && inSize % 2 == 0 && outSize % 2 == 0;
}

bool WrapCSound::perform(std::vector<double>* left, std::vector<double>* right)
{
    if (!compiled || !left || !right || left->size() != right->size())
        return false;
    if (!hasStereoHostBuffers())
        return false;

    std::vector<double> in;
    SampleMath::interleave(*left, *right, in);
    const size_t n = in.size();

    const size_t inSize = static_cast<size_t>(csoundGetInputBufferSize(instance));
    const size_t outSize = static_cast<size_t>(csoundGetOutputBufferSize(instance));
    MYFLT* inBuffer = csoundGetInputBuffer(instance);
    std::vector<double> out;
    out.reserve(n);

    size_t inPos = std::min(inSize, n);
    std::copy(in.begin(), in.begin() + inPos, inBuffer);

    // The orchestra must see the user's settings from its very first buffer.
    writeControlChannels();

    for (;;) {
        if (csoundPerformBuffer(instance) != 0)
            break;
        writeControlChannels();
        const MYFLT* outBuffer = csoundGetOutputBuffer(instance);
        if (out.size() >= n)
            break;
        const size_t take = std::min(outSize, n - out.size());
        out.insert(out.end(), outBuffer, outBuffer + take);
        if (inPos >= n)
            break;
        const size_t refill = std::min(inSize, n - inPos);
        std::copy(in.begin() + inPos, in.begin() + inPos + refill, inBuffer);
        inPos += refill;
    }

    SampleMath::deinterleave(out, *left, *right);
    return true;
}

void WrapCSound::printMessages()
{
    if (!instance || csoundGetMessageCnt(instance) == 0) {
        writeLine("[no messages]");
        return;
    }
    while (csoundGetMessageCnt(instance) > 0) {
        std::fputs(csoundGetFirstMessage(instance), stdout);
        csoundPopFirstMessage(instance);
    }
    std::fflush(stdout);
}
