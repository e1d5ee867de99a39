"""Loads every DXF file named on the command line with ezdxf and audits it.

Exit 0 when every file loads and its audit finds no error; the only fix
allowed is the removal of the text style "Style1" (part files carry no
tables, so no style is defined).
"""
import sys

import ezdxf

failed = False
for path in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(path)
    except Exception as exc:  # a file ezdxf cannot read is a failure
        print(f"{path}: cannot load: {exc}")
        failed = True
        continue
    auditor = doc.audit()
    for error in auditor.errors:
        print(f"{path}: error: {error.message}")
        failed = True
    for fix in auditor.fixes:
        if "Style1" not in fix.message:
            print(f"{path}: unexpected fix: {fix.message}")
            failed = True
sys.exit(1 if failed else 0)
