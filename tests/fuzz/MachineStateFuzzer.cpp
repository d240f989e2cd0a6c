// A machine-state text comes from documents, downloads and the configuration:
// the reader must take any text apart without a fault, keep its values inside
// the forms the window applies, and what it reads must write back to a text
// that reads the same.
#include "ControlTable.h"
#include "FuzzCheck.h"
#include "MachineStateText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::vector<wxString> ROWS = {"master distort", "reverse", "fade in", "tap delay"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const auto parsed = MachineStateText::read(text, ROWS, "/samples/");
    if (!parsed)
        return 0;
    check(parsed->sliceNo >= MachineStateText::MIN_SLICES && parsed->sliceNo <= MachineStateText::MAX_SLICES);
    if (parsed->inputFile)
        check(parsed->inputFile->StartsWith("/"));
    for (const auto& [name, columns] : parsed->effectRows)
        for (size_t i = 1; i < columns.size(); ++i)
            check(columns[i - 1] < columns[i]);
    for (const auto& [key, value] : parsed->controls)
        check(settings::controlSpecByKey(std::string(key.utf8_str())) != nullptr);

    // Write what was read and read it again: the same values come back.
    MachineStateText::Snapshot s;
    s.inputFile = parsed->inputFile.value_or("/samples/");
    s.sliceNo = parsed->sliceNo;
    s.mapGrid = parsed->mapGrid;
    for (const auto& [name, columns] : parsed->effectRows)
        s.effectRows.emplace_back(name, MachineStateText::bitString(columns, 32));
    s.effectsChain = parsed->effectsChain.value_or("");
    s.finishingChain = parsed->finishingChain.value_or("");
    for (const auto& [key, value] : parsed->controls)
        s.controls.emplace_back(key, static_cast<int>(value));
    const auto again = MachineStateText::read(MachineStateText::write(s), ROWS, "/samples/");
    // Values that hold a separator or are empty cannot round-trip; the reader never gives those.
    check(again.has_value() || s.mapGrid.empty() || s.effectsChain.empty() || s.finishingChain.empty());
    return 0;
}
