// Game pads through SDL's game-controller layer, with SDL's virtual joysticks standing in for real pads
// (no display and no input devices needed): the conversion into the pad records, hot-plug, and slots.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Support/EngineTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace KRO;

namespace
{

// Checks how pad input read through SDL ends up in the XInput-style records the game uses. The
// first tests call the conversion functions on plain numbers; the rest plug virtual joysticks into
// SDL and read gGamepads or call XInputGetState. A value set on a VirtualPad travels through SDL's
// update and then Input::Update into the slot's record, so a check of gGamepads made before the
// next Frame sees old data. The fixture starts SDL's subsystem before pads are attached and closes
// the pads before it quits.
TEST(PadConversion, VerticalAxesAreFlippedOverTheWholeRange)
{
    // The flip is -1 - v and not -v, because -(-32768) does not fit in 16 bits. That keeps both
    // ends exact, at the price of the centre reading -1 and 1000 reading -1001.
    EXPECT_EQ(PadAxisUpFromSdl(-32768), 32767); // SDL's full up
    EXPECT_EQ(PadAxisUpFromSdl(32767), -32768); // full down
    EXPECT_EQ(PadAxisUpFromSdl(0), -1);
    EXPECT_EQ(PadAxisUpFromSdl(1000), -1001);
}

TEST(PadConversion, TriggersScaleToBytes)
{
    // The cases pin rounding to the nearest byte of value * 255 / 32767: 3790 gives 29.495 and so
    // 29, while 3791 gives 29.502 and so 30. A plain shift by 7 bits would give 29 for both.
    // Values below zero are held at 0 instead of wrapping to a large byte.
    const struct
    {
        int16_t sdl;
        uint8_t byte;
    } cases[] = {{0, 0}, {-5, 0}, {32767, 255}, {3790, 29}, {3791, 30}, {3855, 30}, {16384, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(PadTriggerFromSdl(c.sdl), c.byte) << c.sdl;
}

TEST(PadConversion, ButtonsMapToThePadBits)
{
    // The input is a mask with one bit per SDL button number, the output the XInput bits. The last
    // four rows have no counterpart there and must yield 0, not a stray bit.
    const struct
    {
        SDL_GameControllerButton sdl;
        uint16_t bit;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
        {SDL_CONTROLLER_BUTTON_START, 0x0010},
        {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
        {SDL_CONTROLLER_BUTTON_A, 0x1000},
        {SDL_CONTROLLER_BUTTON_B, 0x2000},
        {SDL_CONTROLLER_BUTTON_X, 0x4000},
        {SDL_CONTROLLER_BUTTON_Y, 0x8000},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0x0000},
        {SDL_CONTROLLER_BUTTON_MISC1, 0x0000},
        {SDL_CONTROLLER_BUTTON_PADDLE1, 0x0000},
        {SDL_CONTROLLER_BUTTON_TOUCHPAD, 0x0000},
    };
    uint32_t all = 0;
    uint16_t allBits = 0;
    for (const auto& c : cases)
    {
        EXPECT_EQ(PadButtonsFromSdl(1u << c.sdl), c.bit) << c.sdl;
        all |= 1u << c.sdl;
        allBits |= c.bit;
    }
    // All the listed buttons at once must give the OR of the single results, 0xF3FF here.
    EXPECT_EQ(PadButtonsFromSdl(all), allBits);
    EXPECT_EQ(PadButtonsFromSdl(0), 0);
}

// A virtual controller whose every SDL button and axis the test sets by hand.
class VirtualPad
{
  public:
    // A failed attach or open leaves mJoystick null; the setters then do nothing, so a test checks
    // Ok() before it relies on the pad.
    VirtualPad()
    {
        mDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (mDevice >= 0)
            mJoystick = SDL_JoystickOpen(mDevice);
        // Triggers rest at SDL's zero, which a virtual axis reaches at its lowest value.
        SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    ~VirtualPad() { Unplug(); }
    bool Ok() const { return mJoystick != nullptr; }
    void SetAxis(SDL_GameControllerAxis axis, int16_t value)
    {
        if (mJoystick)
            SDL_JoystickSetVirtualAxis(mJoystick, axis, value);
    }
    void SetButton(SDL_GameControllerButton button, bool down)
    {
        if (mJoystick)
            SDL_JoystickSetVirtualButton(mJoystick, button, down ? 1 : 0);
    }
    void Unplug()
    {
        if (!mJoystick)
            return;
        // The id is read while the handle is still open. It is needed because device indexes shift
        // as pads come and go, so mDevice from the constructor may by now name another pad.
        const SDL_JoystickID id = SDL_JoystickInstanceID(mJoystick);
        SDL_JoystickClose(mJoystick);
        mJoystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
    }

  private:
    int mDevice = -1;
    SDL_Joystick* mJoystick = nullptr;
};

class SdlPadTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Set before SDL's init call below, because SDL reads the hint when it starts. It keeps
        // SDL from turning SIGINT and SIGTERM into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        mEngine.Begin();
        SetPadSource(nullptr);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // Half a second per frame lets the four frames of WaitConnected cover 2 s without real
        // waiting.
        GetInstance<FRC>()->mDt = 0.5;
        mInput = GetInstance<Input>();
        ASSERT_TRUE(mInput->Initialize());
    }
    void TearDown() override
    {
        mEngine.End();
        // The pads are closed while the subsystem still runs. A VirtualPad local to a test body is
        // already detached, as the body's locals die before TearDown.
        CloseSdlPads();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // One frame as the game runs it: SDL's pump (the window's message pump does this), then the input update.
    void Frame()
    {
        // Values set on a virtual joystick take effect at SDL's next update, so this has to come
        // before the input update reads them.
        SDL_GameControllerUpdate();
        mInput->Update();
    }
    // Frames until pad `index` reports connected, at most 2 s of frame time.
    bool WaitConnected(int index)
    {
        for (int frame = 0; frame < 4 && !gGamepads[index].mbConnected; ++frame)
            Frame();
        return gGamepads[index].mbConnected;
    }

    KROTest::EngineReset mEngine;
    Input* mInput = nullptr;
};

TEST_F(SdlPadTest, PadPluggedInAfterStartIsFoundAndReadsInPadUnits)
{
    Frame();
    EXPECT_FALSE(gGamepads[0].mbConnected);

    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    ASSERT_TRUE(WaitConnected(0));

    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // SDL's up
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 32767); // SDL's down
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.SetButton(SDL_CONTROLLER_BUTTON_GUIDE, true);
    Frame();

    const XINPUT_GAMEPAD& raw = gGamepads[0].mGamepad;
    EXPECT_EQ(raw.sThumbLX, 32767);
    EXPECT_EQ(raw.sThumbLY, 32767);
    EXPECT_EQ(raw.sThumbRY, -32768);
    EXPECT_EQ(raw.bLeftTrigger, 0);
    EXPECT_EQ(raw.bRightTrigger, 255);
    EXPECT_EQ(raw.wButtons, XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_DPAD_LEFT);
    EXPECT_FLOAT_EQ(gGamepads[0].mRightTrigger, 1.0f);
    EXPECT_FLOAT_EQ(gGamepads[0].mLeftTrigger, 0.0f);
    // Left x and y are both at full deflection, so a stick vector held to length 1 has y near
    // 0.707, hence the bound 0.7. The right stick moves along one axis and can come close to -1.
    EXPECT_GT(gGamepads[0].mLeftStick.y, 0.7f) << "up on the pad is up in the game";
    EXPECT_LT(gGamepads[0].mRightStick.y, -0.99f);
    EXPECT_TRUE(AnyPadButtonPressed());
}

TEST_F(SdlPadTest, UnpluggedPadIsGoneAtTheNextUpdateAndComesBackInTheSameSlot)
{
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.Ok()) << SDL_GetError();
        ASSERT_TRUE(WaitConnected(0));
        pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
        Frame();
        EXPECT_EQ(gGamepads[0].mGamepad.wButtons, XINPUT_GAMEPAD_B);
    }
    Frame();
    EXPECT_FALSE(gGamepads[0].mbConnected);
    EXPECT_EQ(gGamepads[0].mGamepad.wButtons, XINPUT_GAMEPAD_B) << "the last values stay";

