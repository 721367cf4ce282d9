"""Checks across every ".wire" file of a run: names, aliases, bases, types and defaults.

Everything found is reported together, each problem with its file:line.
"""

import os
import re
from dataclasses import dataclass
from typing import Optional

from .diagnostics import Problems
from .resolve import CPP_KEYWORDS, default_problem


@dataclass(frozen=True)
class WireType:
    cpp: str             # the stored C++ type
    kind: str            # "text", "int", "uint", "real", "flag", "any", "pointer"
    header: Optional[str] = None
    cls: object = None   # the WireClass of a class-typed field
    imp: object = None   # the WireImport of an imported class
    iface: object = None  # the WireInterface of a generated accessor interface


BUILTIN = {
    "text": WireType("Text", "text", "platform/value/Text.h"),
    "int": WireType("int32_t", "int", "<cstdint>"),
    "uint": WireType("uint32_t", "uint", "<cstdint>"),
    "real": WireType("double", "real"),
    "flag": WireType("bool", "flag"),
    "any": WireType("Value", "any", "platform/value/Value.h"),
    "date": WireType("std::shared_ptr<Date>", "pointer", "platform/value/Date.h"),
    "bytes": WireType("std::shared_ptr<ByteArray>", "pointer", "platform/value/ByteArray.h"),
    "list": WireType("std::shared_ptr<Array>", "pointer", "platform/value/Object.h"),
    "collection": WireType("std::shared_ptr<ArrayCollection>", "pointer", "platform/value/ArrayCollection.h"),
    "map": WireType("std::shared_ptr<Object>", "pointer", "platform/value/Object.h"),
}
CONST_TYPES = ("text", "int", "uint", "real", "flag")

# What the stub template (src/domain/services/KalvoService.h) gives every stub, and the class
# whose int constants name the fault strategies of service operations.
SERVICE_MEMBERS = frozenset(
    """NAME name setRPCManager setServiceIsrn getFaultStrategyIdForMethod getErrorCodeForMethod
    serviceIsrn destination serviceName operations findOperation invoke forward""".split()
)
STRATEGY_CLASS = "ServiceFaultStrategy"

# Members every generated class has, and names the kalvo namespace already gives a meaning.
RESERVED_MEMBERS = frozenset(
    """ALIAS classInfo classInfoStatic buildChecksum clone members get set has toString unlink
    forEachOwnChild val setVal equals addEventListener removeEventListener dispatchEvent
    hasEventListener willTrigger receivedTraits setReceivedTraits""".split()
)
RESERVED_CLASSES = frozenset(
    """Text Value Object Array Function Date ByteArray Dictionary ArrayCollection ObjectProxy Error
    ErrorObject Event EventDispatcher Runtime ClassInfo ClassRegistry PropertyInfo Subscription
    ChecksumBuilder WireObject NameOnlyWireObject WireEnum WireEventSource PropertyChangeEvent
    TypeBridges Args ValueList Xml XmlDocument Log Logger""".split()
)


