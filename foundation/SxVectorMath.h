#pragma once

// A small maths library of free functions over plain float records.
//
// Conventions: 32-bit floats; vectors are columns and M.v transforms v;
// matrices are column-major (element (row r, column c) of a Mat4 at 4c + r);
// angles in radians unless a name says degrees; right-handed rotations (except
// mat3RotationZ, which turns by minus the angle). Every operation takes its
// output first and returns it; operations that can fail return null and leave
// the output untouched. Outputs may be the same object as an input only where
// the declaration says "may alias". Two scalars are equal when they differ by
// less than 1/64.

struct Float2
{
    float x, y;
};

struct Float3
{
    float x, y, z;
};

struct Float4
{
    float x, y, z, w;
};

struct Mat3
{
    float m[9];
};

struct Mat4
{
    float m[16];
};

// The points p with a p.x + b p.y + c p.z + d = 0.
struct Plane
{
    float a, b, c, d;
};

// A rotation as a quaternion; w is the scalar part.
struct Quaternion
{
    float x, y, z, w;
};

// An axis-aligned box from its smallest to its largest corner.
struct Box3
{
    Float3 minimum, maximum;
};

// A 2D ray, taken as the segment from start to start + direction.
struct Ray2
{
    Float2 start, direction;
};

// Scalars
float squareFloat(float x);
float degreesToRadians(float degrees); // x * 0.017453
float radiansToDegrees(float radians); // x * 57.29578
float minOf(float a, float b);
float maxOf(float a, float b);
bool almostEqual(float a, float b); // |a - b| < 1/64, compared in double

// Float2
Float2* vec2Fill(Float2* out, float x, float y);
float vec2Length(const Float2* v);
float vec2LengthSq(const Float2* v);
Float2* vec2Normalize(Float2* out, const Float2* in); // may alias; no zero guard
Float2* vec2Add(Float2* out, const Float2* a, const Float2* b); // may alias
Float2* vec2Subtract(Float2* out, const Float2* a, const Float2* b); // may alias
float vec2Dot(const Float2* a, const Float2* b);
Float2* vec2Scale(Float2* out, const Float2* in, float s); // may alias
bool vec2AreEqual(const Float2* a, const Float2* b);
// Affine 2D point: x' = m0 x + m3 y + m6, y' = m1 x + m4 y + m7.
Float2* vec2Transform(Float2* out, const Float2* v, const Mat3* m);

// Float3
Float3* vec3Fill(Float3* out, float x, float y, float z);
Float3* vec3Assign(Float3* out, const Float3* in);
Float3* vec3Zero(Float3* out);
float vec3Length(const Float3* v);
float vec3LengthSq(const Float3* v);
Float3* vec3Normalize(Float3* out, const Float3* in); // may alias; no zero guard
Float3* vec3Add(Float3* out, const Float3* a, const Float3* b); // may alias
Float3* vec3Subtract(Float3* out, const Float3* a, const Float3* b); // may alias
float vec3Dot(const Float3* a, const Float3* b);
Float3* vec3Scale(Float3* out, const Float3* in, float s); // may alias
Float3* vec3Cross(Float3* out, const Float3* a, const Float3* b); // may alias
bool vec3AreEqual(const Float3* a, const Float3* b);
Float3* vec3Transform(Float3* out, const Float3* v, const Mat4* m); // w taken as 1, no division
Float3* vec3TransformNormal(Float3* out, const Float3* v, const Mat4* m); // no translation
Float3* vec3TransformCoord(Float3* out, const Float3* v, const Mat4* m); // divides by w'
// Inverse of a rotation-plus-translation: the transposed rotation block
// applied to v minus the translation.
Float3* vec3InverseTransform(Float3* out, const Float3* v, const Mat4* m);
Float3* vec3InverseTransformNormal(Float3* out, const Float3* v, const Mat4* m);

// Float4
Float4* vec4Fill(Float4* out, float x, float y, float z, float w);
Float4* vec4Assign(Float4* out, const Float4* in);
float vec4Length(const Float4* v);
float vec4LengthSq(const Float4* v);
Float4* vec4Normalize(Float4* out, const Float4* in); // may alias; no zero guard
Float4* vec4Add(Float4* out, const Float4* a, const Float4* b); // may alias
Float4* vec4Subtract(Float4* out, const Float4* a, const Float4* b); // may alias
float vec4Dot(const Float4* a, const Float4* b);
// A vector of length |s| along in (normalised, then scaled); may alias.
Float4* vec4Scale(Float4* out, const Float4* in, float s);
bool vec4AreEqual(const Float4* a, const Float4* b);
Float4* vec4Transform(Float4* out, const Float4* v, const Mat4* m);
// out[i * outStride] = M . in[i * inStride] for i < count; strides in whole vectors.
Float4* vec4TransformArray(Float4* out, unsigned outStride, const Float4* in, unsigned inStride, const Mat4* m,
                           unsigned count);

