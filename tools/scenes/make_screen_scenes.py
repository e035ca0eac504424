#!/usr/bin/env python3
"""Writes the screens around the menus: the two character screens (data/Scenes/MenuCharacterMulti.json and
MenuCharacterSingle.json), the computer's difficulty panel (data/Archetypes/AISelection.arch), the stage screen
(MenuMapS.json) and the credits (Credits.json).

They share the menus' look (make_menu_scenes.py): the night-grove backdrop, near-white plates, labels through the
language tables. Run it from the repository root after changing a layout and commit the files it writes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_menu_scenes import (CREAM, NAVY, ORANGE, PLATE_H, SKY, blend, camera, label, lang_text,  # noqa: E402
                              obj, picture, sprite, transform)

PINK = [0.95, 0.35, 0.63]

# The previews' skeletons, per character in the order Yokai, Moth, Cat, Mafia: (descriptor, its atlas page,
# scale, feet y). The scales are the fighters' own, as their archetypes give them.
PREVIEWS = [("yokai skeleton.spinedata", "yokai_skeleton.png", 0.4, -270.0),
            ("moth skeleton.spinedata", "moth_skeleton.png", 0.33, -270.0),
            ("cat skeleton.spinedata", "cat_skeleton.png", 0.35, -270.0),
            ("mafia skeleton.spinedata", "mafia_skeleton.png", 0.3, -270.0)]

CHARACTERS = ["Yokai", "Moth", "Cat", "Mafia"]
FRAME_NAMES = ["Aira", "Aylo", "Cat", "Mafia"]
ICONS = ["CharIcon_Yokai.png", "CharIcon_Moth.png", "CharIcon_Cat.png", "CharIcon_Mafia.png"]


def space(name, children):
    return {"children": children, "components": None, "locked": False, "name": name, "tag": "",
            "uid": 4294967295}


# Names a stage button looks for among its own children: every button has one of each.
CHILD_NAMES = {"SelectedFrame", "BlackBox"}


def write_scene(folder, name, objects):
    names = []

    def walk(o):
        if o["name"] not in CHILD_NAMES:
            names.append(o["name"])
        for c in o["children"] or []:
            walk(c)
    for o in objects:
        walk(o)
    assert len(names) == len(set(names)), (name, [n for n in names if names.count(n) > 1])
    scene = {"name": name, "spaces": [space("Main", objects)]}
    with open(os.path.join(folder, name + ".json"), "w") as out:
        json.dump(scene, out, indent=4)
        out.write("\n")


def manager_object(name, kind):
    return obj(name, [{"_type": kind, "Brain": [{"InitState": "null", "States": []}]}])


def skeleton(name, spine_data, x, y, z, sx, sy, texture="kodama.png"):
    return obj(name, [transform(x, y, z, sx, sy), {"_type": "SkeletonAnimComp", "spineData": spine_data},
                      blend({"_type": "SkeletonRenderable", "Color R": 1.0, "Color G": 1.0, "Color B": 1.0,
                             "Color A": 1.0, "Model": "data\\Models\\Quad.model",
                             "ShaderProgram": "data\\Shaders\\TextureMap.shader",
                             "Texture": "data/Atlas/" + texture})])


def prop(name, x, y, z, scale=1.0, flip=False, velocity=0.0, limit=2000.0, rotate=True, delay=1):
    """A kodama prop: rotating through its animations, optionally drifting."""
    o = skeleton(name, "kodama.spinedata", x, y, z, -scale if flip else scale, scale)
    o["components"].append({"_type": "SimpleAnimatedObj", "Brain": [{"InitState": "null", "States": []}],
                            "Add Delay": delay, "Velocity": velocity, "Skin": 0, "SpineDataFile": "",
                            "Map Limit": limit, "Playback Speed": 1.0, "Change Skin": rotate, "mbLoop": True,
                            "mbUseDefaultDuration": False})
    return o


def button(name, kind, keys, x, y, w, h, texture, z=2):
    block = {"_type": kind, "bTop": "", "bBottom": "", "bLeft": "", "bRight": ""}
    block.update(keys)
    return obj(name, [transform(x, y, z, w, h), sprite(texture), block])


def link(buttons, a, direction, b):
    key = {"up": "bTop", "down": "bBottom", "left": "bLeft", "right": "bRight"}[direction]
    for o in buttons:
        if o["name"] == a:
            o["components"][2][key] = b


def buttons_manager(names, name="ButtonManager"):
    block = {"_type": "ButtonsManager", "Number of buttons": len(names), "Stick Delay": 0.2,
             "Stick Reaction Range": 0.5}
    for i, n in enumerate(names):
        block["Button%d" % i] = n
    return obj(name, [block], tag="ButtonManager")


# ---- Character screens ----------------------------------------------------------------------------------------

SIDE_X = 600.0


def side(prefix, x, accent_texture, flip):
    """One player's side: a frame per character (its picture and its preview as children), hidden but one."""
    frames = []
    for k in range(4):
        spine_data, page, scale, feet = PREVIEWS[k]
        # The left side faces right, towards the middle; the skeletons face left as drawn.
        sx = -scale if flip else scale
        preview = skeleton(prefix + CHARACTERS[k], spine_data, 0, feet, 1, sx, scale, page)
        frame_picture = picture(prefix + "Frame" + FRAME_NAMES[k] + "Picture", accent_texture, 0, 0, 0, 430, 564)
        frames.append(obj(prefix + "Frame" + FRAME_NAMES[k], [transform(x, -10, 1)],
                          children=[frame_picture, preview]))
    return frames


