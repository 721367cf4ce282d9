"""The command line: reads every declaration file given, resolves them together and writes
the outputs that changed.

    codegen.py --root SRC --out OUT [--registry REL] [--registry-namespace NS] FILE...

Each FILE (below SRC) named A/B/X.calls yields OUT/A/B/X.gen.h, X.gen.cpp and X.fwd.h;
REL (default callproxy/AllInterfaces) names the registry, OUT/REL.gen.h and .gen.cpp.
"""

import argparse
import os
import sys

from .calls_emitter import CallsEmitter
from .calls_parser import parse_calls
from .diagnostics import CodegenError, Location
from .output import write_if_changed
from .resolve import resolve
from .wire_main import WIRE_EXT, generate_wire, parse_wire
from .wire_resolve import resolve_wire

# One parser per declaration kind.
PARSERS = {".calls": parse_calls, WIRE_EXT: parse_wire}


def relative_stem(path, root):
    rel = os.path.relpath(os.path.abspath(path), os.path.abspath(root))
    if rel.startswith(".."):
        raise CodegenError([(Location(path, 0), f"declaration file is not below the root {root}")])
    return os.path.splitext(rel)[0].replace(os.sep, "/")


def parse_all(paths, root):
    """Parses every file; collects the problems of all of them."""
    decls, problems = [], []
    for path in paths:
        ext = os.path.splitext(path)[1]
        parser = PARSERS.get(ext)
        if parser is None:
            problems.append((Location(path, 0), f"unknown declaration kind '{ext}'"))
            continue
        try:
            with open(path, encoding="utf-8") as f:
                src = f.read()
            decls.append(parser(src, path, relative_stem(path, root)))
        except CodegenError as e:
            problems.extend(e.problems)
        except (OSError, UnicodeDecodeError) as e:
            problems.append((Location(path, 0), f"cannot read: {e}"))
    if problems:
        raise CodegenError(problems)
    return decls


def wire_declared(paths, root):
    """What the .wire files declare, by class name: the generated header that declares it."""
    if not paths:
        return {}
    model = resolve_wire(parse_all(paths, root))
    declared = {c.name: f"{c.decl.rel}.gen.h" for c in model.all_classes()}
    declared.update({name: f"{i.owner.decl.rel}.api.h" for name, i in model.interfaces.items()})
    return declared


def generate(
    paths, root, out, registry="callproxy/AllInterfaces", registry_namespace="kalvo", services=None, context=None
):
    """Generates everything; returns the list of output paths that were rewritten. context: the
    .wire files whose classes the externs of a .calls run name."""
    decls = parse_all(paths, root)
    if any(p.endswith(WIRE_EXT) for p in paths):
        # A run is of one kind: the registry belongs to it.
        return generate_wire(decls, paths, out, registry, services)
    model = resolve(decls, wire_declared(context, root), root)
    emitter = CallsEmitter(model)
    files = {}
    for decl in decls:
        files.update(emitter.outputs(decl))
    files.update(emitter.registry(registry, registry_namespace))
    written = []
    for rel, content in sorted(files.items()):
        path = os.path.join(out, rel)
        if write_if_changed(path, content):
            written.append(path)
    return written


def main(argv=None):
    ap = argparse.ArgumentParser(prog="codegen.py", description="Generates C++ from Kalvo declaration files.")
    ap.add_argument("--root", required=True, help="folder the declaration paths are relative to")
    ap.add_argument("--out", required=True, help="folder of the generated files")
    ap.add_argument("--registry", default="callproxy/AllInterfaces", help="path of the registry, without extension")
    ap.add_argument("--registry-namespace", default="kalvo", help="C++ namespace of the registry functions")
    ap.add_argument("--services", help="path of the service name table of a .wire run, without extension")
    ap.add_argument("--context", action="append", default=[], help="a .wire file that externs of a .calls run name")
    ap.add_argument("--verbose", action="store_true", help="name every rewritten file")
    ap.add_argument("files", nargs="*")
    args = ap.parse_args(argv)
    try:
        written = generate(args.files, args.root, args.out, args.registry, args.registry_namespace, args.services, args.context)
    except CodegenError as e:
        print(str(e), file=sys.stderr)
        return 1
    if args.verbose:
        for path in written:
            print(f"codegen: wrote {path}")
    return 0
