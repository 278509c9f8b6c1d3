"""Runs the screen reader with every utterance in a debug file and no speech server.

    python3 orca_launch.py DEBUG-FILE PREFS-DIR

The debug file is written line by line (the stock launcher buffers it until the reader ends),
so a test can read what was spoken while it drives the program. The process keeps the name
Python gives it, so that the stock launcher's "another one runs" check neither refuses this one
nor is refused by it on a machine where other tests run at the same time.
"""
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

from orca import orca  # noqa: E402  (after the debug file is set)

manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
