// What the player sees: the main menu and the settings menu drawn in the real window, the cursor moved by
// real key events through the window's message pump, the selected plate's tint read back from the pixels,
// and the language switched to Spanish with the labels redrawn. The pictures go to build/artifacts for
// people to look at.
#include "MenuTestSupport.h"

#include "Engine/Language/KROLanguage.h"

#include <cstdlib>
#include <stb_image_write.h>

using namespace KRO;

namespace
{

class ScreenTest : public KROTest::MenuTest
{
  protected:
    // A real key event for the window, as the desktop would deliver it, handled by the next frame's pump.
    static void Push(SDL_Keycode key, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(gWindowHandle);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void Press(SDL_Keycode key)
    {
        Push(key, true);
        Frame();
        Push(key, false);
        Frame();
    }
    // Draws one more frame and keeps its picture.
    void Snap()
    {
        mEngine->mbCapture = true;
        Frame();
        mEngine->mbCapture = false;
        ASSERT_EQ(mEngine->mCaptureWidth, 1920);
        ASSERT_EQ(mEngine->mCaptureHeight, 1080);
    }
    // The pixel at world (x, y) of a menu camera centred on the origin (y up, one unit per pixel).
    KROTest::Rgb At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(540 + y) * 1920 + static_cast<size_t>(960 + x)) * 4;
        return {mEngine->mPixels[i], mEngine->mPixels[i + 1], mEngine->mPixels[i + 2]};
    }
    void Save(const std::string& name) const
    {
        const std::string dir = KRO_ARTIFACT_DIR;
        std::filesystem::create_directories(dir);
        const int stride = mEngine->mCaptureWidth * 4;
        const uint8_t* last = mEngine->mPixels.data() + static_cast<size_t>(mEngine->mCaptureHeight - 1) * stride;
        EXPECT_NE(stbi_write_png((dir + "/" + name).c_str(), mEngine->mCaptureWidth, mEngine->mCaptureHeight, 4, last,
                                 -stride),
                  0);
    }
    // How many pixels of the box around world (x, y) differ between two pictures.
    static int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y, int w, int h)
    {
        int changed = 0;
        for (int row = y - h / 2; row < y + h / 2; ++row)
            for (int col = x - w / 2; col < x + w / 2; ++col)
            {
                const size_t i = (static_cast<size_t>(540 + row) * 1920 + static_cast<size_t>(960 + col)) * 4;
                if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30)
                    ++changed;
            }
        return changed;
    }
};

TEST_F(ScreenTest, TheMainMenuShowsItsCursorAndMovesItOnRealKeys)
{
    LoadMenu("MainMenu");
    Frames(2);
    Snap();
    Save("menu_main.png");
    // Plates at x = 230 (right of the label): "Play" at y 110 is selected, "Settings" at y -15 is not.
    const KROTest::Rgb play = At(230, 110);
    const KROTest::Rgb settings = At(230, -15);
    EXPECT_GT(play.r, 150);
    EXPECT_LT(play.g, 60);
    EXPECT_GT(play.b, 40);
    EXPECT_LT(play.b, 120);
    EXPECT_GT(settings.r, 200);
    EXPECT_GT(settings.g, 200);
    EXPECT_GT(settings.b, 200);

    Press(SDLK_s);
    EXPECT_EQ(Cursor1Name(), "SettingsButton");
    Snap();
    Save("menu_main_settings_selected.png");
    EXPECT_GT(At(230, 110).g, 200) << "Play is white again";
    EXPECT_LT(At(230, -15).g, 60) << "Settings carries the tint";
    EXPECT_GT(At(230, -15).r, 150);
}

TEST_F(ScreenTest, TheSettingsMenuIsReachedByKeysAndDrawn)
{
    LoadMenu("MainMenu");
    Press(SDLK_s);
    Press(SDLK_SPACE);
    Frame();
    ASSERT_EQ(GetInstance<Scene>()->mName, "SettignsMenu");
    Frames(2);
    Snap();
    Save("menu_settings.png");
    // The camera-shake tick is shown (the fixture's setting is on), the vsync tick is not.
    const KROTest::Rgb shake = At(235, -125);
    const KROTest::Rgb vsync = At(235, -245);
    EXPECT_GT(shake.g, shake.r + 30) << "a green tick";
    EXPECT_GT(vsync.r, 200) << "an empty white box";
    EXPECT_GT(vsync.g, 200);
}

TEST_F(ScreenTest, SwitchingToSpanishRedrawsTheLabels)
{
    LoadMenu("SettignsMenu");
    Press(SDLK_SPACE); // the language page
    Frame();
    ASSERT_EQ(GetInstance<Scene>()->mName, "Language");
    Frames(2);
    Snap();
    const std::vector<uint8_t> english = mEngine->mPixels;
    Save("menu_language_en.png");
    Press(SDLK_s);
    Press(SDLK_SPACE);
    EXPECT_EQ(GetInstance<Language>()->mCurrent, 1);
    Snap();
    Save("menu_language_es.png");
    // "Language" became "Idioma" and "Back" became "Volver"; the language names themselves stay.
    EXPECT_GT(Changed(english, mEngine->mPixels, 0, 405, 700, 90), 500);
    EXPECT_GT(Changed(english, mEngine->mPixels, 0, -414, 400, 60), 200);
    EXPECT_LT(Changed(english, mEngine->mPixels, 0, 290 - 4 * 112, 400, 60), 50) << "\"Francais\" is unchanged";
    // And back on the main menu the labels are Spanish too.
    Press(SDLK_ESCAPE);
    Frame();
    Press(SDLK_ESCAPE);
    Frame();
    ASSERT_EQ(GetInstance<Scene>()->mName, "MainMenu");
    Frames(2);
    Snap();
    Save("menu_main_es.png");
}

TEST_F(ScreenTest, EveryMenuPageIsDrawn)
{
    for (const char* name : {"GameModeMenu", "SoundMenu", "ScreenResolution", "ControllerMenu", "ControlsMenu"})
    {
        LoadMenu(name);
        Frames(2);
        Snap();
        Save(std::string("menu_") + name + ".png");
    }
    LoadMenu("MainMenu");
    for (int i = 0; i < 4; ++i)
        Press(SDLK_s);
    Press(SDLK_SPACE);
    Snap();
    Save("menu_exit_warning.png");
    EXPECT_TRUE(Named("Warning")->mEnabled);
}

} // namespace
