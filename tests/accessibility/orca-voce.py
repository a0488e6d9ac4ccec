#!/usr/bin/python3
"""Starts the real Orca with what it speaks also written, line by line, to a
file: Orca's "speech" log, which its own regression tests read, flushed at
every line (its debug file is buffered and lags behind while Orca is idle).

Usage: orca-voce.py FILE [ORCA OPTIONS...]
"""

import logging
import runpy
import sys

# This folder holds no Orca of its own: the installed one is run.
sys.path.pop(0)
scritto = logging.FileHandler(sys.argv.pop(1), encoding="utf-8")
scritto.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(scritto)
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
