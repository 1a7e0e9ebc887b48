"""Every picture of the game, drawn in code."""

import math

from .canvas import *

OUTLINE = rgb("1a1620")


# ---------------------------------------------------------------------------
# Characters: a stick-and-disc figure posed by its joints (frame pixels), facing right.
# ---------------------------------------------------------------------------

PLAYER = {"body": rgb("3c8a3a"), "legs": rgb("5a3a24"), "boots": rgb("3a2618"), "skin": rgb("f0c8a0"),
          "hat": rgb("7a5234"), "belt": rgb("e0b070"), "head_r": 3.4, "torso_w": 6.0, "limb_w": 2.8,
          "style": "ranger"}
PLAYER_OLD = dict(PLAYER, body=rgb("3a6fc4"), legs=rgb("3e3850"), hat=rgb("d8a028"), belt=rgb("e8e8f0"))
SWORDSMAN = {"body": rgb("b83a32"), "legs": rgb("3e3850"), "boots": rgb("1a1620"), "skin": rgb("c89070"),
             "hat": rgb("c0c0c8"), "belt": rgb("5a3a24"), "head_r": 3.2, "torso_w": 5.6, "limb_w": 2.6,
             "style": "helmet"}
ARCHER = dict(SWORDSMAN, body=rgb("8a54a8"), legs=rgb("3a2618"), hat=rgb("5e3478"), belt=rgb("c08a48"),
              style="hood")


