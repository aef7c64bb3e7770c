#pragma once

// What the running process costs, read from the kernel.
namespace bench {

struct CpuSeconds {
    double process = 0;     // every thread: the window's, the sound's, Qt's own
    double mainThread = 0;  // the thread that runs the game and paints
};

// User plus system time used so far.
CpuSeconds cpuSeconds();
// The same for this process's threads of that name (as the thread gave it).
double threadCpuSeconds(const char* name);

// Resident memory now, and the most it has been, in MiB (0 when unknown).
double residentMiB();
double peakResidentMiB();

}  // namespace bench
