// The match's own pictures, skeletons and voices: the shared life bar ("LifeBar.spinedata": a divider bone between
// two end bones over a clipped pair of fills, and one looping pose per pairing of characters), the announcer's
// words ("Words.spinedata": one slot per word, an "enter" and a looping "hold" animation each), the fight
// portraits in three moods, the win markers, the clock backdrop and the round voices (the black fade picture comes with
// the dialogue screen's art).
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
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

constexpr float kPi = 3.14159265f;

void Save(Context& c, const std::string& path, const Canvas& canvas)
{
    c.out.Write(path, canvas.EncodePng());
}

Json Key(double time)
{
    Json k = Json::object();
    if (time != 0)
        k["time"] = time;
    return k;
}

Json ColorKey(double time, const std::string& rgba)
{
    Json k = Key(time);
    k["color"] = rgba;
    return k;
}

Json XYKey(double time, double x, double y)
{
    Json k = Key(time);
    k["x"] = x;
    k["y"] = y;
    return k;
}

Json AttachmentKey(double time, const char* name)
{
    Json k = Key(time);
    if (name)
        k["name"] = name;
    else
        k["name"] = nullptr;
    return k;
}

void FinishSkeleton(Json& root)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : root.dump())
        h = (h ^ ch) * 1099511628211ull;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    root["skeleton"]["hash"] = hash;
}

bool WriteSkeleton(Context& c, AtlasPacker& atlas, const std::string& stem, Json root)
{
    if (!atlas.Pack(stem))
    {
        c.out.Fail("cannot pack the atlas of " + stem);
        return false;
    }
    const std::string folder = "Atlas/";
    for (const AtlasPage& page : atlas.Pages())
        c.out.Write(folder + page.fileName, page.image.EncodePng());
    c.out.WriteText(folder + stem + ".atlas", atlas.AtlasText());
    FinishSkeleton(root);
    c.out.WriteText(folder + stem + ".json", root.dump(1) + "\n");
    nlohmann::json descriptor;
    descriptor["jsonPath"] = "data/" + folder + stem + ".json";
    descriptor["atlasFile"] = "data/" + folder + stem + ".atlas";
    c.out.WriteText(folder + stem + ".spinedata", descriptor.dump(4) + "\n");
    return true;
}

Json SkeletonInfo(double width, double height)
{
    Json info;
    info["hash"] = "";
    info["spine"] = "4.1.24";
    info["x"] = -width / 2;
    info["y"] = -height / 2;
    info["width"] = width;
    info["height"] = height;
    info["images"] = "./images/";
    info["audio"] = "";
    return info;
}

Json Region(double x, double y, double w, double h)
{
    Json r;
    if (x != 0)
        r["x"] = x;
    if (y != 0)
        r["y"] = y;
    r["width"] = w;
    r["height"] = h;
    return r;
}

// ---- Life bar ---------------------------------------------------------------------------------------------------

// The characters' hues in the order of the pose letters: G Yokai, P Moth, M Cat, Y Mafia, R the mirror fighter.
struct PoseHue
{
    char letter;
    Color hue;
};
const PoseHue kPoseHues[] = {{'G', Color::Hex("#c8283c")},
                             {'P', Color::Hex("#8a5cc0")},
                             {'M', Color::Hex("#f0903c")},
                             {'Y', Color::Hex("#c8a040")},
                             {'R', Color::Hex("#40c8b0")}};

constexpr float kBarHalf = 610.0f;
constexpr float kFillHeight = 46.0f;

Canvas BarBack()
{
    Canvas img(1260, 70);
    img.FillRoundRect(0, 0, 1260, 70, 18, Ink().WithAlpha(0.85f));
    img.FillRoundRect(8, 8, 1252, 62, 12, Night());
    return img;
}

