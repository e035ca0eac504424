#!/usr/bin/env python3
"""Writes the menu scenes (data/Scenes) and the warning box (data/Archetypes/Warning.arch).

The menus are laid out here once, in code, so every page shares one look: the night-grove backdrop, a framed
panel, near-white button plates with their labels through the language tables, and a hint line. Run it from
the repository root after changing a layout and commit the files it writes.
"""
import json
import os

NAVY = [0.114, 0.106, 0.18]
CREAM = [0.98, 0.953, 0.89]
ORANGE = [0.941, 0.627, 0.376]
SKY = [0.416, 0.722, 0.902]

PLATE_W, PLATE_H = 600.0, 104.0


def transform(x, y, z, sx=1.0, sy=1.0):
    return {"_type": "TransformComp", "Position": [float(x), float(y), float(z)], "Rotation": 0.0,
            "Scale": [float(sx), float(sy)]}


def blend(block):
    block.update({"BlendMode": "AlphaBlending", "Blending Mode": 0, "mBlendDstA": 771, "mBlendDstRGB": 771,
                  "mBlendEq": 32774, "mBlendEqIdx": 0, "mBlendSrcA": 770, "mBlendSrcRGB": 770})
    return block


def sprite(texture, color=(1.0, 1.0, 1.0), alpha=1.0, shader="TextureMap.shader"):
    return blend({"_type": "Renderable", "Color R": color[0], "Color G": color[1], "Color B": color[2],
                  "Color A": alpha, "Model": "data\\Models\\Quad.model",
                  "ShaderProgram": "data\\Shaders\\" + shader, "Texture": "data/Images/" + texture})


def lang_text(category, key, color, alignment=4, alpha=1.0):
    return blend({"_type": "LangText", "Alignment": alignment, "Color R": color[0], "Color G": color[1],
                  "Color B": color[2], "Color A": alpha, "FontRes": "Cynax_V1.ttf",
                  "Model": "data\\Models\\Quad.model", "ShaderProgram": "data\\Shaders\\text.shader",
                  "Text": "", "Texture": "data/Fonts/Cynax_V1.png", "mKey": category, "mInnerKey": key})


def obj(name, components, tag="", children=None):
    return {"children": children or None, "components": components, "locked": False, "name": name, "tag": tag,
            "uid": 4294967295}


def camera():
    return obj("Camera", [transform(0, 0, 20),
                          {"_type": "Camera", "ClearViewport": True, "DrawOrder": 0, "ViewRectangle": [1920.0, 1080.0],
                           "Viewport": [0.0, 0.0, 1920.0, 1080.0], "ViewportColor": NAVY + [1.0]}])


def label(name, category, key, x, y, z, scale, color, alignment=4, alpha=1.0):
    return obj(name, [transform(x, y, z, scale, scale), lang_text(category, key, color, alignment, alpha)])


def picture(name, texture, x, y, z, w, h, color=(1.0, 1.0, 1.0), alpha=1.0):
    return obj(name, [transform(x, y, z, w, h), sprite(texture, color, alpha)])


class Page:
    """One menu scene: its objects and its buttons in navigation order."""

    def __init__(self, name):
        self.name = name
        self.objects = [camera(), picture("Background", "MenuBackground.png", 0, 0, 0, 1920, 1080)]
        self.buttons = []  # (name, x, y)
        self.button_objects = []

    def add(self, o):
        self.objects.append(o)

    def button(self, name, kind, keys, x, y, label_key, label_category="Button", label_dx=0.0, label_scale=0.46,
               width=PLATE_W):
        block = {"_type": kind, "bTop": "", "bBottom": "", "bLeft": "", "bRight": ""}
        block.update(keys)
        self.button_objects.append(obj(name, [transform(x, y, 2, width, PLATE_H), sprite("ButtonPlate.png"), block]))
        self.buttons.append((name, x, y))
        self.add(label(name + "Label", label_category, label_key, x + label_dx, y - 4, 3, label_scale, NAVY))

    def column(self):
        """Links the buttons top to bottom (and wraps around)."""
        names = [b[0] for b in self.buttons]
        for i, o in enumerate(self.button_objects):
            block = o["components"][2]
            block["bTop"] = names[i - 1]
            block["bBottom"] = names[(i + 1) % len(names)]

    def link(self, a, direction, b):
        key = {"up": "bTop", "down": "bBottom", "left": "bLeft", "right": "bRight"}[direction]
        for o in self.button_objects:
            if o["name"] == a:
                o["components"][2][key] = b

    def manager(self):
        block = {"_type": "ButtonsManager", "Number of buttons": len(self.buttons), "Stick Delay": 0.2,
                 "Stick Reaction Range": 0.5}
        for i, (name, _, _) in enumerate(self.buttons):
            block["Button%d" % i] = name
        return obj("ButtonManager", [block], tag="ButtonManager")

    def write(self, folder):
        # The navigation object comes before the buttons: a warning box a button opens must update after it in
        # the same frame, so the confirm that opened the box is the one that arms its close button.
        objects = self.objects[:2] + [self.manager()] + self.objects[2:] + self.button_objects
        names = [o["name"] for o in objects]
        assert len(names) == len(set(names)), self.name
        scene = {"name": self.name, "spaces": [{"children": objects, "components": None, "locked": False,
                                                "name": "Main", "tag": "", "uid": 4294967295}]}
        with open(os.path.join(folder, self.name + ".json"), "w") as out:
            json.dump(scene, out, indent=4)
            out.write("\n")


