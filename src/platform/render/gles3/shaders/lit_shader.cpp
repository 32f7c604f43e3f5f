#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// Lit surfaces, opaque or transparent: a diffuse map, an optional tangent-space normal map, a
// specular mask (water), night lights on the dark side and an ambient floor so that the dark
// side stays visible. Positions arrive relative to the camera, which sits at the origin.
//
// The fragment stage is compiled per set of features: LIGHT_COUNT and the constants kMainTex,
// kBump, kSpecular, kNight, kTwoSided, kRingShadow and kSphereShadow are defined before this
// text. A software renderer runs every step of a shader for every pixel, whatever its branches
// skip, and a loop of a length known only when drawing costs it more than its body.
const ShaderSource kLitShader = {"lit",
                                 R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vPosition;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Model matrices are rotation times scale, so the inverse transpose is each column divided
  // by its squared length: far cheaper per vertex than a general inverse.
  mat3 basis = mat3(aModel);
  mat3 normalMatrix = mat3(basis[0] / dot(basis[0], basis[0]), basis[1] / dot(basis[1], basis[1]),
                           basis[2] / dot(basis[2], basis[2]));
  vPosition = world.xyz;
  vNormal = normalMatrix * aNormal;
  vTangent = vec4(mat3(aModel) * aTangent.xyz, aTangent.w);
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)",
                                 R"(
const int kMaxLights = 8;
in vec3 vPosition;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform sampler2D uSpecMask;
uniform sampler2D uNightTex;
uniform sampler2D uRingTex;
uniform float uNormalStrength;
uniform float uAmbient;
uniform float uSpecular;
uniform float uNightGlow;
uniform vec3 uLightPosition[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
uniform float uLightRange[kMaxLights];
uniform float uLightRadius[kMaxLights];
// A ring system round this body that shades it: centre, plane normal, inner and outer radius;
// its map's alpha, from the inner edge (u = 0) to the outer, is how much light it stops.
uniform vec3 uRingCentre;
uniform vec3 uRingNormal;
uniform vec2 uRingRadii;
// A globe that shades this surface (the planet inside its rings): centre and radius.
uniform vec4 uShadowSphere;
out vec4 fragColor;

vec3 SurfaceNormal(vec3 geometric) {
  if (!kBump) return geometric;
  vec3 t = vTangent.xyz - geometric * dot(geometric, vTangent.xyz);
  if (dot(t, t) < 1e-12) return geometric;
  t = normalize(t);
  vec3 b = cross(geometric, t) * (vTangent.w < 0.0 ? -1.0 : 1.0);
  vec3 m = texture(uBumpMap, vUv).xyz * 2.0 - 1.0;
  m.xy *= uNormalStrength;
  return normalize(mat3(t, b, geometric) * m);
}

// The part of the light that gets past the rings on its way here.
float RingTransmission(vec3 l) {
  float across = dot(l, uRingNormal);
  if (abs(across) < 1e-5) return 1.0;
  float t = dot(uRingCentre - vPosition, uRingNormal) / across;
  if (t <= 0.0) return 1.0;
  float r = length(vPosition + l * t - uRingCentre);
  float u = (r - uRingRadii.x) / (uRingRadii.y - uRingRadii.x);
  if (u <= 0.0 || u >= 1.0) return 1.0;
  return 1.0 - texture(uRingTex, vec2(u, 0.5)).a;
}

// The part of the star's disc not hidden by the globe, with a penumbra as wide as the star
// looks from here.
float SphereTransmission(vec3 l, float angularRadius) {
  vec3 toCentre = uShadowSphere.xyz - vPosition;
  float along = dot(toCentre, l);
  if (along <= 0.0) return 1.0;
  float miss = length(toCentre - l * along);
  float penumbra = max(along * angularRadius, uShadowSphere.w * 0.002);
  return smoothstep(uShadowSphere.w - penumbra, uShadowSphere.w + penumbra, miss);
}

void main() {
  vec4 base = uColor;
  if (kMainTex) base *= texture(uMainTex, vUv);
  vec3 geometric = normalize(vNormal);
  if (kTwoSided && !gl_FrontFacing) geometric = -geometric;
  vec3 n = SurfaceNormal(geometric);
  vec3 toEye = normalize(-vPosition);
  // Open water only: coasts, where the mask is grey between land and sea, stay matte.
  float water = kSpecular ? smoothstep(0.7, 0.95, texture(uSpecMask, vUv).r) : 0.0;

  vec3 diffuse = vec3(0.0);
  vec3 specular = vec3(0.0);
  float daylight = -1.0;
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    vec3 toLight = uLightPosition[i] - vPosition;
    float distance = length(toLight);
    float reach = 1.0;
    if (uLightRange[i] > 0.0) reach = 1.0 - smoothstep(0.8 * uLightRange[i], uLightRange[i], distance);
    vec3 l = toLight / max(distance, 1e-6);
    float shadow = 1.0;
    if (kRingShadow) shadow *= RingTransmission(l);
    if (kSphereShadow) shadow *= SphereTransmission(l, uLightRadius[i] / max(distance, 1e-6));
    float sun = dot(geometric, l);
    float facing;
    if (kTwoSided) {
      // Thin surfaces lit from behind (rings) still show light coming through.
      facing = abs(dot(n, l));
    } else {
      // Relief catches the light only on the day side: it fades out towards the terminator,
      // so bumps beyond it never light up.
      facing = max(dot(n, l), 0.0) * clamp(sun * 5.0, 0.0, 1.0);
    }
    diffuse += uLightColor[i] * facing * reach * shadow;
    daylight = max(daylight, sun * reach * shadow);
    if (kSpecular && water > 0.0 && sun > 0.0) {
      // Water is flat at this scale: the glint follows the globe, not the relief, and is
      // the small, sharp reflection of the star. Its 600th power is the 60th's tenth.
      vec3 h = normalize(l + toEye);
      float p60 = pow(max(dot(geometric, h), 0.0), 60.0);
      float p120 = p60 * p60;
      float p480 = p120 * p120;
      p480 *= p480;
      float glint = p480 * p120 * 1.5 + p60 * 0.08;
      specular += uLightColor[i] * glint * uSpecular * water * reach * shadow * clamp(sun * 5.0, 0.0, 1.0);
    }
  }
  vec3 colour = base.rgb * (vec3(uAmbient) + diffuse) + specular;
  if (kNight) {
    // Lights only where the star is down, fading in across the twilight.
    float night = 1.0 - smoothstep(-0.12, 0.0, daylight);
    colour += texture(uNightTex, vUv).rgb * uNightGlow * night;
  }
  fragColor = vec4(LinearToSrgb(colour), base.a);
}
)"};

}  // namespace solar
