// Writes the factory presets shipped in data/presets: one machine-state text
// per file, every key in the order the main window writes them, each control
// at its starting value unless the preset sets it. Values are checked against
// the settings control table, so a preset never holds a value its control
// cannot show. The output depends only on this file and the table.
//
//     make_presets OUTPUT_FOLDER
#include "ControlTable.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<std::string> EFFECT_ROWS = {
    "master distort", "master filter", "master flanger", "master phaser", "master reverb",
    "master aux", "retrigger", "reverse", "tremolo", "tap delay", "lowpass", "highpass",
    "bandpass", "bandstop", "fade in", "fade out", "tapestop", "bitcrush", "downsample"};

const std::vector<std::string> FINISHING = {
    "master distort", "master filter", "master flanger", "master phaser", "master reverb",
    "master aux", "compress", "loudness", "enhance", "eq", "normalize", "pitch",
    "match bpm", "declick", "gate"};

struct Preset {
    const char* file;   // without ".vrank"; "_" shows as a blank in the list
    const char* sample; // a loop of the samples folder, by its bare name
    int slices;
    std::vector<int> pattern; // source slice per output position, -1 silent; empty: in order
    std::map<std::string, std::vector<int>> rows; // effect row -> output positions
    std::map<std::string, int> values;            // control key -> value
    std::vector<std::string> effectsChain = EFFECT_ROWS;
    std::vector<std::string> finishingChain = FINISHING;
};

bool fail(const std::string& preset, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", preset.c_str(), what.c_str());
    return false;
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (n == name)
            return true;
    return false;
}

std::string chainText(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += item + "#";
    return text;
}

// Column by column, one character per row: row r of column c is on when
// output position c plays source slice r.
std::string gridText(const std::vector<int>& pattern, int n)
{
    std::string text;
    for (int c = 0; c < n; ++c) {
        for (int r = 0; r < n; ++r)
            text += pattern[c] == r ? '1' : '0';
        text += '#';
    }
    return text;
}

bool machineState(const Preset& p, std::string& text)
{
    using namespace settings;
    const int n = p.slices;
    if (n < 1 || n > 32)
        return fail(p.file, "slice count outside 1 to 32");
    std::vector<int> pattern = p.pattern;
    if (pattern.empty())
        for (int c = 0; c < n; ++c)
            pattern.push_back(c);
    if (static_cast<int>(pattern.size()) != n)
        return fail(p.file, "pattern length differs from the slice count");
    for (int s : pattern)
        if (s < -1 || s >= n)
            return fail(p.file, "pattern names a slice that does not exist");

    text = std::string("fileIn=") + p.sample;
    text += "|sliceNo=" + std::to_string(n);
    text += "|mapGrid=" + gridText(pattern, n);
    for (const auto& row : p.rows)
        if (!contains(EFFECT_ROWS, row.first))
            return fail(p.file, "no effect row " + row.first);
    for (const std::string& name : EFFECT_ROWS) {
        std::string bits(static_cast<size_t>(n), '0');
        auto it = p.rows.find(name);
        if (it != p.rows.end())
            for (int c : it->second) {
                if (c < 0 || c >= n)
                    return fail(p.file, name + " names a position outside the slices");
                bits[static_cast<size_t>(c)] = '1';
            }
        text += "|" + name + "=" + bits;
    }
    for (const std::string& item : p.effectsChain)
        if (!contains(EFFECT_ROWS, item))
            return fail(p.file, "no effect " + item);
    for (const std::string& item : p.finishingChain)
        if (!contains(FINISHING, item))
            return fail(p.file, "no finishing effect " + item);
    text += "|effectsChainBox=" + chainText(p.effectsChain);
    text += "|finishingChainBox=" + chainText(p.finishingChain);

    for (const auto& v : p.values)
        if (!controlSpecByKey(v.first))
            return fail(p.file, "no control key " + v.first);
    for (Ctl c : keyedControls()) {
        const ControlSpec& spec = controlSpec(c);
        auto it = p.values.find(spec.stateKey);
        const int value = it != p.values.end() ? it->second : spec.initial;
        if (value < spec.minValue || value > spec.maxValue)
            return fail(p.file, std::string(spec.stateKey) + " outside its range");
        text += std::string("|") + spec.stateKey + "=" + std::to_string(value);
    }
    return true;
}

