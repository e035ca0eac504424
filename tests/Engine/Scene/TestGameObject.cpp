// Game objects: lifecycle order, ownership, lookups, the tree rules and the JSON block.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

#include "SceneTestComps.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

using namespace KRO;
using KROTest::AddRecorder;
using KROTest::CatLike;
using KROTest::FighterLike;
using KROTest::Log;
using KROTest::RecorderComp;

namespace
{

using Strings = std::vector<std::string>;

// Fixture for the tests below. Objects get recorder components whose lifecycle calls land in one
// shared journal, so a test proves an order of calls by comparing the whole journal with a list of
// lines.
class GameObjectTest : public KROTest::EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The journal is a function static that outlives a test, and objects destroyed at the end
        // of a test body still write "delete" lines into it. Without this clear they would show up
        // in the next test.
        Log().clear();
    }
    // Registers the test components by name, as the boot of the game does for the real ones.
    void RegisterTestTypes()
    {
        // FromJson builds components from their "_type" name and skips names the factory does not
        // know, so a test that loads blocks registers its types first.
        Factory* factory = GetInstance<Factory>();
        factory->Register<RecorderComp>();
        factory->Register<TransformComp>();
        factory->Register<FighterLike>();
        factory->Register<CatLike>();
    }
    // root [a, b] -> child1 [c] -> grandchild [g]; root -> child2 [d]
    std::unique_ptr<GameObject> BuildTree()
    {
        // The labels tell the two kinds of walk apart: depth-first visits a, b, c, g, d, while
        // breadth-first would visit a, b, c, d, g. Only the root is held by a smart pointer; the
        // raw children belong to their parent, which deletes them.
        auto root = std::make_unique<GameObject>();
        root->mName = "root";
        AddRecorder(*root, "a");
        AddRecorder(*root, "b");
        auto* child1 = new GameObject();
        child1->mName = "child1";
        root->AddChild(child1);
        AddRecorder(*child1, "c");
        auto* grandchild = new GameObject();
        grandchild->mName = "grandchild";
        child1->AddChild(grandchild);
        AddRecorder(*grandchild, "g");
        auto* child2 = new GameObject();
        child2->mName = "child2";
        root->AddChild(child2);
        AddRecorder(*child2, "d");
        // Hands the tree over with an empty journal, so a test sees only the calls it makes
        // itself.
        Log().clear();
        return root;
    }
};

TEST_F(GameObjectTest, StartsWithTheDocumentedDefaults)
{
    GameObject object;
    EXPECT_EQ(object.GetType()->mName, "GameObject");
    EXPECT_EQ(object.GetType()->mParent->mName, "IBase");
    EXPECT_TRUE(object.mEnabled);
    // The same -1 appears in a saved block as the unsigned number 4294967295.
    EXPECT_EQ(object.mUid, -1);
    EXPECT_FALSE(object.mbPendingDestroy);
    EXPECT_FALSE(object.mbLocked);
    EXPECT_FALSE(object.mbFighter);
    EXPECT_TRUE(object.mbSave);
    EXPECT_EQ(object.mParent, nullptr);
    EXPECT_EQ(object.mSpace, nullptr);
    // Room for a first component is reserved before one is added.
    EXPECT_GE(object.mComponents.capacity(), 1u);
    EXPECT_EQ(IComp().GetType()->mParent->mName, "IBase");
    EXPECT_FALSE(IComp().Edit());
}

// A component gets OnCreate and Initialize before the next one gets OnCreate. So b may rely on a
// being initialized, but a cannot rely on b, and no parent component can rely on a child's.
TEST_F(GameObjectTest, InitializeRunsEachComponentFullyThenTheChildrenDepthFirst)
{
    auto root = BuildTree();
    root->Initialize();
    EXPECT_EQ(Log(), (Strings{"a.OnCreate", "a.Initialize", "b.OnCreate", "b.Initialize", "c.OnCreate", "c.Initialize",
                              "g.OnCreate", "g.Initialize", "d.OnCreate", "d.Initialize"}));
}

