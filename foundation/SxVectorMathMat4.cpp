// The 4x4 matrix operations.
#include "foundation/SxVectorMath.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
Mat4* zero(Mat4* out)
{
    std::memset(out->m, 0, sizeof out->m);
    return out;
}

// Element (row r, column c).
float& at(Mat4& a, int r, int c)
{
    return a.m[4 * c + r];
}

// The rotation in the upper left 3x3 block, 1 in the corner, 0 elsewhere.
Mat4* fromRotation(Mat4* out, const Mat3& rotation)
{
    zero(out);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out->m[4 * c + r] = rotation.m[3 * c + r];
    out->m[15] = 1.0f;
    return out;
}
} // namespace

Mat4* mat4Fill(Mat4* out, const float values[16])
{
    // memmove allows values to point into out itself, as when mat4Assign gets the same matrix
    // twice.
    std::memmove(out->m, values, sizeof out->m);
    return out;
}

Mat4* mat4Assign(Mat4* out, const Mat4* in)
{
    return mat4Fill(out, in->m);
}

Mat4* mat4Identity(Mat4* out)
{
    zero(out);
    out->m[0] = out->m[5] = out->m[10] = out->m[15] = 1.0f;
    return out;
}

bool mat4IsIdentity(const Mat4* m)
{
    Mat4 identity;
    mat4Identity(&identity);
    // Bytes must match, so a zero with its sign bit set counts as different: mat4RotationX with
    // angle 0 stores -0.0f in m[9] and fails this test.
    return std::memcmp(m->m, identity.m, sizeof identity.m) == 0;
}

// Needs two different matrices, because each element is written without saving the one it
// replaces.
Mat4* mat4Transpose(Mat4* out, const Mat4* in)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out->m[4 * c + r] = in->m[4 * r + c];
    return out;
}

// Gauss-Jordan elimination with full pivoting on a copy of the input.
Mat4* mat4Inverse(Mat4* out, const Mat4* in)
{
    Mat4 a = *in;
    // marks[i] becomes 1 once column i has supplied a pivot. The pivot is moved to row i, so the
    // same mark closes that row to later searches.
    int marks[4] = {0, 0, 0, 0};
    int pivotRows[4], pivotColumns[4];

    for (int step = 0; step < 4; ++step)
    {
        double big = 0.0;
        int pr = 0, pc = 0;
        for (int j = 0; j < 4; ++j)
        {
            if (marks[j] == 1)
                continue;
            for (int k = 0; k < 4; ++k)
            {
                if (marks[k] != 0)
                    continue;
                const double magnitude = std::fabs(static_cast<double>(at(a, j, k)));
                // Accepting equality with the initial 0 means that a remainder full of zeros still
                // selects an unmarked position. The zero test below then sees that position and
                // not an earlier, already reduced pivot.
                if (magnitude >= big)
                {
                    big = magnitude;
                    pr = j;
                    pc = k;
                }
            }
        }
        ++marks[pc];
        // Brings the pivot onto the diagonal at (pc, pc). Exchanging rows of the input exchanges
        // columns of the inverse, which is why both indices are recorded for the last loop.
        if (pr != pc)
            for (int c = 0; c < 4; ++c)
                std::swap(at(a, pr, c), at(a, pc, c));
        pivotRows[step] = pr;
        pivotColumns[step] = pc;

        // The largest remaining element is zero, so the matrix is singular. out has not been
        // written yet and keeps its old content.
        if (at(a, pc, pc) == 0.0f)
            return nullptr;

        const float q = 1.0f / at(a, pc, pc);
        // The inverse grows in the same storage as the input. Putting 1 in the pivot's place
        // before scaling leaves the reciprocal there: a pivot row starting 4, 8 becomes 0.25, 2.
        at(a, pc, pc) = 1.0f;
        for (int c = 0; c < 4; ++c)
            at(a, pc, c) *= q;

        for (int l = 0; l < 4; ++l)
        {
            if (l == pc)
                continue;
            const float d = at(a, l, pc);
            // Clearing this element after saving it in d makes the loop leave -d * q here, the
            // inverse's entry, where plain elimination would leave 0.
            at(a, l, pc) = 0.0f;
            for (int c = 0; c < 4; ++c)
                at(a, l, c) -= at(a, pc, c) * d;
        }
    }

    // Undoes the row exchanges as column exchanges, last one first. Another order would give wrong
    // columns when exchanges share an index.
    for (int step = 3; step >= 0; --step)
        if (pivotRows[step] != pivotColumns[step])
            for (int r = 0; r < 4; ++r)
                std::swap(at(a, r, pivotRows[step]), at(a, r, pivotColumns[step]));

    return mat4Assign(out, &a);
}

