// Reading and writing loop files, also where the file system works against
// us: a FIFO or a folder where a loop should be, a WAV file cut short, a
// dangling link at the write target, and a disk that fills up during a
// write. Every close(2) the engine makes passes through the wrapper below
// (the test binary is linked with --wrap=close), so a descriptor closed
// twice shows up as a close that found nothing to close.
#include "Wav16.h"

#include "TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>

using testfiles::scratchDir;

extern "C" int __real_close(int fd);

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a read and returns what it printed.
std::string readAndCapture(Wav16& wav, const std::string& path, bool* result)
{
    testing::internal::CaptureStdout();
    *result = wav.read(path);
    return testing::internal::GetCapturedStdout();
}

// A loop object holding a finished render of the given samples.
Wav16 rendered(const std::vector<double>& samples, int channels, int samplerate = 44100)
{
    Wav16 wav;
    wav.channels = channels;
    wav.samplerate = samplerate;
    wav.dataOut = samples;
    wav.wav16State = WAV16_HAS_DATA_OUT;
    return wav;
}

// Closes seen while recording that found their descriptor already closed.
std::atomic<bool> recordingCloses{false};
std::atomic<int> closesOfClosedDescriptors{0};

std::string freshFolder(const std::string& name)
{
    const std::string folder = scratchDir() + name + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Files may grow to `bytes` while it lives; a write past that fails with
// EFBIG, as one on a full disk fails with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    sighandler_t oldSignal_;
    bool ok_ = false;
};

} // namespace

extern "C" int __wrap_close(int fd)
{
    const int result = __real_close(fd);
    if (result != 0 && errno == EBADF && recordingCloses.load())
        ++closesOfClosedDescriptors;
    return result;
}

