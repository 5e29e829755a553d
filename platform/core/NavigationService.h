#pragma once
// Paths over the walkable mesh, for agents and behaviours that plan their own moves.

#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class NavigationService {
 public:
  virtual ~NavigationService() = default;
  /// The corners of a walkable path from `from` to `to`, both ends included; empty when no
  /// path joins them. World positions in metres.
  virtual std::vector<Vec3> FindPath(Vec3 from, Vec3 to) const = 0;
  /// The point of the mesh nearest `point` within `maxDistance` metres, or nothing.
  virtual std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const = 0;
};

/// The headless form: the whole world is walkable, so a path is the straight line and every
/// point is on the mesh.
class HeadlessNavigation final : public NavigationService {
 public:
  std::vector<Vec3> FindPath(Vec3 from, Vec3 to) const override { return {from, to}; }
  std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const override {
    if (!(maxDistance >= 0)) return std::nullopt;
    return point;
  }
};

}  // namespace engine
