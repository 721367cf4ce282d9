"""The ".texts" declarations (see GRAMMAR.md): the keys of the locale bundles that code looks up,
each declared once, and the C++ that names them.

A run reads every .texts file of the build together, because a bundle may span files (the
shared "world" bundle): A/B/X.texts yields OUT/A/B/X.texts.h with the accessors of its keys, and
the run writes OUT/<REGISTRY>.gen.h with every bundle's name and the one function that finds the
runtime's ResourceManager. The feature switches of the .calls files become OUT/<FEATURES>.gen.h.
"""

import os
import re
from dataclasses import dataclass, field

from . import cpp
from .diagnostics import CodegenError, Location, Problems
from .lexer import Cursor, tokenize
from .resolve import CPP_KEYWORDS

TEXTS_EXT = ".texts"
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Names every bundle's namespace uses itself, and the bundle namespaces' neighbours.
RESERVED_KEYS = frozenset({"BUNDLE", "keys", "resources", "Text", "Value", "Args", "ResourceManager", "TextRef"})
RESERVED_BUNDLES = frozenset({"resources", "platform", "TextRef", "english"})
# The generated header's own names and the host's free calls beside the switches (core/features).
RESERVED_FEATURES = frozenset({"all", "Switch", "Declared", "on", "enable", "disable", "host"})


@dataclass
class TextKey:
    name: str            # the accessor's name
    key: str             # the key in the bundle
    arity: int           # how many parameters fill "{0}", "{1}" ...
    loc: object
    english: str = None  # the text shown while no bundle has the key


@dataclass
class Bundle:
    name: str            # the namespace below kalvo::texts
    full: str            # the bundle's name in the ResourceManager
    loc: object
    keys: list = field(default_factory=list)


@dataclass
class TextsFile:
    path: str
    rel: str
    bundles: list = field(default_factory=list)  # Bundle records in file order (a name may repeat)


@dataclass
class FeatureName:
    name: str
    loc: object
    full: str = None

    @property
    def qualified(self):
        return self.full if self.full is not None else self.name


def parse_texts(src, path, rel):
    decl = TextsFile(path=path, rel=rel)
    problems = []
    for ln in tokenize(src, path):
        cur = Cursor(ln, path)
        try:
            if ln.indented:
                cur.fail("a .texts line is not indented")
            head = cur.ident("'bundle' or 'text'")
            if head.text == "bundle":
                name = cur.ident("the bundle's name")
                full = cur.peek(kind="string")
                if full:
                    cur.pos += 1
                cur.expect_end()
                decl.bundles.append(Bundle(name.text, full.text if full else name.text, Location(path, name.line)))
            elif head.text == "text":
                if not decl.bundles:
                    cur.pos -= 1
                    cur.fail("a 'text' line belongs under a 'bundle' line")
                decl.bundles[-1].keys.append(_text(cur))
            else:
                cur.pos -= 1
                cur.fail(f"unknown declaration '{head.text}'")
        except CodegenError as e:
            problems.extend(e.problems)
    if problems:
        raise CodegenError(problems)
    return decl


def _text(cur):
    name = cur.ident("the text's key")
    arity = 0
    if cur.accept("/"):
        count = cur.peek(kind="number")
        if not count or not count.text.isdigit():
            cur.fail("expected the number of parameters after '/'")
        cur.pos += 1
        arity = int(count.text)
    key = cur.peek(kind="string")
    if key:
        cur.pos += 1
    english = None
    if cur.accept("="):
        english = cur.peek(kind="string")
        if not english:
            cur.fail("expected the English text after '='")
        cur.pos += 1
        english = english.text
    cur.expect_end()
    return TextKey(name.text, key.text if key else name.text, arity, Location(cur.path, name.line), english)


def parse_feature(cur):
    """`feature name ["full name"]` after the keyword, in a .calls file."""
    name = cur.ident("the feature switch's name")
    full = cur.peek(kind="string")
    if full:
        cur.pos += 1
    cur.expect_end()
    return FeatureName(name.text, Location(cur.path, name.line), full.text if full else None)


