#!/usr/bin/env python3
"""Turns the parameter and name lists, kept as text, into plain C++ data.

Typing long lists by hand invites slips; this lifts them out of their text
form instead. Reads the text on stdin and writes C++ to stdout.

  lift_tables.py names <array name>   every double-quoted string, in order,
                                      as `const char* const <name>[]`
  lift_tables.py rows  <array name>   table rows
      | index | "long" | "short" | group | min | max | record | enc | kind | style | l, t, w, h |
      as `const IndexedVoiceParamRow <name>[]`; rows whose index is a range
      are skipped (they are made in code), a record range keeps its start.
"""
import re
import sys


def c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def lift_names(source, array):
    names = re.findall(r'"([^"]*)"', source)
    out = [f"const char* const {array}[] = {{"]
    for start in range(0, len(names), 5):
        out.append("    " + ", ".join(c_string(n) for n in names[start:start + 5]) + ",")
    out.append("};")
    out.append(f"// {len(names)} entries")
    return "\n".join(out)


def lift_rows(source, array):
    out = [f"const IndexedVoiceParamRow {array}[] = {{"]
    count = 0
    for line in source.splitlines():
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if len(cells) != 11 or not re.fullmatch(r'\d+', cells[0]):
            continue
        index, long_name, short_name, group, lo, hi, record, enc, kind, style, box = cells
        record = record.split('-')[0]
        box = [b.strip() for b in box.split(',')]
        if len(box) != 4:
            sys.exit(f"bad box in row {index}")
        out.append(f"    {{ {index}, {{ {long_name}, {short_name}, {group}, {lo}, {hi}, {record}, "
                   f"RecordEncoding::{enc}, {kind}, {style}, {', '.join(box)} }} }},")
        count += 1
    out.append("};")
    out.append(f"// {count} rows")
    return "\n".join(out)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("names", "rows"):
        sys.exit(__doc__)
    source = sys.stdin.read()
    lift = lift_names if sys.argv[1] == "names" else lift_rows
    print(lift(source, sys.argv[2]))


if __name__ == "__main__":
    main()
