/*
 * Draws the world's shapes, lights, sky, shadows and small overhead map with OpenGL. Component
 * hooks keep a record per shape that is on; each frame Update turns changed records into items,
 * and untextured opaque shapes that stand still long enough are merged into square cells of ready
 * world-space vertices, while the rest are drawn as instances. Draw runs Update first, then the
 * shadow maps, then the colour pass, then the overhead map with the same colour pass from another
 * eye. The passes share the item lists, the light and the GL state, so each must leave depth and
 * framebuffer state as the next expects it. A GL context must be current from construction to
 * destruction.
 */
#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Visuals.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Gl.h"
#include "platform/render/ShapeMeshes.h"
#include "platform/render/Textures.h"
#include "platform/ui/ScreenLayout.h"

namespace engine {
namespace {

// The locations are a contract with MakeMesh, RebuildCell and BindInstances. A mat4 takes four of
// them (3 to 6) and a mat3 three (7 to 9), which is why the colour starts at 10. Merged cells feed
// only 0, 1, 2, 10 and 11, and the matrices then come from constant attribute values.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormal;
layout(location = 10) in vec4 iColor;
layout(location = 11) in float iEmissive;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out vec4 vColor;
flat out float vEmissive;
invariant gl_Position;  // the same depths as the depth-only pass
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = iNormal * aNormal;
  vColor = iColor;
  vEmissive = iEmissive;
  vUv = aUv;
  vLight = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// Emissive surfaces skip sun and shadow but are still fogged. Fog is linear in distance: with uFog
// (50, 150), a point 100 away gets f = 0.5. A point outside the shadow map counts as lit. The
// 0.002 taken from the depth keeps a lit face from shading itself; over the light's range of 1 to
// 300 it is about 0.6 world units.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
in vec4 vColor;
flat in float vEmissive;
uniform bool uTextured;
uniform sampler2D uTex;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  vec4 base = vColor;
  if (uTextured) base *= texture(uTex, vUv);
  vec3 c;
  if (vEmissive > 0.5) {
    c = base.rgb * 1.4;
  } else {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uSunDir), 0.0);
    float lit = 1.0;
    if (uShadows && diffuse > 0.0) {
      vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
      if (p.z < 1.0 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0) {
        // One lookup: linear filtering of the depth comparison softens the edge by itself.
        lit = texture(uShadowMap, vec3(p.xy, p.z - 0.002));
      }
    }
    // A little light from the sky side keeps faces away from the sun readable.
    float sky = 0.5 + 0.5 * n.y;
    vec3 ambient = vec3(uAmbient * (0.8 + 0.35 * sky));
    c = base.rgb * (ambient + diffuse * lit * uSunColor * (1.0 - uAmbient * 0.5));
  }
  float d = length(vWorld - uEye);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(c, uFogColor, f), base.a);
}
)";

// Multiplies in the same order as kVertex, which `invariant` needs to give equal depths. The
// uniform is named for the light, but ColourPass puts the camera's matrix in it for the
// depth-first step.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
invariant gl_Position;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  gl_Position = uLightViewProj * w;
}
)";

// No colour is written: the depth that rasterizing leaves behind is the whole result.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole target, from the vertex number alone.
const char* kFullScreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The sky from the zenith down to a haze at the horizon, and below it the ground carried on to
// the horizon in its colour, lit by the sun and fogged like the rest. It lies at the far plane,
// drawn after the scene so that only what nothing covers is filled, as a grid over the screen
// whose corners carry the colour: the pixels only blend it, nearly as cheap as a clear.
const char* kSkyVertex = R"(#version 330 core
const int kColumns = 16;
const int kRows = 48;
uniform mat4 uInverse;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec2 uGround;  // x: 1 when there is ground, y: its height
uniform vec3 uGroundColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uAmbient;
out vec3 vColor;
void main() {
  const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
  int cell = gl_VertexID / 6;
  vec2 at = vec2(float(cell % kColumns), float(cell / kColumns)) + corners[gl_VertexID % 6];
  vec2 p = at / vec2(float(kColumns), float(kRows)) * 2.0 - 1.0;
  vec4 far = uInverse * vec4(p, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  vec3 c = mix(uFogColor, uSky, smoothstep(0.0, 0.22, dir.y));
  if (uGround.x > 0.5 && dir.y < 0.0 && uEye.y > uGround.y) {
    float t = (uGround.y - uEye.y) / dir.y;
    float diffuse = max(-uSunDir.y, 0.0);
    vec3 lit = uGroundColor * (vec3(uAmbient * 1.15) + diffuse * uSunColor * (1.0 - uAmbient * 0.5));
    float f = clamp((t - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c = mix(lit, uFogColor, f);
  }
  vColor = c;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
// Must equal kColumns * kRows * 6 in kSkyVertex, here 4608. A smaller number would leave the top
// rows of the screen without sky, as the cells are filled from the bottom row up.
constexpr int kSkyVertices = 16 * 48 * 6;

const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The town's shadow, already drawn into the wide map, copied into the camera's map texel for
// texel: both share the sun's depth plane and the size of a texel.
const char* kCopyFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uTown;
uniform vec2 uOffset;
uniform float uScale;
void main() {
  vec2 uv = (vNdc * uScale + uOffset) * 0.5 + 0.5;
  gl_FragDepth = (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) ? 1.0 : texture(uTown, uv).r;
}
)";

// Returns the shader's name even when it did not compile, so the caller can go on and clean up in
// one way; `error` being filled is the only sign of failure. The log is cut to what fits in 1024
// bytes.
unsigned Compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("a shader did not compile: ") + log;
  }
  return s;
}

// `error` is shared by every program the drawer links, so a link failure is written only when
// nothing went wrong before: the first cause tells more than the link errors that follow from it.
unsigned Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error), f = Compile(GL_FRAGMENT_SHADER, fs, error);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // GL only marks an attached shader for deletion; it is freed together with the program that
  // holds it.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok && error.empty()) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("the shaders did not link: ") + log;
  }
  return p;
}

