#include "kit/C3dChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exit statuses of the child; anything else (a signal, a sanitizer's exit) counts as a crash.
constexpr int EXIT_DONE = 0;
constexpr int EXIT_WRITE_FAILED = 2;
constexpr int EXIT_OUT_OF_MEMORY = 3;

// The address space the process holds now, from /proc/self/statm (in pages); 0 when unknown.
std::size_t CurrentAddressSpace() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    unsigned long pages = 0;
    bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    return read ? std::size_t(pages) * std::size_t(sysconf(_SC_PAGESIZE)) : 0;
}

// The limit counts from what the child inherited: a process that maps large regions up front
// (a sanitizer's shadow memory, a GL driver) would otherwise fail its first allocation.
void LimitMemory(std::size_t bytes) {
    rlim_t limit = rlim_t(CurrentAddressSpace() + bytes);
    rlimit current{};
    if (getrlimit(RLIMIT_AS, &current) == 0 && current.rlim_max != RLIM_INFINITY &&
        current.rlim_max < limit) {
        limit = current.rlim_max;
    }
    rlimit wanted{limit, limit};
    setrlimit(RLIMIT_AS, &wanted);
    std::set_new_handler([] { _exit(EXIT_OUT_OF_MEMORY); });
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

[[noreturn]] void RunChild(int out, const std::function<std::vector<std::uint8_t>()>& work,
                           const ChildLimits& limits) {
    // The parent's standard output may be a document (the command-line tool's report); nothing
    // of the child's belongs in it.
    int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
    }
    LimitMemory(limits.memoryBytes);
    std::vector<std::uint8_t> bytes = work();
    // _exit: the parent's buffers and exit handlers are not the child's to run.
    _exit(WriteAll(out, bytes) ? EXIT_DONE : EXIT_WRITE_FAILED);
}

// Reads until the child closes its end; the outcome so far (Completed when all arrived).
ChildOutcome ReadOutput(int fd, const ChildLimits& limits, std::vector<std::uint8_t>& output) {
    auto deadline = std::chrono::steady_clock::now() + limits.time;
    std::uint8_t buffer[65536];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return ChildOutcome::TimedOut;
        }
        pollfd watch{fd, POLLIN, 0};
        int ready = poll(&watch, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            return ChildOutcome::TimedOut;
        }
        ssize_t n = ready < 0 ? -1 : read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return ChildOutcome::Crashed;
        }
        if (n == 0) {
            return ChildOutcome::Completed;
        }
        if (output.size() + std::size_t(n) > limits.outputBytes) {
            return ChildOutcome::OutputTooLarge;
        }
        output.insert(output.end(), buffer, buffer + n);
    }
}

ChildOutcome FromStatus(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == EXIT_DONE) {
        return ChildOutcome::Completed;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == EXIT_OUT_OF_MEMORY) {
        return ChildOutcome::OutOfMemory;
    }
    return ChildOutcome::Crashed;
}

} // namespace

ChildResult RunInChild(const std::function<std::vector<std::uint8_t>()>& work,
                       const ChildLimits& limits) {
    ChildResult result;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return result;
    }
    pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return result;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        RunChild(pipeEnds[1], work, limits);
    }
    close(pipeEnds[1]);
    ChildOutcome read = ReadOutput(pipeEnds[0], limits, result.output);
    close(pipeEnds[0]);
    if (read != ChildOutcome::Completed) {
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that ended on its own tells its outcome by its status, even when the pipe broke.
    result.outcome = read == ChildOutcome::Completed || read == ChildOutcome::Crashed
                         ? FromStatus(status)
                         : read;
    if (result.outcome != ChildOutcome::Completed) {
        result.output.clear();
    }
    return result;
}
