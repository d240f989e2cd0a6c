/*
 * Describes the settings controls as one read-only table and answers lookups by control, window
 * id, state key and page. Small factory functions, called through four macros, each fill one
 * ControlSpec, and buildTable lists the rows. The table is built at the first request and then
 * kept unchanged for the life of the program; index derives its maps from it once and stores row
 * numbers, not copies. Two orders live side by side: row order, which pageControls follows, and
 * keyOrder, which keyedControls follows, so moving a row changes the first but not the second.
 */
#include "ControlTable.h"

#include <algorithm>
#include <array>
#include <map>

namespace settings {
namespace {

// RESET and its counterpart KEEP name the bare bool passed as resets, so that a long row shows
// whether the reset functions change the control.
constexpr bool RESET = true;

// Fills the fields that the four kinds share. Whatever a factory does not set afterwards keeps the
// default that ControlSpec gives it, so a new field needs a default that suits the kinds which
// ignore it.
ControlSpec base(Ctl c, const char* member, Page page, ControlKind kind, const char* label, int id)
{
    ControlSpec s;
    s.control = c;
    s.member = member;
    s.page = page;
    s.kind = kind;
    s.label = label;
    s.id = id;
    return s;
}
constexpr bool KEEP = false;

// The numbers are positional and share one type, so the compiler cannot catch two that are
// swapped: initial, lowest, highest, tick, line step, page step. The initial position and the
// reset value are separate because a row may start at one and reset to another. Pass a null key,
// with order 0, for a slider that the machine state does not hold.
ControlSpec slider(Ctl c, const char* member, Page page, const char* label, int id, int initial,
                   int lo, int hi, int tick, int line, int pageStep, bool resets, int resetValue,
                   const char* key, int order, int preview = NO_PREVIEW)
{
    ControlSpec s = base(c, member, page, ControlKind::Slider, label, id);
    s.minValue = lo;
    s.maxValue = hi;
    s.tick = tick;
    s.line = line;
    s.pageStep = pageStep;
    s.initial = initial;
    s.resets = resets;
    // Stored even when resets is false, as for fadeInRange, which passes KEEP and still gives
    // 3000.
    s.resetValue = resetValue;
    s.stateKey = key;
    s.keyOrder = order;
    s.preview = preview;
    return s;
}

// Takes no initial or reset value, so both stay at the ControlSpec defaults, and no preview
// either.
ControlSpec check(Ctl c, const char* member, Page page, const char* label, int id, bool resets,
                  const char* key, int order)
{
    ControlSpec s = base(c, member, page, ControlKind::CheckBox, label, id);
    // A check box counts as 0 or 1 in the machine state, so its highest value is 1.
    s.maxValue = 1;
    s.resets = resets;
    s.stateKey = key;
    s.keyOrder = order;
    return s;
}

// The value of a radio box is the index of the selected item, and initial is such an index:
// downSampleType starts at 2, which is "11,025 Hz". There is no resets argument, so that field
// keeps its default.
ControlSpec radio(Ctl c, const char* member, Page page, const char* label, int id,
                  std::vector<const char*> items, int initial, const char* key, int order,
                  int preview = NO_PREVIEW)
{
    ControlSpec s = base(c, member, page, ControlKind::RadioBox, label, id);
    // Indexes start at 0, so four items give a highest value of 3. This has to come before the
    // move below, which takes the items away and would leave the size wrong.
    s.maxValue = static_cast<int>(items.size()) - 1;
    s.initial = initial;
    // The items arrived by value, so moving them does not empty LFO_TWO or FADE_TYPES, which more
    // than one row uses.
    s.items = std::move(items);
    s.stateKey = key;
    s.keyOrder = order;
    s.preview = preview;
    return s;
}

ControlSpec button(Ctl c, const char* member, Page page, const char* label, int id, Ctl target,
                   int value)
{
    ControlSpec s = base(c, member, page, ControlKind::Button, label, id);
    s.target = target;
    s.targetValue = value;
    return s;
}

// Each macro uses its first argument twice, as the Ctl enumerator and as the member string, so the
// two cannot drift apart and a misspelt name fails to compile. They are variadic because the
// preprocessor splits a braced item list at its commas; __VA_ARGS__ puts the pieces back together.
#define S(name, ...) slider(Ctl::name, #name, __VA_ARGS__)
#define C(name, ...) check(Ctl::name, #name, __VA_ARGS__)
#define R(name, ...) radio(Ctl::name, #name, __VA_ARGS__)
#define B(name, ...) button(Ctl::name, #name, __VA_ARGS__)

// The order of these items is part of the saved format, because the state keeps the index and not
// the text. Append new items at the end; inserting one would change what an existing state
// selects. Both lists are filled during static initialisation, so the table must not be requested
// before that has run.
const std::vector<const char*> LFO_TWO = {"sine squared", "triangle"};
const std::vector<const char*> FADE_TYPES = {"log10", "log5", "log3", "log1.5"};
// Upper end of the sliders that hold a frequency or a filter slope: half of 44,100 Hz, the highest
// frequency that sampling rate can represent.
constexpr int HZ = 22050;

// Reading one row: lpBandHi has id 1006, starts at 1000, runs from 0 to 22050 with tick 2000, line
// step 100 and page step 1000, resets to 1000, is saved as "LPBandHi" in place 44 and feeds the
// low-pass preview. Keys are spelled out because many differ from the member name, as "compress"
// does for compressCheckbox; changing one makes existing states miss that control.
std::vector<ControlSpec> buildTable()
{
    using P = Page;
    // Key orders run from 1 to 89 without gaps or repeats, and rows without a key pass 0, which
    // nothing reads. Ids must be unique here and must also avoid those SettingsBook declares for
    // itself, such as 1004 and 1059. Rows of one page stand in the order pageControls hands them
    // out.
    return {
        // finishing pages
        S(compressCutoff, P::Compress, "cutoff (%)", NO_ID, 20, 0, 100, 10, 5, 10, RESET, 20, "compressCutoff", 40),
        S(compressRange, P::Compress, "range (%)", NO_ID, 2, 0, 100, 10, 5, 10, RESET, 2, "compressRange", 41),
        C(compressCheckbox, P::Compress, "enable compress", 1028, RESET, "compress", 42),
        C(declickCheckbox, P::Declick, "enable declick", NO_ID, RESET, "declickCheckbox", 88),
        C(enhanceCheckbox, P::Enhance, "enable enhance", NO_ID, RESET, "enhanceCheckbox", 89),
        S(eqLowGainSlider, P::Eq, "low gain (%)", NO_ID, 50, -100, 100, 10, 1, 5, RESET, 50, "eqLowGainSlider", 85),
        S(eqMidGainSlider, P::Eq, "mid gain (%)", NO_ID, -30, -100, 100, 10, 1, 5, RESET, -30, "eqMidGainSlider", 86),
        S(eqHighGainSlider, P::Eq, "high gain (%)", NO_ID, 20, -100, 100, 10, 1, 5, RESET, 20, "eqHighGainSlider", 87),
        C(eqCheckbox, P::Eq, "enable eq", NO_ID, RESET, "eqCheckbox", 84),
        C(gateCheckbox, P::Gate, "enable gate", 1029, RESET, "gate", 43),
        S(loudBandLo, P::Loudness, "cutoff low (hz)", 1031, 4000, 0, HZ, 2000, 100, 1000, RESET, 4000, "LoudBandLo", 56, PREVIEW_LOUDNESS),
        S(loudSlopeLo, P::Loudness, "slope low (hz)", 1032, 1500, 0, HZ, 2000, 100, 1000, RESET, 1500, nullptr, 0, PREVIEW_LOUDNESS),
        S(loudBandHi, P::Loudness, "cutoff high (hz)", 1033, 8000, 0, HZ, 2000, 100, 1000, RESET, 8000, "LoudBandHi", 57, PREVIEW_LOUDNESS),
        S(loudSlopeHi, P::Loudness, "slope high (hz)", 1034, 1500, 0, HZ, 2000, 100, 1000, RESET, 1500, "LoudSlopeHi", 58, PREVIEW_LOUDNESS),
        C(loudCheckbox, P::Loudness, "enable loudness", 1035, RESET, "LoudCheckbox", 59),
        // the toolkit's default page would be a tenth of the range; set it outright
        S(matchBpmBeatsSlider, P::MatchBpm, "beats", NO_ID, 4, 4, 32, 4, 1, 2, RESET, 4, "matchBpmBeatsSlider", 81),
        S(matchBpmTargetBpmSlider, P::MatchBpm, "target bpm", NO_ID, 120, 20, 200, 20, 1, 18, RESET, 120, "matchBpmTargetBpmSlider", 82),
        C(matchBpmCheckbox, P::MatchBpm, "match bpm", 1058, RESET, "matchBpmCheckbox", 83),
        S(normalizeTo, P::Normalize, "level (%)", NO_ID, 99, 0, 100, 10, 5, 10, RESET, 99, "normalizeTo", 38),
        C(normalizeCheckbox, P::Normalize, "enable normalize", 1030, RESET, "normalize", 39),
        S(pitchSemitones, P::Pitch, "semitones", NO_ID, 0, -12, 12, 1, 1, 2, RESET, 0, "pitchSemitones", 36),
        C(pitchAdjust, P::Pitch, "adjust pitch", 1057, RESET, "pitchAdjust", 37),

        // master pages
        S(masterDistortCutoff, P::MasterDistort, "cutoff", NO_ID, 3000, 0, 32767, 5000, 1, 1, RESET, 3000, "masterDistortCutoff", 29),
        S(distortFeedback, P::MasterDistort, "cycles", NO_ID, 1, 0, 5, 1, 1, 1, RESET, 1, "distortFeedback", 30),
        S(distortToneShaping1, P::MasterDistort, "filter cutoff (hz)", NO_ID, 5500, 0, HZ, 2000, 10, 100, RESET, 5500, "distortToneShaping1", 31),
        S(distortToneShaping2, P::MasterDistort, "filter slope (hz)", NO_ID, 1000, 0, HZ, 2000, 10, 100, RESET, 1000, "distortToneShaping2", 32),
        S(masterDistortPregain, P::MasterDistort, "pregain (%)", NO_ID, 100, 0, 300, 50, 1, 1, RESET, 100, "masterDistortPregain", 27),
        S(masterDistortPostgain, P::MasterDistort, "postgain (%)", NO_ID, 200, 0, 500, 50, 1, 1, RESET, 200, "masterDistortPostgain", 28),
        C(masterDistortCheckbox, P::MasterDistort, "enable master distort", NO_ID, RESET, "masterDistortCheckbox", 33),

        R(masterFilterTypesBox, P::MasterFilter, "type", 1038, {"low pass", "high pass", "band pass", "band stop"}, 0, "MasterFilterTypesBox", 60, PREVIEW_MASTER_FILTER),
        // created at 6000, reset to 60
        S(masterFilterBandLoSlider, P::MasterFilter, "cutoff low (hz)", 1039, 6000, 0, HZ, 2000, 100, 1000, RESET, 60, "MasterFilterBandLoSlider", 61, PREVIEW_MASTER_FILTER),
        S(masterFilterSlopeLoSlider, P::MasterFilter, "slope low (hz)", 1040, 1000, 0, HZ, 2000, 100, 1000, RESET, 1000, "MasterFilterSlopeLoSlider", 62, PREVIEW_MASTER_FILTER),
        S(masterFilterBandHiSlider, P::MasterFilter, "cutoff high (hz)", 1041, 6000, 0, HZ, 2000, 100, 1000, RESET, 6000, "MasterFilterBandHiSlider", 63, PREVIEW_MASTER_FILTER),
        S(masterFilterSlopeHiSlider, P::MasterFilter, "slope high (hz)", 1042, 1000, 0, HZ, 2000, 100, 1000, RESET, 1000, "MasterFilterSlopeHiSlider", 64, PREVIEW_MASTER_FILTER),
        C(masterFilterCheckbox, P::MasterFilter, "enable master filter", 1037, RESET, "MasterFilterCheckbox", 65),

        S(masterFilterResonanceSlider, P::MasterQ, "gain", 1050, 2, 1, 20, 5, 1, 2, RESET, 2, "MasterFilterResonanceSlider", 74),
        C(masterFilterResonanceCheckbox, P::MasterQ, "enable resonance", 1051, RESET, "MasterFilterResonanceCheckbox", 73),

        R(masterFilterLfoTypesBox, P::MasterLfo, "types", 1046, {"sine squared", "sine", "sawtooth", "square", "triangle", "sample and hold"}, 0, "MasterFilterLfoTypesBox", 68, PREVIEW_LFO),
        S(masterFilterLfoDepthSlider, P::MasterLfo, "depth (%)", 1047, 100, 0, 100, 10, 1, 5, RESET, 100, "MasterFilterLfoDepthSlider", 69, PREVIEW_LFO),
        S(masterFilterLfoPeriodsPerSliceSlider, P::MasterLfo, "cycles", 1048, 2, 1, 40, 10, 1, 1, RESET, 2, "MasterFilterLfoPeriodsPerSliceSlider", 70, PREVIEW_LFO),
        C(masterFilterLfoCheckbox, P::MasterLfo, "enable lfo", 1049, RESET, "MasterFilterLfoCheckbox", 71),

        R(masterFilterModulationTypesBox, P::MasterSweep, "types", 1044, {"in", "out"}, 0, "MasterFilterModulationTypesBox", 66, PREVIEW_SWEEP),
        S(masterFilterModulationDepthSlider, P::MasterSweep, "depth (%)", 1045, 100, 0, 100, 10, 5, 10, RESET, 100, "MasterFilterModulationDepthSlider", 67, PREVIEW_SWEEP),
        C(masterFilterModulationCheckbox, P::MasterSweep, "enable sweep", 1043, RESET, "MasterFilterModulationCheckbox", 72),

        S(delayVariableDistance, P::MasterFlanger, "distance", NO_ID, 1, 1, 256, 64, 1, 1, RESET, 1, "delayVariableDistance", 13),
        B(delayVariableDistance32Button, P::MasterFlanger, "32 samples", 1024, Ctl::delayVariableDistance, 32),
        B(delayVariableDistance64Button, P::MasterFlanger, "64 samples", 1025, Ctl::delayVariableDistance, 64),
        B(delayVariableDistance128Button, P::MasterFlanger, "128 samples", 1026, Ctl::delayVariableDistance, 128),
        B(delayVariableDistance256Button, P::MasterFlanger, "256 samples", 1027, Ctl::delayVariableDistance, 256),
        S(delayVariableGain, P::MasterFlanger, "gain", NO_ID, 1, 0, 10, 1, 1, 2, RESET, 1, "delayVariableGain", 14),
        S(delayVariableFeedback, P::MasterFlanger, "feedback", NO_ID, 0, 0, 10, 1, 1, 2, RESET, 0, "delayVariableFeedback", 15),
        R(delayVariableLfoTypesBox, P::MasterFlanger, "lfo type", NO_ID, LFO_TWO, 0, "delayVariableLfoTypesBox", 16),
        S(delayVariableLfoDepth, P::MasterFlanger, "lfo depth (%)", NO_ID, 1, 0, 100, 10, 1, 10, RESET, 1, "delayVariableLfoDepth", 17),
        S(delayVariableLfoPeriodsPerSlice, P::MasterFlanger, "lfo cycle (%)", NO_ID, 25, 1, 100, 10, 1, 1, RESET, 25, "delayVariableLfoPeriodsPerSlice", 18),
        C(delayVariableCheckbox, P::MasterFlanger, "enable master flanger", NO_ID, RESET, "delayVariableCheckbox", 19),

        S(delayPhasingDistanceOffsetSlider, P::MasterPhaser, "tone", NO_ID, 440, 1, 500, 50, 1, 1, RESET, 440, "delayPhasingDistanceOffsetSlider", 20),
        S(delayPhasingDistanceRangeSlider, P::MasterPhaser, "width", NO_ID, 800, 1, 1000, 100, 1, 1, RESET, 800, "delayPhasingDistanceRangeSlider", 21),
        S(delayPhasingGainSlider, P::MasterPhaser, "gain", NO_ID, 7, 0, 10, 1, 1, 2, RESET, 7, "delayPhasingGainSlider", 22),
        R(delayPhasingLfoTypesBox, P::MasterPhaser, "lfo type", NO_ID, LFO_TWO, 0, "delayPhasingLfoTypesBox", 23),
        S(delayPhasingLfoDepthSlider, P::MasterPhaser, "lfo depth (%)", NO_ID, 1, 0, 100, 10, 1, 10, RESET, 1, "delayPhasingLfoDepthSlider", 24),
        S(delayPhasingLfoPeriodsPerSliceSlider, P::MasterPhaser, "lfo cycle (%)", NO_ID, 25, 1, 100, 10, 1, 1, RESET, 25, "delayPhasingLfoPeriodsPerSliceSlider", 25),
        C(delayPhasingCheckbox, P::MasterPhaser, "enable master phaser", NO_ID, RESET, "delayPhasingCheckbox", 26),

        S(reverbRoomsizeSlider, P::MasterReverb, "room size (%)", NO_ID, 50, 0, 100, 10, 1, 10, RESET, 50, "reverbRoomsizeSlider", 76),
        S(reverbDampSlider, P::MasterReverb, "dampen (%)", NO_ID, 50, 0, 100, 10, 1, 10, RESET, 50, "reverbDampSlider", 77),
        S(reverbDryMixSlider, P::MasterReverb, "dry (%)", NO_ID, 75, 0, 100, 10, 1, 10, RESET, 75, "reverbDryMixSlider", 78),
        C(reverbCheckbox, P::MasterReverb, "enable reverb", NO_ID, RESET, "reverbCheckbox", 79),
        C(auxCheckbox, P::MasterAux, "enable aux", NO_ID, RESET, "auxCheckbox", 80),

        // per-slice pages
        S(delayMultiTapDistance, P::Multitap, "distance (%)", NO_ID, 1, 1, 100, 10, 1, 10, RESET, 1, "delayMultiTapDistance", 9),
        B(delayMultiTapDistance1Button, P::Multitap, "1/100", 1018, Ctl::delayMultiTapDistance, 1),
        B(delayMultiTapDistance2Button, P::Multitap, "1/50", 1019, Ctl::delayMultiTapDistance, 2),
        B(delayMultiTapDistance13Button, P::Multitap, "1/8", 1020, Ctl::delayMultiTapDistance, 13),
        B(delayMultiTapDistance25Button, P::Multitap, "1/4", 1021, Ctl::delayMultiTapDistance, 25),
        B(delayMultiTapDistance33Button, P::Multitap, "1/3", 1022, Ctl::delayMultiTapDistance, 33),
        B(delayMultiTapDistance50Button, P::Multitap, "1/2", 1023, Ctl::delayMultiTapDistance, 50),
        S(delayMultiTapGain, P::Multitap, "gain", NO_ID, 1, 0, 10, 1, 1, 2, RESET, 1, "delayMultiTapGain", 11),
        S(delayMultiTapFeedback, P::Multitap, "feedback", NO_ID, 0, 0, 10, 1, 1, 2, RESET, 0, "delayMultiTapFeedback", 12),
        S(delayMultiTapStepNo, P::Multitap, "taps", NO_ID, 1, 1, 4, 1, 1, 1, RESET, 1, "delayMultiTapStepNo", 10),

        S(lpBandHi, P::Lowpass, "cutoff high (hz)", 1006, 1000, 0, HZ, 2000, 100, 1000, RESET, 1000, "LPBandHi", 44, PREVIEW_LOWPASS),
        S(lpSlopeHi, P::Lowpass, "slope high", 1007, 1000, 0, HZ, 2000, 100, 1000, RESET, 1000, "LPSlopeHi", 45, PREVIEW_LOWPASS),
        S(hpBandLo, P::Highpass, "cutoff low (hz)", 1008, 5500, 0, HZ, 2000, 100, 1000, RESET, 5500, "HPBandLo", 46, PREVIEW_HIGHPASS),
        S(hpSlopeLo, P::Highpass, "slope low", 1009, 2500, 0, HZ, 2000, 100, 1000, RESET, 2500, "HPSlopeLo", 47, PREVIEW_HIGHPASS),
        S(bpBandLo, P::Bandpass, "cutoff low (hz)", 1010, 4500, 0, HZ, 2000, 100, 1000, RESET, 4500, "BPBandLo", 48, PREVIEW_BANDPASS),
        S(bpSlopeLo, P::Bandpass, "slope low", 1011, 1500, 0, HZ, 2000, 100, 1000, RESET, 1500, "BPSlopeLo", 49, PREVIEW_BANDPASS),
        S(bpBandHi, P::Bandpass, "cutoff high (hz)", 1012, 5500, 0, HZ, 2000, 100, 1000, RESET, 5500, "BPBandHi", 50, PREVIEW_BANDPASS),
        S(bpSlopeHi, P::Bandpass, "slope high", 1013, 1500, 0, HZ, 2000, 100, 1000, RESET, 1500, "BPSlopeHi", 51, PREVIEW_BANDPASS),
        S(bsBandLo, P::Bandstop, "cutoff low (hz)", 1014, 2000, 0, HZ, 2000, 100, 1000, RESET, 2000, "BSBandLo", 52, PREVIEW_BANDSTOP),
        S(bsSlopeLo, P::Bandstop, "slope low", 1015, 1500, 0, HZ, 2000, 100, 1000, RESET, 1500, "BSSlopeLo", 53, PREVIEW_BANDSTOP),
        S(bsBandHi, P::Bandstop, "cutoff high (hz)", 1016, 8000, 0, HZ, 2000, 100, 1000, RESET, 8000, "BSBandHi", 54, PREVIEW_BANDSTOP),
        S(bsSlopeHi, P::Bandstop, "slope high", 1017, 1500, 0, HZ, 2000, 100, 1000, RESET, 1500, "BSSlopeHi", 55, PREVIEW_BANDSTOP),

        R(bitCrusherType, P::Bitcrusher, "type", NO_ID, {"4 bit", "6 bit", "8 bit", "10 bit"}, 0, "bitCrusherType", 34),
        R(downSampleType, P::Downsample, "type", NO_ID, {"44,100 Hz", "22,050 Hz", "11,025 Hz", "5,513 Hz", "2,756 Hz", "1,378 Hz"}, 2, "downSampleType", 35),

        R(fadeInType, P::FadeIn, "type", NO_ID, FADE_TYPES, 0, "fadeInType", 6),
        // kept by the resets: a state without its key keeps the last range
        S(fadeInRange, P::FadeIn, "range", NO_ID, 3000, 0, 8000, 1000, 50, 100, KEEP, 3000, "fadeInRange", 5),
        R(fadeOutType, P::FadeOut, "type", NO_ID, FADE_TYPES, 0, "fadeOutType", 8),
        S(fadeOutRange, P::FadeOut, "range", NO_ID, 3000, 0, 8000, 1000, 50, 100, RESET, 3000, "fadeOutRange", 7),

        S(retriggerCountSlider, P::Retrigger, "trigger", NO_ID, 2, 1, 20, 1, 1, 2, RESET, 2, "retriggerCountSlider", 75),

        R(tremoloType, P::Tremolo, "type", 1000, {"sine squared", "sine", "sawtooth", "square", "triangle"}, 3, "tremoloType", 3, PREVIEW_TREMOLO),
        R(tremoloStereoMode, P::Tremolo, "pan", 1001, {"synchronous", "ping pong", "left delayed", "right delayed"}, 0, "tremoloStereoMode", 4),
        // kept by the resets, like the fade-in range
        S(tremoloDepth, P::Tremolo, "depth (%)", 1002, 100, 0, 100, 10, 5, 10, KEEP, 100, "tremoloDepth", 1, PREVIEW_TREMOLO),
        S(tremoloPeriodsPerSlice, P::Tremolo, "cycles", 1003, 2, 1, 40, 10, 2, 5, RESET, 2, "tremoloPeriodsPerSlice", 2, PREVIEW_TREMOLO),

        // song and audio belong to the configuration: no key, never reset
        S(songLength, P::Song, "song length", 1071, 4, 2, 8, 1, 1, 1, KEEP, 4, nullptr, 0),
        C(songShuffleVersesCheckbox, P::Song, "apply warp slices", 1072, KEEP, nullptr, 0),
        S(playbackCompensation, P::Audio, "gap compensation (ms)", 1055, 50, 0, 200, 20, 10, 20, KEEP, 50, nullptr, 0),
        C(playbackCompensationCheckbox, P::Audio, "enable compensation", 1056, KEEP, nullptr, 0),
    };
}

#undef S
#undef C
#undef R
#undef B

// Row numbers into controlTable, found by control, id or key, plus the controls that have a key in
// state order. The numbers stay right because the table does not change once built.
struct Index {
    std::array<int, CONTROL_COUNT> byControl{};
    std::map<int, int> byId;
    std::map<std::string, int> byKey;
    std::vector<Ctl> keyed;
};

// The local static is filled on the first call, and C++ makes other threads wait for that. Filling
// it calls controlTable, so nothing used by buildTable may call index or a lookup that relies on
// it: the initialisation would re-enter itself.
const Index& index()
{
    static const Index idx = [] {
        Index i;
        // A control without a row must be recognisable. The zeros the array starts with would
        // point at row 0, which is compressCutoff.
        i.byControl.fill(-1);
        const auto& table = controlTable();
        std::vector<const ControlSpec*> keyed;
        for (int r = 0; r < static_cast<int>(table.size()); ++r) {
            const ControlSpec& s = table[r];
            // Ctl values serve as array positions, so they must run from 0 to below CONTROL_COUNT.
            // If two rows shared a control, id or key, the later row would replace the earlier one
            // in these lookups.
            i.byControl[static_cast<int>(s.control)] = r;
            // Many rows share NO_ID, so it is left out of the map; otherwise looking it up would
            // return whichever of them came last.
            if (s.id != NO_ID)
                i.byId[s.id] = r;
            if (s.stateKey) {
                i.byKey[s.stateKey] = r;
                // Keeping a pointer is fine here, as the table is static and its vector no longer
                // grows.
                keyed.push_back(&s);
            }
        }
        // Puts the keyed rows in state order: tremoloDepth stands near the end of the table but
        // has order 1 and comes first, while compressCutoff is the first row and lands in place
        // 40. The stable sort would leave rows with equal orders in table order.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const ControlSpec* a, const ControlSpec* b) { return a->keyOrder < b->keyOrder; });
        for (const ControlSpec* s : keyed)
            i.keyed.push_back(s->control);
        return i;
    }();
    return idx;
}

} // namespace

// Returns the one shared table. References and pointers to its rows stay valid until the program
// ends, which the lookups below rely on when they hand out addresses.
const std::vector<ControlSpec>& controlTable()
{
    static const std::vector<ControlSpec> table = buildTable();
    return table;
}

// The control must have a row. Its row number is used without a check, so the -1 that marks a
// missing row must not get this far; add the table row together with the enumerator.
const ControlSpec& controlSpec(Ctl control)
{
    return controlTable()[index().byControl[static_cast<int>(control)]];
}

// Returns null for an id that no row uses, which includes NO_ID, so a caller can tell the table's
// controls from other windows.
const ControlSpec* controlSpecById(int id)
{
    auto it = index().byId.find(id);
    // Comparing with end() from a second call works because index returns the same object each
    // time.
    return it == index().byId.end() ? nullptr : &controlTable()[it->second];
}

// The match is exact and case-sensitive: "LPBandHi" finds its row, the member name "lpBandHi"
// gives null. So does "songLength", whose row has no key.
const ControlSpec* controlSpecByKey(const std::string& key)
{
    auto it = index().byKey.find(key);
    return it == index().byKey.end() ? nullptr : &controlTable()[it->second];
}

// Runs from tremoloDepth, order 1, to enhanceCheckbox, order 89. Controls without a key do not
// appear, so this is shorter than the table.
const std::vector<Ctl>& keyedControls()
{
    return index().keyed;
}

// Scans the whole table and keeps its order, so Page::Lowpass gives lpBandHi and then lpSlopeHi. A
// page without rows gives an empty vector. The vector belongs to the caller, but the pointers lead
// to the shared rows.
std::vector<const ControlSpec*> pageControls(Page page)
{
    std::vector<const ControlSpec*> rows;
    for (const ControlSpec& s : controlTable())
        if (s.page == page)
            rows.push_back(&s);
    return rows;
}

} // namespace settings
