#pragma once
// Conversions the enciphered preference store works with: UTF-8 <-> UTF-16
// code units and standard Base64 with "=" padding. Malformed UTF-8 and lone
// surrogates are replaced by U+FFFD, as a strict UTF-8 codec does.
#include <optional>
#include <string>
#include <string_view>

namespace KVO::TextCodec {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view units);

std::string base64Encode(std::string_view bytes);
// Whitespace is ignored; anything else that is not Base64 (wrong alphabet,
// length not a multiple of four, misplaced padding) gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace KVO::TextCodec
