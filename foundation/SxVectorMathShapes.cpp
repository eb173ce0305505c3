// Planes, axis-aligned boxes and 2D rays against segments and triangles.
#include "foundation/SxVectorMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// Serves both as slack around segment ends and as the limit below which two directions count as
// parallel.
constexpr float shapeTolerance = 1.0f / 64.0f;

// Whether v lies in [min(a, b) - 1/64, max(a, b) + 1/64].
bool withinSpan(float v, float a, float b)
{
    return v >= std::min(a, b) - shapeTolerance && v <= std::max(a, b) + shapeTolerance;
}
} // namespace

float planeDot(const Plane* p, const Float4* v)
{
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w;
}

float planeDotCoord(const Plane* p, const Float3* v)
{
    // Treats the point as having w = 1. planeDotNormal leaves d out, which suits directions. The
    // result is a signed distance only if the normal has unit length.
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}

float planeDotNormal(const Plane* p, const Float3* v)
{
    return p->a * v->x + p->b * v->y + p->c * v->z;
}

Plane* planeFromPointNormal(Plane* out, const Float3* point, const Float3* normal)
{
    // Chosen so that the point itself evaluates to 0. Normal (0, 1, 0) through (0, 5, 0) gives d =
    // -5, and (0, 7, 0) then evaluates to 2.
    const float d = -vec3Dot(normal, point);
    out->a = normal->x;
    out->b = normal->y;
    out->c = normal->z;
    out->d = d;
    return out;
}

// The points must not lie on one line. Their order sets the facing: (0, 0, 0), (1, 0, 0), (0, 1,
// 0) give the normal (0, 0, 1), and swapping the last two reverses it.
Plane* planeFromPoints(Plane* out, const Float3* p1, const Float3* p2, const Float3* p3)
{
    Float3 edge1, edge2, normal;
    vec3Subtract(&edge1, p2, p1);
    vec3Subtract(&edge2, p3, p1);
    vec3Cross(&normal, &edge1, &edge2);
    vec3Normalize(&normal, &normal);
    return planeFromPointNormal(out, p1, &normal);
}

Plane* planeNormalize(Plane* out, const Plane* p)
{
    // d is scaled as well, so the plane stays in place: (0, 0, 2, -6) becomes (0, 0, 1, -3). The
    // normal must not be zero.
    const float k = 1.0f / std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    const Plane in = *p;
    out->a = in.a * k;
    out->b = in.b * k;
    out->c = in.c * k;
    out->d = in.d * k;
    return out;
}

// Returns 0 on the side the normal points to, 1 behind and 2 within 0.001 of the plane, so
// rounding does not push points off it.
int planeClassifyPoint(const Plane* p, const Float3* point)
{
    const double s = planeDotCoord(p, point);
    if (s > 0.001)
        return 0;
    if (s < -0.001)
        return 1;
    return 2;
}

int box3ContainsPoint(const Float3* point, const Box3* box)
{
    // Faces, edges and corners count as inside.
    const bool inside = point->x >= box->minimum.x && point->x <= box->maximum.x && point->y >= box->minimum.y &&
                        point->y <= box->maximum.y && point->z >= box->minimum.z && point->z <= box->maximum.z;
    return inside ? 1 : 0;
}

Box3* box3Assign(Box3* out, const Box3* box)
{
    *out = *box;
    return out;
}

Ray2* ray2Fill(Ray2* ray, float startX, float startY, float directionX, float directionY)
{
    ray->start = {startX, startY};
    ray->direction = {directionX, directionY};
    return ray;
}

// The ray reaches only from start to start + direction, so the length of direction limits the hit.
// outPoint is written only on success.
bool ray2IntersectLineSegment(const Ray2* ray, const Float2* p1, const Float2* p2, Float2* outPoint)
{
    const Float2 a = ray->start;
    const Float2 b{a.x + ray->direction.x, a.y + ray->direction.y};
    // The cross product of the two directions, near 0 when they are parallel, in which case even
    // overlapping lines report no hit.
    const float denom = (p2->y - p1->y) * (b.x - a.x) - (p2->x - p1->x) * (b.y - a.y);
    if (-shapeTolerance < denom && denom < shapeTolerance)
        return false;
    // The fraction of direction at which the lines meet. From (0, 0) along (4, 0) against (2, -1)
    // to (2, 1), denom is 8 and u is 4 / 8, so the crossing is (2, 0).
    const float u = ((p2->x - p1->x) * (a.y - p1->y) - (p2->y - p1->y) * (a.x - p1->x)) / denom;
    const float x = a.x + u * (b.x - a.x), y = a.y + u * (b.y - a.y);
    if (!withinSpan(x, p1->x, p2->x) || !withinSpan(y, p1->y, p2->y))
        return false;
    // The lines are endless, so the crossing must be checked against the ray's span as well as the
    // segment's.
    if (!withinSpan(x, a.x, b.x) || !withinSpan(y, a.y, b.y))
        return false;
    outPoint->x = x;
    outPoint->y = y;
    return true;
}

// Tests the three edges and keeps the crossing nearest to the start, so a ray starting inside also
// hits. On a miss neither output is written; outNormal may be null.
bool ray2IntersectTriangle(const Ray2* ray, const Float2* p1, const Float2* p2, const Float2* p3, Float2* outPoint,
                           Float2* outNormal)
{
    const Float2* const edges[3][2] = {{p1, p2}, {p2, p3}, {p3, p1}};
    bool hit = false;
    float best = 0.0f;
    Float2 bestPoint{}, bestNormal{};
    for (const auto& edge : edges)
    {
        Float2 crossing, offset;
        if (!ray2IntersectLineSegment(ray, edge[0], edge[1], &crossing))
            continue;
        const float distance = vec2Length(vec2Subtract(&offset, &crossing, &ray->start));
        // Every crossing counts, however far: the first one is always kept.
        if (!hit || distance < best)
        {
            // Point and normal are replaced together with the distance, so they belong to the same
            // edge. Equal distances keep the earlier edge.
            best = distance;
            bestPoint = crossing;
            lineNormal(edge[0], edge[1], &bestNormal);
        }
        hit = true;
    }
    if (!hit)
        return false;
    *outPoint = bestPoint;
    if (outNormal != nullptr)
        *outNormal = bestNormal;
    return true;
}

// Points to the left of the way from p1 to p2 when y goes up: (0, 0) to (2, 0) gives (0, 1).
// Swapping the points reverses it, so a triangle's winding decides whether its edge normals face
// outwards.
Float2* lineNormal(const Float2* p1, const Float2* p2, Float2* out)
{
    const Float2 perpendicular{-(p2->y - p1->y), p2->x - p1->x};
    return vec2Normalize(out, &perpendicular);
}
