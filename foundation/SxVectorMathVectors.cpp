// Scalar helpers and the 2-, 3- and 4-component vector operations.
#include "foundation/SxVectorMath.h"

#include <cmath>

float squareFloat(float x)
{
    return x * x;
}

float degreesToRadians(float degrees)
{
    // With this constant 180 becomes 3.14154, and a round trip through radiansToDegrees gives
    // about 179.997, so compare converted angles with a tolerance.
    return degrees * 0.017453f;
}

float radiansToDegrees(float radians)
{
    return radians * 57.29578f;
}

float minOf(float a, float b)
{
    // If either value is NaN the comparison is false and b is returned; maxOf behaves alike.
    return a < b ? a : b;
}

float maxOf(float a, float b)
{
    return a > b ? a : b;
}

bool almostEqual(float a, float b)
{
    // A double holds each float exactly, so the bounds are not rounded to float precision.
    const double da = a, db = b, tolerance = 1.0 / 64.0;
    // Both bounds are exclusive: 1.0 matches 1.015 but not 1.015625. The tolerance is absolute, so
    // from 131072 up, where neighbouring floats are at least 1/64 apart, only identical values
    // match. NaN matches nothing, itself included.
    return da - tolerance < db && db < da + tolerance;
}

// Float2

Float2* vec2Fill(Float2* out, float x, float y)
{
    out->x = x;
    out->y = y;
    return out;
}

float vec2Length(const Float2* v)
{
    return std::sqrt(vec2LengthSq(v));
}

float vec2LengthSq(const Float2* v)
{
    return v->x * v->x + v->y * v->y;
}

// The input needs a nonzero length: for (0, 0) the factor is infinite, and 0 times infinity makes
// both components NaN. (3, 4) has length 5 and gives about (0.6, 0.8).
Float2* vec2Normalize(Float2* out, const Float2* in)
{
    const float l = 1.0f / vec2Length(in);
    return vec2Fill(out, in->x * l, in->y * l);
}

// The sums are worked out as arguments before vec2Fill writes anything, so out may be the same
// object as a or b.
Float2* vec2Add(Float2* out, const Float2* a, const Float2* b)
{
    return vec2Fill(out, a->x + b->x, a->y + b->y);
}

Float2* vec2Subtract(Float2* out, const Float2* a, const Float2* b)
{
    return vec2Fill(out, a->x - b->x, a->y - b->y);
}

float vec2Dot(const Float2* a, const Float2* b)
{
    return a->x * b->x + a->y * b->y;
}

Float2* vec2Scale(Float2* out, const Float2* in, float s)
{
    return vec2Fill(out, in->x * s, in->y * s);
}

bool vec2AreEqual(const Float2* a, const Float2* b)
{
    return almostEqual(a->x, b->x) && almostEqual(a->y, b->y);
}

// The matrix is stored column by column, with the translation in e[6] and e[7]. The point counts
// as (x, y, 1) and the third row is not used: with an identity upper part and translation (5, 7),
// (1, 2) becomes (6, 9).
Float2* vec2Transform(Float2* out, const Float2* v, const Mat3* m)
{
    const float* e = m->m;
    return vec2Fill(out, e[0] * v->x + e[3] * v->y + e[6], e[1] * v->x + e[4] * v->y + e[7]);
}

// Float3

