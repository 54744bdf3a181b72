// What the soak samples of its own process, the same on every system: what
// would show a leak over hours.
#pragma once

struct ProcessCounts {
    long residentKiB = 0;
    int handles = 0;     // open descriptors on Linux, kernel handles on Windows
    int threads = 0;
    int gdiObjects = -1;   // Windows only; -1 where the system does not say
    int userObjects = -1;
};

ProcessCounts sampleProcess();
