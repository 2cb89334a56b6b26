// GLSL bodies written in the common subset of GLSL 3.30 and GLSL ES 3.00: explicit
// attribute and output locations, texture(), no dynamic sampler indexing.
#include "engine/render/shader_sources.h"

namespace dm::detail {

// The #version line must be the first thing in a shader, so the header starts with it and nothing
// may be put in front.
std::string ShaderHeader(GlslDialect dialect, ShaderStage stage) {
  if (dialect == GlslDialect::Glsl330) return "#version 330 core\n";
  std::string h = "#version 300 es\n";
  // GLSL ES gives fragment shaders no default float precision, so one without these lines would
  // not compile. The sampler line raises sampler2D from its lowp default; a shader that needs
  // more, such as kStillFragment for depth, says so on the uniform itself.
  h += stage == ShaderStage::Fragment ? "precision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                                      : "precision highp float;\nprecision highp int;\n";
  return h;
}

// BODY must carry no #version of its own, since the header supplies it for the chosen dialect.
std::string ComposeShader(GlslDialect dialect, ShaderStage stage, const char* body) {
  // Restarts line numbering, so compile errors count from the body. The headers differ in length
  // (one line for 3.30, three or four for ES), and without this the same mistake would be reported
  // at different lines.
  return ShaderHeader(dialect, stage) + "#line 1\n" + body;
}

namespace {

// Lit or unlit surfaces: directional light, ambient, emission, texture with offset and
// scale, vertex colours, fog. Also draws merged batches, particles, skid strips and text.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale.xy, offset.zw
uniform bool uFlipV;        // render-target pictures are stored bottom row first
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
  vUv = uFlipV ? vec2(uv.x, 1.0 - uv.y) : uv;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// The order of steps matters. The alpha cutoff comes after every alpha factor and before lighting;
// emission is added after lighting so shade doesn't dim it, but before fog so distance still hides
// it. Back faces flip the normal, which lights both sides of a sheet. The fog factor f is the
// share of surface colour kept: linear fog from 10 to 50 at distance 30 gives (50 - 30) / 40 =
// 0.5, and the 0.001 floor avoids dividing by zero when start equals end. Fog leaves alpha alone.
constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform int uTextureMode;   // 0 none, 1 RGBA, 2 coverage only
uniform bool uLit;
uniform bool uVertexColors;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFogMode;       // 0 off, 1 linear, 2 exp, 3 exp2
uniform vec4 uFogParams;    // start, end, density
uniform vec3 uFogColor;
uniform float uAlphaCutoff;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = uColor;
  if (uVertexColors) c *= vColor;
  if (uTextureMode == 1) c *= texture(uTexture, vUv);
  else if (uTextureMode == 2) c.a *= texture(uTexture, vUv).r;
  if (c.a < uAlphaCutoff) discard;
  vec3 rgb = c.rgb;
  if (uLit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uLightDirection), 0.0);
    rgb *= uAmbient + uLightColor * diffuse;
  }
  rgb += uEmission;
  if (uFogMode != 0) {
    float d = distance(vWorld, uCameraPosition);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.z * d);
    else f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
    rgb = mix(uFogColor, rgb, f);
  }
  fragColor = vec4(rgb, c.a);
}
)";

