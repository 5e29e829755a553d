#pragma once
// Draws the world's Shapes from the active camera: the sun's light with shadows, the scene's fog
// and sky colour, bright unlit effects, and the minimap from above the object the game names by
// its tag (DrawerFollowing). Needs a current GL 3.3 context for its whole life.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Visuals.h"
#include "platform/render/ComponentSet.h"
#include "platform/render/RenderMath.h"

namespace engine {

class World;
class GameObject;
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

/// What the drawer follows, as the game names it. Empty tags follow nothing.
struct DrawerFollowing {
  std::string minimapTag;    // the minimap looks down on the first object with this tag
  std::string heightKey;     // the store's float key of the minimap camera's height; empty: `height`
  float height = 40;         // metres, while the key is absent (or unnamed)
  std::string fallbackTag;   // with no active camera, the view follows this object from behind
};

/// The view of the camera with the highest depth among `cameras` (those on now); without one, a
/// view from behind and above the object tagged `fallbackTag` (or the origin).
ViewSetup ChooseView(const World& world, const std::vector<Camera*>& cameras, const std::string& fallbackTag = "");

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
  /// minimap in its corner when something carries the minimap's tag.
  void Draw(Vec2 size);

  void SetShadows(bool on) { shadows_ = on; }
  void SetMinimap(bool on) { minimap_ = on; }
  /// The tags and the store key the game follows with; nothing is followed until it is set.
  void SetFollowing(DrawerFollowing following) { following_ = std::move(following); }
  /// Effects that are not Shapes (particle systems) hand their particles in here, each frame.
  void SetParticleSource(std::function<void(const World&, std::vector<Particle>&)> source) {
    particleSource_ = std::move(source);
  }

