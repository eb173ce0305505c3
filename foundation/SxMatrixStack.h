#pragma once

#include "foundation/SxVectorMath.h"

// Fixed-function style matrix state over the Mat4 operations: one stack of
// matrices per mode (modelview, projection, texture), a current mode, and
// operations on the current stack's top matrix. One process-wide state without
// a lock: for one thread at a time.
//
// Every mode operation starts the stacks on first use (each then holds one
// identity matrix, modelview current), and a pop never takes a stack's last
// matrix, so no sequence of calls reads outside a stack.

// One growable stack; the top is the element at itemCount - 1.
struct MatrixStack
{
    int capacity = 0;
    int itemCount = 0;
    Mat4* top = nullptr;
    Mat4* storage = nullptr;
};

constexpr int matrixModeModelview = 0x1700;
constexpr int matrixModeProjection = 0x1701;
constexpr int matrixModeTexture = 0x1702;

// Room for 30 matrices, none on the stack.
void matrixStackInitialise(MatrixStack* stack);
// Copies matrix on top; the storage grows by 50 once the stack fills it, so
// the next push always has a slot.
void matrixStackPush(MatrixStack* stack, const Mat4* matrix);
// Drops the top matrix unless it is the only one.
void matrixStackPop(MatrixStack* stack);
// Frees the storage: capacity and count 0.
void matrixStackRelease(MatrixStack* stack);

// 0x1700, 0x1701 or 0x1702 selects that stack; any other value keeps the current one.
void selectMatrixMode(int mode);
void pushMatrix(); // the new top equals the old one
void popMatrix();
void loadIdentityMatrix();
void loadMatrix(const Mat4* matrix);
void multiplyMatrix(const Mat4* matrix); // top = top . matrix
void translateMatrix(float x, float y, float z);
void rotateMatrix(float degrees, float x, float y, float z); // the axis is normalised
void scaleMatrix(float x, float y, float z);
// Copies the top matrix of that mode's stack; any other mode copies nothing.
void getMatrix(int mode, Mat4* out);
// Frees the three stacks; the next operation starts them afresh.
void releaseMatrixStacks();
