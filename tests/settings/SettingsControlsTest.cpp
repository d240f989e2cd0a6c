/*
 * Sends widget events to the notebook and checks their effects: preview flags, linked check boxes,
 * values passed to the host, preset buttons, saved state and the curves themselves. A typical test
 * clears the flags, changes a widget, sends the event a user's action would cause and then looks
 * at the flags. Curve tests add an idle event, since the curves are computed only then. Values set
 * from code must stay silent, which is why a state can be applied or reset without side effects.
 */
#include "SettingsTestSupport.h"

#include "Curves.h"
#include "FxPlotWindow.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/treebook.h>

#include <map>

using settings::ControlKind;
using settings::ControlSpec;
using settings::Ctl;
using settingstest::BookTest;

TEST_F(BookTest, EachControlEventMarksItsOwnPreview)
{
    // The preview is an index into the nine flags, or -1 for a control that no preview depends on.
    struct Case {
        Ctl control;
        int preview;
    } cases[] = {
        {Ctl::tremoloDepth, 0}, {Ctl::tremoloPeriodsPerSlice, 0}, {Ctl::tremoloType, 0},
        {Ctl::tremoloStereoMode, -1}, {Ctl::lpBandHi, 1}, {Ctl::lpSlopeHi, 1}, {Ctl::hpSlopeLo, 2},
        {Ctl::bpSlopeHi, 3}, {Ctl::bsBandLo, 4}, {Ctl::loudSlopeLo, 5}, {Ctl::loudSlopeHi, 5},
        {Ctl::masterFilterSlopeHiSlider, 6}, {Ctl::masterFilterTypesBox, 6},
        {Ctl::masterFilterModulationTypesBox, 7}, {Ctl::masterFilterModulationDepthSlider, 7},
        {Ctl::masterFilterLfoTypesBox, 8}, {Ctl::masterFilterLfoPeriodsPerSliceSlider, 8},
        {Ctl::masterFilterResonanceSlider, -1}, {Ctl::masterDistortCutoff, -1},
        {Ctl::delayVariableGain, -1}, {Ctl::reverbDampSlider, -1}, {Ctl::fadeOutType, -1},
        {Ctl::masterFilterCheckbox, -1}, {Ctl::masterFilterLfoCheckbox, -1},
    };
    // A slider reports keys, page steps, dragging and release as different event types. Each must
    // mark the preview, or a change made by keyboard could leave an old curve on screen.
    const wxEventType scrolls[] = {wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,
                                   wxEVT_SCROLL_LINEUP,   wxEVT_SCROLL_LINEDOWN,
                                   wxEVT_SCROLL_PAGEUP,   wxEVT_SCROLL_PAGEDOWN,
                                   wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE,
                                   wxEVT_SCROLL_CHANGED};
    for (const Case& c : cases) {
        const ControlSpec& spec = settings::controlSpec(c.control);
        SCOPED_TRACE(spec.member);
        wxWindow* w = book->control(c.control);
        std::vector<wxEventType> events;
        if (spec.kind == ControlKind::Slider)
            events.assign(std::begin(scrolls), std::end(scrolls));
        else if (spec.kind == ControlKind::RadioBox)
            events = {wxEVT_RADIOBOX};
        else
            events = {wxEVT_CHECKBOX};
        for (wxEventType type : events) {
            // Cleared before each event, because a flag left by the previous type would hide one
            // that is not handled.
            book->previewDirty.fill(false);
            if (spec.kind == ControlKind::Slider)
                sendScroll(w, type);
            else
                sendCommand(w, type, 1);
            // Checks both directions: the control's own flag is set and the other eight are not.
            // With -1 no index matches, so all nine must stay clear.
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(book->previewDirty[i], i == c.preview) << "preview " << i;
        }
    }

    // values set from code mark nothing
    book->previewDirty.fill(false);
    book->setControlValue(Ctl::lpBandHi, 3000);
    book->applyStateValue("tremoloType", 1);
    book->resetControls();
    EXPECT_EQ(dirtyCount(), 0);
}

