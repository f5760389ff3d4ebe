"""Walks the running window's accessibility tree over the AT-SPI bus, as a screen
reader does, and uses the goods page through it: its controls by role and name, a
search started with the button's action, a word typed into the filter box through
its EditableText interface and the count read back.

Usage: accessibility_tree.py WINDOW_TITLE   (exit status 0 when every check held)
"""
import re
import sys
import time

import pyatspi
from gi.repository import Atspi

failures = []


def check(condition, what):
    if condition:
        print("ok:", what)
    else:
        print("FAIL:", what, file=sys.stderr)
        failures.append(what)


def fresh_name(node):
    # Read over the bus now, not from the library's cache of earlier answers.
    node.clear_cache()
    return node.name or ""


def wait_for(predicate, seconds):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return predicate()


def find_frame(title):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for child in app:
            if child is not None and child.name == title:
                return child
    return None


def walk(node, found, depth=0):
    if node is None or depth > 40:
        return
    found.append(node)
    # A list's cells are many and say nothing of the controls.
    if node.getRole() == pyatspi.ROLE_TABLE:
        return
    for child in node:
        walk(child, found, depth + 1)


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                names.append(relation.getTarget(i).name.rstrip(":：").strip())
    return names


def called(node, name):
    """Whether a screen reader calls the node `name`: its own name or its label's."""
    return node.name == name or name in labelled_by(node)


def count_of(nodes, role, name):
    return sum(1 for n in nodes if n.getRole() == role and called(n, name))


def below(node, role, predicate):
    found = []
    walk(node, found)
    return [n for n in found if n.getRole() == role and predicate(n)]


def main():
    title = sys.argv[1]
    frame = wait_for(lambda: find_frame(title), 30)
    if frame is None:
        print("FAIL: no window called %s on the bus" % title, file=sys.stderr)
        return 1
    nodes = []
    walk(frame, nodes)
    print("%d accessible objects in the window" % len(nodes))

    pages = 4
    expected = [
        (pyatspi.ROLE_TEXT, "关键字", pages),
        (pyatspi.ROLE_TEXT, "筛选", pages),
        (pyatspi.ROLE_CHECK_BOX, "合并重复", pages),
        (pyatspi.ROLE_TABLE, "搜索结果", pages),
        (pyatspi.ROLE_PUSH_BUTTON, "开始搜索", pages),
        (pyatspi.ROLE_PUSH_BUTTON, "停止", pages),
        (pyatspi.ROLE_COMBO_BOX, "模式", 2),
        (pyatspi.ROLE_COMBO_BOX, "搜索数量", 2),
        (pyatspi.ROLE_COMBO_BOX, "每个网盘检索条目", 1),
        (pyatspi.ROLE_COMBO_BOX, "商品数", 1),
        (pyatspi.ROLE_LIST, "网盘列表", 1),
        (pyatspi.ROLE_CHECK_BOX, "全选", 1),
        (pyatspi.ROLE_PUSH_BUTTON, "删除", 1),
        (pyatspi.ROLE_PUSH_BUTTON, "添加", 1),
        # A combo box is called by its current item on Linux; the skins' items say what it is.
        (pyatspi.ROLE_COMBO_BOX, "皮肤一", 1),
        (pyatspi.ROLE_PAGE_TAB, "淘宝/天猫商品搜索", 1),
    ]
    for role, name, times in expected:
        check(count_of(nodes, role, name) == times,
              "%d %s called %s" % (times, Atspi.role_get_name(role), name))
    counts = [n for n in nodes if n.getRole() == pyatspi.ROLE_LABEL
              and n.name.startswith("显示 ")]
    check(len(counts) == pages, "a count label on each of the %d search pages" % pages)
    tables = [n for n in nodes if n.getRole() == pyatspi.ROLE_TABLE]
    check(all(t.description for t in tables), "every result list has a description")

    # The goods page: its list is the one whose headers search again.
    goods = [t for t in tables if "销量" in (t.description or "")]
    check(len(goods) == 1, "the goods list told apart by its description")
    if not goods:
        return 1
    panel = goods[0].parent
    page = panel.parent
    box = below(panel, pyatspi.ROLE_TEXT, lambda n: n.name == "筛选")
    count = below(panel, pyatspi.ROLE_LABEL, lambda n: n.name.startswith("显示 "))
    start = below(page, pyatspi.ROLE_PUSH_BUTTON, lambda n: n.name == "开始搜索")
    check(len(box) == 1 and len(count) == 1 and len(start) == 1,
          "the goods page's filter box, count and start button")
    if failures:
        return 1
    box, count, start = box[0], count[0], start[0]

    start.queryAction().doAction(0)
    shape = re.compile(r"^显示 (\d+) / (\d+)")

    def all_rows():
        m = shape.match(fresh_name(count))
        return m and int(m.group(2)) > 0 and int(m.group(1)) == int(m.group(2)) and m

    m = wait_for(all_rows, 20)
    check(bool(m), "rows came after the start button's action: %s" % fresh_name(count))
    if not m:
        return 1
    total = int(m.group(2))

    box.queryEditableText().setTextContents("tmall")
    check(box.queryText().getText(0, -1) == "tmall", "the filter box holds the typed word")

    def filtered():
        m = shape.match(fresh_name(count))
        return m and int(m.group(2)) == total and int(m.group(1)) < total and m

    m = wait_for(filtered, 5)
    check(bool(m) and int(m.group(1)) > 0,
          "the count read back shows fewer rows: %s" % fresh_name(count))

    box.queryEditableText().setTextContents("")
    check(bool(wait_for(lambda: fresh_name(count).startswith("显示 %d / %d" % (total, total)), 5)),
          "emptied, every row again: %s" % fresh_name(count))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
