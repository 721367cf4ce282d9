"""Parses ".wire" files (see GRAMMAR.md, "Wire declarations") into wire_model.WireFile records."""

from .diagnostics import CodegenError, Location
from .lexer import Cursor, tokenize
from .parse_common import read_imports
from .wire_model import (
    PACKAGES,
    Check,
    Field,
    Pushed,
    WireClass,
    WireClient,
    WireConst,
    WireFile,
    WireImpl,
    WireImport,
    WireInterface,
    WireLiteral,
    WireOp,
    WireParam,
    WireView,
)

HEADERS = ("class", "enum", "form", "service", "import", "pushed", "impl", "view", "package", "namespace", "members", "bridges", "startup")
VIEW_RULES = ("forward", "refuse", "ignore", "own")
FIELD_FLAGS = ("transient", "secret", "bindable", "weak", "mirror")


def parse_wire(src, path, rel):
    decl = WireFile(path=path, rel=rel)
    block = None
    problems = []
    for ln in tokenize(src, path):
        cur = Cursor(ln, path)
        try:
            if ln.indented:
                if block is None:
                    cur.fail("an indented line belongs under a 'class', 'enum', 'form', 'service', 'impl' or 'view' header")
                if isinstance(block, WireImpl):
                    _impl_member(cur, block)
                elif isinstance(block, WireView):
                    _view_member(cur, block)
                elif block.kind == "enum":
                    _enum_values(cur, block)
                else:
                    _member(cur, block)
                continue
            block = None
            head = cur.ident("one of " + ", ".join(f"'{h}'" for h in HEADERS))
            if head.text == "import":
                decl.imports.extend(_imports(cur))
            elif head.text == "pushed":
                name = cur.peek(kind="string")
                if not name:
                    cur.fail('expected the server type name as a text, as in: pushed "com.kalvo.x.SomeMessage"')
                cur.pos += 1
                cur.expect_end()
                decl.pushed.append(Pushed(name.text, Location(path, name.line)))
            elif head.text == "impl":
                block = _impl(cur, decl)
                decl.impls.append(block)
            elif head.text == "view":
                name = cur.ident("the view class name")
                cur.expect("of")
                target = cur.ident("the generated interface it presents")
                cur.expect_end()
                block = WireView(name.text, (target.text, Location(cur.path, target.line)), Location(cur.path, name.line), decl)
                decl.views.append(block)
            elif head.text == "members":
                decl.members.extend(_names(cur, "a member class"))
                cur.expect_end()
            elif head.text == "bridges":
                decl.bridges.extend(_names(cur, "a function that registers type bridges"))
                cur.expect_end()
            elif head.text == "startup":
                decl.startup.extend(_names(cur, "a function that start-up calls"))
                cur.expect_end()
            elif head.text in ("package", "namespace"):
                _file_setting(cur, head.text, decl)
            elif head.text == "class" and _client_next(cur):
                decl.clients.append(_client(cur, decl))
            elif head.text in PACKAGES:
                block = _class_header(cur, head.text, decl)
                decl.classes.append(block)
            else:
                cur.pos -= 1
                cur.fail(f"unknown declaration '{head.text}'")
        except CodegenError as e:
            problems.extend(e.problems)
    if problems:
        raise CodegenError(problems)
    return decl


def _impl(cur, decl):
    """impl Name of Class [package "a.b"]: a client subclass whose class info comes from here."""
    name = cur.ident("the client class name")
    cur.expect("of")
    target = cur.ident("the class it extends")
    package = PACKAGES["class"][0]
    if cur.accept("package"):
        t = cur.peek(kind="string")
        if not t or not t.text:
            cur.fail('expected the package as a text, as in: package "com.kalvo.world2"')
        cur.pos += 1
        package = t.text
    impl = WireImpl(name.text, (target.text, Location(cur.path, target.line)), package, Location(cur.path, name.line), decl)
    if cur.accept("binds"):
        impl.binds = _names(cur, "a wire class whose alias it takes")
    elif cur.accept("unbound"):
        impl.unbound = True
    cur.expect_end()
    return impl