// The procedural sky: a gradient from the horizon up and down, with a sun disc and glow.
// Drawn after the opaque meshes at the far plane, so the depth test leaves it only the
// pixels nothing covers.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;  // of the view without its translation
out vec3 vDirection;
void main() {
  // One triangle that covers the screen, at the far plane (depth 1).
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The view ray at each corner. The points' w depends only on depth, so the ray is linear
  // across the screen and the interpolated one is exact: the fragments only normalize it.
  vec4 nearP = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 farP = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vDirection = farP.xyz / farP.w - nearP.xyz / nearP.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Below the horizon the ground colour is complete at dir.y = -0.25, and half mixed at -0.0625,
// since sqrt(0.25) = 0.5. Splitting on the sign also keeps pow away from a negative base. The glow
// needs s > 0 because an even power would paint a second sun on the opposite side. The first
// squaring and the five after it give powers 2, 4, 8, 16, 32 and 64. The smoothstep softens the
// disc's edge over 0.0008 of cosine; uSunDirection must have unit length for s to be a cosine.
constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform float uSunCos;       // cosine of the disc's angular radius; above 1 hides it
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDirection);
  vec3 c;
  if (dir.y >= 0.0) c = mix(uHorizon, uTop, pow(dir.y, 0.6));
  else c = mix(uHorizon, uGround, sqrt(min(-dir.y * 4.0, 1.0)));
  if (uSunCos <= 1.0) {
    float s = dot(dir, uSunDirection);
    if (s > 0.0) {
      // s to the 64th by squaring: the glow narrows round the sun.
      float g = s * s;
      g *= g;
      g *= g;
      g *= g;
      g *= g;
      g *= g;
      float disc = smoothstep(uSunCos - 0.0004, uSunCos + 0.0004, s);
      c = mix(c + uSunColor * (g * 0.35), uSunColor, disc);
    }
  }
  fragColor = vec4(c, 1.0);
}
)";

// Screen-space UI quads: rounded corners, clip rectangles, fills, up to eight textures.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // screen pixels, top-left origin
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;     // offset from the quad centre, half size
layout(location = 4) in vec4 aClip;      // x0, y0, x1, y1 (x0 > x1: no clip)
layout(location = 5) in vec4 aFill;      // mode, amount, origin, clockwise
layout(location = 6) in vec2 aExtra;     // texture slot (-1 none), corner radius
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
out vec4 vClip;
out vec4 vFill;
out vec2 vExtra;
out vec2 vPixel;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vClip = aClip;
  vFill = aFill;
  vExtra = aExtra;
  vPixel = aPosition;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Fill with amount 0.25: mode 1 keeps the left quarter, or the right when origin is 1; mode 2
// keeps the bottom or top quarter; mode 3 clockwise from 0 degrees keeps 12 to 3 o'clock. Slot and
// mode arrive as floats, so 0.5 is added before truncation. Slot -1 would then truncate to 0,
// which is why sampling tests vExtra.x itself. The radius is capped at half the shorter side: 20
// on a 100x30 quad becomes 15. d is the signed distance to the rounded outline, faded over one
// pixel, with half alpha at d = 0.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;
in vec4 vClip;
in vec4 vFill;
in vec2 vExtra;
in vec2 vPixel;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform sampler2D uTex2;
uniform sampler2D uTex3;
uniform sampler2D uTex4;
uniform sampler2D uTex5;
uniform sampler2D uTex6;
uniform sampler2D uTex7;
uniform int uTexMode[8];  // 0 RGBA, 1 coverage only
layout(location = 0) out vec4 fragColor;
const float kTau = 6.28318530718;
vec4 Sample(int slot) {
  vec4 t;
  if (slot == 0) t = texture(uTex0, vUv);
  else if (slot == 1) t = texture(uTex1, vUv);
  else if (slot == 2) t = texture(uTex2, vUv);
  else if (slot == 3) t = texture(uTex3, vUv);
  else if (slot == 4) t = texture(uTex4, vUv);
  else if (slot == 5) t = texture(uTex5, vUv);
  else if (slot == 6) t = texture(uTex6, vUv);
  else t = texture(uTex7, vUv);
  if (uTexMode[slot] == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  return t;
}
void main() {
  if (vClip.x <= vClip.z && (vPixel.x < vClip.x || vPixel.x > vClip.z || vPixel.y < vClip.y || vPixel.y > vClip.w))
    discard;
  vec2 p = vLocal.xy;
  vec2 h = max(vLocal.zw, vec2(0.0001));
  vec2 t = p / h * 0.5 + 0.5;  // 0..1 across the quad, y down
  int mode = int(vFill.x + 0.5);
  float amount = vFill.y;
  if (mode == 1) {
    if ((vFill.z < 0.5 && t.x > amount) || (vFill.z >= 0.5 && t.x < 1.0 - amount)) discard;
  } else if (mode == 2) {
    if ((vFill.z < 0.5 && 1.0 - t.y > amount) || (vFill.z >= 0.5 && t.y > amount)) discard;
  } else if (mode == 3) {
    float a = atan(p.x, -p.y);  // 0 at 12 o'clock, growing clockwise on screen
    a = mod(a - radians(vFill.z) + 2.0 * kTau, kTau);
    if (vFill.w < 0.5) a = mod(kTau - a, kTau);
    if (a > amount * kTau || amount <= 0.0) discard;
  }
  vec4 c = vColor;
  int slot = int(vExtra.x + 0.5);
  if (vExtra.x >= -0.5) c *= Sample(slot);
  float r = min(vExtra.y, min(h.x, h.y));
  if (r > 0.0) {
    vec2 q = abs(p) - (h - vec2(r));
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// Full-screen passes: copy, greyscale, and motion-blur accumulation.
constexpr const char* kPostVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The extra blur weighs the centre twice and four neighbours once, hence the division by 6, which
// keeps brightness unchanged. The history is mixed in after it: uBlur = 0.8 gives 80% history and
// 20% new picture. Greyscale applies in both modes, so a blend pass meant to keep its colours
// needs uGrey at 0. The luminance weights add up to 1, so white stays white. Output alpha is fixed
// at 1, whatever the source held.
constexpr const char* kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uHistory;
uniform int uMode;        // 0 copy (with greyscale), 1 blend with the history
uniform float uGrey;      // 0..1
uniform float uBlur;      // share of the history, 0..1
uniform vec2 uTexel;      // one source pixel in uv
uniform bool uExtraBlur;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uSource, vUv);
  if (uMode == 1) {
    if (uExtraBlur) {
      c = (c * 2.0 + texture(uSource, vUv + vec2(uTexel.x, 0.0)) + texture(uSource, vUv - vec2(uTexel.x, 0.0)) +
           texture(uSource, vUv + vec2(0.0, uTexel.y)) + texture(uSource, vUv - vec2(0.0, uTexel.y))) / 6.0;
    }
    c = mix(c, texture(uHistory, vUv), uBlur);
  }
  float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  fragColor = vec4(mix(c.rgb, vec3(lum), uGrey), 1.0);
}
)";