// The tree was never initialized here, and the calls still go out: LateInitialize does not depend
// on an earlier Initialize. The walk is depth-first, so g comes before d.
TEST_F(GameObjectTest, LateInitializeRunsComponentsThenChildren)
{
    auto root = BuildTree();
    root->LateInitialize();
    EXPECT_EQ(Log(), (Strings{"a.LateInitialize", "b.LateInitialize", "c.LateInitialize", "g.LateInitialize",
                              "d.LateInitialize"}));
}

// Each component is already deleted when the next one gets OnDestroy, so an OnDestroy must not
// touch earlier siblings or the components of its parent. The order inside one component is
// OnDestroy, Shutdown, delete; RemoveComp swaps the first two.
TEST_F(GameObjectTest, ShutdownEndsComponentsThenChildrenAndKeepsTheObject)
{
    auto root = BuildTree();
    root->Shutdown();
    EXPECT_EQ(Log(), (Strings{"a.OnDestroy", "a.Shutdown", "a.delete", "b.OnDestroy", "b.Shutdown", "b.delete",
                              "c.OnDestroy", "c.Shutdown", "c.delete", "g.OnDestroy", "g.Shutdown", "g.delete",
                              "d.OnDestroy", "d.Shutdown", "d.delete"}));
    EXPECT_TRUE(root->mComponents.empty());
    EXPECT_TRUE(root->mChildren.empty());
    EXPECT_EQ(root->mName, "root");
}

TEST_F(GameObjectTest, DestructorDoesWhatShutdownDoes)
{
    auto root = BuildTree();
    root.reset();
    // Five recorders with three lines each: OnDestroy, Shutdown and delete.
    EXPECT_EQ(Log().size(), 15u);
    EXPECT_EQ(Log().front(), "a.OnDestroy");
    EXPECT_EQ(Log().back(), "d.delete");
}

// If the deleted child stayed in its parent's list, the parent would delete it a second time when
// it is destroyed itself.
TEST_F(GameObjectTest, DeletingAnAttachedObjectTakesItOutOfItsParent)
{
    auto root = BuildTree();
    GameObject* child1 = root->mChildren[0];
    delete child1;
    ASSERT_EQ(root->mChildren.size(), 1u);
    EXPECT_EQ(root->mChildren[0]->mName, "child2");
}

// Both lists grow while Initialize walks them, so the walk has to survive a reallocation and must
// not run on into what was added. Components are limited to those present at the start; children
// to those present once the object's own components are done.
TEST_F(GameObjectTest, InitializeStartsChildrenMadeByItsComponentsButNothingAddedLater)
{
    GameObject root;
    RecorderComp* a = AddRecorder(root, "a");
    // As a fighter gives its object an attack box: that child starts with the object.
    a->mOnCreate = [&root](RecorderComp&)
    {
        // Appended during the component walk, so it joins the list but gets no OnCreate. The box
        // below joins before the child walk begins and is therefore started.
        AddRecorder(root, "lateComp");
        auto* box = new GameObject();
        AddRecorder(*box, "box");
        root.AddChild(box);
    };
    auto* child = new GameObject();
    root.AddChild(child);
    RecorderComp* c = AddRecorder(*child, "c");
    // As a button that puts an archetype instance (already started) into the space while the space starts.
    c->mOnCreate = [&root](RecorderComp&)
    {
        auto* instance = new GameObject();
        AddRecorder(*instance, "instance");
        root.AddChild(instance);
    };
    Log().clear();
    root.Initialize();
    // The box comes after c because it was appended behind the existing child. Neither "lateComp"
    // nor "instance" appears, though both are attached: the counts below are a and lateComp, then
    // child, box and instance.
    EXPECT_EQ(Log(),
              (Strings{"a.OnCreate", "a.Initialize", "c.OnCreate", "c.Initialize", "box.OnCreate", "box.Initialize"}));
    EXPECT_EQ(root.mComponents.size(), 2u);
    EXPECT_EQ(root.mChildren.size(), 3u);
}

