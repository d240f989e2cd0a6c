// The main window's configuration: read once while the window is built,
// written once when it is destroyed.
#include "vrankerFrame.h"

#include "EffectsGrid.h"
#include "GaplessLooper.h"
#include "SettingsBook.h"
#include "WarpGrid.h"

#include <wx/aui/auibar.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/tglbtn.h>
#include <wx/tokenzr.h>

#include <set>

// Carries the window's settings between sessions: one method pushes stored values into the
// controls, the other collects them into a Values object and writes it. Stored values are
// optional, so a missing entry leaves its control as built or takes a default given here. The
// order of restoring matters: the factory preset is loaded before the saved machine state, so the
// saved state has the last word.
bool vrankerFrame::readConfiguration()
{
    const Configuration::Values c = config.read();
    // Newest first in the file: the oldest goes in first.
    for (auto it = c.recentFiles.rbegin(); it != c.recentFiles.rend(); ++it)
        fileHistory.AddFileToHistory(*it);
    buildFileMenu(true);
    if (!c.isCurrent()) {
        setStatus(Configuration::OUT_OF_DATE_MESSAGE);
        configOutOfDate = true;
    }
    if (c.showSettingsBook.value_or(true))
        DoToggleControls();
    if (c.currentSettingsBookPage) {
        const long page = *c.currentSettingsBookPage;
        // writeConfiguration stores -1 when the book has no selected page, and a stored number may
        // exceed the pages of this book, so both ends are checked.
        if (page >= 0 && page < static_cast<long>(settingsBook->GetPageCount())) {
            settingsBook->selectPage(static_cast<int>(page));
            if ((page == 0 || page == 1) && c.currentTreeBookPage)
                settingsBook->selectTreePage(static_cast<int>(*c.currentTreeBookPage));
        }
    }
    // An empty optional does not equal false, so this runs for a stored false alone; a missing
    // entry leaves the link as it was built.
    if (c.stickyFx == false)
        DoLinkEffects();
    if (c.loop.value_or(false))
        DoToggleLoop();
    if (c.playbackCompensation)
        settingsBook->setControlValue(settings::Ctl::playbackCompensation, *c.playbackCompensation);
    if (c.playbackCompensationChecked)
        settingsBook->setControlValue(settings::Ctl::playbackCompensationCheckbox, *c.playbackCompensationChecked);
    if (c.warpGrid)
        settingsBook->warpGrid->fromText(*c.warpGrid);
    else
        settingsBook->warpGrid->applyOperation(0);
    if (c.songLength)
        settingsBook->setControlValue(settings::Ctl::songLength, *c.songLength);
    if (c.songShuffleVersesChecked)
        settingsBook->setControlValue(settings::Ctl::songShuffleVersesCheckbox, *c.songShuffleVersesChecked);
    if (c.volume) {
        volumeCtrl->SetValue(static_cast<int>(*c.volume));
        // Setting a spin control from code sends no event, so the new volume has to be applied by
        // hand.
        DoVolumeChanged();
    }
    // Rows are stored by label, not by number. "A|B|" yields A and B, since the tokenizer drops
    // the empty piece after the last bar; those two toggles go up and the others down.
    if (c.hideFxRows) {
        std::set<wxString> hidden;
        wxStringTokenizer pieces(*c.hideFxRows, "|", wxTOKEN_STRTOK);
        while (pieces.HasMoreTokens())
            hidden.insert(pieces.GetNextToken());
        for (int row = 0; row < effectsGrid->GetNumberRows(); ++row)
            if (wxToggleButton* toggle = settingsBook->rowToggle(row))
                toggle->SetValue(hidden.count(toggle->GetLabel()) == 0);
        settingsBook->applyShownRows();
    }
    if (c.factoryListView) {
        wxListView* list = settingsBook->factoryListView;
        // Matches by name, because a row number could mean another preset once the list changes.
        // Passing false sets the controls without opening the preset's loop.
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == *c.factoryListView) {
                loadFactoryPreset(row, false);
                factoryPresetRestored = true;
                break;
            }
    }
    if (c.sharePreset)
        sharePreset = *c.sharePreset;
    if (c.shareAuthor)
        shareAuthorText = *c.shareAuthor;
    if (c.sharePasscode)
        sharePasscodeText = *c.sharePasscode;
    if (c.shareEmail)
        shareEmailText = *c.shareEmail;
    if (c.communityPresets)
        settingsBook->setCommunityList(*c.communityPresets);
    // A missing text and an empty one are both skipped, which leaves the preset's settings in
    // place.
    if (!c.state.value_or(wxString()).empty())
        setMachineState(*c.state, false);
    return c.showTransportOnly.value_or(false);
}

// Reads the live controls, menu marks and toolbar toggles, so it must run while those still exist.
void vrankerFrame::writeConfiguration()
{
    Configuration::Values out;
    out.showSettingsBook = viewMenu->IsChecked(ID_CONTROLS);
    out.showTransportOnly = viewMenu->IsChecked(ID_TRANSPORT_ONLY);
    out.currentSettingsBookPage = settingsBook->GetSelection();
    out.currentTreeBookPage = settingsBook->currentTreePage();
    out.playbackCompensation = settingsBook->controlValue(settings::Ctl::playbackCompensation);
    out.playbackCompensationChecked = settingsBook->controlValue(settings::Ctl::playbackCompensationCheckbox) != 0;
    out.volume = volumeCtrl->GetValue();
    out.warpGrid = settingsBook->warpGrid->toText();
    out.songLength = settingsBook->controlValue(settings::Ctl::songLength);
    out.songShuffleVersesChecked = settingsBook->controlValue(settings::Ctl::songShuffleVersesCheckbox) != 0;
    out.stickyFx = mapToolbar->GetToolToggled(ID_LINK_EFFECTS);
    out.loop = toolbar->GetToolToggled(ID_LOOP);
    out.sharePreset = sharePreset;
    out.shareAuthor = shareAuthorText;
    out.sharePasscode = sharePasscodeText;
    out.shareEmail = shareEmailText;
    out.communityPresets = settingsBook->communityPresets;
    wxString hidden;
    for (int row = 0; row < effectsGrid->GetNumberRows(); ++row)
        if (wxToggleButton* toggle = settingsBook->rowToggle(row))
            if (!toggle->GetValue())
                hidden << toggle->GetLabel() << "|";
    out.hideFxRows = hidden;
    // The list gives -1 when nothing is selected; an empty name is stored then, instead of asking
    // for the text of row -1.
    const long selected = settingsBook->factoryListView->GetFirstSelected();
    out.factoryListView = selected >= 0 ? settingsBook->factoryListView->GetItemText(selected, 0) : wxString();
    out.state = getMachineState();
    // Index 0 is the most recent file, which gives the newest-first order that readConfiguration
    // reverses.
    for (size_t i = 0; i < fileHistory.GetCount(); ++i)
        out.recentFiles.push_back(fileHistory.GetHistoryFile(i));
    config.write(out);
}
