/*
 * Pins down the conventions and the numerical accuracy of Mat4: storage order, multiplication
 * order, transforms, inverse, projections and the camera view. Expected values come from a second
 * route where one exists, such as quaternion arithmetic or worked geometry, so a matrix is not
 * merely compared with itself. The shared tables of placements and points are run through several
 * tests, with SCOPED_TRACE naming the row that failed. Matrices are compared element by element
 * within a stated tolerance, whereas points go through Vec3's own operator==.
 */
#include "platform/math/mat4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace solar {

// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in Vec3's namespace
// and not in the unnamed one below. Being static, it can coexist with the same function in another
// test file.
static void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// Stops at the first element that is off, going row by row, and reports it with the whole actual
// matrix. The tolerance is absolute and inclusive, so 0 demands equal values.
testing::AssertionResult MatricesNear(const Mat4& actual, const Mat4& expected, float tolerance) {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (std::abs(actual(row, col) - expected(row, col)) > tolerance) {
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << "element (" << row << ", " << col << ") is " << actual(row, col) << ", expected "
                << expected(row, col) << "\nactual rows:";
        // One bad element says little about the cause; the full dump shows whether a row, a column
        // or everything is off.
        for (int r = 0; r < 4; ++r) {
          failure << "\n ";
          for (int c = 0; c < 4; ++c) failure << " " << actual(r, c);
        }
        return failure;
      }
    }
  }
  return testing::AssertionSuccess();
}

// A matrix with no special structure, including a projective bottom row.
Mat4 General() {
  Mat4 result;
  // Each run of four values is a column, not a row. The bottom row is therefore 0.05, -0.1, 0.1,
  // 1, which gives the point (1, 2, 3) a w of 1.15, and none of kPoints reaches w = 0.
  const float values[16] = {2.0f, -1.0f, 0.5f,  0.05f, 0.3f, 3.0f, 1.0f, -0.1f,
                            1.0f, 0.0f,  -2.0f, 0.1f,  4.0f, 5.0f, 6.0f, 1.0f};
  for (int i = 0; i < 16; ++i) result.m[i] = values[i];
  return result;
}

struct Placement {
  const char* name;
  Vec3 translation;
  Quat rotation;
  Vec3 scale;
};

// No scale has a zero component, so each placement can be inverted, which the inverse test relies
// on. The mirroring row has a negative determinant.
const Placement kPlacements[] = {
    {"identity", Vec3::Zero(), Quat::Identity(), Vec3::One()},
    {"translation only", {1.0f, -2.0f, 3.0f}, Quat::Identity(), Vec3::One()},
    {"rotation only", Vec3::Zero(), Quat::AngleAxis(90.0f, Vec3::Up()), Vec3::One()},
    {"uneven scale only", Vec3::Zero(), Quat::Identity(), {2.0f, 0.5f, 3.0f}},
    {"everything", {10.0f, 0.0f, -4.0f}, Quat::Euler(30.0f, -70.0f, 15.0f), {1.5f, 2.0f, 0.25f}},
    {"mirroring scale",
     {-3.0f, 2.0f, 1.0f},
     Quat::AngleAxis(-45.0f, {1.0f, 1.0f, 0.0f}),
     {-1.0f, 1.0f, 2.0f}},
};

// The origin shows translation alone; the mixed points have unequal components, so swapped axes
// show up.
const Vec3 kPoints[] = {Vec3::Zero(), Vec3::Right(), {1.0f, 2.0f, 3.0f}, {-4.0f, 0.5f, -2.0f}};

TEST(Mat4Layout, IsColumnMajorWithTranslationInTheLastColumn) {
  const Mat4 m = Mat4::Translate({7.0f, 8.0f, 9.0f});
  EXPECT_EQ(m.m[12], 7.0f);
  EXPECT_EQ(m.m[13], 8.0f);
  EXPECT_EQ(m.m[14], 9.0f);
  EXPECT_EQ(m.m[15], 1.0f);
  EXPECT_EQ(m(0, 3), 7.0f);
  // In a row-major layout the x translation would sit here.
  EXPECT_EQ(m.m[3], 0.0f);

  Mat4 a;
  a(1, 2) = 5.0f;
  // Element (row, col) lives at col * 4 + row, so (1, 2) is index 9.
  EXPECT_EQ(a.m[2 * 4 + 1], 5.0f);
  // A default-constructed matrix is the identity; later tests build on that by changing only a few
  // elements.
  EXPECT_TRUE(MatricesNear(Mat4(), Mat4::Identity(), 0.0f));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Mat4::Identity().m[i], i % 5 == 0 ? 1.0f : 0.0f);
}