bool mat4AreEqual(const Mat4* a, const Mat4* b)
{
    for (int i = 0; i < 16; ++i)
        if (!almostEqual(a->m[i], b->m[i]))
            return false;
    return true;
}

Mat4* mat4Multiply(Mat4* out, const Mat4* a, const Mat4* b)
{
    // Collecting the result locally lets out be a or b, whose elements are still being read.
    // Column vectors meet b first, then a.
    Mat4 product;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a->m[4 * k + r] * b->m[4 * c + k];
            product.m[4 * c + r] = sum;
        }
    return mat4Assign(out, &product);
}

// Turns y towards z: at a quarter turn m[6] is 1 and m[9] is -1, so column 1, the image of the y
// axis, becomes (0, 0, 1).
Mat4* mat4RotationX(Mat4* out, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    zero(out);
    out->m[0] = 1.0f;
    out->m[5] = c;
    out->m[6] = s;
    out->m[9] = -s;
    out->m[10] = c;
    out->m[15] = 1.0f;
    return out;
}

Mat4* mat4RotationY(Mat4* out, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    zero(out);
    out->m[0] = c;
    out->m[2] = -s;
    out->m[5] = 1.0f;
    out->m[8] = s;
    out->m[10] = c;
    out->m[15] = 1.0f;
    return out;
}

Mat4* mat4RotationZ(Mat4* out, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    zero(out);
    out->m[0] = c;
    out->m[1] = s;
    out->m[4] = -s;
    out->m[5] = c;
    out->m[10] = 1.0f;
    out->m[15] = 1.0f;
    return out;
}

Mat4* mat4RotationAxisAngle(Mat4* out, const Float3* axis, float radians)
{
    Float3 unit;
    // mat3RotationAxisAngle expects a unit axis, so the caller's axis is normalized into a local
    // and may have any nonzero length.
    vec3Normalize(&unit, axis);
    Mat3 r;
    mat3RotationAxisAngle(&r, &unit, radians);
    return fromRotation(out, r);
}

Mat4* mat4RotationPitchYawRoll(Mat4* out, float pitch, float yaw, float roll)
{
    // Sines, cosines and their products stay in double and are rounded to float only when stored,
    // which keeps the summed terms from gathering float error.
    const double cp = std::cos(double(pitch)), sp = std::sin(double(pitch));
    const double cy = std::cos(double(yaw)), sy = std::sin(double(yaw));
    const double cr = std::cos(double(roll)), sr = std::sin(double(roll));
    zero(out);
    out->m[0] = float(cy * cr);
    out->m[4] = float(cy * sr);
    out->m[8] = float(-sy);
    out->m[1] = float(sp * sy * cr - cp * sr);
    out->m[5] = float(sp * sy * sr + cp * cr);
    out->m[9] = float(sp * cy);
    out->m[2] = float(cp * sy * cr + sp * sr);
    out->m[6] = float(cp * sy * sr - sp * cr);
    out->m[10] = float(cp * cy);
    out->m[15] = 1.0f;
    return out;
}

Mat4* mat4RotationTranslation(Mat4* out, const Mat3* rotation, const Float3* translation)
{
    // Must come before the translation is stored, since it clears the whole matrix, including
    // m[12] to m[14].
    fromRotation(out, *rotation);
    out->m[12] = translation->x;
    out->m[13] = translation->y;
    out->m[14] = translation->z;
    return out;
}

Mat4* mat4Scaling(Mat4* out, float x, float y, float z)
{
    zero(out);
    out->m[0] = x;
    out->m[5] = y;
    out->m[10] = z;
    out->m[15] = 1.0f;
    return out;
}

Mat4* mat4Translation(Mat4* out, float x, float y, float z)
{
    mat4Identity(out);
    out->m[12] = x;
    out->m[13] = y;
    out->m[14] = z;
    return out;
}

// Takes the first column, the image of the x axis, and drops any scale by normalizing. mat4LookAt
// keeps its side vector in a row instead, at m[0], m[4] and m[8].
Float3* mat4GetRightVector(Float3* out, const Mat4* m)
{
    const Float3 v{m->m[0], m->m[1], m->m[2]};
    return vec3Normalize(out, &v);
}

Float3* mat4GetUpVector(Float3* out, const Mat4* m)
{
    const Float3 v{m->m[4], m->m[5], m->m[6]};
    return vec3Normalize(out, &v);
}

Float3* mat4GetForwardVector(Float3* out, const Mat4* m)
{
    const Float3 v{m->m[8], m->m[9], m->m[10]};
    return vec3Normalize(out, &v);
}

