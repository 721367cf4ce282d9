"""Writes generated files, touching only those whose content changed, so the build
recompiles only what a declaration change really affects."""

import os


def write_if_changed(path, content):
    """Returns True when the file was (re)written."""
    data = content.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True