TEST(Mat4Product, AppliesTheRightFactorFirst) {
  const Mat4 translate = Mat4::Translate({5.0f, 0.0f, 0.0f});
  const Mat4 rotate = Mat4::Rotate(Quat::AngleAxis(90.0f, Vec3::Up()));
  // Turn forward to right, then move along x.
  EXPECT_EQ((translate * rotate).MultiplyPoint(Vec3::Forward()), Vec3(6.0f, 0.0f, 0.0f));
  // Move first, then turn the moved point: (5, 0, 1) about up becomes (1, 0, -5).
  EXPECT_EQ((rotate * translate).MultiplyPoint(Vec3::Forward()), Vec3(1.0f, 0.0f, -5.0f));

  const Mat4 general = General();
  const Mat4 placement =
      Mat4::TRS({1.0f, 2.0f, 3.0f}, Quat::Euler(10.0f, 20.0f, 30.0f), {2.0f, 2.0f, 1.0f});
  // Points map projectively, so composing holds with the perspective divide in either order.
  for (const Vec3& p : kPoints) {
    // Dividing by w midway only rescales the homogeneous point, and the final divide cancels that
    // scale, so one combined matrix and two separate steps agree as long as w is not 0.
    SCOPED_TRACE(testing::PrintToString(p));
    EXPECT_EQ((placement * general).MultiplyPoint(p),
              placement.MultiplyPoint(general.MultiplyPoint(p)));
    EXPECT_EQ((general * placement).MultiplyPoint(p),
              general.MultiplyPoint(placement.MultiplyPoint(p)));
  }
  // Multiplying by 1 and adding 0 round nothing, so no tolerance is needed.
  EXPECT_TRUE(MatricesNear(general * Mat4::Identity(), general, 0.0f));
  EXPECT_TRUE(MatricesNear(Mat4::Identity() * general, general, 0.0f));
}

TEST(Mat4Transform, TrsScalesThenRotatesThenTranslates) {
  for (const Placement& placement : kPlacements) {
    SCOPED_TRACE(placement.name);
    const Mat4 m = Mat4::TRS(placement.translation, placement.rotation, placement.scale);
    for (const Vec3& p : kPoints) {
      SCOPED_TRACE(testing::PrintToString(p));
      EXPECT_EQ(m.MultiplyPoint(p),
                placement.rotation * Scale(placement.scale, p) + placement.translation);
      // A vector is a direction or offset: it is scaled and rotated, but the translation must not
      // reach it.
      EXPECT_EQ(m.MultiplyVector(p), placement.rotation * Scale(placement.scale, p));
    }
    // Reading right to left, scale acts first. Building the product separately checks TRS against
    // the single-purpose factories.
    const Mat4 composed = Mat4::Translate(placement.translation) *
                          Mat4::Rotate(placement.rotation) * Mat4::Scale(placement.scale);
    EXPECT_TRUE(MatricesNear(m, composed, 1e-5f));
  }
}

TEST(Mat4Transform, RotateMatchesTheQuaternion) {
  const Quat rotations[] = {Quat::AngleAxis(90.0f, Vec3::Up()),
                            Quat::AngleAxis(90.0f, Vec3::Forward()),
                            Quat::Euler(-20.0f, 135.0f, 60.0f)};
  for (const Quat& q : rotations) {
    const Mat4 m = Mat4::Rotate(q);
    for (const Vec3& p : kPoints) {
      SCOPED_TRACE(testing::PrintToString(p));
      EXPECT_EQ(m.MultiplyVector(p), q * p);
      EXPECT_EQ(m.MultiplyPoint(p), q * p);
    }
    // The transpose of a pure rotation is its inverse; any scale or shear in the matrix would
    // break this.
    EXPECT_TRUE(MatricesNear(m.Transposed() * m, Mat4::Identity(), 1e-6f));
  }
}

TEST(Mat4Transform, MultiplyPointDividesByW) {
  Mat4 m;
  m(3, 3) = 2.0f;
  m(3, 0) = 1.0f;  // w = x + 2
  // Here w = 2 + 2 = 4, so each coordinate is quartered. The vector on the next line ignores the
  // bottom row.
  EXPECT_EQ(m.MultiplyPoint({2.0f, 4.0f, 8.0f}), Vec3(0.5f, 1.0f, 2.0f));
  EXPECT_EQ(m.MultiplyVector({2.0f, 4.0f, 8.0f}), Vec3(2.0f, 4.0f, 8.0f));
  // At w = 0 the point is at infinity; it comes back undivided rather than as infinities.
  EXPECT_EQ(m.MultiplyPoint({-2.0f, 4.0f, 8.0f}), Vec3(-2.0f, 4.0f, 8.0f));
}

