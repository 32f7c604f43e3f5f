#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/resources/material.h"

namespace solar {

class Texture;

// Reads the text of a .mat file: one directive per line ("shader NAME", "color R G B A",
// "float KEY VALUE", "texture SLOT NAME"), '#' starting a comment, blank lines ignored.
class MaterialReader {
 public:
  // Finds a texture of the Texture catalogue by asset name; null when there is none.
  using TextureLookup = std::function<const Texture*(std::string_view name)>;
  // Receives what was skipped: an id ("resource.material_line", "resource.missing_texture")
  // and a message naming the material and the line.
  using Reporter = std::function<void(const std::string& id, const std::string& message)>;

  // The material, or nullopt with the reason in *error when the text is not a material at all
  // (binary data, or no valid shader line). Lines that cannot be used are reported and skipped;
  // a texture that does not exist leaves its slot empty.
  static std::optional<Material> Read(std::string_view text, std::string name,
                                      const TextureLookup& findTexture, const Reporter& report,
                                      std::string* error = nullptr);
};

}  // namespace solar