TEST_F(GameObjectTest, AddCompAppendsAndOwnsWithoutLifecycleCalls)
{
    GameObject object;
    // The name is still unknown at this point. This holds only if no registration from an earlier
    // test survives, since other tests add the same type.
    EXPECT_EQ(GetInstance<Factory>()->Create("RecorderComp"), nullptr);
    RecorderComp* first = object.AddComp<RecorderComp>();
    auto* second = object.AddComp<TransformComp>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->mOwner, &object);
    EXPECT_EQ(second->mOwner, &object);
    EXPECT_EQ(object.mComponents, (std::vector<IComp*>{first, second}));
    EXPECT_TRUE(Log().empty());
    // The typed create registered the type by name.
    std::unique_ptr<IBase> byName(GetInstance<Factory>()->Create("RecorderComp"));
    // The object made by name belongs to no game object, so the test holds it in a smart pointer
    // to have it deleted.
    EXPECT_NE(dynamic_cast<RecorderComp*>(byName.get()), nullptr);
}

// Removing a single component calls Shutdown before OnDestroy, the reverse of what ending the
// whole object does. Code in either method must not assume that the other has already run.
TEST_F(GameObjectTest, RemoveCompLeavesTheSystemFirstThenDestroysAndDeletes)
{
    GameObject object;
    AddRecorder(object, "a");
    RecorderComp* b = AddRecorder(object, "b");
    AddRecorder(object, "c");
    Log().clear();
    object.RemoveComp(b);
    EXPECT_EQ(Log(), (Strings{"b.Shutdown", "b.OnDestroy", "b.delete"}));
    // The gap is closed without reordering, which matters because lookups take the first match in
    // the list.
    ASSERT_EQ(object.mComponents.size(), 2u);
    EXPECT_EQ(static_cast<RecorderComp*>(object.mComponents[0])->mLabel, "a");
    EXPECT_EQ(static_cast<RecorderComp*>(object.mComponents[1])->mLabel, "c");
}

// The component must be in this object's own list; otherwise nothing is called or deleted, and its
// real owner keeps it. Null is ignored in the same way.
TEST_F(GameObjectTest, RemoveCompIgnoresAComponentOfAnotherObject)
{
    GameObject mine;
    GameObject other;
    RecorderComp* foreign = AddRecorder(other, "x");
    Log().clear();
    mine.RemoveComp(foreign);
    mine.RemoveComp(nullptr);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(other.mComponents.size(), 1u);
}

// The list is transform, cat, fighter, with the cat placed before its base class so that exact and
// derived lookups give different answers.
TEST_F(GameObjectTest, GetCompExactOrDerivedTakesTheFirstMatchInListOrder)
{
    GameObject object;
    auto* transform = object.AddComp<TransformComp>();
    auto* cat = object.AddComp<CatLike>();
    auto* fighter = object.AddComp<FighterLike>();

    EXPECT_EQ(object.GetComp<TransformComp>(), transform);
    EXPECT_EQ(object.GetComp<FighterLike>(), fighter); // exact skips the cat
    EXPECT_EQ(object.GetComp<FighterLike>(true), cat); // derived takes the first that fits
    EXPECT_EQ(object.GetComp("FighterLike", true), cat);
    // Every component derives from IComp, so a derived lookup returns whatever is first in the
    // list. The exact lookup below finds nothing, as no component here is a plain IComp.
    EXPECT_EQ(object.GetComp("IComp", true), transform);
    EXPECT_EQ(object.GetComp("IComp", false), nullptr);
    EXPECT_EQ(object.GetComp("Camera", true), nullptr);

    GameObject catOnly;
    auto* only = catOnly.AddComp<CatLike>();
    EXPECT_EQ(catOnly.GetComp<FighterLike>(true), only);
    // Without the second argument the lookup is exact, so the derived cat does not count.
    EXPECT_EQ(catOnly.GetComp("FighterLike"), nullptr);

    GameObject twice;
    auto* one = twice.AddComp<TransformComp>();
    twice.AddComp<TransformComp>();
    // An object may hold two components of one type; the later one is not reached by this lookup.
    EXPECT_EQ(twice.GetComp<TransformComp>(), one);
}

