#include "PasscodeVault.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

TEST(PasscodeVault, SealsAndOpensWithTheUsersKey)
{
    const std::string data = testfiles::freshDir("vault");
    const PasscodeVault vault(data + "vranker/");
    // Nothing is made until there is something to protect.
    EXPECT_EQ(vault.reveal("hunter2"), "hunter2");
    EXPECT_FALSE(testfiles::fileExists(data + "vranker"));

    const wxString passcode = wxString::FromUTF8("s3cr\xc3\xa9t pass");
    const wxString sealed = vault.protect(passcode);
    EXPECT_TRUE(PasscodeVault::isProtectedForm(sealed));
    EXPECT_FALSE(sealed.Contains("pass"));
    EXPECT_EQ(vault.reveal(sealed), passcode);
    // A fresh nonce every time.
    EXPECT_NE(vault.protect(passcode), sealed);
    // Another vault over the same folder is the next run of the program.
    EXPECT_EQ(PasscodeVault(data + "vranker/").reveal(sealed), passcode);

    EXPECT_EQ(testfiles::modeOf(data + "vranker"), 0700u);
    EXPECT_EQ(testfiles::modeOf(std::string(vault.keyPath().fn_str())), 0600u);
    EXPECT_EQ(testfiles::readFile(std::string(vault.keyPath().fn_str())).size(), 32u);
    EXPECT_TRUE(vault.protect(wxString()).empty());
}

TEST(PasscodeVault, TellsTheProtectedFormFromAClearPasscode)
{
    const PasscodeVault vault(testfiles::freshDir("vault") + "vranker/");
    const wxString sealed = vault.protect("abc");
    const struct {
        wxString stored;
        bool isProtected;
    } cases[] = {
        {sealed, true},
        {"hunter2", false},
        {"", false},
        {"aGVsbG8gd29ybGQ=", false}, // Base64, but too short for a box
        {sealed.Mid(1), false},       // no longer Base64 of whole bytes
        {sealed + "!", false},
        {sealed.Left(sealed.length() - 1), false},
        {wxString::FromUTF8("p\xc3\xa4ss"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasscodeVault::isProtectedForm(c.stored), c.isProtected) << c.stored.utf8_str();
}

TEST(PasscodeVault, ASealedValueThatDoesNotOpenGivesNoPasscode)
{
    const std::string folder = testfiles::freshDir("vault") + "vranker/";
    const PasscodeVault vault(folder);
    const wxString sealed = vault.protect("hunter2");

    // Altered in the box (same length, still Base64).
    wxString altered = sealed;
    altered[30] = altered[30] == 'A' ? 'B' : 'A';
    EXPECT_TRUE(PasscodeVault::isProtectedForm(altered));
    EXPECT_TRUE(vault.reveal(altered).empty());

    // Sealed by another user's key.
    const wxString foreign = PasscodeVault(testfiles::freshDir("vault") + "vranker/").protect("hunter2");
    EXPECT_TRUE(vault.reveal(foreign).empty());

    // The key file lost, then a broken one: nothing opens, and protecting
    // makes a new key that works.
    std::remove(vault.keyPath().fn_str());
    EXPECT_TRUE(vault.reveal(sealed).empty());
    ASSERT_TRUE(testfiles::writeFile(std::string(vault.keyPath().fn_str()), "short"));
    EXPECT_TRUE(vault.reveal(sealed).empty());
    const wxString again = vault.protect("hunter2");
    EXPECT_EQ(vault.reveal(again), "hunter2");
    EXPECT_EQ(testfiles::readFile(std::string(vault.keyPath().fn_str())).size(), 32u);
}

TEST(PasscodeVault, WithoutAPlaceForTheKeyNothingIsStored)
{
    const std::string dir = testfiles::freshDir("vault");
    // A file where the folder should be: no folder can be made, even by root.
    ASSERT_TRUE(testfiles::writeFile(dir + "blocked", "x"));
    const PasscodeVault vault(dir + "blocked/vranker/");
    EXPECT_TRUE(vault.protect("hunter2").empty());
}
