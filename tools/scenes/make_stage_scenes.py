#!/usr/bin/env python3
"""Writes the four fight stages' scene files (data/Scenes/BGYokai.json, BGMoth.json, BGCat.json, BGMafia.json).

Each stage: two parallax spaces ("Far", "Mid") with the stage's sky and middle layers, the fighters' space
"Main" (ground picture, floor, walls, the fight camera with its controller, hit-stop and effects, the match flow
with its sound component, the spawner) and the fixed UI space "Space 5" (life bar, clock backdrop, portraits,
win markers, the black fade picture and the seven pause pages with their buttons and sliders). Run from the
repository root after changing the layout; the scene files are committed.
"""
import json
import os

BLEND = {"BlendMode": "AlphaBlending", "Blending Mode": 0, "mBlendDstA": 771, "mBlendDstRGB": 771,
         "mBlendEq": 32774, "mBlendEqIdx": 0, "mBlendSrcA": 770, "mBlendSrcRGB": 770}


def transform(x, y, z=0.0, sx=1.0, sy=1.0):
    return {"_type": "TransformComp", "Position": [float(x), float(y), float(z)], "Rotation": 0.0,
            "Scale": [float(sx), float(sy)]}


def picture(texture, color=(1.0, 1.0, 1.0, 1.0), shader="TextureMap"):
    block = {"_type": "Renderable", "Color R": color[0], "Color G": color[1], "Color B": color[2],
             "Color A": color[3], "Model": "data\\Models\\Quad.model",
             "ShaderProgram": "data\\Shaders\\%s.shader" % shader, "Texture": "data/Images/" + texture}
    block.update(BLEND)
    return block


def label(category, key, color=(0.114, 0.106, 0.18, 1.0)):
    block = {"_type": "LangText", "Alignment": 4, "Color R": color[0], "Color G": color[1], "Color B": color[2],
             "Color A": color[3], "FontRes": "Cynax_V1.ttf", "Model": "data\\Models\\Quad.model",
             "ShaderProgram": "data\\Shaders\\text.shader", "Text": "", "Texture": "data/Fonts/Cynax_V1.png",
             "mKey": category, "mInnerKey": key}
    block.update(BLEND)
    return block


def obj(name, components, tag="", children=None):
    return {"children": children, "components": components, "locked": False, "name": name, "tag": tag,
            "uid": 4294967295}


def camera(order, clear, controller=None, extra=(), view=(1600.0, 900.0), tag="", color=(0.0, 0.0, 0.0, 1.0)):
    comps = [transform(0, 0, 20), {"_type": "Camera", "ClearViewport": clear, "DrawOrder": order,
                                   "ViewRectangle": list(view), "Viewport": [0.0, 0.0, 1920.0, 1080.0],
                                   "ViewportColor": list(color)}]
    if controller:
        comps.append({"_type": "CameraController", "Camera Speed": 0.1, "Camera X Speed": 1.0,
                      "CameraOffset X": 0.0, "CameraOffset Y": 6000.0, "Left Limit": -controller,
                      "Right Limit": controller, "mbLimitingMainCam": tag == "MainCamera", "mRealZoom": 1200.0})
    comps.extend(extra)
    return obj("Camera", comps, tag)


def solid(name, tag, x, y, sx, sy):
    return obj(name, [transform(x, y, 0, sx, sy),
                      {"_type": "RigidBody", "Drag": 1.0, "Gravity": [0.0, 0.0, 0.0], "InvMass": 1.0},
                      {"_type": "Collider", "ColliderType": 2, "Ghost": False, "Position": [0.0, 0.0, 0.0],
                       "Render": False, "Rotation": 0.0, "Scale": [1.0, 1.0], "Static": True}], tag)


def links(names, i):
    n = len(names)
    return {"bTop": names[(i - 1) % n], "bBottom": names[(i + 1) % n], "bLeft": "", "bRight": ""}


def page(prefix, tag, title, buttons, extra_children=(), panel=(760, 900)):
    """A pause page: root with its ButtonsManager, a panel, a title, then one plate and label per button.
    buttons: list of (name, component block without the links, label key or None, y)."""
    names = [prefix + b[0] for b in buttons]
    manager = {"_type": "ButtonsManager", "Number of buttons": len(buttons), "Stick Delay": 0.2,
               "Stick Reaction Range": 0.5}
    for i, n in enumerate(names):
        manager["Button%d" % i] = n
    children = [obj(prefix + "Panel", [transform(0, -20, 1, panel[0], panel[1]), picture("MenuPanel.png")])]
    if title:
        children.append(obj(prefix + "Title", [transform(0, 335, 3, 0.78, 0.78),
                                               label("Button", title, (0.98, 0.953, 0.89, 1.0))]))
    children.extend(extra_children)
    for i, (name, block, text, y) in enumerate(buttons):
        block = dict(block)
        block.update(links(names, i))
        children.append(obj(prefix + name, [transform(0, y, 2, 600, 104), picture("ButtonPlate.png"), block]))
        if text:
            children.append(obj(prefix + name + "Label", [transform(0, y - 4, 3, 0.46, 0.46), label("Button", text)]))
    return obj(prefix + "Page", [transform(0, 0, 5), manager], tag, children)


