#include "ProgramFolders.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

wxString withSeparator(const wxString& folder)
{
    const wxString sep = wxFileName::GetPathSeparator();
    return folder.EndsWith(sep) ? folder : folder + sep;
}

// Makes the folder and any missing parent, private to the user.
void makeFolders(const std::string& path)
{
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        if (mkdir(path.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
    mkdir(path.c_str(), 0700);
}

// An XDG base folder: the variable's value when it is absolute (a relative one
// is invalid and ignored), else the fallback below the home folder; no
// trailing "/".
std::string xdgBase(const char* variable, const char* belowHome)
{
    std::string base;
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const wxCharBuffer home = wxGetHomeDir().fn_str();
        base = std::string(home.data() ? home.data() : "") + belowHome;
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

} // namespace

wxString getBaseDir()
{
    // The kernel's link to the running executable; it has no volume part.
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n <= 0)
        return withSeparator(wxGetCwd());
    exe.resize(static_cast<size_t>(n));
    wxString volume, folder;
    wxFileName::SplitPath(wxString(exe.c_str(), *wxConvFileName), &volume, &folder, nullptr, nullptr,
                          wxPATH_NATIVE);
    return withSeparator(volume.empty() ? folder : volume + ":" + folder);
}

wxString getSamplesDir()
{
    return getBaseDir() + "samples" + wxFileName::GetPathSeparator();
}

wxString getPresetsDir()
{
    return getBaseDir() + "presets" + wxFileName::GetPathSeparator();
}

wxString getCsdDir()
{
    return getBaseDir() + "csd" + wxFileName::GetPathSeparator();
}

wxString getUserConfigDir()
{
    const std::string folder = xdgBase("XDG_CONFIG_HOME", "/.config") + "/vranker";
    makeFolders(folder);
    return withSeparator(wxString(folder.c_str(), *wxConvFileName));
}

wxString getUserDataDir()
{
    const std::string folder = xdgBase("XDG_DATA_HOME", "/.local/share") + "/vranker";
    return withSeparator(wxString(folder.c_str(), *wxConvFileName));
}
