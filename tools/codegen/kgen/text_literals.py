"""Finds literal bundle keys, bundle names and feature switch names in C++ sources, where the
generated accessors (texts::<bundle>::<key>()) and constants (features::<name>) are their spelling.

Only what the declarations name is refused, so that the folders whose texts and switches are not
declared yet still build: a literal bundle name given to a text lookup (getString, getObject,
localeText, findText) when
a .texts file declares that bundle; a literal key given to one when the lookup's bundle is a
declared one (written as a literal or as texts::<bundle>::BUNDLE) that declares the key; a literal
assigned to a name ending in BUNDLE whose text is a declared bundle's name; and a literal given to
the switch host (haveFeature, enableFeature, disableFeature) whose text is a declared switch."""

import re

from .context_literals import _scan, call_literals, cpp_sources

TEXT_LOOKUPS = frozenset({"getString", "getObject", "localeText", "findText"})
SWITCH_CALLS = frozenset({"haveFeature", "enableFeature", "disableFeature"})
BUNDLE_CONSTANT = re.compile(r"\btexts\s*::\s*([A-Za-z_][A-Za-z0-9_]*)\s*::\s*BUNDLE\b")
LITERAL = re.compile(r'^(?:[A-Za-z_][A-Za-z0-9_:]*\s*[({]\s*)?"((?:[^"\\]|\\.)*)"\s*[)}]?$')
BUNDLE_NAME = re.compile(r"\b[A-Za-z_0-9]*BUNDLE\s*(?:\{|=)\s*$")


class Finding:
    """One refused literal: where, its text, what it is, and the fix."""

    __slots__ = ("line", "name", "what", "call", "fix")

    def __init__(self, line, name, what, call, fix):
        self.line, self.name, self.what, self.call, self.fix = line, name, what, call, fix

    def __repr__(self):
        return f"Finding({self.line}, {self.name!r}, {self.what!r}, {self.call!r}, {self.fix!r})"

    def message(self):
        given = f" given to {self.call}()" if self.call else ""
        return f"literal {self.what} \"{self.name}\"{given}: {self.fix}"


def _bundle_of(argument, namespaces):
    """The full name of the declared bundle that a lookup's first argument names, or None."""
    if argument is None:
        return None
    m = BUNDLE_CONSTANT.search(argument)
    if m:
        return next((full for full, ns in namespaces.items() if ns == m.group(1)), None)
    m = LITERAL.match(argument)
    return m.group(1) if m and m.group(1) in namespaces else None


def findings_in(text, keys=None, namespaces=None, features=None):
    """Every refused literal of one source text. keys: {bundle: {key: accessor}}; namespaces:
    {bundle: namespace}; features: {switch name: constant}."""
    keys, namespaces, features = keys or {}, namespaces or {}, features or {}
    out = []
    if namespaces:
        literals, _ = _scan(text)
        for line, content, _, _, start, _ in literals:
            if content in namespaces and BUNDLE_NAME.search(text[max(0, start - 80):start]):
                out.append(Finding(line, content, "bundle name", None, f"write texts::{namespaces[content]}::BUNDLE"))
    names = (TEXT_LOOKUPS if keys else frozenset()) | (SWITCH_CALLS if features else frozenset())
    for line, content, call, index, first in call_literals(text, names, whole=True) if names else []:
        if call in SWITCH_CALLS:
            if content in features:
                out.append(Finding(line, content, "feature switch", call,
                                   f"write features::{features[content]} (callproxy/Features.gen.h)"))
        elif index == 0 and content in namespaces:
            out.append(Finding(line, content, "bundle name", call,
                               f"write texts::{namespaces[content]}::BUNDLE or its accessors"))
        elif index == 1:
            bundle = _bundle_of(first, namespaces)
            if bundle is not None and content in keys[bundle]:
                out.append(Finding(line, content, "bundle key", call,
                                   f"write texts::{namespaces[bundle]}::{keys[bundle][content]}()"))
            elif bundle is not None:
                out.append(Finding(line, content, f"key not declared in bundle {namespaces[bundle]}", call,
                                   f"declare it (text {content}) in a .texts file of bundle {namespaces[bundle]}"))
    out.sort(key=lambda f: f.line)
    return out


def find_text_literals(root, exempt=(), keys=None, namespaces=None, features=None):
    """(path, Finding) of every refused literal in the C++ files below root but not below the
    folders in exempt."""
    if not (namespaces or features):
        return []
    return [
        (path, f)
        for path, text in cpp_sources(root, exempt)
        for f in findings_in(text, keys, namespaces, features)
    ]
