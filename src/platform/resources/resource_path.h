#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace solar {

// Turns a resource path as the system writes it into the store's own form: backslashes read as
// slashes, "." and empty segments drop out. A path that could leave the store (an absolute
// path, a drive letter, or any ".." segment) or that names nothing is refused (nullopt).
std::optional<std::string> NormalizeResourcePath(std::string_view path);

}  // namespace solar
