/*
 * Turns a snapshot of the settings into configured effect objects and hands them to a LoopSlicer.
 * build() walks the slice chain and the finishing chain in their own order, matches each item with
 * a translated name, and has makeEffect() create the effect from the controls. A slice effect also
 * needs marked positions in the effects grid, and a finishing effect needs its switch on; other
 * items are left out. install() then clears the loop's effects and passes the new ones over one by
 * one. The small readers at the end convert the whole-number control values into the units the
 * effects take.
 */
#include "EffectChainBuilder.h"

#include "Curves.h"
#include "LoopSlicer.h"
#include "SliceAuxTransformer.h"
#include "SliceBitCrushTransformer.h"
#include "SliceBpmTransformer.h"
#include "SliceCompressTransformer.h"
#include "SliceDeclickTransformer.h"
#include "SliceDelayPhaseTransformer.h"
#include "SliceDelayTransformer.h"
#include "SliceDelayVariableTransformer.h"
#include "SliceDistortTransformer.h"
#include "SliceDownSampleTransformer.h"
#include "SliceEnhanceTransformer.h"
#include "SliceEqTransformer.h"
#include "SliceFFTTransformer.h"
#include "SliceFFTWindowedTransformer.h"
#include "SliceFadeTransformer.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "SlicePitchTransformer.h"
#include "SliceRetriggerTransformer.h"
#include "SliceReverbTransformer.h"
#include "SliceReverseTransformer.h"
#include "SliceTapestopTransformer.h"
#include "SliceTremoloTransformer.h"

#include <wx/translation.h>

#include <algorithm>
#include <cstdio>

using settings::Ctl;

// Names an effect apart from its label. The six master effects stand in both tables below, so each
// can run on chosen slices, as a finishing effect, or both.
enum class EffectChainBuilder::Effect {
    MasterDistort, MasterFilter, MasterFlanger, MasterPhaser, MasterReverb, MasterAux,
    Retrigger, Reverse, Tremolo, TapDelay, Lowpass, Highpass, Bandpass, Bandstop, FadeIn, FadeOut,
    Tapestop, Bitcrush, Downsample,
    Compress, Loudness, Enhance, Eq, Normalize, Pitch, MatchBpm, Declick, Gate
};

