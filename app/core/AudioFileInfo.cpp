/*
 * Opens a file through libsndfile just long enough to judge it, and returns an unreadable,
 * zero-length result at the first check that fails.
 */
#include "AudioFileInfo.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>

AudioFileInfo AudioFileInfo::of(const wxString& path)
{
    AudioFileInfo result;
    if (path.empty())
        return result;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.fn_str(), SFM_READ, &info);
    if (!file)
        return result;
    sf_close(file);
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0)
        return result;
    result.readable = true;
    // Some readers announce an unknown length as the largest count.
    const sf_count_t frames = std::min<sf_count_t>(info.frames, INT64_MAX / 1000);
    // Multiplying before dividing keeps the milliseconds: 66150 frames at 44100 give 1500.
    result.lengthMs = static_cast<int64_t>(frames) * 1000 / info.samplerate;
    return result;
}
