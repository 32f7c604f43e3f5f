#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace solar::baker {

// The bodies of a system description that need textures: the records between "Name=" and
// "CREATE" (up to "END"), with the few keys the baker reads.
class BodyList {
 public:
  struct Body {
    std::string name;
    std::string category;
    std::string textureName;  // TextureName, or the name when the record has none
    std::string parent;
    double radius = 0;   // Radius in the file's length unit (1000 km in the shipped file)
    int textureRnd = 0;  // AsteroidaTextureRnd of an asteroid field
  };

  static std::optional<BodyList> Read(const std::filesystem::path& path);
  static BodyList Parse(const std::string& text);

  const std::vector<Body>& Bodies() const { return bodies_; }
  // Stars, planets and moons: the bodies drawn as textured spheres.
  std::vector<Body> Spheres() const;
  std::vector<Body> OfCategory(const std::string& category) const;

 private:
  std::vector<Body> bodies_;
};

}  // namespace solar::baker
