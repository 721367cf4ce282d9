"""Splits a declaration file into logical lines of tokens.

A logical line is one physical line, or several while a parenthesis is open (so a long
parameter list may wrap). "#" starts a comment. Each line records whether it is indented:
members of a block are indented, block headers are not.
"""

import re

from .diagnostics import CodegenError, Location


class Token:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind = kind    # "ident", "number", "string", "punct"
        self.text = text    # for "string": the decoded value
        self.line = line

    def __repr__(self):
        return f"Token({self.kind}, {self.text!r}, {self.line})"


class Line:
    __slots__ = ("indented", "tokens", "line")

    def __init__(self, indented, tokens, line):
        self.indented = indented
        self.tokens = tokens
        self.line = line


_TOKEN = re.compile(
    r"""
    (?P<space>[ \t]+)
  | (?P<comment>\#[^\n]*)
  | (?P<number>0[xX][0-9a-fA-F]+|(?:\d+\.\d*|\.\d+|\d+)(?:[eE][+-]?\d+)?)
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<string>")
  | (?P<punct>\.\.\.|\u2026|::|[(),:=.\-/])
    """,
    re.VERBOSE,
)

_ESCAPES = {'"': '"', "\\": "\\", "n": "\n", "t": "\t", "r": "\r"}


def _read_string(src, pos, path, line):
    """Reads a string literal starting after its opening quote; returns (value, end)."""
    out = []
    while True:
        if pos >= len(src) or src[pos] == "\n":
            raise CodegenError([(Location(path, line), "unterminated text literal")])
        c = src[pos]
        if c == '"':
            return "".join(out), pos + 1
        if c == "\\":
            nxt = src[pos + 1 : pos + 2]
            if nxt in _ESCAPES:
                out.append(_ESCAPES[nxt])
                pos += 2
                continue
            if nxt == "u" and re.fullmatch(r"[0-9a-fA-F]{4}", src[pos + 2 : pos + 6] or ""):
                out.append(chr(int(src[pos + 2 : pos + 6], 16)))
                pos += 6
                continue
            raise CodegenError([(Location(path, line), f"unknown escape '\\{nxt}' in text literal")])
        out.append(c)
        pos += 1


def tokenize(src, path):
    """Returns the logical lines of src; raises CodegenError on a character it cannot read."""
    lines = []
    current = None  # the Line being built
    depth = 0
    open_line = 0  # where the outermost open parenthesis is
    line = 1
    pos = 0
    at_line_start = True
    while pos < len(src):
        c = src[pos]
        if c == "\n":
            line += 1
            pos += 1
            if depth == 0:
                if current is not None and current.tokens:
                    lines.append(current)
                current = None
                at_line_start = True
            continue
        if c == "\r":
            pos += 1
            continue
        if at_line_start:
            indented = c in " \t"
            current = Line(indented, [], line)
            at_line_start = False
        m = _TOKEN.match(src, pos)
        if not m:
            raise CodegenError([(Location(path, line), f"unexpected character {c!r}")])
        kind = m.lastgroup
        if kind in ("space", "comment"):
            pos = m.end()
            continue
        if kind == "string":
            value, pos = _read_string(src, m.end(), path, line)
            current.tokens.append(Token("string", value, line))
            continue
        text = m.group()
        if text == "\u2026":
            text = "..."
        if text == "(":
            if depth == 0:
                open_line = line
            depth += 1
        elif text == ")":
            depth = max(0, depth - 1)
        current.tokens.append(Token(kind, text, line))
        pos = m.end()
    if depth:
        raise CodegenError([(Location(path, open_line), "unclosed '('")])
    if current is not None and current.tokens:
        lines.append(current)
    return lines


class Cursor:
    """Reads the tokens of one logical line."""

    def __init__(self, ln, path):
        self.tokens = ln.tokens
        self.pos = 0
        self.path = path
        self.line = ln.line

    def loc(self):
        if self.pos < len(self.tokens):
            return Location(self.path, self.tokens[self.pos].line)
        return Location(self.path, self.tokens[-1].line if self.tokens else self.line)

    def fail(self, message):
        raise CodegenError([(self.loc(), message)])

    def peek(self, text=None, kind=None):
        if self.pos >= len(self.tokens):
            return None
        t = self.tokens[self.pos]
        if text is not None and not (t.text == text and t.kind in ("ident", "punct")):
            return None
        if kind is not None and t.kind != kind:
            return None
        return t

    def accept(self, text):
        t = self.peek(text)
        if t:
            self.pos += 1
        return t

    def expect(self, text):
        t = self.accept(text)
        if not t:
            self.fail(f"expected '{text}'{self._found()}")
        return t

    def ident(self, what="a name"):
        t = self.peek(kind="ident")
        if not t:
            self.fail(f"expected {what}{self._found()}")
        self.pos += 1
        return t

    def at_end(self):
        return self.pos >= len(self.tokens)

    def expect_end(self):
        if not self.at_end():
            self.fail(f"unexpected {self._describe(self.tokens[self.pos])}")

    def _found(self):
        if self.at_end():
            return ", found the end of the line"
        return f", found {self._describe(self.tokens[self.pos])}"

    @staticmethod
    def _describe(t):
        return f'"{t.text}"' if t.kind == "string" else f"'{t.text}'"
