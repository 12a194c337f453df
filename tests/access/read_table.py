#!/usr/bin/python3
"""Reads and plays the table through AT-SPI alone, as a screen reader would.

Prints the table in the player's turn (role and name of each control that shows), checks the
roles and names, opens the raise panel and cancels it, and opens the cards: the computer's
face-down card names nothing but its back before the showdown and its face after. Every event
the program sends is recorded, and none may name the hidden card before the showdown. Then the
About window is opened from its menu item and pressed away. Last, the settings are opened from
their menu item and read; the name is emptied and 确定 pressed, the message box that says so is
read and pressed away, and 取消 brings back the table.
Exits 0 when all holds, 1 with the reason otherwise.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib
from pyatspi.role import ROLE_NAMES

CARD = re.compile(r"^(黑桃|红桃|梅花|方块) (8|9|10|J|Q|K|A)$")
events = []


def record(event):
    try:
        name = event.source.name
        description = event.source.description
    except Exception:  # the object went away
        name = description = ""
    events.append((event.type, description, name, str(event.any_data)))


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def fail(reason):
    print("FAIL:", reason)
    sys.exit(1)


def wait(condition, seconds, reason):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.2)
        if condition():
            return
    fail(reason)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def role(node):
    """The node's role as pyatspi names it ("push button"). Not getRoleName(): at-spi 2.56
    (Debian 13) renamed some roles there ("button"), while the role itself stayed."""
    return ROLE_NAMES.get(int(node.getRole()), f"role {int(node.getRole())}")


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def top_window(title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "cuiling":
            for window in app:
                if window is not None and window.name == title:
                    return window
    return None


def table():
    return top_window("翠岭对局")


def about():
    return top_window("翠岭对局 关于作者")


def settings():
    return top_window("游戏设置")


def message():
    """The message box that shows, if one does."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "cuiling":
            for window in app:
                if window is not None and role(window) == "alert" and showing(window):
                    return window
    return None


def controls():
    """Showing controls of the table by (role, name), and the card places by description."""
    found, places = {}, {}
    for node in walk(table()):
        if node.description.startswith(("你的第", "电脑的第")):
            places[node.description] = node
        elif showing(node):
            found.setdefault((role(node), node.name), node)
    return found, places


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def press(found, name):
    node = found.get(("push button", name))
    if node is None:
        fail(f"no push button {name} shows")
    press_node(node, name)


def press_node(node, name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"{name} has no press action: {names}")
    action.doAction(names.index("Press"))


# Design rectangles of the layout: x, y, width, height in the table's 511 x 514 design space.
DESIGN = {("push button", "跟牌"): (128, 464, 40, 17), ("push button", "加注"): (176, 464, 40, 17),
          ("push button", "放弃"): (224, 464, 40, 17), ("push button", "发牌"): (384, 176, 61, 91)}
CARD_PLACES = {"你的第 1 张牌": (128, 344, 63, 91), "电脑的第 2 张牌": (208, 16, 65, 91)}


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def surface():
    for node in walk(table()):
        if node.name == "牌桌":
            return node
    fail("no table surface named 牌桌")


def check_extents(factor):
    """Every control's extents are its design rectangle times the factor, from the surface."""
    sx, sy, _, _ = extents(surface())
    found, places = controls()
    nodes = [(found.get(key), key[1], rect) for key, rect in DESIGN.items()]
    nodes += [(places.get(name), name, rect) for name, rect in CARD_PLACES.items()]
    for node, name, (x, y, w, h) in nodes:
        if node is None:
            fail(f"no {name} to measure")
        ex, ey, ew, eh = extents(node)
        want = (round(x * factor), round(y * factor),
                round((x + w) * factor) - round(x * factor),
                round((y + h) * factor) - round(y * factor))
        got = (ex - sx, ey - sy, ew, eh)
        if any(abs(a - b) > 1 for a, b in zip(got, want)):
            fail(f"{name} at {got} on the table, not {want} at factor {factor}")
    print(f"  factor {factor}: {len(nodes)} controls where the scaled layout puts them")


