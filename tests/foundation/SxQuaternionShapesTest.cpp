#include <gtest/gtest.h>

#include <cmath>

#include "foundation/SxVectorMath.h"

namespace
{
constexpr float quarterTurn = 1.5707963f;

void expectQuaternionNear(const Quaternion& q, float x, float y, float z, float w, float tolerance = 1e-5f)
{
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
    EXPECT_NEAR(q.w, w, tolerance);
}

Float3 rotatedBy(const Quaternion& q, Float3 v)
{
    Float3 out;
    return *quaternionMultiplyVector(&out, &q, &v);
}
} // namespace

TEST(Quaternions, InverseAndProducts)
{
    Quaternion q{0, 0, 0, 1}, out{9, 9, 9, 9};
    expectQuaternionNear(*quaternionInverse(&out, &q), 0, 0, 0, 1);
    q = {0, 0, 0, 0.01f};
    expectQuaternionNear(*quaternionInverse(&out, &q), 0, 0, 0, 0);

    // q times its inverse is no rotation; products compose rotations
    // (q1.q2 turns by q2 first), even when the output is an input.
    const Float3 axis{1, 2, 2};
    Float3 unit;
    vec3Normalize(&unit, &axis);
    Quaternion a, b, inverse;
    quaternionRotationAxis(&a, &unit, 0.8f);
    quaternionMultiply(&out, &a, quaternionInverse(&inverse, &a));
    expectQuaternionNear(out, 0, 0, 0, 1);
    const Float3 z{0, 0, 1};
    quaternionRotationAxis(&b, &z, quarterTurn);
    Quaternion ab = a;
    quaternionMultiply(&ab, &ab, &b);
    const Float3 v{1, 0, 0};
    const Float3 expected = rotatedBy(a, rotatedBy(b, v)), got = rotatedBy(ab, v);
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);

    quaternionRotationYawPitchRoll(&out, 0, 0, 0);
    EXPECT_TRUE(quaternionIsIdentity(&out));
}

TEST(Quaternions, RotationBetweenDirections)
{
    Quaternion q;
    const Float3 x{1, 0, 0}, minusX{-1, 0, 0}, zero{0, 0, 0}, y{0, 3, 0};
    // Opposite directions and no fallback: a half turn about (0, 1, 0) x from.
    quaternionRotationBetween(&q, &x, &minusX, &zero);
    expectQuaternionNear(q, 0, 0, -1, 0);
    quaternionRotationBetween(&q, &x, &x, &zero);
    expectQuaternionNear(q, 0, 0, 0, 1);
    const Float3 fallback{0, 1, 0};
    quaternionRotationBetween(&q, &x, &minusX, &fallback);
    expectQuaternionNear(q, 0, 1, 0, 0);
    quaternionRotationBetween(&q, &x, &y, &zero);
    const Float3 turned = rotatedBy(q, x);
    EXPECT_NEAR(turned.x, 0, 1e-5f);
    EXPECT_NEAR(turned.y, 1, 1e-5f);
}

// Matrices to quaternions and back, and to axis and angle, through both
// matrix layouts.
TEST(Quaternions, MatricesAndAxisAngle)
{
    Float3 axis;
    float angle = -1;
    Quaternion q{0, 0, 0, 1};
    quaternionToAxisAngle(&q, &axis, &angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis.z, 1.0f);

    const Float3 tilted{0, 0.6f, 0.8f};
    for (float radians : {0.5f, 2.0f, 3.1f})
    {
        Mat4 m;
        mat4RotationAxisAngle(&m, &tilted, radians);
        ASSERT_NE(mat4ToAxisAngle(&axis, &angle, &m), nullptr);
        EXPECT_NEAR(angle, radians, 1e-3f);
        EXPECT_NEAR(axis.y, 0.6f, 1e-3f);
        EXPECT_NEAR(axis.z, 0.8f, 1e-3f);

        // The quaternion of the matrix gives the matrix back.
        Mat3 block;
        Mat4 back;
        quaternionFromMat3(&q, mat4ExtractRotation(&block, &m));
        mat4FromQuaternion(&back, &q);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(back.m[i], m.m[i], 1e-4f) << radians << " " << i;
        Mat3 transposed;
        mat3FromQuaternion(&transposed, &q);
        EXPECT_NEAR(transposed.m[1], block.m[3], 1e-4f);
    }
    EXPECT_EQ(mat3ToAxisAngle(&axis, &angle, nullptr), nullptr);
    EXPECT_EQ(quaternionFromMat3(&q, nullptr), nullptr);
}

