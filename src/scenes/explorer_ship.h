#pragma once

namespace solar {

class Scene;
class SceneObject;
class ShipInterface;

// The explorer's ship and its controls: the ship (flight, input and the main camera as its
// child) under the system root, so that shifting the system back to the origin carries the
// ship along; the speed and time sliders, the hover label, and the free-flight and
// view-selected buttons, on the scene's canvas, laid out for a desktop or a phone screen.
class ExplorerShip {
 public:
  static ShipInterface& Build(Scene& scene, SceneObject& systemRoot);
};

}  // namespace solar
