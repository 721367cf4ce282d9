"""Checks that need every declaration file at once: names, types, bases and defaults.

Everything found is reported together, each problem with its file:line.
"""

import math
import os
import re
from dataclasses import dataclass

from .cpptypes import BUILTIN, CONSTANT_TYPES, CppType, imported_type, interface_type
from .diagnostics import Problems
from .parse_common import PENDING
from .model import Operation, Property

CPP_KEYWORDS = frozenset(
    """alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
    char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
    co_return co_yield decltype default delete do double dynamic_cast else enum explicit export extern
    false float for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr
    operator or or_eq private protected public register reinterpret_cast requires return short signed
    sizeof static static_assert static_cast struct switch template this thread_local throw true try
    typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq""".split()
)
# Names the generated classes use themselves.
RESERVED_MEMBERS = frozenset({"desc", "Stub", "Unbuilt", "Recording", "recorded", "proxy", "proxy_"})
RESERVED_PARAMS = frozenset({"proxy_", "answer_"})

INT32 = (-(2**31), 2**31 - 1)
UINT32 = (0, 2**32 - 1)


@dataclass
class Virtual:
    """One C++ virtual function of an interface: an operation or a property accessor."""

    name: str            # C++ name
    params: list         # [(CppType, Param or None)]; a setter's one parameter has no Param
    result: CppType      # None for void
    member: object       # the Operation or Property it comes from
    owner: object        # the Interface that declares it
    role: str            # "op", "get" or "set"


class Model:
    """All declaration files of a run, resolved."""

    def __init__(self, files):
        self.files = files
        self.interfaces = {}   # name -> Interface
        self.constants = {}    # "Group.NAME" -> Constant
        self.imports = {}      # (file rel, word) -> Import
        self.externs = {}      # word -> Import (bridged), visible in every file
        self.contexts = {}     # name -> ContextName, in declaration order

    def type_of(self, word, decl):
        """The C++ type of a type word as seen from one declaration file."""
        if word in BUILTIN:
            return BUILTIN[word]
        if word in self.interfaces:
            return interface_type(self.interfaces[word])
        imp = self.imports.get((decl.rel, word)) or self.externs.get(word)
        if imp is not None:
            return imported_type(imp)
        return None

    def closure(self, iface):
        """The interface and every base at any depth, most derived first, each once."""
        out, seen = [], set()

        def walk(i):
            if i.name in seen:
                return
            seen.add(i.name)
            out.append(i)
            for b in i.base_ifaces:
                walk(b)

        walk(iface)
        return out

    def virtuals(self, iface):
        """Every virtual function of the interface and its bases, one per C++ signature.

        The most derived declaration wins (its defaults are the ones that apply)."""
        out, seen = [], {}
        for owner in self.closure(iface):
            for v in self.own_virtuals(owner):
                key = (v.name, tuple(t.cpp for t, _ in v.params))
                if key not in seen:
                    seen[key] = v
                    out.append(v)
        return out

    def own_virtuals(self, iface):
        decl = iface.decl
        out = []
        for m in iface.members:
            if isinstance(m, Operation):
                params = [(self.type_of(p.type, decl), p) for p in m.params]
                result = None if m.result == "-" else self.type_of(m.result, decl)
                out.append(Virtual(m.name, params, result, m, iface, "op"))
            else:
                t = self.type_of(m.type, decl)
                if m.readable:
                    out.append(Virtual(m.name, [], t, m, iface, "get"))
                if m.writable:
                    out.append(Virtual(m.setter, [(t, None)], None, m, iface, "set"))
        return out


def resolve(files, declared=None, root=None):
    """Resolves the declaration files together; raises CodegenError listing every problem.

    declared maps the classes of the wire model (the .wire files given as context) to the
    generated header that declares each; root is the folder that the headers named by an
    extern's "from" are below."""
    problems = Problems()
    model = Model(files)
    _collect_names(model, problems)
    _check_externs(model, declared or {}, root, problems)
    _check_bases(model, problems)
    _check_contexts(model, problems)
    for f in files:
        for iface in f.interfaces:
            _check_members(model, iface, problems)
    problems.raise_if_any()
    # Only once every type is known: signatures that clash across bases.
    for f in files:
        for iface in f.interfaces:
            _check_inherited_clashes(model, iface, problems)
    problems.raise_if_any()
    return model


