// Quaternions and the conversions between them and rotation matrices.
#include "foundation/SxVectorMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// Arc cosine of a value that rounding may have pushed just past 1 in size.
float clampedArcCosine(float c)
{
    return std::acos(std::clamp(c, -1.0f, 1.0f));
}

// Takes the components by value, so callers may compute them from the quaternion they overwrite,
// as quaternionNormalize does when out equals q.
Quaternion* setQuaternion(Quaternion* out, float x, float y, float z, float w)
{
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = w;
    return out;
}
} // namespace

Quaternion* quaternionIdentity(Quaternion* out)
{
    return setQuaternion(out, 0.0f, 0.0f, 0.0f, 1.0f);
}

bool quaternionIsIdentity(const Quaternion* q)
{
    // Exact comparison. The quaternion (0, 0, 0, -1) represents the same rotation but gives false.
    return q->x == 0.0f && q->y == 0.0f && q->z == 0.0f && q->w == 1.0f;
}

Quaternion* quaternionAssign(Quaternion* out, const Quaternion* q)
{
    return setQuaternion(out, q->x, q->y, q->z, q->w);
}

Quaternion* quaternionAdd(Quaternion* out, const Quaternion* a, const Quaternion* b)
{
    return setQuaternion(out, a->x + b->x, a->y + b->y, a->z + b->z, a->w + b->w);
}

Quaternion* quaternionScale(Quaternion* out, const Quaternion* q, float s)
{
    return setQuaternion(out, q->x * s, q->y * s, q->z * s, q->w * s);
}

Quaternion* quaternionConjugate(Quaternion* out, const Quaternion* q)
{
    return setQuaternion(out, -q->x, -q->y, -q->z, q->w);
}

float quaternionDot(const Quaternion* a, const Quaternion* b)
{
    return a->w * b->w + a->x * b->x + a->y * b->y + a->z * b->z;
}

float quaternionLengthSq(const Quaternion* q)
{
    return q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w;
}

float quaternionLength(const Quaternion* q)
{
    return std::sqrt(quaternionLengthSq(q));
}

// Needs a nonzero length, because the reciprocal is taken without a test.
Quaternion* quaternionNormalize(Quaternion* out, const Quaternion* q)
{
    return quaternionScale(out, q, 1.0f / quaternionLength(q));
}

Quaternion* quaternionInverse(Quaternion* out, const Quaternion* q)
{
    const float length = quaternionLength(q);
    if (std::fabs(length) > 1.0f / 64.0f)
    {
        quaternionConjugate(out, q);
        return quaternionScale(out, out, 1.0f / length);
    }
    // Lengths up to 1/64 produce all zeros, which avoids dividing by a tiny number. Callers can
    // detect this case, as no rotation has zero length.
    return setQuaternion(out, 0.0f, 0.0f, 0.0f, 0.0f);
}

