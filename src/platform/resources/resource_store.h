#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/material.h"
#include "platform/resources/mesh.h"
#include "platform/resources/object_template.h"
#include "platform/resources/texture.h"

namespace solar {

class Diagnostics;

// The program's assets: a folder with one subfolder per kind, plus text resources by path
// ("SolarSystemData" is the file SolarSystemData.txt). Each resource is read once and kept for
// the program's life. A path that leaves the store is refused.
class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  // Serves the file at filePath (anywhere on disk) as the text resource resourcePath.
  void OverrideText(std::string_view resourcePath, std::filesystem::path filePath);

  // The text resource at the path, or null when there is none or the path is refused.
  const std::string* Text(std::string_view path);

  // Every asset of one kind, in name order, loaded from its folder ("Texture/" PNG and JPEG,
  // "Mesh/" OBJ, "Material/" .mat) on the first call that finds any; the assets live as long as
  // the store. A file that cannot be decoded is reported and left out; of two files with the
  // same name (Earth.png and Earth.jpg) the first in file-name order is kept.
  const std::vector<const Texture*>& Textures();
  const std::vector<const Mesh*>& Meshes();
  const std::vector<const Material*>& Materials();
  // The object templates registered with RegisterPrefab, in name order.
  const std::vector<const ObjectTemplate*>& Prefabs();

  // One asset by path inside the store ("Texture/Earth-Hi", "Font/DejaVuSans"), with or without
  // its extension; null when it is missing, refused or cannot be decoded.
  const Texture* LoadTexture(std::string_view path);
  const Mesh* LoadMesh(std::string_view path);
  const Material* LoadMaterial(std::string_view path);
  // The raw bytes of any file of the store (fonts, sounds), read once; null when missing.
  const std::vector<uint8_t>* Bytes(std::string_view path);

  // Object templates are C++ builders; scenes register theirs before the catalogue is read.
  static void RegisterPrefab(std::string name, ObjectTemplate::Builder builder);

  // Where missing and refused resources are reported; optional.
  void SetDiagnostics(Diagnostics* diagnostics) { diagnostics_ = diagnostics; }

 private:
  std::filesystem::path FileFor(const std::string& normalizedPath) const;
  void Report(const std::string& id, const std::string& message) const;

  std::filesystem::path root_;
  std::map<std::string, std::filesystem::path, std::less<>> textOverrides_;
  std::map<std::string, std::unique_ptr<std::string>, std::less<>> texts_;
  Diagnostics* diagnostics_ = nullptr;
};

}  // namespace solar
