// The whole program as a user meets it: the real vranker started as its own
// process under Xvfb, with empty configuration and data folders, a private
// TMPDIR and the community test server, driven only by simulated keys and
// clicks (xdotool) and watched only through the screen, the window titles
// and the files it writes. The steps run in order; a failing one names
// itself, leaves a picture of the screen beside the test and ends the run.
#include "ChildProcess.h"
#include "CommunityTestServer.h"
#include "ScreenImage.h"
#include "TestFiles.h"
#include "VrankerSession.h"
#include "WindowPicture.h"
#include "XdoTool.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using windowpicture::Band;
using windowpicture::CellGrid;
using windowpicture::Point;

namespace {

// Default limit of waitUntil. Waits with a retry behind them pass a shorter one (4 or 5 s), and
// program start and exit get 30 s.
constexpr auto WAIT = 20s;
const std::string USER = "e2e_user";
const std::string PASSCODE = "Quiet-Lantern-42";
const std::string COMMUNITY_TITLE = "e2e groove";
const std::string COMMUNITY_SAMPLE = "Half_Time_Mono.wav";
const std::string FACTORY_PRESET_SAMPLE = "Four_Floor.wav";
// Counted in rows down from the preset that is selected at start-up, because the click position is
// worked out from that row's top.
constexpr int FACTORY_PRESET_ROW = 4; // "Dub Floor", on the four-to-the-floor loop
constexpr int SLICES = 16;
// In frames. It enters the expected length of the edited render, the upper bound of the slice
// preview and the length of the saved song.
constexpr int CROSSFADE = 1024;
// Zero-based row of the effects grid.
constexpr int REVERSE_ROW = 7;
// Zero-based, left to right. The configuration check at the end of the test expects the same
// number under currentSettingsBookPage.
constexpr int PRESETS_TAB = 3;

// A type of its own lets the retry loops catch a failed wait or requirement and nothing else;
// other exceptions go straight up to the step that is running.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws instead of using a gtest assertion, because ASSERT_ macros leave just the function they
// stand in, while a step's checks sit in nested lambdas and helpers.
void require(bool condition, const std::string& what)
{
    // The text in what is built before the call even when the condition holds, so the values
    // joined into it must be readable at that point.
    if (!condition)
        throw Failure(what);
}

// Polls until the condition holds; the wait is long, the polls are short.
void waitUntil(const std::string& what, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = WAIT)
{
    // The steady clock keeps the limit right when the system time is changed during a run.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // Looked at only after the condition has failed, so the condition is tested at least once.
        // A slow condition can overrun the limit, since it is never interrupted.
        if (std::chrono::steady_clock::now() > end)
            throw Failure("gave up after " + std::to_string(limit.count() / 1000) + " s waiting for " + what);
        std::this_thread::sleep_for(30ms);
    }
}

// Samples are interleaved: six samples in two channels are three frames. A default Wav has no
// channels, and frames() then answers 0 instead of dividing by zero.
struct Wav {
    int channels = 0;
    int samplerate = 0;
    std::vector<short> samples;
    long frames() const { return channels ? static_cast<long>(samples.size()) / channels : 0; }
};

// Read back through libsndfile; empty while the file is missing or unfinished.
Wav readWav(const std::string& path)
{
    Wav wav;
    // libsndfile wants the structure zeroed before a file is opened for reading.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return wav;
    wav.channels = info.channels;
    wav.samplerate = info.samplerate;
    // Sized for whole frames times channels, which is what sf_readf_short fills; that function
    // counts in frames, not in single samples.
    wav.samples.resize(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_short(f, wav.samples.data(), info.frames);
    sf_close(f);
    // A header can announce more frames than have been written so far. Dropping the samples makes
    // such a file look unfinished, and callers poll on samples.empty(); channels and samplerate
    // stay set.
    if (got != info.frames)
        wav.samples.clear();
    return wav;
}

// The highest absolute sample over all channels in the frames from fromFrame up to, but not
// including, toFrame. Frames past the end are ignored, so a range outside the file gives 0, the
// same as silence; check the length first where that matters. A sample of -32768 counts as 32768.
int peakOf(const Wav& wav, long fromFrame, long toFrame)
{
    int peak = 0;
    for (long i = fromFrame * wav.channels; i < toFrame * wav.channels && i < static_cast<long>(wav.samples.size());
         ++i)
        peak = std::max(peak, std::abs(static_cast<int>(wav.samples[static_cast<size_t>(i)])));
    return peak;
}

// Whether a's frames from..to equal b's, which start shift frames later in b.
bool sameFrames(const Wav& a, const Wav& b, long fromFrame, long toFrame, long shift = 0)
{
    // Frame numbers become indexes into the interleaved samples: frame 100 of a stereo file starts
    // at index 200. The start and the shifted start must not be negative, as only the upper ends
    // are checked below.
    const long from = fromFrame * a.channels;
    const long to = toFrame * a.channels;
    const long offset = shift * a.channels;
    // The length tests come before std::equal, so a file that is too short gives false and is not
    // read past its end. The sample rates are not compared.
    return a.channels == b.channels && static_cast<long>(a.samples.size()) >= to &&
           static_cast<long>(b.samples.size()) >= to + offset &&
           std::equal(a.samples.begin() + from, a.samples.begin() + to, b.samples.begin() + from + offset);
}

// Flattens the file into one map: section headers and # lines are skipped, so equal keys of
// different sections fall together and the first one wins. A file that cannot be opened gives an
// empty map.
std::map<std::string, std::string> readIni(const std::string& path)
{
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Split at the first "=", because a value can contain more of them: "state=fileIn=x" gives
        // the key "state" and the value "fileIn=x".
        const size_t eq = line.find('=');
        if (eq != std::string::npos && !line.empty() && line[0] != '[' && line[0] != '#')
            keys.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return keys;
}

// Lines of the program's output that the toolkit or a library printed as a warning.
std::vector<std::string> toolkitWarnings(const std::string& output)
{
    // Matched anywhere in a line and with case respected, so "Warning" and "WARNING" count but
    // "warning" does not. Static, so the expression is compiled once.
    static const std::regex warning("Gtk-|GLib-|Gdk-|GStreamer-|Pango-|dconf-|assert|Assert|Warning|WARNING|"
                                    "CRITICAL|Debug Alert");
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, warning))
            found.push_back(line);
    return found;
}

