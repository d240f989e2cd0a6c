// The configuration file is outside input (edited by hand, cut short by a
// full disk, left by another version): any bytes must read without a crash
// or a wx assert, give a volume in range, and whatever was read must survive
// being written and read again. Document bytes go through the same strict
// UTF-8 check, which must accept exactly what decodes and encodes back.
#include "Configuration.h"
#include "FuzzCheck.h"
#include "Utf8Text.h"

#include <wx/init.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string folder;

void abortOnAssert(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    std::abort();
}

template <typename T>
void checkKept(const std::optional<T>& before, const std::optional<T>& after)
{
    if (before)
        check(after == before);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer wx;
    wxSetAssertHandler(abortOnAssert);
    char pattern[] = "/tmp/vranker-config-fuzz-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    folder = std::string(pattern) + "/";
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    if (isValidUtf8(bytes, size)) {
        const wxString text = decodeUtf8(bytes, size);
        const wxScopedCharBuffer back = text.utf8_str();
        check(std::string(back.data(), back.length()) == std::string(bytes, size));
    }

    const std::string local = folder + "vranker-config.ini";
    std::FILE* file = std::fopen(local.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const Configuration config(local, folder + "none.ini", PasscodeVault(folder + "data/"));
    const Configuration::Values v = config.read();
    if (v.volume)
        check(*v.volume >= Configuration::MIN_VOLUME && *v.volume <= Configuration::MAX_VOLUME);
    check(v.recentFiles.size() <= Configuration::RECENT_FILE_COUNT);

    check(config.write(v));
    const Configuration::Values w = config.read();
    check(w.isCurrent());
    checkKept(v.showSettingsBook, w.showSettingsBook);
    checkKept(v.currentSettingsBookPage, w.currentSettingsBookPage);
    checkKept(v.volume, w.volume);
    checkKept(v.warpGrid, w.warpGrid);
    checkKept(v.hideFxRows, w.hideFxRows);
    checkKept(v.sharePreset, w.sharePreset);
    checkKept(v.sharePasscode, w.sharePasscode);
    checkKept(v.communityPresets, w.communityPresets);
    checkKept(v.state, w.state);
    check(w.recentFiles == v.recentFiles);
    return 0;
}
