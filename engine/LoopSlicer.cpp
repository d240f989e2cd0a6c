/*
 * Cuts a loop into overlapping slices, lets a mapper and effects work on them, and joins them into
 * a new loop. vrank checks the input and calls render, which cuts, maps, runs the slice effects,
 * joins, runs the finishing effects and records the slice bounds that getSlice reads. wav16State
 * ties the calls together: effects can be added only once a loop is loaded, and slices can be
 * fetched only after a complete render. The cancel flag is checked between stages, so a running
 * stage finishes first.
 */
#include "LoopSlicer.h"

#include "CsoundEffect.h"
#include "Curves.h"
#include "RealFFT.h"
#include "SampleMath.h"
#include "WorkerPool.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// The spectral effects' transforms of a loop up to about twelve seconds.
constexpr size_t kIdleTransformBytes = size_t(48) << 20;
// Loops up to about twenty seconds keep their slices' storage between renders.
constexpr size_t kKeptSliceFrames = size_t(1) << 20;

// Cuts one channel, read with the given stride and offset from interleaved
// samples of `frames` frames, into `count` slices that each run `overlap`
// samples into the next one; the last wraps round to the channel's start.
void cutChannel(const double* data, size_t frames, size_t stride, size_t offset, uint32_t count, size_t overlap,
                LoopSlicer::Slices& slices)
{
    if (count == 0) {
        slices.clear();
        return;
    }
    const size_t len = frames / count;
    // The last slice but one reads up to (count - 1) * len + overlap. With 10 frames in 3 slices,
    // len is 3 and an overlap of 4 just fits, while 5 would read past the end.
    if ((count > 1 && (count - 1) * len + overlap > frames) || overlap > frames)
        throw std::out_of_range("slice reaches past the end of the loop");

    slices.resize(count);
    auto copy = [&](double* dst, size_t from, size_t n) {
        const double* src = data + from * stride + offset;
        if (stride == 1) {
            std::copy(src, src + n, dst);
        } else {
            for (size_t i = 0; i < n; ++i)
                dst[i] = src[i * stride];
        }
    };
    for (uint32_t k = 0; k + 1 < count; ++k) {
        LoopSlicer::Slice& s = slices[k];
        s.resize(len + overlap);
        copy(s.data(), k * len, len + overlap);
    }
    const size_t start = static_cast<size_t>(count - 1) * len;
    LoopSlicer::Slice& last = slices[count - 1];
    // The last slice also takes the frames the division leaves over: 10 frames in 3 slices give 3,
    // 3 and 4, each plus the overlap.
    last.resize(frames - start + overlap);
    copy(last.data(), start, frames - start);
    copy(last.data() + (frames - start), 0, overlap);
}

} // namespace

LoopSlicer::LoopSlicer(std::atomic<char>* cancelFlag, std::string* message, uint32_t crossfade)
    : crossfade(crossfade), cancelFlag(cancelFlag), message(message)
{
}

LoopSlicer::~LoopSlicer()
{
    clearTransformers();
}

bool LoopSlicer::cancelled() const
{
    // Relaxed order is enough because no other data is read on the strength of the flag. Without a
    // flag nothing is ever cancelled.
    return cancelFlag && cancelFlag->load(std::memory_order_relaxed) != 0;
}

void LoopSlicer::setMessage(const char* text)
{
    if (message)
        *message = text;
}

// Returns true only when dataOut holds a complete render. A cancel seen at the start changes
// nothing, so an earlier output survives; past the state check that output is gone, even if a
// later check refuses the request.
bool LoopSlicer::vrank(uint32_t count)
{
    if (cancelled())
        return false;
    if (wav16State != WAV16_HAS_DATA_IN && wav16State != WAV16_HAS_DATA_OUT) {
        setMessage("can't slice loop");
        return false;
    }
    dataOut.clear();

    auto fail = [&](const char* text) {
        // In the error state further vrank calls are refused at the state check above.
        wav16State = WAV16_ERROR;
        setMessage(text);
        return false;
    };
    if (channels == 0)
        return fail("0 channels");
    if (count == 0)
        return fail("0 slices");
    if (channels < 0 || dataIn.size() % static_cast<size_t>(channels) != 0)
        return fail("channels not balanced");
    if (!mapper)
        return fail("can't slice loop");
    // Each slice must be at least as long as the crossfade: 1000 frames in 10 slices give 100, too
    // few for a crossfade of 128. The input itself is fine, so the state still allows another try
    // with fewer slices.
    if ((dataIn.size() / count) / static_cast<size_t>(channels) < crossfade) {
        wav16State = WAV16_HAS_DATA_IN;
        setMessage("can't vrank loop into requested number of slices");
        return false;
    }

    // Transforms kept idle during the render for reuse go back down to what
    // the next render of a short loop will want again.
    struct TrimIdleTransforms {
        // A destructor does this so that it happens on success, cancel and exception alike.
        ~TrimIdleTransforms() { PooledFFT::trimIdle(kIdleTransformBytes); }
    } trimAfterwards;
    // From here on dataOut is empty or partial until the render completes: a
    // cancel or an error must not leave the loop claiming a valid output.
    try {
        if (render(count))
            return true;
        wav16State = WAV16_HAS_DATA_IN;
        return false;
    } catch (...) {
        wav16State = WAV16_HAS_DATA_IN;
        throw;
    }
}

