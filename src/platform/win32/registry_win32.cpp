// The user's settings in the registry: REG_DWORD values under
// HKEY_CURRENT_USER\Software\pelk\tarvo. Every call opens the key, does its one
// access and closes it again.
#include "platform/store.h"
#include "platform/win32/wide.h"

#include <windows.h>

namespace platform::system_store {
namespace {
constexpr const wchar_t* kKey = L"Software\\pelk\\tarvo";

// Opens the key, making it when missing; `created` says whether it was made now.
HKEY openKey(bool& created) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, &disposition) != ERROR_SUCCESS)
        return nullptr;
    created = disposition == REG_CREATED_NEW_KEY;
    return key;
}

// A value of another type or size counts as missing, like a line that does not parse.
Read queryDword(HKEY key, const std::wstring& name, std::int32_t& value) {
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data)
        return Read::Missing;
    value = static_cast<std::int32_t>(data);
    return Read::Found;
}

bool setDword(HKEY key, const std::wstring& name, std::int32_t value) {
    DWORD data = static_cast<DWORD>(value);
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
           ERROR_SUCCESS;
}
}  // namespace

bool available() { return true; }

Read read(const std::string& name, std::int32_t& value) {
    bool created = false;
    HKEY key = openKey(created);
    if (!key) return Read::Unavailable;
    const std::wstring wideName = win32::widen(name);
    Read result = Read::Missing;
    if (created) {
        // The first read of the first run stores 0 under the name read.
        setDword(key, wideName, 0);
        result = Read::Created;
    } else {
        result = queryDword(key, wideName, value);
    }
    RegCloseKey(key);
    return result;
}

Read peek(const std::string& name, std::int32_t& value) {
    HKEY key = nullptr;
    const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key);
    if (opened == ERROR_FILE_NOT_FOUND) return Read::Missing;
    if (opened != ERROR_SUCCESS) return Read::Unavailable;
    const Read result = queryDword(key, win32::widen(name), value);
    RegCloseKey(key);
    return result;
}

bool write(const std::string& name, std::int32_t value) {
    bool created = false;
    HKEY key = openKey(created);
    if (!key) return false;
    bool ok = setDword(key, win32::widen(name), value);
    RegCloseKey(key);
    return ok;
}
}  // namespace platform::system_store
