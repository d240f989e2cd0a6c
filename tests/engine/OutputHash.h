#pragma once
// A fingerprint of audio as the program writes it: FNV-1a over the sample
// count and every sample rounded to 16 bits the way a WAV file stores it, so
// two renders hash alike exactly when they would write the same file.
#include "SampleMath.h"

#include <cstdint>
#include <vector>

namespace outputhash {

class Hasher {
public:
    void addByte(uint8_t b)
    {
        h_ ^= b;
        h_ *= 1099511628211ull;
    }
    void addCount(uint64_t n)
    {
        for (int b = 0; b < 8; ++b)
            addByte(static_cast<uint8_t>(n >> (8 * b)));
    }
    // The count, then each sample as a little-endian 16-bit value.
    void addSamples(const std::vector<double>& samples)
    {
        addCount(samples.size());
        for (double v : samples) {
            const uint16_t s = static_cast<uint16_t>(SampleMath::toShort(v));
            addByte(static_cast<uint8_t>(s & 0xff));
            addByte(static_cast<uint8_t>(s >> 8));
        }
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

inline uint64_t ofSamples(const std::vector<double>& samples)
{
    Hasher h;
    h.addSamples(samples);
    return h.value();
}

} // namespace outputhash
