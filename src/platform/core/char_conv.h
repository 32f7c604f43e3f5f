#pragma once

// One place that names std::from_chars and std::to_chars, which some standard libraries (the
// browser build's libc++) still offer for integers only. There, numbers with a fraction are
// read and written by the C library, whose only locale is "C", held to the rules of
// from_chars (no leading blanks, no "+", no hexadecimal, a value out of range reported and not
// stored) and of to_chars's general format.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace solar {

// from_chars for float and double through strtof and strtod; what FromChars uses where the
// standard library has no from_chars for them.
template <class T>
std::from_chars_result FromCharsByStrtod(const char* first, const char* last, T& value) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
  if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' ||
      *first == '\v' || *first == '\f' || *first == '\r') {
    return {first, std::errc::invalid_argument};
  }
  const std::string text(first, last);
  const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    // from_chars reads the "0" and stops before the "x".
    value = text[0] == '-' ? -T(0) : T(0);
    return {first + (digits - text.c_str()) + 1, std::errc()};
  }
  errno = 0;
  char* stop = nullptr;
  T read;
  if constexpr (std::is_same_v<T, float>) {
    read = std::strtof(text.c_str(), &stop);
  } else {
    read = std::strtod(text.c_str(), &stop);
  }
  if (stop == text.c_str()) return {first, std::errc::invalid_argument};
  const char* end = first + (stop - text.c_str());
  if (errno == ERANGE) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#ifndef __cpp_lib_to_chars
  if constexpr (std::is_floating_point_v<T>) {
    return FromCharsByStrtod(first, last, value);
  } else {
    return std::from_chars(first, last, value);
  }
#else
  return std::from_chars(first, last, value);
#endif
}

// to_chars(first, last, value, chars_format::general, precision) through snprintf's "%.*g",
// which the standard defines it by.
inline std::to_chars_result ToCharsGeneralBySnprintf(char* first, char* last, double value,
                                                     int precision) {
  const int length =
      std::snprintf(first, static_cast<size_t>(last - first), "%.*g", precision, value);
  if (length < 0 || length >= last - first) return {last, std::errc::value_too_large};
  return {first + length, std::errc()};
}

// The shortest text of at most `precision` significant digits, in the general format.
inline std::to_chars_result ToCharsGeneral(char* first, char* last, float value, int precision) {
#ifndef __cpp_lib_to_chars
  return ToCharsGeneralBySnprintf(first, last, value, precision);
#else
  return std::to_chars(first, last, value, std::chars_format::general, precision);
#endif
}

}  // namespace solar
