"""Parses ".calls" files (see GRAMMAR.md) into model.CallsFile records."""

from .diagnostics import CodegenError, Location
from .lexer import Cursor, tokenize
from .parse_common import read_imports
from .texts import parse_feature
from .model import CallsFile, ConstGroup, ContextName, Constant, Import, Interface, Literal, Operation, Param, Property

REST_TYPE = "args..."


def parse_calls(src, path, rel):
    decl = CallsFile(path=path, rel=rel)
    block = None  # the Interface or ConstGroup that indented lines belong to
    problems = []
    seen_declaration = False
    for ln in tokenize(src, path):
        cur = Cursor(ln, path)
        try:
            if ln.indented:
                if block is None:
                    cur.fail("an indented line belongs under an 'interface' or 'const' header")
                if isinstance(block, Interface):
                    block.members.append(_member(cur))
                else:
                    block.constants.append(_constant(cur, block.name))
                continue
            block = None
            head = cur.ident("'interface', 'const', 'context', 'feature', 'import', 'extern' or 'package'")
            if head.text == "package":
                if seen_declaration or decl.package:
                    cur.pos -= 1
                    cur.fail("'package' comes once, before every declaration")
                decl.package = _dotted(cur)
                cur.expect_end()
            elif head.text == "import":
                decl.imports.extend(_imports(cur))
            elif head.text == "extern":
                for ext in _imports(cur, "extern"):
                    ext.bridged = True
                    ext.decl = decl
                    decl.externs.append(ext)
            elif head.text == "const":
                name = cur.ident("the name of the constant group")
                cur.expect_end()
                block = ConstGroup(name.text, [], Location(path, name.line))
                decl.const_groups.append(block)
                seen_declaration = True
            elif head.text == "context":
                decl.contexts.append(_context(cur))
                seen_declaration = True
            elif head.text == "feature":
                decl.features.append(parse_feature(cur))
                seen_declaration = True
            elif head.text == "interface":
                block = _interface_header(cur, decl)
                decl.interfaces.append(block)
                seen_declaration = True
            else:
                cur.pos -= 1
                cur.fail(f"unknown declaration '{head.text}'")
        except CodegenError as e:
            problems.extend(e.problems)
    if problems:
        raise CodegenError(problems)
    return decl


def _dotted(cur):
    parts = [cur.ident("a package name").text]
    while cur.accept("."):
        parts.append(cur.ident("a package name").text)
    return ".".join(parts)


def _imports(cur, keyword="import"):
    cur.accept("class")  # "extern class X from ..." reads as well as "extern X from ..."
    names, header = read_imports(
        cur, f'{keyword} LogMessage from "domain/LogMessage.gen.h"', optional_header=keyword == "extern"
    )
    return [Import(name=word, cpp_name=cpp, header=header, loc=loc) for cpp, word, loc in names]


def _names(cur, what):
    """A comma-separated list of names, each with where it stands."""
    names = []
    while True:
        n = cur.ident(what)
        names.append((n.text, Location(cur.path, n.line)))
        if not cur.accept(","):
            return names


def _context(cur):
    name = cur.ident("the context name (the part after \"com.kalvo::\")")
    full = cur.peek(kind="string")
    if full:
        cur.pos += 1
    answers = _names(cur, "an interface the context answers") if cur.accept("answers") else []
    cur.expect_end()
    return ContextName(name=name.text, answers=answers, loc=Location(cur.path, name.line),
                       full=full.text if full else None)


def _interface_header(cur, decl):
    name = cur.ident("the interface name")
    bases = _names(cur, "a base interface") if cur.accept("extends") else []
    cur.expect_end()
    return Interface(name=name.text, bases=bases, members=[], loc=Location(cur.path, name.line), decl=decl)


def _member(cur):
    kind = cur.ident("'op', 'get', 'set' or 'getset'")
    if kind.text == "op":
        return _operation(cur)
    if kind.text in ("get", "set", "getset"):
        name = cur.ident("the property name")
        cur.expect(":")
        type_ = cur.ident("the property type").text
        cur.expect_end()
        return Property(name=name.text, type=type_, access=kind.text, loc=Location(cur.path, name.line))
    cur.pos -= 1
    cur.fail(f"unknown member '{kind.text}' (expected 'op', 'get', 'set' or 'getset')")


def _operation(cur):
    name = cur.ident("the operation name")
    cur.expect("(")
    params = []
    if not cur.accept(")"):
        while True:
            params.append(_param(cur))
            if cur.accept(")"):
                break
            cur.expect(",")
    result = "-"
    if cur.accept(":"):
        if not cur.accept("-"):
            result = cur.ident("the result type or '-'").text
    cur.expect_end()
    return Operation(name=name.text, params=params, result=result, loc=Location(cur.path, name.line))


def _param(cur):
    name = cur.ident("a parameter name")
    loc = Location(cur.path, name.line)
    cur.expect(":")
    type_ = cur.ident("the parameter type")
    if type_.text == "args" and cur.accept("..."):
        return Param(name=name.text, type=REST_TYPE, default=None, rest=True, loc=loc)
    default = _literal(cur) if cur.accept("=") else None
    return Param(name=name.text, type=type_.text, default=default, rest=False, loc=loc)


def _constant(cur, group):
    name = cur.ident("the constant name")
    cur.expect(":")
    type_ = cur.ident("the constant type").text
    cur.expect("=")
    value = _literal(cur)
    if value.kind == "const":
        cur.fail("a constant's value is a literal, not another constant")
    cur.expect_end()
    return Constant(group=group, name=name.text, type=type_, value=value, loc=Location(cur.path, name.line))


def _literal(cur):
    loc = cur.loc()
    t = cur.peek()
    if t is None:
        cur.fail("expected a default value")
    if t.kind == "string":
        cur.pos += 1
        return Literal("text", t.text, loc)
    negative = bool(cur.accept("-"))
    t = cur.peek()
    if t is not None and t.kind == "number":
        cur.pos += 1
        text = t.text
        if text[:2].lower() == "0x":
            value = int(text, 16)
            return Literal("int", -value if negative else value, loc)
        if any(c in text for c in ".eE"):
            value = float(text)
            return Literal("real", -value if negative else value, loc)
        value = int(text)
        return Literal("int", -value if negative else value, loc)
    if negative:
        cur.fail("expected a number after '-'")
    word = cur.ident("a default value (null, true, false, NaN, a number, a text or a constant)")
    if word.text == "null":
        return Literal("null", None, loc)
    if word.text in ("true", "false"):
        return Literal("bool", word.text == "true", loc)
    if word.text == "NaN":
        return Literal("nan", float("nan"), loc)
    if cur.accept("."):
        member = cur.ident("the constant name after '.'")
        return Literal("const", (word.text, member.text), loc)
    cur.pos -= 1
    cur.fail(f"unknown default '{word.text}' (a constant is written Group.NAME)")
