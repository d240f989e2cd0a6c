#include "TempWav.h"

#include "TempFile.h"

TempWav TempWav::reserve(std::vector<wxString>& tempFiles)
{
    TempFile file("", ".wav");
    TempWav wav;
    wav.wide = file.getName();
    if (wav.wide.empty())
        return wav;
    // The placeholder keeps the name taken for the rest of the run; it is the
    // same name with the file's own ".tmp" suffix.
    file.setKeep(true);
    wav.narrow = file.getNameNarrow();
    tempFiles.push_back(wav.wide);
    tempFiles.push_back(wav.wide.Left(wav.wide.length() - 4) + ".tmp");
    return wav;
}
