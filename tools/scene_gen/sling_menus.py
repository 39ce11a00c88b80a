#!/usr/bin/env python3
"""Writes the slingshot game's menu scenes: the world menu "MainMenu", the level grid
"LEVEL_SELECT_new" and the how-to-play "Tutorial Scene". The grid has 86 buttons, so it is
generated rather than written by hand; edit this file and run it from the repository root:

    tools/scene_gen/sling_menus.py
"""
import json
import os

SCENES = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes")
INK = "#4a2e1a"
CREAM = "#fff6d8"
OUTLINE = "#2d2438"


def rect(x=0, y=0, w=0, h=0, anchor=(0.5, 0.5), stretch=False, pin=None):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    if pin:
        # Pinned to a corner or edge of a screen-filling parent: x and y are still given on the
        # 1920 x 1080 reference, where the element stands as before; other window shapes keep
        # its distance from that edge.
        anchor = pin
        x, y = x - (pin[0] - 0.5) * 1920, y - (pin[1] - 0.5) * 1080
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": [0.5, 0.5], "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def node(name, x=0, y=0, w=0, h=0, components=(), children=(), active=True, id=None,
         anchor=(0.5, 0.5), stretch=False, pin=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    o["components"] = [rect(x, y, w, h, anchor, stretch, pin)] + list(components)
    if children:
        o["children"] = list(children)
    return o


def image(name, sprite, x=0, y=0, w=100, h=100, raycast=False, **kw):
    return node(name, x, y, w, h, [{"type": "Image", "sprite": sprite, "raycastTarget": raycast}],
                **kw)


def backdrop(sprite):
    # Covers the whole screen at the art's own aspect, whatever the window's shape.
    o = image("Background", sprite, stretch=True)
    o["components"][1]["envelope"] = True
    return o


def label(name, text, x, y, w, h, size, color=CREAM, bold=True, **kw):
    # Light letters get a dark rim and dark ones a light rim, so they read over any backdrop.
    return node(name, x, y, w, h, [{"type": "Text", "text": text, "fontSize": size,
                                    "color": color, "alignment": "MiddleCenter", "bold": bold,
                                    "outlineWidth": max(4, round(size * 0.12)),
                                    "outlineColor": CREAM if color == INK else OUTLINE,
                                    "raycastTarget": False}], **kw)


def bind(target, component, operation, argument=None):
    b = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def button(name, sprite, x, y, w, h, *bindings, children=(), **kw):
    return node(name, x, y, w, h,
                [{"type": "Image", "sprite": sprite, "raycastTarget": True},
                 {"type": "Button", "onClick": list(bindings)}], children=children, **kw)


def camera(colour):
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": colour}]}


def canvas(*children, portrait_width=None):
    # The whole 1920 x 1080 reference shows at every window shape (the canvas's default match);
    # a canvas whose content fits a narrower width names it, to grow on tall windows.
    component = {"type": "Canvas", "referenceResolution": [1920, 1080]}
    if portrait_width:
        component["portraitWidth"] = portrait_width
    return {"name": "Canvas", "components": [component], "children": list(children)}


def audio_bank():
    # The slingshot game's bank, in the order its twelve outputs are taken.
    outputs = [("music_menu", True, 0.7), ("music_forest", True, 0.7), ("music_desert", True, 0.7),
               ("music_snow", True, 0.7), ("success_jingle", False, 1), ("fail_jingle", False, 1),
               ("button_click", False, 1), ("slingshot_stretch", False, 1), ("thud", False, 1),
               ("brick_hit", False, 1), ("bottle_clink", False, 1), ("bird_hit", False, 1)]
    components = [{"type": "AudioSource", "clip": clip, "loop": loop, "volume": volume,
                   "playOnAwake": False} for clip, loop, volume in outputs]
    components.append({"type": "AudioManager"})
    return {"name": "AudioManager", "//": "BGMusic, Nmusic, Dmusic, Smusic, LevClear, LevFail, "
            "ClickSound, SlingPull, GroundTap, WoodTap, bottleBottle, ballToBottle",
            "components": components}


def popup(name, pid, *children, w=900, h=640):
    return image(name, "ui/dim", raycast=True, active=False, id=pid, stretch=True,
                 children=[image("Panel", "ui/panel", 0, 0, w, h, children=children)])


def world_menu():
    M = "#menu"
    mm = lambda op, arg=None: bind(M, "MainMenuController", op, arg)

    def world_card(code, card, x, top_id, bottom_id, count_id, extra=()):
        return button(code + "World", card, x, -20, 480, 600, mm("PlayGame", code), children=[
            label("Top", "", 0, 360, 480, 100, 72, color=INK, id=top_id),
            label("Bottom", "", 0, -230, 420, 80, 52, id=bottom_id),
            image("StarIcon", "ui/star_filled", -60, 200, 80, 80),
            label("Stars", "0", 40, 200, 140, 80, 56, id=count_id),
            *extra])

    ui_components = node("UIComponents", id="ui", stretch=True, children=[
        label("Title", "Toppleby", 0, 300, 1400, 200, 140),
        button("Play", "ui/icon_play", 0, 0, 260, 260, mm("showWorldSelection")),
        button("HowToPlay", "ui/button_round_blue", -320, 0, 170, 170, mm("showHowToPlay"),
               children=[label("Mark", "?", 0, 6, 120, 120, 90)]),
        button("Pro", "ui/button_orange", 320, 0, 240, 140, mm("showProPopupPanel"),
               children=[label("Text", "PRO", 0, 4, 200, 110, 64)]),
        button("Sound", "ui/icon_sound_on", 700, -400, 150, 150, mm("Mute"), id="sound", pin=(1, 0)),
        button("Mute", "ui/icon_sound_off", 700, -400, 150, 150, mm("Sound"), id="mute",
               active=False, pin=(1, 0)),
        button("Home", "ui/icon_home", -860, 440, 150, 150, mm("MainMenu"), pin=(0, 1)),
        button("Exit", "ui/icon_close", 860, 440, 150, 150, mm("showExitPanel"), pin=(1, 1)),
    ])
    lock_overlay = lambda name, lid, text_id: image(
        name, "ui/world_card_locked", 0, 0, 480, 600, id=lid,
        children=[image("Lock", "ui/lock", 0, 60, 180, 180),
                  label("Text", "", 0, -100, 400, 140, 30, id=text_id)])
    world_panel = node("WorldPanel", id="worlds", stretch=True, active=False, children=[
        world_card("N", "ui/world_card_forest", -560, "nTop", "nBottom", "nStars"),
        world_card("D", "ui/world_card_desert", 0, "dTop", "dBottom", "dStars", extra=[
            image("Badge", "ui/level_stars_3", 0, 60, 300, 90, id="desertStars", active=False),
            lock_overlay("Lock", "desertLock", "desLock")]),
        world_card("S", "ui/world_card_snow", 560, "sTop", "sBottom", "sStars", extra=[
            image("Badge", "ui/level_stars_3", 0, 60, 300, 90, id="snowStars", active=False),
            lock_overlay("Lock", "snowLock", "snowLockTxt")]),
        button("Back", "ui/icon_back", -860, 440, 150, 150, mm("hideWorldSelection"), pin=(0, 1)),
    ])
    exit_panel = popup("ExitPanel", "exit",
                       image("Ribbon", "ui/ribbon", 0, 270, 820, 170),
                       label("Title", "", 0, 275, 700, 100, 60, id="exitText"),
                       label("Question", "", 0, 40, 760, 140, 64, color=INK, id="sureText"),
                       button("Yes", "ui/icon_play", -160, -190, 150, 150, mm("quit")),
                       button("No", "ui/icon_close", 160, -190, 150, 150, mm("hideExitPanel")))
    rate_popup = popup("RateUsPopup", "rate",
                       image("Ribbon", "ui/ribbon", 0, 270, 820, 170),
                       label("Title", "", 0, 275, 700, 100, 60, id="rateText"),
                       image("Icon", "ui/icon_rate", 0, 90, 150, 150),
                       label("Description", "", 0, -50, 780, 120, 38, color=INK, id="rateDesc"),
                       button("Okay", "ui/button_green", -190, -210, 300, 120, mm("rateNow"),
                              children=[label("Text", "", 0, 4, 280, 100, 48, id="okayText")]),
                       button("Later", "ui/button_grey", 190, -210, 300, 120, mm("rateLater"),
                              children=[label("Text", "", 0, 4, 280, 100, 48, id="laterText")]))
    pro_popup = popup("ProPopupPanel", "pro",
                      image("Ribbon", "ui/ribbon", 0, 270, 820, 170),
                      label("Title", "PRO", 0, 275, 700, 100, 64),
                      image("Ball", "sling/ball_icon", -150, 40, 200, 200),
                      image("Stars", "ui/level_stars_3", 150, 40, 300, 100),
                      button("Get", "ui/button_green", -150, -210, 300, 120,
                             bind(M, "ShareAndRate", "ProLink"),
                             children=[label("Text", "PRO", 0, 4, 280, 100, 52)]),
                      button("Close", "ui/icon_close", 180, -210, 150, 150, mm("hideProPopupPanel")))
    lock_popup = popup("LockPopup", "lockPopup",
                       image("Ribbon", "ui/ribbon", 0, 270, 820, 170),
                       label("Title", "", 0, 275, 700, 100, 56, id="lockTitle"),
                       image("Lock", "ui/lock", 0, 90, 160, 160),
                       label("Text", "", 0, -50, 780, 140, 38, color=INK, id="lockText"),
                       button("Ok", "ui/button_green", 0, -210, 300, 120, mm("unlockPoupOkClick"),
                              children=[label("Text", "OK", 0, 4, 280, 100, 48)]))
    snow_popup = popup("SnowLockPopup", "snowLockPopup",
                       image("Ribbon", "ui/ribbon", 0, 270, 820, 170),
                       image("Lock", "ui/lock", 0, 90, 160, 160),
                       label("Text", "", 0, -50, 780, 140, 38, color=INK, id="snowPopupText"),
                       button("Ok", "ui/button_green", 0, -210, 300, 120,
                              bind("#snowLockPopup", "GameObject", "SetActive", False),
                              children=[label("Text", "OK", 0, 4, 280, 100, 48)]))
    unlocked = label("LevelsUnlocked", "", 0, -440, 900, 110, 40, active=False, id="levUnlock")
    controller = {"type": "MainMenuController", "sound": "#sound", "mute": "#mute",
                  "UIComponents": "#ui", "ExitPanel": "#exit", "WorldPanel": "#worlds",
                  "rateUsPopup": "#rate", "ProPopupPanel": "#pro",
                  "nStarCount": "#nStars", "dStartCount": "#dStars", "sStarCount": "#sStars",
                  "desertStars": "#desertStars", "snowStars": "#snowStars",
                  "desertLock": "#desertLock", "snowLock": "#snowLock",
                  "lockPopup": "#lockPopup", "snowLockPopup": "#snowLockPopup",
                  "natureWorldTopText": "#nTop", "natureWorldBottomText": "#nBottom",
                  "desertWorldTopText": "#dTop", "desertWorldBottomText": "#dBottom",
                  "snowyWorldTopText": "#sTop", "snowyWorldBottomText": "#sBottom",
                  "exitPanelText": "#exitText", "areYouSurePanelText": "#sureText",
                  "rateUsText": "#rateText", "rateUsDescriptionText": "#rateDesc",
                  "okayButtonText": "#okayText", "laterButtonText": "#laterText",
                  "worldLockedText": "#lockTitle", "worldLockedDescriptionText": "#lockText",
                  "desLockTxt": "#desLock", "snowLockTxt": "#snowPopupText",
                  "levUnlockTxt": "#levUnlock"}
    # The snow card's own lock text repeats the snow popup's.
    menu = {"name": "Menu", "id": "menu",
            "components": [controller, {"type": "AdScriptEnter"}, {"type": "ShareAndRate"}]}
    return {"//": "The slingshot game's world menu: main buttons, the world panel, sound, rate, "
            "PRO and exit panels, and the way back to the hub.",
            "objects": [camera("#8fd3f4"), audio_bank(), menu, canvas(
                backdrop("ui/hub_background"),
                ui_components, world_panel, exit_panel, rate_popup, pro_popup, lock_popup,
                snow_popup, unlocked, portrait_width=1660)]}


FOREST = list(range(1, 13)) + list(range(113, 151))
DESERT = list(range(13, 25)) + list(range(213, 225))
SNOW = list(range(25, 37))


def level_operation(level):
    if level == 1:
        # Level 1 is always open; it goes through the loader like the others.
        return None
    if level <= 36:
        return ("loadLevel6", None) if level == 6 else ("PlayGame%d" % level, None)
    return ("LoadLevel", level)


def level_button(level, index, shown):
    cols, dx, dy = 10, 175, 172
    x = (index % cols - (cols - 1) / 2) * dx
    y = 290 - (index // cols) * dy  # the top row clears the home button at 16:9
    op = level_operation(level)
    bindings = []
    if op is None:
        bindings.append(bind("#grid", "LevelMenuController", "openLevel1"))
    else:
        bindings.append(bind("#grid", "LevelMenuController", op[0], op[1]))
    rows = [image("level%d_%dstar" % (level, s), "ui/level_stars_%d" % s, 0, -78, 140, 44,
                  id="level%d_%dstar" % (level, s), active=False) for s in range(4)]
    return button("Level%d" % level, "ui/level_button_open", x, y, 140, 140, *bindings,
                  children=[label("Number", str(shown), 0, 6, 130, 90, 52),
                            image("Lock", "ui/level_button_locked", 0, 0, 140, 140,
                                  id="lock%d" % level, active=(level != 1)),
                            *rows])


def level_grid():
    G = "#grid"
    grids = []
    for name, gid, levels, active in (("Forest", "nWorld", FOREST, True),
                                      ("Desert", "dWorld", DESERT, False),
                                      ("Snow", "sWorld", SNOW, False)):
        grids.append(node(name, id=gid, stretch=True, active=active,
                          children=[level_button(l, i, i + 1) for i, l in enumerate(levels)]))
    all_levels = list(range(1, 37)) + list(range(113, 151)) + list(range(213, 225))
    controller = {"type": "LevelMenuController", "nStarCount": "#nStars", "dStartCount": "#dStars",
                  "sStarCount": "#sStars", "nWorld": "#nWorld", "sWorld": "#sWorld",
                  "dWorld": "#dWorld"}
    for l in all_levels:
        controller["lock%d" % l] = "#lock%d" % l
        for s in range(4):
            controller["level%d_%dstar" % (l, s)] = "#level%d_%dstar" % (l, s)
    totals = node("Totals", 0, 470, 1200, 100, children=[
        image("ForestIcon", "ui/star_filled", -420, 0, 80, 80),
        label("Forest", "0", -330, 0, 140, 80, 52, color=INK, id="nStars"),
        image("DesertIcon", "ui/star_filled", -60, 0, 80, 80),
        label("Desert", "0", 30, 0, 140, 80, 52, color=INK, id="dStars"),
        image("SnowIcon", "ui/star_filled", 300, 0, 80, 80),
        label("Snow", "0", 390, 0, 140, 80, 52, color=INK, id="sStars")])
    return {"//": "The slingshot level grid: one grid per world, each level with its lock "
            "overlay and four star rows (generated by tools/scene_gen/sling_menus.py).",
            "objects": [camera("#8fd3f4"), {"name": "LevelMenu", "id": "grid",
                                             "components": [controller]},
                        canvas(backdrop("ui/hub_background"), totals,
                               *grids,
                               button("Home", "ui/icon_home", -860, 440, 150, 150,
                                      bind(G, "LevelMenuController", "GoToMenu"), pin=(0, 1)))]}


def how_to_play():
    H = "#pages"
    pages = [image("Page1", "sling/tutorial_pull", 0, -20, 1100, 800, id="page1"),
             image("Page2", "sling/tutorial_look", 0, -20, 1100, 800, id="page2", active=False)]
    return {"//": "How to play the slingshot game: picture pages, then back to the world menu.",
            "objects": [camera("#8fd3f4"),
                        {"name": "Pages", "id": "pages",
                         "components": [{"type": "HowToPlayPages", "pages": ["#page1", "#page2"],
                                         "title": "#title", "hint": "#hint"}]},
                        canvas(backdrop("ui/hub_background"),
                               label("Title", "", 0, 460, 1200, 120, 80, id="title"), *pages,
                               label("Hint", "", 0, -460, 1400, 90, 56, id="hint"),
                               button("Back", "ui/icon_back", -860, 440, 150, 150,
                                      bind(H, "HowToPlayPages", "GoToMenu"), pin=(0, 1)),
                               button("Previous", "ui/icon_arrow_left", -760, -20, 150, 150,
                                      bind(H, "HowToPlayPages", "previousPage")),
                               button("Next", "ui/icon_arrow_right", 760, -20, 150, 150,
                                      bind(H, "HowToPlayPages", "nextPage")),
                               portrait_width=1700)]}


def all_levels():
    # The level handler shows entry `level` - 1; each entry opens that level's own scene.
    entries = [{"name": "Level%d" % n, "id": "level%d" % n, "active": False,
                "components": [{"type": "LevelHandOver", "sceneName": "LEVEL%d" % n}]}
               for n in range(1, 37)]
    return {"//": "Every slingshot level by number, for the level handler's level.",
            "objects": [camera("#8fd3f4"),
                        {"name": "LevelsHandler", "components": [
                            {"type": "LevelsHandler",
                             "levels": ["#level%d" % n for n in range(1, 37)]}],
                         "children": entries}]}


def write(name, scene):
    with open(os.path.join(SCENES, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("MainMenu", world_menu())
    write("LEVEL_SELECT_new", level_grid())
    write("Tutorial Scene", how_to_play())
    write("All_LevelsCatapult", all_levels())
