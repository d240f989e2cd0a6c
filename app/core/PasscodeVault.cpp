/*
 * Seals a passcode into Base64 text and opens it again, reading the key from disk for each call
 * and wiping it from memory when the call ends. protect() loads or makes the key, draws a nonce,
 * encrypts, then encodes; reveal() undoes these steps with the same key file and never creates
 * one. The helpers report failure through their return values, and both methods turn a missing key
 * or a box that does not open into an empty string.
 */
#include "PasscodeVault.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key when it goes out of scope.
struct KeyHolder {
    Key key{};
    ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
};

bool sodiumReady()
{
    // The static runs sodium_init() once, even with several threads calling. It returns 1 when the
    // library was already set up, so only a negative value is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string bytesOf(const wxString& path)
{
    // A path that cannot be converted becomes an empty string, which open() refuses.
    const wxCharBuffer b = path.fn_str();
    return b.data() ? std::string(b.data(), b.length()) : std::string();
}

bool readKey(const std::string& path, Key& key)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // One byte more than a key: a longer file is not a key file of ours.
    unsigned char buffer[crypto_secretbox_KEYBYTES + 1];
    size_t got = 0;
    // read() may deliver less than asked or be interrupted by a signal, so the loop runs to a full
    // buffer, end of file or an error. A 40-byte file stops at 33 bytes and is refused.
    while (got < sizeof buffer) {
        const ssize_t n = read(fd, buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    const bool ok = got == key.size();
    if (ok)
        std::copy(buffer, buffer + key.size(), key.begin());
    sodium_memzero(buffer, sizeof buffer);
    return ok;
}

// Writes a fresh key into a private file beside the key file; its name, or
// empty when it cannot be written.
std::string writeNewKey(const std::string& keyPath, Key& key)
{
    randombytes_buf(key.data(), key.size());
    // mkstemp() overwrites the six X's in place. The file lies in the key's own folder because
    // link() and rename() cannot cross file systems.
    std::string tmp = keyPath + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0)
        return std::string();
    bool ok = fchmod(fd, 0600) == 0;
    ok = ok && write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    // The bytes reach the disk before the file gets its final name, so a crash cannot leave a
    // short key under that name.
    ok = ok && fsync(fd) == 0;
    // close() stands first so that the descriptor is released even after an earlier step failed.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(tmp.c_str());
        return std::string();
    }
    return tmp;
}

// The user's key, made when there is none yet. A second run making one at
// the same moment takes whichever key lands first; an unusable key file is
// replaced, since nothing sealed with it can be opened anyway.
bool keyForProtecting(const wxString& folder, const std::string& keyPath, Key& key)
{
    if (readKey(keyPath, key))
        return true;
    if (!wxFileName::DirExists(folder)) {
        // A folder that cannot be made is answered by storing nothing, not by a log window.
        wxLogNull quiet;
        if (!wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
            return false;
    }
    const std::string tmp = writeNewKey(keyPath, key);
    if (tmp.empty())
        return false;
    // Unlike rename(), link() fails when the name exists, so a key another run has just made is
    // not overwritten.
    if (link(tmp.c_str(), keyPath.c_str()) == 0) {
        unlink(tmp.c_str());
        return true;
    }
    // This read replaces the fresh key in memory with the one that landed first, so both runs seal
    // with the same key.
    if (errno == EEXIST && readKey(keyPath, key)) {
        unlink(tmp.c_str());
        return true;
    }
    // Also reached where the file system has no hard links. A successful rename uses up the
    // temporary name, leaving nothing to unlink.
    if (std::rename(tmp.c_str(), keyPath.c_str()) == 0)
        return true;
    unlink(tmp.c_str());
    return false;
}

std::optional<std::vector<unsigned char>> decodeBase64(const wxString& text)
{
    if (text.empty() || !text.IsAscii())
        return std::nullopt;
    const std::string ascii(text.ToAscii());
    // Decoded bytes are fewer than the Base64 characters, so the text's length is room enough.
    std::vector<unsigned char> bytes(ascii.size());
    size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, the decoder accepts text with something after the Base64 part, so end
    // must also be at the very end.
    if (sodium_base642bin(bytes.data(), bytes.size(), ascii.data(), ascii.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != ascii.data() + ascii.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace

PasscodeVault::PasscodeVault(const wxString& folder) : folder(folder) {}

bool PasscodeVault::isProtectedForm(const wxString& stored)
{
    if (!sodiumReady())
        return false;
    const auto bytes = decodeBase64(stored);
    // Judged by length alone, without the key: 24 nonce bytes and 16 tag bytes make 40, or 56
    // Base64 characters.
    return bytes && bytes->size() >= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
}

wxString PasscodeVault::protect(const wxString& passcode) const
{
    if (passcode.empty() || !sodiumReady())
        return wxString();
    KeyHolder holder;
    if (!keyForProtecting(folder, bytesOf(keyPath()), holder.key))
        return wxString();

    const wxScopedCharBuffer plain = passcode.utf8_str();
    // The box is as long as the passcode plus its tag: 8 bytes of passcode give 24 + 16 + 8 = 48,
    // or 64 characters.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.length());
    unsigned char* nonce = sealed.data();
    // A nonce must not repeat under one key; a fresh one also makes the same passcode give
    // different text each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.length(), nonce, holder.key.data());

    std::string text(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts the closing zero, which must not stay in the string.
    text.resize(text.find('\0'));
    return wxString::FromAscii(text.c_str());
}

wxString PasscodeVault::reveal(const wxString& stored) const
{
    if (stored.empty() || !isProtectedForm(stored))
        return stored;
    const std::vector<unsigned char> sealed = *decodeBase64(stored);
    KeyHolder holder;
    if (!readKey(bytesOf(keyPath()), holder.key))
        return wxString();
    // Cannot wrap below zero, since isProtectedForm() has checked the minimum size.
    const size_t length = sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    std::vector<unsigned char> plain(length + 1);
    const unsigned char* nonce = sealed.data();
    // The tag is verified here, so a different key or one altered byte ends in an empty result,
    // not in garbage.
    if (crypto_secretbox_open_easy(plain.data(), nonce + crypto_secretbox_NONCEBYTES,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, nonce, holder.key.data()) != 0)
        return wxString();
    const wxString passcode = wxString::FromUTF8(reinterpret_cast<const char*>(plain.data()), length);
    sodium_memzero(plain.data(), plain.size());
    return passcode;
}