// The order matters: used with quaternionMultiplyVector, the product rotates by q2 first and then
// by q1.
Quaternion* quaternionMultiply(Quaternion* out, const Quaternion* q1, const Quaternion* q2)
{
    const Quaternion a = *q1, b = *q2;
    return setQuaternion(out, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                         a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                         a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                         a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// Needs a unit axis for a unit result. Half the angle is stored because the rotation formula uses
// the quaternion twice: a half turn about z gives (0, 0, 1, 0).
Quaternion* quaternionRotationAxis(Quaternion* out, const Float3* axis, float radians)
{
    const float half = radians / 2.0f, s = std::sin(half);
    return setQuaternion(out, axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

// Takes degrees, unlike quaternionRotationAxis. Pitch turns about x, yaw about y and roll about z,
// applied to a vector in that order. A pitch of 90 alone gives about (0.7071, 0, 0, 0.7071).
Quaternion* quaternionRotationYawPitchRoll(Quaternion* out, float yawDegrees, float pitchDegrees, float rollDegrees)
{
    const float hp = degreesToRadians(pitchDegrees) * 0.5f, hy = degreesToRadians(yawDegrees) * 0.5f,
                hr = degreesToRadians(rollDegrees) * 0.5f;
    const float c1 = std::cos(hp), s1 = std::sin(hp), c2 = std::cos(hy), s2 = std::sin(hy), c3 = std::cos(hr),
                s3 = std::sin(hr);
    setQuaternion(out, s1 * c2 * c3 - c1 * s2 * s3, c1 * s2 * c3 + s1 * c2 * s3, c1 * c2 * s3 - s1 * s2 * c3,
                  c1 * c2 * c3 + s1 * s2 * s3);
    // The formula already gives unit length; this removes the rounding left by the float products.
    return quaternionNormalize(out, out);
}

// Expects a pure rotation stored by columns, since scale would distort the sums of diagonal
// elements that the square roots rely on.
Quaternion* quaternionFromMat3(Quaternion* out, const Mat3* matrix)
{
    if (matrix == nullptr)
        return nullptr;
    const float* m = matrix->m;
    // Twice the root, taken in double and rounded to float first.
    const auto twiceRoot = [](double v) { return 2.0f * static_cast<float>(std::sqrt(v)); };
    const float trace = m[0] + m[4] + m[8] + 1.0f;
    // For a rotation this sum is 4 * w * w, so s is 4 * w. A quarter turn about z has m[1] = 1,
    // m[3] = -1 and m[8] = 1: the sum is 2, s about 2.828, and both z and w come out near 0.7071.
    if (trace > 1.0f / 64.0f)
    {
        const float s = twiceRoot(trace);
        return setQuaternion(out, (m[5] - m[7]) / s, (m[6] - m[2]) / s, (m[1] - m[3]) / s, s / 4.0f);
    }
    // Here w is close to 0, near a half turn, and dividing by it would magnify rounding. The
    // largest diagonal element picks the largest of x, y and z as divisor instead. For diag(1, -1,
    // -1), s is 4 and x is 1.
    if (m[0] > m[4] && m[0] > m[8])
    {
        const float s = twiceRoot(1.0f + m[0] - m[4] - m[8]);
        return setQuaternion(out, s / 4.0f, (m[1] + m[3]) / s, (m[2] + m[6]) / s, (m[5] - m[7]) / s);
    }
    if (m[4] > m[8])
    {
        const float s = twiceRoot(1.0f + m[4] - m[0] - m[8]);
        return setQuaternion(out, (m[1] + m[3]) / s, s / 4.0f, (m[5] + m[7]) / s, (m[6] - m[2]) / s);
    }
    const float s = twiceRoot(1.0f + m[8] - m[0] - m[4]);
    return setQuaternion(out, (m[2] + m[6]) / s, (m[5] + m[7]) / s, s / 4.0f, (m[1] - m[3]) / s);
}

Float3* quaternionToAxisAngle(const Quaternion* q, Float3* axisOut, float* angleOut)
{
    // w is the cosine of half the angle, so this is the half angle. The clamp keeps a w such as
    // 1.0000001 from producing NaN.
    const float a = clampedArcCosine(q->w);
    const float s = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z);
    const float tolerance = 1.0f / 64.0f, turn = 6.283185f;
    if ((-tolerance < s && s < tolerance) || (turn - tolerance < s && s < turn + tolerance))
    {
        *angleOut = 0.0f;
        // With a vector part this short the axis is mostly rounding, so z stands in for it. For a
        // unit quaternion, turns below roughly 1/32 radian are reported as 0.
        return vec3Fill(axisOut, 0.0f, 0.0f, 1.0f);
    }
    *angleOut = 2.0f * a;
    vec3Fill(axisOut, q->x / s, q->y / s, q->z / s);
    // Removes the rounding left by the divisions.
    return vec3Normalize(axisOut, axisOut);
}

Quaternion* quaternionSlerp(Quaternion* out, const Quaternion* q1, const Quaternion* q2, float t)
{
    // Copies keep both inputs intact in case out is one of them.
    const Quaternion a = *q1, b = *q2;
    // The sign of the dot product is kept, so the path follows the arc between the two quaternions
    // as given, even beyond a quarter circle.
    const float c = std::clamp(quaternionDot(&a, &b), -1.0f, 1.0f);
    // The sine of the angle between the inputs, and the divisor of both weights. It is 0 for a dot
    // product of 1 or -1, where the function returns the first input.
    const float st = std::sqrt(1.0f - c * c);
    // Equal (or nearly equal) rotations leave no arc to follow.
    if ((a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) || st == 0.0f)
        return quaternionAssign(out, &a);
    const float theta = clampedArcCosine(c);
    Quaternion from, to;
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. For perpendicular inputs and t = 0.5
    // both are about 0.7071, so unit inputs keep their length.
    quaternionScale(&from, &a, std::sin((1.0f - t) * theta) / st);
    quaternionScale(&to, &b, std::sin(t * theta) / st);
    return quaternionAdd(out, &from, &to);
}

Quaternion* quaternionRotationBetween(Quaternion* out, const Float3* from, const Float3* to,
                                      const Float3* fallbackAxis)
{
    Float3 f, g;
    vec3Normalize(&f, from);
    vec3Normalize(&g, to);
    const float c = vec3Dot(&f, &g);
    if (c >= 1.0f)
        return quaternionIdentity(out);
    // For nearly opposite directions the cross product vanishes and every perpendicular axis is
    // valid, so one must be chosen. fallbackAxis is read only in this branch.
    if (c < -0.999999f)
    {
        Float3 axis = *fallbackAxis;
        if (std::fabs(vec3LengthSq(&axis)) < 1.0f / 64.0f)
        {
            const Float3 unitX{1.0f, 0.0f, 0.0f}, unitY{0.0f, 1.0f, 0.0f};
            vec3Cross(&axis, &unitX, from);
            // The x axis gives no usable perpendicular when from lies along it; the y axis then
            // does.
            if (std::fabs(vec3LengthSq(&axis)) < 1.0f / 64.0f)
                vec3Cross(&axis, &unitY, from);
            vec3Normalize(&axis, &axis);
        }
        const float s = std::sin(1.570796f);
        // Half of a half turn is a quarter turn, so the vector part is the axis and w is
        // practically 0.
        return setQuaternion(out, axis.x * s, axis.y * s, axis.z * s, std::cos(1.570796f));
    }
    // Gets the half-angle values without an arc cosine: s / 2 is the cosine of half the angle.
    // From x to y, c is 0, s about 1.414 and the cross product (0, 0, 1), giving z and w near
    // 0.7071.
    const float s = std::sqrt((1.0f + c) * 2.0f);
    Float3 cross;
    vec3Cross(&cross, &f, &g);
    setQuaternion(out, cross.x / s, cross.y / s, cross.z / s, s / 2.0f);
    return quaternionNormalize(out, out);
}

// Computes v + 2w(u x v) + 2u x (u x v), which avoids building a matrix but needs a unit
// quaternion. A quarter turn about z takes (1, 0, 0) to (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0,
// 1, 0).
Float3* quaternionMultiplyVector(Float3* out, const Quaternion* q, const Float3* v)
{
    const Float3 u{q->x, q->y, q->z}, original = *v;
    Float3 a, b;
    vec3Cross(&a, &u, &original);
    // Must use a before it is scaled by 2w on the next line.
    vec3Cross(&b, &u, &a);
    vec3Scale(&a, &a, 2.0f * q->w);
    vec3Scale(&b, &b, 2.0f);
    vec3Add(out, &original, &a);
    return vec3Add(out, out, &b);
}

Mat3* mat3FromQuaternion(Mat3* out, const Quaternion* q)
{
    if (out == nullptr || q == nullptr)
        return nullptr;
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    return mat3Fill(out, 1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y),
                    2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x),
                    2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y));
}

// Needs a unit quaternion. The array lists columns, so a quarter turn about z puts 1 in m[1] and
// -1 in m[4], as mat4RotationZ does.
Mat4* mat4FromQuaternion(Mat4* out, const Quaternion* q)
{
    if (out == nullptr || q == nullptr)
        return nullptr;
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    const float values[16] = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,
                              2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f,
                              2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f,
                              0.0f, 0.0f, 0.0f, 1.0f};
    return mat4Fill(out, values);
}

Float3* mat3ToAxisAngle(Float3* axisOut, float* angleOut, const Mat3* m)
{
    Quaternion q;
    // A null matrix is caught in the conversion, leaving axisOut and angleOut untouched.
    if (quaternionFromMat3(&q, m) == nullptr)
        return nullptr;
    return quaternionToAxisAngle(&q, axisOut, angleOut);
}

Float3* mat4ToAxisAngle(Float3* axisOut, float* angleOut, const Mat4* m)
{
    if (m == nullptr)
        return nullptr;
    Mat3 rotation;
    // Only the upper left block matters, so translation is ignored, but that block must be free of
    // scale.
    return mat3ToAxisAngle(axisOut, angleOut, mat4ExtractRotation(&rotation, m));
}
