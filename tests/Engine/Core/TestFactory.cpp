// Creation by type name: creators per name, self-registration on the first typed create.
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>
#include <memory>

using namespace KRO;

namespace
{

class LateType : public IBase
{
    KRO_RTTI(LateType, IBase)
  public:
    int mValue = 7;
    std::string mLabel = "late";
};

class OtherType : public IBase
{
    KRO_RTTI(OtherType, IBase)
  public:
    // Counts deletions, so a test can tell that a rejected object was freed even though it never
    // got a pointer to it.
    ~OtherType() override { ++sDestroyed; }
    static inline int sDestroyed = 0;
};

class CountingCreator : public ICreator
{
  public:
    explicit CountingCreator(int tag) : mTag(tag) {}
    ~CountingCreator() override { ++sDestroyed; }
    IBase* Create() override
    {
        auto* made = new LateType();
        // The tag replaces the default of 7, so the value of a made object tells which creator
        // made it.
        made->mValue = mTag;
        return made;
    }
    int mTag;
    static inline int sDestroyed = 0;
};

// Makes objects of the wrong class for the name it is registered under.
class WrongCreator : public ICreator
{
  public:
    IBase* Create() override { return new OtherType(); }
};

class FactoryTest : public KROTest::EngineTest
{
  protected:
    void SetUp() override
    {
        // The base fixture is set up first; the counters are static and would otherwise carry over
        // from the previous test.
        EngineTest::SetUp();
        CountingCreator::sDestroyed = 0;
        OtherType::sDestroyed = 0;
    }
    // Looked up on each call instead of being kept, so no pointer goes stale when a test deletes
    // the singletons.
    Factory* factory() { return GetInstance<Factory>(); }
};

TEST_F(FactoryTest, FactoryIsRegisteredBelowIBase)
{
    const Rtti* type = factory()->GetType();
    EXPECT_EQ(type->mName, "Factory");
    ASSERT_NE(type->mParent, nullptr);
    EXPECT_EQ(type->mParent->mName, "IBase");
    EXPECT_TRUE(factory()->mCreators.empty());
}

TEST_F(FactoryTest, UnknownNameGivesNullAndRegistersNothing)
{
    EXPECT_EQ(factory()->Create("NoSuchType"), nullptr);
    EXPECT_EQ(factory()->Create(""), nullptr);
    EXPECT_TRUE(factory()->mCreators.empty());
}

TEST_F(FactoryTest, NameBecomesCreatableAfterTheFirstTypedCreate)
{
    // Declaring the class is not enough: until a typed create has registered it, the name is
    // unknown.
    EXPECT_EQ(factory()->Create("LateType"), nullptr);

    std::unique_ptr<LateType> typed(factory()->Create<LateType>());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(factory()->mCreators.count("LateType"), 1u);

    std::unique_ptr<IBase> byName(factory()->Create("LateType"));
    ASSERT_NE(byName, nullptr);
    // The cast checks the real class of the object, as the create by name only promises an IBase.
    EXPECT_NE(dynamic_cast<LateType*>(byName.get()), nullptr);
}

TEST_F(FactoryTest, TwoCreatesGiveDistinctObjectsWithEqualDefaults)
{
    std::unique_ptr<LateType> a(factory()->Create<LateType>());
    std::unique_ptr<LateType> b(factory()->Create<LateType>());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->mValue, b->mValue);
    EXPECT_EQ(a->mLabel, b->mLabel);
    EXPECT_EQ(a->mUid, -1);
    EXPECT_TRUE(a->mEnabled);
}

TEST_F(FactoryTest, RegisteringAgainDeletesTheFormerCreatorAndUsesTheNewOne)
{
    factory()->Register("LateType", new CountingCreator(1));
    factory()->Register("LateType", new CountingCreator(2));
    // Only the replaced creator is gone. The second one stays registered, and its tag 2 shows up
    // in the object below.
    EXPECT_EQ(CountingCreator::sDestroyed, 1);

    std::unique_ptr<IBase> made(factory()->Create("LateType"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<LateType*>(made.get())->mValue, 2);
}

TEST_F(FactoryTest, RegisteringTheSameCreatorTwiceKeepsItAlive)
{
    auto* creator = new CountingCreator(5);
    factory()->Register("LateType", creator);
    // Replacing deletes the former creator, so the same pointer has to be recognised; otherwise
    // the factory would keep a deleted creator and the create below would use it.
    factory()->Register("LateType", creator);
    EXPECT_EQ(CountingCreator::sDestroyed, 0);
    std::unique_ptr<IBase> made(factory()->Create("LateType"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<LateType*>(made.get())->mValue, 5);
}

TEST_F(FactoryTest, TypedCreateUsesAnExistingCreatorUnderTheName)
{
    factory()->Register("LateType", new CountingCreator(42));
    // The value 42 instead of the default 7 shows that the typed create did not put its own
    // creator over the registered one.
    std::unique_ptr<LateType> made(factory()->Create<LateType>());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mValue, 42);
}

TEST_F(FactoryTest, TypedCreateOfTheWrongClassGivesNullAndFreesTheObject)
{
    factory()->Register("LateType", new WrongCreator());
    // The creator returns an OtherType, which is no LateType. The caller gets null and so cannot
    // free the object; the factory has to, which the next line checks.
    EXPECT_EQ(factory()->Create<LateType>(), nullptr);
    EXPECT_EQ(OtherType::sDestroyed, 1);
}

TEST_F(FactoryTest, TheFactoryDeletesItsCreatorsWhenItGoes)
{
    factory()->Register("A", new CountingCreator(1));
    // A second name, so that this creator does not replace the first and both are still alive when
    // the factory goes.
    factory()->Register("B", new CountingCreator(2));
    DeleteAllSingletons();
    EXPECT_EQ(CountingCreator::sDestroyed, 2);
}

} // namespace
