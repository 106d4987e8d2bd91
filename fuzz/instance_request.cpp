// Whatever a peer sends the running window: a request is read back as it was written, more bytes
// never undo what the first ones decided, and nothing is held past the limit.

#include <cstdint>
#include <string>

#include "Check.h"
#include "app/InstanceRequest.h"

using namespace tessaline::instance;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ParsedRequest parsed = ParseRequest(bytes);
    const ParsedRequest longer = ParseRequest(bytes + "L");
    switch (parsed.Result) {
    case ParsedRequest::Outcome::Invalid:
        FUZZ_CHECK(longer.Result == ParsedRequest::Outcome::Invalid);
        break;
    case ParsedRequest::Outcome::Incomplete:
        FUZZ_CHECK(size < kMaxRequestBytes);
        FUZZ_CHECK(longer.Result != ParsedRequest::Outcome::Complete || longer.Length == size + 1);
        break;
    case ParsedRequest::Outcome::Complete: {
        FUZZ_CHECK(parsed.Length <= size && parsed.Length <= kMaxRequestBytes);
        FUZZ_CHECK(longer.Result == ParsedRequest::Outcome::Complete && longer.Files == parsed.Files &&
                   longer.Length == parsed.Length);
        const std::string written = EncodeRequest(parsed.Files);
        const ParsedRequest reread = ParseRequest(written);
        FUZZ_CHECK(reread.Result == ParsedRequest::Outcome::Complete && reread.Files == parsed.Files &&
                   reread.Length == written.size());
        if (parsed.Length > 0)
            FUZZ_CHECK(ParseRequest(std::string_view(bytes).substr(0, parsed.Length - 1)).Result ==
                       ParsedRequest::Outcome::Incomplete);
        break;
    }
    }
    return 0;
}