def resolve_texts(decls):
    """{bundle name: Bundle with the keys of every file}; raises on a repeated key or a bad name."""
    problems = Problems()
    bundles = {}
    by_full = {}
    for d in decls:
        for b in d.bundles:
            if b.name in CPP_KEYWORDS or b.name in RESERVED_BUNDLES:
                problems.add(b.loc, f"'{b.name}' cannot name a bundle: the generated C++ uses it; "
                             f"write bundle <name> \"{b.name}\"")
            if not b.full or any(c.isspace() or c in "\"\\" for c in b.full):
                problems.add(b.loc, f"bundle {b.name}: \"{b.full}\" is not a bundle name")
            merged = bundles.get(b.name)
            if merged is None:
                other = by_full.get(b.full)
                if other is not None:
                    problems.add(b.loc, f"bundle \"{b.full}\" is already declared as {other.name} at {other.loc}")
                    continue
                merged = bundles[b.name] = by_full[b.full] = Bundle(b.name, b.full, b.loc)
            elif merged.full != b.full:
                problems.add(b.loc, f"bundle {b.name} is \"{merged.full}\" at {merged.loc}, not \"{b.full}\"")
                continue
            for k in b.keys:
                if k.name in CPP_KEYWORDS or k.name in RESERVED_KEYS:
                    problems.add(k.loc, f"'{k.name}' cannot name a text: the generated C++ uses it; "
                                 f"write text <name> \"{k.key}\"")
                    continue
                first = next((x for x in merged.keys if x.name == k.name or x.key == k.key), None)
                if first is not None:
                    problems.add(k.loc, f"duplicate text '{k.key}' in bundle {b.name}: already declared at {first.loc}")
                    continue
                merged.keys.append(k)
    problems.raise_if_any()
    return bundles


def banner(source):
    return f"// Generated by tools/codegen from {source}. Do not edit: change the declaration instead.\n"


def _accessor(k):
    """The accessor object: called, it looks the text up; given to a kit control, it stays bound."""
    english = "" if k.english is None else f", {cpp.string_literal(k.english)}"
    return [f"inline constexpr TextRef<{k.arity}> {k.name}{{BUNDLE, keys::{k.name}{english}}};"]


def _english_table(bundles, registry):
    """The English stand-ins of every bundle, for the lookups whose key is known only at run time."""
    rows = sorted((b.full, k.key, k.english) for b in bundles.values() for k in b.keys if k.english is not None)
    out = [
        banner("the .texts declarations of the build"),
        f'#include "{registry}.gen.h"',
        "",
        "#include <algorithm>",
        "#include <array>",
        "#include <tuple>",
        "",
        "namespace kalvo::texts {",
        "",
        "namespace {",
        "struct EnglishRow {",
        "    std::string_view bundle, key, text;",
        "};",
        "// By bundle, then key.",
        f"constexpr std::array<EnglishRow, {len(rows)}> kEnglish{{{{",
    ]
    out += [f"    {{{cpp.string_literal(b)}, {cpp.string_literal(k)}, {cpp.string_literal(e)}}}," for b, k, e in rows]
    out += [
        "}};",
        "}  // namespace",
        "",
        "std::string_view english(std::string_view bundle, std::string_view key) {",
        "    const auto at = std::lower_bound(kEnglish.begin(), kEnglish.end(), std::tie(bundle, key),",
        "                                     [](const EnglishRow& row, const auto& wanted) {",
        "                                         return std::tie(row.bundle, row.key) < wanted;",
        "                                     });",
        "    return at != kEnglish.end() && at->bundle == bundle && at->key == key ? at->text : std::string_view();",
        "}",
        "",
        "}  // namespace kalvo::texts",
        "",
    ]
    return "\n".join(out)


