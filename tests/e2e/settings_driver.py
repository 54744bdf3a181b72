#!/usr/bin/python3
"""Drives tarvo-settings through the accessibility interface (AT-SPI), as a
screen reader would: pages chosen, buttons pressed, entries filled in, the
rows of the lists read back. Only the system's folder chooser gets keys
(xdotool), as a person types a path there.

    settings_driver.py PID STEP...

Each step is a word and its arguments; a step that checks prints
"ok: ..." or "FAILED: ..." and the driver exits 1 when any failed:
    page NAME                         show the page
    press LABEL                       press a button of the settings window
    feed NAME ADDRESS                 Add…, fill in the feed, OK
    feed-refused NAME ADDRESS TEXT    as feed, but the feed's window refuses it
                                      saying TEXT (a part of it); then Cancel
    tag TEXT                          Add feed or tag…, TEXT, Add
    folder PATH                       Add folder…, the path typed, Enter
    select LIST ROW                   select row ROW (from 0) of the list
    rows LIST EXPECTED                the list's rows are EXPECTED: rows joined
                                      by "|", cells by "^"
    wait-cell LIST ROW COL PREFIX S   within S seconds the cell starts with PREFIX
    cell-stays LIST ROW COL TEXT S    the cell still reads TEXT after S seconds
    set-size N, toggle LABEL, radio LABEL
    choice CAPTION N                  the Nth item (from 0) of the combo so labelled
    choice-is CAPTION SENSITIVE       that combo is there, sensitive (yes) or not (no)
    no-choice CAPTION                 no combo is so labelled
    label TEXT                        a label of the window shows TEXT
    says TEXT                         a label of the window holds TEXT
    alert TEXT BUTTON                 a message whose text holds TEXT is shown;
                                      BUTTON answers it
    shot FILE                         a PNG of the settings window
    gone S                            the program has ended within S seconds
"""
import subprocess
import sys
import time

import pyatspi

PID = int(sys.argv[1])
failures = 0


def check(name, ok, detail=""):
    global failures
    if ok:
        print("ok: " + name, flush=True)
    else:
        failures += 1
        print("FAILED: " + name + (" (" + detail + ")" if detail else ""), flush=True)


def eventually(seconds, probe):
    end = time.time() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # the tree changes under us: ask again
            value = None
        if value or time.time() >= end:
            return value
        time.sleep(0.1)


def application():
    def look():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == PID:
                return app
    app = eventually(15, look)
    if app is None:
        sys.exit("no accessible application for process %d" % PID)
    return app


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def find(root, role, name, seconds=5):
    return eventually(seconds, lambda: pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRoleName() == role and a.name == name and showing(a)))


def window(title, seconds=5):
    return eventually(seconds, lambda: next((w for w in application() if w is not None and w.name == title), None))


def main_window():
    return window("Tarvo Settings")


def press(root, label):
    button = find(root, "push button", label)
    if button is None:
        sys.exit("no button %r" % label)
    button.queryAction().doAction(0)


def labelled(root, caption):
    """The entry whose label (its access-key label) reads `caption`."""
    def look():
        for text in pyatspi.findAllDescendants(root, lambda a: a.getRoleName() in ("text", "spin button")):
            for relation in text.getRelationSet():
                if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
                    continue
                for i in range(relation.getNTargets()):
                    if relation.getTarget(i).name == caption:
                        return text
    entry = eventually(5, look)
    if entry is None:
        sys.exit("no entry labelled %r" % caption)
    return entry


def fill(root, caption, value):
    labelled(root, caption).queryEditableText().setTextContents(value)


def table(name):
    found = find(main_window(), "table", name)
    if found is None:
        sys.exit("no list %r" % name)
    return found.queryTable()


def rows(name):
    t = table(name)
    return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]


def cell(name, row, column):
    return rows(name)[row][column]


def choice(caption, seconds=5):
    """The combo box shown whose label reads `caption`."""
    def look():
        for c in pyatspi.findAllDescendants(main_window(), lambda a: a.getRoleName() == "combo box" and showing(a)):
            for relation in c.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and \
                        any(relation.getTarget(i).name == caption for i in range(relation.getNTargets())):
                    return c
    return eventually(seconds, look)


def alerts():
    return [w for w in application() if w is not None and w.getRoleName() == "alert"]


def alert_text(alert):
    return " ".join(a.name for a in pyatspi.findAllDescendants(alert, lambda a: a.getRoleName() == "label"))


def x_window_of(acc):
    """The X window showing an accessible window: the one of our process at its place and size."""
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    ids = subprocess.run(["xdotool", "search", "--all", "--pid", str(PID), "--onlyvisible", "--name", "."],
                         capture_output=True, text=True).stdout.split()
    for wid in ids:
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        facts = {}
        for line in info.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                facts[key] = value.strip()
        if facts.get("Width") == str(box.width) and facts.get("Height") == str(box.height):
            return wid
    return ids[0] if ids else None


