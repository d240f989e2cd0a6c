#pragma once
// The path a save command writes to: the one the user chose, with the file
// type's extension appended unless a lower-case copy of it already holds that
// extension anywhere (so "Loop.WAV", "take.vrank.bak" and a file inside a
// folder "x.vrank" stay as typed).
#include <wx/string.h>

struct SavePath {
    wxString path;
    // The extension was appended, so the file dialog's overwrite question
    // was about another file than the one written.
    bool extensionAdded = false;

    // extension is lower case with its dot: ".vrank", ".wav".
    static SavePath withExtension(const wxString& chosen, const wxString& extension);

    // True when a file already lies at an appended path: the caller asks
    // before it replaces that file.
    bool mustAskBeforeReplacing() const;
};