TEST(Mat4Inverse, UndoesPlacementsAndGeneralMatrices) {
  for (const Placement& placement : kPlacements) {
    SCOPED_TRACE(placement.name);
    const Mat4 m = Mat4::TRS(placement.translation, placement.rotation, placement.scale);
    // Both orders are checked, since rounding affects the left and right products differently.
    EXPECT_TRUE(MatricesNear(m.Inverse() * m, Mat4::Identity(), 1e-5f));
    EXPECT_TRUE(MatricesNear(m * m.Inverse(), Mat4::Identity(), 1e-5f));
    for (const Vec3& p : kPoints) EXPECT_EQ(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
  }
  const Mat4 projective[] = {General(), Mat4::Perspective(60.0f, 1.5f, 0.1f, 100.0f),
                             Mat4::Ortho(-2.0f, 6.0f, -1.0f, 3.0f, 0.5f, 20.0f)};
  // These inverses are allowed ten times the rounding error granted to the placements.
  for (const Mat4& m : projective) {
    EXPECT_TRUE(MatricesNear(m.Inverse() * m, Mat4::Identity(), 1e-4f));
    EXPECT_TRUE(MatricesNear(m * m.Inverse(), Mat4::Identity(), 1e-4f));
  }
}

TEST(Mat4Inverse, DeterminantAndSingularMatrices) {
  EXPECT_FLOAT_EQ(Mat4::Scale({2.0f, 3.0f, 4.0f}).Determinant(), 24.0f);
  EXPECT_FLOAT_EQ(Mat4::Rotate(Quat::Euler(10.0f, 20.0f, 30.0f)).Determinant(), 1.0f);
  // Translation adds nothing to the determinant and rotation contributes 1, leaving the scale
  // product -1 * 2 * 2 = -4.
  EXPECT_FLOAT_EQ(
      Mat4::TRS({1.0f, 2.0f, 3.0f}, Quat::AngleAxis(70.0f, Vec3::Right()), {-1.0f, 2.0f, 2.0f})
          .Determinant(),
      -4.0f);
  // Swapping two rows of the identity flips the sign.
  Mat4 swapped;
  swapped(0, 0) = 0.0f;
  swapped(1, 1) = 0.0f;
  swapped(0, 1) = 1.0f;
  swapped(1, 0) = 1.0f;
  EXPECT_FLOAT_EQ(swapped.Determinant(), -1.0f);

  const Mat4 flat = Mat4::Scale({1.0f, 0.0f, 1.0f});
  EXPECT_EQ(flat.Determinant(), 0.0f);
  // A matrix without an inverse yields all zeros, not infinities or NaN, so a caller gets finite
  // values that still map everything to nothing useful.
  for (const float e : flat.Inverse().m) EXPECT_EQ(e, 0.0f);
}

TEST(Mat4Transposed, SwapsRowsAndColumns) {
  const Mat4 m = General();
  const Mat4 t = m.Transposed();
  for (int row = 0; row < 4; ++row) {
    // General() differs from its mirror image in each off-diagonal pair, so an unchanged copy
    // would fail here.
    for (int col = 0; col < 4; ++col) EXPECT_EQ(t(row, col), m(col, row));
  }
  EXPECT_TRUE(MatricesNear(t.Transposed(), m, 0.0f));
}

TEST(Mat4Projection, PerspectiveMapsTheFrustumOntoTheClipCube) {
  struct Case {
    const char* name;
    float fovY;
    float aspect;
    float zNear;
    float zFar;
  };
  const Case cases[] = {
      {"square 90 degrees", 90.0f, 1.0f, 1.0f, 10.0f},
      {"wide 60 degrees", 60.0f, 16.0f / 9.0f, 0.3f, 1000.0f},
      {"narrow tall", 20.0f, 0.5f, 2.0f, 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mat4 p = Mat4::Perspective(c.fovY, c.aspect, c.zNear, c.zFar);
    // Half the view height at distance 1, so the frustum's edge at any depth is this times the
    // depth. At 90 degrees it is 1, which puts the first row's near corner at (1, 1, -1).
    const float halfHeight = std::tan(0.5f * c.fovY * kDegreesToRadians);
    const float halfWidth = halfHeight * c.aspect;

    // The camera looks along negative z, so distances go in negated; near maps to -1 and far to 1.
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, -c.zNear}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, -c.zFar}).z, 1.0f, 1e-4f);

    const Vec3 nearCorner = p.MultiplyPoint({halfWidth * c.zNear, halfHeight * c.zNear, -c.zNear});
    EXPECT_EQ(nearCorner, Vec3(1.0f, 1.0f, -1.0f));
    // The corner opposite the near one, so both signs of x and y are covered.
    const Vec3 farCorner = p.MultiplyPoint({-halfWidth * c.zFar, -halfHeight * c.zFar, -c.zFar});
    EXPECT_NEAR(farCorner.x, -1.0f, 1e-5f);
    EXPECT_NEAR(farCorner.y, -1.0f, 1e-5f);
    EXPECT_NEAR(farCorner.z, 1.0f, 1e-4f);

    // Depth grows monotonically from near to far.
    const float middle = p.MultiplyPoint({0.0f, 0.0f, -0.5f * (c.zNear + c.zFar)}).z;
    // Only the order is checked because depth is not linear: with near 1 and far 10, the halfway
    // depth 5.5 maps to about 0.82, not 0.
    EXPECT_GT(middle, -1.0f);
    EXPECT_LT(middle, 1.0f);
  }
}

