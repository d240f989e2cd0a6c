/*
 * Checks how a settings snapshot is turned into two effect lists: per-slice entries, which pair an
 * effect with the slice positions it acts on, and finishing effects, which carry no positions. A
 * test starts from the initial control values, overrides a few, names items in the grid rows and
 * the two chains, and runs the builder. It then casts the resulting effects to their concrete
 * classes and reads their fields, so scaling, table lookups and clamping are checked without
 * processing audio. The last tests hand the lists to a loop object that has read a sample file,
 * and one of them renders through the effects.
 */
#include "EffectChainBuilder.h"

#include "Curves.h"
#include "LoopSlicer.h"
#include "ProgramFolders.h"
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
#include "VrankMapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

using settings::Ctl;
using Snapshot = EffectChainBuilder::Snapshot;
using Effect = SliceTransformer<double>;
using Settings = std::vector<std::pair<Ctl, int>>;

// Frames for one channel. Multiply by the channel count wherever a total over all channels is
// needed, as startSnapshot() does for inputSamples.
constexpr unsigned INPUT_FRAMES = 88200;

// Every control at the value the notebook starts with, no row on, both chains empty.
Snapshot startSnapshot(int channels = 2)
{
    Snapshot s;
    // The control's enum value is its index in the array, so a control that a test does not
    // override keeps its table value and cannot be left uninitialised.
    for (const settings::ControlSpec& spec : settings::controlTable())
        s.controls[static_cast<size_t>(spec.control)] = spec.initial;
    s.channels = channels;
    // Samples over all channels, not frames. The gate case compares its count with this product,
    // so the two have to change together.
    s.inputSamples = INPUT_FRAMES * static_cast<unsigned>(channels);
    // The blank in the file name lets the aux case show that the path reaches the effect
    // unchanged, as one string.
    s.auxCsdPath = "/home/someone/.config/vranker/my aux.csd";
    return s;
}

// Overwrites the listed controls and leaves the others as they are. Values go in raw, without a
// range check, which lets the tests send indices and percentages that are out of range. If a
// control is listed twice, the later value wins.
void setControls(Snapshot& s, const Settings& settings)
{
    for (const auto& [control, value] : settings)
        s.controls[static_cast<size_t>(control)] = value;
}

// Collects bare pointers in list order so that a test can index and compare them. The chains keep
// ownership, so the result must not be used after they are destroyed.
std::vector<const Effect*> finishingEffects(const EffectChains& chains)
{
    std::vector<const Effect*> effects;
    for (const auto& e : chains.finishing)
        effects.push_back(e.get());
    return effects;
}

// ---------------------------------------------------------------------------
// How each control reaches its effect, for every effect of both lists.

enum class Pass { Slice, Finishing, Both };

// One item with the control values to set and the fields expected from them. The settings use raw
// slider units and the check uses the effect's own units, so a case documents the conversion
// between the two.
struct ScalingCase {
    const char* item;
    // Decides which chains name the item, and therefore which of the two resulting lists must hold
    // one effect and which must stay empty.
    Pass pass;
    Settings settings; // a finishing case includes its enabling check box
    // Runs once for each list that holds the item. An ASSERT inside it returns from this function
    // only, so the other list and the remaining cases are still checked.
    std::function<void(const Effect*, int channels)> check;
};

// A wrong class, or a null pointer, is recorded as a failure but does not stop the caller, which
// gets null back. That is why each check follows with ASSERT_TRUE before it reads a field.
template <typename T>
const T* as(const Effect* e)
{
    const T* t = dynamic_cast<const T*>(e);
    EXPECT_NE(t, nullptr) << "built the wrong effect class";
    return t;
}

