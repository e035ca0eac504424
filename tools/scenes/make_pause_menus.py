#!/usr/bin/env python3
"""Writes the story's pause menu and its pages (data/Archetypes/InGame*.arch, Controls1.arch, Controls2.arch).

The dialogue screen instances these hidden over the lobby and its pause states show one at a time. They take
the main menus' look (make_menu_scenes.py): a dimmer over the dialogue, the framed panel, the button plates
with their labels through the language tables, and the hint line. All the pages live in one scene at once, so
every object is named after its page and no name is used twice (the buttons find their neighbours, sliders
and ticks by name). Each page's root holds its ButtonsManager, which the sound page's slider buttons hand the
cursor back to. Run it from the repository root after changing a layout and commit the files it writes.
"""
import json
import os

from make_menu_scenes import CREAM, NAVY, ORANGE, PLATE_H, PLATE_W, label, obj, picture, sprite, transform

# Over the dialogue text (depth 15) and under the camera.
DEPTH = 16


class Sheet:
    """One menu archetype: a root with its ButtonsManager, the pictures and labels, then the buttons.

    The buttons come last so the objects they look up by name (labels, ticks, sliders) exist when they start.
    """

    def __init__(self, root, tag, prefix):
        self.root, self.tag, self.prefix = root, tag, prefix
        self.objects = [picture(prefix + "Dimmer", "White.png", 0, 0, 0, 1920, 1080, NAVY, 0.6)]
        self.buttons = []  # (name, component block)
        self.button_objects = []

    def add(self, o):
        self.objects.append(o)

    def panel(self, y, w, h, texture="MenuPanel.png"):
        # The panel art lets its backdrop through a little; over the lobby that backdrop would show, so a solid
        # backing sits inside the frame, as under the warning box.
        self.add(picture(self.prefix + "Backing", "White.png", 0, y, 0.5, w - 28, h - 28, NAVY))
        self.add(picture(self.prefix + "Panel", texture, 0, y, 1, w, h))

    def title(self, category, key, y):
        self.add(label(self.prefix + "Title", category, key, 0, y, 3, 0.78, CREAM))

    def hint(self, y):
        self.add(label(self.prefix + "HintKeys", "Text", "PressSpaceS", -200, y, 3, 0.32, CREAM, alpha=0.75))
        self.add(label(self.prefix + "HintPad", "Text", "PressAS", 200, y, 3, 0.32, CREAM, alpha=0.75))

    def button(self, name, kind, keys, x, y, label_key, label_category="Button", label_dx=0.0, label_scale=0.46,
               width=PLATE_W):
        block = {"_type": kind, "bTop": "", "bBottom": "", "bLeft": "", "bRight": ""}
        block.update(keys)
        self.button_objects.append(obj(name, [transform(x, y, 2, width, PLATE_H), sprite("ButtonPlate.png"), block]))
        self.buttons.append((name, block))
        self.add(label(name + "Label", label_category, label_key, x + label_dx, y - 4, 3, label_scale, NAVY))

    def state_button(self, name, state, x, y, text, **kw):
        self.button(name, "StateButton", {"StateName": state}, x, y, text, **kw)

    def column(self):
        """Links the buttons top to bottom (and wraps around)."""
        names = [b[0] for b in self.buttons]
        for i, (_, block) in enumerate(self.buttons):
            block["bTop"] = names[i - 1]
            block["bBottom"] = names[(i + 1) % len(names)]

    def row(self):
        """Links the buttons left to right (and wraps around)."""
        names = [b[0] for b in self.buttons]
        for i, (_, block) in enumerate(self.buttons):
            block["bLeft"] = names[i - 1]
            block["bRight"] = names[(i + 1) % len(names)]

    def block(self):
        manager = {"_type": "ButtonsManager", "Number of buttons": len(self.buttons), "Stick Delay": 0.2,
                   "Stick Reaction Range": 0.5}
        for i, (name, _) in enumerate(self.buttons):
            manager["Button%d" % i] = name
        root = obj(self.root, [transform(0, 0, DEPTH), manager], tag=self.tag,
                   children=self.objects + self.button_objects)
        return root


def tick_row(s, name, kind, y, text, tick_name):
    s.button(name, kind, {}, 0, y, text, label_category="Text", label_dx=-45, label_scale=0.4)
    s.add(picture(tick_name + "Box", "TickBox.png", 235, y, 3, 64, 64))
    s.add(picture(tick_name, "TickMark.png", 235, y + 4, 4, 72, 72))


def pause_page():
    # Resume first: the cursor opens on going back to the story.
    s = Sheet("InGamePause", "Pause", "Pause")
    s.panel(-10, 760, 740)
    s.title("Button", "Pause", 270)
    s.state_button("Resume", "", 0, 140, "Resume")
    s.state_button("PauseSettings", "Settings", 0, 20, "Settings")
    s.state_button("PauseControls", "Controls1", 0, -100, "Controls")
    s.button("PauseToMenu", "SceneButton", {"SceneName": "MainMenu"}, 0, -220, "MainMenu")
    s.column()
    s.hint(-430)
    return s