// One indented line per entry, for the failure messages of the final checks.
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += "  " + l + "\n";
    return out;
}

// The running program together with what the steps know about its screen. The window and the areas
// stay empty until the first step finds them; later steps reuse them without looking again, so the
// main window has to keep its place and size.
class UserRun {
public:
    // The program is not started here; the first step does that. Both spellings of the proxy
    // variable are set because HTTP clients differ in which one they read, and requests to the
    // test server must not go through a proxy. The root is joined to "saved/" directly, so it has
    // to end in "/".
    UserRun(const std::string& root, const std::string& communityUrl)
        : session(VRANKER_PROGRAM, root,
                  {{"VRANKER_COMMUNITY_URL", communityUrl}, {"no_proxy", "127.0.0.1"}, {"NO_PROXY", "127.0.0.1"}}),
          outDir(root + "saved/")
    {
        // The file dialogs are given paths in this folder, so it must exist before the first save.
        std::filesystem::create_directories(outDir);
    }

    VrankerSession session;
    const std::string outDir;
    std::string frameWindow;
    // Screen coordinates, as are the areas derived from it.
    ScreenRect frame;
    CellGrid pattern, effects;
    ScreenRect waveforms;
    ScreenRect settingsPane;
    // Run-folder files already accounted for. Each file a step has waited for goes in here; one
    // left out would be taken for the result of the next playback or preview.
    std::set<std::string> knownWavs;

    ScreenImage picture() const { return ScreenImage::capture(frame); }
    // The steps use field 3, the transport, and field 4, the playback position.
    ScreenImage field(int n) const { return ScreenImage::capture(windowpicture::statusField(frame, n)); }
    // A field counts as empty when every pixel has the colour of its top left one. No text is
    // read; fields are otherwise compared picture against picture.
    static bool emptyField(const ScreenImage& f) { return f.count(f.at(f.rect().x, f.rect().y)) == f.rect().width * static_cast<size_t>(f.rect().height); }

    // Simulated keys are sent without naming a window, so the focus has to be in place before
    // them.
    void focusMain()
    {
        require(XdoTool::focus(frameWindow), "the main window does not take the keyboard focus");
    }

    // A key chord of the main window's command table.
    void command(const std::string& keys)
    {
        focusMain();
        XdoTool::key(keys);
    }

    void click(Point p) { XdoTool::click(p.x, p.y); }

    // Reads the state off the screen: a cell is on when fewer than a quarter of its pixels are
    // pure white. In a cell of 20 by 16 pixels that means at most 79 white ones. After a click the
    // repaint takes time, so callers poll this with waitUntil.
    bool cellOn(const CellGrid& grid, int row, int col) const
    {
        const ScreenRect r = grid.cellRect(row, col);
        const ScreenImage cell = ScreenImage::capture(r);
        return cell.count(0xffffff) < static_cast<size_t>(r.width * r.height) / 4;
    }

    // The play cache and the slice previews write into the run folder.
    std::vector<std::string> newWavs() const
    {
        std::vector<std::string> out;
        for (const std::string& w : session.runFolderWavs())
            if (!knownWavs.count(w))
                out.push_back(w);
        return out;
    }

    // Waits for one new, completely written WAV in the run folder.
    Wav nextWav(const std::string& what)
    {
        Wav wav;
        std::string path;
        waitUntil(what, [&] {
            const std::vector<std::string> fresh = newWavs();
            if (fresh.empty())
                return false;
            // Only the first new file is looked at. It stays new until it has been read
            // completely, and a second new file would be left for the next call.
            path = fresh.front();
            wav = readWav(path);
            return !wav.samples.empty();
        });
        // Marked after the read succeeded, so that the next wait does not return this file again.
        knownWavs.insert(path);
        return wav;
    }

