#!/usr/bin/python3
"""Reads a settings file with Python's configparser (a section header put in front) and
prints every keyword=value it finds, sorted, one a line: an outside reading of the file
the preferences write. Usage: read_settings.py FILE"""
import configparser
import sys

text = open(sys.argv[1], encoding="latin-1").read()
parser = configparser.ConfigParser(interpolation=None, delimiters=("=",))
parser.optionxform = str  # keywords keep their case
parser.read_string("[settings]\n" + text)
for key in sorted(parser["settings"]):
    print(f"{key}={parser['settings'][key]}")