def state_button(state):
    return {"_type": "StateButton", "StateName": state}


def ui_space(training):
    objs = [camera(10, False, view=(1920.0, 1080.0))]
    # The round clock stands at y 420 with its digits reaching up to about y 450: the bar (70 high, its
    # divider 80) sits above that, and the clock's backdrop tucks its top edge under the bar.
    objs.append(obj("LifeBar", [transform(0, 498, 2), {"_type": "SkeletonAnimComp", "spineData": "LifeBar.spinedata"},
                                dict({"_type": "SkeletonRenderable", "Color R": 1.0, "Color G": 1.0, "Color B": 1.0,
                                      "Color A": 1.0, "ShaderProgram": "data\\Shaders\\TextureMap.shader"}, **BLEND),
                                {"_type": "LifeBar"}]))
    objs.append(obj("vr", [transform(0, 415, -1, 170, 100), picture("ClockBackdrop.png", (0.29, 0.27, 0.47, 0.9))]))
    objs.append(obj("LeftPortrait", [transform(-598, 350, 3, 167, 167), picture("Default.png")], "LIcon"))
    objs.append(obj("RightPortrait", [transform(590, 350, 3, -167, 167), picture("Default.png")], "RIcon"))
    for name, x in (("LWin1", -470), ("LWin2", -400), ("RWin1", 470), ("RWin2", 400)):
        objs.append(obj(name, [transform(x, 400, 3, 52, 52), picture("WinMarker.png")]))
    objs.append(obj("BlackBG", [transform(0, 0, 17, 1920, 1080), picture("BlackBG.png")]))

    pause_buttons = [("Resume", state_button("GameLoop"), "Resume", 190),
                     ("Settings", state_button("Settings"), "Settings", 70),
                     ("Controls", state_button("Controls1"), "Controls", -50)]
    if training:
        pause_buttons.append(("ToggleAI", {"_type": "ToggleAIButton", "HasAI": False}, "ToggleAI", -170))
    pause_buttons.append(("MainMenu", {"_type": "SceneButton", "SceneName": "MainMenu"}, "MainMenu",
                          -290 if training else -170))
    objs.append(page("Pause", "Pause", "Pause", pause_buttons))
    objs.append(page("Settings", "Settings", "Settings",
                     [("Sound", state_button("SoundMenu"), "Sound", 190),
                      ("Language", state_button("LanguageMenu"), "Language", 70),
                      ("Screen", state_button("ScreenMenu"), "Screen", -50),
                      ("Back", state_button("Pause"), "Back", -290)]))
    sliders = [obj("SoundMasterSlider", [transform(0, 90, 3, 560, 48), picture("White.png", shader="Slider"),
                                         {"_type": "VolumeSlider", "Brain": [{"InitState": "null", "States": []}]}]),
               obj("SoundMusicSlider", [transform(0, -160, 3, 560, 48), picture("White.png", shader="Slider"),
                                        {"_type": "MusicSlider", "Brain": [{"InitState": "null", "States": []}]}]),
               obj("SoundMasterLabel", [transform(0, 186, 3, 0.42, 0.42), label("Text", "GameVolume")]),
               obj("SoundMusicLabel", [transform(0, -64, 3, 0.42, 0.42), label("Text", "MusicVolume")])]
    objs.append(page("Sound", "SoundSettings", "Sound",
                     [("MasterButton", {"_type": "SliderButton", "SliderName": "SoundMasterSlider", "InGameMenu": True},
                       None, 190),
                      ("MusicButton", {"_type": "SliderButton", "SliderName": "SoundMusicSlider", "InGameMenu": True},
                       None, -60),
                      ("Back", state_button("Settings"), "Back", -330)], sliders))
    langs = ["English", "Spanish", "Basque"]
    objs.append(page("Language", "LanguageSettings", "Language",
                     [(l, {"_type": "LanguageButton", "buttonLang": i}, l, 190 - i * 120) for i, l in enumerate(langs)] +
                     [("Back", state_button("Settings"), "Back", -290)]))
    objs.append(page("Screen", "ScreenSettings", "Screen",
                     [("Res%d" % r, {"_type": "ResolutionButton", "Resolution": r}, None, 190 - i * 120)
                      for i, r in enumerate((1080, 900, 720))] + [("Back", state_button("Settings"), "Back", -290)],
                     [obj("ScreenRes%dText" % r, [transform(0, 186 - i * 120, 3, 0.46, 0.46),
                                                  {"_type": "TextRenderable", "Alignment": 4, "Color R": 0.114,
                                                   "Color G": 0.106, "Color B": 0.18, "Color A": 1.0,
                                                   "FontRes": "Cynax_V1.ttf", "Model": "data\\Models\\Quad.model",
                                                   "ShaderProgram": "data\\Shaders\\text.shader",
                                                   "Text": "%d" % r, "Texture": "data/Fonts/Cynax_V1.png", **BLEND}])
                      for i, r in enumerate((1080, 900, 720))]))
    objs.append(page("ControlsA", "Controls1", "Controls",
                     [("Next", state_button("Controls2"), "Controls", -330), ("Back", state_button("Pause"), "Back", -450)],
                     [obj("ControlsAKeys", [transform(-170, 40, 3, 300, 520), picture("ControlsKeysP1.png")]),
                      obj("ControlsAKeys2", [transform(170, 40, 3, 300, 520), picture("ControlsKeysP2.png")])],
                     panel=(900, 1040)))
    objs.append(page("ControlsB", "Controls2", "Controls",
                     [("Back", state_button("Pause"), "Back", -450)],
                     [obj("ControlsBPad", [transform(0, 40, 3, 420, 520), picture("ControlsPad.png")])],
                     panel=(900, 1040)))
    return {"children": objs, "components": None, "locked": False, "name": "Space 5", "tag": "", "uid": 4294967295}


