"""The ".wire" side of a generator run: resolve the wire files together, emit and write."""

import os

from .diagnostics import CodegenError, Location
from .output import write_if_changed
from .wire_emitter import WireEmitter
from .wire_model import WireFile
from .wire_parser import parse_wire
from .wire_resolve import resolve_wire

WIRE_EXT = ".wire"
DEFAULT_REGISTRY = "domain/DefaultClassMappings"

__all__ = ["WIRE_EXT", "generate_wire", "parse_wire"]


def generate_wire(decls, paths, out, registry, services=None, context=(), register=None):
    """Generates a run of ".wire" files; returns the output paths that were rewritten."""
    others = [p for p, d in zip(paths, decls) if not isinstance(d, WireFile)]
    if others:
        raise CodegenError([(Location(p, 0), "a run generates either .wire or .calls files, not both") for p in others])
    if registry == "callproxy/AllInterfaces":
        registry = DEFAULT_REGISTRY
    for decl in context:
        decl.context = True
    model = resolve_wire(list(context) + list(decls))
    if not register:
        # Only a library's register function calls these: without one they would never run.
        hooks = [(kind, name, loc) for d in decls for kind in ("bridges", "startup") for name, loc in getattr(d, kind)]
        if hooks:
            raise CodegenError([(loc, f"'{kind} {name}' needs a run with --register (CMake: REGISTER)")
                                for kind, name, loc in hooks])
    emitter = WireEmitter(model)
    files = {}
    for decl in decls:
        files.update(emitter.outputs(decl))
    files.update(emitter.registry(registry, register))
    if services:
        files.update(emitter.services(services))
    written = []
    for rel, content in sorted(files.items()):
        path = os.path.join(out, rel)
        if write_if_changed(path, content):
            written.append(path)
    return written