TEST_F(BookTest, TreePageChangesAndResizesMarkEveryPreview)
{
    book->previewDirty.fill(false);
    book->fxTreebook->SetSelection(7); // SetSelection sends the page-changed events
    EXPECT_EQ(dirtyCount(), 9);
    book->previewDirty.fill(false);
    // Sent straight to the notebook, so the result does not depend on when the window system
    // delivers a real resize.
    wxSizeEvent size(wxSize(400, 600), book->GetId());
    size.SetEventObject(book);
    book->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(dirtyCount(), 9);
}

TEST_F(BookTest, AdjustPitchAndMatchBpmExcludeEachOther)
{
    // Follows the order of a real click: the box already has its new value when the handler runs.
    auto clickBox = [&](wxCheckBox* box, bool checked) {
        box->SetValue(checked);
        sendCommand(box, wxEVT_CHECKBOX, checked);
    };
    clickBox(book->matchBpmCheckbox, true);
    // Checking one box makes the handler uncheck the other; the second click wins in both
    // directions.
    clickBox(book->pitchAdjust, true);
    EXPECT_TRUE(book->pitchAdjust->GetValue());
    EXPECT_FALSE(book->matchBpmCheckbox->GetValue());
    clickBox(book->matchBpmCheckbox, true);
    EXPECT_FALSE(book->pitchAdjust->GetValue());
    EXPECT_TRUE(book->matchBpmCheckbox->GetValue());
    // unchecking leaves the other box alone
    clickBox(book->pitchAdjust, true);
    // The click before this had already cleared the other box, and unchecking must not bring it
    // back.
    clickBox(book->pitchAdjust, false);
    EXPECT_FALSE(book->matchBpmCheckbox->GetValue());
    clickBox(book->matchBpmCheckbox, true);
    clickBox(book->matchBpmCheckbox, false);
    EXPECT_FALSE(book->pitchAdjust->GetValue());
    // a state may set both, since no click is raised
    book->applyState({{"pitchAdjust", 1}, {"matchBpmCheckbox", 1}});
    // Applying a state bypasses the handlers, so both boxes keep what the state says and the
    // exclusion does not apply.
    EXPECT_TRUE(book->pitchAdjust->GetValue());
    EXPECT_TRUE(book->matchBpmCheckbox->GetValue());
}

TEST_F(BookTest, GapCompensationReachesTheHostOnlyWhileEnabled)
{
    book->previewDirty.fill(false);
    book->playbackCompensation->SetValue(120);
    // With the check box off, a slider move stays inside the notebook.
    sendScroll(book->playbackCompensation);
    EXPECT_TRUE(host.compensations.empty());
    book->playbackCompensationCheckbox->SetValue(true);
    // Enabling sends the slider's present value at once, here the 120 that was set while it was
    // off.
    sendCommand(book->playbackCompensationCheckbox, wxEVT_CHECKBOX, 1);
    book->playbackCompensation->SetValue(80);
    sendScroll(book->playbackCompensation, wxEVT_SCROLL_CHANGED);
    book->playbackCompensationCheckbox->SetValue(false);
    // Disabling sends 0 and leaves the slider alone. The host therefore sees exactly 120, 80, 0.
    sendCommand(book->playbackCompensationCheckbox, wxEVT_CHECKBOX, 0);
    EXPECT_EQ(host.compensations, (std::vector<int>{120, 80, 0}));
    EXPECT_EQ(dirtyCount(), 0);
}

