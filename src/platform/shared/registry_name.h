// How the registry compares key paths and value names: without regard to case, for the ASCII
// letters only. Every implementation keys its values by the folded name.
#pragma once

#include <string>
#include <string_view>

namespace tavrel {

template <typename Char>
constexpr Char FoldRegistryChar(Char c) {
    return (c >= Char('A') && c <= Char('Z')) ? Char(c + 32) : c;
}

template <typename Char>
std::basic_string<Char> FoldRegistryName(std::basic_string_view<Char> name) {
    std::basic_string<Char> out(name);
    for (Char& c : out) c = FoldRegistryChar(c);
    return out;
}

}  // namespace tavrel
