// The fighters' contact sheet: every fighter in both skins, drawn by the engine's skeleton renderer from the
// generated files, in Idle, at the "hit" of each attack (the release for a throw without one), in Hit_high,
// Fall and Win, each cell labelled and with the attack box of its state outlined. The picture lands in
// build/artifacts/fighters_contact_sheet.png; the checks make sure every cell really shows a fighter and that
// the two skins of a pose differ.
#include "Engine/Animation/SkeletonGLSupport.h"

#include "Engine/Animation/spine/spine.h"
#include "Game/Fighters/KROFighterDataNames.h"

#include <Canvas.h>
#include <TextPainter.h>

#include <fstream>
#include <gtest/gtest.h>

namespace KRO::Test
{
namespace
{

// Sizes in pixels. The label strip lies above each picture, so one row of the sheet is 270 + 26 =
// 296 px high.
constexpr int kCellW = 300, kCellH = 270, kLabelH = 26;
// World rectangle each cell shows: the body (x -500..500) with room for the attacks in front (negative x).
constexpr float kViewW = 2400.0f, kViewH = 2160.0f, kViewX = -200.0f, kViewY = 900.0f;

// One picture of a row, before it is drawn. A negative time means the moment is still to be
// chosen, which has to wait until the animation itself is at hand; zero or more is used as it
// stands, in seconds.
struct Cell
{
    std::string animation;
    double time = 0;
    std::string label;
};

// The moment of a move that shows it best: its "hit", else its throw, else the chosen fraction of it.
double MomentOf(spine::Animation& animation, double fraction)
{
    // Negative means no throw has been found, so a throw at time 0 still counts.
    double throwAt = -1;
    for (spine::Timeline* timeline : animation.getTimelines())
        if (const auto* events = dynamic_cast<const spine::EventTimeline*>(timeline))
            for (const spine::Event* e : events->getEvents())
            {
                // The first "hit" ends the search at once, even when a throw was found before it.
                // Throws only update throwAt, so of several the last one read is used.
                if (e->getData().getName() == "hit")
                    return e->getTime();
                if (e->getData().getName() == "throw" || e->getData().getName() == "CatFX_minibomb")
                    throwAt = e->getTime();
            }
    // Without either event, a 1.5 s animation and a fraction of 0.4 give 0.6 s.
    return throwAt >= 0 ? throwAt : animation.getDuration() * fraction;
}

class FighterContactSheet : public GfxTest
{
  protected:
    // The context is requested at the size of one cell before the base class sets up, so that a
    // whole frame is exactly one cell of the sheet.
    void SetUp() override
    {
        GLTestContext::Get(kCellW, kCellH);
        GfxTest::SetUp();
    }
};

TEST_F(FighterContactSheet, EveryFighterInBothSkinsAndItsKeyPoses)
{
    // The pixel indexing below assumes frames kCellW wide; with a context of another size it would
    // pick the wrong pixels, so the test stops here.
    ASSERT_EQ(mGL->mWidth, kCellW) << "another test made the context first";
    DataGen::TextPainter text;
    // The labels need this system font, so the test cannot run on a machine without it.
    ASSERT_TRUE(text.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    LoadTexture("data/Images/KRO.png");

    const auto& characters = FighterData::Characters();
    // In bytes this is 29, 27, 46. Pixels that differ clearly from it are counted as part of the
    // fighter.
    const KRVec4 background(0.114f, 0.106f, 0.18f, 1.0f);
    GameObject* space = NewSpace();
    // One fixed camera serves every cell. The fighters all stand at the origin and are shown one
    // after another.
    AddCamera(space, KRVec2(kViewW, kViewH), KRVec3(kViewX, kViewY, 20), 0, background);

    // rows and rowCharacter grow by two for each fighter, resources by one, so row r belongs to
    // resources[r / 2]. Anything added to these lists must keep that ratio.
    std::vector<std::vector<Cell>> rows;
    std::vector<const FighterData::Character*> rowCharacter;
    std::vector<TResource<SpineData>*> resources;
    size_t columns = 0;
    for (const FighterData::Character& c : characters)
    {
        const std::string descriptorPath = "data/Atlas/" + std::string(c.skeleton);
        std::ifstream file(descriptorPath);
        // A skipped fighter has not been added to any list yet, so the row and resource indices
        // still match for the others.
        if (!file.good())
        {
            // The sheet still shows the others.
            ADD_FAILURE() << "missing " << descriptorPath;
            continue;
        }
        // A malformed file, or a missing key in the at() calls, throws and so fails the test.
        const nlohmann::json descriptor = nlohmann::json::parse(file);
        const std::string atlasPath = descriptor.at("atlasFile").get<std::string>();
        // Page images are found by file name, as the engine's loader finds them.
        std::ifstream atlas(atlasPath);
        std::string line;
        // A line ending in ".png" is taken as the name of an atlas page. The size check comes
        // first because size() - 4 would wrap around on a shorter line.
        while (std::getline(atlas, line))
            if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0)
                LoadTexture("data/Atlas/" + line);
        TResource<SpineData>* resource =
            ProvideSkeleton(std::string(c.skeleton), descriptor.at("jsonPath").get<std::string>(), atlasPath);
        // Unlike a missing descriptor, a skeleton that does not load ends the whole test.
        ASSERT_NE(resource->GetRawResource()->mSkeletonData, nullptr) << c.skeleton;
        resources.push_back(resource);

        // Idle is shown at its first frame. The other cells get -1, and their moment is worked out
        // in the drawing loop.
        std::vector<Cell> cells = {{"Idle", 0, "Idle"}};
        for (std::string_view attack : c.attacks)
            cells.push_back({std::string(attack), -1, std::string(attack)});
        cells.push_back({"Hit_high", -1, "Hit_high"});
        cells.push_back({"Fall", -1, "Fall (end)"});
        cells.push_back({"Win", -1, "Win"});
        // Fighters may have different numbers of attacks, so the longest row sets the width of the
        // sheet; shorter rows leave plain background at their end.
        columns = std::max(columns, cells.size());
        // The same cells are added twice in a row, which puts the first skin on even rows and the
        // second on odd rows. The skin choice, the labels and the comparison of the skins all
        // depend on this.
        for (size_t skin = 0; skin < 2; ++skin)
        {
            rows.push_back(cells);
            rowCharacter.push_back(&c);
        }
    }

    DataGen::Canvas sheet(static_cast<int>(columns) * kCellW, static_cast<int>(rows.size()) * (kCellH + kLabelH));
    sheet.Clear(DataGen::Color::Hex("#0d0c16"));
    const DataGen::Color cream = DataGen::Color::Hex("#f5e9c8");
    const DataGen::Color orange = DataGen::Color::Hex("#f0a060");
    const DataGen::Color boxColor = DataGen::Color::Hex("#ff4060");

    // Each NEUTRAL cell's pixels, to tell the CORRUPTED one below it apart.
    std::vector<std::vector<uint8_t>> neutralCells(columns);
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const FighterData::Character& c = *rowCharacter[r];
        const std::string skin(FighterData::kSkins[r % 2]);
        for (size_t col = 0; col < rows[r].size(); ++col)
        {
            Cell& cell = rows[r][col];
            SCOPED_TRACE(std::string(c.type) + " " + skin + " " + cell.animation);
            // Each cell gets a new skeleton object, so no pose, skin or animation time carries
            // over from the cell before.
            SkeletonObject fighter = AddSkeleton(space, resources[r / 2], KRVec3(0, 0, 0));
            SkeletonAnimComp* anim = fighter.mAnim;
            ASSERT_NE(anim->mSkeleton, nullptr);
            // Setting the skin alone does not replace attachments already shown in the slots;
            // resetting the slots to the setup pose brings in those of the new skin. The order
            // matters.
            anim->SetSkin(skin.c_str());
            anim->mSkeleton->setSlotsToSetupPose();
            spine::Animation* animation = anim->FindAnimation(cell.animation.c_str());
            ASSERT_NE(animation, nullptr);
            double time = cell.time;
            // Fall and Win are shown 0.01 s before their end, so a 1 s Fall is drawn at 0.99 s.
            // Hit_high is taken at a fifth of its length, and the attacks go through MomentOf.
            if (time < 0)
                time = cell.animation == "Fall" || cell.animation == "Win" ? animation->getDuration() - 0.01
                       : cell.animation == "Hit_high"                      ? animation->getDuration() * 0.2
                                                                           : MomentOf(*animation, 0.4);
            anim->mAnimState->setAnimation(0, animation, false);
            // The animation starts at 0, so a frame time equal to the wanted moment takes it there
            // in a single Update. Looping is off, so the time does not wrap around.
            GetInstance<FRC>()->mDt = time;
            anim->Update();
            mGfx->RenderCameras();
            // The frame must be read before the fighter is disabled and before the next cell is
            // rendered over it.
            const std::vector<uint8_t> pixels = mGL->ReadAll();
            // The object stays in the space, and while enabled it would be drawn into all later
            // cells.
            fighter.mObject->SetEnabled(false);

            // Copy the frame in (the framebuffer's rows run bottom up) and count what the fighter covers.
            const int ox = static_cast<int>(col) * kCellW, oy = static_cast<int>(r) * (kCellH + kLabelH) + kLabelH;
            // Adding 0.5 rounds to the nearest byte, for example 0.18 * 255 = 45.9 to 46, where a
            // plain cast would give 45.
            const uint8_t bg[3] = {static_cast<uint8_t>(background.x * 255 + 0.5f),
                                   static_cast<uint8_t>(background.y * 255 + 0.5f),
                                   static_cast<uint8_t>(background.z * 255 + 0.5f)};
            int covered = 0;
            for (int y = 0; y < kCellH; ++y)
                for (int x = 0; x < kCellW; ++x)
                {
                    // Sheet row 0 takes framebuffer row 269, the topmost one. Each pixel has four
                    // bytes.
                    const uint8_t* p = &pixels[(static_cast<size_t>(kCellH - 1 - y) * kCellW + x) * 4];
                    // The differences of the three channels are added up; a total of 24 or less is
                    // treated as background, which absorbs rounding and very faint pixels.
                    if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 24)
                        ++covered;
                    // Alpha is set to 1 whatever the framebuffer holds, so the sheet has no
                    // see-through pixels.
                    sheet.SetPixel(ox + x, oy + y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f});
                }
            // That is more than 2025 of the cell's 81000 pixels.
            EXPECT_GT(covered, kCellW * kCellH / 40) << "the cell shows next to nothing";
            if (r % 2 == 0)
                neutralCells[col] = pixels;
            else
            {
                // Counts pixels whose colour differs by more than 60, summed over the three
                // channels, from the same pose in the first skin. Pose and camera are identical,
                // so the difference comes from the skin.
                int changed = 0;
                for (size_t i = 0; i + 3 < pixels.size(); i += 4)
                    changed += std::abs(pixels[i] - neutralCells[col][i]) +
                                           std::abs(pixels[i + 1] - neutralCells[col][i + 1]) +
                                           std::abs(pixels[i + 2] - neutralCells[col][i + 2]) >
                                       60
                                   ? 1
                                   : 0;
                // The limit follows the size of the figure: with 8000 covered pixels, more than
                // 800 must have changed.
                EXPECT_GT(changed, covered / 10) << "the corrupted skin looks like the neutral one";
            }