namespace {

using Effect = EffectChainBuilder::Effect;

struct RowName {
    const char* name;
    Effect effect;
};

// A finishing effect has no positions; the control in enabledBy decides whether it is built.
struct FinishingName {
    const char* name;
    Effect effect;
    Ctl enabledBy;
};

// The names are translation keys, and the labels made from them keep this order, so the index of a
// label is also the index of its row.
const RowName ROWS[] = {
    {"master distort", Effect::MasterDistort}, {"master filter", Effect::MasterFilter},
    {"master flanger", Effect::MasterFlanger}, {"master phaser", Effect::MasterPhaser},
    {"master reverb", Effect::MasterReverb},   {"master aux", Effect::MasterAux},
    {"retrigger", Effect::Retrigger},          {"reverse", Effect::Reverse},
    {"tremolo", Effect::Tremolo},              {"tap delay", Effect::TapDelay},
    {"lowpass", Effect::Lowpass},              {"highpass", Effect::Highpass},
    {"bandpass", Effect::Bandpass},            {"bandstop", Effect::Bandstop},
    {"fade in", Effect::FadeIn},               {"fade out", Effect::FadeOut},
    {"tapestop", Effect::Tapestop},            {"bitcrush", Effect::Bitcrush},
    {"downsample", Effect::Downsample},
};

// The master effects read the same controls here as in the slice chain; only here does a switch of
// their own count.
const FinishingName FINISHING[] = {
    {"master distort", Effect::MasterDistort, Ctl::masterDistortCheckbox},
    {"master filter", Effect::MasterFilter, Ctl::masterFilterCheckbox},
    {"master flanger", Effect::MasterFlanger, Ctl::delayVariableCheckbox},
    {"master phaser", Effect::MasterPhaser, Ctl::delayPhasingCheckbox},
    {"master reverb", Effect::MasterReverb, Ctl::reverbCheckbox},
    {"master aux", Effect::MasterAux, Ctl::auxCheckbox},
    {"compress", Effect::Compress, Ctl::compressCheckbox},
    {"loudness", Effect::Loudness, Ctl::loudCheckbox},
    {"enhance", Effect::Enhance, Ctl::enhanceCheckbox},
    {"eq", Effect::Eq, Ctl::eqCheckbox},
    {"normalize", Effect::Normalize, Ctl::normalizeCheckbox},
    {"pitch", Effect::Pitch, Ctl::pitchAdjust},
    {"match bpm", Effect::MatchBpm, Ctl::matchBpmCheckbox},
    {"declick", Effect::Declick, Ctl::declickCheckbox},
    {"gate", Effect::Gate, Ctl::gateCheckbox},
};

// The shape of the closing gate and of the retrigger's repeats, in samples.
constexpr unsigned GATE_RAMP = 64;
constexpr int RETRIGGER_CROSSFADE = 1024;
// The equaliser's crossovers in Hz.
constexpr double EQ_CUTOFF_LOW = 500.0;
constexpr double EQ_CUTOFF_HIGH = 5000.0;
// The master filter's switches when off.
constexpr int NO_SWEEP = 2;
constexpr int NO_LFO = 6;

// Items are compared with the names as the user sees them.
template <typename Table>
std::vector<wxString> translatedNames(const Table& table)
{
    std::vector<wxString> names;
    for (const auto& row : table)
        names.push_back(wxGetTranslation(row.name));
    return names;
}

// An effect whose only setting is the loop's channel count.
template <typename T>
std::unique_ptr<SliceTransformer<double>> withChannels(int channels)
{
    auto e = std::make_unique<T>();
    e->channels = channels;
    return e;
}

// The row of the first label equal to item, or null.
template <typename Row, size_t N>
const Row* findName(const Row (&table)[N], const std::vector<wxString>& labels, const wxString& item)
{
    // Labels and table must run in parallel, as the index found in one is used in the other: a
    // match for "reverse" at index 7 gives the eighth row.
    const auto at = std::find(labels.begin(), labels.end(), item);
    return at == labels.end() ? nullptr : &table[at - labels.begin()];
}

// An entry of a selection table, or fallback for an index outside it.
template <typename T, size_t N>
T pick(const T (&table)[N], int index, T fallback)
{
    // With a table of four, index 3 gives the last entry, while 4 and -1 give the fallback. The
    // lower bound is tested first, so a negative index never reaches the table.
    return index >= 0 && index < static_cast<int>(N) ? table[index] : fallback;
}

} // namespace

std::vector<wxString> EffectChainBuilder::effectRowNames()
{
    return translatedNames(ROWS);
}

std::vector<wxString> EffectChainBuilder::finishingNames()
{
    return translatedNames(FINISHING);
}

// The labels are translated once, here. Items in the snapshot must be named in the same language,
// or they find no row and are left out.
EffectChainBuilder::EffectChainBuilder(const Snapshot& snapshot)
    : snapshot(snapshot), rowLabels(effectRowNames()), finishingLabels(finishingNames())
{
}

EffectChains EffectChainBuilder::build() const
{
    // A null result means the item is unknown or off. It is skipped without a gap, so the
    // remaining effects keep their relative order.
    EffectChains chains;
    for (const wxString& item : snapshot.effectsChain)
        if (auto entry = sliceEntry(item))
            chains.slice.push_back(std::move(entry));
    for (const wxString& item : snapshot.finishingChain)
        if (auto effect = finishingEffect(item))
            chains.finishing.push_back(std::move(effect));
    return chains;
}

std::unique_ptr<SliceTransformerEntry> EffectChainBuilder::sliceEntry(const wxString& item) const
{
    const RowName* row = findName(ROWS, rowLabels, item);
    if (!row)
        return nullptr;
    // The effects grid answers for the first row of that name.
    const auto on = std::find_if(snapshot.effectRows.begin(), snapshot.effectRows.end(),
                                 [&](const EffectRow& r) { return r.first == item; });
    // A row without marked positions would change no slice, so no effect is made for it.
    if (on == snapshot.effectRows.end() || on->second.empty())
        return nullptr;
    auto entry = std::make_unique<SliceTransformerEntry>();
    entry->positions.assign(on->second.begin(), on->second.end());
    // The entry holds a bare pointer, so release() gives up ownership here and leaves the effect
    // to the entry.
    entry->transformer = makeEffect(row->effect).release();
    return entry;
}

