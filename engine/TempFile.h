#pragma once
// A unique temporary file name. Files live in one private folder of the run
// (mode 0700), which is removed with everything in it when the program ends.
#include <wx/string.h>

#include <string>

class TempFile {
public:
    // Creates an empty file named prefix + random part + ".tmp" in the run's
    // folder, or in the folder the prefix names. With a non-empty extension
    // the reported name ends in that extension instead of ".tmp"; that file is
    // not created, and the ".tmp" file is remembered as the second name.
    // When no file can be created the name is empty.
    TempFile(const wxString& prefix, const wxString& extension);
    // Removes both files unless kept; a failed removal is ignored.
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    wxString getName() const { return name; }
    // The name in the file system's encoding, as libsndfile is given it.
    std::string getNameNarrow() const;
    void setKeep(bool keepFiles) { keep = keepFiles; }

    // The run's private folder, ending in "/"; empty when it cannot be made.
    static wxString runFolder();

private:
    bool keep = false;
    wxString name;
    wxString tmpName;
};
