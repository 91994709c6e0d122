"""What a screen reader hears of Tarvolin, through AT-SPI: drives the running program by keys
with xdotool, step by step, records the events each step brings and reads the tree, and says
where what it heard is not what a blind user needs. Called by accessibility_e2e.sh with the
program running and its launcher showing the four configurations it writes.
Exit status: 0 all heard, 1 something was not, 77 the registry did not answer."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# A step is over once its events have stopped coming for a while; the bridge sends each one
# after the key that caused it, and the listener asks the program about each source.
QUIET_S = 0.6
POLL_MS = 100

events = []  # (step, type, role, name, description, detail1)
failures = []
step = ["start"]
last_event = [0.0]


def on_event(event):
    try:
        source = event.source
        role, name, description = source.getRoleName(), source.name, source.description
    except Exception:  # an object gone by the time it is asked
        role = name = description = "?"
    events.append((step[0], event.type, role, name, description, event.detail1))
    last_event[0] = time.monotonic()


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "80", *names], check=True)


def check(condition, what):
    if not condition:
        failures.append("%s: %s" % (step[0], what))


def heard(label, kind=None):
    return [e for e in events if e[0] == label and (kind is None or e[1].startswith(kind))]


def focus_moves(label):
    return [(e[2], e[3]) for e in heard(label, "focus:")]


def last_focus(label):
    moves = focus_moves(label)
    return moves[-1] if moves else None


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        candidate = desktop.getChildAtIndex(index)
        if candidate is not None and candidate.name.lower() == "tarvolin":
            return candidate
    return None


def find(root, role, name):
    return pyatspi.findDescendant(
        root, lambda o: o is not None and o.getRoleName() == role and o.name == name)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def has(node, state):
    return node.getState().contains(state)


# Each step: a name, the keys it sends (or a callable), and what must have been heard by the
# start of the next one, checked at the end from the recorded events.
STEPS = []


def step_of(label, action, expect=None):
    STEPS.append((label, action, expect))


def expect_focus(role, name):
    def test(label):
        check(last_focus(label) == (role, name),
              "the focus should be on %s %r, the events gave %s" % (role, name,
                                                                     focus_moves(label)))
    return test


def expect_no_focus_move(label):
    check(not focus_moves(label), "no focus event while the focus stays, got %s"
          % focus_moves(label))


def expect_list_then_row(list_name, row_name):
    def test(label):
        moves = focus_moves(label)
        check(("list", list_name) in moves and moves[-1] == ("list item", row_name),
              "the list %r and then its row %r, got %s" % (list_name, row_name, moves))
    return test


# The launcher. Its list opens with nothing selected.
step_of("down down", lambda: keys("Down", "Down"), expect_focus("list item", "Turrican II"))
step_of("tab to Move up", lambda: keys(*["Tab"] * 5), expect_focus("push button", "Move up"))


# The selection moves; the focus stays on the button, and nothing says it left.
step_of("space on Move up", lambda: keys("space"), expect_no_focus_move)
step_of("ctrl+z on Move up", lambda: keys("ctrl+z"), expect_no_focus_move)
step_of("tab to Move down", lambda: keys("Tab"), expect_focus("push button", "Move down"))
step_of("back to the list", lambda: keys(*["shift+Tab"] * 6),
        expect_list_then_row("Configurations", "Turrican II"))
step_of("alt+up in the list", lambda: keys("alt+Up"), expect_focus("list item", "Turrican II"))
step_of("ctrl+z in the list", lambda: keys("ctrl+z"), expect_focus("list item", "Turrican II"))
step_of("alt+c in the list", lambda: keys("alt+c"), expect_focus("list item", "Turrican II"))
step_of("ctrl+z after the copy", lambda: keys("ctrl+z"),
        expect_focus("list item", "Turrican II"))


def menu_opens_on_run(label):
    expect_focus("menu item", "Run")(label)
    named = [e[3] for e in heard(label) if e[2] == "menu item"]
    check(all("\t" not in n for n in named), "menu items named with a tab: %s" % named)


step_of("shift+F10", lambda: keys("shift+F10"), menu_opens_on_run)
step_of("escape from the menu", lambda: keys("Escape"), expect_focus("list item", "Turrican II"))
step_of("delete question", lambda: keys("Delete"), expect_focus("push button", "Yes"))
step_of("no to the question", lambda: keys("Escape"),
        expect_list_then_row("Configurations", "Turrican II"))
step_of("home", lambda: keys("Home"), expect_focus("list item", "Lemmings"))

# The editor, on Lemmings: its browser opens in the folder of Lemmings.adf.
step_of("F2 opens the editor", lambda: keys("F2"), expect_focus("text", "Name"))

editor_tree = {}


def read_editor():
    root = app()
    drive = pyatspi.findDescendant(root, lambda o: o is not None
                                   and o.getRoleName() == "combo box")
    labels = []
    if drive is not None:
        for relation in drive.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                labels += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    check(labels == ["Drive"], "the drive box is labelled %s" % labels)
    editor_tree["drives"] = len(children(drive.getChildAtIndex(0))) if drive.childCount else 1
    memory = find(root, "list", "Memory options")
    entries = children(memory)
    names = [entry.name for entry in entries]
    check(all("\t" not in n and "@" not in n for n in names),
          "option entries named by their labels alone, got %s" % names)
    check("1 MB SlowRAM" in names, "an entry named '1 MB SlowRAM' among %s" % names)
    if "1 MB SlowRAM" in names:
        slow = entries[names.index("1 MB SlowRAM")]
        editor_tree["slow"] = names.index("1 MB SlowRAM")
        check(slow.description == "writes -s 4", "1 MB SlowRAM says %r" % slow.description)
        # Qt 6.4's bridge sends the checked state; it has no word for checkable.
        check(not has(slow, pyatspi.STATE_CHECKED), "1 MB SlowRAM is off")
        editor_tree["slow entry"] = slow


step_of("the editor's tree", read_editor)
step_of("tab to the files", lambda: keys("Tab", "Tab"),
        expect_list_then_row("Files", "Lemmings.adf"))
step_of("pick the file", lambda: keys("Down"), expect_focus("list item", "Lemmings.adf"))


def focus_before_text(label):
    kinds = [(e[1].split(":")[0] + ":" + e[1].split(":")[1] if ":" in e[1] else e[1], e[3])
             for e in heard(label) if e[3] == "Command line"]
    order = [k for k, _ in kinds if k in ("focus:", "object:text-changed")]
    check(order[:1] == ["focus:"] and "object:text-changed" in order,
          "the focus in the command line before its text changes, got %s" % order)


step_of("alt+0 inserts the disk", lambda: keys("alt+0"), focus_before_text)
step_of("tab to the memory list", lambda: keys("Tab", "Tab", "Tab"),
        lambda label: check(focus_moves(label)[-1:] and focus_moves(label)[-1][0] == "list item"
                            and ("list", "Memory options") in focus_moves(label),
                            "the memory list and its current row, got %s" % focus_moves(label)))
step_of("down to 1 MB SlowRAM",
        lambda: keys(*["Down"] * (editor_tree.get("slow", 0) + 1)),
        expect_focus("list item", "1 MB SlowRAM"))


def toggled(on):
    def test(label):
        states = [e[5] for e in heard(label, "object:state-changed:checked")
                  if e[3] == "1 MB SlowRAM"]
        check(states == [1 if on else 0], "1 MB SlowRAM checked %s, got %s" % (on, states))
    return test


step_of("space puts it on", lambda: keys("space"), toggled(True))
step_of("the entry is on", lambda: check(has(editor_tree["slow entry"], pyatspi.STATE_CHECKED),
                                         "1 MB SlowRAM is checked"))
step_of("space takes it off", lambda: keys("space"), toggled(False))
step_of("tab to the drive box", lambda: keys(*["Tab"] * 8),
        lambda label: check(last_focus(label) and last_focus(label)[0] == "combo box",
                            "the drive box, got %s" % focus_moves(label)))


def another_drive():
    if editor_tree.get("drives", 1) > 1:
        keys("Down")


def no_row_focused(label):
    check(not [m for m in focus_moves(label) if m[0] == "list item"],
          "no row of another list said focused, got %s" % focus_moves(label))


step_of("down in the drive box", another_drive, no_row_focused)
step_of("up in the drive box", lambda: editor_tree.get("drives", 1) > 1 and keys("Up"),
        no_row_focused)
step_of("tab to the folders", lambda: keys("Tab"),
        lambda label: check(("list", "Folders") in focus_moves(label)
                            and focus_moves(label)[-1][1].endswith(", open"),
                            "the folder list, then its open folder, got %s"
                            % focus_moves(label)))
step_of("down to a folder", lambda: keys("Down"), expect_focus("list item", "disks"))


def opened_quietly(label):
    moves = focus_moves(label)
    check(moves[-1:] == [("list item", "disks, open")], "the opened folder's row, got %s" % moves)
    # The list the rows are made anew in, then the row: never the window around them.
    check(not [m for m in moves if m not in (("list", "Folders"), ("list item", "disks, open"))]
          and not heard(label, "window:activate"),
          "nothing but the list and the row, got %s" % moves)


step_of("enter opens it", lambda: keys("Return"), opened_quietly)
step_of("alt+o closes the editor", lambda: keys("alt+o"),
        expect_list_then_row("Configurations", "Lemmings"))
def read_launcher():
    root = app()
    configs = find(root, "list", "Configurations")
    check(configs is not None and "Enter" in configs.description
          and "Shift+F10" in configs.description,
          "the list's description names its keys: %r" % (configs and configs.description))
    names = [row.name for row in children(configs)] if configs else []
    check(names == ["Lemmings", "Turrican II", "Zool", "Alpha"], "the rows are %s" % names)
    selected = [row.name for row in children(configs) if has(row, pyatspi.STATE_SELECTED)]
    check(selected == ["Lemmings"], "Lemmings selected, got %s" % selected)
    preview = find(root, "text", "Command line")
    check(preview is not None and preview.description.startswith(
        "The command line of the selected configuration.\n") and "<" not in preview.description,
        "the preview describes itself and how its line starts, in words: %r"
        % (preview and preview.description))
    run = find(root, "push button", "Run")
    check(run is not None and run.description.endswith("(Alt+R, Enter)"),
          "Run says its keys: %r" % (run and run.description))


step_of("the launcher's tree", read_launcher)
step_of("alt+F4", lambda: keys("alt+F4"))


def main():
    if app() is None:
        print("no application named Tarvolin on the accessibility bus")
        sys.exit(77)
    # As a screen reader listens: Qt's bridge sends only what someone listens to, and the
    # client library keeps a name it was told until a name change tells it otherwise.
    for kind in ("focus:", "object:state-changed:checked", "object:state-changed:selected",
                 "object:text-changed", "window:activate",
                 "object:property-change:accessible-name"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    steps = iter(STEPS)
    started = [0.0]

    def next_step():
        now = time.monotonic()
        if now - max(started[0], last_event[0]) < QUIET_S:
            return True
        try:
            label, action, _ = next(steps)
        except StopIteration:
            pyatspi.Registry.stop()
            return False
        step[0] = label
        action()
        started[0] = time.monotonic()
        return True

    GLib.timeout_add(POLL_MS, next_step)
    pyatspi.Registry.start()
    for label, _, expect in STEPS:
        if expect:
            step[0] = label
            expect(label)
    for label, _, _ in STEPS:
        print("--- %s" % label)
        for e in heard(label):
            print("  %s [%s] %r %r %s" % (e[1], e[2], e[3], e[4], e[5]))
    for failure in failures:
        print("FAIL: %s" % failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