std::vector<int> all(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

// Slice contents of the 16-slice Amen cut (two 16ths each): kicks on 0, 1,
// 5, 8, 9, 13; snares on 2, 6, 10, 14; ghost notes on 3, 4, 7, 11, 12; a
// snare pickup on 15.
std::vector<Preset> presets()
{
    std::vector<Preset> list;

    // The loop as it is: the state a first start shows.
    list.push_back({"Amen_Break_Straight", "Amen_Break.wav", 16, {}, {}, {}});

    // Snares only on beat three of each bar, the kicks and ghosts around them.
    list.push_back({"Amen_Half_Time", "Amen_Break.wav", 16,
                    {0, 1, 3, 4, 2, 7, 5, 1, 8, 9, 11, 12, 6, 7, 13, 15},
                    {{"tapestop", {15}}},
                    {{"reverbRoomsizeSlider", 40}, {"reverbDampSlider", 60},
                     {"reverbDryMixSlider", 80}, {"reverbCheckbox", 1},
                     {"normalizeTo", 95}, {"normalize", 1}}});

    // A rearranged break with a reversed ghost note swelling into the second bar.
    list.push_back({"Amen_Shuffle", "Amen_Break.wav", 16,
                    {0, 1, 2, 3, 8, 9, 6, 7, 0, 5, 2, 11, 12, 13, 14, 10},
                    {{"reverse", {7}}, {"fade out", {15}}},
                    {{"fadeOutRange", 2000}, {"fadeOutType", 2},
                     {"compress", 1}, {"normalize", 1}}});

    // Snare rolls at the end of each bar and a gated chop before the second.
    list.push_back({"Amen_Stutter", "Amen_Break.wav", 16,
                    {0, 1, 2, 3, 4, 5, 6, 6, 8, 9, 10, 11, 12, 13, 14, 14},
                    {{"retrigger", {7, 15}}, {"tremolo", {11}}},
                    {{"retriggerCountSlider", 4}, {"tremoloType", 3},
                     {"tremoloPeriodsPerSlice", 4}, {"tremoloDepth", 100},
                     {"normalize", 1}}});

    // Echoes on the claps of beats two and four, a wide room and a warm eq.
    list.push_back({"Dub_Floor", "Four_Floor.wav", 8, {},
                    {{"tap delay", {3, 7}}},
                    {{"delayMultiTapDistance", 50}, {"delayMultiTapStepNo", 2},
                     {"delayMultiTapGain", 5}, {"delayMultiTapFeedback", 1},
                     {"reverbRoomsizeSlider", 85}, {"reverbDampSlider", 30},
                     {"reverbDryMixSlider", 55}, {"reverbCheckbox", 1},
                     {"eqLowGainSlider", 60}, {"eqMidGainSlider", -40},
                     {"eqHighGainSlider", -20}, {"eqCheckbox", 1},
                     {"normalizeTo", 95}, {"normalize", 1}}});

    // A resonant low pass that opens over the loop, the last slice thinned out.
    list.push_back({"Floor_Sweep", "Four_Floor.wav", 16, {},
                    {{"highpass", {15}}},
                    {{"HPBandLo", 2000}, {"HPSlopeLo", 1000},
                     {"MasterFilterTypesBox", 0}, {"MasterFilterBandHiSlider", 8000},
                     {"MasterFilterSlopeHiSlider", 2000}, {"MasterFilterCheckbox", 1},
                     {"MasterFilterModulationTypesBox", 0},
                     {"MasterFilterModulationDepthSlider", 100},
                     {"MasterFilterModulationCheckbox", 1},
                     {"MasterFilterResonanceSlider", 3}, {"MasterFilterResonanceCheckbox", 1},
                     {"normalize", 1}}});

    // Everything at 11,025 Hz, the off-beats crushed to 6 bits, dull highs.
    list.push_back({"Lofi_Floor", "Four_Floor.wav", 16, {},
                    {{"downsample", all(16)}, {"bitcrush", {1, 3, 5, 7, 9, 11, 13, 15}}},
                    {{"downSampleType", 2}, {"bitCrusherType", 1},
                     {"compressCutoff", 30}, {"compressRange", 10}, {"compress", 1},
                     {"eqLowGainSlider", 40}, {"eqMidGainSlider", 0},
                     {"eqHighGainSlider", -60}, {"eqCheckbox", 1},
                     {"normalizeTo", 95}, {"normalize", 1}}});

    // The mono loop with a reversed kick into the snare and a tape stop at
    // the end; only effects that work on one channel.
    list.push_back({"Mono_Tape_Stop", "Half_Time_Mono.wav", 8,
                    {0, 1, 2, 3, 4, 5, 0, 7},
                    {{"reverse", {3}}, {"tapestop", {7}}, {"downsample", all(8)}},
                    {{"downSampleType", 1}, {"normalizeTo", 95}, {"normalize", 1}}});

    return list;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_presets OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (const Preset& p : presets()) {
        std::string text;
        if (!machineState(p, text)) {
            ok = false;
            continue;
        }
        const std::string path = folder + "/" + p.file + ".vrank";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
            std::fprintf(stderr, "can't write %s\n", path.c_str());
            ok = false;
        }
        if (f && std::fclose(f) != 0)
            ok = false;
        if (ok)
            std::printf("%s: %d slices, %s\n", path.c_str(), p.slices, p.sample);
    }
    return ok ? 0 : 1;
}
