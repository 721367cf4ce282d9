"""Finds literal context names in C++ sources: code names a context only through the generated
constants (contexts::Name), so that a name no declaration has cannot compile.

Comments are skipped. A literal is refused when its whole text is "com.kalvo::Name" or the full name
of a declared context, or when it is given directly to a context lookup (Contexts::get, a member's
available, a facade's createContext, ...), whatever its text. A class's qualified name in a
ClassInfo initializer and a logger's name are not context names, even where the texts agree."""

import bisect
import os
import re

CONTEXT_NAME = re.compile(r"com\.kalvo::[A-Za-z_][A-Za-z0-9_]*")
CPP_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inc")
# A raw literal's prefix and delimiter: R"delim( ... )delim".
RAW_OPEN = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')


TOKEN = re.compile(r'//|/\*|(?:u8|u|U|L)?R"|"|\'')
PLAIN_PREFIX = re.compile(r"(?:^|[^A-Za-z0-9_])(u8|u|U|L)$")
BRACKET = re.compile(r"[(){}\[\]]")


def _scan(text):
    """(literals, blanks): (line, content, start, end, spelling start, spelling end) of every string
    literal outside comments, escapes left as written (text[start:end] is the content); and the
    spans of literals, character literals and comments."""
    literals, blanks = [], []
    i, n, line = 0, len(text), 1
    while True:
        m = TOKEN.search(text, i)
        if m is None:
            return literals, blanks
        line += text.count("\n", i, m.start())
        i, tok = m.start(), m.group()
        if tok == "//":
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif tok == "/*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif tok.endswith('R"'):
            raw = RAW_OPEN.match(text, i)
            if raw is None or (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")):
                i = m.end() - 1  # an identifier ending in R: the quote starts a plain literal
                continue
            close = ")" + raw.group(1) + '"'
            stop = text.find(close, raw.end())
            stop = n if stop < 0 else stop
            end = min(n, stop + len(close))
            literals.append((line, text[raw.end():stop], raw.end(), stop, i, end))
        elif tok == "'" and i > 0 and text[i - 1].isalnum():
            i += 1  # a digit separator: 1'000
            continue
        else:
            j = i + 1
            while j < n and text[j] != tok and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            end = j + 1
            if tok == '"':
                prefix = PLAIN_PREFIX.search(text, max(0, i - 3), i)
                begin = prefix.start(1) if prefix else i  # u8"x", L"x"
                literals.append((line, text[i + 1:j], i + 1, j, begin, end))
        blanks.append((i if not literals or literals[-1][5] != end else literals[-1][4], end))
        line += text.count("\n", i, min(end, n))
        i = end


def string_literals(text):
    """(line, content) of every string literal outside comments, escapes left as written."""
    return [(lit[0], lit[1]) for lit in _scan(text)[0]]


def _masked(text, blanks):
    """text with every literal and comment blanked (newlines kept), so brackets can be counted."""
    parts, at = [], 0
    for start, end in blanks:
        parts.append(text[at:start])
        parts.append(re.sub(r"[^\n]", " ", text[start:end]))
        at = end
    parts.append(text[at:])
    return "".join(parts)


def _brackets(masked):
    """For every open bracket, the enclosing open bracket and the partner that closes it."""
    parent, closes, stack = {}, {}, []
    for m in BRACKET.finditer(masked):
        i, c = m.start(), m.group()
        if c in OPEN:
            parent[i] = stack[-1] if stack else None
            stack.append(i)
        elif stack:
            closes[stack.pop()] = i
    return parent, closes


# Calls whose string arguments are context names: on any receiver, and the ones that are too
# common a word to mean a context unless called on the context registry itself.
LOOKUPS = frozenset({
    "available", "context", "availableContext", "getContext", "hasContext", "loadContext", "watchContext",
    "resolveContext", "requireContext", "createContext", "instantiateContext", "contextExists",
    "contextExistsInitialized", "watchContextInitialization", "deleteContext",
})
REGISTRY_LOOKUPS = frozenset({"get", "has", "load", "watch", "resolve", "available"})
REGISTRY = re.compile(r"(?:\bContexts\s*::\s*(?:getInstance\s*\(\s*\)\s*\.\s*)?|\bcontexts\s*\(\s*\)\s*(?:\.|->)\s*)$")
# Wrappers that leave a literal what it is: Text("x") is still the literal "x".
WRAPPERS = frozenset({"Text", "string", "string_view", "u16string"})
IDENT_BEFORE = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)\s*(?:<[^<>;(){}]*>)?\s*$")
CLASS_INFO = re.compile(r"(?:\bClassInfo\s+[A-Za-z_][A-Za-z0-9_]*|\bClassInfo\s*::\s*Init)\s*$")
QUALIFIED_NAME = re.compile(r"\.\s*qualifiedName\s*=\s*$")
LOGGERS = frozenset({"getLogger"})
OPEN, CLOSE = "({[", ")}]"


