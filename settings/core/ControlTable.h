#pragma once
// Every effect, song and audio control of the settings notebook, one
// descriptor each: where it sits, what it shows, its range and steps, its
// start and reset values and its machine-state key with that key's place in
// the order the main window writes them. Pure data: the notebook builds its
// controls from it and runs its resets, routing, collecting and applying
// over it, and the main window can walk the same rows.
#include <string>
#include <vector>

// The controls the notebook keeps as members, in member order per kind.
#define VRANKER_SETTINGS_SLIDERS(X)                                                                \
    X(tremoloDepth) X(tremoloPeriodsPerSlice) X(compressCutoff) X(compressRange)                   \
    X(delayMultiTapDistance) X(delayMultiTapFeedback) X(delayMultiTapGain) X(delayMultiTapStepNo)  \
    X(delayVariableDistance) X(delayVariableFeedback) X(delayVariableGain)                         \
    X(delayVariableLfoDepth) X(delayVariableLfoPeriodsPerSlice)                                    \
    X(delayPhasingDistanceOffsetSlider) X(delayPhasingDistanceRangeSlider)                         \
    X(delayPhasingGainSlider) X(delayPhasingLfoDepthSlider)                                        \
    X(delayPhasingLfoPeriodsPerSliceSlider) X(masterDistortPregain) X(masterDistortPostgain)      \
    X(masterDistortCutoff) X(distortToneShaping1) X(distortToneShaping2) X(distortFeedback)       \
    X(fadeOutRange) X(fadeInRange) X(pitchSemitones) X(normalizeTo) X(lpBandHi) X(lpSlopeHi)       \
    X(hpBandLo) X(hpSlopeLo) X(bpBandLo) X(bpSlopeLo) X(bpBandHi) X(bpSlopeHi) X(bsBandLo)         \
    X(bsSlopeLo) X(bsBandHi) X(bsSlopeHi) X(loudBandLo) X(loudSlopeLo) X(loudBandHi)               \
    X(loudSlopeHi) X(masterFilterBandLoSlider) X(masterFilterSlopeLoSlider)                        \
    X(masterFilterBandHiSlider) X(masterFilterSlopeHiSlider)                                       \
    X(masterFilterModulationDepthSlider) X(masterFilterLfoDepthSlider)                             \
    X(masterFilterLfoPeriodsPerSliceSlider) X(masterFilterResonanceSlider)                         \
    X(reverbRoomsizeSlider) X(reverbDampSlider) X(reverbDryMixSlider) X(playbackCompensation)     \
    X(retriggerCountSlider) X(songLength) X(matchBpmBeatsSlider) X(matchBpmTargetBpmSlider)       \
    X(eqLowGainSlider) X(eqMidGainSlider) X(eqHighGainSlider)

#define VRANKER_SETTINGS_RADIOBOXES(X)                                                             \
    X(bitCrusherType) X(delayVariableLfoTypesBox) X(delayPhasingLfoTypesBox) X(downSampleType)     \
    X(fadeInType) X(fadeOutType) X(masterFilterTypesBox) X(masterFilterModulationTypesBox)         \
    X(masterFilterLfoTypesBox) X(tremoloType) X(tremoloStereoMode)

#define VRANKER_SETTINGS_CHECKBOXES(X)                                                             \
    X(compressCheckbox) X(masterDistortCheckbox) X(gateCheckbox) X(normalizeCheckbox)              \
    X(pitchAdjust) X(loudCheckbox) X(masterFilterCheckbox) X(masterFilterModulationCheckbox)       \
    X(masterFilterLfoCheckbox) X(masterFilterResonanceCheckbox) X(reverbCheckbox) X(auxCheckbox)   \
    X(playbackCompensationCheckbox) X(songShuffleVersesCheckbox) X(matchBpmCheckbox)               \
    X(declickCheckbox) X(eqCheckbox) X(enhanceCheckbox) X(delayPhasingCheckbox)                    \
    X(delayVariableCheckbox)

