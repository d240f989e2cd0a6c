#pragma once
// Keeps the community passcode out of the configuration file in clear: it is
// sealed with a secret key of the user's (libsodium's secret box) and stored
// as Base64 text of the nonce followed by the box. The key is 32 random bytes
// in a file of mode 0600 in the user's data folder (folder mode 0700), made
// the first time a passcode is protected. Without the key file nothing
// sealed can be opened again. Passcodes are never printed.
#include "ProgramFolders.h"

#include <wx/string.h>

class PasscodeVault {
public:
    static constexpr const char* KEY_FILE_NAME = "passcode.key";

    // folder ends in "/"; it and the key file are made when first needed.
    explicit PasscodeVault(const wxString& folder = getUserDataDir());

    // The protected form of the passcode. Empty for an empty passcode and
    // when no key can be kept; the caller then stores nothing.
    wxString protect(const wxString& passcode) const;

    // The passcode a stored value stands for: the sealed passcode when the
    // value opens; the value itself when it is not in the protected form (a
    // passcode an older file kept in clear); empty when it is in that form
    // but does not open (the key lost or another user's).
    wxString reveal(const wxString& stored) const;

    // Base64 (with padding) of at least a nonce and an authentication tag.
    static bool isProtectedForm(const wxString& stored);

    wxString keyPath() const { return folder + KEY_FILE_NAME; }

private:
    wxString folder;
};
