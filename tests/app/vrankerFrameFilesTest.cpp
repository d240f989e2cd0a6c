/*
 * Checks what the window writes to disk and reads back: its configuration, machine state
 * documents, saved loops, songs and a decoded MP3. Menu commands go through the frame as a user's
 * would, while the chooseFile and confirm hooks stand in for the dialogs. Results are then read
 * from the files themselves, the status bar and the undo history. Failed or cancelled saves are
 * covered too, and these must leave older files as they were.
 */
#include "FrameTestSupport.h"

#include "Configuration.h"
#include "MachineStateDocument.h"
#include "ProgramFolders.h"

#include <sndfile.h>
#include <wx/aui/auibar.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/tglbtn.h>

#include <cmath>

using frametest::command;
using frametest::FrameTest;

namespace {

// Frames of a WAV file as libsndfile reads it; -1 when it does not open.
long frames(const std::string& path, int* channels = nullptr)
{
    // libsndfile wants the info structure zeroed before a file is opened for reading.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return -1;
    // The info was filled in by sf_open, so it can still be read after the handle is closed. On
    // failure the caller's channel count is left untouched.
    sf_close(f);
    if (channels)
        *channels = info.channels;
    return static_cast<long>(info.frames);
}

// Answers the window's file dialogs with the given paths, in turn.
void answerDialogs(vrankerFrame* frame, std::vector<wxString> paths)
{
    // The hook owns a copy of the paths and its own position in them, hence the mutable lambda.
    // Once the paths run out it returns an empty string, which the window takes as a cancelled
    // dialog.
    frame->chooseFile = [paths, i = size_t(0)](const wxString&, const wxString&, long) mutable {
        return i < paths.size() ? paths[i++] : wxString();
    };
}

} // namespace

TEST_F(FrameTest, AFirstStartIsOutOfDateAndAppliesTheFirstFactoryPreset)
{
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_MESSAGE), "Configuration file out of date");
    wxListView* presets = frame->getSettingsBook()->factoryListView;
    ASSERT_GT(presets->GetItemCount(), 0);
    EXPECT_EQ(presets->GetFirstSelected(), 0);
    const wxString preset = MachineStateDocument::load(frame->getSettingsBook()->factoryPresetFiles.at(presets->GetItemText(0)));
    auto pairs = [](const wxString& text) { return wxSplit(text, '|'); };
    // The window shows the preset: every pair the preset holds is in the state.
    const wxArrayString shown = pairs(frame->getMachineState());
    for (const wxString& pair : pairs(preset)) {
        // The sample path is left out, because the window may hold another path for the same loop
        // than the preset text does. Index searches the whole array, so the order of the pairs
        // doesn't matter.
        if (!pair.StartsWith("fileIn=")) {
            EXPECT_NE(shown.Index(pair), wxNOT_FOUND) << pair.utf8_str();
        }
    }
}

