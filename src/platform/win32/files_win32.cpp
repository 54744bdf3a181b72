// Files, folders, locks and mappings on Windows, through the wide calls.
//
// Every file is opened with FILE_SHARE_DELETE as well as read and write
// sharing: a reader never stops another process from replacing the file.
#include "platform/files.h"
#include "platform/win32/wide.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace platform {
namespace {
// Covers file status, reading, replacing, listing, locking and mapping through Win32. Paths pass
// through win32::widePath on the way in, and names reported by the system through win32::narrow on
// the way out. fileStatus and listFolderEntries share statusOf, so both fill a FileStatus by the
// same rules. replaceFile writes a temporary beside the target with writeAll, then renames it into
// place. FileLock and MappedFile hold their system resources until they are destroyed.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// 100-ns ticks since 1601 to nanoseconds since 1970.
std::int64_t toUnixNs(FILETIME time) {
    ULARGE_INTEGER t;
    t.LowPart = time.dwLowDateTime;
    t.HighPart = time.dwHighDateTime;
    // The constant is 1970 counted in ticks from 1601: 116444736010000000 is 10000000 ticks later,
    // which gives 1000000000 ns, one second. Earlier times come out negative.
    return (static_cast<std::int64_t>(t.QuadPart) - 116444736000000000LL) * 100;
}

FileStatus statusOf(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, FILETIME written) {
    FileStatus status;
    status.exists = true;
    status.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.regular = !status.folder && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
    // Widened before the shift, or the high half would be lost: high 1 and low 0 make 4 GiB.
    status.size = (static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow;
    status.modifiedNs = toUnixNs(written);
    return status;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile counts in a DWORD, so long data goes out in pieces of at most 1 GiB: 2.5 GiB
        // takes at least three calls.
        DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD put = 0;
        // A write that succeeds but moves no bytes counts as failure, or the loop would never end.
        if (!WriteFile(file, bytes.data() + done, piece, &put, nullptr) || put == 0) return false;
        done += put;
    }
    return true;
}
}  // namespace

FileStatus fileStatus(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Any failure, a refused access as well as a missing file, gives the default status.
    if (!GetFileAttributesExW(win32::widePath(path).c_str(), GetFileExInfoStandard, &data)) return {};
    return statusOf(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

bool makeDirectories(const std::string& path) {
    std::wstring wide = win32::widePath(path);
    // Each folder from the first below the root ("C:\", "\\server\share\").
    std::size_t start = 0;
    if (wide.rfind(L"\\\\?\\", 0) == 0) start = 4;
    if (wide.size() >= start + 2 && wide[start + 1] == L':') start += 2;
    else if (wide.rfind(L"\\\\", 0) == 0) {
        std::size_t server = wide.find(L'\\', 2);
        start = server == std::wstring::npos ? wide.size() : wide.find(L'\\', server + 1);
        if (start == std::wstring::npos) start = wide.size();
    }
    // For "C:\a\b" start is 2, so the scan begins past the root's backslash and creates "C:\a",
    // then "C:\a\b" when i reaches the end.
    for (std::size_t i = start + 1; i <= wide.size(); ++i) {
        if (i != wide.size() && wide[i] != L'\\') continue;
        std::wstring part = wide.substr(0, i);
        if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    // ERROR_ALREADY_EXISTS is also what a plain file of that name gives, so the result is checked
    // to be a folder.
    return fileStatus(path).folder;
}

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes, bool* cut) {
    if (cut) *cut = false;
    HANDLE file = CreateFileW(win32::widePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    // Pipes and devices are refused: they have no fixed end, and a read could block.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return std::nullopt;
    }
    std::string text;
    // Room for the whole file at once: a picture of several MiB read piece by
    // piece would pass through copies of twice its size.
    LARGE_INTEGER size;
    // The size is only a hint for the reservation; the loop reads until the end, so a file that
    // grows or shrinks meanwhile is still handled.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0)
        text.reserve(std::min<std::size_t>(static_cast<std::size_t>(size.QuadPart), maxBytes) + 1);
    char buffer[65536];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        text.append(buffer, got);
        // Strictly greater: a file of exactly maxBytes is whole, not cut. With a limit of 100000,
        // two full reads make 131072 bytes, trimmed to 100000.
        if (text.size() > maxBytes) {
            text.resize(maxBytes);
            if (cut) *cut = true;
            break;
        }
    }
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return text;
}

bool replaceFile(const std::string& path, std::initializer_list<std::string_view> pieces, bool durable) {
    static std::atomic<unsigned> counter{0};
    // The process ID separates processes and the counter separates calls within one, for example
    // "a.txt.1234-0.tmp". Being in the target's folder keeps the rename on one volume.
    std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++) + ".tmp";
    std::wstring wideTemporary = win32::widePath(temporary);
    HANDLE file = CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    for (std::string_view piece : pieces) ok = ok && writeAll(file, piece);
    // Flushed before the rename, so that the final name does not come to stand for data still only
    // in memory.
    if (durable) ok = ok && FlushFileBuffers(file);
    // CloseHandle stands first so that it runs even after a failed write; an open handle would
    // leak.
    ok = CloseHandle(file) && ok;
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    const std::wstring widePathName = win32::widePath(path);
    // A reader that did not share deletion (a virus scanner, an indexer; and
    // Wine, which refuses to rename over any file still open) lets go within
    // milliseconds, later on a busy machine: try again for up to two seconds.
    const ULONGLONG giveUpAt = GetTickCount64() + 2000;
    while (ok) {
        if (MoveFileExW(wideTemporary.c_str(), widePathName.c_str(), flags)) break;
        const DWORD error = GetLastError();
        if (GetTickCount64() >= giveUpAt || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) ok = false;
        else Sleep(1);
    }
    // The target is touched only by the rename, so after a failure the old file is still there and
    // only the temporary goes.
    if (!ok) DeleteFileW(wideTemporary.c_str());
    return ok;
}

