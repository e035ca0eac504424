// The order of the renderable lists, which alone decides what covers what: after a scene load with
// interleaved depths and nested objects, and through a long run of insertions, re-insertions, removals,
// depth changes and frame sorts checked step by step against the plain halving search over the list.
#include "GfxTestSupport.h"

#include "Engine/Core/KROFactory.h"
#include "Engine/Scene/KROScene.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace KRO;
using namespace KRO::Test;

namespace
{

class GfxListOrderTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        if (HasFatalFailure())
            return;
        Factory* factory = GetInstance<Factory>();
        factory->Register<TransformComp>();
        factory->Register<Renderable>();
        mTexture = SolidTexture("white.png", 255, 255, 255, 255);
    }

    static std::vector<std::string> Names(const std::list<Renderable*>& list)
    {
        std::vector<std::string> names;
        for (const Renderable* r : list)
            names.push_back(r->mOwner ? r->mOwner->mName : std::string("?"));
        return names;
    }

    Texture* mTexture = nullptr;
};

json SpriteObject(const std::string& name, float x, float z, json children = nullptr)
{
    json components = json::array();
    components.push_back(
        {{"_type", "TransformComp"}, {"Position", {x, 0.0f, z}}, {"Rotation", 0.0}, {"Scale", {4.0, 4.0}}});
    components.push_back({{"_type", "Renderable"},
                          {"Model", "Quad.model"},
                          {"ShaderProgram", "TextureMap.shader"},
                          {"Texture", "white.png"},
                          {"Color R", 1.0},
                          {"Color G", 1.0},
                          {"Color B", 1.0},
                          {"Color A", 1.0}});
    return {{"name", name}, {"tag", ""}, {"children", children}, {"components", components}};
}

// 40 top-level sprites over 7 depth layers (several at each depth), every fifth with two children whose own
// depths are offsets from their parent's, so at the moment they join the world depths are not all settled.
json InterleavedScene()
{
    json objects = json::array();
    for (int i = 0; i < 40; ++i)
    {
        const float z = static_cast<float>((i * 5) % 7) - 3.0f;
        json children = nullptr;
        if (i % 5 == 0)
        {
            children = json::array();
            children.push_back(SpriteObject("S" + std::to_string(i) + "a", 1.0f, static_cast<float>(i % 3) - 1.0f));
            children.push_back(SpriteObject("S" + std::to_string(i) + "b", 2.0f, 2.5f));
        }
        objects.push_back(SpriteObject("S" + std::to_string(i), static_cast<float>(i), z, children));
    }
    json space = {{"name", "Main"}, {"tag", ""}, {"children", objects}, {"components", json::array()}};
    return json{{"name", "Order"}, {"spaces", json::array({space})}};
}

} // namespace

TEST_F(GfxListOrderTest, ASceneLoadListsItsSpritesInTheRecordedOrder)
{
    Scene* scene = GetInstance<Scene>();
    ASSERT_TRUE(scene->ReadScene(InterleavedScene(), "order"));
    scene->LateInitializeSpaces();
    ASSERT_EQ(scene->mSpaces.size(), 1u);
    const std::list<Renderable*>& list = mGfx->mOpaqueRenderables[scene->mSpaces[0]];
    const std::vector<std::string> loaded = Names(list);
    // What the halving insertion gives, entry by entry: sprites at equal depths newest first.
    const std::vector<std::string> expected = {
        "S0a", "S35", "S28",  "S21",  "S14", "S7",  "S0",   "S38",  "S35a", "S31",  "S24", "S17", "S10a", "S10",
        "S3",  "S34", "S30a", "S27",  "S20", "S13", "S6",   "S35b", "S0b",  "S37",  "S30", "S23", "S20a", "S16",
        "S9",  "S2",  "S10b", "S33",  "S26", "S19", "S15a", "S12",  "S5",   "S20b", "S36", "S29", "S22",  "S15",
        "S8",  "S5a", "S1",   "S30b", "S39", "S32", "S25a", "S25",  "S18",  "S11",  "S4",  "S5b", "S15b", "S25b"};
    EXPECT_EQ(loaded, expected);

    // Moved in depth, then a frame's sort; the same after a clear and a second load of the same file.
    AddPixelCamera(scene->mSpaces[0]);
    for (GameObject* child : scene->mSpaces[0]->mChildren)
        if (child->mName.size() == 3 && child->mName[2] % 3 == 0)
            if (auto* transform = child->GetComp<TransformComp>())
                transform->mLocal.position.z = 2.0f - transform->mLocal.position.z;
    scene->mSpaces[0]->UpdateWorldTransforms();
    // Sprites joining while the list is out of depth order land where the halving search puts them.
    for (int k = 0; k < 6; ++k)
        AddSprite(scene->mSpaces[0], mTexture, KRVec3(0, 0, static_cast<float>((k * 3) % 5) - 2.0f), KRVec2(2, 2))
            ->mOwner->mName = "N" + std::to_string(k);
    const std::vector<std::string> joined = Names(list);
    const std::vector<std::string> expectedJoined = {
        "S0a", "S35",  "S28",  "S21", "S14",  "S7",  "S0",   "N5",  "N0",   "S38", "S35a", "S31", "S24",
        "S17", "N2",   "N4",   "N1",  "S10a", "S10", "S3",   "S34", "S30a", "S27", "N3",   "S20", "S13",
        "S6",  "S35b", "S0b",  "S37", "S30",  "S23", "S20a", "S16", "S9",   "S2",  "S10b", "S33", "S26",
        "S19", "S15a", "S12",  "S5",  "S20b", "S36", "S29",  "S22", "S15",  "S8",  "S5a",  "S1",  "S30b",
        "S39", "S32",  "S25a", "S25", "S18",  "S11", "S4",   "S5b", "S15b", "S25b"};
    EXPECT_EQ(joined, expectedJoined);
    mGfx->RenderCameras();
    const std::vector<std::string> sorted = Names(mGfx->mOpaqueRenderables[scene->mSpaces[0]]);
    const std::vector<std::string> expectedSorted = {
        "S0a", "S35", "S28",  "S21",  "S14",  "S7",   "S0",   "N5",   "N0",   "S38",  "S35a", "S31", "S24",
        "S17", "S3",  "N2",   "S34",  "S27",  "S6",   "S39",  "S35b", "S0b",  "N4",   "S37",  "S9",  "S2",
        "S36", "S29", "N1",   "S30a", "S33",  "S26",  "S19",  "S15a", "S12",  "S5",   "N3",   "S30", "S23",
        "S16", "S22", "S15",  "S8",   "S5a",  "S1",   "S20",  "S13",  "S32",  "S25a", "S25",  "S18", "S11",
        "S4",  "S5b", "S10a", "S10",  "S20a", "S30b", "S15b", "S20b", "S25b", "S10b"};
    EXPECT_EQ(sorted, expectedSorted);

    scene->ClearScene();
    ASSERT_TRUE(scene->ReadScene(InterleavedScene(), "order"));
    scene->LateInitializeSpaces();
    EXPECT_EQ(Names(mGfx->mOpaqueRenderables[scene->mSpaces[0]]), expected);
}

