/*
 * Holds the settings control table and the preview curves to fixed expectations. The table tests
 * walk its rows and the keyed list, looking rows up by control, state key, id and member name, so
 * that the lookups and the rows must agree with each other. Counts, ranges and sample rows are
 * written out by hand here, so a change to a control has to be made in both places. The curve
 * tests call the preview functions directly and judge the number of points, flat curves at depth
 * zero and what happens at widths of zero or less.
 */
#include "ControlTable.h"
#include "PreviewCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

using namespace settings;

namespace {

// Searches the table from the front and compares names as text. A name that is not found records a
// failure but does not end the test, so the caller goes on with an empty row.
const ControlSpec& byMember(const char* member)
{
    for (const ControlSpec& s : controlTable())
        if (std::strcmp(s.member, member) == 0)
            return s;
    ADD_FAILURE() << "no control " << member;
    // Static because a reference to it is returned; an ordinary local would be gone before the
    // caller reads it.
    static const ControlSpec none;
    return none;
}

} // namespace

TEST(ControlTable, EveryControlOnceWithUniqueIdsAndKeys)
{
    const auto& table = controlTable();
    ASSERT_EQ(static_cast<int>(table.size()), CONTROL_COUNT);
    std::set<int> controls, ids;
    std::set<std::string> keys, members;
    int sliders = 0, checks = 0, radios = 0, buttons = 0;
    for (const ControlSpec& s : table) {
        // insert gives false in second when the value is already there, so the message names the
        // later of two equal rows.
        EXPECT_TRUE(controls.insert(static_cast<int>(s.control)).second) << s.member;
        EXPECT_TRUE(members.insert(s.member).second) << s.member;
        // Many rows share NO_ID, so only real ids have to differ.
        if (s.id != NO_ID) {
            EXPECT_TRUE(ids.insert(s.id).second) << s.member << " id " << s.id;
        }
        // A null key marks a control that is kept out of the machine state.
        if (s.stateKey) {
            EXPECT_TRUE(keys.insert(s.stateKey).second) << s.stateKey;
        }
        // Compares addresses, not contents: the lookup has to hand out the table's own row.
        EXPECT_EQ(&controlSpec(s.control), &s);
        switch (s.kind) {
        case ControlKind::Slider:
            ++sliders;
            EXPECT_LE(s.minValue, s.initial) << s.member;
            EXPECT_GE(s.maxValue, s.initial) << s.member;
            EXPECT_GT(s.line, 0) << s.member;
            EXPECT_GT(s.pageStep, 0) << s.member;
            // resetValue counts only where resets is set; in other rows it may lie outside the
            // range.
            if (s.resets) {
                EXPECT_LE(s.minValue, s.resetValue) << s.member;
                EXPECT_GE(s.maxValue, s.resetValue) << s.member;
            }
            break;
        case ControlKind::CheckBox: ++checks; break;
        // A radio box's initial value is an index into items, so it must stay below their number:
        // tremoloType starts at 3 and needs at least four items.
        case ControlKind::RadioBox:
            ++radios;
            EXPECT_GE(s.initial, 0) << s.member;
            EXPECT_LT(s.initial, static_cast<int>(s.items.size())) << s.member;
            EXPECT_FALSE(s.resets) << s.member;
            break;
        // A button holds no value of its own, hence no state key; its target has to be a slider.
        case ControlKind::Button:
            ++buttons;
            EXPECT_EQ(controlSpec(s.target).kind, ControlKind::Slider) << s.member;
            EXPECT_EQ(s.stateKey, nullptr) << s.member;
            break;
        }
    }
    // The four counts add up to 63 + 20 + 11 + 10 = 104 rows. A new control changes one of them as
    // well as CONTROL_COUNT.
    EXPECT_EQ(sliders, 63);
    EXPECT_EQ(checks, 20);
    EXPECT_EQ(radios, 11);
    EXPECT_EQ(buttons, 10);
}