def character_screen(name, manager_kind, single):
    objects = [camera(), picture("Background", "MenuBackground.png", 0, 0, 0, 1920, 1080)]
    objects.append(manager_object("SelectionManager", manager_kind))
    objects.append(label("Title", "Text", "ChooseFighter", 0, 455, 3, 0.78, CREAM))
    # The two-cursor navigation looks for an object of this name.
    objects.append(picture("LeftLines", "White.png", 0, 360, 1, 1500, 4, SKY, 0.5))
    objects.append(label("LeftPlayer", "Text", "Player1", -SIDE_X, 318, 3, 0.5, SKY))
    objects.append(label("RightPlayer", "Text", "Player2", SIDE_X, 318, 3, 0.5, PINK))
    objects += side("Left", -SIDE_X, "PreviewFrameL.png", True)
    objects += side("Right", SIDE_X, "PreviewFrameR.png", False)

    buttons = []
    grid = [(-115, 150), (115, 150), (-115, -90), (115, -90)]
    for k, (bx, by) in enumerate(grid):
        buttons.append(button("FrameCh%d" % (k + 1), "CharacterButton", {"ButtonCharacter": k}, bx, by, 200, 200,
                              ICONS[k]))
    buttons.append(button("LeftArrow", "SkinButton", {"SkinColor1": 0, "SkinColor2": 0}, 0, -290, 430, PLATE_H,
                          "ButtonPlate.png"))
    link(buttons, "FrameCh1", "right", "FrameCh2")
    link(buttons, "FrameCh2", "left", "FrameCh1")
    link(buttons, "FrameCh3", "right", "FrameCh4")
    link(buttons, "FrameCh4", "left", "FrameCh3")
    link(buttons, "FrameCh1", "down", "FrameCh3")
    link(buttons, "FrameCh2", "down", "FrameCh4")
    link(buttons, "FrameCh3", "up", "FrameCh1")
    link(buttons, "FrameCh4", "up", "FrameCh2")
    link(buttons, "FrameCh3", "down", "LeftArrow")
    link(buttons, "FrameCh4", "down", "LeftArrow")
    link(buttons, "LeftArrow", "up", "FrameCh3")
    objects.append(label("SkinLabel", "Button", "ChangeSkin", 0, -294, 3, 0.44, NAVY))

    objects.append(label("CTkey", "Text", "PressSpace", 0, -405, 4, 0.5, ORANGE))
    objects.append(label("CTgamepad", "Text", "PressA", 0, -405, 4, 0.5, ORANGE))

    if single:
        for k, (bx, by) in enumerate(grid):
            objects.append(picture(CHARACTERS[k] + "L", "ChosenMarkL.png", bx - 78, by + 78, 4, 56, 56))
            objects.append(picture(CHARACTERS[k] + "R", "ChosenMarkR.png", bx + 78, by + 78, 4, 56, 56))
        objects.append(picture("SelectingL", "SideMarker.png", -SIDE_X - 150, 318, 3, 40, 40))
        objects.append(picture("SelectingR", "SideMarker.png", SIDE_X - 300, 318, 3, 30, 30))
        objects.append(label("PressSpaceS", "Text", "PressSpaceS", -260, -480, 3, 0.36, CREAM))
        objects.append(label("PressX", "Text", "PressX", 260, -480, 3, 0.36, CREAM))
        objects.append(label("PressAS", "Text", "PressAS", -260, -480, 3, 0.36, CREAM))
        objects.append(label("PressB", "Text", "PressB", 260, -480, 3, 0.36, CREAM))
        objects[objects.index(next(o for o in objects if o["name"] == "RightPlayer"))] = \
            label("RightPlayer", "Text", "ChooseOpponent", SIDE_X, 318, 3, 0.5, PINK)
    else:
        objects.append(label("Hint", "Text", "MenuHint", 0, -480, 3, 0.32, CREAM, alpha=0.75))

    objects.append(buttons_manager([b["name"] for b in buttons]))
    return name, objects + buttons


