#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace solar {

class Scene;
class SceneObject;

// The showcase's 3D content: a glowing sun with the eight planets circling it on faint orbit
// lines, each a lit, textured, spinning globe with its real axial tilt (Saturn with its ring,
// Earth with its clouds) and a collider that a press finds. Sizes and speeds are compressed so
// that the whole family fits on one screen and moves at a pace a person can follow; their order
// and proportions follow the real ones.
class ShowcaseSystem {
 public:
  struct Built {
    SceneObject* sun = nullptr;
    // In order from the Sun.
    std::vector<Ref<Transform>> planets;
    // Radius of the outermost orbit with its planet, world units.
    float outerRadius = 0.0f;
  };

  // World units; the phone gets lighter meshes, materials and textures.
  static Built Build(Scene& scene, bool phone);
};

}  // namespace solar
