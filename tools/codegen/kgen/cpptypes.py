"""The one table from type words to C++ types.

kind says which defaults fit a slot and how they are written:
  "text", "int", "uint", "real", "flag", "any": value kinds;
  "pointer": a std::shared_ptr (a default can only be null);
  "struct": a plain value such as a rectangle (no default fits);
  "rest": the trailing argument list.

convert says how a value of the type becomes a Value and back in generated code:
  "marshal": toValue / fromValue (Marshal.h; the type is complete in the .gen.cpp);
  "object": toValue / calls::objectFromValue, a checked cast for interfaces and imported
            classes (their objects are of many classes, so no exact-class shortcut applies);
  "bridge": bridgedToValue / bridgedFromValue through the type bridge registered under
            `bridge`; the class is never complete in generated code.
"""

from dataclasses import dataclass
from typing import Optional


@dataclass(frozen=True)
class CppType:
    cpp: str
    kind: str
    header: Optional[str] = None      # what makes the type complete
    fwd_header: Optional[str] = None  # what declares it (a declared interface's or extern's .fwd.h)
    forward: Optional[tuple] = None   # (namespace, class) to forward-declare (an imported class)
    convert: str = "marshal"
    cls: Optional[str] = None         # the class inside std::shared_ptr, for "object" and "bridge"
    bridge: Optional[str] = None      # the type bridge's name, for "bridge"
    impl_header: Optional[str] = None  # what the .gen.cpp needs beyond header (conversions)

    @property
    def builtin(self):
        return self.fwd_header is None and self.forward is None


def _pointer(cls, header):
    return CppType(f"std::shared_ptr<{cls}>", "pointer", header)


GEOM_VALUES = "callproxy/interfaces/GeomValues.h"

# Every C++ type of this table that an invoker unpacks has an instance of calls::argAt in
# src/callproxy/interfaces/CallsSupport.cpp; a new type word adds its instance there.
BUILTIN = {
    "text": CppType("Text", "text", "platform/value/Text.h"),
    "int": CppType("int32_t", "int", "<cstdint>"),
    "uint": CppType("uint32_t", "uint", "<cstdint>"),
    "real": CppType("double", "real"),
    "flag": CppType("bool", "flag"),
    "any": CppType("Value", "any", "platform/value/Value.h"),
    "list": _pointer("Array", "platform/value/Object.h"),
    "map": _pointer("Object", "platform/value/Object.h"),
    "callback": _pointer("Function", "platform/value/Object.h"),
    "class": _pointer("ClassObject", "platform/value/ClassObject.h"),
    "error": _pointer("ErrorObject", "platform/value/Error.h"),
    "responder": _pointer("IResponder", "platform/value/Responder.h"),
    "observableList": _pointer("ArrayCollection", "platform/value/ArrayCollection.h"),
    "dictionary": _pointer("Dictionary", "platform/value/Dictionary.h"),
    "typedList": _pointer("VectorObject", "platform/value/VectorObject.h"),
    "bytes": _pointer("ByteArray", "platform/value/ByteArray.h"),
    "event": _pointer("Event", "platform/events/Event.h"),
    "eventDispatcher": _pointer("EventDispatcher", "platform/events/EventDispatcher.h"),
    # Plain values of the platform's geometry; they travel as objects with their fields.
    "rectangle": CppType("platform::Rectangle", "struct", "platform/geom/Rectangle.h", impl_header=GEOM_VALUES),
    "point": CppType("platform::Point", "struct", "platform/geom/Point.h", impl_header=GEOM_VALUES),
    "args...": CppType("Args", "rest", "platform/value/Value.h"),
}

# Types a constant may have.
CONSTANT_TYPES = ("text", "int", "uint", "real", "flag")


def interface_type(iface):
    """A declared interface: passed as a shared pointer, complete in its own .gen.h."""
    rel = iface.decl.rel
    return CppType(
        f"std::shared_ptr<{iface.name}>",
        "pointer",
        header=f"{rel}.gen.h",
        fwd_header=f"{rel}.fwd.h",
        convert="object",
        cls=iface.name,
    )


def _cpp_name(imp):
    return imp.cpp_name[len("kalvo::"):] if imp.cpp_name.startswith("kalvo::") else imp.cpp_name


def _namespace(imp):
    parts = imp.cpp_name.split("::")
    return "::".join(parts[:-1]) or "kalvo", parts[-1]


def imported_type(imp):
    """An outside class: forward-declared where it is named. An imported one is complete through
    its header in the .gen.cpp; an extern one only ever through its type bridge."""
    cls = _cpp_name(imp)
    if imp.bridged:
        return CppType(
            f"std::shared_ptr<{cls}>",
            "pointer",
            fwd_header=f"{imp.decl.rel}.fwd.h",
            convert="bridge",
            cls=cls,
            bridge=imp.qualified,
        )
    return CppType(
        f"std::shared_ptr<{cls}>", "pointer", header=imp.header, forward=_namespace(imp), convert="object", cls=cls
    )


def forward_of(imp):
    """(namespace, class) of an outside class, for a forward declaration."""
    return _namespace(imp)
