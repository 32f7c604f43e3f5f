#pragma once

#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace solar {

// A text button of the options list that reports its option code when clicked.
class CustomButton final : public Behaviour {
 public:
  // Called with the button's scene object, its code and the click's argument.
  using CallBack = std::function<void(SceneObject*, const std::string&, const std::string&)>;

  // Shows the text on the button's first text element and keeps the code and the callback.
  void Init(const std::string& text, const std::string& code, CallBack callBack);
  // The button's click, with the argument fixed in its template.
  void Click(const std::string& param);

  const std::string& Code() const { return _code; }

 private:
  std::string _code;
  CallBack _callBack;
};

}  // namespace solar
