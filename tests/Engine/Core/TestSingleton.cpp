// The singleton registry: one instance per type record, made on first use, all deleted together.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"

#include <gtest/gtest.h>

using namespace KRO;

namespace
{

// Small probe classes count their own constructions and destructions, and the tests read those
// counts to pin down how GetInstance, SingletonRegistry and DeleteAllSingletons work together.
// GetInstance fills the registry, which is keyed by a class's static type record;
// DeleteAllSingletons destroys what it holds and leaves it empty. The counts are static members,
// so they outlive the objects they describe and the fixture has to zero them before each test. One
// probe looks itself up from its own destructor, which shows the registry in the middle of a
// deletion.
class CountedA : public IBase
{
    KRO_RTTI(CountedA, IBase)
  public:
    CountedA() { ++sMade; }
    ~CountedA() override { ++sDestroyed; }
    static inline int sMade = 0;
    static inline int sDestroyed = 0;
};

class CountedB : public IBase
{
    KRO_RTTI(CountedB, IBase)
  public:
    CountedB() { ++sMade; }
    ~CountedB() override { ++sDestroyed; }
    static inline int sMade = 0;
    static inline int sDestroyed = 0;
};

// Asks for itself while being destroyed, as the input system does to reset the pads.
class SelfLookup : public IBase
{
    KRO_RTTI(SelfLookup, IBase)
  public:
    ~SelfLookup() override
    {
        // Were the entry already gone, this request would make a second SelfLookup. The pointer is
        // kept only to be compared with the dying object.
        sSeen = GetInstance<SelfLookup>();
        sEntriesDuring = SingletonRegistry().size();
        ++sDestroyed;
    }
    static inline SelfLookup* sSeen = nullptr;
    static inline size_t sEntriesDuring = 0;
    static inline int sDestroyed = 0;
};

class SingletonTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Deleting comes before the zeroing, because the destructors of leftover instances still
        // raise sDestroyed and write sSeen.
        DeleteAllSingletons();
        CountedA::sMade = CountedA::sDestroyed = 0;
        CountedB::sMade = CountedB::sDestroyed = 0;
        SelfLookup::sSeen = nullptr;
        SelfLookup::sEntriesDuring = 0;
        SelfLookup::sDestroyed = 0;
    }
    void TearDown() override { DeleteAllSingletons(); }
};

TEST_F(SingletonTest, SameTypeGivesTheSameInstance)
{
    CountedA* first = GetInstance<CountedA>();
    CountedA* second = GetInstance<CountedA>();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountedA::sMade, 1);
    EXPECT_EQ(SingletonRegistry().size(), 1u);
    auto entry = SingletonRegistry().find(CountedA::GetStaticType());
    ASSERT_NE(entry, SingletonRegistry().end());
    EXPECT_EQ(entry->second, first);
}

TEST_F(SingletonTest, TwoTypesGiveTwoEntries)
{
    IBase* a = GetInstance<CountedA>();
    IBase* b = GetInstance<CountedB>();
    EXPECT_NE(a, b);
    EXPECT_EQ(SingletonRegistry().size(), 2u);
    EXPECT_EQ(CountedA::sMade, 1);
    EXPECT_EQ(CountedB::sMade, 1);
}

TEST_F(SingletonTest, EngineSystemsAreDistinctAndOfTheirOwnType)
{
    EventSystem* events = GetInstance<EventSystem>();
    FRC* frc = GetInstance<FRC>();
    EXPECT_EQ(events->GetType()->mName, "EventSystem");
    EXPECT_EQ(frc->GetType()->mName, "FRC");
    EXPECT_EQ(SingletonRegistry().size(), 2u);
}

TEST_F(SingletonTest, DeleteAllDestroysEachOnceAndEmptiesTheRegistry)
{
    GetInstance<CountedA>();
    GetInstance<CountedB>();
    DeleteAllSingletons();
    EXPECT_EQ(CountedA::sDestroyed, 1);
    EXPECT_EQ(CountedB::sDestroyed, 1);
    EXPECT_TRUE(SingletonRegistry().empty());

    // A later request starts afresh, which is how tests reset the systems between cases.
    GetInstance<CountedA>();
    // Deletion does not reset the counts: one construction before it and one after make 2.
    EXPECT_EQ(CountedA::sMade, 2);
    DeleteAllSingletons();
    EXPECT_EQ(CountedA::sDestroyed, 2);
    // CountedB was not asked for again, so the second deletion has nothing of that type to
    // destroy.
    EXPECT_EQ(CountedB::sDestroyed, 1);
}

TEST_F(SingletonTest, LookupFromOwnDestructorFindsTheDyingInstance)
{
    SelfLookup* self = GetInstance<SelfLookup>();
    GetInstance<CountedA>();
    DeleteAllSingletons();
    EXPECT_EQ(SelfLookup::sDestroyed, 1);
    EXPECT_EQ(SelfLookup::sSeen, self);
    // The entries of SelfLookup and CountedA are both still in the table while the destructor
    // runs.
    EXPECT_EQ(SelfLookup::sEntriesDuring, 2u);
    EXPECT_EQ(CountedA::sDestroyed, 1);
    EXPECT_TRUE(SingletonRegistry().empty());
}

TEST_F(SingletonTest, NullEntryIsSkipped)
{
    // Writing through operator[] plants a key without GetInstance, so CountedB has an entry but
    // was never constructed.
    SingletonRegistry()[CountedB::GetStaticType()] = nullptr;
    GetInstance<CountedA>();
    DeleteAllSingletons();
    EXPECT_EQ(CountedA::sDestroyed, 1);
    EXPECT_EQ(CountedB::sDestroyed, 0);
    EXPECT_TRUE(SingletonRegistry().empty());
}

} // namespace