def hidden_card_says(places):
    node = places["电脑的第 1 张牌"]
    return [node.name, node.description] + [node.queryAction().getName(i)
                                              for i in range(node.queryAction().nActions)]


def main():
    pyatspi.Registry.registerEventListener(
        record, "object:property-change", "object:text-changed", "object:state-changed",
        "object:children-changed", "focus:")
    wait(lambda: table() is not None, 30, "the table is not on the accessibility bus")

    print("-- deal through the pile's press action")
    found, _ = controls()
    press(found, "发牌")
    wait(lambda: ("push button", "跟牌") in controls()[0], 30, "the player's turn did not come")
    pump(0.5)
    found, places = controls()

    print("-- the table in the player's turn")
    for node in walk(table()):
        if showing(node) and role(node) not in ("filler",):
            extra = ""
            if role(node) == "label" and node.name != text_of(node):
                extra = f" = {text_of(node)!r}"
            if node.description:
                extra += f"  ({node.description})"
            print(f"  {role(node)}: {node.name}{extra}")

    for name in ("跟牌", "加注", "放弃", "开牌", "发牌"):
        if ("push button", name) not in found:
            fail(f"no push button {name}")
    if found[("push button", "发牌")].getState().contains(pyatspi.STATE_SENSITIVE):
        fail("the pile can be pressed during the deal")
    for heading in ("你总共的分数", "封顶分数", "本局底分", "底池", "玩家姓名"):
        label = found.get(("label", heading))
        if label is None:
            fail(f"no label named {heading}")
        if not re.fullmatch(r" ?-?\d+( +分)?|读屏者", text_of(label)):
            fail(f"label {heading} reads {text_of(label)!r}")
    if text_of(found[("label", "电脑的动作")]) != "跟牌":
        fail("the computer's follow is not in its label")
    for place in ("你的第 1 张牌", "你的第 2 张牌", "你的第 3 张牌", "电脑的第 2 张牌",
                  "电脑的第 3 张牌"):
        if not CARD.match(places[place].name):
            fail(f"{place} is named {places[place].name!r}")
    if places["电脑的第 1 张牌"].name != "背面":
        fail("the computer's first card is not named as a back")
    said = [" ".join(e) for e in events if e[1] == "电脑的第 1 张牌"]
    if any(CARD.search(s.split(" ", 1)[1]) for s in said) or any(
            CARD.match(x) for x in hidden_card_says(places)):
        fail(f"the hidden card tells its face: {said}")
    if not any(e[0].startswith("object:text-changed:insert") and e[3] == "跟牌"
               for e in events):
        fail("the computer's follow was not announced")

    print("-- extents at the design size and at twice its width")
    check_extents(1.0)
    window = os.environ.get("TABLE_WINDOW")
    if window:
        subprocess.run(["xdotool", "windowsize", window, "1022",
                        str(1028 + int(os.environ["MENU_HEIGHT"]))], check=True)
        wait(lambda: abs(extents(surface())[2] - 1026) <= 1, 10, "the table did not grow")
        pump(0.5)
        check_extents(2.0)
        subprocess.run(["xdotool", "windowsize", window, "511",
                        str(514 + int(os.environ["MENU_HEIGHT"]))], check=True)
        wait(lambda: abs(extents(surface())[2] - 513) <= 1, 10, "the table did not shrink back")
        pump(0.5)
    found, places = controls()

    print("-- the raise panel")
    press(found, "加注")
    wait(lambda: ("push button", "筹码 500") in controls()[0], 10, "the chips were not offered")
    found, _ = controls()
    for value in ("1", "5", "10", "50", "100", "500"):
        if ("push button", f"筹码 {value}") not in found:
            fail(f"no chip button {value}")
    press(found, "筹码 1")
    wait(lambda: ("push button", "取消") in controls()[0], 10, "the chip was not taken")
    found, _ = controls()
    if ("push button", "确定") not in found:
        fail("no push button 确定")
    print("  " + ", ".join(sorted(n for r, n in found if r == "push button")))
    press(found, "取消")
    wait(lambda: ("push button", "跟牌") in controls()[0], 10, "the cancel did not come back")

    print("-- open: the showdown")
    hidden_before = [e for e in events if e[1] == "电脑的第 1 张牌"]
    for e in hidden_before:
        if CARD.search(e[2]) or CARD.search(e[3]):
            fail(f"the hidden card told its face before the showdown: {e}")
    found, _ = controls()
    press(found, "开牌")
    wait(lambda: text_of(controls()[0][("label", "本局结果")]) != "", 30,
         "the open did not end the deal")
    _, places = controls()
    face = places["电脑的第 1 张牌"].name
    if not CARD.match(face):
        fail(f"the computer's first card is named {face!r} after the showdown")
    others = {places[p].name for p in places if p != "电脑的第 1 张牌"}
    if face in others:
        fail(f"the shown card {face} is also elsewhere on the table")
    if not any(e[0].startswith("object:text-changed:insert") and e[2] == "本局结果"
               for e in events):
        fail("the deal's result was not announced")
    print(f"  电脑的第 1 张牌: {face}; 本局结果: {text_of(controls()[0][('label', '本局结果')])}")

    print("-- About: opened from its menu item, pressed away")
    item = next((n for n in walk(table()) if role(n) == "menu item"
                 and n.name.strip() == "关于作者"), None)
    if item is None:
        fail("no menu item 关于作者")
    press_node(item, "关于作者")
    wait(lambda: about() is not None and showing(about()), 10, "About did not show")
    if role(about()) != "dialog":
        fail(f"the About window reads as a {role(about())}")
    press_node(about(), "the About window")
    wait(lambda: not showing(about()), 5, "the press did not hide the About window")
    wait(lambda: table().getState().contains(pyatspi.STATE_SENSITIVE), 5,
         "the table did not take input again")

    print("-- the settings: opened from their menu item, read, a message box, 取消")
    item = next((n for n in walk(table()) if role(n) == "menu item"
                 and n.name.strip() == "开始游戏"), None)
    if item is None:
        fail("no menu item 开始游戏")
    press_node(item, "开始游戏")
    wait(lambda: settings() is not None and showing(settings()), 10, "the settings did not show")
    if role(settings()) != "dialog":
        fail(f"the settings read as a {role(settings())}")
    shown = {(role(n), n.name): n for n in walk(settings()) if showing(n)}
    print("  " + ", ".join(f"{r} {n}" for r, n in shown if n))
    # A group of controls is a panel to screen readers; a frame is a window of its own.
    for want in (("text", "姓名"), ("combo box", "请选择分数"), ("panel", "难度"),
                 ("radio button", "简单"), ("radio button", "一般"), ("radio button", "困难"),
                 ("text", "押底分数"), ("text", "封顶分数"), ("push button", "确定(Y)"),
                 ("push button", "取消(N)")):
        if want not in shown:
            fail(f"no {want[0]} {want[1]} in the settings")
    if any(r == "frame" for r, _ in shown):
        fail("a part of the settings reads as a frame, a window of its own")
    shown[("text", "姓名")].queryEditableText().setTextContents("")
    press_node(shown[("push button", "确定(Y)")], "确定(Y)")
    wait(lambda: message() is not None, 10, "no message box for the empty name")
    said = {(role(n), n.name) for n in walk(message()) if showing(n)}
    if ("label", "请输入姓名!") not in said:
        fail(f"the message box says {said}")
    button = next((n for n in walk(message()) if role(n) == "push button"), None)
    if button is None:
        fail("the message box has no push button")
    press_node(button, "the message box's button")
    wait(lambda: message() is None, 10, "the press did not close the message box")
    press_node(shown[("push button", "取消(N)")], "取消(N)")
    wait(lambda: (settings() is None or not showing(settings())) and showing(table()), 10,
         "取消 did not bring back the table")
    print("PASS")


main()
