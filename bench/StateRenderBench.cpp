// From a changed machine state to its finished background render, as the
// main window's polling sees it: the render control's check starts the
// worker, which renders the factory preset's chains on its own loop, and the
// next check after the worker has reported takes the result. The poll
// interval is left out: the time is what an edit costs on top of it.
//
// Target: factory preset row 0 (the start-up state) renders in at most
// 50 ms on the default loop, so an edit is heard within about 150 ms.
#include "ChainText.h"
#include "ControlTable.h"
#include "EffectChainBuilder.h"
#include "FileBuffer.h"
#include "GridText.h"
#include "MachineStateText.h"
#include "ProgramFolders.h"
#include "RenderControl.h"

#include <benchmark/benchmark.h>
#include <wx/dir.h>
#include <wx/init.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The wx base library that the render worker's thread class needs.
void initWxBase()
{
    static wxInitializer wx;
}

// The controls a notebook shows after it applied a state: the reset values,
// then the state's values within each control's range.
EffectChainBuilder::ControlValues controlsOf(const MachineStateText::Parsed& state)
{
    EffectChainBuilder::ControlValues values{};
    for (const settings::ControlSpec& spec : settings::controlTable()) {
        int v = spec.initial;
        if (spec.resets)
            v = spec.kind == settings::ControlKind::CheckBox ? 0 : spec.resetValue;
        if (spec.stateKey) {
            auto it = state.controls.find(wxString::FromUTF8(spec.stateKey));
            if (it != state.controls.end()) {
                const long given = it->second;
                if (spec.kind == settings::ControlKind::Slider)
                    v = static_cast<int>(std::clamp<long>(given, spec.minValue, spec.maxValue));
                else if (spec.kind == settings::ControlKind::CheckBox)
                    v = given != 0;
                else if (given >= 0 && given < static_cast<long>(spec.items.size()))
                    v = static_cast<int>(given);
            }
        }
        values[static_cast<size_t>(spec.control)] = v;
    }
    return values;
}

std::vector<int> patternOf(const MachineStateText::Parsed& state)
{
    const int n = state.sliceNo;
    std::vector<int> pattern(static_cast<size_t>(n), -1);
    for (const GridCellState& cell : readGridText(state.mapGrid.ToStdWstring(), n, n))
        if (cell.on && pattern[static_cast<size_t>(cell.col)] == -1)
            pattern[static_cast<size_t>(cell.col)] = cell.row;
    return pattern;
}

struct Preset {
    std::string name;
    MachineStateText::Parsed state;
    EffectChainBuilder::Snapshot snapshot;
    std::vector<int> pattern;
};

std::vector<std::string> presetFiles()
{
    wxArrayString files;
    wxDir::GetAllFiles(getPresetsDir(), &files, "*.vrank", wxDIR_FILES);
    files.Sort();
    std::vector<std::string> out;
    for (const wxString& f : files)
        out.emplace_back(f.utf8_str());
    return out;
}

bool loadPreset(const std::string& file, Preset& preset)
{
    FileBuffer buffer(file);
    if (!buffer.getData())
        return false;
    const wxString text = wxString::FromUTF8(buffer.getData(), buffer.getSize());
    auto parsed = MachineStateText::read(text, EffectChainBuilder::effectRowNames(), getSamplesDir());
    if (!parsed)
        return false;
    preset.name = file.substr(file.rfind('/') + 1);
    preset.state = *parsed;
    preset.pattern = patternOf(preset.state);
    EffectChainBuilder::Snapshot& s = preset.snapshot;
    s.controls = controlsOf(preset.state);
    for (const wxString& name : EffectChainBuilder::effectRowNames()) {
        std::vector<unsigned> on;
        for (const auto& [row, columns] : preset.state.effectRows)
            if (row == name)
                for (unsigned c : columns)
                    if (c < static_cast<unsigned>(preset.state.sliceNo))
                        on.push_back(c);
        s.effectRows.emplace_back(name, on);
    }
    s.effectsChain = chainItemsFromText(preset.state.effectsChain.value_or(""), EffectChainBuilder::effectRowNames());
    s.finishingChain =
        chainItemsFromText(preset.state.finishingChain.value_or(""), EffectChainBuilder::finishingNames());
    s.auxCsdPath = getCsdDir() + "vranker_fx_aux.csd";
    return true;
}

void BM_StateChangeToRender(benchmark::State& bench, const std::string& file)
{
    initWxBase();
    Preset preset;
    if (!loadPreset(file, preset)) {
        bench.SkipWithError("preset does not load");
        return;
    }
    RenderControl control{RenderControl::Sources{[&preset] { return preset.pattern; },
                                                 [&preset](LoopSlicer& loop) {
                                                     preset.snapshot.channels = loop.channels;
                                                     preset.snapshot.inputSamples =
                                                         static_cast<unsigned>(loop.dataIn.size());
                                                     EffectChainBuilder::assemble(preset.snapshot, loop);
                                                 }}};
    LoopSlicer& loop = control.loop();
    if (!preset.state.inputFile || !loop.read(std::string(preset.state.inputFile->utf8_str()))) {
        bench.SkipWithError("the preset's loop does not load");
        return;
    }
    // Two texts taken in turn, so that every check sees a change.
    const wxString texts[2] = {"a", "b"};
    control.setLastState(texts[1]);
    int turn = 0;
    bool ok = true;
    for (auto _ : bench) {
        const wxString& text = texts[turn];
        turn ^= 1;
        ok = control.check(text).kind == RenderControl::Check::STARTED && control.waitForThread() &&
             control.check(text).kind == RenderControl::Check::FINISHED && control.hasOutputFor(text);
        if (!ok)
            break;
    }
    if (!ok) {
        bench.SkipWithError("the render did not finish with an output");
        return;
    }
    const double seconds = static_cast<double>(loop.dataIn.size()) / loop.channels / loop.samplerate;
    bench.counters["loop_s"] = seconds;
    bench.counters["realtime_x"] =
        benchmark::Counter(seconds * static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
    bench.SetLabel(preset.name);
}

const bool registered = [] {
    for (const std::string& file : presetFiles())
        benchmark::RegisterBenchmark(("BM_StateChangeToRender/" + file.substr(file.rfind('/') + 1)).c_str(),
                                     BM_StateChangeToRender, file)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->UseRealTime();
    return true;
}();

} // namespace
