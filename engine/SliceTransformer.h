#pragma once
// The effect interface: every effect processes one slice (or the whole joined
// loop) of a left channel and an optional right channel in place.
#include <cstdint>
#include <vector>

template <typename T>
class SliceTransformer {
public:
    // left is the left (or only) channel; right is null for a mono loop.
    // An effect may change the channels' length; one that cannot work on
    // the given channels leaves them unchanged.
    virtual void transform(std::vector<T>* left, std::vector<T>* right) = 0;
    virtual ~SliceTransformer() = default;
    // True when transform changes nothing in the object and reads nothing
    // that another call writes, so that calls on different slices may run
    // at the same time. An effect that keeps working storage or rewrites a
    // field of its own in transform answers false, as every effect does
    // unless it says otherwise.
    virtual bool allowsConcurrentCalls() const { return false; }
};

// One entry of the per-slice list: the output slice positions an effect
// applies to, in application order, and the effect it owns.
struct SliceTransformerEntry {
    std::vector<uint32_t> positions;
    SliceTransformer<double>* transformer = nullptr;

    SliceTransformerEntry() = default;
    SliceTransformerEntry(const SliceTransformerEntry&) = delete;
    SliceTransformerEntry& operator=(const SliceTransformerEntry&) = delete;
    ~SliceTransformerEntry() { delete transformer; }
};
