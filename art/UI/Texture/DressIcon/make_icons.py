#!/usr/bin/env python3
"""Writes the sale-button icons fNNN.svg from the furniture drawings in art/Dress/Furniture.

Each icon is 256 x 256 with the piece fitted into the middle on a clear ground, so an icon
always shows the piece as it is drawn in the room. Run it again after changing a piece.
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
PIECES = os.path.join(HERE, '..', '..', '..', 'Dress', 'Furniture')
SIZE = 256
MARGIN = 22
# Wall pieces and the rug get no shadow under them.
FLAT = {2, 3, 11, 12, 18, 20, 27, 29}

for n in range(1, 31):
    name = 'f%03d' % n
    src = open(os.path.join(PIECES, name + '.svg')).read()
    m = re.search(r'<svg[^>]*width="(\d+)"[^>]*height="(\d+)"[^>]*>', src)
    w, h = int(m.group(1)), int(m.group(2))
    body = src[m.end():src.rindex('</svg>')].strip('\n')
    # Ids get the icon's name, so no two icons on a screen share a gradient.
    body = re.sub(r'id="(\w+)"', lambda g: 'id="%s_%s"' % (name, g.group(1)), body)
    body = re.sub(r'url\(#(\w+)\)', lambda g: 'url(#%s_%s)' % (name, g.group(1)), body)
    scale = min((SIZE - 2 * MARGIN) / w, (SIZE - 2 * MARGIN) / h)
    fw, fh = w * scale, h * scale
    x, y = (SIZE - fw) / 2, (SIZE - fh) / 2
    out = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        '  <!-- Made by make_icons.py from Dress/Furniture/%s.svg. -->' % name,
    ]
    if n not in FLAT:
        out.append('  <ellipse cx="128" cy="%.1f" rx="%.1f" ry="8" fill="#3b2a24" opacity="0.12"/>'
                   % (min(y + fh, SIZE - 10), max(fw * 0.42, 30)))
    out += [
        '  <svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" viewBox="0 0 %d %d">' % (x, y, fw, fh, w, h),
        body,
        '  </svg>',
        '</svg>',
        '',
    ]
    with open(os.path.join(HERE, name + '.svg'), 'w') as f:
        f.write('\n'.join(out))
