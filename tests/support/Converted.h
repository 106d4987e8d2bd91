#pragma once
// What the pipeline makes of a text: the result every command that converts must give.

#include <string>

#include "reflow/Pipeline.h"

namespace tessaline::test {

inline std::string Converted(const std::string& source, const ReflowOptions& rules = {}) {
    std::string result;
    ConvertText(source, rules, {}, result);
    return result;
}

} // namespace tessaline::test
