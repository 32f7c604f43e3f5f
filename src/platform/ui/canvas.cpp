#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.h"

namespace solar {

float Canvas::ScaleFactor() const {
  const float widthScale = static_cast<float>(Screen::Width()) / std::max(referenceWidth, 1.0f);
  const float heightScale = static_cast<float>(Screen::Height()) / std::max(referenceHeight, 1.0f);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending in log space keeps a portrait phone and a landscape desktop equally readable.
  return std::exp(std::log(std::max(widthScale, 1e-4f)) * (1.0f - match) +
                  std::log(std::max(heightScale, 1e-4f)) * match);
}

ScreenRect Canvas::ScreenRectangle() const {
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

}  // namespace solar
