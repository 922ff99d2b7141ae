#pragma once
// Whole-file reading and writing for the tools.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace respack {

// Reads a regular file of at most maxSize bytes; false with a reason.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error,
                   std::uint64_t maxSize = 1024u * 1024u * 1024u);
// Writes a file through a temporary file beside it that is renamed over the
// target, so that a failed write never leaves half a file; false with a reason.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace respack