std::unique_ptr<SliceTransformer<double>> EffectChainBuilder::finishingEffect(const wxString& item) const
{
    const FinishingName* name = findName(FINISHING, finishingLabels, item);
    // The null test has to come first, since an unknown item has no switch to ask.
    if (!name || !isOn(name->enabledBy))
        return nullptr;
    return makeEffect(name->effect);
}

bool EffectChainBuilder::install(EffectChains chains, LoopSlicer& loop)
{
    // The old effects go first, so the loop ends up with the new chains alone, even when some of
    // them are refused.
    loop.clearTransformers();
    bool all = true;
    for (auto& entry : chains.slice) {
        // The loop owns an entry only after it has accepted it. A refused one stays with its
        // unique_ptr and is deleted with chains; the rest are still offered, and the result
        // becomes false.
        if (loop.addSliceTransformer(entry.get()))
            entry.release();
        else
            all = false;
    }
    for (auto& effect : chains.finishing) {
        if (loop.addFinishingTransformer(effect.get()))
            effect.release();
        else
            all = false;
    }
    return all;
}

// Builds and installs in one call; the builder is a temporary that is gone once the loop has the
// effects.
bool EffectChainBuilder::assemble(const Snapshot& snapshot, LoopSlicer& loop)
{
    return install(EffectChainBuilder(snapshot).build(), loop);
}

