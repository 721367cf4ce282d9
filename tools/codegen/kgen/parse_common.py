"""Pieces of syntax that .calls and .wire declarations share."""

from .diagnostics import Location


def read_imports(cur, example):
    """`Name[, Name] from "header"` after the keyword: returns ([(cpp name, word, location)], header).

    A name may be qualified (`kalvo::platform::EventDispatcher`); the word used in declarations is
    its last part. `example` is the line shown when the header is missing.
    """
    names = []
    while True:
        start = cur.ident("the name of an imported class")
        parts = [start.text]
        while cur.accept("::"):
            parts.append(cur.ident("a class name").text)
        names.append(("::".join(parts), parts[-1], Location(cur.path, start.line)))
        if not cur.accept(","):
            break
    cur.expect("from")
    header = cur.peek(kind="string")
    if not header:
        cur.fail(f"expected the header as a text, as in: {example}")
    cur.pos += 1
    cur.expect_end()
    return names, header.text
