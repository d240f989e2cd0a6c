/*
 * Checks that a file's bytes arrive unchanged, and that an empty file, a missing one and a
 * directory give size 0 and null data.
 */
#include "FileBuffer.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

TEST(FileBuffer, ReadsWholeFilesAndStaysEmptyOtherwise)
{
    const std::string dir = testfiles::scratchDir();
    // The explicit length keeps the bytes after the embedded NUL, where a plain C string would
    // stop.
    const std::string ten("a\0b|c=d\xff\n\r", 10);
    std::ofstream(dir + "ten.bin", std::ios::binary) << ten;
    std::ofstream(dir + "empty.bin", std::ios::binary);

    FileBuffer full(dir + "ten.bin");
    ASSERT_EQ(full.getSize(), 10);
    ASSERT_NE(full.getData(), nullptr);
    EXPECT_EQ(std::memcmp(full.getData(), ten.data(), 10), 0);

    for (const std::string& path : {dir + "empty.bin", dir + "missing.bin", dir}) {
        FileBuffer none(path);
        EXPECT_EQ(none.getSize(), 0) << path;
        EXPECT_EQ(none.getData(), nullptr) << path;
    }
}
