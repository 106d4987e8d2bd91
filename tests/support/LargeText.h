#pragma once
// Comparing texts of megabytes: a failure says where they part and shows a few bytes around that
// place, instead of a diff that can take gigabytes to make.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace tessaline::test {

// Up to `length` bytes of `text` from `at`, printable ASCII as it is and other bytes as \xHH.
inline std::string Excerpt(std::string_view text, std::size_t at, std::size_t length) {
    std::string shown;
    for (const char c : text.substr(std::min(at, text.size()), length)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

// Success when `actual` and `expected` are the same bytes; otherwise their sizes, the first byte
// at which they differ and the bytes around it in each.
inline ::testing::AssertionResult SameText(std::string_view actual, std::string_view expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin());
    constexpr std::size_t kBefore = 32, kShown = 80;
    const std::size_t from = at > kBefore ? at - kBefore : 0;
    return ::testing::AssertionFailure() << "texts of " << actual.size() << " and " << expected.size()
                                         << " bytes differ from byte " << at << "\n  actual   from " << from << ": \""
                                         << Excerpt(actual, from, kShown) << "\"\n  expected from " << from << ": \""
                                         << Excerpt(expected, from, kShown) << "\"";
}

} // namespace tessaline::test
