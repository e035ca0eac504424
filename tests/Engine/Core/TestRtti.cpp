// Type records: the four cases of RegisterType, the bare names TypeName produces, and which record a
// class reports. The registry lives for the whole process, so every case registers names of its own.
#include "Engine/Core/KROBase.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KRORtti.h"
#include "Engine/Platform/KROMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace KRO::TypeNameProbe
{
// Checks the process-wide type registry, from direct RegisterType calls up to the type operations
// that KRO_RTTI gives a class. The classes here supply names and a small tree for that: ProbeChild
// under Probe under IBase, and Silent without the macro. Tables of registration steps are replayed
// under prefixed names, after which parent links, child maps and the root list are compared.
// Conflicting parents surface as message boxes, which RegisterTypeTest records so they can be
// counted. Since records outlive each test, some checks depend on which operations have already
// run.
class Texture
{
};
template <typename T> class TResource
{
};
namespace Logic
{
struct StateMachine
{
};
} // namespace Logic
struct Outer
{
    struct Inner
    {
    };
};

class Probe : public IBase
{
    KRO_RTTI(Probe, IBase)
};
class ProbeChild : public Probe
{
    KRO_RTTI(ProbeChild, Probe)
};
// Declares no type operations of its own, like a font record or a state class.
class Silent : public Probe
{
};
} // namespace KRO::TypeNameProbe

using namespace KRO;

namespace
{

// Looks a name up without registering it, so a test can prove that a record is absent. The result
// is the address of the registry's own entry and can be compared with the pointer RegisterType
// returned.
const Rtti* Find(const std::string& name)
{
    auto it = TypeRegistry().find(name);
    return it == TypeRegistry().end() ? nullptr : &it->second;
}

// Compares addresses, not names, so a second record with the same name would not pass for the
// first.
bool IsRoot(const Rtti* record)
{
    const auto& roots = TypeRoots();
    return std::find(roots.begin(), roots.end(), record) != roots.end();
}

class RegisterTypeTest : public ::testing::Test
{
  protected:
    // The list is emptied as well as switched on, because the tests count its entries and read the
    // first one by index.
    void SetUp() override
    {
        SetMessageBoxRecording(true, BoxAnswer::Ignore);
        ClearRecordedMessageBoxes();
    }
    // Leaves neither the recording mode nor old entries to tests that do not use this fixture.
    void TearDown() override
    {
        SetMessageBoxRecording(false);
        ClearRecordedMessageBoxes();
    }
};

struct Step
{
    const char* mName;
    const char* mParent; // null: no parent
};

struct RegisterCase
{
    const char* mTitle;
    std::vector<Step> mSteps;
    // Expected parent of each name afterwards; "" means a root.
    std::map<std::string, std::string> mParents;
    // Names that must have no record at all afterwards, such as a parent that was refused.
    std::vector<std::string> mAbsent;
    // Boxes expected from this case alone, as the list is cleared before each case.
    size_t mBoxes;
};

TEST_F(RegisterTypeTest, CasesLeaveTheExpectedTree)
{
    // A missing parent can be supplied later, but a set one stays. In the conflicting case A goes
    // under B, then D is asked for: A remains under B, D gets no record and one box is recorded.
    // Passing no parent for a linked name leaves its link alone and raises no box.
    const std::vector<RegisterCase> cases = {
        {"both new", {{"A", "B"}}, {{"A", "B"}, {"B", ""}}, {}, 0},
        {"parent linked later", {{"A", "B"}, {"B", "C"}}, {{"A", "B"}, {"B", "C"}, {"C", ""}}, {}, 0},
        {"again under the same parent", {{"A", "B"}, {"A", "B"}}, {{"A", "B"}, {"B", ""}}, {}, 0},
        {"again without a parent", {{"A", "B"}, {"A", nullptr}}, {{"A", "B"}, {"B", ""}}, {}, 0},
        {"conflicting parent", {{"A", "B"}, {"A", "D"}}, {{"A", "B"}, {"B", ""}}, {"D"}, 1},
        {"root gets a parent", {{"A", nullptr}, {"A", "B"}}, {{"A", "B"}, {"B", ""}}, {}, 0},
        {"plain root", {{"A", nullptr}}, {{"A", ""}}, {}, 0},
        {"named as parent, then itself", {{"A", "B"}, {"B", nullptr}}, {{"A", "B"}, {"B", ""}}, {}, 0},
        {"chain built bottom up",
         {{"A", "B"}, {"B", "C"}, {"C", "D"}},
         {{"A", "B"}, {"B", "C"}, {"C", "D"}, {"D", ""}},
         {},
         0},
    };

    for (const RegisterCase& c : cases)
    {
        SCOPED_TRACE(c.mTitle);
        ClearRecordedMessageBoxes();
        // The title makes the names unique, for example "RegisterCase.plain root.A". Without it, A
        // would bring the links of earlier cases with it.
        const std::string prefix = std::string("RegisterCase.") + c.mTitle + ".";
        std::map<std::string, const Rtti*> returned;
        for (const Step& step : c.mSteps)
        {
            const std::string name = prefix + step.mName;
            const std::string parent = step.mParent ? prefix + step.mParent : "";
            // The empty string is only the local sign for no parent; RegisterType receives null in
            // that case.
            const Rtti* record = RegisterType(name.c_str(), step.mParent ? parent.c_str() : nullptr);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->mName, name);
            // The same name always yields the same record.
            auto [it, fresh] = returned.emplace(step.mName, record);
            if (!fresh)
            {
                // emplace keeps the first pointer for a repeated name, so each later step is
                // compared with the record from the first.
                EXPECT_EQ(it->second, record);
            }
        }
        for (const auto& [shortName, parentName] : c.mParents)
        {
            SCOPED_TRACE(shortName);
            const Rtti* record = Find(prefix + shortName);
            ASSERT_NE(record, nullptr);
            if (parentName.empty())
            {
                EXPECT_EQ(record->mParent, nullptr);
                EXPECT_TRUE(IsRoot(record));
            }
            else
            {
                ASSERT_NE(record->mParent, nullptr);
                EXPECT_EQ(record->mParent, Find(prefix + parentName));
                EXPECT_FALSE(IsRoot(record));
                // The link has to hold in both directions: the record points to its parent, and
                // the parent's child map holds the same record under its name.
                auto child = record->mParent->mChildren.find(record->mName);
                ASSERT_NE(child, record->mParent->mChildren.end());
                EXPECT_EQ(child->second, record);
            }
        }
        for (const std::string& absent : c.mAbsent)
            EXPECT_EQ(Find(prefix + absent), nullptr) << absent;
        EXPECT_EQ(RecordedMessageBoxes().size(), c.mBoxes);
    }
}

