#pragma once
// Fixture and checks for pixel tests in the GL test context.
//
//   class MyTest : public KRO::Test::GLTest {};       // SetUp makes the context current and binds the FBO
//   TEST_F(MyTest, Something) { ...draw...; EXPECT_RGBA_NEAR(ReadPixel(10, 20), (Rgba{255, 0, 0, 255}), 2); }
//
// Label such tests GL in CMake: kro_add_test(name SOURCES ... GLTestContext.cpp LIBS kro_engine GL).
#include "GLTestContext.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>

namespace KRO::Test
{

inline std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Every channel within `tolerance` of the expected value.
inline ::testing::AssertionResult RgbaNear(const char* actualExpr, const char* expectedExpr, const char*,
                                           const Rgba& actual, const Rgba& expected, int tolerance)
{
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " is " << actual << ", expected " << expectedExpr << " = "
                                         << expected << " within " << tolerance;
}

#define EXPECT_RGBA_NEAR(actual, expected, tolerance)                                                                  \
    EXPECT_PRED_FORMAT3(::KRO::Test::RgbaNear, actual, expected, tolerance)

// Fails the test when there is no context, else binds it and resets the state.
class GLTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mGL = GLTestContext::Get();
        ASSERT_NE(mGL, nullptr) << "pixel tests need a display with OpenGL 3.3 core: " << GLTestContext::Error();
        mGL->Bind();
        mGL->ResetState();
    }
    Rgba ReadPixel(int x, int y) const { return mGL->ReadPixel(x, y); }
    GLTestContext* mGL = nullptr;
};

} // namespace KRO::Test
