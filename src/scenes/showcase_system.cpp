#include "scenes/showcase_system.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resource_store.h"
#include "scenes/fixed_axis.h"
#include "showcase/planet_rotation.h"
#include "showcase/start_rotation.h"

namespace solar {
namespace {

struct PlanetLook {
  const char* name;
  // Diameter and orbit radius, world units.
  float diameter;
  float orbitRadius;
  // Degrees: the real axial tilt (Uranus past a right angle, so that its ordinary spin is
  // backwards, as it really is; Venus's reversal comes from its spinner), and where on its orbit
  // the planet starts.
  float tilt;
  float startAngle;
  // Degrees per frame.
  float spin;
  float orbit;
};

// Diameters grow with the square root of the real radius (Mercury 2,440 km to Jupiter 69,911 km
// gives 0.56 to 3.0); orbits leave room for Saturn's ring between Jupiter and Uranus. Orbital
// speeds fall with the square root of the real period and spins with the square root of the
// real day (Earth one degree a frame), so that Mercury visibly laps Neptune and Venus barely
// turns.
constexpr PlanetLook kPlanets[] = {
    {"Mercury", 0.56f, 4.4f, 0.03f, 20.0f, 0.13f, 0.51f},
    {"Venus", 0.89f, 5.8f, 2.64f, 157.5f, 0.064f, 0.32f},
    {"Earth", 0.91f, 7.2f, 23.44f, 295.0f, 1.0f, 0.25f},
    {"Mars", 0.66f, 8.5f, 25.19f, 72.5f, 0.98f, 0.18f},
    {"Jupiter", 3.0f, 11.2f, 3.13f, 210.0f, 1.56f, 0.073f},
    {"Saturn", 2.75f, 16.3f, 26.73f, 347.5f, 1.5f, 0.046f},
    {"Uranus", 1.81f, 20.9f, 97.77f, 125.0f, 1.18f, 0.027f},
    {"Neptune", 1.78f, 23.7f, 28.32f, 262.5f, 1.22f, 0.0195f},
};
// Saturn's ring system reaches 140,220 km against the planet's 58,232 km.
constexpr float kSaturnRingRatio = 140.22f / 58.232f;
constexpr float kSunDiameter = 4.4f;
// A planet smaller than this (world units) is pressed through a collider of this size, so that
// a finger finds Mercury; it stays below the gap between neighbouring orbits.
constexpr float kLeastPickDiameter = 1.2f;
// Wide enough to stay a line, not dashes, across the far side of the orbits.
constexpr float kOrbitLineWidth = 0.1f;
constexpr Color kOrbitLine{0.01f, 0.015f, 0.026f, 1.0f};

// An orbit line: a thin flat annulus in the xz plane, of the same width in world units
// whatever its radius.
std::shared_ptr<const Mesh> OrbitLineMesh(float radius, float width) {
  auto mesh = std::make_shared<Mesh>("OrbitLine");
  constexpr int kSegments = 256;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
    const Vec3 direction{std::cos(a), 0.0f, std::sin(a)};
    for (float edge : {radius - 0.5f * width, radius + 0.5f * width}) {
      mesh->positions.push_back(direction * edge);
      mesh->normals.push_back(Vec3::Up());
      mesh->uvs.push_back({static_cast<float>(i) / kSegments, edge < radius ? 0.0f : 1.0f});
    }
  }
  for (uint32_t i = 0; i < kSegments; ++i) {
    const uint32_t a = 2 * i;
    // Both faces, so that the line shows from above and below the plane.
    for (uint32_t index :
         {a, a + 2, a + 1, a + 1, a + 2, a + 3, a, a + 1, a + 2, a + 1, a + 3, a + 2}) {
      mesh->indices.push_back(index);
    }
  }
  return mesh;
}

// The first asset of the catalogue with one of the names, in the order given; null when none.
// The catalogue is searched rather than loaded by path, so that trying a name the store lacks
// (a phone variant) reports nothing.
template <class T>
const T* FindFirst(const std::vector<const T*>& catalogue,
                   std::initializer_list<std::string> names) {
  for (const std::string& name : names) {
    for (const T* asset : catalogue) {
      if (asset->Name() == name) return asset;
    }
  }
  return nullptr;
}

class Dresser {
 public:
  Dresser(ResourceStore& store, bool phone)
      : store_(store), level_(phone ? "-Mi" : "-Hi"), phone_(phone) {}

