// The soak's process counts from Linux's /proc.
#include "soak_process.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {
int entriesIn(const char* folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}
}  // namespace

ProcessCounts sampleProcess() {
    ProcessCounts counts;
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    // Both figures are in pages, the resident ones second: 500 pages of 4096 bytes give 500 * 4 =
    // 2000 KiB.
    statm >> size >> resident;
    counts.residentKiB = resident * (sysconf(_SC_PAGESIZE) / 1024);
    // The folder being read is itself an open descriptor, so each sample counts it too.
    counts.handles = entriesIn("/proc/self/fd");
    counts.threads = entriesIn("/proc/self/task");
    return counts;
}