def _check_name(name, loc, what, problems, reserved=frozenset()):
    if name in CPP_KEYWORDS or name in reserved:
        problems.add(loc, f"'{name}' cannot name {what}: the generated C++ uses it")


def _collect_names(model, problems):
    first_seen = {}  # global names: interfaces and constant groups

    def claim(name, loc, what):
        if name in BUILTIN:
            problems.add(loc, f"duplicate name '{name}': it is a built-in type")
            return False
        if name in first_seen:
            problems.add(loc, f"duplicate name '{name}': {what} already declared at {first_seen[name]}")
            return False
        first_seen[name] = loc
        return True

    for f in model.files:
        for iface in f.interfaces:
            _check_name(iface.name, iface.loc, "an interface", problems)
            if claim(iface.name, iface.loc, "interface"):
                model.interfaces[iface.name] = iface
        for group in f.const_groups:
            claim(group.name, group.loc, "constant group")
            names = {}
            for c in group.constants:
                if c.name in names:
                    problems.add(c.loc, f"duplicate name '{c.qualified}': already declared at {names[c.name]}")
                    continue
                names[c.name] = c.loc
                model.constants[c.qualified] = c
                if c.type not in CONSTANT_TYPES:
                    problems.add(c.loc, f"a constant has one of the types {', '.join(CONSTANT_TYPES)}, not '{c.type}'")
                else:
                    err = default_problem(c.value, BUILTIN[c.type])
                    if err:
                        problems.add(c.loc, f"constant {c.qualified}: {err}")
    for f in model.files:
        for ext in f.externs:
            if ext.name in model.externs:
                problems.add(ext.loc, f"duplicate name '{ext.name}': already declared extern at {model.externs[ext.name].loc}")
            elif ext.name in model.interfaces or ext.name in BUILTIN:
                problems.add(ext.loc, f"duplicate name '{ext.name}': it is declared as a type already")
            else:
                model.externs[ext.name] = ext
    for f in model.files:
        for imp in f.imports:
            key = (f.rel, imp.name)
            if key in model.imports:
                problems.add(imp.loc, f"duplicate name '{imp.name}': already imported at {model.imports[key].loc}")
            elif imp.name in model.interfaces or imp.name in BUILTIN:
                problems.add(imp.loc, f"duplicate name '{imp.name}': it is declared as a type already")
            elif imp.name in model.externs:
                problems.add(imp.loc, f"duplicate name '{imp.name}': declared extern at {model.externs[imp.name].loc}")
            else:
                model.imports[key] = imp


# Names the contexts header uses itself.
RESERVED_CONTEXTS = frozenset({"all", "isDeclared"})


def _check_contexts(model, problems):
    """A context is declared once in the run, under one name and one full name; what it answers
    are interfaces of the run."""
    by_full = {}
    for f in model.files:
        for ctx in f.contexts:
            _check_name(ctx.name, ctx.loc, "a context", problems, RESERVED_CONTEXTS)
            first = model.contexts.get(ctx.name)
            if first is not None:
                problems.add(ctx.loc, f"duplicate context '{ctx.name}': already declared at {first.loc}")
                continue
            full = ctx.qualified
            if not full or any(c.isspace() or c in "\"\\" for c in full):
                problems.add(ctx.loc, f"context {ctx.name}: \"{full}\" is not a context name")
                continue
            if full in by_full:
                other = by_full[full]
                problems.add(ctx.loc, f"duplicate context name \"{full}\": context {other.name} at {other.loc}")
                continue
            by_full[full] = ctx
            model.contexts[ctx.name] = ctx
            seen = set()
            for name, loc in ctx.answers:
                if name in seen:
                    problems.add(loc, f"context {ctx.name} names '{name}' twice")
                elif name not in model.interfaces:
                    problems.add(loc, f"unknown interface '{name}' answered in context {ctx.name}")
                seen.add(name)