bool removeFile(const std::string& path) { return DeleteFileW(win32::widePath(path).c_str()) != 0; }

bool canWriteFile(const std::string& path) {
    const std::wstring wide = win32::widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    // The file's security may still refuse: ask for the right itself.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A sharing violation means another program has the file open just now, not that writing is
    // forbidden, so it counts as writable.
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return true;
}

std::string linkTarget(const std::string& path) {
    // Only a link is followed: any other file is written where it is named.
    const DWORD attributes = GetFileAttributesW(win32::widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    // No access rights are needed to ask for a name. Without FILE_FLAG_OPEN_REPARSE_POINT the open
    // goes through the link to its target.
    HANDLE file = CreateFileW(win32::widePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    // On success the length excludes the terminating null; when the buffer is too small it is the
    // size needed, including it. So a length not below the buffer's size means try again.
    if (length >= name.size()) {
        name.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    }
    CloseHandle(file);
    // The target may have been renamed to something longer between the calls; the path as given is
    // then returned.
    if (length == 0 || length >= name.size()) return path;
    name.resize(length);
    // "\\?\C:\..." and "\\?\UNC\server\..." back to the everyday forms.
    if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) name = L"\\\\" + name.substr(8);
    else if (name.rfind(L"\\\\?\\", 0) == 0) name = name.substr(4);
    std::string target = win32::narrow(name);
    std::replace(target.begin(), target.end(), '\\', '/');
    return target;
}

void markUsed(const std::string& path) {
    HANDLE file = CreateFileW(win32::widePath(path).c_str(), FILE_WRITE_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // Only the last-write time changes, the one FileStatus reports as modifiedNs. Failure is
    // ignored.
    SetFileTime(file, nullptr, nullptr, &now);
    CloseHandle(file);
}

std::vector<FolderEntry> listFolderEntries(const std::string& path) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW((win32::widePath(path) + L"\\*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    // A folder that cannot be read looks the same to the caller as an empty one.
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        entries.push_back({win32::narrow(name), statusOf(found.dwFileAttributes, found.nFileSizeHigh,
                                                         found.nFileSizeLow, found.ftLastWriteTime)});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

FileLock::FileLock(const std::string& path, bool wait) {
    HANDLE file = CreateFileW(win32::widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    OVERLAPPED whole{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    // The range starts at 0 and spans the largest length, so it also covers a file that is empty,
    // as one just created here is. With wait set, this call blocks until the lock is free.
    if (!LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole)) {
        // Tells a lock held by someone else from other failures; a file that could not be opened
        // never gets here.
        heldElsewhere = GetLastError() == ERROR_LOCK_VIOLATION;
        CloseHandle(file);
        return;
    }
    handle = reinterpret_cast<std::intptr_t>(file);
}

FileLock::~FileLock() {
    if (handle == kNone) return;
    HANDLE file = reinterpret_cast<HANDLE>(handle);
    OVERLAPPED whole{};
    // The range must match the one locked. The file itself stays on disk for the next holder.
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(file);
}

MappedFile::MappedFile(const std::string& path) {
    HANDLE file = CreateFileW(win32::widePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size;
    // An empty file cannot be mapped, so it ends up like one that failed to open: bytes is not
    // set.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping) {
            if (void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
                bytes = static_cast<const unsigned char*>(view);
                length = static_cast<std::size_t>(size.QuadPart);
            }
            CloseHandle(mapping);  // the view keeps the mapping alive
        }
    }
    CloseHandle(file);
}

MappedFile::~MappedFile() {
    // Pointers into the view become invalid here, so they must not outlive the object.
    if (bytes) UnmapViewOfFile(bytes);
}

}  // namespace platform