def _client_next(cur):
    """Whether the line is `class Name: Base ...`: a client class, not a wire class."""
    t = cur.peek(kind="ident")
    return t is not None and cur.pos + 1 < len(cur.tokens) and cur.tokens[cur.pos + 1].text == ":"


def _file_setting(cur, word, decl):
    """package "a.b" (the default package of the file's client classes) or namespace name (their
    C++ namespace below kalvo); once each, before the file's client classes."""
    if getattr(decl, word) is not None:
        cur.pos -= 1
        cur.fail(f"'{word}' is given twice in this file")
    if decl.clients:
        cur.pos -= 1
        cur.fail(f"'{word}' comes before the file's client classes")
    if word == "package":
        t = cur.peek(kind="string")
        if not t or not t.text:
            cur.fail('expected the package as a text, as in: package "com.kalvo.module.guimanager"')
        cur.pos += 1
        decl.package = t.text
    else:
        decl.namespace = cur.ident("a namespace below kalvo, as in: namespace platform").text
    cur.expect_end()


def _client(cur, decl):
    """class Name: Base [package "a.b" | named "q"] [factory] [dynamic] [from "header"]."""
    name = cur.ident("the client class name")
    cur.expect(":")
    base = cur.ident("its base class")
    base_name = base.text
    while cur.accept("::"):  # platform::Button: a base named like the class, in another namespace
        base_name += "::" + cur.ident("a class name").text
    package, qualified, factory, dynamic, header = decl.package, None, False, False, None
    seen = set()
    while not cur.at_end():
        word = cur.ident("'package', 'named', 'factory', 'dynamic' or 'from'")
        if word.text in seen or (word.text in ("package", "named") and seen & {"package", "named"}):
            cur.pos -= 1
            cur.fail(f"'{word.text}' is given twice" if word.text in seen else "'package' and 'named' exclude each other")
        seen.add(word.text)
        if word.text in ("package", "named", "from"):
            t = cur.peek(kind="string")
            if not t or not t.text:
                cur.fail(f'expected a text after \'{word.text}\', as in: {word.text} "com.kalvo.x"')
            cur.pos += 1
            if word.text == "package":
                package = t.text
            elif word.text == "named":
                qualified = t.text
            else:
                header = t.text
        elif word.text == "factory":
            factory = True
        elif word.text == "dynamic":
            dynamic = True
        else:
            cur.pos -= 1
            cur.fail(f"'{word.text}' does not belong on a client class (expected 'package', 'named', 'factory', 'dynamic' or 'from')")
    if qualified is None:
        qualified = f"{package}::{name.text}" if package else name.text
    return WireClient(
        name.text, (base_name, Location(cur.path, base.line)), qualified, factory, dynamic,
        Location(cur.path, name.line), decl, header)


def _view_member(cur, view):
    """forward|refuse|ignore|own name, name, ...: the write rule of each named property."""
    rule = cur.ident("one of " + ", ".join(f"'{r}'" for r in VIEW_RULES))
    if rule.text not in VIEW_RULES:
        cur.pos -= 1
        cur.fail(f"unknown rule '{rule.text}' of a view (expected " + ", ".join(f"'{r}'" for r in VIEW_RULES) + ")")
    for name, loc in _names(cur, "a property of the interface"):
        if name in view.rules:
            raise CodegenError([(loc, f"property '{name}' of view {view.name} has a rule already")])
        view.rules[name] = (rule.text, loc)
    cur.expect_end()