class WireModel:
    def __init__(self, files):
        self.files = files
        self.classes = {}    # name -> WireClass
        self.imports = {}    # (file rel, word) -> WireImport
        self.interfaces = {}  # name -> WireInterface (generated accessor interfaces)
        self.impls = {}       # name -> WireImpl (client subclasses)
        self.clients = {}     # name -> WireClient (client classes that are no wire classes)
        self.members = []     # (C++ name, header): the module members of the run's files, in order
        self.bridges = []     # functions f(TypeBridges&) of the run's files, in order
        self.startup = []     # functions f(Runtime&) of the run's files, in order
        self.qualified_imports = {}  # (file rel, C++ name) -> WireImport
        self.ambiguous = set()       # (file rel, word) imported under two qualified names

    def all_classes(self):
        for f in self.files:
            yield from f.classes

    def own_files(self):
        """The files the run generates: not those read for their declarations only (context)."""
        return [f for f in self.files if not f.context]

    def own_classes(self):
        for f in self.own_files():
            yield from f.classes

    def type_of(self, word, decl):
        if word in BUILTIN:
            return BUILTIN[word]
        cls = self.classes.get(word)
        if cls is not None:
            return WireType(f"std::shared_ptr<{cls.name}>", "pointer", cls=cls)
        iface = self.interfaces.get(word)
        if iface is not None:
            return WireType(f"std::shared_ptr<{iface.name}>", "pointer", iface=iface)
        imp = self.imports.get((decl.rel, word))
        if imp is not None:
            cpp = imp.cpp_name[len("kalvo::"):] if imp.cpp_name.startswith("kalvo::") else imp.cpp_name
            return WireType(f"std::shared_ptr<{cpp}>", "pointer", imp=imp)
        return None

    def base_of(self, cls):
        return self.classes.get(cls.base[0]) if cls.base else None

    def chain(self, cls):
        """The class and its bases, root last."""
        out = []
        while cls is not None and cls not in out:
            out.append(cls)
            cls = self.base_of(cls)
        return out

    def interface_bases(self, iface):
        """The generated interfaces that iface extends, directly or not (each once)."""
        out, todo = [], [iface]
        while todo:
            for name, _ in todo.pop().bases:
                base = self.interfaces.get(name)
                if base is not None and base not in out and base is not iface:
                    out.append(base)
                    todo.append(base)
        return out

    def interface_members(self, iface):
        """The fields and operations of iface and every generated interface it extends, bases
        first, each name once: what a class presenting iface must supply."""
        fields, ops, seen = [], [], set()

        def visit(i):
            if i.name in seen:
                return
            seen.add(i.name)
            for name, _ in i.bases:
                base = self.interfaces.get(name)
                if base is not None:
                    visit(base)
            fields.extend(f for f in i.fields if f.name not in {x.name for x in fields})
            ops.extend(o for o in i.ops if o.name not in {x.name for x in ops})

        visit(iface)
        return fields, ops

    def impl_root(self, impl):
        """The wire class at the root of a chain of client subclasses (its alias is theirs)."""
        seen = set()
        while impl is not None and impl.name not in seen:
            seen.add(impl.name)
            name = impl.target[0]
            if name in self.classes:
                return self.classes[name]
            impl = self.impls.get(name)
        return None

    def file_interfaces(self, decl):
        return [i for cls in decl.classes for i in cls.interfaces]

    def impl_bindings(self, impl):
        """The aliases a client class is registered under at start-up, in order, with their lines:
        its root wire class's, or those it names with "binds"; none when "unbound"."""
        if impl.unbound:
            return []
        if impl.binds is not None:
            return [(self.classes[n].alias, loc) for n, loc in impl.binds if n in self.classes]
        root = self.impl_root(impl)
        return [(root.alias, impl.loc)] if root is not None else []

    def client_base(self, client):
        """What a client class's base names: ("object"|"class"|"impl"|"client"|"import", C++ name), or None."""
        name = client.base[0]
        if "::" in name:
            # Qualified below kalvo: a client class of that namespace or an import of that name.
            for other in self.clients.values():
                if f"{other.namespace}::{other.name}" == "kalvo::" + name:
                    return ("client", f"::kalvo::{name}", None)
            for (rel, cpp), imp in self.qualified_imports.items():
                if rel == client.decl.rel and cpp in (name, "kalvo::" + name):
                    return ("import", "::kalvo::" + name, imp)
            return None
        if (client.decl.rel, name) in self.ambiguous:
            return None
        if name in self.clients:
            return ("client", f"::{self.clients[name].namespace}::{name}", None)
        if name in self.impls:
            return ("impl", f"::kalvo::{name}", None)
        if name in self.classes:
            return ("class", f"::kalvo::{name}", None)
        imp = self.imports.get((client.decl.rel, name))
        if imp is not None:
            cpp = imp.cpp_name if imp.cpp_name.startswith("kalvo::") else "kalvo::" + imp.cpp_name
            return ("import", "::" + cpp, imp)
        if name == "Object":
            return ("object", "::kalvo::platform::Object", None)
        return None

    def observable_above(self, cls):
        """Whether a base already makes the class an event source."""
        return any(c.observable for c in self.chain(cls)[1:])


