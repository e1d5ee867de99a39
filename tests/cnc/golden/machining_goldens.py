"""Writes the golden part files of the machining tests (dxf_golden_machining_test.cpp).

Worked out from the drawing rules alone, not from the program: run it with
/usr/bin/python3 from this folder after a deliberate change of a rule, and
check the difference by hand before committing it.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The settings every golden shares.
BIT = 0.375
B = BIT / 2
OVERBORE = 0.0625
HOLE_R, HOLE_DEPTH, HOLE_FRONT, HOLE_BACK, SPACING = 0.125, 0.5, 2.0, 20.0, 1.25
OC = 0.02
BLIND = 0.5
T_TOP = T_BOTTOM = T_SHELF = T_PART = 0.75
T_BACK = 0.25
DADO_SHELF = DADO_PARTITION = DADO_TB = DADO_DIVIDER = DADO_DRAWER_DIVIDER = BACK_CUT = 0.25
RABBET_TOP = 0.375
INSET_BACK = 0.5
SCRIBE_BACK = 0.125


def num(v):
    # 15 significant digits, no trailing zeros; the exponent form as "1E-6".
    text = "%.15g" % v
    if "e" in text:
        mantissa, exponent = text.split("e")
        text = "%sE%d" % (mantissa, int(exponent))
    return text


class File:
    def __init__(self):
        self.out = []

    def pair(self, code, value):
        self.out.append("%s\r\n%s\r\n" % (code, value))

    def polyline(self, layer, depth_text, points):
        self.pair("0", "POLYLINE")
        self.pair("8", layer)
        self.pair("66", "1")
        self.pair("62", "0")
        for code in ("10", "20", "30"):
            self.pair(code, "0")
        self.pair("39", depth_text)
        self.pair("70", "1")
        for x, y in points:
            self.pair("0", "VERTEX")
            self.pair("8", layer)
            self.pair("10", x if isinstance(x, str) else num(x))
            self.pair("20", y if isinstance(y, str) else num(y))
            self.pair("30", "0")
        self.pair("0", "SEQEND")
        self.pair("8", layer)

    def cut(self, layer, depth, points):
        self.polyline(layer, num((0 - depth) - OVERBORE), points)

    def outline(self, thickness, points):
        self.pair("0", "SECTION")
        self.pair("2", "ENTITIES")
        self.polyline("CutOut", num((0 - thickness) - OVERBORE), points)

    def hole(self, x, y):
        self.pair("0", "CIRCLE")
        self.pair("8", "Hole")
        self.pair("62", "0")
        self.pair("10", num(x))
        self.pair("20", num(y))
        self.pair("30", "0")
        self.pair("39", num(0 - HOLE_DEPTH))
        self.pair("40", num(HOLE_R))
        self.pair("210", "0")
        self.pair("220", "0")
        self.pair("230", "1")

    def save(self, name):
        self.pair("0", "ENDSEC")
        self.pair("0", "EOF")
        with open(os.path.join(HERE, name), "w", newline="") as f:
            f.write("".join(self.out))


def plain_outline(f, L, W):
    f.outline(0.75, [(0, W), (0, B), (0, B), (0, 0), (L, 0), (L, B), (L, B), (L, W), (0, W)])


# A dado across a panel: front edge at Y = W (fw) or Y = 0, with the
# blind depth D, end offset e and start offset s of the set-up.
def across(f, depth, x0, x1, W, fw, D, e, s):
    if fw:
        f.cut("Dado", depth, [(x0, W - D - e), (x0, s), (x1, s), (x1, W - D - e)])
    else:
        f.cut("Dado", depth, [(x0, W - s), (x0, D + e), (x1, D + e), (x1, W - s)])


def pair_front_at_w(f, x, W):
    f.hole(x, W - HOLE_FRONT)
    f.hole(x, W - HOLE_BACK)


# 1. Face-frame left side: half bottom dado off, line boring, a partition,
# the top dado, the back dado, slide holes.
def left_side():
    L, W = 30.0, 23.0
    D, e, s = 0.0, -B, -B
    f = File()
    plain_outline(f, L, W)
    # bottom dado at 29.625, rule U with c = L - p
    w = T_BOTTOM + OC
    c = L - 29.625
    x0 = c - w / 2 + OC / 2
    across(f, DADO_TB, x0, x0 + w, W, True, D, e, s)
    # line boring: lower shelves at 10 and 20
    q = 20 - 10
    start = 10 - q / 2
    end = q / 2 + 20 + q / 4
    x = L - start
    while x - SPACING >= L - end:
        pair_front_at_w(f, x, W)
        x = x - SPACING
    # drawer partition at 15
    w = T_PART + OC
    c = L - 15
    x0 = c - w / 2 + OC / 2
    across(f, DADO_PARTITION, x0, x0 + w, W, True, D, e, s)
    # top dado at 0.375
    w = T_TOP + OC
    c = L - 0.375
    x0 = c - w / 2 + OC / 2
    across(f, DADO_TB, x0, x0 + w, W, True, D, e, s)
    # back dado
    w = T_BACK + OC
    f.cut("Dado", BACK_CUT, [(L - s, INSET_BACK), (s, INSET_BACK), (s, INSET_BACK + w), (L - s, INSET_BACK + w)])
    # slide holes: lower drawer at 25, partition-area drawer at 5
    for p in (25, 5):
        pair_front_at_w(f, L - p, W)
    f.save("mill_left_side.dxf")


# 2. Divider A, right face then left face: shelf pins and a partition dado,
# slide holes.
def divider_a():
    L, W = 30.0, 22.0
    D, e, s = 0.0, -B, -B
    for name, fw, shelves, slides in (("divider_a_right.dxf", True, (12,), (26, 4)),
                                      ("divider_a_left.dxf", False, (12, 20), (26,))):
        f = File()
        plain_outline(f, L, W)
        w = T_SHELF + OC
        for p in shelves:
            x0 = (L - p) - w / 2 + OC / 2
            if fw:
                pair_front_at_w(f, x0, W)
            else:
                f.hole(x0, HOLE_BACK)
                f.hole(x0, HOLE_FRONT)
        w = T_PART + OC
        x0 = (L - 16) - w / 2 + OC / 2
        across(f, DADO_PARTITION, x0, x0 + w, W, fw, D, e, s)
        for p in slides:
            if fw:
                pair_front_at_w(f, L - p, W)
            else:
                f.hole(L - p, HOLE_FRONT)
                f.hole(L - p, HOLE_BACK)
        f.save(name)


# 3. The bottom with "Bottom %50 Dado": divider dados and the back rabbet in
# the first file, the half dados in the reverse-side file.
def bottom():
    L, W = 30.0, 22.5
    D, e, s = 0.0, -B, -B
    f = File()
    plain_outline(f, L, W)
    w = T_PART + OC
    for p in (10, 20):
        x0 = p - w / 2 + OC / 2
        across(f, DADO_DIVIDER, x0, x0 + w, W, False, D, e, s)
    wr = (T_BACK + OC) + 0  # no back scribe
    f.cut("Rabbet", BACK_CUT, [(s, W), (L - s, W), (L - s, W - wr), (s, W - wr)])
    f.save("bottom_half_first.dxf")

    f = File()
    plain_outline(f, L, W)
    g = DADO_TB
    half = T_BOTTOM / 2
    f.cut("Dado", half, [(L - g, W + B), (L - g, 0 - B), ((L - g) + g, 0 - B), ((L - g) + g, W + B)])
    f.cut("Dado", half, [(0 + g, W + B), (0 + g, 0 - B), ((0 + g) - g, 0 - B), ((0 + g) - g, W + B)])
    f.save("bottom_half_reverse.dxf")


# 4. Frameless top: relief steps, divider and drawer-divider dados stopping
# the blind end short of the front, the back rabbet and the back dado.
def top():
    L, W = 36.0, 22.5
    D, e, s = BLIND, 0.0, -B
    S = 0.375
    f = File()
    f.outline(0.75, [(S, W), (S, W - D - B), (0, W - D - B), (0, 0), (L, 0), (L, W - D - B), (L - S, W - D - B),
                     (L - S, W)])
    w = T_PART + OC
    for p, depth in ((12, DADO_DIVIDER), (24, DADO_DIVIDER), (6, DADO_DRAWER_DIVIDER)):
        x0 = p - w / 2 + OC / 2
        across(f, depth, x0, x0 + w, W, True, D, e, s)
    w = T_BACK + OC
    wr = w + SCRIBE_BACK
    f.cut("Rabbet", BACK_CUT, [(s, 0), (L - s, 0), (L - s, wr), (s, wr)])
    f.cut("Dado", BACK_CUT, [(s, INSET_BACK), (L - s, INSET_BACK), (L - s, INSET_BACK + w), (s, INSET_BACK + w)])
    f.save("top_frameless.dxf")


# 5. The right frame's rear stile of a two-section face-frame cabinet.
def right_rear_stile():
    L, W = 30.0, 3.5
    Dp, e, s = 0.0, -B, -B
    hole_back = 1.25  # the right side's own second hole
    f = File()
    plain_outline(f, L, W)
    # partition at 14, read from the two-section face
    w = T_PART + OC
    c = ((T_PART + OC) / 2 + 14) - OC / 2
    f.cut("Dado", DADO_PARTITION, [(c, W - Dp - e), (c, s), (c - w, s), (c - w, W - Dp - e)])
    # adjustable shelf at 10: one hole at the rear position
    c = ((T_SHELF + OC) / 2 + 10) - OC / 2
    f.hole(c, hole_back)
    # back rabbet and back dado
    w = T_BACK + OC
    f.cut("Rabbet", BACK_CUT, [(s, 0), (L - Dp - e, 0), (L - Dp - e, 0 + w), (s, 0 + w)])
    f.cut("Dado", BACK_CUT, [(L - Dp - e, INSET_BACK), (s, INSET_BACK), (s, INSET_BACK + w),
                             (L - Dp - e, INSET_BACK + w)])
    # top rabbet before the top dado
    w = T_TOP + OC
    f.cut("Rabbet", RABBET_TOP, [(0, W - Dp - e), (0, s), (0 + w, s), (0 + w, W - Dp - e)])
    c = (0.375 - (T_TOP + OC) / 2) + OC / 2
    f.cut("Dado", DADO_TB, [(c, W - Dp - e), (c, s), (c + w, s), (c + w, W - Dp - e)])
    # bottom dado at 29.625
    w = T_BOTTOM + OC
    c = ((T_BOTTOM + OC) / 2 + 29.625) - OC / 2
    f.cut("Dado", DADO_TB, [(c, W - Dp - e), (c, s), (c - w, s), (c - w, W - Dp - e)])
    f.save("right_rear_stile.dxf")


left_side()
divider_a()
bottom()
top()
right_rear_stile()