Float3* vec3Fill(Float3* out, float x, float y, float z)
{
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

Float3* vec3Assign(Float3* out, const Float3* in)
{
    if (out != in)
        *out = *in;
    return out;
}

Float3* vec3Zero(Float3* out)
{
    return vec3Fill(out, 0.0f, 0.0f, 0.0f);
}

float vec3Length(const Float3* v)
{
    return std::sqrt(vec3LengthSq(v));
}

float vec3LengthSq(const Float3* v)
{
    return v->x * v->x + v->y * v->y + v->z * v->z;
}

// A zero vector gives NaN in all three components, as in vec2Normalize.
Float3* vec3Normalize(Float3* out, const Float3* in)
{
    const float l = 1.0f / vec3Length(in);
    return vec3Fill(out, in->x * l, in->y * l, in->z * l);
}

Float3* vec3Add(Float3* out, const Float3* a, const Float3* b)
{
    return vec3Fill(out, a->x + b->x, a->y + b->y, a->z + b->z);
}

Float3* vec3Subtract(Float3* out, const Float3* a, const Float3* b)
{
    return vec3Fill(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

float vec3Dot(const Float3* a, const Float3* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

Float3* vec3Scale(Float3* out, const Float3* in, float s)
{
    return vec3Fill(out, in->x * s, in->y * s, in->z * s);
}

// (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1); swapping a and b flips the sign.
Float3* vec3Cross(Float3* out, const Float3* a, const Float3* b)
{
    const Float3 p = *a, q = *b;
    return vec3Fill(out, p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x);
}

bool vec3AreEqual(const Float3* a, const Float3* b)
{
    return almostEqual(a->x, b->x) && almostEqual(a->y, b->y) && almostEqual(a->z, b->z);
}

// Takes v as a point with w = 1, so the translation in e[12] to e[14] is added. The fourth row is
// dropped without a divide; a projection needs vec3TransformCoord.
Float3* vec3Transform(Float3* out, const Float3* v, const Mat4* m)
{
    const float* e = m->m;
    const Float3 p = *v;
    return vec3Fill(out, e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                    e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]);
}

// Takes v as a direction, so the translation is left out. A surface normal stays perpendicular to
// its surface only if the 3x3 part scales evenly.
Float3* vec3TransformNormal(Float3* out, const Float3* v, const Mat4* m)
{
    const float* e = m->m;
    const Float3 p = *v;
    return vec3Fill(out, e[0] * p.x + e[4] * p.y + e[8] * p.z, e[1] * p.x + e[5] * p.y + e[9] * p.z,
                    e[2] * p.x + e[6] * p.y + e[10] * p.z);
}

// Divides by the resulting w, so a projected (4, 6, 8, 2) comes out as (2, 3, 4). A w of zero
// gives infinite or NaN components.
Float3* vec3TransformCoord(Float3* out, const Float3* v, const Mat4* m)
{
    const Float4 in{v->x, v->y, v->z, 1.0f};
    Float4 t;
    vec4Transform(&t, &in, m);
    return vec3Fill(out, t.x / t.w, t.y / t.w, t.z / t.w);
}

// Undoes vec3Transform in reverse order: the translation comes off first, then the rotation is
// turned back.
Float3* vec3InverseTransform(Float3* out, const Float3* v, const Mat4* m)
{
    const Float3 d{v->x - m->m[12], v->y - m->m[13], v->z - m->m[14]};
    return vec3InverseTransformNormal(out, &d, m);
}

// Multiplies by the transpose of the 3x3 part, which is its inverse only while the columns are
// perpendicular and of unit length. With a uniform scale of 2, forward and back would give four
// times the vector.
Float3* vec3InverseTransformNormal(Float3* out, const Float3* v, const Mat4* m)
{
    const float* e = m->m;
    const Float3 d = *v;
    return vec3Fill(out, e[0] * d.x + e[1] * d.y + e[2] * d.z, e[4] * d.x + e[5] * d.y + e[6] * d.z,
                    e[8] * d.x + e[9] * d.y + e[10] * d.z);
}

// Float4

Float4* vec4Fill(Float4* out, float x, float y, float z, float w)
{
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = w;
    return out;
}

Float4* vec4Assign(Float4* out, const Float4* in)
{
    *out = *in;
    return out;
}

float vec4Length(const Float4* v)
{
    return std::sqrt(vec4LengthSq(v));
}

float vec4LengthSq(const Float4* v)
{
    return v->x * v->x + v->y * v->y + v->z * v->z + v->w * v->w;
}

Float4* vec4Normalize(Float4* out, const Float4* in)
{
    const float l = 1.0f / vec4Length(in);
    return vec4Fill(out, in->x * l, in->y * l, in->z * l, in->w * l);
}

Float4* vec4Add(Float4* out, const Float4* a, const Float4* b)
{
    return vec4Fill(out, a->x + b->x, a->y + b->y, a->z + b->z, a->w + b->w);
}

Float4* vec4Subtract(Float4* out, const Float4* a, const Float4* b)
{
    return vec4Fill(out, a->x - b->x, a->y - b->y, a->z - b->z, a->w - b->w);
}

float vec4Dot(const Float4* a, const Float4* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

Float4* vec4Scale(Float4* out, const Float4* in, float s)
{
    vec4Normalize(out, in);
    return vec4Fill(out, out->x * s, out->y * s, out->z * s, out->w * s);
}

bool vec4AreEqual(const Float4* a, const Float4* b)
{
    return almostEqual(a->x, b->x) && almostEqual(a->y, b->y) && almostEqual(a->z, b->z) && almostEqual(a->w, b->w);
}

Float4* vec4Transform(Float4* out, const Float4* v, const Mat4* m)
{
    const float* e = m->m;
    const Float4 p = *v;
    return vec4Fill(out, e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12] * p.w,
                    e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13] * p.w,
                    e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14] * p.w,
                    e[3] * p.x + e[7] * p.y + e[11] * p.z + e[15] * p.w);
}

// Strides count Float4 elements, not bytes: with outStride 2, item 3 lands in out[6]. Working in
// place is fine with equal strides, because vec4Transform copies its input first.
Float4* vec4TransformArray(Float4* out, unsigned outStride, const Float4* in, unsigned inStride, const Mat4* m,
                           unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        vec4Transform(out + static_cast<std::size_t>(i) * outStride, in + static_cast<std::size_t>(i) * inStride, m);
    return out;
}