TEST_F(GfxListOrderTest, EveryStepMatchesTheHalvingSearchOverTheList)
{
    Space* space = NewSpace();
    AddPixelCamera(space);
    // The reference: the list as a plain halving search over it leaves it, with the same frame sort.
    std::list<Renderable*> reference;
    auto depth = [](const Renderable* r) { return r->mTransform->mWorld.position.z; };
    auto referenceAdd = [&](Renderable* r)
    {
        reference.remove(r);
        const float z = depth(r);
        auto at = std::lower_bound(reference.begin(), reference.end(), z,
                                   [&](const Renderable* entry, float d) { return depth(entry) < d; });
        reference.insert(at, r);
    };

    uint32_t seed = 12345u;
    auto next = [&seed](uint32_t range)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    std::vector<Renderable*> live;
    const std::list<Renderable*>& list = mGfx->mOpaqueRenderables[space];
    for (int step = 0; step < 600; ++step)
    {
        const uint32_t op = live.empty() ? 0u : next(10);
        if (op <= 3)
        {
            // A new sprite at one of a few depths, so equal depths are common.
            const float z = static_cast<float>(next(6)) - 2.0f;
            Renderable* r = AddSprite(space, mTexture, KRVec3(0, 0, z), KRVec2(2, 2));
            r->mOwner->mName = "R" + std::to_string(step);
            referenceAdd(r);
            live.push_back(r);
        }
        else if (op == 4)
        {
            // Moved in depth without a sort: the lists are out of order until the next frame.
            Renderable* r = live[next(static_cast<uint32_t>(live.size()))];
            r->mTransform->mLocal.position.z = static_cast<float>(next(6)) - 2.0f;
            r->mTransform->UpdateWorld();
        }
        else if (op == 5)
        {
            // Added again where it stands now.
            Renderable* r = live[next(static_cast<uint32_t>(live.size()))];
            mGfx->AddRenderable(r);
            referenceAdd(r);
        }
        else if (op == 6)
        {
            const size_t at = next(static_cast<uint32_t>(live.size()));
            Renderable* r = live[at];
            reference.remove(r);
            space->DestroyObject(r->mOwner);
            space->Update();
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        }
        else if (op == 7)
        {
            mGfx->RenderCameras();
            reference.sort([&](const Renderable* a, const Renderable* b) { return depth(a) < depth(b); });
        }
        else if (op == 8)
        {
            // Out to the translucent list and back.
            Renderable* r = live[next(static_cast<uint32_t>(live.size()))];
            mGfx->AddTranslucentRenderable(r);
            reference.remove(r);
            if (next(2) == 0)
            {
                mGfx->RemoveTranslucentRenderable(r);
                mGfx->AddRenderable(r);
                referenceAdd(r);
            }
        }
        else
        {
            // Two in a row, the second into whatever order the first left.
            for (int k = 0; k < 2; ++k)
            {
                Renderable* r =
                    AddSprite(space, mTexture, KRVec3(0, 0, static_cast<float>(next(6)) - 2.0f), KRVec2(2, 2));
                r->mOwner->mName = "R" + std::to_string(step) + "_" + std::to_string(k);
                referenceAdd(r);
                live.push_back(r);
            }
        }
        ASSERT_EQ(Names(list), Names(reference)) << "after step " << step << " (operation " << op << ")";
    }
}