class Finding:
    """One refused literal: where, its text, and the lookup call it is given to (or None)."""

    __slots__ = ("line", "name", "call")

    def __init__(self, line, name, call):
        self.line, self.name, self.call = line, name, call

    def __eq__(self, other):
        return (self.line, self.name, self.call) == (other.line, other.name, other.call)

    def __repr__(self):
        return f"Finding({self.line}, {self.name!r}, {self.call!r})"


def _enclosing(parent, opens, pos):
    """The last open bracket before pos (opens: sorted open positions)."""
    k = bisect.bisect_left(opens, pos) - 1
    return opens[k] if k >= 0 else None


def _before(masked, pos):
    """(the code just before pos, where it starts): enough for a qualified call name, without
    copying the file."""
    origin = max(0, pos - 160)
    return masked[origin:pos].rstrip(), origin


def _name_before(masked, pos):
    """(the name, with template arguments, that ends right before pos, where it starts)."""
    head, origin = _before(masked, pos)
    m = IDENT_BEFORE.search(head)
    return (m.group(1), origin + m.start()) if m else (None, pos)


def _call_of(masked, parent, opens, closes, start):
    """(name of the lookup call, is a ClassInfo initializer or logger) for an expression at start."""
    before, _ = _before(masked, start)
    if not before.endswith(("(", ",", "{")):
        return None, QUALIFIED_NAME.search(before) is not None
    while True:
        ob = _enclosing_open(masked, parent, opens, closes, start)
        if ob is None:
            return None, False
        name, at = _name_before(masked, ob)
        if name in WRAPPERS or (masked[ob] == "{" and name is None):
            # Climb: the wrapper (Text("x"), std::string{"x"}) or braced list is the argument.
            start = at if name in WRAPPERS else ob
            while start > 1 and masked[start - 2:start] == "::":
                qualifier, q = _name_before(masked, start - 2)
                if qualifier is None:
                    break
                start = q
            before, _ = _before(masked, start)
            if not before.endswith(("(", ",", "{")):
                return None, False
            continue
        if masked[ob] == "(" and name in LOGGERS:
            return None, True
        if masked[ob] == "(" and name is not None:
            qualified = REGISTRY.search(_before(masked, at)[0] if at > 0 else "") is not None
            if name in LOOKUPS or (qualified and name in REGISTRY_LOOKUPS):
                return name, False
        return None, _in_class_info(masked, parent, ob)


def _enclosing_open(masked, parent, opens, closes, pos):
    ob = _enclosing(parent, opens, pos)
    # Skip brackets closed before pos: climb to the first ancestor whose partner is after pos.
    while ob is not None and closes.get(ob, len(masked)) < pos:
        ob = parent[ob]
    return ob


def _in_class_info(masked, parent, ob):
    while ob is not None:
        if CLASS_INFO.search(_before(masked, ob)[0]):
            return True
        ob = parent[ob]
    return False


