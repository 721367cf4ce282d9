"""What the parsers produce. Plain records; every one carries the Location it came from."""

from dataclasses import dataclass, field
from typing import Optional


@dataclass
class Literal:
    """A default or constant value as written."""

    kind: str            # "null", "bool", "int", "real", "nan", "text", "const"
    value: object        # bool, int, float, str; for "const": (group, name)
    loc: object
    # Filled by resolve for "const": the Constant it names.
    constant: Optional["Constant"] = None

    def effective(self):
        """The literal a constant stands for, or itself."""
        return self.constant.value if self.constant is not None else self


@dataclass
class Constant:
    group: str
    name: str
    type: str
    value: Literal
    loc: object

    @property
    def qualified(self):
        return f"{self.group}.{self.name}"


@dataclass
class ConstGroup:
    name: str
    constants: list
    loc: object


@dataclass
class Import:
    """An outside class: its word in declarations, its C++ name and the header that defines it."""

    name: str            # the word used in declarations (last part of cpp_name)
    cpp_name: str        # "LogMessage" or "kalvo::platform::EventDispatcher"
    header: str
    loc: object
    # An "extern" class: never complete in generated code, converted through its type bridge,
    # visible in every file of the run. decl is the file that declares it.
    bridged: bool = False
    decl: object = None

    @property
    def qualified(self):
        """The C++ qualified name, which is also the name its type bridge is registered under."""
        return self.cpp_name if "::" in self.cpp_name else f"kalvo::{self.cpp_name}"


@dataclass
class Param:
    name: str
    type: str            # the type word as written; "args..." for a rest parameter
    default: Optional[Literal]
    rest: bool
    loc: object


@dataclass
class Operation:
    name: str
    params: list
    result: str          # "-" for none
    loc: object


@dataclass
class Property:
    name: str
    type: str
    access: str          # "get", "set", "getset"
    loc: object

    @property
    def readable(self):
        return self.access in ("get", "getset")

    @property
    def writable(self):
        return self.access in ("set", "getset")

    @property
    def setter(self):
        return "set" + self.name[:1].upper() + self.name[1:]


@dataclass
class Interface:
    name: str
    bases: list          # [(name, Location)]
    members: list        # Operation and Property, in declaration order
    loc: object
    decl: "CallsFile" = None
    # Filled by resolve: the base Interface records, in declared order.
    base_ifaces: list = field(default_factory=list)
    # Filled by resolve: an imported class named among the bases (the C++ class derives from it).
    class_base: Optional["Import"] = None

    @property
    def operations(self):
        return [m for m in self.members if isinstance(m, Operation)]

    @property
    def properties(self):
        return [m for m in self.members if isinstance(m, Property)]

    def qualified_name(self):
        package = self.decl.package if self.decl else None
        return f"{package or 'kalvo'}::{self.name}"


@dataclass
class ContextName:
    """A context that members answer in: its full name ("com.kalvo::" + name unless the line
    gives another), and the interfaces it answers."""

    name: str
    answers: list        # [(interface name, Location)]
    loc: object
    full: Optional[str] = None

    @property
    def qualified(self):
        return self.full if self.full is not None else f"com.kalvo::{self.name}"


@dataclass
class CallsFile:
    path: str            # as given, for messages
    rel: str             # source-relative path without the extension: "callproxy/interfaces/core/Core"
    package: Optional[str] = None
    imports: list = field(default_factory=list)
    externs: list = field(default_factory=list)   # Import records with bridged=True
    const_groups: list = field(default_factory=list)
    interfaces: list = field(default_factory=list)
    contexts: list = field(default_factory=list)  # ContextName records
    features: list = field(default_factory=list)  # texts.FeatureName records