// One fill per hue: the texture shader takes only the vertex alpha, so slot colours cannot tint a region and the
// poses switch between these pictures instead.
Canvas BarFill(const Color& hue)
{
    Canvas img(1220, 46);
    img.FillRect(0, 0, 1220, 46, Paint::Linear({0, 0}, hue.Mix(Cream(), 0.35f), {0, 46}, hue.Mix(Ink(), 0.3f)));
    img.FillRect(0, 4, 1220, 10, Cream().WithAlpha(0.35f));
    return img;
}

Canvas BarFrame()
{
    Canvas img(1260, 70);
    img.FillSdf(
        0, 0, 1260, 70,
        [](float x, float y)
        {
            // A rounded ring 6 px wide around the bar.
            const float hx = 630 - 18, hy = 35 - 18;
            const float dx = std::fmax(std::fabs(x - 630) - hx, 0.0f);
            const float dy = std::fmax(std::fabs(y - 35) - hy, 0.0f);
            const float d = std::sqrt(dx * dx + dy * dy) - 18;
            return std::fabs(d + 3) - 3;
        },
        Paint::Linear({0, 0}, Cream(), {0, 70}, Sand()));
    return img;
}

// The divider stands out of the bar by 5 px above and below, no more: the round clock sits just under the bar.
constexpr float kDividerHeight = 80.0f;

Canvas BarDivider()
{
    const float h = kDividerHeight;
    Canvas img(28, static_cast<int>(h));
    img.FillRoundRect(0, 0, 28, h, 10, Ink());
    img.FillRoundRect(5, 5, 23, h - 5, 7, Paint::Linear({0, 0}, Cream(), {0, h}, Color::Hex("#f0a060")));
    return img;
}

