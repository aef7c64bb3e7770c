/*
 * Reads what the running process costs from the Linux kernel: getrusage for the whole process and
 * the calling thread, /proc/self/task for the scheduler time of threads found by name, and
 * /proc/self/status for memory. A missing file, line or folder yields 0.
 */
#include "process_figures.h"

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

namespace {

double seconds(const rusage& usage) {
    auto of = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return of(usage.ru_utime) + of(usage.ru_stime);
}

// A "Name:  1234 kB" line of /proc/self/status.
double statusMiB(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    // Reads whitespace-separated words; a matching key such as "VmRSS:" is followed by its number
    // in kB.
    while (status >> key) {
        if (key == name + ":") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
        // Skips the rest of the line, so that only the first word of each line is compared.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

}  // namespace

CpuSeconds cpuSeconds() {
    rusage self{};
    rusage thread{};
    getrusage(RUSAGE_SELF, &self);
    // RUSAGE_THREAD measures the thread that calls this, which is the main thread only when called
    // from there.
    getrusage(RUSAGE_THREAD, &thread);
    return {seconds(self), seconds(thread)};
}

double threadCpuSeconds(const char* name) {
    double total = 0;
    std::error_code error;
    // With `error`, a missing folder ends the loop at once instead of throwing.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string threadName;
        std::getline(comm, threadName);
        if (threadName != name) continue;
        // Nanoseconds on a processor: /proc's user and system times count
        // whole clock ticks, too coarse for a thread that mostly sleeps.
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        // The first field of schedstat is time on a processor in nanoseconds; threads sharing the
        // name are summed.
        if (schedstat >> nanoseconds) total += nanoseconds / 1e9;
    }
    return total;
}

double residentMiB() {
    return statusMiB("VmRSS");
}

double peakResidentMiB() {
    return statusMiB("VmHWM");
}

}  // namespace bench