// Along the arc from q1 to q2; equal and nearly equal rotations (whose arc
// cosine argument rounds past 1) give q1, never NaN.
TEST(Quaternions, Slerp)
{
    const Float3 z{0, 0, 1};
    Quaternion a, b, out;
    quaternionRotationAxis(&a, &z, 0.2f);
    quaternionRotationAxis(&b, &z, 1.2f);
    quaternionSlerp(&out, &a, &b, 0.5f);
    Quaternion expected;
    quaternionRotationAxis(&expected, &z, 0.7f);
    expectQuaternionNear(out, expected.x, expected.y, expected.z, expected.w);
    expectQuaternionNear(*quaternionSlerp(&out, &a, &b, 0), a.x, a.y, a.z, a.w);
    expectQuaternionNear(*quaternionSlerp(&out, &a, &b, 1), b.x, b.y, b.z, b.w);

    const Quaternion nearly[][2] = {{{0, 0, 0, 1}, {0, 0, 0, 1}},
                                    {{0, 0, 0.0001f, 1}, {0, 0, 0.0001f, 1.0000001f}},
                                    {{0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.50000006f}},
                                    {{0, 0, 0, 1.0000001f}, {0, 0, 0, 1.0000001f}}};
    for (const auto& pair : nearly)
    {
        quaternionSlerp(&out, &pair[0], &pair[1], 0.3f);
        expectQuaternionNear(out, pair[0].x, pair[0].y, pair[0].z, pair[0].w);
    }
    // A rotation about w just past 1 still has an angle.
    Quaternion over{0, 0, 0.5f, 1.0000001f};
    Float3 axis;
    float angle;
    quaternionToAxisAngle(&over, &axis, &angle);
    EXPECT_TRUE(std::isfinite(angle));
}

TEST(Planes, ClassifyAndBuild)
{
    Plane p;
    const Float3 origin{0, 0, 0}, up{0, 0, 1};
    planeFromPointNormal(&p, &origin, &up);
    struct Case
    {
        float z;
        int side;
    };
    for (const Case& c : {Case{0.0005f, 2}, Case{-0.0005f, 2}, Case{0.002f, 0}, Case{-0.002f, 1}, Case{0, 2}})
    {
        const Float3 point{3, -4, c.z};
        EXPECT_EQ(planeClassifyPoint(&p, &point), c.side) << c.z;
    }
    const Float3 a{0, 0, 2}, b{1, 0, 2}, c{0, 1, 2};
    planeFromPoints(&p, &a, &b, &c);
    EXPECT_NEAR(p.c, 1, 1e-6f);
    EXPECT_NEAR(p.d, -2, 1e-6f);
    Plane scaled{0, 0, 4, -8};
    planeNormalize(&scaled, &scaled);
    EXPECT_NEAR(scaled.c, 1, 1e-6f);
    EXPECT_NEAR(scaled.d, -2, 1e-6f);
    const Float4 v{1, 1, 1, 2};
    EXPECT_FLOAT_EQ(planeDot(&p, &v), -3);

    const Box3 box{{0, 0, 0}, {1, 2, 3}};
    const Float3 onFace{1, 1, 3}, outside{1, 2.01f, 3};
    EXPECT_EQ(box3ContainsPoint(&onFace, &box), 1);
    EXPECT_EQ(box3ContainsPoint(&outside, &box), 0);
}

TEST(Rays, SegmentsAndTriangles)
{
    Ray2 ray;
    ray2Fill(&ray, 0, 0, 10, 0);
    Float2 hit{-1, -1};
    struct Case
    {
        Float2 p1, p2;
        bool crosses;
        float x;
    };
    const Case cases[] = {
        {{5, -1}, {5, 1}, true, 5},        // across the middle
        {{10.01f, -1}, {10.01f, 1}, true, 10.01f}, // just past the end, within 1/64
        {{10.1f, -1}, {10.1f, 1}, false, 0},  // beyond the end
        {{5, 0.5f}, {5, 2}, false, 0},      // the segment stops short of the ray
        {{0, 1}, {10, 1}, false, 0},        // parallel
    };
    for (const Case& c : cases)
    {
        const bool crossed = ray2IntersectLineSegment(&ray, &c.p1, &c.p2, &hit);
        EXPECT_EQ(crossed, c.crosses) << c.p1.x;
        if (crossed && c.crosses)
        {
            EXPECT_NEAR(hit.x, c.x, 1e-4f);
        }
    }

    // The nearest edge wins, with its left normal; the second edge crossed
    // further on does not replace it.
    const Float2 p1{4, -2}, p2{4, 2}, p3{8, 0};
    Float2 point{}, normal{};
    ASSERT_TRUE(ray2IntersectTriangle(&ray, &p1, &p2, &p3, &point, &normal));
    EXPECT_NEAR(point.x, 4, 1e-5f);
    EXPECT_NEAR(normal.x, -1, 1e-5f);
    EXPECT_NEAR(normal.y, 0, 1e-5f);

    // A crossing further than any distance limit still gives its point.
    ray2Fill(&ray, 0, 0, 40000, 0);
    const Float2 far1{20000, -5}, far2{20000, 5}, far3{30000, 0};
    point = {-1, -1};
    ASSERT_TRUE(ray2IntersectTriangle(&ray, &far1, &far2, &far3, &point, nullptr));
    EXPECT_NEAR(point.x, 20000, 1);

    const Float2 away1{0, 5}, away2{1, 6}, away3{0, 7};
    point = {-7, -7};
    EXPECT_FALSE(ray2IntersectTriangle(&ray, &away1, &away2, &away3, &point, &normal));
    EXPECT_EQ(point.x, -7);
}