TEST(Mat4Projection, OrthoMapsTheBoxOntoTheClipCube) {
  const Mat4 o = Mat4::Ortho(-2.0f, 6.0f, -1.0f, 3.0f, 0.5f, 20.0f);
  EXPECT_EQ(o.MultiplyPoint({-2.0f, -1.0f, -0.5f}), Vec3(-1.0f, -1.0f, -1.0f));
  EXPECT_EQ(o.MultiplyPoint({6.0f, 3.0f, -20.0f}), Vec3(1.0f, 1.0f, 1.0f));
  // The box's centre, with x = (-2 + 6) / 2, y = (-1 + 3) / 2 and z = -(0.5 + 20) / 2. An
  // orthographic mapping is linear, so it lands on the origin.
  EXPECT_EQ(o.MultiplyPoint({2.0f, 1.0f, -10.25f}), Vec3(0.0f, 0.0f, 0.0f));
}

TEST(Mat4View, PointsAheadOfTheCameraGetNegativeViewZ) {
  EXPECT_EQ(Mat4::View(Vec3::Zero(), Quat::Identity()).MultiplyPoint({0.0f, 0.0f, 5.0f}),
            Vec3(0.0f, 0.0f, -5.0f));

  struct Camera {
    const char* name;
    Vec3 position;
    Quat rotation;
  };
  const Camera cameras[] = {
      {"at the origin", Vec3::Zero(), Quat::Identity()},
      {"moved", {3.0f, -1.0f, 10.0f}, Quat::Identity()},
      {"turned right", Vec3::Zero(), Quat::AngleAxis(90.0f, Vec3::Up())},
      {"moved and turned", {-5.0f, 2.0f, 7.0f}, Quat::Euler(25.0f, 140.0f, -10.0f)},
  };
  // Offsets in the camera's own frame: right, up, ahead.
  const Vec3 offsets[] = {{0.0f, 0.0f, 5.0f}, {1.0f, 2.0f, 3.0f}, {-4.0f, 0.5f, -2.0f}};
  for (const Camera& camera : cameras) {
    SCOPED_TRACE(camera.name);
    const Mat4 view = Mat4::View(camera.position, camera.rotation);
    for (const Vec3& offset : offsets) {
      SCOPED_TRACE(testing::PrintToString(offset));
      // Places the offset in the world as the camera's own transform would; the view matrix must
      // then recover it with z negated.
      const Vec3 world = camera.position + camera.rotation * offset;
      EXPECT_EQ(view.MultiplyPoint(world), Vec3(offset.x, offset.y, -offset.z));
    }
    // The view undoes the camera's placement and then flips z, so multiplying it by that placement
    // leaves just the flip.
    Mat4 flipZ;
    flipZ(2, 2) = -1.0f;
    EXPECT_TRUE(MatricesNear(view * Mat4::TRS(camera.position, camera.rotation, Vec3::One()), flipZ,
                             1e-5f));
  }
}

}  // namespace
}  // namespace solar
