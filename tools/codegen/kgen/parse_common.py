"""Pieces of syntax that .calls and .wire declarations share."""

from .diagnostics import Location


# The header of an extern that no class of the client declares yet.
PENDING = "pending"


def read_imports(cur, example, optional_header=False):
    """`Name[, Name] from "header"` after the keyword: returns ([(cpp name, word, location)], header).

    A name may be qualified (`kalvo::platform::EventDispatcher`); the word used in declarations is
    its last part. `example` is the line shown when the header is missing. With optional_header,
    `from "header"` may be left out, or replaced by `pending` (no class of the client declares
    it yet): the header is then None or PENDING.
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
    if optional_header and cur.at_end():
        return names, None
    if optional_header and cur.accept("pending"):
        cur.expect_end()
        return names, PENDING
    cur.expect("from")
    header = cur.peek(kind="string")
    if not header:
        cur.fail(f"expected the header as a text, as in: {example}")
    cur.pos += 1
    cur.expect_end()
    return names, header.text