def findings_in(text, declared=()):
    """Every refused literal of one source text. declared: the full names of the declared contexts."""
    literals, blanks = _scan(text)
    if not literals:
        return []
    declared = set(declared)
    masked = _masked(text, blanks)
    parent, closes = _brackets(masked)
    opens = sorted(parent)
    out = []
    for line, content, _, _, start, _ in literals:
        named = CONTEXT_NAME.fullmatch(content) is not None or content in declared
        call, exempt = _call_of(masked, parent, opens, closes, start)
        if call is not None or (named and not exempt):
            out.append(Finding(line, content, call))
    return out


def literals_in(text, declared=()):
    """(line, text) of every refused literal of one source text."""
    return [(f.line, f.name) for f in findings_in(text, declared)]


def cpp_sources(root, exempt=()):
    """(path, text) of the C++ files below root in a stable order, leaving out the folders in
    exempt (relative to root) and generated files."""
    skipped = [os.path.normpath(os.path.join(root, e)) + os.sep for e in exempt]
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(CPP_EXTENSIONS) or ".gen." in name:
                continue
            path = os.path.join(folder, name)
            if any(os.path.normpath(path).startswith(s) for s in skipped):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                yield path, f.read()


def find_context_literals(root, exempt=(), declared=()):
    """(path, Finding) of every refused literal in the C++ files below root, leaving out the
    folders in exempt (relative to root) and generated headers."""
    return [(path, f) for path, text in cpp_sources(root, exempt) for f in findings_in(text, declared)]


def _argument_index(masked, ob, pos):
    """Which argument of the call whose bracket opens at ob the code at pos is in (0 for the first)."""
    depth, index = 0, 0
    for c in masked[ob + 1:pos]:
        if c in OPEN:
            depth += 1
        elif c in CLOSE:
            depth -= 1
        elif c == "," and depth == 0:
            index += 1
    return index


def _argument_text(masked, text, ob, closes, index):
    """The source text of argument index of the call whose bracket opens at ob, or None."""
    end = closes.get(ob, len(masked))
    depth, at, start = 0, 0, ob + 1
    for i in range(ob + 1, end + 1):
        c = masked[i] if i < end else ","
        if c in OPEN:
            depth += 1
        elif c in CLOSE:
            depth -= 1
        elif c == "," and depth == 0:
            if at == index:
                return text[start:i].strip()
            at, start = at + 1, i + 1
    return None


def call_literals(text, names, whole=False):
    """(line, content, call, argument index, the call's first argument as written) of every string
    literal given, directly or through a wrapper (Text("x")), to a call named in names on any receiver.
    With whole, only a literal that is the whole argument: not a part of one ("prefix_" + n)."""
    literals, blanks = _scan(text)
    if not literals:
        return []
    masked = _masked(text, blanks)
    parent, closes = _brackets(masked)
    opens = sorted(parent)
    out = []
    for line, content, _, _, start, end in literals:
        at, after = start, end
        while True:
            before, _ = _before(masked, at)
            if not before.endswith(("(", ",", "{")):
                break
            if whole and not masked[after:].lstrip().startswith((")", ",", "}")):
                break
            ob = _enclosing_open(masked, parent, opens, closes, at)
            if ob is None:
                break
            name, name_at = _name_before(masked, ob)
            if name in WRAPPERS or (masked[ob] == "{" and name is None):
                at = name_at if name in WRAPPERS else ob
                after = closes.get(ob, len(masked)) + 1
                while at > 1 and masked[at - 2:at] == "::":
                    qualifier, q = _name_before(masked, at - 2)
                    if qualifier is None:
                        break
                    at = q
                continue
            if masked[ob] == "(" and name in names:
                index = _argument_index(masked, ob, at)
                out.append((line, content, name, index, _argument_text(masked, text, ob, closes, 0)))
            break
    return out
