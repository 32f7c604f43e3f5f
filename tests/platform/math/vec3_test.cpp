/*
 * Checks vector and ray arithmetic against values worked out by hand. Vector == accepts points
 * that lie about 1e-5 or less apart, so the first test pins that tolerance and the later EXPECT_EQ
 * checks on vectors inherit it. Where such slack would hide an error, components are compared as
 * plain floats instead. Tests with a table of inputs loop over it under SCOPED_TRACE, so a failure
 * names its row, and no state passes from one test to another.
 */
#include "platform/math/vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/ray.h"
#include "platform/math/vec2.h"

namespace solar {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of Vec3
// and not in the unnamed one below. Without it a failed comparison could not show readable
// components.
static void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

static void PrintTo(const Vec2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}

namespace {

TEST(Vec3Equality, HoldsWithinOneHundredThousandthAndNotBeyond) {
  struct Case {
    const char* name;
    Vec3 offset;
    bool equal;
  };
  const Case cases[] = {
      {"identical", {0.0f, 0.0f, 0.0f}, true},
      {"0.000009 along x", {0.000009f, 0.0f, 0.0f}, true},
      {"0.000009 along y", {0.0f, -0.000009f, 0.0f}, true},
      {"0.000009 along z", {0.0f, 0.0f, 0.000009f}, true},
      {"0.00002 along x", {0.00002f, 0.0f, 0.0f}, false},
      {"0.00002 along y", {0.0f, 0.00002f, 0.0f}, false},
      {"0.00002 along z", {0.0f, 0.0f, -0.00002f}, false},
      // Each component is under the tolerance but the distance (1.04e-5) is not.
      {"0.000006 along every axis", {0.000006f, 0.000006f, 0.000006f}, false},
      {"0.000005 along every axis", {0.000005f, 0.000005f, 0.000005f}, true},
  };
  // The second base makes the sums round: near 1 and 2 floats are about 1e-7 to 2e-7 apart, small
  // enough to keep 0.000009 and 0.00002 on their own sides of the tolerance.
  const Vec3 bases[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 0.5f}};
  for (const Case& c : cases) {
    for (const Vec3& base : bases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(base == base + c.offset, c.equal);
      // Swapped operands must give the same answer, and != must be the exact opposite of ==.
      EXPECT_EQ(base + c.offset == base, c.equal);
      EXPECT_EQ(base != base + c.offset, !c.equal);
    }
  }
}

TEST(Vec3Arithmetic, OperatorsActComponentWise) {
  const Vec3 a{1.0f, -2.0f, 3.0f};
  const Vec3 b{4.0f, 5.0f, -6.0f};
  EXPECT_EQ(a + b, Vec3(5.0f, 3.0f, -3.0f));
  EXPECT_EQ(a - b, Vec3(-3.0f, -7.0f, 9.0f));
  EXPECT_EQ(-a, Vec3(-1.0f, 2.0f, -3.0f));
  EXPECT_EQ(a * 2.0f, Vec3(2.0f, -4.0f, 6.0f));
  EXPECT_EQ(2.0f * a, Vec3(2.0f, -4.0f, 6.0f));
  EXPECT_EQ(b / 2.0f, Vec3(2.0f, 2.5f, -3.0f));

  // One variable runs through the compound operators, and each pair undoes itself: (1, -2, 3)
  // becomes (5, 3, -3) and returns, then becomes (-3, 6, -9) and returns.
  Vec3 v = a;
  v += b;
  EXPECT_EQ(v, a + b);
  v -= b;
  EXPECT_EQ(v, a);
  v *= -3.0f;
  EXPECT_EQ(v, Vec3(-3.0f, 6.0f, -9.0f));
  v /= -3.0f;
  EXPECT_EQ(v, a);
}

TEST(Vec3Arithmetic, IndexReadsAndWritesTheNamedComponent) {
  Vec3 v{7.0f, 8.0f, 9.0f};
  EXPECT_EQ(v[0], 7.0f);
  EXPECT_EQ(v[1], 8.0f);
  EXPECT_EQ(v[2], 9.0f);
  v[0] = -1.0f;
  v[1] = -2.0f;
  v[2] = -3.0f;
  EXPECT_EQ(v, Vec3(-1.0f, -2.0f, -3.0f));
  // Indexing through a const reference needs the const form of operator[], which the reads above
  // do not use because v is mutable.
  const Vec3& constView = v;
  EXPECT_EQ(constView[2], -3.0f);
}

TEST(Vec3Products, DotAndScale) {
  // 1 * 4 + 2 * -5 + 3 * 6 = 4 - 10 + 18 = 12.
  EXPECT_FLOAT_EQ(Dot({1.0f, 2.0f, 3.0f}, {4.0f, -5.0f, 6.0f}), 12.0f);
  EXPECT_FLOAT_EQ(Dot(Vec3::Right(), Vec3::Up()), 0.0f);
  EXPECT_EQ(Scale({1.0f, 2.0f, 3.0f}, {4.0f, -5.0f, 0.5f}), Vec3(4.0f, -10.0f, 1.5f));
}

TEST(Vec3Products, CrossFollowsTheRightHandRule) {
  struct Case {
    const char* name;
    Vec3 a;
    Vec3 b;
    Vec3 expected;
  };
  // For the general row, x = 2 * 6 - 3 * 5 = -3, y = 3 * 4 - 1 * 6 = 6 and z = 1 * 5 - 2 * 4 = -3.
  // Parallel inputs span no area and give zero.
  const Case cases[] = {
      {"right x up", Vec3::Right(), Vec3::Up(), Vec3::Forward()},
      {"up x forward", Vec3::Up(), Vec3::Forward(), Vec3::Right()},
      {"forward x right", Vec3::Forward(), Vec3::Right(), Vec3::Up()},
      {"up x right", Vec3::Up(), Vec3::Right(), -Vec3::Forward()},
      {"parallel", {1.0f, 2.0f, 3.0f}, {-2.0f, -4.0f, -6.0f}, Vec3::Zero()},
      {"general", {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {-3.0f, 6.0f, -3.0f}},
      {"general with negatives", {2.0f, -1.0f, 0.5f}, {-3.0f, 4.0f, 1.0f}, {-3.0f, -3.5f, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cross(c.a, c.b), c.expected);
    // Swapping the operands flips the sign, and the product is perpendicular to both inputs, so a
    // wrong sign or a mixed-up component shows here too.
    EXPECT_EQ(Cross(c.b, c.a), -c.expected);
    EXPECT_NEAR(Dot(Cross(c.a, c.b), c.a), 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(Cross(c.a, c.b), c.b), 0.0f, 1e-5f);
  }
}

TEST(Vec3Length, LengthAndSquaredLength) {
  const Vec3 v{2.0f, -3.0f, 6.0f};
  EXPECT_FLOAT_EQ(v.SqrLength(), 49.0f);
  EXPECT_FLOAT_EQ(v.Length(), 7.0f);
  EXPECT_FLOAT_EQ(Vec3::Zero().Length(), 0.0f);
}

TEST(Vec3Length, NormalizeKeepsDirectionAndGivesUnitLength) {
  // The third vector is only just longer than the 1e-5 limit below which normalizing gives zero,
  // so it must still come out with unit length.
  const Vec3 cases[] = {
      {3.0f, 0.0f, 4.0f}, {-1e4f, 2e4f, 5e3f}, {0.00002f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
  for (const Vec3& v : cases) {
    SCOPED_TRACE(testing::PrintToString(v));
    const Vec3 n = v.Normalized();
    EXPECT_NEAR(n.Length(), 1.0f, 1e-6f);
    // Unit length and a dot product equal to the length: the same direction, not the opposite.
    EXPECT_NEAR(Dot(n, v), v.Length(), 1e-6f * v.Length());
    EXPECT_EQ(Normalize(v), n);
  }
  EXPECT_EQ(Vec3(0.00002f, 0.0f, 0.0f).Normalized(), Vec3::Right());
}

// The limit itself counts as too short: a length of 0.00001 gives zero. Three components of
// 0.000005 make a length of about 8.7e-6, and the squares of 1e-30 underflow to zero in a float.
TEST(Vec3Length, NormalizeOfTooShortVectorIsZero) {
  const Vec3 cases[] = {Vec3::Zero(),
                        {0.00001f, 0.0f, 0.0f},
                        {0.0f, -0.000005f, 0.0f},
                        {0.000005f, 0.000005f, 0.000005f},
                        {1e-30f, 1e-30f, 0.0f}};
  for (const Vec3& v : cases) {
    SCOPED_TRACE(testing::PrintToString(v));
    const Vec3 n = v.Normalized();
    // Compared per component because the tolerant vector == would also accept a tiny leftover that
    // is not zero.
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
    EXPECT_EQ(Normalize(v).SqrLength(), 0.0f);
  }
}

TEST(Vec3Misc, MaxComponentKeepsTheSign) {
  struct Case {
    Vec3 v;
    float expected;
  };
  // The largest value stands in each position once, and the last row shows that size without sign
  // does not count: 0.5 wins over -10.
  const Case cases[] = {{{3.0f, 1.0f, 2.0f}, 3.0f},
                        {{1.0f, 3.0f, 2.0f}, 3.0f},
                        {{1.0f, 2.0f, 3.0f}, 3.0f},
                        {{-5.0f, -2.0f, -3.0f}, -2.0f},
                        {{-10.0f, 0.5f, -1.0f}, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.v));
    EXPECT_EQ(c.v.MaxComponent(), c.expected);
  }
}

TEST(Vec3Misc, LerpIsUnclamped) {
  const Vec3 a{1.0f, 2.0f, 3.0f};
  const Vec3 b{3.0f, -2.0f, 7.0f};
  EXPECT_EQ(Lerp(a, b, 0.0f), a);
  EXPECT_EQ(Lerp(a, b, 1.0f), b);
  EXPECT_EQ(Lerp(a, b, 0.25f), Vec3(1.5f, 1.0f, 4.0f));
  // b - a is (2, -4, 4), so a factor of 2 goes past b to (1 + 4, 2 - 8, 3 + 8), and -1 goes the
  // same distance backwards from a.
  EXPECT_EQ(Lerp(a, b, 2.0f), Vec3(5.0f, -6.0f, 11.0f));
  EXPECT_EQ(Lerp(a, b, -1.0f), Vec3(-1.0f, 6.0f, -1.0f));
}

TEST(Vec2, ArithmeticLengthAndEquality) {
  const Vec2 a{3.0f, -4.0f};
  const Vec2 b{1.0f, 2.0f};
  EXPECT_EQ(a + b, Vec2(4.0f, -2.0f));
  EXPECT_EQ(a - b, Vec2(2.0f, -6.0f));
  EXPECT_EQ(-a, Vec2(-3.0f, 4.0f));
  EXPECT_EQ(a * 2.0f, Vec2(6.0f, -8.0f));
  EXPECT_EQ(0.5f * a, Vec2(1.5f, -2.0f));
  EXPECT_EQ(a / 4.0f, Vec2(0.75f, -1.0f));
  EXPECT_FLOAT_EQ(a.Length(), 5.0f);

  EXPECT_EQ(a, a + Vec2(0.000009f, 0.0f));
  EXPECT_NE(a, a + Vec2(0.0f, 0.00002f));
  // Both components are under 1e-5 but the distance is about 1.13e-5, so Vec2 also compares by
  // distance.
  EXPECT_NE(a, a + Vec2(0.000008f, 0.000008f));
}

TEST(Ray, GetPointWalksAlongTheDirection) {
  // The direction has unit length (0.36 + 0.64 = 1), which is why the parameter equals the
  // distance walked in the last check. A negative parameter gives a point behind the origin.
  const Ray ray{{1.0f, 2.0f, 3.0f}, {0.0f, 0.6f, -0.8f}};
  EXPECT_EQ(ray.GetPoint(0.0f), ray.origin);
  EXPECT_EQ(ray.GetPoint(10.0f), Vec3(1.0f, 8.0f, -5.0f));
  EXPECT_EQ(ray.GetPoint(-5.0f), Vec3(1.0f, -1.0f, 7.0f));
  EXPECT_FLOAT_EQ((ray.GetPoint(2.5f) - ray.origin).Length(), 2.5f);
}

}  // namespace
}  // namespace solar
