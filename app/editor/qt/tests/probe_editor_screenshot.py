#!/usr/bin/python3
"""Probes the program window's screenshot: the comment colour at the glyphs of the comment
line, the string colour at the glyphs of the quoted string, and neither on plain text."""
import sys

from screenshot_probe import count, finish, load

facts, picture = load(sys.argv[1], "editor_program")
problems = []
if count(picture, facts["comment_box"], facts["comment"], 24) < 40:
    problems.append("no comment colour at the comment line's glyphs")
if count(picture, facts["string_box"], facts["string"], 24) < 40:
    problems.append("no string colour at the string's glyphs")
if count(picture, facts["plain_box"], facts["comment"], 24) + count(picture, facts["plain_box"], facts["string"], 24) > 0:
    problems.append("plain text is coloured")
if facts["status"] != "Line 3:Col 1 ":
    problems.append(f"status bar reads {facts['status']!r}")
finish(problems)