bool LoopSlicer::render(uint32_t count)
{
    const bool stereo = channels != 1;
    const size_t stride = static_cast<size_t>(channels);
    const size_t frames = dataIn.size() / stride;

    // Cut and join handle the two channels of a long loop at the same time.
    auto eachChannel = [&](const std::function<void(size_t)>& step) {
        // Both steps may run at once, so a step may touch only its own channel's slices and
        // output.
        if (stereo && frames >= kParallelChannelSamples) {
            WorkerPool::shared().run(2, step);
        } else {
            step(0);
            if (stereo)
                step(1);
        }
    };
    Slices& left = slices_[0];
    Slices& right = slices_[1];
    Slices* slices[2] = {&left, &right};
    eachChannel([&](size_t channel) {
        cutChannel(dataIn.data(), frames, stride, channel, count, crossfade, *slices[channel]);
    });
    if (cancelled())
        return false;

    // Mapping comes before the slice effects, so the positions in their entries refer to the
    // mapped list, not to the order in the source loop.
    mapper->map(left);
    if (stereo)
        mapper->map(right);
    if (cancelled())
        return false;

    for (SliceTransformerEntry* entry : sliceTransformers) {
        if (!entry || !entry->transformer)
            continue;
        applyToPositions(*entry, left, stereo ? &right : nullptr);
        if (cancelled())
            return false;
    }

    Slice& joinedLeft = joinedLeft_;
    Slice& joinedRight = joinedRight_;
    // A mono loop is joined straight into dataOut and finished there; stereo needs two separate
    // buffers until the interleave below.
    Slice& outLeft = stereo ? joinedLeft : dataOut;
    Slice* joined[2] = {&outLeft, &joinedRight};
    // A long loop's slices go before the finishing effects run; a short
    // one's stay for the next render to cut into.
    const bool keepSlices = frames <= kKeptSliceFrames;
    eachChannel([&](size_t channel) {
        join(*slices[channel], *joined[channel]);
        // Swapping with an empty list gives the memory back, which clear() would not do.
        if (!keepSlices)
            Slices().swap(*slices[channel]);
    });
    if (cancelled())
        return false;

    for (size_t i = 0; i < finishingTransformers.size();) {
        // The result is the number of effects already done, or 0 if this one must run by itself.
        // Two Csound stages followed by another effect advance i by 2, then by 1.
        const size_t chained = runCsoundChain(i, outLeft, stereo ? &joinedRight : nullptr);
        if (chained > 0) {
            i += chained;
        } else {
            if (SliceTransformer<double>* effect = finishingTransformers[i])
                effect->transform(&outLeft, stereo ? &joinedRight : nullptr);
            ++i;
        }
        if (cancelled())
            return false;
    }

    if (stereo) {
        // Effects may leave the channels unequal: pad rather than lose the loop.
        const size_t n = std::max(joinedLeft.size(), joinedRight.size());
        joinedLeft.resize(n, 0.0);
        joinedRight.resize(n, 0.0);
        SampleMath::interleave(joinedLeft, joinedRight, dataOut);
    }

    // Must follow the finishing effects, which may change the length. The state is set last, so
    // getSlice never serves a partial output.
    computeSliceBounds(count);
    wav16State = WAV16_HAS_DATA_OUT;
    return true;
}

