/*
 * Builds the settings notebook and checks what it holds before and after simple use: page trees,
 * widget pointers, sizes worked out from the width, row toggles, resets and page selection. Tests
 * start from the fixture's notebook at width 333; a test that needs another width or grid destroys
 * the frame first and then builds again. Setting a widget from code raises no event, so tests that
 * need a reaction set the value and then send the matching event themselves. Previews are lazy:
 * changes set flags, and a later idle event fills the curves.
 */
#include "SettingsTestSupport.h"

#include "FxPlotWindow.h"
#include "WarpGrid.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/tglbtn.h>
#include <wx/treebook.h>

using settingstest::BookTest;

TEST_F(BookTest, SixPagesAndTreeNodesInOrder)
{
    ASSERT_EQ(book->GetPageCount(), 6u);
    const char* pages[] = {"master", "fx", "chain", "presets", "song", "audio"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(book->GetPageText(i), pages[i]);
    EXPECT_EQ(book->GetPage(0), book->masterTreebook);
    EXPECT_EQ(book->GetPage(1), book->fxTreebook);
    EXPECT_EQ(book->masterTreebook->GetId(), 1005);
    EXPECT_EQ(book->fxTreebook->GetId(), 1004);

    // The parent is an index into the same array, or -1 for a top-level node. "compress" has
    // parent 10 because "finishing" is entry 10, so inserting a node means renumbering the parents
    // after it.
    struct Node {
        const char* text;
        int parent;
    };
    const Node master[] = {{"master distort", -1}, {"master filter", -1}, {"filter", 1}, {"q", 1},
                           {"lfo", 1}, {"sweep", 1}, {"master flanger", -1}, {"master phaser", -1},
                           {"master reverb", -1}, {"master aux", -1}, {"finishing", -1},
                           {"compress", 10}, {"declick", 10}, {"enhance", 10}, {"eq", 10},
                           {"gate", 10}, {"loudness", 10}, {"match bpm", 10}, {"normalize", 10},
                           {"pitch", 10}, {"warp", -1}, {"patterns", 20}};
    const Node fx[] = {{"all", -1}, {"show", 0}, {"special", -1}, {"bitcrusher", 2},
                       {"downsample", 2}, {"retrigger", 2}, {"filters", -1}, {"lowpass", 6},
                       {"highpass", 6}, {"bandpass", 6}, {"bandstop", 6}, {"delay", -1},
                       {"multitap", 11}, {"amplitude", -1}, {"tremolo", 13}, {"fade in", 13},
                       {"fade out", 13}, {"time/pitch", -1}, {"tapestop", 17}, {"reverse", 17}};
    auto check = [](wxTreebook* tree, const Node* nodes, size_t n) {
        // Stops the loop from indexing past the tree. The assertion leaves only this lambda, so
        // the rest of the test still runs after a wrong count.
        ASSERT_EQ(tree->GetPageCount(), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(tree->GetPageText(i), nodes[i].text) << i;
            EXPECT_EQ(tree->GetPageParent(i), nodes[i].parent) << nodes[i].text;
            EXPECT_EQ(tree->GetPage(i)->GetName(), "panel") << nodes[i].text;
        }
    };
    check(book->masterTreebook, master, std::size(master));
    check(book->fxTreebook, fx, std::size(fx));

    // pages hold their controls
    EXPECT_TRUE(book->masterTreebook->GetPage(16)->IsDescendant(book->loudBandLo));
    // The page numbers are positions in the arrays above: 16 is "loudness" and 21 is "patterns".
    EXPECT_TRUE(book->masterTreebook->GetPage(21)->IsDescendant(book->warpGrid));
    // In the fx tree, 14 is "tremolo" and 12 is "multitap".
    EXPECT_TRUE(book->fxTreebook->GetPage(14)->IsDescendant(book->tremoloType));
    EXPECT_TRUE(book->fxTreebook->GetPage(12)->IsDescendant(book->delayMultiTapDistance13Button));
    EXPECT_EQ(book->warpPatternList->GetId(), 1073);
    // A list row doubles as the operation number, so the list and the grid must agree in count and
    // in order.
    EXPECT_EQ(static_cast<int>(book->warpPatternList->GetCount()), book->warpGrid->operationCount);
    EXPECT_EQ(book->warpPatternList->GetString(1), book->warpGrid->getOperationName(1));
}

TEST_F(BookTest, MembersAreTheTableControls)
{
    // Compares pointers: the named member and the table lookup must lead to the same widget, not
    // to two alike.
    EXPECT_EQ(book->tremoloDepth, book->control(settings::Ctl::tremoloDepth));
    EXPECT_EQ(book->tremoloDepth->GetId(), 1002);
    EXPECT_EQ(book->tremoloDepth->GetName(), "slider");
    EXPECT_EQ(book->pitchAdjust->GetName(), "check");
    EXPECT_EQ(book->pitchAdjust->GetLabel(), "adjust pitch");
    EXPECT_EQ(book->tremoloType->GetName(), "radioBox");
    EXPECT_EQ(book->tremoloType->GetSelection(), 3);
    EXPECT_EQ(book->downSampleType->GetSelection(), 2);
    EXPECT_EQ(book->masterFilterBandLoSlider->GetValue(), 6000);
    EXPECT_EQ(book->matchBpmBeatsSlider->GetValue(), 4);
    EXPECT_EQ(book->matchBpmTargetBpmSlider->GetPageSize(), 18);
    EXPECT_EQ(book->pitchSemitones->GetPageSize(), 2);
    EXPECT_EQ(book->eqLowGainSlider->GetMin(), -100);
    EXPECT_EQ(book->delayVariableDistance128Button->GetLabel(), "128 samples");
    // Goes through the whole table, so a new entry without a widget fails here under its member
    // name.
    for (const settings::ControlSpec& s : settings::controlTable())
        EXPECT_NE(book->control(s.control), nullptr) << s.member;
    for (size_t i = 0; i < book->previewPlot.size(); ++i)
        EXPECT_NE(book->previewPlot[i], nullptr) << i;
}

TEST_F(BookTest, SizesFromTheWidth)
{
    EXPECT_EQ(book->bookWidth, 333);
    EXPECT_EQ(book->fxPlotSize, wxSize(188, 100));
    EXPECT_EQ(book->fxSliderSize.x, 188);
    EXPECT_EQ(book->fxBoxSize.x, 200);
    EXPECT_EQ(book->masterPlotSize, wxSize(196, 100));
    EXPECT_EQ(book->masterSliderSize.x, 190);
    EXPECT_EQ(book->masterBoxSize.x, 204);
    // Previews 0 to 4 take the fx plot width and 5 to 8 the master one; the first and the last
    // stand for the two groups.
    EXPECT_EQ(book->previewPlot[0]->getPlotWidth(), 188);
    EXPECT_EQ(book->previewPlot[8]->getPlotWidth(), 196);

    struct Case {
        // Widths are whole pixels with fractions cut off. The row for 209 expects a master slider
        // of 84, where rounding the product would give 85.
        int width, fxPlot, fxBox, masterPlot, masterSlider, masterBox;
    } cases[] = {
        {224, 90, 95, 100, 97, 105},
        // 0.85 * 100 is just below 85, though the double product rounds to 85
        {209, 76, 81, 87, 84, 91},
        {500, 338, 359, 342, 332, 357},
    };
    for (const Case& c : cases) {
        // build() overwrites the frame pointer without deleting the old frame, so the old one has
        // to go first.
        destroyFrame();
        build(c.width);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(book->fxPlotSize.x, c.fxPlot);
        // The fx sliders are as wide as the fx plot, hence the shared column.
        EXPECT_EQ(book->fxSliderSize.x, c.fxPlot);
        EXPECT_EQ(book->fxBoxSize.x, c.fxBox);
        EXPECT_EQ(book->masterPlotSize.x, c.masterPlot);
        EXPECT_EQ(book->masterSliderSize.x, c.masterSlider);
        EXPECT_EQ(book->masterBoxSize.x, c.masterBox);
    }
}

TEST_F(BookTest, RowTogglesShowAllHideAllAndOneToggle)
{
    const int rows = grid->GetNumberRows();
    const int height = grid->GetDefaultRowSize();
    // These four effects start with their toggle off and their row at height 0; the other rows
    // start visible.
    auto startsHidden = [](const wxString& label) {
        return label == "fade in" || label == "fade out" || label == "bandpass" || label == "bandstop";
    };
    for (int r = 0; r < rows; ++r) {
        wxToggleButton* t = book->rowToggle(r);
        ASSERT_NE(t, nullptr) << r;
        const wxString label = grid->GetRowLabelValue(r);
        EXPECT_EQ(t->GetLabel(), label);
        // Toggle ids follow the row number, so the tremolo toggle in row 8 has id 2008.
        EXPECT_EQ(t->GetId(), 2000 + r);
        EXPECT_EQ(t->GetValue(), !startsHidden(label)) << label;
        EXPECT_EQ(grid->GetRowSize(r), startsHidden(label) ? 0 : height) << label;
    }
    // A row number one past the end gives null instead of a toggle.
    EXPECT_EQ(book->rowToggle(rows), nullptr);

    click(SettingsBook::ID_HIDE_ALL);
    for (int r = 0; r < rows; ++r) {
        EXPECT_FALSE(book->rowToggle(r)->GetValue());
        EXPECT_EQ(grid->GetRowSize(r), 0);
    }
    // Show all also opens the four rows that were hidden at the start, so it does not simply
    // restore the earlier state.
    click(SettingsBook::ID_SHOW_ALL);
    for (int r = 0; r < rows; ++r) {
        EXPECT_TRUE(book->rowToggle(r)->GetValue());
        EXPECT_EQ(grid->GetRowSize(r), height);
    }

    // one toggle changes its own row only
    wxToggleButton* tremolo = book->rowToggle(8);
    // SetValue only changes the button's look and state; the row reacts to the event sent next.
    tremolo->SetValue(false);
    sendCommand(tremolo, wxEVT_TOGGLEBUTTON, 0);
    for (int r = 0; r < rows; ++r)
        EXPECT_EQ(grid->GetRowSize(r), r == 8 ? 0 : height) << r;
    tremolo->SetValue(true);
    sendCommand(tremolo, wxEVT_TOGGLEBUTTON, 1);
    EXPECT_EQ(grid->GetRowSize(8), height);

    // the main window restores toggles and applies them
    book->rowToggle(3)->SetValue(false);
    // No event was sent for row 3, so its height changes only because applyShownRows() reads the
    // toggles again. Row 4 shows that the neighbour is untouched.
    book->applyShownRows();
    EXPECT_EQ(grid->GetRowSize(3), 0);
    EXPECT_EQ(grid->GetRowSize(4), height);
}

TEST_F(BookTest, GridWithoutRowsHasNoToggles)
{
    destroyFrame();
    // Built by hand because build() always fills the grid with effect names. Storing the pointers
    // in the fixture lets TearDown() delete the frame as usual.
    frame = new wxFrame(nullptr, wxID_ANY, "settings");
    grid = new EffectsGrid(frame, wxID_ANY, {}, 16, 16, -1, false);
    book = new SettingsBook(frame, &host, wxID_ANY, grid, 333, settingstest::finishingNames());
    EXPECT_EQ(book->rowToggle(0), nullptr);
    // Both buttons must still exist, since click() fails on a missing id, and their handlers must
    // cope with zero rows.
    click(SettingsBook::ID_SHOW_ALL);
    click(SettingsBook::ID_HIDE_ALL);
    EXPECT_EQ(book->effectsChainBox->GetCount(), 0u);
}

TEST_F(BookTest, IdleRebuildsOnlyWhileThePaneIsShown)
{
    // Clearing first proves that the nine flags come from invalidatePreviews() and not from
    // construction.
    book->previewDirty.fill(false);
    book->invalidatePreviews();
    EXPECT_EQ(dirtyCount(), 9);

    host.shown = false;
    idle();
    // While the pane is hidden the flags stay set, so the work is postponed and not lost: the next
    // idle event after showing does it.
    EXPECT_EQ(dirtyCount(), 9);
    for (const auto& curve : book->previewCurve)
        EXPECT_TRUE(curve.empty());

    host.shown = true;
    idle();
    EXPECT_EQ(dirtyCount(), 0);
    // A curve has as many points as its plot has pixels, or one more: width 188 gives 188 or 189,
    // and width 196 gives 197.
    const size_t points[] = {189, 188, 188, 188, 188, 197, 197, 197, 197};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(book->previewCurve[i].size(), points[i]) << "preview " << i;
        // The plot keeps the address of the notebook's own vector, so that vector must stay in
        // place for as long as the plot uses it.
        EXPECT_EQ(book->previewPlot[i]->getData(), &book->previewCurve[i]) << i;
        EXPECT_EQ(book->previewPlot[i]->getPoints().size(), points[i]) << i;
    }
}

