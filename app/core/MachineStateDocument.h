#pragma once
// A machine-state document: one machine-state text in UTF-8 and nothing else
// (no byte-order mark, no header, no line break), in a file whose name holds
// ".vrank". Factory presets are documents too.
#include <wx/string.h>

class MachineStateDocument {
public:
    static constexpr const char* EXTENSION = ".vrank";

    // Writes the text beside the document and renames it over the old one
    // when complete, so a failed save leaves the old document as it was.
    // False when the file cannot be written or the text not encoded.
    static bool save(const wxString& path, const wxString& text);

    // The document's text; empty for a missing, unreadable or empty file and
    // for bytes that are not valid UTF-8.
    static wxString load(const wxString& path);

    // What the status bar shows after a save.
    static wxString saveMessage(bool saved);
};
