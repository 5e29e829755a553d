/*
 * Draws the world's shapes and particles with instanced GL calls: first their depth as the sun
 * sees them, then their colours, then a second colour pass from above for the minimap. Draw runs
 * the frame in a fixed order: the items are collected, sorted into batches and uploaded once, and
 * both kinds of pass then read ranges of that one instance buffer. The shadow pass leaves behind
 * the light matrix and the depth texture that the colour pass samples, so it has to run first.
 * Construction, drawing and destruction all need the GL context to be current.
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

// A mat4 input takes four locations and a mat3 three, so iModel fills 3 to 6 and iNormal 7 to 9,
// and the colour starts at 10. BindInstances relies on the same numbers.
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

// Emissive surfaces skip sun and shadow but still get fog. uSunDir points the way the light
// travels, hence the minus in the dot product. Points outside the shadow map count as lit, and the
// 0.002 taken off the depth keeps a surface from shadowing itself through rounding. Fog grows
// linearly with distance: with uFog = (50, 150), a point 100 away is half fog.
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

// Uses locations 0 and 3 just as the colour shader does, so the same vertex arrays and instance
// pointers serve both programs.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPos, 1.0); }
)";

// Nothing to output: the depth is written without the shader's help, and the shadow framebuffer
// has no colour attachment.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Returns the shader even when it fails; the caller learns of it through `error` alone, which
// stays untouched on success.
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

// Builds a program from two sources. `error` may already hold a message from a compile here or
// from an earlier program; a failed link then adds nothing, so the first cause is not buried under
// its consequence.
unsigned Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error), f = Compile(GL_FRAGMENT_SHADER, fs, error);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them when the program goes.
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

// Gives -1 for a name the linked program does not use, and GL silently ignores a uniform set at
// -1.
GLint U(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// Multiplies local scales from the object up to its root, axis by axis and without regard to
// rotations between them: 2 under a parent of 3 gives 6.
Vec3 WorldScale(const GameObject& o) {
  Vec3 s = Vec3::One();
  for (const GameObject* p = &o; p; p = p->GetParent()) {
    const Vec3 l = p->GetTransform().GetLocalScale();
    s = {s.x * l.x, s.y * l.y, s.z * l.z};
  }
  return s;
}

}  // namespace

// Takes the enabled camera of the greatest depth, or without one makes up a view from behind the
// object tagged Player, or behind the origin if there is none.
ViewSetup ChooseView(const World& world, const std::vector<Camera*>& cameras) {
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
    // Keeps far at least 1 beyond near, because the projection divides by their difference: planes
    // of 0 and 0 become 0.01 and 1.01.
    view.nearPlane = std::max(0.01f, best->nearPlane);
    view.farPlane = std::max(view.nearPlane + 1, best->farPlane);
    view.fromCamera = true;
    return view;
  }
  Vec3 target{};
  Vec3 facing{0, 0, 1};
  if (const GameObject* player = world.FindWithTag("Player")) {
    target = player->GetTransform().GetPosition();
    facing = player->GetTransform().GetForward();
  }
  // Flattened so that a tilted player does not tip the view; one facing straight up or down falls
  // back to +z inside Normalized.
  facing.y = 0;
  facing = Normalized(facing);
  // For a player at the origin facing +z the eye is at (0, 3.5, -7), and it looks along (0, -2.5,
  // 7), at a point 1 above the player's position.
  view.eye = target - facing * 7 + Vec3{0, 3.5f, 0};
  view.forward = Normalized(target + Vec3{0, 1, 0} - view.eye);
  return view;
}

// The shape, camera and light sets are tied to the world here and read afresh in each Draw. A
// shader failure does not throw; it stays in error_, which Draw checks.
SceneDrawer::SceneDrawer(World& world, TextureCache& textures)
    : world_(world), textures_(textures), shapes_(world), cameras_(world), lights_(world) {
  program_ = Link(kVertex, kFragment, error_);
  depthProgram_ = Link(kDepthVertex, kDepthFragment, error_);
  box_ = MakeMesh(MakeBoxMesh());
  plane_ = MakeMesh(MakePlaneMesh());
  sphere_ = MakeMesh(MakeSphereMesh(20, 12));
  cylinder_ = MakeMesh(MakeCylinderMesh(20));
  glGenBuffers(1, &instanceVbo_);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how much of the sample passes the test instead of a
  // depth. LEQUAL means lit where the point is no farther from the sun than what the map holds.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  // The caller may have its own framebuffer bound, so the binding is noted here and put back at
  // the end.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // There is no colour attachment, and GL 3.3 calls a framebuffer incomplete if its draw or read
  // buffer names a missing one.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("the shadow map cannot be drawn on this GL; the scene is drawn without shadows");
    shadows_ = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

SceneDrawer::~SceneDrawer() {
  for (Mesh* m : {&box_, &plane_, &sphere_, &cylinder_}) {
    glDeleteBuffers(1, &m->vbo);
    glDeleteVertexArrays(1, &m->vao);
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  glDeleteProgram(program_);
  glDeleteProgram(depthProgram_);
}

// Uploads the vertices once and records their layout in a vertex array at locations 0 to 2. The
// per-instance locations are added to the same array later, by BindInstances.
SceneDrawer::Mesh SceneDrawer::MakeMesh(const std::vector<MeshVertex>& v) {
  Mesh m;
  m.count = static_cast<int>(v.size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), GL_STATIC_DRAW);
  // Each pointer call below captures the buffer bound at that moment, so m.vbo has to be bound
  // before them.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, u)));
  glBindVertexArray(0);
  return m;
}

// Queues one instance. `rotation` and `scale` repeat what `model` already contains, but apart, so
// that the normal matrix needs no general inverse.
void SceneDrawer::AddItem(const Mat4& model, Quat rotation, Vec3 scale, const Color& color, unsigned tex, bool emissive,
                          const Mesh& mesh) {
  Item item;
  item.model = model;
  // The inverse transpose of rotation times scale is the rotation times the inverse scale.
  const Vec3 axes[3] = {rotation * Vec3{1, 0, 0}, rotation * Vec3{0, 1, 0}, rotation * Vec3{0, 0, 1}};
  // A scale of 2 gives 0.5, and a flattened axis gives 0 instead of a division by zero. The
  // lengths need not be right, as the fragment shader normalizes.
  const float inv[3] = {scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, scale.z != 0 ? 1 / scale.z : 0};
  for (int c = 0; c < 3; ++c) {
    item.normal[c * 3 + 0] = axes[c].x * inv[c];
    item.normal[c * 3 + 1] = axes[c].y * inv[c];
    item.normal[c * 3 + 2] = axes[c].z * inv[c];
  }
  item.color = color;
  item.texture = tex;
  item.emissive = emissive;
  // Only the address is kept, so `mesh` must be one of the drawer's own members; sorting and
  // batching compare these addresses.
  item.mesh = &mesh;
  items_.push_back(item);
}

// Turns a shape into one item, or three for a capsule, by putting the shape's own centre and size
// inside the object's transform.
void SceneDrawer::AddShape(const Shape& shape) {
  const GameObject& o = shape.GetGameObject();
  const Transform& t = o.GetTransform();
  const Quat rotation = t.GetRotation();
  const Vec3 objectScale = WorldScale(o);
  // Read from right to left: scale first, then rotate, then move. Another order would shear the
  // shape or swing it around the origin.
  const Mat4 base = Mat4::Translation(t.GetPosition()) * Mat4::Rotation(rotation) * Mat4::Scale(objectScale);
  const unsigned tex = shape.texture ? textures_.Get(shape.texture.path) : 0;
  auto add = [&](Vec3 center, Vec3 size, const Mesh& mesh) {
    // Serves the normals only; the model matrix gets the same scales through `base` and `size`.
    const Vec3 total{objectScale.x * size.x, objectScale.y * size.y, objectScale.z * size.z};
    AddItem(base * Mat4::Translation(center) * Mat4::Scale(size), rotation, total, shape.color, tex, shape.emissive,
            mesh);
  };
  const Vec3 s = shape.size;
  switch (shape.kind) {
    case ShapeKind::Box: add(shape.center, s, box_); break;
    // A plane has no thickness, so the shape's y size is ignored and 1 keeps its normal usable.
    case ShapeKind::Plane: add(shape.center, {s.x, 1, s.z}, plane_); break;
    case ShapeKind::Sphere: add(shape.center, s, sphere_); break;
    case ShapeKind::Cylinder: add(shape.center, s, cylinder_); break;
    case ShapeKind::Capsule: {
      // Round ends of the capsule's own radius, not stretched by its height.
      const float diameter = std::min(s.x, s.z);
      // Size (1, 2, 1) gives diameter 1 and body 1, with the balls 0.5 above and below the centre,
      // so body and diameter add up to the height of 2. A capsule lower than its diameter gets
      // body 0 and both balls in the middle.
      const float body = std::max(0.0f, s.y - diameter);
      add(shape.center, {s.x, body, s.z}, cylinder_);
      add(shape.center + Vec3{0, body * 0.5f, 0}, {s.x, diameter, s.z}, sphere_);
      add(shape.center - Vec3{0, body * 0.5f, 0}, {s.x, diameter, s.z}, sphere_);
      break;
    }
  }
}

// Rebuilds the frame's items from nothing, so an object that has gone needs no removal here.
void SceneDrawer::Collect() {
  items_.clear();
  for (const Shape* shape : shapes_.Items()) AddShape(*shape);
  // Back to the defaults first, or a scene without lighting would keep the previous one's.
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
  if (particleSource_) particleSource_(world_, particles_);
  for (const Particle& p : particles_) {
    const Vec3 s{p.size, p.size, p.size};
    // Passed as emissive, so particles are drawn unlit and BuildBatches leaves them out of the
    // shadow casters.
    AddItem(Mat4::Translation(p.position) * Mat4::Scale(s), Quat::Identity(), s, p.color, 0, true, sphere_);
  }
}

namespace {
// That is 30 floats, or 120 bytes, an instance. The offsets written in BuildBatches and read in
// BindInstances must change along with it.
constexpr int kInstanceFloats = 16 + 9 + 4 + 1;  // model, normal matrix, colour, emissive
}  // namespace

// Sorts the items so that those sharing mesh, texture and transparency lie together, cuts them
// into runs that take one draw call each, and uploads their data in the same order.
void SceneDrawer::BuildBatches() {
  // Effects glow and cast nothing; a plane (the ground) would only shade itself, and filling the
  // whole shadow map with it was most of the pass's cost on a software renderer.
  auto caster = [this](const Item& it) { return !it.emissive && it.mesh != &plane_; };
  // See-through things come last and leave the depth buffer alone: drawn among the rest, a
  // glowing ball's own far side blended over its near side in rings.
  std::stable_sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
    // True only when b alone is see-through, which puts solid items first.
    if (SeeThrough(a) != SeeThrough(b)) return SeeThrough(b);
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    // Casters lead within a batch, so the shadow pass can draw them as one unbroken range: of five
    // boxes with two emissive, it draws the first three.
    return caster(a) && !caster(b);
  });
  batches_.clear();
  instanceData_.resize(items_.size() * kInstanceFloats);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    float* f = &instanceData_[i * kInstanceFloats];
    std::copy(std::begin(it.model.m), std::end(it.model.m), f);
    std::copy(std::begin(it.normal), std::end(it.normal), f + 16);
    f[25] = it.color.r, f[26] = it.color.g, f[27] = it.color.b, f[28] = it.color.a;
    f[29] = it.emissive ? 1.0f : 0.0f;
    if (batches_.empty() || batches_.back().mesh != it.mesh || batches_.back().texture != it.texture ||
        batches_.back().seeThrough != SeeThrough(it)) {
      Batch b;
      b.mesh = it.mesh;
      b.texture = it.texture;
      b.seeThrough = SeeThrough(it);
      // The casters, if there are any, begin where the batch does, thanks to the sort.
      b.first = b.casterFirst = static_cast<int>(i);
      batches_.push_back(b);
    }
    ++batches_.back().count;
    if (caster(it)) ++batches_.back().casters;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Gives the buffer new storage each frame, so the driver need not wait for draws still reading
  // the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
}

// GL 3.3 has no draw call that starts at a given instance, so the start goes into the pointers:
// first = 10 begins at byte 1200. The mesh's array stays bound for the draw that must follow.
void SceneDrawer::BindInstances(const Mesh& mesh, int first) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  const std::size_t base = static_cast<std::size_t>(first) * stride;
  auto attribute = [&](GLuint location, GLint size, std::size_t floatOffset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + floatOffset * sizeof(float)));
    // Steps once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  // A matrix goes in column by column, one location each: the model at floats 0 to 15, the normal
  // matrix at 16 to 24.
  for (GLuint c = 0; c < 4; ++c) attribute(3 + c, 4, c * 4);
  for (GLuint c = 0; c < 3; ++c) attribute(7 + c, 3, 16 + c * 3);
  attribute(10, 4, 25);
  attribute(11, 1, 29);
}

// Fills the shadow map around `focus` from the batches already uploaded. It leaves the viewport at
// the map's size, so the caller must set its own afterwards.
void SceneDrawer::ShadowPass(Vec3 focus) {
  const Vec3 sun = Normalized(light_.sun);
  Vec3 right, up;
  LookFrame(sun, right, up);
  const float reach = 22;
  // The box is 44 by 44 units across the sun's direction. Starting 150 back with planes at 1 and
  // 300 puts `focus` near the middle of the depth range, so things well in front of it still cast.
  lightViewProj_ = Mat4::Orthographic(reach, reach, 1, 300) * Mat4::View(focus - sun * 150, right, up, sun);
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(U(depthProgram_, "uLightViewProj"), 1, GL_FALSE, lightViewProj_.m);
  for (const Batch& b : batches_) {
    if (b.casters == 0) continue;
    BindInstances(*b.mesh, b.casterFirst);
    glDrawArraysInstanced(GL_TRIANGLES, 0, b.mesh->count, b.casters);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

// Draws the batches from any viewpoint. Sun, ambient and fog come from light_, which is how Draw
// can change the fog for the minimap.
void SceneDrawer::ColourPass(const Mat4& viewProj, Vec3 eye, bool withShadows) {
  glUseProgram(program_);
  glUniformMatrix4fv(U(program_, "uViewProj"), 1, GL_FALSE, viewProj.m);
  glUniformMatrix4fv(U(program_, "uLightViewProj"), 1, GL_FALSE, lightViewProj_.m);
  const Vec3 sun = Normalized(light_.sun);
  glUniform3f(U(program_, "uSunDir"), sun.x, sun.y, sun.z);
  glUniform3f(U(program_, "uSunColor"), light_.sunColor.r, light_.sunColor.g, light_.sunColor.b);
  glUniform1f(U(program_, "uAmbient"), light_.ambient);
  glUniform3f(U(program_, "uFogColor"), light_.fog.r, light_.fog.g, light_.fog.b);
  glUniform2f(U(program_, "uFog"), light_.fogStart, light_.fogEnd);
  glUniform3f(U(program_, "uEye"), eye.x, eye.y, eye.z);
  glUniform1i(U(program_, "uShadows"), withShadows ? 1 : 0);
  glUniform1i(U(program_, "uTex"), 0);
  glUniform1i(U(program_, "uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  // Unit 0 must be the active one from here, or the loop's texture binds would replace the shadow
  // map on unit 1.
  glActiveTexture(GL_TEXTURE0);
  const GLint textured = U(program_, "uTextured");
  for (const Batch& b : batches_) {
    // See-through items are still tested against the depth of solid ones; they just do not write
    // their own.
    glDepthMask(b.seeThrough ? GL_FALSE : GL_TRUE);
    glUniform1i(textured, b.texture ? 1 : 0);
    if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
    BindInstances(*b.mesh, b.first);
    glDrawArraysInstanced(GL_TRIANGLES, 0, b.mesh->count, b.count);
  }
  // Clearing depth obeys this mask too, so leaving it off would make the next depth clear do
  // nothing.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// A square in the top right corner, with y counted from the top. At 1280x720 the side is 187 and
// the margin 11, which gives x = 1082 and y = 11.
void SceneDrawer::MinimapRect(Vec2 size, float& x, float& y, float& side) {
  side = std::floor(std::min(size.x, size.y) * 0.26f);
  const float margin = std::floor(side * 0.06f);
  x = size.x - side - margin;
  y = margin;
}

// Draws into whichever framebuffer the caller has bound, `size` being its size in pixels. After a
// shader failure it returns at once, without even clearing.
void SceneDrawer::Draw(Vec2 size) {
  if (!error_.empty()) return;
  World& world = world_;
  Collect();
  shapesDrawn_ = static_cast<int>(items_.size());
  BuildBatches();
  const ViewSetup view = ChooseView(world, cameras_.Items());
  Vec3 right, up;
  LookFrame(view.forward, right, up);

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Centred 20 ahead of the eye because the map reaches only 22 each way; centred on the eye, much
  // of it would cover ground behind the camera.
  if (shadows_) ShadowPass(view.eye + Normalized(view.forward) * 20);

  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  glViewport(0, 0, w, h);
  glClearColor(light_.sky.r, light_.sky.g, light_.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A window of no height would otherwise divide by zero.
  const float aspect = h > 0 ? size.x / size.y : 1;
  const Mat4 viewProj = Mat4::Perspective(view.fieldOfView, aspect, view.nearPlane, view.farPlane) *
                        Mat4::View(view.eye, right, up, view.forward);
  ColourPass(viewProj, view.eye, shadows_);

  const GameObject* followed = minimap_ ? world.FindWithTag("follow_this") : nullptr;
  // Where the scene puts its minimap: a widget of its own, shown or hidden by the game.
  bool anyView = false;
  const GameObject* viewWidget = nullptr;
  world.ForEachObject([&](GameObject& o) {
    const MinimapView* v = o.FindComponent<MinimapView>();
    if (!v) return;
    // Set even by a view that is switched off, so hiding the widget hides the map instead of
    // bringing back the corner one.
    anyView = true;
    if (!viewWidget && v->IsActiveAndEnabled()) viewWidget = &o;
  });
  float mx = 0, my = 0, side = 0;
  if (viewWidget) {
    ScreenRect r;
    if (FindScreenRect(world, size, *viewWidget, r)) {
      // The largest square centred in the widget: 200 by 100 gives a side of 100, moved 50 to the
      // right. If no rectangle is found, side stays 0 and no map is drawn.
      side = std::floor(std::min(r.width, r.height));
      mx = std::floor(r.x + (r.width - side) / 2);
      my = std::floor(r.y + (r.height - side) / 2);
    }
  } else if (!anyView) {
    MinimapRect(size, mx, my, side);
  }
  if (followed && side >= 8) {
    // The minimap keeps its own height in the store; no behaviour writes it.
    const float height = std::clamp(world.Prefs().GetFloat("MinimapCameraHeight", 40.0f), 5.0f, 2000.0f);
    const Vec3 target = followed->GetTransform().GetPosition();
    Vec3 heading = followed->GetTransform().GetForward();
    heading.y = 0;
    heading = Normalized(heading);
    const Vec3 eye = target + Vec3{0, height, 0};
    const Vec3 down{0, -1, 0};
    // The heading serves as the map's up, so the followed object faces the top. Heading +z gives
    // +x as right.
    const Vec3 mapRight = Cross(heading, down);
    // GL counts y from the bottom: a top of 11 and a side of 187 in a height of 720 give 522.
    const int gx = static_cast<int>(mx), gy = static_cast<int>(size.y - my - side), gs = static_cast<int>(side);
    glEnable(GL_SCISSOR_TEST);
    // A clear ignores the viewport but obeys the scissor, so the wider box leaves a dark frame 3
    // pixels thick around the map.
    glScissor(gx - 3, gy - 3, gs + 6, gs + 6);
    glClearColor(0.08f, 0.1f, 0.14f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(gx, gy, gs, gs);
    glViewport(gx, gy, gs, gs);
    glClearColor(light_.sky.r * 0.6f, light_.sky.g * 0.6f, light_.sky.b * 0.6f, 1);
    // The depth goes too, or what the main view drew here would hide parts of the map.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Lighting kept = light_;
    light_.fogStart = 1e6f;  // the map shows the ground below, never the fog
    light_.fogEnd = 2e6f;
    // At height 40 the 60 degree view spans about 46 units of ground, and the far plane at 120
    // lies well below it.
    const Mat4 mapProj = Mat4::Perspective(60, 1, 1, height * 3) * Mat4::View(eye, mapRight, heading, down);
    // Without shadows, since the shadow map was fitted to the main view and covers only its
    // surroundings.
    ColourPass(mapProj, eye, false);
    light_ = kept;
    // Whatever is drawn next over the scene needs the full window again.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
  }
}

}  // namespace engine
