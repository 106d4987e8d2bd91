#pragma once
// A file name's bytes as a reader sees them. Names on disk are bytes: most are UTF-8, names from
// archives made on Korean Windows are often CP949, a few are neither. Korean fonts draw "\" as
// "₩", so a byte that cannot be read is written with the full-width reverse solidus, "＼xHH",
// which they draw as written.

#include <string>
#include <string_view>

namespace tessaline {

inline constexpr std::string_view kCp949NameMark = " (CP949)";

// A UTF-8 name as it is; a name that is no UTF-8 but valid CP949, decoded, with kCp949NameMark
// after it; any other name with each byte that is no part of a UTF-8 character written "＼xHH".
// Control characters are escaped in every form, and so is whatever would make a name read as
// another (a "＼xHH" or a mark spelt out in a UTF-8 name): distinct names never look alike.
std::string ShownName(std::string_view name);

// Each "/"-separated part shown as ShownName shows it, the mark written once, at the end, when
// any part is CP949: folders and files unpacked from one archive share an encoding.
std::string ShownPath(std::string_view path);

// The name whose ShownName is `shown`. Text typed by hand is taken as UTF-8 with each "＼xHH"
// as the byte HH, or, ending in the mark, as the CP949 name that shows it exactly.
std::string NameOfShown(std::string_view shown);

// A new name made of `prefix` (UTF-8) and an existing name, written in that name's encoding
// where the prefix can be: "[합침]" before a CP949 name makes a CP949 name, not a mix of two
// encodings that neither reads.
std::string PrefixedName(std::string_view prefix, std::string_view name);

} // namespace tessaline
