#include "platform/resources/material.h"

namespace solar {

void Material::SetTexture(std::string_view slot, const Texture* texture) {
  if (texture == nullptr) {
    if (auto found = textures_.find(slot); found != textures_.end()) textures_.erase(found);
    return;
  }
  textures_.insert_or_assign(std::string(slot), texture);
}

const Texture* Material::GetTexture(std::string_view slot) const {
  auto found = textures_.find(slot);
  return found == textures_.end() ? nullptr : found->second;
}

void Material::SetFloat(std::string_view key, float value) {
  floats_.insert_or_assign(std::string(key), value);
}

float Material::GetFloat(std::string_view key, float fallback) const {
  auto found = floats_.find(key);
  return found == floats_.end() ? fallback : found->second;
}

const Material& Material::Plain() {
  static const Material plain = [] {
    Material material("Plain");
    material.shader = "lit";
    material.color = Color(0.5f, 0.5f, 0.5f, 1.0f);
    return material;
  }();
  return plain;
}

bool Material::DrawsLike(const Material& other) const {
  return shader == other.shader && color == other.color && textures_ == other.textures_ &&
         floats_ == other.floats_;
}

}  // namespace solar
