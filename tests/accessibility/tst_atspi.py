#!/usr/bin/python3
"""The running program as a screen reader meets it: names, values, the result, the button."""
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message)
    if not condition:
        failures.append(message)
    return condition


def wait_for(find, timeout=20.0):
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = find()
        except Exception:  # the tree changes under the walk while windows come and go
            found = None
        if found or time.monotonic() >= deadline:
            return found
        time.sleep(0.1)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, role, name=None):
    return [node for node in walk(root)
            if node.getRole() == role and (name is None or node.name == name)]


def application():
    return next((app for app in pyatspi.Registry.getDesktop(0)
                 if app is not None and app.name == "Tarnik"), None)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


app = wait_for(application)
if not check(app is not None, "Tarnik is on the accessibility bus"):
    sys.exit(1)
# The splash window gives way to the control window after a second.
control = wait_for(lambda: next(iter(find(app, pyatspi.ROLE_FRAME, "Tarnik")), None)
                   if find(app, pyatspi.ROLE_SLIDER) else None)
if not check(control is not None, "the control window with its sliders"):
    sys.exit(1)

captions = ["Number of parts/items in test",
            "Value of coefficient alpha under the null hypothesis",
            "Likely value of coefficient alpha under alternative hypothesis",
            "Type I error rate", "Power"]
sliders = {node.name: node for node in find(control, pyatspi.ROLE_SLIDER)}
fields = {node.name: node for node in find(control, pyatspi.ROLE_TEXT)}
check(sorted(sliders) == sorted(captions), f"each slider named by its caption: {sorted(sliders)}")
check(sorted(fields) == sorted(captions), f"each field named by its caption: {sorted(fields)}")
for name, field in fields.items():
    labels = [relation.getTarget(0).name for relation in field.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    check(labels == [name], f"field {name!r} is labelled by its caption")
    check(field.getState().contains(pyatspi.STATE_READ_ONLY), f"field {name!r} is read-only")

# Each slider's value is the number its field shows, set and read in those terms: the
# caption, the value to set, the field's text, and the slider's least and greatest values.
slider_values = [
    (captions[0], 37, "37", 2, 100),
    (captions[1], 0.70, ".70", 0.01, 0.99),
    (captions[2], 0.80, ".80", 0.01, 0.99),
    (captions[3], 0.10, ".10", 0.001, 0.20),
    (captions[4], 0.95, ".95", 0.60, 0.95),
]
for name, wanted, shown, least, greatest in slider_values:
    if name not in sliders or name not in fields:
        continue
    value = sliders[name].queryValue()
    value.currentValue = wanted
    check(wait_for(lambda: text_of(fields[name]) == shown, 5),
          f"{name!r} set to {wanted}: its field reads {text_of(fields[name])!r}")
    check(abs(value.currentValue - wanted) < 1e-9,
          f"{name!r} reads back {value.currentValue}")
    check((value.minimumValue, value.maximumValue) == (least, greatest),
          f"{name!r} runs from {value.minimumValue} to {value.maximumValue}")

# With 2 items, the first row of the published table.
if captions[0] in sliders:
    sliders[captions[0]].queryValue().currentValue = 2
    check(bool(wait_for(lambda: find(control, pyatspi.ROLE_LABEL, "266"), 5)),
          "the result 266 is read out")
    check(bool(find(control, pyatspi.ROLE_LABEL, "Number of subject needed = ")),
          "after \"Number of subject needed = \"")

buttons = find(control, pyatspi.ROLE_PUSH_BUTTON, "Information Window")
if check(len(buttons) == 1, "the question mark is a button named \"Information Window\""):
    actions = buttons[0].queryAction()
    names = [actions.getName(index) for index in range(actions.nActions)]
    if check("Press" in names, f"it can be pressed: {names}"):
        actions.doAction(names.index("Press"))
        info = wait_for(lambda: next(iter(find(app, pyatspi.ROLE_FRAME, "Info")), None), 10)
        if check(info is not None, "pressing it opens the information window"):
            check(len(find(info, pyatspi.ROLE_TEXT, "About the calculation")) == 1,
                  "its text is named \"About the calculation\"")

# The planning window's answers are read-only fields named by their captions, whose changes
# reach a screen reader as they happen.
changed = []
pyatspi.Registry.registerEventListener(
    lambda event: changed.append(event.source.name), "object:text-changed")


def pumped(find):
    def pump():
        while GLib.MainContext.default().iteration(False):
            pass
        return find()
    return pump


items = find(control, pyatspi.ROLE_MENU_ITEM, "Planning Window")
if check(len(items) == 1, "the Window menu offers the planning window"):
    items[0].queryAction().doAction(0)
    planning = wait_for(lambda: next((frame for frame in find(app, pyatspi.ROLE_FRAME)
                                      if frame.name.endswith("Planning")), None), 10)
    if check(planning is not None, "it opens"):
        answers = [node for node in find(planning, pyatspi.ROLE_TEXT, "Subjects needed")
                   if node.getState().contains(pyatspi.STATE_READ_ONLY)]
        check(bool(answers), "the answers are read-only fields named \"Subjects needed\"")
        shown = [node for node in answers if node.getState().contains(pyatspi.STATE_SHOWING)]
        if check(len(shown) == 1, "one of them on the tab shown"):
            answer = shown[0]
            before = text_of(answer)
            check(before.endswith(" subjects") and before.split()[0].isdigit(),
                  f"its text is the answer: {before!r}")
            boxes = find(planning, pyatspi.ROLE_SPIN_BUTTON, "Number of items")
            if check(len(boxes) == 1, "the number of items can be set"):
                wait_for(pumped(lambda: False), 1)
                changed.clear()
                boxes[0].queryValue().currentValue = 20
                check(bool(wait_for(pumped(lambda: text_of(answer) != before), 5)),
                      f"20 items change the answer to {text_of(answer)!r}")
                check(bool(wait_for(pumped(lambda: "Subjects needed" in changed), 5)),
                      "and a screen reader hears of the change")

print(f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
