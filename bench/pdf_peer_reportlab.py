#!/usr/bin/python3
"""The peer of the PDF benchmark: python3-reportlab draws the same pages as Omra.

Reads a document in the text form of `omra print --text` (src/platform/report/document_text.h),
draws every item with reportlab's canvas (DejaVu fonts embedded as subsets, reportlab's default
page compression) and prints "SECONDS BYTES" for the drawing and writing alone (reading the text
is not counted).

    /usr/bin/python3 bench/pdf_peer_reportlab.py DOCUMENT.txt OUT.pdf

Needs Debian's python3-reportlab (no test uses it: scripts/deps installs it only with --bench).
"""
import os
import re
import sys
import time

from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

MM = 72 / 25.4
FONTS = {
    (False, False): "DejaVuSans.ttf",
    (True, False): "DejaVuSans-Bold.ttf",
    (False, True): "DejaVuSans-Oblique.ttf",
    (True, True): "DejaVuSans-BoldOblique.ttf",
}


def unquote(s):
    out, i = [], 0
    while i < len(s):
        c = s[i]
        if c == "\\" and i + 1 < len(s):
            n = s[i + 1]
            out.append("\n" if n == "n" else n)
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


TEXT = re.compile(r'^text (\S+) (\S+) (\S+)x(\S+) "([^"]*)" (\S+)((?: bold| italic)*) (left|center|right) (top|middle|bottom)( wrap)?(?: #\S+)? "(.*)"$')
LINE = re.compile(r"^line (\S+) (\S+) -> (\S+) (\S+) w(\S+)( dashed)?")
BOX = re.compile(r"^box (\S+) (\S+) (\S+)x(\S+) w(\S+)")


def read(path):
    pages, paper = [], (210.0, 297.0)
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("paper "):
                w, h = line.split()[1].split("x")
                paper = (float(w), float(h))
            elif line.startswith("page "):
                pages.append([])
            elif line.startswith("  ") and pages:
                item = line[2:]
                m = TEXT.match(item)
                if m:
                    pages[-1].append(("text", float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[6]),
                                      "bold" in m[7], "italic" in m[7], m[8], m[9], unquote(m[11])))
                    continue
                m = LINE.match(item)
                if m:
                    pages[-1].append(("line", float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[5]), bool(m[6])))
                    continue
                m = BOX.match(item)
                if m:
                    pages[-1].append(("box", float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[5])))
    return paper, pages


def draw(paper, pages, out):
    for key, file in FONTS.items():
        pdfmetrics.registerFont(TTFont("F%d%d" % key, os.path.join("/usr/share/fonts/truetype/dejavu", file)))
    pw, ph = paper[0] * MM, paper[1] * MM
    c = canvas.Canvas(out, pagesize=(pw, ph))
    for items in pages:
        for it in items:
            if it[0] == "text":
                _, x, y, w, h, size, bold, italic, align, valign, text = it
                if not text:
                    continue
                font = "F%d%d" % (bold, italic)
                face = pdfmetrics.getFont(font).face
                ascent, descent = face.ascent * size / 1000, -face.descent * size / 1000
                lines = text.split("\n")
                lead = (ascent + descent)
                total = lead * len(lines)
                top = ph - y * MM
                if valign == "middle":
                    top -= (h * MM - total) / 2
                elif valign == "bottom":
                    top -= h * MM - total
                c.setFont(font, size)
                for i, t in enumerate(lines):
                    base = top - ascent - i * lead
                    if align == "left":
                        c.drawString(x * MM, base, t)
                    elif align == "right":
                        c.drawRightString((x + w) * MM, base, t)
                    else:
                        c.drawCentredString((x + w / 2) * MM, base, t)
            elif it[0] == "line":
                _, x1, y1, x2, y2, width, dashed = it
                c.setLineWidth(width * MM)
                c.setDash(3 * MM, 2 * MM) if dashed else c.setDash()
                c.line(x1 * MM, ph - y1 * MM, x2 * MM, ph - y2 * MM)
            elif it[0] == "box":
                _, x, y, w, h, width = it
                c.setLineWidth(width * MM)
                c.setDash()
                c.rect(x * MM, ph - (y + h) * MM, w * MM, h * MM, stroke=1, fill=0)
        c.showPage()
    c.save()


def main():
    paper, pages = read(sys.argv[1])
    start = time.perf_counter()
    draw(paper, pages, sys.argv[2])
    seconds = time.perf_counter() - start
    print("%.4f %d" % (seconds, os.path.getsize(sys.argv[2])))


if __name__ == "__main__":
    main()
