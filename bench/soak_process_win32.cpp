// The soak's process counts on Windows. The handles are counted in the
// system's handle table (NtQuerySystemInformation), as Wine answers
// GetProcessHandleCount and GetGuiResources with 0; where those answer, their
// figures are taken too.
#include "soak_process.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <vector>

namespace {
// The layout of the system's handle table (information class 16).
struct HandleEntry {
    USHORT processId;
    USHORT creatorBackTraceIndex;
    UCHAR objectTypeIndex;
    UCHAR handleAttributes;
    USHORT handleValue;
    PVOID object;
    ULONG grantedAccess;
};
struct HandleTable {
    ULONG count;
    // The table runs on past this one element: count entries lie one after another in the buffer.
    HandleEntry entries[1];
};
using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

// Asks for the handles of the whole system and counts those of this process; -1 when the call is
// not found or no attempt succeeds.
int handlesInSystemTable() {
    auto query = reinterpret_cast<QuerySystemInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return -1;
    std::vector<unsigned char> buffer(1 << 20);
    // Any non-zero status is taken as a buffer too small: it doubles from 1 MiB, so the eighth
    // attempt has 128 MiB.
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        const LONG status = query(16, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0) {
            const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
            const DWORD self = GetCurrentProcessId();
            int count = 0;
            // An entry keeps 16 bits of the process id, so the own id is cut to match: 70000 is
            // compared as 70000 - 65536 = 4464.
            for (ULONG i = 0; i < table->count; ++i) count += table->entries[i].processId == (self & 0xFFFF) ? 1 : 0;
            return count;
        }
        buffer.resize(buffer.size() * 2);
    }
    return -1;
}

// The snapshot holds the threads of every process, whatever id is passed, hence the comparison of
// owners. -1 when there is no snapshot.
int threadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is filled in.
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    CloseHandle(snapshot);
    return count;
}
}  // namespace

ProcessCounts sampleProcess() {
    ProcessCounts counts;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
        counts.residentKiB = static_cast<long>(memory.WorkingSetSize / 1024);
    DWORD reported = 0;
    // An answer of 0 is treated like a failed call; both fall back to counting in the table.
    counts.handles = GetProcessHandleCount(GetCurrentProcess(), &reported) && reported > 0 ? static_cast<int>(reported)
                                                                                          : handlesInSystemTable();
    counts.threads = threadsOfThisProcess();
    counts.gdiObjects = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    counts.userObjects = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    return counts;
}
