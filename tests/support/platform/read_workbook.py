# Prints a workbook as JSON, read with openpyxl (a reader independent of the
# writer): sheets in order, each with its column widths and its cells.
import datetime
import json
import sys

import openpyxl


def cell_json(cell):
    value = cell.value
    if isinstance(value, datetime.datetime):
        kind, value = "date", value.isoformat()
    elif isinstance(value, bool):
        kind = "bool"
    elif isinstance(value, int):
        kind = "int"
    elif isinstance(value, float):
        kind = "float"
    else:
        kind = "text"
    return {"row": cell.row, "col": cell.column, "type": kind, "value": value,
            "format": cell.number_format}


book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for sheet in book.worksheets:
    widths = {}
    for letter, dim in sheet.column_dimensions.items():
        if dim.customWidth and dim.width is not None:
            for col in range(dim.min, dim.max + 1):
                widths[col] = dim.width
    cells = [cell_json(c) for row in sheet.iter_rows() for c in row if c.value is not None]
    sheets.append({"name": sheet.title, "widths": widths, "cells": cells})
json.dump({"sheets": sheets}, sys.stdout)
