#include "platform/ui/ui_text.h"

namespace solar {

void UiText::SetText(std::string_view text) {
  text_.assign(text);
  for (const auto& listener : textChanged) listener(text_);
}

}  // namespace solar
