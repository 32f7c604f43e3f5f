#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bodies/asteroid_dressing.h"
#include "bodies/motion_cache.h"
#include "foundation/object_handler.h"
#include "foundation/planet_metric.h"
#include "platform/core/ref.h"
#include "platform/core/transform_placer.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/render/true_sphere.h"
#include "sky/body_rotation.h"
#include "sky/orbit_theory.h"
#include "sky/vec3d.h"
#include "system/solar_system_handler.h"

namespace solar {

class AsteroidHandler;
class RockLooks;

// One celestial body: a star, planet, moon, ring, cloud layer or asteroid field. It is built
// from a record of key=value lines, can write itself back as such a record, and hangs directly
// under the system root whatever body it orbits. Lengths are in the system's length unit,
// periods in days, angles in degrees.
class PlanetHandler final : public ObjectHandler,
                            private TransformPlacer,
                            private TrueSphere::Source {
 public:
  enum class GlobeCategories : int32_t {
    Star = 0,
    Planet = 1,
    Moon = 2,
    Ring = 3,
    AsteroidField = 4,
    Asteroid = 5,
    Clouds = 6,
    Ship = 7
  };

  std::string Name;
  std::string Category = "planet";
  float Radius = 0.0f;
  float CustomRadius = 0.0f;
  float CustomGroupRadius = 0.0f;
  Vec3 AxialTilt;
  Vec3 RotationAxial;
  // Spin period in days; the sign gives the sense, 0 no spin.
  float Rotation = 0.0f;
  Ref<SceneObject> Parent;
  std::string ParentName;
  Vec3 Direction{1.0f, 0.0f, 0.0f};
  float Distant = 0.0f;
  float CustomDistant = 0.0f;
  // A factor on the drawn size only.
  float ScaleRate = 1.0f;
  // How much shorter the polar axis is than the equator's diameter, as a part of it (Saturn
  // 0.098): the drawn globe and its collider are squeezed along the body's pole by it.
  float Flattening = 0.0f;
  // Orbital period in days; the sign gives the sense, 0 no orbit.
  float Period = 0.0f;
  Vec3 PeriodDirection{0.0f, 1.0f, 0.0f};
  PlanetMetric DistantMetric = PlanetMetric::AsSolarSystem;
  float DistantCustomMultiplier = 1.0f;
  PlanetMetric TimeMetric = PlanetMetric::AsSolarSystem;
  float TimeCustomMultiplier = 1.0f;
  bool AnimationEnabled = true;
  // Requests: rebuild on the next frame; write the record to its own file on the next frame.
  bool AnimationReset = false;
  bool AutoReset = false;
  bool SaveToFile = false;
  int32_t AsteroidaCount = 0;
  int32_t AsteroidaCountRnd = 0;
  int32_t AsteroidaMeshRnd = 0;
  int32_t AsteroidaNaterialRnd = 0;
  int32_t AsteroidaTextureRnd = 0;
  int32_t AsteroidaNormalRnd = 0;
  float AsteroidaSizeMin = 0.0f;
  float AsteroidaSizeMax = 0.0f;
  float AsteroidaAngleMin = 0.0f;
  float AsteroidaAngleMax = 360.0f;
  // The sky model's theory of the body's motion about its parent, and its rotation (see
  // OrbitTheory and BodyRotation for the forms). A record that gives them moves by the sky
  // model at the system's date; one without them moves by its Period, Rotation and tilt.
  std::string SkyOrbit;
  std::string SkySpin;
  float counter = 0.0f;
  float axialAngle = 180.0f;
  bool axialBool = true;
  bool rotBool = true;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The motion reads a body's fields from most of its cache lines.
  void PrefetchForHook() const override;

  // Applies one record line; "CREATE" builds the body. Unknown keys are ignored.
  void AddParameter(std::string_view line);
  void CreateDataByFile(const std::vector<std::string>& lines);
  // The body's record (without "CREATE"); clears SaveToFile.
  std::string GetPlanetData();
  // Names, re-parents, sizes and dresses the body from its parameters.
  void ResetPlanet();
  // Gives the body its mesh, collision shape, material and textures at the current levels. An
  // asteroid field gives each of its asteroids its own picks again, at the field's levels.
  void ChangeResolution();

  // Most asteroids one field holds; more would not fit a phone's memory and frame time, or a
  // desktop's.
  static constexpr int32_t kMaxAsteroidsOnPhone = 2000;
  static constexpr int32_t kMaxAsteroids = 100000;
  // Drawn sizes and distances are held within this many units either way, so that positions,
  // their sums along any chain of parents and their squares all stay finite.
  static constexpr float kLargestExtent = 1e12f;
  // A size or distance held within kLargestExtent; a value that is no number at all shows as 0.
  static float Bounded(float value);
  // Flattening held where a globe still makes sense: 0 (round) to kMostFlattening.
  static constexpr float kMostFlattening = 0.9f;
  static float BoundedFlattening(float flattening);
  // The equator's radius over the mean radius of a globe of this flattening (1 when round).
  static double EquatorPerMeanRadius(float flattening);
  // Fills the field with count asteroids (capped as above) in a ring of radius CurrentDistant
  // about its centre, each displaced by up to CurrentRadius along every axis. Name families
  // hold "#", replaced by a number from 1 to range - 1. The same count reuses the asteroids
  // there are; another count makes them anew.
  void CreateAsteroids(int32_t count, const std::string& meshName, int32_t meshRnd,
                       const std::string& materialName, int32_t materialRnd,
                       const std::string& textureName, int32_t textureRnd,
                       const std::string& normalName, int32_t normalRnd, float sizeMin,
                       float sizeMax, float angleMin, float angleMax);
  // Whether some of the field's asteroids still wait for their mesh, material and collision
  // shape: a field of more than a batch dresses them a batch a frame after it is filled or its
  // level changes.
  bool AsteroidsBeingDressed() const { return dressing.UnderWay(); }
  // The asteroid the ship follows in this field; none when the body has no asteroids (the
  // caller then uses the body itself).
  Ref<SceneObject> SubTarget();
  Ref<SceneObject> NextSubTarget();

  // The active bodies at and below top in hierarchy order, as GetComponentsInChildren gives
  // them, without looking inside asteroids: they hold no bodies, and a field's thousands would
  // make every walk of the system pay for each of their components.
  static std::vector<PlanetHandler*> BodiesBelow(SceneObject& top);

  // The file a per-body dump goes to: "Planet_" + the name with characters that are unsafe in
  // a file name replaced by "_", in the working directory.
  std::string DumpFileName() const;

  // Multipliers from the root, the body orbited or the body itself, by metric.
  float DistantMultiplier();
  float TimeMultiplier();
  // Displayed distance from the parent, and displayed diameter, in a scale mode.
  float GetCurrentDistant(SolarSystemHandler::SystemModes mode);
  float CurrentDistant();
  float GetCurrentRadius(SolarSystemHandler::SystemModes mode);
  float CurrentRadius();

  // The spin angle and the orbital angle travelled from Direction, degrees, each kept within
  // -360 ... 360.
  float SpinAngle() const { return xROUND; }
  float OrbitAngle() const { return yROUND; }
  // The world axis the orbit turns the body about, by OrbitAngle() degrees from Direction.
  Vec3 OrbitAxis() const { return OrbitalAxis(); }

  // The theories read from SkyOrbit and SkySpin; none when the record gives none or they do
  // not read (the body then moves as one without them).
  const OrbitTheory* SkyOrbitTheory();
  const BodyRotation* SkyRotation();
  // Where the sky model puts the body from its parent at the system's date, km on the J2000
  // ecliptic; zero for a body without an orbit theory.
  Vec3d SkyOffsetKm();
  // The north pole and the direction of latitude 0, longitude 0 in world axes, unit vectors;
  // from the rotation theory when there is one, otherwise from the body's orientation.
  Vec3 NorthPole() const;
  Vec3 PrimeMeridian() const;
  // How the root's scale turns the sky model's offsets from the parent into places: the
  // Realistic scale at the theory's distance times the distance multiplier, the Smart one at
  // the compressed distance along the theory's direction.
  struct SkyScale {
    bool directionOnly = false;
    // Length units per km, or with directionOnly the distance from the parent in length units.
    double factor = 1.0;
    // The place of an offset (km, J2000 ecliptic) from centre; none for a zero or endless one.
    std::optional<Vec3d> Place(Vec3d centre, Vec3d offsetKm) const;
    // The same rounded to floats, for drawing near the centre.
    std::optional<Vec3> Place(Vec3 centre, Vec3d offsetKm) const;
  };
  SkyScale SkyScaleNow(SolarSystemHandler& root);
  // Kilometres per length unit of the description.
  static constexpr double kKilometresPerUnit = 1000.0;

 private:
  PlanetHandler* roundAbout();
  // Follows AsRoundAbout metrics up the parents to the body whose multiplier counts, or null
  // when the root's counts.
  PlanetHandler* MultiplierSource(PlanetMetric PlanetHandler::*metric);
  SolarSystemHandler::SystemModes RootSystemMode();
  void ResolveParent(SceneObject& root);
  void SetWorldScale(Vec3 target);
  void WriteDump();
  // The active asteroids below the body, in hierarchy order; at most limit of them.
  std::vector<AsteroidHandler*> AsteroidChildren(size_t limit = SIZE_MAX) const;
  AsteroidHandler& MakeAsteroid(int32_t index);
  // Where a field's ring lies: its centre, and the ring's point at the field's Direction
  // from there.
  struct RingPlace {
    Vec3 centre;
    Vec3 offset;
  };
  void PlaceAsteroid(AsteroidHandler& asteroid, const RingPlace& ring);
  void DressAsteroid(AsteroidHandler& asteroid, RockLooks& looks);
  // The looks of this field's asteroids at its current levels.
  RockLooks AsteroidLooks() const;
  // Has these asteroids dressed: at once when they are few, otherwise a batch a frame from
  // the next frame on.
  void DressOverFrames(const std::vector<AsteroidHandler*>& asteroids);
  void ContinueDressing();
  // Tells the field's drawing that its rocks were dressed anew.
  void RocksRedressed();

  // One step of motion: the spin and orbit angles move on by the frame's share of the clock,
  // and the place and turn they give fall due. The root is looked up once a frame and handed
  // down.
  void UpdatePosition(SolarSystemHandler& root);
  // Spin about the tilted axis, then the orbit about the parent, at the angles the last step
  // reached: worked out when the body's transform is read, at most once a frame.
  void PlaceNow(Transform& transform) override;
  void Place(SolarSystemHandler& root, Transform& transform);
  // Whether the sky model places the body: such a body is placed at once, at the date of the
  // frame's update.
  bool MovesBySky() const { return !SkyOrbit.empty() || !SkySpin.empty(); }
  float DistantMultiplier(const SolarSystemHandler& root);
  float TimeMultiplier(const SolarSystemHandler& root);
  float GetCurrentDistant(SolarSystemHandler::SystemModes mode, float multiplier) const;
  // Compared as a view: the length settles it for nearly every body.
  bool IsAsteroidField() const { return std::string_view(Category) == "AsteroidField"; }
  // AxialTilt differs from _lastAxial (beyond rounding); equal values settle it at once.
  bool TiltChanged() const {
    const bool same =
        AxialTilt.x == _lastAxial.x && AxialTilt.y == _lastAxial.y && AxialTilt.z == _lastAxial.z;
    return !same && !(AxialTilt == _lastAxial);
  }
  // Brings an angle that passed a full turn back by whole turns, keeping its sign.
  static float WrapTurns(double degrees);
  void UpdateSpinAxis();
  Quat Orientation() const;
  // The parent's place, unrounded: a moon's place is worked out from it in double, so that it
  // keeps its metres however far from the world origin its planet stands.
  Vec3d OrbitCentre(const SceneObject* parent, const SolarSystemHandler& root) const;
  // Puts a body that has sky theories where the sky model says, from its parent's centre,
  // and turns it as its rotation says. The parent is placed first when it moves by the sky
  // model too, so that the order of the bodies' updates does not matter.
  void ApplySky(SolarSystemHandler& root, Vec3d& place, Quat& orientation);
  void PlaceBySky(SolarSystemHandler& root);
  // Keeps the body's real place and size beside the drawn ones (for the shadows between
  // bodies): its parent's real centre plus the real offset from it, which is the sky model's
  // when it placed the body, otherwise the drawn offset's direction at the Realistic distance.
  void UpdateTrueSphere(SolarSystemHandler& root, Vec3d place, Vec3d centre);
  // The true sphere of a body placed when read is worked out when the sphere is read, from the
  // place and its parent's sphere, once after each placement.
  void RefreshTrueSphere() override;
  void MeasureBoundExtent();
  // The equator's radius at the Realistic scale, length units.
  double TrueRadius(SolarSystemHandler& root);
  Vec3 OrbitalAxis() const;

  // The theories as last read, and the texts they were read from; held apart, for the few
  // bodies that have them, so that the many without stay small.
  struct SkyTheories {
    std::string orbitText, spinText;
    std::optional<OrbitTheory> orbit;
    std::optional<BodyRotation> spin;
  };
  // The theories of the current texts; null when the record gives none.
  SkyTheories* ReadSkyTheories();
  std::unique_ptr<SkyTheories> sky;
  // The sky date (UTC) the body was last placed for, so a child can place its parent first.
  double skyPlacedAt = -1.0;
  // The real offset from the parent's centre that the sky model gave as it last placed the
  // body, length units of the Realistic scale, world axes; taken by UpdateTrueSphere.
  std::optional<Vec3d> skyTrueOffset;
  // The body's real sphere, on its own object; none for rings and asteroid fields.
  Ref<TrueSphere> trueSphere;

  int32_t subIndex = 0;
  // The distance from the parent as the last step of motion found it, for the placement that
  // follows; and whether the body's transform asks this body for its place.
  float stepDistance = 0.0f;
  bool placesOnRead = false;
  // Placed by its motion since its true sphere was last worked out.
  bool trueSphereDue = false;
  // How far what the body draws and collides with reaches from its centre, world units, for
  // the local scale it was measured at; and the mesh whose radius it took, with that radius.
  float boundExtent = 0.0f;
  Vec3 extentScale;
  const Mesh* extentMesh = nullptr;
  float extentMeshRadius = 0.0f;
  MotionCache motion;
  AsteroidDressing dressing;
  Ref<PlanetHandler> _roundAbout;
  Vec3 _lastAxial;
  Quat currentAxial;
  Quat currentRotation;
  float xROUND = 0.0f;
  float yROUND = 0.0f;
  float sizeMul = 1.0f;
  // The ResulutionType that resources were last applied for. Compared instead of
  // lastResulutionType, which holds the level actually used: on a phone an override makes the
  // two differ for good, and the body would re-apply its resources on every frame.
  ResulutionTypes requestedResulutionType = ResulutionTypes::HI;
};

}  // namespace solar
