// Spheres and capsules are a point or a segment grown by a radius, so two of them meet when
// their cores come within the sum of the radii, and one meets a box when its core comes within
// its radius of the box. Two boxes meet unless one of the fifteen axes of the separating-axis
// test parts them.

#include "platform/physics/TriggerOverlap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

struct Solid {
  bool box = false;
  btVector3 from, to;  // the core segment: both ends alike for a sphere
  btScalar radius = 0;
  btVector3 center, half;
  btMatrix3x3 basis;
};

bool SolidOf(const btCollisionShape& shape, const btTransform& pose, Solid& out) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      out.box = true;
      out.center = pose.getOrigin();
      out.basis = pose.getBasis();
      // The scene's extents: the margin is taken from inside them.
      out.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return true;
    case SPHERE_SHAPE_PROXYTYPE:
      out.from = out.to = pose.getOrigin();
      out.radius = static_cast<const btSphereShape&>(shape).getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
      out.from = pose.getOrigin() - axis;
      out.to = pose.getOrigin() + axis;
      out.radius = capsule.getRadius();
      return true;
    }
    default: return false;
  }
}

// The closest points of two segments, either of which may be a point.
btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  constexpr btScalar kTiny = 1e-12f;
  btScalar s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) return r.length2();
  if (a <= kTiny) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

btScalar PointBoxDistance2(const btVector3& local, const btVector3& half) {
  btScalar d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar out = std::fabs(local[i]) - half[i];
    if (out > 0) d2 += out * out;
  }
  return d2;
}

// The squared distance to a box along a segment is a convex curve made of quadratic pieces that
// change where the segment crosses a face's plane: its least value is at one piece's lowest point.
btScalar SegmentBoxDistance2(const Solid& seg, const Solid& box) {
  const btVector3 a = (seg.from - box.center) * box.basis;  // into the box's own axes
  const btVector3 d = (seg.to - seg.from) * box.basis;
  std::array<btScalar, 8> cuts{};
  std::size_t n = 0;
  cuts[n++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (btScalar side : {box.half[i], -box.half[i]}) {
      const btScalar t = (side - a[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      std::size_t k = n++;  // kept in order as they come: at most six
      for (; cuts[k - 1] > t; --k) cuts[k] = cuts[k - 1];
      cuts[k] = t;
    }
  }
  cuts[n++] = 1;
  btScalar best = PointBoxDistance2(a, box.half);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const btScalar t0 = cuts[k], t1 = cuts[k + 1];
    const btScalar mid = (t0 + t1) / 2;
    // On this piece each axis is either inside its slab or beyond one face of it.
    btScalar qa = 0, qb = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar x = a[i] + d[i] * mid;
      if (std::fabs(x) <= box.half[i]) continue;
      const btScalar off = a[i] - (x > 0 ? box.half[i] : -box.half[i]);
      qa += d[i] * d[i];
      qb += 2 * d[i] * off;
    }
    const btScalar t = qa > 0 ? std::clamp(-qb / (2 * qa), t0, t1) : t0;
    best = std::min(best, PointBoxDistance2(a + d * t, box.half));
  }
  return best;
}

bool BoxesMeet(const Solid& a, const Solid& b) {
  // Everything in a's axes; a hair added to the rotation's terms keeps near-parallel edges from
  // making a cross axis of no length part them.
  constexpr btScalar kParallel = 1e-6f;
  btScalar r[3][3], absR[3][3];
  btVector3 ua[3], ub[3];
  for (int i = 0; i < 3; ++i) {
    ua[i] = a.basis.getColumn(i);
    ub[i] = b.basis.getColumn(i);
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = ua[i].dot(ub[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallel;
    }
  }
  const btVector3 w = b.center - a.center;
  const btScalar t[3] = {w.dot(ua[0]), w.dot(ua[1]), w.dot(ua[2])};
  const btVector3& ea = a.half;
  const btVector3& eb = b.half;
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const btScalar rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

Overlap ShapesOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                      const btTransform& poseB) {
  Solid sa, sb;
  if (!SolidOf(a, poseA, sa) || !SolidOf(b, poseB, sb)) return Overlap::Unknown;
  bool meet = false;
  if (sa.box && sb.box) {
    meet = BoxesMeet(sa, sb);
  } else if (sa.box || sb.box) {
    const Solid& round = sa.box ? sb : sa;
    meet = SegmentBoxDistance2(round, sa.box ? sa : sb) <= round.radius * round.radius;
  } else {
    const btScalar reach = sa.radius + sb.radius;
    meet = SegmentSegmentDistance2(sa.from, sa.to, sb.from, sb.to) <= reach * reach;
  }
  return meet ? Overlap::Yes : Overlap::No;
}

}  // namespace engine