TEST_F(BookTest, DistancePresetButtonsSetTheirSliders)
{
    // Each pair is a button id and the distance that button puts into its slider.
    const std::pair<int, int> multitap[] = {{1018, 1}, {1019, 2}, {1020, 13}, {1021, 25}, {1022, 33}, {1023, 50}};
    const std::pair<int, int> flanger[] = {{1024, 32}, {1025, 64}, {1026, 128}, {1027, 256}};
    book->previewDirty.fill(false);
    for (auto [id, value] : multitap) {
        click(id);
        EXPECT_EQ(book->delayMultiTapDistance->GetValue(), value) << id;
    }
    for (auto [id, value] : flanger) {
        click(id);
        EXPECT_EQ(book->delayVariableDistance->GetValue(), value) << id;
    }
    // Two clicks on the same button give the same result as one: the distance is set, not added.
    click(1026);
    click(1026);
    EXPECT_EQ(book->delayVariableDistance->GetValue(), 128);
    // Still the value of the last multitap button, so the second group of buttons changes only its
    // own slider.
    EXPECT_EQ(book->delayMultiTapDistance->GetValue(), 50);
    EXPECT_EQ(dirtyCount(), 0);
}

TEST_F(BookTest, CollectAndApplyRoundTrip)
{
    // a value other than the start for every keyed control
    std::map<wxString, long> values;
    for (Ctl c : settings::keyedControls()) {
        const ControlSpec& s = settings::controlSpec(c);
        // Takes the next value up, or the minimum when the control already starts at its maximum:
        // a start of 3 below the maximum becomes 4. This keeps the value in range, so clamping
        // cannot alter it.
        long v = s.initial == s.maxValue ? s.minValue : s.initial + 1;
        if (s.kind == ControlKind::CheckBox)
            v = 1;
        values[wxString::FromUTF8(s.stateKey)] = v;
    }
    book->applyState(values);
    const auto collected = book->collectState();
    ASSERT_EQ(collected.size(), 89u);
    // The order of the collected list is part of the result, so its two ends are pinned along with
    // its size.
    EXPECT_EQ(collected.front().first, "tremoloDepth");
    EXPECT_EQ(collected.back().first, "enhanceCheckbox");
    for (const auto& [key, value] : collected)
        EXPECT_EQ(value, values[key]) << key;

    // Disturbs the state first; otherwise the second pass could succeed without applying anything.
    book->resetControls();
    for (const auto& [key, value] : collected)
        EXPECT_TRUE(book->applyStateValue(key, value)) << key;
    // Compares keys, values and order, now after applying the entries one by one instead of as a
    // map.
    EXPECT_EQ(book->collectState(), collected);
    EXPECT_FALSE(book->applyStateValue("delayPhasingDistanceOffset", 3));
    // This slider exists in the notebook but has no state key under that name, so the call reports
    // false.
    EXPECT_FALSE(book->applyStateValue("loudSlopeLo", 3));
}

TEST_F(BookTest, ApplyClampsSlidersAndIgnoresRadioIndicesOutsideTheBox)
{
    struct Case {
        const char* key;
        long value;
        int expected;
    } cases[] = {
        {"normalizeTo", 1000, 100},   {"normalizeTo", -5, 0},      {"pitchSemitones", -12, -12},
        {"pitchSemitones", -40, -12}, {"eqLowGainSlider", 2147483647L, 100},
        {"masterDistortCutoff", 99999, 32767}, {"delayVariableDistance", 0, 1},
        {"normalize", 7, 1},          {"gate", -1, 1},             {"compress", 0, 0},
        {"tremoloType", 4, 4},        {"tremoloType", 5, 4},       {"tremoloType", -1, 4},
        {"downSampleType", 99, 2},    {"MasterFilterModulationTypesBox", 2, 0},
    };
    // The rows share one notebook and run in order. tremoloType 4 is accepted, and the next two
    // rows expect 4 because 5 and -1 are ignored. Sliders clamp instead: -40 semitones becomes
    // -12. For check boxes, both 7 and -1 count as checked.
    for (const Case& c : cases) {
        // True means that the key is known, even when the value is clamped or ignored.
        ASSERT_TRUE(book->applyStateValue(c.key, c.value)) << c.key;
        // Looks the control up by key, since a key can differ from the member name, as in the
        // capital M of the last row.
        EXPECT_EQ(book->controlValue(settings::controlSpecByKey(c.key)->control), c.expected)
            << c.key << " = " << c.value;
    }
}