def resolve_wire(files):
    problems = Problems()
    model = WireModel(files)
    _collect(model, problems)
    _expand_layouts(model, problems)
    for cls in model.all_classes():
        _check_class(model, cls, problems)
    for cls in model.all_classes():
        for iface in cls.interfaces:
            _check_interface(model, iface, problems)
    bound = {}
    for f in model.files:
        for impl in f.impls:
            _check_impl(model, impl, problems)
            for alias, loc in model.impl_bindings(impl):
                if alias in bound:
                    problems.add(loc, f"alias \"{alias}\" is bound to {bound[alias]} already")
                else:
                    bound[alias] = impl.name
    for f in model.files:
        for view in f.views:
            _check_view(model, view, problems)
    for f in model.files:
        for client in f.clients:
            _check_client(model, client, problems)
    _check_members(model, problems)
    _check_hooks(model, problems)
    problems.raise_if_any()
    return model


def _check_view(model, view, problems):
    iface = model.interfaces.get(view.iface[0])
    if iface is None:
        problems.add(view.iface[1], f"view {view.name}: '{view.iface[0]}' is no generated interface of the run")
        return
    if view.name in model.classes or view.name in model.interfaces or view.name in model.impls:
        problems.add(view.loc, f"view {view.name}: the name is taken by another declaration")
    fields, _ = model.interface_members(iface)
    names = {f.name for f in fields}
    for name, (_, loc) in view.rules.items():
        if name not in names:
            problems.add(loc, f"view {view.name}: {iface.name} has no property '{name}'")
    missing = [f.name for f in fields if f.name not in view.rules]
    if missing:
        problems.add(view.loc, f"view {view.name}: no rule for " + ", ".join(missing))


def _expand_layouts(model, problems):
    """A class with 'layout Source at f' takes Source's fields, in order, with its own fields
    after f, and Source's operations before its own."""
    for cls in model.all_classes():
        if cls.layout is None:
            continue
        name, at, loc, left_out = cls.layout
        src = model.classes.get(name)
        if src is None:
            problems.add(loc, f"unknown layout class '{name}'")
            continue
        if src.layout is not None:
            problems.add(loc, f"layout class '{name}' takes its own layout from another class")
            continue
        names = [f.name for f in src.fields]
        if at not in names:
            problems.add(loc, f"layout class '{name}' has no field '{at}'")
            continue
        # A field the class does not have is left out of its traits and its checksum alike.
        dropped = set()
        for f, floc in left_out:
            if f not in names:
                problems.add(floc, f"layout class '{name}' has no field '{f}' to leave out")
            elif f == at:
                problems.add(floc, f"'{f}' places the own fields and cannot be left out")
            elif f in dropped:
                problems.add(floc, f"'{f}' is left out twice")
            dropped.add(f)
        i = names.index(at) + 1
        kept = lambda fields: [f for f in fields if f.name not in dropped]
        cls.fields[:] = kept(src.fields[:i]) + cls.fields + kept(src.fields[i:])
        cls.ops[:] = src.ops + cls.ops