# The fight camera follows the fighters' midpoint up to +-CAMERA_LIMIT and never shows less than
# MIN_VIEW_WIDTH (its 1600-wide view at the smallest zoom, 1.2): it sees out to +-(1500 + 960). The walls'
# inner faces stand inside that reach, so a fighter pressed against a wall stays on screen. The walls are far
# thicker than any fighter's body box: a box wider than a wall could straddle it, and two boxes crossing like a
# plus sign do not touch, so the wall would let the fighter through.
CAMERA_LIMIT = 1500.0
MIN_VIEW_WIDTH = 1920.0
WALL_WIDTH = 2000.0
WALL_FACE = 2300.0
assert WALL_FACE < CAMERA_LIMIT - 1.0 + MIN_VIEW_WIDTH / 2


def stage(name, character):
    far = [camera(0, True, 700.0), obj("Sky", [transform(0, 150, 0, 4400, 2475),
                                               picture("Stage%sSky.png" % character)])]
    mid = [camera(1, False, 800.0), obj("Landmarks", [transform(0, 60, 0, 4000, 2250),
                                                       picture("Stage%sMid.png" % character)])]
    wall_x = WALL_FACE + WALL_WIDTH / 2
    main = [camera(2, False, CAMERA_LIMIT, extra=({"_type": "FrameFreeze"}, {"_type": "VFXManager"}),
                   tag="MainCamera"),
            obj("Ground", [transform(0, -692, -1, 6000, 750), picture("Stage%sGround.png" % character)]),
            solid("Floor", "Floor", 0, -817, 20000, 1000),
            solid("LeftWall", "Wall", -wall_x, 1000, WALL_WIDTH, 4000),
            solid("RightWall", "Wall", wall_x, 1000, WALL_WIDTH, 4000),
            obj("Match", [transform(0, 0, 0), {"_type": "InGameStatesManager"},
                          {"_type": "AudioComp"}]),
            obj("Spawner", [transform(0, 0, 0), {"_type": "Spawner"}], "Spawner")]
    spaces = [{"children": far, "components": None, "locked": False, "name": "Far", "tag": "", "uid": 4294967295},
              {"children": mid, "components": None, "locked": False, "name": "Mid", "tag": "", "uid": 4294967295},
              {"children": main, "components": None, "locked": False, "name": "Main", "tag": "", "uid": 4294967295},
              ui_space(True)]
    return {"name": name, "spaces": spaces}


def main():
    for name, character in (("BGYokai", "Yokai"), ("BGMoth", "Moth"), ("BGCat", "Cat"), ("BGMafia", "Mafia")):
        path = os.path.join("data", "Scenes", name + ".json")
        with open(path, "w") as f:
            json.dump(stage(name, character), f, indent=4)
            f.write("\n")


if __name__ == "__main__":
    main()
