"""Writing values as C++: literals, default arguments and descriptor defaults."""

from .resolve import INT32

NAN = "std::numeric_limits<double>::quiet_NaN()"


def string_literal(s):
    out = ['"']
    for ch in s:
        code = ord(ch)
        if ch == '"':
            out.append('\\"')
        elif ch == "\\":
            out.append("\\\\")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\r":
            out.append("\\r")
        elif code < 0x20 or code == 0x7F:
            out.append(f"\\{code:03o}")  # octal: never swallows a following digit beyond three
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def _real(x):
    text = repr(float(x))
    return text if any(c in text for c in ".en") else text + ".0"


def _number_value(lit, kind):
    """The Value expression of a number literal in a slot of the given kind."""
    if lit.kind == "int":
        if kind == "uint":
            return f"Value::fromUint({lit.value}u)"
        if kind == "int" or (kind == "any" and INT32[0] <= lit.value <= INT32[1]):
            return f"Value({lit.value})"
        return f"Value({_real(lit.value)})"
    return f"Value({_real(lit.value)})"


def value_expr(lit, t):
    """The Value a descriptor default gives, for a literal in a slot of type t."""
    lit = lit.effective()
    if lit.kind == "null":
        return "Value::null()"
    if lit.kind == "bool":
        return "Value(true)" if lit.value else "Value(false)"
    if lit.kind == "text":
        return f"Value(Text({string_literal(lit.value)}))"
    if lit.kind == "nan":
        return f"Value({NAN})"
    return _number_value(lit, t.kind)


def default_argument(lit, t):
    """The C++ default argument for a literal in a slot of type t."""
    note = f" /* {lit.constant.qualified} */" if lit.constant is not None else ""
    eff = lit.effective()
    kind = t.kind
    if kind == "any":
        return value_expr(eff, t) + note
    if eff.kind == "null":
        return ("Text()" if kind == "text" else "nullptr") + note
    if eff.kind == "bool":
        return ("true" if eff.value else "false") + note
    if eff.kind == "text":
        return f"Text({string_literal(eff.value)})" + note
    if eff.kind == "nan":
        return NAN + note
    if kind == "uint":
        return f"{eff.value}u" + note
    if kind == "real":
        return _real(eff.value) + note
    return f"{eff.value}" + note


def uses_nan(lit):
    return lit is not None and lit.effective().kind == "nan"