void MakeLifeBar(Context& c)
{
    AtlasPacker atlas;
    atlas.Add("bar_back", BarBack());
    atlas.Add("bar_fill", BarFill(Color::Hex("#b8b8c0")));
    for (const PoseHue& h : kPoseHues)
        atlas.Add(std::string("fill_") + h.letter, BarFill(h.hue));
    atlas.Add("bar_frame", BarFrame());
    atlas.Add("bar_divider", BarDivider());

    Json root;
    root["skeleton"] = SkeletonInfo(1260, kDividerHeight);
    root["bones"] = Json::array({{{"name", "root"}},
                                 {{"name", "MIN"}, {"parent", "root"}, {"x", -kBarHalf}},
                                 {{"name", "MAX"}, {"parent", "root"}, {"x", kBarHalf}},
                                 {{"name", "lifebar_controler"}, {"parent", "root"}}});
    root["slots"] = Json::array({{{"name", "back"}, {"bone", "root"}, {"attachment", "bar_back"}},
                                 {{"name", "clip"}, {"bone", "root"}, {"attachment", "clip"}},
                                 {{"name", "fillL"}, {"bone", "lifebar_controler"}, {"attachment", "bar_fill"}},
                                 {{"name", "fillR"}, {"bone", "lifebar_controler"}, {"attachment", "bar_fill"}},
                                 {{"name", "frame"}, {"bone", "root"}, {"attachment", "bar_frame"}},
                                 {{"name", "divider"}, {"bone", "lifebar_controler"}, {"attachment", "bar_divider"}}});

    // The fills hang off the divider, one to each side; the clip keeps them inside the bar wherever it slides.
    Json clip;
    clip["type"] = "clipping";
    clip["end"] = "fillR";
    clip["vertexCount"] = 4;
    const float h = kFillHeight / 2;
    clip["vertices"] = {-kBarHalf, -h, kBarHalf, -h, kBarHalf, h, -kBarHalf, h};
    Json skin;
    skin["name"] = "default";
    skin["attachments"]["back"]["bar_back"] = Region(0, 0, 1260, 70);
    skin["attachments"]["clip"]["clip"] = clip;
    skin["attachments"]["fillL"]["bar_fill"] = Region(-kBarHalf, 0, 1220, 46);
    skin["attachments"]["fillR"]["bar_fill"] = Region(kBarHalf, 0, 1220, 46);
    for (const PoseHue& h : kPoseHues)
    {
        const std::string region = std::string("fill_") + h.letter;
        skin["attachments"]["fillL"][region] = Region(-kBarHalf, 0, 1220, 46);
        skin["attachments"]["fillR"][region] = Region(kBarHalf, 0, 1220, 46);
    }
    skin["attachments"]["frame"]["bar_frame"] = Region(0, 0, 1260, 70);
    skin["attachments"]["divider"]["bar_divider"] = Region(0, 0, 28, kDividerHeight);
    root["skins"] = Json::array({skin});

    // Four Player 1 letters, each against the other three or the mirror part: 16 pairings, two poses each. The
    // pose of the side reported last shines: its fill pulses lighter and the divider leans toward the other side.
    Json animations = Json::object();
    for (int p1 = 0; p1 < 4; ++p1)
        for (int p2 = 0; p2 < 5; ++p2)
        {
            if (p2 == p1)
                continue;
            const std::string prefix = std::string("P1") + kPoseHues[p1].letter + "_P2" + kPoseHues[p2].letter + "_";
            for (int side = 0; side < 2; ++side)
            {
                Json a;
                const std::string left = std::string("fill_") + kPoseHues[p1].letter;
                const std::string right = std::string("fill_") + kPoseHues[p2].letter;
                a["slots"]["fillL"]["attachment"] = Json::array({AttachmentKey(0, left.c_str())});
                a["slots"]["fillR"]["attachment"] = Json::array({AttachmentKey(0, right.c_str())});
                // The side reported last breathes; the other stays steady.
                const char* bright = side == 0 ? "fillL" : "fillR";
                const char* calm = side == 0 ? "fillR" : "fillL";
                a["slots"][bright]["rgba"] = {ColorKey(0, "ffffffff"), ColorKey(0.5, "ffffffb8"),
                                              ColorKey(1.0, "ffffffff")};
                a["slots"][calm]["rgba"] = {ColorKey(0, "ffffffff"), ColorKey(1.0, "ffffffff")};
                const double lean = side == 0 ? 1.08 : 1.0;
                a["bones"]["root"]["scale"] = {XYKey(0, 1, 1), XYKey(0.5, 1, lean), XYKey(1.0, 1, 1)};
                animations[prefix + (side == 0 ? "P1Win" : "P2Win")] = a;
            }
        }
    root["animations"] = animations;
    WriteSkeleton(c, atlas, "LifeBar", root);
}

// ---- Announcer words --------------------------------------------------------------------------------------------

struct Word
{
    const char* animation; // without "enter" / "hold"
    const char* text;
    Color hue;
    double enter; // seconds
};

// The round words last longer than a countdown step, so the countdown never ends early on them.
const Word kWords[] = {{"ROUND1", "ROUND 1", Color::Hex("#f5e9c8"), 1.2},
                       {"ROUND2", "ROUND 2", Color::Hex("#f5e9c8"), 1.2},
                       {"FINALROUND", "FINAL ROUND", Color::Hex("#f0a060"), 1.4},
                       {"FIGHT", "FIGHT!", Color::Hex("#f0a060"), 0.8},
                       {"KO", "K.O.", Color::Hex("#e04050"), 1.0},
                       {"AIRAWIN", "AIRA WINS", Color::Hex("#c8283c"), 1.2},
                       {"AYLOWIN", "AYLO WINS", Color::Hex("#a070d8"), 1.2},
                       {"KAIWIN", "KAI WINS", Color::Hex("#f0903c"), 1.2},
                       {"DEBORAHWIN", "DEBORAH WINS", Color::Hex("#c8a040"), 1.2},
                       {"YOULOSE", "YOU LOSE", Color::Hex("#6ab8e6"), 1.2}};

