"""Compares a workbook from Export Workbook with the CSV export of the same teams.

Usage: compare_workbook.py CSV XLSX CHECKBOXES
Prints one JSON object: the mismatches found and the cells the thumbnails are
anchored at ([row, column], counted from 0).
"""
import csv
import json
import re
import sys

import openpyxl

TICK = "\u2713"
CELL_LIMIT = 32767
FORMULA_STARTS = ("=", "+", "-", "@", "\t", "\r")


def expected_text(text):
    """What a workbook cell holds for a CSV field: without the apostrophe that keeps the CSV's
    field from being read as a formula (a workbook's strings never are), no NUL, cut to a cell
    (notes at a line)."""
    if text[:1] == "'" and text[1:2] in FORMULA_STARTS:
        text = text[1:]
    text = text.replace("\0", "")
    if len(text) <= CELL_LIMIT:
        return text
    line_end = text.rfind("\n", 0, CELL_LIMIT + 1)
    return text[:line_end] if line_end > 0 else text[:CELL_LIMIT]


def cell_text(value):
    """A cell's text as a spreadsheet shows it: the format writes control characters as _xHHHH_."""
    if not isinstance(value, str):
        return value
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)


def main():
    csv_path, xlsx_path, checkboxes = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(csv_path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    book = openpyxl.load_workbook(xlsx_path)
    errors = []
    if book.sheetnames != ["Teams"]:
        errors.append(f"sheets {book.sheetnames}")
    sheet = book["Teams"]
    header = rows[0] + ["Photo"]
    last_column = openpyxl.utils.get_column_letter(len(header))
    if sheet.freeze_panes != "A2":
        errors.append(f"frozen at {sheet.freeze_panes}")
    if sheet.auto_filter.ref != f"A1:{last_column}{len(rows)}":
        errors.append(f"filter on {sheet.auto_filter.ref}")
    if sheet.max_row != len(rows):
        errors.append(f"{sheet.max_row} rows, the CSV has {len(rows)}")
    for r, fields in enumerate(rows, start=1):
        expected = fields + (["Photo"] if r == 1 else [""])
        for c, field in enumerate(expected, start=1):
            cell = sheet.cell(row=r, column=c)
            if r > 1 and 2 <= c <= checkboxes + 1:
                want = {"": (None, False), "checked": (TICK, False), "marked": (TICK, True)}[field]
                got = (cell.value, bool(cell.font.b) if cell.value else False)
            else:
                text = expected_text(field)
                want = (text if text else None, cell.data_type == "s" if text else False)
                got = (cell_text(cell.value), cell.data_type == "s" if cell.value is not None else False)
            if got != want:
                errors.append(f"row {r} column {c}: {got!r}, want {want!r}")
    images = sorted([image.anchor._from.row, image.anchor._from.col] for image in sheet._images)
    print(json.dumps({"errors": errors[:20], "images": images}))


main()
