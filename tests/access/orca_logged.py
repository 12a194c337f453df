#!/usr/bin/python3
"""Starts the screen reader as its own command does, with its debug log written line by line.

  orca_logged.py LOG

`orca --debug-file=LOG` writes its log through an ordinary buffered file, so what it said
reaches the file only kilobytes later, and a test that reads the log waits for text that the
reader spoke long ago. Here the same command runs with that one file opened line-buffered.
"""
import builtins
import sys

log = sys.argv[1]
real_open = builtins.open


def open_log_line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        kwargs["buffering"] = 1
    return real_open(file, mode, *args, **kwargs)


builtins.open = open_log_line_buffered
sys.argv = ["/usr/bin/orca", f"--debug-file={log}"]
with real_open(sys.argv[0], encoding="utf-8") as command:
    code = compile(command.read(), sys.argv[0], "exec")
exec(code, {"__name__": "__main__", "__file__": sys.argv[0]})