std::unique_ptr<SliceTransformer<double>> EffectChainBuilder::makeEffect(Effect effect) const
{
    const int channels = snapshot.channels;
    switch (effect) {
    case Effect::MasterDistort: {
        auto e = std::make_unique<SliceDistortTransformer>();
        // Gains are sliders in hundredths, so 150 becomes 1.5, while the threshold is passed on as
        // the plain slider value.
        e->drive = percent(Ctl::masterDistortPregain);
        e->postGain = percent(Ctl::masterDistortPostgain);
        e->threshold = value(Ctl::masterDistortCutoff);
        e->passes = count(Ctl::distortFeedback);
        e->filterEdge = hz(Ctl::distortToneShaping1);
        e->filterSlope = hz(Ctl::distortToneShaping2);
        e->channels = channels;
        return e;
    }
    case Effect::MasterFilter: return makeMasterFilter();
    case Effect::MasterFlanger: {
        auto e = std::make_unique<SliceDelayVariableTransformer>();
        e->maxDelay = count(Ctl::delayVariableDistance);
        e->feedback = value(Ctl::delayVariableFeedback);
        e->channels = channels;
        e->lfoType = value(Ctl::delayVariableLfoTypesBox);
        e->gain = tenths(Ctl::delayVariableGain);
        e->depth = percent(Ctl::delayVariableLfoDepth);
        e->lfoPeriods = percent(Ctl::delayVariableLfoPeriodsPerSlice);
        // Chosen from lfoType, so it has to come after that is set.
        e->lfo = SliceDelayVariableTransformer::lfoFor(e->lfoType);
        return e;
    }
    case Effect::MasterPhaser: {
        auto e = std::make_unique<SliceDelayPhaseTransformer>();
        // The flanger takes its distance as a plain count, but here offset and range are divided
        // by 22050, so a slider at 441 gives 0.02.
        e->delayOffset = value(Ctl::delayPhasingDistanceOffsetSlider) / 22050.0;
        e->delayRange = value(Ctl::delayPhasingDistanceRangeSlider) / 22050.0;
        e->lfoType = value(Ctl::delayPhasingLfoTypesBox);
        // The box offers two shapes but indexes the six-shape table: its
        // "triangle" plays the sine (the flanger's plays the triangle).
        e->lfo = lfoByIndex(e->lfoType);
        e->mix = percent(Ctl::delayPhasingLfoDepthSlider);
        e->lfoPeriods = percent(Ctl::delayPhasingLfoPeriodsPerSliceSlider);
        e->channels = channels;
        // The feedback comes from the gain slider in tenths, and the mix above from the LFO depth
        // slider in hundredths.
        e->feedback = tenths(Ctl::delayPhasingGainSlider);
        return e;
    }
    case Effect::MasterReverb: {
        auto e = std::make_unique<SliceReverbTransformer>();
        e->roomSize = value(Ctl::reverbRoomsizeSlider) / 100.0;
        e->damp = value(Ctl::reverbDampSlider) / 100.0;
        e->dry = value(Ctl::reverbDryMixSlider) / 100.0;
        e->channels = channels;
        return e;
    }
    case Effect::MasterAux: {
        auto e = std::make_unique<SliceAuxTransformer>();
        // Clone() makes a string that shares no character data with the one in the snapshot.
        e->csdPath = snapshot.auxCsdPath.Clone();
        e->channels = channels;
        return e;
    }
    case Effect::Retrigger: {
        auto e = std::make_unique<SliceRetriggerTransformer>();
        e->repeats = count(Ctl::retriggerCountSlider);
        e->crossfade = RETRIGGER_CROSSFADE;
        e->channels = channels;
        return e;
    }
    case Effect::Reverse: return withChannels<SliceReverseTransformer>(channels);
    case Effect::Tremolo: return makeTremolo();
    case Effect::TapDelay: return makeTapDelay();
    case Effect::Lowpass:
        // The first argument is the filter type: 0 for low-pass, 1 for high-pass, 2 for band-pass
        // and 3 for band-stop. The one-sided types have controls for one edge only and pass 0.0
        // for the other.
        return std::make_unique<SliceFFTTransformer>(0, 0.0, 0.0, hz(Ctl::lpBandHi), hz(Ctl::lpSlopeHi),
                                                     channels);
    case Effect::Highpass:
        return std::make_unique<SliceFFTTransformer>(1, hz(Ctl::hpBandLo), hz(Ctl::hpSlopeLo), 0.0, 0.0,
                                                     channels);
    case Effect::Bandpass:
        return makeSpectral(2, Ctl::bpBandLo, Ctl::bpSlopeLo, Ctl::bpBandHi, Ctl::bpSlopeHi);
    case Effect::Bandstop:
        return makeSpectral(3, Ctl::bsBandLo, Ctl::bsSlopeLo, Ctl::bsBandHi, Ctl::bsSlopeHi);
    case Effect::FadeIn: return makeFade(0, Ctl::fadeInRange, Ctl::fadeInType);
    case Effect::FadeOut: return makeFade(1, Ctl::fadeOutRange, Ctl::fadeOutType);
    case Effect::Tapestop: return withChannels<SliceTapestopTransformer>(channels);
    case Effect::Bitcrush: {
        // Each entry is a power of two less one. The type keeps the raw index even when that lies
        // outside the table and the levels fall back to 15.
        static const double LEVELS[] = {15.0, 63.0, 255.0, 1023.0};
        auto e = std::make_unique<SliceBitCrushTransformer>();
        e->type = value(Ctl::bitCrusherType);
        e->levels = pick(LEVELS, e->type, LEVELS[0]);
        e->channels = channels;
        return e;
    }
    case Effect::Downsample: {
        // The block doubles with each step of the box: index 3 gives 8. An index outside the table
        // gives 1.
        static const unsigned BLOCKS[] = {1, 2, 4, 8, 16, 32};
        auto e = std::make_unique<SliceDownSampleTransformer>();
        e->type = value(Ctl::downSampleType);
        e->blockSize = pick(BLOCKS, e->type, BLOCKS[0]);
        e->channels = channels;
        return e;
    }
    case Effect::Compress: {
        auto e = std::make_unique<SliceCompressTransformer>();
        e->cutoff = percent(Ctl::compressCutoff);
        e->range = percent(Ctl::compressRange);
        e->channels = channels;
        return e;
    }
    case Effect::Loudness:
        // Loudness is the same filter type as band-stop, with four controls of its own.
        return makeSpectral(3, Ctl::loudBandLo, Ctl::loudSlopeLo, Ctl::loudBandHi, Ctl::loudSlopeHi);
    case Effect::Enhance: return withChannels<SliceEnhanceTransformer>(channels);
    case Effect::Eq: {
        auto e = std::make_unique<SliceEqTransformer>();
        e->lowGain = percent(Ctl::eqLowGainSlider);
        e->midGain = percent(Ctl::eqMidGainSlider);
        e->highGain = percent(Ctl::eqHighGainSlider);
        // The crossovers are passed in Hz as they stand, unlike the filter edges, which go through
        // hz().
        e->cutoffLow = EQ_CUTOFF_LOW;
        e->cutoffHigh = EQ_CUTOFF_HIGH;
        e->channels = channels;
        return e;
    }
    case Effect::Normalize:
        return std::make_unique<SliceNormalizeTransformer>(percent(Ctl::normalizeTo), channels);
    case Effect::Pitch:
        return std::make_unique<SlicePitchTransformer>(value(Ctl::pitchSemitones), channels);
    case Effect::MatchBpm: {
        auto e = std::make_unique<SliceBpmTransformer>();
        e->beats = value(Ctl::matchBpmBeatsSlider);
        e->bpm = value(Ctl::matchBpmTargetBpmSlider);
        e->channels = channels;
        // Computed from beats and bpm, so both have to be set first.
        e->targetLength = SliceBpmTransformer::lengthOfBeats(e->beats, e->bpm);
        return e;
    }
    case Effect::Declick: return withChannels<SliceDeclickTransformer>(channels);
    case Effect::Gate: {
        auto e = std::make_unique<SliceGateTransformer>();
        // The count comes from the snapshot's input length, not from a control.
        e->count = snapshot.inputSamples;
        e->ramp = GATE_RAMP;
        e->channels = channels;
        return e;
    }
    }
    // Reached only by a value outside the enumeration. Without a default case, a compiler can warn
    // when a new effect has no case.
    return nullptr;
}