            // The state's attack box, outlined.
            for (const FighterData::AttackBox& box : c.boxes)
                if (box.animation == cell.animation)
                {
                    // World to sheet coordinates, the same mapping as the camera's: the view
                    // centre x = -200 lands in the middle of the cell at ox + 150, and x = -1400
                    // at its left edge. Changing the camera means changing this as well.
                    auto px = [&](float wx) { return ox + (wx - kViewX) / kViewW * kCellW + kCellW / 2.0f; };
                    // World y points up and sheet y down, hence the minus: y = 1980 lands on the
                    // top edge of the picture.
                    auto py = [&](float wy) { return oy + kCellH / 2.0f - (wy - kViewY) / kViewH * kCellH; };
                    // The position of a box is its centre, so half the size goes to each side. y0
                    // is the upper edge on the sheet, because it comes from the larger world y.
                    const float x0 = px(box.x - box.width / 2), x1 = px(box.x + box.width / 2);
                    const float y0 = py(box.y + box.height / 2), y1 = py(box.y - box.height / 2);
                    // Four strips 2 px thick, all drawn inside the edges of the box, so the
                    // outline does not make it look larger than it is.
                    sheet.FillRect(x0, y0, x1, y0 + 2, boxColor);
                    sheet.FillRect(x0, y1 - 2, x1, y1, boxColor);
                    sheet.FillRect(x0, y0, x0 + 2, y1, boxColor);
                    sheet.FillRect(x1 - 2, y0, x1, y1, boxColor);
                }
            char label[160];
            // The label shows the moment actually drawn, not cell.time, which may be -1. snprintf
            // cuts text that is too long for the buffer.
            std::snprintf(label, sizeof label, "%s %s  %s @%.2fs", std::string(c.type).c_str(),
                          r % 2 ? "CORRUPTED" : "NEUTRAL", cell.label.c_str(), time);
            // 7 px above the picture, which keeps the text inside the 26 px label strip.
            text.Draw(sheet, label, static_cast<float>(ox + 6), static_cast<float>(oy - 7), 15, r % 2 ? orange : cream);
        }
    }

    const std::string path = GLTestContext::ArtifactDir() + "/fighters_contact_sheet.png";
    const std::vector<uint8_t> png = sheet.EncodePng();
    // Binary mode keeps the platform from translating line-end bytes inside the PNG data.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened and a write that failed both leave the stream in a bad
    // state, so this one check covers the two.
    EXPECT_TRUE(out.good()) << path;
    std::cout << "contact sheet: " << path << "\n";
    // Any message box recorded during the test fails it, even when the pictures look right.
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// The other moves of each fighter in its NEUTRAL skin, at a telling moment of each
// (build/artifacts/fighters_moves_sheet.png): idle break, walk, dash, guard, the jump's apex and fall, the low
// hit, the stun and the stand-up.
TEST_F(FighterContactSheet, TheOtherMovesOfEveryFighter)
{
    ASSERT_EQ(mGL->mWidth, kCellW) << "another test made the context first";
    DataGen::TextPainter text;
    ASSERT_TRUE(text.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    LoadTexture("data/Images/KRO.png");
    const KRVec4 background(0.114f, 0.106f, 0.18f, 1.0f);
    GameObject* space = NewSpace();
    AddCamera(space, KRVec2(kViewW, kViewH), KRVec3(kViewX, kViewY, 20), 0, background);
    // One column of the sheet. The fighters name the same move differently, so each has its own
    // animation name; the fraction of the length is shared.
    struct Move
    {
        const char* yokai;
        const char* moth;
        const char* cat;
        const char* mafia;
        double fraction;
    };
    // A fraction of 1.0 asks for the final pose and 0.0 for the first frame.
    const Move moves[] = {
        {"Idle_Break", "Idle_break", "Idle_break", "Idle_break", 0.3},
        {"Move_F", "Move_F", "Move_F", "Move_F", 0.0},
        {"Move_B", "Move_B", "Move_B", "Move_B", 0.5},
        {"dash forward", "Dash_F", "Dash_F", "Dash_F", 0.4},
        {"Block", "Block_Idle", "Block_2idle", "Block2_idle", 0.5},
        {"Jump_1prep", "Jump_1prep", "Jump_1prep", "Jump_1prep", 1.0},
        {"Jump_3apex", "Jump_3apex", "Jump_3apex", "Jump_3apex", 0.6},
        {"Jump_4down", "Jump_4down", "Jump_4down", "Jump_4down", 1.0},
        {"Hit_low", "Hit_low", "Hit_low", "Hit_low", 0.2},
        {"Stun", "Stun_1start", "Stun_2idle", "Stun_2start", 0.25},
        {"StandUp", "StandUp", "StandUp", "StandUp", 0.4},
    };
    const auto& characters = FighterData::Characters();
    const int columns = static_cast<int>(std::size(moves));
    DataGen::Canvas sheet(columns * kCellW, static_cast<int>(characters.size()) * (kCellH + kLabelH));
    sheet.Clear(DataGen::Color::Hex("#0d0c16"));
    for (size_t r = 0; r < characters.size(); ++r)
    {
        const FighterData::Character& c = characters[r];
        const std::string descriptorPath = "data/Atlas/" + std::string(c.skeleton);
        std::ifstream file(descriptorPath);
        // Here a missing fighter ends the test, where the sheet of both skins carries on with the
        // others.
        ASSERT_TRUE(file.good()) << descriptorPath;
        const nlohmann::json descriptor = nlohmann::json::parse(file);
        const std::string atlasPath = descriptor.at("atlasFile").get<std::string>();
        std::ifstream atlas(atlasPath);
        std::string line;
        while (std::getline(atlas, line))
            if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0)
                LoadTexture("data/Atlas/" + line);
        // The suffix gives this resource a name of its own, apart from the one the sheet of both
        // skins uses for the same skeleton.
        TResource<SpineData>* resource = ProvideSkeleton(std::string(c.skeleton) + " moves",
                                                         descriptor.at("jsonPath").get<std::string>(), atlasPath);
        ASSERT_NE(resource->GetRawResource()->mSkeletonData, nullptr);
        for (int col = 0; col < columns; ++col)
        {
            const Move& move = moves[col];
            // Any type other than the three compared here takes the mafia name, so a new fighter
            // needs its own column in Move and its own case.
            const char* name = c.type == "Yokai"  ? move.yokai
                               : c.type == "Moth" ? move.moth
                               : c.type == "Cat"  ? move.cat
                                                  : move.mafia;
            SCOPED_TRACE(std::string(c.type) + " " + name);
            SkeletonObject fighter = AddSkeleton(space, resource, KRVec3(0, 0, 0));
            SkeletonAnimComp* anim = fighter.mAnim;
            anim->SetSkin("NEUTRAL");
            anim->mSkeleton->setSlotsToSetupPose();
            spine::Animation* animation = anim->FindAnimation(name);
            ASSERT_NE(animation, nullptr);
            // The moment is held 0.005 s before the end: a 1 s animation with fraction 1.0 is
            // drawn at 0.995 s, with 0.5 at 0.5 s.
            const double time =
                std::min<double>(animation->getDuration() - 0.005, animation->getDuration() * move.fraction);
            anim->mAnimState->setAnimation(0, animation, false);
            // One Update with this frame time moves the new animation from its start straight to
            // the chosen moment.
            GetInstance<FRC>()->mDt = time;
            anim->Update();
            mGfx->RenderCameras();
            const std::vector<uint8_t> pixels = mGL->ReadAll();
            // Disabled only after the frame has been read, so the next column shows its own figure
            // alone.
            fighter.mObject->SetEnabled(false);
            const int ox = col * kCellW, oy = static_cast<int>(r) * (kCellH + kLabelH) + kLabelH;
            for (int y = 0; y < kCellH; ++y)
                for (int x = 0; x < kCellW; ++x)
                {
                    const uint8_t* p = &pixels[(static_cast<size_t>(kCellH - 1 - y) * kCellW + x) * 4];
                    sheet.SetPixel(ox + x, oy + y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f});
                }
            char label[160];
            std::snprintf(label, sizeof label, "%s  %s @%.2fs", std::string(c.type).c_str(), name, time);
            text.Draw(sheet, label, static_cast<float>(ox + 6), static_cast<float>(oy - 7), 15,
                      DataGen::Color::Hex("#f5e9c8"));
        }
    }
    const std::string path = GLTestContext::ArtifactDir() + "/fighters_moves_sheet.png";
    const std::vector<uint8_t> png = sheet.EncodePng();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_TRUE(out.good()) << path;
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// The projectiles in flight and the effects, each at a third of its animation, from the same skeleton file
// the projectiles and effects use (build/artifacts/effects_contact_sheet.png).
TEST_F(FighterContactSheet, EveryProjectileAndEffectOfTheEffectsSkeleton)
{
    ASSERT_EQ(mGL->mWidth, kCellW) << "another test made the context first";
    DataGen::TextPainter text;
    ASSERT_TRUE(text.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    LoadTexture("data/Images/KRO.png");
    const std::string descriptorPath = "data/Atlas/" + std::string(FighterData::kEffectsSkeleton);
    std::ifstream file(descriptorPath);
    ASSERT_TRUE(file.good()) << descriptorPath;
    const nlohmann::json descriptor = nlohmann::json::parse(file);
    const std::string atlasPath = descriptor.at("atlasFile").get<std::string>();
    std::ifstream atlas(atlasPath);
    std::string line;
    while (std::getline(atlas, line))
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0)
            LoadTexture("data/Atlas/" + line);
    TResource<SpineData>* resource = ProvideSkeleton(std::string(FighterData::kEffectsSkeleton),
                                                     descriptor.at("jsonPath").get<std::string>(), atlasPath);
    // A borrowed pointer: the resource keeps owning the data, and the animations used below belong
    // to it.
    spine::SkeletonData* data = resource->GetRawResource()->mSkeletonData.get();
    ASSERT_NE(data, nullptr);

    const KRVec4 background(0.114f, 0.106f, 0.18f, 1.0f);
    GameObject* space = NewSpace();
    // Effects are smaller than fighters, so this view is closer: x -550..550 and y -245..745. It
    // keeps the 10:9 shape of the cell.
    AddCamera(space, KRVec2(1100, 990), KRVec3(0, 250, 20), 0, background);
    // The cells come from the skeleton itself, not from a list of names, so an animation added to
    // the file appears on the sheet and is checked without a change here.
    const size_t count = data->getAnimations().size();
    const int columns = 6;
    // Rounds up so that a part-filled last row still gets space: 13 animations give (13 + 5) / 6 =
    // 3 rows.
    const int rows = static_cast<int>((count + columns - 1) / columns);
    DataGen::Canvas sheet(columns * kCellW, rows * (kCellH + kLabelH));
    sheet.Clear(DataGen::Color::Hex("#0d0c16"));
    for (size_t i = 0; i < count; ++i)
    {
        spine::Animation* animation = data->getAnimations()[i];
        SCOPED_TRACE(animation->getName());
        SkeletonObject effect = AddSkeleton(space, resource, KRVec3(0, 0, 0));
        SkeletonAnimComp* anim = effect.mAnim;
        anim->mAnimState->setAnimation(0, animation, false);
        // An animation of 0.9 s is drawn at 0.3 s, after its start and well before it has faded or
        // ended.
        GetInstance<FRC>()->mDt = animation->getDuration() / 3.0f;
        anim->Update();
        mGfx->RenderCameras();
        const std::vector<uint8_t> pixels = mGL->ReadAll();
        effect.mObject->SetEnabled(false);
        // The remainder gives the column and the quotient the row: animation 8 goes to column 2,
        // row 1, so its picture starts at (600, 322).
        const int ox = static_cast<int>(i % columns) * kCellW,
                  oy = static_cast<int>(i / columns) * (kCellH + kLabelH) + kLabelH;
        int covered = 0;
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x)
            {
                const uint8_t* p = &pixels[(static_cast<size_t>(kCellH - 1 - y) * kCellW + x) * 4];
                // 29, 27 and 46 are the background colour above in bytes, so the two have to be
                // changed together.
                covered += std::abs(p[0] - 29) + std::abs(p[1] - 27) + std::abs(p[2] - 46) > 24 ? 1 : 0;
                sheet.SetPixel(ox + x, oy + y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f});
            }
        // Much lower than the limit for fighters, since an effect may be small: 200 of 81000
        // pixels are enough to show that something was drawn.
        EXPECT_GT(covered, 200) << "nothing shows";
        char label[120];
        // The number is the animation's index in the skeleton, which is also its place on the
        // sheet.
        std::snprintf(label, sizeof label, "%zu  %s", i, animation->getName().c_str());
        text.Draw(sheet, label, static_cast<float>(ox + 6), static_cast<float>(oy - 7), 15,
                  DataGen::Color::Hex("#f5e9c8"));
    }
    const std::string path = GLTestContext::ArtifactDir() + "/effects_contact_sheet.png";
    const std::vector<uint8_t> png = sheet.EncodePng();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_TRUE(out.good()) << path;
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

} // namespace
} // namespace KRO::Test