// Gives -1 for a name the linked program does not use, and GL ignores a uniform set at -1, so no
// caller has to check.
GLint U(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// 30 floats, laid out by BuildBatches and read by BindInstances: model at 0, normal matrix at 16,
// colour at 25, emissive at 29. Change all three together.
constexpr int kInstanceFloats = 16 + 9 + 4 + 1;   // model, normal matrix, colour, emissive
// 13 floats, written and described in RebuildCell: position at 0, normal at 3, uv at 6, colour at
// 8, emissive at 12.
constexpr int kMergedFloats = 3 + 3 + 2 + 4 + 1;  // position, normal, uv, colour, emissive
// Frames a new shape stands still before it joins the merged town.
constexpr int kSettleFrames = 30;
// Side, in world units, of the squares on the ground plane that settled shapes are grouped by.
// Larger cells mean fewer draw calls, but more vertices to rebuild when one member changes and
// coarser culling.
constexpr float kCellSize = 32;

// The world box of the unit solid (within ±0.5 on each axis; a plane has no height) under `m`.
void BoxOf(const Mat4& m, bool flat, Vec3& lo, Vec3& hi) {
  // The solid is centred on its own origin, so the translation column is the box's centre.
  const Vec3 c{m.At(0, 3), m.At(1, 3), m.At(2, 3)};
  const float y = flat ? 0.0f : 1.0f;
  Vec3 e;
  // Each half extent adds up how far the three half axes reach along that world axis. A box sized
  // 2 by 1 by 4 and turned 90 degrees about y has 4 in the third column of the x row, so e.x is
  // 0.5 * 4 = 2.
  e.x = 0.5f * (std::fabs(m.At(0, 0)) + y * std::fabs(m.At(0, 1)) + std::fabs(m.At(0, 2)));
  e.y = 0.5f * (std::fabs(m.At(1, 0)) + y * std::fabs(m.At(1, 1)) + std::fabs(m.At(1, 2)));
  e.z = 0.5f * (std::fabs(m.At(2, 0)) + y * std::fabs(m.At(2, 1)) + std::fabs(m.At(2, 2)));
  lo = c - e;
  hi = c + e;
}

// Widens lo..hi to take in a..b. Starting from an inverted box (lo huge, hi hugely negative) gives
// exactly the first box added.
void Grow(Vec3& lo, Vec3& hi, Vec3 a, Vec3 b) {
  lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
  hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
}

// Moves `p` across the sun's rays onto the nearest corner of a shadow texel, so that maps drawn
// from there line up texel for texel and their edges do not crawl as the camera moves.
Vec3 SnapToTexel(Vec3 p, Vec3 right, Vec3 up, float texel) {
  // Only the two parts across the rays change; the depth along the sun stays. With a texel of 0.1
  // and r = 3.27, round(32.7) is 33, so the point moves by 3.3 - 3.27 = 0.03 along `right`.
  const float r = Dot3(p, right), u = Dot3(p, up);
  return p + right * (std::round(r / texel) * texel - r) + up * (std::round(u / texel) * texel - u);
}

// Multiplies the local scales up the chain of parents, axis by axis. Rotations between the levels
// are not taken into account, so a turned child of an unevenly scaled parent is stretched along
// its own axes and never sheared.
Vec3 WorldScale(const GameObject& o) {
  Vec3 s = Vec3::One();
  for (const GameObject* p = &o; p; p = p->GetParent()) {
    const Vec3 l = p->GetTransform().GetLocalScale();
    s = {s.x * l.x, s.y * l.y, s.z * l.z};
  }
  return s;
}

}  // namespace

ViewSetup ChooseView(const World& world, const std::vector<Camera*>& cameras, const std::string& fallbackTag) {
  ViewSetup view;
  const Camera* best = nullptr;
  // Ties go to the one that came on first, whatever order the set holds them in.
  for (const Camera* c : cameras) {
    if (!best || c->depth > best->depth ||
        (c->depth == best->depth && c->GetGameObject().GetId() < best->GetGameObject().GetId())) {
      best = c;
    }
  }
  if (best) {
    const Transform& t = best->GetGameObject().GetTransform();
    view.eye = t.GetPosition();
    view.forward = t.GetForward();
    view.fieldOfView = best->fieldOfView;
    // Keeps the projection finite: near stays above 0 and far at least 1 beyond it, as Perspective
    // divides by far minus near. A camera with both at 0 gets 0.01 and 1.01.
    view.nearPlane = std::max(0.01f, best->nearPlane);
    view.farPlane = std::max(view.nearPlane + 1, best->farPlane);
    view.fromCamera = true;
    return view;
  }
  Vec3 target{};
  Vec3 facing{0, 0, 1};
  if (const GameObject* player = fallbackTag.empty() ? nullptr : world.FindWithTag(fallbackTag)) {
    target = player->GetTransform().GetPosition();
    facing = player->GetTransform().GetForward();
  }
  // Only the heading counts, so the eye stays behind the object when it looks up or down. When it
  // faces straight up nothing is left, and Normalized falls back to +z.
  facing.y = 0;
  facing = Normalized(facing);
  view.eye = target - facing * 7 + Vec3{0, 3.5f, 0};
  view.forward = Normalized(target + Vec3{0, 1, 0} - view.eye);
  return view;
}