std::unique_ptr<SliceTransformer<double>> EffectChainBuilder::makeMasterFilter() const
{
    // Resonance, sweep and LFO each start from their off values and read their controls only when
    // their checkbox is on. A slider left at some setting thus has no effect while its box is
    // clear.
    double resonance = 0.0;
    if (isOn(Ctl::masterFilterResonanceCheckbox))
        resonance = value(Ctl::masterFilterResonanceSlider);
    // Off is a type of its own here, not just a depth of 0, and the same holds for the LFO below.
    int sweepType = NO_SWEEP;
    double sweepDepth = 0.0;
    if (isOn(Ctl::masterFilterModulationCheckbox)) {
        sweepType = value(Ctl::masterFilterModulationTypesBox);
        sweepDepth = percent(Ctl::masterFilterModulationDepthSlider);
    }
    int lfoType = NO_LFO;
    double lfoDepth = 0.0;
    unsigned lfoCycles = 0;
    if (isOn(Ctl::masterFilterLfoCheckbox)) {
        lfoType = value(Ctl::masterFilterLfoTypesBox);
        lfoDepth = percent(Ctl::masterFilterLfoDepthSlider);
        lfoCycles = count(Ctl::masterFilterLfoPeriodsPerSliceSlider);
    }
    // The order is three types, the low edge and slope, the high edge and slope, two depths,
    // resonance, cycles and channels. Most of these are plain numbers, so two swapped arguments
    // would still compile.
    return std::make_unique<SliceFFTWindowedTransformer>(
        value(Ctl::masterFilterTypesBox), sweepType, lfoType, hz(Ctl::masterFilterBandLoSlider),
        hz(Ctl::masterFilterSlopeLoSlider), hz(Ctl::masterFilterBandHiSlider),
        hz(Ctl::masterFilterSlopeHiSlider), sweepDepth, lfoDepth, resonance, lfoCycles, snapshot.channels);
}

std::unique_ptr<SliceTransformer<double>> EffectChainBuilder::makeTremolo() const
{
    // The type box offers the first five shapes; any other index plays the first.
    constexpr int TREMOLO_SHAPES = 5;
    // Indexed by the stereo mode: mode 1 gives 0.5, and a mode outside the table gives 0.0, the
    // same as mode 0.
    static const double LEFT_PHASES[] = {0.0, 0.5, -0.1, 0.1};
    auto e = std::make_unique<SliceTremoloTransformer>();
    e->waveType = value(Ctl::tremoloType);
    e->depth = percent(Ctl::tremoloDepth);
    // A slider at 150 gives 1.5, which is reported and then limited to 1.0.
    if (e->depth < 0.0 || e->depth > 1.0) {
        std::printf("tremoloDepth out of bound - not in [ 0; 1 ]\n");
        e->depth = std::clamp(e->depth, 0.0, 1.0);
    }
    e->periods = count(Ctl::tremoloPeriodsPerSlice);
    e->stereoMode = value(Ctl::tremoloStereoMode);
    e->channels = snapshot.channels;
    // The range is tested here because the shared table has a sixth shape: index 5 would find it,
    // although the box does not offer it.
    e->wave = e->waveType >= 0 && e->waveType < TREMOLO_SHAPES ? lfoByIndex(e->waveType) : lfoSineSquared;
    e->leftPhase = pick(LEFT_PHASES, e->stereoMode, 0.0);
    return e;
}

