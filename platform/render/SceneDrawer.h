#pragma once
// Draws the world's Shapes from the active camera: the sun's light with shadows, the scene's fog
// and sky colour, bright unlit effects, and the minimap from above the object tagged
// "follow_this". Needs a current GL 3.3 context for its whole life.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Visuals.h"
#include "platform/render/ComponentSet.h"
#include "platform/render/RenderMath.h"

namespace engine {

class World;
class TextureCache;

/// One bright point of an effect, in world space.
struct Particle {
  Vec3 position;
  float size = 0.2f;
  Color color{1, 0.8f, 0.3f};
};

struct ViewSetup {
  Vec3 eye;
  Vec3 forward{0, 0, 1};
  float fieldOfView = 60;
  float nearPlane = 0.1f;
  float farPlane = 1000;
  bool fromCamera = false;  // false: no active camera, the fallback view
};

/// The view of the camera with the highest depth among `cameras` (those on now); without one, a
/// view from behind and above the object tagged "Player" (or the origin).
ViewSetup ChooseView(const World& world, const std::vector<Camera*>& cameras);

class SceneDrawer {
 public:
  /// Draws `world`, which must outlive the drawer.
  SceneDrawer(World& world, TextureCache& textures);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  /// Empty when the shaders built; otherwise why not (nothing is drawn then).
  const std::string& GetError() const { return error_; }

  /// Clears to the sky and draws the scene into the whole drawable of `size` pixels, then the
  /// minimap in its corner when something carries "follow_this".
  void Draw(Vec2 size);

  void SetShadows(bool on) { shadows_ = on; }
  void SetMinimap(bool on) { minimap_ = on; }
  /// Effects that are not Shapes (particle systems) hand their particles in here, each frame.
  void SetParticleSource(std::function<void(const World&, std::vector<Particle>&)> source) {
    particleSource_ = std::move(source);
  }

  /// Where the minimap sits, in pixels from the top-left of a drawable of `size`.
  static void MinimapRect(Vec2 size, float& x, float& y, float& side);
  /// Shapes drawn in the last frame's main view.
  int GetShapesDrawn() const { return shapesDrawn_; }

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0;
    int count = 0;
  };
  struct Item {
    Mat4 model;
    float normal[9];
    Color color;
    unsigned texture = 0;
    bool emissive = false;
    const Mesh* mesh = nullptr;
  };
  struct Lighting {
    Color sky{0.55f, 0.72f, 0.9f};
    Vec3 sun{-0.4f, -1, -0.3f};
    Color sunColor{1, 0.96f, 0.88f};
    float ambient = 0.35f;
    Color fog{0.7f, 0.78f, 0.86f};
    float fogStart = 80, fogEnd = 400;
  };

  Mesh MakeMesh(const std::vector<struct MeshVertex>& v);
  void Collect();
  void AddShape(const Shape& shape);
  void AddItem(const Mat4& model, Quat rotation, Vec3 scale, const Color& color, unsigned tex, bool emissive,
               const Mesh& mesh);
  // Items of one mesh and texture draw as one instanced call; within a batch the shadow casters
  // come first, so the shadow pass draws a prefix of it.
  struct Batch {
    const Mesh* mesh = nullptr;
    unsigned texture = 0;
    int first = 0, count = 0;
    int casterFirst = 0, casters = 0;
    bool seeThrough = false;
  };
  static bool SeeThrough(const Item& it) { return it.color.a < 0.999f; }
  void BuildBatches();
  void BindInstances(const Mesh& mesh, int first);
  void ShadowPass(Vec3 focus);
  void ColourPass(const Mat4& viewProj, Vec3 eye, bool withShadows);

  World& world_;
  TextureCache& textures_;
  ComponentSet<Shape> shapes_;
  ComponentSet<Camera> cameras_;
  ComponentSet<SceneLighting> lights_;
  std::string error_;
  unsigned program_ = 0, depthProgram_ = 0;
  Mesh box_, plane_, sphere_, cylinder_;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 512;
  Mat4 lightViewProj_;
  bool shadows_ = true;
  bool minimap_ = true;
  Lighting light_;
  std::vector<Item> items_;
  std::vector<Batch> batches_;
  std::vector<float> instanceData_;
  unsigned instanceVbo_ = 0;
  std::vector<Particle> particles_;
  std::function<void(const World&, std::vector<Particle>&)> particleSource_;
  int shapesDrawn_ = 0;
};

}  // namespace engine