def emit_texts(decls, registry):
    """{relative path: content}: one header per .texts file, and the registry of bundle names."""
    bundles = resolve_texts(decls)
    files = {}
    reg = [
        banner("the .texts declarations of the build"),
        "#pragma once",
        "",
        "#include <string_view>",
        "",
        '#include "platform/ui/resources/TextRef.h"',
        "",
        "namespace kalvo::texts {",
        "",
    ]
    for b in sorted(bundles.values(), key=lambda x: x.name):
        reg.append(f"namespace {b.name} {{ inline constexpr std::string_view BUNDLE = {cpp.string_literal(b.full)}; }}")
    reg += [
        "",
        "// The English text a declaration gives key of bundle (empty when it gives none): what a lookup",
        "// whose key is known only at run time shows while no bundle has the key.",
        "std::string_view english(std::string_view bundle, std::string_view key);",
        "",
        "}  // namespace kalvo::texts",
        "",
    ]
    files[registry + ".gen.h"] = "\n".join(reg)
    files[registry + ".gen.cpp"] = _english_table(bundles, registry)
    for d in decls:
        out = [banner(os.path.basename(d.path)), "#pragma once", "", f'#include "{registry}.gen.h"', ""]
        out.append("// Each accessor, called, looks its text up along the locale chain (when no bundle has it, its")
        out.append("// English text, or null when the declaration gives none);")
        out.append("// a kit control given the accessor itself re-reads the text when the runtime's texts change.")
        for b in d.bundles:
            out += ["", f"namespace kalvo::texts::{b.name} {{", "", "namespace keys {"]
            out += [f"inline constexpr std::string_view {k.name} = {cpp.string_literal(k.key)};" for k in b.keys]
            out += ["}  // namespace keys", ""]
            for k in b.keys:
                out += _accessor(k)
            out += ["", f"}}  // namespace kalvo::texts::{b.name}"]
        out.append("")
        files[d.rel + ".texts.h"] = "\n".join(out)
    return files


def check_features(decls):
    """[FeatureName] of the .calls files in declaration order; raises on a repeated or bad name."""
    problems = Problems()
    seen, by_full, out = {}, {}, []
    for d in decls:
        for f in getattr(d, "features", []):
            if f.name in CPP_KEYWORDS or f.name in RESERVED_FEATURES:
                problems.add(f.loc, f"'{f.name}' cannot name a feature switch: the generated C++ uses it")
            elif f.name in seen:
                problems.add(f.loc, f"duplicate feature '{f.name}': already declared at {seen[f.name].loc}")
            elif f.qualified in by_full or not f.qualified or any(c.isspace() or c in "\"\\" for c in f.qualified):
                problems.add(f.loc, f"feature {f.name}: \"{f.qualified}\" is not a new switch name")
            else:
                seen[f.name] = by_full[f.qualified] = f
                out.append(f)
    problems.raise_if_any()
    return out


def emit_features(decls, rel):
    features = check_features(decls)
    lines = [
        banner("the feature lines of every .calls declaration of the build"),
        "#pragma once",
        "",
        "#include <array>",
        "#include <string_view>",
        "",
        "// The feature switches that code tests or sets. A switch that data names (a script, a task",
        "// trigger) keeps its text there; code writes these constants.",
        "namespace kalvo::features {",
        "",
        "// A declared switch. Only the constants below are made (the constructor is Declared's), so",
        "// only a declared switch reaches the typed calls of the switch host.",
        "class Switch {",
        "public:",
        "    constexpr std::string_view name() const { return name_; }",
        "    friend constexpr bool operator==(Switch a, Switch b) { return a.name_ == b.name_; }",
        "",
        "private:",
        "    friend struct Declared;",
        "    constexpr explicit Switch(std::string_view name) : name_(name) {}",
        "    std::string_view name_;",
        "};",
        "",
        "struct Declared {",
    ]
    lines += [f"    static constexpr Switch {f.name}{{{cpp.string_literal(f.qualified)}}};" for f in features]
    lines += ["};", ""]
    lines += [f"inline constexpr Switch {f.name} = Declared::{f.name};" for f in features]
    if features:
        lines.append("")
    lines.append("// Every declared switch, in declaration order.")
    lines.append(f"inline constexpr std::array<Switch, {len(features)}> all = {{")
    lines += [f"    {f.name}," for f in features]
    lines += ["};", "", "}  // namespace kalvo::features", ""]
    return {rel + ".gen.h": "\n".join(lines)}


def declared_texts(decls):
    """{bundle's full name: {key: accessor name}} and {bundle's full name: namespace}."""
    bundles = resolve_texts(decls)
    keys = {b.full: {k.key: k.name for k in b.keys} for b in bundles.values()}
    return keys, {b.full: b.name for b in bundles.values()}