SceneDrawer::SceneDrawer(World& world, TextureCache& textures)
    : world_(world), textures_(textures), cameras_(world), lights_(world), mapViews_(world, Membership::Present) {
  // All four programs report into error_, and Draw does nothing while it holds a message. The rest
  // of the constructor still runs, so the destructor finds the same things to free either way.
  program_ = Link(kVertex, kFragment, error_);
  depthProgram_ = Link(kDepthVertex, kDepthFragment, error_);
  copyProgram_ = Link(kFullScreenVertex, kCopyFragment, error_);
  skyProgram_ = Link(kSkyVertex, kSkyFragment, error_);
  u_ = {U(program_, "uViewProj"), U(program_, "uLightViewProj"), U(program_, "uTextured"), U(program_, "uTex"),
        U(program_, "uShadows"),  U(program_, "uShadowMap"),     U(program_, "uSunDir"),   U(program_, "uSunColor"),
        U(program_, "uAmbient"),  U(program_, "uFogColor"),      U(program_, "uFog"),      U(program_, "uEye")};
  depthLightViewProj_ = U(depthProgram_, "uLightViewProj");
  copyOffset_ = U(copyProgram_, "uOffset");
  copyScale_ = U(copyProgram_, "uScale");
  copyTown_ = U(copyProgram_, "uTown");
  skyInverse_ = U(skyProgram_, "uInverse");
  skyEye_ = U(skyProgram_, "uEye");
  skyColor_ = U(skyProgram_, "uSky");
  skyFogColor_ = U(skyProgram_, "uFogColor");
  skyFog_ = U(skyProgram_, "uFog");
  skyGround_ = U(skyProgram_, "uGround");
  skyGroundColor_ = U(skyProgram_, "uGroundColor");
  skySun_ = U(skyProgram_, "uSunDir");
  skySunColor_ = U(skyProgram_, "uSunColor");
  skyAmbient_ = U(skyProgram_, "uAmbient");
  // The core profile does not draw without a vertex array bound, even when the shader makes its
  // vertices from gl_VertexID as the copy and sky passes do.
  glGenVertexArrays(1, &emptyVao_);
  // Items keep pointers to these four members, and batches are told apart by them, so the meshes
  // must stay where they are as long as any item exists.
  box_ = MakeMesh(MakeBoxMesh());
  plane_ = MakeMesh(MakePlaneMesh());
  sphere_ = MakeMesh(MakeSphereMesh(20, 12));
  cylinder_ = MakeMesh(MakeCylinderMesh(20));
  glGenBuffers(1, &instanceVbo_);

  // Makes one depth texture with its framebuffer. With `compare` the texture answers shadow
  // lookups with a filtered comparison, as sampler2DShadow needs. Without it the stored depths are
  // read as they are, and nearest filtering keeps neighbours from being averaged into depths that
  // belong to no surface.
  auto depthMap = [](unsigned& tex, unsigned& fbo, int size, bool compare) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, compare ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, compare ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compare) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    // There is no colour attachment, so drawing and reading colour are turned off; GL 3.3 would
    // otherwise call the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  // The lambda leaves its own framebuffer bound. The caller's is put back below, as it need not be
  // number 0.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  // The second map is not tried once the first has failed. Either failure turns shadows off for
  // good, and no pass then draws to the maps.
  const bool ok = depthMap(shadowTex_, shadowFbo_, shadowSize_, true) && depthMap(townTex_, townFbo_, townSize_, false);
  if (!ok) {
    Log::Warning("the shadow map cannot be drawn on this GL; the scene is drawn without shadows");
    shadows_ = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));

  // Registered as a reader of its own, so what Collect hands this drawer does not depend on who
  // else reads the changes.
  changes_ = world_.Changes().AddReader();
  ComponentHooks hooks;
  hooks.enabled = [this](Component& c) { Track(static_cast<Shape&>(c)); };
  hooks.disabled = [this](Component& c) { Untrack(static_cast<Shape&>(c)); };
  // A shape that is switched off and then destroyed reaches Untrack twice; the second call finds
  // no slot and does nothing.
  hooks.destroyed = hooks.disabled;
  shapeHooks_ = world_.AddComponentHooks<Shape>(std::move(hooks));
}

SceneDrawer::~SceneDrawer() {
  // The hooks hold `this`, so they go before anything they touch is freed.
  world_.RemoveComponentHooks(shapeHooks_);
  world_.Changes().RemoveReader(changes_);
  for (Mesh* m : {&box_, &plane_, &sphere_, &cylinder_}) FreeMesh(*m);
  // A cell that never got its buffers holds names of 0, which GL's delete calls ignore.
  for (Cell& c : cells_) {
    glDeleteBuffers(1, &c.vbo);
    glDeleteBuffers(1, &c.ebo);
    glDeleteVertexArrays(1, &c.vao);
  }
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  glDeleteFramebuffers(1, &townFbo_);
  glDeleteTextures(1, &townTex_);
  for (unsigned p : {program_, depthProgram_, copyProgram_, skyProgram_}) glDeleteProgram(p);
}

// Uploads the mesh and also keeps its vertices and indices in memory, because RebuildCell
// transforms them on the CPU. Only the per-vertex attributes are described here; BindInstances
// adds the per-instance ones to the same vertex array.
SceneDrawer::Mesh SceneDrawer::MakeMesh(const std::vector<MeshVertex>& triangles) {
  IndexedMesh shared = ShareCorners(triangles);
  Mesh m;
  m.count = static_cast<int>(shared.indices.size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shared.vertices.size() * sizeof(MeshVertex)),
               shared.vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is part of the vertex array, so binding m.vao later brings the
  // indices with it. That is why the array must be bound before this line.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shared.indices.size() * sizeof(unsigned)),
               shared.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, u)));
  // Unbound so that a later element buffer binding cannot change this mesh.
  glBindVertexArray(0);
  m.vertices = std::move(shared.vertices);
  m.indices = std::move(shared.indices);
  return m;
}

void SceneDrawer::FreeMesh(Mesh& m) {
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ebo);
  glDeleteVertexArrays(1, &m.vao);
}

// --- What is on, and what stands still ------------------------------------------------------

void SceneDrawer::Track(const Shape& shape) {
  // A shape already tracked keeps its record; a second one would draw it twice and leave a slot
  // that Untrack cannot find.
  if (slots_.count(&shape)) return;
  // On the heap, because cells keep plain pointers to the record while tracked_ grows and is
  // reordered.
  auto t = std::make_unique<Tracked>();
  t->shape = &shape;
  slots_[&shape] = tracked_.size();
  tracked_.push_back(std::move(t));
}

void SceneDrawer::Untrack(const Shape& shape) {
  auto it = slots_.find(&shape);
  if (it == slots_.end()) return;
  const std::size_t slot = it->second;
  slots_.erase(it);
  // Must come before the slot is overwritten or popped: both destroy the record, and its cell
  // would be left with a dangling pointer.
  Unsettle(*tracked_[slot]);
  // The last record fills the gap, so removal does not shift the others. Of five records, removing
  // slot 1 moves slot 4 there and its entry in slots_ becomes 1.
  if (slot + 1 != tracked_.size()) {
    tracked_[slot] = std::move(tracked_.back());
    slots_[tracked_[slot]->shape] = slot;
  }
  tracked_.pop_back();
}

// Brings the items up to date and tells whether they were remade. The shape's own fields are
// compared with the copies from last time; a change of position, rotation or scale does not show
// there and arrives as t.moved. An itemCount of 0 forces the first build.
bool SceneDrawer::Refresh(Tracked& t) {
  const Shape& s = *t.shape;
  const bool same = t.itemCount > 0 && t.kind == s.kind && t.center == s.center && t.size == s.size &&
                    t.color == s.color && t.emissive == s.emissive && t.texture == s.texture.path;
  if (same && !t.moved) return false;
  t.kind = s.kind;
  t.center = s.center;
  t.size = s.size;
  t.color = s.color;
  t.emissive = s.emissive;
  t.texture = s.texture.path;
  t.moved = false;
  MakeItems(t);
  return true;
}

