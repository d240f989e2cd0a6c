/*
 * Reads and writes the settings through wxFileConfig objects that live only in memory. For
 * reading, each file is filtered line by line, parsed, and looked up key by key through the KEYS
 * table, the user's file before the defaults. For writing, a new configuration is filled with the
 * set fields, then with whatever else the old file held, and its text replaces the file in one
 * step. The passcode passes through the vault in both directions, so it is in clear only in
 * Values.
 */
#include "Configuration.h"

#include "FileBuffer.h"
#include "ProgramFolders.h"
#include "ReplaceFileContents.h"
#include "Utf8Text.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <variant>

namespace {

using Values = Configuration::Values;
using Field = std::variant<std::optional<long> Values::*, std::optional<bool> Values::*,
                           std::optional<wxString> Values::*>;

// Ties a key's name to the member that holds its value. The member pointer's type, kept in the
// variant, decides whether the text is read as a number, a bool or a string.
struct Key {
    const char* name;
    Field field;
};

// In the order the main window reads them.
const Key KEYS[] = {
    {"version", &Values::version},
    {"showSettingsBook", &Values::showSettingsBook},
    {"showTransportOnly", &Values::showTransportOnly},
    {"currentSettingsBookPage", &Values::currentSettingsBookPage},
    {"currentTreeBookPage", &Values::currentTreeBookPage},
    {"stickyFx", &Values::stickyFx},
    {"loop", &Values::loop},
    {"playbackCompensation", &Values::playbackCompensation},
    {"playbackCompensationChecked", &Values::playbackCompensationChecked},
    {"warpGrid", &Values::warpGrid},
    {"songLength", &Values::songLength},
    {"songShuffleVersesChecked", &Values::songShuffleVersesChecked},
    {"volume", &Values::volume},
    {"hideFxRows", &Values::hideFxRows},
    {"factoryListView", &Values::factoryListView},
    {"sharePreset", &Values::sharePreset},
    {"shareAuthor", &Values::shareAuthor},
    {"sharePasscode", &Values::sharePasscode},
    {"shareEmail", &Values::shareEmail},
    {"communityPresets", &Values::communityPresets},
    {"state", &Values::state},
};

// The order the main window writes them in at shutdown.
const char* const WRITE_ORDER[] = {
    "version", "showSettingsBook", "showTransportOnly", "currentSettingsBookPage", "currentTreeBookPage",
    "playbackCompensation", "playbackCompensationChecked", "volume", "warpGrid", "songLength",
    "songShuffleVersesChecked", "stickyFx", "loop", "sharePreset", "shareAuthor", "sharePasscode", "shareEmail",
    "communityPresets", "hideFxRows", "factoryListView", "state",
};

const char PASSCODE_KEY[] = "sharePasscode";

wxString recentFileKey(int number)
{
    return wxString::Format("file%d", number);
}

// Text of nothing but blanks gives an empty string. For " a " both searches find index 1, so the
// length is 1 - 1 + 1 and "a" remains.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A key or a group's path: plain names (letters, digits, "_", "-", ".", no
// "." or ".." alone), for a group separated by "/".
bool isPlainName(const std::string& name, bool path)
{
    if (name.empty())
        return false;
    // For a path, each turn checks the part up to the next slash: "a/b" gives "a", then "b", while
    // "/a", "a//b" and "a/" fail on an empty part. For a key the whole name is one part, so a
    // slash fails as a character.
    size_t start = 0;
    while (true) {
        const size_t end = path ? std::min(name.find('/', start), name.size()) : name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        for (const char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
                return false;
        if (end == name.size())
            return true;
        start = end + 1;
    }
}

bool isGroupHeader(const std::string& text)
{
    return !text.empty() && text.front() == '[';
}

// An entry "key=value" or a group header "[path]" that wxFileConfig takes
// as it stands; anything else (which it would log about or assert on) is
// left out, as are lines that are not valid UTF-8 or hold a NUL. A line may
// end in a carriage return (a file with Windows line breaks).
bool isUsableLine(const std::string& line)
{
    // wxFileConfig also breaks lines at a lone carriage return.
    const size_t cr = line.find('\r');
    if (cr != std::string::npos && cr + 1 != line.size())
        return false;
    if (line.find('\0') != std::string::npos || !isValidUtf8(line.data(), line.size()))
        return false;
    const std::string text = trimmed(line);
    // A lone "[" fails the test for "]" first, so the length below never drops under zero.
    if (isGroupHeader(text))
        return text.back() == ']' && isPlainName(text.substr(1, text.size() - 2), true);
    const size_t equals = text.find('=');
    // Comment lines are dropped here too, since no key may hold ";" or "#".
    return equals != std::string::npos && isPlainName(trimmed(text.substr(0, equals)), false);
}

// The usable complete lines; a last line without its line break is where a
// file was cut short. The entries of a group whose header repeats, in any
// case (which wxFileConfig asserts on), join the group's first section.
std::string trustedLines(const FileBuffer& file)
{
    // The empty first name is the root group, for entries ahead of any header. Sections are found
    // by lower-case header but keep their first header as written: "[A]", "x=1", "[b]", "y=2",
    // "[a]", "z=3" comes out as "[A]", "x=1", "z=3", "[b]", "y=2".
    std::vector<std::string> order{std::string()};
    std::map<std::string, std::string> sections;
    std::string current;
    const char* data = file.getData();
    const size_t size = static_cast<size_t>(file.getSize());
    for (size_t start = 0; start < size;) {
        const void* found = std::memchr(data + start, '\n', size - start);
        if (!found)
            break;
        const size_t end = static_cast<size_t>(static_cast<const char*>(found) - data);
        const std::string line(data + start, end - start);
        start = end + 1;
        if (!isUsableLine(line))
            continue;
        if (isGroupHeader(trimmed(line))) {
            current = trimmed(line);
            std::transform(current.begin(), current.end(), current.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (sections.count(current))
                continue;
            order.push_back(current);
        }
        sections[current] += line + '\n';
    }
    std::string lines;
    for (const std::string& group : order)
        lines += sections[group];
    return lines;
}

std::unique_ptr<wxFileConfig> openText(const std::string& text)
{
    // The stream reads the text in place and the constructor parses it at once, so the text need
    // not outlive this call. A configuration made from a stream has no file behind it and writes
    // none when destroyed.
    wxMemoryInputStream in(text.data(), text.size());
    auto config = std::make_unique<wxFileConfig>(in, wxConvUTF8);
    config->SetExpandEnvVars(false);
    return config;
}

std::unique_ptr<wxFileConfig> openFile(const wxString& path)
{
    return openText(trustedLines(FileBuffer(std::string(path.fn_str()))));
}

// The user's entries first, then the defaults; a key the user's file holds is
// taken from it even when its value does not read.
class Source {
public:
    // Keeps references, so both configurations must outlive it.
    Source(wxFileConfig& local, wxFileConfig& global) : local(local), global(global) {}

    template <typename T>
    std::optional<T> get(const wxString& key) const
    {
        wxFileConfig& from = local.HasEntry(key) ? local : global;
        T value{};
        if (!from.Read(key, &value))
            return std::nullopt;
        return value;
    }

private:
    wxFileConfig& local;
    wxFileConfig& global;
};

// An empty value writes nothing, which leaves the key for keepOtherEntries() to carry over.
template <typename T>
void writeField(wxFileConfig& config, const wxString& key, const std::optional<T>& value)
{
    if (value)
        config.Write(key, *value);
}

// Entries of the old file that this write does not set keep their values; a
// passcode an older file kept in clear is protected on the way.
void keepOtherEntries(wxFileConfig& from, wxFileConfig& to, const wxString& group,
                      const std::function<wxString(const wxString&)>& protect)
{
    from.SetPath(group.empty() ? wxString("/") : group);
    // All names are collected before the first descent, because the recursion moves the current
    // path of from and would upset a running enumeration.
    std::vector<wxString> entries, groups;
    wxString name;
    long index = 0;
    for (bool more = from.GetFirstEntry(name, index); more; more = from.GetNextEntry(name, index))
        entries.push_back(name);
    for (bool more = from.GetFirstGroup(name, index); more; more = from.GetNextGroup(name, index))
        groups.push_back(name);
    for (const wxString& entry : entries) {
        // The root group is the empty string, so its entries become "/volume" and those of "/a"
        // become "/a/x".
        const wxString full = group + "/" + entry;
        if (to.HasEntry(full))
            continue;
        wxString value;
        from.Read(entry, &value);
        // Only the key in the root group is the passcode. When it can't be protected, protect
        // gives empty text, so the clear form is not copied.
        if (full == wxString("/") + PASSCODE_KEY && !PasscodeVault::isProtectedForm(value))
            value = protect(value);
        to.Write(full, value);
    }
    for (const wxString& sub : groups)
        keepOtherEntries(from, to, group + "/" + sub, protect);
}

} // namespace

bool Configuration::Values::isCurrent() const
{
    // A version of 1139 is out of date and 1140 is current.
    return version && *version > LAST_OUT_OF_DATE_VERSION;
}

wxString Configuration::userFilePath()
{
    return getUserConfigDir() + FILE_NAME;
}

Configuration::Configuration(const wxString& localPath, const wxString& globalPath, const PasscodeVault& vault)
    : localPath(localPath), globalPath(globalPath), vault(vault)
{
}

Configuration::Values Configuration::read() const
{
    // A broken line is a missing key, not a message box.
    wxLogNull quiet;
    const std::unique_ptr<wxFileConfig> local = openFile(localPath);
    const std::unique_ptr<wxFileConfig> global = openFile(globalPath);
    const Source source(*local, *global);

    Values values;
    // The type of each member gives T, so one loop reads all three kinds of value.
    for (const Key& key : KEYS) {
        std::visit(
            [&](auto member) {
                using T = typename std::remove_reference_t<decltype(values.*member)>::value_type;
                values.*member = source.get<T>(key.name);
            },
            key.field);
    }
    // A stored 25 becomes 10; a missing volume stays missing.
    if (values.volume)
        values.volume = std::clamp(*values.volume, MIN_VOLUME, MAX_VOLUME);
    if (values.sharePasscode)
        values.sharePasscode = vault.reveal(*values.sharePasscode);

    for (int number = 1; number <= RECENT_FILE_COUNT; ++number) {
        // write() fills unused slots with empty text, which marks the end here. An empty slot in
        // the user's file ends the list even when the defaults name a file there.
        const std::optional<wxString> file = source.get<wxString>(recentFileKey(number));
        if (!file || file->empty())
            break;
        values.recentFiles.push_back(*file);
    }
    return values;
}

// An empty result is a failure only for a passcode that is not empty itself.
wxString Configuration::protectedPasscode(const wxString& passcode) const
{
    const wxString sealed = vault.protect(passcode);
    if (sealed.empty() && !passcode.empty()) {
        std::printf("Configuration::write: can't keep a key in %s; the passcode is not stored\n",
                    static_cast<const char*>(vault.keyPath().utf8_str()));
        std::fflush(stdout);
    }
    return sealed;
}

bool Configuration::write(const Values& values) const
{
    wxLogNull quiet;
    const std::unique_ptr<wxFileConfig> out = openText(std::string());
    for (const char* name : WRITE_ORDER) {
        // The result is used unchecked, so each name in WRITE_ORDER must also stand in KEYS.
        const Key& key = *std::find_if(std::begin(KEYS), std::end(KEYS),
                                       [&](const Key& k) { return std::strcmp(k.name, name) == 0; });
        // Variants are equal when they hold the same member pointer. A passcode that is not set
        // falls through to the last branch, which writes nothing, and the old one is carried over
        // below.
        if (key.field == Field(&Values::version))
            out->Write(name, VERSION);
        else if (key.field == Field(&Values::sharePasscode) && values.sharePasscode)
            out->Write(name, protectedPasscode(*values.sharePasscode));
        else
            std::visit([&](auto member) { writeField(*out, name, values.*member); }, key.field);
    }
    // Writing every slot keeps old names from returning: with two recent files, "file3" to "file9"
    // are set to empty text, and keepOtherEntries() then passes over them.
    for (int number = 1; number <= RECENT_FILE_COUNT; ++number) {
        const size_t i = static_cast<size_t>(number - 1);
        out->Write(recentFileKey(number), i < values.recentFiles.size() ? values.recentFiles[i] : wxString());
    }

    // This has to follow the writes above, since an entry already in the new configuration is what
    // keeps the old value out. Only the user's file is copied, so defaults do not settle in it.
    const std::unique_ptr<wxFileConfig> old = openFile(localPath);
    keepOtherEntries(*old, *out, wxString(), [this](const wxString& clear) { return protectedPasscode(clear); });

    wxMemoryOutputStream bytes;
    bool ok = out->Save(bytes, wxConvUTF8);
    std::string text(bytes.GetSize(), '\0');
    bytes.CopyTo(text.data(), text.size());
    // The file is touched only when the whole text was produced.
    ok = ok && replaceFileContents(std::string(localPath.fn_str()), text, 0600);
    if (!ok) {
        std::printf("Configuration::write: can't write %s\n", static_cast<const char*>(localPath.utf8_str()));
        std::fflush(stdout);
    }
    return ok;
}
