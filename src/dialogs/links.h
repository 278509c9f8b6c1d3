// The maker's web site: the one host name behind the About box's link, the update address and
// the printed footer. Data only, so that the resources and the platforms may include it.
#pragma once

#include <array>
#include <cstddef>

namespace tavrel {

// Joins two string literals at compile time into one NUL-terminated array.
template <std::size_t A, std::size_t B>
constexpr std::array<char16_t, A + B - 1> JoinLiterals(const char16_t (&a)[A],
                                                       const char16_t (&b)[B]) {
    std::array<char16_t, A + B - 1> out{};
    for (std::size_t i = 0; i + 1 < A; ++i) out[i] = a[i];
    for (std::size_t i = 0; i < B; ++i) out[A - 1 + i] = b[i];
    return out;
}

inline constexpr char16_t kMakerHost[] = u"www.korvane.example";
// Scheme and host: the home page, the start of the update address and the link's caption.
inline constexpr auto kMakerWebAddress = JoinLiterals(u"https://", kMakerHost);

}  // namespace tavrel