// Takes the full vertical angle in degrees. With 90 degrees and aspect 2, the half angle is 45
// degrees and cot is 1, so m[0] is 0.5 and m[5] is 1.
Mat4* mat4PerspectiveProjection(Mat4* out, float fovYDegrees, float aspect, float nearZ, float farZ)
{
    const float r = degreesToRadians(fovYDegrees * 0.5f);
    const float dz = farZ - nearZ;
    const float s = std::sin(r);
    // These three values are divisors below. On failure out is left as it was.
    if (dz == 0.0f || s == 0.0f || aspect == 0.0f)
        return nullptr;
    const float cot = std::cos(r) / s;
    zero(out);
    out->m[0] = cot / aspect;
    out->m[5] = cot;
    // Maps view depth -nearZ to -1 and -farZ to 1 after the divide by w. With planes 1 and 3,
    // m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    out->m[10] = -(farZ + nearZ) / dz;
    // Makes w equal to -z, so points in front of a viewer looking down -z get a positive w.
    out->m[11] = -1.0f;
    out->m[14] = -2.0f * nearZ * farZ / dz;
    return out;
}

// Maps each range onto -1 to 1 and needs the two ends of each to differ. With left 0 and right
// 800, m[0] is 0.0025 and m[12] is -1, so x = 800 lands on 1.
Mat4* mat4OrthographicProjection(Mat4* out, float left, float right, float bottom, float top, float nearZ, float farZ)
{
    zero(out);
    out->m[0] = 2.0f / (right - left);
    out->m[5] = 2.0f / (top - bottom);
    out->m[10] = -2.0f / (farZ - nearZ);
    out->m[12] = -(left + right) / (right - left);
    out->m[13] = -(bottom + top) / (top - bottom);
    out->m[14] = -(nearZ + farZ) / (farZ - nearZ);
    out->m[15] = 1.0f;
    return out;
}

// Needs eye and centre to be apart and up not parallel to the line between them, or the cross
// product has no direction.
Mat4* mat4LookAt(Mat4* out, const Float3* eye, const Float3* centre, const Float3* up)
{
    Float3 f, u0, s, u;
    vec3Subtract(&f, centre, eye);
    vec3Normalize(&f, &f);
    vec3Normalize(&u0, up);
    vec3Cross(&s, &f, &u0);
    vec3Normalize(&s, &s);
    // s and f are already perpendicular unit vectors, so u has length 1 without another
    // normalization. It replaces the caller's up, which may be tilted towards f.
    vec3Cross(&u, &s, &f);

    Mat4 view;
    zero(&view);
    view.m[0] = s.x;
    view.m[4] = s.y;
    view.m[8] = s.z;
    view.m[1] = u.x;
    view.m[5] = u.y;
    view.m[9] = u.z;
    view.m[2] = -f.x;
    view.m[6] = -f.y;
    view.m[10] = -f.z;
    view.m[15] = 1.0f;

    Mat4 translation;
    mat4Translation(&translation, -eye->x, -eye->y, -eye->z);
    // The translation is the right-hand factor, so the eye moves to the origin before the axes are
    // rotated.
    return mat4Multiply(out, &view, &translation);
}

// Copies the upper left block as it is, so any scale in m stays in the result.
Mat3* mat4ExtractRotation(Mat3* out, const Mat4* m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out->m[3 * c + r] = m->m[4 * c + r];
    return out;
}

// Adds row 0, 1 or 2 to the fourth row, or subtracts it. Index 3 gives row 1 with sign -1, so a is
// e[3] - e[1]. For a projection matrix, points inside the view volume get positive values from
// planeDotCoord.
Plane* mat4ExtractPlane(Plane* out, const Mat4* m, int index)
{
    if (index >= 0 && index < 6)
    {
        const int row = index / 2;
        const float sign = (index % 2 == 0) ? 1.0f : -1.0f;
        const float* e = m->m;
        out->a = e[3] + sign * e[row];
        out->b = e[7] + sign * e[4 + row];
        out->c = e[11] + sign * e[8 + row];
        out->d = e[15] + sign * e[12 + row];
    }
    // Scaling d together with the normal makes plane values true distances. With an index outside
    // 0 to 5, the coefficients already in out are normalized, so they must have been set.
    const float length = std::sqrt(out->a * out->a + out->b * out->b + out->c * out->c);
    out->a /= length;
    out->b /= length;
    out->c /= length;
    out->d /= length;
    return out;
}

// Both indices must lie in 0 to 3, as nothing checks them.
float mat4Get(const Mat4* m, int row, int col)
{
    return m->m[row + 4 * col];
}

Mat4* mat4Set(Mat4* out, int row, int col, float value)
{
    out->m[row + 4 * col] = value;
    return out;
}

// Exchanges two elements inside out. No other matrix is read, so out must already hold values.
Mat4* mat4Swap(Mat4* out, int row1, int col1, int row2, int col2)
{
    std::swap(out->m[row1 + 4 * col1], out->m[row2 + 4 * col2]);
    return out;
}
