"""Errors that point at a declaration: "path:line: message"."""


class Location:
    __slots__ = ("path", "line")

    def __init__(self, path, line):
        self.path = path
        self.line = line

    def __str__(self):
        return f"{self.path}:{self.line}"

    def __repr__(self):
        return f"Location({self.path!r}, {self.line})"


class CodegenError(Exception):
    """One or more problems in the declarations; each is (Location, message)."""

    def __init__(self, problems):
        self.problems = sorted(problems, key=lambda p: (p[0].path, p[0].line))
        super().__init__("\n".join(f"{loc}: error: {msg}" for loc, msg in self.problems))


class Problems:
    """Collects every problem of a run, so one run reports them all."""

    def __init__(self):
        self.items = []

    def add(self, loc, message):
        self.items.append((loc, message))

    def raise_if_any(self):
        if self.items:
            raise CodegenError(self.items)