// A kept picture and its depth copied pixel for pixel into the bound target (the still
// part of a camera's view), so the draws that follow are depth-tested against it.
constexpr const char* kStillVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// texelFetch reads the texel with the fragment's own coordinates, unfiltered, so the kept picture
// must cover at least the area drawn; reads outside a texture are undefined. The depth sampler is
// highp because the ES header's mediump default could round depths and upset later tests against
// them. Writing gl_FragDepth replaces the triangle's own depth, but GL stores it only while depth
// testing and depth writes are on.
constexpr const char* kStillFragment = R"(
uniform sampler2D uColor;
uniform highp sampler2D uDepth;
layout(location = 0) out vec4 fragColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  fragColor = texelFetch(uColor, p, 0);
  gl_FragDepth = texelFetch(uDepth, p, 0).r;
}
)";

}  // namespace

// Like the four accessors after it, returns one static built on first call. It refers to string
// literals, which last as long as the program, so callers may keep the reference.
const ShaderBody& MeshShader() {
  static const ShaderBody b{"mesh", kMeshVertex, kMeshFragment};
  return b;
}
const ShaderBody& SkyShader() {
  static const ShaderBody b{"sky", kSkyVertex, kSkyFragment};
  return b;
}
const ShaderBody& UiShader() {
  static const ShaderBody b{"ui", kUiVertex, kUiFragment};
  return b;
}
const ShaderBody& PostShader() {
  static const ShaderBody b{"post", kPostVertex, kPostFragment};
  return b;
}
const ShaderBody& StillShader() {
  static const ShaderBody b{"still", kStillVertex, kStillFragment};
  return b;
}
// The pointers lead to the accessors' statics and stay valid after the vector is gone. The list is
// written by hand: a new shader shows up here only once its accessor is added.
std::vector<const ShaderBody*> AllShaders() {
  return {&MeshShader(), &SkyShader(), &UiShader(), &PostShader(), &StillShader()};
}

}  // namespace dm::detail