  /// Where the minimap sits, in pixels from the top-left of a drawable of `size`.
  static void MinimapRect(Vec2 size, float& x, float& y, float& side);
  /// Solids drawn in the last frame's main view (a capsule is three), what its view left out not
  /// counted.
  int GetShapesDrawn() const { return shapesDrawn_; }
  /// Shapes standing still long enough to be drawn from the merged town buffers.
  int GetSettledShapes() const { return settledShapes_; }

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int count = 0;  // indices
    std::vector<struct MeshVertex> vertices;
    std::vector<unsigned> indices;
  };
  struct Item {
    Mat4 model;
    float normal[9];
    Color color;
    unsigned texture = 0;
    bool emissive = false;
    const Mesh* mesh = nullptr;
    Vec3 lo, hi;  // the world box it fills
  };
  struct Lighting {
    Color sky{0.55f, 0.72f, 0.9f};
    Vec3 sun{-0.4f, -1, -0.3f};
    Color sunColor{1, 0.96f, 0.88f};
    float ambient = 0.35f;
    Color fog{0.7f, 0.78f, 0.86f};
    float fogStart = 80, fogEnd = 400;
  };
  /// The six planes of a view's box, from its view-projection; what lies wholly outside one of
  /// them is not drawn.
  struct Frustum {
    float planes[6][4];
    static Frustum Of(const Mat4& viewProj);
    bool Sees(Vec3 lo, Vec3 hi) const;
  };
  // A shape that has stood still since it came on is merged with its neighbours into one buffer
  // and drawn into the town's shadow map once; one that moves or changes is drawn on its own.
  enum class Motion { Settling, Still, Moving };
  struct Tracked {
    const Shape* shape = nullptr;
    ShapeKind kind = ShapeKind::Box;
    Vec3 center, size;
    Color color;
    std::string texture;
    bool emissive = false;
    Item items[3];
    int itemCount = 0;
    Motion motion = Motion::Settling;
    int stillFrames = 0;
    bool moved = true;
    int cell = -1;
  };
  // Still shapes by square of the ground, in one buffer each: shadow casters first.
  struct Cell {
    int x = 0, z = 0;
    std::vector<Tracked*> members;
    bool dirty = false;
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indices = 0, casterIndices = 0, items = 0;
    Vec3 lo, hi;
  };
  // Items of one mesh and texture draw as one instanced call.
  struct Batch {
    const Mesh* mesh = nullptr;
    unsigned texture = 0;
    int first = 0, count = 0;
    bool seeThrough = false;
  };
  struct Uniforms {
    int viewProj, lightViewProj, textured, tex, shadows, shadowMap, sunDir, sunColor, ambient, fogColor, fog, eye;
  };

  Mesh MakeMesh(const std::vector<struct MeshVertex>& triangles);
  void FreeMesh(Mesh& m);
  void Track(const Shape& shape);
  void Untrack(const Shape& shape);
  void Update();
  bool Refresh(Tracked& t);
  void MakeItems(Tracked& t);
  void AddItem(std::vector<Item>& out, const Mat4& model, Quat rotation, Vec3 scale, const Color& color, unsigned tex,
               bool emissive, const Mesh& mesh);
  void Settle(Tracked& t);
  void Unsettle(Tracked& t);
  void RebuildCell(Cell& cell);
  bool Casts(const Item& it) const { return !it.emissive && it.mesh != &plane_; }
  static bool SeeThrough(const Item& it) { return it.color.a < 0.999f; }
  void BuildBatches(const Frustum& view, bool castersOnly);
  void BindInstances(const Mesh& mesh, int first);
  void DrawCells(const Frustum& view, Vec3 eye, bool castersOnly, int* itemsDrawn);
  void ShadowPass(Vec3 focus);
  void TownShadow(Vec3 center);
  void SkyPass(const Mat4& viewProj, Vec3 eye);
  void ColourPass(const Mat4& viewProj, Vec3 eye, bool withShadows, bool sky, bool depthFirst, int* itemsDrawn);

  World& world_;
  TextureCache& textures_;
  ComponentSet<Camera> cameras_;
  ComponentSet<SceneLighting> lights_;
  ComponentSet<MinimapView> mapViews_;
  HookId shapeHooks_ = 0;
  uint32_t changes_ = 0;
  std::string error_;
  unsigned program_ = 0, depthProgram_ = 0, copyProgram_ = 0, skyProgram_ = 0;
  Uniforms u_{};
  int depthLightViewProj_ = -1;
  int copyOffset_ = -1, copyScale_ = -1, copyTown_ = -1;
  int skyInverse_ = -1, skyEye_ = -1, skyColor_ = -1, skyFogColor_ = -1, skyFog_ = -1, skyGround_ = -1,
      skyGroundColor_ = -1, skySun_ = -1, skySunColor_ = -1, skyAmbient_ = -1;
  unsigned emptyVao_ = 0;
  Mesh box_, plane_, sphere_, cylinder_;
  // The shadow map around the camera, and the town's still shapes in a wider one drawn once.
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  unsigned townFbo_ = 0, townTex_ = 0;
  int shadowSize_ = 512, townSize_ = 2048;
  float shadowReach_ = 22, townReach_ = 88;
  Vec3 townCenter_;
  Vec3 townSun_;
  bool townValid_ = false;
  Mat4 lightViewProj_;
  bool shadows_ = true;
  bool minimap_ = true;
  DrawerFollowing following_;
  Lighting light_;
  std::vector<std::unique_ptr<Tracked>> tracked_;
  std::unordered_map<const Shape*, std::size_t> slots_;
  std::vector<GameObject*> moved_;
  std::vector<Cell> cells_;
  std::vector<std::pair<float, const Cell*>> visibleCells_;
  std::map<std::pair<int, int>, int> cellAt_;
  bool cellsChanged_ = false;
  // This frame's shapes not merged into cells, and the part of them a pass draws.
  std::vector<Item> loose_;
  std::vector<const Item*> drawn_;
  std::vector<Batch> batches_;
  std::vector<float> instanceData_;
  unsigned instanceVbo_ = 0;
  // The widest plane on: the ground, carried on to the horizon.
  bool hasGround_ = false;
  float groundY_ = 0;
  Color groundColor_;
  std::vector<Particle> particles_;
  std::function<void(const World&, std::vector<Particle>&)> particleSource_;
  int shapesDrawn_ = 0;
  int settledShapes_ = 0;
};

}  // namespace engine
