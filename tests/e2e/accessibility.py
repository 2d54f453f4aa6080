#!/usr/bin/python3
"""Reads and uses quillet's accessibility tree over AT-SPI, as a screen reader would.

  accessibility.py tree                      prints every accessible: depth, role, name, states
  accessibility.py details                   the same with each accessible's description last
                                             (line breaks in it written as \\n)
  accessibility.py press NAME [NAME ...]     presses the item reached by the path of names
                                             (e.g. "Edit" "Remove Duplicate Lines"); exit 1 when missing
  accessibility.py where NAME [NAME ...]     prints "x y width height" of that item on the screen,
                                             for what only a pointer reaches; exit 1 when missing
"""
import sys
import time

import pyatspi


def application(name="quillet", timeout=15.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == name:
                return app
        time.sleep(0.2)
    return None


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def walk(node, depth=0):
    yield depth, node
    for child in children(node):
        if child is not None:
            yield from walk(child, depth + 1)


def find_path(node, names):
    """The first node below `node` named names[0], then below it names[1], and so on."""
    if not names:
        return node
    for _, candidate in walk(node):
        if candidate is not node and candidate.name == names[0]:
            found = find_path(candidate, names[1:])
            if found is not None:
                return found
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click", "activate", "toggle"):
            return action.doAction(i)
    return action.nActions > 0 and action.doAction(0)


def main(argv):
    app = application()
    if app is None:
        print("quillet is not on the accessibility bus", file=sys.stderr)
        return 2
    if argv[:1] in (["tree"], ["details"]):
        for depth, node in walk(app):
            states = [pyatspi.stateToString(s) for s in node.getState().getStates()]
            fields = [node.getRoleName(), node.name, ",".join(states)]
            if argv[0] == "details":
                fields.append(node.description.replace("\n", "\\n"))
            print("  " * depth + "\t".join(fields))
        return 0
    if argv[:1] == ["press"] and len(argv) > 1:
        node = find_path(app, argv[1:])
        if node is None:
            print("no accessible at %r" % (argv[1:],), file=sys.stderr)
            return 1
        return 0 if press(node) else 1
    if argv[:1] == ["where"] and len(argv) > 1:
        node = find_path(app, argv[1:])
        if node is None:
            print("no accessible at %r" % (argv[1:],), file=sys.stderr)
            return 1
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(extents.x, extents.y, extents.width, extents.height)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
