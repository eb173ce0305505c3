// The 3x3 matrix operations.
#include "foundation/SxVectorMath.h"

#include <cmath>
#include <cstring>

// Builds, combines and compares 3x3 float matrices stored by columns, with row r, column c at
// index 3 * c + r. Functions that produce a matrix write it to out and return out for chaining,
// while mat3Inverse returns nullptr for a zero determinant. The builders pass nine values to
// mat3Fill, which takes them by value, so mat3Adjugate can read from the matrix it overwrites.
// Inversion takes two steps: the caller supplies the determinant, as mat3Determinant gives it, and
// mat3Inverse scales the adjugate by its reciprocal.
Mat3* mat3Fill(Mat3* out, float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
{
    const float values[9] = {m0, m1, m2, m3, m4, m5, m6, m7, m8};
    std::memcpy(out->m, values, sizeof values);
    return out;
}

Mat3* mat3Assign(Mat3* out, const Mat3* in)
{
    std::memmove(out->m, in->m, sizeof out->m);
    return out;
}

Mat3* mat3Identity(Mat3* out)
{
    return mat3Fill(out, 1, 0, 0, 0, 1, 0, 0, 0, 1);
}

bool mat3IsIdentity(const Mat3* m)
{
    Mat3 identity;
    mat3Identity(&identity);
    // Compares bytes without tolerance: a rounding error or a -0.0f element makes the answer
    // false.
    return std::memcmp(m->m, identity.m, sizeof identity.m) == 0;
}

// Needs two different matrices. In place, m[3] would be overwritten with m[1] before its old value
// could move to m[1].
Mat3* mat3Transpose(Mat3* out, const Mat3* in)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out->m[3 * c + r] = in->m[3 * r + c];
    return out;
}

float mat3Determinant(const Mat3* m)
{
    const float* e = m->m;
    return e[0] * e[4] * e[8] + e[1] * e[5] * e[6] + e[2] * e[3] * e[7]
           - (e[2] * e[4] * e[6] + e[0] * e[5] * e[7] + e[1] * e[3] * e[8]);
}

Mat3* mat3Adjugate(Mat3* out, const Mat3* in)
{
    const float* e = in->m;
    return mat3Fill(out, e[4] * e[8] - e[5] * e[7], e[2] * e[7] - e[1] * e[8], e[1] * e[5] - e[2] * e[4],
                    e[5] * e[6] - e[3] * e[8], e[0] * e[8] - e[2] * e[6], e[2] * e[3] - e[0] * e[5],
                    e[3] * e[7] - e[4] * e[6], e[1] * e[6] - e[0] * e[7], e[0] * e[4] - e[1] * e[3]);
}

Mat3* mat3Inverse(Mat3* out, float determinant, const Mat3* in)
{
    // An exact zero leaves out untouched. The determinant is taken as given: for diag(2, 2, 1) it
    // is 4, and the adjugate diag(2, 2, 4) times 0.25 gives diag(0.5, 0.5, 1).
    if (determinant == 0.0f)
        return nullptr;
    Mat3 adjugate;
    mat3Adjugate(&adjugate, in);
    return mat3ScalarMultiply(out, &adjugate, 1.0f / determinant);
}

Mat3* mat3Multiply(Mat3* out, const Mat3* a, const Mat3* b)
{
    // The local product lets out be a or b. On a column vector the result applies b first, then a.
    Mat3 product;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
        {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += a->m[3 * k + r] * b->m[3 * c + k];
            product.m[3 * c + r] = sum;
        }
    return mat3Assign(out, &product);
}

Mat3* mat3ScalarMultiply(Mat3* out, const Mat3* in, float f)
{
    for (int i = 0; i < 9; ++i)
        out->m[i] = in->m[i] * f;
    return out;
}

// Needs a unit axis, since nothing here normalizes it. For (0, 0, 1) and a quarter turn, m[1] is 1
// and m[3] is -1, so x turns onto y.
Mat3* mat3RotationAxisAngle(Mat3* out, const Float3* axis, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
    const float x = axis->x, y = axis->y, z = axis->z;
    return mat3Fill(out, c + x * x * t, z * s + x * y * t, -y * s + x * z * t, -z * s + x * y * t, c + y * y * t,
                    x * s + y * z * t, y * s + x * z * t, -x * s + y * z * t, c + z * z * t);
}

Mat3* mat3RotationX(Mat3* out, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    return mat3Fill(out, 1, 0, 0, 0, c, s, 0, -s, c);
}

Mat3* mat3RotationY(Mat3* out, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    return mat3Fill(out, c, 0, -s, 0, 1, 0, s, 0, c);
}

Mat3* mat3RotationZ(Mat3* out, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    return mat3Fill(out, c, -s, 0, s, c, 0, 0, 0, 1);
}

Mat3* mat3Rotation(Mat3* out, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    return mat3Fill(out, c, s, 0, -s, c, 0, 0, 0, 1);
}

Mat3* mat3Scaling(Mat3* out, float x, float y)
{
    return mat3Fill(out, x, 0, 0, 0, y, 0, 0, 0, 1);
}

// The offset fills the third column, so it moves 2D points extended with a third component of 1.
Mat3* mat3Translation(Mat3* out, float x, float y)
{
    return mat3Fill(out, 1, 0, 0, 0, 1, 0, x, y, 1);
}

bool mat3AreEqual(const Mat3* a, const Mat3* b)
{
    if (a == b)
        return true;
    for (int i = 0; i < 9; ++i)
        if (!almostEqual(a->m[i], b->m[i]))
            return false;
    return true;
}
