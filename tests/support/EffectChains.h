/*
 * Turns an effect name and a source of control values into a configured transformer for a render
 * chain. makeFinishingEffect passes the six master names on to makeRowEffect, which matches grid
 * rows and leaves the longer set-ups to the builders in detail. Builders ask the Pick for whole
 * numbers in control units and scale them into the transformer's fields. The order of those calls
 * matters, because a Pick may keep state or count its calls. Effects come back as raw pointers
 * from new, and nothing here keeps or deletes them.
 */
#pragma once
// Builds every effect the way the main window's chain assembly does, from
// settings values that a caller picks inside each control's range: random
// values for the randomized render, the middle of each range for the render
// benchmark. Header-only, so the benchmark can use it as well as the tests.
#include "Curves.h"
#include "ProgramFolders.h"
#include "SliceAuxTransformer.h"
#include "SliceDeclickTransformer.h"
#include "SliceEnhanceTransformer.h"
#include "SliceEqTransformer.h"
#include "SliceReverbTransformer.h"
#include "SliceBitCrushTransformer.h"
#include "SliceBpmTransformer.h"
#include "SliceCompressTransformer.h"
#include "SliceDelayPhaseTransformer.h"
#include "SliceDelayTransformer.h"
#include "SliceDelayVariableTransformer.h"
#include "SliceDistortTransformer.h"
#include "SliceDownSampleTransformer.h"
#include "SliceFFTTransformer.h"
#include "SliceFFTWindowedTransformer.h"
#include "SliceFadeTransformer.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "SlicePitchTransformer.h"
#include "SliceRetriggerTransformer.h"
#include "SliceReverseTransformer.h"
#include "SliceTapestopTransformer.h"
#include "SliceTremoloTransformer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace effectchains {

// Returns a control's value, lo <= value <= hi (a radio box: 0 .. items - 1).
using Pick = std::function<int(int lo, int hi)>;

inline Pick middlePick()
{
    // Integer division rounds an uneven middle down: 1 .. 4 gives 2, -12 .. 12 gives 0. A 0 .. 1
    // switch therefore gives 0, which leaves optional parts switched off.
    return [](int lo, int hi) { return lo + (hi - lo) / 2; };
}

// The effect-row names, in effects-grid order.
inline const std::vector<std::string>& rowNames()
{
    // The order is part of the data: the render scenarios walk this list and move the target
    // slices on by one for each row they use, so reordering names changes what those scenarios
    // render.
    static const std::vector<std::string> names = {
        "master distort", "master filter", "master flanger", "master phaser", "master reverb",
        "master aux",     "retrigger",     "reverse",        "tremolo",       "tap delay",
        "lowpass",        "highpass",      "bandpass",       "bandstop",      "fade in",
        "fade out",       "tapestop",      "bitcrush",       "downsample"};
    return names;
}

// The finishing-effect names, in the finishing chain's default order.
inline const std::vector<std::string>& finishingNames()
{
    static const std::vector<std::string> names = {
        "master distort", "master filter", "master flanger", "master phaser", "master reverb",
        "master aux",     "compress",      "loudness",       "enhance",       "eq",
        "normalize",      "pitch",         "match bpm",      "declick",       "gate"};
    return names;
}

// Effects rendered by a Csound orchestra (each call compiles one).
inline bool isCsound(const std::string& name)
{
    // Only the reverb and aux are also grid rows; the other three exist just in the finishing
    // chain. An unlisted name counts as computed by the engine, so a new Csound effect has to be
    // added here.
    return name == "master reverb" || name == "master aux" || name == "enhance" || name == "eq" ||
           name == "declick";
}

// Effects that may change the length of what they process.
inline bool changesLength(const std::string& name)
{
    return name == "retrigger" || name == "tapestop" || name == "downsample" || name == "pitch" ||
           name == "match bpm";
}