def _impl_member(cur, impl):
    """field name: type [transient] [get reader] [set writer]: a class-info entry of the client class."""
    kind = cur.ident("'field'")
    if kind.text != "field":
        cur.pos -= 1
        cur.fail(f"unknown member '{kind.text}' of a client class (expected 'field')")
    name = cur.ident("the field name")
    cur.expect(":")
    type_ = cur.ident("the field type").text
    f = Field(name.text, type_, None, False, None, False, False, [], Location(cur.path, name.line))
    seen = set()
    while not cur.at_end():
        word = cur.ident("'transient', 'get' or 'set'")
        if word.text in seen:
            cur.pos -= 1
            cur.fail(f"'{word.text}' is given twice")
        seen.add(word.text)
        if word.text == "transient":
            f.transient = True
        elif word.text == "get":
            f.reader = cur.ident("the client class's getter").text
        elif word.text == "set":
            f.writer = cur.ident("the client class's setter").text
        else:
            cur.pos -= 1
            cur.fail(f"'{word.text}' does not belong on a client class's field (expected 'transient', 'get' or 'set')")
    impl.fields.append(f)


def _imports(cur):
    names, header = read_imports(cur, 'import IMessage from "domain/support/MessageInterfaces.h"')
    return [WireImport(name=word, cpp_name=cpp, header=header, loc=loc) for cpp, word, loc in names]


def _names(cur, what):
    out = []
    while True:
        t = cur.ident(what)
        out.append((t.text, Location(cur.path, t.line)))
        if not cur.accept(","):
            return out


def _interfaces(cur, cls):
    """Interface names, each optionally marked "virtual" (an interface that others extend as well)."""
    out = []
    while True:
        virtual = cur.accept("virtual")
        t = cur.ident("an interface")
        if virtual:
            cls.virtual_implements.add(t.text)
        out.append((t.text, Location(cur.path, t.line)))
        if not cur.accept(","):
            return out


def _class_header(cur, kind, decl):
    name = cur.ident(f"the {kind} name")
    _, prefix, suffix = PACKAGES[kind]
    cls = WireClass(
        kind=kind,
        name=name.text,
        alias=prefix + name.text + suffix,
        base=None,
        implements=[],
        clone=False,
        loc=Location(cur.path, name.line),
        decl=decl,
    )
    seen = set()
    while not cur.at_end():
        if kind == "enum" and cur.accept(":"):
            while not cur.at_end():
                t = cur.ident("an enumeration constant")
                cls.values.append((t.text, Location(cur.path, t.line)))
            break
        word = cur.ident("'alias', 'extends', 'implements', 'layout', 'clone', 'sealed', 'strategy' or 'bound'")
        if word.text in seen:
            cur.pos -= 1
            cur.fail(f"'{word.text}' is given twice")
        seen.add(word.text)
        if word.text == "alias":
            t = cur.peek(kind="string")
            if not t or not t.text:
                cur.fail('expected the alias as a text, as in: alias "com.kalvo.service.ServiceInfoImpl"')
            cur.pos += 1
            cls.alias = t.text
            cls.explicit_alias = True
        elif word.text == "extends" and kind in ("class", "form"):
            b = cur.ident("the base class")
            cls.base = (b.text, Location(cur.path, b.line))
        elif word.text == "implements" and kind != "service":
            cls.implements = _interfaces(cur, cls)
        elif word.text == "clone" and kind == "class":
            cls.clone = True
        elif word.text == "layout" and kind == "class":
            src = cur.ident("the class whose fields it takes")
            cur.expect("at")
            at = cur.ident("the field after which its own fields come")
            left_out = []
            if cur.accept("without"):
                while True:
                    f = cur.ident("a field of the layout class to leave out")
                    left_out.append((f.text, Location(cur.path, f.line)))
                    if not cur.accept(","):
                        break
            cls.layout = (src.text, at.text, Location(cur.path, src.line), left_out)
        elif word.text == "strategy" and kind == "form":
            t = cur.ident("a constant of ServiceFaultStrategy, as in: strategy NO_REPLAY")
            cls.strategy = (t.text, Location(cur.path, t.line))
        elif word.text == "sealed" and kind == "class":
            cls.sealed = True
        elif word.text == "bound" and kind == "service":
            cls.room_bound = True
        else:
            cur.pos -= 1
            cur.fail(f"'{word.text}' does not belong on a {kind} header")
    return cls


def _enum_values(cur, block):
    while not cur.at_end():
        t = cur.ident("an enumeration constant")
        block.values.append((t.text, Location(cur.path, t.line)))