  // The mesh and a copy of the material, with the body's textures at this device's level.
  void Dress(SceneObject& object, const std::string& mesh, const std::string& material,
             const std::string& texture) {
    if (const Mesh* found = FindFirst(store_.Meshes(), {mesh + level_, mesh})) {
      // Assets live as long as the store; the holder only borrows it.
      object.AddComponent<MeshHolder>().mesh =
          std::shared_ptr<const Mesh>(found, [](const Mesh*) {});
    }
    const Material* base =
        FindFirst(store_.Materials(),
                  {phone_ ? material + "-Mobile" : material + level_, material + level_, material});
    auto copy = std::make_shared<Material>(base != nullptr ? *base : Material::Plain());
    const auto& textures = store_.Textures();
    copy->SetTexture("_MainTex", FindFirst(textures, {texture + level_, texture}));
    if (const Texture* normal = FindFirst(textures, {texture + "-Normal" + level_})) {
      if (!phone_) copy->SetTexture("_BumpMap", normal);
    }
    object.AddComponent<MeshRenderer>().materials.push_back(std::move(copy));
  }

 private:
  ResourceStore& store_;
  std::string level_;
  bool phone_;
};

// The named object carries the collider and the spinner and turns only about the vertical; its
// child "Globe" draws the planet with its tilt held fixed in space.
SceneObject& AddPlanet(Scene& scene, Dresser& dresser, const PlanetLook& look, SceneObject& sun) {
  SceneObject& planet = scene.CreateObject(look.name);
  Transform& t = planet.GetTransform();
  const float a = look.startAngle * std::numbers::pi_v<float> / 180.0f;
  t.SetLocalPosition({look.orbitRadius * std::cos(a), 0.0f, look.orbitRadius * std::sin(a)});
  t.SetLocalScale(Vec3{1.0f, 1.0f, 1.0f} * look.diameter);
  planet.AddComponent<SphereCollider>().radius =
      0.5f * std::max(1.0f, kLeastPickDiameter / look.diameter);
  auto& rotation = planet.AddComponent<PlanetRotation>();
  rotation.RotateSpeed = look.spin;
  rotation.OrbitalSpeed = look.orbit;
  rotation.sun = &sun;
  SceneObject& globe = scene.CreateObject("Globe", &planet);
  globe.AddComponent<FixedAxis>().tilt = Quat::Euler(0.0f, 0.0f, look.tilt);
  const std::string name = look.name;
  dresser.Dress(globe, "Sphere", name == "Earth" ? "Earth" : "Planet", name);
  return globe;
}

void AddOrbitLine(Scene& scene, float radius) {
  SceneObject& line = scene.CreateObject("OrbitLine");
  line.AddComponent<MeshHolder>().mesh = OrbitLineMesh(radius, kOrbitLineWidth);
  auto material = std::make_shared<Material>("OrbitLine");
  material->shader = "unlit";
  material->color = kOrbitLine;
  line.AddComponent<MeshRenderer>().materials.push_back(std::move(material));
}

}  // namespace

ShowcaseSystem::Built ShowcaseSystem::Build(Scene& scene, bool phone) {
  Dresser dresser(scene.GetRuntime().Resources(), phone);
  Built built;
  SceneObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetLocalScale(Vec3{1.0f, 1.0f, 1.0f} * kSunDiameter);
  dresser.Dress(sun, "Sphere", "Star", "Sun");
  // The Sun turns slowly in place. Its axis stays upright (not its real 7.25 degrees): Neptune's
  // spinner circles about the Sun's own axis, and Neptune keeps to the plane of the others.
  sun.AddComponent<StartRotation>().RotateSpeed = 0.05f;
  built.sun = &sun;

  for (const PlanetLook& look : kPlanets) {
    AddOrbitLine(scene, look.orbitRadius);
    SceneObject& globe = AddPlanet(scene, dresser, look, sun);
    built.planets.emplace_back(globe.GetTransform().Parent());
    built.outerRadius = std::max(built.outerRadius, look.orbitRadius + 0.5f * look.diameter);
    const std::string name = look.name;
    if (name == "Saturn") {
      SceneObject& ring = scene.CreateObject("Saturn Rings", &globe);
      ring.GetTransform().SetLocalScale(Vec3{1.0f, 1.0f, 1.0f} * kSaturnRingRatio);
      dresser.Dress(ring, "Ring", "Ring", "SaturnRing");
      built.outerRadius =
          std::max(built.outerRadius, look.orbitRadius + 0.5f * look.diameter * kSaturnRingRatio);
    } else if (name == "Earth") {
      SceneObject& clouds = scene.CreateObject("Earth Clouds", &globe);
      clouds.GetTransform().SetLocalScale(Vec3{1.0f, 1.0f, 1.0f} * 1.012f);
      dresser.Dress(clouds, "Sphere", "Clouds", "EarthClouds");
    }
  }
  return built;
}

}  // namespace solar