TEST_F(BookTest, PreviewsFollowTheirControls)
{
    // A depth of zero must give a flat curve at 1.0, whatever shape is selected.
    book->tremoloDepth->SetValue(0);
    book->masterFilterLfoDepthSlider->SetValue(0);
    book->masterFilterLfoTypesBox->SetSelection(5);
    book->masterFilterModulationDepthSlider->SetValue(0);
    book->masterFilterModulationTypesBox->SetSelection(1);
    // The changes above were made from code and marked nothing, so the previews are invalidated by
    // hand.
    book->invalidatePreviews();
    idle();
    for (int i : {settings::PREVIEW_TREMOLO, settings::PREVIEW_LFO, settings::PREVIEW_SWEEP}) {
        ASSERT_FALSE(book->previewCurve[i].empty()) << i;
        for (double v : book->previewCurve[i])
            ASSERT_DOUBLE_EQ(v, 1.0) << "preview " << i;
    }

    // the lowpass preview is the low-pass mask of its two sliders
    book->lpBandHi->SetValue(11025);
    // The curve works with fractions of 44100: 11025 / 44100 = 0.25 and 2205 / 44100 = 0.05, the
    // last two arguments expected below.
    book->lpSlopeHi->SetValue(2205);
    // One event is enough for both changes, as the rebuild reads both sliders.
    sendScroll(book->lpBandHi);
    idle();
    const auto& lp = book->previewCurve[settings::PREVIEW_LOWPASS];
    ASSERT_EQ(lp.size(), 188u);
    const double step = 0.5 / 188;
    double x = 0;
    // Sample 99 lies at about 0.263, so the compared part runs from zero past the band edge at
    // 0.25.
    for (size_t i = 0; i < 100; ++i, x += step)
        ASSERT_DOUBLE_EQ(lp[i], lowPassCurve(x, 0, 0, 0.25, 0.05)) << i;

    // the master filter reads only the sliders of the chosen mask
    book->masterFilterTypesBox->SetSelection(0);
    sendCommand(book->masterFilterTypesBox, wxEVT_RADIOBOX, 0);
    idle();
    // A copy, because the next rebuild replaces the contents of the notebook's vector.
    const auto lowPass = book->previewCurve[settings::PREVIEW_MASTER_FILTER];
    book->masterFilterBandLoSlider->SetValue(15000);
    sendScroll(book->masterFilterBandLoSlider);
    idle();
    // The slider event did trigger a rebuild, but mask 0 does not use this slider, so the curve
    // comes out identical.
    EXPECT_EQ(book->previewCurve[settings::PREVIEW_MASTER_FILTER], lowPass);
    book->masterFilterTypesBox->SetSelection(1);
    sendCommand(book->masterFilterTypesBox, wxEVT_RADIOBOX, 1);
    idle();
    EXPECT_NE(book->previewCurve[settings::PREVIEW_MASTER_FILTER], lowPass);
    EXPECT_EQ(book->previewCurve[settings::PREVIEW_MASTER_FILTER].size(), 197u);
}

TEST_F(BookTest, NarrowNotebookDrawsNoPreview)
{
    destroyFrame();
    build(100); // plot widths below 1
    EXPECT_LT(book->fxPlotSize.x, 1);
    EXPECT_LT(book->masterPlotSize.x, 1);
    book->invalidatePreviews();
    idle();
    // The flags are cleared even though there is nothing to draw, so later idle events do not keep
    // trying.
    EXPECT_EQ(dirtyCount(), 0);
    for (const auto& curve : book->previewCurve)
        EXPECT_TRUE(curve.empty());
}
