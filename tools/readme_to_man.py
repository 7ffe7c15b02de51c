#!/usr/bin/env python3
"""Writes the manual page corvane(1) from README.md, so that the two never disagree.

The page is the README's first paragraph (what Corvane is) and its "Command line" section:
the usage block becomes the synopsis, the paragraphs after it the description, each "###"
heading a section of the page (Options, Exit status, Environment, Files, Examples, See
also ...) and each table a list of entries, its first column the entry's tag. References
to other manual pages, such as systemctl(1), are set in bold.

    readme_to_man.py README.md VERSION OUTPUT
"""

import re
import sys

SECTION = "## Command line"

# Characters that groff knows by name: a page then reads the same without preconv.
GLYPHS = {
    "\u2014": r"\(em", "\u2013": r"\(en", "\u2265": r"\(>=", "\u2264": r"\(<=",
    "\u2026": r"\&...", "\u00b0": r"\(de", "\u00d7": r"\(mu", "\u2019": "'",
    "\u201c": r"\(lq", "\u201d": r"\(rq", "\u00b5": r"\(mc", "\u2192": r"\(->",
}


def escape(text):
    """Plain text as roff: backslashes doubled, dashes kept as minus signs, named glyphs."""
    text = text.replace("\\", r"\e").replace("-", r"\-")
    for char, glyph in GLYPHS.items():
        text = text.replace(char, glyph)
    return text


def inline(text):
    """Markdown inline markup as roff fonts: `code` and **strong** bold, *emphasis* italic,
    links as their text."""
    text = re.sub(r"\[([^\]]+)\]\([^)]+\)", r"\1", text)
    out = []
    for part in re.split(r"(`[^`]*`)", text):
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            out.append(r"\fB" + escape(part[1:-1]) + r"\fR")
            continue
        part = escape(part)
        part = re.sub(r"\*\*([^*]+)\*\*", r"\\fB\1\\fR", part)
        part = re.sub(r"(?<![\w*])\*([^*\s][^*]*)\*(?![\w*])", r"\\fI\1\\fR", part)
        part = re.sub(r"\b([a-z][a-z0-9_.]*(?:\\-[a-z0-9_.]+)*)\(([1-8])\)", r"\\fB\1\\fR(\2)", part)
        out.append(part)
    return "".join(out)


def line_safe(text):
    """A line of running text that roff cannot take for a request."""
    return r"\&" + text if text.startswith((".", "'")) else text


def split_row(line):
    cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
    return cells


def blocks(lines):
    """The section's blocks in order: ("heading", text), ("code", lines), ("table", rows),
    ("list", items) and ("para", text)."""
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
        elif line.startswith("```"):
            j = i + 1
            while j < len(lines) and not lines[j].startswith("```"):
                j += 1
            yield "code", lines[i + 1:j]
            i = j + 1
        elif line.startswith("#"):
            yield "heading", line.lstrip("#").strip()
            i += 1
        elif line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                if not re.match(r"^\|[\s:|-]+\|?$", lines[i].strip()):
                    rows.append(split_row(lines[i]))
                i += 1
            yield "table", rows[1:]  # the first row names the columns
        elif re.match(r"^[-*] ", line):
            items = []
            while i < len(lines) and lines[i].strip():
                if re.match(r"^[-*] ", lines[i]):
                    items.append(lines[i][2:].strip())
                else:
                    items[-1] += " " + lines[i].strip()
                i += 1
            yield "list", items
        else:
            para = []
            while (i < len(lines) and lines[i].strip() and not lines[i].startswith(("```", "|", "#"))
                   and not re.match(r"^[-*] ", lines[i])):
                para.append(lines[i].strip())
                i += 1
            yield "para", " ".join(para)


def command_line_section(readme):
    lines = readme.splitlines()
    try:
        start = lines.index(SECTION)
    except ValueError:
        raise SystemExit(f"readme_to_man: no '{SECTION}' section in the README")
    end = next((k for k in range(start + 1, len(lines)) if lines[k].startswith("## ")), len(lines))
    return lines[start + 1:end]


def first_paragraph(readme):
    for kind, text in blocks(readme.splitlines()):
        if kind == "para" and not text.startswith("<"):
            return text
    return ""


def render(readme, version):
    out = [
        f'.TH CORVANE 1 "" "Corvane {escape(version)}" "User Commands"',
        ".SH NAME",
        r"corvane \- shows how a device charges",
    ]
    synopsis_done = False
    for kind, value in blocks(command_line_section(readme)):
        if kind == "code" and not synopsis_done:
            out.append(".SH SYNOPSIS")
            out.append(".nf")
            out.extend(line_safe(escape(line)) for line in value)
            out.append(".fi")
            out.append(".SH DESCRIPTION")
            out.append(line_safe(inline(first_paragraph(readme))))
            synopsis_done = True
        elif kind == "code":
            out.append(".PP")
            out.append(".RS 4")
            out.append(".nf")
            out.extend(line_safe(escape(line)) for line in value)
            out.append(".fi")
            out.append(".RE")
        elif kind == "table":
            for row in value:
                out.append(".TP")
                out.append(line_safe(inline(row[0])))
                out.append(line_safe(inline(" ".join(row[1:]))))
        elif kind == "heading":
            out.append(".SH " + escape(value.upper()))
        elif kind == "list":
            for item in value:
                out.append(r".IP \(bu 2")
                out.append(line_safe(inline(item)))
        else:
            out.append(".PP")
            out.append(line_safe(inline(value)))
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 4:
        raise SystemExit("usage: readme_to_man.py README.md VERSION OUTPUT")
    with open(argv[1], encoding="utf-8") as f:
        page = render(f.read(), argv[2])
    with open(argv[3], "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main(sys.argv)
