#!/usr/bin/env python3
"""Checks an installed copy of the user's manual.

usage: check_manual.py <manual folder> <zel-render --info output>

The entry page must parse as HTML with every element closed, give every
picture an alternative text, use no script, have every local link and
picture resolve (files and #anchors), hold the sections a user looks for,
have the troubleshooting page forward to its section, and list every parameter the plug-in reports with its range and units.
"""
import html.parser
import os
import re
import sys
import urllib.parse

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}
SECTIONS = ["installing", "main-window", "edit-window", "keyboard", "parameters", "midi", "programs", "own-bank",
            "user-folder", "sample-rates", "zel-render", "troubleshooting", "licence"]
SWITCHES = {"glb_byp", "rot_sw", "rot_sf", "rot_rs", "rot_ms", "rot_br"}
# What the units column shows for the parameters with physical units; the
# others run from 0% to 100%.
UNITS = {**{i: r"\d+\.\d\d Hz to \d+\.\d\d Hz" for i in ("rot_hs", "rot_hf", "rot_bs", "rot_bf")},
         **{i: r"\d+\.\d\d Sec to \d+\.\d\d Sec" for i in ("rot_hu", "rot_hd", "rot_bu", "rot_bd")},
         "rot_an": "0° to 180°", "rot_sp": "0° to 360°", "rot_ds": '2" to 20"', "rot_bl": "100%/0% to 0%/100%"}


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.errors, self.ids, self.links = [], [], set(), []
        self.rows, self.row, self.cells, self.in_cell = {}, None, [], False
        self.lang = self.title = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "html":
            self.lang = bool(a.get("lang"))
        if tag == "title":
            self.title = True
        if tag == "script":
            self.errors.append("a script element")
        if tag == "img":
            if not (a.get("alt") or "").strip():
                self.errors.append(f"picture {a.get('src')} has no alternative text")
            self.links.append(a.get("src", ""))
        if tag == "a" and "href" in a:
            self.links.append(a["href"])
        if "id" in a:
            if a["id"] in self.ids:
                self.errors.append(f"id {a['id']} twice")
            self.ids.add(a["id"])
        if tag == "tr" and a.get("id", "").startswith("param-"):
            self.row, self.cells = a["id"][6:], []
        if tag in ("td", "th") and self.row:
            self.cells.append("")
            self.in_cell = True
        if tag not in VOID:
            self.stack.append((tag, self.getpos()))

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1][0] != tag:
            open_tag = self.stack[-1] if self.stack else None
            self.errors.append(f"</{tag}> at line {self.getpos()[0]} closes {open_tag}")
            return
        self.stack.pop()
        if tag in ("td", "th"):
            self.in_cell = False
        if tag == "tr" and self.row:
            self.rows[self.row] = self.cells
            self.row = None

    def handle_data(self, data):
        if self.in_cell and self.row:
            self.cells[-1] += data


def main(folder, info_path):
    page = Page()
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        page.feed(f.read())
    page.close()
    errors = list(page.errors)
    if page.stack:
        errors.append(f"unclosed elements: {page.stack}")
    if not page.lang or not page.title:
        errors.append("no language or no title")

    for link in page.links:
        parts = urllib.parse.urlsplit(link)
        if parts.scheme in ("http", "https", "mailto"):
            continue
        if parts.scheme or parts.netloc:
            errors.append(f"link {link} leaves the folder")
        elif parts.path:
            if not os.path.isfile(os.path.join(folder, urllib.parse.unquote(parts.path))):
                errors.append(f"broken link or picture: {link}")
        elif parts.fragment and parts.fragment not in page.ids:
            errors.append(f"broken anchor: {link}")
    for section in SECTIONS:
        if section not in page.ids:
            errors.append(f"no section #{section}")
    # HELP's support item opens this page, which must forward to the section.
    try:
        with open(os.path.join(folder, "troubleshooting.html"), encoding="utf-8") as f:
            forward = f.read()
        if 'url=index.html#troubleshooting"' not in forward or "<script" in forward:
            errors.append("troubleshooting.html does not forward to index.html#troubleshooting without a script")
    except OSError:
        errors.append("no troubleshooting.html beside the entry page")

    params = re.findall(r'^param \d+ ([a-z_]+) "([^"]*)" .* default_int=(\d+) ', open(info_path).read(), re.M)
    if len(params) != 37:
        errors.append(f"the plug-in reports {len(params)} table parameters, expected 37")
    for pid, name, default in params:
        cells = page.rows.get(pid)
        if cells is None:
            errors.append(f"the manual does not list {pid}")
            continue
        _, mid, mname, _, mrange, munits, mdefault = (c.strip() for c in cells[:7])
        expected_range = "0 to 1" if pid in SWITCHES else "0 to 127"
        expected_units = "switch: 0 off, 1 on" if pid in SWITCHES else UNITS.get(pid, "0% to 100%")
        if mid != pid or mname != name:
            errors.append(f"{pid}: listed as {mid} {mname!r}, the plug-in says {name!r}")
        if mrange != expected_range:
            errors.append(f"{pid}: range {mrange!r}, expected {expected_range!r}")
        if not re.fullmatch(expected_units, munits):
            errors.append(f"{pid}: units {munits!r}, expected {expected_units!r}")
        if mdefault.split(" ")[0] != default:
            errors.append(f"{pid}: default {mdefault!r}, the plug-in says {default}")

    for e in errors:
        print(f"{folder}: {e}", file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
