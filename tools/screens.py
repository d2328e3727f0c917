#!/usr/bin/env python3
"""Writes the screen layouts of content/ui, the tutorial path templates and content/ui/screens_wiring.json.

The layouts are data; this script only keeps the long JSON readable to edit. After changing it run
`python3 tools/content.py` (this script, then tools/scene.py, which reads the wiring) and commit the outputs.
"""
import json
import math
import os

# The content folder: $ROOTWARD_CONTENT_DIR when set (tools/content.py points it at a scratch copy).
ROOT = os.environ.get("ROOTWARD_CONTENT_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
DARK = "#5A3A1E"
CREAM = "#FFF1D6"
COIN = ["sprites/coin.png"]
# Buttons that carry a white text are tinted deeper, so that the text has a contrast of 4.5:1 or more.
TEXT_BUTTON_TINT = {"button_green.png": "#6B998C", "button_orange.png": "#B86B4C"}


class Key(str):
    """A key of content/config/locale.json: the label shows that string in the language in use."""


def T(key):
    return Key(key)


def rt(amin=(0.5, 0.5), amax=None, size=(100, 100), pivot=(0.5, 0.5)):
    amax = amin if amax is None else amax
    return {"type": "RectTransform", "settings": {"anchorMin": list(amin), "anchorMax": list(amax),
                                                   "pivot": list(pivot), "sizeDelta": list(size)}}


def stretch(size=(0, 0)):
    return rt((0, 0), (1, 1), size)


def image(sprite=None, color="#FFFFFF", raycast=False, shape=None, radius=None):
    s = {"color": color, "raycastTarget": raycast}
    if sprite:
        s["sprite"] = "sprites/" + sprite
    if shape:
        s["shape"] = shape
    if radius is not None:
        s["cornerRadius"] = radius
    return {"type": "Image", "settings": s}


def label(text, size, color="#FFFFFF", h="Center", v="Middle", sprites=None, wrap=None):
    s = {("textKey" if isinstance(text, Key) else "text"): text, "fontSize": size, "color": color, "horizontalAlignment": h, "verticalAlignment": v,
         "raycastTarget": False}
    if sprites:
        s["sprites"] = sprites
    if wrap is not None:
        s["wrap"] = wrap
    return {"type": "Label", "settings": s}


def comp(type_, settings=None):
    c = {"type": type_}
    if settings is not None:
        c["settings"] = settings
    return c


def node(name, components, children=None, pos=None, active=None, scale=None):
    n = {"name": name}
    if pos is not None:
        n["position"] = list(pos)
    if scale is not None:
        n["scale"] = scale
    if active is not None:
        n["active"] = active
    n["components"] = components
    if children:
        n["children"] = children
    return n


def text_node(name, text, size, box, pos=(0, 0), color="#FFFFFF", h="Center", sprites=None, anchor=(0.5, 0.5)):
    return node(name, [rt(anchor, size=box), label(text, size, color, h, sprites=sprites)], pos=pos)


def button(name, sprite, box, pos, text=None, font=56, icon=None, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    children = []
    if text is not None:
        children.append(node("Text", [stretch((-40, -20)), label(text, font, sprites=COIN)]))
    if icon:
        children.append(node("Icon", [stretch((-36, -36)), image(icon)]))
    tint = TEXT_BUTTON_TINT.get(sprite, "#FFFFFF") if text is not None else "#FFFFFF"
    return node(name, [rt(anchor, size=box, pivot=pivot), image(sprite, tint, raycast=True), comp("Button")],
                children, pos=pos)


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---- start screen --------------------------------------------------------------------------------

def start_screen():
    tap_hint = node("TapHint", [stretch()], [
        # The level the run will play, high in the sky above the hint; it goes with the hint.
        text_node("Level", "", 76, (800, 110), pos=(0, 330), color=DARK),
        text_node("Text", T("start.tapToStart"), 60, (800, 100), pos=(0, 150), color=DARK),
        # The finger's slow walk is decoration, drawn at the decorative frame rate on a still screen.
        node("Finger", [rt(size=(150, 150), pivot=(0.1, 0.92)), image("finger.png"), comp("DecorativeMotion")],
             pos=(170, -110)),
    ] , )
    tap_hint["components"].append(comp("PathFollowAnimation", {
        "_speed": 70, "_maxDistToTarget": 2, "_playOnCreation": True, "_transform": "TapHint/Finger",
        "_path": [[170, -110], [195, -140]]}))
    start = node("StartButton", [rt(size=(560, 190)), image("button_green.png", TEXT_BUTTON_TINT["button_green.png"],
                                                            raycast=True), comp("Button")],
                 # The text breathes (UIManager) as decoration too.
                 [node("Text", [stretch((-40, -30)), label(T("start.start"), 88), comp("DecorativeMotion")])],
                 pos=(0, -60))
    return node("StartScreen", [stretch()], [tap_hint, start])


# ---- settings menu -------------------------------------------------------------------------------

def switch(row):
    base = "Menu/" + row + "/Switch"
    # 132 units tall: 44 CSS px on a 360 px wide phone, a thumb's width.
    return node("Switch", [rt((1, 0.5), size=(240, 132), pivot=(1, 0.5)), image("switch_track_off.png", raycast=True),
                           comp("SwitchToggleUI", {"_tumblerSliderUI": base + "/KnobTrack/Knob",
                                                   "_onUI": [base + "/OnTrack"], "_offUI": [],
                                                   "_switchDuration": 0.4})],
                [node("OnTrack", [stretch(), image("switch_track_on.png")], active=False),
                 node("KnobTrack", [stretch((-132, 0))], [
                     node("Knob", [rt((0, 0.5), size=(112, 112)), image("switch_knob.png"),
                                   comp("SliderUI", {"_rectTransform": base + "/KnobTrack/Knob", "_orientation": "Horizontal"})])])])


def settings_row(name, icon, text, y, control=None):
    return node(name, [rt(size=(720, 140))], [
        node("Icon", [rt((0, 0.5), size=(110, 110), pivot=(0, 0.5)), image(icon)]),
        node("Label", [rt((0, 0.5), size=(300, 100), pivot=(0, 0.5)), label(text, 60, DARK, "Left")], pos=(140, 0)),
        control or switch(name),
    ], pos=(0, y))


def language_button():
    # Shows the language in use by its own name; a press steps to the next one.
    return button("Button", "button_orange.png", (240, 132), (0, 0), text="", font=48, anchor=(1, 0.5),
                  pivot=(1, 0.5))


def backup_row(y):
    # Back up and restore side by side; the line under them says how the last one went.
    return node("Backup", [rt(size=(740, 132))], [
        button("BackupButton", "button_orange.png", (360, 132), (-190, 0), text=T("settings.backup"), font=38),
        button("RestoreButton", "button_orange.png", (360, 132), (190, 0), text=T("settings.restore"), font=38),
    ], pos=(0, y))


def settings_menu():
    return node("SettingsMenu", [stretch(), comp("GameSettings", {
        "_openBtn": "SettingsButton", "_closeBtn": "Menu/CloseButton", "_darkingUI": "Dimmer", "_menu": "Menu",
        "_soundToggle": "Menu/Sound/Switch", "_vibrationToggle": "Menu/Vibration/Switch",
        "_languageBtn": "Menu/Language/Button", "_languageTextUI": "Menu/Language/Button/Text",
        "_menuShowingDuration": 0.4}), comp("ProgressBackupUI", {
        "_backupBtn": "Menu/Backup/BackupButton", "_restoreBtn": "Menu/Backup/RestoreButton",
        "_lineTextUI": "Menu/BackupLine"})], [
        # Slides out left by its right edge (the start screen's manager measures it).
        button("SettingsButton", "button_orange.png", (140, 140), (24, -60), icon="icon_settings.png",
               anchor=(0, 1), pivot=(0, 1)),
        node("Dimmer", [stretch(), image(color="#000000A0", raycast=True), comp("CoverScreen")]),
        # Hung from the top edge, so that the closed menu (1200 units up) is out of sight on any screen.
        # 900 tall at most: 280 + 900 stays under the 1200 it travels.
        node("Menu", [rt((0.5, 1), size=(820, 900), pivot=(0.5, 1)), image("panel.png", CREAM, raycast=True)], [
            node("Title", [rt((0, 1), (1, 1), (-80, 110), (0.5, 1)), label(T("settings.title"), 72, DARK)], pos=(0, -50)),
            settings_row("Sound", "icon_sound.png", T("settings.sound"), 200),
            settings_row("Vibration", "icon_vibration.png", T("settings.vibration"), 50),
            settings_row("Language", "icon_language.png", T("settings.language"), -100, language_button()),
            backup_row(-250),
            node("BackupLine", [rt(size=(760, 120)), label("", 28, DARK, wrap=True)], pos=(0, -380)),
            button("CloseButton", "button_orange.png", (140, 140), (-20, -20), icon="icon_close.png",
                   anchor=(1, 1), pivot=(1, 1)),
        ], pos=(0, -280)),
    ])


# ---- notice ---------------------------------------------------------------------------------------

def notice():
    # A strip under the top row of buttons, over every screen; hidden until there is something to say.
    return node("Notice", [stretch(), comp("NoticeUI", {
        "_panel": "Panel", "_textUI": "Panel/Text", "_closeBtn": "Panel/CloseButton",
        "_storageLostKey": "notice.storageLost", "_backupBtn": "Panel/BackupButton"})], [
        node("Panel", [rt((0.5, 1), size=(1000, 200), pivot=(0.5, 1)), image("panel.png", CREAM, raycast=True)], [
            node("Text", [rt((0, 0.5), size=(780, 180), pivot=(0, 0.5)), label("", 46, DARK, wrap=True)], pos=(40, 0)),
            button("CloseButton", "button_orange.png", (140, 140), (-30, 0), icon="icon_close.png",
                   anchor=(1, 0.5), pivot=(1, 0.5)),
            # Under the strip while it says that progress cannot be kept: a backup keeps it elsewhere.
            button("BackupButton", "button_green.png", (480, 140), (0, -20), text=T("settings.backup"), font=44,
                   anchor=(0.5, 0), pivot=(0.5, 1)),
        ], pos=(0, -230), active=False),
    ])


# ---- game-over summary ---------------------------------------------------------------------------

SHOW_BOOST = False  # the summary's reward needle and button; off, only the continue button comes in
BANDS = [(0.2, 2), (0.4, 3), (0.6, 5), (0.8, 3), (1.01, 2)]  # the last bound lets a needle at 1.0 in
BAND_COLOURS = {2: "#9CCB5B", 3: "#F2B03C", 5: "#E8643C"}


def star(i, x, y, size):
    return node("Star%d" % i, [rt(size=(size, size)), image("star_empty.png"),
                               comp("StarUI", {"_activeUI": "Panel/DepthBlock/Stars/Star%d/Full" % i})],
                [node("Full", [stretch(), image("star_full.png")])], pos=(x, y))


def marker(name, box, y, colour, text=None, text_box=None, text_y=0, font=40, pivot=(0.5, 0.5), sprite=None,
           shape="RoundedRect", backed=False):
    path = "Panel/DepthBlock/Bar/Markers/" + name
    comps = [rt((0, 0.5), size=box, pivot=pivot)]
    comps.append(image(sprite, colour) if sprite else image(color=colour, shape=shape, radius=4))
    comps.append(comp("SliderUI", {"_rectTransform": path, "_orientation": "Horizontal"}))
    children = []
    if text is not None and backed:
        # Gold on the cream panel would not read: the text sits light on a dark plate.
        children.append(node("Back", [rt(size=text_box), image(color=DARK, shape="RoundedRect", radius=18)],
                             [node("Text", [stretch((-16, 0)), label(text, font, CREAM)])], pos=(0, text_y)))
    elif text is not None:
        children.append(node("Text", [rt(size=text_box), label(text, font, DARK)], pos=(0, text_y)))
    return node(name, comps, children, pos=(0, y))


def summary():
    depth_block = node("DepthBlock", [rt(size=(600, 320)), comp("DepthProgressUI", {
        "_progressBarUI": "Panel/DepthBlock/Bar", "_newRecordSliderUI": "Panel/DepthBlock/Bar/Markers/NewRecord",
        "_newRecordTextUI": "Panel/DepthBlock/Bar/Markers/NewRecord/Back/Text",
        "_depthSliderUI": "Panel/DepthBlock/Bar/Markers/Depth",
        "_depthTextUI": "Panel/DepthBlock/Bar/Markers/Depth/Text",
        "_depthRecordSliderUI": "Panel/DepthBlock/Bar/Markers/Record"})], [
        node("Stars", [stretch()], [star(0, -150, 88, 96), star(1, 0, 98, 116), star(2, 150, 88, 96)]),
        node("Bar", [rt(size=(540, 52)), comp("ProgressBarUI", {"_fill": "Panel/DepthBlock/Bar/Fill"})], [
            node("Frame", [stretch((14, 14)), image("bar_frame.png")]),
            node("Fill", [rt((0, 0), (0, 1), (0, 0)), image("bar_fill.png", "#6EC6FF")]),
            node("Markers", [stretch()], [
                marker("Record", (44, 44), -52, "#FFFFFF", T("summary.best"), (140, 50), -44, 30, sprite="record_marker.png"),
                marker("Depth", (10, 84), 0, "#FFFFFF", "", (220, 60), 76),
                # Low enough to clear the third star when the record reaches the end of the bar.
                marker("NewRecord", (10, 84), 0, "#FACC07", "", (230, 86), 72, 28, backed=True),
            ]),
        ], pos=(0, -70)),
    ], pos=(0, 205))

    money = node("MoneyBlock", [rt(size=(560, 210))], [
        # Written by the summary as it counts. The lines keep below the previous best's label, which
        # hangs under the depth bar wherever its marker stands.
        text_node("Earned", "", 40, (560, 60), (0, 58), DARK, sprites=COIN),
        text_node("Bonus", "", 40, (560, 60), (0, -6), DARK, sprites=COIN),
        # The total sits light on a dark plate, so its gold "Total:" reads.
        node("TotalPlate", [rt(size=(500, 76)), image(color=DARK, shape="RoundedRect", radius=38)], pos=(0, -70)),
        text_node("Total", "", 46, (560, 70), (0, -70), CREAM,
                  sprites=COIN),
    ], pos=(0, -78))

    bands = []
    low = 0.0
    for i, (bound, coeff) in enumerate(BANDS):
        high = min(bound, 1.0)
        bands.append(node("Band%d" % i, [rt((low, 0), (high, 1), (0, 0)), image(color=BAND_COLOURS[coeff])],
                          [node("Text", [stretch(), label("×%d" % coeff, 26)])]))
        low = high
    needle = node("Needle", [rt((0, 0), (0, 1), (10, 24)), image(color="#FFFFFF", shape="RoundedRect", radius=4),
                             comp("SliderUI", {"_rectTransform": "Panel/BoostBlock/Scale/Needle", "_orientation": "Horizontal"})])
    # The boost block holds the needle over its bands and the reward button that shows the amount under
    # the needle. It stays folded unless SHOW_BOOST switches it on; then it grows in with the total line.
    boost = node("BoostBlock", [rt(size=(600, 150))], [
        node("Scale", [rt(size=(560, 40))], bands + [needle], pos=(0, 39)),
        button("RewardButton", "button_orange.png", (440, 90), (0, -38), text="", font=40),
    ], pos=(0, -252))
    cont = button("ContinueButton", "button_green.png", (380, 110), (0, -402), text=T("summary.continue"), font=50)

    panel = node("Panel", [rt(size=(680, 980)), image("panel.png", CREAM, raycast=True)], [
        node("Title", [rt((0, 1), (1, 1), (-60, 80), (0.5, 1)), label(T("summary.title"), 52, DARK)], pos=(0, -14)),
        # Why the run ended, written by the summary.
        node("Reason", [rt((0, 1), (1, 1), (-60, 46), (0.5, 1)), label("", 32, DARK)], pos=(0, -92)),
        depth_block, money, boost, cont,
    ], pos=(0, 30))

    return node("Summary", [stretch(), comp("GameOverUI", {
        "_panel": "Panel", "_panelTextUI": "Panel/Title", "_reasonTextUI": "Panel/Reason", "_depthUI": "Panel/DepthBlock",
        "_stars": ["Panel/DepthBlock/Stars/Star0", "Panel/DepthBlock/Stars/Star1", "Panel/DepthBlock/Stars/Star2"],
        "_moneyUI": "Panel/MoneyBlock", "_earnedUI": "Panel/MoneyBlock/Earned", "_goldBonusUI": "Panel/MoneyBlock/Bonus",
        "_totalUI": "Panel/MoneyBlock/Total", "_boostUI": "Panel/BoostBlock", "_rewardBtn": "Panel/BoostBlock/RewardButton",
        "_continueBtn": "Panel/ContinueButton", "_continueTextUI": "Panel/ContinueButton/Text",
        "_showBoost": SHOW_BOOST}),
        comp("RewardedBoost", {
            "_boostSliderUI": "Panel/BoostBlock/Scale/Needle", "_sliderSpeed": 3.0,
            "_ranges": [{"rigthBound": b, "coeff": c} for b, c in BANDS],
            "_btnTextUI": "Panel/BoostBlock/RewardButton/Text", "_btnTextFormat": "summary.claim",
            "_replacedText": "{0}", "_rewardButton": "Panel/BoostBlock/RewardButton",
            "_continueBtn": "Panel/ContinueButton"})], [panel], active=False)


# ---- the notice over a sideways screen ------------------------------------------------------------

def upright_notice():
    # Over everything while the window is wider than tall; its dark face takes the taps.
    notice = node("Notice", [stretch(), image(color="#2A1D12F2", raycast=True), comp("CoverScreen")], [
        node("Phone", [rt(size=(220, 380)), image(color=CREAM, shape="RoundedRect", radius=36)], [
            node("Screen", [stretch((-40, -90)), image(color="#74C044", shape="RoundedRect", radius=12)]),
        ], pos=(0, 330)),
        node("Text", [rt(size=(980, 340)), label(T("upright.turn"), 110, CREAM, wrap=True)], pos=(0, -60)),
        node("Paused", [rt(size=(980, 110)), label(T("upright.paused"), 70, CREAM)], pos=(0, -300)),
    ])
    return node("UprightNotice", [stretch(), comp("UprightNotice", {"_notice": "Notice"})], [notice])


# ---- tutorial overlays ---------------------------------------------------------------------------

def tutorial_darken():
    return node("Darken", [stretch(), image(color="#0000008C"), comp("CoverScreen")], active=False)


def tutorial_moving():
    hint = node("DragHint", [rt(size=(420, 300)), comp("PathFollowAnimation", {
        "_speed": 280, "_maxDistToTarget": 4, "_playOnCreation": True, "_transform": "DragHint/Finger",
        "_path": [[-20, 70], [150, -40]]})], [
        node("Track", [rt(size=(220, 14)), image(color="#FFFFFF66", shape="RoundedRect", radius=7)],
             pos=(65, 15), ),
        node("Finger", [rt(size=(180, 180), pivot=(0.1, 0.92)), image("finger.png")], pos=(-20, 70)),
    ], pos=(0, -380), active=False)
    hint["children"][0]["rotation"] = -33
    return node("MovingTutorialOverlay", [stretch()], [
        {"template": "ui/tutorial_darken.json", "name": "Darken"},
        hint,
        node("DragText", [rt(size=(860, 110)), label(T("tutorial.dragToGrow"), 66)], pos=(0, -620), active=False),
    ])


def tutorial_finger():
    # The tip of the finger rests on the upgrade page's buy button, whose centre sits 100 units above the
    # bottom edge of the screen.
    return node("UpgradeFinger", [rt((0.5, 0), size=(190, 190), pivot=(0.1, 0.92)), image("finger.png")],
                pos=(150, 95), active=False)


def guide_centres(points, delta):
    out, until = [], delta
    for a, b in zip(points, points[1:]):
        length = math.dist(a, b)
        at = 0.0
        while length - at >= until:
            at += until
            until = delta
            t = at / length
            out.append([round(a[0] + (b[0] - a[0]) * t, 3), round(a[1] + (b[1] - a[1]) * t, 3), 0])
        until -= length - at
    return out


def tutorial_path():
    points = [[0, -0.5, 0], [0.15, -1.9, 0], [0.4, -3.5, 0], [0.62, -4.9, 0]]
    delta, scale = 0.85, 1.3  # 64 px dots at 256 px per unit: 0.33 units across
    dots = [{"template": "templates/tutorial_dot.json", "name": "Dot%d" % i, "position": c, "scale": scale}
            for i, c in enumerate(guide_centres(points, delta))]
    return {"name": "TutorialPath", "position": [0, 0, -0.02], "active": False,
            "components": [comp("DottedLineRenderer", {"_dotTemplate": "templates/tutorial_dot.json",
                                                       "_deltaDistance": delta, "_dotScale": round(scale * 0.25, 3),
                                                       "_points": points, "_drawGuides": True})],
            "children": dots}


def tutorial_dot():
    return {"name": "Dot", "components": [comp("SpriteRenderer", {"Sprite": "sprites/path_dot.png",
                                                                    "Color": "#FFFFFFE6"})]}


# ---- debug panel ---------------------------------------------------------------------------------

FIELD_H = 104


def field_label(text):
    return node("Label", [rt((0, 0.5), size=(420, 90), pivot=(0, 0.5)), label(text, 40, "#FFFFFF", "Left")],
                pos=(20, 0))


def input_box(name_path, content):
    return node("Input", [rt((1, 0.5), size=(300, 84), pivot=(1, 0.5)),
                          image(color="#FFFFFF", shape="RoundedRect", radius=12, raycast=True),
                          comp("InputField", {"contentType": content, "characterLimit": 12,
                                              "textLabel": name_path + "/Input/Text"})],
                [node("Text", [stretch((-24, 0)), label("0", 40, "#1E2A38", "Left")])], pos=(-20, 0))


def row(name, components, children):
    return node(name, [rt((0, 1), (1, 1), (0, FIELD_H - 8), (0.5, 1))] + components, children)


def bool_row(name, label_text, default, bindings):
    p = "Panel/Fields/" + name
    return row(name, [comp("DebugBool", {"Label": label_text, "DefaultValue": default, "OnInput": bindings,
                                         "_labelUI": p + "/Label", "_toggle": p + "/Toggle"})], [
        field_label(label_text),
        node("Toggle", [rt((1, 0.5), size=(84, 84), pivot=(1, 0.5)),
                        image(color="#FFFFFF", shape="RoundedRect", radius=12, raycast=True),
                        comp("Toggle", {"isOn": default, "checkMark": p + "/Toggle/Check"})],
             [node("Check", [stretch((-24, -24)), image(color="#4CD964", shape="RoundedRect", radius=8)])],
             pos=(-20, 0)),
    ])


def number_row(name, type_, label_text, default, bindings):
    p = "Panel/Fields/" + name
    content = "Integer" if type_ == "DebugInt" else "Decimal"
    return row(name, [comp(type_, {"Label": label_text, "DefaultValue": default, "OnInput": bindings,
                                   "_labelUI": p + "/Label", "_input": p + "/Input"})],
               [field_label(label_text), input_box(p, content)])


def range_row(name, type_, label_text, default, low, high, fmt, bindings):
    p = "Panel/Fields/" + name
    return row(name, [comp(type_, {"Label": label_text, "DefaultValue": default, "OnInput": bindings,
                                   "_labelUI": p + "/Label", "_minValue": low, "_maxValue": high,
                                   "_slider": p + "/Slider", "_valueFormat": fmt, "_valueUI": p + "/Value"})], [
        field_label(label_text),
        node("Slider", [rt((1, 0.5), size=(300, 40), pivot=(1, 0.5)),
                        image(color="#3A4A5C", shape="RoundedRect", radius=20, raycast=True),
                        comp("Slider", {"minValue": 0, "maxValue": 1, "handleRect": p + "/Slider/Handle"})],
             [node("Handle", [rt((0, 0.5), size=(48, 48)), image(color="#FFFFFF", shape="Circle")])], pos=(-150, 0)),
        node("Value", [rt((1, 0.5), size=(120, 80), pivot=(1, 0.5)), label("0", 36, "#FFFFFF", "Right")],
             pos=(-20, 0)),
    ])


def action_row(name, type_, label_text, bindings):
    p = "Panel/Fields/" + name
    content = "Integer" if type_ == "DebugIntAction" else "Decimal"
    box = input_box(p, content)
    box["position"] = [-200, 0]
    box["components"][0] = rt((1, 0.5), size=(220, 84), pivot=(1, 0.5))
    return row(name, [comp(type_, {"_onClick": bindings, "_input": p + "/Input", "_button": p + "/Button"})], [
        field_label(label_text), box,
        node("Button", [rt((1, 0.5), size=(160, 84), pivot=(1, 0.5)),
                        image(color="#FACC07", shape="RoundedRect", radius=12, raycast=True), comp("Button")],
             [node("Text", [stretch(), label(T("debug.run"), 40, "#1E2A38")])], pos=(-20, 0)),
    ])


def bind(target, name):
    return [{"_target": target, "_binding": name}]


def debug_panel():
    root = "World/PlayerRoot"
    fields = [
        range_row("GrowDamp", "DebugFloatRange", "GrowDamp", 0.08, 0.0, 0.5, "0.000", bind(root, "GrowDamp")),
        bool_row("IsSpendingWater", "IsSpendingWater", True, bind(root, "IsSpendingWater")),
        bool_row("Subroots", "SubrootsActive", True, bind(root, "SetSubrootsActive")),
        number_row("VibrationMs", "DebugInt", "VibrationMilliseconds", 10, bind(root, "VibrationMilliseconds")),
        range_row("VibrationAmp", "DebugIntRange", "VibrationAmplitude", 20, 1, 255, "0",
                  bind(root, "VibrationAmplitude")),
        range_row("MinFullnes", "DebugFloatRange", "MinFullnes", 0.25, 0.0, 1.0, "0.00", bind("World/Tree", "MinFullnes")),
        bool_row("Obstacles", "ObsticelsActive", True, bind("Systems", "SetObsticelsActive")),
        action_row("SetMoney", "DebugFloatAction", "SetMoney", bind("Systems", "SetMoney")),
        action_row("SetLevel", "DebugIntAction", "SetLevel", bind("Systems", "SetLevel")),
        action_row("ResetProgress", "DebugIntAction", "ResetProgress", bind("Systems", "ResetProgress")),
        action_row("ResetTutorials", "DebugIntAction", "ResetTutorials", bind("Systems", "ResetTutorials")),
    ]
    for i, f in enumerate(fields):
        f["position"] = [0, -i * FIELD_H]
    panel = node("Panel", [stretch((-80, -240)), image(color="#1E2A38F0", shape="RoundedRect", radius=36, raycast=True)], [
        node("Title", [rt((0, 1), (1, 1), (-80, 110), (0.5, 1)), label(T("debug.title"), 64)], pos=(0, -30)),
        node("Fields", [rt((0, 1), (1, 1), (-60, len(fields) * FIELD_H), (0.5, 1))], fields, pos=(0, -150)),
        node("ResetButton", [rt((0, 0), size=(300, 110), pivot=(0, 0)),
                             image(color="#E8643C", shape="RoundedRect", radius=20, raycast=True), comp("Button")],
             [node("Text", [stretch(), label(T("debug.reset"), 52)])], pos=(40, 40)),
        node("ExitButton", [rt((1, 0), size=(300, 110), pivot=(1, 0)),
                            image(color="#4CD964", shape="RoundedRect", radius=20, raycast=True), comp("Button")],
             [node("Text", [stretch(), label(T("debug.close"), 52)])], pos=(-40, 40)),
    ])
    # The manager comes last: the fields are created before it closes the panel at its own creation.
    manager = node("Manager", [comp("DebugManager", {
        "_settingsBtn": "OpenButton", "_resetBtn": "Panel/ResetButton", "_exitBtn": "Panel/ExitButton",
        "_settings": "Panel", "_fieldsContainer": "Panel/Fields"})])
    return node("DebugPanel", [stretch()], [
        node("OpenButton", [rt((0, 1), size=(130, 80), pivot=(0, 1)),
                            image(color="#00000080", shape="RoundedRect", radius=16, raycast=True), comp("Button")],
             [node("Text", [stretch(), label(T("debug.open"), 36)])], pos=(180, -85)),
        panel, manager])


write("ui/start_screen.json", start_screen())
write("ui/settings_menu.json", settings_menu())
write("ui/notice.json", notice())
write("ui/summary.json", summary())
write("ui/flying_coin.json", node("Coin", [rt((0, 0), size=(76, 76)), image("coin.png")]))
write("ui/upright_notice.json", upright_notice())
write("ui/tutorial_darken.json", tutorial_darken())
write("ui/tutorial_moving.json", tutorial_moving())
write("ui/tutorial_finger.json", tutorial_finger())
write("templates/tutorial_path.json", tutorial_path())
write("templates/tutorial_dot.json", tutorial_dot())
write("ui/debug_panel.json", debug_panel())


# ---- how the scene wires the screens (read by tools/scene.py) ------------------------------------

def tutorial_node(name, components, children=None):
    return node(name, [stretch()] + components, children)


def wiring():
    tutorials = node("Tutorials", [stretch()], [
        tutorial_node("Start", [comp("StartTutorial", {
            "_upgradeMenuUI": "UI/UpgradeMenu", "_moneyUI": "UI/MoneyCounter", "_movingTutorial": "UI/Tutorials/Moving"})]),
        tutorial_node("Moving", [comp("MovingTutorial", {
            "_darking": "UI/Tutorials/Moving/Overlay/Darken", "_dragToMoveUI": "UI/Tutorials/Moving/Overlay/DragHint",
            "_dragToMoveTextUI": "UI/Tutorials/Moving/Overlay/DragText", "_path": "World/TutorialPath",
            "_dottedLine": "World/TutorialPath", "_dotAppearDuration": 0.2, "_dotsAppearDelay": 0.1,
            "_rootManager": "Systems", "_root": "World/PlayerRoot", "_joystick": "World/PlayerRoot/Joystick"})],
            [{"template": "ui/tutorial_moving.json", "name": "Overlay"}]),
        tutorial_node("UpgradeSpeed", [comp("UpgradeTutorial", {
            "_startBtn": "UI/StartScreen/StartButton", "_tapToStartUI": "UI/StartScreen/TapHint",
            "_darkingUI": "UI/UpgradeDarken", "_tabsUI": "UI/UpgradeMenu/Tabs",
            "_fingerUI": "UI/Tutorials/Finger", "_pageIndex": 0, "_upgradeBtn": "UI/UpgradeMenu/Pages/Speed/BuySpeed"})]),
        tutorial_node("UpgradeWater", [comp("UpgradeTutorial", {
            "_startBtn": "UI/StartScreen/StartButton", "_tapToStartUI": "UI/StartScreen/TapHint",
            "_darkingUI": "UI/UpgradeDarken", "_tabsUI": "UI/UpgradeMenu/Tabs",
            "_fingerUI": "UI/Tutorials/Finger", "_pageIndex": 1, "_upgradeBtn": "UI/UpgradeMenu/Pages/Water/BuyWater"})]),
        {"template": "ui/tutorial_finger.json", "name": "Finger"},
    ])
    return {
        "game_manager": {"_rewardedBoost": "UI/Summary", "_uiManager": "Systems", "_gameStartUI": "UI/StartScreen",
                         "_gameOverUI": "UI/Summary", "_gameSettings": "UI/Settings", "_coinFlight": "UI/CoinFlight",
                         "_levelTextUIs": ["UI/StartScreen/TapHint/Level", "UI/DepthGauge/Level/Text"]},
        "tutorials": ["UI/Tutorials/Start", "UI/Tutorials/Moving", "UI/Tutorials/UpgradeSpeed",
                      "UI/Tutorials/UpgradeWater"],
        "system_components": [
            comp("UIManager", {"_settingsUI": "UI/Settings/SettingsButton", "_tapToStartUI": "UI/StartScreen/TapHint",
                               "_startBtn": "UI/StartScreen/StartButton", "_startBtnTextUI": "UI/StartScreen/StartButton/Text",
                               "_upgradeMenuUI": "UI/UpgradeMenu", "_cameraHeightOnStart": 1.5}),
            comp("ButtonsUIManager", {"_buttons": ["UI/Settings/SettingsButton", "UI/Settings/Menu/CloseButton",
                                                   "UI/Settings/Menu/Language/Button",
                                                   "UI/Settings/Menu/Backup/BackupButton",
                                                   "UI/Settings/Menu/Backup/RestoreButton",
                                                   "UI/Summary/Panel/ContinueButton",
                                                   "UI/Summary/Panel/BoostBlock/RewardButton"]}),
        ],
        "world": [{"template": "templates/tutorial_path.json", "name": "TutorialPath"}],
        "before_menu": [{"template": "ui/start_screen.json", "name": "StartScreen"},
                        {"template": "ui/tutorial_darken.json", "name": "UpgradeDarken"}],
        "after_menu": [tutorials,
                       # Covers the screen while the tree grows: a tap there hurries the tree.
                       node("TreeTap", [stretch(), image(color="#00000000", raycast=True), comp("Button")]),
                       {"template": "ui/summary.json", "name": "Summary"},
                       # The payout's coins fly from the continue button to the counter as they are credited;
                       # all of them arrive before the summary has folded away (0.6 s).
                       node("CoinFlight", [stretch(), comp("CoinFlightUI", {
                           "_coinTemplate": "ui/flying_coin.json", "_from": "UI/Summary/Panel/ContinueButton",
                           "_to": "UI/MoneyCounter", "_count": 8, "_interval": 0.025, "_duration": 0.38})]),
                       {"template": "ui/settings_menu.json", "name": "Settings"},
                       {"template": "ui/notice.json", "name": "Notice"},
                       {"template": "ui/debug_panel.json", "name": "Debug", "debugOnly": True},
                       {"template": "ui/upright_notice.json", "name": "Upright"}],
    }


write("ui/screens_wiring.json", wiring())