    // "play vranked" is off while a background render runs, as are the other
    // file commands: the key is given again until the command takes it.
    Wav playVrankedNew(const std::string& what)
    {
        // Three attempts of 5 s each. This works only for a state that has not been played yet, as
        // a cached state writes no new file and all three would run out.
        for (int attempt = 0;; ++attempt) {
            command("F3");
            try {
                Wav wav;
                std::string path;
                waitUntil(what, [&] {
                    const std::vector<std::string> fresh = newWavs();
                    if (fresh.empty())
                        return false;
                    path = fresh.front();
                    wav = readWav(path);
                    return !wav.samples.empty();
                }, 5s);
                knownWavs.insert(path);
                return wav;
            } catch (const Failure&) {
                // The third timeout is passed on, with the caller's description in its text.
                if (attempt == 2)
                    throw;
            }
        }
    }

    // A dialog of the program, shown and painted, with the keyboard focus.
    std::string dialog(const std::string& namePattern)
    {
        // The steps here build on each other: the window has to exist before it can be measured,
        // and it has to be painted before keys or clicks can reach its controls.
        std::string window;
        waitUntil("the window \"" + namePattern + "\"", [&] {
            const std::vector<std::string> found = XdoTool::windowsNamed(namePattern);
            window = found.empty() ? std::string() : found.front();
            return !window.empty();
        });
        const XdoTool::Geometry g = XdoTool::geometryOf(window);
        const ScreenRect area{g.x, g.y, g.width, g.height};
        // Empty at first, so at least two pictures are taken before the window can count as
        // painted.
        std::optional<ScreenImage> last;
        waitUntil("the window \"" + namePattern + "\" to finish painting", [&] {
            ScreenImage now = ScreenImage::capture(area);
            // Settled means two equal pictures in a row that hold more than one colour. Without
            // the second condition, a window that is mapped but still blank would pass.
            const bool settled = last && last->samePixels(now) && now.count(now.at(area.x, area.y)) <
                                                                     static_cast<size_t>(area.width * area.height);
            last = now;
            // Added to the pause of waitUntil, so two compared pictures lie at least 180 ms apart.
            if (!settled)
                std::this_thread::sleep_for(150ms);
            return settled;
        });
        require(XdoTool::focus(window), "the window \"" + namePattern + "\" does not take the keyboard focus");
        return window;
    }

    // Also true for a window that has never been shown, so wait for a dialog to appear before
    // using this to see it close.
    bool windowGone(const std::string& namePattern) const { return XdoTool::windowsNamed(namePattern).empty(); }

    // A GTK file dialog: a path typed from "/" goes into its location entry.
    void answerFileDialog(const std::string& title, const std::string& path)
    {
        // Anchored at both ends, so that a window whose title merely contains these words is not
        // taken for the dialog. The title goes into the pattern unescaped.
        const std::string pattern = "^" + title + "$";
        dialog(pattern);
        XdoTool::type(path);
        // The entry completes names while the dialog reads the folder; Return
        // is taken once it has settled.
        for (int attempt = 0;; ++attempt) {
            std::this_thread::sleep_for(400ms);
            XdoTool::key("Return");
            try {
                // The closed dialog is the sign that Return was taken. The short limit leaves time
                // for two more attempts.
                waitUntil("the dialog \"" + title + "\" to close", [&] { return windowGone(pattern); }, 4s);
                return;
            } catch (const Failure&) {
                if (attempt == 2)
                    throw;
                // Gives the dialog the focus again before the next Return. The path is not typed a
                // second time, since it would be added to what is already in the entry.
                dialog(pattern);
            }
        }
    }

    // Unlike the wait in dialog(), this accepts an area of a single colour, which a status field
    // may well be. An area that changes between every two pictures ends in a Failure.
    ScreenImage settled(const ScreenRect& area)
    {
        std::optional<ScreenImage> last;
        ScreenImage now = ScreenImage::capture(area);
        waitUntil("the screen to settle", [&] {
            now = ScreenImage::capture(area);
            const bool same = last && last->samePixels(now);
            last = now;
            if (!same)
                std::this_thread::sleep_for(100ms);
            return same;
        });
        return now;
    }

    // The tab row is looked for in a strip across the settings pane, from 60 to 260 pixels below
    // the window's top.
    std::vector<ScreenRect> tabs() const
    {
        return windowpicture::notebookTabs(picture(), {settingsPane.x, frame.y + 60, settingsPane.width, 200});
    }

    // Reads one pixel column, 20 pixels inside the pane's left edge, from top to bottom; a control
    // that does not cross that column is not found.
    std::vector<Band> paneBands() const
    {
        return windowpicture::bands(picture(), settingsPane.x + 20, settingsPane.y, settingsPane.bottom());
    }
};

} // namespace

