#include "Wav16.h"

#include "SampleMath.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool isFloatSubtype(int format)
{
    const int sub = format & SF_FORMAT_SUBMASK;
    return sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
}

// Mode for a new file: the old file's when replacing one, else 0666 less the umask.
mode_t newFileMode(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
            break;
        }
    }
    return 0666 & ~mask;
}

// Opening a FIFO for reading waits for a writer, and a device may never end:
// only a regular file (or a link to one) is handed to libsndfile. The check
// opens without blocking and asks the descriptor, not the name.
bool isRegularFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular;
}

// The file a write to path replaces: path itself, or what the chain of
// symbolic links starting there ends in, whether or not that file exists
// yet (a dangling link is written through, not replaced). Empty for a chain
// that loops or runs too long.
std::string writeTarget(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size())
            return std::string();
        link.resize(static_cast<size_t>(n));
        if (link[0] == '/') {
            current = link;
        } else {
            // A relative link names a file beside the link itself.
            const size_t slash = current.rfind('/');
            current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + link;
        }
    }
    return std::string();
}

} // namespace

Wav16::Wav16() : format(SF_FORMAT_WAV | SF_FORMAT_PCM_16) {}

Wav16::~Wav16() = default;

bool Wav16::read(const std::string& path)
{
    dataIn.clear();
    dataOut.clear();

    SF_INFO info{};
    // A file that is not regular counts as one that does not open.
    SNDFILE* file = isRegularFile(path) ? sf_open(path.c_str(), SFM_READ, &info) : nullptr;
    channels = info.channels;
    samplerate = info.samplerate;
    auto fail = [&](const char* line) {
        say(line);
        wav16State = WAV16_ERROR;
        if (file)
            sf_close(file);
        dataIn.clear();
        dataIn.shrink_to_fit();
        return false;
    };

    if (channels > 2)
        return fail("loop isn't mono/stereo audio");

    const sf_count_t frames = file ? info.frames : 0;
    if (frames < 0 || (channels > 0 && frames > maxReadSamples / channels))
        return fail("frame mismatch");

    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    if (count > 0) {
        // libsndfile's 16-bit read of float data is near silence, and its
        // scaling option normalises to the file's peak: float files are read
        // at their real level and put on the 16-bit scale here.
        const bool isFloat = isFloatSubtype(info.format);
        // Read in blocks, so only dataIn itself grows with the file.
        const sf_count_t block = 16384;
        sf_count_t total = 0;
        try {
            dataIn.reserve(count);
            std::vector<short> shorts(isFloat ? 0 : static_cast<size_t>(block * channels));
            std::vector<double> doubles(isFloat ? static_cast<size_t>(block * channels) : 0);
            while (total < frames) {
                const sf_count_t want = std::min(block, frames - total);
                const sf_count_t got = isFloat ? sf_readf_double(file, doubles.data(), want)
                                               : sf_readf_short(file, shorts.data(), want);
                if (got <= 0)
                    break;
                const size_t n = static_cast<size_t>(got * channels);
                for (size_t i = 0; i < n; ++i)
                    dataIn.push_back(isFloat ? SampleMath::toDouble(SampleMath::toShort(doubles[i] * 32767.0))
                                             : SampleMath::toDouble(shorts[i]));
                total += got;
            }
        } catch (const std::bad_alloc&) {
            return fail("frame mismatch");
        }
        if (total != frames)
            return fail("frame mismatch");
    }

    if (dataIn.empty())
        return fail("dataIn empty after fread");

    wav16State = WAV16_HAS_DATA_IN;
    sf_close(file);
    return true;
}

bool Wav16::write(const std::string& path)
{
    if (wav16State != WAV16_HAS_DATA_OUT)
        return false;
    return writeSamples(path, dataOut);
}

bool Wav16::writeSamples(const std::string& path, const std::vector<double>& samples)
{
    if (wav16State != WAV16_HAS_DATA_OUT)
        return false;

    std::vector<short> converted(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        converted[i] = SampleMath::toShort(samples[i]);

    // Write beside the target and rename over it only once the new file is
    // complete, so a failed write never destroys the old file. A link is
    // followed, so the file it points to is the one replaced.
    const std::string target = writeTarget(path);
    if (target.empty())
        return false;
    // A file we may not write stays as it is, as it would without the rename.
    if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0)
        return false;

    std::string tmpPath = target + ".XXXXXX";
    const int fd = mkostemp(tmpPath.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    fchmod(fd, newFileMode(target));

    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = samplerate;
    // libsndfile closes the descriptor it was given when it fails to open
    // it, whatever it was told (on a full disk, say), and closing it again
    // could close another thread's file. It gets a duplicate of its own to
    // close in every case; fd stays ours to sync and close exactly once.
    const int sndfileFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    SNDFILE* file = sndfileFd >= 0 ? sf_open_fd(sndfileFd, SFM_WRITE, &info, SF_TRUE) : nullptr;
    bool ok = file != nullptr;
    if (file) {
        const sf_count_t written = sf_write_short(file, converted.data(), static_cast<sf_count_t>(converted.size()));
        ok = written == static_cast<sf_count_t>(converted.size());
        ok = sf_close(file) == 0 && ok;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(tmpPath.c_str(), target.c_str()) != 0) {
        unlink(tmpPath.c_str());
        return false;
    }
    return true;
}
