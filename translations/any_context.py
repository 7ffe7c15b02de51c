#!/usr/bin/env python3
"""Writes a copy of a translation with every message in one context, "AnyContext".

Some texts are translated through small helpers that name their context at run time
(`QCoreApplication::translate("AdapterView", text)`), where lupdate files them under the
namespace it sees instead. The program looks a text up in its own context first and, when
that finds nothing, in this copy, so such a text is still translated. Where two contexts
translate one English text differently, the first one in the file is kept.

    any_context.py INPUT.ts OUTPUT.ts
"""

import sys
import xml.etree.ElementTree as ET


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: any_context.py INPUT.ts OUTPUT.ts")
    source = ET.parse(argv[1]).getroot()
    flat = ET.Element("TS", source.attrib)
    context = ET.SubElement(flat, "context")
    ET.SubElement(context, "name").text = "AnyContext"
    seen = set()
    for message in source.iter("message"):
        text = message.findtext("source")
        translation = message.find("translation")
        if text is None or translation is None or text in seen:
            continue
        if translation.get("type") in ("unfinished", "obsolete", "vanished"):
            continue
        seen.add(text)
        copy = ET.SubElement(context, "message", message.attrib)
        ET.SubElement(copy, "source").text = text
        copy.append(translation)
    ET.ElementTree(flat).write(argv[2], encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main(sys.argv)
