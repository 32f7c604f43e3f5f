#include "body_list.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace solar::baker {
namespace {

std::string StripLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

template <typename T>
void ReadNumber(const std::string& text, T& out) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return;
  if (text[start] == '+') ++start;
  T value{};
  const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (result.ec == std::errc()) out = value;
}

}  // namespace

std::optional<BodyList> BodyList::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

BodyList BodyList::Parse(const std::string& text) {
  BodyList list;
  Body current;
  bool open = false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = StripLineEnd(line);
    if (line == "END") break;
    if (line == "CREATE") {
      if (open) {
        if (current.textureName.empty()) current.textureName = current.name;
        list.bodies_.push_back(current);
      }
      current = Body{};
      open = false;
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t") + 1);
    std::string value = line.substr(eq + 1);
    value = value.substr(0, value.find('='));
    if (key == "Name") {
      current.name = value;
      open = true;
    } else if (key == "Category") {
      current.category = value;
    } else if (key == "TextureName") {
      current.textureName = value;
    } else if (key == "Parent") {
      current.parent = value;
    } else if (key == "Radius") {
      ReadNumber(value, current.radius);
    } else if (key == "AsteroidaTextureRnd") {
      ReadNumber(value, current.textureRnd);
    }
  }
  return list;
}

std::vector<BodyList::Body> BodyList::Spheres() const {
  std::vector<Body> out;
  for (const auto& b : bodies_) {
    if (b.category == "Star" || b.category == "Planet" || b.category == "Moon") out.push_back(b);
  }
  return out;
}

std::vector<BodyList::Body> BodyList::OfCategory(const std::string& category) const {
  std::vector<Body> out;
  for (const auto& b : bodies_) {
    if (b.category == category) out.push_back(b);
  }
  return out;
}

}  // namespace solar::baker
