#pragma once

#include <filesystem>
#include <string>

namespace solar::testing {

// Writes small assets into a resource store folder: tiny pictures, a one-triangle mesh and
// material files, each under the asset name given.
class StoreFixture {
 public:
  explicit StoreFixture(std::filesystem::path root);

  void AddTexture(const std::string& name) const;
  // A picture whose header and end are whole but whose pixels do not decode.
  void AddDamagedTexture(const std::string& name) const;
  void AddMesh(const std::string& name) const;
  // A material of the given shader; extra lines go into the file as they are.
  void AddMaterial(const std::string& name, const std::string& shader = "lit",
                   const std::string& extraLines = "") const;

 private:
  void Write(const std::string& folder, const std::string& file, const std::string& text) const;

  std::filesystem::path root_;
};

}  // namespace solar::testing
