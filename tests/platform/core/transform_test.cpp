#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/resources/resource_store.h"

namespace solar {

// googletest finds PrintTo by the namespace of the argument's type, so this overload stays outside
// the unnamed namespace below. With it a failed comparison prints the three coordinates.
static void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

namespace {

// Quarter turns with results that are easy to follow by hand.
const Quat kYaw90 = Quat::AngleAxis(90.0f, Vec3::Up());        // forward -> right
const Quat kPitch90 = Quat::AngleAxis(90.0f, Vec3::Right());   // up -> forward
const Quat kRoll90 = Quat::AngleAxis(90.0f, Vec3::Forward());  // right -> up

struct Pose {
  Vec3 position;
  Quat rotation = Quat::Identity();
  Vec3 scale = Vec3::One();

  Pose() = default;
  // Not explicit, so a row can give a position alone, as {{1, 0, 0}}, and leave the turn and scale
  // at their defaults. A row that writes {} for the rotation passes a default-made Quat instead of
  // this default argument, and the expected results count on that being no turn.
  Pose(Vec3 p, Quat r = Quat::Identity(), Vec3 s = Vec3::One())
      : position(p), rotation(r), scale(s) {}
};

class TransformTest : public ::testing::Test {
 protected:
  SceneObject& Make(const std::string& name, SceneObject* parent = nullptr, const Pose& pose = {}) {
    SceneObject& object = GetScene().CreateObject(name, parent);
    Transform& t = object.GetTransform();
    t.SetLocalPosition(pose.position);
    t.SetLocalRotation(pose.rotation);
    t.SetLocalScale(pose.scale);
    return object;
  }
  Transform& MakeTransform(const std::string& name, Transform* parent = nullptr,
                           const Pose& pose = {}) {
    return Make(name, parent != nullptr ? &parent->GetSceneObject() : nullptr, pose).GetTransform();
  }
  Scene& GetScene() { return runtime_.GetScene(); }

