#include "MachineStateDocument.h"

#include "FileBuffer.h"
#include "ReplaceFileContents.h"
#include "Utf8Text.h"

#include <wx/intl.h>

#include <string>

bool MachineStateDocument::save(const wxString& path, const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    // A text without a valid UTF-8 form would be saved as a document that
    // reads back as nothing.
    if ((!text.empty() && bytes.length() == 0) || !isValidUtf8(bytes.data(), bytes.length()))
        return false;
    return replaceFileContents(std::string(path.utf8_str()), std::string(bytes.data(), bytes.length()));
}

wxString MachineStateDocument::load(const wxString& path)
{
    const FileBuffer file(std::string(path.utf8_str()));
    return decodeUtf8(file.getData(), static_cast<size_t>(file.getSize()));
}

wxString MachineStateDocument::saveMessage(bool saved)
{
    return saved ? _("saved machine state to disk") : _("can't save machine state");
}
