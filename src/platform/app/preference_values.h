#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace solar {

// Stored preferences by key: each an integer or a text.
using PreferenceValue = std::variant<int32_t, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

}  // namespace solar
