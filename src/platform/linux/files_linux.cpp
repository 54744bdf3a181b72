// Files, folders, locks and mappings on POSIX.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {
FileStatus statusOf(const struct stat& info) {
    FileStatus status;
    status.exists = true;
    status.regular = S_ISREG(info.st_mode);
    status.folder = S_ISDIR(info.st_mode);
    status.size = static_cast<std::uint64_t>(info.st_size);
    // The seconds are widened to 64 bits before the multiplication, so the sum is one count of
    // nanoseconds: 2 s and 5 ns give 2000000005.
    status.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return status;
}

// One write may take fewer bytes than offered, so the loop goes on from where the last one
// stopped: of 10 bytes with 4 taken, the next call offers 6 from offset 4. Empty input succeeds
// without a call.
bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", so the result can always be opened as
// a folder name.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

FileStatus fileStatus(const std::string& path) {
    struct stat info{};
    // stat follows links, so a link reports what it leads to; any failure, not just a missing
    // file, gives the default status.
    if (::stat(path.c_str(), &info) != 0) return {};
    return statusOf(info);
}

bool makeDirectories(const std::string& path) {
    // Makes each level in turn: "/a/b" gives "/a" at i = 2 and "/a/b" at i = 4. Starting at 1
    // keeps a leading slash from yielding an empty part.
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is passed over above even when the name belongs to a file, so this check decides
    // whether a folder is really there.
    return fileStatus(path).folder;
}

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes, bool* cut) {
    if (cut) *cut = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    // Room for the whole file at once: a picture of several MiB read piece by
    // piece would pass through copies of twice its size.
    text.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), maxBytes) + 1);
    char buffer[65536];
    bool ok = true;
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // An error midway drops what was read so far: the caller gets nothing rather than a part
        // that looks whole.
        if (got < 0) ok = false;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        // Only a byte beyond the limit counts as a cut: with maxBytes 10, a file of 10 bytes comes
        // back whole, one of 11 as its first 10 with cut set.
        if (text.size() > maxBytes) {
            text.resize(maxBytes);
            if (cut) *cut = true;
            break;
        }
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return text;
}

bool replaceFile(const std::string& path, std::initializer_list<std::string_view> pieces, bool durable) {
    static std::atomic<unsigned> counter{0};
    // The temporary file sits beside the target because rename works only within one file system.
    // Process id and counter keep names apart between processes and threads, and O_EXCL below
    // refuses a name already taken.
    std::string temporary =
        path + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (std::string_view piece : pieces) ok = ok && writeAll(fd, piece);
    // A file replaced keeps its permissions (a feed list the user shares, say).
    struct stat before{};
    // With no earlier file, the 0600 from open stays. The mask strips the file type from st_mode,
    // leaving the permission bits.
    if (ok && ::stat(path.c_str(), &before) == 0) ok = ::fchmod(fd, before.st_mode & 07777) == 0;
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (durable) ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that it runs even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (durable) {
        // The rename is only durable once the folder is.
        int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return true;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool canWriteFile(const std::string& path) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return false;
    // A file nobody may write is read-only for root too, as editors treat it.
    if ((info.st_mode & 0222) == 0) return false;
    return ::access(path.c_str(), W_OK) == 0;
}

std::string linkTarget(const std::string& path) {
    // Given a null buffer, realpath allocates the result, which is why it is freed below. A path
    // that cannot be resolved is returned as it came.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// Null times set both the access and the modification time to now.
void markUsed(const std::string& path) { ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0); }

std::vector<FolderEntry> listFolderEntries(const std::string& path) {
    std::vector<FolderEntry> entries;
    DIR* folder = ::opendir(path.c_str());
    if (!folder) return entries;
    while (dirent* entry = ::readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info{};
        FileStatus status;
        // Looked up relative to the open folder, links followed. An entry whose lookup fails, such
        // as a broken link, is still listed, with a default status.
        if (::fstatat(::dirfd(folder), entry->d_name, &info, 0) == 0) status = statusOf(info);
        entries.push_back({std::move(name), status});
    }
    ::closedir(folder);
    return entries;
}

FileLock::FileLock(const std::string& path, bool wait) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // flock ties the lock to this open of the file, so a second FileLock on the same path
    // conflicts even within one process. Without wait, a lock held elsewhere fails at once with
    // EWOULDBLOCK; an interrupted call is repeated.
    while (::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            heldElsewhere = errno == EWOULDBLOCK;
            ::close(fd);
            return;
        }
    }
    handle = fd;
}

FileLock::~FileLock() {
    if (handle != kNone) ::close(static_cast<int>(handle));  // closing lets the lock go
}

MappedFile::MappedFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info{};
    // mmap refuses a length of zero, so an empty file stays unmapped, just like one that cannot be
    // opened.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // bytes and length are set together, and only on success; the destructor relies on
            // both to unmap.
            bytes = static_cast<const unsigned char*>(mapped);
            length = static_cast<std::size_t>(info.st_size);
        }
    }
    ::close(fd);  // the mapping outlives the descriptor
}

MappedFile::~MappedFile() {
    if (bytes) ::munmap(const_cast<unsigned char*>(bytes), length);
}

}  // namespace platform
