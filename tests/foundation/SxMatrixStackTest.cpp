#include <gtest/gtest.h>

#include "foundation/SxMatrixStack.h"

namespace
{
Mat4 translation(float x, float y, float z)
{
    Mat4 m;
    return *mat4Translation(&m, x, y, z);
}

Mat4 topOf(int mode)
{
    Mat4 m;
    mat4Fill(&m, translation(-9, -9, -9).m);
    getMatrix(mode, &m);
    return m;
}

bool sameMatrix(const Mat4& a, const Mat4& b)
{
    return mat4AreEqual(&a, &b);
}

// Every test starts and ends with released stacks.
class SxMatrixStackTest : public ::testing::Test
{
protected:
    void SetUp() override { releaseMatrixStacks(); }
    void TearDown() override { releaseMatrixStacks(); }
};
} // namespace

// A stack record keeps room for the next push: the 30th push grows it to 80,
// and every pushed matrix comes back in order by popping.
TEST_F(SxMatrixStackTest, PushesGrowTheStorageAndPopInOrder)
{
    MatrixStack stack;
    matrixStackInitialise(&stack);
    EXPECT_EQ(stack.capacity, 30);
    for (int i = 0; i < 35; ++i)
    {
        const Mat4 m = translation(float(i), 0, 0);
        matrixStackPush(&stack, &m);
        EXPECT_EQ(stack.capacity, i < 29 ? 30 : 80) << i;
    }
    EXPECT_EQ(stack.itemCount, 35);
    for (int i = 34; i >= 0; --i)
    {
        EXPECT_EQ(stack.top->m[12], float(i));
        matrixStackPop(&stack);
    }
    // The last matrix stays: pops beyond it change nothing.
    EXPECT_EQ(stack.itemCount, 1);
    EXPECT_EQ(stack.top->m[12], 0.0f);
    matrixStackRelease(&stack);
    EXPECT_EQ(stack.capacity, 0);
    EXPECT_EQ(stack.storage, nullptr);
}

TEST_F(SxMatrixStackTest, ModesKeepTheirOwnTops)
{
    Mat4 identity;
    mat4Identity(&identity);
    loadMatrix(&identity);
    translateMatrix(1, 2, 3);
    selectMatrixMode(matrixModeProjection);
    loadIdentityMatrix();
    scaleMatrix(2, 2, 2);
    EXPECT_TRUE(sameMatrix(topOf(matrixModeModelview), translation(1, 2, 3)));
    Mat4 scaling;
    EXPECT_TRUE(sameMatrix(topOf(matrixModeProjection), *mat4Scaling(&scaling, 2, 2, 2)));
    EXPECT_TRUE(sameMatrix(topOf(matrixModeTexture), identity));

    // An unknown mode keeps the current stack; getMatrix of one copies nothing.
    selectMatrixMode(0x1703);
    translateMatrix(0, 0, 1);
    EXPECT_EQ(topOf(matrixModeProjection).m[14], 2.0f);
    EXPECT_TRUE(sameMatrix(topOf(0x1703), translation(-9, -9, -9)));
}

TEST_F(SxMatrixStackTest, PushAndPopRestoreTheTop)
{
    translateMatrix(5, 0, 0);
    pushMatrix();
    EXPECT_TRUE(sameMatrix(topOf(matrixModeModelview), translation(5, 0, 0)));
    translateMatrix(1, 2, 3);
    rotateMatrix(30, 1, 0, 0);
    EXPECT_FALSE(sameMatrix(topOf(matrixModeModelview), translation(5, 0, 0)));
    popMatrix();
    EXPECT_TRUE(sameMatrix(topOf(matrixModeModelview), translation(5, 0, 0)));

    // The rotation axis is normalised.
    Mat4 a, b;
    loadIdentityMatrix();
    rotateMatrix(90, 0, 0, 2);
    getMatrix(matrixModeModelview, &a);
    loadIdentityMatrix();
    rotateMatrix(90, 0, 0, 1);
    getMatrix(matrixModeModelview, &b);
    EXPECT_TRUE(sameMatrix(a, b));
    // top = top . m: a translation after a rotation is turned by it.
    multiplyMatrix(&(a = translation(1, 0, 0)));
    getMatrix(matrixModeModelview, &a);
    EXPECT_NEAR(a.m[12], 0.0f, 1e-4f);
    EXPECT_NEAR(a.m[13], 1.0f, 1e-4f);
}

// Operations that come first, and pops of the last matrix, never reach
// outside the stacks: every stack starts with one identity, and it stays.
TEST_F(SxMatrixStackTest, AnyOrderOfCallsStaysInsideTheStacks)
{
    Mat4 identity;
    mat4Identity(&identity);
    popMatrix();
    popMatrix();
    EXPECT_TRUE(sameMatrix(topOf(matrixModeModelview), identity));
    releaseMatrixStacks();
    scaleMatrix(3, 3, 3);
    EXPECT_EQ(topOf(matrixModeModelview).m[0], 3.0f);
    releaseMatrixStacks();
    rotateMatrix(90, 0, 0, 1);
    releaseMatrixStacks();
    translateMatrix(1, 1, 1);
    selectMatrixMode(matrixModeTexture);
    for (int i = 0; i < 3; ++i)
        popMatrix();
    EXPECT_TRUE(sameMatrix(topOf(matrixModeTexture), identity));
    EXPECT_TRUE(sameMatrix(topOf(matrixModeModelview), translation(1, 1, 1)));
}