TEST_F(FrameTest, TheWindowComesBackAsItWasLeft)
{
    // Each of the following changes differs from the start-up value, so a setting that was not
    // saved would show up as its default in the second window.
    frame->getMapGrid()->setCell(true, 3, 2);
    command(frame, ID_LOOP);
    command(frame, ID_LINK_EFFECTS);
    frame->getVolumeCtrl()->SetValue(6);
    frame->getSettingsBook()->rowToggle(7)->SetValue(false); // "reverse", shown when the notebook is built
    frame->shareAuthor() = "dj test";
    frame->sharePasscode() = "s3cret-passcode";
    const wxString state = frame->getMachineState();
    // Destroying the window is what brings the configuration file up to date, so it has to come
    // before the file is read.
    frametest::destroyFrame(frame);

    const std::string ini = testfiles::readFile(std::string(Configuration::userFilePath().utf8_str()));
    EXPECT_NE(ini.find("version=1160"), std::string::npos);
    EXPECT_NE(ini.find("loop=1"), std::string::npos);
    EXPECT_NE(ini.find("stickyFx=0"), std::string::npos);
    // Only "reverse" was switched off above; the other four names are rows that are hidden without
    // the test touching them.
    EXPECT_NE(ini.find("hideFxRows=reverse|bandpass|bandstop|fade in|fade out|"), std::string::npos);
    // The passcode must not stand in the file as plain text, yet the second window has to get it
    // back below.
    EXPECT_EQ(ini.find("s3cret-passcode"), std::string::npos);
    // Masking with 0777 drops the file type bits; 0600 leaves reading and writing to the owner
    // alone.
    EXPECT_EQ(testfiles::modeOf(std::string(Configuration::userFilePath().utf8_str())) & 0777, 0600u);

    frame = new vrankerFrame(nullptr, "vranker");
    frame->Show();
    EXPECT_NE(frame->GetStatusBar()->GetStatusText(STATUS_MESSAGE), "Configuration file out of date");
    EXPECT_EQ(frame->getMachineState(), state);
    EXPECT_TRUE(frame->getToolbar()->GetToolToggled(ID_LOOP));
    EXPECT_FALSE(frame->getMapToolbar()->GetToolToggled(ID_LINK_EFFECTS));
    EXPECT_EQ(frame->getVolumeCtrl()->GetValue(), 6);
    EXPECT_FALSE(frame->getSettingsBook()->rowToggle(7)->GetValue());
    // The neighbouring row was left on, so a list restored one row off would fail here.
    EXPECT_TRUE(frame->getSettingsBook()->rowToggle(8)->GetValue());
    EXPECT_EQ(frame->shareAuthor(), "dj test");
    EXPECT_EQ(frame->sharePasscode(), "s3cret-passcode");
}

TEST_F(FrameTest, MachineStateDocumentsSaveExactlyTheTextAndLoadItBack)
{
    const std::string dir = testfiles::freshDir("documents");
    frame->getMapGrid()->setCell(true, 5, 5);
    const wxString state = frame->getMachineState();
    // The name has no extension; the window adds ".vrank", as the file read below shows.
    answerDialogs(frame, {wxString::FromUTF8(dir) + "my state"});
    command(frame, ID_SAVE_STATE);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_MESSAGE), "saved machine state to disk");
    EXPECT_EQ(testfiles::readFile(dir + "my state.vrank"), std::string(state.utf8_str()));

    // A save that cannot be written says so and leaves the old document alone.
    wxFileName::Mkdir(wxString::FromUTF8(dir) + "folder.vrank");
    // A folder already bears the document's name, so the file can't be put in its place.
    frame->saveMachineState(wxString::FromUTF8(dir) + "folder.vrank");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_MESSAGE), "can't save machine state");

    // The appended extension names an existing file: the window asks first.
    bool asked = false;
    frame->confirm = [&asked](const wxString&) {
        asked = true;
        return false;
    };
    // This makes the state differ from the saved one. If the refused save wrote anyway, the
    // comparison of the file below would notice.
    frame->getMapGrid()->setCell(true, 6, 6);
    frame->saveMachineState(wxString::FromUTF8(dir) + "my state");
    EXPECT_TRUE(asked);
    EXPECT_EQ(testfiles::readFile(dir + "my state.vrank"), std::string(state.utf8_str()));

    answerDialogs(frame, {wxString::FromUTF8(dir) + "my state.vrank"});
    command(frame, ID_LOAD_STATE);
    EXPECT_EQ(frame->getMachineState(), state);
    // Loading starts the history over with the loaded state as its single entry, so undo can't
    // lead back to the state before it.
    EXPECT_EQ(frame->undoHistory().size(), 1u);
}

