#include "WrapCSound.h"

#include "SampleStream.h"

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

namespace {

// Both channels as one interleaved signal, read straight from the vectors.
struct ChannelSource {
    const std::vector<double>& left;
    const std::vector<double>& right;

    size_t upTo(size_t want) const { return std::min(want, 2 * left.size()); }
    void copy(size_t from, size_t to, MYFLT* into) const
    {
        for (size_t i = from; i < to; ++i)
            *into++ = (i % 2 == 0 ? left : right)[i / 2];
    }
};

// What the orchestra gives, split straight into two channels.
struct ChannelSink {
    std::vector<double> left;
    std::vector<double> right;

    void append(const MYFLT* samples, size_t count)
    {
        for (size_t i = 0; i + 1 < count; i += 2) {
            left.push_back(samples[i]);
            right.push_back(samples[i + 1]);
        }
    }
};

struct StreamSource {
    SampleStream& stream;

    size_t upTo(size_t want) { return stream.upTo(want); }
    void copy(size_t from, size_t to, MYFLT* into) const
    {
        std::copy(stream.data() + from, stream.data() + to, into);
    }
};

struct StreamSink {
    SampleStream& stream;

    void append(const MYFLT* samples, size_t count) { stream.append(samples, count); }
};

} // namespace

template <typename Source, typename Sink>
void WrapCSound::performBuffers(Source& in, Sink& out, const std::atomic<char>* cancel)
{
    const size_t inSize = static_cast<size_t>(csoundGetInputBufferSize(instance));
    const size_t outSize = static_cast<size_t>(csoundGetOutputBufferSize(instance));
    MYFLT* inBuffer = csoundGetInputBuffer(instance);

    // The input's length n is known only once it is all there; each step
    // asks for no more than it needs. The last input buffer keeps what the
    // one before left behind its end.
    size_t inPos = in.upTo(inSize);
    in.copy(0, inPos, inBuffer);

    // The orchestra must see the user's settings from its very first buffer.
    writeControlChannels();

    size_t produced = 0;
    for (;;) {
        if (csoundPerformBuffer(instance) != 0) {
            ended = true;
            break;
        }
        writeControlChannels();
        const MYFLT* outBuffer = csoundGetOutputBuffer(instance);
        // At most one buffer, and never more than the input's length in all.
        const size_t ahead = in.upTo(produced + outSize);
        if (ahead <= produced)
            break;
        out.append(outBuffer, ahead - produced);
        produced = ahead;
        const size_t next = in.upTo(inPos + inSize);
        if (next <= inPos)
            break;
        if (cancel && cancel->load(std::memory_order_relaxed) != 0)
            break;
        in.copy(inPos, next, inBuffer);
        inPos = next;
    }
}

bool WrapCSound::perform(std::vector<double>* left, std::vector<double>* right)
{
    if (!compiled || !left || !right || left->size() != right->size())
        return false;
    if (!hasStereoHostBuffers())
        return false;
    ChannelSource in{*left, *right};
    ChannelSink out;
    out.left.reserve(left->size());
    out.right.reserve(right->size());
    performBuffers(in, out, nullptr);
    left->swap(out.left);
    right->swap(out.right);
    return true;
}

bool WrapCSound::canPerformStereo() const
{
    return compiled && hasStereoHostBuffers();
}

void WrapCSound::performStream(SampleStream& in, SampleStream& out, const std::atomic<char>* cancel)
{
    // Whatever happens, the stage after this one must not wait forever.
    struct CompleteAtEnd {
        SampleStream& stream;
        ~CompleteAtEnd() { stream.complete(); }
    } completeAtEnd{out};
    StreamSource source{in};
    StreamSink sink{out};
    performBuffers(source, sink, cancel);
}

bool WrapCSound::rewind()
{
    if (!compiled || ended)
        return false;
    csoundRewindScore(instance);
    MYFLT* in = csoundGetInputBuffer(instance);
    const long inSize = csoundGetInputBufferSize(instance);
    if (in && inSize > 0)
        std::fill(in, in + inSize, 0.0);
    while (csoundGetMessageCnt(instance) > 0)
        csoundPopFirstMessage(instance);
    controlChannels.clear();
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