// The object itself is not in the result. This order differs from the lifecycle walks, which are
// depth-first and would put the grandchild before child2.
TEST_F(GameObjectTest, DescendantsComeBreadthFirst)
{
    auto root = BuildTree();
    Strings names;
    for (GameObject* object : root->GetDescendants())
        names.push_back(object->mName);
    EXPECT_EQ(names, (Strings{"child1", "child2", "grandchild"}));
    EXPECT_TRUE(GameObject().GetDescendants().empty());
}

TEST_F(GameObjectTest, SetEnabledReachesTheWholeSubtree)
{
    auto root = BuildTree();
    // The returned value is the new state, not a sign of success, so disabling gives false.
    EXPECT_FALSE(root->SetEnabled(false));
    EXPECT_EQ(Log(), (Strings{"a.SetEnabled(false)", "b.SetEnabled(false)", "c.SetEnabled(false)",
                              "g.SetEnabled(false)", "d.SetEnabled(false)"}));
    EXPECT_FALSE(root->mEnabled);
    for (GameObject* object : root->GetDescendants())
    {
        EXPECT_FALSE(object->mEnabled);
        for (IComp* comp : object->mComponents)
            EXPECT_FALSE(comp->mEnabled);
    }
    EXPECT_TRUE(root->SetEnabled(true));
    EXPECT_TRUE(root->mChildren[0]->mChildren[0]->mEnabled);
}

TEST_F(GameObjectTest, AddChildMovesTheObjectAndItsSubtreeIntoTheNewSpace)
{
    GameObject spaceA;
    GameObject spaceB;
    // Stand-ins for two spaces: only the pointer value matters to the tree.
    auto* tokenA = reinterpret_cast<Space*>(&spaceA);
    auto* tokenB = reinterpret_cast<Space*>(&spaceB);
    // Set by hand because these roots were never attached to anything. AddChild passes the
    // parent's pointer on to the added object and everything below it.
    spaceA.mSpace = tokenA;
    spaceB.mSpace = tokenB;

    auto* mover = new GameObject();
    auto* stays = new GameObject();
    spaceA.AddChild(stays);
    spaceA.AddChild(mover);
    // Attached after the mover has joined the first space, so inner and deepest each take the
    // pointer from their direct parent.
    auto* inner = new GameObject();
    mover->AddChild(inner);
    auto* deepest = new GameObject();
    inner->AddChild(deepest);
    EXPECT_EQ(deepest->mSpace, tokenA);

    // The move has to unlink the object from its old parent, or two parents would own and delete
    // it.
    spaceB.AddChild(mover);
    EXPECT_EQ(spaceA.mChildren, (std::vector<GameObject*>{stays}));
    EXPECT_EQ(spaceB.mChildren, (std::vector<GameObject*>{mover}));
    EXPECT_EQ(mover->mParent, &spaceB);
    EXPECT_EQ(mover->mSpace, tokenB);
    EXPECT_EQ(inner->mSpace, tokenB);
    EXPECT_EQ(deepest->mSpace, tokenB);
    EXPECT_EQ(stays->mSpace, tokenA);
}

