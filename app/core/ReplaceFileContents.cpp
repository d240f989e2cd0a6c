/*
 * Resolves the target, fills a temporary file in the same folder and renames it over the target,
 * so a reader finds either the old bytes or the new ones. The order is fixed: mode, bytes, sync
 * and close, then the rename. A failure at any of these steps removes the temporary file. Links
 * are resolved first because rename would replace the link itself.
 */
#include "ReplaceFileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

std::string followLink(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    // With a null second argument realpath allocates the result, which is freed below once copied.
    // It fails for a dangling link, and then the link's own path becomes the target.
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string target(real);
    std::free(real);
    return target;
}

// A new file beside the target, opened for writing; -1 when none can be made.
// Created with 0666 so that the umask decides a new file's mode.
int createBeside(const std::string& target, std::string& name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    // sizeof counts the closing zero, so 63 - 2 = 61 is the last index of the 62 letters.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof letters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".";
        for (int i = 0; i < 8; ++i)
            name += letters[pick(device)];
        // O_EXCL refuses a name already taken, and only that error earns another random name;
        // anything else, such as a missing folder, ends the search at once.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // write may take fewer bytes than asked, so the next pass goes on from here.
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool replaceFileContents(const std::string& path, const std::string& bytes, std::optional<mode_t> mode)
{
    const std::string target = followLink(path);
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    // A file we may not write stays as it is, as it would without the rename.
    if (exists && access(target.c_str(), W_OK) != 0)
        return false;

    std::string tmpPath;
    const int fd = createBeside(target, tmpPath);
    if (fd < 0)
        return false;
    bool ok = true;
    if (mode)
        ok = fchmod(fd, *mode) == 0;
    else if (exists && S_ISREG(old.st_mode))
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes);
    ok = ok && fsync(fd) == 0;
    // close stands first so that the descriptor is released even after an earlier failure.
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(tmpPath.c_str(), target.c_str()) != 0) {
        unlink(tmpPath.c_str());
        return false;
    }
    return true;
}
