#pragma once

#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace solar {

class GlobeCamera;

// One tile of the object browser: the live picture of a body, its name, and a button that
// hands the body to a selection callback (the ship flies there). The picture comes from the
// body's GlobeCamera, made at the body's first tile and shared by every later one.
class GlobePanel final : public Behaviour {
 public:
  using Selected = std::function<void(SceneObject*)>;

  // The body the tile shows.
  Ref<SceneObject> GlobeTarget;

  // Binds the tile to a body: sets the body's preview up (once per body), switches its camera
  // on, and shows the body's name and picture on the tile's first text and raw image.
  void Init(SceneObject& target, Selected selected);
  // Switches the body's preview camera off; the browser destroys the tile right after.
  void Remove();
  // The tile's button: calls the selection callback with the body, when there is one.
  void SelectGlobe();

  // Keeps the preview drawing only while some part of the tile can be seen in its list.
  void LateUpdate() override;

  GlobeCamera* Preview() const { return gc.Get(); }

 private:
  // Whether any of the tile lies inside every clipping rectangle above it (a scroll view's
  // viewport) and on the screen.
  bool InSight() const;

  Ref<GlobeCamera> gc;
  Selected _selected;
};

}  // namespace solar