// The child also keeps its place: adding first again leaves first, second rather than moving it to
// the end. Unlike the refused cases, this shows no message box.
TEST_F(GameObjectTest, AddChildOfAnExistingChildChangesNothing)
{
    GameObject parent;
    auto* first = new GameObject();
    auto* second = new GameObject();
    parent.AddChild(first);
    parent.AddChild(second);
    parent.AddChild(first);
    EXPECT_EQ(parent.mChildren, (std::vector<GameObject*>{first, second}));
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// Each refused call reports one message box and leaves the tree as it was. A loop of parents would
// make every walk over the tree endless and leave no clear owner to delete it.
TEST_F(GameObjectTest, AddChildRefusesNullItselfAndItsAncestors)
{
    GameObject root;
    auto* middle = new GameObject();
    root.AddChild(middle);
    auto* leaf = new GameObject();
    middle->AddChild(leaf);

    leaf->AddChild(nullptr);
    leaf->AddChild(leaf);
    leaf->AddChild(middle);
    leaf->AddChild(&root);
    EXPECT_EQ(RecordedMessageBoxes().size(), 4u);
    EXPECT_EQ(root.mParent, nullptr);
    EXPECT_EQ(middle->mParent, &root);
    EXPECT_EQ(leaf->mParent, middle);
    EXPECT_TRUE(leaf->mChildren.empty());
    EXPECT_EQ(root.GetDescendants().size(), 2u);
}

// --- JSON ---------------------------------------------------------------------------------------------------

TEST_F(GameObjectTest, EmptyObjectWritesNullListsAndTheUnsignedDefaultId)
{
    GameObject object;
    json block;
    object.ToJson(block);
    // The id -1 is written as unsigned 32 bits, 2^32 - 1 = 4294967295, and wraps back to -1 on
    // loading. Empty lists are written as null, not [], and the loader takes null as empty.
    EXPECT_EQ(block.dump(),
              R"({"children":null,"components":null,"locked":false,"name":"","tag":"","uid":4294967295})");

    GameObject back;
    back.FromJson(block);
    EXPECT_EQ(back.mUid, -1);
    EXPECT_TRUE(back.mComponents.empty());
    EXPECT_TRUE(back.mChildren.empty());
}

TEST_F(GameObjectTest, UnsavedObjectWritesNothingAndIsLeftOutOfItsParent)
{
    GameObject lone;
    lone.mbSave = false;
    // Filled beforehand to show that ToJson leaves the block alone instead of clearing it or
    // writing empty fields.
    json block = {{"untouched", 1}};
    lone.ToJson(block);
    EXPECT_EQ(block, (json{{"untouched", 1}}));

    GameObject parent;
    // Three of the four children are left out: "Unsaved" by its flag, "EditorCamera" and
    // "AttackCollider" by name although their flag is still true.
    for (const char* name : {"EditorCamera", "Kept", "Unsaved", "AttackCollider"})
    {
        auto* child = new GameObject();
        child->mName = name;
        child->mbSave = std::string(name) != "Unsaved";
        parent.AddChild(child);
    }
    json out;
    parent.ToJson(out);
    ASSERT_TRUE(out["children"].is_array());
    ASSERT_EQ(out["children"].size(), 1u);
    EXPECT_EQ(out["children"][0]["name"], "Kept");
}

TEST_F(GameObjectTest, ComponentBlocksCarryTheirTypeAndKeysInByteOrder)
{
    GameObject object;
    object.mName = "Hero";
    object.mTag = "Player1";
    object.mUid = 12;
    object.mbLocked = true;
    AddRecorder(object, "r");
    auto* transform = object.AddComp<TransformComp>();
    transform->mLocal.position = KRVec3(1.5f, -2.0f, 3.0f);
    json block;
    object.ToJson(block);
    // Byte order puts capitals before the underscore and the underscore before small letters, so
    // "Label" precedes "_type". Only keys are sorted; the components keep their list order.
    EXPECT_EQ(block.dump(), R"({"children":null,"components":[{"Label":"r","_type":"RecorderComp"},)"
                            R"({"Position":[1.5,-2.0,3.0],"Rotation":0.0,"Scale":[1.0,1.0],"_type":"TransformComp"}],)"
                            R"("locked":true,"name":"Hero","tag":"Player1","uid":12})");
}

TEST_F(GameObjectTest, RoundTripReproducesTheTree)
{
    RegisterTestTypes();
    GameObject object;
    object.mName = "Stage";
    object.mTag = "Floor";
    object.mUid = 77;
    AddRecorder(object, "top");
    auto* child = new GameObject();
    child->mName = "Lamp";
    object.AddChild(child);
    child->AddComp<TransformComp>()->mLocal = Transform(KRVec3(4.0f, 5.0f, 6.0f), KRVec2(0.5f, 2.0f), 0.25f);
    AddRecorder(*child, "inner");
    auto* grandchild = new GameObject();
    grandchild->mName = "Bulb";
    grandchild->mbLocked = true;
    child->AddChild(grandchild);

    json first;
    object.ToJson(first);
    GameObject copy;
    copy.FromJson(first);
    json second;
    copy.ToJson(second);
    EXPECT_EQ(first, second);
    // The text is compared as well because the JSON library treats 1 and 1.0 as equal values,
    // while a saved file would differ.
    EXPECT_EQ(first.dump(4), second.dump(4));
    ASSERT_EQ(copy.mChildren.size(), 1u);
    EXPECT_EQ(copy.mChildren[0]->mParent, &copy);
    EXPECT_EQ(copy.mChildren[0]->mComponents[0]->mOwner, copy.mChildren[0]);
    // Nothing was started by the load.
    for (const std::string& line : Log())
        EXPECT_EQ(line.find("OnCreate"), std::string::npos) << line;
}

// Of six component entries only "one" and "two" survive, in their order. A null "_type" counts as
// missing, whereas a number there raises an error. Null children are skipped, so one of three is
// left.
TEST_F(GameObjectTest, LoadSkipsUnknownTypesBlocksWithoutTypeAndNonComponents)
{
    RegisterTestTypes();
    GetInstance<Factory>()->Register<KROTest::NotAComp>();
    // The counter is static and keeps its value between tests.
    KROTest::NotAComp::sDestroyed = 0;
    const json block = json::parse(R"({"components": [
        {"_type": "RecorderComp", "Label": "one"},
        {"_type": "CatAIComp"},
        {"Label": "no type"},
        {"_type": "NotAComp"},
        {"_type": null},
        {"_type": "RecorderComp", "Label": "two"}],
      "children": [null, {"name": "real"}, null]})");
    GameObject object;
    object.FromJson(block);
    ASSERT_EQ(object.mComponents.size(), 2u);
    EXPECT_EQ(static_cast<RecorderComp*>(object.mComponents[0])->mLabel, "one");
    EXPECT_EQ(static_cast<RecorderComp*>(object.mComponents[1])->mLabel, "two");
    // The factory did create this object; since it is no component, the loader has to delete it
    // rather than leak it.
    EXPECT_EQ(KROTest::NotAComp::sDestroyed, 1);
    ASSERT_EQ(object.mChildren.size(), 1u);
    EXPECT_EQ(object.mChildren[0]->mName, "real");
}

