/*
 * Gives the tests a temporary folder that is made on first use and removed at exit, along with
 * helpers that read, write and inspect files. WAV data goes through libsndfile and raw bytes
 * through file streams. Most failures come back as false, zero or an empty result, but making or
 * listing a folder can throw.
 */
#include "TestFiles.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testfiles {

namespace {
struct Scratch {
    std::string dir;
    Scratch()
    {
        // mkdtemp overwrites the six X characters in place, so it needs this writable string.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/vranker-test-XXXXXX";
        char* made = mkdtemp(pattern.data());
        dir = made ? std::string(made) + "/" : std::string("/tmp/");
    }
    ~Scratch()
    {
        std::error_code ec;
        // The fallback is the shared system folder, which must not be deleted. The error code
        // keeps a failed removal from throwing during exit.
        if (dir != "/tmp/")
            std::filesystem::remove_all(dir, ec);
    }
};
} // namespace

const std::string& scratchDir()
{
    static Scratch scratch;
    return scratch.dir;
}

bool writeWav16(const std::string& path, const std::vector<short>& samples, int channels, int samplerate)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = samplerate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        return false;
    // Counts single samples, not frames: 100 stereo frames are 200 items.
    sf_count_t n = sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
    return n == static_cast<sf_count_t>(samples.size());
}

bool writeWavAs(const std::string& path, const std::vector<double>& samples, int channels, int format,
                int samplerate)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = samplerate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        return false;
    // libsndfile by default takes doubles from -1 to 1 as full scale when the format is integer
    // PCM.
    sf_count_t n = sf_write_double(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
    return n == static_cast<sf_count_t>(samples.size());
}

bool fileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

unsigned modeOf(const std::string& path)
{
    struct stat st;
    // The mask drops the file type bits, so 0100644 becomes 0644.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

size_t entriesIn(const std::string& folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

std::vector<short> readWav16(const std::string& path, int* channels)
{
    // libsndfile expects a zeroed format field when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return {};
    std::vector<short> out(static_cast<size_t>(info.frames * info.channels));
    sf_readf_short(f, out.data(), info.frames);
    sf_close(f);
    if (channels)
        *channels = info.channels;
    return out;
}

std::string freshDir(const std::string& name)
{
    static int count = 0;
    // One counter serves all names, so asking twice for "a" gives "a-1/" and then "a-2/".
    const std::string dir = scratchDir() + name + "-" + std::to_string(++count) + "/";
    std::filesystem::create_directories(dir);
    return dir;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check lets a failed write show in the result.
    return static_cast<bool>(out.flush());
}

} // namespace testfiles
