// The screens' art: the stage pictures of the stage screen, the pictures and plates of the character screens,
// the credits pictures, and the "kodama" prop, a small forest spirit that sways, looks around and bobs in the
// menus and on the stages.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AtlasPacker.h"
#include "Canvas.h"
#include "Generate.h"
#include "Palette.h"
#include "Synth.h"
#include "TextPainter.h"

namespace KRO::DataGen
{

namespace
{
using namespace Palette;
using Json = nlohmann::ordered_json;

constexpr float kPi = 3.14159265358979f;

void Save(Context& c, const std::string& path, const Canvas& canvas)
{
    c.out.Write(path, canvas.EncodePng());
}

// A thin dark outline around the whole picture, as every panel of the menus has.
void Border(Canvas& img, float thickness, const Color& color)
{
    const float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    img.FillRect(0, 0, w, thickness, color);
    img.FillRect(0, h - thickness, w, h, color);
    img.FillRect(0, 0, thickness, h, color);
    img.FillRect(w - thickness, 0, w, h, color);
}

// ---- Stage pictures (the stage screen's four buttons) -----------------------------------------------------------

constexpr int kStageW = 480, kStageH = 270;

// Yokai: a hillside shrine at dusk with lanterns.
Canvas StageYokai()
{
    Canvas img(kStageW, kStageH);
    img.FillRect(0, 0, kStageW, kStageH, Paint::Linear({0, 0}, Plum(), {0, 200}, Ember().Mix(Rose(), 0.3f)));
    img.FillCircle(360, 120, 34, Sand().WithAlpha(0.9f));
    img.FillEllipse(120, 290, 260, 120, Dusk().Mix(Plum(), 0.4f));
    img.FillEllipse(400, 300, 240, 110, Night().Mix(Plum(), 0.3f));
    // The gate: two posts under two beams.
    const Color wood = Rose().Mix(Ink(), 0.25f);
    img.FillRect(176, 120, 190, 230, wood);
    img.FillRect(290, 120, 304, 230, wood);
    img.FillRoundRect(160, 108, 320, 122, 4, wood);
    img.FillRect(168, 138, 312, 146, wood);
    img.FillRect(0, 228, kStageW, kStageH, Ink().Mix(Moss(), 0.2f));
    for (int i = 0; i < 5; ++i)
    {
        const float x = 40.0f + i * 100.0f, y = 200.0f - (i % 2) * 14.0f;
        img.FillCapsule({x, y - 26}, {x, y - 12}, 1.5f, Ink());
        img.FillCircle(x, y, 11, Paint::Radial({x - 3, y - 3}, Sand(), 12, Ember()));
    }
    Border(img, 4, Ink());
    return img;
}

// Moth: a moonlit forest with glowing spores.
Canvas StageMoth()
{
    Canvas img(kStageW, kStageH);
    img.FillRect(0, 0, kStageW, kStageH, Paint::Linear({0, 0}, Ink(), {0, kStageH}, Dusk().Mix(Plum(), 0.4f)));
    img.FillCircle(110, 70, 30, Cream());
    img.FillCircle(110, 70, 44, Cream().WithAlpha(0.12f));
    for (int i = 0; i < 9; ++i)
    {
        const float x = 20.0f + i * 56.0f, top = 60.0f + (i * 37 % 50);
        img.FillPolygon({{x, top}, {x + 30, 240}, {x - 30, 240}}, Night().Mix(Moss(), 0.25f + 0.05f * (i % 3)));
        img.FillRect(x - 4, 230, x + 4, 250, Ink());
    }
    img.FillRect(0, 240, kStageW, kStageH, Ink());
    Rng rng(0x5EED01u);
    for (int i = 0; i < 40; ++i)
    {
        const float x = rng.Uniform() * kStageW, y = 40 + rng.Uniform() * 200;
        img.FillCircle(x, y, 2.5f + rng.Uniform() * 2, Sand().Mix(Sky(), 0.5f).WithAlpha(0.85f));
    }
    Border(img, 4, Ink());
    return img;
}

// Cat: a cosy attic workshop full of yarn and shelves.
Canvas StageCat()
{
    Canvas img(kStageW, kStageH);
    img.FillRect(0, 0, kStageW, kStageH, Paint::Linear({0, 0}, Ember().Mix(Ink(), 0.35f), {0, kStageH}, Sand()));
    // The roof beams.
    const Color beam = Ember().Mix(Ink(), 0.55f);
    img.FillPolygon({{0, 0}, {240, 0}, {0, 140}}, beam.WithAlpha(0.7f));
    img.FillPolygon({{480, 0}, {240, 0}, {480, 140}}, beam.WithAlpha(0.7f));
    // A round window with the sky behind it.
    img.FillCircle(240, 70, 34, Sky().Mix(Cream(), 0.3f));
    img.FillRect(238, 36, 242, 104, beam);
    img.FillRect(206, 68, 274, 72, beam);
    // Shelves with jars.
    for (int s = 0; s < 2; ++s)
    {
        const float y = 130.0f + s * 50;
        img.FillRect(30, y, 170, y + 6, beam);
        img.FillRect(310, y, 450, y + 6, beam);
        for (int j = 0; j < 3; ++j)
        {
            img.FillRoundRect(40.0f + j * 45, y - 26, 68.0f + j * 45, y, 5, Sky().Mix(Moss(), 0.3f * j));
            img.FillRoundRect(320.0f + j * 45, y - 22, 350.0f + j * 45, y, 5, Rose().Mix(Sand(), 0.3f * j));
        }
    }
    img.FillRect(0, 232, kStageW, kStageH, Ember().Mix(Ink(), 0.45f));
    const Color yarn[] = {Sky(), Rose(), Leaf()};
    for (int i = 0; i < 3; ++i)
    {
        const float x = 150.0f + i * 80, r = 20.0f - i * 3;
        img.FillCircle(x, 232 - r, r, yarn[i]);
        img.FillRing(x, 232 - r, r * 0.6f, 2, Cream().WithAlpha(0.6f));
    }
    Border(img, 4, Ink());
    return img;
}

// Mafia: a rainy back alley with neon and brick.
Canvas StageMafia()
{
    Canvas img(kStageW, kStageH);
    img.FillRect(0, 0, kStageW, kStageH, Night());
    const Color brick = Rose().Mix(Ink(), 0.6f);
    for (int row = 0; row < 12; ++row)
        for (int col = -1; col < 12; ++col)
        {
            const float x = col * 44.0f + (row % 2) * 22.0f, y = row * 20.0f;
            img.FillRect(x + 2, y + 2, x + 42, y + 18, brick.Mix(Night(), 0.15f * (row % 3)));
        }
    // The neon sign.
    img.FillRoundRect(280, 50, 430, 110, 10, Ink().WithAlpha(0.9f));
    img.FillRoundRect(290, 60, 420, 100, 8, Rose().Mix(Sky(), 0.2f).WithAlpha(0.25f));
    img.FillRing(320, 80, 14, 4, Sky());
    img.FillCapsule({350, 66}, {350, 94}, 3, Rose());
    img.FillCapsule({370, 66}, {400, 94}, 3, Rose());
    img.FillRect(0, 236, kStageW, kStageH, Ink());
    img.FillEllipse(355, 250, 70, 8, Sky().WithAlpha(0.25f));
    Rng rng(0x0A11E7u);
    for (int i = 0; i < 70; ++i)
    {
        const float x = rng.Uniform() * kStageW, y = rng.Uniform() * kStageH;
        img.FillCapsule({x, y}, {x - 4, y + 16}, 0.8f, Sky().WithAlpha(0.45f));
    }
    Border(img, 4, Ink());
    return img;
}

// ---- Character and stage screen pieces ------------------------------------------------------------------------

// The highlight frame behind a preview: open in the middle, in the side's colour.
Canvas PreviewFrame(const Color& accent)
{
    Canvas img(320, 420);
    img.FillRoundRect(0, 0, 320, 420, 26, accent.WithAlpha(0.85f));
    img.FillRoundRect(10, 10, 310, 410, 20, Ink().WithAlpha(0.0f));
    // Cut the inside back to a faint wash so the fighter reads in front of it.
    for (int y = 12; y < 408; ++y)
        for (int x = 12; x < 308; ++x)
            img.SetPixel(x, y, accent.Mix(Ink(), 0.75f).WithAlpha(0.35f));
    return img;
}

// The locked-in mark: a tick in a disc.
Canvas ChosenMark(const Color& accent)
{
    Canvas img(96, 96);
    img.FillCircle(48, 48, 44, Ink());
    img.FillCircle(48, 48, 39, accent);
    img.FillCapsule({28, 50}, {42, 64}, 6, Cream());
    img.FillCapsule({42, 64}, {70, 32}, 6, Cream());
    return img;
}

// The spinning side marker: a ring with four notches, so its turning shows.
Canvas SideMarker()
{
    Canvas img(128, 128);
    img.FillRing(64, 64, 52, 7, Cream());
    for (int i = 0; i < 4; ++i)
    {
        const float a = i * kPi / 2 + kPi / 4;
        const float cx = 64 + std::cos(a) * 52, cy = 64 + std::sin(a) * 52;
        img.FillCircle(cx, cy, 11, i == 0 ? Ember() : Sky());
    }
    return img;
}

// A character's button: a light plate with the character's emblem in its hue.
Canvas CharacterIcon(int character)
{
    Canvas img(160, 160);
    img.FillRoundRect(2, 2, 158, 158, 22, Ink());
    img.FillRoundRect(7, 7, 153, 153, 18, Paint::Linear({0, 7}, Cream(), {0, 153}, Cream().Mix(Sand(), 0.4f)));
    switch (character)
    {
    case 0: // the Yokai's horned mask and spirit flame
        img.FillPolygon({{58, 40}, {70, 62}, {50, 64}}, Rose().Mix(Ink(), 0.2f));
        img.FillPolygon({{102, 40}, {110, 64}, {90, 62}}, Rose().Mix(Ink(), 0.2f));
        img.FillEllipse(80, 86, 34, 40, Cream().Mix(Sand(), 0.2f));
        img.FillRing(80, 86, 34, 3, Rose());
        img.FillEllipse(66, 82, 7, 5, Rose());
        img.FillEllipse(94, 82, 7, 5, Rose());
        img.FillCapsule({70, 108}, {90, 108}, 3, Rose());
        break;
    case 1: // the Moth's two pairs of wings
        img.FillEllipse(52, 66, 30, 22, Plum().Mix(Sand(), 0.2f));
        img.FillEllipse(108, 66, 30, 22, Plum().Mix(Sand(), 0.2f));
        img.FillEllipse(58, 104, 22, 18, Plum().Mix(Cream(), 0.35f));
        img.FillEllipse(102, 104, 22, 18, Plum().Mix(Cream(), 0.35f));
        img.FillCapsule({80, 52}, {80, 122}, 7, Sand().Mix(Ink(), 0.3f));
        break;
    case 2: // the Cat's ears and a ball of yarn
        img.FillPolygon({{50, 50}, {70, 70}, {46, 80}}, Ember());
        img.FillPolygon({{110, 50}, {114, 80}, {90, 70}}, Ember());
        img.FillCircle(80, 88, 36, Ember());
        img.FillEllipse(66, 84, 5, 7, Ink());
        img.FillEllipse(94, 84, 5, 7, Ink());
        img.FillCircle(118, 124, 16, Sky().Mix(Moss(), 0.4f));
        img.FillRing(118, 124, 10, 2, Cream());
        break;
    default: // the Mafia's wide-brimmed hat
        img.FillEllipse(80, 96, 30, 34, Sand().Mix(Ink(), 0.25f));
        img.FillEllipse(80, 70, 56, 12, Ink().Mix(Dusk(), 0.3f));
        img.FillRoundRect(54, 38, 106, 70, 10, Ink().Mix(Dusk(), 0.3f));
        img.FillRect(54, 58, 106, 64, Sand().Mix(Ember(), 0.4f));
        img.FillCapsule({66, 118}, {94, 118}, 4, Ink());
        break;
    }
    return img;
}

// The frame over the chosen stage button and the dark cover of the others.
Canvas StageFrame()
{
    Canvas img(256, 144);
    img.FillRoundRect(0, 0, 256, 144, 12, Sand());
    for (int y = 8; y < 136; ++y)
        for (int x = 8; x < 248; ++x)
            img.SetPixel(x, y, {0, 0, 0, 0});
    return img;
}

Canvas BlackBox()
{
    Canvas img(16, 16);
    img.Clear(Ink());
    return img;
}

// ---- Credits pictures ------------------------------------------------------------------------------------------

// The four fighters' emblems in a row, each in its own hue.
Canvas CreditsFighters()
{
    Canvas img(1024, 300);
    for (int i = 0; i < 4; ++i)
    {
        Canvas icon = CharacterIcon(i);
        img.Draw(icon, 52 + i * 240, 50);
        img.FillRoundRect(52.0f + i * 240, 226, 212.0f + i * 240, 236, 5,
                          i == 0   ? Rose()
                          : i == 1 ? Plum()
                          : i == 2 ? Ember()
                                   : Sand());
    }
    return img;
}

// A brush and a gear: the tools the game was made with.
Canvas CreditsTools()
{
    Canvas img(512, 256);
    const float cx = 170, cy = 128;
    for (int i = 0; i < 8; ++i)
    {
        const float a = i * kPi / 4;
        img.FillCapsule({cx, cy}, {cx + std::cos(a) * 86, cy + std::sin(a) * 86}, 16, Sky().Mix(Dusk(), 0.3f));
    }
    img.FillCircle(cx, cy, 70, Sky().Mix(Dusk(), 0.3f));
    img.FillCircle(cx, cy, 30, Ink());
    img.FillCapsule({300, 210}, {430, 60}, 12, Sand().Mix(Ember(), 0.3f));
    img.FillPolygon({{418, 74}, {446, 36}, {462, 50}, {432, 88}}, Ember());
    img.FillCircle(292, 218, 18, Rose());
    return img;
}

// A last picture for the thank-you line: three kodama in the grass under the moon.
Canvas CreditsThanks()
{
    Canvas img(720, 320);
    img.FillCircle(600, 80, 40, Sand().WithAlpha(0.9f));
    img.FillEllipse(360, 330, 380, 90, Moss().Mix(Ink(), 0.3f));
    for (int i = 0; i < 3; ++i)
    {
        const float x = 220.0f + i * 140, base = 270.0f - (i == 1 ? 16 : 0), s = i == 1 ? 1.2f : 1.0f;
        img.FillEllipse(x, base - 34 * s, 26 * s, 34 * s, Cream().Mix(Sky(), 0.1f));
        img.FillEllipse(x, base - 96 * s, 44 * s, 38 * s, Cream());
        img.FillEllipse(x - 15 * s, base - 100 * s, 6 * s, 8 * s, Ink());
        img.FillEllipse(x + 15 * s, base - 100 * s, 6 * s, 8 * s, Ink());
        img.FillEllipse(x, base - 80 * s, 4 * s, 5 * s, Ink());
    }
    return img;
}

// ---- The kodama prop skeleton -------------------------------------------------------------------------------------

const char* kKodamaFolder = "Atlas/";
const char* kKodama = "kodama";

Canvas KodamaBody()
{
    Canvas img(74, 90);
    img.FillEllipse(37, 47, 33, 41, Ink());
    img.FillEllipse(37, 47, 30, 38, Paint::Linear({0, 8}, Cream(), {0, 86}, Cream().Mix(Sky(), 0.25f)));
    return img;
}

Canvas KodamaHead(bool glow)
{
    Canvas img(124, 104);
    img.FillEllipse(62, 52, 60, 50, Ink());
    img.FillEllipse(62, 52, 56, 46, Paint::Radial({50, 36}, Cream(), 70, Cream().Mix(Sky(), 0.2f)));
    const Color eye = glow ? Leaf().Mix(Cream(), 0.3f) : Ink();
    // Hollow eyes and a small round mouth, the face looking a little to the left.
    img.FillEllipse(40, 50, 9, 12, eye);
    img.FillEllipse(74, 50, 9, 12, eye);
    img.FillEllipse(56, 74, 5, 7, eye);
    if (glow)
    {
        img.FillEllipse(40, 50, 16, 19, Leaf().WithAlpha(0.2f));
        img.FillEllipse(74, 50, 16, 19, Leaf().WithAlpha(0.2f));
    }
    return img;
}

Canvas KodamaArm()
{
    Canvas img(22, 48);
    img.FillCapsule({11, 11}, {11, 37}, 10, Ink());
    img.FillCapsule({11, 11}, {11, 37}, 7.5f, Cream().Mix(Sky(), 0.15f));
    return img;
}

Canvas KodamaLeaf()
{
    Canvas img(44, 56);
    img.FillCapsule({22, 54}, {22, 30}, 2, Moss());
    img.FillEllipse(22, 22, 16, 20, Paint::Linear({0, 2}, Leaf(), {0, 42}, Moss()));
    img.FillCapsule({22, 38}, {22, 10}, 1.2f, Moss().Mix(Ink(), 0.3f));
    return img;
}

Json RotateKeys(const std::vector<std::pair<double, double>>& keys)
{
    Json out = Json::array();
    for (const auto& [time, value] : keys)
    {
        Json k = Json::object();
        if (time != 0)
            k["time"] = time;
        if (value != 0)
            k["value"] = value;
        out.push_back(k);
    }
    return out;
}

Json TranslateKeys(const std::vector<std::tuple<double, double, double>>& keys)
{
    Json out = Json::array();
    for (const auto& [time, x, y] : keys)
    {
        Json k = Json::object();
        if (time != 0)
            k["time"] = time;
        k["x"] = x;
        k["y"] = y;
        out.push_back(k);
    }
    return out;
}

Json KodamaSkeleton(const AtlasPacker& atlas)
{
    Json root;
    root["skeleton"] = {{"hash", ""},   {"spine", "4.1.24"}, {"x", -62},       {"y", 0},
                        {"width", 124}, {"height", 190},     {"images", "./"}, {"audio", ""}};
    struct Bone
    {
        const char* name;
        const char* parent;
        double x, y, rotation;
    };
    const Bone bones[] = {{"root", nullptr, 0, 0, 0},   {"body", "root", 0, 44, 0},  {"head", "body", 0, 42, 0},
                          {"armL", "body", -24, 20, 0}, {"armR", "body", 24, 20, 0}, {"leaf", "head", 8, 44, 0}};
    Json boneArray = Json::array();
    for (const Bone& b : bones)
    {
        Json j;
        j["name"] = b.name;
        if (b.parent)
            j["parent"] = b.parent;
        if (b.x != 0)
            j["x"] = b.x;
        if (b.y != 0)
            j["y"] = b.y;
        if (b.rotation != 0)
            j["rotation"] = b.rotation;
        boneArray.push_back(j);
    }
    root["bones"] = boneArray;

    // Back to front: the far arm, the body, the near arm, the head, the leaf.
    const struct
    {
        const char* name;
        const char* bone;
        const char* attachment;
    } slots[] = {{"armR", "armR", "arm"},
                 {"body", "body", "body"},
                 {"armL", "armL", "arm"},
                 {"head", "head", "head"},
                 {"leaf", "leaf", "leaf"}};
    Json slotArray = Json::array();
    for (const auto& s : slots)
        slotArray.push_back({{"name", s.name}, {"bone", s.bone}, {"attachment", s.attachment}});
    root["slots"] = slotArray;

    auto region = [&](const char* path, double x, double y)
    {
        Json j;
        const AtlasRegion* r = atlas.Find(path);
        j["path"] = path;
        if (x != 0)
            j["x"] = x;
        if (y != 0)
            j["y"] = y;
        j["width"] = r ? r->originalWidth : 0;
        j["height"] = r ? r->originalHeight : 0;
        return j;
    };
    Json skins = Json::array();
    Json defaults;
    defaults["name"] = "default";
    defaults["attachments"]["armR"]["arm"] = region("kodama_arm", 0, -16);
    defaults["attachments"]["body"]["body"] = region("kodama_body", 0, 0);
    defaults["attachments"]["armL"]["arm"] = region("kodama_arm", 0, -16);
    defaults["attachments"]["leaf"]["leaf"] = region("kodama_leaf", 0, 22);
    skins.push_back(defaults);
    // The last skin is the one a prop wears: the calm face. The two skins carry the fighters' skin names, so
    // the kodama can stand in for a fighter wherever a screen switches between them.
    for (const auto& [skin, head] : {std::pair{"CORRUPTED", "kodama_head_glow"}, {"NEUTRAL", "kodama_head"}})
    {
        Json j;
        j["name"] = skin;
        j["attachments"]["head"]["head"] = region(head, 0, 40);
        skins.push_back(j);
    }
    root["skins"] = skins;

    // "Sway": 2 s of leaning side to side, the head and leaf answering late.
    Json sway;
    sway["bones"]["body"]["rotate"] = RotateKeys({{0, 0}, {0.5, 4}, {1.5, -4}, {2.0, 0}});
    sway["bones"]["head"]["rotate"] = RotateKeys({{0, 0}, {0.6, -5}, {1.6, 5}, {2.0, 0}});
    sway["bones"]["leaf"]["rotate"] = RotateKeys({{0, 0}, {0.7, 12}, {1.7, -12}, {2.0, 0}});
    // "Look": 2.4 s, the head turns to one side, holds, glances back and settles.
    Json look;
    look["bones"]["head"]["rotate"] = RotateKeys({{0, 0}, {0.4, 14}, {1.2, 14}, {1.6, -8}, {2.4, 0}});
    look["bones"]["head"]["translate"] = TranslateKeys({{0, 0, 0}, {0.4, -5, 2}, {1.2, -5, 2}, {2.4, 0, 0}});
    look["bones"]["armL"]["rotate"] = RotateKeys({{0, 0}, {0.5, -30}, {1.1, -30}, {1.6, 0}});
    look["bones"]["leaf"]["rotate"] = RotateKeys({{0, 0}, {0.5, -8}, {1.6, 8}, {2.4, 0}});
    // "Idle": a 1.6 s bob, the arms swinging.
    Json idle;
    idle["bones"]["body"]["translate"] = TranslateKeys({{0, 0, 0}, {0.8, 0, 6}, {1.6, 0, 0}});
    idle["bones"]["head"]["translate"] = TranslateKeys({{0, 0, 0}, {0.9, 0, 3}, {1.6, 0, 0}});
    idle["bones"]["armL"]["rotate"] = RotateKeys({{0, 0}, {0.8, -10}, {1.6, 0}});
    idle["bones"]["armR"]["rotate"] = RotateKeys({{0, 0}, {0.8, 10}, {1.6, 0}});
    idle["bones"]["leaf"]["rotate"] = RotateKeys({{0, 0}, {0.8, 6}, {1.6, 0}});
    root["animations"]["Sway"] = sway;
    root["animations"]["Look"] = look;
    root["animations"]["Idle"] = idle;

    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : root.dump())
        h = (h ^ ch) * 1099511628211ull;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    root["skeleton"]["hash"] = hash;
    return root;
}

void MakeKodama(Context& c)
{
    AtlasOptions options;
    options.trim = true;
    AtlasPacker atlas(options);
    atlas.Add("kodama_body", KodamaBody());
    atlas.Add("kodama_head", KodamaHead(false));
    atlas.Add("kodama_head_glow", KodamaHead(true));
    atlas.Add("kodama_arm", KodamaArm());
    atlas.Add("kodama_leaf", KodamaLeaf());
    if (!atlas.Pack(kKodama))
    {
        c.out.Fail("cannot pack the kodama's atlas");
        return;
    }
    const std::string folder = kKodamaFolder;
    for (const AtlasPage& page : atlas.Pages())
        c.out.Write(folder + page.fileName, page.image.EncodePng());
    c.out.WriteText(folder + kKodama + ".atlas", atlas.AtlasText());
    c.out.WriteText(folder + kKodama + ".json", KodamaSkeleton(atlas).dump(1) + "\n");
    nlohmann::json descriptor;
    descriptor["jsonPath"] = "data/" + folder + kKodama + ".json";
    descriptor["atlasFile"] = "data/" + folder + kKodama + ".atlas";
    c.out.WriteText(folder + kKodama + ".spinedata", descriptor.dump(4) + "\n");
}

} // namespace