std::unique_ptr<SliceTransformer<double>> EffectChainBuilder::makeTapDelay() const
{
    auto e = std::make_unique<SliceDelayTransformer>();
    e->delay = percent(Ctl::delayMultiTapDistance);
    e->taps = count(Ctl::delayMultiTapStepNo);
    e->gain = tenths(Ctl::delayMultiTapGain);
    e->repeats = count(Ctl::delayMultiTapFeedback);
    e->channels = snapshot.channels;
    // The tap limit further down is 1.0 / delay. A delay of 0 would divide by zero there, and one
    // above 1 would leave no taps, so both are caught first.
    if (e->taps == 0 || e->delay <= 0.0 || e->delay > 1.0) {
        // Kept audible at the nearest setting the controls allow.
        std::printf("invalid parameter\n");
        const settings::ControlSpec& distance = settings::controlSpec(Ctl::delayMultiTapDistance);
        const settings::ControlSpec& taps = settings::controlSpec(Ctl::delayMultiTapStepNo);
        // The control's limits are in slider units, so they take the same factor of 0.01 that
        // percent() applied to the delay.
        e->delay = std::clamp(e->delay, distance.minValue * 0.01, distance.maxValue * 0.01);
        e->taps = std::clamp(e->taps, static_cast<unsigned>(taps.minValue), static_cast<unsigned>(taps.maxValue));
    }
    // Every tap must land inside the slice.
    e->taps = std::min(e->taps, static_cast<unsigned>(1.0 / e->delay));
    // The kernel depends on the final count, so it is chosen last. With a delay of 0.3 and 8 taps,
    // 1.0 / 0.3 is cut to 3, and the kernel is the one for 3 taps.
    e->kernel = SliceDelayTransformer::kernelFor(e->taps);
    return e;
}

std::unique_ptr<SliceTransformer<double>> EffectChainBuilder::makeFade(int direction, Ctl range,
                                                                      Ctl type) const
{
    // The curve's base by type: 0 gives 10.0 and 3 gives 1.5, with 10.0 for any other index.
    // Direction is 0 for a fade in and 1 for a fade out, and both share this table.
    static const double BASES[] = {10.0, 5.0, 3.0, 1.5};
    auto e = std::make_unique<SliceFadeTransformer>();
    e->length = count(range);
    e->channels = snapshot.channels;
    e->direction = direction;
    e->type = value(type);
    e->base = pick(BASES, e->type, BASES[0]);
    return e;
}

// Serves the filters that have controls for both edges; the type number is passed through, and the
// four edge values are scaled alike.
std::unique_ptr<SliceTransformer<double>> EffectChainBuilder::makeSpectral(int type, Ctl bandLo, Ctl slopeLo,
                                                                          Ctl bandHi, Ctl slopeHi) const
{
    return std::make_unique<SliceFFTTransformer>(type, hz(bandLo), hz(slopeLo), hz(bandHi), hz(slopeHi),
                                                 snapshot.channels);
}

// The enumerator's number is the index, so the snapshot must hold its values in the order of Ctl,
// with one for each control read here. The index is not checked.
int EffectChainBuilder::value(Ctl c) const
{
    return snapshot.controls[static_cast<size_t>(c)];
}

// A negative value becomes 0; cast directly, -1 would turn into the largest unsigned number.
unsigned EffectChainBuilder::count(Ctl c) const
{
    return static_cast<unsigned>(std::max(0, value(c)));
}

// Slider 75 gives 0.75. Nothing is limited here, so a caller that needs a range checks it itself,
// as makeTremolo() does.
double EffectChainBuilder::percent(Ctl c) const
{
    return value(c) * 0.01;
}

// Slider 5 gives 0.5.
double EffectChainBuilder::tenths(Ctl c) const
{
    return value(c) * 0.1;
}

// Scales a frequency so that 22050 becomes 0.5 and 441 becomes 0.01, which is the same as dividing
// by 44100.
double EffectChainBuilder::hz(Ctl c) const
{
    return value(c) * 0.5 / 22050.0;
}