def panel(page, y, w=760, h=900, texture="MenuPanel.png"):
    page.add(picture("Panel", texture, 0, y, 1, w, h))


def title(page, category, key, y):
    page.add(label("Title", category, key, 0, y, 3, 0.78, CREAM))


def hint(page, y=-505):
    """The confirm keys of the keyboard and the pad, left and right under the panel."""
    page.add(label("HintKeys", "Text", "PressSpaceS", -200, y, 3, 0.32, CREAM, alpha=0.75))
    page.add(label("HintPad", "Text", "PressAS", 200, y, 3, 0.32, CREAM, alpha=0.75))


def main_menu():
    p = Page("MainMenu")
    p.add(picture("GameTitle", "MenuTitle.png", 0, 345, 1, 1024, 220))
    panel(p, -145, 760, 700)
    for i, (name, kind, keys, text) in enumerate([
            ("PlayButton", "SceneButton", {"SceneName": "GameModeMenu"}, "Play"),
            ("SettingsButton", "SceneButton", {"SceneName": "SettignsMenu"}, "Settings"),
            ("ControlsButton", "SceneButton", {"SceneName": "ControllerMenu"}, "Controls"),
            ("CreditsButton", "SceneButton", {"SceneName": "Credits"}, "Credits"),
            ("ExitButton", "WarningButton", {}, "Exit")]):
        p.button(name, kind, keys, 0, 110 - i * 125, text)
    p.column()
    hint(p)
    return p


def game_mode_menu():
    p = Page("GameModeMenu")
    panel(p, -20, 760, 940)
    title(p, "Button", "Play", 360)
    modes = [("VersusButton", 0, "MenuCharacterMulti", "Multiplayer"),
             ("SingleButton", 1, "MenuCharacterSingle", "SinglePlayer"),
             ("StoryButton", 2, "CorruptedLobby", "StoryMode"),
             ("TrainingButton", 3, "MenuCharacterSingle", "Training")]
    for i, (name, mode, scene, text) in enumerate(modes):
        p.button(name, "GameModeButton", {"SceneName": scene, "GameMode": mode}, 0, 215 - i * 125, text)
    p.button("BackButton", "SceneButton", {"SceneName": "MainMenu"}, 0, -345, "Back")
    p.column()
    hint(p)
    return p


def tick_row(p, name, kind, y, text, tick_name):
    p.button(name, kind, {}, 0, y, text, label_category="Text", label_dx=-45, label_scale=0.4)
    p.add(picture(tick_name + "Box", "TickBox.png", 235, y, 3, 64, 64))
    p.add(picture(tick_name, "TickMark.png", 235, y + 4, 4, 72, 72))


def settings_menu():
    p = Page("SettignsMenu")
    panel(p, -30, 760, 900)
    title(p, "Button", "Settings", 355)
    p.button("LanguageButton", "SceneButton", {"SceneName": "Language"}, 0, 235, "Language")
    p.button("SoundButton", "SceneButton", {"SceneName": "SoundMenu"}, 0, 115, "Sound")
    p.button("ScreenButton", "SceneButton", {"SceneName": "ScreenResolution"}, 0, -5, "Screen")
    tick_row(p, "CameraShakeButton", "CameraShakeButton", -125, "CameraShake", "Tick")
    tick_row(p, "VsyncButton", "VsyncButton", -245, "V-SYNC", "VTick")
    p.button("BackButton", "SceneButton", {"SceneName": "MainMenu"}, 0, -385, "Back")
    p.column()
    hint(p)
    return p


def language_menu():
    p = Page("Language")
    panel(p, -5, 760, 990)
    title(p, "Button", "Language", 405)
    for i, text in enumerate(["English", "Spanish", "Basque", "Polish", "French", "German"]):
        p.button(text + "Button", "LanguageButton", {"buttonLang": i}, 0, 290 - i * 112, text)
    p.button("BackButton", "SceneButton", {"SceneName": "SettignsMenu"}, 0, -410, "Back")
    p.column()
    hint(p, -523)
    return p