def _declares(path, name):
    """Whether the header at path declares (defines) class or struct `name`."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError):
        return False
    return re.search(r"\b(class|struct)\s+" + re.escape(name) + r"\b[^;{(]*\{", text) is not None


def _check_externs(model, declared, root, problems):
    """An extern takes its header from the wire declaration that declares it; any other names the
    header that declares it, which must exist and declare it."""
    for ext in model.externs.values():
        where = declared.get(ext.cpp_name) if "::" not in ext.cpp_name else None
        if ext.header == PENDING:
            if where is not None:
                problems.add(ext.loc, f"extern class {ext.name} is declared in \"{where}\": it is not pending")
            continue
        if where is not None:
            if ext.header is not None and ext.header != where:
                problems.add(ext.loc, f"extern class {ext.name} is declared in \"{where}\": leave out 'from \"{ext.header}\"'")
            ext.header = where
        elif ext.header is None:
            problems.add(
                ext.loc,
                f"extern class {ext.name} is declared by no .wire file: name its header with 'from', "
                "or mark it 'pending' while no class of the client declares it",
            )
        elif root is not None and not _declares(os.path.join(root, ext.header), ext.cpp_name.split("::")[-1]):
            what = "does not exist" if not os.path.exists(os.path.join(root, ext.header)) else f"declares no class {ext.name}"
            problems.add(ext.loc, f"extern class {ext.name}: \"{ext.header}\" {what}")


def _check_bases(model, problems):
    base_loc = {}  # (interface, base) -> where the base is named
    for f in model.files:
        for iface in f.interfaces:
            names = set()
            for name, loc in iface.bases:
                if name in names:
                    problems.add(loc, f"duplicate base '{name}' of {iface.name}")
                    continue
                names.add(name)
                base = model.interfaces.get(name)
                if base is not None:
                    iface.base_ifaces.append(base)
                    base_loc[(iface.name, name)] = loc
                    continue
                imp = model.imports.get((f.rel, name))
                if imp is not None:
                    if iface.class_base is not None:
                        problems.add(loc, f"{iface.name} names two class bases: {iface.class_base.name} and {name}")
                    else:
                        iface.class_base = imp
                elif name in model.externs:
                    problems.add(loc, f"class base '{name}' of {iface.name} must be complete: import it, not extern")
                else:
                    problems.add(loc, f"unknown interface '{name}' as a base of {iface.name}")
    # An interface with a class base is an object type: extending it would repeat that base.
    for f in model.files:
        for iface in f.interfaces:
            for base in iface.base_ifaces:
                if base.class_base is not None:
                    problems.add(
                        base_loc[(iface.name, base.name)],
                        f"{iface.name} cannot extend {base.name}: an interface with a class base is not extended",
                    )
    # Cycles: a depth-first walk that meets an interface still on its path.
    state = {}  # name -> "active" | "done"
    reported = set()

    def walk(iface, path):
        state[iface.name] = "active"
        for base in iface.base_ifaces:
            loc = base_loc[(iface.name, base.name)]
            if state.get(base.name) == "active":
                cycle = path[path.index(base.name):] + [base.name]
                key = frozenset(cycle)
                if key not in reported:
                    reported.add(key)
                    problems.add(loc, "cycle of bases: " + " extends ".join(cycle))
            elif base.name not in state:
                walk(base, path + [base.name])
        state[iface.name] = "done"

    for f in model.files:
        for iface in f.interfaces:
            if iface.name not in state:
                walk(iface, [iface.name])
    if reported:
        # Later steps walk the bases; keep them finite.
        for iface in model.interfaces.values():
            iface.base_ifaces = []


def _check_members(model, iface, problems):
    decl = iface.decl
    names = {}

    def claim(name, loc):
        if name in names:
            problems.add(loc, f"duplicate name '{name}' in {iface.name}: already declared at {names[name]}")
        else:
            names[name] = loc

    for m in iface.members:
        _check_name(m.name, m.loc, "an operation or property", problems, RESERVED_MEMBERS)
        claim(m.name, m.loc)
        if isinstance(m, Property):
            if m.writable:
                claim(m.setter, m.loc)
            if model.type_of(m.type, decl) is None:
                problems.add(m.loc, f"unknown type '{m.type}'")
            continue
        if m.result != "-" and model.type_of(m.result, decl) is None:
            problems.add(m.loc, f"unknown type '{m.result}'")
        _check_params(model, iface, m, problems)


def _check_params(model, iface, op, problems):
    decl = iface.decl
    names = {}
    seen_default = False
    for index, p in enumerate(op.params):
        _check_name(p.name, p.loc, "a parameter", problems, RESERVED_PARAMS)
        if p.name in names:
            problems.add(p.loc, f"duplicate parameter '{p.name}' in {iface.name}.{op.name}: already at {names[p.name]}")
        names[p.name] = p.loc
        if p.rest:
            if index != len(op.params) - 1:
                problems.add(p.loc, f"'{p.name}: args...' must be the last parameter of {op.name}")
            continue
        t = model.type_of(p.type, decl)
        if t is None:
            problems.add(p.loc, f"unknown type '{p.type}'")
            continue
        if p.default is None:
            if seen_default:
                problems.add(p.loc, f"parameter '{p.name}' of {op.name} needs a default: an earlier one has one")
            continue
        seen_default = True
        lit = p.default
        if lit.kind == "const":
            key = f"{lit.value[0]}.{lit.value[1]}"
            lit.constant = model.constants.get(key)
            if lit.constant is None:
                problems.add(lit.loc, f"unknown constant '{key}'")
                continue
        err = default_problem(lit.effective(), t)
        if err:
            problems.add(lit.loc, f"default of '{p.name}': {err}")


def default_problem(lit, t):
    """Why a literal cannot be the default of a slot of type t, or None when it can."""
    kind = t.kind
    if kind == "struct":
        return f"{t.cpp} takes no default"
    if lit.kind == "null":
        return None if kind in ("text", "any", "pointer") else f"null does not fit {t.cpp}"
    if kind == "pointer":
        return f"only null fits {t.cpp}"
    if lit.kind == "bool":
        return None if kind in ("flag", "any") else f"{'true' if lit.value else 'false'} does not fit {t.cpp}"
    if lit.kind == "text":
        return None if kind in ("text", "any") else f"a text does not fit {t.cpp}"
    if lit.kind == "nan":
        return None if kind in ("real", "any") else f"NaN does not fit {t.cpp}"
    if lit.kind == "real":
        if kind in ("real", "any"):
            return None if math.isfinite(lit.value) else "the number is out of range"
        return f"{lit.value!r} does not fit {t.cpp}"
    if lit.kind == "int":
        if kind == "int":
            return None if INT32[0] <= lit.value <= INT32[1] else f"{lit.value} is out of the range of {t.cpp}"
        if kind == "uint":
            return None if UINT32[0] <= lit.value <= UINT32[1] else f"{lit.value} is out of the range of {t.cpp}"
        if kind in ("real", "any"):
            # float() of a huge integer raises instead of giving infinity.
            return None if abs(lit.value) < 2**1023 else "the number is out of range"
        return f"a number does not fit {t.cpp}"
    return f"cannot be a default of {t.cpp}"


def _check_inherited_clashes(model, iface, problems):
    if not iface.base_ifaces:
        return
    seen = {}
    for owner in model.closure(iface):
        for v in model.own_virtuals(owner):
            key = (v.name, tuple(t.cpp for t, _ in v.params))
            first = seen.get(key)
            if first is None:
                seen[key] = v
            elif first.member is not v.member and _cpp(first.result) != _cpp(v.result):
                problems.add(
                    iface.loc,
                    f"{iface.name} inherits '{v.name}' with different results: "
                    f"{_cpp(first.result)} from {first.owner.name} ({first.member.loc}) and "
                    f"{_cpp(v.result)} from {v.owner.name} ({v.member.loc})",
                )


def _cpp(t):
    return "void" if t is None else t.cpp