namespace detail {

// Scales a 0 .. 22050 control linearly to 0 .. 0.5, so 11025 becomes 0.25.
inline double hz(int v) { return v * 0.5 / 22050.0; }

inline SliceTransformer<double>* distort(const Pick& pick, int channels)
{
    auto* e = new SliceDistortTransformer;
    // Drive and post gain are held in hundredths by their controls: a drive of 150 becomes 1.5.
    // The threshold stays on the 16-bit sample scale.
    e->drive = pick(0, 300) * 0.01;
    e->postGain = pick(0, 500) * 0.01;
    e->threshold = pick(0, 32767);
    e->passes = static_cast<unsigned>(pick(0, 5));
    e->filterEdge = hz(pick(0, 22050));
    e->filterSlope = hz(pick(0, 22050));
    e->channels = channels;
    return e;
}

// Asks for the type, four edge values, then the resonance, sweep and LFO switches, each followed
// at once by its own settings when on. With resonance off and sweep on, the sweep switch is call 7
// and the LFO switch call 10; the finishing render scenario counts on exactly these positions, so
// an added or moved pick breaks it.
inline SliceTransformer<double>* masterFilter(const Pick& pick, int channels)
{
    const int type = pick(0, 3);
    const double lowEdge = hz(pick(0, 22050)), lowSlope = hz(pick(0, 22050));
    const double highEdge = hz(pick(0, 22050)), highSlope = hz(pick(0, 22050));
    double resonance = 0;
    // Resonance takes a second pick only when switched on, and then starts at 1, so 0 always means
    // off. That extra pick moves every later call number up by one.
    if (pick(0, 1))
        resonance = pick(1, 20);
    // Type 2 lies just past the pickable 0 .. 1 and goes with depth 0, so a filter without sweep
    // differs from both real sweep types.
    int sweepType = 2;
    double sweepDepth = 0;
    if (pick(0, 1)) {
        sweepType = pick(0, 1);
        sweepDepth = pick(0, 100) * 0.01;
    }
    // Same scheme as the sweep: 6 lies past the pickable 0 .. 5, and depth and cycles stay 0 while
    // the LFO is off.
    int lfoType = 6;
    double lfoDepth = 0;
    unsigned lfoCycles = 0;
    if (pick(0, 1)) {
        lfoType = pick(0, 5);
        lfoDepth = pick(0, 100) * 0.01;
        lfoCycles = static_cast<unsigned>(pick(1, 40));
    }
    return new SliceFFTWindowedTransformer(type, sweepType, lfoType, lowEdge, lowSlope, highEdge, highSlope,
                                           sweepDepth, lfoDepth, resonance, lfoCycles, channels);
}

inline SliceTransformer<double>* flanger(const Pick& pick, int channels)
{
    auto* e = new SliceDelayVariableTransformer;
    e->maxDelay = static_cast<unsigned>(pick(1, 256));
    e->feedback = pick(0, 10);
    e->channels = channels;
    e->lfoType = pick(0, 1);
    e->gain = pick(0, 10) * 0.1;
    e->depth = pick(0, 100) * 0.01;
    e->lfoPeriods = pick(1, 100) * 0.01;
    // The LFO is looked up from the type, so lfoType has to be set first. The two fields must
    // agree.
    e->lfo = SliceDelayVariableTransformer::lfoFor(e->lfoType);
    return e;
}

inline SliceTransformer<double>* phaser(const Pick& pick, int channels)
{
    auto* e = new SliceDelayPhaseTransformer;
    // Both delays are picked as counts and divided by 22050; the middle offset of 250 gives about
    // 0.0113. The lower limit of 1 keeps them above zero.
    e->delayOffset = pick(1, 500) / 22050.0;
    e->delayRange = pick(1, 1000) / 22050.0;
    e->lfoType = pick(0, 1);
    e->lfo = lfoByIndex(e->lfoType);
    e->mix = pick(0, 100) * 0.01;
    e->lfoPeriods = pick(1, 100) * 0.01;
    e->channels = channels;
    e->feedback = pick(0, 10) * 0.1;
    return e;
}

inline SliceTransformer<double>* fft(int type, const Pick& pick, int channels)
{
    double lowEdge = 0, lowSlope = 0, highEdge = 0, highSlope = 0;
    // Type 0 has no low edge and type 1 no high edge; the unused pair stays 0 and is not asked
    // for. Types 2 and 3 use both, so they take four picks instead of two.
    if (type != 0) {
        lowEdge = hz(pick(0, 22050));
        lowSlope = hz(pick(0, 22050));
    }
    if (type != 1) {
        highEdge = hz(pick(0, 22050));
        highSlope = hz(pick(0, 22050));
    }
    return new SliceFFTTransformer(type, lowEdge, lowSlope, highEdge, highSlope, channels);
}

inline SliceTransformer<double>* fade(int direction, const Pick& pick, int channels)
{
    // Indexed by the picked type, so this table needs an entry for each value of pick(0, 3). Type
    // 1, the middle pick, gives base 5.
    static const double bases[] = {10.0, 5.0, 3.0, 1.5};
    auto* e = new SliceFadeTransformer;
    e->length = static_cast<unsigned>(pick(0, 8000));
    e->channels = channels;
    e->direction = direction;
    e->type = pick(0, 3);
    e->base = bases[e->type];
    return e;
}

} // namespace detail

