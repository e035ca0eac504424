// The fight's head-up display as the player sees it, read back from the real window: the round clock's
// digits show whole below the life bar, and the clock's backdrop keeps its picture when it turns red in the
// last seconds, up to the round's end. Two keyboard players who press nothing stand still, so only the clock
// and the bar move. The pictures go to build/artifacts as hud_*.png.
#include "StageMatchSupport.h"

#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"

#include <vector>

using namespace KRO;

namespace
{

struct Pixel
{
    int r, g, b;
    int Sum() const { return r + g + b; }
};

class FightHudTest : public KROTest::StageTest
{
  protected:
    void SetUp() override
    {
        KROTest::StageTest::SetUp();
        Settings()["Player1"] = 0;
        Settings()["Player2"] = 1;
        Settings()["GameMode"] = 0;
        LoadMenu("BGYokai");
        mEngine->mDrawEvery = 8; // the picture of every eighth frame, and of every capture
        ASSERT_NE(Match(), nullptr);
    }

    bool PlayUntil(const std::string& state, int maxFrames)
    {
        for (int i = 0; i < maxFrames && State() != state; ++i)
        {
            PinFrameTime(kStep);
            Frame();
        }
        return State() == state;
    }
    // Plays one frame and keeps its picture (RGBA rows, bottom row first).
    std::vector<uint8_t> Capture()
    {
        PinFrameTime(kStep);
        mEngine->mbCapture = true;
        Frame();
        mEngine->mbCapture = false;
        return mEngine->mPixels;
    }
    // The pixel at window x, y (from the top-left corner) of a picture; the UI camera maps its 1920 x 1080
    // view one to one onto the window, centre at (960, 540), y up.
    Pixel At(const std::vector<uint8_t>& picture, int x, int y) const
    {
        const int w = mEngine->mCaptureWidth, h = mEngine->mCaptureHeight;
        const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
        return {picture[i], picture[i + 1], picture[i + 2]};
    }
    static int WindowX(float worldX) { return static_cast<int>(std::lround(960.0f + worldX)); }
    static int WindowY(float worldY) { return static_cast<int>(std::lround(540.0f - worldY)); }

    static constexpr double kStep = 1.0 / 30.0;
};

TEST_F(FightHudTest, TheClockDigitsShowWholeBelowTheLifeBar)
{
    ASSERT_TRUE(PlayUntil("GameLoop", 3000));
    Frames(2);
    InGameStatesManager* m = Match();
    ASSERT_NE(m->mTimerText, nullptr);
    ASSERT_NE(m->mTimerTransform, nullptr);
    const std::vector<uint8_t> withDigits = Capture();
    ASSERT_EQ(m->mTimerText->mText, "59");
    ASSERT_EQ(mEngine->mCaptureWidth, 1920);
    ASSERT_EQ(mEngine->mCaptureHeight, 1080);
    Shot("hud_clock.png");
    // The same frame without the digits: what the digits add is the difference.
    m->mTimerText->SetEnabled(false);
    const std::vector<uint8_t> withoutDigits = Capture();
    m->mTimerText->SetEnabled(true);

    // Where the centred text lies: its glyph-box bounds, centred on the clock's position, at the clock's scale.
    const TextRenderable& text = *m->mTimerText;
    const Transform& at = m->mTimerTransform->mWorld;
    const KRVec2 size = text.mBoundsMax - text.mBoundsMin;
    const float left = at.position.x + at.scale.x * (text.mBoundsMin.x - size.x * 0.5f);
    const float right = at.position.x + at.scale.x * (text.mBoundsMax.x - size.x * 0.5f);
    const float bottom = at.position.y + at.scale.y * (text.mBoundsMin.y - size.y * 0.5f);
    const float top = at.position.y + at.scale.y * (text.mBoundsMax.y - size.y * 0.5f);
    ASSERT_GT(right - left, 20.0f);
    ASSERT_GT(top - bottom, 20.0f);

    // Bright digit pixels that only the digits bring, in the top quarter of the text (where the bar hid the
    // digits' heads) and over the whole text.
    auto digitPixels = [&](float from, float to)
    {
        int count = 0, all = 0;
        for (int y = WindowY(to); y <= WindowY(from); ++y)
            for (int x = WindowX(left); x <= WindowX(right); ++x)
            {
                const Pixel a = At(withDigits, x, y), b = At(withoutDigits, x, y);
                ++all;
                if (a.r > 200 && a.g > 200 && a.b > 200 && a.Sum() - b.Sum() > 150)
                    ++count;
            }
        return std::pair<int, int>(count, all);
    };
    const auto [head, headArea] = digitPixels(top - (top - bottom) * 0.25f, top);
    const auto [whole, wholeArea] = digitPixels(bottom, top);
    EXPECT_GT(head, 150) << "of " << headArea << " pixels in the digits' top quarter";
    // Glyphs, not their boxes: the digits cover well under the whole of their boxes.
    EXPECT_GT(whole, wholeArea / 8);
    EXPECT_LT(whole, wholeArea * 3 / 4);
}

TEST_F(FightHudTest, TheRedClockBackdropKeepsItsPictureAtTheRoundEnd)
{
    ASSERT_TRUE(PlayUntil("GameLoop", 3000));
    InGameStatesManager* m = Match();
    ASSERT_NE(m->mClockBackdrop, nullptr);
    const KRVec4 start = m->mClockBackdropColor;
    // Three seconds left: the warning runs to the time-out.
    m->mRoundTime = 3.0f;
    ASSERT_TRUE(PlayUntil("RoundEnd", 200));
    Frames(3);
    const std::vector<uint8_t> picture = Capture();
    Shot("hud_round_end.png");

    // The colour went to pure red and stayed where the picture can show it.
    const KRVec4 color = m->mClockBackdrop->mModulationColor;
    EXPECT_FLOAT_EQ(color.x, 1.0f);
    EXPECT_FLOAT_EQ(color.y, 0.0f);
    EXPECT_FLOAT_EQ(color.z, 0.0f);
    EXPECT_GE(color.w, start.w);
    EXPECT_LE(color.w, 1.0f);

    // The backdrop's rim, its panel just below the highlight and near the panel's foot: all red, the rim
    // brightest, the panel shading downwards. One flat block would give the same red everywhere.
    const TransformComp* backdrop = Named("vr")->GetComp<TransformComp>();
    ASSERT_NE(backdrop, nullptr);
    const Transform& at = backdrop->mWorld;
    const int x0 = WindowX(at.position.x - at.scale.x * 0.5f);
    const int yMid = WindowY(at.position.y);
    const int yFoot = WindowY(at.position.y - at.scale.y * 0.5f);
    const Pixel rim = At(picture, x0 + 3, yMid);
    const Pixel panelHigh = At(picture, x0 + 14, yMid - 20);
    const Pixel panelLow = At(picture, x0 + 14, yFoot - 12);
    for (const Pixel& p : {rim, panelHigh, panelLow})
    {
        EXPECT_GT(p.r, 60);
        EXPECT_LT(p.g, 60);
        EXPECT_LT(p.b, 60);
    }
    EXPECT_GT(rim.r, 200);
    EXPECT_GT(rim.r - panelHigh.r, 40) << "rim " << rim.r << ", panel " << panelHigh.r;
    EXPECT_GT(panelHigh.r - panelLow.r, 20) << "panel " << panelHigh.r << " over " << panelLow.r;
}

} // namespace