TEST_F(RegisterTypeTest, ConflictShowsTheAssertionFromTheRegistry)
{
    RegisterType("Conflict.A", "Conflict.B");
    // Taken between the two calls: the first registration creates both records and must do so
    // without a box. Only the second one conflicts.
    const bool before = RecordedMessageBoxes().empty();
    RegisterType("Conflict.A", "Conflict.D");
    EXPECT_TRUE(before);
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    const RecordedBox& box = RecordedMessageBoxes()[0];
    EXPECT_EQ(box.mCaption, "ASSERT FAILED!");
    // The text is matched in pieces, since the folder in front of the file name and the line
    // number after LINE are left open.
    EXPECT_NE(box.mText.find("KRORtti.cpp\nLINE:\t"), std::string::npos) << box.mText;
    EXPECT_NE(box.mText.find("\nMESSAGE:\n\n\"RTTI Error conflicting Parent!\n\""), std::string::npos) << box.mText;
}

TEST_F(RegisterTypeTest, RootsKeepTheOrderInWhichTheyBecameRoots)
{
    const Rtti* first = RegisterType("RootOrder.First", nullptr);
    const Rtti* second = RegisterType("RootOrder.Second", nullptr);
    // Naming an unknown parent creates it, so RootOrder.Third becomes a root here. The variable
    // third holds the child's record, which must not be in the root list.
    const Rtti* third = RegisterType("RootOrder.Child", "RootOrder.Third");
    const Rtti* thirdParent = Find("RootOrder.Third");
    // Second gains a parent and has to leave the list without disturbing the others, which leaves
    // First and then Third.
    RegisterType("RootOrder.Second", "RootOrder.First");

    std::vector<const Rtti*> seen;
    // Roots from other tests are in the same list, so all but the four known records are passed
    // over.
    for (const Rtti* r : TypeRoots())
        if (r == first || r == second || r == third || r == thirdParent)
            seen.push_back(r);
    EXPECT_EQ(seen, (std::vector<const Rtti*>{first, thirdParent}));
}

TEST(TypeName, IsTheBareClassName)
{
    EXPECT_EQ(TypeName<IBase>(), "IBase");
    // The bare name is what follows the last double colon. With a template that lies inside the
    // argument, so the closing bracket stays and TResource is lost.
    EXPECT_EQ(TypeName<TypeNameProbe::TResource<TypeNameProbe::Texture>>(), "Texture>");
    EXPECT_EQ(TypeName<TypeNameProbe::Logic::StateMachine>(), "StateMachine");
    EXPECT_EQ(TypeName<TypeNameProbe::Outer::Inner>(), "Inner");
}

