#pragma once
// Tests that run once per search kernel the processor has: a kernel no test reaches would give
// readers on another processor wrong conversions that CI never sees.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reflow/SearchKernels.h"

namespace tessaline::test {

inline std::vector<std::string> UsableKernelNames() {
    std::vector<std::string> names;
    for (const detail::SearchKernel* kernel : detail::UsableKernels()) names.emplace_back(kernel->Name);
    return names;
}

// Every search in the scope uses the kernel named; the one before comes back after.
class UsingKernel {
public:
    explicit UsingKernel(std::string_view name) : before_(detail::CurrentKernel().Name) {
        detail::UseKernelForTests(name);
    }
    ~UsingKernel() { detail::UseKernelForTests(before_); }
    UsingKernel(const UsingKernel&) = delete;
    UsingKernel& operator=(const UsingKernel&) = delete;

private:
    std::string before_;
};

class EveryKernel : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { kernel_.emplace(GetParam()); }
    void TearDown() override { kernel_.reset(); }

private:
    std::optional<UsingKernel> kernel_;
};

} // namespace tessaline::test

// Instantiates the TEST_Ps of `Suite` (a class derived from test::EveryKernel) once per kernel.
#define TESSALINE_FOR_EVERY_KERNEL(Suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Kernel, Suite, ::testing::ValuesIn(::tessaline::test::UsableKernelNames()), \
                             [](const ::testing::TestParamInfo<std::string>& info) { return info.param; })
