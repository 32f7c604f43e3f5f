#pragma once

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace solar {

class Texture;

// A picture of the user interface filling its UiRect, tinted by a colour; without a picture, a
// plain rectangle of the colour. An override picture, when set, is shown in place of the sprite.
class UiImage final : public Component {
 public:
  Color color = Color::White();
  const Texture* sprite = nullptr;
  const Texture* overrideSprite = nullptr;

  // What is drawn: the override picture, else the sprite, else nothing (plain colour).
  const Texture* ShownSprite() const { return overrideSprite != nullptr ? overrideSprite : sprite; }
};

}  // namespace solar
