/*
 * Settles the path a save writes to, and whether a file there needs its own overwrite question.
 */
#include "SavePath.h"

#include <wx/filename.h>

SavePath SavePath::withExtension(const wxString& chosen, const wxString& extension)
{
    if (chosen.Lower().Contains(extension))
        return {chosen, false};
    return {chosen + extension, true};
}

bool SavePath::mustAskBeforeReplacing() const
{
    return extensionAdded && wxFileName::Exists(path);
}