def lerp_point(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def rotate_about(p, pivot, degrees):
    a = math.radians(degrees)
    dx, dy = p[0] - pivot[0], p[1] - pivot[1]
    return (pivot[0] + dx * math.cos(a) - dy * math.sin(a), pivot[1] + dx * math.sin(a) + dy * math.cos(a))


def standing(cx, pal):
    """Joints of a figure standing at rest with its feet on the frame's bottom row."""
    r = pal["head_r"]
    return {"head": (cx, 1.5 + r), "neck": (cx, 3.0 + 2 * r), "shoulder": (cx, 4.5 + 2 * r), "hip": (cx, 18.5),
            "knee_f": (cx + 1.0, 23.5), "foot_f": (cx + 1.0, 28.4), "knee_b": (cx - 0.5, 23.5),
            "foot_b": (cx - 1.0, 28.4), "elbow_f": (cx + 1.0, 14.5), "hand_f": (cx + 1.5, 18.0),
            "elbow_b": (cx - 1.0, 14.5), "hand_b": (cx - 1.5, 18.0)}


def walking(cx, pal, phase, stride):
    """One step of the walk cycle; phase in radians, stride = foot reach in pixels."""
    j = standing(cx, pal)
    bob = 0.8 * abs(math.sin(phase))
    for key in ("head", "neck", "shoulder", "hip"):
        j[key] = (j[key][0], j[key][1] + 0.8 - bob)
    for side, psi in (("f", phase), ("b", phase + math.pi)):
        lift = max(0.0, math.cos(psi))
        hip = j["hip"]
        j["foot_" + side] = (hip[0] + stride * math.sin(psi), 28.4 - 2.5 * lift)
        j["knee_" + side] = (hip[0] + 0.55 * stride * math.sin(psi) + 1.2, 23.5 - 1.5 * lift)
        sh = j["shoulder"]
        j["hand_" + side] = (sh[0] - 0.7 * stride * math.sin(psi), sh[1] + 6.5)
        j["elbow_" + side] = (sh[0] - 0.35 * stride * math.sin(psi) - 0.5, sh[1] + 3.5)
    return j


def figure(cv, j, pal, back_view=False):
    """Paints the posed figure: far limbs, body, head, near limbs."""
    w = pal["limb_w"]
    far = 0.72
    if not back_view:
        behind(cv, j, pal)
    cv.path([j["hip"], j["knee_b"], j["foot_b"]], w, shade(pal["legs"], far))
    cv.disc(j["foot_b"][0] + 0.6, j["foot_b"][1] - 0.2, w * 0.6, shade(pal["boots"], far))
    cv.path([j["shoulder"], j["elbow_b"], j["hand_b"]], w * 0.85, shade(pal["body"], far))
    cv.line(j["neck"][0], j["neck"][1], j["hip"][0], j["hip"][1], pal["torso_w"], pal["body"])
    belt = lerp_point(j["neck"], j["hip"], 0.88)
    length = math.dist(j["neck"], j["hip"])
    across = ((j["hip"][1] - j["neck"][1]) / length, -(j["hip"][0] - j["neck"][0]) / length)
    half = pal["torso_w"] / 2 - 0.5
    cv.line(belt[0] - across[0] * half, belt[1] - across[1] * half, belt[0] + across[0] * half,
            belt[1] + across[1] * half, 1.2, pal["belt"])
    head(cv, j, pal, back_view)
    cv.path([j["hip"], j["knee_f"], j["foot_f"]], w, pal["legs"])
    cv.disc(j["foot_f"][0] + 0.6, j["foot_f"][1] - 0.2, w * 0.6, pal["boots"])
    cv.path([j["shoulder"], j["elbow_f"], j["hand_f"]], w * 0.85, shade(pal["body"], 1.15))
    cv.disc(j["hand_f"][0], j["hand_f"][1], w * 0.5, pal["skin"])


def behind(cv, j, pal):
    """What hangs on the back: the player's quiver, the archer's unstrung bow."""
    sh, hip = j["shoulder"], j["hip"]
    if pal["style"] == "ranger":
        cv.line(sh[0] - 3.0, sh[1] - 1.0, hip[0] - 3.0, hip[1] - 3.0, 2.6, rgb("7a5234"))
        for k, dx in enumerate((-4.5, -3.0, -1.5)):
            cv.put(int(sh[0] + dx), int(sh[1] - 3.0 - k % 2), rgb("e8e8f0"))
            cv.put(int(sh[0] + dx), int(sh[1] - 2.0 - k % 2), rgb("b83a32"))
    elif pal["style"] == "hood":
        cv.path([(sh[0] - 1.0, sh[1] - 4.0), (sh[0] - 4.0, sh[1] + 3.0), (hip[0] - 2.0, hip[1] + 1.0)], 1.4,
                rgb("c08a48"))


def head(cv, j, pal, back_view):
    hx, hy = j["head"]
    r = pal["head_r"]
    style = pal["style"]
    if style == "hood":
        cv.disc(hx - 0.4, hy - 0.3, r + 0.8, pal["hat"])
        cv.poly([(hx - 3.5, hy - 1.0), (hx - 3.0, hy - 5.5), (hx + 1.0, hy - 3.0)], pal["hat"])
    else:
        cv.disc(hx, hy, r, pal["skin"] if style == "helmet" else rgb("5a3a24"))
    if not back_view:
        cv.disc(hx + 0.9, hy + 0.7, r * 0.75, pal["skin"])
        cv.put(int(hx + 1.9), int(hy), rgb("1a1620"))
    if style == "helmet":
        cv.ellipse(hx, hy - 1.6, r + 0.5, r * 0.6, pal["hat"])
        cv.rect(int(hx - r), int(hy - 1.0), int(2 * r + 1), 1, pal["hat"])
        cv.line(hx - 0.5, hy - r - 0.5, hx - 3.0, hy - r + 1.5, 1.6, rgb("e06040"))
        if not back_view:
            cv.line(hx + 1.6, hy - 1.0, hx + 1.6, hy + 1.8, 1.0, rgb("7a7888"))
    elif style == "ranger":
        cv.rect(int(hx - r - 1.5), int(hy - 1.5), int(2 * r + 4), 1, pal["hat"])
        cv.ellipse(hx, hy - 2.4, r - 0.6, 1.8, pal["hat"])
        cv.line(hx - 1.5, hy - 3.5, hx - 4.5, hy - 5.5, 1.0, rgb("e06040"))


def player_sheet(pal):
    """68 frames of 23 x 30: walk 0-15, idle 16-31, die 32-62, jump 63, climb 64-67."""
    cx = 11.5

    def draw(cv, i):
        if i < 16:
            figure(cv, walking(cx, pal, 2 * math.pi * i / 16, 5.0), pal)
        elif i < 32:
            figure(cv, idling(cx, pal, i - 16), pal)
        elif i < 63:
            dying(cv, cx, pal, (i - 32) / 30.0)
        elif i == 63:
            figure(cv, jumping(cx, pal), pal)
        else:
            figure(cv, climbing(cx, pal, i - 64), pal, back_view=True)

    return sheet(23, 30, 68, draw, OUTLINE, distinct=False)


def idling(cx, pal, step):
    """Breathing in 16 steps: the chest rises and the hands sway."""
    j = standing(cx, pal)
    phase = 2 * math.pi * step / 16
    rise = 0.7 * math.sin(phase)
    for key in ("head", "neck", "shoulder", "elbow_f", "elbow_b"):
        j[key] = (j[key][0], j[key][1] - rise)
    j["hand_f"] = (cx + 2.0 + 1.2 * math.sin(phase), 17.6 + 1.0 * math.cos(phase))
    j["hand_b"] = (cx - 2.0 - 1.2 * math.cos(phase), 17.6 - 1.0 * math.sin(phase))
    return j


def jumping(cx, pal):
    j = standing(cx, pal)
    j.update({"knee_f": (cx + 4.0, 21.0), "foot_f": (cx + 1.0, 25.5), "knee_b": (cx + 2.5, 22.5),
              "foot_b": (cx - 2.5, 26.0), "elbow_f": (cx + 3.5, 10.0), "hand_f": (cx + 5.0, 6.5),
              "elbow_b": (cx - 3.5, 10.0), "hand_b": (cx - 5.0, 7.0)})
    return j


def climbing(cx, pal, step):
    """Seen from behind on a ladder, hands and feet taking turns in 4 steps."""
    j = standing(cx, pal)
    phase = 2 * math.pi * step / 4
    s, c = math.sin(phase), math.cos(phase)
    j.update({"elbow_f": (cx + 4.0, 9.0 + 1.5 * s), "hand_f": (cx + 4.5, 4.5 + 2.5 * s),
              "elbow_b": (cx - 4.0, 9.0 - 1.5 * s), "hand_b": (cx - 4.5, 4.5 - 2.5 * s),
              "knee_f": (cx + 3.0, 23.0 + 1.5 * s - c), "foot_f": (cx + 3.0, 27.0 + 1.4 * s),
              "knee_b": (cx - 3.0, 23.0 - 1.5 * s + c), "foot_b": (cx - 3.0, 27.0 - 1.4 * s)})
    return j


def dying(cv, cx, pal, t):
    """t from 0 to 1: hit and staggering, falling on the back, then lying as blood spreads."""
    stand = standing(cx, pal)
    fall = min(1.0, t / 0.6)
    hip = lerp_point(stand["hip"], (15.0, 25.5), fall * fall)
    tilt = -90.0 * fall * fall
    j = {}
    for key in ("head", "neck", "shoulder"):
        off = (stand[key][0] - stand["hip"][0] + hip[0], stand[key][1] - stand["hip"][1] + hip[1])
        j[key] = rotate_about(off, hip, tilt)
    j["hip"] = hip
    lying = {"knee_f": (19.0, 21.5), "foot_f": (21.0, 27.8), "knee_b": (18.0, 22.5), "foot_b": (19.5, 28.2)}
    for key, end in lying.items():
        j[key] = lerp_point(stand[key], end, fall)
    sh = j["shoulder"]
    raise_arms = math.sin(math.pi * fall)
    j["elbow_f"] = (sh[0] + 2.5, sh[1] - 2.5 * raise_arms + 1.5)
    j["hand_f"] = (sh[0] + 3.0 + 1.0 * fall, sh[1] - 4.0 * raise_arms + 2.5)
    j["elbow_b"] = (sh[0] - 2.5, sh[1] - 2.0 * raise_arms + 1.5)
    j["hand_b"] = (sh[0] - 3.5, sh[1] - 3.5 * raise_arms + 2.0)
    if t > 0.6:
        spread = (t - 0.6) / 0.4
        cv.ellipse(12.0, 28.8, 2.0 + 9.0 * spread, 0.8 + 0.9 * spread, rgb("8a1010", 220))
    grey = max(0.0, t - 0.6) / 0.4 * 0.55
    faded = {k: (mix(v, rgb("6a6a70", v[3]), grey) if isinstance(v, tuple) else v) for k, v in pal.items()}
    figure(cv, j, faded)


def enemy_sheet(pal):
    """8 frames of 14 x 30: walk 0-3, idle 4-7; the sword man and the archer share it."""
    cx = 7.0

    def draw(cv, i):
        if i < 4:
            j = walking(cx, pal, 2 * math.pi * i / 4, 3.5)
        else:
            j = idling(cx, pal, (i - 4) * 4)
            j["hand_f"] = (cx + 2.5 + 0.8 * math.sin(math.pi * (i - 4) / 2), j["hand_f"][1])
        if pal["style"] == "hood":
            sh = j["shoulder"]
            cv.line(sh[0] - 3.0, sh[1] - 2.0, sh[0] - 1.0, sh[1] + 7.0, 2.2, rgb("6a4a2a"))
        figure(cv, j, pal)

    return sheet(14, 30, 8, draw, OUTLINE)


# ---------------------------------------------------------------------------
# Creatures and machines.
# ---------------------------------------------------------------------------

def bird_sheet():
    """6 frames of 16 x 16, the bird facing left; frame 3 has the wings spread (glide)."""
    wing_tip = [-5.5, -3.0, -0.5, 0.0, 3.5, 1.5]
    wing_back = [-2.0, -1.0, 0.5, 1.5, 2.5, 1.0]
    body, belly, beak = rgb("c84830"), rgb("f0c070"), rgb("f0a020")

    def draw(cv, i):
        cv.poly([(10.5, 9.5), (15.5, 7.5 + 0.3 * i), (15.5, 11.0), (11.0, 11.5)], shade(body, 0.8))
        cv.ellipse(9.0, 10.0, 4.5, 3.0, body)
        cv.ellipse(8.0, 11.0, 2.8, 1.6, belly)
        cv.disc(4.8, 7.8, 2.6, body)
        cv.poly([(2.5, 7.0), (0.4, 8.3), (2.5, 9.2)], beak)
        cv.put(4, 7, rgb("101010"))
        tip_y = 8.5 + wing_tip[i]
        cv.poly([(7.5, 9.0), (11.5, 8.5), (13.0 + 0.2 * wing_back[i], tip_y + wing_back[i]), (9.5, tip_y)],
                shade(body, 1.25))

    return sheet(16, 16, 6, draw, OUTLINE)


def drone_sheet():
    """6 frames of 16 x 16: a small flying machine, its two rotors turning."""
    hull, lens, rotor = rgb("8a929e"), rgb("40c0f0"), rgb("e8e8e8", 200)

    def draw(cv, i):
        cv.line(3.0, 4.5, 13.0, 4.5, 1.2, shade(hull, 0.7))
        cv.rect(7, 4, 2, 3, shade(hull, 0.7))
        cv.ellipse(8.0, 9.5, 5.0, 3.5, hull)
        cv.rect(4, 12, 8, 1, shade(hull, 0.6))
        cv.disc(6.0, 9.5, 1.6, lens)
        cv.put(5, 9, rgb("ffffff"))
        for hub in (3.0, 13.0):
            reach = 3.0 * math.cos(math.pi * i / 6 + (0.0 if hub < 8 else math.pi / 2))
            cv.line(hub - reach, 3.0, hub + reach, 3.0, 1.2, rotor)
            cv.disc(hub, 3.0, 0.8, shade(hull, 0.5))
        cv.put(10 + i % 3, 12, rgb("ff4040"))

    return sheet(16, 16, 6, draw, OUTLINE)


def horse_sheet():
    """3 frames of 44 x 32: head up, grazing, half way."""
    coat, mane, hoof = rgb("8a5a34"), rgb("3a2618"), rgb("2a2a2a")
    heads = [((33.0, 12.0), (38.0, 6.0)), ((32.0, 16.0), (36.5, 26.5)), ((33.0, 13.5), (39.0, 15.5))]

    def draw(cv, i):
        for x, swing in ((12.0, -1.0), (15.0, 1.0), (26.0, -1.0), (29.0, 1.0)):
            cv.line(x, 18.0, x + swing * 0.5, 30.0, 2.6, shade(coat, 0.85 if swing < 0 else 1.0))
            cv.rect(int(x + swing * 0.5 - 1), 30, 3, 2, hoof)
        cv.line(8.5, 13.5, 4.0, 24.0 - 2 * i, 2.5, mane)
        cv.ellipse(20.5, 16.0, 12.5, 6.0, coat)
        neck, muzzle = heads[i]
        cv.line(28.0, 14.0, neck[0], neck[1], 6.0, coat)
        cv.line(neck[0], neck[1], muzzle[0], muzzle[1], 5.0, coat)
        cv.line(27.0, 10.5, neck[0] - 1.0, neck[1] - 3.0, 2.0, mane)
        cv.disc(muzzle[0] + 1.0, muzzle[1] + 0.5, 2.2, shade(coat, 0.8))
        cv.put(int(neck[0] + 1.5), int(neck[1] - 0.5), rgb("101010"))
        cv.poly([(neck[0] - 1.5, neck[1] - 2.5), (neck[0] - 0.5, neck[1] - 5.5), (neck[0] + 0.5, neck[1] - 2.5)],
                shade(coat, 0.9))

    return sheet(44, 32, 3, draw, OUTLINE)


# ---------------------------------------------------------------------------
# Weapons and projectiles.
# ---------------------------------------------------------------------------

BOW_STYLES = {
    "basic": {"limb": rgb("9a6430"), "width": 2.0, "arrows": [0.0], "extra": None},
    "triple": {"limb": rgb("4a78b8"), "width": 2.0, "arrows": [-9.0, 0.0, 9.0], "extra": None},
    "shotgun": {"limb": rgb("a83434"), "width": 3.0, "arrows": [-20.0, -10.0, 0.0, 10.0, 20.0], "extra": None},
    "automatic": {"limb": rgb("80848e"), "width": 2.4, "arrows": [0.0], "extra": "magazine"},
}


def bow_arm_sheet(style):
    """16 frames of 47 x 24, the bow pointing up with its grip at (23.5, 15); frame n has the
    string drawn back n / 15 of the way and the arrow tip glowing brighter."""
    st = BOW_STYLES[style]
    grip = (23.5, 15.0)

    def draw(cv, i):
        d = i / 15.0
        half = 21.0 - 4.0 * d
        bend = 3.5 + 2.5 * d
        limb = [(grip[0] + half * t, grip[1] + bend * t * t) for t in [k / 8.0 - 1.0 for k in range(17)]]
        tip_l, tip_r = limb[0], limb[-1]
        nock = (grip[0], tip_l[1] + (23.0 - tip_l[1]) * d)
        cv.path([tip_l, nock, tip_r], 1.0, rgb("f0ead0"))
        glow = mix(rgb("b0b0b8"), rgb("fff060"), d)
        for angle in st["arrows"]:
            def at(dx, dy):
                return rotate_about((grip[0] + dx, nock[1] + dy), (grip[0], nock[1]), angle)
            shaft_end = at(0.0, -13.0)
            cv.line(nock[0], nock[1], shaft_end[0], shaft_end[1], 1.0, rgb("d8b880"))
            cv.poly([at(-1.8, -12.5), at(0.0, -16.5), at(1.8, -12.5)], glow)
        cv.path(limb, st["width"], st["limb"])
        cv.rect(int(grip[0]) - 1, int(grip[1]) - 1, 3, 3, rgb("f0c8a0"))
        if st["extra"] == "magazine":
            cv.rect(17, 16, 13, 5, rgb("50545c"))
            cv.rect(18, 17, 1 + i * 11 // 15, 3, rgb("e0c040"))

    return sheet(47, 24, 16, draw, OUTLINE)


def sword_arm():
    """24 x 8: a sword pointing right, hilt on the left."""
    def draw(cv):
        cv.rect(0, 3, 5, 2, rgb("6a4020"))
        cv.rect(0, 2, 1, 4, rgb("d0a030"))
        cv.rect(5, 0, 2, 8, rgb("d0a030"))
        cv.rect(7, 3, 14, 2, rgb("d8dce4"))
        cv.rect(7, 3, 14, 1, rgb("ffffff"))
        cv.poly([(21.0, 3.0), (24.0, 4.0), (21.0, 5.0)], rgb("d8dce4"))

    return single(24, 8, draw)


def arrow_picture(fire):
    """16 x 5: an arrow pointing right; the fire arrow has a burning head."""
    def draw(cv):
        cv.poly([(0.0, 0.0), (4.0, 2.0), (0.0, 2.0)], rgb("e8e8e8"))
        cv.poly([(0.0, 5.0), (4.0, 3.0), (0.0, 3.0)], rgb("c83030"))
        cv.rect(0, 2, 13, 1, rgb("b08850"))
        head = rgb("ff8020") if fire else rgb("a0a4ac")
        cv.poly([(12.0, 0.0), (16.0, 2.5), (12.0, 5.0)], head)
        if fire:
            cv.put(13, 2, rgb("fff060"))
            cv.put(11, 1, rgb("ffb020", 200))
            cv.put(11, 3, rgb("ffb020", 200))

    return single(16, 5, draw)


def particle(kind):
    """8 x 8 particles: a star, a soft smoke puff, a flame blob."""
    cv = Canvas(8, 8)
    for y in range(8):
        for x in range(8):
            dx, dy = x + 0.5 - 4.0, y + 0.5 - 4.0
            r = math.hypot(dx, dy)
            if kind == "star":
                arm = min(abs(dx), abs(dy))
                a = max(0.0, 1.0 - arm / 1.1) * max(0.0, 1.0 - r / 4.0) + max(0.0, 1.0 - r / 1.8)
                cv.put(x, y, mix(rgb("fff8c0"), rgb("ffd040"), min(1.0, r / 3.0))[:3] + (int(255 * min(1.0, a)),))
            elif kind == "smoke":
                a = max(0.0, 1.0 - r / 4.0)
                cv.put(x, y, rgb("a0a0a4", int(200 * a)))
            else:
                a = max(0.0, 1.0 - r / 4.0)
                cv.put(x, y, mix(rgb("fff080"), rgb("ff5010"), min(1.0, r / 3.2))[:3] + (int(255 * min(1.0, 1.6 * a)),))
    return cv


def win_arrow_sheet():
    """6 frames of 11 x 11: an arrow pointing right, growing from frame 0 to 5."""
    def draw(cv, i):
        s = 0.5 + 0.1 * i
        pts = [(-4.5, -1.2), (0.5, -1.2), (0.5, -3.8), (5.0, 0.0), (0.5, 3.8), (0.5, 1.2), (-4.5, 1.2)]
        cv.poly([(5.5 + x * s, 5.5 + y * s) for x, y in pts], rgb(("fff0a0", "ffe060", "ffe060", "ffb020", "ffb020", "ff7010")[i]))

    return sheet(11, 11, 6, draw, OUTLINE)


def crown_sheet():
    """5 frames of 16 x 32: the crown on its pillar twinkling (0-3), then the pillar alone (4)."""
    gold, stone, cushion = rgb("f0c030"), rgb("9a968e"), rgb("b02030")
    sparkles = [(3.5, 9.5), (12.5, 7.5), (8.0, 12.0), (11.5, 13.5)]

    def draw(cv, i):
        cv.rect(4, 22, 8, 10, stone)
        cv.rect(5, 22, 1, 10, shade(stone, 1.2))
        cv.rect(2, 20, 12, 2, shade(stone, 0.85))
        cv.ellipse(8.0, 18.5, 6.0, 2.0, cushion)
        if i == 4:
            cv.put(8, 18, shade(cushion, 0.7))
            return
        cv.poly([(2.0, 16.0), (2.0, 8.0), (5.0, 11.5), (8.0, 6.0), (11.0, 11.5), (14.0, 8.0), (14.0, 16.0)], gold)
        cv.rect(2, 14, 12, 2, shade(gold, 0.8))
        for x, c in ((4, "e02020"), (8, "20a0e0"), (11, "20c040")):
            cv.put(x, 14, rgb(c))
        sx, sy = sparkles[i]
        for dx, dy in ((0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)):
            cv.put(int(sx) + dx, int(sy) + dy, rgb("ffffff"))

    return sheet(16, 32, 5, draw, OUTLINE)


# ---------------------------------------------------------------------------
# Scenery and props.
# ---------------------------------------------------------------------------

BARK = rgb("6a4628")
LEAVES = rgb("3c8a3a")


def trunk(cv, branches):
    cv.poly([(20.0, 64.0), (22.0, 34.0), (26.0, 34.0), (29.0, 64.0)], BARK)
    cv.rect(22, 34, 1, 30, shade(BARK, 1.25))
    for x0, y0, x1, y1 in branches:
        cv.line(x0, y0, x1, y1, 2.0, BARK)


def round_crown(cv, green, seed):
    for k, (x, y, r) in enumerate([(24, 22, 14), (13, 28, 9), (35, 28, 9), (18, 14, 9), (31, 14, 9), (24, 9, 8)]):
        cv.disc(x, y, r, shade(green, 0.8 + 0.1 * (k % 3)))
    for k in range(40):
        x, y = int(6 + 36 * hash_noise(k, 1, seed)), int(4 + 30 * hash_noise(k, 2, seed))
        if cv.get(x, y)[3]:
            cv.put(x, y, shade(green, 1.3))


def tree_sheet():
    """4 frames of 48 x 64: a leafy tree with a small bird on a branch, the bird hopping."""
    bird = rgb("3060c0")

    def draw(cv, i):
        trunk(cv, [(25.0, 36.0, 38.0, 30.0)])
        round_crown(cv, LEAVES, 7)
        lift = [0.0, 0.0, -2.0, -1.0][i]
        bx, by = 39.0, 28.0 + lift
        cv.ellipse(bx, by, 2.5, 1.8, bird)
        cv.disc(bx + 2.0, by - 1.5, 1.3, bird)
        cv.put(int(bx + 3.5), int(by - 1.5), rgb("f0a020"))
        wing = [0.0, -2.5, -1.5, 1.5][i]
        cv.line(bx - 0.5, by - 0.5, bx - 2.5, by - 1.0 + wing, 1.2, shade(bird, 1.4))

    return sheet(48, 64, 4, draw, OUTLINE)


def pine(cv, leaves):
    """A pine tree: a narrow trunk under stacked triangles (or bare whorls of twigs)."""
    cv.rect(22, 44, 4, 20, BARK)
    for k, (top, bottom, half) in enumerate([(2, 22, 9), (12, 34, 14), (22, 46, 19)]):
        if leaves:
            cv.poly([(24.0, top), (24.0 + half, bottom), (24.0 - half, bottom)], shade(rgb("2a6a3a"), 0.9 + 0.1 * k))
        else:
            for side in (-1, 1):
                cv.line(24.0, top + 4.0, 24.0 + side * half * 0.9, bottom, 1.4, BARK)
    if not leaves:
        cv.line(24.0, 2.0, 24.0, 46.0, 2.0, BARK)


def broad(cv, leaves):
    trunk(cv, [(24.0, 38.0, 10.0, 22.0), (25.0, 36.0, 39.0, 20.0), (24.0, 34.0, 24.0, 8.0),
               (15.0, 28.0, 8.0, 30.0), (34.0, 26.0, 42.0, 27.0)])
    if leaves:
        round_crown(cv, rgb("5a9a2a"), 11)
        for k in range(6):
            cv.disc(10 + 28 * hash_noise(k, 3, 5), 10 + 22 * hash_noise(k, 4, 5), 1.2, rgb("d04030"))


def torch_sheet():
    """4 frames of 16 x 16: a wall torch, its flame flickering."""
    tips = [(8.0, 0.5), (9.5, 1.5), (7.0, 1.0), (8.5, 0.0)]

    def draw(cv, i):
        cv.line(8.0, 15.0, 8.0, 8.5, 2.0, BARK)
        cv.rect(6, 7, 5, 2, rgb("5a5a60"))
        tx, ty = tips[i]
        cv.poly([(5.0, 7.0), (tx, ty), (11.0, 7.0)], rgb("ff7010"))
        cv.poly([(6.5, 7.0), ((tx + 8.0) / 2, ty + 2.5), (9.5, 7.0)], rgb("ffe060"))

    return sheet(16, 16, 4, draw, OUTLINE)


def flames(cv, x0, width, base, height, i, seed):
    """A row of flame tongues standing on y = base, their heights varying with frame i."""
    count = max(2, int(width // 4))
    for k in range(count):
        x = x0 + (k + 0.5) * width / count
        h = height * (0.55 + 0.45 * hash_noise(k, i, seed))
        cv.poly([(x - 2.6, base), (x + 0.6 * math.sin(i + k), base - h), (x + 2.6, base)], rgb("ff6a10"))
        cv.poly([(x - 1.2, base), (x, base - h * 0.55), (x + 1.2, base)], rgb("ffd850"))


def campfire_sheet():
    """4 frames of 16 x 16: logs ringed with stones and a fire on them."""
    def draw(cv, i):
        flames(cv, 3.0, 10.0, 13.0, 10.0, i, 3)
        cv.line(2.0, 14.5, 13.0, 12.0, 2.2, BARK)
        cv.line(3.0, 12.0, 14.0, 14.5, 2.2, shade(BARK, 0.8))
        for x in (1.5, 5.0, 11.0, 14.5):
            cv.disc(x, 15.0, 1.4, rgb("7a7a80"))

    return sheet(16, 16, 4, draw, OUTLINE)


def tirefire_sheet():
    """4 frames of 64 x 32: a heap of old tyres burning."""
    def draw(cv, i):
        flames(cv, 10.0, 44.0, 22.0, 20.0, i, 9)
        for cx, cy, rx in ((20.0, 27.0, 12.0), (44.0, 27.0, 12.0), (32.0, 21.0, 12.0)):
            cv.ellipse(cx, cy, rx, 4.5, rgb("242428"))
            cv.ellipse(cx, cy, rx * 0.55, 2.0, rgb("4a4a50"))

    return sheet(64, 32, 4, draw, OUTLINE)


def door():
    """16 x 48: a plank door with iron bands and a ring handle."""
    def draw(cv):
        for k in range(4):
            cv.rect(k * 4, 0, 4, 48, shade(rgb("8a5a30"), 0.9 + 0.08 * (k % 2)))
            cv.rect(k * 4, 0, 1, 48, shade(rgb("8a5a30"), 0.65))
        for y in (6, 40):
            cv.rect(0, y, 16, 3, rgb("44444c"))
        cv.disc(12.0, 25.0, 2.0, rgb("c0a040"))
        cv.disc(12.0, 25.0, 1.0, rgb("6a5020"))

    return single(16, 48, draw)


def throne():
    """32 x 48: a high-backed throne, red cushion and gold trim."""
    gold, wood, red = rgb("d8b030"), rgb("6a3a20"), rgb("a01c2c")

    def draw(cv):
        cv.rect(5, 5, 22, 27, gold)
        cv.rect(7, 7, 18, 25, red)
        cv.poly([(5.0, 5.0), (16.0, 0.0), (27.0, 5.0)], gold)
        cv.disc(16.0, 14.0, 3.0, gold)
        cv.rect(2, 30, 28, 6, wood)
        cv.rect(4, 28, 24, 3, red)
        for x in (2, 8, 22, 28):
            cv.rect(x, 36, 2, 12, wood)
        cv.rect(0, 22, 5, 3, gold)
        cv.rect(27, 22, 5, 3, gold)

    return single(32, 48, draw, OUTLINE)


def cloud():
    """64 x 24: a soft white cloud, greyer underneath."""
    def draw(cv):
        for x, y, r in ((14, 15, 8), (26, 10, 10), (40, 11, 9), (51, 15, 7), (32, 16, 8)):
            cv.disc(x, y, r, rgb("f4f6fa", 235))
        cv.rect(8, 17, 48, 5, rgb("f4f6fa", 235))
        cv.rect(10, 20, 44, 2, rgb("c8ccd8", 235))

    return single(64, 24, draw)


def crank():
    def draw(cv):
        cv.disc(8.0, 8.0, 6.5, rgb("6a6a72"))
        cv.disc(8.0, 8.0, 4.5, rgb("3a3a40"))
        for a in range(0, 360, 60):
            cv.line(8.0, 8.0, 8.0 + 5.5 * math.cos(math.radians(a)), 8.0 + 5.5 * math.sin(math.radians(a)), 1.2,
                    rgb("6a6a72"))
        cv.line(8.0, 8.0, 14.0, 2.0, 1.6, BARK)
        cv.disc(14.0, 2.0, 1.5, rgb("c0a040"))

    return single(16, 16, draw, OUTLINE)


def rack():
    def draw(cv):
        cv.rect(2, 6, 28, 3, BARK)
        cv.rect(2, 24, 28, 3, BARK)
        cv.rect(3, 6, 2, 26, shade(BARK, 0.8))
        cv.rect(27, 6, 2, 26, shade(BARK, 0.8))
        for k, x in enumerate((9, 14, 19, 24)):
            cv.line(x, 30.0, x, 3.0, 1.2, rgb("a08060"))
            cv.poly([(x - 1.5, 4.0), (x + 0.5, -0.5 + k % 2), (x + 2.0, 4.0)], rgb("b8bcc4"))

    return single(32, 32, draw, OUTLINE)


def glock():
    """24 x 24: a bronze bell on its beam."""
    def draw(cv):
        cv.rect(0, 0, 24, 3, BARK)
        cv.rect(11, 3, 2, 3, rgb("44444c"))
        cv.poly([(7.0, 6.0), (17.0, 6.0), (19.0, 17.0), (22.0, 20.0), (2.0, 20.0), (5.0, 17.0)], rgb("c08a30"))
        cv.rect(8, 7, 2, 11, rgb("e0b860"))
        cv.disc(12.0, 21.5, 1.8, rgb("6a4a20"))

    return single(24, 24, draw, OUTLINE)


def painting():
    """32 x 24: a framed landscape."""
    def draw(cv):
        cv.rect(0, 0, 32, 24, rgb("c89a30"))
        cv.rect(3, 3, 26, 18, rgb("7ab0e0"))
        cv.poly([(3.0, 21.0), (12.0, 9.0), (20.0, 21.0)], rgb("5a7a5a"))
        cv.poly([(12.0, 21.0), (22.0, 12.0), (29.0, 21.0)], rgb("3a6040"))
        cv.disc(24.0, 7.0, 2.0, rgb("fff0a0"))

    return single(32, 24, draw)


def curtain():
    """32 x 64: red drapes hanging from a gold rod."""
    def draw(cv):
        for x in range(2, 30):
            fold = 0.75 + 0.25 * math.cos(x * 0.9)
            cv.rect(x, 3, 1, 61 - int(3 * abs(math.sin(x * 0.45))), shade(rgb("b02028"), fold))
        cv.rect(0, 1, 32, 3, rgb("d8b030"))
        cv.disc(1.5, 2.5, 2.0, rgb("d8b030"))
        cv.disc(30.5, 2.5, 2.0, rgb("d8b030"))

    return single(32, 64, draw)


def drawbridge():
    """48 x 16: a plank bridge with chain rings at both ends."""
    def draw(cv):
        cv.rect(0, 6, 48, 8, rgb("7a5030"))
        for x in range(0, 48, 6):
            cv.rect(x, 6, 1, 8, rgb("4a3018"))
        cv.rect(0, 9, 48, 1, rgb("44444c"))
        for x in (2.5, 45.5):
            for k in range(3):
                cv.disc(x, 1.0 + k * 2.0, 1.2, rgb("8a8a92"))

    return single(48, 16, draw, OUTLINE)


# ---------------------------------------------------------------------------
# The level tile sheet: 8 x 8 tiles of 16 x 16, tile n (from 0) at column n % 8, row n // 8;
# a map cell holds n + 1. Rows: 0 ground, 1 stone, 2 wood, 3 brick (solid, darker edges),
# 4 background walls, 5 ladders and ropes, 6 and 7 decoration.
# ---------------------------------------------------------------------------

def speckle(cv, base, amount, seed):
    for y in range(16):
        for x in range(16):
            cv.put(x, y, shade(base, 1.0 + amount * (hash_noise(x, y, seed) - 0.5)))


def dark_edge(cv):
    for k in range(16):
        for x, y in ((k, 0), (k, 15), (0, k), (15, k)):
            cv.put(x, y, shade(cv.get(x, y), 0.6))


def blocks(cv, base, rows, seed):
    """Stone or brick courses: rows courses of blocks with mortar lines, staggered."""
    speckle(cv, base, 0.25, seed)
    h = 16 // rows
    for r in range(rows):
        cv.rect(0, r * h + h - 1, 16, 1, shade(base, 0.55))
        for x in ((0, 8) if r % 2 == 0 else (4, 12)):
            cv.rect(x, r * h, 1, h, shade(base, 0.55))


def planks(cv, base, vertical, seed):
    speckle(cv, base, 0.15, seed)
    for k in range(0, 16, 4):
        if vertical:
            cv.rect(k, 0, 1, 16, shade(base, 0.6))
        else:
            cv.rect(0, k, 16, 1, shade(base, 0.6))
    for k in range(4):
        cv.put(int(2 + 12 * hash_noise(k, 0, seed)), int(2 + 12 * hash_noise(k, 1, seed)), shade(base, 0.5))


DIRT, GRASS, STONE, WOOD, BRICK = rgb("7a5234"), rgb("4aa040"), rgb("8a8a90"), rgb("a0703c"), rgb("a84a34")


def ground_tile(cv, k):
    speckle(cv, shade(DIRT, 0.8) if k in (5, 7) else DIRT, 0.3, 10 + k)
    if k in (0, 2, 3, 6):
        cv.rect(0, 0, 16, 4, GRASS)
        for x in range(16):
            cv.rect(x, 4, 1, int(1 + 2 * hash_noise(x, k, 3)), shade(GRASS, 0.8))
        if k in (2, 6):
            cv.rect(0, 0, 2, 16, shade(GRASS, 0.8))
        if k in (3, 6):
            cv.rect(14, 0, 2, 16, shade(GRASS, 0.8))
    if k == 4:
        for x, y, r in ((4, 5, 2.2), (11, 10, 2.6), (6, 12, 1.6)):
            cv.disc(x, y, r, STONE)


def stone_tile(cv, k):
    if k in (0, 1, 5):
        blocks(cv, shade(STONE, 0.9 if k == 1 else 1.0), 2, 20 + k)
    elif k == 2:
        blocks(cv, STONE, 2, 22)
        cv.rect(0, 0, 16, 3, shade(STONE, 1.3))
    elif k == 3:
        speckle(cv, STONE, 0.1, 23)
    elif k == 4:
        speckle(cv, shade(STONE, 0.8), 0.2, 24)
        for x, y in ((4, 4), (11, 5), (6, 11), (12, 12)):
            cv.disc(x, y, 3.0, shade(STONE, 1.05 + 0.1 * hash_noise(x, y, 1)))
    else:
        blocks(cv, STONE, 1, 25 + k)
        cv.rect(0 if k == 6 else 14, 0, 2, 16, shade(STONE, 0.7))
    if k == 1:
        cv.path([(3.0, 2.0), (6.0, 7.0), (5.0, 12.0)], 1.0, shade(STONE, 0.5))
    if k == 5:
        for x in range(0, 16, 3):
            cv.rect(x, 0, 2, int(2 + 4 * hash_noise(x, 5, 9)), shade(GRASS, 0.8))


def wood_tile(cv, k):
    if k in (0, 4, 7):
        planks(cv, shade(WOOD, 0.7 if k == 7 else 1.0), False, 30 + k)
    elif k == 1:
        planks(cv, WOOD, True, 31)
    elif k == 2:
        planks(cv, shade(WOOD, 0.9), False, 32)
        cv.path([(1.0, 1.0), (15.0, 15.0)], 2.0, shade(WOOD, 0.6))
        cv.path([(15.0, 1.0), (1.0, 15.0)], 2.0, shade(WOOD, 0.6))
    elif k == 3:
        planks(cv, shade(WOOD, 0.8), True, 33)
        cv.rect(0, 6, 16, 4, shade(WOOD, 0.6))
    elif k == 5:
        speckle(cv, shade(WOOD, 0.85), 0.15, 35)
        cv.rect(0, 3, 16, 2, rgb("5a5a60"))
        cv.rect(0, 11, 16, 2, rgb("5a5a60"))
    else:
        speckle(cv, WOOD, 0.2, 36)
        for r in (6.5, 4.5, 2.5):
            cv.disc(8.0, 8.0, r, shade(WOOD, 1.15 if r == 4.5 else 0.85))
    if k == 4:
        cv.rect(0, 8, 16, 8, CLEAR)


def brick_tile(cv, k):
    base = {0: BRICK, 1: shade(BRICK, 0.9), 2: BRICK, 3: shade(BRICK, 0.65), 4: BRICK, 5: rgb("8a8480"),
            6: BRICK, 7: BRICK}[k]
    blocks(cv, base, 4, 40 + k)
    if k == 2:
        cv.rect(0, 0, 16, 3, shade(STONE, 1.2))
    if k == 4:
        cv.rect(4, 3, 8, 10, rgb("20283a"))
        cv.rect(7, 3, 2, 10, rgb("44444c"))
    if k in (6, 7):
        cx = 16.0 if k == 6 else 0.0
        cv.disc(cx, 16.0, 10.0, CLEAR)


def back_wall_tile(cv, k):
    """Walls behind the level: darker and flatter than the solid tiles, no edge."""
    if k == 0:
        blocks(cv, rgb("4a4a52"), 2, 50)
    elif k == 1:
        blocks(cv, rgb("5a3a30"), 4, 51)
    elif k == 2:
        planks(cv, rgb("4a3624"), True, 52)
    elif k == 3:
        blocks(cv, rgb("4a4a52"), 2, 53)
        cv.rect(3, 2, 10, 13, rgb("1a2440"))
        cv.disc(8.0, 3.0, 5.0, rgb("1a2440"))
        cv.rect(7, 0, 2, 15, rgb("3a3a42"))
        cv.rect(3, 8, 10, 1, rgb("3a3a42"))
    elif k == 4:
        blocks(cv, rgb("4a4a52"), 2, 54)
        cv.rect(4, 0, 8, 16, rgb("5a5a62"))
        cv.rect(4, 0, 1, 16, rgb("6a6a72"))
    elif k == 5:
        speckle(cv, rgb("2a2a30"), 0.2, 55)
    elif k == 6:
        speckle(cv, rgb("3a3028"), 0.4, 56)
    else:
        blocks(cv, rgb("4a4a52"), 2, 57)
        cv.disc(8.0, 16.0, 7.0, rgb("1a1a20"))


def ladder_tile(cv, k):
    rail, rung = rgb("9a6a38"), rgb("c08a48")
    if k in (0, 1, 2, 6):
        top = 6 if k == 1 else 0
        bottom = 10 if k == 2 else 16
        cv.rect(2, top, 2, bottom - top, rail)
        cv.rect(12, top, 2, bottom - top, rail)
        for y in range(top + 2, bottom, 5):
            if not (k == 6 and y > 8):
                cv.rect(4, y, 8, 2, rung)
    elif k == 3:
        for y in range(16):
            cv.put(7 + (y // 2) % 2, y, rgb("c8b078"))
    elif k == 4:
        for y in range(0, 16, 4):
            cv.ellipse(8.0, y + 2.0, 1.6, 2.2, rgb("8a8a92"))
            cv.ellipse(8.0, y + 2.0, 0.6, 1.2, CLEAR)
    elif k == 5:
        for y in range(16):
            cv.put(8 + int(2 * math.sin(y * 0.7)), y, shade(GRASS, 0.8))
            if y % 4 == 1:
                cv.disc(9.5 + 2 * math.sin(y * 0.7), y, 1.4, GRASS)
    else:
        cv.rect(0, 0, 2, 16, rail)
        cv.rect(14, 0, 2, 16, rail)
        cv.rect(0, 7, 16, 2, rail)
        cv.path([(1.0, 1.0), (15.0, 15.0)], 1.2, rail)


def decoration_tile(cv, k):
    if k == 0:
        for x in range(1, 15, 2):
            cv.line(x + 0.5, 16.0, x + 0.5 + hash_noise(x, 0, 4) * 2 - 1, 16.0 - 3 - 5 * hash_noise(x, 1, 4), 1.0, GRASS)
    elif k == 1:
        for x, c in ((3, "e04040"), (8, "f0e040"), (13, "e070e0")):
            cv.line(x + 0.5, 16.0, x + 0.5, 9.0, 1.0, shade(GRASS, 0.8))
            cv.disc(x + 0.5, 8.5, 1.6, rgb(c))
    elif k in (2, 3):
        colour = rgb("b02030") if k == 2 else rgb("2040a0")
        cv.rect(3, 0, 10, 13, colour)
        cv.poly([(3.0, 13.0), (8.0, 16.0), (13.0, 13.0)], colour)
        cv.rect(3, 0, 10, 2, rgb("d8b030"))
        cv.disc(8.0, 7.0, 2.0, rgb("d8b030"))
    elif k == 4:
        cv.rect(6, 6, 4, 8, rgb("44444c"))
        cv.rect(4, 4, 8, 3, rgb("5a5a62"))
    elif k == 5:
        cv.disc(8.0, 10.0, 4.5, rgb("e8e0d0"))
        cv.rect(5, 13, 6, 3, rgb("e8e0d0"))
        cv.rect(5, 9, 2, 2, rgb("202020"))
        cv.rect(9, 9, 2, 2, rgb("202020"))
    elif k == 6:
        cv.rect(7, 10, 2, 6, rgb("e8e0d0"))
        cv.ellipse(8.0, 10.0, 5.0, 3.0, rgb("c03030"))
        cv.put(6, 9, rgb("ffffff"))
        cv.put(10, 9, rgb("ffffff"))
    else:
        cv.ellipse(8.0, 12.0, 7.0, 4.5, STONE)
        cv.ellipse(6.5, 10.5, 3.0, 1.5, shade(STONE, 1.2))


def misc_tile(cv, k):
    water = rgb("3070c0", 200)
    if k == 0:
        cv.rect(0, 4, 16, 12, water)
        for x in range(16):
            cv.put(x, 3 + int(1.5 + 1.5 * math.sin(x * 0.8)), rgb("a0d0ff"))
    elif k == 1:
        cv.rect(0, 0, 16, 16, water)
    elif k == 2:
        for x in range(0, 16, 4):
            cv.poly([(x + 0.0, 16.0), (x + 2.0, 6.0), (x + 4.0, 16.0)], rgb("b8bcc4"))
    elif k == 3:
        speckle(cv, rgb("e05010"), 0.5, 63)
    elif k == 4:
        for x, y, r in ((5, 10, 5), (11, 10, 5), (8, 7, 5)):
            cv.disc(x, y, r, shade(LEAVES, 0.9 + 0.05 * x / 4))
    elif k == 5:
        for x in (2, 13):
            cv.rect(x, 3, 2, 13, BARK)
        cv.rect(0, 5, 16, 2, BARK)
        cv.rect(0, 11, 16, 2, BARK)
    elif k == 6:
        cv.rect(7, 6, 2, 10, BARK)
        cv.rect(2, 2, 12, 6, WOOD)
        cv.rect(4, 4, 8, 1, shade(WOOD, 0.6))
    else:
        for a in range(0, 180, 45):
            r = math.radians(a)
            cv.line(8 - 8 * math.cos(r), 8 - 8 * math.sin(r), 8 + 8 * math.cos(r), 8 + 8 * math.sin(r), 0.8,
                    rgb("e0e0e8", 160))
        for r in (3.0, 6.0):
            for a in range(0, 360, 10):
                cv.put(int(8 + r * math.cos(math.radians(a))), int(8 + r * math.sin(math.radians(a))),
                       rgb("e0e0e8", 160))


TILE_ROWS = [ground_tile, stone_tile, wood_tile, brick_tile, back_wall_tile, ladder_tile, decoration_tile, misc_tile]
SOLID_ROWS = 4


def tile_sheet():
    """128 x 128: the 64 tiles of the levels."""
    out = Canvas(128, 128)
    seen = {}
    for row, draw in enumerate(TILE_ROWS):
        for col in range(8):
            cv = Canvas(16, 16)
            draw(cv, col)
            if row < SOLID_ROWS:
                dark_edge(cv)
            elif draw is back_wall_tile:
                for y in range(16):
                    for x in range(16):
                        cv.put(x, y, shade(cv.get(x, y), 0.72))
            key = bytes(cv.data)
            if key in seen or not any(cv.data[3::4]):
                raise AssertionError("tile %d is empty or repeats tile %s" % (row * 8 + col, seen.get(key)))
            seen[key] = row * 8 + col
            out.blit(cv, col * 16, row * 16)
    return out


# The sheet's tiles by name, as map cell values (tile number + 1).
GID = {"grass": 1, "dirt": 2, "grass_left": 3, "grass_right": 4, "dirt_stones": 5, "dirt_deep": 6,
       "grass_island": 7, "stone": 9, "stone_top": 11, "stone_slab_l": 15, "stone_slab_r": 16, "plank": 17,
       "crate": 19, "platform": 21, "brick": 25, "brick_top": 27, "brick_dark": 28, "grey_brick": 30,
       "back_stone": 33, "back_brick": 34, "back_wood": 35, "window": 36, "pillar": 37, "back_dark": 38,
       "ladder": 41, "ladder_top": 42, "chain": 45, "vine": 46, "tuft": 49, "flowers": 50, "banner_red": 51,
       "banner_blue": 52, "back_arch": 40, "skull": 54, "mushroom": 55, "rock": 56, "spikes": 59, "bush": 61, "fence": 62,
       "sign": 63, "web": 64, "water_top": 57, "water": 58}


# ---------------------------------------------------------------------------
# Backdrops: 256 x 116 bands that tile side by side, pale so that the game's grey tints show.
# Every shape repeats every 256 pixels (whole-number frequencies, copies drawn at +-256).
# ---------------------------------------------------------------------------

def ridge(x, terms):
    return sum(a * math.sin(2 * math.pi * f * x / 256.0 + p) for a, f, p in terms)


def mountains():
    rock, snow = rgb("d2dae8"), rgb("fafbff")

    def draw(cv):
        terms = [(20.0, 1, 0.5), (12.0, 3, 1.3), (5.0, 7, 2.1)]
        for x in range(256):
            height = 60.0 + ridge(x + 0.5, terms)
            top = int(round(116 - height))
            slope = ridge(x + 1.5, terms) - ridge(x - 0.5, terms)
            for y in range(top, 116):
                depth = (y - top) / 116.0
                c = shade(rock, 1.0 - 0.25 * depth + 0.02 * slope)
                if height > 70 and y - top < (height - 70) * 0.6:
                    c = snow
                cv.put(x, y, c)

    return single(256, 116, draw)


def forest():
    leaf, hill = rgb("c8e0cc"), rgb("b8d0bc")

    def draw(cv):
        for k in range(20):
            cx = k * 12.8 + 6.0 * hash_noise(k, 0, 21)
            h = 30.0 + 34.0 * hash_noise(k, 1, 21)
            base = 88.0
            for copy in (-256.0, 0.0, 256.0):
                x = cx + copy
                cv.rect(int(x) - 1, int(base - 6), 3, 10, shade(leaf, 0.7))
                cv.poly([(x - h * 0.22, base), (x, base - h), (x + h * 0.22, base)],
                        shade(leaf, 0.9 + 0.15 * hash_noise(k, 2, 21)))
        for x in range(256):
            cv.rect(x, int(round(86 - ridge(x + 0.5, [(6.0, 2, 0.3), (3.0, 5, 1.0)]))), 1, 116, hill)

    return single(256, 116, draw)


def spooky():
    stone, hill, lit = rgb("d8d0e4"), rgb("c4bcd4"), rgb("fff0a0")

    def draw(cv):
        for x in range(256):
            for y in range(int(round(90 - ridge(x + 0.5, [(8.0, 1, 2.0), (4.0, 4, 0.7)]))), 116):
                cv.put(x, y, hill)
        cv.rect(150, 40, 60, 60, stone)
        for tx, top in ((144, 22), (170, 30), (204, 18)):
            cv.rect(tx, top, 14, 80, stone)
            cv.poly([(tx - 2.0, top), (tx + 7.0, top - 14.0), (tx + 16.0, top)], stone)
        for wx, wy in ((149, 34), (175, 44), (209, 30), (160, 60), (190, 62)):
            cv.rect(wx, wy, 3, 5, lit)
        for k, x in enumerate((30.0, 80.0, 112.0, 236.0)):
            base = 92.0 - ridge(x, [(8.0, 1, 2.0), (4.0, 4, 0.7)])
            h = 26.0 + 10.0 * hash_noise(k, 0, 31)
            cv.line(x, base, x, base - h, 2.0, hill)
            for side in (-1, 1):
                cv.path([(x, base - h * 0.5), (x + side * 7.0, base - h * 0.75), (x + side * 9.0, base - h * 0.95)],
                        1.2, hill)

    return single(256, 116, draw)


# ---------------------------------------------------------------------------
# Head-up display and cursor.
# ---------------------------------------------------------------------------

def bow_icon(style):
    """40 x 40: a dark rounded tile with the bow drawn pointing to the top right."""
    st = BOW_STYLES[style]
    centre = (20.0, 20.0)

    def to_tile(u, v):
        return rotate_about((centre[0] + u, centre[1] + v), centre, -45.0)

    def draw(cv):
        cv.rect(2, 1, 36, 38, rgb("262632", 200))
        cv.rect(1, 2, 38, 36, rgb("262632", 200))
        for k in range(2, 38):
            for x, y in ((k, 1), (k, 38), (1, k), (38, k)):
                cv.put(x, y, rgb("c8c8d4", 230))
        limb = [to_tile(4.0 - 7.0 * t * t, 13.0 * t) for t in [k / 8.0 - 1.0 for k in range(17)]]
        cv.path([limb[0], to_tile(-7.0, 0.0), limb[-1]], 1.0, rgb("f0ead0"))
        for angle in st["arrows"]:
            tail = to_tile(-7.0, 0.0)
            tip = rotate_about(to_tile(12.0, 0.0), tail, angle * 1.5)
            cv.line(tail[0], tail[1], tip[0], tip[1], 1.2, rgb("d8b880"))
            cv.disc(tip[0], tip[1], 1.6, rgb("d0d4dc"))
        cv.path(limb, st["width"] + 0.6, st["limb"])
        if st["extra"] == "magazine":
            a, b = to_tile(-2.0, -3.0), to_tile(-2.0, 3.0)
            cv.line(a[0], a[1], b[0], b[1], 4.0, rgb("50545c"))
            cv.line(a[0], a[1], b[0], b[1], 1.5, rgb("e0c040"))

    return single(40, 40, draw)


def cursor():
    """15 x 15: a crosshair centred on pixel (7, 7)."""
    white, dark, red = rgb("ffffff"), rgb("202028", 200), rgb("ff3030")

    def draw(cv):
        for y in range(15):
            for x in range(15):
                d = math.hypot(x - 7, y - 7)
                if 4.5 <= d < 5.6:
                    cv.put(x, y, white)
        for k in list(range(0, 4)) + list(range(11, 15)):
            cv.put(k, 7, white)
            cv.put(7, k, white)
        cv.put(7, 7, red)

    cv = single(15, 15, draw, dark)
    return cv


# ---------------------------------------------------------------------------
# Screens.
# ---------------------------------------------------------------------------

def vertical_gradient(cv, top, bottom, y0=0, y1=None, steps=None):
    """Rows y0 .. y1 - 1 from top to bottom, ordered-dithered between the two colours (both
    from the palette), so the sky stays within the palette."""
    y1 = cv.h if y1 is None else y1
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        for x in range(cv.w):
            cv.put(x, y, dithered(top, bottom, t, x, y))


def centred_text(cv, y, message, c, scale, shadow=None):
    cv.text((cv.w - text_width(message, scale)) // 2, y, message, c, scale, shadow)


def title():
    """500 x 150: the game's name in gold over an arrow, on a clear background."""
    word = "TALVESH"
    scale = 11
    letters = Canvas(500, 150)
    letters.text((500 - text_width(word, scale)) // 2, 18, word, rgb("ffffff"), scale)
    cv = Canvas(500, 150)
    for y in range(150):
        for x in range(500):
            if letters.get(x, y)[3]:
                cv.put(x, y, mix(rgb("fff0a0"), rgb("c07818"), (y - 18) / 77.0))
    cv.outline(rgb("5a2a08"))
    cv.outline(rgb("2a1404"))
    cv.rect(60, 121, 370, 3, rgb("b08850"))
    cv.poly([(430.0, 112.0), (456.0, 122.5), (430.0, 133.0)], rgb("b8bcc4"))
    for k in range(3):
        x = 48 + k * 8
        cv.poly([(x, 112.0), (x + 10.0, 121.0), (x + 4.0, 121.0), (x - 6.0, 112.0)], rgb("e8e8e8"))
        cv.poly([(x, 133.0), (x + 10.0, 124.0), (x + 4.0, 124.0), (x - 6.0, 133.0)], rgb("c83030"))
    return cv


def landscape_card(w, h, backdrop, sky_top, sky_bottom, label):
    """A framed little scene with a label, for the level select."""
    card = Canvas(w, h)
    vertical_gradient(card, sky_top, sky_bottom)
    card.blit(backdrop, (w - backdrop.w) // 2, h - backdrop.h)
    card.rect(0, h - 14, w, 14, rgb("4a7a3a"))
    card.rect(0, 0, w, 24, rgb("1e1e28", 170))
    centred_text(card, 5, label, rgb("fff0c0"), 2)
    for k in range(3):
        card.rect(k, k, w - 2 * k, 1, rgb("d8b030"))
        card.rect(k, h - 1 - k, w - 2 * k, 1, rgb("d8b030"))
        card.rect(k, k, 1, h - 2 * k, rgb("d8b030"))
        card.rect(w - 1 - k, k, 1, h - 2 * k, rgb("d8b030"))
    return card


def level_select():
    """800 x 600: three level cards above the places of their "Enter" buttons
    (level 1 at (370, 270), level 2 at (130, 510), level 3 at (600, 510))."""
    cv = Canvas(800, 600)
    vertical_gradient(cv, rgb("2a3450"), rgb("5a4a5a"))
    centred_text(cv, 28, "CHOOSE A LEVEL", rgb("fff0c0"), 4, rgb("10101a"))
    cards = [(300, 92, mountains(), rgb("6a9ad8"), rgb("d8e0f0"), "LEVEL 1"),
             (60, 332, forest(), rgb("3a5a50"), rgb("a0c8a8"), "LEVEL 2"),
             (530, 332, spooky(), rgb("1a1030"), rgb("6a4a70"), "LEVEL 3")]
    for x, y, backdrop, top, bottom, label in cards:
        cv.blit(landscape_card(220 if x != 300 else 200, 170, backdrop, top, bottom, label), x, y)
    return cv


# The controls: the keys (or "MOUSE" / "LMB" for the mouse) and what they do.
HELP_LINES = [
    (["A", "D"], "MOVE LEFT AND RIGHT"),
    (["W", "S"], "CLIMB LADDERS"),
    (["SPACE"], "JUMP"),
    (["MOUSE"], "AIM THE BOW"),
    (["LMB"], "HOLD TO DRAW THE BOW, RELEASE TO FIRE"),
    (["1", "2", "3", "4"], "CHOOSE A BOW"),
    (["F"], "SEND OUT OR CALL BACK THE BIRD"),
    (["LEFT", "UP", "DOWN", "RIGHT"], "FLY THE BIRD"),
    (["K"], "GIVE UP"),
    (["ESC"], "BACK TO THE MENU"),
]
ARROW_GLYPHS = {"LEFT": "<", "RIGHT": ">", "UP": "^", "DOWN": "v"}


def key_cap(cv, x, y, label):
    """A keyboard key 26 pixels high with its label; returns its width."""
    text = ARROW_GLYPHS.get(label, label)
    w = max(26, text_width(text, 2) + 12)
    cv.rect(x + 1, y, w - 2, 26, rgb("3e3850"))
    cv.rect(x, y + 1, w, 24, rgb("3e3850"))
    cv.rect(x + 2, y + 2, w - 4, 18, rgb("e8e8f0"))
    cv.rect(x + 2, y + 20, w - 4, 4, rgb("9a9aa6"))
    if text in "<>^v":
        arrow_glyph(cv, x + w // 2, y + 11, text)
    else:
        cv.text(x + (w - text_width(text, 2)) // 2, y + 4, text, rgb("2a2436"), 2)
    return w


def arrow_glyph(cv, cx, cy, which):
    pts = {"<": [(-5, 0), (3, -6), (3, 6)], ">": [(5, 0), (-3, -6), (-3, 6)],
           "^": [(0, -6), (-6, 3), (6, 3)], "v": [(0, 6), (-6, -3), (6, -3)]}[which]
    cv.poly([(cx + dx, cy + dy) for dx, dy in pts], rgb("2a2436"))


def mouse_picture(cv, x, y, left_button):
    """A mouse 20 x 28, its left button lit when that is the control."""
    cv.rect(x + 2, y, 16, 28, rgb("3e3850"))
    cv.rect(x, y + 2, 20, 24, rgb("3e3850"))
    cv.rect(x + 3, y + 3, 14, 22, rgb("e8e8f0"))
    cv.rect(x + 3, y + 3, 6, 9, rgb("e06040") if left_button else rgb("c0c0c8"))
    cv.rect(x + 10, y + 3, 1, 9, rgb("3e3850"))
    cv.rect(x + 3, y + 12, 14, 1, rgb("3e3850"))
    return 20


def help_screen():
    """800 x 600: the keyboard and mouse controls on parchment, drawn as keys and a mouse."""
    cv = Canvas(800, 600)
    paper = rgb("ebdcb8")
    for by in range(0, 600, 4):
        for bx in range(0, 800, 4):
            cv.rect(bx, by, 4, 4, paper if hash_noise(bx, by, 77) < 0.93 else rgb("d4c098"))
    for k in range(8):
        edge = rgb("9a6a3c") if k < 3 else rgb("c08a48") if k < 6 else rgb("d4c098")
        cv.rect(k, k, 800 - 2 * k, 1, edge)
        cv.rect(k, 599 - k, 800 - 2 * k, 1, edge)
        cv.rect(k, k, 1, 600 - 2 * k, edge)
        cv.rect(799 - k, k, 1, 600 - 2 * k, edge)
    centred_text(cv, 14, "HOW TO PLAY", rgb("5a1418"), 4)
    for i, (keys, action) in enumerate(HELP_LINES):
        y = 66 + 46 * i
        x = 40
        for key in keys:
            if key in ("MOUSE", "LMB"):
                x += mouse_picture(cv, x, y - 1, key == "LMB") + 6
            else:
                x += key_cap(cv, x, y, key) + 6
        cv.text(300, y + 6, action, rgb("3a2618"), 2)
    centred_text(cv, 540, "TAKE THE CROWN, THEN RIDE HOME ON YOUR HORSE.", rgb("5a1418"), 2)
    return cv


def menu_screen():
    """800 x 600: a castle under the moon."""
    cv = Canvas(800, 600)
    vertical_gradient(cv, rgb("101830"), rgb("4a3a5a"))
    cv.disc(640.0, 110.0, 44.0, rgb("f0ecd8"))
    for k in range(60):
        cv.put(int(800 * hash_noise(k, 0, 91)), int(300 * hash_noise(k, 1, 91)), rgb("ffffff", 200))
    castle = rgb("181420")
    cv.rect(250, 300, 300, 300, castle)
    for tx, top in ((220, 220), (360, 180), (520, 230)):
        cv.rect(tx, top, 60, 400, castle)
        for k in range(0, 60, 15):
            cv.rect(tx + k, top - 10, 8, 10, castle)
    for wx, wy in ((240, 260), (385, 220), (540, 270), (300, 360), (470, 380)):
        cv.rect(wx, wy, 10, 18, rgb("f0c060"))
    cv.rect(0, 560, 800, 40, rgb("10141a"))
    return cv