def _collect(model, problems):
    aliases = {}
    for f in model.files:
        for imp in f.imports:
            key = (f.rel, imp.name)
            first = model.imports.get(key)
            if first is not None and first.cpp_name != imp.cpp_name and f.clients:
                # Two classes of one name in other namespaces (platform::Canvas, uikit::Canvas): client
                # classes name them qualified; the bare name is refused as ambiguous.
                model.qualified_imports[(f.rel, imp.cpp_name)] = imp
                model.qualified_imports[(f.rel, first.cpp_name)] = first
                model.ambiguous.add(key)
            elif first is not None:
                problems.add(imp.loc, f"duplicate name '{imp.name}': already imported at {first.loc}")
            else:
                model.imports[key] = imp
                model.qualified_imports[(f.rel, imp.cpp_name)] = imp
        for cls in f.classes:
            if cls.name in CPP_KEYWORDS or cls.name in RESERVED_CLASSES or cls.name in BUILTIN:
                problems.add(cls.loc, f"'{cls.name}' cannot name a wire class: the C++ namespace kalvo uses it")
                continue
            first = model.classes.get(cls.name)
            if first is not None:
                problems.add(cls.loc, f"duplicate class '{cls.name}': already declared at {first.loc}")
                continue
            model.classes[cls.name] = cls
            other = aliases.get(cls.alias)
            if other is not None:
                problems.add(cls.loc, f"duplicate alias \"{cls.alias}\": {other.name} has it already ({other.loc})")
            else:
                aliases[cls.alias] = cls
        for cls in f.classes:
            for iface in cls.interfaces:
                if iface.name in CPP_KEYWORDS or iface.name in RESERVED_CLASSES or iface.name in BUILTIN:
                    problems.add(iface.loc, f"'{iface.name}' cannot name an interface: the C++ namespace kalvo uses it")
                    continue
                first = model.classes.get(iface.name) or model.interfaces.get(iface.name)
                if first is not None:
                    problems.add(iface.loc, f"duplicate name '{iface.name}': already declared at {first.loc}")
                    continue
                model.interfaces[iface.name] = iface
        for impl in f.impls:
            first = model.classes.get(impl.name) or model.interfaces.get(impl.name) or model.impls.get(impl.name)
            if impl.name in CPP_KEYWORDS or impl.name in RESERVED_CLASSES or impl.name in BUILTIN:
                problems.add(impl.loc, f"'{impl.name}' cannot name a client class: the C++ namespace kalvo uses it")
            elif first is not None:
                problems.add(impl.loc, f"duplicate name '{impl.name}': already declared at {first.loc}")
            else:
                model.impls[impl.name] = impl
        for client in f.clients:
            first = (model.classes.get(client.name) or model.interfaces.get(client.name)
                     or model.impls.get(client.name) or model.clients.get(client.name))
            # The reserved names are the platform's own classes that kalvo re-exports: a file in
            # their namespace declares them.
            reserved = client.namespace == "kalvo" and (client.name in RESERVED_CLASSES or client.name in BUILTIN)
            if client.name in CPP_KEYWORDS or reserved:
                problems.add(client.loc, f"'{client.name}' cannot name a client class: the C++ namespace kalvo uses it")
            elif first is not None:
                problems.add(client.loc, f"class '{client.name}' is declared twice: already declared at {first.loc}")
            else:
                model.clients[client.name] = client
    for (rel, word), imp in model.imports.items():
        if word in model.classes:
            problems.add(imp.loc, f"duplicate name '{word}': it is declared as a wire class already")
        elif word in model.interfaces:
            problems.add(imp.loc, f"'{word}' is generated from {model.interfaces[word].owner.name}: do not import it")


