#pragma once
// Screenshots taken from the X server itself (ImageMagick's import): what the
// server shows after the windows have painted, not a copy through wx's screen
// device context, which keeps a stale picture under Xvfb.
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <chrono>
#include <thread>

namespace xshot {

// A path in a folder under the tests' working folder, created when missing.
inline wxString path(const char* folder, const char* name)
{
    const wxString dir = wxFileName::GetCwd() + "/" + folder;
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return dir + "/" + name;
}

// Lets every window repaint, then writes the whole screen as a PNG file.
inline bool root(const wxString& file)
{
    for (int i = 0; i < 10; ++i) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const wxString target = file;
    const char* argv[] = {"import", "-window", "root", target.utf8_str(), nullptr};
    return wxExecute(const_cast<char**>(argv), wxEXEC_SYNC | wxEXEC_BLOCK) == 0 && wxFileName::FileExists(file);
}

} // namespace xshot
