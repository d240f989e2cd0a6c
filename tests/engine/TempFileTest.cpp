/*
 * Checks temporary files that live in a folder of their own for each run and vanish with their
 * objects unless kept. What happens at program end cannot be seen from inside, so the last test
 * starts this same executable as a child, has it run the disabled test and then looks for the
 * child's folder.
 */
#include "TempFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using testfiles::fileExists;

namespace {

bool endsWith(const std::string& s, const std::string& end)
{
    // The size test must come first: for a shorter s the subtraction would wrap and compare would
    // throw.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(TempFile, LifeCycle)
{
    const std::string folder = TempFile::runFolder().ToStdString();
    ASSERT_FALSE(folder.empty());
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::string a, b;
    {
        TempFile first("", "");
        TempFile second("", "");
        a = first.getNameNarrow();
        b = second.getNameNarrow();
        EXPECT_EQ(first.getName().ToStdString(), a);
        EXPECT_NE(a, b);
        for (const std::string& name : {a, b}) {
            EXPECT_EQ(name.rfind(folder, 0), 0u) << name;
            EXPECT_TRUE(endsWith(name, ".tmp")) << name;
            ASSERT_TRUE(fileExists(name));
            EXPECT_EQ(std::filesystem::file_size(name), 0u);
        }
    }
    EXPECT_FALSE(fileExists(a));
    EXPECT_FALSE(fileExists(b));

    std::string kept;
    {
        TempFile file("take", "");
        file.setKeep(true);
        kept = file.getNameNarrow();
        EXPECT_EQ(kept.rfind(folder + "take", 0), 0u) << kept;
    }
    EXPECT_TRUE(fileExists(kept));
    std::remove(kept.c_str());
}

TEST(TempFile, ExtensionReplacesOnlyTheFileSuffix)
{
    // A ".tmp" inside a folder name is not part of the file's suffix.
    const std::string folder = testfiles::scratchDir() + "my.tmp.dir/";
    std::filesystem::create_directories(folder);
    std::string wav, tmp;
    {
        TempFile file(wxString(folder + "slice"), ".wav");
        wav = file.getNameNarrow();
        ASSERT_TRUE(endsWith(wav, ".wav")) << wav;
        EXPECT_EQ(wav.rfind(folder + "slice", 0), 0u) << wav;
        tmp = wav.substr(0, wav.size() - 4) + ".tmp";
        EXPECT_TRUE(fileExists(tmp));
        EXPECT_FALSE(fileExists(wav)) << "only the .tmp file is created";
        // The object only hands out the .wav name and the caller creates the file, yet the
        // destructor has to remove it together with the .tmp.
        std::ofstream(wav) << "RIFF";
    }
    EXPECT_FALSE(fileExists(wav));
    EXPECT_FALSE(fileExists(tmp));

    // No file can be created in a folder that does not exist, and an empty name is how the caller
    // learns of it.
    TempFile nowhere(wxString(testfiles::scratchDir() + "missing-folder/x"), "");
    EXPECT_TRUE(nowhere.getName().empty());
}

// Run only as a child process by the next test: makes files, keeps one, exits.
TEST(TempFile, DISABLED_ChildRun)
{
    TempFile kept("", ".wav");
    // A kept file is still in the folder at exit, so the clean-up has to remove a folder that is
    // not empty.
    kept.setKeep(true);
    std::ofstream(kept.getNameNarrow()) << "data";
    std::printf("folder=%s\n", TempFile::runFolder().ToStdString().c_str());
}

TEST(TempFile, RunFolderIsRemovedWhenTheProgramEnds)
{
    // The path uses this process's own id because popen runs a shell, where /proc/self/exe would
    // name the shell instead.
    const std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe --gtest_also_run_disabled_tests --gtest_filter=TempFile.DISABLED_ChildRun";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string folder;
    char line[4096];
    while (std::fgets(line, sizeof line, child)) {
        std::string s(line);
        // The prefix is 7 characters long, so with the last character before the newline at index
        // p the path has p - 6 characters. The test runner's own output lines are skipped.
        if (s.rfind("folder=", 0) == 0)
            folder = s.substr(7, s.find_last_not_of("\n") - 6);
    }
    EXPECT_EQ(pclose(child), 0);
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder, TempFile::runFolder().ToStdString());
    EXPECT_FALSE(fileExists(folder)) << folder;
}