def _check_class(model, cls, problems):
    decl = cls.decl
    if cls.base is not None:
        name, loc = cls.base
        base = model.classes.get(name)
        if base is None:
            problems.add(loc, f"unknown base class '{name}' of {cls.name}")
        elif base.kind not in ("class", "form") or base.kind != cls.kind:
            problems.add(loc, f"{cls.name} cannot extend the {base.kind} {name}")
        elif cls in model.chain(base):
            problems.add(loc, "cycle of bases: " + " extends ".join(c.name for c in [cls] + model.chain(base)))
            cls.base = None
        if cls.clone:
            problems.add(cls.loc, f"'clone' copies the class's own fields; {cls.name} has a base")
    for name, loc in cls.implements:
        if (decl.rel, name) not in model.imports and name not in model.interfaces:
            problems.add(loc, f"unknown interface '{name}': import it from its header first")
    inherited = {}
    for base in model.chain(cls)[1:]:
        for f in base.fields:
            inherited.setdefault(f.name, (base, f))
    names = {}

    def claim(name, loc, what):
        if name in CPP_KEYWORDS or name in RESERVED_MEMBERS:
            problems.add(loc, f"'{name}' cannot name {what}: the generated C++ uses it")
        elif name == cls.name:
            problems.add(loc, f"'{name}' cannot name {what} of the class of the same name")
        elif name in names:
            problems.add(loc, f"duplicate name '{name}' in {cls.name}: already declared at {names[name]}")
        else:
            names[name] = loc
            return True
        return False

    if cls.kind == "enum":
        for text, loc in cls.values:
            if claim(text, loc, "an enumeration constant"):
                claim(text + "_VALUE", loc, "an enumeration constant")
        return
    for f in cls.fields:
        if not claim(f.name, f.loc, "a field"):
            continue
        claim(f.setter, f.loc, "a field")
        if f.bindable:
            claim(f.store, f.loc, "a field")
        if f.name in inherited:
            base, bf = inherited[f.name]
            problems.add(f.loc, f"field '{f.name}' is declared by the base {base.name} already ({bf.loc})")
        t = model.type_of(f.type, decl)
        if t is None:
            problems.add(f.loc, f"unknown type '{f.type}'")
            continue
        if f.default is not None:
            err = literal_problem(model, f.default, t)
            if err:
                problems.add(f.default.loc, f"default of '{f.name}': {err}")
        if f.checks and cls.kind != "form":
            problems.add(f.loc, f"constraint tags belong to form fields; {cls.name} is a {cls.kind}")
        if f.mirror and cls.backing is None:
            problems.add(f.loc, f"'mirror' copies from a backing record; {cls.name} declares no 'backing'")
        if f.mirror and cls.backing is not None and cls.backing[0] in model.classes:
            record = model.classes[cls.backing[0]]
            owner = record
            while owner is not None and not any(g.name == f.name for g in owner.fields):
                owner = model.base_of(owner)
            if owner is None:
                problems.add(f.loc, f"mirrored field '{f.name}' is no field of {record.name}")
            else:
                g = next(g for g in owner.fields if g.name == f.name)
                if g.type != f.type:
                    problems.add(f.loc, f"mirrored field '{f.name}' is {f.type}; {record.name} has {g.type}")
        if f.weak and t.cls is None and t.imp is None and t.iface is None:
            problems.add(f.loc, f"only a field of a class type can be weak, not '{f.type}'")
        if f.secret and t.kind not in ("text", "any"):
            problems.add(f.loc, f"only a text field can be secret, not '{f.type}'")
    if cls.backing is not None:
        record = model.classes.get(cls.backing[0])
        if record is None or record.kind != "class" or record.name_only:
            problems.add(cls.backing[1], f"backing record '{cls.backing[0]}' is no wire class with fields")
    if cls.checksum_order is not None:
        _check_checksum_order(cls, problems)
    if cls.strategy is not None and strategy_value(model, cls.strategy[0]) is None:
        problems.add(cls.strategy[1], f"strategy '{cls.strategy[0]}' of {cls.name} is no int constant of {STRATEGY_CLASS}")
    for c in cls.consts:
        if not claim(c.name, c.loc, "a constant"):
            continue
        if c.type not in CONST_TYPES:
            problems.add(c.loc, f"a constant has one of the types {', '.join(CONST_TYPES)}, not '{c.type}'")
            continue
        err = literal_problem(model, c.value, BUILTIN[c.type])
        if err:
            problems.add(c.value.loc, f"constant {cls.name}.{c.name}: {err}")
        elif c.value.kind == "null":
            problems.add(c.value.loc, f"constant {cls.name}.{c.name} needs a value, not null")
    for op in cls.ops:
        if op.remote and op.name in SERVICE_MEMBERS:
            problems.add(op.loc, f"'{op.name}' cannot name an operation of a stub: the stub template uses it")
            continue
        if not claim(op.cpp_name, op.loc, "an operation"):
            continue
        if op.remote:
            _check_remote_op(model, cls, op, problems)
        if op.result != "-" and model.type_of(op.result, decl) is None:
            problems.add(op.loc, f"unknown type '{op.result}'")
        seen = set()
        for p in op.params:
            if p.name in CPP_KEYWORDS or p.name in seen:
                problems.add(p.loc, f"parameter '{p.name}' of {op.name} is a keyword or given twice")
            seen.add(p.name)
            if model.type_of(p.type, decl) is None:
                problems.add(p.loc, f"unknown type '{p.type}'")


