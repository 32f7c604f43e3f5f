#pragma once

#include <limits>
#include <optional>

#include "platform/math/ray.h"
#include "platform/math/vec3.h"

namespace solar {

class Component;
class PhysicsBody;
class Scene;
class SceneObject;

// What a ray cast hit.
struct RaycastHit {
  // The collider's component (a SphereCollider or BoxCollider) and its object.
  Component* collider = nullptr;
  SceneObject* object = nullptr;
  // The physics body on the collider's object or its nearest ancestor, or null.
  PhysicsBody* body = nullptr;
  Vec3 point;
  float distance = 0.0f;
};

class Physics {
 public:
  // The nearest enabled collider on an active object that the ray enters within maxDistance
  // (world units along the normalised ray). A ray starting inside a collider hits it at
  // distance 0.
  static std::optional<RaycastHit> RayCast(
      const Scene& scene, const Ray& ray,
      float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace solar
