// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "bench/memoryuse.h"

#include <cstdio>

#include <malloc.h>
#include <unistd.h>

// The second field of /proc/self/statm counts resident pages.
long long MemoryUse::resident()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long long size = 0;
    long long resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

// Small blocks and those mapped on their own.
long long MemoryUse::heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// VmHWM of /proc/self/status, in kB.
long long MemoryUse::peakResident()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long long kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %lld kB", &kilobytes) == 1)
            break;
    }
    std::fclose(status);
    return kilobytes * 1024;
}

// Writing 5 to clear_refs resets the peak (Linux 4.0 on).
bool MemoryUse::resetPeak()
{
    std::FILE *clear = std::fopen("/proc/self/clear_refs", "w");
    if (!clear)
        return false;
    const bool written = std::fputs("5", clear) >= 0;
    return std::fclose(clear) == 0 && written;
}
