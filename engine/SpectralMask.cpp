/*
 * Builds a filter's gain table for one FFT length and keeps it in a process-wide list shared under
 * a lock. A request first searches the list by curve, settings and length, and a hit moves to the
 * front. A miss is computed and inserted, and the oldest entries go once the total is too large.
 * Callers share ownership, so a table they hold outlives its eviction.
 */
#include "SpectralMask.h"

#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>

namespace {

struct Key {
    FilterCurve curve;
    uint64_t bits[4];
    int size;

    // Settings compare by bit pattern, so a NaN matches itself and 0.0 differs from -0.0. Only
    // bits goes through memcmp, as padding in the whole struct could differ.
    bool operator==(const Key& o) const
    {
        return curve == o.curve && size == o.size && std::memcmp(bits, o.bits, sizeof bits) == 0;
    }
};

uint64_t bitsOf(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

struct Entry {
    Key key;
    std::shared_ptr<const SpectralMask::Gains> gains;
};

// Most recently used first; at most this many gains in all (32 MB: two
// masks of a minute-long loop), so a long loop's masks do not pile up.
constexpr size_t kMaxCachedGains = (4u << 20) + 2;

std::mutex& cacheLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// Never destroyed: a render may still ask for a mask while the program exits.
std::list<Entry>& cache()
{
    static std::list<Entry>* entries = new std::list<Entry>;
    return *entries;
}

} // namespace

std::shared_ptr<const SpectralMask::Gains> SpectralMask::forLength(FilterCurve curve, double lowEdge, double lowSlope,
                                                                   double highEdge, double highSlope, int size)
{
    const Key key{curve, {bitsOf(lowEdge), bitsOf(lowSlope), bitsOf(highEdge), bitsOf(highSlope)}, size};
    {
        std::lock_guard<std::mutex> guard(cacheLock());
        std::list<Entry>& entries = cache();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->key == key) {
                entries.splice(entries.begin(), entries, it);
                return it->gains;
            }
        }
    }

    // Size 8 gives 5 gains, at 0, 0.125, 0.25, 0.375 and 0.5.
    const int h = size / 2;
    auto gains = std::make_shared<Gains>(static_cast<size_t>(h) + 1);
    for (int i = 0; i < h; ++i)
        (*gains)[static_cast<size_t>(i)] = curve(static_cast<double>(i) / size, lowEdge, lowSlope, highEdge, highSlope);
    (*gains)[static_cast<size_t>(h)] = curve(0.5, lowEdge, lowSlope, highEdge, highSlope);

    // The curve runs unlocked so that other lookups need not wait. Two threads missing the same
    // key may both insert it; lookups then use the one nearer the front.
    std::lock_guard<std::mutex> guard(cacheLock());
    std::list<Entry>& entries = cache();
    if (gains->size() <= kMaxCachedGains) {
        entries.push_front({key, gains});
        size_t total = 0;
        // The total still counts erased entries, so everything behind the first one over the limit
        // goes too. Two masks of size 2^22 hold 2097153 gains each and fit exactly.
        for (auto it = entries.begin(); it != entries.end();) {
            total += it->gains->size();
            it = total > kMaxCachedGains ? entries.erase(it) : std::next(it);
        }
    }
    return gains;
}
