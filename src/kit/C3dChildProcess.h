#pragma once
// Runs a piece of work in a forked child process under a memory and a time limit and collects
// the bytes it hands back. Meant for third-party code that reads hostile files: whatever it does
// (crash, allocate without end, loop) ends in the child, and the caller learns which it was.
//
// The child's address space may grow by at most memoryBytes beyond what it inherited; an
// allocation through operator new that fails there ends the child as OutOfMemory. (Under
// AddressSanitizer, whose allocator reserves its space up front and dies rather than fail, only
// large allocations meet the limit, and the child ends as Crashed.) The parent
// waits at most `time` for the child to finish, then kills it. Output beyond outputBytes kills
// the child too. The child's standard output goes to /dev/null; its standard error stays, so a
// sanitizer's report on the child's own code is seen.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct ChildLimits {
    std::size_t memoryBytes = std::size_t(1) << 30;
    std::chrono::milliseconds time{5000};
    std::size_t outputBytes = std::size_t(64) << 20;
};

enum class ChildOutcome {
    Completed,   // the work returned and all its bytes arrived
    NotStarted,  // no pipe or no process could be made
    Crashed,     // ended by a signal or an unexpected exit status
    OutOfMemory, // an allocation failed within the memory limit
    TimedOut,    // still running when the time limit ran out
    OutputTooLarge,
};

struct ChildResult {
    ChildOutcome outcome = ChildOutcome::NotStarted;
    std::vector<std::uint8_t> output; // complete only for Completed
};

// work runs in the child only; its return value is the child's output.
ChildResult RunInChild(const std::function<std::vector<std::uint8_t>()>& work,
                       const ChildLimits& limits = {});
