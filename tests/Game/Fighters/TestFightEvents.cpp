// The fight events' type names and listener keys.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Game/Fighters/KROBullet.h"
#include "Game/Fighters/KROCat.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

using FightEvents = KROTest::EngineTest;

// Checks the fight events as the event system sees them: the type name and parent that each record
// registers, and which subscribers a triggered HitEvent reaches. The first two tests work on
// static type records and a local EventSystem, so they load no scene. The last one registers the
// component types and then has the factory create fighters and projectiles by name, reading the
// result back through the same type records.
TEST_F(FightEvents, EachRecordRegistersItsBareNameUnderIEvent)
{
    struct Case
    {
        const Rtti* mType;
        const char* mName;
    };
    const Case cases[] = {
        {InputCompEvent::GetStaticType(), "InputCompEvent"},
        {ChangeStateEvent::GetStaticType(), "ChangeStateEvent"},
        {StateInfoEvent::GetStaticType(), "StateInfoEvent"},
        {NoticeAnimationEndedEvent::GetStaticType(), "NoticeAnimationEndedEvent"},
        {HitEvent::GetStaticType(), "HitEvent"},
        {ImpactEvent::GetStaticType(), "ImpactEvent"},
        {SendHealthInfoEvent::GetStaticType(), "SendHealthInfoEvent"},
        {HitFloor::GetStaticType(), "HitFloor"},
        {FootStep::GetStaticType(), "FootStep"},
        {BlockAttack::GetStaticType(), "BlockAttack"},
        {Stunned::GetStaticType(), "Stunned"},
        {CatBomb::GetStaticType(), "CatBomb"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(c.mType->mName, c.mName);
        // An assertion that ends the test, because the next line reads through mParent.
        ASSERT_NE(c.mType->mParent, nullptr);
        EXPECT_EQ(c.mType->mParent->mName, "IEvent");
    }
}

struct Receiver
{
    bool OnHit(HitEvent* e)
    {
        mKinds.push_back(e->mAttackKind);
        // A std::string cannot be assigned from a null pointer, so a hit without a reaction is
        // stored as empty text.
        mReaction = e->mReaction ? e->mReaction : "";
        return false;
    }
    std::vector<int> mKinds;
    std::string mReaction;
};

TEST_F(FightEvents, AKeyedRecordReachesOnlyItsListenerAndABroadcastOnlyTheBroadcastChannel)
{
    EventSystem events;
    IBase attacker, other;
    Receiver keyed, broadcast, elsewhere;
    events.Subscribe(&attacker, &keyed, &Receiver::OnHit);
    events.Subscribe(nullptr, &broadcast, &Receiver::OnHit);
    events.Subscribe(&other, &elsewhere, &Receiver::OnHit);

    HitEvent hit;
    hit.mAttackKind = 6;
    hit.mReaction = "FallDown";
    // The handlers run inside Trigger, so the results can be checked straight after it without a
    // frame.
    events.Trigger(hit, &attacker);
    EXPECT_EQ(keyed.mKinds, std::vector<int>{6});
    EXPECT_EQ(keyed.mReaction, "FallDown");
    EXPECT_TRUE(broadcast.mKinds.empty());
    EXPECT_TRUE(elsewhere.mKinds.empty());
    EXPECT_EQ(hit.mTypeName, "HitEvent");
    // The test never sets mListener, so Trigger itself writes the key into the caller's record.
    EXPECT_EQ(hit.mListener, &attacker);

    hit.mAttackKind = 1;
    events.Trigger(hit, nullptr);
    EXPECT_EQ(broadcast.mKinds, std::vector<int>{1});
    // Still the one hit from the first trigger: a null key is a channel of its own and not a way
    // to reach every listener.
    EXPECT_EQ(keyed.mKinds.size(), 1u);
}

} // namespace
} // namespace KROTest::Fight

namespace KROTest::Fight
{
namespace
{

using FightComponents = KROTest::EngineTest;

TEST_F(FightComponents, TheBootsComponentTableMakesTheFightersAndProjectilesByName)
{
    KRO::Editor::RegisterComponentTypes();
    KRO::Factory* factory = KRO::GetInstance<KRO::Factory>();
    for (const char* name : {"Fighter", "Cat", "Bullet"})
    {
        SCOPED_TRACE(name);
        // Create hands back a raw pointer, and the unique_ptr frees the component at the end of
        // each pass.
        std::unique_ptr<KRO::IBase> made(factory->Create(name));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetType()->mName, name);
    }
    EXPECT_EQ(KRO::Cat::GetStaticType()->mParent->mName, "Fighter");
    EXPECT_EQ(KRO::Bullet::GetStaticType()->mParent->mName, "LogicComp");
    EXPECT_EQ(KRO::Fighter::GetStaticType()->mParent->mName, "LogicComp");
}

} // namespace
} // namespace KROTest::Fight