def _check_interface(model, iface, problems):
    """Bases are interfaces (generated or imported) without a cycle; the members are those its
    generated bases do not declare already."""
    decl = iface.owner.decl
    for name, loc in iface.bases:
        if name in model.interfaces:
            if iface in model.interface_bases(model.interfaces[name]) or name == iface.name:
                problems.add(loc, f"cycle of interfaces: {iface.name} extends {name}, which extends it")
        elif (decl.rel, name) not in model.imports:
            problems.add(loc, f"unknown interface '{name}': import it from its header first")
    # The class would hold a second, unimplemented copy of an interface its base class inherits
    # without "virtual".
    for above in model.chain(iface.owner)[1:]:
        plain = {i.name for i in above.interfaces if not i.virtual}
        plain |= {n for n, _ in above.implements if n not in above.virtual_implements}
        for name, loc in iface.bases:
            if name in plain:
                problems.add(
                    loc,
                    f"{iface.name} extends {name}, which {above.name} inherits without 'virtual': "
                    f"declare it there as 'interface virtual {name}' or 'implements virtual {name}'",
                )
    inherited = set()
    for base in model.interface_bases(iface):
        inherited |= {f.name for f in base.fields} | {o.name for o in base.ops}
    iface.fields = [f for f in iface.fields if f.name not in inherited]
    iface.ops = [o for o in iface.ops if o.name not in inherited]


def _check_impl(model, impl, problems):
    """A client subclass extends a value class or form with a class info of its own (not an
    enumeration or stub), directly or through other client subclasses."""
    name, loc = impl.target
    target = model.classes.get(name)
    if target is None and name not in model.impls:
        problems.add(loc, f"unknown class '{name}' of {impl.name}")
        return
    root = model.impl_root(impl)
    if root is None:
        problems.add(loc, f"cycle of client classes: {impl.name} of {name}")
    elif root.kind not in ("class", "form"):
        problems.add(loc, f"{impl.name} cannot extend the {root.kind} {root.name}")
    names = {}
    for f in impl.fields:
        for word in (f.name, f.getter, f.writes_with):
            if word in CPP_KEYWORDS:
                problems.add(f.loc, f"'{word}' cannot name a field or accessor of {impl.name}: it is a C++ keyword")
        if f.name in names:
            problems.add(f.loc, f"duplicate field '{f.name}' in {impl.name}: already declared at {names[f.name]}")
        names.setdefault(f.name, f.loc)
        if model.type_of(f.type, impl.decl) is None:
            problems.add(f.loc, f"unknown type '{f.type}'")
    for name, loc in impl.binds or ():
        cls = model.classes.get(name)
        if cls is None or cls.kind not in ("class", "form"):
            problems.add(loc, f"{impl.name} binds '{name}', which is no wire class or form")