// The keyed list has 60 + 18 + 11 = 89 entries. That is three sliders and two check boxes fewer
// than the whole table, the five members named at the end of this test.
TEST(ControlTable, EightyNineKeysInMachineStateOrder)
{
    const std::vector<Ctl>& keyed = keyedControls();
    ASSERT_EQ(static_cast<int>(keyed.size()), KEYED_CONTROL_COUNT);
    int sliders = 0, checks = 0, radios = 0;
    for (int i = 0; i < KEYED_CONTROL_COUNT; ++i) {
        const ControlSpec& s = controlSpec(keyed[i]);
        // keyOrder counts from 1 and the list from 0, so keyed[0] carries keyOrder 1. Moving a
        // control within the list shifts the number of each one between its old and new place.
        EXPECT_EQ(s.keyOrder, i + 1) << s.stateKey;
        EXPECT_EQ(controlSpecByKey(s.stateKey), &s);
        // The comparison adds 1 when it is true and 0 when it is not.
        sliders += s.kind == ControlKind::Slider;
        checks += s.kind == ControlKind::CheckBox;
        radios += s.kind == ControlKind::RadioBox;
    }
    EXPECT_EQ(sliders, 60);
    EXPECT_EQ(checks, 18);
    EXPECT_EQ(radios, 11);

    const char* const someKeys[][2] = {{"1", "tremoloDepth"},       {"3", "tremoloType"},
                                       {"20", "delayPhasingDistanceOffsetSlider"},
                                       {"39", "normalize"},         {"42", "compress"},
                                       {"43", "gate"},              {"44", "LPBandHi"},
                                       {"58", "LoudSlopeHi"},       {"60", "MasterFilterTypesBox"},
                                       {"74", "MasterFilterResonanceSlider"},
                                       {"89", "enhanceCheckbox"}};
    // The positions are text and count from 1: "39" reads keyed[38], which must be normalize.
    for (const auto& k : someKeys)
        EXPECT_STREQ(controlSpec(keyed[std::stoi(k[0]) - 1]).stateKey, k[1]);
    // written once, under the key that is read back
    EXPECT_EQ(controlSpecByKey("delayPhasingDistanceOffset"), nullptr);
    // controls outside the machine state
    for (const char* member : {"loudSlopeLo", "playbackCompensation", "songLength",
                               "playbackCompensationCheckbox", "songShuffleVersesCheckbox"})
        EXPECT_EQ(byMember(member).stateKey, nullptr) << member;
}

TEST(ControlTable, RowsByNameMatchTheirPages)
{
    // The fields follow the order of the values in each row below. The value for reset is compared
    // only where resets is true, and a null key skips the key comparison instead of asking for a
    // null.
    struct Row {
        const char* member;
        const char* label;
        int id, initial, lo, hi, tick, line, page;
        bool resets;
        int reset;
        const char* key;
    } rows[] = {
        {"masterFilterBandLoSlider", "cutoff low (hz)", 1039, 6000, 0, 22050, 2000, 100, 1000, true, 60, "MasterFilterBandLoSlider"},
        {"tremoloDepth", "depth (%)", 1002, 100, 0, 100, 10, 5, 10, false, 0, "tremoloDepth"},
        {"fadeInRange", "range", NO_ID, 3000, 0, 8000, 1000, 50, 100, false, 0, "fadeInRange"},
        {"fadeOutRange", "range", NO_ID, 3000, 0, 8000, 1000, 50, 100, true, 3000, "fadeOutRange"},
        {"masterDistortCutoff", "cutoff", NO_ID, 3000, 0, 32767, 5000, 1, 1, true, 3000, "masterDistortCutoff"},
        {"eqMidGainSlider", "mid gain (%)", NO_ID, -30, -100, 100, 10, 1, 5, true, -30, "eqMidGainSlider"},
        {"pitchSemitones", "semitones", NO_ID, 0, -12, 12, 1, 1, 2, true, 0, "pitchSemitones"},
        {"matchBpmTargetBpmSlider", "target bpm", NO_ID, 120, 20, 200, 20, 1, 18, true, 120, "matchBpmTargetBpmSlider"},
        {"loudSlopeLo", "slope low (hz)", 1032, 1500, 0, 22050, 2000, 100, 1000, true, 1500, nullptr},
        {"delayVariableDistance", "distance", NO_ID, 1, 1, 256, 64, 1, 1, true, 1, "delayVariableDistance"},
        {"tremoloPeriodsPerSlice", "cycles", 1003, 2, 1, 40, 10, 2, 5, true, 2, "tremoloPeriodsPerSlice"},
        {"playbackCompensation", "gap compensation (ms)", 1055, 50, 0, 200, 20, 10, 20, false, 0, nullptr},
        {"songLength", "song length", 1071, 4, 2, 8, 1, 1, 1, false, 0, nullptr},
    };
    for (const Row& r : rows) {
        const ControlSpec& s = byMember(r.member);
        SCOPED_TRACE(r.member);
        EXPECT_STREQ(s.label, r.label);
        EXPECT_EQ(s.id, r.id);
        EXPECT_EQ(s.initial, r.initial);
        EXPECT_EQ(s.minValue, r.lo);
        EXPECT_EQ(s.maxValue, r.hi);
        EXPECT_EQ(s.tick, r.tick);
        EXPECT_EQ(s.line, r.line);
        EXPECT_EQ(s.pageStep, r.page);
        EXPECT_EQ(s.resets, r.resets);
        if (r.resets) {
            EXPECT_EQ(s.resetValue, r.reset);
        }
        if (r.key) {
            EXPECT_STREQ(s.stateKey, r.key);
        }
    }
    // An initial index and the text it selects are checked together, since reordering the items
    // would change the default without touching the number.
    EXPECT_EQ(byMember("tremoloType").initial, 3);
    EXPECT_STREQ(byMember("tremoloType").items[3], "square");
    EXPECT_EQ(byMember("downSampleType").initial, 2);
    EXPECT_STREQ(byMember("downSampleType").items[2], "11,025 Hz");
    EXPECT_EQ(byMember("masterFilterLfoTypesBox").items.size(), 6u);
    // the song and audio check boxes stay out of the resets
    EXPECT_FALSE(byMember("playbackCompensationCheckbox").resets);
    EXPECT_FALSE(byMember("songShuffleVersesCheckbox").resets);
    EXPECT_TRUE(byMember("pitchAdjust").resets);
}