TEST(TypeName, BareNameRuleOnQualifiedTexts)
{
    // Compilers differ in whether they write class or struct before a type name, so both spellings
    // are covered. A text without a double colon comes back whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"class KRO::IBase", "IBase"},
        {"struct KRO::Logic::StateMachine", "StateMachine"},
        {"class KRO::TResource<class KRO::Texture>", "Texture>"},
        {"KRO::TResource<KRO::Texture>", "Texture>"},
        {"Plain", "Plain"},
        {"(anonymous namespace)::Hidden", "Hidden"},
    };
    for (const auto& [qualified, bare] : cases)
        EXPECT_EQ(BareTypeName(qualified), bare) << qualified;
}

TEST(TypeOperations, ReportTheirOwnRecordUnderTheirBase)
{
    // Nothing in the process may have run Probe's own type operations before this test, or its
    // record would already have a parent. The tests below that use Silent and Probe do run them,
    // so they have to come later.
    TypeNameProbe::ProbeChild child;
    // Asking through the base reference shows that GetType is dispatched on the object's real
    // class.
    const IBase& asBase = child;
    const Rtti* type = asBase.GetType();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, TypeNameProbe::ProbeChild::GetStaticType());
    EXPECT_EQ(type->mName, "ProbeChild");
    ASSERT_NE(type->mParent, nullptr);
    const Rtti* probe = type->mParent;
    EXPECT_EQ(probe->mName, "Probe");

    // The base was only named as a parent so far: a root until its own type operations run.
    EXPECT_EQ(probe->mParent, nullptr);
    EXPECT_TRUE(IsRoot(probe));
    // Probe's own operations must fill in the record that ProbeChild caused to exist, not make a
    // second one. The pointer taken earlier therefore sees the new parent.
    EXPECT_EQ(TypeNameProbe::Probe::GetStaticType(), probe);
    EXPECT_EQ(probe->mParent, IBase::GetStaticType());
    EXPECT_FALSE(IsRoot(probe));

    EXPECT_TRUE(type->IsDerivedFrom(IBase::GetStaticType()));
    // A type counts as derived from itself, while the reverse question from IBase to ProbeChild is
    // answered with no.
    EXPECT_TRUE(type->IsDerivedFrom(type));
    EXPECT_FALSE(IBase::GetStaticType()->IsDerivedFrom(type));
}

TEST(TypeOperations, ClassWithoutItsOwnReportsItsBase)
{
    // Silent inherits GetType from Probe, so it reports Probe's record and its own name never
    // enters the registry.
    TypeNameProbe::Silent silent;
    EXPECT_EQ(silent.GetType()->mName, "Probe");
    EXPECT_EQ(Find("Silent"), nullptr);
    IBase plain;
    EXPECT_EQ(plain.GetType()->mName, "IBase");
}

TEST(TypeOperations, EngineRootsHaveNoParent)
{
    const Rtti* base = IBase::GetStaticType();
    // IEvent heads a tree of its own beside IBase, whereas EventSystem belongs under IBase.
    const Rtti* event = IEvent::GetStaticType();
    const Rtti* events = EventSystem::GetStaticType();
    EXPECT_EQ(base->mParent, nullptr);
    EXPECT_EQ(event->mParent, nullptr);
    EXPECT_TRUE(IsRoot(base));
    EXPECT_TRUE(IsRoot(event));
    EXPECT_EQ(events->mParent, base);
    EXPECT_FALSE(IsRoot(events));
}

TEST(IBaseDefaults, FreshObject)
{
    IBase object;
    EXPECT_TRUE(object.mEnabled);
    EXPECT_TRUE(object.mName.empty());
    EXPECT_TRUE(object.mTag.empty());
    EXPECT_EQ(object.mUid, -1);
    // The result matches the state that was asked for, false here and true below, so it must not
    // be read as success or failure.
    EXPECT_FALSE(object.SetEnabled(false));
    EXPECT_FALSE(object.mEnabled);
    EXPECT_TRUE(object.SetEnabled(true));
}

} // namespace

TEST(TypeOperations, RegisterOnceAndHandOutTheSameRecordOnEveryCall)
{
    const Rtti* first = TypeNameProbe::ProbeChild::GetStaticType();
    // Counted after the first call, since that call may itself add records. The repeated calls
    // must neither grow the registry nor return another address.
    const size_t records = TypeRegistry().size();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TypeNameProbe::ProbeChild::GetStaticType(), first);
    EXPECT_EQ(TypeRegistry().size(), records);
    EXPECT_EQ(Find("ProbeChild"), first);
    EXPECT_EQ(first->mParent, Find("Probe"));
}
