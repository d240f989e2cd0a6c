/*
 * Measures a file, reads it into a local buffer and hands buffer and size to the object only at
 * the end, so every early return leaves it empty.
 */
#include "FileBuffer.h"

#include <climits>
#include <cstdio>
#include <new>

FileBuffer::FileBuffer(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    // The size is a 32-bit count: a longer file cannot be held.
    if (length <= 0 || length > INT_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(length)]);
    if (!buffer) {
        std::fclose(file);
        return;
    }
    const size_t got = std::fread(buffer.get(), 1, static_cast<size_t>(length), file);
    // A short read without a stream error is accepted, and size then holds the bytes actually
    // read.
    const bool failed = got < static_cast<size_t>(length) && std::ferror(file);
    std::fclose(file);
    if (failed || got == 0)
        return;
    data = std::move(buffer);
    size = static_cast<int32_t>(got);
}

FileBuffer::~FileBuffer() = default;