def ai_selection():
    """The computer's difficulty: three buttons on a panel over the character screen."""
    children = [picture("AIDimmer", "White.png", 0, 0, 0, 1920, 1080, NAVY, 0.6),
                picture("AIPanel", "MenuPanel.png", 0, 0, 0.1, 760, 620),
                label("AITitle", "Text", "AIDifficulty", 0, 215, 0.3, 0.6, CREAM)]
    names = ["AIEasy", "AIIntermediate", "AIHard"]
    keys = ["Easy", "Intermediate", "Hard"]
    for i, (n, k) in enumerate(zip(names, keys)):
        block = {"_type": "AIDifficulty", "bTop": names[i - 1], "bBottom": names[(i + 1) % 3], "bLeft": "",
                 "bRight": "", "Difficulty": i}
        children.append(obj(n, [transform(0, 85 - i * 120, 0.2, 560, PLATE_H), sprite("ButtonPlate.png"), block]))
        children.append(label(n + "Label", "Button", k, 0, 81 - i * 120, 0.3, 0.46, NAVY))
    children.append(label("AIHint", "Text", "AIConfirm", 0, -262, 0.3, 0.34, ORANGE))
    manager = {"_type": "ButtonsManager", "Number of buttons": 3, "Stick Delay": 0.2, "Stick Reaction Range": 0.5,
               "Button0": names[0], "Button1": names[1], "Button2": names[2]}
    return obj("AISelection", [transform(0, 0, 12), manager], children=children)


# ---- Stage screen -----------------------------------------------------------------------------------------------

def stage_screen():
    objects = [camera(), picture("Background", "MenuBackground.png", 0, 0, 0, 1920, 1080),
               manager_object("MapManager", "MapSeletManager"),
               label("Title", "Text", "ChooseMap", 0, 455, 3, 0.78, CREAM)]
    stages = [("Yokai", "StageYokai"), ("Moth", "StageMoth"), ("Cat", "StageCat"), ("Mafia", "StageMafia")]
    places = [(-330, 215), (330, 215), (-330, -170), (330, -170)]
    buttons = []
    for i, ((stage, text), (x, y)) in enumerate(zip(stages, places)):
        b = button("Map" + stage, "MapButton", {"ButtonCharacter": i}, x, y, 560, 315, "Stage_%s.png" % stage)
        # Children live in the button's space: scaled by the button, so sizes are fractions of it.
        b["children"] = [picture("SelectedFrame", "StageFrame.png", 0, 0, 0.5, 1.06, 1.1),
                         picture("BlackBox", "BlackBox.png", 0, 0, 0.4, 1.0, 1.0, alpha=0.45)]
        buttons.append(b)
        objects.append(label("Map" + stage + "Name", "Text", text, x, y - 192, 3, 0.44, CREAM))
    link(buttons, "MapYokai", "right", "MapMoth")
    link(buttons, "MapMoth", "left", "MapYokai")
    link(buttons, "MapCat", "right", "MapMafia")
    link(buttons, "MapMafia", "left", "MapCat")
    link(buttons, "MapYokai", "down", "MapCat")
    link(buttons, "MapMoth", "down", "MapMafia")
    link(buttons, "MapCat", "up", "MapYokai")
    link(buttons, "MapMafia", "up", "MapMoth")
    objects.append(label("Hint", "Text", "MenuHint", 0, -490, 3, 0.32, CREAM, alpha=0.75))
    objects.append(prop("KodamaLeft", -840, -470, 5, 0.9))
    objects.append(prop("KodamaRight", 840, -470, 5, 0.9, flip=True, delay=3))
    objects.append(buttons_manager([b["name"] for b in buttons]))
    return objects + buttons


# ---- Credits ---------------------------------------------------------------------------------------------------