// Adds one drawable solid to `out`. `scale` must be the full scale inside `model`, as the normal
// matrix is built from it and not taken from the matrix.
void SceneDrawer::AddItem(std::vector<Item>& out, const Mat4& model, Quat rotation, Vec3 scale, const Color& color,
                          unsigned tex, bool emissive, const Mesh& mesh) {
  Item item;
  item.model = model;
  // The inverse transpose of rotation times scale is the rotation times the inverse scale.
  const Vec3 axes[3] = {rotation * Vec3{1, 0, 0}, rotation * Vec3{0, 1, 0}, rotation * Vec3{0, 0, 1}};
  // A scale of (2, 1, 1) halves the x part of a normal, which keeps it at right angles to the
  // stretched face. A flattened axis gets 0 instead of an infinite value. The normals come out
  // with other lengths than 1, so both their users normalize them.
  const float inv[3] = {scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, scale.z != 0 ? 1 / scale.z : 0};
  for (int c = 0; c < 3; ++c) {
    item.normal[c * 3 + 0] = axes[c].x * inv[c];
    item.normal[c * 3 + 1] = axes[c].y * inv[c];
    item.normal[c * 3 + 2] = axes[c].z * inv[c];
  }
  item.color = color;
  item.texture = tex;
  item.emissive = emissive;
  item.mesh = &mesh;
  BoxOf(model, &mesh == &plane_, item.lo, item.hi);
  out.push_back(item);
}

// Rebuilds t.items from the shape and the object's world transform. One shape gives one item, or
// three for a capsule, so t.items must have room for three; a kind no case matches leaves
// itemCount at 0 and nothing is drawn.
void SceneDrawer::MakeItems(Tracked& t) {
  const Shape& shape = *t.shape;
  const GameObject& o = shape.GetGameObject();
  const Transform& tr = o.GetTransform();
  const Quat rotation = tr.GetRotation();
  const Vec3 objectScale = WorldScale(o);
  const Mat4 base = Mat4::Translation(tr.GetPosition()) * Mat4::Rotation(rotation) * Mat4::Scale(objectScale);
  // Scratch space kept between calls, so remaking the moving shapes every frame does not allocate
  // each time.
  static thread_local std::vector<Item> made;
  made.clear();
  // The texture is looked up each frame while the shape is drawn on its own (a picture put at
  // run time may change it); only untextured shapes settle.
  auto add = [&](Vec3 center, Vec3 size, const Mesh& mesh) {
    const Vec3 total{objectScale.x * size.x, objectScale.y * size.y, objectScale.z * size.z};
    AddItem(made, base * Mat4::Translation(center) * Mat4::Scale(size), rotation, total, shape.color, 0, shape.emissive,
            mesh);
  };
  const Vec3 s = shape.size;
  switch (shape.kind) {
    case ShapeKind::Box: add(shape.center, s, box_); break;
    // A plane has no height to scale. Using 1 keeps size.y out of it: a 0 there would make the
    // inverse scale 0 and wipe out the plane's normal.
    case ShapeKind::Plane: add(shape.center, {s.x, 1, s.z}, plane_); break;
    case ShapeKind::Sphere: add(shape.center, s, sphere_); break;
    case ShapeKind::Cylinder: add(shape.center, s, cylinder_); break;
    case ShapeKind::Capsule: {
      // Round ends of the capsule's own radius, not stretched by its height.
      const float diameter = std::min(s.x, s.z);
      // For a size of (1, 2, 1) the diameter is 1 and the body 1, with balls centred 0.5 above and
      // below: 1 plus two half balls of 0.5 makes the height of 2. When the height is no more than
      // the diameter the body is 0 and both balls sit at the centre.
      const float body = std::max(0.0f, s.y - diameter);
      add(shape.center, {s.x, body, s.z}, cylinder_);
      add(shape.center + Vec3{0, body * 0.5f, 0}, {s.x, diameter, s.z}, sphere_);
      add(shape.center - Vec3{0, body * 0.5f, 0}, {s.x, diameter, s.z}, sphere_);
      break;
    }
  }
  t.itemCount = static_cast<int>(made.size());
  std::copy(made.begin(), made.end(), t.items);
}

// Puts a still shape into the cell under the centre of its box, making the cell if needed. The
// shape must have at least one item. The vertices are merged later in the same Update, by
// RebuildCell.
void SceneDrawer::Settle(Tracked& t) {
  Vec3 lo = t.items[0].lo, hi = t.items[0].hi;
  for (int i = 1; i < t.itemCount; ++i) Grow(lo, hi, t.items[i].lo, t.items[i].hi);
  const Vec3 c = (lo + hi) * 0.5f;
  // floor and not a plain cast, which would round toward 0 and give both sides of the axis the
  // same cell. A centre at x = -5, z = 40 belongs to cell (-1, 1).
  const std::pair<int, int> key{static_cast<int>(std::floor(c.x / kCellSize)),
                                static_cast<int>(std::floor(c.z / kCellSize))};
  auto it = cellAt_.find(key);
  if (it == cellAt_.end()) {
    Cell cell;
    cell.x = key.first;
    cell.z = key.second;
    // Cells are known by index, since the vector moves them when it grows.
    it = cellAt_.emplace(key, static_cast<int>(cells_.size())).first;
    cells_.push_back(std::move(cell));
  }
  Cell& cell = cells_[it->second];
  cell.members.push_back(&t);
  cell.dirty = true;
  t.cell = it->second;
  t.motion = Motion::Still;
  cellsChanged_ = true;
}

// Takes a shape out of its cell; does nothing for one that is not merged. An emptied cell stays in
// the list and is skipped when drawn, as it is rebuilt with no indices, and it is used again when
// something settles there.
void SceneDrawer::Unsettle(Tracked& t) {
  if (t.motion != Motion::Still) return;
  Cell& cell = cells_[t.cell];
  cell.members.erase(std::find(cell.members.begin(), cell.members.end(), &t));
  cell.dirty = true;
  t.cell = -1;
  t.motion = Motion::Moving;  // once moved, it is drawn on its own for good
  cellsChanged_ = true;
}