def _member(cur, block):
    kind = cur.ident("'field', 'const', 'op' or 'interface'")
    if kind.text == "field":
        if block.kind == "service":
            cur.pos -= 1
            cur.fail("a service has no fields")
        block.fields.append(_field(cur))
    elif kind.text == "const":
        block.consts.append(_const(cur))
    elif kind.text == "op":
        block.ops.append(_op(cur, remote=block.kind == "service"))
    elif kind.text == "interface" and block.kind in ("class", "form"):
        block.interfaces.append(_interface(cur, block))
    elif kind.text == "checksum" and block.kind in ("class", "form"):
        if block.checksum_order is not None:
            cur.pos -= 1
            cur.fail("'checksum' is given twice")
        block.checksum_order = _names(cur, "a field name")
        cur.expect_end()
    elif kind.text == "backing" and block.kind == "form":
        if block.backing is not None:
            cur.pos -= 1
            cur.fail("'backing' is given twice")
        t = cur.ident("the backing record's class")
        block.backing = (t.text, Location(cur.path, t.line))
        cur.expect_end()
    else:
        cur.pos -= 1
        cur.fail(f"unknown member '{kind.text}' (expected 'field', 'const' or 'op')")


def _interface(cur, block):
    """interface [virtual] IName [extends [virtual] I, ...]: the fields and operations above it,
    since the class's previous interface line."""
    virtual = bool(cur.accept("virtual"))
    name = cur.ident("the interface name")
    nf, no = (block.interfaces[-1].marks if block.interfaces else (0, 0))
    iface = WireInterface(
        name=name.text,
        bases=[],
        virtual_bases=set(),
        virtual=virtual,
        fields=block.fields[nf:],
        ops=block.ops[no:],
        owner=block,
        marks=(len(block.fields), len(block.ops)),
        loc=Location(cur.path, name.line),
    )
    if cur.accept("extends"):
        while True:
            virtual_base = cur.accept("virtual")
            t = cur.ident("a base interface")
            if virtual_base:
                iface.virtual_bases.add(t.text)
            iface.bases.append((t.text, Location(cur.path, t.line)))
            if not cur.accept(","):
                break
    cur.expect_end()
    return iface


def _field(cur):
    name = cur.ident("the field name")
    cur.expect(":")
    type_ = cur.ident("the field type").text
    f = Field(
        name=name.text,
        type=type_,
        default=None,
        transient=False,
        event=None,
        bindable=False,
        secret=False,
        checks=[],
        loc=Location(cur.path, name.line),
        hints=[],
    )
    if cur.accept("="):
        f.default = _literal(cur, allow_new=True)
    seen = set()
    while not cur.at_end():
        word = cur.ident("'transient', 'secret', 'event', 'change', 'bindable', 'weak', 'check' or 'hint'")
        if word.text not in ("check", "hint") and word.text in seen:
            cur.pos -= 1
            cur.fail(f"'{word.text}' is given twice")
        seen.add(word.text)
        if word.text in FIELD_FLAGS:
            setattr(f, word.text, True)
        elif word.text == "event":
            t = cur.peek(kind="string")
            if not t or not t.text:
                cur.fail('expected the event name as a text, as in: event "publicUrlChanged"')
            cur.pos += 1
            f.event = t.text
        elif word.text == "change":
            t = cur.peek(kind="string")
            if not t or not t.text:
                cur.fail('expected the event name as a text, as in: change "nameChanged"')
            cur.pos += 1
            f.change = t.text
        elif word.text == "check":
            f.checks.append(_check(cur))
        elif word.text == "hint":
            f.hints.append(_check(cur, "the inspector hint"))
        else:
            cur.pos -= 1
            cur.fail(f"unknown field mark '{word.text}'")
    if f.event is not None and f.bindable:
        cur.fail(f"field '{f.name}' is either 'event' or 'bindable', not both")
    if f.change is not None and (f.event is not None or f.bindable):
        cur.fail(f"field '{f.name}' with 'change' has no 'event' or 'bindable' as well")
    if f.weak and not f.transient:
        cur.fail(f"a weak field ('{f.name}') is a back-reference of the client: mark it 'transient' as well")
    if f.transient and f.checks:
        cur.fail(f"a transient field ('{f.name}') never travels, so the server checks nothing of it")
    return f


