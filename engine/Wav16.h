#pragma once
// One audio loop in memory: the samples as read, the last render, and a state
// telling which of the two is valid. Reads anything libsndfile opens (mono or
// stereo) and writes 16-bit PCM WAV files.
#include <cstdint>
#include <string>
#include <vector>

enum {
    WAV16_INIT = 0,
    WAV16_HAS_DATA_IN = 1,
    WAV16_HAS_DATA_OUT = 2,
    WAV16_ERROR = 3,
};

class Wav16 {
public:
    Wav16();
    ~Wav16();

    int getState() const { return wav16State; }
    bool read(const std::string& path);
    bool write(const std::string& path);
    bool writeSamples(const std::string& path, const std::vector<double>& samples);

    // Largest number of samples one read may allocate (about 12 minutes of
    // stereo at 44.1 kHz): a header announcing more is refused.
    static constexpr int64_t maxReadSamples = 64 * 1024 * 1024;

    int32_t format;
    int32_t channels = 0;
    int32_t samplerate = 0;
    std::vector<double> dataIn;
    std::vector<double> dataOut;
    int32_t wav16State = WAV16_INIT;
};