// Merges all members into one vertex and one index buffer, already in world space, so a whole cell
// is one draw call. This is costly, so it runs only for cells marked dirty.
void SceneDrawer::RebuildCell(Cell& cell) {
  cell.dirty = false;
  std::vector<float> v;
  std::vector<unsigned> idx;
  cell.items = 0;
  // An inverted box that the first Grow replaces. It stays inverted for an empty cell, which
  // DrawCells skips by its index count before looking at the box.
  cell.lo = {1e30f, 1e30f, 1e30f};
  cell.hi = {-1e30f, -1e30f, -1e30f};
  // Shadow casters go in first, so the shadow pass can draw just the front part of the index
  // buffer, casterIndices long, while the colour pass draws all of it.
  for (int castersPass = 1; castersPass >= 0; --castersPass) {
    for (const Tracked* t : cell.members) {
      for (int k = 0; k < t->itemCount; ++k) {
        const Item& it = t->items[k];
        if (Casts(it) != (castersPass == 1)) continue;
        ++cell.items;
        Grow(cell.lo, cell.hi, it.lo, it.hi);
        // The number of vertices merged so far, added to the mesh's own indices. After 24 vertices
        // v holds 312 floats, and 312 / 13 = 24.
        const auto base = static_cast<unsigned>(v.size() / kMergedFloats);
        for (const MeshVertex& mv : it.mesh->vertices) {
          const Vec3 p = it.model.TransformPoint({mv.px, mv.py, mv.pz});
          const float* n = it.normal;
          const Vec3 nn =
              Normalized({n[0] * mv.nx + n[3] * mv.ny + n[6] * mv.nz, n[1] * mv.nx + n[4] * mv.ny + n[7] * mv.nz,
                          n[2] * mv.nx + n[5] * mv.ny + n[8] * mv.nz});
          v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, mv.u, mv.v, it.color.r, it.color.g, it.color.b,
                             it.color.a, it.emissive ? 1.0f : 0.0f});
        }
        for (unsigned i : it.mesh->indices) idx.push_back(base + i);
      }
    }
    if (castersPass == 1) cell.casterIndices = static_cast<int>(idx.size());
  }
  cell.indices = static_cast<int>(idx.size());
  // Buffers and layout are made once and only refilled on later rebuilds. Locations 3 to 9 are
  // left disabled on purpose: they then read the constant identity columns that DrawCells sets.
  if (!cell.vao) {
    glGenVertexArrays(1, &cell.vao);
    glGenBuffers(1, &cell.vbo);
    glGenBuffers(1, &cell.ebo);
    glBindVertexArray(cell.vao);
    glBindBuffer(GL_ARRAY_BUFFER, cell.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cell.ebo);
    const GLsizei stride = kMergedFloats * sizeof(float);
    auto attribute = [&](GLuint location, GLint size, std::size_t floatOffset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(floatOffset * sizeof(float)));
    };
    attribute(0, 3, 0);
    attribute(1, 3, 3);
    attribute(2, 2, 6);
    attribute(10, 4, 8);
    attribute(11, 1, 12);
  }
  // Needed on a rebuild too: binding the vertex array is what brings back this cell's element
  // buffer for the upload below.
  glBindVertexArray(cell.vao);
  glBindBuffer(GL_ARRAY_BUFFER, cell.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

// Prepares everything the passes read: loose items, merged cells, the ground, the light and the
// particles. It must finish before BuildBatches runs, which keeps pointers into loose_.
void SceneDrawer::Update() {
  // What moved since the last frame: its shapes are made anew, and leave the town if they had
  // settled there.
  moved_.clear();
  world_.Changes().Collect(changes_, moved_);
  for (GameObject* o : moved_) {
    for (Shape* s : o->GetComponents<Shape>()) {
      auto it = slots_.find(s);
      // Only marked here. An object may carry several shapes, and those that are off have no slot
      // and are passed over.
      if (it != slots_.end()) tracked_[it->second]->moved = true;
    }
  }
  loose_.clear();
  hasGround_ = false;
  float groundArea = 0;
  settledShapes_ = 0;
  for (const auto& owned : tracked_) {
    Tracked& t = *owned;
    const bool changed = Refresh(t);
    // A merged shape that changed leaves its cell and falls through to the loose list below, so it
    // is drawn in its new place this same frame.
    if (changed && t.motion == Motion::Still) Unsettle(t);
    if (t.motion == Motion::Settling) {
      // Any change starts the count again. A shape built in one frame at 0 and left alone reaches
      // 30 thirty frames later and settles then.
      t.stillFrames = changed ? 0 : t.stillFrames + 1;
      // See-through shapes must be drawn after the sky and cannot be part of a cell. A shape
      // refused here stays loose until it is switched off and on, which gives it a new record.
      const bool mergeable = t.texture.empty() && t.color.a >= 0.999f && t.itemCount > 0;
      if (!mergeable) {
        t.motion = Motion::Moving;
      } else if (t.stillFrames >= kSettleFrames) {
        Settle(t);
      }
    }
    // The flat plane covering the largest area counts as the ground, the first one on a tie. A
    // tilted plane is left out, as its box is 0.01 or more high. The sky pass carries this height
    // and colour on to the horizon.
    if (t.kind == ShapeKind::Plane && t.itemCount > 0) {
      const Item& p = t.items[0];
      const float area = (p.hi.x - p.lo.x) * (p.hi.z - p.lo.z);
      if (area > groundArea && p.hi.y - p.lo.y < 0.01f) {
        groundArea = area;
        hasGround_ = true;
        groundY_ = p.lo.y;
        groundColor_ = t.color;
      }
    }
    if (t.motion == Motion::Still) {
      ++settledShapes_;
      continue;
    }
    const unsigned tex = t.texture.empty() ? 0 : textures_.Get(t.texture);
    for (int k = 0; k < t.itemCount; ++k) {
      loose_.push_back(t.items[k]);
      loose_.back().texture = tex;
    }
  }
  // After the loop, so a cell that several shapes joined or left this frame is merged only once.
  for (Cell& c : cells_) {
    if (c.dirty) RebuildCell(c);
  }
  // The town's shadow map holds the settled casters and is out of date as soon as a cell changes.
  // The flag may also have been set between frames, by a shape going off.
  if (cellsChanged_) townValid_ = false;
  cellsChanged_ = false;

  // Starts from the defaults, which stay in force when no lighting component is on.
  light_ = Lighting{};
  // The first one on counts: the oldest object among them.
  const SceneLighting* first = nullptr;
  for (const SceneLighting* l : lights_.Items()) {
    if (!first || l->GetGameObject().GetId() < first->GetGameObject().GetId()) first = l;
  }
  if (const SceneLighting* l = first) {
    light_ = {l->skyColor, l->sunDirection, l->sunColor, l->ambient, l->fogColor, l->fogStart, l->fogEnd};
  }
  particles_.clear();
  // The source fills a list emptied just before. Particles become glowing balls in loose_ and so
  // share the culling and batching of the other items.
  if (particleSource_) particleSource_(world_, particles_);
  for (const Particle& p : particles_) {
    const Vec3 s{p.size, p.size, p.size};
    AddItem(loose_, Mat4::Translation(p.position) * Mat4::Scale(s), Quat::Identity(), s, p.color, 0, true, sphere_);
  }
}

// --- Culling ----------------------------------------------------------------------------------

SceneDrawer::Frustum SceneDrawer::Frustum::Of(const Mat4& m) {
  // A point is inside when -w <= x <= w in clip space, and likewise for y and z. So row 3 plus row
  // i, and row 3 minus row i, give two planes whose value is 0 or more inside. They are not
  // normalized, as Sees looks only at the sign.
  Frustum f;
  for (int i = 0; i < 3; ++i) {
    for (int side = 0; side < 2; ++side) {
      float* p = f.planes[i * 2 + side];
      const float sign = side == 0 ? 1.0f : -1.0f;
      for (int c = 0; c < 4; ++c) p[c] = m.At(3, c) + sign * m.At(i, c);
    }
  }
  return f;
}

// False only when the whole box lies outside one plane. A box near a corner of the view may pass
// though it cannot be seen, which costs a draw and never loses a shape.
bool SceneDrawer::Frustum::Sees(Vec3 lo, Vec3 hi) const {
  for (const auto& p : planes) {
    // The box's corner furthest along the plane's normal.
    const float x = p[0] >= 0 ? hi.x : lo.x, y = p[1] >= 0 ? hi.y : lo.y, z = p[2] >= 0 ? hi.z : lo.z;
    if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
  }
  return true;
}

// Picks the loose items in view, sorts them into runs of the same mesh and texture, and fills the
// shared instance buffer. drawn_, batches_ and the buffer are replaced on every call, so a pass
// must finish drawing its batches before the next call.
void SceneDrawer::BuildBatches(const Frustum& view, bool castersOnly) {
  drawn_.clear();
  for (const Item& it : loose_) {
    if (castersOnly && !Casts(it)) continue;
    if (view.Sees(it.lo, it.hi)) drawn_.push_back(&it);
  }
  // See-through things come last and leave the depth buffer alone: drawn among the rest, a
  // glowing ball's own far side blended over its near side in rings.
  std::stable_sort(drawn_.begin(), drawn_.end(), [](const Item* a, const Item* b) {
    if (SeeThrough(*a) != SeeThrough(*b)) return SeeThrough(*b);
    if (a->mesh != b->mesh) return a->mesh < b->mesh;
    return a->texture < b->texture;
  });
  batches_.clear();
  instanceData_.resize(drawn_.size() * kInstanceFloats);
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    const Item& it = *drawn_[i];
    float* f = &instanceData_[i * kInstanceFloats];
    std::copy(std::begin(it.model.m), std::end(it.model.m), f);
    std::copy(std::begin(it.normal), std::end(it.normal), f + 16);
    f[25] = it.color.r, f[26] = it.color.g, f[27] = it.color.b, f[28] = it.color.a;
    f[29] = it.emissive ? 1.0f : 0.0f;
    // A new batch starts where mesh, texture or transparency changes. Five plain boxes followed by
    // two plain balls give one batch with first 0 and count 5, and another with first 5 and count
    // 2.
    if (batches_.empty() || batches_.back().mesh != it.mesh || batches_.back().texture != it.texture ||
        batches_.back().seeThrough != SeeThrough(it)) {
      Batch b;
      b.mesh = it.mesh;
      b.texture = it.texture;
      b.seeThrough = SeeThrough(it);
      b.first = static_cast<int>(i);
      batches_.push_back(b);
    }
    ++batches_.back().count;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
}

// Points the instance attributes at the batch's first instance, because GL 3.3 has no draw call
// that takes a starting instance. For first = 5 the stride is 30 * 4 = 120 bytes, so reading
// starts at byte 600.
void SceneDrawer::BindInstances(const Mesh& mesh, int first) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  const std::size_t base = static_cast<std::size_t>(first) * stride;
  auto attribute = [&](GLuint location, GLint size, std::size_t floatOffset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + floatOffset * sizeof(float)));
    // Moves on once per instance and not once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  for (GLuint c = 0; c < 4; ++c) attribute(3 + c, 4, c * 4);
  for (GLuint c = 0; c < 3; ++c) attribute(7 + c, 3, 16 + c * 3);
  attribute(10, 4, 25);
  attribute(11, 1, 29);
}