def _check(cur, what="the constraint tag"):
    name = cur.ident(what)
    args = []
    if cur.accept("("):
        if not cur.accept(")"):
            while True:
                arg = cur.ident("an argument name")
                cur.expect("=")
                args.append((arg.text, _literal(cur)))
                if cur.accept(")"):
                    break
                cur.expect(",")
    return Check(name.text, args, Location(cur.path, name.line))


def _const(cur):
    name = cur.ident("the constant name")
    cur.expect(":")
    type_ = cur.ident("the constant type").text
    cur.expect("=")
    value = _literal(cur)
    cur.expect_end()
    return WireConst(name.text, type_, value, Location(cur.path, name.line))


def _op(cur, remote=False):
    name = cur.ident("the operation name")
    cur.expect("(")
    params = []
    if not cur.accept(")"):
        while True:
            p = cur.ident("a parameter name")
            cur.expect(":")
            t = cur.ident("the parameter type")
            params.append(WireParam(p.text, t.text, Location(cur.path, p.line)))
            if cur.accept(")"):
                break
            cur.expect(",")
    result = "-"
    if not remote and cur.accept(":"):
        result = "-" if cur.accept("-") else cur.ident("the result type").text
    op = WireOp(name.text, params, result, Location(cur.path, name.line), remote=remote)
    if remote:
        _remote_marks(cur, op)
    cur.expect_end()
    return op


def _remote_marks(cur, op):
    """After a service operation: 'uninterceptable', 'strategy NAME', 'error CODE', 'as "op"', in any order."""
    seen = set()
    while not cur.at_end():
        word = cur.ident("'uninterceptable', 'strategy', 'error' or 'as' (a service operation has no result)")
        if word.text in seen:
            cur.pos -= 1
            cur.fail(f"'{word.text}' is given twice")
        seen.add(word.text)
        if word.text == "uninterceptable":
            op.interceptable = False
        elif word.text == "strategy":
            t = cur.ident("a constant of ServiceFaultStrategy, as in: strategy LOGOUT")
            op.strategy = (t.text, Location(cur.path, t.line))
        elif word.text == "error":
            op.error_code = _literal(cur)
        elif word.text == "as":
            sent = _literal(cur)
            if sent.kind != "text":
                cur.fail("'as' takes the name of the operation sent, in quotes")
            op.sends = (sent.value, sent.loc)
        else:
            cur.pos -= 1
            cur.fail(f"unknown mark '{word.text}' of a service operation")


def _literal(cur, allow_new=False):
    loc = cur.loc()
    t = cur.peek()
    if t is None:
        cur.fail("expected a value")
    if t.kind == "string":
        cur.pos += 1
        return WireLiteral("text", t.text, loc)
    negative = False
    if t.kind == "punct" and t.text == "-":
        cur.pos += 1
        negative = True
        t = cur.peek()
        if t is None or t.kind != "number":
            cur.fail("expected a number after '-'")
    if t.kind == "number":
        cur.pos += 1
        text = t.text
        if text.lower().startswith("0x"):
            value = int(text, 16)
            kind = "int"
        elif any(c in text for c in ".eE"):
            value = float(text)
            kind = "real"
        else:
            value = int(text)
            kind = "int"
        return WireLiteral(kind, -value if negative else value, loc)
    if t.kind == "ident":
        cur.pos += 1
        if t.text == "null":
            return WireLiteral("null", None, loc)
        if t.text in ("true", "false"):
            return WireLiteral("bool", t.text == "true", loc)
        if t.text == "NaN":
            return WireLiteral("nan", None, loc)
        if t.text == "new" and allow_new:
            cls = cur.ident("the class of the new value")
            return WireLiteral("new", cls.text, loc)
    cur.fail("expected a value: a number, a text, true, false, null, NaN" + (" or 'new Class'" if allow_new else ""))
