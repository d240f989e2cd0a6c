// The main window's loop files: opening and importing loops, documents and
// factory presets.
#include "vrankerFrame.h"

#include "GaplessLooper.h"
#include "MachineStateDocument.h"
#include "MonochromeGrid.h"
#include "Mp3Decoder.h"
#include "SavePath.h"
#include "SongBuilder.h"
#include "WarpGrid.h"
#include "MachineStateText.h"
#include "ScopedLock.h"
#include "SettingsBook.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>

#include <atomic>
#include <cstdio>
#include <exception>

// Moves loops, songs and machine states between disk and the window. The open, drop and
// recent-file commands meet in openFromCommand, which hands the window's shared loop to DoOpen;
// that reads the file, renders it and restarts the undo history. Saving a song uses DoOpen too,
// but with a loop object of its own. The save commands pass the chosen name through savePathFor,
// where an empty result means the user backed out. Failures end in a status text, a printed line
// or a false result.
bool vrankerFrame::DoOpen(LoopSlicer& loop, const wxString& path)
{
    ScopedLock lock(&criticalSection, &lockDepth);
    // Tells the window's own loop from a caller's private one. With a private loop a wait that
    // times out does not stop the open, and the play cache and the last rendered output stay
    // valid.
    const bool shared = &loop == &render->loop();
    // The worker may still render into the window's loop object: leave it alone.
    if (!waitForThread() && shared)
        return false;
    for (int field = 0; field < STATUS_FIELD_COUNT; ++field)
        setStatus(wxEmptyString, field);
    if (!wxFileName::FileExists(path)) {
        setStatus(path + _(" doesn't exist"));
        return false;
    }
    if (path.Lower().Contains(".vrank")) {
        setStatus(_("not a sample"));
        return false;
    }
    try {
        if (shared) {
            // A new loop makes every cached rendering stale; what plays from the cache stops first.
            if (playCache.holds(looper->loadedFile()))
                DoStop();
            playCache.clear();
            render->forgetOutput();
        }
        loop.reset();
        std::string narrow(path.utf8_str());
        // narrow may now name a decoded temporary file, while path keeps the name the user chose;
        // the status texts and the recent files use path.
        convertMp3(narrow);
        if (!loop.read(narrow)) {
            setStatus("can't read " + path);
            return false;
        }
        loopLoaded = true;
        vrankSync(loop);
    } catch (const std::exception& e) {
        std::printf("DoOpen: %s\n", e.what());
        std::fflush(stdout);
        return false;
    }
    setStatusIfChanged(loop.channels == 2 ? _("stereo") : _("mono"), STATUS_CHANNELS);
    setStatusIfChanged(wxString::Format(_("%i Hz"), loop.samplerate), STATUS_SAMPLE_RATE);
    // One text serves both the history and the render control, so both start from the state that
    // was just rendered.
    const wxString state = getMachineState();
    history.reset(state);
    render->setLastState(state);
    fileHistory.AddFileToHistory(path);
    buildFileMenu(true);
    updateWaveforms();
    return true;
}

// Replaces path with the file to read. A temporary file is recorded before anything else, so it is
// known to the window even if the later read fails.
void vrankerFrame::convertMp3(std::string& path)
{
    const Mp3Decoder::Result result = Mp3Decoder().convert(path);
    if (!result.tempFile.empty())
        tempFiles.push_back(result.tempFile);
    if (!result.message.empty())
        setStatus(result.message);
    path = result.path;
}

wxString vrankerFrame::playablePath(const wxString& path)
{
    std::string narrow(path.utf8_str());
    convertMp3(narrow);
    return wxString::FromUTF8(narrow);
}

// Returns the path to write, so callers must use the result and not the chosen name. If the user
// picks "take" and the target becomes "take.wav", an existing "take.wav" is replaced only after a
// yes.
wxString vrankerFrame::savePathFor(const wxString& chosen, const wxString& extension)
{
    const SavePath target = SavePath::withExtension(chosen, extension);
    // The dialog asked about the name without the extension, not about this file.
    if (target.mustAskBeforeReplacing() &&
        !confirm(wxString::Format(_("%s already exists. replace it?"), target.path)))
        return wxString();
    return target.path;
}

void vrankerFrame::openFromCommand(const wxString& path)
{
    // The machine-state text cannot carry these characters in a path.
    if (!MachineStateText::isStorablePath(path)) {
        setStatus(_("can't open a file whose path holds \"|\" or \"=\""));
        return;
    }
    // Giving up here comes before inputFile changes, so the window keeps naming the loop it still
    // holds.
    if (render->isRunning() && !waitForThread())
        return;
    // Set before DoOpen, because DoOpen itself takes the machine state that starts the undo
    // history.
    inputFile = path;
    loopLoaded = DoOpen(render->loop(), inputFile);
    if (loopLoaded)
        updateTitle(inputFile);
}

void vrankerFrame::OnOpen(wxCommandEvent&)
{
    const wxString path = chooseFile(_("Choose a file"),
                                     _("All files (*.*)|*.*|WAV files (*.wav)|*.wav|MP3 files (*.mp3)|*.mp3|AIFF "
                                       "files (*.aiff)|*.aiff|FLAC files (*.flac)|*.flac"),
                                     wxFD_OPEN);
    if (!path.empty())
        openFromCommand(path);
}

void vrankerFrame::OnDropFiles(wxDropFilesEvent& event)
{
    if (event.GetNumberOfFiles() <= 0 || !event.GetFiles())
        return;
    // Of several dropped files the first one is opened and the rest are ignored.
    openFromCommand(event.GetFiles()[0]);
}