TEST(Wav16, RoundTripThroughWavFileMonoAndStereo)
{
    const struct { int channels; int samplerate; } cases[] = {{1, 22050}, {2, 44100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        std::vector<short> stored;
        for (int i = 0; i < 300 * c.channels; ++i)
            stored.push_back(static_cast<short>((i * 2731) % 65536 - 32768));
        stored[0] = -32768;
        stored[1] = 32767;
        const std::string in = scratchDir() + "roundtrip-in-" + std::to_string(c.channels) + ".wav";
        ASSERT_TRUE(testfiles::writeWav16(in, stored, c.channels, c.samplerate));

        Wav16 wav;
        EXPECT_EQ(wav.getState(), WAV16_INIT);
        bool ok = false;
        EXPECT_EQ(readAndCapture(wav, in, &ok), "");
        ASSERT_TRUE(ok);
        EXPECT_EQ(wav.getState(), WAV16_HAS_DATA_IN);
        EXPECT_EQ(wav.channels, c.channels);
        EXPECT_EQ(wav.samplerate, c.samplerate);
        EXPECT_TRUE(wav.dataOut.empty());
        ASSERT_EQ(wav.dataIn.size(), stored.size());
        for (size_t i = 0; i < stored.size(); ++i)
            ASSERT_EQ(wav.dataIn[i], stored[i]) << "sample " << i;

        wav.dataOut = wav.dataIn;
        wav.wav16State = WAV16_HAS_DATA_OUT;
        const std::string out = scratchDir() + "roundtrip-out-" + std::to_string(c.channels) + ".wav";
        ASSERT_TRUE(wav.write(out));
        EXPECT_EQ(wav.getState(), WAV16_HAS_DATA_OUT);

        SF_INFO info{};
        SNDFILE* f = sf_open(out.c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        sf_close(f);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.samplerate, c.samplerate);
        EXPECT_EQ(testfiles::readWav16(out), stored);
    }
}

TEST(Wav16, EveryReadFailureSaysWhyAndLeavesNothing)
{
    const std::string empty = scratchDir() + "fail-empty.wav";
    ASSERT_TRUE(testfiles::writeWav16(empty, {}, 2));
    const std::string three = scratchDir() + "fail-three.wav";
    ASSERT_TRUE(testfiles::writeWav16(three, std::vector<short>(30, 100), 3));
    const std::string notAudio = scratchDir() + "fail-text.wav";
    std::ofstream(notAudio) << "this is not audio";

    // A compressed file cut in half announces more frames than it holds.
    const std::string cut = scratchDir() + "fail-cut.flac";
    std::vector<double> noise;
    for (int i = 0; i < 44100; ++i)
        noise.push_back(0.5 * std::sin(i * 0.05) + ((i * 7919) % 3000) / 10000.0);
    ASSERT_TRUE(testfiles::writeWavAs(cut, noise, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    ASSERT_EQ(truncate(cut.c_str(), std::filesystem::file_size(cut) / 2), 0);

    const struct { std::string path; const char* said; int channels; } cases[] = {
        {scratchDir() + "no-such-file.wav", "dataIn empty after fread\n", 0},
        {notAudio, "dataIn empty after fread\n", 0},
        {empty, "dataIn empty after fread\n", 2},
        {three, "loop isn't mono/stereo audio\n", 3},
        {cut, "frame mismatch\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Wav16 wav;
        // A failed read also drops what an earlier read and render left.
        wav.dataIn = {1, 2};
        wav.dataOut = {3, 4};
        wav.wav16State = WAV16_HAS_DATA_OUT;
        bool ok = true;
        EXPECT_EQ(readAndCapture(wav, c.path, &ok), c.said);
        EXPECT_FALSE(ok);
        EXPECT_EQ(wav.getState(), WAV16_ERROR);
        EXPECT_EQ(wav.channels, c.channels);
        EXPECT_TRUE(wav.dataIn.empty());
        EXPECT_TRUE(wav.dataOut.empty());
    }
}

TEST(Wav16, FloatFilesLoadAtTheirRealLevel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int subtype : {SF_FORMAT_FLOAT, SF_FORMAT_DOUBLE}) {
        SCOPED_TRACE(subtype);
        std::vector<double> sine;
        for (int i = 0; i < 4410; ++i)
            sine.push_back(0.25 * std::sin(2 * M_PI * 441 * i / 44100.0));
        // Beyond full scale clamps, not-a-number reads as silence.
        sine.insert(sine.end(), {1.5, -1.5, nan, 0.5});
        const std::string path = scratchDir() + "float-" + std::to_string(subtype) + ".wav";
        ASSERT_TRUE(testfiles::writeWavAs(path, sine, 2, SF_FORMAT_WAV | subtype));

        Wav16 wav;
        bool ok = false;
        readAndCapture(wav, path, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(wav.dataIn.size(), sine.size());
        double peak = 0;
        for (size_t i = 0; i < 4410; ++i)
            peak = std::max(peak, std::fabs(wav.dataIn[i]));
        EXPECT_EQ(peak, 8192);
        EXPECT_EQ(wav.dataIn[4410], 32767);
        EXPECT_EQ(wav.dataIn[4411], -32768);
        EXPECT_EQ(wav.dataIn[4412], 0);
        EXPECT_EQ(wav.dataIn[4413], 16384); // 16383.5 rounds away from zero
    }
}

TEST(Wav16, AbsurdFrameCountIsRefusedWithoutAllocating)
{
    // A hand-made header announcing 4 GB of stereo data, in a sparse file of
    // 3 GB so that libsndfile believes most of it.
    const std::string path = scratchDir() + "absurd.wav";
    {
        auto u32 = [](std::string& s, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                s += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        auto u16 = [](std::string& s, uint32_t v) {
            s += static_cast<char>(v & 0xff);
            s += static_cast<char>((v >> 8) & 0xff);
        };
        std::string h = "RIFF";
        u32(h, 0xFFFFFFF8u);
        h += "WAVEfmt ";
        u32(h, 16);
        u16(h, 1);
        u16(h, 2);
        u32(h, 44100);
        u32(h, 44100 * 4);
        u16(h, 4);
        u16(h, 16);
        h += "data";
        u32(h, 0xFFFFFFD0u);
        std::ofstream(path, std::ios::binary) << h;
    }
    ASSERT_EQ(truncate(path.c_str(), 3000000000LL), 0);

    Wav16 wav;
    bool ok = true;
    EXPECT_EQ(readAndCapture(wav, path, &ok), "frame mismatch\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(wav.getState(), WAV16_ERROR);
    EXPECT_TRUE(wav.dataIn.empty());
    EXPECT_EQ(wav.dataIn.capacity(), 0u);
    unlink(path.c_str());
}

TEST(Wav16, WriteRoundsHalfAwayFromZeroAndClamps)
{
    Wav16 wav = rendered({32767.6, -32768.6, 0.5, -0.5, 1.49, 1e12, -1e12, -2.5}, 1);
    const std::string path = scratchDir() + "rounding.wav";
    ASSERT_TRUE(wav.write(path));
    EXPECT_EQ(testfiles::readWav16(path), (std::vector<short>{32767, -32768, 1, -1, 1, 32767, -32768, -3}));
}

TEST(Wav16, WriteRefusesWithoutRenderOrFolder)
{
    const std::string in = scratchDir() + "refuse-in.wav";
    ASSERT_TRUE(testfiles::writeWav16(in, {1, 2, 3, 4}, 2));
    Wav16 wav;
    bool ok = false;
    readAndCapture(wav, in, &ok);
    ASSERT_TRUE(ok);
    const std::string out = scratchDir() + "refuse-out.wav";
    const std::string folder = scratchDir() + "no-such-folder";
    Wav16 done = rendered({1, 2}, 2);
    // Refusals are quiet: the caller tells the user.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(wav.write(out));
    EXPECT_FALSE(wav.writeSamples(out, {1, 2}));
    EXPECT_FALSE(done.write(folder + "/out.wav"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(testfiles::fileExists(out));
    EXPECT_FALSE(testfiles::fileExists(folder));

    // An empty render still gives a valid file, without frames.
    Wav16 silent = rendered({}, 2);
    ASSERT_TRUE(silent.write(out));
    SF_INFO info{};
    SNDFILE* f = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    sf_close(f);
    EXPECT_EQ(info.frames, 0);
    EXPECT_EQ(info.channels, 2);
}

TEST(Wav16, FailedWriteKeepsTheOldFile)
{
    const std::string folder = scratchDir() + "replace/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "loop.wav";
    Wav16 first = rendered({10, 20, 30, 40}, 2);
    ASSERT_TRUE(first.write(path));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string before = readBytes(path);

    // Half a frame cannot be written: the write fails after it has begun.
    Wav16 broken = rendered({1, 2, 3}, 2);
    EXPECT_FALSE(broken.write(path));
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(testfiles::entriesIn(folder), 1u) << "the unfinished file is left behind";

    // A good write replaces it whole, keeping its permissions, and writes
    // through a link to the file the link names.
    const std::string link = folder + "link.wav";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    Wav16 second = rendered({5, 6}, 2);
    ASSERT_TRUE(second.write(link));
    EXPECT_EQ(testfiles::readWav16(path), (std::vector<short>{5, 6}));
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(testfiles::entriesIn(folder), 2u);
}

TEST(Wav16, WhatIsNotARegularFileIsRefusedAtOnce)
{
    const std::string fifo = scratchDir() + "loop-fifo.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = freshFolder("a-folder.wav");
    for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        Wav16 wav;
        testing::internal::CaptureStdout();
        auto reading = std::async(std::launch::async, [&wav, &path] { return wav.read(path); });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // A writer that comes and goes ends the blocked read, so the test can end.
            const int unblock = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (unblock >= 0)
                close(unblock);
            reading.wait();
            testing::internal::GetCapturedStdout();
            FAIL() << "the read waited for a writer";
        }
        EXPECT_FALSE(reading.get());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "dataIn empty after fread\n");
        EXPECT_EQ(wav.getState(), WAV16_ERROR);
        EXPECT_EQ(wav.channels, 0);
        EXPECT_TRUE(wav.dataIn.empty());
    }
}

TEST(Wav16, WavFileCutShortLoadsTheFramesItHolds)
{
    // libsndfile corrects an uncompressed file's frame count to what is there.
    const std::string path = scratchDir() + "cut-short.wav";
    std::vector<short> samples(2 * 10000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(i % 2000);
    ASSERT_TRUE(testfiles::writeWav16(path, samples, 2));
    ASSERT_EQ(truncate(path.c_str(), 44 + 4 * 6000 + 3), 0);
    Wav16 wav;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(wav.read(path));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(wav.dataIn.size(), 2u * 6000u);
    for (size_t i = 0; i < wav.dataIn.size(); ++i)
        ASSERT_EQ(wav.dataIn[i], samples[i]);
}

TEST(Wav16, DanglingLinksAreWrittenThrough)
{
    const std::string folder = freshFolder("dangling");
    const struct { const char* link; std::string points; const char* file; } cases[] = {
        {"relative.wav", "made-relative.wav", "made-relative.wav"},
        {"absolute.wav", folder + "made-absolute.wav", "made-absolute.wav"},
        // A chain of links ends in the file that is made.
        {"chain.wav", "relative-to-chained.wav", "made-chained.wav"},
    };
    ASSERT_EQ(symlink("made-chained.wav", (folder + "relative-to-chained.wav").c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = folder + c.link;
        ASSERT_EQ(symlink(c.points.c_str(), link.c_str()), 0);
        Wav16 wav = rendered({7, 8, 9, 10}, 2);
        ASSERT_TRUE(wav.write(link));
        struct stat st;
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
        EXPECT_EQ(testfiles::readWav16(folder + c.file), (std::vector<short>{7, 8, 9, 10}));
    }

    // A loop of links and a link into a missing folder write nothing.
    ASSERT_EQ(symlink("loop-b.wav", (folder + "loop-a.wav").c_str()), 0);
    ASSERT_EQ(symlink("loop-a.wav", (folder + "loop-b.wav").c_str()), 0);
    ASSERT_EQ(symlink("no-such-folder/x.wav", (folder + "nowhere.wav").c_str()), 0);
    const size_t before = testfiles::entriesIn(folder);
    for (const char* link : {"loop-a.wav", "nowhere.wav"}) {
        Wav16 wav = rendered({1, 2}, 2);
        EXPECT_FALSE(wav.write(folder + link)) << link;
    }
    EXPECT_EQ(testfiles::entriesIn(folder), before);
}

TEST(Wav16, FullDiskFailsTheWriteKeepsTheOldFileAndClosesEachDescriptorOnce)
{
    const std::string folder = freshFolder("full");
    const std::string path = folder + "loop.wav";
    Wav16 first = rendered({10, 20, 30, 40}, 2);
    ASSERT_TRUE(first.write(path));
    const std::string before = readBytes(path);

    // No room for the header (libsndfile's open fails), then room for the
    // header and part of the samples (a write fails).
    for (rlim_t room : {rlim_t(0), rlim_t(5000)}) {
        SCOPED_TRACE(room);
        Wav16 big = rendered(std::vector<double>(40000, 1234.0), 2);
        closesOfClosedDescriptors = 0;
        bool written = true;
        {
            FileSizeLimit limit(room);
            ASSERT_TRUE(limit.ok());
            recordingCloses = true;
            written = big.write(path);
            recordingCloses = false;
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(closesOfClosedDescriptors.load(), 0) << "a descriptor was closed twice";
        EXPECT_EQ(readBytes(path), before);
        EXPECT_EQ(testfiles::entriesIn(folder), 1u) << "the unfinished file is left behind";
    }
}

TEST(Wav16, FullTmpfsFailsTheWriteAndKeepsTheOldFile)
{
    // A real full disk: a 64 KiB tmpfs in a mount namespace of a child
    // process, where the test may make one (as root, or in a user namespace).
    const std::string folder = freshFolder("tmpfs");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool isolated = unshare(CLONE_NEWNS) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        if (!isolated || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(77);
        const std::string path = folder + "loop.wav";
        Wav16 small = rendered({1, 2, 3, 4}, 2);
        if (!small.write(path))
            _exit(1);
        const std::string before = readBytes(path);
        // First a disk so full that not even the header fits (libsndfile's
        // open fails), then one with room for part of the samples.
        const std::string filler = folder + "filler";
        {
            std::ofstream fill(filler, std::ios::binary);
            const std::string block(4096, 'x');
            while (fill.write(block.data(), static_cast<std::streamsize>(block.size())))
                ;
        }
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                unlink(filler.c_str());
            recordingCloses = true;
            Wav16 big = rendered(std::vector<double>(200000, 99.0), 2);
            const bool written = big.write(path);
            recordingCloses = false;
            if (written)
                _exit(2);
            if (closesOfClosedDescriptors.load() != 0)
                _exit(3);
            if (readBytes(path) != before || testfiles::entriesIn(folder) != (round == 0 ? 2u : 1u))
                _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: first write failed, 2: full disk written, 3: double close, "
                                         "4: old file lost or temporary file left";
}
