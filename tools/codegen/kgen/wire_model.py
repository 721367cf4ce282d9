"""What the ".wire" parser produces: plain records, each with the Location it came from."""

from dataclasses import dataclass, field
from typing import Optional

# Packages of the wire classes, by declaration kind: (C++ qualified-name prefix, alias prefix, alias suffix).
PACKAGES = {
    "class": ("com.kalvo.domain", "com.kalvo.domain.", ""),
    "enum": ("com.kalvo.domain", "com.kalvo.domain.", ""),
    "form": ("com.kalvo.domain.forms", "com.kalvo.domain.forms.", "Impl"),
    "service": ("com.kalvo.domain.services", "com.kalvo.domain.services.", ""),
}


@dataclass
class WireLiteral:
    """A default or constant value as written."""

    kind: str            # "null", "bool", "int", "real", "nan", "text", "new"
    value: object        # bool, int, float, str; for "new": the class name
    loc: object


@dataclass
class Check:
    """A constraint tag of a form field, or an inspector hint of a field, with its arguments in written order."""

    name: str
    args: list           # [(name, WireLiteral)]
    loc: object


@dataclass
class Field:
    name: str
    type: str
    default: Optional[WireLiteral]
    transient: bool
    event: Optional[str]     # a named event ("nameChanged"), or None
    bindable: bool           # a property-change event of kind update
    secret: bool             # never shown in checksum traces
    checks: list
    loc: object
    change: Optional[str] = None  # a property-change event under its own name ("nameChanged"), or None
    weak: bool = False       # a back-reference held as std::weak_ptr (a parent), never owned
    mirror: bool = False     # a form field copied from the backing record and written back on success
    reader: Optional[str] = None  # a client class's own getter for the field ("get heldUrl"), if not its name
    writer: Optional[str] = None  # a client class's own setter ("set setMigratedType"), if not setName
    hints: list = field(default_factory=list)  # inspector hints (Check records), in written order

    @property
    def setter(self):
        return "set" + self.name[:1].upper() + self.name[1:]

    @property
    def getter(self):
        return self.reader or self.name

    @property
    def writes_with(self):
        return self.writer or self.setter

    @property
    def store(self):
        return "store" + self.name[:1].upper() + self.name[1:]

    @property
    def observable(self):
        return self.event is not None or self.bindable or self.change is not None


@dataclass
class WireConst:
    name: str
    type: str
    value: WireLiteral
    loc: object


@dataclass
class WireParam:
    name: str
    type: str
    loc: object


@dataclass
class WireOp:
    """A client-only operation: the wire class throws "accessing abstract method <name>"."""

    name: str
    params: list
    result: str          # "-" for none
    loc: object
    # A remote operation of a service stub (no result; sent through the remote-call manager).
    remote: bool = False
    interceptable: bool = True
    strategy: Optional[tuple] = None    # (ServiceFaultStrategy constant, Location), None for REPLAY
    error_code: Optional[WireLiteral] = None  # the client error code, None for 0
    # The operation it sends, when it is another form of a declared one ('as "purchase"').
    sends: Optional[tuple] = None         # (operation name, Location)

    @property
    def wire_name(self):
        """The name the remote-call manager receives."""
        return self.sends[0] if self.sends else self.name

    @property
    def cpp_name(self):
        """The C++ method: a remote operation named by a C++ keyword ("delete") gets a trailing "_"."""
        from .resolve import CPP_KEYWORDS

        return self.name + "_" if self.remote and self.name in CPP_KEYWORDS else self.name


@dataclass
class WireInterface:
    """An accessor interface generated from the fields and operations a class declares above it."""

    name: str
    bases: list            # [(name, Location)]: generated or imported interfaces
    virtual_bases: set     # bases inherited "public virtual"
    virtual: bool          # the declaring class inherits it "public virtual"
    fields: list
    ops: list
    owner: "WireClass" = None
    loc: object = None
    marks: tuple = (0, 0)  # how many fields and operations of the class lie above it


