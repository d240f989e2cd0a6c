// Feeds arbitrary bytes to the loop object's file reader and checks that a
// read either fails cleanly or leaves a loop the render can rely on.
#include "FuzzCheck.h"
#include "Wav16.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string scratchFile()
{
    static std::string path;
    if (path.empty()) {
        // A memory-backed folder is preferred because the file is rewritten for each input.
        const char* shm = "/dev/shm";
        std::string tmpl = (access(shm, W_OK) == 0 ? std::string(shm) : std::string("/tmp")) +
                           "/vranker-fuzz-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            std::abort();
        path = tmpl + "/input.wav";
        // Static because the exit handler runs long after this block and its lambda captures
        // nothing. The file is removed first, since rmdir only takes an empty folder.
        static std::string dir = tmpl;
        std::atexit([] {
            unlink(path.c_str());
            rmdir(dir.c_str());
        });
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = scratchFile();
    FILE* f = std::fopen(path.c_str(), "wb");
    check(f != nullptr);
    check(std::fwrite(data, 1, size, f) == size);
    // Closing flushes the buffered bytes, so the reader sees the whole input.
    std::fclose(f);

    Wav16 loop;
    const bool ok = loop.read(path);
    check(loop.dataOut.empty());
    if (!ok) {
        check(loop.getState() == WAV16_ERROR);
        check(loop.dataIn.empty());
        return 0;
    }
    check(loop.getState() == WAV16_HAS_DATA_IN);
    check(loop.channels == 1 || loop.channels == 2);
    check(!loop.dataIn.empty());
    check(loop.dataIn.size() % static_cast<size_t>(loop.channels) == 0);
    // Samples are doubles but must hold whole numbers in the 16-bit range; the isfinite test rules
    // out NaN and infinity.
    for (double v : loop.dataIn)
        check(std::isfinite(v) && v >= -32768.0 && v <= 32767.0 && v == std::trunc(v));
    return 0;
}
