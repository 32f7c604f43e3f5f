#include "platform/render/gles3/shaders/rock_shaders.h"

namespace solar {

// Per rock, four vectors: its place in the field and its turning speed (degrees a second), its
// scale and the degrees it had turned at the field's epoch, the rotation the turn goes on
// from, and the unit axis it turns about. The field: its camera-relative centre, its rotation
// and scale in the world, and the seconds since its epoch. A rock's rotation is the field's
// rotation, then the rotation it turns on from, then the turn itself: the order a transform
// under the field composes them in.
#define SOLAR_ROCK_FUNCTIONS                                                               \
  "uniform vec3 uFieldCentre;\n"                                                           \
  "uniform vec4 uFieldTurn;\n"                                                             \
  "uniform vec3 uFieldScale;\n"                                                            \
  "vec4 Product(vec4 a, vec4 b) {\n"                                                       \
  "  return vec4(a.w * b.xyz + b.w * a.xyz + cross(a.xyz, b.xyz), a.w * b.w - dot(a.xyz, " \
  "b.xyz));\n"                                                                             \
  "}\n"                                                                                    \
  "vec3 Turn(vec4 q, vec3 v) {\n"                                                          \
  "  vec3 t = 2.0 * cross(q.xyz, v);\n"                                                    \
  "  return v + q.w * t + cross(q.xyz, t);\n"                                              \
  "}\n"                                                                                    \
  "vec3 RockCentre(vec3 place) {\n"                                                        \
  "  return uFieldCentre + Turn(uFieldTurn, uFieldScale * place);\n"                       \
  "}\n"

const char* const kRockLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
layout(location = 4) in vec4 aPlace;
layout(location = 5) in vec4 aScale;
layout(location = 6) in vec4 aFrom;
layout(location = 7) in vec4 aAxis;
uniform mat4 uViewProjection;
uniform float uFieldTime;
out vec3 vPosition;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
)" SOLAR_ROCK_FUNCTIONS R"(
void main() {
  float degrees = mod(aScale.w + aPlace.w * uFieldTime, 360.0);
  float halfAngle = radians(degrees) * 0.5;
  vec4 turn = vec4(aAxis.xyz * sin(halfAngle), cos(halfAngle));
  vec4 rotation = Product(uFieldTurn, Product(aFrom, turn));
  vec3 scale = uFieldScale * aScale.xyz;
  vec3 world = RockCentre(aPlace.xyz) + Turn(rotation, scale * aPosition);
  vPosition = world;
  // The rotation times the inverse scale: the model matrix's inverse transpose.
  vNormal = Turn(rotation, aNormal / scale);
  vTangent = vec4(Turn(rotation, scale * aTangent.xyz), aTangent.w);
  vUv = aUv;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A rock drawn as a mesh is left out of the points (sent beyond the far plane); the others are
// lit as the renderer lights the dots it places itself, and all a point shows but its soft edge
// (its colour, lit and encoded, and its coverage) is worked out here, once a point rather than
// for every pixel it touches. Compiled for each number of lights, LIGHT_COUNT defined before
// this text: a software renderer runs a loop of a length known only when drawing far slower,
// for every rock.
//
// A software renderer's cost is in the number of points far more than in their pixels, so a
// field of many rocks draws a share of its points (uShare) whose light carries the rest: first
// in the point's coverage, then in its area. The share is chosen by the rock's place in the
// field's copy, not by chance, so that it does not flicker, and it grows to every rock over the
// last pixel of radius before rocks become meshes, so that a rock is a point of its own size by
// then.
const char* const kRockDotVertex = R"(
const int kMaxLights = 8;
const float kFarRockCoverage = 0.25;
const float kLitDiscMean = 2.0 / 3.0;
const float kNightFloor = 0.3;
layout(location = 0) in vec4 aPlace;
layout(location = 1) in vec4 aScale;
uniform mat4 uViewProjection;
uniform float uMeshRadius;
uniform vec3 uForward;
// Pixels of drawn radius per unit of radius at a depth of one.
uniform float uPixelsPerUnit;
// Drawn radius in pixels from which a rock is a mesh, not a point.
uniform float uLargestPoint;
uniform float uDotScale;
// The share of the field's points drawn while they are small: 1 draws every one.
uniform float uShare;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform bool uHasMainTex;
uniform vec3 uLightPosition[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
uniform float uLightRange[kMaxLights];
// The point's colour as the framebuffer holds it, and the part of its light that it gives.
out vec4 vColor;
out float vDiameter;
)" SOLAR_ROCK_FUNCTIONS R"(
void Hide() {
  vColor = vec4(0.0);
  vDiameter = 0.0;
  gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
  gl_PointSize = 1.0;
}
// Where this rock falls in [0, 1): its index times the golden ratio, wrapped, so that any share
// of the rocks is spread evenly over the whole field.
float Rank() {
  uint index = uint(gl_VertexID) * 2654435769u;
  return float(index >> 8u) * (1.0 / 16777216.0);
}
vec3 Light(vec3 centre) {
  vec3 toEye = normalize(-centre);
  vec3 light = vec3(0.0);
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    vec3 toLight = uLightPosition[i] - centre;
    float distance = length(toLight);
    float reach = 1.0;
    if (uLightRange[i] > 0.0) {
      float t = clamp((distance - 0.8 * uLightRange[i]) / (0.2 * uLightRange[i]), 0.0, 1.0);
      reach = 1.0 - t * t * (3.0 - 2.0 * t);
    }
    float day = distance > 0.0 ? 0.5 * (1.0 + dot(toLight / distance, toEye)) : 1.0;
    light += uLightColor[i] * (reach * (kNightFloor + (1.0 - kNightFloor) * day));
  }
  return light;
}
void main() {
  vec3 centre = RockCentre(aPlace.xyz);
  vec3 s = abs(uFieldScale * aScale.xyz);
  float radius = uMeshRadius * max(s.x, max(s.y, s.z));
  float depth = dot(centre, uForward);
  float pixels = depth > radius ? radius * uPixelsPerUnit / depth : uLargestPoint;
  float share = mix(uShare, 1.0, clamp(pixels - uLargestPoint + 1.0, 0.0, 1.0));
  if (pixels >= uLargestPoint || Rank() >= share) {
    Hide();
    return;
  }
  // Under one pixel the point fades with the part of the pixel the rock covers; above, it is
  // a disc as wide as the rock, as bright on average as a lit rock's disc.
  float coverage = max(min(3.14159265 * pixels * pixels, 1.0) * kLitDiscMean, kFarRockCoverage);
  float carried = coverage / share;
  float alpha = min(carried, 1.0);
  vec3 base = uColor.rgb;
  if (uHasMainTex) base *= textureLod(uMainTex, vec2(0.5), 16.0).rgb;
  vColor = vec4(LinearToSrgb(base * Light(centre)), alpha);
  vDiameter = max(2.0 * pixels, 1.0) * sqrt(carried / alpha) * uDotScale;
  gl_Position = uViewProjection * vec4(centre, 1.0);
  // One pixel of room round the disc for its soft edge.
  gl_PointSize = vDiameter + 1.0;
}
)";

// A rock's point: its colour, its coverage faded to nothing over the disc's last pixel.
const char* const kRockDotFragment = R"(
in vec4 vColor;
in float vDiameter;
out vec4 fragColor;
void main() {
  float fromCentre = length(gl_PointCoord - vec2(0.5)) * (vDiameter + 1.0);
  float edge = clamp(vDiameter * 0.5 + 0.5 - fromCentre, 0.0, 1.0);
  fragColor = vec4(vColor.rgb, edge * vColor.a);
}
)";

#undef SOLAR_ROCK_FUNCTIONS

}  // namespace solar