Canvas WordImage(const TextPainter& font, const Word& word)
{
    const float size = 150;
    const float width = font.Measure(word.text, size) + 80;
    Canvas img(static_cast<int>(width), 220);
    const float cx = width / 2, base = 165;
    for (int dx = -6; dx <= 6; dx += 3)
        for (int dy = -6; dy <= 6; dy += 3)
            font.DrawCentred(img, word.text, cx + dx, base + dy, size, Ink(), 4);
    font.DrawCentred(img, word.text, cx, base, size, Paint::Linear({0, 40}, Cream(), {0, 180}, word.hue), 4);
    return img;
}

void MakeWords(Context& c, const TextPainter& font)
{
    AtlasPacker atlas;
    for (const Word& w : kWords)
        atlas.Add(std::string("word_") + w.animation, WordImage(font, w));

    Json root;
    root["skeleton"] = SkeletonInfo(1600, 220);
    root["bones"] = Json::array({{{"name", "root"}}, {{"name", "word"}, {"parent", "root"}}});
    Json slots = Json::array();
    Json skin;
    skin["name"] = "default";
    for (const Word& w : kWords)
    {
        const std::string region = std::string("word_") + w.animation;
        slots.push_back({{"name", w.animation}, {"bone", "word"}});
    }
    root["slots"] = slots;

    Json animations = Json::object();
    for (const Word& w : kWords)
    {
        const std::string region = std::string("word_") + w.animation;
        // Every animation keys every slot, so the word of the previous animation never stays up.
        auto showOnly = [&](Json& a)
        {
            for (const Word& other : kWords)
                a["slots"][other.animation]["attachment"] =
                    Json::array({AttachmentKey(0, other.animation == w.animation ? region.c_str() : nullptr)});
        };
        Json enter;
        showOnly(enter);
        const double e = w.enter;
        enter["slots"][w.animation]["rgba"] = {ColorKey(0, "ffffff00"), ColorKey(e * 0.25, "ffffffff"),
                                               ColorKey(e, "ffffffff")};
        enter["bones"]["word"]["scale"] = {XYKey(0, 2.2, 2.2), XYKey(e * 0.3, 1, 1), XYKey(e * 0.8, 1.05, 1.05),
                                           XYKey(e, 1, 1)};
        animations[std::string(w.animation) + "enter"] = enter;

        Json hold;
        showOnly(hold);
        hold["bones"]["word"]["scale"] = {XYKey(0, 1, 1), XYKey(0.5, 1.04, 1.04), XYKey(1.0, 1, 1)};
        animations[std::string(w.animation) + "hold"] = hold;
    }
    root["animations"] = animations;

    // The attachments' sizes come from the images.
    for (const Word& w : kWords)
    {
        const Canvas img = WordImage(font, w);
        skin["attachments"][w.animation][std::string("word_") + w.animation] = Region(0, 0, img.Width(), img.Height());
    }
    root["skins"] = Json::array({skin});
    WriteSkeleton(c, atlas, "Words", root);
}

// ---- Portraits and UI pictures ----------------------------------------------------------------------------------

struct PortraitStyle
{
    const char* file; // the name before the mood
    Color skin;
    Color hue;
    Color accent;
    int kind; // 0 mask, 1 antennae, 2 cat ears, 3 hat, 4 hood
};

