/*
 * Runs the real Input through scripted frames and logs the actions raised for each player. A test
 * changes the key table or a pad, then calls Frame, which moves the fake clock, updates Input,
 * then the input components, and last the linked fighters' clocks. Actions come back through
 * Player::OnAction, stamped with the current frame, so a test can ask what one frame raised.
 */
#include "InputTestRig.h"

#include <gtest/gtest.h>

using namespace KRO;

namespace KROTest::Input
{

bool Player::OnAction(InputCompEvent* e)
{
    // The flag is up only while Frame updates the components, so its negation marks actions raised
    // from Input::Update.
    mActions.push_back({mRig->mFrame, !mRig->mbInUpdate, e->mActionName});
    return false;
}

std::vector<std::string> Player::In(int frame) const
{
    std::vector<std::string> names;
    for (const Action& a : mActions)
        if (a.mFrame == frame)
            names.push_back(a.mName);
    return names;
}

std::vector<std::string> Player::Names() const
{
    std::vector<std::string> names;
    for (const Action& a : mActions)
        names.push_back(a.mName);
    return names;
}

InputRig::InputRig()
{
    mEngine.Begin();
    gNow = 100.0;
    SetClockSource(&FakeNow);
    SetPadSource(&mPads);
    GetInstance<FRC>()->mDt = kDt;
    mInput = GetInstance<KRO::Input>();
    mInput->Initialize();
}

InputRig::~InputRig()
{
    // The rig owns these objects through raw pointers and deletes them before the engine reset
    // below.
    for (auto& p : mPlayers)
        delete p->mObject;
    mPlayers.clear();
    mEngine.End();
    SetPadSource(nullptr);
    SetClockSource(nullptr);
}

Player& InputRig::Add(const std::string& tag, bool linked, int facing)
{
    auto player = std::make_unique<Player>();
    player->mRig = this;
    auto* object = new GameObject();
    object->mTag = tag;
    object->mName = tag;
    if (linked)
    {
        player->mFighter = object->AddComp<Yokai>();
        player->mFighter->mFacing = facing;
    }
    player->mInput = object->AddComp<InputComp>();
    player->mObject = object;
    // The fighter's own start stays out of it: only the input component is started.
    player->mInput->OnCreate();
    player->mInput->LateInitialize();
    // Players are held by pointer, so the address subscribed here and the reference returned
    // survive growth of the list.
    GetInstance<EventSystem>()->Subscribe<Player, InputCompEvent>(player->mInput, player.get(), &Player::OnAction);
    mPlayers.push_back(std::move(player));
    return *mPlayers.back();
}

void InputRig::Pad(unsigned p, uint16_t buttons, float x, float y)
{
    if (!mPads.mConnected[p])
    {
        // A pad that was absent is found at the next full poll only; the rig plugs it in at rest at once, so
        // the next update sees the buttons below go down.
        mPads.mConnected[p] = true;
        mPads.mPads[p] = XINPUT_GAMEPAD{};
        PollAllGamepads();
    }
    mPads.mPads[p].wButtons = buttons;
    mPads.mPads[p].sThumbLX = StickRaw(x);
    mPads.mPads[p].sThumbLY = StickRaw(y);
}

void InputRig::Frame()
{
    ++mFrame;
    gNow += kDt;
    mbInUpdate = false;
    mInput->Update();
    mbInUpdate = true;
    for (auto& p : mPlayers)
        if (p->mInput)
            p->mInput->Update();
    mbInUpdate = false;
    for (auto& p : mPlayers)
        if (p->mFighter)
        {
            // Advanced last, so the components above work with the clocks as the previous frame
            // left them.
            p->mFighter->mLeftClock += static_cast<float>(kDt);
            p->mFighter->mRightClock += static_cast<float>(kDt);
        }
}

} // namespace KROTest::Input