// Mat3
Mat3* mat3Fill(Mat3* out, float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8);
Mat3* mat3Assign(Mat3* out, const Mat3* in);
Mat3* mat3Identity(Mat3* out);
bool mat3IsIdentity(const Mat3* m); // bit for bit
Mat3* mat3Transpose(Mat3* out, const Mat3* in); // out must not be in
float mat3Determinant(const Mat3* m);
Mat3* mat3Adjugate(Mat3* out, const Mat3* in); // out must not be in
// Null when the given determinant is exactly 0; may alias.
Mat3* mat3Inverse(Mat3* out, float determinant, const Mat3* in);
Mat3* mat3Multiply(Mat3* out, const Mat3* a, const Mat3* b); // a.b; may alias
Mat3* mat3ScalarMultiply(Mat3* out, const Mat3* in, float f);
Mat3* mat3RotationAxisAngle(Mat3* out, const Float3* axis, float radians); // axis used unnormalised
Mat3* mat3RotationX(Mat3* out, float radians);
Mat3* mat3RotationY(Mat3* out, float radians);
Mat3* mat3RotationZ(Mat3* out, float radians); // the rotation by minus the angle
Mat3* mat3Rotation(Mat3* out, float radians); // 2D rotation
Mat3* mat3Scaling(Mat3* out, float x, float y);
Mat3* mat3Translation(Mat3* out, float x, float y);
bool mat3AreEqual(const Mat3* a, const Mat3* b);

// Mat4
Mat4* mat4Fill(Mat4* out, const float values[16]);
Mat4* mat4Assign(Mat4* out, const Mat4* in);
Mat4* mat4Identity(Mat4* out);
bool mat4IsIdentity(const Mat4* m); // bit for bit
Mat4* mat4Transpose(Mat4* out, const Mat4* in); // out must not be in
Mat4* mat4Inverse(Mat4* out, const Mat4* in); // null when singular; may alias
bool mat4AreEqual(const Mat4* a, const Mat4* b);
Mat4* mat4Multiply(Mat4* out, const Mat4* a, const Mat4* b); // a.b (b applied first); may alias
Mat4* mat4RotationX(Mat4* out, float radians);
Mat4* mat4RotationY(Mat4* out, float radians);
Mat4* mat4RotationZ(Mat4* out, float radians);
Mat4* mat4RotationAxisAngle(Mat4* out, const Float3* axis, float radians); // axis normalised first
Mat4* mat4RotationPitchYawRoll(Mat4* out, float pitch, float yaw, float roll);
Mat4* mat4RotationTranslation(Mat4* out, const Mat3* rotation, const Float3* translation);
Mat4* mat4Scaling(Mat4* out, float x, float y, float z);
Mat4* mat4Translation(Mat4* out, float x, float y, float z);
Float3* mat4GetRightVector(Float3* out, const Mat4* m);
Float3* mat4GetUpVector(Float3* out, const Mat4* m);
Float3* mat4GetForwardVector(Float3* out, const Mat4* m);
// Null when far equals near, or the field of view or aspect makes no frustum.
Mat4* mat4PerspectiveProjection(Mat4* out, float fovYDegrees, float aspect, float nearZ, float farZ);
Mat4* mat4OrthographicProjection(Mat4* out, float left, float right, float bottom, float top, float nearZ,
                                 float farZ);
Mat4* mat4LookAt(Mat4* out, const Float3* eye, const Float3* centre, const Float3* up);
Mat3* mat4ExtractRotation(Mat3* out, const Mat4* m);
// Index 0..5: the left, right, bottom, top, near and far plane of a
// projection; the result is scaled to a unit normal. Any other index only
// rescales the plane's stored values.
Plane* mat4ExtractPlane(Plane* out, const Mat4* m, int index);
float mat4Get(const Mat4* m, int row, int col);
Mat4* mat4Set(Mat4* out, int row, int col, float value);
Mat4* mat4Swap(Mat4* out, int row1, int col1, int row2, int col2);
// Angle (radians) and unit axis of the rotation block of m, through
// quaternionFromMat3; null for a null matrix.
Float3* mat3ToAxisAngle(Float3* axisOut, float* angleOut, const Mat3* m);
Float3* mat4ToAxisAngle(Float3* axisOut, float* angleOut, const Mat4* m);
// The rotation matrix of q (mat3's is the transpose of mat4's rotation
// block); null when out or q is null.
Mat3* mat3FromQuaternion(Mat3* out, const Quaternion* q);
Mat4* mat4FromQuaternion(Mat4* out, const Quaternion* q);