TEST_F(FrameTest, SaveAsWritesTheRenderingOfTheCurrentState)
{
    const std::string dir = testfiles::freshDir("save as");
    frame->getMapGrid()->setCell(true, 1, 0); // an edit the polling has not rendered yet
    answerDialogs(frame, {wxString::FromUTF8(dir) + "loop"});
    command(frame, ID_SAVE);
    EXPECT_TRUE(frame->renderControl().hasOutputFor(frame->getMachineState()));
    int channels = 0;
    // dataOut holds interleaved stereo samples, so half its size is the number of frames.
    EXPECT_EQ(frames(dir + "loop.wav", &channels), static_cast<long>(frame->loop().dataOut.size() / 2));
    EXPECT_EQ(channels, 2);

    frame->saveLoop(wxString::FromUTF8(dir) + "no/such/folder/x.wav");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_MESSAGE), "can't write file to disk");

    // A loop too short for 32 slices has no rendering: nothing is written.
    const std::string shortLoop = dir + "short.wav";
    // These are 44100 samples, or 22050 stereo frames; cut into 32 slices that leaves about 689
    // frames for each.
    ASSERT_TRUE(testfiles::writeWav16(shortLoop, std::vector<short>(2 * 22050, 1000), 2));
    ASSERT_TRUE(frame->DoOpen(frame->loop(), wxString::FromUTF8(shortLoop)));
    frame->getSliceNoCtrl()->SetValue(32);
    // Setting a spin control from code sends no event, so the handler is called by hand.
    frame->DoSliceNoChanged();
    testfiles::writeFile(dir + "kept.wav", "an older file");
    // The diagnostic goes to standard output, so capturing has to start before the save and end
    // before the text is searched.
    testing::internal::CaptureStdout();
    frame->saveLoop(wxString::FromUTF8(dir) + "kept.wav");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("OnSave: w->getState() != WAV16_HAS_DATA_OUT"),
              std::string::npos);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_MESSAGE), "can't save " + wxString::FromUTF8(dir) + "kept.wav");
    EXPECT_EQ(testfiles::readFile(dir + "kept.wav"), "an older file");
}

TEST_F(FrameTest, SaveSongWritesItsVerses)
{
    const std::string dir = testfiles::freshDir("song");
    frame->getSettingsBook()->setControlValue(settings::Ctl::songLength, 3);
    frame->getMapGrid()->setCell(true, 2, 4);
    renderEdit();
    // Without more than one entry here, the check for a restarted history below would prove
    // nothing.
    ASSERT_GT(frame->undoHistory().size(), 1u);
    const long rendered = static_cast<long>(frame->loop().dataOut.size() / 2);
    // An extension in capitals counts as given: the song lands under exactly this name, with no
    // second ending added.
    answerDialogs(frame, {wxString::FromUTF8(dir) + "song.WAV"});
    command(frame, ID_SAVE_SONG);
    // Each of the 3 verses takes up 1024 frames less than the rendering. A rendering of 100000
    // frames would give 3 * 98976 = 296928.
    EXPECT_EQ(frames(dir + "song.WAV"), 3 * (rendered - 1024));
    EXPECT_EQ(frame->undoHistory().size(), 1u); // the song's open restarts the history

    answerDialogs(frame, {}); // cancelled: nothing is written
    command(frame, ID_SAVE_SONG);
    // The one entry is the song from the first save; the cancelled one added no file.
    EXPECT_EQ(testfiles::entriesIn(dir), 1u);
}

TEST_F(FrameTest, AnMp3OpensThroughTheDecoder)
{
    const std::string dir = testfiles::freshDir("mp3 open");
    std::vector<double> tone(2 * 44100);
    // The samples are interleaved, so i / 2 is the frame number and both channels get the same
    // sine.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3 * std::sin(0.05 * static_cast<double>(i / 2));
    const std::string mp3 = dir + "tone.mp3";
    // The format argument makes this an MP3 despite the helper's name. It needs a libsndfile built
    // with MPEG support.
    ASSERT_TRUE(testfiles::writeWavAs(mp3, tone, 2, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));
    ASSERT_TRUE(frame->DoOpen(frame->loop(), wxString::FromUTF8(mp3)));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_CHANNELS), "stereo");
    EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(STATUS_MESSAGE).empty());
    const auto& temp = frame->getTempFiles();
    EXPECT_FALSE(temp.empty());
}