@dataclass
class WireClass:
    kind: str            # "class", "enum", "form", "service"
    name: str
    alias: str
    base: Optional[tuple]  # (name, Location)
    implements: list       # [(name, Location)]
    clone: bool
    fields: list = field(default_factory=list)
    consts: list = field(default_factory=list)
    ops: list = field(default_factory=list)
    values: list = field(default_factory=list)  # enumeration constants: [(text, Location)]
    loc: object = None
    decl: "WireFile" = None
    explicit_alias: bool = False
    virtual_implements: set = field(default_factory=set)  # interfaces inherited "public virtual"
    checksum_order: Optional[list] = None  # own sent fields in the order the checksum feeds them
    sealed: bool = False   # no members of its own, yet a typed class: not declared by name only
    backing: Optional[tuple] = None  # a form's backing record class: (name, Location)
    interfaces: list = field(default_factory=list)  # WireInterface records it declares
    # (source class, field name, Location): the source's fields and operations, with the class's
    # own fields after that field
    layout: Optional[tuple] = None
    room_bound: bool = False  # a service whose callers bind its stub to a room: "Name(roomId)"
    # A form's own fault strategy for its commit: (ServiceFaultStrategy constant, Location)
    strategy: Optional[tuple] = None

    @property
    def package(self):
        return PACKAGES[self.kind][0]

    @property
    def qualified_name(self):
        return f"{self.package}::{self.name}"

    @property
    def name_only(self):
        """Declared by name alone: keeps whatever it receives and sends it out unchanged."""
        return (
            self.kind != "enum"
            and self.base is None
            and not self.fields
            and not self.consts
            and not self.ops
            and not self.sealed
        )

    @property
    def observable(self):
        return any(f.observable for f in self.fields)

    @property
    def named_events(self):
        return any(f.event is not None or f.change is not None for f in self.fields)


@dataclass
class WireImpl:
    """A hand-written client subclass of a wire class (or of another one): its class info and factory."""

    name: str
    target: tuple        # (name, Location): the wire class or client class it extends
    package: str         # of its qualified name: "com.kalvo.domain::Name"
    loc: object
    decl: "WireFile" = None
    fields: list = field(default_factory=list)  # its own class-info entries: Field records
    binds: Optional[list] = None  # [(wire class, Location)] whose aliases it takes; None: its root's
    unbound: bool = False         # start-up binds it itself: no binding in the registry

    @property
    def header(self):
        """The hand-written header beside the declaring file: "domain/catalogue/PetFoodImpl.h"."""
        folder = self.decl.rel.rsplit("/", 1)[0] if "/" in self.decl.rel else ""
        return f"{folder}/{self.name}.h" if folder else f"{self.name}.h"


@dataclass
class WireClient:
    """A client class that is no wire class: its class info (qualified name, base, optional factory)."""

    name: str
    base: tuple          # (name, Location): a class of the run or its context, an import, or Object
    qualified: str       # "com.kalvo.module.guimanager::BubbleManager"
    factory: bool
    dynamic: bool
    loc: object
    decl: "WireFile" = None
    header: Optional[str] = None  # from "..."; else the one header below the file's folder declaring it

    @property
    def namespace(self):
        """The C++ namespace: "kalvo" or "kalvo::" + the file's namespace line."""
        return "kalvo::" + self.decl.namespace if self.decl.namespace else "kalvo"


@dataclass
class WireView:
    """A class over an object of a generated interface: per property, its write is forwarded,
    refused with "access denied", ignored, or left to the hand-written subclass ("own")."""

    name: str
    iface: tuple         # (name, Location)
    loc: object
    decl: "WireFile" = None
    rules: dict = field(default_factory=dict)  # property name -> (rule, Location)


@dataclass
class WireImport:
    name: str            # the word used in declarations
    cpp_name: str
    header: str
    loc: object


@dataclass
class Pushed:
    """A server message type name bound to the messaging client's message class."""

    name: str
    loc: object


@dataclass
class WireFile:
    path: str
    rel: str             # source-relative path without extension: "domain/Messages"
    imports: list = field(default_factory=list)
    classes: list = field(default_factory=list)
    pushed: list = field(default_factory=list)
    impls: list = field(default_factory=list)
    views: list = field(default_factory=list)
    clients: list = field(default_factory=list)  # WireClient records
    members: list = field(default_factory=list)  # [(class name, Location)]: the library's module members, in order
    bridges: list = field(default_factory=list)  # [(function name, Location)]: f(TypeBridges&), in order
    startup: list = field(default_factory=list)  # [(function name, Location)]: f(Runtime&), in order
    package: Optional[str] = None    # the file's package line: the default of its client classes
    namespace: Optional[str] = None  # the file's namespace line: "platform" puts them in kalvo::platform
    context: bool = False  # read for its declarations only; another run generates it
