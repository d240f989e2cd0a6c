#include "SlicePreview.h"

#include "LoopSlicer.h"
#include "SampleMath.h"
#include "SliceNormalizeTransformer.h"

std::vector<double> SlicePreview::samples(LoopSlicer& slicer, int col, int volume)
{
    std::vector<double> slice;
    if (col < 0)
        return slice;
    // A slice too short for its fades is played without them.
    slicer.getSlice(static_cast<uint32_t>(col), slice, fade);
    // Mono samples are split in alternate halves too: both are scaled by one
    // factor, so only the common peak matters.
    std::vector<double> left, right;
    SampleMath::deinterleave(slice, left, right);
    SliceNormalizeTransformer normalize(volume * 0.1, 2);
    normalize.transform(&left, &right);
    SampleMath::interleave(left, right, slice);
    return slice;
}
