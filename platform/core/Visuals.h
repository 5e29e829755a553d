#pragma once
// What a renderer draws, as scene data: shapes, cameras and the scene's light. The engine runs
// the same without a renderer; these only describe the look.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane };

template <>
struct EnumNames<ShapeKind> {
  static constexpr EnumName<ShapeKind> kNames[] = {{"Box", ShapeKind::Box},
                                                   {"Sphere", ShapeKind::Sphere},
                                                   {"Capsule", ShapeKind::Capsule},
                                                   {"Cylinder", ShapeKind::Cylinder},
                                                   {"Plane", ShapeKind::Plane}};
};

/// A simple solid centred on its object (plus `center`), scaled by the object's scale. `size` is
/// the full extent along each axis: a sphere of size (1, 1, 1) has radius 0.5; a capsule or a
/// cylinder stands along y; a plane lies flat in x and z.
class Shape : public Component {
 public:
  static constexpr const char* kTypeName = "Shape";
  ShapeKind kind = ShapeKind::Box;
  Vec3 center{};
  Vec3 size = Vec3::One();
  Color color{};
  PictureRef texture;
  /// Drawn unlit and bright (effects, lights, markers).
  bool emissive = false;

  static void Describe(TypeBuilder<Shape>& t) {
    t.Field("kind", &Shape::kind)
        .Field("center", &Shape::center)
        .Field("size", &Shape::size)
        .Field("color", &Shape::color)
        .Field("texture", &Shape::texture)
        .Field("emissive", &Shape::emissive);
  }
};

/// A view into the scene. The renderer draws from the active, enabled camera with the highest
/// depth; it looks along its object's forward direction.
class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 1000;
  int depth = 0;

  static void Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane)
        .Field("depth", &Camera::depth);
  }
};

/// Put on a screen widget (with a RectTransform): the renderer draws the view from above the
/// object tagged "follow_this" into that widget's rectangle while it is active. A scene with
/// none gets the minimap in the top-right corner.
class MinimapView : public Component {
 public:
  static constexpr const char* kTypeName = "MinimapView";
  static void Describe(TypeBuilder<MinimapView>&) {}
};

/// The scene's sky, sun and fog; one per scene (the first active one counts).
class SceneLighting : public Component {
 public:
  static constexpr const char* kTypeName = "SceneLighting";
  Color skyColor{0.55f, 0.72f, 0.9f};
  Vec3 sunDirection{-0.4f, -1, -0.3f};  // the way the light travels
  Color sunColor{1, 0.96f, 0.88f};
  float ambient = 0.35f;
  Color fogColor{0.7f, 0.78f, 0.86f};
  float fogStart = 80;
  float fogEnd = 400;

  static void Describe(TypeBuilder<SceneLighting>& t) {
    t.Field("skyColor", &SceneLighting::skyColor)
        .Field("sunDirection", &SceneLighting::sunDirection)
        .Field("sunColor", &SceneLighting::sunColor)
        .Field("ambient", &SceneLighting::ambient)
        .Field("fogColor", &SceneLighting::fogColor)
        .Field("fogStart", &SceneLighting::fogStart)
        .Field("fogEnd", &SceneLighting::fogEnd);
  }
};

}  // namespace engine