// The effect of one effects-grid row; null for a name that is no row.
inline SliceTransformer<double>* makeRowEffect(const std::string& row, const Pick& pick, int channels)
{
    using namespace detail;
    if (row == "master distort")
        return distort(pick, channels);
    if (row == "master filter")
        return masterFilter(pick, channels);
    if (row == "master flanger")
        return flanger(pick, channels);
    if (row == "master phaser")
        return phaser(pick, channels);
    if (row == "master reverb") {
        auto* e = new SliceReverbTransformer;
        e->roomSize = pick(0, 100) / 100.0;
        e->damp = pick(0, 100) / 100.0;
        e->dry = pick(0, 100) / 100.0;
        e->channels = channels;
        return e;
    }
    if (row == "master aux") {
        // The main window passes the user's copy; the shipped one is the same file.
        auto* e = new SliceAuxTransformer;
        // The name is appended without a separator, so getCsdDir() has to return a path ending in
        // one.
        e->csdPath = getCsdDir() + "vranker_fx_aux.csd";
        e->channels = channels;
        return e;
    }
    if (row == "retrigger") {
        auto* e = new SliceRetriggerTransformer;
        e->repeats = static_cast<unsigned>(pick(1, 20));
        // The crossfade is a fixed length, not a picked one; only the repeat count varies, and it
        // is at least 1.
        e->crossfade = 1024;
        e->channels = channels;
        return e;
    }
    if (row == "reverse") {
        auto* e = new SliceReverseTransformer;
        e->channels = channels;
        return e;
    }
    if (row == "tremolo") {
        // Left-channel phase for each stereo mode, in the order of pick(0, 3); mode 1, the middle
        // pick, gives 0.5.
        static const double phases[] = {0.0, 0.5, -0.1, 0.1};
        auto* e = new SliceTremoloTransformer;
        e->waveType = pick(0, 4);
        e->depth = pick(0, 100) * 0.01;
        e->periods = static_cast<unsigned>(pick(1, 40));
        e->stereoMode = pick(0, 3);
        e->channels = channels;
        e->wave = lfoByIndex(e->waveType);
        e->leftPhase = phases[e->stereoMode];
        return e;
    }
    if (row == "tap delay") {
        auto* e = new SliceDelayTransformer;
        e->delay = pick(1, 100) * 0.01;
        // Caps the taps so that taps times delay does not go past 1. A delay of 0.5 allows 2 taps
        // even if 4 were picked, and a delay of 1 allows one. As the delay is never above 1, at
        // least one tap remains.
        e->taps = std::min(static_cast<unsigned>(pick(1, 4)), static_cast<unsigned>(1.0 / e->delay));
        e->gain = pick(0, 10) * 0.1;
        e->repeats = static_cast<unsigned>(pick(0, 10));
        e->channels = channels;
        // The kernel follows the capped tap count, not the picked one, so this has to come after
        // the cap.
        e->kernel = SliceDelayTransformer::kernelFor(e->taps);
        return e;
    }
    if (row == "lowpass")
        return fft(0, pick, channels);
    if (row == "highpass")
        return fft(1, pick, channels);
    if (row == "bandpass")
        return fft(2, pick, channels);
    if (row == "bandstop")
        return fft(3, pick, channels);
    if (row == "fade in")
        return fade(0, pick, channels);
    if (row == "fade out")
        return fade(1, pick, channels);
    if (row == "tapestop") {
        auto* e = new SliceTapestopTransformer;
        e->channels = channels;
        return e;
    }
    if (row == "bitcrush") {
        // One entry per type, each a power of two less one: type 1 gives 63, which is 2^6 - 1.
        static const double levels[] = {15, 63, 255, 1023};
        auto* e = new SliceBitCrushTransformer;
        e->type = pick(0, 3);
        e->levels = levels[e->type];
        e->channels = channels;
        return e;
    }
    if (row == "downsample") {
        auto* e = new SliceDownSampleTransformer;
        e->type = pick(0, 5);
        // Types 0 .. 5 give block sizes 1, 2, 4, 8, 16 and 32, so type 0 is a block of a single
        // sample.
        e->blockSize = 1u << e->type;
        e->channels = channels;
        return e;
    }
    return nullptr;
}

