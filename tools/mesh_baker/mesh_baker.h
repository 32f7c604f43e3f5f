#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace solar {

// Makes the generated meshes of the resource store: spheres and rings at three levels (and an
// unsuffixed medium one of each), and the asteroid family at three levels, as OBJ text.
class MeshBaker {
 public:
  struct Baked {
    std::string name;  // asset name, e.g. "Sphere-Hi"; the file is name + ".obj"
    std::string obj;
  };

  static std::vector<Baked> BakeAll();
  // Writes every mesh into the folder (made if missing). False with the reason on a failed
  // write.
  static bool WriteAll(const std::filesystem::path& folder, std::string* error);
};

}  // namespace solar