def _check_client(model, client, problems):
    """A client class names a known base: a class of the run or its context, an import of its file,
    or Object; and one header declares it (found below its file's folder unless given)."""
    name, loc = client.base
    if model.client_base(client) is None:
        if (client.decl.rel, name) in model.ambiguous:
            problems.add(loc, f"base '{name}' of {client.name} is ambiguous: two imports name it; write its namespace")
        else:
            problems.add(loc, f"unknown base '{name}' of {client.name}: declare or import it")
    # A class that is its own base, directly or through others, would have no root.
    seen, cur = set(), client
    while cur is not None and cur.name not in seen:
        seen.add(cur.name)
        base = model.clients.get(cur.base[0])
        if base is client:
            problems.add(loc, f"cycle of client classes: {client.name} is its own base"
                         + (" (name the other namespace's class, as in platform::Name)" if cur is client else ""))
            break
        cur = base
    if client.decl.context or client.header is not None:
        return
    found = find_declaring_headers(client.decl, client.name)
    if len(found) == 1:
        client.header = found[0]
    elif not found:
        problems.add(client.loc, f"no header below {client.decl.rel.rsplit('/', 1)[0]}/ declares class {client.name}")
    else:
        problems.add(client.loc, f"several headers declare class {client.name} ({', '.join(found)}): name one with 'from'")


def _check_members(model, problems):
    """Each member of the run's files is named once and is a class of the run (a client class or an
    impl) or one whose hand-written header is found below its file's folder."""
    seen = {}
    model.members = []  # (C++ name, header) in file order
    for f in model.own_files():
        for name, loc in f.members:
            if name in seen:
                problems.add(loc, f"member '{name}' is listed twice: already at {seen[name]}")
                continue
            seen[name] = loc
            client = model.clients.get(name)
            if client is not None and not client.decl.context:
                model.members.append((f"::{client.namespace}::{name}", client.header))
                continue
            impl = model.impls.get(name)
            if impl is not None and not impl.decl.context:
                model.members.append((f"::kalvo::{name}", impl.header))
                continue
            found = find_declaring_headers(f, name, aliases=True)
            if len(found) != 1:
                why = "no header declares it" if not found else "several headers declare it"
                problems.add(loc, f"unknown member '{name}': no class of this run, and {why} below "
                             f"{f.rel.rsplit('/', 1)[0]}/")
                continue
            model.members.append((f"::{header_namespace(f, found[0])}::{name}", found[0]))


def _check_hooks(model, problems):
    """The functions of `bridges` and `startup` lines, each named once in the run, in file order."""
    for kind in ("bridges", "startup"):
        seen = {}
        names = []
        for f in model.own_files():
            for name, loc in getattr(f, kind):
                if name in seen:
                    problems.add(loc, f"{kind} function '{name}' is listed twice: already at {seen[name]}")
                    continue
                seen[name] = loc
                names.append(name)
        setattr(model, kind, names)


def header_namespace(decl, header):
    """The C++ namespace a header opens first ("kalvo" when it opens none below it)."""
    text = _HEADER_CACHE.get(os.path.dirname(decl.path), {}).get(header, "")
    m = re.search(r"^namespace (kalvo[\w:]*) \{", text, re.M)
    return m.group(1) if m else "kalvo"


_HEADER_CACHE = {}


def find_declaring_headers(decl, name, aliases=False):
    """The headers (relative to the root) below the declaring file's folder that define class name
    (with aliases, or declare it as `using name = ...`: a member may be a template's class)."""
    root = decl.path[: -len(decl.rel + ".wire")] if decl.path.endswith(decl.rel + ".wire") else os.path.dirname(decl.path)
    folder = os.path.dirname(decl.path)
    if folder not in _HEADER_CACHE:
        texts = {}
        for dirpath, _, names in os.walk(folder):
            for n in sorted(names):
                if n.endswith(".h"):
                    path = os.path.join(dirpath, n)
                    with open(path, encoding="utf-8", errors="replace") as fh:
                        texts[os.path.relpath(path, root).replace(os.sep, "/")] = fh.read()
        _HEADER_CACHE[folder] = texts
    pattern = re.compile(r"^\s*(?:class|struct)\s+" + re.escape(name) + r"\b(?:\s+final)?\s*[:{]", re.M)
    if aliases:
        pattern = re.compile(pattern.pattern + r"|^\s*using\s+" + re.escape(name) + r"\s*=", re.M)
    return sorted(rel for rel, text in _HEADER_CACHE[folder].items() if pattern.search(text))