def credits_scene():
    """A tall column: the camera starts at y 100 and sinks to -11750."""
    rows = []  # (kind, key or texture, extra)

    def heading(key):
        rows.append(("heading", key))

    def role(key):
        rows.append(("role", key))

    def name(key):
        rows.append(("name", key))

    def gap(units=1):
        rows.append(("gap", units))

    rows.append(("title", "L5"))
    rows.append(("big", "L1"))
    role("L2")
    role("L3")
    gap()
    rows.append(("picture", "Credits_Fighters.png", (1024, 300)))
    gap(2)
    heading("DevelopedBy")
    name("Team")
    gap(2)
    heading("ArtTeam")
    for k in ["ArtProducer", "UIArtist", "ConceptArtist", "Animator", "LeadAnimator", "Rigger", "BGArtist",
              "CleanUpArtist", "VFXArtist"]:
        role(k)
    name("TeamArt")
    gap(2)
    heading("GameDesigner")
    name("Team")
    gap(2)
    heading("ProgTeam")
    for k in ["ProgProducer", "GameProg", "EngineProg"]:
        role(k)
    name("TeamCode")
    gap(2)
    heading("Music&Sound")
    role("MusicComposer")
    role("SoundTech")
    name("TeamSound")
    role("ToolsLine")
    gap(2)
    heading("Softwares")
    rows.append(("picture", "Credits_Tools.png", (512, 256)))
    for k in ["LibSDL", "LibGLEW", "LibJson", "LibStb", "LibImGui", "LibSndfile", "LibFonts", "LibTest",
              "Platform"]:
        role(k)
    gap(2)
    heading("SpecialThanks")
    role("L14")
    role("L15")
    role("L16")
    gap(2)
    rows.append(("picture", "Credits_Thanks.png", (720, 320)))
    rows.append(("big", "L4"))
    role("Fin")

    step = {"title": 170, "big": 170, "heading": 150, "role": 95, "name": 120, "gap": 130, "picture": 0}
    # The column from y 520 down to just above the end of the descent, spread evenly.
    units = sum(step[r[0]] * (r[1] if r[0] == "gap" else 1) for r in rows) + \
        sum(r[2][1] + 60 for r in rows if r[0] == "picture")
    top, bottom = 520.0, -11700.0
    stretch = (top - bottom) / units
    objects = [camera(), manager_object("CreditsManager", "CreditsManager")]
    objects.append(picture("Backdrop", "MenuBackground.png", 0, 0, -1, 1920 * 2, 1080 * 2))
    y = top
    count = 0
    for r in rows:
        kind = r[0]
        count += 1
        if kind == "gap":
            y -= step["gap"] * r[1] * stretch
            continue
        if kind == "picture":
            w, h = r[2]
            y -= (h / 2 + 30) * stretch
            objects.append(picture("Picture%d" % count, r[1], 0, y, 2, w, h))
            y -= (h / 2 + 30) * stretch
            continue
        scale = {"title": 1.0, "big": 1.1, "heading": 0.7, "role": 0.5, "name": 0.6}[kind]
        color = {"title": ORANGE, "big": CREAM, "heading": ORANGE, "role": CREAM, "name": SKY}[kind]
        objects.append(label("Line%d" % count, "Credits", r[1], 0, y, 3, scale, color))
        y -= step[kind] * stretch
    # Kodama along the way: two watching from the sides, and one strolling across near the end.
    objects.append(prop("KodamaTop", -700, -300, 4, 1.2))
    objects.append(prop("KodamaMiddle", 720, -5600, 4, 1.2, flip=True, delay=4))
    objects.append(prop("KodamaWalker", -1200, -11000, 4, 1.0, flip=True, velocity=60.0, limit=1500.0))
    # The camera's start is set by the manager; it is placed there already for the editor's view.
    objects[0]["components"][0]["Position"] = [0.0, 100.0, 20.0]
    return objects


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    scenes = os.path.join(root, "Scenes")
    for name, objects in [character_screen("MenuCharacterMulti", "CharacterSeletManager", False),
                          character_screen("MenuCharacterSingle", "SingleCharacterSeletManager", True)]:
        write_scene(scenes, name, objects)
    write_scene(scenes, "MenuMapS", stage_screen())
    write_scene(scenes, "Credits", credits_scene())
    with open(os.path.join(root, "Archetypes", "AISelection.arch"), "w") as out:
        json.dump(ai_selection(), out, indent=4)
        out.write("\n")


if __name__ == "__main__":
    main()