void vrankerFrame::OnFileHistory(wxCommandEvent& event)
{
    // The third entry has the ID ID_FIRST_RECENT_FILE + 2 and gives index 2. An ID below the first
    // would wrap to a huge unsigned number, so the one check below covers both ends.
    const size_t index = static_cast<size_t>(event.GetId() - ID_FIRST_RECENT_FILE);
    if (index >= fileHistory.GetCount())
        return;
    const wxString path = fileHistory.GetHistoryFile(index);
    if (!path.empty())
        openFromCommand(path);
}

// With reopen false the preset changes the controls but leaves the loop alone. A row outside the
// list, such as -1 for no selection, gives no name to look up and is not selected.
void vrankerFrame::loadFactoryPreset(int row, bool reopen)
{
    wxListView* list = settingsBook->factoryListView;
    const wxString name = row >= 0 && row < list->GetItemCount() ? list->GetItemText(row, 0) : wxString();
    const auto it = settingsBook->factoryPresetFiles.find(name);
    if (it != settingsBook->factoryPresetFiles.end())
        setMachineState(MachineStateDocument::load(it->second), reopen);
    if (row >= 0 && row < list->GetItemCount())
        list->Select(row);
}

// False means that loading or applying threw an exception. A text that does not parse changes
// nothing and still returns true.
bool vrankerFrame::loadMachineState(const wxString& path)
{
    try {
        setMachineState(MachineStateDocument::load(path), true);
    } catch (const std::exception& e) {
        std::printf("loadMachineState: %s\n", e.what());
        std::fflush(stdout);
        return false;
    }
    return true;
}

void vrankerFrame::OnRestorePreset(wxCommandEvent&)
{
    settingsBook->loadFactoryRow(static_cast<int>(settingsBook->factoryListView->GetFirstSelected()));
}

void vrankerFrame::OnLoadMachineState(wxCommandEvent&)
{
    const wxString path =
        chooseFile(_("Load machine state"), _("All files (*.*)|*.*|VRANK files (*.vrank)|*.vrank"), wxFD_OPEN);
    if (!path.empty())
        loadMachineState(path);
}

void vrankerFrame::OnSaveMachineState(wxCommandEvent&)
{
    const wxString path = chooseFile(_("Save machine state"), "*.vrank", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (!path.empty())
        saveMachineState(path);
}

void vrankerFrame::saveMachineState(const wxString& chosenPath)
{
    const wxString path = savePathFor(chosenPath, MachineStateDocument::EXTENSION);
    if (!path.empty())
        setStatus(MachineStateDocument::saveMessage(MachineStateDocument::save(path, getMachineState())));
}

void vrankerFrame::OnSave(wxCommandEvent&)
{
    const wxString path =
        chooseFile(_("Save As"), "All files (*.*)|*.*|WAV files (*.wav)|*.wav", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (!path.empty())
        saveLoop(path);
}

// Writes the existing rendering if it matches the controls, and otherwise renders first. The state
// is taken once, so the checks before and after rendering compare against the same text.
void vrankerFrame::saveLoop(const wxString& chosenPath)
{
    const wxString path = savePathFor(chosenPath, ".wav");
    if (path.empty())
        return;
    ScopedLock lock(&criticalSection, &lockDepth);
    LoopSlicer& loop = render->loop();
    // Only the rendering of the state the user hears now is written.
    const wxString state = getMachineState();
    if (waitForThread() && !render->hasOutputFor(state))
        vrankSync(loop);
    // Catches both ways to end up without a usable rendering: the wait ran out and the worker is
    // still busy, or vrankSync finished without output for this state.
    if (render->isRunning() || !render->hasOutputFor(state)) {
        std::printf("OnSave: w->getState() != WAV16_HAS_DATA_OUT\n");
        std::fflush(stdout);
        setStatus(_("can't save ") + path);
        return;
    }
    if (!loop.write(std::string(path.utf8_str())))
        setStatus(_("can't write file to disk"));
}

void vrankerFrame::OnSaveSong(wxCommandEvent&)
{
    saveSong();
}

void vrankerFrame::saveSong()
{
    // The loop object holds pointers to these two, so they are declared before it and outlive it.
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer song(&cancel, &message, RenderControl::CROSSFADE);
    if (!DoOpen(song, inputFile))
        return;
    setStatus("preparing to save song...");
    SongBuilder::Options options;
    options.verses = settingsBook->controlValue(settings::Ctl::songLength);
    options.warped = settingsBook->controlValue(settings::Ctl::songShuffleVersesCheckbox) != 0;
    // The key is filled in whether or not the warped option is set; the option tells the builder
    // which case applies.
    settingsBook->warpGrid->getWarpKey(options.warpKey);
    mapGrid->getPattern(options.pattern);
    std::vector<double> samples;
    std::string reason = "no rendering";
    // The build is tried only on a finished rendering. Without one, reason keeps its first value
    // and that is what gets printed.
    const bool built = song.getState() == WAV16_HAS_DATA_OUT &&
                       SongBuilder::build(song.dataOut, song.channels, options, samples, reason);
    if (!built) {
        std::printf("OnSaveSong: %s\n", reason.c_str());
        std::fflush(stdout);
    }
    setStatus(wxEmptyString);

    const wxString chosen = chooseFile(_("Save Song"), "All files (*.*)|*.*|WAV files (*.wav)|*.wav",
                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (chosen.empty())
        return;
    const wxString path = savePathFor(chosen, ".wav");
    if (path.empty())
        return;
    // A failed build does not stop the dialog; it is reported here, once a path is known. Testing
    // built first keeps unfinished samples from being written.
    if (!built || !song.writeSamples(std::string(path.utf8_str()), samples))
        setStatus("can't save " + path);
}