  ResourceStore resources_{std::filesystem::path()};
  Runtime runtime_{resources_};
};

std::vector<std::string> Names(const std::vector<Transform*>& transforms) {
  std::vector<std::string> names;
  for (const Transform* t : transforms) names.push_back(t->GetSceneObject().Name());
  return names;
}

std::vector<std::string> RootNames(const Scene& scene) {
  std::vector<std::string> names;
  for (const SceneObject* root : scene.Roots()) names.push_back(root->Name());
  return names;
}

struct HierarchyCase {
  const char* name;
  Pose root, mid, leaf;
  Vec3 midPosition;
  Vec3 leafPosition;
  Vec3 leafForward;
  Vec3 leafUp;
  Vec3 leafScale;
};

// An offset is scaled, then turned, then moved by what stands above it. In the last row root
// scales by (2, 1, 1), rolls right to up and sits at (10, 0, 0): mid's offset (1, 0, 0) becomes
// (2, 0, 0), then (0, 2, 0), giving (10, 2, 0). The leaf's (0, 1, 0) is not stretched but rolls to
// (-1, 0, 0), giving (9, 2, 0). Its forward pitches to down and then rolls to right. World scales
// multiply component by component, as 2*1*1, 2*3*1 and 2*1*0.5 in the second row.
const HierarchyCase kHierarchyCases[] = {
    {"TranslationsAdd",
     {{1, 0, 0}},
     {{0, 2, 0}},
     {{0, 0, 3}},
     {1, 2, 0},
     {1, 2, 3},
     Vec3::Forward(),
     Vec3::Up(),
     {1, 1, 1}},
    {"ScalesStretchTheOffsetsBelowThem",
     {{0, 0, 0}, {}, {2, 2, 2}},
     {{1, 0, 0}, {}, {1, 3, 1}},
     {{0, 1, 0}, {}, {1, 1, 0.5f}},
     {2, 0, 0},
     {2, 6, 0},
     Vec3::Forward(),
     Vec3::Up(),
     {2, 6, 1}},
    {"RotationsTurnTheOffsetsBelowThemAndCompose",
     {{0, 0, 0}, kYaw90},
     {{0, 0, 1}, kYaw90},
     {{0, 0, 1}},
     {1, 0, 0},
     {1, 0, -1},
     {0, 0, -1},
     Vec3::Up(),
     {1, 1, 1}},
    {"TranslationRotationAndScaleTogether",
     {{10, 0, 0}, kRoll90, {2, 1, 1}},
     {{1, 0, 0}},
     {{0, 1, 0}, kPitch90, {1, 1, 3}},
     {10, 2, 0},
     {9, 2, 0},
     {1, 0, 0},
     {0, 0, 1},
     {2, 1, 3}},
};

void PrintTo(const HierarchyCase& c, std::ostream* os) {
  *os << c.name;
}

class ThreeLevels : public TransformTest, public ::testing::WithParamInterface<HierarchyCase> {};

TEST_P(ThreeLevels, ComposesWorldValuesFromEveryLevel) {
  const HierarchyCase& c = GetParam();
  Transform& root = MakeTransform("root", nullptr, c.root);
  Transform& mid = MakeTransform("mid", &root, c.mid);
  Transform& leaf = MakeTransform("leaf", &mid, c.leaf);

  EXPECT_EQ(mid.Position(), c.midPosition);
  EXPECT_EQ(leaf.Position(), c.leafPosition);
  EXPECT_EQ(leaf.Forward(), c.leafForward);
  EXPECT_EQ(leaf.Up(), c.leafUp);
  EXPECT_EQ(leaf.WorldScale(), c.leafScale);
  EXPECT_EQ(leaf.TransformPoint(Vec3::Zero()), c.leafPosition);

  // Setting world values goes back through the same chain.
  const Vec3 target{5, -4, 3};
  const Quat turn = Quat::Euler(10, 20, 30);
  // Both writes are made before either is checked: turning the leaf must not shift the position
  // set just before it, and both must hold under the scaled and turned parents of the table.
  leaf.SetPosition(target);
  leaf.SetRotation(turn);
  EXPECT_EQ(leaf.Position(), target);
  EXPECT_TRUE(leaf.Rotation() == turn);
  EXPECT_EQ(leaf.InverseTransformPoint(leaf.TransformPoint({1, 2, 3})), (Vec3{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Hierarchies, ThreeLevels, ::testing::ValuesIn(kHierarchyCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TransformTest, SetParentKeepsEitherTheWorldOrTheLocalValues) {
  struct Case {
    const char* name;
    bool keepWorld;
    Vec3 position;
    Vec3 forward;
    Vec3 worldScale;
    Vec3 localPosition;
    Vec3 localScale;
  };
  // The child starts at world (4, 0, 0), unturned, unscaled; the new parent sits at (0, 5, 0),
  // turned a quarter about up and scaled by two.
  const Case cases[] = {
      {"keep world",
       true,
       {4, 0, 0},
       Vec3::Forward(),
       {1, 1, 1},
       {0, -2.5f, 2},
       {0.5f, 0.5f, 0.5f}},
      {"keep local", false, {0, 5, -2}, Vec3::Right(), {2, 2, 2}, {1, 0, 0}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& oldParent = MakeTransform("old", nullptr, {{3, 0, 0}});
    Transform& newParent = MakeTransform("new", nullptr, {{0, 5, 0}, kYaw90, {2, 2, 2}});
    MakeTransform("existing", &newParent);
    Transform& child = MakeTransform("child", &oldParent, {{1, 0, 0}});
    ASSERT_EQ(child.Position(), (Vec3{4, 0, 0}));

    // Keeping the world values means solving for new local ones: (4, 0, 0) less (0, 5, 0) is (4,
    // -5, 0), turned back a quarter (0, -5, 4), halved (0, -2.5, 2). Keeping the local values
    // moves the child instead: (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 0, -2) and raised
    // to (0, 5, -2).
    child.SetParent(&newParent, c.keepWorld);
    EXPECT_EQ(child.Parent(), &newParent);
    EXPECT_TRUE(oldParent.Children().empty());
    EXPECT_EQ(Names(newParent.Children()), (std::vector<std::string>{"existing", "child"}));
    EXPECT_EQ(child.Position(), c.position);
    EXPECT_EQ(child.Forward(), c.forward);
    EXPECT_EQ(child.WorldScale(), c.worldScale);
    EXPECT_EQ(child.LocalPosition(), c.localPosition);
    EXPECT_EQ(child.LocalScale(), c.localScale);

    // Back to the top level: it becomes the last root.
    child.SetParent(nullptr, c.keepWorld);
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_EQ(GetScene().Roots().back(), &child.GetSceneObject());
    // With local values kept, the (1, 0, 0) it had throughout becomes its world position once
    // nothing stands above it.
    EXPECT_EQ(child.Position(), c.keepWorld ? c.position : Vec3(1, 0, 0));

    // Destroying a root takes it out of the list being walked, so the loop runs over a copy. The
    // next case then starts without objects left from this one.
    for (SceneObject* root : std::vector<SceneObject*>(GetScene().Roots()))
      GetScene().Destroy(*root);
  }
}

TEST_F(TransformTest, SetParentToTheCurrentParentChangesNothing) {
  Transform& parent = MakeTransform("parent", nullptr, {{0, 1, 0}, kYaw90, {2, 2, 2}});
  MakeTransform("a", &parent);
  Transform& b = MakeTransform("b", &parent, {{1, 2, 3}});
  MakeTransform("c", &parent);
  MakeTransform("r2");
  Transform& r3 = MakeTransform("r3");
  MakeTransform("r4");
  // A real move would take b or r3 out and add it at the end, giving a, c, b or putting r4 before
  // r3. For a root, null counts as the current parent.
  for (bool keepWorld : {true, false}) {
    SCOPED_TRACE(keepWorld ? "keep world" : "keep local");
    b.SetParent(&parent, keepWorld);
    EXPECT_EQ(Names(parent.Children()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(b.LocalPosition(), (Vec3{1, 2, 3}));
    r3.SetParent(nullptr, keepWorld);
    EXPECT_EQ(RootNames(GetScene()), (std::vector<std::string>{"parent", "r2", "r3", "r4"}));
  }
}

TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
  Transform& top = MakeTransform("top");
  Transform& mid = MakeTransform("mid", &top);
  Transform& low = MakeTransform("low", &mid);
  // low hangs two levels below top, so the check has to climb past the direct parent. A refused
  // call must also leave top among the roots, or the tree could no longer be reached from them.
  top.SetParent(&low);
  top.SetParent(&top);
  EXPECT_EQ(top.Parent(), nullptr);
  EXPECT_EQ(Names(top.Children()), std::vector<std::string>{"mid"});
  EXPECT_EQ(RootNames(GetScene()), std::vector<std::string>{"top"});
  EXPECT_TRUE(low.IsChildOf(top));
}

TEST_F(TransformTest, ChildrenKeepTheOrderTheyWereAddedIn) {
  Transform& parent = MakeTransform("parent");
  Transform& other = MakeTransform("other");
  Transform& a = MakeTransform("a", &parent);
  MakeTransform("b", &parent);
  Transform& c = MakeTransform("c");
  c.SetParent(&parent);
  EXPECT_EQ(Names(parent.Children()), (std::vector<std::string>{"a", "b", "c"}));

  // Leaving and coming back is two real moves, so a loses its first place, unlike a call that
  // names the parent it already has.
  a.SetParent(&other);
  a.SetParent(&parent);
  EXPECT_EQ(Names(parent.Children()), (std::vector<std::string>{"b", "c", "a"}));
}

class Tag : public Component {
 public:
  explicit Tag(std::string text) : label(std::move(text)) {}
  std::string label;
};
class Extra : public Component {
 public:
  explicit Extra(std::string text) : label(std::move(text)) {}
  std::string label;
};

template <class T>
std::vector<std::string> Labels(const std::vector<T*>& found) {
  std::vector<std::string> labels;
  for (const T* t : found) labels.push_back(t->label);
  return labels;
}

// root ── a ── a1 (two tags)
//      └─ b ── b1 (inactive)
// created as root, a, b, a1, b1, so creation order differs from hierarchy order.
class ComponentSearch : public TransformTest {
 protected:
  void SetUp() override {
    root_ = &Make("root");
    a_ = &Make("a", root_);
    b_ = &Make("b", root_);
    a1_ = &Make("a1", a_);
    b1_ = &Make("b1", b_);
    for (SceneObject* object : {root_, a_, b_, a1_, b1_}) object->AddComponent<Tag>(object->Name());
    a1_->AddComponent<Tag>("a1 second");
    // Extra goes on b before a1, and b was also created first. A search in creation order would
    // find b, while one that goes depth first reaches a1 before it.
    b_->AddComponent<Extra>("b");
    a1_->AddComponent<Extra>("a1");
    b1_->SetActive(false);
  }

  SceneObject* root_ = nullptr;
  SceneObject* a_ = nullptr;
  SceneObject* b_ = nullptr;
  SceneObject* a1_ = nullptr;
  SceneObject* b1_ = nullptr;
};

TEST_F(ComponentSearch, ComponentsInChildrenComeDepthFirst) {
  EXPECT_EQ(Labels(root_->GetComponentsInChildren<Tag>()),
            (std::vector<std::string>{"root", "a", "a1", "a1 second", "b"}));
  EXPECT_EQ(Labels(root_->GetComponentsInChildren<Tag>(true)),
            (std::vector<std::string>{"root", "a", "a1", "a1 second", "b", "b1"}));
  EXPECT_EQ(Labels(a_->GetComponentsInChildren<Tag>()),
            (std::vector<std::string>{"a", "a1", "a1 second"}));
  // The object a search starts from is itself subject to the active test, so an inactive start
  // yields nothing unless inactive ones are asked for.
  EXPECT_TRUE(b1_->GetComponentsInChildren<Tag>().empty());
  EXPECT_EQ(Labels(b1_->GetComponentsInChildren<Tag>(true)), std::vector<std::string>{"b1"});

  ASSERT_NE(root_->GetComponentInChildren<Extra>(), nullptr);
  EXPECT_EQ(root_->GetComponentInChildren<Extra>()->label, "a1");

  // a1 stays switched on itself, but the search does not get to it through an inactive parent, so
  // both its tags and its Extra drop out.
  a_->SetActive(false);
  EXPECT_EQ(Labels(root_->GetComponentsInChildren<Tag>()), (std::vector<std::string>{"root", "b"}));
  ASSERT_NE(root_->GetComponentInChildren<Extra>(), nullptr);
  EXPECT_EQ(root_->GetComponentInChildren<Extra>()->label, "b");
}

TEST_F(ComponentSearch, ComponentInParentIsTheNearestFromTheObjectUp) {
  struct Case {
    const char* name;
    SceneObject* from;
    const char* expected;  // null: none found
  };
  // Has no Extra of its own, so the search must climb one step. The row from a shows the other
  // limit: a1 below it has one, but the search does not go down. The row from b1 starts at an
  // inactive object and still finds b.
  SceneObject& plain = Make("plain", a1_);
  const Case cases[] = {
      {"own component first", a1_, "a1"},
      {"from an object without one", &plain, "a1"},
      {"from a sibling branch", b1_, "b"},
      {"nothing above", a_, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Extra* found = c.from->GetComponentInParent<Extra>();
    if (c.expected == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->label, c.expected);
    }
  }
}

TEST_F(TransformTest, SizeIsTheLargestComponentOfTheWorldScale) {
  struct Case {
    const char* name;
    Vec3 parentScale;
    Vec3 childScale;
    float size;
  };
  const Case cases[] = {
      {"uniform", {2, 2, 2}, {1.5f, 1.5f, 1.5f}, 3.0f},
      {"largest locally", {1, 2, 1}, {3, 1, 0.5f}, 3.0f},
      {"largest only after composing", {1, 4, 1}, {1.5f, 0.5f, 1.8f}, 2.0f},
      {"flattened parent", {0, 1, 1}, {5, 0.25f, 0.5f}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& parent = MakeTransform("parent", nullptr, {{}, {}, c.parentScale});
    // The turn shows that Size multiplies scales component by component, without regard to the
    // child's rotation. In the flattened row that gives (0*5, 1*0.25, 1*0.5), so 0.5. Following
    // the turned axes would put the child's x along the parent's z and give 5.
    Transform& child = MakeTransform("child", &parent, {{}, kYaw90, c.childScale});
    EXPECT_FLOAT_EQ(child.Size(), c.size);
  }
}

TEST_F(TransformTest, RotateAroundMovesAndTurnsTheObject) {
  struct Case {
    const char* name;
    bool underParent;
    Vec3 position;
    Quat rotation;
    Vec3 point;
    Vec3 axis;
    float degrees;
    Vec3 expectedPosition;
    Vec3 expectedForward;
    Vec3 expectedUp;
  };
  const Case cases[] = {
      {"quarter turn about up",
       false,
       {1, 0, 1},
       {},
       {1, 0, 0},
       Vec3::Up(),
       90,
       {2, 0, 0},
       Vec3::Right(),
       Vec3::Up()},
      {"axis of any length",
       false,
       {1, 0, 1},
       {},
       {1, 0, 0},
       {0, 5, 0},
       90,
       {2, 0, 0},
       Vec3::Right(),
       Vec3::Up()},
      {"about forward through a raised point",
       false,
       {1, 2, 0},
       {},
       {0, 2, 0},
       Vec3::Forward(),
       90,
       {0, 3, 0},
       Vec3::Forward(),
       {-1, 0, 0}},
      {"negative angle turns back",
       false,
       {0, 0, 2},
       kYaw90,
       {0, 0, 0},
       Vec3::Up(),
       -90,
       {-2, 0, 0},
       Vec3::Forward(),
       Vec3::Up()},
      {"under a turned, scaled parent",
       true,
       {1, 0, 1},
       {},
       {1, 0, 0},
       Vec3::Up(),
       90,
       {2, 0, 0},
       Vec3::Right(),
       Vec3::Up()},
      {"zero axis changes nothing",
       false,
       {1, 2, 3},
       kYaw90,
       {0, 0, 0},
       Vec3::Zero(),
       90,
       {1, 2, 3},
       Vec3::Right(),
       Vec3::Up()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* parent = c.underParent
                            ? &MakeTransform("parent", nullptr, {{3, -1, 2}, kPitch90, {2, 2, 2}})
                            : nullptr;
    Transform& t = MakeTransform("turning", parent);
    t.SetPosition(c.position);
    t.SetRotation(c.rotation);
    // The offset from the point is turned, and the object's own rotation turns with it. In the
    // first row (1, 0, 1) less (1, 0, 0) is (0, 0, 1), which turns to (1, 0, 0) and lands on (2,
    // 0, 0). The axis gives a direction only, so a length of five changes nothing, and a zero axis
    // has no direction and must leave the pose alone.
    t.RotateAround(c.point, c.axis, c.degrees);
    EXPECT_EQ(t.Position(), c.expectedPosition);
    EXPECT_EQ(t.Forward(), c.expectedForward);
    EXPECT_EQ(t.Up(), c.expectedUp);
  }
}

TEST_F(TransformTest, CachedWorldValuesFollowChangesAboveThem) {
  Transform& grand = MakeTransform("grand");
  Transform& parent = MakeTransform("parent", &grand, {{1, 0, 0}});
  Transform& child = MakeTransform("child", &parent, {{0, 0, 1}});
  ASSERT_EQ(child.Position(), (Vec3{1, 0, 1}));

  grand.SetLocalPosition({0, 10, 0});
  EXPECT_EQ(child.Position(), (Vec3{1, 10, 1}));

  // Read the parent alone in between, so the child is the only stale one when the
  // grandparent changes again.
  parent.SetLocalPosition({2, 0, 0});
  EXPECT_EQ(parent.Position(), (Vec3{2, 10, 0}));
  grand.SetLocalRotation(kYaw90);
  // In the grandparent's space the child is at (2, 0, 0) plus (0, 0, 1). The quarter turn takes
  // (2, 0, 1) to (1, 0, -2), and the grandparent's height adds 10.
  EXPECT_EQ(child.Position(), (Vec3{1, 10, -2}));
  EXPECT_EQ(child.Forward(), Vec3::Right());

  grand.SetLocalScale({3, 3, 3});
  EXPECT_EQ(child.Position(), (Vec3{3, 10, -6}));
  EXPECT_EQ(child.WorldScale(), (Vec3{3, 3, 3}));

  // Once moved elsewhere, the child no longer follows its old grandparent.
  child.SetParent(nullptr);
  const Vec3 kept = child.Position();
  grand.SetLocalPosition({-50, 0, 0});
  EXPECT_EQ(child.Position(), kept);
}

// Under a parent that neither turns nor scales, a body's write sets its world values at once.
// They must be those that working them out from the local values gives, and whatever hangs
// below the body must follow it, whether or not the body's own values had been read since.
TEST_F(TransformTest, AWriteUnderAPlainParentMatchesTheLocalValuesAndMovesWhatHangsBelow) {
  Transform& root = MakeTransform("root", nullptr, {{3.0f, -2.0f, 5.0f}});
  Transform& body = MakeTransform("body", &root);
  Transform& rock = MakeTransform(
      "rock", &body, {{0.0f, 0.0f, 2.0f}, Quat::AngleAxis(10.0f, Vec3::Right()), {2, 2, 2}});
  // The same pose reached through the local values, for comparison.
  Transform& twin = MakeTransform("twin", &root);

  const struct {
    Vec3 position;
    Quat rotation;
    bool readBefore;
  } writes[] = {
      {{100.25f, 7.5f, -33.125f}, Quat::AngleAxis(30.0f, Vec3::Up()), true},
      {{-12.0f, 0.1f, 1e5f}, Quat::AngleAxis(-75.0f, Vec3(1, 2, 3)), true},
      {{0.3f, 0.7f, 0.9f}, kRoll90, false},
  };
  for (const auto& write : writes) {
    if (write.readBefore) {
      rock.Position();  // everything up to date before the write
    }
    body.SetPositionAndRotation(write.position, write.rotation);
    twin.SetPreciseLocalPosition(Vec3d(write.position) - root.PrecisePosition());
    twin.SetLocalRotation(write.rotation);

    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(body.Position()[i], twin.Position()[i]) << i;
      EXPECT_EQ(body.LocalPosition()[i], twin.LocalPosition()[i]) << i;
    }
    EXPECT_EQ(Dot(body.Rotation(), twin.Rotation()), Dot(twin.Rotation(), twin.Rotation()));
    const Vec3 rockExpected = write.position + write.rotation * Vec3(0.0f, 0.0f, 2.0f);
    EXPECT_EQ(rock.Position(), rockExpected);
    EXPECT_EQ(rock.Rotation(), write.rotation * Quat::AngleAxis(10.0f, Vec3::Right()));
    EXPECT_EQ(rock.WorldScale(), (Vec3{2, 2, 2}));
  }
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  struct Case {
    const char* name;
    bool underParent;
    Vec3 position;
    Vec3 target;
    bool upright;  // the up axis stays on the world up's side
  };
  const Case cases[] = {
      {"ahead and to the side", false, {0, 0, 0}, {3, 0, 4}, true},
      {"behind and below", false, {1, 2, 3}, {1, -2, -5}, true},
      {"straight above", false, {0, 0, 0}, {0, 10, 0}, false},
      {"straight below", false, {0, 5, 0}, {0, -5, 0}, false},
      {"under a turned, scaled parent", true, {1, 1, 1}, {4, -3, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* parent =
        c.underParent
            ? &MakeTransform("parent", nullptr, {{2, 0, 0}, Quat::Euler(30, 45, 10), {2, 2, 2}})
            : nullptr;
    // Starts rolled on its side, so a LookAt that only swung forward to the target and kept the
    // roll would fail the upright rows.
    Transform& t = MakeTransform("looking", parent, {{}, kRoll90});
    t.SetPosition(c.position);
    t.LookAt(c.target);
    EXPECT_EQ(t.Forward(), (c.target - c.position).Normalized());
    EXPECT_NEAR(Dot(t.Up(), t.Forward()), 0.0f, 1e-5f);
    if (c.upright) {
      // With a target straight above or below, forward lies along the world's up, so neither side
      // is favoured and those rows leave this out. In the others the up axis may lean, so only its
      // side is tested.
      EXPECT_GT(Dot(t.Up(), Vec3::Up()), 0.0f);
    }
    EXPECT_EQ(t.Position(), c.position);
  }
}

// As far out as the system's bodies go (Pluto's distance in the Realistic scale), a float
// rounds a place to half a unit; what is set and read there in double keeps a thousandth of a
// unit (a metre) however it gets there, also under a parent that far out, turned or scaled.
TEST_F(TransformTest, FarPlacesKeepTheirMetresHoweverTheyAreSet) {
  const Vec3d far{5.9e6, -1.7e6, 3.3e6};
  const Vec3d offset{1e-3, -2e-3, 4e-3};
  // Such an offset is lost to floats out there: what this test looks for could not be held.
  ASSERT_NE(Vec3d((far + offset).ToFloat()) - Vec3d(far.ToFloat()), offset);

  struct Case {
    const char* name;
    Pose parent;  // the parent's pose, at `far`
    bool underParent;
  };
  const Case cases[] = {
      {"a root", {}, false},
      {"under a plain parent", {}, true},
      {"under a turned, scaled parent", {{}, Quat::Euler(30, 45, 10), {2, 3, 0.5f}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& parent = MakeTransform("parent", nullptr, c.parent);
    parent.SetPrecisePosition(far);
    Transform* above = c.underParent ? &parent : nullptr;
    // Beside the parent: a turn in floats keeps a part in ten million of what it turns.
    const Vec3d at = parent.PrecisePosition();

    Transform& set = MakeTransform("set", above);
    set.SetPrecisePosition(at + offset);
    Transform& setWithTurn = MakeTransform("set with a turn", above);
    setWithTurn.SetPrecisePositionAndRotation(at + offset, kYaw90);
    Transform& moved = MakeTransform("moved under another parent", nullptr);
    moved.SetPrecisePosition(at + offset);
    moved.SetParent(above, true);
    for (const Transform* t : {&set, &setWithTurn, &moved}) {
      SCOPED_TRACE(t->GetSceneObject().Name());
      const Vec3d got = t->PrecisePosition() - at;
      EXPECT_NEAR(got.x, offset.x, 1e-9);
      EXPECT_NEAR(got.y, offset.y, 1e-9);
      EXPECT_NEAR(got.z, offset.z, 1e-9);
    }
    if (c.underParent) {
      // What the inverse gives back is the same place set as a local one.
      Transform& local = MakeTransform("local", above);
      local.SetPreciseLocalPosition(parent.InverseTransformPrecise(at + offset));
      EXPECT_NEAR((local.PrecisePosition() - at - offset).Length(), 0.0, 1e-9);
    }
    for (SceneObject* root : std::vector<SceneObject*>(GetScene().Roots()))
      GetScene().Destroy(*root);
  }
}

// The system's shift: moving a far root by the place of something below it brings that thing
// onto the origin itself, and its neighbours to their offsets from it, not to the floats
// nearest them; turning about a far point and looking at a near one keep their geometry.
TEST_F(TransformTest, AFarRootShiftedOntoTheOriginCarriesItsChildrenExactly) {
  Transform& root = MakeTransform("root");
  root.SetPrecisePosition({-2.0e6, 0.0, 0.0});
  Transform& planet = MakeTransform("planet", &root);
  planet.SetPrecisePosition({4.3e6, 1.1e5, -2.9e6});
  Transform& moon = MakeTransform("moon", &root);
  const Vec3d moonOffset{9.376, 0.0005, -0.25};
  moon.SetPrecisePosition(planet.PrecisePosition() + moonOffset);

  root.SetPrecisePosition(root.PrecisePosition() - planet.PrecisePosition());
  EXPECT_EQ(planet.PrecisePosition(), Vec3d());
  EXPECT_EQ(planet.Position(), Vec3::Zero());
  EXPECT_NEAR((moon.PrecisePosition() - moonOffset).Length(), 0.0, 1e-9);

  // Back out far, the moon turns about the planet and keeps its distance, and looks at it.
  root.SetPrecisePosition({3.0e6, 2.0e6, -4.0e6});
  const Vec3d centre = planet.PrecisePosition();
  moon.RotateAroundPrecise(centre, Vec3::Up(), 33.0f);
  // Within what a turn in floats keeps of the distance it turns (floats at this distance from
  // the origin would keep a quarter of a unit).
  EXPECT_NEAR((moon.PrecisePosition() - centre).Length(), moonOffset.Length(), 1e-6);
  moon.LookAtPrecise(centre);
  const Vec3 toward = (centre - moon.PrecisePosition()).ToFloat().Normalized();
  EXPECT_GT(Dot(moon.Forward(), toward), 1.0f - 1e-6f);
}

}  // namespace
}  // namespace solar

namespace solar {
namespace {

// A steady turn is worked out when the transform is read: whether it was read every frame or
// only at the end, under a turned and scaled parent, it has turned by its speed times the
// frame clock's time since it started; a rotation set on it is where it turns on from; a speed
// of 0 keeps where it got to; and the parent hears of each through ChildTurns, not through
// ChildPlacement, whose index of places a turn does not change.
TEST_F(TransformTest, ASteadyTurnIsWorkedOutWhenReadAndGoesOnFromARotationSet) {
  Transform& parent = MakeTransform("parent", nullptr,
                                    {{5, -1, 2}, Quat::AngleAxis(35.0f, Vec3(1, 1, 0)), {2, 2, 2}});
  const Quat start = Quat::AngleAxis(70.0f, Vec3(0, 1, 1));
  const Pose pose{{3, 0, 1}, start, {1, 0.5f, 0.25f}};
  Transform& everyFrame = MakeTransform("every frame", &parent, pose);
  Transform& atTheEnd = MakeTransform("at the end", &parent, pose);
  const Vec3 axis = Vec3(2, -1, 3).Normalized();
  constexpr float kSpeed = 123.0f;
  const uint64_t turns = parent.ChildTurns();
  const uint64_t placement = parent.ChildPlacement();
  const double since = Time::TimeSinceStart();
  everyFrame.TurnSteadily(axis, kSpeed, since);
  atTheEnd.TurnSteadily(axis, kSpeed, since);
  EXPECT_NE(parent.ChildTurns(), turns);

  for (int frame = 0; frame < 50; ++frame) {
    runtime_.Frame(frame % 3 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f);
    everyFrame.Rotation();
  }
  const double elapsed = Time::TimeSinceStart() - since;
  ASSERT_GT(elapsed, 0.9);
  const Quat turned = start * Quat::AngleAxis(static_cast<float>(kSpeed * elapsed), axis);
  EXPECT_EQ(atTheEnd.LocalRotation(), turned);
  EXPECT_EQ(everyFrame.Rotation(), parent.Rotation() * turned);
  EXPECT_EQ(atTheEnd.Rotation(), everyFrame.Rotation());
  EXPECT_EQ(atTheEnd.Forward(), parent.Rotation() * (turned * Vec3::Forward()));
  EXPECT_EQ(atTheEnd.Position(), parent.TransformPoint({3, 0, 1})) << "a turn does not move it";
  EXPECT_EQ(parent.ChildPlacement(), placement);

  // Set a rotation: the turn goes on from there.
  const uint64_t beforeSet = parent.ChildTurns();
  atTheEnd.SetRotation(Quat::AngleAxis(-20.0f, Vec3::Right()));
  const Quat set = atTheEnd.LocalRotation();
  EXPECT_NE(parent.ChildTurns(), beforeSet);
  const double setAt = Time::TimeSinceStart();
  for (int frame = 0; frame < 12; ++frame) runtime_.Frame(1.0f / 60.0f);
  const auto sinceSet = static_cast<float>(Time::TimeSinceStart() - setAt);
  EXPECT_EQ(atTheEnd.LocalRotation(), set * Quat::AngleAxis(kSpeed * sinceSet, axis));

  // Stopped: it keeps the rotation it got to.
  atTheEnd.TurnSteadily(axis, 0.0f, Time::TimeSinceStart());
  EXPECT_EQ(atTheEnd.Turning(), nullptr);
  const Quat stopped = atTheEnd.LocalRotation();
  EXPECT_EQ(stopped, set * Quat::AngleAxis(kSpeed * sinceSet, axis));
  for (int frame = 0; frame < 12; ++frame) runtime_.Frame(1.0f / 60.0f);
  EXPECT_EQ(atTheEnd.LocalRotation(), stopped);
  EXPECT_NE(everyFrame.LocalRotation(), stopped) << "the other turns on";
}

// ---- Placed on read ----

// Puts its transform at the next of its places each time it is asked, as a moving body would.
class SteppingPlacer : public TransformPlacer {
 public:
  void PlaceNow(Transform& transform) override {
    ++asked;
    transform.SetPositionAndRotation(Vec3(static_cast<float>(asked), 0.0f, 0.0f), kYaw90);
  }
  int asked = 0;
};

TEST_F(TransformTest, ADuePlaceIsWorkedOutAtTheFirstReadOnlyAndWhatHangsBelowFollows) {
  Transform& body = MakeTransform("Body");
  Transform& child = MakeTransform("Child", &body, {Vec3(0.0f, 0.0f, 1.0f)});
  SteppingPlacer placer;
  body.PlaceOnRead(&placer);
  EXPECT_EQ(child.Position(), Vec3(0.0f, 0.0f, 1.0f));
  body.PlacementDue();
  // Nothing read, nothing worked out; the scale is known without a place.
  EXPECT_EQ(body.WorldScaleUnplaced(), Vec3::One());
  EXPECT_EQ(placer.asked, 0);
  // The child's world values were clean before: they follow the parent's new place.
  EXPECT_NEAR((child.Position() - Vec3(2.0f, 0.0f, 0.0f)).Length(), 0.0f, 1e-6f);
  EXPECT_EQ(body.Position(), Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(body.LocalRotation(), kYaw90);
  EXPECT_EQ(placer.asked, 1) << "placed once for all the reads";
  body.PlacementDue();
  EXPECT_EQ(body.LocalPosition(), Vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(TransformTest, AWriteAfterAPlacementFellDueActsOnTheWorkedOutPlace) {
  struct Row {
    const char* name;
    void (*write)(Transform&);
    Vec3 position;
    Quat rotation;
  };
  const Row rows[] = {
      {"rotation", [](Transform& t) { t.SetLocalRotation(kPitch90); }, Vec3(1.0f, 0.0f, 0.0f),
       kPitch90},
      {"position", [](Transform& t) { t.SetPosition(Vec3(0.0f, 5.0f, 0.0f)); },
       Vec3(0.0f, 5.0f, 0.0f), kYaw90},
      {"turn_about_the_origin",
       [](Transform& t) { t.RotateAround(Vec3::Zero(), Vec3::Up(), 90.0f); },
       Vec3(0.0f, 0.0f, -1.0f), kYaw90 * kYaw90},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Transform& body = MakeTransform(row.name);
    SteppingPlacer placer;
    body.PlaceOnRead(&placer);
    body.PlacementDue();
    row.write(body);
    EXPECT_NEAR((body.Position() - row.position).Length(), 0.0f, 1e-6f);
    EXPECT_GT(std::abs(Dot(body.Rotation(), row.rotation)), 0.99999f);
    EXPECT_EQ(placer.asked, 1);
    body.PlaceOnRead(nullptr);
  }
}

TEST_F(TransformTest, WithoutItsPlacerADuePlaceStaysAsItStands) {
  Transform& body = MakeTransform("Body", nullptr, {Vec3(3.0f, 0.0f, 0.0f)});
  SteppingPlacer placer;
  body.PlaceOnRead(&placer);
  body.PlacementDue();
  body.PlaceOnRead(nullptr);
  body.PlacementDue();
  EXPECT_FALSE(body.IsPlacementDue());
  EXPECT_EQ(body.Position(), Vec3(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(placer.asked, 0);
}

TEST_F(TransformTest, ABoundReadsAsNoneOnceItsAnchorIsDestroyed) {
  Transform& anchor = MakeTransform("Anchor");
  Transform& body = MakeTransform("Body");
  body.SetBound(&anchor, 4.0f);
  EXPECT_EQ(body.GetBound().anchor.Get(), &anchor);
  EXPECT_EQ(body.GetBound().reach, 4.0f);
  GetScene().Destroy(anchor.GetSceneObject());
  EXPECT_EQ(body.GetBound().anchor.Get(), nullptr);
}

}  // namespace
}  // namespace solar
