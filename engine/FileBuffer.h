#pragma once
// The whole content of one file, read into memory at construction.
#include <cstdint>
#include <memory>
#include <string>

class FileBuffer {
public:
    // Reads the file byte for byte; a file that cannot be opened or read in
    // full leaves the buffer empty, without a message.
    explicit FileBuffer(const std::string& path);
    ~FileBuffer();
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    // The bytes, not zero-terminated; null when empty.
    const char* getData() const { return data.get(); }
    int getSize() const { return size; }

private:
    std::unique_ptr<char[]> data;
    int32_t size = 0;
};