def settings_page():
    s = Sheet("InGameSettings", "Settings", "Settings")
    s.panel(-30, 760, 900)
    s.title("Button", "Settings", 355)
    s.state_button("SettingsLanguage", "LanguageMenu", 0, 235, "Language")
    s.state_button("SettingsSound", "SoundMenu", 0, 115, "Sound")
    s.state_button("SettingsScreen", "ScreenMenu", 0, -5, "Screen")
    # The tick buttons find their marks by these two names.
    tick_row(s, "SettingsCameraShake", "CameraShakeButton", -125, "CameraShake", "Tick")
    tick_row(s, "SettingsVsync", "VsyncButton", -245, "V-SYNC", "VTick")
    s.state_button("SettingsBack", "Pause", 0, -385, "Back")
    s.column()
    s.hint(-505)
    return s


def sound_page():
    s = Sheet("InGameSoundMenu", "SoundSettings", "Sound")
    s.panel(-20, 760, 860)
    s.title("Button", "Sound", 335)
    rows = [("SoundMaster", "VolumeSlider", "GameVolume", 190), ("SoundMusic", "MusicSlider", "MusicVolume", -60)]
    for button, kind, text, y in rows:
        slider = button + "Slider"
        s.add(obj(slider, [transform(0, y - 100, 3, 560, 48), sprite("White.png", shader="Slider.shader"),
                           {"_type": kind, "Brain": [{"InitState": "null", "States": []}]}]))
        s.button(button, "SliderButton", {"SliderName": slider, "InGameMenu": True}, 0, y, text,
                 label_category="Text", label_scale=0.42)
    s.state_button("SoundBack", "Settings", 0, -330, "Back")
    s.column()
    s.hint(-470)
    return s


def language_page():
    s = Sheet("InGameLanguageMenu", "LanguageSettings", "Language")
    s.panel(-5, 760, 990)
    s.title("Button", "Language", 405)
    for i, text in enumerate(["English", "Spanish", "Basque", "Polish", "French", "German"]):
        s.button("Language" + text, "LanguageButton", {"buttonLang": i}, 0, 290 - i * 112, text)
    s.state_button("LanguageBack", "Settings", 0, -410, "Back")
    s.column()
    s.hint(-523)
    return s


def screen_page():
    s = Sheet("InGameScreenMenu", "ScreenSettings", "Screen")
    s.panel(-20, 760, 820)
    s.title("Text", "Resolution", 310)
    for i, height in enumerate([1080, 900, 720]):
        s.button("ScreenRes%d" % height, "ResolutionButton", {"Resolution": height}, 0, 180 - i * 125,
                 "Res%d" % height)
    s.add(label("ScreenWindowNote", "Text", "WindowedOnly", 0, -205, 3, 0.32, ORANGE))
    s.state_button("ScreenBack", "Settings", 0, -320, "Back")
    s.column()
    s.hint(-460)
    return s


def controls_page(root, heading, pictures, rows, top):
    """The controls pictures of the main menus' controls pages, one column per player and one for the pad."""
    s = Sheet(root, root, root)
    s.panel(-20, 1640, 1000, "MenuPanelWide.png")
    s.title("Button" if heading == "Controls" else "Text", heading, 420)
    columns = [("Player1", -230), ("Player2", 170), ("Gamepad", 570)]
    height = 120 * len(rows)
    for (key, x), texture in zip(columns, pictures):
        s.add(label(root + key + "Header", "Text", key, x, top + 45, 3, 0.44, ORANGE))
        s.add(picture(root + key + "Keys", texture, x, top - height / 2, 2, 360, height))
    for i, (category, key) in enumerate(rows):
        s.add(label(root + "Row%dLabel" % i, category, key, -740, top - 56 - 120 * i, 3, 0.4, CREAM, alignment=1))
    return s


def controls1_page():
    s = controls_page("Controls1", "Controls", ["MenuKeysP1.png", "MenuKeysP2.png", "MenuKeysPad.png"],
                      [("Text", "Move"), ("Text", "Accept"), ("Text", "Decline"), ("Button", "Back")], 280)
    s.state_button("Controls1Next", "Controls2", -310, -330, "Continue", width=560)
    s.state_button("Controls1Back", "Pause", 310, -330, "Back", width=560)
    # Side by side, but W and S move between them as on the other pages.
    s.row()
    s.column()
    return s


def controls2_page():
    s = controls_page("Controls2", "Fight", ["ControlsKeysP1.png", "ControlsKeysP2.png", "ControlsPad.png"],
                      [("Text", "Move"), ("Text", "Block"), ("Text", "FastAttack"), ("Text", "MediumAttack"),
                       ("Text", "HardAttack")], 300)
    s.state_button("Controls2Back", "Controls1", 0, -420, "Back", width=560)
    return s


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Archetypes")
    os.makedirs(folder, exist_ok=True)
    names = []
    for sheet in [pause_page(), settings_page(), sound_page(), language_page(), screen_page(), controls1_page(),
                  controls2_page()]:
        root = sheet.block()
        names += [root["name"]] + [o["name"] for o in root["children"]]
        with open(os.path.join(folder, sheet.root + ".arch"), "w") as out:
            json.dump(root, out, indent=4)
            out.write("\n")
    duplicates = sorted({n for n in names if names.count(n) > 1})
    assert not duplicates, duplicates


if __name__ == "__main__":
    main()
