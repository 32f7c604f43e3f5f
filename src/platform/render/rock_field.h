#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace solar {

class Material;
class Mesh;

// Draws the rocks hung under its object (the children with a RockRenderer) all together: a copy
// of what each rock is drawn with, in groups that share a mesh and draw alike, so that a field
// of a hundred thousand rocks costs a few instanced draws and no work a frame for each rock.
// Each rock's tumble is its transform's steady turn, which the drawing works out from the same
// figures. The copy is taken again when rocks join, leave, are switched on or off, move, are
// rescaled or change their turn, and when MarkChanged says they were dressed anew.
class RockField final : public Component {
 public:
  // The scene keeps a list of these for its per-frame passes.
  static constexpr bool kTrackedByScene = true;

  // What the drawing reads of one rock: four vectors of four floats.
  struct Rock {
    Vec3 position;  // in the field's space
    float degreesPerSecond = 0.0f;
    Vec3 scale;          // local scale
    float phase = 0.0f;  // degrees turned at Epoch(), in [0, 360)
    Quat from;           // local rotation the turn goes on from
    Vec3 axis{0.0f, 1.0f, 0.0f};
    float size = 0.0f;  // the largest component of the scale, in absolute value
  };
  static_assert(sizeof(Rock) == 16 * sizeof(float));
  // Rocks [first, first + count) of Rocks() that lie close together, in the field's space: each
  // rock's place is within reach of the centre, and no rock is larger than largestSize.
  struct Cell {
    Vec3 centre;
    float reach = 0.0f;
    float largestSize = 0.0f;
    uint32_t first = 0;
    uint32_t count = 0;
  };
  // Rocks [first, first + count) of Rocks() share a mesh and a material that draws alike. They
  // are in the order of their cells, Cells() [firstCell, firstCell + cellCount), so that the
  // rocks of the cells a view shows are a few runs.
  struct Group {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    uint32_t first = 0;
    uint32_t count = 0;
    float largestSize = 0.0f;
    uint32_t firstCell = 0;
    uint32_t cellCount = 0;
  };
  // A cell holds at most this many rocks: few enough that a view leaves out most of a field it
  // sees only a part of, many enough that a draw of one cell is worth its cost.
  static constexpr uint32_t kRocksPerCell = 512;
  // Phases are given at an epoch no older than this, so that the drawing's time since it
  // stays small enough for a float to turn rocks smoothly.
  static constexpr double kEpochSeconds = 256.0;

  bool enabled = true;

  // Whether a rock with this material is drawn by its field (opaque and lit) rather than on its
  // own (stars' and transparent materials, which light the scene or are sorted).
  static bool Draws(const Material& material);

  // Told by whoever dresses the rocks anew: their meshes, materials or renderers changed.
  void MarkChanged() { ++changes_; }
  // Takes the copy again if the rocks changed since, and moves the epoch on if it is old.
  void Refresh(double now);

  const std::vector<Rock>& Rocks() const { return rocks_; }
  const std::vector<Group>& Groups() const { return groups_; }
  const std::vector<Cell>& Cells() const { return cells_; }
  // Where each rock is (Rocks()'s position and size alone), for passes over every rock.
  struct Spot {
    Vec3 position;
    float size = 0.0f;
  };
  const std::vector<Spot>& Spots() const { return spots_; }
  // Seconds on the frame clock at which Rocks()'s phases are given.
  double Epoch() const { return epoch_; }
  // Changes whenever Rocks() does, and is never the same for two different copies (of this or
  // any other field), so that what was made from one can tell whether it still holds.
  uint64_t Version() const { return version_; }

 private:
  void Rebuild(double now);
  void MoveEpoch(double now);
  // Orders the group's rocks cell by cell, each cell half of a larger one cut across its
  // longest side, and adds the cells.
  void SortIntoCells(Group& group);
  void AddCell(uint32_t first, uint32_t count);
  static uint64_t NextVersion();

  std::vector<Rock> rocks_;
  std::vector<Spot> spots_;
  std::vector<Group> groups_;
  std::vector<Cell> cells_;
  double epoch_ = 0.0;
  uint64_t version_ = 0;
  uint64_t changes_ = 0;
  // What the copy was taken at: MarkChanged's count and the field's transform's counters.
  bool taken_ = false;
  uint64_t takenChanges_ = 0;
  uint64_t takenPlacement_ = 0;
  uint64_t takenTurns_ = 0;
};

}  // namespace solar
