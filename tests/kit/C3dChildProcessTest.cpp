/*
 * Runs work through RunInChild and checks the outcome and output that reach the parent. One table
 * pairs each piece of work with the result expected under tight limits on time, memory and output,
 * so a single loop judges them alike. A second test shows that writes to captured variables stay
 * on the child's side.
 */
#include "kit/C3dChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(ChildProcess, EachWayTheWorkEndsIsToldApart) {
    ChildLimits limits;
    limits.time = std::chrono::milliseconds(500);
    limits.memoryBytes = std::size_t(64) << 20;
    // One byte less than the longest reply below, which holds 1001.
    limits.outputBytes = 1000;
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> work;
        ChildOutcome outcome;
        std::vector<std::uint8_t> output;
    };
    std::vector<Case> cases = {
        {"returns", [] { return Bytes("reply"); }, ChildOutcome::Completed, Bytes("reply")},
        {"returns nothing",
         [] { return std::vector<std::uint8_t>(); },
         ChildOutcome::Completed,
         {}},
        {"aborts", []() -> std::vector<std::uint8_t> { std::abort(); }, ChildOutcome::Crashed, {}},
        {"loops",
         [] {
             // Far past both the 500 ms limit and the 10 second check in the loop, so a parent
             // that waited for the sleep to finish would fail.
             std::this_thread::sleep_for(std::chrono::seconds(30));
             return Bytes("late");
         },
         ChildOutcome::TimedOut,
         {}},
        {"says too much",
         [] { return std::vector<std::uint8_t>(1001, 7); },
         ChildOutcome::OutputTooLarge,
         {}},
    };
#ifndef __SANITIZE_ADDRESS__
    // A sanitizer's allocator dies rather than fail an allocation, so this is seen only in a
    // plain build.
    cases.push_back({"allocates beyond the limit",
                     [] {
                         // 256 MiB is four times the 64 MiB limit set above.
                         std::vector<std::uint8_t> big(std::size_t(256) << 20, 1);
                         return Bytes(std::to_string(big[12345]));
                     },
                     ChildOutcome::OutOfMemory,
                     {}});
#endif
    for (const Case& c : cases) {
        auto started = std::chrono::steady_clock::now();
        ChildResult result = RunInChild(c.work, limits);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.output, c.output) << c.name;
        // The parent never waits for a child beyond the limit (with room for a loaded machine).
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.name;
    }
}

TEST(ChildProcess, TheChildsMemoryIsItsOwn) {
    int value = 1;
    ChildResult result = RunInChild([&value] {
        // The write goes through the captured reference, yet only the child's copy changes: the
        // reply says 2 while the parent still reads 1.
        value = 2;
        return Bytes(std::to_string(value));
    });
    EXPECT_EQ(result.outcome, ChildOutcome::Completed);
    EXPECT_EQ(result.output, Bytes("2"));
    EXPECT_EQ(value, 1);
}

} // namespace