// Positions beyond the slice list are dropped: with 8 slices, positions 3 and 9 process only slice
// 3.
void LoopSlicer::applyToPositions(const SliceTransformerEntry& entry, Slices& left, Slices* right)
{
    std::vector<uint32_t> valid;
    valid.reserve(entry.positions.size());
    for (uint32_t pos : entry.positions)
        if (pos < left.size() && (!right || pos < right->size()))
            valid.push_back(pos);
    // A position listed twice is processed twice, one call after the other;
    // a few short slices are not worth handing to other threads.
    std::vector<bool> seen(left.size(), false);
    bool distinct = true;
    size_t samples = 0;
    for (uint32_t pos : valid) {
        distinct = distinct && !seen[pos];
        seen[pos] = true;
        samples += left[pos].size();
    }
    SliceTransformer<double>* effect = entry.transformer;
    auto apply = [&](size_t i) { effect->transform(&left[valid[i]], right ? &(*right)[valid[i]] : nullptr); };
    // Slices must be distinct here, or two threads would write the same one; the effect must also
    // permit concurrent calls.
    if (distinct && samples >= kParallelChannelSamples && effect->allowsConcurrentCalls()) {
        WorkerPool::shared().run(valid.size(), apply);
    } else {
        for (size_t i = 0; i < valid.size(); ++i)
            apply(i);
    }
}

// Runs neighbouring Csound stages as one chain. It needs two channels of equal length and at least
// two such stages in a row; otherwise it returns 0 and touches nothing.
size_t LoopSlicer::runCsoundChain(size_t first, Slice& left, Slice* right)
{
    if (!right || left.size() != right->size())
        return 0;
    size_t end = first;
    while (end < finishingTransformers.size() && dynamic_cast<CsoundStage*>(finishingTransformers[end]))
        ++end;
    if (end - first < 2)
        return 0;
    std::vector<CsoundEffect::Orchestra> chain;
    for (size_t k = first; k < end; ++k) {
        CsoundEffect::Orchestra orchestra;
        if (dynamic_cast<CsoundStage*>(finishingTransformers[k])->orchestraFor(orchestra))
            chain.push_back(std::move(orchestra));
    }
    CsoundEffect::runChain(chain, &left, right, cancelFlag);
    // Counts stages that gave no orchestra too, so the caller skips them: three stages of which
    // one gives none make a chain of two but return 3.
    return end - first;
}

bool LoopSlicer::cut(const Slice& channel, Slices& slices, uint32_t count)
{
    // A count or overlap that doesn't fit throws from here instead of returning false.
    cutChannel(channel.data(), channel.size(), 1, 0, count, crossfade, slices);
    return true;
}

// Lays the slices end to end so that each one's last c samples lie under the head of the next.
// With a crossfade of 100, two slices of 600 give 1000 samples, and samples 500 to 599 mix both.
// The falling and rising weights there add up to 1, so identical material passes through at its
// own level.
bool LoopSlicer::join(const Slices& slices, Slice& out)
{
    if (slices.empty())
        return true;
    const size_t c = crossfade;
    size_t total = 0;
    for (const Slice& s : slices) {
        // Also keeps the unsigned subtraction below from wrapping.
        if (s.size() < c)
            throw std::out_of_range("slice shorter than the crossfade");
        total += s.size() - c;
    }
    // Zeros are needed because every stage adds to what is already there.
    out.assign(total, 0.0);

    // Each stage stops where the output ends: slices shortened by effects may
    // reach past it, and those samples are dropped.
    double* o = out.data();
    const double fc = static_cast<double>(c);
    size_t offset = 0;
    for (size_t k = 0; k < slices.size(); ++k) {
        const Slice& slice = slices[k];
        const double* s = slice.data();
        const size_t size = slice.size();
        const size_t body = size - c;
        const bool last = k + 1 == slices.size();
        const size_t room = total > offset ? total - offset : 0;
        auto until = [room](size_t stageEnd) { return std::min(stageEnd, room); };
        double* dst = o + offset;

        // i runs on through all stages, each starting where the one before stopped. If a slice's
        // body is shorter than the crossfade, the middle stage is empty and the tail starts after
        // the head.
        size_t i = 0;
        // Head: the first slice fades in from silence over 128 samples, the
        // others rise under the previous slice's tail.
        if (k == 0) {
            for (const size_t e = until(c); i < e; ++i)
                dst[i] += fadeIn(static_cast<double>(i), 0.0, 128.0) * s[i];
        } else {
            for (const size_t e = until(c); i < e; ++i)
                dst[i] += fadeIn(static_cast<double>(i), 0.0, fc) * s[i];
        }
        if (!last) {
            for (const size_t e = until(body); i < e; ++i)
                dst[i] += s[i];
            const double fb = static_cast<double>(body);
            const double fs = static_cast<double>(size);
            for (const size_t e = until(size); i < e; ++i)
                dst[i] += fadeOut(static_cast<double>(i), fb, fs) * s[i];
        } else {
            // The loop's end fades out over 128 samples; the wrapped tail is unused.
            for (const size_t e = until(body > 128 ? body - 128 : 0); i < e; ++i)
                dst[i] += s[i];
            const double fb = static_cast<double>(body);
            for (const size_t e = until(body); i < e; ++i)
                dst[i] += fadeOut(static_cast<double>(i), fb - 128.0, fb) * s[i];
        }
        offset += body;
    }
    return true;
}

