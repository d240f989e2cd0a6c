// Reading and writing loop files where the file system works against us: a
// FIFO or a folder where a loop should be, a WAV file cut short, a dangling
// link at the write target, and a disk that fills up during a write. Every
// close(2) the engine makes passes through the wrapper below (the test binary
// is linked with --wrap=close), so a descriptor closed twice shows up as a
// close that found nothing to close.
#include "TestFiles.h"
#include "Wav16.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>

using testfiles::scratchDir;

extern "C" int __real_close(int fd);

namespace {

// Closes seen while recording that found their descriptor already closed.
std::atomic<bool> recordingCloses{false};
std::atomic<int> closesOfClosedDescriptors{0};

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Wav16 rendered(const std::vector<double>& samples, int channels)
{
    Wav16 wav;
    wav.channels = channels;
    wav.samplerate = 44100;
    wav.dataOut = samples;
    wav.wav16State = WAV16_HAS_DATA_OUT;
    return wav;
}

size_t filesIn(const std::string& folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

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

TEST(Wav16HostileFiles, WhatIsNotARegularFileIsRefusedAtOnce)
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

TEST(Wav16HostileFiles, WavFileCutShortLoadsTheFramesItHolds)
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

TEST(Wav16HostileFiles, DanglingLinksAreWrittenThrough)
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
    const size_t before = filesIn(folder);
    for (const char* link : {"loop-a.wav", "nowhere.wav"}) {
        Wav16 wav = rendered({1, 2}, 2);
        EXPECT_FALSE(wav.write(folder + link)) << link;
    }
    EXPECT_EQ(filesIn(folder), before);
}

TEST(Wav16HostileFiles, FullDiskFailsTheWriteKeepsTheOldFileAndClosesEachDescriptorOnce)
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
        EXPECT_EQ(filesIn(folder), 1u) << "the unfinished file is left behind";
    }
}

TEST(Wav16HostileFiles, FullTmpfsFailsTheWriteAndKeepsTheOldFile)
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
            if (readBytes(path) != before || filesIn(folder) != (round == 0 ? 2u : 1u))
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