// Quaternions
Quaternion* quaternionIdentity(Quaternion* out);
bool quaternionIsIdentity(const Quaternion* q); // exact comparison
Quaternion* quaternionAssign(Quaternion* out, const Quaternion* q);
Quaternion* quaternionAdd(Quaternion* out, const Quaternion* a, const Quaternion* b); // may alias
Quaternion* quaternionScale(Quaternion* out, const Quaternion* q, float s); // may alias
Quaternion* quaternionConjugate(Quaternion* out, const Quaternion* q); // may alias
float quaternionDot(const Quaternion* a, const Quaternion* b);
float quaternionLength(const Quaternion* q);
float quaternionLengthSq(const Quaternion* q);
Quaternion* quaternionNormalize(Quaternion* out, const Quaternion* q); // may alias; no zero guard
// The conjugate over the length; the zero quaternion when the length is
// within 1/64 of 0. May alias.
Quaternion* quaternionInverse(Quaternion* out, const Quaternion* q);
Quaternion* quaternionMultiply(Quaternion* out, const Quaternion* q1, const Quaternion* q2); // q1.q2; may alias
Quaternion* quaternionRotationAxis(Quaternion* out, const Float3* axis, float radians); // axis unnormalised
Quaternion* quaternionRotationYawPitchRoll(Quaternion* out, float yawDegrees, float pitchDegrees,
                                           float rollDegrees);
Quaternion* quaternionFromMat3(Quaternion* out, const Mat3* m); // null for a null matrix
// Angle 0 about (0, 0, 1) for a rotation within 1/64 of none.
Float3* quaternionToAxisAngle(const Quaternion* q, Float3* axisOut, float* angleOut);
// Along the arc from q1 (t = 0) to q2 (t = 1), without flipping signs; q1
// when the two are (nearly) the same rotation. May alias.
Quaternion* quaternionSlerp(Quaternion* out, const Quaternion* q1, const Quaternion* q2, float t);
// The rotation that turns the direction from into to; opposite directions
// give a half turn about fallbackAxis, or about an axis at right angles to
// from when fallbackAxis is (nearly) zero.
Quaternion* quaternionRotationBetween(Quaternion* out, const Float3* from, const Float3* to,
                                      const Float3* fallbackAxis);
Float3* quaternionMultiplyVector(Float3* out, const Quaternion* q, const Float3* v); // v rotated by a unit q

// Planes
float planeDot(const Plane* p, const Float4* v);
float planeDotCoord(const Plane* p, const Float3* v);
float planeDotNormal(const Plane* p, const Float3* v);
Plane* planeFromPointNormal(Plane* out, const Float3* point, const Float3* normal);
Plane* planeFromPoints(Plane* out, const Float3* p1, const Float3* p2, const Float3* p3);
Plane* planeNormalize(Plane* out, const Plane* p); // may alias
// 0 in front (distance above 0.001), 1 behind (below -0.001), 2 on the plane.
int planeClassifyPoint(const Plane* p, const Float3* point);

// Boxes and 2D rays
int box3ContainsPoint(const Float3* point, const Box3* box); // 1 inside or on a face, else 0
Box3* box3Assign(Box3* out, const Box3* box);
Ray2* ray2Fill(Ray2* ray, float startX, float startY, float directionX, float directionY);
// Where the ray's segment crosses the segment p1 to p2 (ends within 1/64);
// false for parallel segments or no crossing, outPoint then untouched.
bool ray2IntersectLineSegment(const Ray2* ray, const Float2* p1, const Float2* p2, Float2* outPoint);
// The crossing of the triangle's edges nearest to the ray's start, and that
// edge's left normal (outNormal may be null); false, outputs untouched, when
// no edge is crossed.
bool ray2IntersectTriangle(const Ray2* ray, const Float2* p1, const Float2* p2, const Float2* p3, Float2* outPoint,
                           Float2* outNormal);
// The left perpendicular of the direction p1 to p2, normalised.
Float2* lineNormal(const Float2* p1, const Float2* p2, Float2* out);
