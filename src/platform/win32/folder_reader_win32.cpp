// The picture walk's folders on Windows, and the user's Pictures.
//
// A folder is identified by its volume serial number and file ID, through a
// handle that follows links and junctions to the folder itself; its entries
// come from a find handle kept open between batches.
#include "platform/files.h"
#include "platform/folder_reader.h"
#include "platform/win32/wide.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

namespace platform {
namespace folder_reader {
namespace {
// Files and folders that exist only in the cloud: opening or reading them
// downloads them. Older MinGW headers lack the first two.
constexpr DWORD kRecallOnDataAccess = 0x00400000;
constexpr DWORD kRecallOnOpen = 0x00040000;
constexpr DWORD kInTheCloud = kRecallOnDataAccess | kRecallOnOpen | FILE_ATTRIBUTE_OFFLINE;
constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}  // namespace

struct FolderHandle {
    std::wstring path;
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    bool haveFirst = false;  // FindFirstFileExW's entry, not read yet

    std::wstring child(const wchar_t* name) const { return path.back() == L'\\' ? path + name : path + L"\\" + name; }
};

void CloseFolder::operator()(FolderHandle* folder) const {
    if (folder->find != INVALID_HANDLE_VALUE) FindClose(folder->find);
    delete folder;
}

std::string rootWithSlashes(std::string root) {
    std::replace(root.begin(), root.end(), '\\', '/');
    return root;
}

OpenedFolder openFolder(const FolderHandle*, const std::string&, const std::string& path, FolderId& id) {
    std::wstring wide = win32::widePath(path);
    // "C:" alone would be the drive's current folder, not its root.
    while (wide.size() > 1 && wide.back() == L'\\' && wide[wide.size() - 2] != L':') wide.pop_back();
    // Backup semantics let a folder be opened; links and junctions are followed.
    HANDLE handle = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
    id = {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};

    OpenedFolder folder(new FolderHandle);
    folder->path = std::move(wide);
    folder->find = FindFirstFileExW(folder->child(L"*").c_str(), FindExInfoBasic, &folder->found,
                                    FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (folder->find == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return nullptr;  // empty is fine, unreadable is not
    } else {
        folder->haveFirst = true;
    }
    return folder;
}

bool readNextEntry(FolderHandle& folder, Entry& entry, bool& failed) {
    if (folder.find == INVALID_HANDLE_VALUE) return false;
    if (folder.haveFirst) {
        folder.haveFirst = false;
    } else if (!FindNextFileW(folder.find, &folder.found)) {
        failed = GetLastError() != ERROR_NO_MORE_FILES;
        return false;
    }
    const WIN32_FIND_DATAW& found = folder.found;
    entry.kind = EntryKind::Other;
    DWORD attributes = found.dwFileAttributes;
    if (found.cFileName[0] == L'.' || (attributes & kHidden)) return true;  // "." and ".." too
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // Listing a folder that is only in the cloud fetches it.
        entry.kind = attributes & kInTheCloud ? EntryKind::Skipped : EntryKind::Folder;
        if (entry.kind == EntryKind::Folder) entry.name = win32::narrow(found.cFileName);
        return true;
    }
    if (attributes & FILE_ATTRIBUTE_DEVICE) return true;
    std::string name = win32::narrow(found.cFileName);
    if (!isPictureName(name)) return true;
    if (attributes & kInTheCloud) {
        entry.kind = EntryKind::Skipped;
        return true;
    }
    std::uint64_t size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && found.dwReserved0 == IO_REPARSE_TAG_SYMLINK) {
        // A link's own entry has no size: ask for its target's.
        WIN32_FILE_ATTRIBUTE_DATA target;
        if (!GetFileAttributesExW(folder.child(found.cFileName).c_str(), GetFileExInfoStandard, &target))
            return true;  // a broken link
        if (target.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return true;
        if (target.dwFileAttributes & kInTheCloud) {
            entry.kind = EntryKind::Skipped;
            return true;
        }
        size = (static_cast<std::uint64_t>(target.nFileSizeHigh) << 32) | target.nFileSizeLow;
    }
    if (size == 0) return true;
    entry.kind = EntryKind::Picture;
    entry.name = std::move(name);
    return true;
}

}  // namespace folder_reader

std::optional<std::string> picturesFolder() {
    PWSTR path = nullptr;
    std::optional<std::string> folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &path)) && path) {
        std::string narrow = win32::narrow(path);
        std::replace(narrow.begin(), narrow.end(), '\\', '/');
        if (!narrow.empty()) folder = std::move(narrow);
    }
    CoTaskMemFree(path);
    return folder;
}

}  // namespace platform
