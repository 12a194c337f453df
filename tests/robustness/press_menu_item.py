#!/usr/bin/python3
"""Presses a menu item of the game through the accessibility bus, as voice control and screen
readers do: a D-Bus call, not an input event.

    press_menu_item.py NAME READY GO DELAY

Finds the item named NAME (blanks around it ignored), then creates the file READY, waits for the
file GO, waits DELAY seconds more and presses the item. Prints the seconds from GO to the press.
Exits 0 once the press was sent, 1 with the reason otherwise.
"""
import os
import sys
import time

import pyatspi


def fail(reason):
    print("FAIL:", reason)
    sys.exit(1)


def walk(node, depth=0):
    yield node
    if depth > 12:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find_item(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "cuiling":
            continue
        for node in walk(app):
            # The role, not getRoleName(), whose spelling differs between at-spi versions.
            if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name.strip() == name:
                return node
    return None


def main():
    name, ready, go, delay = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    item = None
    end = time.monotonic() + 30
    while item is None and time.monotonic() < end:
        item = find_item(name)
        if item is None:
            time.sleep(0.2)
    if item is None:
        fail(f"no menu item {name} on the accessibility bus")
    action = item.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"{name} has no press action: {names}")
    open(ready, "w").close()
    end = time.monotonic() + 60
    while not os.path.exists(go):
        if time.monotonic() > end:
            fail("never told to press")
        time.sleep(0.01)
    start = time.monotonic()
    time.sleep(delay)
    action.doAction(names.index("Press"))
    print(f"{time.monotonic() - start:.2f}")


main()
