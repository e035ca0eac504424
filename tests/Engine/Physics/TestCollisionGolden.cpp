// The collision pass against frames recorded from the plain every-pair pass: a crowded world of every shape,
// statics, players on a floor, walls, fighters, ghosts and no-response boxes, a collider filed twice and a
// second space; the same crowd without tags or fighters (no events at all); and the first crowd with a handler
// that moves colliders' world transforms and renames tags in the middle of the pass. Every event (who, which
// kind, in order) and every position and velocity bit must come out as recorded. To record afresh (only when
// the pass's behaviour is meant to change):
//   KRO_RECORD_COLLISION_GOLDEN=1 build/tests/Engine/Physics/test_physics --gtest_filter='CollisionGolden*'
#include "PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using namespace KRO;
using namespace KROTest;

namespace
{

// One log for the whole world, so the order between objects is kept too.
struct SharedLog
{
    struct Tap
    {
        bool OnCollision(CollisionEvent* event)
        {
            *out << "event " << index << ' ' << event->mKind << '\n';
            if (meddle)
                meddle(index);
            return false;
        }
        std::ostringstream* out = nullptr;
        int index = 0;
        std::function<void(int)> meddle;
    };
    std::ostringstream out;
    std::vector<std::unique_ptr<Tap>> taps;
};

// A small deterministic generator so the world is the same on every run and machine.
struct Lcg
{
    uint32_t state = 12345u;
    float Next(float lo, float hi)
    {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
    }
};

std::string Hex(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

enum class Crowd
{
    Fight,    // tags, fighters, events
    Quiet,    // no tags, no fighters: not a single event
    Meddling, // Fight, with a handler changing world transforms and tags during the pass
};

std::string RunCrowd(Crowd crowd)
{
    const bool tags = crowd != Crowd::Quiet;
    PhysicsWorld world;
    SharedLog log;
    Lcg random;
    const int32_t shapes[] = {kShapeAABB, kShapeAABB, kShapeOBB, kShapeCircle, kShapePoint, kShapeLineList};
    // A floor and two walls, then a crowd above and in them.
    world.Add({.tag = tags ? "Floor" : "", .x = 0, .y = -520, .w = 3000, .h = 100, .isStatic = true});
    world.Add({.tag = tags ? "Wall" : "", .x = -900, .y = 0, .w = 60, .h = 1200, .isStatic = true});
    world.Add({.tag = tags ? "Wall" : "", .x = 900, .y = 0, .w = 60, .h = 1200, .isStatic = true, .invMass = 0.0f});
    world.Add({.tag = "", .x = 300, .y = 200, .w = 80, .h = 80, .shape = kShapeCircle, .isStatic = true});
    world.Add({.tag = tags ? "Player1" : "",
               .x = -100,
               .y = -420,
               .w = 150,
               .h = 200,
               .invMass = 1.0f / 57.0f,
               .fighter = tags});
    world.Add({.tag = tags ? "Player2" : "",
               .x = 20,
               .y = -430,
               .w = 150,
               .h = 200,
               .invMass = 1.0f / 57.0f,
               .fighter = tags});
    for (int i = 0; i < 160; ++i)
    {
        BoxSpec spec;
        spec.tag = tags && i % 17 == 0 ? "Player1" : "";
        spec.x = random.Next(-850.0f, 850.0f);
        spec.y = random.Next(-540.0f, 500.0f);
        spec.w = random.Next(20.0f, 160.0f);
        spec.h = random.Next(20.0f, 160.0f);
        spec.shape = shapes[i % 6];
        spec.invMass = i % 11 == 0 ? 0.0f : random.Next(0.1f, 2.0f);
        spec.withBody = i % 23 != 5;
        spec.fighter = tags && i % 31 == 7;
        Box& box = world.Add(spec, i % 9 == 4 ? "Second" : "Main");
        box.collider->mbGhost = i % 13 == 3;
        box.collider->mbNoResponse = i % 19 == 2;
        box.collider->mLocal.rotation = spec.shape == kShapeOBB || i % 7 == 0 ? random.Next(-3.0f, 3.0f) : 0.0f;
        if (box.body)
            box.body->mVelocity = KRVec3(random.Next(-300.0f, 300.0f), random.Next(-300.0f, 300.0f), 0.0f);
    }
    // A collider filed twice: it must never meet itself, but meets the others twice.
    GetInstance<CollisionSystem>()->AddCollider(world.mBoxes[20]->collider, "Main");
    for (size_t i = 0; i < world.mBoxes.size(); ++i)
    {
        auto tap = std::make_unique<SharedLog::Tap>();
        tap->out = &log.out;
        tap->index = static_cast<int>(i);
        if (crowd == Crowd::Meddling)
            tap->meddle = [&world, calls = 0](int index) mutable
            {
                // Now and then: a box jumps (its world transform, which the tests read) onto another one,
                // and a player loses or regains its tag.
                if (++calls % 37 != 0)
                    return;
                Collider* jumper = world.mBoxes[(calls * 7) % world.mBoxes.size()]->collider;
                jumper->mWorld.position =
                    world.mBoxes[(index + calls) % world.mBoxes.size()]->collider->mWorld.position;
                GameObject* owner = world.mBoxes[index]->object;
                owner->mTag = owner->mTag == "Player1" ? "Renamed" : "Player1";
            };
        GetInstance<EventSystem>()->Subscribe(world.mBoxes[i]->object, tap.get(), &SharedLog::Tap::OnCollision);
        log.taps.push_back(std::move(tap));
    }
    for (int frame = 0; frame < 4; ++frame)
    {
        log.out << "frame " << frame << '\n';
        for (auto& box : world.mBoxes)
        {
            if (box->body)
                box->transform->mLocal.position += box->body->mVelocity * (1.0f / 60.0f);
            box->transform->UpdateWorld();
        }
        world.Collide();
        for (size_t i = 0; i < world.mBoxes.size(); ++i)
        {
            const Box& box = *world.mBoxes[i];
            log.out << "box " << i << ' ' << Hex(box.X()) << ' ' << Hex(box.Y());
            if (box.body)
                log.out << ' ' << Hex(box.body->mVelocity.x) << ' ' << Hex(box.body->mVelocity.y);
            log.out << '\n';
        }
    }
    return log.out.str();
}

TEST(CollisionGolden, EveryCrowdGivesTheRecordedEventsPositionsAndVelocities)
{
    const struct
    {
        Crowd crowd;
        const char* file;
        int minEvents;
    } cases[] = {
        {Crowd::Fight, "CollisionGolden.txt", 300},
        {Crowd::Quiet, "CollisionGoldenQuiet.txt", 0},
        {Crowd::Meddling, "CollisionGoldenMeddling.txt", 200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(KRO_PHYSICS_TEST_DIR "/") + c.file;
        const std::string run = RunCrowd(c.crowd);
        if (std::getenv("KRO_RECORD_COLLISION_GOLDEN"))
        {
            std::ofstream(path, std::ios::binary) << run;
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << path;
        std::stringstream golden;
        golden << file.rdbuf();
        // Line by line, so a difference names its frame and box instead of dumping both logs.
        std::istringstream want(golden.str()), got(run);
        std::string wantLine, gotLine;
        int line = 0;
        int events = 0;
        while (std::getline(want, wantLine))
        {
            ++line;
            events += wantLine.rfind("event", 0) == 0;
            ASSERT_TRUE(std::getline(got, gotLine)) << "run ends before line " << line;
            ASSERT_EQ(gotLine, wantLine) << "line " << line;
        }
        EXPECT_FALSE(std::getline(got, gotLine)) << "run has more than " << line << " lines";
        // The recording is only a check when the crowd really collides and reports.
        EXPECT_GE(events, c.minEvents);
        EXPECT_GT(line, 600);
    }
}

} // namespace
