/*
 * Writes a file through a temporary one beside it, and reads a file whole. The write runs in a
 * fixed order: create, set the mode, write, flush, close, rename, then flush the folder. Up to the
 * rename the target is untouched, so each failure only has to remove the temporary and return an
 * error text. A process-wide hook behind a mutex can refuse the named steps.
 */
#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {
std::mutex hookMutex;
std::function<bool(std::string_view)> faultHook;

// The hook runs with the mutex held, so it must not call SetAtomicWriteFaultHook itself.
bool StepAllowed(std::string_view step) {
    std::lock_guard lock(hookMutex);
    return !faultHook || faultHook(step);
}

std::string SysError(std::string_view what, const std::filesystem::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}
}  // namespace

void SetAtomicWriteFaultHook(std::function<bool(std::string_view step)> hook) {
    std::lock_guard lock(hookMutex);
    faultHook = std::move(hook);
}

WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view content, mode_t mode) {
    WriteResult result;
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // "conf/a.json" gives "conf/.a.json.tmp.XXXXXX"; mkstemp overwrites the X's in place, so the
    // real name is known only after the call.
    std::string pattern = (folder / ("." + path.filename().string() + ".tmp.XXXXXX")).string();

    int fd = StepAllowed("create") ? mkstemp(pattern.data()) : (errno = EACCES, -1);
    if (fd < 0) {
        result.error = SysError("cannot create a temporary file beside", path, errno);
        return result;
    }
    const std::filesystem::path temp = pattern;
    // For use while `fd` is open. The error number is taken as an argument because close and
    // unlink may change errno.
    auto fail = [&](std::string_view what, int err) {
        close(fd);
        unlink(temp.c_str());
        result.error = SysError(what, path, err);
        return result;
    };

    // mkstemp creates the file for its owner alone; fchmod sets the exact mode, unaffected by the
    // umask.
    if (fchmod(fd, mode) != 0) return fail("cannot set the mode of", errno);

    size_t written = 0;
    while (written < content.size()) {
        // The fault hook may stop a write half way, as a full disk would.
        if (!StepAllowed("write")) return fail("cannot write", ENOSPC);
        size_t chunk = std::min<size_t>(content.size() - written, 1 << 16);
        // write may take fewer bytes than asked, so the loop advances by what it returned. Empty
        // content skips the loop and yields an empty file.
        ssize_t n = write(fd, content.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write", errno);
        }
        written += static_cast<size_t>(n);
    }
    if (!StepAllowed("sync") || fsync(fd) != 0) return fail("cannot flush", errno ? errno : EIO);
    // Not routed through `fail`, which would close the descriptor a second time.
    if (close(fd) != 0) {
        int err = errno;
        unlink(temp.c_str());
        result.error = SysError("cannot close", path, err);
        return result;
    }
    if (!StepAllowed("rename") || rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno ? errno : EIO;
        unlink(temp.c_str());
        result.error = SysError("cannot replace", path, err);
        return result;
    }
    // Make the rename itself durable.
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Best effort: the new content is already in place, so a failure here does not change the
    // result.
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    result.ok = true;
    return result;
}

ReadResult ReadWholeFile(const std::filesystem::path& path) {
    ReadResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + path.string();
        return result;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Tests the input stream, not the buffer: an empty file sets only the buffer's fail bit and
    // still reads as ok with empty content.
    if (in.bad()) {
        result.error = "cannot read " + path.string();
        return result;
    }
    result.content = std::move(buffer).str();
    result.ok = true;
    return result;
}

}  // namespace engine