    VirtualPad again;
    ASSERT_TRUE(again.Ok());
    EXPECT_TRUE(WaitConnected(0));
    // The B left over from the old pad must be overwritten by the time the slot reads as
    // connected.
    EXPECT_EQ(gGamepads[0].mGamepad.wButtons, 0);
}

TEST_F(SdlPadTest, TwoPadsKeepTheirSlotsWhenTheSecondIsReplugged)
{
    VirtualPad first;
    auto* second = new VirtualPad();
    ASSERT_TRUE(first.Ok() && second->Ok()) << SDL_GetError();
    ASSERT_TRUE(WaitConnected(0));
    ASSERT_TRUE(WaitConnected(1));
    first.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    second->SetButton(SDL_CONTROLLER_BUTTON_Y, true);
    Frame();
    EXPECT_EQ(gGamepads[0].mGamepad.wButtons, XINPUT_GAMEPAD_X);
    EXPECT_EQ(gGamepads[1].mGamepad.wButtons, XINPUT_GAMEPAD_Y);

    delete second;
    Frame();
    EXPECT_TRUE(gGamepads[0].mbConnected);
    EXPECT_FALSE(gGamepads[1].mbConnected);

    // The new pad must take the freed slot 1, the lowest one without a pad, and not slot 2.
    VirtualPad third;
    ASSERT_TRUE(third.Ok());
    third.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(WaitConnected(1));
    Frame();
    EXPECT_EQ(gGamepads[1].mGamepad.wButtons, XINPUT_GAMEPAD_START);
    EXPECT_EQ(gGamepads[0].mGamepad.wButtons, XINPUT_GAMEPAD_X);
    EXPECT_FALSE(gGamepads[2].mbConnected);
}