// Head and shoulders on a round plate; the mood changes the brow, the mouth and the plate's accent.
Canvas Portrait(const PortraitStyle& s, int mood)
{
    const int n = 256;
    Canvas img(n, n);
    const Color plate = mood == 1 ? s.accent.Mix(Cream(), 0.3f) : mood == 2 ? Night().Mix(Ink(), 0.5f) : Night();
    img.FillCircle(128, 128, 124, Ink());
    img.FillCircle(128, 128, 118, Paint::Radial({100, 90}, plate.Mix(Cream(), 0.15f), 160, plate));
    // Shoulders.
    img.FillEllipse(128, 250, 96, 62,
                    Paint::Linear({0, 190}, s.hue.Mix(Cream(), 0.2f), {0, 256}, s.hue.Mix(Ink(), 0.4f)));
    // Head features behind the face.
    if (s.kind == 1)
    {
        img.FillCapsule({104, 70}, {80, 22}, 5, s.accent);
        img.FillCapsule({152, 70}, {176, 22}, 5, s.accent);
        img.FillCircle(80, 22, 10, s.accent.Mix(Cream(), 0.4f));
        img.FillCircle(176, 22, 10, s.accent.Mix(Cream(), 0.4f));
    }
    if (s.kind == 2)
    {
        img.FillPolygon({{76, 90}, {88, 30}, {118, 70}}, s.hue);
        img.FillPolygon({{180, 90}, {168, 30}, {138, 70}}, s.hue);
    }
    if (s.kind == 4)
        img.FillCircle(128, 118, 76, Ink().Mix(Night(), 0.4f));
    img.FillCircle(128, 120, 58, Paint::Radial({110, 100}, s.skin.Mix(Cream(), 0.3f), 80, s.skin.Mix(Ink(), 0.2f)));
    if (s.kind == 0)
    {
        img.FillPolygon({{92, 84}, {80, 40}, {108, 72}}, Cream());
        img.FillPolygon({{164, 84}, {176, 40}, {148, 72}}, Cream());
    }
    if (s.kind == 3)
    {
        img.FillEllipse(128, 74, 92, 16, s.hue.Mix(Ink(), 0.5f));
        img.FillRoundRect(84, 26, 172, 76, 12, s.hue.Mix(Ink(), 0.5f));
        img.FillRect(84, 60, 172, 70, s.accent);
    }
    // Eyes and brows by mood.
    const Color eye = s.kind == 4 ? Color::Hex("#50f080") : Ink();
    img.FillEllipse(106, 118, 7, mood == 1 ? 4 : 8, eye);
    img.FillEllipse(150, 118, 7, mood == 1 ? 4 : 8, eye);
    const float tilt = mood == 0 ? 0.0f : mood == 1 ? -6.0f : 7.0f;
    img.FillCapsule({94, 100 + tilt}, {116, 100 - tilt}, 3, Ink());
    img.FillCapsule({140, 100 - tilt}, {162, 100 + tilt}, 3, Ink());
    // Mouth.
    if (mood == 0)
        img.FillCapsule({116, 148}, {140, 148}, 3, Ink());
    else if (mood == 1)
    {
        img.FillEllipse(128, 146, 16, 9, Ink());
        img.FillEllipse(128, 142, 16, 6, s.skin.Mix(Cream(), 0.3f));
    }
    else
    {
        img.FillEllipse(128, 154, 14, 8, Ink());
        img.FillEllipse(128, 158, 14, 6, s.skin.Mix(Ink(), 0.2f));
    }
    return img;
}

Canvas WinMarker()
{
    Canvas img(64, 64);
    img.FillCircle(32, 32, 30, Ink());
    img.FillCircle(32, 32, 24, Paint::Radial({26, 24}, Cream(), 30, Color::Hex("#f0a060")));
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i)
    {
        const float r = i % 2 == 0 ? 16.0f : 7.0f;
        const float a = -kPi / 2 + i * kPi / 5;
        star.push_back({32 + r * std::cos(a), 32 + r * std::sin(a)});
    }
    img.FillPolygon(star, Cream());
    return img;
}

Canvas ClockBackdrop()
{
    // Greys for the match's modulation colour to tint: a light rim round a darker panel that shades downwards
    // under a thin highlight. In the last ten seconds the colour turns pure red, and then only the red channel
    // carries the picture: the rim, the panel and its shading stay apart instead of one flat red block.
    Canvas img(220, 150);
    img.FillRoundRect(0, 0, 220, 150, 26, Color::Hex("#ffffff"));
    img.FillRoundRect(9, 9, 211, 141, 19,
                      Paint::Linear({0, 9}, Color::Hex("#9c9c9c"), {0, 141}, Color::Hex("#585858")));
    img.FillRoundRect(26, 16, 194, 20, 2, Color::Hex("#d0d0d0"));
    return img;
}

