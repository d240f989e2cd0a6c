#pragma once
// The loop object that renders: cuts each channel into overlapping slices,
// rearranges them through a slice map, runs the per-slice effects, joins the
// slices with crossfades, runs the finishing effects and interleaves.
#include "SliceTransformer.h"
#include "VrankMapper.h"
#include "Wav16.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// One slice of the last render, in interleaved samples of dataOut (whole frames).
struct SliceBounds {
    uint32_t start = 0;
    uint32_t length = 0;
};

class LoopSlicer : public Wav16 {
public:
    using Slice = std::vector<double>;
    using Slices = std::vector<Slice>;

    // The cancel byte and the message belong to the caller and must outlive
    // this object; either may be null (no cancelling, no message).
    LoopSlicer(std::atomic<char>* cancelFlag, std::string* message, uint32_t crossfade);
    ~LoopSlicer();
    LoopSlicer(const LoopSlicer&) = delete;
    LoopSlicer& operator=(const LoopSlicer&) = delete;

    // Renders dataIn into dataOut cut into count slices. False on a failure
    // (message written) or a cancel; errors raised by the slice map or an
    // effect propagate, leaving the state at WAV16_HAS_DATA_IN.
    bool vrank(uint32_t count);
    // Replaces slices by count overlapping slices of channel; the last one
    // wraps round to the channel's first crossfade samples.
    bool cut(const Slice& channel, Slices& slices, uint32_t count);
    // Crossfades the slices into out, replacing its content (an empty list
    // leaves it as it is). Throws std::out_of_range for a slice shorter than
    // the crossfade.
    bool join(const Slices& slices, Slice& out);
    void computeSliceBounds(uint32_t count);
    // Copies one slice of dataOut with fade samples faded in and out at its
    // ends; false (copy left unfaded) when it holds fewer than 3 * fade.
    bool getSlice(uint32_t index, Slice& out, uint32_t fade);

    // Both take ownership and return true only in states WAV16_HAS_DATA_IN
    // and WAV16_HAS_DATA_OUT; otherwise the caller keeps what it passed.
    bool addSliceTransformer(SliceTransformerEntry* entry);
    bool addFinishingTransformer(SliceTransformer<double>* effect);
    void clearTransformers();
    void resetMapper();
    void reset();

    VrankMapper<Slice>* mapper = nullptr;
    std::vector<SliceTransformerEntry*> sliceTransformers;
    std::vector<SliceTransformer<double>*> finishingTransformers;
    const uint32_t crossfade;
    std::atomic<char>* cancelFlag;
    std::string* message;
    std::vector<SliceBounds> sliceBounds;

private:
    // Working storage of a render kept for the next one, which then reuses
    // it instead of mapping fresh pages: the slices of each channel and the
    // joined channels of a stereo loop.
    Slices slices_[2];
    Slice joinedLeft_;
    Slice joinedRight_;

    bool cancelled() const;
    void setMessage(const char* text);
    bool render(uint32_t count);
    // Runs one per-slice entry over its positions below the slice count, at
    // the same time where the effect allows it.
    void applyToPositions(const SliceTransformerEntry& entry, Slices& left, Slices* right);
    // Streams the Csound finishing effects in a row from `first` on through
    // together when there are two or more over a stereo loop of equal
    // channels; returns how many it ran, 0 when it ran none.
    size_t runCsoundChain(size_t first, Slice& left, Slice* right);
};