steps = sys.argv[2:]
application()
while steps:
    step, steps = steps[0], steps[1:]
    if step == "page":
        name, steps = steps[0], steps[1:]
        tabs = find(main_window(), "page tab list", "")
        names = [tabs.getChildAtIndex(i).name for i in range(tabs.childCount)]
        tabs.querySelection().selectChild(names.index(name))
        find(main_window(), "page tab", name)
    elif step == "press":
        label, steps = steps[0], steps[1:]
        press(main_window(), label)
    elif step in ("feed", "feed-refused"):
        count = 3 if step == "feed-refused" else 2
        args, steps = steps[:count], steps[count:]
        press(main_window(), "Add…")
        dialog = window("Add a feed")
        fill(dialog, "Name:", args[0])
        fill(dialog, "Address:", args[1])
        press(dialog, "OK")
        if step == "feed":
            check("the feed %s is taken" % args[0], eventually(5, lambda: window("Add a feed", 0) is None))
        else:
            said = eventually(5, lambda: next((a.name for a in pyatspi.findAllDescendants(
                dialog, lambda a: a.getRoleName() == "label" and showing(a) and args[2] in a.name)), None))
            check("the address %s is refused in place, saying so (%s)" % (args[1], said), said is not None)
            press(dialog, "Cancel")
            eventually(5, lambda: window("Add a feed", 0) is None)
    elif step == "tag":
        text, steps = steps[0], steps[1:]
        press(main_window(), "Add feed or tag…")
        dialog = window("Add a picture feed or a tag")
        fill(dialog, "A picture feed's address (http:// or https://), or a tag of the photo service:", text)
        press(dialog, "Add")
        eventually(5, lambda: window("Add a picture feed or a tag", 0) is None)
    elif step == "folder":
        path, steps = steps[0], steps[1:]
        press(main_window(), "Add folder…")
        chooser = window("Add a folder of pictures")
        wid = subprocess.run(["xdotool", "search", "--all", "--sync", "--onlyvisible", "--pid", str(PID), "--name",
                              "^Add a folder of pictures$"], capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", wid])
        subprocess.run(["xdotool", "key", "ctrl+l"])
        time.sleep(0.3)
        subprocess.run(["xdotool", "type", "--delay", "5", path])
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Return"])
        check("the folder chooser takes %s" % path,
              eventually(5, lambda: window("Add a folder of pictures", 0) is None))
    elif step == "select":
        name, row, steps = steps[0], int(steps[1]), steps[2:]
        table(name).addRowSelection(row)
    elif step == "rows":
        name, expected, steps = steps[0], steps[1], steps[2:]
        want = [r.split("^") for r in expected.split("|")] if expected else []
        got = eventually(3, lambda: rows(name) if rows(name) == want else None) or rows(name)
        check("the %s list reads %s" % (name, expected), got == want, "it reads %s" % got)
    elif step == "wait-cell":
        name, row, column, prefix, seconds, steps = steps[0], int(steps[1]), int(steps[2]), steps[3], float(steps[4]), steps[5:]
        start = time.time()
        got = eventually(seconds, lambda: cell(name, row, column) if cell(name, row, column).startswith(prefix) else None)
        took = time.time() - start
        check("row %d of %s says %s… (%s) after %.2f s" % (row, name, prefix, got or cell(name, row, column), took),
              got is not None)
    elif step == "cell-stays":
        name, row, column, text, seconds, steps = steps[0], int(steps[1]), int(steps[2]), steps[3], float(steps[4]), steps[5:]
        time.sleep(seconds)
        got = cell(name, row, column)
        check("row %d of %s still says %s after %.1f s" % (row, name, text, seconds), got == text, got)
    elif step == "set-size":
        value, steps = steps[0], steps[1:]
        labelled(main_window(), "Text size:").queryValue().currentValue = float(value)
    elif step == "toggle":
        label, steps = steps[0], steps[1:]
        find(main_window(), "check box", label).queryAction().doAction(0)
    elif step == "radio":
        label, steps = steps[0], steps[1:]
        find(main_window(), "radio button", label).queryAction().doAction(0)
    elif step == "choice":
        caption, name, steps = steps[0], steps[1], steps[2:]
        combo = choice(caption)
        if combo is None:
            sys.exit("no choice labelled %r" % caption)
        combo.querySelection().selectChild(int(name))
    elif step == "choice-is":
        caption, sensitive, steps = steps[0], steps[1] == "yes", steps[2:]
        combo = choice(caption)
        got = combo is not None and combo.getState().contains(pyatspi.STATE_SENSITIVE)
        check("%s is there, %s" % (caption, "sensitive" if sensitive else "insensitive"),
              combo is not None and got == sensitive, "missing" if combo is None else "")
    elif step == "no-choice":
        caption, steps = steps[0], steps[1:]
        check("no choice %s" % caption, choice(caption, 0.5) is None)
    elif step == "label":
        text, steps = steps[0], steps[1:]
        found = find(main_window(), "label", text)
        check("the window says %s" % text, found is not None)
    elif step == "says":
        text, steps = steps[0], steps[1:]
        found = eventually(5, lambda: pyatspi.findDescendant(
            main_window(), lambda a: a.getRoleName() == "label" and text in a.name and showing(a)))
        check("the window says %s" % text, found is not None)
    elif step == "alert":
        text, button, steps = steps[0], steps[1], steps[2:]
        found = eventually(5, lambda: next((a for a in alerts() if text in alert_text(a)), None))
        check("a message says %s" % text, found is not None,
              "messages: %s" % [alert_text(a) for a in alerts()])
        if found is not None:
            press(found, button)
            eventually(5, lambda: not any(text in alert_text(a) for a in alerts()))
    elif step == "shot":
        path, steps = steps[0], steps[1:]
        subprocess.run(["xdotool", "mousemove", "2000", "2000"])  # no tooltip, no hover
        time.sleep(0.5)
        wid = x_window_of(main_window())
        subprocess.run("xwd -silent -id %s | convert xwd:- '%s'" % (wid, path), shell=True)
    elif step == "gone":
        seconds, steps = float(steps[0]), steps[1:]
        start = time.time()
        def ended():  # gone, or a zombie its shell has not waited for yet
            try:
                return open("/proc/%d/stat" % PID).read().rsplit(")", 1)[1].split()[0] == "Z"
            except OSError:
                return True
        done = eventually(seconds, ended)
        check("the window closed and the program ended in %.2f s" % (time.time() - start), done)
    else:
        sys.exit("unknown step %r" % step)
sys.exit(1 if failures else 0)
