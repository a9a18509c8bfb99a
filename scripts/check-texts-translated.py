#!/usr/bin/env python3
"""Finds Russian texts in the sources that do not go through Qt's translation.

Every string literal with a Cyrillic letter must be the text of tr(...),
QCoreApplication::translate(context, ...), QT_TRANSLATE_NOOP(context, ...) or
QT_TR_NOOP(...) (a text of several adjacent literals counts as one). Comments
are not looked at. Prints each other one as file:line: literal and exits
with 1 when there is any.

Usage: scripts/check-texts-translated.py FILE... | @LIST (a file naming them, one a line)
"""

import re
import sys

CYRILLIC = re.compile("[\u0400-\u04FF]")
TRANSLATING = {"tr", "translate", "QT_TRANSLATE_NOOP", "QT_TR_NOOP"}
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z_0-9]*$")


def tokens(text):
    """(kind, start, end) of the string literals and the code between, comments left out."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif c == '"':
            start = i
            i += 1
            while i < n and text[i] != '"':
                i += 2 if text[i] == "\\" else 1
            i += 1
            yield "string", start, i
        elif c == "'":
            i += 1
            while i < n and text[i] != "'":
                i += 2 if text[i] == "\\" else 1
            i += 1
        else:
            yield "code", i, i + 1
            i += 1


def untranslated(path):
    text = open(path, encoding="utf-8").read()
    items = []  # ("string", literal) or ("code", character), comments dropped
    for kind, start, end in tokens(text):
        items.append((kind, text[start:end], start))
    found = []
    i = 0
    while i < len(items):
        kind, value, start = items[i]
        if kind != "string":
            i += 1
            continue
        # One text: adjacent literals (with the u, u8 or L prefix before the first).
        first = i
        literal = value
        j = i + 1
        while j < len(items):
            if items[j][0] == "code" and items[j][1].isspace():
                j += 1
                continue
            if items[j][0] == "string":
                literal += items[j][1]
                j += 1
                continue
            break
        i = j
        if not CYRILLIC.search(literal):
            continue
        # Back from the text: the call it is the argument of.
        k = first - 1
        code = ""
        while k >= 0 and items[k][0] == "code" and len(code) < 200:
            code = items[k][1] + code
            k -= 1
        code = re.sub(r"(u8|u|L)$", "", code).rstrip()
        if code.endswith(","):
            # The context before it: translate("context", text).
            before = code[:-1].rstrip()
            if k >= 0 and items[k][0] == "string" and not before:
                code = ""
                k -= 1
                while k >= 0 and items[k][0] == "code" and len(code) < 200:
                    code = items[k][1] + code
                    k -= 1
                code = code.rstrip()
        name = IDENTIFIER.search(code[:-1].rstrip()) if code.endswith("(") else None
        if name and name.group(0) in TRANSLATING:
            continue
        line = text.count("\n", 0, start) + 1
        found.append(f"{path}:{line}: {literal}")
    return found


def main():
    paths = []
    for argument in sys.argv[1:]:
        if argument.startswith("@"):
            with open(argument[1:], encoding="utf-8") as listing:
                paths += [line.strip() for line in listing if line.strip()]
        else:
            paths.append(argument)
    found = [entry for path in paths for entry in untranslated(path)]
    for entry in found:
        print(entry)
    if found:
        print(f"{len(found)} Russian text(s) outside Qt's translation "
              "(README, Conventions: texts the user sees)")
        return 1
    print(f"Every Russian text of {len(paths)} files goes through Qt's translation")
    return 0


if __name__ == "__main__":
    sys.exit(main())
