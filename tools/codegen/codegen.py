#!/usr/bin/env python3
"""Generates C++ from the Kalvo declaration files; see GRAMMAR.md and kgen/main.py."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kgen.main import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
