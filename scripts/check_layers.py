#!/usr/bin/env python3
"""Fails on an #include that goes to a group its own group may not use.

usage: check_layers.py [--src <source folder>] <layers table> [<exceptions file>]

The table (engine_layers.txt or game_layers.txt, written by engine/CMakeLists.txt and
game/CMakeLists.txt when the build is configured) names each group, the groups it may use, and its
files, relative to the source folder (engine/src unless --src names another). A group may include
its own files and those of every group it may use, directly or through another. An include that
is still upward but known is listed in the exceptions file as "<file> -> <included file>"; an
exception of a file that no longer includes upward is an error too, so the list only shrinks.
"""
import os
import re
import sys

ENGINE_SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine", "src")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def read_table(path):
    uses, group_of = {}, {}
    current = None
    with open(path) as table:
        for line in table:
            if not line.strip() or line.startswith("#"):
                continue
            if line[0].isspace():
                if current is None:
                    sys.exit(f"{path}: a file before any group: {line.strip()}")
                group_of[line.strip()] = current
            else:
                name, _, deps = line.partition(":")
                current = name.strip()
                uses[current] = deps.split()
    for name, deps in uses.items():
        for dep in deps:
            if dep not in uses:
                sys.exit(f"{path}: group {name} uses {dep}, which is no group")
    return uses, group_of


def allowed_closure(uses):
    allowed = {}
    for name in uses:
        seen, todo = set(), list(uses[name])
        while todo:
            dep = todo.pop()
            if dep not in seen:
                seen.add(dep)
                todo.extend(uses[dep])
        allowed[name] = seen | {name}
    return allowed


def read_exceptions(path):
    exceptions = set()
    if not path or not os.path.exists(path):
        return exceptions
    with open(path) as listed:
        for line in listed:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            source, arrow, target = line.partition("->")
            if not arrow:
                sys.exit(f"{path}: not '<file> -> <included file>': {line}")
            exceptions.add((source.strip(), target.strip()))
    return exceptions


def resolve(source, included, group_of):
    # Includes are written from the source folder; one relative to the including file is found too.
    for candidate in (included, os.path.normpath(os.path.join(os.path.dirname(source), included))):
        if candidate in group_of:
            return candidate
    return None


def main(argv):
    args = argv[1:]
    src = ENGINE_SRC
    if args[:1] == ["--src"] and len(args) > 1:
        src, args = args[1], args[2:]
    if not args:
        sys.exit(__doc__)
    uses, group_of = read_table(args[0])
    exceptions = read_exceptions(args[1] if len(args) > 1 else None)
    allowed = allowed_closure(uses)
    upward, seen_exceptions = [], set()
    for source, group in sorted(group_of.items()):
        with open(os.path.join(src, source), encoding="utf-8", errors="replace") as text:
            includes = INCLUDE.findall(text.read())
        for included in includes:
            target = resolve(source, included, group_of)
            if target is None or group_of[target] in allowed[group]:
                continue
            if (source, target) in exceptions:
                seen_exceptions.add((source, target))
                continue
            upward.append(f"{source} ({group}) includes {target} ({group_of[target]})")
    # A listed file that has gone (moved or removed) leaves only a notice; one that is still
    # there but no longer includes upward must leave the list.
    stale = sorted(e for e in exceptions - seen_exceptions if e[0] in group_of)
    for source, target in sorted(exceptions - seen_exceptions - set(stale)):
        print(f"notice: listed exception of a file that has gone: {source} -> {target}")
    for line in upward:
        print(f"upward include: {line}")
    for source, target in stale:
        print(f"listed exception no longer occurs (remove it): {source} -> {target}")
    if upward or stale:
        return 1
    print(f"include layers: {len(group_of)} files in {len(uses)} groups, "
          f"{len(seen_exceptions)} known exceptions")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