def sound_menu():
    p = Page("SoundMenu")
    panel(p, -20, 760, 860)
    title(p, "Button", "Sound", 335)
    rows = [("MasterVolumeButton", "MasterSlider", "VolumeSlider", "GameVolume", 190),
            ("MusicVolumeButton", "MusicSlider", "MusicSlider", "MusicVolume", -60)]
    for button, slider, kind, text, y in rows:
        p.button(button, "SliderButton", {"SliderName": slider, "InGameMenu": False}, 0, y, text,
                 label_category="Text", label_scale=0.42)
        p.add(obj(slider, [transform(0, y - 100, 3, 560, 48), sprite("White.png", shader="Slider.shader"),
                           {"_type": kind, "Brain": [{"InitState": "null", "States": []}]}]))
    p.button("BackButton", "SceneButton", {"SceneName": "SettignsMenu"}, 0, -330, "Back")
    p.column()
    hint(p)
    return p


def resolution_menu():
    p = Page("ScreenResolution")
    panel(p, -20, 760, 820)
    title(p, "Text", "Resolution", 310)
    for i, height in enumerate([1080, 900, 720]):
        p.button("Res%dButton" % height, "ResolutionButton", {"Resolution": height}, 0, 180 - i * 125,
                 "Res%d" % height)
    p.add(label("WindowNote", "Text", "WindowedOnly", 0, -205, 3, 0.32, ORANGE))
    p.button("BackButton", "SceneButton", {"SceneName": "SettignsMenu"}, 0, -320, "Back")
    p.column()
    hint(p)
    return p


def controls_page(name, heading, pictures, rows, top, buttons):
    p = Page(name)
    panel(p, -20, 1640, 1000, "MenuPanelWide.png")
    title(p, "Button" if heading == "Controls" else "Text", heading, 420)
    columns = [("Player1", "Text", "Player1", -230), ("Player2", "Text", "Player2", 170),
               ("Gamepad", "Text", "Gamepad", 570)]
    height = 120 * len(rows)
    for (header, category, key, x), texture in zip(columns, pictures):
        p.add(label(header + "Header", category, key, x, top + 45, 3, 0.44, ORANGE))
        p.add(picture(header + "Keys", texture, x, top - height / 2, 2, 360, height))
    for i, (category, key) in enumerate(rows):
        p.add(label("Row%dLabel" % i, category, key, -740, top - 56 - 120 * i, 3, 0.4, CREAM, alignment=1))
    for button_name, scene, text, x, y in buttons:
        p.button(button_name, "SceneButton", {"SceneName": scene}, x, y, text, width=560)
    return p


def controller_menu():
    p = controls_page("ControllerMenu", "Controls", ["MenuKeysP1.png", "MenuKeysP2.png", "MenuKeysPad.png"],
                      [("Text", "Move"), ("Text", "Accept"), ("Text", "Decline"), ("Button", "Back")], 280,
                      [("FightControlsButton", "ControlsMenu", "Continue", -310, -330),
                       ("BackButton", "MainMenu", "Back", 310, -330)])
    p.link("FightControlsButton", "right", "BackButton")
    p.link("BackButton", "left", "FightControlsButton")
    return p


def controls_menu():
    p = controls_page("ControlsMenu", "Fight", ["ControlsKeysP1.png", "ControlsKeysP2.png", "ControlsPad.png"],
                      [("Text", "Move"), ("Text", "Block"), ("Text", "FastAttack"), ("Text", "MediumAttack"),
                       ("Text", "HardAttack")], 300, [("BackButton", "ControllerMenu", "Back", 0, -420)])
    return p


def warning_box():
    """The exit question over the main menu: "No" first, so the cursor opens on the safe answer."""
    children = [
        picture("WarningDimmer", "White.png", 0, 0, 0, 1920, 1080, NAVY, 0.72),
        picture("WarningBacking", "White.png", 0, 0, 0.05, 872, 392, NAVY),
        picture("WarningPanel", "WarningPanel.png", 0, 0, 0.1, 900, 420),
        label("WarningQuestion", "Dialogue", "Exit", 0, 80, 0.3, 0.5, CREAM),
    ]
    buttons = [("No", "CloseButton", -210, "No", "Yes"), ("Yes", "ExitButton", 210, "Yes", "No")]
    for name, kind, x, text, other in buttons:
        block = {"_type": kind, "bTop": "", "bBottom": "", "bLeft": other, "bRight": other}
        children.append(obj(name, [transform(x, -70, 0.2, 340, PLATE_H), sprite("ButtonPlate.png"), block]))
        children.append(label(name + "Label", "Button", text, x, -74, 0.3, 0.46, NAVY))
    manager = {"_type": "ButtonsManager", "Number of buttons": 2, "Stick Delay": 0.2, "Stick Reaction Range": 0.5,
               "Button0": "No", "Button1": "Yes"}
    return obj("Warning", [transform(0, 0, 18), manager], children=children)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    scenes = os.path.join(root, "Scenes")
    for page in [main_menu(), game_mode_menu(), settings_menu(), language_menu(), sound_menu(), resolution_menu(),
                 controller_menu(), controls_menu()]:
        page.write(scenes)
    os.makedirs(os.path.join(root, "Archetypes"), exist_ok=True)
    with open(os.path.join(root, "Archetypes", "Warning.arch"), "w") as out:
        json.dump(warning_box(), out, indent=4)
        out.write("\n")


if __name__ == "__main__":
    main()
