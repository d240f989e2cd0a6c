#pragma once
// Writes a whole file so that a failure never destroys the file that was
// there: the bytes go into a new file beside the target, which is synced and
// renamed over the target only once it is complete.
#include <sys/types.h>

#include <optional>
#include <string>

// path is in the file system's bytes. A symbolic link is followed and the
// file it names replaced. Without a mode an existing file keeps its own and a
// new one gets 0666 less the umask. False, with the target untouched, when it
// exists and may not be written, when the folder takes no new file, on a
// short write or a failed sync or close, or when the target cannot be
// replaced (a folder, say).
bool replaceFileContents(const std::string& path, const std::string& bytes,
                         std::optional<mode_t> mode = std::nullopt);