// ---- Voices -------------------------------------------------------------------------------------------------------

Sound Silence(float seconds)
{
    Sound s;
    s.samples.assign(static_cast<size_t>(seconds * 44100.0f), 0.0f);
    return s;
}

// A short fanfare of rising tones for the announcer: `notes` semitones above a base.
Sound Fanfare(std::vector<int> notes, double base, float step, Wave wave)
{
    Sound out = Silence(0.01f);
    for (int n : notes)
    {
        const float hz = static_cast<float>(MidiToHz(base + n));
        out = Concat(out, Blip(hz, hz * 1.01f, step, wave, 0.5f));
    }
    return out;
}

void MakeVoices(Context& c)
{
    c.out.Write("SFX/SILENCE.wav", EncodeWav(Silence(0.1f)));
    c.out.Write("SFX/round1.wav", EncodeWav(Fanfare({0, 7}, 60, 0.25f, Wave::Square)));
    c.out.Write("SFX/round2.wav", EncodeWav(Fanfare({0, 7, 7}, 60, 0.22f, Wave::Square)));
    c.out.Write("SFX/finalround.wav", EncodeWav(Fanfare({0, 4, 7, 12}, 60, 0.22f, Wave::Saw)));
    c.out.Write("SFX/3.wav", EncodeWav(Blip(660, 640, 0.18f, Wave::Triangle, 0.6f)));
    c.out.Write("SFX/2.wav", EncodeWav(Blip(740, 720, 0.18f, Wave::Triangle, 0.6f)));
    c.out.Write("SFX/1.wav", EncodeWav(Blip(830, 810, 0.18f, Wave::Triangle, 0.6f)));
    c.out.Write("SFX/fight.wav", EncodeWav(Concat(Hit(0.6f, 77), Fanfare({0, 12}, 67, 0.2f, Wave::Saw))));
    c.out.Write("SFX/KO.wav", EncodeWav(Concat(Hit(1.0f, 91), Blip(300, 90, 0.4f, Wave::Saw, 0.5f))));
}

} // namespace

void MakeMatchArt(Context& c)
{
    MakeLifeBar(c);

    TextPainter bold;
    if (!bold.Load((c.fontDir / "DejaVuSans-Bold.ttf").string()))
        c.out.Fail("cannot read " + (c.fontDir / "DejaVuSans-Bold.ttf").string() + " for the announcer's words");
    else
        MakeWords(c, bold);

    const PortraitStyle styles[] = {
        {"Yokai", Color::Hex("#f2ece0"), Color::Hex("#c8283c"), Color::Hex("#e04050"), 0},
        {"Moth", Color::Hex("#e8dcf0"), Color::Hex("#8a5cc0"), Color::Hex("#e8c860"), 1},
        {"Cat", Color::Hex("#f6c890"), Color::Hex("#f0903c"), Color::Hex("#30b0a8"), 2},
        {"Mafia", Color::Hex("#d8b898"), Color::Hex("#4a4a52"), Color::Hex("#c8a040"), 3},
    };
    const char* moods[] = {"Neutral", "Win", "Loose"};
    for (const PortraitStyle& s : styles)
        for (int m = 0; m < 3; ++m)
            Save(c, std::string("Images/") + s.file + moods[m] + "Icon2.png", Portrait(s, m));
    const PortraitStyle hacker{"Hacker", Color::Hex("#9aa8b0"), Color::Hex("#20242c"), Color::Hex("#50f080"), 4};
    for (int m = 0; m < 3; ++m)
        Save(c, std::string("Images/Hacker") + moods[m] + "Icon.png", Portrait(hacker, m));

    Save(c, "Images/WinMarker.png", WinMarker());
    Save(c, "Images/ClockBackdrop.png", ClockBackdrop());
    MakeVoices(c);
}

} // namespace KRO::DataGen