TEST_F(BookTest, ResetsLeaveTheUnresetControlsAlone)
{
    // Moves the controls away from their usual values so that a reset, or the lack of one, can be
    // seen.
    for (const settings::ControlSpec& s : settings::controlTable()) {
        if (s.kind == settings::ControlKind::Slider)
            book->setControlValue(s.control, s.maxValue);
        else if (s.kind == settings::ControlKind::CheckBox)
            book->setControlValue(s.control, 1);
        else if (s.kind == settings::ControlKind::RadioBox)
            book->setControlValue(s.control, 1);
    }
    host.compensations.clear();
    book->previewDirty.fill(false);
    book->resetControls();

    for (const settings::ControlSpec& s : settings::controlTable()) {
        SCOPED_TRACE(s.member);
        const int v = book->controlValue(s.control);
        switch (s.kind) {
        // A slider marked as resetting goes to its reset value; the others must still hold the
        // maximum set above.
        case settings::ControlKind::Slider: EXPECT_EQ(v, s.resets ? s.resetValue : s.maxValue); break;
        case settings::ControlKind::CheckBox: EXPECT_EQ(v, s.resets ? 0 : 1); break;
        // Radio boxes are left out of the reset and keep index 1.
        case settings::ControlKind::RadioBox: EXPECT_EQ(v, 1); break;
        case settings::ControlKind::Button: break;
        }
    }
    // The loop above trusts the table, so these literals pin the table itself. This slider starts
    // at 6000 but resets to 60: the reset value is separate from the initial one.
    EXPECT_EQ(book->masterFilterBandLoSlider->GetValue(), 60);
    EXPECT_EQ(book->loudSlopeLo->GetValue(), 1500);
    EXPECT_EQ(book->tremoloDepth->GetValue(), 100);
    EXPECT_EQ(book->fadeInRange->GetValue(), 8000);
    EXPECT_EQ(book->songLength->GetValue(), 8);
    EXPECT_EQ(book->playbackCompensation->GetValue(), 200);
    EXPECT_TRUE(book->playbackCompensationCheckbox->GetValue());
    EXPECT_TRUE(book->songShuffleVersesCheckbox->GetValue());
    // resets raise no events
    EXPECT_EQ(dirtyCount(), 0);
    EXPECT_TRUE(host.compensations.empty());
}

