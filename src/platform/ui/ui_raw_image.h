#pragma once

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace solar {

class Texture;

// Shows a texture as it is, stretched over its UiRect: a loaded picture or a render texture
// that a camera draws into (a live preview). Nothing is drawn without a texture.
class UiRawImage final : public Component {
 public:
  Color color = Color::White();
  const Texture* texture = nullptr;
};

}  // namespace solar