TEST_F(GameObjectTest, MissingKeysKeepValuesAndTheDocumentIsNeverChanged)
{
    RegisterTestTypes();
    const json block = json::parse(R"({"components": [{"_type": "TransformComp"}]})");
    const json before = block;
    GameObject object;
    object.mName = "keep";
    object.mTag = "tag";
    object.mUid = 5;
    object.mbLocked = true;
    object.FromJson(block);
    // A null document is accepted too and changes nothing, so the single component counted below
    // comes from the first load.
    object.FromJson(json());
    EXPECT_EQ(block, before);
    EXPECT_EQ(object.mName, "keep");
    EXPECT_EQ(object.mTag, "tag");
    EXPECT_EQ(object.mUid, 5);
    EXPECT_TRUE(object.mbLocked);
    ASSERT_EQ(object.mComponents.size(), 1u);
    auto* transform = static_cast<TransformComp*>(object.mComponents[0]);
    EXPECT_EQ(transform->mLocal.scale.x, 1.0f);
    EXPECT_EQ(transform->mLocal.rotation, 0.0f);
}

// Loading does not reset the object: loading the same block twice would give its components and
// children twice.
TEST_F(GameObjectTest, LoadAppendsAfterWhatTheObjectHolds)
{
    RegisterTestTypes();
    GameObject object;
    AddRecorder(object, "old");
    object.AddChild(new GameObject());
    object.FromJson(json::parse(R"({"components": [{"_type": "RecorderComp", "Label": "new"}],
                                    "children": [{"name": "added"}]})"));
    ASSERT_EQ(object.mComponents.size(), 2u);
    EXPECT_EQ(static_cast<RecorderComp*>(object.mComponents[1])->mLabel, "new");
    ASSERT_EQ(object.mChildren.size(), 2u);
    EXPECT_EQ(object.mChildren[1]->mName, "added");
}