// Draws the merged cells in view with whatever program and matrix the caller has set. `eye` only
// orders them; `castersOnly` limits each one to the front part of its indices.
void SceneDrawer::DrawCells(const Frustum& view, Vec3 eye, bool castersOnly, int* itemsDrawn) {
  // Merged vertices are in the world already: the per-instance matrices read as identity.
  for (GLuint c = 0; c < 4; ++c) glVertexAttrib4f(3 + c, c == 0, c == 1, c == 2, c == 3);
  // Such constant values belong to the context and not to a vertex array, and apply wherever an
  // attribute's array is disabled, as in every cell.
  for (GLuint c = 0; c < 3; ++c) glVertexAttrib3f(7 + c, c == 0, c == 1, c == 2);
  // Nearest first, so that what stands behind fails the depth test before it is shaded.
  visibleCells_.clear();
  for (const Cell& c : cells_) {
    const int count = castersOnly ? c.casterIndices : c.indices;
    if (count == 0 || !view.Sees(c.lo, c.hi)) continue;
    // The point of the cell's box closest to the eye; for an eye inside the box it is the eye
    // itself, at distance 0, so that cell goes first.
    const Vec3 nearest{std::clamp(eye.x, c.lo.x, c.hi.x), std::clamp(eye.y, c.lo.y, c.hi.y),
                       std::clamp(eye.z, c.lo.z, c.hi.z)};
    visibleCells_.push_back({Dot3(nearest - eye, nearest - eye), &c});
  }
  std::sort(visibleCells_.begin(), visibleCells_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, c] : visibleCells_) {
    glBindVertexArray(c->vao);
    glDrawElements(GL_TRIANGLES, castersOnly ? c->casterIndices : c->indices, GL_UNSIGNED_INT, nullptr);
    if (itemsDrawn) *itemsDrawn += c->items;
  }
}

// --- Passes -----------------------------------------------------------------------------------

void SceneDrawer::TownShadow(Vec3 center) {
  const Vec3 sun = Normalized(light_.sun);
  Vec3 right, up;
  LookFrame(sun, right, up);
  // Centre and sun are kept so that ShadowPass can tell whether this map still serves, and can
  // place the camera's map against it.
  townCenter_ = center;
  townSun_ = sun;
  townValid_ = true;
  // The eye stands 150 back along the rays with a depth range of 1 to 300, so casters up to about
  // 150 on either side of the centre are caught.
  const Mat4 vp = Mat4::Orthographic(townReach_, townReach_, 1, 300) * Mat4::View(center - sun * 150, right, up, sun);
  glBindFramebuffer(GL_FRAMEBUFFER, townFbo_);
  glViewport(0, 0, townSize_, townSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, vp.m);
  // Settled shapes only; those drawn on their own are added to the camera's map every frame. This
  // leaves the town's framebuffer bound, and ShadowPass binds the right one afterwards.
  DrawCells(Frustum::Of(vp), center - sun * 150, true, nullptr);
}

