#include "TempFile.h"

#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

const char tmpSuffix[] = ".tmp";
constexpr int tmpSuffixLength = 4;

std::string toBytes(const wxString& s)
{
    const wxCharBuffer b = s.fn_str();
    return b.data() ? std::string(b.data(), b.length()) : std::string();
}

wxString fromBytes(const std::string& s)
{
    return wxString(s.c_str(), *wxConvFileName);
}

// One folder per process, made on first use and removed when the process
// ends. A forked child shares the folder's path but never removes it.
struct RunFolder {
    std::string path;
    pid_t owner = 0;

    RunFolder()
    {
        std::string base = "/tmp";
        const char* env = std::getenv("TMPDIR");
        struct stat st;
        if (env && env[0] == '/' && stat(env, &st) == 0 && S_ISDIR(st.st_mode))
            base = env;
        std::string pattern = base + "/vranker-XXXXXX";
        if (mkdtemp(pattern.data())) {
            path = pattern + "/";
            owner = getpid();
        }
    }
    ~RunFolder()
    {
        if (path.empty() || getpid() != owner)
            return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

RunFolder& theRunFolder()
{
    static RunFolder folder;
    return folder;
}

} // namespace

wxString TempFile::runFolder()
{
    return fromBytes(theRunFolder().path);
}

TempFile::TempFile(const wxString& prefix, const wxString& extension)
{
    // A prefix with a folder part puts the file in that folder.
    std::string folder;
    std::string start = toBytes(prefix);
    const size_t slash = start.rfind('/');
    if (slash != std::string::npos) {
        folder = start.substr(0, slash + 1);
        start = start.substr(slash + 1);
    } else {
        folder = theRunFolder().path;
        if (folder.empty())
            return;
    }

    std::string pattern = folder + start + "XXXXXX" + tmpSuffix;
    const int fd = mkstemps(pattern.data(), tmpSuffixLength);
    if (fd < 0)
        return;
    close(fd);

    name = fromBytes(pattern);
    if (!extension.empty()) {
        tmpName = name;
        // Only the file's own suffix changes, never a ".tmp" in a folder name.
        name = name.Left(name.length() - tmpSuffixLength) + extension;
    }
}

TempFile::~TempFile()
{
    if (keep)
        return;
    if (!name.empty())
        std::remove(toBytes(name).c_str());
    if (!tmpName.empty())
        std::remove(toBytes(tmpName).c_str());
}

std::string TempFile::getNameNarrow() const
{
    return toBytes(name);
}