struct UidCase
{
    // Raw JSON text, pasted into the document as the value of "uid".
    const char* mJson;
    int32_t mExpected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. It makes a failing case print its JSON text.
void PrintTo(const UidCase& c, std::ostream* os)
{
    *os << "uid " << c.mJson;
}

// The parameter interface is added beside the fixture, so the table cases get the same set-up as
// the plain tests.
class UidTable : public GameObjectTest, public ::testing::WithParamInterface<UidCase>
{
};

TEST_P(UidTable, ReadsAnyNumberOrBooleanAs32Bits)
{
    GameObject object;
    object.FromJson(json::parse(std::string(R"({"uid": )") + GetParam().mJson + "}"));
    EXPECT_EQ(object.mUid, GetParam().mExpected);
}

// Integers keep their low 32 bits: 4294967297 is 2^32 + 1 and gives 1. Fractions are cut toward
// zero, so 3.9 gives 3 and -2.5 gives -2, not -3.
INSTANTIATE_TEST_SUITE_P(GameObject, UidTable,
                         ::testing::Values(UidCase{"4294967295", -1}, UidCase{"7", 7}, UidCase{"-3", -3},
                                           UidCase{"3.9", 3}, UidCase{"-2.5", -2}, UidCase{"true", 1},
                                           UidCase{"false", 0}, UidCase{"4294967297", 1}, UidCase{"-1", -1}));

struct TypeErrorCase
{
    const char* mJson;
    // Only a part of the error text, searched for inside it, because the library puts its own
    // prefix with an error number in front.
    const char* mMessage;
};

void PrintTo(const TypeErrorCase& c, std::ostream* os)
{
    *os << c.mJson;
}

class TypeErrorTable : public GameObjectTest, public ::testing::WithParamInterface<TypeErrorCase>
{
};

TEST_P(TypeErrorTable, WrongTypesRaiseTheJsonLibrarysTypeError)
{
    RegisterTestTypes();
    // Declared outside the try block, so it is destroyed after the failed load and must still be
    // fit for that.
    GameObject object;
    try
    {
        object.FromJson(json::parse(GetParam().mJson));
        // Reached only when the load raises nothing. An exception of another type is not caught
        // here and fails the test through GoogleTest.
        FAIL() << "no error for " << GetParam().mJson;
    }
    catch (const json::type_error& e)
    {
        EXPECT_NE(std::string(e.what()).find(GetParam().mMessage), std::string::npos) << e.what();
    }
}

// Two kinds of message: "type must be" when a value is read as the wrong type, "cannot use
// operator[]" when a key is looked up in something that is not an object. "locked" takes only a
// real boolean, while "uid" above also takes true and false.
INSTANTIATE_TEST_SUITE_P(
    GameObject, TypeErrorTable,
    ::testing::Values(
        TypeErrorCase{R"({"tag": 5})", "type must be string, but is number"},
        TypeErrorCase{R"({"name": [1]})", "type must be string, but is array"},
        TypeErrorCase{R"({"locked": 1})", "type must be boolean, but is number"},
        TypeErrorCase{R"({"uid": "x"})", "type must be number, but is string"},
        TypeErrorCase{R"({"components": [5]})", "cannot use operator[] with a string argument with number"},
        TypeErrorCase{R"({"children": ["x"]})", "cannot use operator[] with a string argument with string"},
        TypeErrorCase{R"({"components": [{"_type": 3}]})", "type must be string, but is number"},
        TypeErrorCase{R"({"components": {"_type": "IComp"}})", "type must be array, but is object"},
        TypeErrorCase{R"([1, 2])", "cannot use operator[] with a string argument with array"}));

} // namespace
