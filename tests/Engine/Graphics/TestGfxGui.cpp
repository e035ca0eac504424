// The GUI renderer in a real GL context: a window drawn from the library's draw data with our own program,
// the state it leaves behind, and the input fed from our Input.
#include "GfxTestSupport.h"

#include "Engine/Graphics/KROGUI.h"
#include "Engine/Platform/KROInput.h"

#include <imgui.h>

using namespace KRO;
using namespace KRO::Test;

namespace
{
class GfxGuiTest : public GfxTest
{
  protected:
    void TearDown() override
    {
        gCapsLockToggled = nullptr;
        GfxTest::TearDown();
    }
};

// The colour a GUI colour leaves over an opaque background with alpha blending (alpha blends by the
// source alpha too).
Rgba Over(const ImVec4& c, float r, float g, float b)
{
    return ToRgba8(c.x * c.w + r * (1 - c.w), c.y * c.w + g * (1 - c.w), c.z * c.w + b * (1 - c.w),
                   c.w * c.w + (1 - c.w));
}

int gCallbackCalls = 0;
void CountCallback(const ImDrawList*, const ImDrawCmd*)
{
    ++gCallbackCalls;
}
} // namespace

TEST_F(GfxGuiTest, AWindowIsDrawnFromTheDrawDataAndTheScissorTestEndsUpOff)
{
    // Graphics::Initialize opened the first GUI frame.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui::SetNextWindowPos(ImVec2(20, 30));
    ImGui::SetNextWindowSize(ImVec2(200, 120));
    ImGui::Begin("Test window", nullptr, ImGuiWindowFlags_NoTitleBar);
    ImGui::End();
    RenderGuiDrawData();

    const ImVec4 background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    // GUI y counts down from the top; pixel rows count up from the bottom.
    const int h = GLTestContext::kHeight;
    EXPECT_RGBA_NEAR(ReadPixel(120, h - 90), Over(background, 1, 1, 1), 2);
    EXPECT_EQ(ReadPixel(10, h - 90), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(ReadPixel(120, h - 160), (Rgba{255, 255, 255, 255}));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending was on before and stays on";
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GfxGuiTest, AUserCallbackRunsInsteadOfItsCommandAndLaterCommandsStillDraw)
{
    gCallbackCalls = 0;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(GLTestContext::kWidth, GLTestContext::kHeight));
    ImGui::Begin("Canvas", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoBackground);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(ImVec2(10, 10), ImVec2(50, 50), IM_COL32(255, 0, 0, 255));
    list->AddCallback(CountCallback, nullptr);
    list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    list->AddRectFilled(ImVec2(100, 10), ImVec2(140, 50), IM_COL32(0, 255, 0, 255));
    ImGui::End();
    RenderGuiDrawData();
    EXPECT_EQ(gCallbackCalls, 1);
    const int h = GLTestContext::kHeight;
    EXPECT_EQ(ReadPixel(30, h - 30), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(120, h - 30), (Rgba{0, 255, 0, 255}));
}

TEST_F(GfxGuiTest, TheMouseOutsideTheClientAreaIsMinusOne)
{
    RenderGuiDrawData();
    Input* input = GetInstance<Input>();
    input->mbMouseInWindow = false;
    input->mMousePos = KRVec2(10, 10);
    FeedGuiInput();
    EXPECT_EQ(ImGui::GetIO().MousePos.x, -1.0f);
    EXPECT_EQ(ImGui::GetIO().MousePos.y, -1.0f);
    RenderGuiDrawData();

    // Inside: Input's centre-relative, y-up cursor becomes pixels from the top-left.
    input->mbMouseInWindow = true;
    input->mMousePos = KRVec2(-150, 100);
    input->mMouseButtons[0] = 1;
    input->mMouseButtons[2] = 1;
    input->mWheel = 2;
    FeedGuiInput();
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_EQ(io.MousePos.x, 10.0f);
    EXPECT_EQ(io.MousePos.y, 20.0f);
    EXPECT_TRUE(io.MouseDown[0]);
    EXPECT_FALSE(io.MouseDown[1]);
    EXPECT_FALSE(io.MouseDown[2]) << "the middle button is not passed on";
    EXPECT_EQ(io.MouseWheel, 2.0f);
    EXPECT_EQ(io.DisplaySize.x, static_cast<float>(GLTestContext::kWidth));
    EXPECT_FLOAT_EQ(io.DeltaTime, 1.0f / 60.0f);
}

TEST_F(GfxGuiTest, KeysAndTypedCharactersComeFromInput)
{
    RenderGuiDrawData();
    Input* input = GetInstance<Input>();
    gCapsLockToggled = [] { return true; };
    input->mKeys[kVkBack] = 2;
    input->mKeys[kVkControl] = 1;
    input->mDownKeys = {kVkBack, kVkControl, 65};
    input->mPressedKeys = {kVkBack, 65, 101, 190};
    FeedGuiInput();
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_TRUE(io.KeysDown[kVkBack]);
    EXPECT_TRUE(io.KeysDown[65]);
    EXPECT_FALSE(io.KeysDown[66]);
    EXPECT_TRUE(io.KeyCtrl);
    EXPECT_FALSE(io.KeyShift);
    ASSERT_EQ(io.InputQueueCharacters.Size, 3);
    EXPECT_EQ(io.InputQueueCharacters[0], 'A');
    EXPECT_EQ(io.InputQueueCharacters[1], '5');
    EXPECT_EQ(io.InputQueueCharacters[2], '.');
    RenderGuiDrawData();

    // Caps Lock held down does not count as on.
    input->mKeys[kVkCapital] = 1;
    input->mPressedKeys = {65};
    FeedGuiInput();
    ASSERT_EQ(ImGui::GetIO().InputQueueCharacters.Size, 1);
    EXPECT_EQ(ImGui::GetIO().InputQueueCharacters[0], 'a');
    EXPECT_EQ(ImGui::GetIO().KeyMap[ImGuiKey_Enter], 13);
    EXPECT_EQ(ImGui::GetIO().KeyMap[ImGuiKey_KeyPadEnter], 13);
}
