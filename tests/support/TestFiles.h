#pragma once
// Small helpers shared by the tests: a private scratch folder per test binary
// and WAV files written straight through libsndfile.
#include <string>
#include <vector>

namespace testfiles {

// A folder that exists for the life of the test binary, ending in "/".
const std::string& scratchDir();

// Writes interleaved 16-bit samples as a WAV file; true on success.
bool writeWav16(const std::string& path, const std::vector<short>& samples, int channels,
                int samplerate = 44100);

// Writes interleaved samples with any libsndfile format (float, 24-bit, ...).
bool writeWavAs(const std::string& path, const std::vector<double>& samples, int channels,
                int format, int samplerate = 44100);

bool fileExists(const std::string& path);

// The permission bits of a file (0 when it does not exist).
unsigned modeOf(const std::string& path);

// How many entries a folder holds.
size_t entriesIn(const std::string& folder);

// Returns whatever libsndfile reads back as 16-bit samples (empty on failure).
std::vector<short> readWav16(const std::string& path, int* channels = nullptr);

// A new empty folder inside the scratch folder, ending in "/".
std::string freshDir(const std::string& name);

// The file's bytes (empty when it cannot be read); writes bytes as they are.
std::string readFile(const std::string& path);
bool writeFile(const std::string& path, const std::string& bytes);

} // namespace testfiles