// Returns a reference to a table that is built on the first call and lives until the program ends,
// so callers may keep references to its cases.
const std::vector<ScalingCase>& scalingCases()
{
    static const std::vector<ScalingCase> cases = {
        {"master distort", Pass::Both,
         {{Ctl::masterDistortPregain, 150}, {Ctl::masterDistortPostgain, 250}, {Ctl::masterDistortCutoff, 12345},
          {Ctl::distortFeedback, 3}, {Ctl::distortToneShaping1, 11025}, {Ctl::distortToneShaping2, 22050},
          {Ctl::masterDistortCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* d = as<SliceDistortTransformer>(e);
             ASSERT_TRUE(d);
             // Gains are percentages: 150 / 100 = 1.5, and 250 / 100 = 2.5 for the gain after the
             // distortion. The cutoff and the feedback count below pass through unscaled.
             EXPECT_DOUBLE_EQ(d->drive, 1.5);
             EXPECT_DOUBLE_EQ(d->postGain, 2.5);
             EXPECT_EQ(d->threshold, 12345.0);
             EXPECT_EQ(d->passes, 3u);
             // Frequencies become a fraction of 44100: 11025 / 44100 = 0.25 and 22050 / 44100 =
             // 0.5. Both are exact in binary, so a plain EXPECT_EQ is enough.
             EXPECT_EQ(d->filterEdge, 0.25);
             EXPECT_EQ(d->filterSlope, 0.5);
             EXPECT_EQ(d->channels, ch);
         }},
        {"master filter", Pass::Both,
         {{Ctl::masterFilterTypesBox, 2}, {Ctl::masterFilterBandLoSlider, 441}, {Ctl::masterFilterSlopeLoSlider, 882},
          {Ctl::masterFilterBandHiSlider, 4410}, {Ctl::masterFilterSlopeHiSlider, 2205},
          {Ctl::masterFilterResonanceCheckbox, 1}, {Ctl::masterFilterResonanceSlider, 7},
          {Ctl::masterFilterModulationCheckbox, 1}, {Ctl::masterFilterModulationTypesBox, 1},
          {Ctl::masterFilterModulationDepthSlider, 40}, {Ctl::masterFilterLfoCheckbox, 1},
          {Ctl::masterFilterLfoTypesBox, 5}, {Ctl::masterFilterLfoDepthSlider, 30},
          {Ctl::masterFilterLfoPeriodsPerSliceSlider, 9}, {Ctl::masterFilterCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* f = as<SliceFFTWindowedTransformer>(e);
             ASSERT_TRUE(f);
             // The type number and the function chosen from it are stored separately, so both are
             // checked; a mismatch between them would otherwise go unnoticed. The same holds for
             // the sweep and the lfo.
             EXPECT_EQ(f->curveType, 2);
             EXPECT_EQ(f->curve, &bandPassCurve);
             EXPECT_EQ(f->sweepType, 1);
             EXPECT_EQ(f->sweep, &sweepOut);
             EXPECT_EQ(f->lfoType, 5);
             EXPECT_EQ(f->lfo, &lfoSampleAndHold);
             // The four sliders divide by 44100: 441 gives 0.01, 882 gives 0.02, 4410 gives 0.1
             // and 2205 gives 0.05. Four different values reveal an edge swapped with a slope, or
             // low swapped with high.
             EXPECT_DOUBLE_EQ(f->lowEdge, 0.01);
             EXPECT_DOUBLE_EQ(f->lowSlope, 0.02);
             EXPECT_DOUBLE_EQ(f->highEdge, 0.1);
             EXPECT_DOUBLE_EQ(f->highSlope, 0.05);
             // Both depths are percentages, 40 to 0.4 and 30 to 0.3, while the resonance and the
             // periods per slice are taken as they stand.
             EXPECT_DOUBLE_EQ(f->sweepDepth, 0.4);
             EXPECT_DOUBLE_EQ(f->lfoDepth, 0.3);
             EXPECT_EQ(f->resonance, 7.0);
             EXPECT_EQ(f->lfoPeriods, 9u);
             // Not derived from a setting in this case: the window length is expected to be 1024
             // whatever the sliders say.
             EXPECT_EQ(f->windowLength, 1024);
             EXPECT_EQ(f->channels, ch);
         }},
        // The sub-switches off: their sliders and boxes are not passed on.
        {"master filter", Pass::Both,
         {{Ctl::masterFilterTypesBox, 3}, {Ctl::masterFilterResonanceCheckbox, 0},
          {Ctl::masterFilterResonanceSlider, 7}, {Ctl::masterFilterModulationCheckbox, 0},
          {Ctl::masterFilterModulationTypesBox, 1}, {Ctl::masterFilterModulationDepthSlider, 40},
          {Ctl::masterFilterLfoCheckbox, 0}, {Ctl::masterFilterLfoTypesBox, 3},
          {Ctl::masterFilterLfoDepthSlider, 30}, {Ctl::masterFilterLfoPeriodsPerSliceSlider, 9},
          {Ctl::masterFilterCheckbox, 1}},
         [](const Effect* e, int) {
             auto* f = as<SliceFFTWindowedTransformer>(e);
             ASSERT_TRUE(f);
             EXPECT_EQ(f->curve, &bandStopCurve);
             EXPECT_EQ(f->resonance, 0.0);
             // The types box asks for 1, but the switched-off modulation overrides it with type 2,
             // the flat sweep, and a depth of 0 in place of 40%.
             EXPECT_EQ(f->sweepType, 2);
             EXPECT_EQ(f->sweep, &sweepFlat);
             EXPECT_EQ(f->sweepDepth, 0.0);
             // Likewise the box value 3 is replaced by 6, the index that yields lfoFlat, and the
             // depth and the period count are zeroed although their sliders are not.
             EXPECT_EQ(f->lfoType, 6);
             EXPECT_EQ(f->lfo, &lfoFlat);
             EXPECT_EQ(f->lfoDepth, 0.0);
             EXPECT_EQ(f->lfoPeriods, 0u);
         }},
        {"master flanger", Pass::Both,
         {{Ctl::delayVariableDistance, 200}, {Ctl::delayVariableFeedback, 4}, {Ctl::delayVariableLfoTypesBox, 1},
          {Ctl::delayVariableGain, 7}, {Ctl::delayVariableLfoDepth, 60}, {Ctl::delayVariableLfoPeriodsPerSlice, 35},
          {Ctl::delayVariableCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* f = as<SliceDelayVariableTransformer>(e);
             ASSERT_TRUE(f);
             // The distance goes through as a plain number, with no percentage or frequency
             // scaling.
             EXPECT_EQ(f->maxDelay, 200u);
             EXPECT_EQ(f->feedback, 4);
             EXPECT_EQ(f->channels, ch);
             EXPECT_EQ(f->lfoType, 1);
             // The gain slider counts in tenths, so 7 gives 0.7, while the depth and the periods
             // count in hundredths: 60 gives 0.6 and 35 gives 0.35. Using one divisor for all
             // three would be wrong.
             EXPECT_DOUBLE_EQ(f->gain, 0.7);
             EXPECT_DOUBLE_EQ(f->depth, 0.6);
             EXPECT_DOUBLE_EQ(f->lfoPeriods, 0.35);
             EXPECT_EQ(f->lfo, &lfoTriangle);
             // A newly built flanger holds no delays and no change marks yet; building only stores
             // the parameters.
             EXPECT_TRUE(f->delays.empty());
             EXPECT_TRUE(f->changeMarks.empty());
         }},
        {"master phaser", Pass::Both,
         {{Ctl::delayPhasingDistanceOffsetSlider, 441}, {Ctl::delayPhasingDistanceRangeSlider, 882},
          {Ctl::delayPhasingLfoTypesBox, 0}, {Ctl::delayPhasingLfoDepthSlider, 55},
          {Ctl::delayPhasingLfoPeriodsPerSliceSlider, 80}, {Ctl::delayPhasingGainSlider, 3},
          {Ctl::delayPhasingCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* p = as<SliceDelayPhaseTransformer>(e);
             ASSERT_TRUE(p);
             // These two sliders divide by 22050, not by 44100 as the filter edges do: 441 / 22050
             // = 0.02 and 882 / 22050 = 0.04.
             EXPECT_DOUBLE_EQ(p->delayOffset, 0.02);
             EXPECT_DOUBLE_EQ(p->delayRange, 0.04);
             EXPECT_EQ(p->lfoType, 0);
             EXPECT_EQ(p->lfo, &lfoSineSquared);
             // The lfo depth slider feeds the mix, 55 / 100 = 0.55, and the periods slider is a
             // percentage too, so 80 gives 0.8 of a period per slice.
             EXPECT_DOUBLE_EQ(p->mix, 0.55);
             EXPECT_DOUBLE_EQ(p->lfoPeriods, 0.8);
             EXPECT_EQ(p->channels, ch);
             // The gain slider ends up in the feedback field, in tenths: 3 / 10 = 0.3.
             EXPECT_DOUBLE_EQ(p->feedback, 0.3);
         }},
        {"master reverb", Pass::Both,
         {{Ctl::reverbRoomsizeSlider, 30}, {Ctl::reverbDampSlider, 70}, {Ctl::reverbDryMixSlider, 100},
          {Ctl::reverbCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* r = as<SliceReverbTransformer>(e);
             ASSERT_TRUE(r);
             // Compared exactly, not within a tolerance: 30.0 / 100 rounds to the same double as
             // the literal 0.3, and 70.0 / 100 to the same as 0.7.
             EXPECT_EQ(r->roomSize, 0.3);
             EXPECT_EQ(r->damp, 0.7);
             EXPECT_EQ(r->dry, 1.0);
             EXPECT_EQ(r->channels, ch);
         }},
        {"master aux", Pass::Both, {{Ctl::auxCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* a = as<SliceAuxTransformer>(e);
             ASSERT_TRUE(a);
             // The path comes from the snapshot itself, not from a control, so it is the one set
             // in startSnapshot().
             EXPECT_EQ(a->csdPath, "/home/someone/.config/vranker/my aux.csd");
             EXPECT_EQ(a->channels, ch);
         }},
        {"retrigger", Pass::Slice, {{Ctl::retriggerCountSlider, 13}},
         [](const Effect* e, int ch) {
             auto* r = as<SliceRetriggerTransformer>(e);
             ASSERT_TRUE(r);
             EXPECT_EQ(r->repeats, 13u);
             // No setting in this case supplies the crossfade; only the repeat count comes from a
             // slider.
             EXPECT_EQ(r->crossfade, 1024);
             EXPECT_EQ(r->channels, ch);
         }},
        {"reverse", Pass::Slice, {},
         [](const Effect* e, int ch) {
             auto* r = as<SliceReverseTransformer>(e);
             ASSERT_TRUE(r);
             // Reverse takes no setting, so the channel count is all there is to pass on.
             EXPECT_EQ(r->channels, ch);
         }},
        {"tremolo", Pass::Slice,
         {{Ctl::tremoloType, 2}, {Ctl::tremoloDepth, 45}, {Ctl::tremoloPeriodsPerSlice, 17},
          {Ctl::tremoloStereoMode, 2}},
         [](const Effect* e, int ch) {
             auto* t = as<SliceTremoloTransformer>(e);
             ASSERT_TRUE(t);
             EXPECT_EQ(t->waveType, 2);
             EXPECT_EQ(t->wave, &lfoSawtooth);
             // The depth is a percentage, 45 to 0.45, and the periods per slice stay a whole
             // number.
             EXPECT_DOUBLE_EQ(t->depth, 0.45);
             EXPECT_EQ(t->periods, 17u);
             EXPECT_EQ(t->stereoMode, 2);
             // The stereo mode is an index, not an amount: entry 2 stands for a left phase of
             // -0.1. SelectionTablesGiveTheirValues covers the other entries.
             EXPECT_EQ(t->leftPhase, -0.1);
             EXPECT_EQ(t->channels, ch);
         }},
        {"tap delay", Pass::Slice,
         {{Ctl::delayMultiTapDistance, 20}, {Ctl::delayMultiTapStepNo, 3}, {Ctl::delayMultiTapGain, 6},
          {Ctl::delayMultiTapFeedback, 5}},
         [](const Effect* e, int ch) {
             auto* d = as<SliceDelayTransformer>(e);
             ASSERT_TRUE(d);
             // The distance is a percentage of the slice, so 20 gives 0.2. Three taps reach 3 ×
             // 0.2 = 0.6, which is inside the slice, so the requested count survives the tap
             // limit.
             EXPECT_DOUBLE_EQ(d->delay, 0.2);
             EXPECT_EQ(d->taps, 3u);
             // The gain counts in tenths, as in the flanger: 6 gives 0.6.
             EXPECT_DOUBLE_EQ(d->gain, 0.6);
             EXPECT_EQ(d->repeats, 5u);
             // The kernel follows the final number of taps, so it has to be chosen after the tap
             // limit has been applied.
             EXPECT_EQ(d->kernel, &SliceDelayTransformer::combThreeTaps);
             EXPECT_EQ(d->channels, ch);
         }},
        // A frequency slider at 22050 gives 0.5, at 0 gives 0.
        {"lowpass", Pass::Slice, {{Ctl::lpBandHi, 22050}, {Ctl::lpSlopeHi, 0}},
         [](const Effect* e, int ch) {
             auto* f = as<SliceFFTTransformer>(e);
             ASSERT_TRUE(f);
             EXPECT_EQ(f->type, 0);
             EXPECT_EQ(f->curve, &lowPassCurve);
             // A lowpass has sliders for the high side only; the low edge and slope must be 0 and
             // not pick up another filter's values.
             EXPECT_EQ(f->lowEdge, 0.0);
             EXPECT_EQ(f->lowSlope, 0.0);
             EXPECT_EQ(f->highEdge, 0.5);
             EXPECT_EQ(f->highSlope, 0.0);
             EXPECT_EQ(f->channels, ch);
         }},
        {"highpass", Pass::Slice, {{Ctl::hpBandLo, 11025}, {Ctl::hpSlopeLo, 441}},
         [](const Effect* e, int ch) {
             auto* f = as<SliceFFTTransformer>(e);
             ASSERT_TRUE(f);
             EXPECT_EQ(f->type, 1);
             EXPECT_EQ(f->curve, &highPassCurve);
             EXPECT_EQ(f->lowEdge, 0.25);
             EXPECT_DOUBLE_EQ(f->lowSlope, 0.01);
             // The mirror image of the lowpass: only the low side has sliders, so the high edge
             // and slope stay 0.
             EXPECT_EQ(f->highEdge, 0.0);
             EXPECT_EQ(f->highSlope, 0.0);
             EXPECT_EQ(f->channels, ch);
         }},
        {"bandpass", Pass::Slice,
         {{Ctl::bpBandLo, 2205}, {Ctl::bpSlopeLo, 441}, {Ctl::bpBandHi, 4410}, {Ctl::bpSlopeHi, 882}},
         [](const Effect* e, int ch) {
             auto* f = as<SliceFFTTransformer>(e);
             ASSERT_TRUE(f);
             EXPECT_EQ(f->type, 2);
             EXPECT_EQ(f->curve, &bandPassCurve);
             // Divided by 44100: 2205 gives 0.05, 441 gives 0.01, 4410 gives 0.1 and 882 gives
             // 0.02.
             EXPECT_DOUBLE_EQ(f->lowEdge, 0.05);
             EXPECT_DOUBLE_EQ(f->lowSlope, 0.01);
             EXPECT_DOUBLE_EQ(f->highEdge, 0.1);
             EXPECT_DOUBLE_EQ(f->highSlope, 0.02);
             EXPECT_EQ(f->channels, ch);
         }},
        {"bandstop", Pass::Slice,
         {{Ctl::bsBandLo, 882}, {Ctl::bsSlopeLo, 2205}, {Ctl::bsBandHi, 8820}, {Ctl::bsSlopeHi, 441}},
         [](const Effect* e, int ch) {
             auto* f = as<SliceFFTTransformer>(e);
             ASSERT_TRUE(f);
             EXPECT_EQ(f->type, 3);
             EXPECT_EQ(f->curve, &bandStopCurve);
             // The same conversion from the bandstop's own four sliders: 882 gives 0.02, 2205
             // gives 0.05, 8820 gives 0.2 and 441 gives 0.01.
             EXPECT_DOUBLE_EQ(f->lowEdge, 0.02);
             EXPECT_DOUBLE_EQ(f->lowSlope, 0.05);
             EXPECT_DOUBLE_EQ(f->highEdge, 0.2);
             EXPECT_DOUBLE_EQ(f->highSlope, 0.01);
             EXPECT_EQ(f->channels, ch);
         }},
        {"fade in", Pass::Slice, {{Ctl::fadeInRange, 1234}, {Ctl::fadeInType, 3}, {Ctl::fadeOutRange, 99}},
         [](const Effect* e, int ch) {
             auto* f = as<SliceFadeTransformer>(e);
             ASSERT_TRUE(f);
             // The fade-out range is set to 99 in this case as a decoy: if the builder read the
             // wrong slider, the length would be 99 instead of 1234.
             EXPECT_EQ(f->length, 1234u);
             EXPECT_EQ(f->channels, ch);
             // Both fades share one class, and only this flag tells them apart: 0 for fading in, 1
             // for fading out.
             EXPECT_EQ(f->direction, 0);
             EXPECT_EQ(f->type, 3);
             // The type is an index into a table of bases. Entry 3 gives 1.5, and entry 1, used by
             // the fade out below, gives 5.0.
             EXPECT_EQ(f->base, 1.5);
         }},
        {"fade out", Pass::Slice, {{Ctl::fadeOutRange, 8000}, {Ctl::fadeOutType, 1}, {Ctl::fadeInRange, 99}},
         [](const Effect* e, int ch) {
             auto* f = as<SliceFadeTransformer>(e);
             ASSERT_TRUE(f);
             EXPECT_EQ(f->length, 8000u);
             EXPECT_EQ(f->channels, ch);
             EXPECT_EQ(f->direction, 1);
             EXPECT_EQ(f->type, 1);
             EXPECT_EQ(f->base, 5.0);
         }},
        {"tapestop", Pass::Slice, {},
         [](const Effect* e, int ch) {
             auto* t = as<SliceTapestopTransformer>(e);
             ASSERT_TRUE(t);
             EXPECT_EQ(t->channels, ch);
         }},
        {"bitcrush", Pass::Slice, {{Ctl::bitCrusherType, 2}},
         [](const Effect* e, int ch) {
             auto* b = as<SliceBitCrushTransformer>(e);
             ASSERT_TRUE(b);
             EXPECT_EQ(b->type, 2);
             // Looked up from the type, not computed from a slider: entry 2 gives 255.
             EXPECT_EQ(b->levels, 255.0);
             EXPECT_EQ(b->channels, ch);
         }},
        {"downsample", Pass::Slice, {{Ctl::downSampleType, 5}},
         [](const Effect* e, int ch) {
             auto* d = as<SliceDownSampleTransformer>(e);
             ASSERT_TRUE(d);
             EXPECT_EQ(d->type, 5);
             // The block size doubles with each type, starting from 1, so type 5 gives 32.
             EXPECT_EQ(d->blockSize, 32u);
             EXPECT_EQ(d->channels, ch);
         }},
        {"compress", Pass::Finishing, {{Ctl::compressCutoff, 35}, {Ctl::compressRange, 8}, {Ctl::compressCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* c = as<SliceCompressTransformer>(e);
             ASSERT_TRUE(c);
             // Both sliders are percentages: 35 gives 0.35 and 8 gives 0.08.
             EXPECT_DOUBLE_EQ(c->cutoff, 0.35);
             EXPECT_DOUBLE_EQ(c->range, 0.08);
             EXPECT_EQ(c->channels, ch);
         }},
        {"loudness", Pass::Finishing,
         {{Ctl::loudBandLo, 4410}, {Ctl::loudSlopeLo, 2205}, {Ctl::loudBandHi, 11025}, {Ctl::loudSlopeHi, 882},
          {Ctl::loudCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* f = as<SliceFFTTransformer>(e);
             ASSERT_TRUE(f);
             // Loudness has no class of its own. It builds the same bandstop filter as the
             // per-slice "bandstop" item, but reads the loud sliders.
             EXPECT_EQ(f->type, 3);
             EXPECT_EQ(f->curve, &bandStopCurve);
             EXPECT_DOUBLE_EQ(f->lowEdge, 0.1);
             EXPECT_DOUBLE_EQ(f->lowSlope, 0.05);
             EXPECT_EQ(f->highEdge, 0.25);
             EXPECT_DOUBLE_EQ(f->highSlope, 0.02);
             EXPECT_EQ(f->channels, ch);
         }},
        {"enhance", Pass::Finishing, {{Ctl::enhanceCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* x = as<SliceEnhanceTransformer>(e);
             ASSERT_TRUE(x);
             EXPECT_EQ(x->channels, ch);
         }},
        {"eq", Pass::Finishing,
         {{Ctl::eqLowGainSlider, -100}, {Ctl::eqMidGainSlider, 0}, {Ctl::eqHighGainSlider, 100}, {Ctl::eqCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* q = as<SliceEqTransformer>(e);
             ASSERT_TRUE(q);
             // The gain sliders are signed percentages, so the range from -100 to 100 maps to -1
             // to 1, with 0 in the middle.
             EXPECT_EQ(q->lowGain, -1.0);
             EXPECT_EQ(q->midGain, 0.0);
             EXPECT_EQ(q->highGain, 1.0);
             // The two cutoffs are expected to be fixed numbers; none of the three gain sliders
             // moves them.
             EXPECT_EQ(q->cutoffLow, 500.0);
             EXPECT_EQ(q->cutoffHigh, 5000.0);
             EXPECT_EQ(q->channels, ch);
         }},
        // A percentage slider at 100 gives exactly 1.
        {"normalize", Pass::Finishing, {{Ctl::normalizeTo, 100}, {Ctl::normalizeCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* n = as<SliceNormalizeTransformer>(e);
             ASSERT_TRUE(n);
             EXPECT_EQ(n->level, 1.0);
             EXPECT_EQ(n->channels, ch);
         }},
        {"pitch", Pass::Finishing, {{Ctl::pitchSemitones, -7}, {Ctl::pitchAdjust, 1}},
         [](const Effect* e, int ch) {
             auto* p = as<SlicePitchTransformer>(e);
             ASSERT_TRUE(p);
             // Semitones are signed and unscaled, so a downward shift has to keep its sign.
             EXPECT_EQ(p->semitones, -7);
             EXPECT_EQ(p->patterns.size(), 13u);
             EXPECT_EQ(p->channels, ch);
         }},
        {"match bpm", Pass::Finishing,
         {{Ctl::matchBpmBeatsSlider, 8}, {Ctl::matchBpmTargetBpmSlider, 130}, {Ctl::matchBpmCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* b = as<SliceBpmTransformer>(e);
             ASSERT_TRUE(b);
             EXPECT_EQ(b->beats, 8);
             EXPECT_EQ(b->bpm, 130);
             // One beat lasts 60 / 130 × 44100 samples. The product for eight beats is 162830.77,
             // and the fraction is cut off, not rounded up.
             EXPECT_EQ(b->targetLength, 162830u); // 8 × 20353.846...
             EXPECT_EQ(b->channels, ch);
         }},
        {"declick", Pass::Finishing, {{Ctl::declickCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* d = as<SliceDeclickTransformer>(e);
             ASSERT_TRUE(d);
             EXPECT_EQ(d->channels, ch);
         }},
        // The input loop's samples over all channels: 176400 in stereo, 88200 in mono.
        {"gate", Pass::Finishing, {{Ctl::gateCheckbox, 1}},
         [](const Effect* e, int ch) {
             auto* g = as<SliceGateTransformer>(e);
             ASSERT_TRUE(g);
             EXPECT_EQ(g->count, INPUT_FRAMES * static_cast<unsigned>(ch));
             // The ramp is not taken from any setting here, and unlike the count it does not
             // depend on the number of channels.
             EXPECT_EQ(g->ramp, 64u);
             EXPECT_EQ(g->channels, ch);
         }},
    };
    return cases;
}

// Runs each scaling case in mono and in stereo, placing the item in the per-slice chain, the
// finishing chain or both as the case demands. The list that the case does not name must come out
// empty.
TEST(EffectChainBuilderTest, EachControlReachesItsEffectInBothPassesAndChannelCounts)
{
    const std::vector<unsigned> on = {0, 3, 15};
    for (const ScalingCase& c : scalingCases()) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(std::string(c.item) + (channels == 1 ? ", mono" : ", stereo"));
            // A fresh snapshot for each run keeps the settings of one case from leaking into the
            // next.
            Snapshot s = startSnapshot(channels);
            setControls(s, c.settings);
            // The row is filled in for finishing-only items as well. It must have no influence
            // there, because a finishing effect has no positions.
            s.effectRows = {{c.item, on}};
            if (c.pass != Pass::Finishing)
                s.effectsChain = {c.item};
            if (c.pass != Pass::Slice)
                s.finishingChain = {c.item};
            // The builder is a temporary and is gone after this statement, so the chains have to
            // stand on their own from here on.
            const EffectChains chains = EffectChainBuilder(s).build();

            // Fatal on purpose: the checks below index element 0, which exists only if the size is
            // right.
            ASSERT_EQ(chains.slice.size(), c.pass == Pass::Finishing ? 0u : 1u);
            ASSERT_EQ(chains.finishing.size(), c.pass == Pass::Slice ? 0u : 1u);
            if (c.pass != Pass::Finishing) {
                EXPECT_EQ(chains.slice[0]->positions, std::vector<uint32_t>(on.begin(), on.end()));
                c.check(chains.slice[0]->transformer, channels);
            }
            // For an item in both passes the same check runs on a second object, which shows that
            // both lists apply the same scaling.
            if (c.pass != Pass::Slice)
                c.check(chains.finishing[0].get(), channels);
        }
    }
}

// Sets one selection box at a time, builds the matching per-slice effect and compares the field
// that the box controls. Entries one past the end, and one negative index, cover the fallback.
TEST(EffectChainBuilderTest, SelectionTablesGiveTheirValues)
{
    struct Row {
        const char* item;
        Ctl box;
        int index;
        // Held as a double so that one table can serve bases, levels, block sizes and phases.
        // These values are small enough for the comparison to be exact.
        double expected;
    };
    // Indices outside a box's items (which the notebook never sends) fall back to the first entry.
    const Row rows[] = {
        {"fade in", Ctl::fadeInType, 0, 10.0},    {"fade in", Ctl::fadeInType, 1, 5.0},
        {"fade in", Ctl::fadeInType, 2, 3.0},     {"fade in", Ctl::fadeInType, 3, 1.5},
        {"fade in", Ctl::fadeInType, 4, 10.0},    {"fade out", Ctl::fadeOutType, 2, 3.0},
        {"fade out", Ctl::fadeOutType, -1, 10.0}, {"bitcrush", Ctl::bitCrusherType, 0, 15.0},
        {"bitcrush", Ctl::bitCrusherType, 1, 63.0}, {"bitcrush", Ctl::bitCrusherType, 2, 255.0},
        {"bitcrush", Ctl::bitCrusherType, 3, 1023.0}, {"bitcrush", Ctl::bitCrusherType, 4, 15.0},
        {"downsample", Ctl::downSampleType, 0, 1},  {"downsample", Ctl::downSampleType, 1, 2},
        {"downsample", Ctl::downSampleType, 2, 4},  {"downsample", Ctl::downSampleType, 3, 8},
        {"downsample", Ctl::downSampleType, 4, 16}, {"downsample", Ctl::downSampleType, 5, 32},
        {"downsample", Ctl::downSampleType, 6, 1},  {"tremolo", Ctl::tremoloStereoMode, 0, 0.0},
        {"tremolo", Ctl::tremoloStereoMode, 1, 0.5}, {"tremolo", Ctl::tremoloStereoMode, 2, -0.1},
        {"tremolo", Ctl::tremoloStereoMode, 3, 0.1}, {"tremolo", Ctl::tremoloStereoMode, 4, 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " " + std::to_string(r.index));
        Snapshot s = startSnapshot();
        setControls(s, {{r.box, r.index}});
        // The item needs at least one cell in its row, because a row with no cell on builds
        // nothing. Which slice it is does not matter here.
        s.effectRows = {{r.item, {1}}};
        auto entry = EffectChainBuilder(s).sliceEntry(r.item);
        ASSERT_TRUE(entry);
        const Effect* e = entry->transformer;
        // Matches no expected value, so an effect of a class that is not handled below fails the
        // comparison instead of passing by accident.
        double got = -999;
        if (auto* f = dynamic_cast<const SliceFadeTransformer*>(e))
            got = f->base;
        else if (auto* b = dynamic_cast<const SliceBitCrushTransformer*>(e))
            got = b->levels;
        else if (auto* d = dynamic_cast<const SliceDownSampleTransformer*>(e))
            got = d->blockSize;
        else if (auto* t = dynamic_cast<const SliceTremoloTransformer*>(e))
            got = t->leftPhase;
        EXPECT_EQ(got, r.expected);
    }
}

// Feeds the same index to four selection boxes and compares the functions chosen, because the
// tables behind the boxes differ in length, order and fallback.
TEST(EffectChainBuilderTest, LfoChoiceTables)
{
    struct Row {
        int index;
        LfoFunction phaser;  // and the master filter's lfo box: the six-entry table
        LfoFunction flanger;
        LfoFunction tremolo;
    };
    // The phaser and the filter have distinct entries up to index 5 and give lfoFlat beyond that.
    // The tremolo's entries run to index 4 and the flanger's to index 1; past those, both return
    // to lfoSineSquared, their entry 0.
    const Row rows[] = {
        {0, lfoSineSquared, lfoSineSquared, lfoSineSquared},
        // The phaser's and the flanger's "triangle" differ.
        {1, lfoSine, lfoTriangle, lfoSine},
        {2, lfoSawtooth, lfoSineSquared, lfoSawtooth},
        {3, lfoSquare, lfoSineSquared, lfoSquare},
        {4, lfoTriangle, lfoSineSquared, lfoTriangle},
        {5, lfoSampleAndHold, lfoSineSquared, lfoSineSquared},
        {6, lfoFlat, lfoSineSquared, lfoSineSquared},
        {9, lfoFlat, lfoSineSquared, lfoSineSquared},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        Snapshot s = startSnapshot();
        // The filter's lfo switch has to be on as well; otherwise its types box would be ignored
        // and lfoFlat chosen for every index.
        setControls(s, {{Ctl::delayPhasingLfoTypesBox, r.index}, {Ctl::delayVariableLfoTypesBox, r.index},
                  {Ctl::tremoloType, r.index}, {Ctl::masterFilterLfoCheckbox, 1},
                  {Ctl::masterFilterLfoTypesBox, r.index}});
        s.effectRows = {{"master phaser", {0}}, {"master flanger", {0}}, {"tremolo", {0}}, {"master filter", {0}}};
        // One builder answers several requests, and it can be const because building an entry does
        // not change it.
        const EffectChainBuilder builder(s);
        auto phaser = builder.sliceEntry("master phaser");
        auto flanger = builder.sliceEntry("master flanger");
        auto tremolo = builder.sliceEntry("tremolo");
        auto filter = builder.sliceEntry("master filter");
        ASSERT_TRUE(phaser && flanger && tremolo && filter);
        // The static_cast relies on each name building exactly this class, which the dynamic casts
        // of the scaling cases check. If an item changes its class, change the cast here too.
        EXPECT_EQ(static_cast<SliceDelayPhaseTransformer*>(phaser->transformer)->lfo, r.phaser);
        EXPECT_EQ(static_cast<SliceDelayVariableTransformer*>(flanger->transformer)->lfo, r.flanger);
        EXPECT_EQ(static_cast<SliceTremoloTransformer*>(tremolo->transformer)->wave, r.tremolo);
        EXPECT_EQ(static_cast<SliceFFTWindowedTransformer*>(filter->transformer)->lfo, r.phaser);
    }
}

// ---------------------------------------------------------------------------
// The tap delay's taps fit within the slice, and out-of-range settings say so.

std::unique_ptr<SliceTransformerEntry> tapDelay(int distance, int taps)
{
    // Only the distance and the tap count vary; the gain and the feedback keep their initial
    // values. The caller owns the returned entry and has to test it for null before use.
    Snapshot s = startSnapshot();
    setControls(s, {{Ctl::delayMultiTapDistance, distance}, {Ctl::delayMultiTapStepNo, taps}});
    s.effectRows = {{"tap delay", {2}}};
    return EffectChainBuilder(s).sliceEntry("tap delay");
}

// Asks for four taps at growing distances and expects as many as fit. The reduction counts as
// normal behaviour, so nothing may be printed, unlike with the out-of-range values in the next
// test.
TEST(EffectChainBuilderTest, TapLimitKeepsEveryTapInsideTheSlice)
{
    struct Row {
        int distance;
        unsigned taps;
        SliceDelayTransformer::Kernel kernel;
    };
    // The limit is how often the distance fits into 100%. Four taps of 25 reach exactly 100 and
    // stay, while 4 × 26 = 104 does not fit and leaves three. Likewise 3 × 33 = 99 fits and 3 × 34
    // = 102 does not, and from 51 on only one tap is left.
    const Row rows[] = {
        {25, 4, SliceDelayTransformer::combFourTaps}, {26, 3, SliceDelayTransformer::combThreeTaps},
        {33, 3, SliceDelayTransformer::combThreeTaps}, {34, 2, SliceDelayTransformer::combTwoTaps},
        {50, 2, SliceDelayTransformer::combTwoTaps},   {51, 1, SliceDelayTransformer::combOneTap},
        {100, 1, SliceDelayTransformer::combOneTap},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.distance);
        testing::internal::CaptureStdout();
        auto entry = tapDelay(r.distance, 4);
        // The capture has to end before the ASSERT below: if that returned early with the capture
        // still open, the next CaptureStdout() in the program would fail.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_TRUE(entry);
        auto* d = static_cast<SliceDelayTransformer*>(entry->transformer);
        EXPECT_EQ(d->taps, r.taps);
        // The kernel must match the reduced count, not the four taps that were requested.
        EXPECT_EQ(d->kernel, r.kernel);
    }
}

// Values outside the allowed range are pulled back to the nearest limit and reported on standard
// output, and the effect is still built. The exact text is compared, so rewording a message means
// changing this test.
TEST(EffectChainBuilderTest, OutOfRangeTapDelayAndTremoloSayWhyAndStayWithinRange)
{
    struct TapRow {
        int distance;
        int taps;
        double delay;
        unsigned finalTaps;
    };
    // Tap counts of 0 and -2 become 1. A distance of 0 becomes 0.01, where all four taps fit. A
    // distance of 150 becomes 1.0, and the tap limit then cuts three taps to one, so the distance
    // must be clamped before the taps are counted.
    const TapRow tapRows[] = {{30, 0, 0.3, 1}, {30, -2, 0.3, 1}, {0, 4, 0.01, 4}, {150, 3, 1.0, 1}};
    for (const TapRow& r : tapRows) {
        SCOPED_TRACE(std::to_string(r.distance) + "% " + std::to_string(r.taps) + " taps");
        testing::internal::CaptureStdout();
        auto entry = tapDelay(r.distance, r.taps);
        // The message must appear once per build, even for the row where the distance is clamped
        // and the tap count is reduced as well.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "invalid parameter\n");
        ASSERT_TRUE(entry);
        auto* d = static_cast<SliceDelayTransformer*>(entry->transformer);
        EXPECT_DOUBLE_EQ(d->delay, r.delay);
        EXPECT_EQ(d->taps, r.finalTaps);
        EXPECT_EQ(d->kernel, SliceDelayTransformer::kernelFor(r.finalTaps));
    }

    // 150 / 100 = 1.5 is cut to 1.0, and -20 / 100 = -0.2 is raised to 0.0.
    const std::pair<int, double> depths[] = {{150, 1.0}, {-20, 0.0}};
    for (const auto& [slider, depth] : depths) {
        SCOPED_TRACE(slider);
        Snapshot s = startSnapshot();
        setControls(s, {{Ctl::tremoloDepth, slider}});
        s.effectRows = {{"tremolo", {0}}};
        testing::internal::CaptureStdout();
        auto entry = EffectChainBuilder(s).sliceEntry("tremolo");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "tremoloDepth out of bound - not in [ 0; 1 ]\n");
        ASSERT_TRUE(entry);
        auto* t = static_cast<SliceTremoloTransformer*>(entry->transformer);
        EXPECT_EQ(t->depth, depth);
    }
}

// ---------------------------------------------------------------------------
// Which items build, and in what order.

TEST(EffectChainBuilderTest, PerSliceListFollowsTheChainAndTheGridRows)
{
    // The rows are listed in a different order from the chain, so the result shows that the chain
    // sets the order and the rows supply only the positions.
    Snapshot s = startSnapshot();
    setControls(s, {{Ctl::masterDistortCheckbox, 0}, {Ctl::reverbCheckbox, 1}});
    s.effectRows = {{"reverse", {1, 2}},        {"fade in", {2}},       {"master distort", {0, 4}},
                    {"tremolo", {}},            {"master reverb", {7}}, {"compress", {3}}};
    // "tremolo" has no cell on, "lowpass" no row at all, "compress" and
    // "nonsense" name no effect row: none of them builds anything.
    s.effectsChain = {"fade in", "tremolo", "reverse", "compress", "master distort", "lowpass",
                      "nonsense", "reverse", "master reverb"};
    // Two of these names are also in the per-slice chain with cells on; what decides here is the
    // check box and whether a finishing effect exists for the name.
    s.finishingChain = {"master distort", "master reverb", "reverse"};
    const EffectChains chains = EffectChainBuilder(s).build();

    // Nine names went in and four build nothing, which leaves five. The indexing below depends on
    // this count.
    ASSERT_EQ(chains.slice.size(), 5u);
    const auto& e = chains.slice;
    EXPECT_TRUE(dynamic_cast<SliceFadeTransformer*>(e[0]->transformer));
    EXPECT_EQ(e[0]->positions, (std::vector<uint32_t>{2}));
    EXPECT_TRUE(dynamic_cast<SliceReverseTransformer*>(e[1]->transformer));
    // Its enabling box is off: it still acts on the slices of its row.
    EXPECT_TRUE(dynamic_cast<SliceDistortTransformer*>(e[2]->transformer));
    EXPECT_EQ(e[2]->positions, (std::vector<uint32_t>{0, 4}));
    // A clone builds an entry of its own with the same positions.
    EXPECT_TRUE(dynamic_cast<SliceReverseTransformer*>(e[3]->transformer));
    EXPECT_EQ(e[3]->positions, e[1]->positions);
    // Each entry needs an object of its own; sharing one between clones would mix up their state
    // and their ownership.
    EXPECT_NE(e[3]->transformer, e[1]->transformer);
    EXPECT_TRUE(dynamic_cast<SliceReverbTransformer*>(e[4]->transformer));

    // The enabled reverb is built a second time for the finishing list; the
    // distort (box off) and "reverse" (no finishing effect) are not.
    ASSERT_EQ(chains.finishing.size(), 1u);
    EXPECT_TRUE(dynamic_cast<SliceReverbTransformer*>(chains.finishing[0].get()));
    // The two passes must not share an object either, since each list manages the lifetime of its
    // own effects.
    EXPECT_NE(chains.finishing[0].get(), e[4]->transformer);
}

// First names every finishing item with all boxes unchecked, then checks three of them and repeats
// one. Unchecked items and items without a finishing effect drop out, and the rest keep the order
// of the chain.
TEST(EffectChainBuilderTest, FinishingListHoldsCheckedItemsInChainOrder)
{
    Snapshot s = startSnapshot();
    s.effectRows = {{"compress", {0}}};
    s.finishingChain = EffectChainBuilder::finishingNames();
    EXPECT_TRUE(EffectChainBuilder(s).build().finishing.empty()) << "every box starts unchecked";

    // The boxes for pitch and eq are set to 0 explicitly, so that those two items appear in the
    // chain below while being switched off.
    setControls(s, {{Ctl::normalizeCheckbox, 1}, {Ctl::compressCheckbox, 1}, {Ctl::gateCheckbox, 1},
              {Ctl::pitchAdjust, 0}, {Ctl::eqCheckbox, 0}});
    // Of the eight names, both "eq" entries and "pitch" are unchecked and "tapestop" exists per
    // slice only, so gate, normalize, compress and the second normalize remain.
    s.finishingChain = {"gate", "normalize", "eq", "compress", "normalize", "eq", "tapestop", "pitch"};
    s.effectsChain = {"compress"};
    const EffectChains chains = EffectChainBuilder(s).build();
    EXPECT_TRUE(chains.slice.empty()) << "compress is no effect row";
    // These pointers refer into chains, which stays alive to the end of the test.
    const auto effects = finishingEffects(chains);
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_TRUE(dynamic_cast<const SliceGateTransformer*>(effects[0]));
    EXPECT_TRUE(dynamic_cast<const SliceNormalizeTransformer*>(effects[1]));
    EXPECT_TRUE(dynamic_cast<const SliceCompressTransformer*>(effects[2]));
    EXPECT_TRUE(dynamic_cast<const SliceNormalizeTransformer*>(effects[3]));
    // A repeated name yields a second object, not a second reference to the first.
    EXPECT_NE(effects[1], effects[3]);
}

// The target is beats × 60 / bpm × 44100, with the fraction dropped once at the very end. Integer
// steps on the way would lose samples or even give zero.
TEST(EffectChainBuilderTest, TempoMatchTargetIsComputedInDoubles)
{
    struct Row {
        int beats;
        int bpm;
        unsigned target;
    };
    // Four beats at 110 make 96218.18, so 96218; cutting each beat to 24054 first would give only
    // 96216. At 130 the same slip would give 81412 instead of 81415. The rows at 120 and 20 divide
    // evenly and would not reveal it.
    const Row rows[] = {{4, 120, 88200}, {4, 130, 81415}, {32, 20, 4233600}, {4, 110, 96218}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.beats) + " beats at " + std::to_string(r.bpm));
        Snapshot s = startSnapshot();
        setControls(s, {{Ctl::matchBpmCheckbox, 1}, {Ctl::matchBpmBeatsSlider, r.beats},
                  {Ctl::matchBpmTargetBpmSlider, r.bpm}});
        auto effect = EffectChainBuilder(s).finishingEffect("match bpm");
        ASSERT_TRUE(effect);
        EXPECT_EQ(static_cast<SliceBpmTransformer*>(effect.get())->targetLength, r.target);
    }
}

// Pins the size and a few landmarks of both name lists, then builds everything they name. A name
// that the builder does not recognise would make a list come out short.
TEST(EffectChainBuilderTest, NamesAreTheGridRowsAndTheFinishingDefaults)
{
    const std::vector<wxString> rows = EffectChainBuilder::effectRowNames();
    const std::vector<wxString> finishing = EffectChainBuilder::finishingNames();
    // Six items exist in both passes, thirteen per slice only and nine as finishing effects only,
    // hence 6 + 13 = 19 and 6 + 9 = 15. A new item needs its count raised here and a case in
    // scalingCases().
    ASSERT_EQ(rows.size(), 19u);
    ASSERT_EQ(finishing.size(), 15u);
    EXPECT_EQ(rows.front(), "master distort");
    EXPECT_EQ(rows.back(), "downsample");
    // The six shared items take indices 0 to 5, so this is the first one that exists only as a
    // finishing effect.
    EXPECT_EQ(finishing[6], "compress");
    EXPECT_EQ(finishing.back(), "gate");

    // Every name builds its effect.
    Snapshot s = startSnapshot();
    // Boxes start unchecked, and an unchecked finishing item is skipped, so all of them are
    // switched on. This also turns on sub-switches such as the filter's resonance.
    for (const settings::ControlSpec& spec : settings::controlTable())
        if (spec.kind == settings::ControlKind::CheckBox)
            s.controls[static_cast<size_t>(spec.control)] = 1;
    for (const wxString& name : rows)
        s.effectRows.emplace_back(name, std::vector<unsigned>{0});
    s.effectsChain = rows;
    s.finishingChain = finishing;
    const EffectChains chains = EffectChainBuilder(s).build();
    // Only the sizes are compared; that each name gives the right class is the business of the
    // scaling cases.
    EXPECT_EQ(chains.slice.size(), rows.size());
    EXPECT_EQ(chains.finishing.size(), finishing.size());
}

// ---------------------------------------------------------------------------
// Handing the lists to the loop object, and a render through them.

std::string defaultLoopPath()
{
    // The file name is appended directly, so getSamplesDir() has to end with a separator. The
    // conversion to UTF-8 yields the narrow string that the loop object reads from.
    return std::string(getSamplesDir().utf8_str()) + "Amen_Break.wav";
}

// assemble() builds both lists and hands them to a loop object. It returns false if the loop
// refuses them, and a second call has to replace the effects installed by the first.
TEST(EffectChainBuilderTest, InstallReplacesTheLoopsListsAndDeletesWhatItRefuses)
{
    Snapshot s = startSnapshot();
    setControls(s, {{Ctl::gateCheckbox, 1}, {Ctl::normalizeCheckbox, 1}});
    s.effectRows = {{"reverse", {0, 1}}};
    s.effectsChain = {"reverse", "reverse"};
    s.finishingChain = {"normalize", "gate"};

    // Declared before the loop objects that take their addresses, so they are destroyed after
    // them.
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer empty(&cancel, &message, 1024);
    // A loop object without input refuses everything; the refused objects
    // must not leak (the sanitizer build checks).
    EXPECT_FALSE(EffectChainBuilder::assemble(s, empty));
    // A refusal must leave both lists empty, not partly filled.
    EXPECT_TRUE(empty.sliceTransformers.empty());
    EXPECT_TRUE(empty.finishingTransformers.empty());

    LoopSlicer loop(&cancel, &message, 1024);
    // Reading a file first is what separates this loop from the empty one: with input present, the
    // same snapshot is accepted.
    ASSERT_TRUE(loop.read(defaultLoopPath()));
    // Called twice on purpose: if the second call appended, each list would hold four effects
    // instead of two.
    ASSERT_TRUE(EffectChainBuilder::assemble(s, loop));
    ASSERT_TRUE(EffectChainBuilder::assemble(s, loop));
    EXPECT_EQ(loop.sliceTransformers.size(), 2u) << "a build never adds to the last one";
    EXPECT_EQ(loop.finishingTransformers.size(), 2u);
    // The chain order has to survive the handover, and "normalize" was named before "gate".
    EXPECT_TRUE(dynamic_cast<SliceNormalizeTransformer*>(loop.finishingTransformers[0]));
}

// Sends a real loop through every per-slice and finishing effect at once and checks that the
// result is finite, audible and shorter than the input. It guards against effects that work alone
// but break in combination, and does not judge the sound itself.
TEST(EffectChainBuilderTest, DefaultLoopRendersWithEveryEffectOn)
{
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer loop(&cancel, &message, 1024);
    ASSERT_TRUE(loop.read(defaultLoopPath()));
    ASSERT_EQ(loop.channels, 2);

    constexpr uint32_t SLICES = 16;
    std::vector<int> pattern(SLICES);
    // Fills the pattern with 0 to 15, so each slice stays in its place and the effects alone
    // change the output.
    std::iota(pattern.begin(), pattern.end(), 0);
    VrankGridMapper<LoopSlicer::Slice> identity(pattern);
    // The loop holds a pointer to this local mapper, so vrank() has to run while identity is still
    // in scope.
    loop.mapper = &identity;

    Snapshot s = startSnapshot();
    for (const settings::ControlSpec& spec : settings::controlTable())
        if (spec.kind == settings::ControlKind::CheckBox)
            s.controls[static_cast<size_t>(spec.control)] = 1;
    s.channels = loop.channels;
    // Replaces the assumed length from startSnapshot() with the real sample count over all
    // channels, from which the gate takes its count.
    s.inputSamples = static_cast<unsigned>(loop.dataIn.size());
    // The path in startSnapshot() is only compared as text. Here the aux effect actually runs, so
    // it gets a csd file from getCsdDir().
    s.auxCsdPath = getCsdDir() + "vranker_fx_aux.csd";
    // Each row on two slices, a different pair per row, so the Csound rows
    // cost a few instances only (this test also runs under the sanitizers).
    const std::vector<wxString> rows = EffectChainBuilder::effectRowNames();
    // Row 0 gets slices 0 and 5, and row 12 gets 12 and (12 + 5) % 16 = 1, so positions need not
    // be in ascending order. The modulo keeps the 19 rows within the 16 slices; row 16 starts
    // again at 0 and 5.
    for (size_t r = 0; r < rows.size(); ++r)
        s.effectRows.emplace_back(rows[r], std::vector<unsigned>{unsigned(r % SLICES), unsigned((r + 5) % SLICES)});
    s.effectsChain = rows;
    s.finishingChain = EffectChainBuilder::finishingNames();

    ASSERT_TRUE(EffectChainBuilder::assemble(s, loop));
    // Checked before rendering, because an item that failed to build would otherwise be missing
    // from the render without notice.
    ASSERT_EQ(loop.sliceTransformers.size(), rows.size());
    ASSERT_EQ(loop.finishingTransformers.size(), s.finishingChain.size());
    ASSERT_TRUE(loop.vrank(SLICES)) << message;
    EXPECT_EQ(loop.getState(), WAV16_HAS_DATA_OUT);

    // The tempo match, last to change the length, squeezes the two bars
    // towards 4 beats at 120 BPM.
    EXPECT_LT(loop.dataOut.size(), loop.dataIn.size());
    double peak = 0;
    for (double v : loop.dataOut) {
        // Tested before the maximum is taken: std::max(peak, NaN) returns peak, so a NaN would
        // otherwise vanish from the result.
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    // A limit well above zero also fails a render that holds nothing but tiny residual values,
    // which a comparison with 0 would let through.
    EXPECT_GT(peak, 1000.0) << "the render should not be silent";
}

} // namespace
