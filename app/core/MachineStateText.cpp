/*
 * Converts between plain values and one flat text, in both directions. write() joins keys and
 * values with "=" and "|" and escapes nothing, so names and values must hold neither character;
 * isStorablePath() lets a caller test a path beforehand. read() splits the text into a map from
 * key to value and then looks up the keys it knows, so their order in the text does not matter.
 */
#include "MachineStateText.h"

#include "ControlTable.h"
#include "PresetStateText.h"

#include <algorithm>
#include <cwchar>

wxString MachineStateText::write(const Snapshot& state)
{
    wxString text;
    text.reserve(4096);
    text << "fileIn=" << state.inputFile;
    text << "|sliceNo=" << wxString::Format("%d", state.sliceNo);
    text << "|mapGrid=" << state.mapGrid;
    for (const auto& [name, bits] : state.effectRows)
        text << "|" << name << "=" << bits;
    text << "|effectsChainBox=" << state.effectsChain;
    text << "|finishingChainBox=" << state.finishingChain;
    for (const auto& [key, value] : state.controls)
        text << "|" << key << "=" << wxString::Format("%d", value);
    return text;
}

// Columns 0 and 3 with a count of 4 give "1001". A column at or past the count is dropped, and a
// negative count gives an empty string.
wxString MachineStateText::bitString(const std::vector<unsigned>& onColumns, int count)
{
    wxString bits(wxUniChar('0'), static_cast<size_t>(std::max(0, count)));
    for (unsigned c : onColumns)
        if (c < bits.length())
            bits[c] = '1';
    return bits;
}

long MachineStateText::toNumber(const wxString& value)
{
    const wchar_t* text = value.wc_str();
    return std::wcstol(text, nullptr, 10);
}

bool MachineStateText::isStorablePath(const wxString& path)
{
    return path.find('|') == wxString::npos && path.find('=') == wxString::npos;
}

wxString MachineStateText::resolveInputPath(const wxString& path, const wxString& samplesDir)
{
    const auto letter = [](wxUniChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The length test comes first because the indexed reads rely on it. "C:\loops\a.wav" matches
    // and becomes samplesDir plus "a.wav"; "C:a.wav" does not match and is joined whole.
    const bool drive = path.length() >= 3 && letter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    const bool share = path.StartsWith("\\\\");
    if (drive || share) {
        const size_t cut = path.find_last_of("\\/");
        return samplesDir + path.substr(cut + 1);
    }
    if (path.StartsWith("/"))
        return path;
    return samplesDir + path;
}

std::optional<MachineStateText::Parsed> MachineStateText::read(const wxString& text,
                                                               const std::vector<wxString>& rowNames,
                                                               const wxString& samplesDir)
{
    if (text.empty())
        return std::nullopt;

    // Split at every "|" and "="; runs of separators give no empty pieces.
    const std::vector<wxString> pieces = presetstate::statePieces(text);
    // "fileIn=a.wav|sliceNo" gives three pieces; with a value lacking the pairs cannot be trusted
    // to line up, so the whole text is rejected.
    if (pieces.size() % 2 != 0)
        return std::nullopt;

    std::map<wxString, wxString> values;
    for (size_t i = 0; i < pieces.size(); i += 2)
        values.emplace(pieces[i], pieces[i + 1]); // the first occurrence counts

    auto find = [&](const char* key) -> const wxString* {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    };

    Parsed parsed;
    if (const wxString* path = find("fileIn"))
        parsed.inputFile = resolveInputPath(*path, samplesDir);
    // Clamped while still a long, so a huge number cannot wrap in the cast: 100 gives 32, and a
    // value without digits reads as 0 and gives 1.
    if (const wxString* slices = find("sliceNo"))
        parsed.sliceNo = static_cast<int>(std::clamp<long>(toNumber(*slices), MIN_SLICES, MAX_SLICES));
    if (const wxString* grid = find("mapGrid"))
        parsed.mapGrid = *grid;
    for (const wxString& name : rowNames) {
        auto it = values.find(name);
        if (it == values.end())
            continue;
        // "0101" gives columns 1 and 3. A row present without any "1" is still added, with an
        // empty list, unlike a missing row.
        std::vector<unsigned> on;
        for (size_t i = 0; i < it->second.length(); ++i)
            if (it->second[i] == '1')
                on.push_back(static_cast<unsigned>(i));
        parsed.effectRows.emplace_back(name, std::move(on));
    }
    if (const wxString* chain = find("effectsChainBox"))
        parsed.effectsChain = *chain;
    if (const wxString* chain = find("finishingChainBox"))
        parsed.finishingChain = *chain;
    for (settings::Ctl c : settings::keyedControls()) {
        auto it = values.find(wxString::FromUTF8(settings::controlSpec(c).stateKey));
        if (it != values.end())
            parsed.controls.emplace(it->first, toNumber(it->second));
    }
    return parsed;
}
