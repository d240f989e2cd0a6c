#pragma once
// The configuration file "vranker-config.ini": what the machine state does not
// keep (the view, volume, looping, gap compensation, song options, warp
// pattern, hidden effect rows, chosen factory preset, community fields and
// list, recent files) and, last, the machine state itself. The main window
// reads it once while it is built and writes it once when it is destroyed.
//
// The user's file lies in the XDG configuration folder and is written with
// mode 0600, beside the old one and renamed over it, so a failed write keeps
// the old file. A read-only file of the same name in /etc/xdg supplies
// defaults that the user's entries override. All keys lie in the root group;
// entries of other keys or groups survive a write.
//
// The file is outside input: a line that is not valid UTF-8, a last line
// without its line break (a file cut short) and a value that is not a number
// where a number or a bool is read count as missing keys. Texts read back
// exactly as written; no environment variables are expanded in them.
#include "PasscodeVault.h"

#include <wx/string.h>

#include <optional>
#include <vector>

class Configuration {
public:
    static constexpr const char* FILE_NAME = "vranker-config.ini";
    static constexpr const char* GLOBAL_PATH = "/etc/xdg/vranker-config.ini";
    // Written under "version".
    static constexpr long VERSION = 1160;
    // A "version" up to this one, or none, is out of date.
    static constexpr long LAST_OUT_OF_DATE_VERSION = 1139;
    // Status field 0 at start-up when out of date; not translated.
    static constexpr const char* OUT_OF_DATE_MESSAGE = "Configuration file out of date";
    static constexpr int RECENT_FILE_COUNT = 9;
    // The range of the volume control; a stored volume is clamped to it.
    static constexpr long MIN_VOLUME = 0;
    static constexpr long MAX_VOLUME = 10;

    // One field per key, in the order the main window applies them; an empty
    // optional is a missing key (or, for numbers and bools, one that is not
    // a number). Writing skips empty fields: such a key keeps what the file
    // held.
    struct Values {
        std::optional<long> version; // written as VERSION whatever it holds
        std::optional<bool> showSettingsBook;
        std::optional<bool> showTransportOnly;
        std::optional<long> currentSettingsBookPage;
        std::optional<long> currentTreeBookPage;
        std::optional<bool> stickyFx;
        std::optional<bool> loop;
        std::optional<long> playbackCompensation;
        std::optional<bool> playbackCompensationChecked;
        std::optional<wxString> warpGrid;
        std::optional<long> songLength;
        std::optional<bool> songShuffleVersesChecked;
        std::optional<long> volume; // MIN_VOLUME..MAX_VOLUME when read
        std::optional<wxString> hideFxRows;
        std::optional<wxString> factoryListView;
        std::optional<wxString> sharePreset;
        std::optional<wxString> shareAuthor;
        // The passcode in clear here; the file holds it only protected.
        std::optional<wxString> sharePasscode;
        std::optional<wxString> shareEmail;
        std::optional<wxString> communityPresets;
        std::optional<wxString> state;
        // Newest first, at most RECENT_FILE_COUNT ("file1".."file9"); read up
        // to the first missing or empty key, always written in full.
        std::vector<wxString> recentFiles;

        // "version" found and above LAST_OUT_OF_DATE_VERSION.
        bool isCurrent() const;
    };

    // The user's file: getUserConfigDir() + FILE_NAME.
    static wxString userFilePath();

    explicit Configuration(const wxString& localPath = userFilePath(), const wxString& globalPath = GLOBAL_PATH,
                           const PasscodeVault& vault = PasscodeVault());

    // Every key of both files; missing files give missing keys.
    Values read() const;

    // Writes "version" and every set field in the order of the shutdown,
    // then the nine recent-file keys. False when the file cannot be written;
    // the old file then stays as it was and one line goes to standard output.
    bool write(const Values& values) const;

private:
    // Empty, with a line on standard output, when no key can be kept.
    wxString protectedPasscode(const wxString& passcode) const;

    wxString localPath;
    wxString globalPath;
    PasscodeVault vault;
};
