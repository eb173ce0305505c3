// The matrix stacks of the three matrix modes.
#include "foundation/SxMatrixStack.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

namespace
{
constexpr int initialMatrixCapacity = 30;
constexpr int matrixGrowthStep = 50;

// current points at one of the three members of this same object, so the state must not be copied
// or moved. It is null until the stacks are started.
struct MatrixStackState
{
    MatrixStack modelview, projection, texture;
    MatrixStack* current = nullptr;
    bool started = false;
};

MatrixStackState matrixState;

// Raw memory without constructors, to be released with std::free. Growth moves the elements with
// memcpy, so Mat4 has to stay trivially copyable.
Mat4* allocateMatrices(int count)
{
    void* memory = std::malloc(sizeof(Mat4) * static_cast<std::size_t>(count));
    if (memory == nullptr)
        throw std::bad_alloc();
    return static_cast<Mat4*>(memory);
}

// Null for an unknown mode, which is how selectMatrixMode and getMatrix come to ignore it.
MatrixStack* stackOfMode(int mode)
{
    switch (mode)
    {
    case matrixModeModelview:
        return &matrixState.modelview;
    case matrixModeProjection:
        return &matrixState.projection;
    case matrixModeTexture:
        return &matrixState.texture;
    default:
        return nullptr;
    }
}

// The current stack, every stack holding one identity matrix after the first call.
MatrixStack& ensureMatrixStacks()
{
    // Runs again only after releaseMatrixStacks has cleared started. The identity pushed here is
    // what lets the mode operations use top without a null test.
    if (!matrixState.started)
    {
        Mat4 identity;
        mat4Identity(&identity);
        for (MatrixStack* stack : {&matrixState.modelview, &matrixState.projection, &matrixState.texture})
        {
            matrixStackInitialise(stack);
            matrixStackPush(stack, &identity);
        }
        matrixState.current = &matrixState.modelview;
        matrixState.started = true;
    }
    return *matrixState.current;
}

// top = top . right
void multiplyTop(const Mat4& right)
{
    MatrixStack& stack = ensureMatrixStacks();
    // The product overwrites the left operand, so mat4Multiply has to accept an output that is
    // also an input.
    mat4Multiply(stack.top, stack.top, &right);
}
} // namespace

// Overwrites storage without freeing it, so the stack must be new or released.
void matrixStackInitialise(MatrixStack* stack)
{
    stack->storage = allocateMatrices(initialMatrixCapacity);
    stack->top = nullptr;
    stack->capacity = initialMatrixCapacity;
    stack->itemCount = 0;
}

void matrixStackPush(MatrixStack* stack, const Mat4* matrix)
{
    const Mat4 copy = *matrix; // matrix may be the top itself
    stack->storage[stack->itemCount] = copy;
    stack->top = stack->storage + stack->itemCount;
    stack->itemCount += 1;
    // Growth follows the push: the 30th matrix fills the first block, which is then replaced by
    // one of 80, leaving slot 30 ready for the next push.
    if (stack->itemCount < stack->capacity)
        return;
    const int oldCapacity = stack->capacity;
    Mat4* grown = allocateMatrices(oldCapacity + matrixGrowthStep);
    // The count equals the old capacity here, so this copies every matrix.
    std::memcpy(grown, stack->storage, sizeof(Mat4) * static_cast<std::size_t>(oldCapacity));
    std::free(stack->storage);
    stack->storage = grown;
    stack->capacity = oldCapacity + matrixGrowthStep;
    // top still points into the freed block and must be set again.
    stack->top = grown + stack->itemCount - 1;
}

void matrixStackPop(MatrixStack* stack)
{
    if (stack->itemCount <= 1)
        return;
    stack->itemCount -= 1;
    stack->top = stack->storage + stack->itemCount - 1;
}

void matrixStackRelease(MatrixStack* stack)
{
    std::free(stack->storage);
    stack->storage = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->itemCount = 0;
}

void selectMatrixMode(int mode)
{
    // Starting the stacks makes modelview current, so it has to happen before the choice below or
    // it would later undo it.
    ensureMatrixStacks();
    if (MatrixStack* stack = stackOfMode(mode))
        matrixState.current = stack;
}

void pushMatrix()
{
    MatrixStack& stack = ensureMatrixStacks();
    matrixStackPush(&stack, stack.top);
}

void popMatrix()
{
    matrixStackPop(&ensureMatrixStacks());
}

void loadIdentityMatrix()
{
    mat4Identity(ensureMatrixStacks().top);
}

void loadMatrix(const Mat4* matrix)
{
    mat4Assign(ensureMatrixStacks().top, matrix);
}

void multiplyMatrix(const Mat4* matrix)
{
    multiplyTop(*matrix);
}

void translateMatrix(float x, float y, float z)
{
    Mat4 translation;
    multiplyTop(*mat4Translation(&translation, x, y, z));
}

void rotateMatrix(float degrees, float x, float y, float z)
{
    const Float3 axis{x, y, z};
    Mat4 rotation;
    multiplyTop(*mat4RotationAxisAngle(&rotation, &axis, degreesToRadians(degrees)));
}

void scaleMatrix(float x, float y, float z)
{
    Mat4 scaling;
    multiplyTop(*mat4Scaling(&scaling, x, y, z));
}

void getMatrix(int mode, Mat4* out)
{
    // A read before any other operation thus gives the identity.
    ensureMatrixStacks();
    if (const MatrixStack* stack = stackOfMode(mode))
        *out = *stack->top;
}

void releaseMatrixStacks()
{
    matrixStackRelease(&matrixState.modelview);
    matrixStackRelease(&matrixState.projection);
    matrixStackRelease(&matrixState.texture);
    // With started cleared, the next operation allocates again instead of using the null current.
    matrixState.started = false;
    matrixState.current = nullptr;
}
