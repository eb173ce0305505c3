/*
 * Checks the matrix and vector functions against answers that can be worked out by hand: points
 * are pushed through a freshly built matrix, or a result is set against a second route to the same
 * value. Matrices are stored column by column. The tests share no state, so their order does not
 * matter. Computed values are compared with a small tolerance or with the library's own coarser
 * equality, which has a test of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "foundation/SxVectorMath.h"

namespace
{
constexpr float pi = 3.14159265f;

Float4 transform(const Mat4& m, Float4 v)
{
    Float4 out;
    vec4Transform(&out, &v, &m);
    return out;
}

void expectNear(const Float4& a, const Float4& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
    EXPECT_NEAR(a.w, b.w, 1e-5f);
}

// The values go in storage order, so each group of four is a column, not a row. The copy has no
// bounds check: a list longer than sixteen would write past the end of m.m.
Mat4 matrixOf(std::initializer_list<float> values)
{
    Mat4 m;
    std::copy(values.begin(), values.end(), m.m);
    return m;
}
} // namespace

// Rotations are right-handed and vectors are columns; the 3x3 Z rotation is
// the one exception and turns by minus the angle.
TEST(VectorMath, RotationsTurnTheRightWay)
{
    Mat4 r;
    mat4RotationZ(&r, pi / 2);
    expectNear(transform(r, {1, 0, 0, 1}), {0, 1, 0, 1});
    mat4RotationX(&r, pi / 2);
    expectNear(transform(r, {0, 1, 0, 1}), {0, 0, 1, 1});
    mat4RotationY(&r, pi / 2);
    expectNear(transform(r, {0, 0, 1, 1}), {1, 0, 0, 1});
    const Float3 axis{0, 0, 5}; // normalised first
    mat4RotationAxisAngle(&r, &axis, pi / 2);
    expectNear(transform(r, {1, 0, 0, 1}), {0, 1, 0, 1});

    Mat3 z, minus, twoD;
    mat3RotationZ(&z, 0.7f);
    mat3Rotation(&minus, -0.7f);
    EXPECT_TRUE(mat3AreEqual(&z, &minus));
    mat4RotationZ(&r, 0.7f);
    mat3Rotation(&twoD, 0.7f);
    // Columns are four elements long here and three in the 3x3 matrix, so the second column starts
    // at m[4] in one and at m[3] in the other.
    EXPECT_FLOAT_EQ(r.m[0], twoD.m[0]);
    EXPECT_FLOAT_EQ(r.m[1], twoD.m[1]);
    EXPECT_FLOAT_EQ(r.m[4], twoD.m[3]);
    EXPECT_FLOAT_EQ(r.m[5], twoD.m[4]);
}

TEST(VectorMath, OrthographicProjectionMapsTheTargetOntoClipSpace)
{
    Mat4 p;
    mat4OrthographicProjection(&p, 0, 640, 0, 480, -1, 1);
    expectNear(transform(p, {0, 0, 0, 1}), {-1, -1, 0, 1});
    expectNear(transform(p, {640, 480, 0, 1}), {1, 1, 0, 1});
    expectNear(transform(p, {320, 120, 0, 1}), {0, -0.5f, 0, 1});
}

// The sprite model matrix is built as T(translation) T(pivot) R T(-pivot),
// multiplying into one of the inputs.
TEST(VectorMath, MultiplyMayWriteIntoEitherInput)
{
    Mat4 a, b, separate;
    mat4RotationZ(&a, 0.3f);
    mat4Translation(&b, 5, -2, 1);
    b.m[3] = 0.25f; // not affine, so every element takes part
    mat4Multiply(&separate, &a, &b);

    Mat4 intoA = a, intoB = b;
    mat4Multiply(&intoA, &intoA, &b);
    mat4Multiply(&intoB, &a, &intoB);
    EXPECT_EQ(std::memcmp(intoA.m, separate.m, sizeof separate.m), 0);
    EXPECT_EQ(std::memcmp(intoB.m, separate.m, sizeof separate.m), 0);

    // b first, then a: translate, then rotate.
    Mat4 translateThenRotate;
    mat4Translation(&b, 1, 0, 0);
    mat4RotationZ(&a, pi / 2);
    mat4Multiply(&translateThenRotate, &a, &b);
    // The point moves to (2, 0, 0) and then turns to (0, 2, 0). In the other order it would end at
    // (1, 1, 0).
    expectNear(transform(translateThenRotate, {1, 0, 0, 1}), {0, 2, 0, 1});
}

TEST(VectorMath, InverseOfSingularMatricesIsNoResultAndLeavesTheOutputAlone)
{
    const Mat4 zeroRow = matrixOf({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1}); // row 1 all zero
    Mat4 out = matrixOf({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    const Mat4 before = out;
    EXPECT_EQ(mat4Inverse(&out, &zeroRow), nullptr);
    EXPECT_EQ(std::memcmp(out.m, before.m, sizeof out.m), 0);

    // This matrix has determinant -3 and can be inverted, so the null result for 0.0f comes from
    // the argument alone.
    Mat3 m3 = {{1, 2, 3, 4, 5, 6, 7, 8, 10}}, out3 = {{7, 7, 7, 7, 7, 7, 7, 7, 7}};
    EXPECT_EQ(mat3Inverse(&out3, 0.0f, &m3), nullptr); // the caller's determinant decides
    EXPECT_EQ(out3.m[0], 7.0f);
    ASSERT_NE(mat3Inverse(&out3, mat3Determinant(&m3), &m3), nullptr);
    Mat3 product, identity3;
    mat3Multiply(&product, &m3, &out3);
    EXPECT_TRUE(mat3AreEqual(&product, mat3Identity(&identity3)));
}

TEST(VectorMath, InverseUndoesTheMatrixAndMayAlias)
{
    // A permutation matrix inverts to its transpose.
    const Mat4 permutation = matrixOf({0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1});
    Mat4 inverse, transpose;
    // The matrix sends x to y, y to z and z to x, a cycle that is not its own inverse. Its first
    // element is zero, which would break an elimination that cannot swap rows.
    ASSERT_NE(mat4Inverse(&inverse, &permutation), nullptr);
    mat4Transpose(&transpose, &permutation);
    EXPECT_TRUE(mat4AreEqual(&inverse, &transpose));

    Mat4 m, r, s, t, identity;
    mat4RotationPitchYawRoll(&r, 0.3f, -1.1f, 2.0f);
    mat4Scaling(&s, 2, 0.5f, 3);
    mat4Translation(&t, 7, -3, 2);
    // The inner result, R S, is the right-hand input of the outer call, which writes over it. So m
    // ends as T R S: scale first, translate last.
    mat4Multiply(&m, &t, mat4Multiply(&m, &r, &s));
    Mat4 aliased = m;
    ASSERT_NE(mat4Inverse(&aliased, &aliased), nullptr);
    Mat4 product;
    mat4Multiply(&product, &m, &aliased);
    EXPECT_TRUE(mat4AreEqual(&product, mat4Identity(&identity)));
}

TEST(VectorMath, EqualityAllowsLessThanOneSixtyFourth)
{
    // 1/64 is 0.015625 and exact in a float, so the rows sit on the limit itself, which counts as
    // different, and just under it at 0.0156.
    const struct
    {
        float a, b;
        bool equal;
    } cases[] = {{1.0f, 1.0f + 1.0f / 64.0f, false}, {1.0f, 1.0f + 0.0156f, true}, {0.0f, -0.0156f, true},
                 {0.0f, -1.0f / 64.0f, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(almostEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
        Mat4 a, b;
        mat4Identity(&a);
        mat4Identity(&b);
        a.m[7] = c.a;
        b.m[7] = c.b;
        EXPECT_EQ(mat4AreEqual(&a, &b), c.equal);
    }

    Mat4 negativeZero;
    mat4Identity(&negativeZero);
    negativeZero.m[4] = -0.0f;
    Mat4 identity;
    // -0.0f == 0.0f holds in floating point, so the identity check has to look at more than the
    // numeric value. The tolerant comparison sees no difference.
    EXPECT_FALSE(mat4IsIdentity(&negativeZero));
    EXPECT_TRUE(mat4AreEqual(&negativeZero, mat4Identity(&identity)));
}

TEST(VectorMath, VectorsScaleTransformAndExtractPlanes)
{
    Float4 v{3, 0, 4, 0}, scaled;
    // The last argument is the wanted length, not a factor: (3, 0, 4, 0) has length 5, so it is
    // doubled to reach 10.
    vec4Scale(&scaled, &v, 10);
    expectNear(scaled, {6, 0, 8, 0});

    Float3 a{1, 0, 0}, b{0, 1, 0};
    vec3Cross(&a, &a, &b); // may alias
    EXPECT_TRUE(vec3AreEqual(&a, &(const Float3&)Float3{0, 0, 1}));

    // A rotation plus translation and its inverse transform.
    Mat4 rt, rotation, translation;
    mat4Multiply(&rt, mat4Translation(&translation, 3, 4, 5), mat4RotationZ(&rotation, 0.9f));
    const Float3 p{1, 2, 3};
    Float3 there, back;
    vec3InverseTransform(&back, vec3Transform(&there, &p, &rt), &rt);
    EXPECT_TRUE(vec3AreEqual(&back, &p));

    // Plane index 0 of an orthographic projection is its left side x = left.
    Mat4 ortho;
    mat4OrthographicProjection(&ortho, -2, 6, -1, 1, -1, 1);
    Plane left;
    mat4ExtractPlane(&left, &ortho, 0);
    // By hand, the matrix's fourth row plus its first is (0.25, 0, 0, 0.5). Divided by the
    // normal's length 0.25 that is (1, 0, 0, 2), or x + 2 = 0.
    EXPECT_NEAR(left.a, 1.0f, 1e-6f);
    EXPECT_NEAR(left.d, 2.0f, 1e-6f);
    // Any other index only rescales the stored plane to a unit normal.
    Plane stored{0, 3, 4, 10};
    mat4ExtractPlane(&stored, &ortho, 6);
    EXPECT_FLOAT_EQ(stored.b, 0.6f);
    EXPECT_FLOAT_EQ(stored.c, 0.8f);
    EXPECT_FLOAT_EQ(stored.d, 2.0f);
}