TEST(WholeProgram, AMusiciansSession)
{
    // Declared before the run, so it is destroyed after it and still answers while the program is
    // being taken down.
    CommunityTestServer server;
    // The rating step logs in with this pair.
    server.addUser(USER, PASSCODE);
    // The community preset: a factory preset's settings without its input file.
    const std::string presetText = testfiles::readFile(VRANKER_DATA_DIR "/presets/Mono_Tape_Stop.vrank");
    // Stops the test here if the preset has no "|", since the substr below would throw on npos
    // outside any step. The cut text starts at the first "|", the form in which the server keeps a
    // state.
    ASSERT_NE(presetText.find('|'), std::string::npos);
    server.addPreset({COMMUNITY_TITLE, USER, COMMUNITY_SAMPLE, presetText.substr(presetText.find('|')), 0, 0});

    const std::string root = testfiles::freshDir("whole-program");
    UserRun run(root, server.baseUrl());
    int stepNumber = 0;
    std::string failedStep;

    // Runs its body at once. After a failure the remaining steps are skipped, because each one
    // starts from the screen and files the previous ones left behind.
    auto step = [&](const std::string& name, const std::function<void()>& body) {
        if (!failedStep.empty())
            return;
        ++stepNumber;
        std::printf("[ step %2d ] %s\n", stepNumber, name.c_str());
        // Flushed so that the current step can be seen even if the run hangs or is killed.
        std::fflush(stdout);
        try {
            body();
        } catch (const std::exception& e) {
            failedStep = name;
            const std::string shot = std::filesystem::current_path().string() + "/whole-program-failure.ppm";
            // The picture has to be taken before the program is killed, while its windows are
            // still up. An error here is swallowed so that it cannot hide the one that made the
            // step fail.
            try {
                ScreenImage::capture({0, 0, 1280, 1024}).save(shot);
            } catch (const std::exception&) {
            }
            run.session.process().kill();
            // A non-fatal failure: control returns to the test body, which passes over the other
            // steps and leaves before the final checks.
            ADD_FAILURE() << "step " << stepNumber << " (" << name << ") failed: " << e.what()
                          << "\nscreen: " << shot << "\nprogram's standard output:\n"
                          << run.session.standardOutput() << "\nprogram's standard error:\n"
                          << run.session.standardError();
        }
    };

    // Shared between the steps through capture by reference: the first render and the pictures of
    // the transport field serve later steps for comparison.
    Wav first;
    ScreenImage playing, stopped;

    step("first start on the default loop; play, pause and stop on the media control", [&] {
        run.session.start();
        waitUntil("the main window", [&] { return !run.session.mainWindow().empty(); }, 30s);
        run.frameWindow = run.session.mainWindow();
        require(run.session.mainWindowTitle() == VrankerSession::titleFor("Amen_Break.wav"),
                "the title names the default loop, not: " + run.session.mainWindowTitle());
        const XdoTool::Geometry g = XdoTool::geometryOf(run.frameWindow);
        run.frame = {g.x, g.y, g.width, g.height};
        require(g.width == 1024 && g.height == 768, "the window opens 1024 by 768 pixels");
        // Each area is found relative to the one before it: the pattern grid first, then the
        // effects grid, then the waveforms. The first search is polled because the window may
        // exist before it is painted.
        std::optional<CellGrid> grid;
        waitUntil("the pattern grid in the original slice order", [&] {
            grid = windowpicture::patternGrid(run.picture(), SLICES);
            return grid.has_value();
        });
        run.pattern = *grid;
        const ScreenImage shown = run.picture();
        const auto effects = windowpicture::effectsGrid(shown, run.pattern, SLICES);
        require(effects.has_value(), "the effects grid below the pattern grid");
        run.effects = *effects;
        const auto waves = windowpicture::waveformArea(shown, run.effects, run.frame);
        require(waves.has_value(), "the waveform panes below the effects grid");
        run.waveforms = *waves;
        // A drawn waveform is recognised by its black pixels; an empty pane would have too few.
        require(ScreenImage::capture(run.waveforms).count(0x000000) > 2000,
                "the first render is drawn as a waveform");
        // The pane lies left of the pattern grid. With the frame at x = 0 and the grid's left edge
        // at 400 it starts at 2 and is 310 pixels wide. It must be set before tabs() is called,
        // which searches across this width.
        run.settingsPane = {run.frame.x + 2, run.frame.y + 60, run.pattern.left - 90 - run.frame.x,
                            run.frame.height - 100};
        require(run.tabs().size() == 6, "the settings notebook's six tabs");
        require(run.emptyField(run.field(3)), "the transport field is empty before anything plays");

        // The transport on the first playback: it plays, pauses and stops. (The
        // loop's pass from one control to the other is not checked here: under
        // the fake audio sink it does not yet play on reliably.)
        first = run.playVrankedNew("\"play vranked\" to write the rendered loop into the run folder");
        const Wav input = readWav(VRANKER_DATA_DIR "/samples/Amen_Break.wav");
        require(first.channels == 2 && first.samplerate == 44100, "the rendered loop is stereo at 44100 Hz");
        // With the slices in their original order and no effects, the render must be as long as
        // the input.
        require(first.frames() == input.frames(), "the identity render keeps the loop's length");
        // What the transport field shows while the position advances is "playing".
        waitUntil("the position field to show the loop", [&] { return !run.emptyField(run.field(4)); });
        // The position is pictured first and then has to change, which shows that playback really
        // moves and not just that the field has text.
        const ScreenImage atStart = run.settled(windowpicture::statusField(run.frame, 4));
        waitUntil("the position to advance", [&] { return !run.field(4).samePixels(atStart); }, 5s);
        // Kept as the picture of "playing", against which the pause and the stop are compared.
        playing = run.settled(windowpicture::statusField(run.frame, 3));
        require(!run.emptyField(playing), "the transport field shows playback");

        run.command("F4");
        waitUntil("the transport field to show the pause",
                  [&] { return !run.field(3).samePixels(playing) && !run.emptyField(run.field(3)); });
        const ScreenImage paused = run.settled(windowpicture::statusField(run.frame, 3));
        const ScreenImage pausedAt = run.settled(windowpicture::statusField(run.frame, 4));
        // Standing still cannot be polled for, so the field is compared again after a time in
        // which a running position would have changed.
        std::this_thread::sleep_for(1200ms);
        require(run.field(4).samePixels(pausedAt), "the position stands still while paused");

        run.command("F5");
        waitUntil("the transport field to show the stop", [&] {
            const ScreenImage now = run.field(3);
            return !now.samePixels(playing) && !now.samePixels(paused) && !run.emptyField(now);
        });
        // The slice preview step waits for this same picture to learn that its playback has ended.
        stopped = run.settled(windowpicture::statusField(run.frame, 3));
    });

    Wav edited;
    // Runs outside the steps, so also after a failed first step; first is then empty and this
    // gives 0. The division drops a remainder.
    const long slice = first.frames() / SLICES;
    step("a pattern cell and an effect cell changed, the new render heard", [&] {
        // Columns are output slices and rows are source slices, so the original order is the
        // diagonal.
        require(run.cellOn(run.pattern, 0, 0), "output slice 1 starts with source slice 1");
        run.click(run.pattern.cell(0, 0));
        waitUntil("the pattern cell to turn off", [&] { return !run.cellOn(run.pattern, 0, 0); });
        require(!run.cellOn(run.effects, REVERSE_ROW, 2), "the reverse row starts empty");
        run.click(run.effects.cell(REVERSE_ROW, 2));
        waitUntil("the effect cell to turn on", [&] { return run.cellOn(run.effects, REVERSE_ROW, 2); });
        edited = run.playVrankedNew("the play cache to hold a file for the new state");
        // A silent slice is as long as the first slice, rounded up to an even length.
        const long firstSlice = slice + CROSSFADE;
        // Rounds firstSlice up to an even number and adds the difference. With a slice of 4001
        // frames, firstSlice is 5025, which is rounded to 5026, so the render is one frame longer;
        // with 4000 it is 5024 and nothing is added.
        const long expected = first.frames() + (firstSlice + 1) / 2 * 2 - firstSlice;
        require(edited.frames() == expected, "the new render is " + std::to_string(expected) + " frames long, not " +
                                                 std::to_string(edited.frames()));
        // Only the middle half of the slice is examined, away from the edges where a crossfade can
        // bring in a neighbour. For a slice of 4000 frames that is frames 1000 to 2999.
        require(peakOf(edited, slice / 4, 3 * slice / 4) == 0, "output slice 1 is silent with its column empty");
        // Without this the silence above would prove nothing, as the loop might have been silent
        // there from the start.
        require(peakOf(first, slice / 4, 3 * slice / 4) > 1000, "output slice 1 was heard before");
        // The last argument makes up for the frames added by the silent first slice: what follows
        // it lies that much later in the edited render.
        require(!sameFrames(first, edited, 2 * slice + slice / 4, 2 * slice + 3 * slice / 4, expected - first.frames()),
                "slice 3 is played reversed");
        require(sameFrames(first, edited, 5 * slice, 15 * slice, expected - first.frames()),
                "slices 6 to 16 are unchanged");
    });

    Point thumbBefore, thumbAfter;
    Wav moved;
    step("a slider moved", [&] {
        const auto thumb = windowpicture::sliderThumb(run.picture(), run.settingsPane);
        require(thumb.has_value(), "a slider on the notebook's first page");
        thumbBefore = *thumb;
        // Dragged in steps: no state check may run while the button is down.
        XdoTool::mouseDown(thumbBefore.x, thumbBefore.y);
        for (int dx = 15; dx <= 60; dx += 15) {
            XdoTool::mouseMoveTo(thumbBefore.x + dx, thumbBefore.y);
            std::this_thread::sleep_for(150ms);
        }
        XdoTool::mouseUp();
        waitUntil("the slider's thumb to follow the drag", [&] {
            const auto now = windowpicture::sliderThumb(run.picture(), run.settingsPane);
            // The drag covers 60 pixels, but 30 are enough, since the thumb need not follow the
            // pointer exactly.
            if (!now || now->x < thumbBefore.x + 30)
                return false;
            thumbAfter = *now;
            return true;
        });
        // A new file is expected even though the sound stays the same, because the cache goes by
        // the machine state and not by the audio.
        moved = run.playVrankedNew("a file for the state with the moved slider");
        // The slider sets a master effect that is not switched on: the sound stays.
        require(moved.samples == edited.samples, "the moved slider leaves the rendered loop as it was");
    });

    // Makes a condition for waitUntil. The position is copied into it, and two pixels of
    // difference are allowed in each direction.
    auto thumbAt = [&](const Point& where) {
        return [&run, where] {
            const auto now = windowpicture::sliderThumb(run.picture(), run.settingsPane);
            return now && std::abs(now->x - where.x) <= 2 && std::abs(now->y - where.y) <= 2;
        };
    };
    // A state that was played before is played from the play cache: "play
    // vranked" writes no new file for it.
    auto playsFromCache = [&](const std::string& what) {
        run.command("F3");
        // That no file appears can only be seen by giving it time to. Both states were played
        // before, so their files are in knownWavs and do not count as new.
        std::this_thread::sleep_for(1500ms);
        require(run.newWavs().empty(), what + " plays the file cached for its state");
    };

    step("undo and redo", [&] {
        run.command("ctrl+z");
        waitUntil("undo to move the slider back", thumbAt(thumbBefore));
        // The cells were changed before the drag, so they must still be as that step left them.
        require(!run.cellOn(run.pattern, 0, 0) && run.cellOn(run.effects, REVERSE_ROW, 2),
                "one undo takes back the whole drag and nothing before it");
        playsFromCache("the state before the drag");
        run.command("ctrl+y");
        waitUntil("redo to move the slider again", thumbAt(thumbAfter));
        playsFromCache("the state after the drag");
        // Searches everything the program has printed since it started, not just the output of
        // this step.
        require(run.session.standardOutput().find("DoPlayVranked:") == std::string::npos,
                "\"play vranked\" reported no failure");
    });

    Wav heard;
    step("another effect cell changed and its render heard", [&] {
        run.click(run.effects.cell(REVERSE_ROW, 4));
        waitUntil("a second reversed slice", [&] { return run.cellOn(run.effects, REVERSE_ROW, 4); });
        // Also the reference for the end of the test: the saved loop must have exactly these
        // samples, and the song's length is computed from it. No step may change the state between
        // this one and the two saves.
        heard = run.playVrankedNew("a file for the state with two reversed slices");
        require(heard.frames() == edited.frames(), "the loop keeps its length");
        // No shift is needed here, since both renders have the same silent first slice and the
        // same length.
        require(!sameFrames(heard, edited, 4 * slice + slice / 4, 4 * slice + 3 * slice / 4),
                "slice 5 is played reversed");
        require(sameFrames(heard, edited, 7 * slice, 15 * slice), "slices 8 to 16 are unchanged");
    });

    step("the slice preview", [&] {
        run.click(run.pattern.columnLabel(3));
        const Wav preview = run.nextWav("a WAV of the previewed slice");
        require(preview.channels == 2, "the preview is stereo like the loop");
        // One slice plus at most a crossfade's length at each end.
        require(preview.frames() >= slice && preview.frames() <= slice + 2 * CROSSFADE,
                "the preview holds one slice, not " + std::to_string(preview.frames()) + " frames");
        require(peakOf(preview, 0, preview.frames()) == 32767, "at volume 10 the slice is normalised to full scale");
        require(run.cellOn(run.pattern, 3, 3), "the label click leaves the pattern alone");
        // Looping is off: the slice plays once.
        waitUntil("the preview to end", [&] { return run.field(3).samePixels(stopped); });
    });

    step("save as", [&] {
        run.command("ctrl+s");
        run.answerFileDialog("Save As", run.outDir + "loop.wav");
        // readWav gives no samples while the file is incomplete, so this waits for the finished
        // file and not just for its name.
        waitUntil("the saved loop", [&] { return !readWav(run.outDir + "loop.wav").samples.empty(); });
    });

    step("save song", [&] {
        run.command("ctrl+shift+s");
        // Typed without an extension; the file is then expected as song.wav, so this also checks
        // that the program adds it.
        run.answerFileDialog("Save Song", run.outDir + "song");
        waitUntil("the saved song", [&] { return !readWav(run.outDir + "song.wav").samples.empty(); });
    });

    std::string savedState;
    step("save machine state", [&] {
        run.command("ctrl+alt+s");
        run.answerFileDialog("Save machine state", run.outDir + "first");
        waitUntil("the document", [&] { return testfiles::fileExists(run.outDir + "first.vrank"); });
        savedState = testfiles::readFile(run.outDir + "first.vrank");
        // rfind with position 0 tests only the beginning of the text.
        require(savedState.rfind("fileIn=", 0) == 0 && savedState.find("|sliceNo=16|") != std::string::npos,
                "the document holds a machine-state text");
    });

    step("the document loaded back gives the same machine state", [&] {
        // Changes the state away from the saved one. Otherwise the grid would look right even if
        // loading did nothing.
        run.click(run.pattern.cell(5, 5));
        waitUntil("the pattern cell to turn off", [&] { return !run.cellOn(run.pattern, 5, 5); });
        run.command("ctrl+alt+o");
        run.answerFileDialog("Load machine state", run.outDir + "first.vrank");
        waitUntil("the document's pattern", [&] { return run.cellOn(run.pattern, 5, 5); });
        require(!run.cellOn(run.pattern, 0, 0) && run.cellOn(run.effects, REVERSE_ROW, 2),
                "the document's pattern and effects are back");
        run.command("ctrl+alt+s");
        run.answerFileDialog("Save machine state", run.outDir + "second.vrank");
        // Waiting for the full size avoids comparing a half-written document. A state of another
        // length therefore shows up as a timeout here and not in the comparison below.
        waitUntil("the second document", [&] {
            return testfiles::readFile(run.outDir + "second.vrank").size() == savedState.size();
        });
        require(testfiles::readFile(run.outDir + "second.vrank") == savedState,
                "the state saved after loading is the state that was saved");
    });

    // Looks for the buttons on the current screen at each call and returns the middle of one,
    // counted from the top: 0 load, 1 refresh, 2 download, 3 rate. The presets page must be
    // showing.
    auto paneButton = [&](size_t index) {
        const std::vector<Band> buttons = windowpicture::bandsOf(run.paneBands(), Band::Button);
        require(buttons.size() == 4, "the presets page's four buttons (load, refresh, download, rate)");
        return Point{run.settingsPane.centreX(), (buttons[index].top + buttons[index].bottom) / 2};
    };

    step("a factory preset", [&] {
        std::vector<ScreenRect> tabs;
        waitUntil("the settings notebook's six tabs", [&] {
            tabs = run.tabs();
            return tabs.size() == 6;
        });
        run.click({tabs[PRESETS_TAB].centreX(), tabs[PRESETS_TAB].centreY()});
        waitUntil("the presets page", [&] {
            return windowpicture::bandsOf(run.paneBands(), Band::Button).size() == 4;
        });
        const std::vector<Band> lists = windowpicture::bandsOf(run.paneBands(), Band::List);
        require(lists.size() == 2, "the factory and the community list");
        // The selected row serves as the ruler: its blue run gives both the place and the height
        // of a row.
        const auto selected = windowpicture::colourRun(run.picture(), run.settingsPane.x + 20, lists[0].top,
                                                       lists[0].bottom, windowpicture::SELECTION_BLUE);
        require(selected.has_value(), "the start-up preset is selected in the factory list");
        // Both ends belong to the run, hence the 1: from 200 to 219 is a height of 20. The row
        // clicked below then has its middle at 200 + 4 * 20 + 10 = 290.
        const int rowHeight = selected->bottom - selected->top + 1;
        const Point row{run.settingsPane.x + 40, selected->top + FACTORY_PRESET_ROW * rowHeight + rowHeight / 2};
        // A click that lands while the list still takes the focus selects nothing: click again.
        for (int attempt = 0;; ++attempt) {
            run.click(row);
            waitUntil("the preset's row to be selected", [&] {
                return ScreenImage::capture({row.x, row.y, 1, 1}).at(row.x, row.y) == windowpicture::SELECTION_BLUE;
            });
            // Activating the row (a double click) applies it, as "load" does.
            XdoTool::doubleClick(row.x, row.y);
            try {
                waitUntil("the preset's loop in the title", [&] {
                    return run.session.mainWindowTitle() == VrankerSession::titleFor(FACTORY_PRESET_SAMPLE);
                }, 5s);
                break;
            } catch (const Failure&) {
                if (attempt == 2)
                    throw;
            }
        }
    });

    step("a community list refresh and a download", [&] {
        const std::vector<Band> lists = windowpicture::bandsOf(run.paneBands(), Band::List);
        require(lists.size() == 2, "the factory and the community list");
        const ScreenRect communityList{run.settingsPane.x + 2, lists[1].top, run.settingsPane.width - 20,
                                       lists[1].bottom - lists[1].top};
        const ScreenImage before = ScreenImage::capture(communityList);
        // Emptied before the click, so that the request line checked below can only come from this
        // refresh.
        server.clearRequests();
        run.click(paneButton(1));
        // Any changed pixel in the list ends the wait; the request itself is checked afterwards.
        waitUntil("the list from the community server", [&] {
            return !ScreenImage::capture(communityList).samePixels(before);
        });
        require(server.lastRequestLine().find("/presets") != std::string::npos, "the list was asked of the server");
        const auto header = windowpicture::colourRun(run.picture(), run.settingsPane.x + 20, lists[1].top,
                                                     lists[1].bottom, windowpicture::LIST_HEADER_LINE);
        require(header.has_value(), "the community list's header");
        // Ten pixels below the header line is the first row, and the server holds just this one
        // preset. The row has to be selected before the download button is pressed.
        run.click({run.settingsPane.x + 40, header->bottom + 10});
        run.click(paneButton(2));
        waitUntil("the downloaded preset's loop in the title",
                  [&] { return run.session.mainWindowTitle() == VrankerSession::titleFor(COMMUNITY_SAMPLE); });
        require(server.lastRequestLine().find("/download") != std::string::npos, "the preset came from the server");
    });

    step("a rating with a user and passcode", [&] {
        run.click(paneButton(3));
        const std::string window = run.dialog("^" + COMMUNITY_TITLE + "$");
        const XdoTool::Geometry g = XdoTool::geometryOf(window);
        const ScreenImage shown = ScreenImage::capture({g.x, g.y, g.width, g.height});
        // Two columns are read because the controls lie on different sides: the entries are found
        // near the left edge of the dialog, the button near the right.
        const std::vector<Band> fields = windowpicture::bandsOf(windowpicture::bands(shown, g.x + 20, g.y, g.y + g.height - 1), Band::Entry);
        const std::vector<Band> buttons = windowpicture::bandsOf(windowpicture::bands(shown, g.x + g.width - 20, g.y, g.y + g.height - 1), Band::Button);
        require(fields.size() >= 3, "the rating box and the user and passcode fields");
        require(!buttons.empty(), "the \"rate preset\" button");
        XdoTool::key("Down"); // the rating box has the focus: one star
        // Entries are counted from the top: 0 is the rating box, 1 the user and 2 the passcode.
        // The click moves the focus to the field before the text is typed.
        XdoTool::click(g.x + 60, (fields[1].top + fields[1].bottom) / 2);
        XdoTool::type(USER);
        XdoTool::click(g.x + 60, (fields[2].top + fields[2].bottom) / 2);
        XdoTool::type(PASSCODE);
        XdoTool::click(g.x + g.width - 40, (buttons.back().top + buttons.back().bottom) / 2);
        waitUntil("the rate dialog to close", [&] {
            // Checked within the wait, so that a refusal ends the step at once with its own
            // message instead of after the full time limit.
            require(run.windowGone("^can't rate preset$"), "the rating was refused");
            return run.windowGone("^" + COMMUNITY_TITLE + "$");
        });
        const std::vector<CommunityTestServer::Preset> kept = server.presets();
        // The preset was added with no votes and no rating, so exactly this one rating must be in
        // the sums.
        require(kept.size() == 1 && kept[0].votes == 1 && kept[0].ratingSum == 1, "the server counted one vote of one star");
    });

    std::optional<int> exitStatus;
    step("quit", [&] {
        run.command("alt+F4");
        // Without a value when the program has not ended in time, which fails the step.
        exitStatus = run.session.process().waitFor(30s);
        require(exitStatus.has_value(), "the program ends after quit");
    });
    // The failure has already been reported. The checks below need all steps behind them, and
    // exitStatus may be dereferenced only then.
    if (!failedStep.empty())
        return;

    EXPECT_EQ(*exitStatus, 0) << "the program's exit status";
    // Read after the program has ended, so messages printed while it was closing are included.
    const std::string output = run.session.standardOutput() + run.session.standardError();
    EXPECT_TRUE(toolkitWarnings(output).empty()) << "the toolkit warned:\n" << joined(toolkitWarnings(output));
    EXPECT_TRUE(run.session.tmpDirEntries().empty())
        << "the private temporary folder is removed; TMPDIR still holds:\n" << joined(run.session.tmpDirEntries());

    const Wav loop = readWav(run.outDir + "loop.wav");
    EXPECT_EQ(loop.channels, 2);
    EXPECT_EQ(loop.samplerate, 44100);
    EXPECT_EQ(loop.frames(), heard.frames()) << "the saved loop is the rendered loop's length";
    // Compared inside EXPECT_TRUE so that gtest does not print the sample vectors when they
    // differ.
    EXPECT_TRUE(loop.samples == heard.samples) << "the saved loop is the one heard for the same state";

    const std::map<std::string, std::string> config =
        readIni(run.session.configHome() + "vranker/vranker-config.ini");
    // Only the presence of each key is asked for; an empty value is accepted here.
    for (const char* key : {"version", "showSettingsBook", "showTransportOnly", "currentSettingsBookPage",
                            "currentTreeBookPage", "stickyFx", "loop", "playbackCompensation",
                            "playbackCompensationChecked", "warpGrid", "songLength", "songShuffleVersesChecked",
                            "volume", "hideFxRows", "factoryListView", "sharePreset", "shareAuthor", "sharePasscode",
                            "shareEmail", "communityPresets", "state", "file1", "file2", "file3", "file4", "file5",
                            "file6", "file7", "file8", "file9"})
        EXPECT_TRUE(config.count(key)) << "the configuration keeps \"" << key << "\"";
    // at() throws for a missing key, so an empty text stands in and the line fails as an ordinary
    // expectation.
    EXPECT_EQ(config.count("version") ? config.at("version") : "", "1160");
    EXPECT_EQ(config.count("currentSettingsBookPage") ? config.at("currentSettingsBookPage") : "", "3");
    EXPECT_EQ(config.count("shareAuthor") ? config.at("shareAuthor") : "", USER);
    // The preset chosen through FACTORY_PRESET_ROW; a changed row needs a changed name here.
    EXPECT_EQ(config.count("factoryListView") ? config.at("factoryListView") : "", "Dub Floor");
    const std::string stored = config.count("sharePasscode") ? config.at("sharePasscode") : "";
    EXPECT_FALSE(stored.empty()) << "the passcode is kept, protected";
    // The whole file is searched, so the passcode must not turn up in clear under any other key
    // either.
    const std::string configText = testfiles::readFile(run.session.configHome() + "vranker/vranker-config.ini");
    EXPECT_EQ(configText.find(PASSCODE), std::string::npos) << "the configuration holds no clear passcode";

    // A missing or unreadable number becomes 0 and fails the check for at least two verses.
    const long verses = config.count("songLength") ? std::atol(config.at("songLength").c_str()) : 0;
    const Wav song = readWav(run.outDir + "song.wav");
    EXPECT_EQ(song.channels, 2);
    EXPECT_GE(verses, 2);
    // Each verse adds the loop's length less one crossfade: four verses of a loop of 100000 frames
    // make 4 * 98976 = 395904 frames.
    EXPECT_EQ(song.frames(), verses * (heard.frames() - CROSSFADE)) << "a song of verses x (frames - 1024)";
}
