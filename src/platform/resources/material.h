#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/math/color.h"

namespace solar {

class Texture;

// How a surface is drawn: a shader by name, a colour, float settings and textures in named
// slots ("_MainTex", "_BumpMap", ...). Copyable: every body draws with its own copy. Textures
// are assets and are not owned.
class Material {
 public:
  Material() = default;
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // "lit", "emissive", "transparent", "unlit", "starfield", ...; the renderer picks the program.
  std::string shader = "lit";
  Color color = Color::White();

  void SetTexture(std::string_view slot, const Texture* texture);
  // The texture in the slot, or null when the slot is empty.
  const Texture* GetTexture(std::string_view slot) const;
  const std::map<std::string, const Texture*, std::less<>>& Textures() const { return textures_; }

  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

  // Plain grey and lit: what is drawn where no material was found at all.
  static const Material& Plain();

  // Draws the same way: shader, colour, settings and textures all equal (the name is not
  // compared). Renderers whose materials are equal can be drawn in one batch.
  bool DrawsLike(const Material& other) const;
  // A hash of the float settings and the textures: equal when they are. Kept until one of them
  // changes, since renderers ask for it every frame.
  uint64_t SettingsHash() const;

 private:
  std::string name_;
  std::map<std::string, const Texture*, std::less<>> textures_;
  std::map<std::string, float, std::less<>> floats_;
  // Called after every change of the settings or textures.
  void SettingsChanged();

  mutable uint64_t settingsHash_ = 0;
  mutable bool settingsHashKnown_ = false;
  // Materials with the same stamp have equal settings and textures: a copy keeps its source's,
  // a change takes a new one, and DrawsLike lets two found equal share one, so that the
  // thousands of equal copies a field's rocks own compare at a glance from then on.
  mutable uint64_t settingsStamp_ = NewStamp();
  static uint64_t NewStamp();
};

}  // namespace solar