// Fills the shadow map around `focus` in two steps: the settled town is copied from its wide map,
// then the loose casters are drawn on top. Leaves lightViewProj_ set for ColourPass and puts the
// caller's framebuffer back, but not its viewport.
void SceneDrawer::ShadowPass(Vec3 focus) {
  const Vec3 sun = Normalized(light_.sun);
  Vec3 right, up;
  LookFrame(sun, right, up);
  // World width of one texel. A reach of 32 on a map of 1024 would give 64 / 1024 = 0.0625.
  const float texel = 2 * shadowReach_ / static_cast<float>(shadowSize_);
  // Snapped before the town's map is drawn, as that map takes this same point for its centre and
  // both grids then line up.
  focus = SnapToTexel(focus, right, up, texel);
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  // The town's map is drawn again only when the camera's map would leave it, or it changed.
  const Vec3 d = focus - townCenter_;
  // How far the focus may drift before the camera's square would stick out of the town's, less 2
  // units to spare. Reaches of 100 and 32 would allow 66.
  const float margin = townReach_ - shadowReach_ - 2;
  if (!townValid_ || Dot3(sun - townSun_, sun - townSun_) > 1e-8f || std::fabs(Dot3(d, right)) > margin ||
      std::fabs(Dot3(d, up)) > margin) {
    TownShadow(focus);
  }
  // The camera's map shares the town map's depth plane, so depths copy across unchanged.
  const Vec3 eye = focus - sun * (Dot3(focus - townCenter_, sun) + 150);
  lightViewProj_ = Mat4::Orthographic(shadowReach_, shadowReach_, 1, 300) * Mat4::View(eye, right, up, sun);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // The copy covers every texel and writes its depth whatever was there, so the map needs no
  // clear. The depth test stays enabled, since GL writes no depth without it.
  glDepthFunc(GL_ALWAYS);
  glUseProgram(copyProgram_);
  glUniform1i(copyTown_, 1);
  // Turns positions on the camera's map, from -1 to 1, into positions on the town's. The centre
  // lands on the offset, which is the drift across the rays in units of the town's reach.
  glUniform1f(copyScale_, shadowReach_ / townReach_);
  glUniform2f(copyOffset_, Dot3(focus - townCenter_, right) / townReach_, Dot3(focus - townCenter_, up) / townReach_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, townTex_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthFunc(GL_LESS);
  // Then what moves, from near enough to fall on the camera's map.
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, lightViewProj_.m);
  BuildBatches(Frustum::Of(lightViewProj_), true);
  for (const Batch& b : batches_) {
    BindInstances(*b.mesh, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, b.count);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

// Fills what the scene left uncovered, finding each grid corner's direction from the inverse
// matrix. It leaves its own program bound and the depth test at GL_LESS, so a caller that goes on
// drawing must set both again.
void SceneDrawer::SkyPass(const Mat4& viewProj, Vec3 eye) {
  // The inverse of a view-projection, by the cofactors of its 4x4 matrix.
  const float* m = viewProj.m;
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // The cofactors are at hand already, so the determinant costs only the first column of m times
  // the first row of inv.
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // A matrix without an inverse gives no directions: the sky is left out and the clear colour
  // shows.
  if (std::fabs(det) < 1e-12f) return;
  for (float& x : inv) x /= det;
  // The sky lies at depth 1, the same value a clear leaves, and GL_LESS would reject it
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  glUniformMatrix4fv(skyInverse_, 1, GL_FALSE, inv);
  glUniform3f(skyEye_, eye.x, eye.y, eye.z);
  glUniform3f(skyColor_, light_.sky.r, light_.sky.g, light_.sky.b);
  glUniform3f(skyFogColor_, light_.fog.r, light_.fog.g, light_.fog.b);
  glUniform2f(skyFog_, light_.fogStart, light_.fogEnd);
  glUniform2f(skyGround_, hasGround_ ? 1.0f : 0.0f, groundY_);
  glUniform3f(skyGroundColor_, groundColor_.r, groundColor_.g, groundColor_.b);
  const Vec3 sun = Normalized(light_.sun);
  glUniform3f(skySun_, sun.x, sun.y, sun.z);
  glUniform3f(skySunColor_, light_.sunColor.r, light_.sunColor.g, light_.sunColor.b);
  glUniform1f(skyAmbient_, light_.ambient);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, kSkyVertices);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Draws cells, loose items and sky from one eye; used for the main view and for the overhead map.
// Solid things come first, then the sky, then see-through things. ShadowPass must have run before
// when `withShadows` is true. `itemsDrawn` is added to, not reset, and may be null.
void SceneDrawer::ColourPass(const Mat4& viewProj, Vec3 eye, bool withShadows, bool sky, bool depthFirst,
                             int* itemsDrawn) {
  glUseProgram(program_);
  glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, viewProj.m);
  glUniformMatrix4fv(u_.lightViewProj, 1, GL_FALSE, lightViewProj_.m);
  const Vec3 sun = Normalized(light_.sun);
  glUniform3f(u_.sunDir, sun.x, sun.y, sun.z);
  glUniform3f(u_.sunColor, light_.sunColor.r, light_.sunColor.g, light_.sunColor.b);
  glUniform1f(u_.ambient, light_.ambient);
  glUniform3f(u_.fogColor, light_.fog.r, light_.fog.g, light_.fog.b);
  glUniform2f(u_.fog, light_.fogStart, light_.fogEnd);
  glUniform3f(u_.eye, eye.x, eye.y, eye.z);
  glUniform1i(u_.shadows, withShadows ? 1 : 0);
  // Texture unit 0 holds the shape's picture and unit 1 the shadow map. Unit 0 is made active
  // again below because the loop over the batches binds its textures there.
  glUniform1i(u_.tex, 0);
  glUniform1i(u_.shadowMap, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);
  const Frustum view = Frustum::Of(viewProj);
  BuildBatches(view, false);
  if (depthFirst) {
    // Depth first: on a software renderer shading is most of a frame, and with the nearest
    // surface known each pixel is shaded once, not once for every surface drawn over it.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The depth program with the camera's matrix in place of the light's.
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, viewProj.m);
    DrawCells(view, eye, false, nullptr);
    for (const Batch& b : batches_) {
      // The sort put see-through batches last, so everything from here on is see-through. They
      // must not write depth, or they would hide what should show through them.
      if (b.seeThrough) break;
      BindInstances(*b.mesh, b.first);
      glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, b.count);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The nearest surfaces now meet their own depth in the buffer; GL_LESS would reject all of
    // them.
    glDepthFunc(GL_LEQUAL);
    glUseProgram(program_);
  }
  glUniform1i(u_.textured, 0);
  DrawCells(view, eye, false, itemsDrawn);
  bool skyDrawn = !sky;
  for (const Batch& b : batches_) {
    // The sky goes in just before the first see-through batch, so glass and glows blend over it
    // and not over the clear colour.
    if (b.seeThrough && !skyDrawn) {
      SkyPass(viewProj, eye);
      skyDrawn = true;
      glUseProgram(program_);
      // SkyPass ended with GL_LESS, which is put back to the comparison used after the depth-first
      // step.
      glDepthFunc(GL_LEQUAL);
    }
    glDepthMask(b.seeThrough ? GL_FALSE : GL_TRUE);
    glUniform1i(u_.textured, b.texture ? 1 : 0);
    if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
    BindInstances(*b.mesh, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, b.count);
  }
  // No see-through batch came up, so the sky has not been drawn yet.
  if (!skyDrawn) SkyPass(viewProj, eye);
  if (itemsDrawn) *itemsDrawn += static_cast<int>(drawn_.size());
  glDepthFunc(GL_LESS);
  // A depth clear has no effect while the mask is off, and a see-through batch may have been the
  // last one drawn.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// A square in the top right corner, in pixels with y counted down. For 1280 by 720, side is
// floor(187.2) = 187 and margin floor(11.22) = 11, so x = 1280 - 187 - 11 = 1082 and y = 11.
void SceneDrawer::MinimapRect(Vec2 size, float& x, float& y, float& side) {
  side = std::floor(std::min(size.x, size.y) * 0.26f);
  const float margin = std::floor(side * 0.06f);
  x = size.x - side - margin;
  y = margin;
}

// Draws one frame of `size` pixels into the framebuffer bound by the caller.
void SceneDrawer::Draw(Vec2 size) {
  if (!error_.empty()) return;
  World& world = world_;
  Update();
  const ViewSetup view = ChooseView(world, cameras_.Items(), following_.fallbackTag);
  Vec3 right, up;
  LookFrame(view.forward, right, up);

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Centred 20 ahead of the eye, so that more of the map falls on what is in view. It comes before
  // the viewport is set, because it leaves the viewport at the size of the shadow map.
  if (shadows_) ShadowPass(view.eye + Normalized(view.forward) * 20);

  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  glViewport(0, 0, w, h);
  glClearColor(light_.sky.r, light_.sky.g, light_.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const float aspect = h > 0 ? size.x / size.y : 1;
  const Mat4 viewProj = Mat4::Perspective(view.fieldOfView, aspect, view.nearPlane, view.farPlane) *
                        Mat4::View(view.eye, right, up, view.forward);
  shapesDrawn_ = 0;
  ColourPass(viewProj, view.eye, shadows_, true, true, &shapesDrawn_);

  const GameObject* followed =
      minimap_ && !following_.minimapTag.empty() ? world.FindWithTag(following_.minimapTag) : nullptr;
  // Where the scene puts its minimap: a widget of its own, shown or hidden by the game.
  const GameObject* viewWidget = nullptr;
  for (const MinimapView* v : mapViews_.Items()) {
    // mapViews_ holds the views that are off as well, so each is checked here; among those on, the
    // oldest object wins.
    if (v->IsActiveAndEnabled() && (!viewWidget || v->GetGameObject().GetId() < viewWidget->GetId())) {
      viewWidget = &v->GetGameObject();
    }
  }
  float mx = 0, my = 0, side = 0;
  if (viewWidget) {
    ScreenRect r;
    // When the widget has no rectangle, side stays 0 and the map is not drawn.
    if (FindScreenRect(world, size, *viewWidget, r)) {
      side = std::floor(std::min(r.width, r.height));
      mx = std::floor(r.x + (r.width - side) / 2);
      my = std::floor(r.y + (r.height - side) / 2);
    }
  } else if (mapViews_.Items().empty()) {
    // Only for a world with no map view at all. If there are views but all are off, side stays 0,
    // so switching the widget off hides the map.
    MinimapRect(size, mx, my, side);
  }
  if (followed && side >= 8) {
    // The minimap keeps its own height in the store; no behaviour writes it.
    const float stored =
        following_.heightKey.empty() ? following_.height : world.Prefs().GetFloat(following_.heightKey, following_.height);
    // Bounds a height that comes from the store and could hold any number.
    const float height = std::clamp(stored, 5.0f, 2000.0f);
    const Vec3 target = followed->GetTransform().GetPosition();
    Vec3 heading = followed->GetTransform().GetForward();
    heading.y = 0;
    heading = Normalized(heading);
    const Vec3 eye = target + Vec3{0, height, 0};
    const Vec3 down{0, -1, 0};
    // The heading is the map's up, so the map turns with the followed object. Facing +z, the cross
    // product is +x, which puts the object's right hand on the right of the map. LookFrame is no
    // use here: looking straight down it takes a fixed up.
    const Vec3 mapRight = Cross(heading, down);
    // GL counts y from the bottom: on a height of 720, a map at my = 11 with side 187 starts at
    // 720 - 11 - 187 = 522.
    const int gx = static_cast<int>(mx), gy = static_cast<int>(size.y - my - side), gs = static_cast<int>(side);
    glEnable(GL_SCISSOR_TEST);
    // A clear ignores the viewport and obeys only the scissor. This first one is 3 pixels wider on
    // each side and leaves a dark frame once the inner square is cleared over it.
    glScissor(gx - 3, gy - 3, gs + 6, gs + 6);
    glClearColor(0.08f, 0.1f, 0.14f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(gx, gy, gs, gs);
    glViewport(gx, gy, gs, gs);
    glClearColor(light_.sky.r * 0.6f, light_.sky.g * 0.6f, light_.sky.b * 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The colour and sky passes read the light from this member, so it is changed for the map and
    // put back right after.
    const Lighting kept = light_;
    light_.fogStart = 1e6f;  // the map shows the ground below, never the fog
    light_.fogEnd = 2e6f;
    // Far enough to reach the ground however high the followed object flies.
    const float reach = std::max(height * 3, eye.y - (hasGround_ ? groundY_ : 0) + height);
    const Mat4 mapProj = Mat4::Perspective(60, 1, 1, reach) * Mat4::View(eye, mapRight, heading, down);
    // No shadows, as the shadow map covers only the surroundings of the main view. The sky pass is
    // asked for only when there is ground to carry on past its edge; otherwise the dimmed clear
    // colour stays. Items drawn here are not counted.
    ColourPass(mapProj, eye, false, hasGround_, false, nullptr);
    light_ = kept;
    glDisable(GL_SCISSOR_TEST);
    // Back to the whole target for whatever is drawn after the scene.
    glViewport(0, 0, w, h);
  }
}

}  // namespace engine
