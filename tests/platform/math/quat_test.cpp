/*
 * Checks Quat's rotations against directions worked out by hand and against simpler rotations
 * composed step by step. AngleAxis is tested first and then serves as the yardstick for Euler
 * angles, look rotations, interpolation and angle measurement. A quaternion and its negation are
 * the same rotation, and Quat's operator== accepts both and a small angular error, so tests
 * needing more precision measure Quat::Angle or a dot product instead. Several tables concentrate
 * on degenerate input: zero vectors, parallel or opposite directions, and pitch at a quarter turn.
 */
#include "platform/math/quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace solar {

// Both printers are static and in the types' own namespace, so GoogleTest's lookup finds them
// without a clash with another test file's copy.
static void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

static void PrintTo(const Quat& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

namespace {

constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

Quat Negated(Quat q) {
  // Flips all four components. A rotation uses the quaternion twice, so the signs cancel and
  // vectors turn the same way.
  return {-q.x, -q.y, -q.z, -q.w};
}

float QuatLength(Quat q) {
  return std::sqrt(Dot(q, q));
}

// Angle between two directions, in degrees, computed without going through a quaternion.
float DegreesBetween(Vec3 a, Vec3 b) {
  // The cross length carries the sine and the dot product the cosine, both scaled by the same
  // lengths, so the inputs need not be unit vectors. Unlike an arccosine, this stays accurate near
  // 0 and 180 degrees. The result lies between those two.
  return std::atan2(Cross(a, b).Length(), Dot(a, b)) * kRadiansToDegrees;
}

// The three axes together determine a rotation completely; the fourth probe mixes unequal
// components and signs.
const Vec3 kProbes[] = {Vec3::Right(), Vec3::Up(), Vec3::Forward(), {1.0f, -2.0f, 3.0f}};

TEST(QuatAngleAxis, TurnsByTheRightHandRule) {
  struct Case {
    const char* name;
    float degrees;
    Vec3 axis;
    Vec3 input;
    Vec3 expected;
  };
  // Expected directions follow from the axes: up cross forward is right, so a quarter turn about
  // up takes forward to right. A full turn may produce the negated identity, which is why rows
  // compare rotated vectors and not quaternions.
  const Case cases[] = {
      {"quarter turn about up takes forward to right", 90.0f, Vec3::Up(), Vec3::Forward(),
       Vec3::Right()},
      {"quarter turn about forward takes right to up", 90.0f, Vec3::Forward(), Vec3::Right(),
       Vec3::Up()},
      {"quarter turn about right takes up to forward", 90.0f, Vec3::Right(), Vec3::Up(),
       Vec3::Forward()},
      {"quarter turn about up takes right to back", 90.0f, Vec3::Up(), Vec3::Right(),
       -Vec3::Forward()},
      {"negative angle turns the other way", -90.0f, Vec3::Up(), Vec3::Forward(), -Vec3::Right()},
      {"30 degrees about up", 30.0f, Vec3::Up(), Vec3::Forward(), {0.5f, 0.0f, 0.8660254f}},
      {"half turn", 180.0f, Vec3::Up(), {1.0f, 2.0f, 3.0f}, {-1.0f, 2.0f, -3.0f}},
      {"axis length does not matter", 90.0f, {0.0f, 5.0f, 0.0f}, Vec3::Forward(), Vec3::Right()},
      {"third of a turn about the diagonal cycles the axes",
       120.0f,
       {1.0f, 1.0f, 1.0f},
       Vec3::Right(),
       Vec3::Up()},
      {"points on the axis stay",
       77.0f,
       {1.0f, 2.0f, 3.0f},
       {2.0f, 4.0f, 6.0f},
       {2.0f, 4.0f, 6.0f}},
      {"full turn", 360.0f, {0.3f, -1.0f, 0.2f}, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat q = Quat::AngleAxis(c.degrees, c.axis);
    EXPECT_EQ(q * c.input, c.expected);
    // Unit length must hold even for rows whose axis is not normalized.
    EXPECT_NEAR(QuatLength(q), 1.0f, 1e-6f);
  }
}

TEST(QuatAngleAxis, ZeroAxisGivesIdentity) {
  // A zero axis has no direction to normalize; the exact checks below require a clean identity and
  // no NaN.
  const Quat q = Quat::AngleAxis(45.0f, Vec3::Zero());
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.y, 0.0f);
  EXPECT_EQ(q.z, 0.0f);
  EXPECT_EQ(q.w, 1.0f);
  EXPECT_EQ(q * Vec3(1.0f, 2.0f, 3.0f), Vec3(1.0f, 2.0f, 3.0f));
}

TEST(QuatProduct, LeftFactorAppliesLast) {
  const Quat aboutUp = Quat::AngleAxis(90.0f, Vec3::Up());
  const Quat aboutRight = Quat::AngleAxis(90.0f, Vec3::Right());
  // Up turns to forward about right, and forward to right about up.
  EXPECT_EQ((aboutUp * aboutRight) * Vec3::Up(), Vec3::Right());
  // The other order leaves up alone first, then turns it to forward.
  EXPECT_EQ((aboutRight * aboutUp) * Vec3::Up(), Vec3::Forward());

  // Unrelated axes and angles, so the two products differ and a swapped order cannot pass by
  // symmetry.
  const Quat a = Quat::AngleAxis(33.0f, {1.0f, 2.0f, -1.0f});
  const Quat b = Quat::AngleAxis(-71.0f, {0.5f, 0.0f, 2.0f});
  for (const Vec3& v : kProbes) {
    SCOPED_TRACE(testing::PrintToString(v));
    // Rotating by the product must equal rotating by the right factor and then by the left.
    EXPECT_EQ((a * b) * v, a * (b * v));
    EXPECT_EQ((b * a) * v, b * (a * v));
  }
}

TEST(QuatEuler, TurnsAboutZThenXThenYOfTheParentFrame) {
  // Includes negative angles, angles beyond a full turn and the quarter turn of x, since Euler has
  // to accept any of them.
  const Vec3 angleSets[] = {
      {0.0f, 0.0f, 0.0f},    {30.0f, 0.0f, 0.0f},      {0.0f, 30.0f, 0.0f},
      {0.0f, 0.0f, 30.0f},   {10.0f, 20.0f, 30.0f},    {-45.0f, 120.0f, 75.0f},
      {90.0f, 90.0f, 90.0f}, {170.0f, -35.0f, 300.0f}, {400.0f, 5.0f, -200.0f}};
  for (const Vec3& angles : angleSets) {
    SCOPED_TRACE(testing::PrintToString(angles));
    const Quat euler = Quat::Euler(angles.x, angles.y, angles.z);
    EXPECT_EQ(Quat::Euler(angles), euler);
    for (const Vec3& v : kProbes) {
      SCOPED_TRACE(testing::PrintToString(v));
      // The parentheses make each step rotate a vector, so the expected value never uses the
      // quaternion product. The axes stay fixed while the vector turns: z first, then x, then y.
      const Vec3 stepwise = Quat::AngleAxis(angles.y, Vec3::Up()) *
                            (Quat::AngleAxis(angles.x, Vec3::Right()) *
                             (Quat::AngleAxis(angles.z, Vec3::Forward()) * v));
      EXPECT_EQ(euler * v, stepwise);
    }
  }
}

TEST(QuatEuler, HandWorkedCases) {
  // The expected directions follow the turns by hand; the rows mixing two or three turns come
  // out differently in any other order.
  struct Case {
    const char* name;
    Vec3 angles;
    Vec3 input;
    Vec3 expected;
  };
  const Case cases[] = {
      // z: right -> up; x: up -> forward; y: forward -> right.
      {"all quarter turns keep right", {90.0f, 90.0f, 90.0f}, Vec3::Right(), Vec3::Right()},
      // z: up -> -right; x: stays; y: -right -> forward.
      {"all quarter turns take up to forward", {90.0f, 90.0f, 90.0f}, Vec3::Up(), Vec3::Forward()},
      // z: stays; x: forward -> down; y: stays.
      {"all quarter turns take forward to down",
       {90.0f, 90.0f, 90.0f},
       Vec3::Forward(),
       -Vec3::Up()},
      {"roll before pitch", {90.0f, 0.0f, 90.0f}, Vec3::Right(), Vec3::Forward()},
      {"roll before yaw", {0.0f, 90.0f, 90.0f}, Vec3::Up(), Vec3::Forward()},
      {"pitch before yaw", {90.0f, 90.0f, 0.0f}, Vec3::Forward(), -Vec3::Up()},
      {"pitch 30 tips forward down",
       {30.0f, 0.0f, 0.0f},
       Vec3::Forward(),
       {0.0f, -0.5f, 0.8660254f}},
      {"yaw 30 swings forward right",
       {0.0f, 30.0f, 0.0f},
       Vec3::Forward(),
       {0.5f, 0.0f, 0.8660254f}},
      {"roll 30 lifts right", {0.0f, 0.0f, 30.0f}, Vec3::Right(), {0.8660254f, 0.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Quat::Euler(c.angles) * c.input, c.expected);
  }
  // The first three rows combined: right stays, up goes to forward and forward goes to down, which
  // is a single quarter turn about right.
  EXPECT_EQ(Quat::Euler(90.0f, 90.0f, 90.0f), Quat::AngleAxis(90.0f, Vec3::Right()));
}

TEST(QuatEulerAngles, RoundTripGivesTheSameRotationWithAnglesInRange) {
  // Rotations are compared here, not angles, because different triples can describe one rotation:
  // (100, 20, 30) is the same turn as (80, 200, 210).
  const Vec3 angleSets[] = {
      {0.0f, 0.0f, 0.0f},
      {30.0f, 45.0f, 60.0f},
      {-30.0f, -45.0f, -60.0f},
      {10.0f, 200.0f, 300.0f},
      {80.0f, 350.0f, 5.0f},
      {100.0f, 20.0f, 30.0f},
      {200.0f, 10.0f, 10.0f},
      {45.0f, 180.0f, 270.0f},
      {89.0f, 10.0f, 20.0f},
      {-89.5f, 123.0f, -50.0f},
      {0.5f, 0.5f, 0.5f},
      {-1e-6f, -1e-6f, -1e-6f},
      {720.0f, -720.0f, 359.9f},
      // At a quarter turn of x only y - z (or y + z) is defined; the rotation must survive.
      {90.0f, 30.0f, 40.0f},
      {-90.0f, 30.0f, 40.0f},
      {270.0f, 200.0f, 10.0f},
      // Close to the quarter turn, where y and z are poorly conditioned but still matter.
      {89.99f, 100.0f, 170.0f},
      {90.01f, 100.0f, 170.0f},
      {-89.995f, 300.0f, 170.0f},
      {89.9999f, 10.0f, 200.0f},
  };
  // Far tighter than operator==, which forgives about 0.16 degrees.
  constexpr float kToleranceDegrees = 1e-3f;
  for (const Vec3& angles : angleSets) {
    SCOPED_TRACE(testing::PrintToString(angles));
    const Quat q = Quat::Euler(angles);
    const Vec3 back = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f) << "component " << i;
      // The bound is strict. Adding 360 to a tiny negative angle such as -1e-6 rounds to exactly
      // 360 in a float, and that must come back as 0 instead.
      EXPECT_LT(back[i], 360.0f) << "component " << i;
    }
    // Converts the angles back and measures what was lost. Near the quarter turn, small errors in
    // y and z may cancel each other, and only the combined rotation counts.
    EXPECT_LT(Quat::Angle(Quat::Euler(back), q), kToleranceDegrees)
        << "angles back " << testing::PrintToString(back);
  }
}

TEST(QuatEulerAngles, ReturnsTheAnglesWhenPitchIsWithinAQuarterTurn) {
  // With x in (-90, 90) the angles are unique up to whole turns, so they come back as given,
  // moved into [0, 360).
  struct Case {
    Vec3 angles;
    Vec3 expected;
  };
  // In the last row -85 + 360 = 275, 400 - 360 = 40 and -400 + 720 = 320.
  const Case cases[] = {
      {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
      {{-30.0f, -45.0f, -60.0f}, {330.0f, 315.0f, 300.0f}},
      {{10.0f, 200.0f, 300.0f}, {10.0f, 200.0f, 300.0f}},
      {{80.0f, 350.0f, 5.0f}, {80.0f, 350.0f, 5.0f}},
      {{-85.0f, 400.0f, -400.0f}, {275.0f, 40.0f, 320.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.angles));
    const Vec3 back = Quat::Euler(c.angles).EulerAngles();
    // A plain difference works because no expected angle lies near 0, where rounding could move
    // the result to just under 360.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c.expected[i], 1e-3f) << "component " << i;
  }
}

TEST(QuatEquality, SameRotationUpToRoundingIncludingTheNegatedQuaternion) {
  const Quat q = Quat::Euler(20.0f, 50.0f, -10.0f);
  const Vec3 axis{0.3f, -0.5f, 0.8f};
  struct Case {
    const char* name;
    Quat other;
    bool equal;
  };
  // The rows at 0.1 and 1 degree bracket the tolerance. Such an equality is not transitive: two
  // steps of 0.1 degree, each equal to its neighbour, can end 0.2 degrees apart and compare
  // unequal.
  const Case cases[] = {
      {"itself", q, true},
      {"negated", Negated(q), true},
      {"0.1 degree away", Quat::AngleAxis(0.1f, axis) * q, true},
      {"0.1 degree away and negated", Negated(Quat::AngleAxis(0.1f, axis) * q), true},
      {"1 degree away", Quat::AngleAxis(1.0f, axis) * q, false},
      {"1 degree away and negated", Negated(Quat::AngleAxis(1.0f, axis) * q), false},
      {"a different rotation", Quat::Euler(50.0f, 20.0f, -10.0f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(q == c.other, c.equal);
    // The comparison has to give the same answer with its operands swapped, and != has to be its
    // exact opposite.
    EXPECT_EQ(c.other == q, c.equal);
    EXPECT_EQ(q != c.other, !c.equal);
  }
}

TEST(QuatInverse, UndoesTheRotation) {
  const Quat rotations[] = {Quat::Identity(), Quat::AngleAxis(90.0f, Vec3::Up()),
                            Quat::Euler(10.0f, 200.0f, -35.0f),
                            Quat::AngleAxis(-170.0f, {1.0f, 1.0f, 0.0f})};
  for (const Quat& q : rotations) {
    SCOPED_TRACE(testing::PrintToString(q));
    EXPECT_EQ(q * q.Inverse(), Quat::Identity());
    EXPECT_EQ(q.Inverse() * q, Quat::Identity());
    // Rotates there and back, which checks the inverse through vectors as well as through the
    // product.
    for (const Vec3& v : kProbes) EXPECT_EQ(q.Inverse() * (q * v), v);
  }
  EXPECT_EQ(Quat::AngleAxis(40.0f, Vec3::Forward()).Inverse(),
            Quat::AngleAxis(-40.0f, Vec3::Forward()));
}

TEST(QuatInverse, OfANonUnitQuaternionIsAUnitRotation) {
  const Quat unit = Quat::AngleAxis(60.0f, {1.0f, 2.0f, 2.0f});
  // Three times too long but still the same rotation. Dividing the conjugate by the squared length
  // would give length 1/3, so the unit result shows that Inverse also removes the scale.
  const Quat stretched{unit.x * 3.0f, unit.y * 3.0f, unit.z * 3.0f, unit.w * 3.0f};
  const Quat inverse = stretched.Inverse();
  EXPECT_NEAR(QuatLength(inverse), 1.0f, 1e-6f);
  for (const Vec3& v : kProbes) EXPECT_EQ(inverse * (unit * v), v);
}

TEST(QuatNormalized, GivesUnitLengthAndTheSameRotation) {
  const Quat unit = Quat::Euler(15.0f, -80.0f, 33.0f);
  for (const float factor : {0.01f, 0.5f, 7.0f}) {
    SCOPED_TRACE(factor);
    const Quat n =
        Quat{unit.x * factor, unit.y * factor, unit.z * factor, unit.w * factor}.Normalized();
    EXPECT_NEAR(QuatLength(n), 1.0f, 1e-6f);
    // The dot product is the cosine of half the angle between them, so this bound allows about
    // 0.16 degrees. Unlike operator==, it also rejects a result with flipped sign.
    EXPECT_GT(Dot(n, unit), 0.999999f);
  }
  // Zero length cannot be divided out; the result falls back to the identity.
  const Quat fromZero = Quat{0.0f, 0.0f, 0.0f, 0.0f}.Normalized();
  EXPECT_EQ(fromZero.w, 1.0f);
  EXPECT_EQ(Vec3(fromZero.x, fromZero.y, fromZero.z).SqrLength(), 0.0f);
}

TEST(QuatLookRotation, ForwardMapsToTheDirectionAndUpStaysOnUpsSide) {
  struct Case {
    const char* name;
    Vec3 forward;
    Vec3 up;
  };
  // The later rows stress the choice of up: tilted towards forward, or so nearly parallel that
  // their cross product is very short.
  const Case cases[] = {
      {"straight ahead", Vec3::Forward(), Vec3::Up()},
      {"to the right", Vec3::Right(), Vec3::Up()},
      {"behind", -Vec3::Forward(), Vec3::Up()},
      {"diagonal", {1.0f, 1.0f, 1.0f}, Vec3::Up()},
      {"down and back, unnormalised", {0.0f, -3.0f, -6.0f}, {0.0f, 4.0f, 0.0f}},
      {"up not perpendicular to forward", {1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}},
      {"rolled onto the side", Vec3::Forward(), Vec3::Right()},
      {"nearly straight up", {0.0f, 1.0f, 0.01f}, Vec3::Up()},
      {"up nearly along an oblique forward", {1.0f, 2.0f, 3.0f}, {1.0001f, 2.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat q = Quat::LookRotation(c.forward, c.up);
    const Vec3 forward = c.forward.Normalized();
    const Vec3 localUp = q * Vec3::Up();
    EXPECT_NEAR(QuatLength(q), 1.0f, 1e-5f);
    EXPECT_EQ(q * Vec3::Forward(), forward);
    // Three conditions fix the roll: local up is perpendicular to forward, lies in the plane
    // spanned by forward and the requested up, and points to the requested side. The last one
    // rules out an upside-down result.
    EXPECT_NEAR(Dot(localUp, forward), 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(localUp, Cross(forward, c.up.Normalized())), 0.0f, 1e-5f);
    EXPECT_GT(Dot(localUp, c.up), 0.0f);
  }
  // With one argument, Vec3::Up() behaves as the up direction.
  EXPECT_EQ(Quat::LookRotation(Vec3::Forward()), Quat::Identity());
  EXPECT_EQ(Quat::LookRotation(Vec3::Right()), Quat::AngleAxis(90.0f, Vec3::Up()));
  // A turn of +90 about forward takes right to up, so bringing up to right needs -90.
  EXPECT_EQ(Quat::LookRotation(Vec3::Forward(), Vec3::Right()),
            Quat::AngleAxis(-90.0f, Vec3::Forward()));
}

TEST(QuatLookRotation, RecoversARotationFromItsForwardAndUp) {
  // Large turns about each axis make a different one of w, x, y, z the largest component.
  const Quat rotations[] = {
      Quat::Identity(),
      Quat::Euler(10.0f, 20.0f, 30.0f),
      Quat::AngleAxis(150.0f, Vec3::Right()),
      Quat::AngleAxis(150.0f, Vec3::Up()),
      Quat::AngleAxis(150.0f, Vec3::Forward()),
      Quat::AngleAxis(170.0f, {1.0f, 1.0f, 1.0f}),
      Quat::AngleAxis(-130.0f, {1.0f, -2.0f, 0.5f}),
  };
  for (const Quat& q : rotations) {
    SCOPED_TRACE(testing::PrintToString(q));
    // Two perpendicular directions determine the whole rotation. The result may come back negated,
    // which operator== accepts.
    EXPECT_EQ(Quat::LookRotation(q * Vec3::Forward(), q * Vec3::Up()), q);
  }
}

TEST(QuatLookRotation, ForwardAlongUpStillLooksThatWay) {
  struct Case {
    const char* name;
    Vec3 forward;
    Vec3 up;
  };
  const Case cases[] = {
      {"straight up", Vec3::Up(), Vec3::Up()},
      {"straight down", -Vec3::Up(), Vec3::Up()},
      {"against a downward up", {0.0f, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
      {"sideways along a sideways up", Vec3::Right(), Vec3::Right()},
      {"zero up", {1.0f, -2.0f, 0.5f}, Vec3::Zero()},
  };
  // With up parallel to forward, or zero, it says nothing about roll, so the loop checks only the
  // length and the direction.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat q = Quat::LookRotation(c.forward, c.up);
    EXPECT_NEAR(QuatLength(q), 1.0f, 1e-5f);
    EXPECT_EQ(q * Vec3::Forward(), c.forward.Normalized());
  }
  // Looking straight up or down tips the view over its right axis, as a camera pitching would.
  EXPECT_EQ(Quat::LookRotation(Vec3::Up()), Quat::AngleAxis(-90.0f, Vec3::Right()));
  EXPECT_EQ(Quat::LookRotation(-Vec3::Up()), Quat::AngleAxis(90.0f, Vec3::Right()));
  // With no direction to look in, the result is the identity.
  EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(QuatFromToRotation, TurnsFromOntoToByTheSmallestAngle) {
  struct Case {
    const char* name;
    Vec3 from;
    Vec3 to;
  };
  // Opposite directions leave the axis undefined, because their cross product is zero and any
  // perpendicular axis gives a valid half turn. The table therefore states no expected quaternion.
  const Case cases[] = {
      {"right to up", Vec3::Right(), Vec3::Up()},
      {"forward to a diagonal", Vec3::Forward(), {1.0f, 1.0f, 0.0f}},
      {"general, unnormalised", {1.0f, 2.0f, 3.0f}, {-2.0f, 0.5f, 1.0f}},
      {"same direction", {2.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
      {"nearly opposite", Vec3::Forward(), {0.001f, 0.0f, -1.0f}},
      {"opposite along x", Vec3::Right(), -Vec3::Right()},
      {"opposite along y", Vec3::Up(), {0.0f, -3.0f, 0.0f}},
      {"opposite, general", {1.0f, 2.0f, 3.0f}, {-2.0f, -4.0f, -6.0f}},
      // The cross product is short and its rounding error relatively large here.
      {"nearly opposite, oblique", {1.0f, 2.0f, 3.0f}, {-1.0f, -2.0002f, -3.0f}},
      {"nearly opposite, small", {0.3f, -0.7f, 0.2f}, {-0.3f, 0.7001f, -0.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat q = Quat::FromToRotation(c.from, c.to);
    EXPECT_NEAR(QuatLength(q), 1.0f, 1e-5f);
    EXPECT_EQ(q * c.from.Normalized(), c.to.Normalized());
    // Reaching the target is not enough, since an added twist about it would do so too. Matching
    // the angle between the directions shows there is no such twist.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), DegreesBetween(c.from, c.to), 1e-2f);
  }
  // A zero vector has no direction to turn from or to, so nothing is rotated.
  EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
  EXPECT_EQ(Quat::FromToRotation(Vec3::Up(), Vec3::Zero()), Quat::Identity());
}

TEST(QuatSlerp, EndpointsAndClamping) {
  // The last pair ends in a negated quaternion; the end must still be reached as a rotation,
  // whichever sign comes back.
  const Quat pairs[][2] = {
      {Quat::Identity(), Quat::AngleAxis(90.0f, Vec3::Up())},
      {Quat::Euler(10.0f, 20.0f, 30.0f), Quat::Euler(-60.0f, 170.0f, 5.0f)},
      {Quat::AngleAxis(30.0f, Vec3::Right()), Negated(Quat::AngleAxis(100.0f, Vec3::Up()))},
  };
  for (const auto& pair : pairs) {
    const Quat a = pair[0];
    const Quat b = pair[1];
    SCOPED_TRACE(testing::PrintToString(a) + " to " + testing::PrintToString(b));
    EXPECT_EQ(Quat::Slerp(a, b, 0.0f), a);
    EXPECT_EQ(Quat::Slerp(a, b, 1.0f), b);
    // A t outside 0 to 1 is clamped to the nearer end and does not extrapolate.
    EXPECT_EQ(Quat::Slerp(a, b, -1.0f), a);
    EXPECT_EQ(Quat::Slerp(a, b, 2.5f), b);
  }
}

TEST(QuatSlerp, MidpointsTakeTheShorterArc) {
  struct Case {
    const char* name;
    Quat a;
    Quat b;
    Quat midpoint;
  };
  // In the row across zero, 10 and 350 degrees are 20 apart the short way, so the midpoint is 0,
  // not 180. Their quaternions have a negative dot product, the sign that one of them must be
  // negated before blending.
  const Case cases[] = {
      {"quarter turn", Quat::Identity(), Quat::AngleAxis(90.0f, Vec3::Up()),
       Quat::AngleAxis(45.0f, Vec3::Up())},
      {"negated end", Quat::Identity(), Negated(Quat::AngleAxis(90.0f, Vec3::Up())),
       Quat::AngleAxis(45.0f, Vec3::Up())},
      {"across zero", Quat::AngleAxis(10.0f, Vec3::Up()), Quat::AngleAxis(350.0f, Vec3::Up()),
       Quat::Identity()},
      {"nearly equal", Quat::Identity(), Quat::AngleAxis(1.0f, Vec3::Right()),
       Quat::AngleAxis(0.5f, Vec3::Right())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat mid = Quat::Slerp(c.a, c.b, 0.5f);
    EXPECT_NEAR(QuatLength(mid), 1.0f, 1e-6f);
    // The measured angle is a far stricter test than operator==.
    EXPECT_NEAR(Quat::Angle(mid, c.midpoint), 0.0f, 1e-3f);
  }
}

TEST(QuatSlerp, MovesAtConstantAngularSpeed) {
  const Quat a = Quat::Euler(10.0f, 20.0f, 30.0f);
  // Appending the turn to a puts b exactly 160 degrees away. That is under 180, so the short arc
  // is the one built here.
  const Quat b = a * Quat::AngleAxis(160.0f, {1.0f, 2.0f, -1.0f});
  for (const float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
    SCOPED_TRACE(t);
    const Quat q = Quat::Slerp(a, b, t);
    // At t = 0.25 the result is 40 degrees from a and 120 from b. A straight-line blend,
    // normalized afterwards, would be only about 34.5 degrees along.
    EXPECT_NEAR(Quat::Angle(a, q), 160.0f * t, 1e-2f);
    EXPECT_NEAR(Quat::Angle(q, b), 160.0f * (1.0f - t), 1e-2f);
  }
}

TEST(QuatAngle, IsTheAngleOfTheRelativeRotation) {
  struct Case {
    float degrees;
    float expected;
  };
  // The angle ignores direction and never exceeds 180, so 270 reads as 90 and -30 as 30. The 0.01
  // row demands accuracy for tiny turns: the cosine of half that angle rounds to 1 in a float, so
  // an arccosine would return 0.
  const Case cases[] = {{0.0f, 0.0f},     {0.01f, 0.01f},   {1.0f, 1.0f},    {45.0f, 45.0f},
                        {179.0f, 179.0f}, {180.0f, 180.0f}, {270.0f, 90.0f}, {-30.0f, 30.0f}};
  const Quat base = Quat::Euler(25.0f, -40.0f, 70.0f);
  const Vec3 axis{2.0f, -1.0f, 0.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const Quat turn = Quat::AngleAxis(c.degrees, axis);
    // A fixed part plus a share of the angle: about 0.0001 at 0 degrees and 0.018 at 180.
    const float tolerance = 1e-4f + 1e-4f * c.expected;
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), turn), c.expected, tolerance);
    EXPECT_NEAR(Quat::Angle(turn, Quat::Identity()), c.expected, tolerance);
    // The turn is applied on either side of base, and both give the same relative angle. The extra
    // products add rounding, hence the wider tolerance.
    EXPECT_NEAR(Quat::Angle(base, base * turn), c.expected, 1e-2f);
    EXPECT_NEAR(Quat::Angle(turn * base, base), c.expected, 1e-2f);
  }
  EXPECT_NEAR(Quat::Angle(base, Negated(base)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace solar
