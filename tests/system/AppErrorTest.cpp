/*
 * Checks when ErrorBoxText adds a full stop to a message. It adds one after a letter, a slash or
 * non-ASCII text, but not after a full stop, a space or a dash, and an empty message stays empty.
 */
#include <gtest/gtest.h>

#include "system/AppError.h"

namespace tessaline {
namespace {

TEST(ErrorBoxText, AppendsAFullStopUnlessTheMessageEndsInOneOrBelowIt) {
    const struct {
        std::string message, shown;
    } cases[] = {
        {"Cannot open file \"a.txt\". No such file or directory",
         "Cannot open file \"a.txt\". No such file or directory."},
        {"Text exceeds memo capacity", "Text exceeds memo capacity."},
        {"Already ends.", "Already ends."},
        {"Ends with a space ", "Ends with a space "},
        {"Ends with a dash -", "Ends with a dash -"},
        {"Ends with a slash /", "Ends with a slash /."},
        {"한글", "한글."},
        {"", ""},
    };
    // Streaming the message into the failure names the case that went wrong.
    for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

} // namespace
} // namespace tessaline