#define VRANKER_SETTINGS_BUTTONS(X)                                                                \
    X(delayMultiTapDistance1Button) X(delayMultiTapDistance2Button)                                \
    X(delayMultiTapDistance13Button) X(delayMultiTapDistance25Button)                              \
    X(delayMultiTapDistance33Button) X(delayMultiTapDistance50Button)                              \
    X(delayVariableDistance32Button) X(delayVariableDistance64Button)                              \
    X(delayVariableDistance128Button) X(delayVariableDistance256Button)

namespace settings {

#define VRANKER_SETTINGS_ENUM(name) name,
enum class Ctl {
    VRANKER_SETTINGS_SLIDERS(VRANKER_SETTINGS_ENUM)
    VRANKER_SETTINGS_RADIOBOXES(VRANKER_SETTINGS_ENUM)
    VRANKER_SETTINGS_CHECKBOXES(VRANKER_SETTINGS_ENUM)
    VRANKER_SETTINGS_BUTTONS(VRANKER_SETTINGS_ENUM)
    Count
};
#undef VRANKER_SETTINGS_ENUM

constexpr int CONTROL_COUNT = static_cast<int>(Ctl::Count);
constexpr int KEYED_CONTROL_COUNT = 89;
constexpr int PREVIEW_COUNT = 9;
constexpr int NO_ID = -1;       // the toolkit picks the window id
constexpr int NO_PREVIEW = -1;

enum class ControlKind { Slider, CheckBox, RadioBox, Button };

// Pages in the order the notebook builds them.
enum class Page {
    Compress, Declick, Enhance, Eq, Gate, Loudness, MatchBpm, Normalize, Pitch,
    MasterDistort, MasterFilter, MasterQ, MasterLfo, MasterSweep, MasterFlanger, MasterPhaser,
    MasterReverb, MasterAux,
    Multitap, Lowpass, Highpass, Bandpass, Bandstop, Bitcrusher, Downsample, FadeIn, FadeOut,
    Retrigger, Tremolo,
    Song, Audio
};

// Preview indices, the order in which the idle handler rebuilds them.
enum Preview {
    PREVIEW_TREMOLO, PREVIEW_LOWPASS, PREVIEW_HIGHPASS, PREVIEW_BANDPASS, PREVIEW_BANDSTOP,
    PREVIEW_LOUDNESS, PREVIEW_MASTER_FILTER, PREVIEW_SWEEP, PREVIEW_LFO
};

struct ControlSpec {
    Ctl control = Ctl::Count;
    const char* member = ""; // the notebook member that holds it
    Page page = Page::Compress;
    ControlKind kind = ControlKind::Slider;
    const char* label = "";  // box title, check-box text, radio title or button text
    int id = NO_ID;          // window id, NO_ID for an automatic one
    int minValue = 0;
    int maxValue = 0;
    int tick = 0;
    int line = 0;
    int pageStep = 0;
    int initial = 0;         // slider value, radio selection, 0 for a check box
    bool resets = false;     // touched by the resets
    int resetValue = 0;
    const char* stateKey = nullptr; // machine-state key, nullptr when it has none
    int keyOrder = 0;        // 1-based place among the keys, 0 when it has none
    int preview = NO_PREVIEW; // preview its events mark stale
    std::vector<const char*> items; // radio-box items
    Ctl target = Ctl::Count; // what a preset button sets ...
    int targetValue = 0;     // ... and to what
};

// One row per control, in build order; every Ctl appears exactly once.
const std::vector<ControlSpec>& controlTable();
const ControlSpec& controlSpec(Ctl control);
// The row of a window id, nullptr for ids the table does not hold.
const ControlSpec* controlSpecById(int id);
const ControlSpec* controlSpecByKey(const std::string& key);
// The 89 keyed controls in the order the machine state lists them.
const std::vector<Ctl>& keyedControls();
// The rows of one page, in the page's order top to bottom.
std::vector<const ControlSpec*> pageControls(Page page);

} // namespace settings
