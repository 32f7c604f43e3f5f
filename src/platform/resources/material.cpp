#include "platform/resources/material.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace solar {
namespace {

uint64_t Mix(uint64_t hash, uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  return hash;
}

uint64_t MixFloat(uint64_t hash, float value) {
  // +0 and -0 compare equal, so they must hash alike.
  // (memcpy rather than std::bit_cast, which the browser build's libc++ lacks)
  uint32_t bits = 0;
  if (value != 0.0f) std::memcpy(&bits, &value, sizeof bits);
  return Mix(hash, bits);
}

}  // namespace

void Material::SetTexture(std::string_view slot, const Texture* texture) {
  if (texture == nullptr) {
    if (auto found = textures_.find(slot); found != textures_.end()) textures_.erase(found);
    SettingsChanged();
    return;
  }
  textures_.insert_or_assign(std::string(slot), texture);
  SettingsChanged();
}

const Texture* Material::GetTexture(std::string_view slot) const {
  auto found = textures_.find(slot);
  return found == textures_.end() ? nullptr : found->second;
}

void Material::SetFloat(std::string_view key, float value) {
  floats_.insert_or_assign(std::string(key), value);
  SettingsChanged();
}

float Material::GetFloat(std::string_view key, float fallback) const {
  auto found = floats_.find(key);
  return found == floats_.end() ? fallback : found->second;
}

void Material::SettingsChanged() {
  settingsHashKnown_ = false;
  settingsStamp_ = NewStamp();
}

uint64_t Material::NewStamp() {
  static std::atomic<uint64_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

uint64_t Material::SettingsHash() const {
  if (settingsHashKnown_) return settingsHash_;
  // Keys are left out: the values and their order already tell most materials apart, and
  // DrawsLike settles the rest.
  uint64_t hash = 0;
  for (const auto& [key, value] : floats_) hash = MixFloat(hash, value);
  for (const auto& [slot, texture] : textures_)
    hash = Mix(hash, reinterpret_cast<uintptr_t>(texture));
  settingsHash_ = hash;
  settingsHashKnown_ = true;
  return hash;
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

namespace {

// Equal texts, compared in place: the shader names are a few letters, and a call to compare
// memory for each of the thousands of renderers a frame batches costs more than the letters.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

bool Material::DrawsLike(const Material& other) const {
  if (!SameText(shader, other.shader) || !(color == other.color)) return false;
  if (settingsStamp_ == other.settingsStamp_) return true;
  if (textures_ != other.textures_ || floats_ != other.floats_) return false;
  settingsStamp_ = other.settingsStamp_ = std::min(settingsStamp_, other.settingsStamp_);
  return true;
}

}  // namespace solar
