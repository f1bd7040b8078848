#!/usr/bin/env python3
"""Draws the program's 16x16 tool and tree pictures as SVG files, one per image key,
and the Qt resource file that compiles them in. Run it in this folder after a change."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Colours of the families of objects.
BLUE, GREEN, ORANGE, PURPLE = "#2f6fb7", "#3b8f3b", "#d9822b", "#8a4fb5"
RED, YELLOW, GREY, DARK = "#c8302c", "#e8b923", "#8c8c8c", "#404040"


def doc(color, lines=True):
    s = ('<path d="M3 1.5h7l3 3v10H3z" fill="#fff" stroke="%s"/>'
         '<path d="M10 1.5v3h3" fill="none" stroke="%s"/>' % (color, color))
    if lines:
        s += ''.join('<path d="M5 %dh6" stroke="%s"/>' % (y, color) for y in (7, 9, 11))
    return s


def folder(color=YELLOW):
    return ('<path d="M1.5 3.5h5l1.5 1.5h6.5v8.5h-13z" fill="%s" stroke="#8a6d10"/>' % color)


def open_folder():
    return ('<path d="M1.5 3.5h5l1.5 1.5h5v2" fill="%s" stroke="#8a6d10"/>'
            '<path d="M1.5 13.5l2-6.5h11.5l-2 6.5z" fill="#f3d46b" stroke="#8a6d10"/>' % YELLOW)


def cylinder(color):
    return ('<path d="M3 4v8c0 1.5 10 1.5 10 0V4" fill="%s" stroke="%s"/>'
            '<ellipse cx="8" cy="4" rx="5" ry="1.8" fill="#fff" stroke="%s"/>' % (color, DARK, DARK))


def grid():
    return ('<rect x="1.5" y="2.5" width="13" height="11" fill="#fff" stroke="%s"/>'
            '<rect x="1.5" y="2.5" width="13" height="3" fill="#9cc0e8" stroke="%s"/>'
            '<path d="M1.5 9.5h13M6 2.5v11M10.5 2.5v11" stroke="%s"/>' % (BLUE, BLUE, BLUE))


def picture():
    return ('<rect x="1.5" y="2.5" width="13" height="11" fill="#dff0ff" stroke="%s"/>'
            '<path d="M2 13l4-5 3 3 2-2 3.5 4z" fill="%s"/><circle cx="11" cy="5.5" r="1.3" fill="%s"/>'
            % (DARK, GREEN, YELLOW))


def component():
    return ('<path d="M2.5 5.5h3.5a2 2 0 1 1 4 0h3.5v8h-11z" fill="%s" stroke="#7a4a12"/>' % ORANGE)


def badge(inner):
    """Draws a picture at half size in the lower right corner."""
    return ('<rect x="7.5" y="7.5" width="8" height="8" fill="#fff" opacity="0.9"/>'
            '<g transform="translate(7.5 7.5) scale(0.5)">%s</g>' % inner)


def breakpoint_dot():
    return '<circle cx="4" cy="12" r="3" fill="%s" stroke="#fff"/>' % RED


def external_arrow():
    return ('<rect x="9" y="9" width="6.5" height="6.5" fill="#fff" stroke="%s"/>'
            '<path d="M11 14l3.5-3.5M11.5 10.5h3v3" fill="none" stroke="%s" stroke-width="1.2"/>' % (BLUE, BLUE))


def chain(x=0, y=0, color=DARK):
    return ('<g transform="translate(%g %g)" fill="none" stroke="%s" stroke-width="1.4">'
            '<rect x="1" y="6" width="7" height="4" rx="2"/><rect x="8" y="6" width="7" height="4" rx="2"/>'
            '</g>' % (x, y, color))


def arrow(direction, color=GREEN):
    paths = {
        "left": "M14 8H4M8 3.5L3 8l5 4.5",
        "right": "M2 8h10M8 3.5L13 8l-5 4.5",
    }
    return '<path d="%s" fill="none" stroke="%s" stroke-width="2.2"/>' % (paths[direction], color)


def triangle(color=GREEN):
    return '<path d="M4 2.5v11l9-5.5z" fill="%s" stroke="#2a5f2a"/>' % color


def magnifier(x=0, y=0):
    return ('<g transform="translate(%g %g)"><circle cx="6.5" cy="6.5" r="4" fill="#e6f2ff" stroke="%s" '
            'stroke-width="1.5"/><path d="M9.5 9.5l4.5 4.5" stroke="%s" stroke-width="2.5"/></g>' % (x, y, DARK, DARK))


def globe():
    return ('<circle cx="8" cy="8" r="6.5" fill="#bfe0ff" stroke="%s"/>'
            '<path d="M1.5 8h13M8 1.5c-4 4-4 9 0 13M8 1.5c4 4 4 9 0 13" fill="none" stroke="%s"/>' % (BLUE, BLUE))


def lines(indent, arrow_dir):
    s = '<path d="M2 3h12M7 6.5h7M7 10h7M2 13.5h12" stroke="%s"/>' % DARK
    if arrow_dir == "right":
        s += '<path d="M1.5 6l3 2.25-3 2.25z" fill="%s"/>' % BLUE
    else:
        s += '<path d="M5 6l-3 2.25 3 2.25z" fill="%s"/>' % BLUE
    return s


def letter(text, style, family="DejaVu Sans"):
    return ('<text x="8" y="13" font-family="%s" font-size="13" text-anchor="middle" '
            'fill="%s" %s>%s</text>' % (family, DARK, style, text))


def padlock(closed):
    shackle = "M5 7V5a3 3 0 0 1 6 0v2" if closed else "M5 7V5a3 3 0 0 1 6 0"
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="1.5"/>'
            '<rect x="3.5" y="7" width="9" height="7" rx="1" fill="%s" stroke="#7a5d08"/>'
            % (shackle, DARK, YELLOW))


def parameter(fill=BLUE):
    return ('<path d="M8 2l6 6-6 6-6-6z" fill="%s" stroke="%s"/>' % (fill, DARK))


def plus_minus(sign, color):
    s = '<circle cx="12" cy="12" r="3.5" fill="%s"/><path d="M10 12h4" stroke="#fff" stroke-width="1.5"/>' % color
    if sign == "+":
        s += '<path d="M12 10v4" stroke="#fff" stroke-width="1.5"/>'
    return s


def cross(color=RED):
    return '<path d="M3.5 3.5l9 9M12.5 3.5l-9 9" stroke="%s" stroke-width="2.6"/>' % color


def nodes():
    return ('<path d="M4 8L12 3.5M4 8l8 4.5" stroke="%s"/>'
            '<circle cx="4" cy="8" r="2.5" fill="%s"/><circle cx="12" cy="3.5" r="2.5" fill="%s"/>'
            '<circle cx="12" cy="12.5" r="2.5" fill="%s"/>' % (DARK, BLUE, ORANGE, GREEN))


def window(pane=False):
    s = ('<rect x="1.5" y="2.5" width="13" height="11" fill="#fff" stroke="%s"/>'
         '<rect x="1.5" y="2.5" width="13" height="2.5" fill="%s"/>' % (DARK, BLUE))
    if pane:
        s += '<rect x="2" y="9.5" width="12" height="3.5" fill="#ffe9a8"/><path d="M1.5 9.5h13" stroke="%s"/>' % DARK
    return s


def circular_arrow(color=GREEN):
    return ('<path d="M13 8a5 5 0 1 1-1.5-3.6" fill="none" stroke="%s" stroke-width="2"/>'
            '<path d="M9.5 3.5h4v-4z" transform="translate(0 1.5)" fill="%s"/>' % (color, color))


def bin_(inner):
    return ('<path d="M3 4.5h10l-1 10H4z" fill="#d8d8d8" stroke="%s"/><path d="M2 4h12M6 2.5h4" stroke="%s"/>'
            '%s' % (DARK, DARK, badge(inner)))


def braces():
    return ('<path d="M5 2.5C3 2.5 3.5 6 2 8c1.5 2 1 5.5 3 5.5M11 2.5c2 0 1.5 3.5 3 5.5-1.5 2-1 5.5-3 5.5" '
            'fill="none" stroke="%s" stroke-width="1.6"/><circle cx="8" cy="8" r="1.6" fill="%s"/>' % (PURPLE, PURPLE))


def nav(kind):
    shapes = {
        "dbfirst": '<path d="M3 3v10" stroke="%s" stroke-width="2"/><path d="M13 3v10L5 8z" fill="%s"/>',
        "dbprevious": '<path d="M11 3v10L3 8z" fill="%s"/>',
        "dbnext": '<path d="M5 3v10l8-5z" fill="%s"/>',
        "dblast": '<path d="M13 3v10" stroke="%s" stroke-width="2"/><path d="M3 3v10l8-5z" fill="%s"/>',
    }
    shape = shapes[kind]
    return shape % ((DARK,) * shape.count("%s"))


TEMPLATE = doc(BLUE)
SERVER_TEMPLATE = doc(GREEN)
SCRIPT = doc(PURPLE) + '<path d="M9 10.5l2.5-2 2.5 2-2.5 2z" fill="%s"/>' % PURPLE
RESOURCE = picture()
COMPONENT = component()

ICONS = {
    "componentexternal": COMPONENT + external_arrow(),
    "accessdatabase": cylinder("#b5473b"),
    "odbcdatabase": cylinder("#3b7fb5"),
    "table": grid(),
    "resource": RESOURCE,
    "scriptbreakpoint": SCRIPT + breakpoint_dot(),
    "script": SCRIPT,
    "templatebreakpoint": TEMPLATE + breakpoint_dot(),
    "templateexternal": TEMPLATE + external_arrow(),
    "template": TEMPLATE,
    "templateserverscriptexternal": SERVER_TEMPLATE + external_arrow(),
    "templateserverscript": SERVER_TEMPLATE,
    "componentbreakpoint": COMPONENT + breakpoint_dot(),
    "project": '<rect x="1.5" y="4.5" width="13" height="9" rx="1" fill="%s" stroke="#5a3a10"/>'
               '<path d="M5.5 4.5v-2h5v2M1.5 8h13" fill="none" stroke="#5a3a10"/>' % "#b07a3a",
    "executionpoint": '<path d="M2 5.5h6V2l6 6-6 6v-3.5H2z" fill="%s" stroke="#8a6d10"/>' % YELLOW,
    "folder": folder(),
    "components": folder() + badge(COMPONENT),
    "templates": folder() + badge(TEMPLATE),
    "databases": folder() + badge(cylinder("#b5473b")),
    "resources": folder() + badge(RESOURCE),
    "scripts": folder() + badge(SCRIPT),
    "copy": '<g transform="translate(-1.5 -1)">%s</g><g transform="translate(1.5 1)">%s</g>'
            % (doc(DARK, False), doc(DARK)),
    "cut": '<path d="M5 1.5l6 9M11 1.5l-6 9" stroke="%s" stroke-width="1.4"/>'
           '<circle cx="4.5" cy="12.5" r="2.3" fill="none" stroke="%s" stroke-width="1.4"/>'
           '<circle cx="11.5" cy="12.5" r="2.3" fill="none" stroke="%s" stroke-width="1.4"/>' % (DARK, RED, RED),
    "file": doc(DARK, False),
    "globalidentifier": globe(),
    "links": chain(),
    "identifier": '<path d="M1.5 5.5h9l4 2.5-4 2.5h-9z" fill="#ffe08a" stroke="%s"/>' % DARK,
    "paste": '<rect x="2.5" y="2.5" width="9" height="12" rx="1" fill="#c99a5b" stroke="#5a3a10"/>'
             '<rect x="5" y="1.5" width="4" height="2.5" fill="%s"/>' % GREY
             + '<g transform="translate(6 5) scale(0.65)">%s</g>' % doc(DARK),
    "properties": window() + '<path d="M4 7.5h8M4 10h8M4 12.5h5" stroke="%s"/>' % GREY,
    "breakpoint": '<circle cx="8" cy="8" r="5.5" fill="%s" stroke="#7a1a18"/>' % RED,
    "updateresource": RESOURCE + '<g transform="translate(7 7) scale(0.55)">%s</g>' % circular_arrow(),
    "systemidentifier": '<path d="M1.5 5.5h9l4 2.5-4 2.5h-9z" fill="#d0d0d0" stroke="%s"/>' % DARK,
    "removeparameterbutton": parameter() + plus_minus("-", RED),
    "locked": padlock(True),
    "unlocked": padlock(False),
    "optionalparameter": parameter("#fff"),
    "pause": '<rect x="3.5" y="2.5" width="3" height="11" fill="%s"/>'
             '<rect x="9.5" y="2.5" width="3" height="11" fill="%s"/>' % (BLUE, BLUE),
    "startwithoutdebug": triangle(),
    "stop": '<rect x="3" y="3" width="10" height="10" fill="%s" stroke="#1d4a7a"/>' % BLUE,
    "parameterbutton": parameter() + plus_minus("+", GREEN),
    "parameter": parameter(),
    "remove": cross(),
    "forward": arrow("right"),
    "back": arrow("left"),
    "definition": doc(BLUE) + '<path d="M1 12h6M5 9.5L7.5 12 5 14.5" fill="none" stroke="%s" stroke-width="1.6"/>'
                  % GREEN,
    "relationships": nodes(),
    "debuginfo": window() + '<circle cx="8" cy="7.5" r="0.9" fill="%s"/><path d="M8 9.5v3" stroke="%s" '
                 'stroke-width="1.6"/>' % (BLUE, BLUE),
    "network": '<path d="M3 3l10 10M13 3L3 13M3 3h10M3 13h10" stroke="%s"/>' % DARK
               + ''.join('<circle cx="%d" cy="%d" r="2" fill="%s"/>' % (x, y, BLUE)
                         for x, y in ((3, 3), (13, 3), (3, 13), (13, 13))),
    "searchinfo": window() + magnifier(3, 3),
    "stepinto": '<path d="M8 1.5v8M4.5 6.5L8 10l3.5-3.5" fill="none" stroke="%s" stroke-width="1.8"/>'
                '<circle cx="8" cy="13.5" r="1.8" fill="%s"/>' % (BLUE, DARK),
    "stepover": '<path d="M2.5 9a5.5 5.5 0 0 1 11 0" fill="none" stroke="%s" stroke-width="1.8"/>'
                '<path d="M10.5 8.5h4.5l-2.2 3z" fill="%s"/><circle cx="8" cy="13.5" r="1.8" fill="%s"/>'
                % (BLUE, BLUE, DARK),
    "files": '<g transform="translate(-2 -1)">%s</g><g transform="translate(0 0)">%s</g>'
             '<g transform="translate(2 1)">%s</g>' % (doc(GREY, False), doc(GREY, False), doc(DARK)),
    "lumivardetag": braces(),
    "paramtoolbar": window() + '<g transform="translate(4 6) scale(0.55)">%s</g>' % parameter(),
    "launch": '<rect x="1.5" y="5.5" width="9" height="9" fill="#fff" stroke="%s"/>'
              '<path d="M7 9l7-7M9.5 2h4.5v4.5" fill="none" stroke="%s" stroke-width="1.6"/>' % (DARK, GREEN),
    "zoom": magnifier() + '<path d="M4.5 6.5h4M6.5 4.5v4" stroke="%s" stroke-width="1.3"/>' % BLUE,
    "debugpane": window(pane=True),
    "showinbrowser": globe() + '<g transform="translate(7 7) scale(0.55)">%s</g>' % window(),
    "explore": open_folder() + magnifier(5, 4),
    "component": COMPONENT,
    "query": grid() + magnifier(5, 4),
    "field": ('<rect x="1.5" y="5.5" width="13" height="5" fill="#9cc0e8" stroke="%s"/>'
              '<path d="M6 5.5v5M10.5 5.5v5" stroke="%s"/>' % (BLUE, BLUE)),
    "collapse": '<rect x="2.5" y="2.5" width="11" height="11" fill="#fff" stroke="%s"/>'
                '<path d="M5 8h6" stroke="%s" stroke-width="1.6"/>' % (DARK, DARK),
    "wordwrap": '<path d="M2 3.5h12M2 7.5h9.5a2.5 2.5 0 0 1 0 5H7M2 12h2" fill="none" stroke="%s"/>'
                '<path d="M8 10v4.5l-2.5-2.25z" fill="%s"/>' % (DARK, BLUE),
    "underline": letter("U", 'text-decoration="underline"') + '<path d="M3 15h10" stroke="%s"/>' % DARK,
    "italic": letter("I", 'font-style="italic"', "DejaVu Serif"),
    "bold": letter("B", 'font-weight="bold"'),
    "explode": '<path d="M2 6V2h4M10 2h4v4M14 10v4h-4M6 14H2v-4" fill="none" stroke="%s" stroke-width="1.8"/>'
               '<rect x="5" y="5" width="6" height="6" fill="#9cc0e8" stroke="%s"/>' % (DARK, BLUE),
    "dbprevious": nav("dbprevious"),
    "dblast": nav("dblast"),
    "dbnew": '<path d="M5 3v10l8-5z" fill="%s"/><path d="M2 2.5h4M4 0.5v4" stroke="%s" stroke-width="1.4"/>'
             % (DARK, GREEN),
    "dbnext": nav("dbnext"),
    "dbfirst": nav("dbfirst"),
    "outdent": lines(False, "left"),
    "indent": lines(True, "right"),
    "resourceexternal": RESOURCE + external_arrow(),
    "resourcelinked": RESOURCE + '<rect x="0.5" y="9" width="15.5" height="6" fill="#fff"/>' + chain(0, 6),
    "resourceexternallinked": RESOURCE + '<rect x="0.5" y="9" width="8.5" height="6" fill="#fff"/>'
                              + '<g transform="scale(0.55) translate(0 13)">%s</g>' % chain() + external_arrow(),
    "open": open_folder(),
    "goup": folder() + '<path d="M8 12.5V6.5M5.5 9l2.5-2.5 2.5 2.5" fill="none" stroke="%s" stroke-width="1.6"/>' % GREEN,
    "list": ''.join('<rect x="1.5" y="%.1f" width="2" height="2" fill="%s"/><path d="M5.5 %.1fh8" stroke="%s"/>'
                    % (y, BLUE, y + 1, DARK) for y in (2, 6, 10)),
    "details": ('<rect x="1.5" y="2.5" width="13" height="11" fill="#fff" stroke="%s"/>'
                '<path d="M1.5 5.5h13M7 2.5v11" stroke="%s"/>' % (DARK, BLUE)
                + ''.join('<path d="M3 %dh3M8.5 %dh4.5" stroke="%s"/>' % (y, y, GREY) for y in (8, 10.5))),
    "stretch": ('<rect x="1.5" y="1.5" width="13" height="13" fill="#dff0ff" stroke="%s"/>'
                '<path d="M4 12L12 4M4 12h3M4 12V9M12 4H9M12 4v3" fill="none" stroke="%s" stroke-width="1.4"/>'
                % (DARK, BLUE)),
    "syntax": ''.join('<path d="M2 %dh%d" stroke="%s" stroke-width="2"/>' % (y, w, c)
                      for y, w, c in ((3, 9, BLUE), (7, 12, RED), (11, 6, GREEN), (14.5, 10, PURPLE))),
    "publishagain": triangle() + '<g transform="translate(7 7) scale(0.55)">%s</g>' % circular_arrow(BLUE),
    "find": magnifier(),
    "findagain": magnifier() + '<path d="M10 2.5h5M13 0.5l2 2-2 2" fill="none" stroke="%s" stroke-width="1.3"/>'
                 % GREEN,
    "startshow": triangle() + '<g transform="translate(7 7) scale(0.55)">%s</g>' % globe(),
    "refresh": circular_arrow(),
    "deletedtemplates": bin_(TEMPLATE),
    "deleteddatabases": bin_(cylinder("#b5473b")),
    "deletedresources": bin_(RESOURCE),
    "deletedscripts": bin_(SCRIPT),
    "deletedcomponents": bin_(COMPONENT),
}

# Pictures that only a library's own resource file carries: the object browser's kinds of
# types and members.
LIBRARY_ICONS = {
    "tlclass": '<rect x="2.5" y="3.5" width="11" height="9" rx="1" fill="#f3d46b" stroke="#8a6d10"/>'
               '<path d="M2.5 6.5h11" stroke="#8a6d10"/>',
    "tlenum": '<rect x="2.5" y="2.5" width="11" height="11" fill="#fff" stroke="%s"/>'
              '<path d="M5 6h6M5 8.5h6M5 11h6" stroke="%s"/>' % (PURPLE, PURPLE),
    "tltype": '<path d="M3 2.5h10v11H3z" fill="#cfe3f5" stroke="%s"/><path d="M3 6.5h10M3 10h10" stroke="%s"/>'
              % (BLUE, BLUE),
    "tlmethod": '<path d="M8 1.5l6 3.5v6l-6 3.5-6-3.5v-6z" fill="%s" stroke="#5a2f80"/>' % PURPLE,
    "tlproperty": '<path d="M2.5 13.5l6-6" stroke="%s" stroke-width="2"/><circle cx="10.5" cy="5.5" r="3" fill="#fff"'
                  ' stroke="%s" stroke-width="1.5"/>' % (DARK, DARK),
    "tlconst": '<rect x="3.5" y="3.5" width="9" height="9" fill="%s" stroke="#1d4f86"/>'
               '<path d="M6 8h4" stroke="#fff" stroke-width="1.5"/>' % BLUE,
    "tlmodule": '<rect x="2.5" y="2.5" width="11" height="11" fill="#e2e2e2" stroke="%s"/>'
                '<rect x="5" y="5" width="6" height="6" fill="%s"/>' % (GREY, GREEN),
    "tllt": '<path d="M10.5 3.5l-5 4.5 5 4.5" fill="none" stroke="#4a5568" stroke-width="2"/>',
}

# Resource files of the libraries that carry their own pictures: file -> (prefix, keys).
LIBRARY_SETS = {
    "browser.qrc": ("/browser", ["goup", "list", "details"]),
    "picturefield.qrc": ("/picturefield", ["open", "remove", "zoom", "stretch"]),
    "databasewizards.qrc": ("/databasewizards", ["table", "query", "field"]),
    "objectbrowser.qrc": ("/objectbrowser", list(LIBRARY_ICONS)),
}


def main():
    for key, body in list(ICONS.items()) + list(LIBRARY_ICONS.items()):
        with open(os.path.join(HERE, key + ".svg"), "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16" '
                    'stroke-linecap="round" stroke-linejoin="round">%s</svg>\n' % body)
    with open(os.path.join(HERE, "icons.qrc"), "w") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/icons">\n')
        for key in ICONS:
            f.write('  <file>%s.svg</file>\n' % key)
        f.write('</qresource>\n</RCC>\n')
    # Libraries outside the main window compile in only the pictures they use.
    for qrc, (prefix, keys) in LIBRARY_SETS.items():
        with open(os.path.join(HERE, qrc), "w") as f:
            f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="%s">\n' % prefix)
            for key in keys:
                f.write('  <file>%s.svg</file>\n' % key)
            f.write('</qresource>\n</RCC>\n')


if __name__ == "__main__":
    main()
