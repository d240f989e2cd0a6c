#pragma once
// The slice map: which source slice plays at each output position of a render.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

template <typename Slice>
class VrankMapper {
public:
    // Replaces one channel's slices by the slices in output order; the list
    // keeps its number of slices.
    virtual void map(std::vector<Slice>& slices) = 0;
    virtual ~VrankMapper() = default;
};

// The map the pattern grid drives: one source slice index per output
// position, -1 for a silent slice.
template <typename Slice>
class VrankGridMapper : public VrankMapper<Slice> {
public:
    explicit VrankGridMapper(const std::vector<int>& indexMap) : indexMap(indexMap.begin(), indexMap.end()) {}
    ~VrankGridMapper() override = default;

    // Throws std::out_of_range, leaving the list untouched, when the map is
    // shorter than the list or names a slice that does not exist.
    void map(std::vector<Slice>& slices) override
    {
        const size_t n = slices.size();
        if (n == 0)
            return;
        // Check every position first, and count how often each source is
        // used, so the last use can move its slice instead of copying it.
        std::vector<uint32_t> uses(n, 0);
        for (size_t i = 0; i < n; ++i) {
            if (i >= indexMap.size())
                throw std::out_of_range("slice map has " + std::to_string(indexMap.size()) + " positions for " +
                                        std::to_string(n) + " slices");
            const int32_t v = indexMap[i];
            if (v == -1)
                continue;
            if (v < 0 || static_cast<size_t>(v) >= n)
                throw std::out_of_range("slice map names slice " + std::to_string(v) + " of " +
                                        std::to_string(n));
            ++uses[static_cast<size_t>(v)];
        }

        // Silent slices are as long as the first slice, rounded up to even.
        const size_t silentLength = (slices[0].size() + 1) / 2 * 2;
        std::vector<Slice> out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const int32_t v = indexMap[i];
            if (v == -1) {
                out.emplace_back(silentLength);
                continue;
            }
            const size_t src = static_cast<size_t>(v);
            if (--uses[src] == 0)
                out.push_back(std::move(slices[src]));
            else
                out.push_back(slices[src]);
        }
        slices.swap(out);
    }

    std::vector<int32_t> indexMap;
};
