#!/usr/bin/env python3
"""Writes content/scenes/game.json, the one game scene, from the pieces below.

The scene is data: every object, component and setting of the game scene. This script only keeps the
long JSON readable to edit (shared helpers for UI nodes); after changing it run `python3 tools/content.py`
and commit both.
"""
import json
import os

# The content folder: $ROOTWARD_CONTENT_DIR when set (tools/content.py points it at a scratch copy).
ROOT = os.environ.get("ROOTWARD_CONTENT_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def rt(amin=(0, 0), amax=(1, 1), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "settings": {"anchorMin": list(amin), "anchorMax": list(amax),
                                                   "pivot": list(pivot), "sizeDelta": list(size)}}


def sound(name, clip, volume=0.8, pitch=(0.95, 1.05)):
    return {"name": name, "volume": volume, "pitchRange": {"Min": pitch[0], "Max": pitch[1]}, "clip": clip}


AUDIO = {
    "name": "Audio",
    "components": [{"type": "AudioProvider", "settings": {
        "_sourcesPoolSize": 8,
        "_sounds": [
            sound("tap", "sounds/tap.ogg", 0.7, (0.95, 1.05)),
            sound("acid", "sounds/acid.ogg", 0.8, (0.9, 1.05)),
            sound("water", "sounds/water.ogg", 0.8, (0.9, 1.1)),
            sound("tree_grows", "sounds/tree_grows.ogg", 0.8, (1.0, 1.0)),
            sound("upgrade", "sounds/upgrade.ogg", 0.8, (0.98, 1.02)),
            sound("getstar", "sounds/getstar.ogg", 0.8, (1.0, 1.0)),
            sound("bump", "sounds/bump.ogg", 0.7, (0.9, 1.1)),
            sound("lowwater", "sounds/lowwater.ogg", 0.6, (1.0, 1.0)),
            sound("coins", "sounds/coins.ogg", 0.7, (0.98, 1.02)),
        ],
        "_multiSounds": [{"name": "step", "volume": 0.35, "pitchRange": {"Min": 0.85, "Max": 1.15},
                          "clips": ["sounds/step_1.ogg", "sounds/step_2.ogg", "sounds/step_3.ogg",
                                    "sounds/step_4.ogg"]}],
        "_sourcedSounds": [{"name": "growing", "volume": 0.6, "pitchRange": {"Min": 1.0, "Max": 1.0},
                            "source": "Audio/Growing"}],
    }}],
    "children": [{"name": "Growing", "components": [
        {"type": "AudioSource", "settings": {"clip": "sounds/growing.ogg", "loop": True, "volume": 0.6}}]}],
}

CAMERA = {
    "name": "MainCamera", "position": [0, 8, -14],
    "components": [
        {"type": "Camera", "settings": {"FieldOfView": 50, "Aspect": 0.5625, "Background": "#A8DDF2"}},
        {"type": "CameraFollow", "settings": {
            "_camera": "MainCamera", "Target": "World/PlayerRoot/Head",
            "Bounds": {"horizontal": {"Min": -6, "Max": 6}, "vertical": {"Min": -100, "Max": 100}},
            "IsFollowing": False, "Constraints": {"freezeX": False, "freezeY": False, "freezeZ": True},
            "Damp": 0.5}},
    ],
}

with open(os.path.join(ROOT, "config", "tree.json"), encoding="utf-8") as _f:
    TREE = json.load(_f)


def world(screens):
    return {
    "name": "World",
    "children": screens.get("world", []) + [
        {"template": "templates/root.json", "name": "PlayerRoot"},
        {"name": "Tree", "position": [0, 0, 0.05], "components": [{"type": "Tree", "settings": TREE}]},
    ],
    }


def systems(screens):
    return {
        "name": "Systems",
        "components": [
            {"type": "RootManager", "settings": {
                "_growRoot": "World/PlayerRoot", "_tree": "World/Tree", "_depthProgressUI": "UI/DepthGauge",
                "_treeTapBtn": "UI/TreeTap",
                "_speed": {"Config": "config/upgrades/speed.json", "UI": "UI/UpgradeMenu/Pages/Speed"},
                "_water": {"Config": "config/upgrades/water.json", "UI": "UI/UpgradeMenu/Pages/Water"},
                "_number": {"Config": "config/upgrades/number.json", "UI": "UI/UpgradeMenu/Pages/Number"},
                "_length": {"Config": "config/upgrades/length.json", "UI": "UI/UpgradeMenu/Pages/Length"},
                "_money": {"Config": "config/upgrades/bonus.json", "UI": "UI/UpgradeMenu/Pages/Bonus"}}},
            {"type": "GameManager", "settings": dict({
                "_gameVersion": "1.0.0", "_targetFrameRate": 60, "_rootManager": "Systems",
                "_gameConfig": "config/game.json", "_moneyUI": "UI/MoneyCounter"}, **screens["game_manager"])},
            {"type": "TutorialProvider", "settings": {"_tutorials": screens["tutorials"]}},
            {"type": "StartControl", "settings": {"_button": "UI/StartScreen/StartButton", "_gameManager": "Systems"}},
        ] + screens.get("system_components", []),
    }


def ui(screens):
    return {
        "name": "UI",
        # The game area is never wider than 9:16 (content/platform/window.json letterboxes wider
        # windows), so the layouts always get their 1080 units across; taller phones get more height.
        # The elements keep to the screen's safe area (notches, rounded corners).
        "components": [{"type": "Canvas", "settings": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0,
                                                       "sortOrder": 0, "fitSafeArea": True}}, rt()],
        "children": [
            {"template": "ui/depth_gauge.json", "name": "DepthGauge"},
        ] + screens["before_menu"] + [
            {"template": "ui/upgrade_menu.json", "name": "UpgradeMenu"},
            {"template": "ui/money_counter.json", "name": "MoneyCounter"},
        ] + screens["after_menu"],
    }


def main():
    # The screens' own layouts live in content/ui/; the scene places them and wires them.
    with open(os.path.join(ROOT, "ui", "screens_wiring.json"), encoding="utf-8") as f:
        screens = json.load(f)
    scene = {"name": "GameScene", "children": [CAMERA, AUDIO, world(screens), systems(screens), ui(screens)]}
    path = os.path.join(ROOT, "scenes", "game.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
