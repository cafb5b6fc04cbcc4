# SPDX-License-Identifier: GPL-3.0-or-later
"""The keyboard walk through the window and what Orca must say on the way.

Each step presses keys and waits until Orca said what the step expects (or
gives up after a while); a check then compares the speech with it. A step
whose speech is empty fails, so silence never passes."""
import re
import time

UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*[\[{]")


def utterances(lines):
    said = []
    for line in lines:
        match = UTTERANCE.search(line)
        if match:
            said.append(match.group(1))
    return said


def button(name):
    """A button as Orca says it: Orca 43 calls the role "push button",
    Orca 48 "button"."""
    return re.compile(re.escape(name) + r" (push )?button")


def heard(part, utterance):
    """Whether an utterance holds the part: a text, or a pattern."""
    return part.search(utterance) is not None if isinstance(part, re.Pattern) else part in utterance


def spoken_in_order(said, *parts):
    """Whether the parts were said, each in an utterance after the one before."""
    at = 0
    for part in parts:
        while at < len(said) and not heard(part, said[at]):
            at += 1
        if at == len(said):
            return False
        at += 1
    return True


def run_scenario(session, record=False):
    failures = []

    def step(name, keys, expected, check=None, timeout=10):
        if record:
            print("==", name, keys)
        lines = session.keys(*keys, until=expected, timeout=timeout)
        said = utterances(lines)
        if not said:
            failures.append("%s: Orca said nothing" % name)
            return said
        ok = check(said) if check else all(any(heard(part, u) for u in said) for part in expected)
        if not ok:
            failures.append("%s: expected %r, Orca said %r" % (name, expected, said))
        return said

    # The window comes up: its name and role, then the focused field.
    step("start", [], ["Mervolt frame", "Memory access time in nanoseconds"],
         lambda said: spoken_in_order(said, "Mervolt frame", "Memory access time in nanoseconds"))

    # RAM: the results of "=", with their names and units, while the focus
    # stays on the button.
    step("RAM", ["type:6", "Tab", "Tab", "space"],
         [button("Convert access time"), "Memory clock 166.67 MHz, effective 333.34 MHz"],
         lambda said: spoken_in_order(said, button("Convert access time"),
                                      "Memory clock 166.67 MHz, effective 333.34 MHz"))

    # Airflow: leaving CFM with Tab writes the partner, which gets the focus:
    # its name comes first, then its new text, whole.
    step("airflow", ["Tab", "type:100", "Tab"],
         ["Airflow in cubic metres per hour", "170"],
         lambda said: spoken_in_order(said, "Airflow in cubic metres per hour", "170")
         and not any("170" in u for u in said[:next(i for i, u in enumerate(said)
                                                     if "Airflow in cubic metres per hour" in u)])
         and not any(re.search(r"(^|\D)17( |$|\.)", u) for u in said))

    # Rating: leaving the clock field for the group's "=" announces the
    # rating, which the focus does not reach.
    step("rating", ["Tab", "Tab", "type:2000", "Tab"],
         ["Performance rating 2500", button("Convert rating")])

    # CPU: the FSB list says its name and its typed value (Orca 43 in two
    # utterances, Orca 48 in one).
    step("FSB", ["Tab", "type:10", "Tab"], ["Front-side bus clock in MHz", "133.33"],
         lambda said: re.search(r"Front-side bus clock in MHz,? (editable )?combo box\.? 133\.33",
                                " ".join(said)) is not None)

    # "=" announces the clocks (no core voltage: no power).
    step("CPU", ["Tab", "Tab", "Tab", "space"],
         [button("Calculate processor clocks and power"),
          "Core clock 1333.3 MHz, AGP 66.67 MHz, PCI 33.33 MHz"],
         lambda said: spoken_in_order(said, button("Calculate processor clocks and power"),
                                      "Core clock 1333.3 MHz, AGP 66.67 MHz, PCI 33.33 MHz"))

    # The report, in German.
    step("report", ["shift+Tab", "type:x", "Tab", "space"],
         ["ist kein gültiger Gleitkommawert", button("OK")])
    tree = session.tree()
    alerts = [w for w in tree.get("windows", []) if w["role"] in ("alert", "dialog")]
    report = [label for w in alerts for label in w["labels"] if "Gleitkommawert" in label["name"]]
    if not report:
        failures.append("report: no label with the report's text in %r" % alerts)
    elif "language:de" not in report[0].get("textAttributes", []):
        failures.append("report: the text does not say it is German: %r" % report[0])

    # Closing it gives the focus back to the button, and Orca says so, after
    # the window's name (Orca 43 adds its role, "frame"; Orca 48 not always).
    step("back", ["Return"], [button("Calculate processor clocks and power")],
         lambda said: spoken_in_order(said, "Mervolt",
                                      button("Calculate processor clocks and power")))

    # Picking a processor type announces the core voltage it fills in; "="
    # then gives the power too.
    step("processor type", ["shift+Tab", "shift+Tab", "alt+Down", "Down", "Return"],
         ["Core voltage 1.75 volts"])
    step("power", ["Tab", "Tab", "space"],
         ["Core clock 1333.3 MHz, AGP 66.67 MHz, PCI 33.33 MHz, power dissipation 64.1W"])

    # The tree: the window is a frame named "Mervolt" whatever its caption
    # shows (it changes every 2 s), and the results read as read-only text.
    names = set()
    for _ in range(3):
        tree = session.tree()
        frames = [w for w in tree.get("windows", []) if w["role"] != "alert"]
        if not frames:
            failures.append("tree: the window is missing: %r" % tree)
            break
        window = frames[0]
        names.add(window["name"])
        if window["role"] != "frame":
            failures.append("tree: the window's role is %r, not frame" % window["role"])
        time.sleep(1.1)
    if names != {"Mervolt"}:
        failures.append("tree: the window's names were %r" % sorted(names))
    if frames:
        objects = frames[0]["objects"]
        for name, text in [("Memory clock in MHz", "166.67"), ("Effective memory clock in MHz", "333.34"),
                           ("Core clock in MHz", "1333.3"), ("PCI bus clock in MHz", "33.33")]:
            field = objects.get(name)
            if not field:
                failures.append("tree: no %r" % name)
                continue
            states = set(field["states"])
            if field.get("text") != text or not {"read only", "enabled"} <= states \
                    or states & {"editable", "focusable"}:
                failures.append("tree: %r reads %r" % (name, field))
    if record:
        print(tree)
    return failures
