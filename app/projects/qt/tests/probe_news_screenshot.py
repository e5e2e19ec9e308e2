#!/usr/bin/python3
"""Probes the news window's picture: the hotspot colour at the headline's glyphs and not at
the details below it."""
import sys

from screenshot_probe import count, finish, load

facts, picture = load(sys.argv[1], "news_window")
problems = []
if count(picture, facts["headline_box"], facts["hot"], 40) < 60:
    problems.append("no hotspot colour at the headline's glyphs")
if count(picture, facts["details_box"], facts["hot"], 40) > 0:
    problems.append("the details show the hotspot colour")
finish(problems)
