#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace solar {

// A text element of the user interface: what it says and how it is set. Drawing is the
// renderer's business; listeners hear every text that is set, even when it repeats.
class UiText final : public Component {
 public:
  enum class Alignment { Left, Center, Right };
  enum class VerticalAlignment { Top, Middle, Bottom };

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);

  // Height of a line in reference pixels; the canvas scales it with the screen.
  float fontSize = 24.0f;
  Color color = Color::White();
  Alignment alignment = Alignment::Left;
  // Where the block of lines sits in the element's rectangle.
  VerticalAlignment verticalAlignment = VerticalAlignment::Middle;

  std::vector<std::function<void(const std::string&)>> textChanged;

 private:
  std::string text_;
};

}  // namespace solar