void LoopSlicer::computeSliceBounds(uint32_t count)
{
    if (count == 0 || channels <= 0)
        return;
    sliceBounds.clear();
    sliceBounds.reserve(count);
    const size_t ch = static_cast<size_t>(channels);
    // Bounds split the output evenly and count interleaved samples: 2000 stereo samples in 4
    // slices give starts 0, 500, 1000 and 1500. Working in whole frames keeps each start on the
    // first channel, and the last slice takes the remainder.
    const size_t per = dataOut.size() / ch / count;
    for (uint32_t k = 0; k + 1 < count; ++k)
        sliceBounds.push_back({static_cast<uint32_t>(k * per * ch), static_cast<uint32_t>(per * ch)});
    const size_t start = static_cast<size_t>(count - 1) * per * ch;
    sliceBounds.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(dataOut.size() - start)});
}

// Copies one slice of the output and fades both its ends. fade counts interleaved samples, so 128
// covers 64 stereo frames.
bool LoopSlicer::getSlice(uint32_t index, Slice& out, uint32_t fade)
{
    if (wav16State != WAV16_HAS_DATA_OUT || index >= sliceBounds.size())
        return false;
    const SliceBounds b = sliceBounds[index];
    // dataOut may have changed since the bounds were computed.
    if (static_cast<size_t>(b.start) + b.length > dataOut.size())
        return false;
    out.assign(dataOut.begin() + b.start, dataOut.begin() + b.start + b.length);
    const size_t m = out.size();
    // A fade of 128 needs at least 384 samples. On this failure out already holds the slice
    // without fades, so callers must check the result.
    if (m < 3 * static_cast<size_t>(fade))
        return false;
    const double f = fade;
    for (size_t i = 0; i < fade; ++i)
        out[i] *= fadeIn(static_cast<double>(i), 0.0, f);
    const double from = static_cast<double>(m - fade);
    for (size_t j = m - fade; j < m; ++j)
        out[j] *= fadeOut(static_cast<double>(j), from, static_cast<double>(m));
    return true;
}

// On true this object owns the entry and deletes it in clearTransformers; on false it stays with
// the caller. The same pointer must not be added twice, or it would be deleted twice.
bool LoopSlicer::addSliceTransformer(SliceTransformerEntry* entry)
{
    if (!entry || !entry->transformer)
        return false;
    if (wav16State != WAV16_HAS_DATA_IN && wav16State != WAV16_HAS_DATA_OUT)
        return false;
    sliceTransformers.push_back(entry);
    return true;
}

// Ownership passes as in addSliceTransformer. Effects run in the order they are added.
bool LoopSlicer::addFinishingTransformer(SliceTransformer<double>* effect)
{
    if (!effect)
        return false;
    if (wav16State != WAV16_HAS_DATA_IN && wav16State != WAV16_HAS_DATA_OUT)
        return false;
    finishingTransformers.push_back(effect);
    return true;
}

void LoopSlicer::clearTransformers()
{
    for (SliceTransformerEntry* entry : sliceTransformers)
        delete entry;
    sliceTransformers.clear();
    for (SliceTransformer<double>* effect : finishingTransformers)
        delete effect;
    finishingTransformers.clear();
}

// Afterwards vrank fails until a mapper is set again, and getSlice returns false because no bounds
// are left.
void LoopSlicer::resetMapper()
{
    sliceBounds.clear();
    mapper = nullptr;
}

void LoopSlicer::reset()
{
    // The swaps free the storage kept between renders. The initial state then blocks rendering and
    // adding effects until a loop is loaded.
    Slices().swap(slices_[0]);
    Slices().swap(slices_[1]);
    Slice().swap(joinedLeft_);
    Slice().swap(joinedRight_);
    dataIn.clear();
    dataOut.clear();
    sliceBounds.clear();
    mapper = nullptr;
    clearTransformers();
    wav16State = WAV16_INIT;
}