void MakeScreenArt(Context& c)
{
    Save(c, "Images/Stage_Yokai.png", StageYokai());
    Save(c, "Images/Stage_Moth.png", StageMoth());
    Save(c, "Images/Stage_Cat.png", StageCat());
    Save(c, "Images/Stage_Mafia.png", StageMafia());
    Save(c, "Images/StageFrame.png", StageFrame());
    Save(c, "Images/BlackBox.png", BlackBox());
    Save(c, "Images/PreviewFrameL.png", PreviewFrame(Sky()));
    Save(c, "Images/PreviewFrameR.png", PreviewFrame(Rose()));
    Save(c, "Images/ChosenMarkL.png", ChosenMark(Sky().Mix(Ink(), 0.2f)));
    Save(c, "Images/ChosenMarkR.png", ChosenMark(Rose().Mix(Ink(), 0.2f)));
    Save(c, "Images/SideMarker.png", SideMarker());
    const char* icons[] = {"Images/CharIcon_Yokai.png", "Images/CharIcon_Moth.png", "Images/CharIcon_Cat.png",
                           "Images/CharIcon_Mafia.png"};
    for (int i = 0; i < 4; ++i)
        Save(c, icons[i], CharacterIcon(i));
    Save(c, "Images/Credits_Fighters.png", CreditsFighters());
    Save(c, "Images/Credits_Tools.png", CreditsTools());
    Save(c, "Images/Credits_Thanks.png", CreditsThanks());
    MakeKodama(c);
}

} // namespace KRO::DataGen
