#pragma once

#include <filesystem>
#include <string>

namespace solar {

// A resource store in a folder of its own under the temporary folder, removed with the object.
// It holds tiny assets of the kinds a benchmark's bodies ask for, so that every lookup goes
// through a filled catalogue as it does with the shipped store. (A store that lacks a kind is
// searched on disk again at every lookup, which no shipped store is.)
class ScratchStore {
 public:
  // purpose names the folder, with this process's id, so that runs side by side do not meet.
  explicit ScratchStore(const std::string& purpose);
  ~ScratchStore();
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  // Each file name comes without its folder and extension: "Sphere-Hi" for Mesh/Sphere-Hi.obj.
  // A tetrahedron; a one-pixel picture; a plain grey lit material.
  void AddMesh(const std::string& name) const;
  void AddTexture(const std::string& name) const;
  void AddMaterial(const std::string& name) const;

 private:
  std::filesystem::path root_;
};

}  // namespace solar
