#pragma once
// Synthetic serialised-novel text for the benchmarks: CP949 prose, hard-wrapped every 20-40
// characters and double-spaced with CR LF, like the downloads the converter is made for.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessaline::bench {

// The same (bytes, seed) gives the same text on every platform and library version. The text
// is at least `bytes` long (empty for 0), overshoots by less than one line and ends with CR LF.
std::string MakeSerialisedNovel(std::size_t bytes, std::uint64_t seed = 1);

} // namespace tessaline::bench
