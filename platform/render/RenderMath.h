#pragma once
// Column-major 4x4 matrices for GL. The game's world is left-handed (x right, y up, z forward);
// view space keeps that, and the projection turns it into GL's clip space.

#include <cmath>

#include "platform/core/Math.h"

namespace engine {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += At(i, k) * o.At(k, j);
        r.At(i, j) = s;
      }
    }
    return r;
  }
  Vec3 TransformPoint(Vec3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
  }

  static Mat4 Translation(Vec3 t) {
    Mat4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
  }
  static Mat4 Scale(Vec3 s) {
    Mat4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
  }
  static Mat4 Rotation(Quat q) {
    Mat4 r;
    const Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
    r.At(0, 0) = x.x, r.At(1, 0) = x.y, r.At(2, 0) = x.z;
    r.At(0, 1) = y.x, r.At(1, 1) = y.y, r.At(2, 1) = y.z;
    r.At(0, 2) = z.x, r.At(1, 2) = z.y, r.At(2, 2) = z.z;
    return r;
  }
  /// World to view: x along `right`, y along `up`, z along `forward` (all unit, orthogonal).
  static Mat4 View(Vec3 eye, Vec3 right, Vec3 up, Vec3 forward) {
    Mat4 r;
    const Vec3 axes[3] = {right, up, forward};
    for (int i = 0; i < 3; ++i) {
      r.At(i, 0) = axes[i].x;
      r.At(i, 1) = axes[i].y;
      r.At(i, 2) = axes[i].z;
      r.At(i, 3) = -(axes[i].x * eye.x + axes[i].y * eye.y + axes[i].z * eye.z);
    }
    return r;
  }
  /// Perspective for view space looking along +z; `fovY` in degrees.
  static Mat4 Perspective(float fovY, float aspect, float nearZ, float farZ) {
    Mat4 r;
    const float f = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    r.At(2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
    r.At(3, 2) = 1;
    r.At(3, 3) = 0;
    return r;
  }
  /// Orthographic for view space looking along +z: x in ±halfWidth, y in ±halfHeight.
  static Mat4 Orthographic(float halfWidth, float halfHeight, float nearZ, float farZ) {
    Mat4 r;
    r.At(0, 0) = 1 / halfWidth;
    r.At(1, 1) = 1 / halfHeight;
    r.At(2, 2) = 2 / (farZ - nearZ);
    r.At(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
  }
};

inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Dot3(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Normalized(Vec3 v) {
  const float l = std::sqrt(Dot3(v, v));
  return l > 1e-8f ? v / l : Vec3{0, 0, 1};
}

/// A left-handed frame looking along `forward`, up as near world up as it can be.
inline void LookFrame(Vec3 forward, Vec3& right, Vec3& up) {
  forward = Normalized(forward);
  Vec3 worldUp{0, 1, 0};
  if (std::fabs(Dot3(forward, worldUp)) > 0.999f) worldUp = {0, 0, 1};
  right = Normalized(Cross(worldUp, forward));
  up = Cross(forward, right);
}

}  // namespace engine
