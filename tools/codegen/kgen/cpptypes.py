"""The one table from type words to C++ types.

kind says which defaults fit a slot and how they are written:
  "text", "int", "uint", "real", "flag", "any": value kinds;
  "pointer": a std::shared_ptr (a default can only be null);
  "rest": the trailing argument list.
"""

from dataclasses import dataclass
from typing import Optional


@dataclass(frozen=True)
class CppType:
    cpp: str
    kind: str
    header: Optional[str] = None      # what makes the type complete
    fwd_header: Optional[str] = None  # what declares it (a declared interface's .fwd.h)
    forward: Optional[tuple] = None   # (namespace, class) to forward-declare (an imported class)

    @property
    def builtin(self):
        return self.fwd_header is None and self.forward is None


BUILTIN = {
    "text": CppType("Text", "text", "platform/value/Text.h"),
    "int": CppType("int32_t", "int", "<cstdint>"),
    "uint": CppType("uint32_t", "uint", "<cstdint>"),
    "real": CppType("double", "real"),
    "flag": CppType("bool", "flag"),
    "any": CppType("Value", "any", "platform/value/Value.h"),
    "list": CppType("std::shared_ptr<Array>", "pointer", "platform/value/Object.h"),
    "map": CppType("std::shared_ptr<Object>", "pointer", "platform/value/Object.h"),
    "callback": CppType("std::shared_ptr<Function>", "pointer", "platform/value/Object.h"),
    "class": CppType("std::shared_ptr<ClassObject>", "pointer", "platform/value/ClassObject.h"),
    "error": CppType("std::shared_ptr<ErrorObject>", "pointer", "platform/value/Error.h"),
    "responder": CppType("std::shared_ptr<IResponder>", "pointer", "platform/value/Responder.h"),
    # Plain objects until the observable collection classes exist.
    "observableList": CppType("std::shared_ptr<Object>", "pointer", "platform/value/Object.h"),
    "dictionary": CppType("std::shared_ptr<Object>", "pointer", "platform/value/Object.h"),
    "args...": CppType("Args", "rest", "platform/value/Value.h"),
}

# Types a constant may have.
CONSTANT_TYPES = ("text", "int", "uint", "real", "flag")


def interface_type(iface):
    """A declared interface: passed as a shared pointer, complete in its own .gen.h."""
    rel = iface.decl.rel
    return CppType(f"std::shared_ptr<{iface.name}>", "pointer", header=f"{rel}.gen.h", fwd_header=f"{rel}.fwd.h")


def imported_type(imp):
    """An imported class: forward-declared where it is named, complete through its header."""
    parts = imp.cpp_name.split("::")
    namespace = "::".join(parts[:-1]) or "kalvo"
    cpp = imp.cpp_name[len("kalvo::"):] if imp.cpp_name.startswith("kalvo::") else imp.cpp_name
    return CppType(f"std::shared_ptr<{cpp}>", "pointer", header=imp.header, forward=(namespace, parts[-1]))
