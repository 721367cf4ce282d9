"""Finds literal context names ("com.kalvo::Name") in C++ sources: code names a context only
through the generated constants (contexts::Name), so that a name no declaration has cannot compile.

Comments are skipped; a literal counts when its whole text is such a name."""

import os
import re

CONTEXT_NAME = re.compile(r"com\.kalvo::[A-Za-z_][A-Za-z0-9_]*")
CPP_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inc")
# A raw literal's prefix and delimiter: R"delim( ... )delim".
RAW_OPEN = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')


def string_literals(text):
    """(line, content) of every string literal outside comments, escapes left as written."""
    return [(line, content) for line, content, _, _ in literal_spans(text)]


def literal_spans(text):
    """(line, content, start, end) of every string literal outside comments; text[start:end] is
    the literal's whole spelling for a plain one, its content for a raw one."""
    out = []
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "R" or (c in "uUL" and RAW_OPEN.match(text, i)):
            m = RAW_OPEN.match(text, i)
            if m is None or (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")):
                i += 1
                continue
            close = ")" + m.group(1) + '"'
            end = text.find(close, m.end())
            end = n if end < 0 else end
            out.append((line, text[m.end():end], m.end(), end))
            line += text.count("\n", i, end)
            i = end + len(close)
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                i += 1  # a digit separator: 1'000
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                out.append((line, text[i + 1:j], i, j + 1))
            i = j + 1
        else:
            i += 1
    return out


def literals_in(text):
    """(line, name) of every literal context name of one source text."""
    return [(line, s) for line, s in string_literals(text) if CONTEXT_NAME.fullmatch(s)]


def find_context_literals(root, exempt=()):
    """(path, line, name) of every literal context name in the C++ files below root, leaving out
    the folders in exempt (relative to root) and generated headers."""
    skipped = [os.path.normpath(os.path.join(root, e)) + os.sep for e in exempt]
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(CPP_EXTENSIONS) or ".gen." in name:
                continue
            path = os.path.join(folder, name)
            if any(os.path.normpath(path).startswith(s) for s in skipped):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            found += [(path, line, lit) for line, lit in literals_in(text)]
    return found
