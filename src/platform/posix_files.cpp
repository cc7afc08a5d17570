// Files on POSIX systems: the Linux game's, and the browser's in-memory
// folder, which the browser build writes through to the browser's storage.
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/platform.h"
#include "platform/posix_files.h"

namespace platform {

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

// The kernel may take fewer bytes than offered, so each pass resumes where the last one ended: if
// 4096 of 10000 bytes are taken, the next write offers 5904 from offset 4096. On false, errno
// still holds the reason for the caller.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// The text in error is set only with Failed; Missing leaves it alone. After Failed, bytes may hold
// the part read so far, so use them only on Ok.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                         size_t maxBytes, ReadProblem* problem) {
    bytes.clear();
    ReadProblem unused;
    ReadProblem& why = problem != nullptr ? *problem : unused;
    why = ReadProblem::NoProblem;
    // Without blocking: opening a FIFO to read would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        // ENOTDIR means part of the path is a file, so nothing can exist below it: that counts as
        // missing, not as a failure.
        if (err == ENOENT || err == ENOTDIR) return ReadResult::Missing;
        error = Reason(err);
        why = err == EACCES || err == EPERM ? ReadProblem::NoPermission : ReadProblem::Other;
        return ReadResult::Failed;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the checks concern the very file that will be
    // read, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = Reason(errno);
        why = ReadProblem::Other;
        ::close(fd);
        return ReadResult::Failed;
    }
    // A folder can be opened for reading without an error, so it is turned away here.
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        why = ReadProblem::NotAFile;
        ::close(fd);
        return ReadResult::Failed;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        why = ReadProblem::TooLarge;
        ::close(fd);
        return ReadResult::Failed;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason(errno);
            why = ReadProblem::Other;
            ::close(fd);
            return ReadResult::Failed;
        }
        bytes.append(buffer, static_cast<size_t>(n));
        // Checked after each piece, so bytes overshoots the limit by at most one buffer, 8192
        // bytes.
        if (bytes.size() > maxBytes) {  // it grew while being read
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            why = ReadProblem::TooLarge;
            ::close(fd);
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeFolder(const std::string& path, bool ownerOnly, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const bool made = fs::create_directories(path, ec);
    if (ec) {
        error = "making the folder " + path + ": " + ec.message();
        return false;
    }
    // create_directories returns false for a folder that already exists, so its permissions stay
    // as they are. A failure to set them is not reported.
    if (made && ownerOnly) fs::permissions(path, fs::perms::owner_all, ec);
    return true;
}

namespace {

// The file a save at path really is: links followed to their end, so a save
// linked into another folder is written there and the link stays a link.
std::string FollowLinks(std::string path) {
    // The limit ends a chain of links that point at each other.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        // readlink cuts a long target silently and adds no terminator. The extra byte exposes a
        // cut: a 12 character target gets 13 bytes, and a result of 13 means it did not fit. Some
        // file systems report size 0 for a link, hence 256.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) return path;
        target.resize(static_cast<size_t>(n));
        if (target.empty() || target[0] == '/') {
            path = target;
        } else {
            // A relative target counts from the link's own folder: saves/a pointing to ../b
            // becomes saves/../b.
            const size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
    }
    return path;
}

// A new file of its own beside path, made exclusively: never an existing
// file, never through a link someone left there.
int CreateTempBeside(const std::string& path, std::string& temp) {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<unsigned long>(::getpid())};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        temp = path + suffix;
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another try; other errors return at once, with errno kept for
        // the caller's message.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

// The bytes go to a temporary file in the target's own folder, because rename works only within
// one file system. There it swaps the file in one step, so a reader finds the old content or the
// new, not a mixture. A failure before that leaves the old file's content as it was.
bool ReplaceLocalFile(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string target = FollowLinks(path);
    std::string temp;
    const int fd = CreateTempBeside(target, temp);
    if (fd < 0) {
        error = "creating " + temp + ": " + Reason(errno);
        return false;
    }
    // The save keeps the mode it had.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    std::string step;
    int err = 0;
    // The data is flushed before the rename, or a crash could leave the new name on a file whose
    // data had not reached the disk.
    if (!WriteAll(fd, bytes)) {
        step = "writing ";
        err = errno;
    } else if (::fdatasync(fd) != 0) {
        step = "flushing ";
        err = errno;
    }
    // Closed whether or not the writing worked; its own error counts only when no earlier step
    // failed, so the first cause is reported.
    if (::close(fd) != 0 && step.empty()) {
        step = "writing ";
        err = errno;
    }
    if (step.empty() && std::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        error = "renaming " + temp + " to " + target + ": " + Reason(err);
        ::unlink(temp.c_str());
        return false;
    }
    if (!step.empty()) {
        ::unlink(temp.c_str());
        error = step + temp + ": " + Reason(err);
        return false;
    }
    return true;
}

void ShareOneHeap() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

void ReleaseFreedMemoryOver(size_t bytes) {
#ifdef __GLIBC__
    // fordblks counts the free bytes malloc still holds; above the threshold they are offered back
    // to the system.
    if (mallinfo2().fordblks > bytes) malloc_trim(0);
#else
    (void)bytes;
#endif
}

}  // namespace platform