TEST_F(BookTest, ConstructionUnchecksEveryCheckBox)
{
    for (const settings::ControlSpec& s : settings::controlTable())
        if (s.kind == settings::ControlKind::CheckBox) {
            EXPECT_EQ(book->controlValue(s.control), 0) << s.member;
        }
}

TEST_F(BookTest, WarpListAppliesOperationsAndDistortKeepsItsTraversalOrder)
{
    book->warpPatternList->SetSelection(1);
    sendCommand(book->warpPatternList, wxEVT_LISTBOX, 1);
    // Operation 1 switches on a falling diagonal: c = 0 checks cell (3, 0) and c = 3 checks cell
    // (0, 3).
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(book->warpGrid->isCellOn(3 - c, c)) << c;
    EXPECT_FALSE(book->warpGrid->isCellOn(0, 4));

    std::vector<wxWindow*> order;
    // Children are listed in creation order, which is also the default order of the Tab key.
    // Filtering by name keeps the sliders and the check box and skips other children such as
    // labels.
    for (wxWindow* child : book->masterDistortCutoff->GetParent()->GetChildren())
        if (child->GetName() == "slider" || child->GetName() == "check")
            order.push_back(child);
    EXPECT_EQ(order, (std::vector<wxWindow*>{book->masterDistortCutoff, book->masterDistortPregain,
                                             book->masterDistortPostgain, book->distortToneShaping1,
                                             book->distortToneShaping2, book->distortFeedback,
                                             book->masterDistortCheckbox}));
}

TEST_F(BookTest, PageSelectionIgnoresIndicesThatNameNoPage)
{
    book->selectPage(1);
    // Acts on the tree of the selected page, here the fx tree, so the page has to be chosen first.
    book->selectTreePage(14);
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_EQ(book->currentTreePage(), 14);
    // The fx tree has 20 nodes, so 20 is one past its last index, just as 6 is for the six pages.
    book->selectTreePage(20);
    book->selectTreePage(-1);
    book->selectPage(6);
    book->selectPage(-3);
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_EQ(book->currentTreePage(), 14);
    book->selectPage(0);
    // The valid range depends on the tree: 21 is the last node of the master tree but would be
    // ignored in the fx tree.
    book->selectTreePage(21);
    EXPECT_EQ(book->currentTreePage(), 21);
    book->selectPage(3);
    // The presets page has no tree, so there is no current node to report.
    EXPECT_EQ(book->currentTreePage(), -1);
    book->selectTreePage(2);
    // Choosing a tree node on a page without a tree must not reach a hidden tree; the master tree
    // keeps 21.
    EXPECT_EQ(book->masterTreebook->GetSelection(), 21);
}
