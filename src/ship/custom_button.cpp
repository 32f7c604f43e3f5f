#include "ship/custom_button.h"

#include <utility>

#include "platform/ui/ui_text.h"

namespace solar {

void CustomButton::Init(const std::string& text, const std::string& code, CallBack callBack) {
  _code = code;
  _callBack = std::move(callBack);
  if (UiText* caption = GetSceneObject().GetComponentInChildren<UiText>(true)) {
    caption->SetText(text);
  }
}

void CustomButton::Click(const std::string& param) {
  // A copy: the callback may destroy this button (a page change replaces every button).
  if (CallBack callBack = _callBack) callBack(&GetSceneObject(), _code, param);
}

}  // namespace solar
