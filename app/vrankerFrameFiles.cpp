// The main window's loop files: opening and importing loops, documents and
// factory presets.
#include "vrankerFrame.h"

#include "FileBuffer.h"
#include "GaplessLooper.h"
#include "MachineStateText.h"
#include "ScopedLock.h"
#include "SettingsBook.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>

#include <cstdio>
#include <exception>

bool vrankerFrame::DoOpen(LoopSlicer& loop, const wxString& path)
{
    ScopedLock lock(&criticalSection, &lockDepth);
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
    const wxString state = getMachineState();
    history.reset(state);
    render->setLastState(state);
    fileHistory.AddFileToHistory(path);
    buildFileMenu(true);
    updateWaveforms();
    return true;
}

wxString vrankerFrame::playablePath(const wxString& path)
{
    return path;
}

void vrankerFrame::openFromCommand(const wxString& path)
{
    // The machine-state text cannot carry these characters in a path.
    if (!MachineStateText::isStorablePath(path)) {
        setStatus(_("can't open a file whose path holds \"|\" or \"=\""));
        return;
    }
    if (render->isRunning() && !waitForThread())
        return;
    inputFile = path;
    loopLoaded = DoOpen(render->loop(), inputFile);
    if (loopLoaded)
        updateTitle(inputFile);
}

void vrankerFrame::OnOpen(wxCommandEvent&)
{
    wxString volume, folder;
    wxFileName::SplitPath(inputFile, &volume, &folder, nullptr, nullptr);
    wxFileDialog dialog(this, _("Choose a file"), volume.empty() ? folder : volume + ":" + folder, wxEmptyString,
                        _("All files (*.*)|*.*|WAV files (*.wav)|*.wav|MP3 files (*.mp3)|*.mp3|AIFF files "
                          "(*.aiff)|*.aiff|FLAC files (*.flac)|*.flac"),
                        wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_CANCEL)
        openFromCommand(dialog.GetPath());
}

void vrankerFrame::OnDropFiles(wxDropFilesEvent& event)
{
    if (event.GetNumberOfFiles() <= 0 || !event.GetFiles())
        return;
    openFromCommand(event.GetFiles()[0]);
}

void vrankerFrame::OnFileHistory(wxCommandEvent& event)
{
    const size_t index = static_cast<size_t>(event.GetId() - ID_FIRST_RECENT_FILE);
    if (index >= fileHistory.GetCount())
        return;
    const wxString path = fileHistory.GetHistoryFile(index);
    if (!path.empty())
        openFromCommand(path);
}

void vrankerFrame::loadFactoryPreset(int row, bool reopen)
{
    wxListView* list = settingsBook->factoryListView;
    const wxString name = row >= 0 && row < list->GetItemCount() ? list->GetItemText(row, 0) : wxString();
    const auto it = settingsBook->factoryPresetFiles.find(name);
    if (it != settingsBook->factoryPresetFiles.end()) {
        FileBuffer file(std::string(it->second.mb_str()));
        const wxString text =
            file.getData() ? wxString::FromUTF8(file.getData(), file.getSize()) : wxString();
        setMachineState(text, reopen);
    }
    if (row >= 0 && row < list->GetItemCount())
        list->Select(row);
}

bool vrankerFrame::loadMachineState(const wxString& path)
{
    try {
        FileBuffer file(std::string(path.utf8_str()));
        const wxString text =
            file.getData() ? wxString::FromUTF8(file.getData(), file.getSize()) : wxString();
        setMachineState(text, true);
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
    wxFileDialog dialog(this, _("Load machine state"), wxEmptyString, wxEmptyString,
                        _("All files (*.*)|*.*|VRANK files (*.vrank)|*.vrank"), wxFD_OPEN);
    if (dialog.ShowModal() == wxID_CANCEL || dialog.GetPath().empty())
        return;
    loadMachineState(dialog.GetPath());
}

void vrankerFrame::OnSaveMachineState(wxCommandEvent&)
{
}

void vrankerFrame::OnSave(wxCommandEvent&)
{
}

void vrankerFrame::OnSaveSong(wxCommandEvent&)
{
}
