#pragma once
// The machine state as one text: "fileIn=" and the input path, then "|key=value"
// for the slice count, the pattern grid, every effect row, both chains and
// every keyed effect control. Writing and reading work over plain values;
// the main window collects them from its controls and applies them back.
//
// A text is outside input (documents, downloads, the configuration): the
// reader clamps the slice count, ignores unknown keys and leaves every
// control's own range to the control.
#include <wx/string.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class MachineStateText {
public:
    static constexpr int MIN_SLICES = 1;
    static constexpr int MAX_SLICES = 32;
    // The slice count of a text without "sliceNo".
    static constexpr int DEFAULT_SLICES = 8;

    // What the writer emits, in its order.
    struct Snapshot {
        wxString inputFile;
        int sliceNo = 0;
        wxString mapGrid; // the pattern grid's grid text
        std::vector<std::pair<wxString, wxString>> effectRows; // row name, bit string
        wxString effectsChain;
        wxString finishingChain;
        std::vector<std::pair<wxString, int>> controls; // keyed controls in key order
    };

    // What a text asks the window to apply. Missing keys are left to the
    // window's rules: no input path keeps the current loop, a missing chain
    // keeps its list, a missing control its reset value.
    struct Parsed {
        std::optional<wxString> inputFile; // already resolved (see resolveInputPath)
        int sliceNo = DEFAULT_SLICES;      // within MIN_SLICES..MAX_SLICES
        wxString mapGrid;                  // empty when missing
        std::vector<std::pair<wxString, std::vector<unsigned>>> effectRows; // present rows, row order
        std::optional<wxString> effectsChain;
        std::optional<wxString> finishingChain;
        std::map<wxString, long> controls; // present keyed controls
    };

    static wxString write(const Snapshot& state);
    // One "1" or "0" per column 0..count-1: "1" where the row is on.
    static wxString bitString(const std::vector<unsigned>& onColumns, int count);

    // Nothing when the text is empty or does not split into key and value
    // pairs. rowNames are the effect rows' keys; samplesDir ends in "/".
    static std::optional<Parsed> read(const wxString& text, const std::vector<wxString>& rowNames,
                                      const wxString& samplesDir);

    // An absolute path stays; a bare or relative one is taken inside the
    // samples folder; a Windows path (a drive letter or a share) names its
    // file by name in the samples folder.
    static wxString resolveInputPath(const wxString& path, const wxString& samplesDir);
    // Whether a path can stand in a text: it may hold neither "|" nor "=".
    static bool isStorablePath(const wxString& path);
    // The leading base-10 number of a value as the wide-string to long
    // conversion reads it; 0 when it has no digits.
    static long toNumber(const wxString& value);
};