TEST(ControlTable, PreviewsMarkedByIds)
{
    // Pairs an id with the preview its control belongs to. Neighbours on both sides of a change
    // are listed, such as 1013 for band pass and 1014 for band stop, so a boundary that is off by
    // one shows up.
    const int expected[][2] = {{1000, PREVIEW_TREMOLO}, {1001, NO_PREVIEW}, {1002, PREVIEW_TREMOLO},
                               {1003, PREVIEW_TREMOLO}, {1006, PREVIEW_LOWPASS}, {1009, PREVIEW_HIGHPASS},
                               {1010, PREVIEW_BANDPASS}, {1013, PREVIEW_BANDPASS}, {1014, PREVIEW_BANDSTOP},
                               {1017, PREVIEW_BANDSTOP}, {1032, PREVIEW_LOUDNESS}, {1038, PREVIEW_MASTER_FILTER},
                               {1042, PREVIEW_MASTER_FILTER}, {1044, PREVIEW_SWEEP}, {1045, PREVIEW_SWEEP},
                               {1046, PREVIEW_LFO}, {1048, PREVIEW_LFO}, {1050, NO_PREVIEW},
                               {1055, NO_PREVIEW}, {1037, NO_PREVIEW}};
    for (const auto& e : expected) {
        const ControlSpec* s = controlSpecById(e[0]);
        // Stops the test before the null pointer would be read; an id without a control gives
        // null, as 1999 does below.
        ASSERT_NE(s, nullptr) << e[0];
        EXPECT_EQ(s->preview, e[1]) << e[0];
    }
    EXPECT_EQ(controlSpecById(1999), nullptr);
}

TEST(PreviewCurves, PointCountsForTheDefaultPlotWidths)
{
    // One vector serves all five calls, so the sizes also prove that each call replaces the old
    // points instead of adding to them.
    std::vector<double> out;
    previews::mask(out, lowPassCurve, 0, 0, 0.02, 0.02, 188);
    // The number of points is not simply the width: at 188 the mask gives 188 and the modulation
    // 189, while at 196 all three functions give 197.
    EXPECT_EQ(out.size(), 188u);
    previews::modulation(out, lfoSine, 1.0, 2.0, 188);
    EXPECT_EQ(out.size(), 189u);
    previews::mask(out, bandStopCurve, 0.1, 0.03, 0.2, 0.03, 196);
    EXPECT_EQ(out.size(), 197u);
    previews::sweep(out, sweepIn, 1.0, 196);
    EXPECT_EQ(out.size(), 197u);
    previews::modulation(out, lfoSampleAndHold, 1.0, 2.0, 196);
    EXPECT_EQ(out.size(), 197u);
}

TEST(PreviewCurves, DepthZeroIsFlatAndNarrowPlotsDrawNothing)
{
    std::vector<double> out;
    // Runs through the wave indices 0 to 5, as many as masterFilterLfoTypesBox has items.
    for (int wave = 0; wave < 6; ++wave) {
        // With depth 0 the wave must have no influence at all, so each point stays at full level,
        // 1.0.
        previews::modulation(out, lfoByIndex(wave), 0.0, 7.0, 196);
        for (double v : out)
            ASSERT_DOUBLE_EQ(v, 1.0) << "wave " << wave;
    }
    previews::sweep(out, sweepOut, 0.0, 196);
    for (double v : out)
        ASSERT_DOUBLE_EQ(v, 1.0);

    // a full-depth sweep in rises from 0; out is its mirror
    previews::sweep(out, sweepIn, 1.0, 196);
    EXPECT_NEAR(out.front(), 0.0, 1e-12);
    // The last point only has to come close to 1, while the first is held to 0 almost exactly.
    EXPECT_GT(out.back(), 0.95);
    std::vector<double> mirror;
    previews::sweep(mirror, sweepOut, 1.0, 196);
    EXPECT_NEAR(mirror.front(), 1.0, 1e-12);

    for (int width : {0, -1, -333}) {
        // Puts three values in first, so an empty result proves that the call cleared the vector
        // and did not merely return early.
        out.assign(3, 0.5);
        previews::mask(out, lowPassCurve, 0, 0, 0.1, 0.1, width);
        EXPECT_TRUE(out.empty()) << width;
        previews::modulation(out, lfoSine, 1.0, 2.0, width);
        EXPECT_TRUE(out.empty()) << width;
        previews::sweep(out, sweepIn, 1.0, width);
        EXPECT_TRUE(out.empty()) << width;
    }
    // 22050 / 44100 = 0.5: frequencies are given as a fraction of a 44100 Hz sample rate.
    EXPECT_DOUBLE_EQ(previews::hzToFraction(22050), 0.5);
    EXPECT_DOUBLE_EQ(previews::percent(100), 1.0);
}
