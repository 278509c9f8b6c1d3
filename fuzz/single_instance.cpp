// libFuzzer target: the single-instance request parser.
//
// Any bytes are what a peer sent on the channel so far. The parser must never read past them,
// must accept exactly the three request lines, and must agree with itself on every prefix: a
// prefix of an accepted request is incomplete, and once a prefix is refused no longer input is
// accepted.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/posix/instance_channel.h"

namespace {

using tavrel::instance::ParseRequest;
using tavrel::instance::Request;

void CheckAt(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_single_instance: check on line %d failed\n", line);
    std::abort();
}
#define Check(ok) CheckAt((ok), __LINE__)

bool Is(const std::uint8_t* data, std::size_t size, const char* line) {
    return size == std::strlen(line) && std::memcmp(data, line, size) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact copy, so that a read past the end is caught by the sanitizer.
    std::vector<char> bytes(data, data + size);
    const Request r = ParseRequest(bytes.data(), bytes.size());
    const bool known =
        Is(data, size, "where\n") || Is(data, size, "command 108\n") || Is(data, size, "raise\n");
    Check((r == Request::kWhere || r == Request::kThisWeek || r == Request::kRaise) == known);
    if (r == Request::kIncomplete)
        Check(std::memchr(data, '\n', size) == nullptr && size <= tavrel::instance::kMaxLine);
    bool refused = false;
    for (std::size_t n = 0; n <= size; ++n) {
        const Request p = ParseRequest(bytes.data(), n);
        if (refused) Check(p == Request::kInvalid);
        if (p == Request::kInvalid) refused = true;
        if (n < size && known) Check(p == Request::kIncomplete);
    }
    return 0;
}
