/*
 * Small value types for vectors, colours and rotations, with the arithmetic between them.
 * Rotations are quaternions built by AngleAxis or Euler, joined with the quaternion product and
 * applied with the vector one. EulerAngles and YawOnly turn them back into angles, and both depend
 * on the axis order that Euler uses. The rotation formulas expect unit length, and nothing here
 * restores it after many products.
 */
#pragma once
// Vectors and rotations, in the game's axes: x right, y up, z forward; angles in degrees.

#include <cmath>

namespace engine {

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec3&) const = default;

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // A vector too short to have a usable direction gives zero instead of a division by almost
  // nothing; one with a NaN also gives zero, as the comparison fails.
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: Cross(Right, Up) is Forward, and swapped it is the
  // reverse.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

/// A point or size on the screen or a texture, in the UI's units.
struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

/// A colour with alpha, each channel 0..1 (white, opaque by default).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

/// A unit quaternion. Euler angles apply z, then x, then y (roll, pitch, yaw), in degrees.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {}; }
  // The axis may have any length above zero. Quaternions hold half the angle: 90 degrees about y
  // gives y = w = about 0.707.
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  static Quat Euler(float pitch, float yaw, float roll) {
    // Products act from right to left, so roll is applied first and yaw last. EulerAngles undoes
    // just this order; change both together.
    return AngleAxis(yaw, Vec3::Up()) * AngleAxis(pitch, Vec3::Right()) * AngleAxis(roll, Vec3::Forward());
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }

  // The result turns by q first, then by this one; swapping the two generally gives another
  // rotation.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Same result as q * v * inverse(q) for a unit q, with two cross products instead of two
  // quaternion products.
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  // The conjugate, which is the inverse only at unit length.
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  // Compares the numbers exactly: q and -q are the same rotation yet unequal here. Angle gives
  // about 0 for them.
  constexpr bool operator==(const Quat&) const = default;

  /// Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  /// The rotation about y alone whose forward points where this one's does, seen from above.
  Quat YawOnly() const;
  /// Angle in degrees between two rotations.
  static float Angle(Quat a, Quat b);
};

// Brings any finite angle into [0, 360): -90 becomes 270, and 725 becomes 5.
inline float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which would fall outside the range.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

inline Vec3 Quat::EulerAngles() const {
  // Inverse of yaw * pitch * roll.
  float sinPitch = 2.0f * (w * x - y * z);
  float pitch, yaw, roll;
  // Within about a quarter of a degree of straight up or down, yaw and roll turn about the same
  // line and cannot be told apart. Roll is set to 0 and yaw takes both: Euler(90, 30, 10) comes
  // back as pitch 90, yaw 20, roll 0. The branch also keeps asin from getting a value rounded past
  // 1.
  if (std::fabs(sinPitch) >= 0.99999f) {
    pitch = std::copysign(90.0f, sinPitch);
    yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    roll = 0;
  } else {
    pitch = std::asin(sinPitch) * kRadToDeg;
    yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  }
  return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

inline Quat Quat::YawOnly() const {
  Vec3 f = *this * Vec3::Forward();
  // Looking straight up or down, forward has no direction seen from above. The up vector then
  // shows the heading: as it is when looking down, reversed when looking up.
  if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) f = *this * Vec3::Up() * (f.y > 0 ? -1.0f : 1.0f);
  return AngleAxis(std::atan2(f.x, f.z) * kRadToDeg, Vec3::Up());
}

inline float Quat::Angle(Quat a, Quat b) {
  // The absolute value makes q and -q count as one rotation, so the result is the shorter way
  // round, 0 to 180.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // Rounding can push the dot product of equal rotations just past 1, where acos gives NaN.
  return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace engine