def strategy_value(model, name):
    """The id of the ServiceFaultStrategy constant `name`; None where there is no such int constant."""
    holder = model.classes.get(STRATEGY_CLASS)
    const = next((c for c in holder.consts if c.name == name), None) if holder else None
    return const.value.value if const is not None and const.type == "int" else None


def _check_remote_op(model, cls, op, problems):
    """A service operation: its strategy names a constant of ServiceFaultStrategy, its error code is an int."""
    if op.strategy is not None:
        name, loc = op.strategy
        holder = model.classes.get(STRATEGY_CLASS)
        const = next((c for c in holder.consts if c.name == name), None) if holder else None
        if const is None or const.type != "int":
            problems.add(loc, f"strategy '{name}' of {cls.name}.{op.name} is no int constant of {STRATEGY_CLASS}")
    if op.error_code is not None:
        err = literal_problem(model, op.error_code, BUILTIN["int"])
        if err is None and op.error_code.kind != "int":
            err = "an error code is a whole number"
        if err:
            problems.add(op.error_code.loc, f"error code of {cls.name}.{op.name}: {err}")
    for p in op.params:
        if p.name == "responder":
            problems.add(p.loc, f"'responder' of {op.name} is the stub's own first parameter; name this one else")
    if op.sends is not None:
        # Another form of a declared operation: the manager finds marks, error code and strategy by
        # the name sent, so they must be the declared operation's.
        sent, loc = op.sends
        index = cls.ops.index(op)
        first = next((o for o in cls.ops[:index] if o.remote and o.sends is None and o.name == sent), None)
        if first is None:
            problems.add(loc, f"{cls.name}.{op.name} is sent as '{sent}', which no operation above it declares")
        elif (first.interceptable, _strategy_name(first), _code_value(first)) != (
            op.interceptable,
            _strategy_name(op),
            _code_value(op),
        ):
            problems.add(loc, f"{cls.name}.{op.name} is sent as '{sent}' and needs its marks, error code and strategy")


def _strategy_name(op):
    return op.strategy[0] if op.strategy else "REPLAY"


def _code_value(op):
    return op.error_code.value if op.error_code is not None else 0


def _check_checksum_order(cls, problems):
    """A 'checksum' line names each own sent field exactly once."""
    sent = [f.name for f in cls.fields if not f.transient]
    seen = set()
    for name, loc in cls.checksum_order:
        if name not in sent:
            problems.add(loc, f"'checksum' of {cls.name} names '{name}', which is no sent field of its own")
        elif name in seen:
            problems.add(loc, f"'checksum' of {cls.name} names '{name}' twice")
        seen.add(name)
    missing = [n for n in sent if n not in seen]
    if missing:
        problems.add(cls.checksum_order[0][1], f"'checksum' of {cls.name} leaves out {', '.join(missing)}")


def literal_problem(model, lit, t):
    """Why a literal cannot be the value of a slot of type t, or None when it can."""
    kind = t.kind
    if lit.kind == "new":
        target = model.classes.get(lit.value)
        if t.cls is None:
            return f"'new' makes a wire class, not {t.cpp}"
        if target is None:
            return f"unknown class '{lit.value}'"
        if t.cls not in model.chain(target):
            return f"a {lit.value} is not a {t.cls.name}"
        if target.kind not in ("class", "form"):
            return f"'new' makes a value class, not the {target.kind} {lit.value}"
        return None
    if kind == "pointer" and lit.kind != "null":
        return f"only null or 'new Class' fits {t.cpp}"
    return default_problem(lit, t)
