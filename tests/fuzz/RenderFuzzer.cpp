// Whole renders driven by the fuzzer: the loop's length and channels, the
// slice count, the slice map and lists of the engine's own effects with
// settings inside each control's range all come from the input. Any render
// must end without an error, with finite samples and a state that says
// whether the output is valid.
#include "EffectChains.h"
#include "FuzzCheck.h"
#include "LoopSlicer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {
const std::vector<std::string>& engineNames(const std::vector<std::string>& all)
{
    static std::vector<std::string> rows, finishing;
    std::vector<std::string>& out = &all == &effectchains::rowNames() ? rows : finishing;
    if (out.empty())
        for (const std::string& name : all)
            if (!effectchains::isCsound(name))
                out.push_back(name);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int channels = in.ConsumeBool() ? 2 : 1;
    const uint32_t slices = in.ConsumeIntegralInRange<uint32_t>(1, 32);
    // Frames per slice from one short of the crossfade to a few times it.
    const size_t frames = slices * 1023 + in.ConsumeIntegralInRange<size_t>(0, slices * 3000);
    std::vector<int> map;
    for (uint32_t i = 0; i < slices; ++i)
        map.push_back(in.ConsumeIntegralInRange<int>(-1, static_cast<int>(slices) - 1));

    std::atomic<char> cancel{0};
    std::string message = "before";
    LoopSlicer slicer(&cancel, &message, 1024);
    slicer.channels = channels;
    slicer.samplerate = 44100;
    slicer.dataIn.resize(frames * static_cast<size_t>(channels));
    const int shape = in.ConsumeIntegralInRange<int>(0, 2);
    for (size_t i = 0; i < slicer.dataIn.size(); ++i)
        slicer.dataIn[i] = shape == 0 ? 0.0 : shape == 1 ? ((i / 41) % 2 ? 32767.0 : -32768.0)
                                                        : std::round(20000.0 * std::sin(0.03 * static_cast<double>(i)));
    slicer.wav16State = WAV16_HAS_DATA_IN;
    VrankGridMapper<LoopSlicer::Slice> mapper(map);
    slicer.mapper = &mapper;

    const effectchains::Pick pick = [&in](int lo, int hi) { return in.ConsumeIntegralInRange<int>(lo, hi); };
    const std::vector<std::string>& rows = engineNames(effectchains::rowNames());
    for (int k = in.ConsumeIntegralInRange<int>(0, 6); k > 0; --k) {
        const std::string& name = rows[in.ConsumeIntegralInRange<size_t>(0, rows.size() - 1)];
        auto* entry = new SliceTransformerEntry;
        const uint32_t mask = in.ConsumeIntegral<uint32_t>();
        for (uint32_t pos = 0; pos < slices; ++pos)
            if (mask & (1u << pos))
                entry->positions.push_back(pos);
        entry->transformer = effectchains::makeRowEffect(name, pick, channels);
        check(slicer.addSliceTransformer(entry));
    }
    const std::vector<std::string>& finishing = engineNames(effectchains::finishingNames());
    for (int k = in.ConsumeIntegralInRange<int>(0, 4); k > 0; --k) {
        const std::string& name = finishing[in.ConsumeIntegralInRange<size_t>(0, finishing.size() - 1)];
        effectchains::Pick finishingPick = pick;
        if (name == "match bpm") // the fastest tempi only, to keep each run short
            finishingPick = [&in, draws = 0](int lo, int hi) mutable {
                return in.ConsumeIntegralInRange<int>(++draws == 2 ? 150 : lo, hi);
            };
        check(slicer.addFinishingTransformer(effectchains::makeFinishingEffect(
            name, finishingPick, channels, static_cast<unsigned>(slicer.dataIn.size()))));
    }

    bool ok = false;
    try {
        ok = slicer.vrank(slices);
    } catch (...) {
        check(false);
    }
    if (frames / slices < 1024) {
        check(!ok && slicer.getState() == WAV16_HAS_DATA_IN &&
              message == "can't vrank loop into requested number of slices");
        return 0;
    }
    check(ok && slicer.getState() == WAV16_HAS_DATA_OUT && message == "before");
    check(slicer.dataOut.size() % static_cast<size_t>(channels) == 0);
    check(slicer.sliceBounds.size() == slices);
    for (double v : slicer.dataOut)
        check(std::isfinite(v));
    return 0;
}