TEST_F(SdlPadTest, EmptySlotsAnswerNotConnectedAndLeaveTheRecordAlone)
{
    XINPUT_STATE state{};
    // A recognisable value, to show that a failed read writes nothing to the caller's record.
    // Index 4 is one past XInput's last user, 3, and must fail the same way.
    state.Gamepad.wButtons = 0xBEEF;
    EXPECT_EQ(XInputGetState(2, &state), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(state.Gamepad.wButtons, 0xBEEF);
    EXPECT_EQ(XInputGetState(4, &state), ERROR_DEVICE_NOT_CONNECTED);
    XINPUT_VIBRATION stop{0, 0};
    EXPECT_EQ(XInputSetState(2, &stop), ERROR_DEVICE_NOT_CONNECTED);
}

TEST_F(SdlPadTest, PacketNumberChangesWithTheState)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok());
    ASSERT_TRUE(WaitConnected(0));
    XINPUT_STATE a{}, b{}, c{};
    ASSERT_EQ(XInputGetState(0, &a), ERROR_SUCCESS);
    ASSERT_EQ(XInputGetState(0, &b), ERROR_SUCCESS);
    EXPECT_EQ(a.dwPacketNumber, b.dwPacketNumber);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    // SDL's update alone is enough here, since XInputGetState is called directly and not through
    // Input::Update. The two earlier reads had no update between them, so their packet numbers
    // must match.
    SDL_GameControllerUpdate();
    ASSERT_EQ(XInputGetState(0, &c), ERROR_SUCCESS);
    EXPECT_NE(c.dwPacketNumber, b.dwPacketNumber);
    XINPUT_VIBRATION stop{0, 0};
    EXPECT_EQ(XInputSetState(0, &stop), ERROR_SUCCESS);
}

} // namespace