// One finishing effect; inputSamples is the input loop's sample count over
// all channels (the gate's span). Null for a name that is no finishing effect.
inline SliceTransformer<double>* makeFinishingEffect(const std::string& name, const Pick& pick, int channels,
                                                     unsigned inputSamples)
{
    using namespace detail;
    // These six are set up exactly as in the grid, so a change to a row's ranges also changes the
    // finishing effect of that name.
    if (name == "master distort" || name == "master filter" || name == "master flanger" ||
        name == "master phaser" || name == "master reverb" || name == "master aux")
        return makeRowEffect(name, pick, channels);
    if (name == "enhance") {
        auto* e = new SliceEnhanceTransformer;
        e->channels = channels;
        return e;
    }
    if (name == "declick") {
        auto* e = new SliceDeclickTransformer;
        e->channels = channels;
        return e;
    }
    if (name == "eq") {
        auto* e = new SliceEqTransformer;
        // Gains run from -1 to 1, so the middle pick gives 0 for all three bands. The two cutoffs
        // are fixed.
        e->lowGain = pick(-100, 100) * 0.01;
        e->midGain = pick(-100, 100) * 0.01;
        e->highGain = pick(-100, 100) * 0.01;
        e->cutoffLow = 500.0;
        e->cutoffHigh = 5000.0;
        e->channels = channels;
        return e;
    }
    if (name == "compress") {
        auto* e = new SliceCompressTransformer;
        e->cutoff = pick(0, 100) * 0.01;
        e->range = pick(0, 100) * 0.01;
        e->channels = channels;
        return e;
    }
    if (name == "loudness")
        return new SliceFFTTransformer(3, hz(pick(0, 22050)), hz(pick(0, 22050)), hz(pick(0, 22050)),
                                       hz(pick(0, 22050)), channels);
    if (name == "normalize")
        return new SliceNormalizeTransformer(pick(0, 100) * 0.01, channels);
    // The range is symmetric, so the middle pick is a shift of 0.
    if (name == "pitch")
        return new SlicePitchTransformer(pick(-12, 12), channels);
    if (name == "match bpm") {
        auto* e = new SliceBpmTransformer;
        e->beats = pick(4, 32);
        e->bpm = pick(20, 200);
        e->channels = channels;
        // The target length is computed from the same beats and tempo stored above, so those must
        // be set first; middle picks give 18 beats at 110.
        e->targetLength = SliceBpmTransformer::lengthOfBeats(e->beats, e->bpm);
        return e;
    }
    if (name == "gate") {
        auto* e = new SliceGateTransformer;
        // The gate takes no picks. Its span is the sample count over all channels, not the frame
        // count: 1000 stereo frames need 2000.
        e->count = inputSamples;
        e->ramp = 64;
        e->channels = channels;
        return e;
    }
    return nullptr;
}

} // namespace effectchains
