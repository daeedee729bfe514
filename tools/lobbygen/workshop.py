"""The workshop: its area in the scene "lobby" (at the world origin, where the workshop controller
works in world coordinates) and every model the tables name: boards, press heads, grooves,
markers, falling and packed pieces, rewards, the obstacle, effects, and their meshes, materials
and animations.

World layout (units as the controller counts them; x right, y up, z away from the camera):
  board top y 0, its plate 0.06 thick and 0.46 deep around z 0; the press axis at x 0, z 0
  the carriage strokes from local y 0 down to -0.2; a head's die bottom sits at 0.18 over it,
  so it dips to -0.02 at the bottom of the stroke
  a board's plate starts with its left end at x -0.25 (the left hand at -0.17), its "RightHand"
  anchor 0.05 in from its right end (0.3 on the tight board); the board passes when that
  anchor reaches x 0, and the right hand's volume reaches 0.13 left of its anchor, so the head
  hits it from an anchor x of about 0.23 on
  the groove die fills the gap between the plate and the bench top (y -0.2); punched pieces
  drop out of the die's front along a chute into the bin in front of the bench (FallSlot)
"""
import math

import meshgen
from docs import (box, simple_controller, camera, clip, curve, cyl, material, mix, node, quad, r, renders, rgb_of,
                  shape, template, write)

# --- the press heads' looks (colours of tools/artgen's pieces) ------------------------------------

LOOK_COLOURS = {
    "Star": "#FFC21A", "Heart": "#FF4F8B", "Square": "#2E8BFF", "Triangle": "#FF8A1F", "Diamond": "#2CC8F0",
    "Flower": "#D94CE8", "Moon": "#A15CF0", "Circle": "#F0443A", "Clover": "#2DBE5A", "Sun": "#FFB627",
}
LOOKS = meshgen.LOOKS

# --- geometry ------------------------------------------------------------------------------------

PLATE_T, PLATE_D = 0.06, 0.46
PLATE_LEFT = -0.25          # world x of a plate's left end at its start place
LEFT_ANCHOR_IN = 0.08       # the left hand's anchor from the plate's left end
RIGHT_ANCHOR_IN = 0.05      # the right hand's anchor from the plate's right end
TIGHT_ANCHOR_IN = 0.30      # ... on the tight board
REWARD_ROOM = 0.5           # rewards and obstacles end this far left of the right anchor

DIE_W, DIE_H, DIE_Y = 0.2, 0.1, 0.18   # a head's die: width, height, bottom over the carriage
STROKE = -0.2
PIECE_W, PIECE_T = 0.19, 0.035
MARKER_Y = 0.009            # where the controller puts markers

BENCH_TOP = -0.2
FLOOR_Y = -1.25
GROOVE_TOP = -PLATE_T       # the groove die reaches up to the plate's underside
BIN = (0.0, -0.52, -0.5)    # bottom middle of the fall bin: FallSlot

HAND_REACH = 0.13           # the right hand's volume reaches this far left of its anchor

BOARDS = {  # id: (plate length, kind)
    1: (2.8, "plain"), 2: (2.8, "gift"), 3: (3.6, "plain"), 4: (2.0, "plain"), 5: (2.8, "nails"), 6: (2.8, "tight"),
    # The later levels' boards (the bands of the board table): a long nail board, a gift board
    # with a nail before its gifts, a long tight board and an extra-long strapped plank.
    7: (3.6, "nails"), 8: (2.8, "giftnail"), 9: (3.6, "tight"), 10: (4.4, "strapped"),
}

# Nails a board scatters: (at least, fewer than, where the scatter starts along the board). The nail
# board scatters near its start besides the nail it comes with; the long board and the tight one
# hide one in their middle, so that holding GO through a whole board costs pieces there too.
NAILS = {3: (1, 3, 1.3), 5: (0, 2, 0.0), 6: (0, 2, 0.9), 7: (0, 2, 1.9), 8: (0, 0, 0.8), 9: (1, 2, 0.7),
         10: (1, 3, 1.2)}
# Nails a board comes with, where they stand along it (a nail board's signature; on the gift board
# with a nail, the nail guards its gifts, which come after it from "Min" on).
FIXED_NAILS = {5: (1.45,), 7: (0.9,), 8: (0.45,)}

# The workshop camera looks at a point right of the press, turned a little toward +x so that the
# incoming board recedes and more of it fits the upright screen; the window covers the top 12 %
# (the task count) and the bottom quarter (GO), so the press, the board and the bin lie between.
CAMERA_AIM = (0.35, 0.02, 0.0)
CAMERA_YAW, CAMERA_PITCH, CAMERA_DISTANCE = 14.0, 32.0, 5.25
CAMERA_FOV = 42

M = {}  # material key -> resource path


def look_at(pos, aim):
    """Euler degrees (x down, y right) that turn an object's forward from pos toward aim."""
    d = [aim[i] - pos[i] for i in range(3)]
    n = math.sqrt(sum(c * c for c in d))
    d = [c / n for c in d]
    return [math.degrees(-math.asin(d[1])), math.degrees(math.atan2(d[0], d[2])), 0.0]


def _camera_pos():
    p, y = math.radians(CAMERA_PITCH), math.radians(CAMERA_YAW)
    f = (math.sin(y) * math.cos(p), -math.sin(p), math.cos(y) * math.cos(p))
    return tuple(CAMERA_AIM[i] - f[i] * CAMERA_DISTANCE for i in range(3))


CAMERA_POS = _camera_pos()
CAMERA_ROT = [CAMERA_PITCH, CAMERA_YAW, 0.0]


def facing_camera(pos):
    """Rotation of a picture (a quad faces -z) at pos so that it faces the workshop camera."""
    return look_at(CAMERA_POS, pos)


# --- materials -------------------------------------------------------------------------------------

def mats():
    w = "Materials/Workshop/"

    def m(key, *a, **k):
        M[key] = material(w + key, *a, **k)

    # Room and bench.
    m("Floor", color="#D7A874", texture="Textures/Scene/wood")
    m("Wall", color="#8CC8F2")
    m("WallLow", color="#5A93D6")
    m("Skirting", color="#FFF4DD")
    m("Window", shader="Unlit", color="#CFF0FF")
    m("WindowFrame", color="#FFF8EA")
    m("BenchTop", color="#E2A86E", texture="Textures/Scene/board_wood")
    m("BenchFront", color="#C98A4B")
    m("BenchLeg", color="#FF8A1F", gloss=0.5)
    m("Roller", color="#DDE6F2", texture="Textures/Scene/metal", gloss=0.8)
    m("RollerEnd", color="#9AA6BC", texture="Textures/Scene/metal", gloss=0.7)
    m("Bin", color="#2EAF7D", gloss=0.4)
    m("BinInside", color="#1E7C59")
    m("Chute", color="#DDE6F2", texture="Textures/Scene/metal", gloss=0.9)
    m("Crate", color="#FFFFFF", texture="Textures/Scene/board_plastic")
    m("PegBoard", color="#F5E3C4")
    m("ToolRed", color="#F0443A", gloss=0.5)
    m("ToolHandle", color="#FFC21A", gloss=0.4)
    m("Lamp", shader="Unlit", color="#FFF3C4")
    # The press.
    m("PressFrame", color="#2E6BD6", gloss=0.6)
    m("PressFrameDark", color="#2454AE", gloss=0.5)
    m("PressAccent", color="#FFC21A", gloss=0.6)
    m("Hazard", color="#2E3050")
    m("Steel", color="#E8F1FF", texture="Textures/Scene/metal", gloss=0.9)
    m("SteelDark", color="#8D97AE", texture="Textures/Scene/metal", gloss=0.8)
    m("LampOff", color="#8A2B2B", gloss=0.8)
    m("Gauge", shader="Unlit", color="#FFFFFF")
    m("GaugeNeedle", shader="Unlit", color="#F0443A")
    m("Hole", color="#2A2346")
    m("HoleEdge", shader="Transparent", color="#00000040")
    m("PressShadow", shader="Transparent", color="#FFFFFFC0",
      textures={"_ShadowTex": "Textures/TouYing/Star_Shadow"})
    # The worker.
    m("Skin", color="#F7B98C")
    m("Sleeve", color="#3F7FE0")
    m("Cuff", color="#FFFFFF")
    m("Blood", color="#D91E2E", gloss=0.9)
    # Rewards and the obstacle.
    m("GiftRed", color="#F0443A", gloss=0.5)
    m("Ribbon", color="#FFD23F", gloss=0.6)
    m("Gold", color="#FFC21A", gloss=0.95)
    m("GoldDeep", color="#E08A0C", gloss=0.95)
    m("CandyBlue", color="#4FA3FF", gloss=0.7)
    m("CandyWhite", color="#FFF4FA", gloss=0.6)
    m("CakeSponge", color="#FFD99A", gloss=0.2)
    m("CakeCream", color="#FFFFFF", gloss=0.4)
    m("Cherry", color="#E0203A", gloss=0.9)
    m("Warning", color="#F0443A", gloss=0.5)
    m("WarningStripe", color="#FFD23F", gloss=0.4)
    m("BoltSteel", color="#B9C4D6", texture="Textures/Scene/metal", gloss=0.9)
    m("GiftTrim", color="#FFD23F", gloss=0.5)
    m("NailPlate", color="#9AA6BC", texture="Textures/Scene/metal", gloss=0.8)
    m("GripPad", color="#3A3F66", gloss=0.1)
    # Effects: pictures of the art generator, tinted; the animations fade their colour.
    m("Fx/Sparkle", shader="UnlitTransparent", color="#FFFFFF", texture="Textures/UI/fx_sparkle")
    m("Fx/Star", shader="UnlitTransparent", color="#FFFFFF", texture="Textures/UI/star_have")
    m("Fx/Glow", shader="UnlitTransparent", color="#FFFFFF", texture="Textures/UI/circle_soft")
    m("Fx/Puff", shader="UnlitTransparent", color="#9CA3B0", texture="Textures/UI/circle_soft")
    m("Fx/Cross", shader="UnlitTransparent", color="#FFFFFF", texture="Textures/UI/icon_close")
    m("Fx/Ring", shader="UnlitTransparent", color="#FFFFFF", texture="Textures/Hint/hint_glow")
    m("Fx/Solid", shader="Unlit", color="#FFFFFF")
    m("Fx/Halo", shader="UnlitTransparent", color="#FFFFFFB0", texture="Textures/UI/circle_soft")
    m("Fx/Ink", shader="Unlit", color="#2E3050")

    # Per look: the board, the fallen piece, the die.
    for look in LOOKS:
        c = LOOK_COLOURS[look]
        M["BanCai/" + look] = material("Materials/BanCai/BanCai_" + look, color=mix(c, "#FFFFFF", 0.22), gloss=0.25)
        M["DiaoLuo/" + look] = material("Materials/DiaoLuo/BanCai_" + look, color=c, gloss=0.6)
        M["Die/" + look] = material(w + "Die/" + look, color=c, gloss=0.85)
        M["Badge/" + look] = material(w + "Badge/" + look, shader="UnlitTransparent", color="#FFFFFF",
                                      texture="Textures/JinDu/" + look)


# --- meshes ----------------------------------------------------------------------------------------

MESH = {}


def meshes():
    for look in LOOKS:
        MESH["Die/" + look] = meshgen.look_mesh("Meshes/Die/" + look, look, DIE_W, 0.0, DIE_H, 0.006)
        MESH["Piece/" + look] = meshgen.look_mesh("Meshes/Piece/" + look, look, PIECE_W, 0.0, PIECE_T, 0.005)
        MESH["Hole/" + look] = meshgen.look_mesh("Meshes/Hole/" + look, look, PIECE_W, 0.0, 0.0, 0.0, flat=True)
    for length in sorted({b[0] for b in BOARDS.values()}):
        key = f"Plate{int(round(length * 100))}"
        MESH[key] = meshgen.plate_mesh("Meshes/Board/" + key, length, PLATE_D, PLATE_T, 0.035, 0.012)


# --- boards ----------------------------------------------------------------------------------------

def reward_sets():
    """RewardVer for the heads of cube_type 0 (and others), RewardVerA for cube_type 1."""
    a = {"MaxCount": 3, "MinCount": 1, "AllReward": ["Model/Reward/GiftBox", "Model/Reward/GoldBar"],
         "RewardCount": [0.28, 0.26]}
    b = {"MaxCount": 3, "MinCount": 1, "AllReward": ["Model/Reward/Candy", "Model/Reward/Cake"],
         "RewardCount": [0.28, 0.26]}
    return a, b


NONE_REWARDS = {"MaxCount": 0, "MinCount": 0, "AllReward": [], "RewardCount": []}


def board(board_id):
    length, kind = BOARDS[board_id]
    centre = PLATE_LEFT + length / 2
    right_in = TIGHT_ANCHOR_IN if kind == "tight" else RIGHT_ANCHOR_IN
    right_x = length / 2 - right_in
    left_x = -length / 2 + LEFT_ANCHOR_IN
    max_x = centre + right_x - REWARD_ROOM
    deco = []
    if kind == "gift":
        # Gold ribbons across the plate near both ends and along its front: rewards come on it.
        for i, x in enumerate((-length / 2 + 0.2, length / 2 - 0.34)):
            deco.append(box(f"Ribbon{i}", M["GiftTrim"], [x, 0.002, 0], [0.07, 0.004, PLATE_D + 0.004]))
        deco.append(box("Edge", M["GiftTrim"], [0, 0.002, -PLATE_D / 2 + 0.025], [length - 0.1, 0.004, 0.025]))
    elif kind == "giftnail":
        # Steel corners at its start (the nail) and a gold ribbon near its end (the gifts).
        for k, z in enumerate((-PLATE_D / 2 + 0.06, PLATE_D / 2 - 0.06)):
            deco.append(box(f"Corner0{k}", M["NailPlate"], [-length / 2 + 0.06, 0.002, z], [0.1, 0.004, 0.1]))
        deco.append(box("Ribbon1", M["GiftTrim"], [length / 2 - 0.34, 0.002, 0], [0.07, 0.004, PLATE_D + 0.004]))
    elif kind == "strapped":
        # Steel straps across the plank every metre or so, as on a long crate board.
        for i in range(4):
            x = -length / 2 + 0.35 + i * (length - 0.7) / 3
            deco.append(box(f"Strap{i}", M["NailPlate"], [r(x), 0.002, 0], [0.05, 0.004, PLATE_D + 0.004]))
    elif kind == "nails":
        for i, x in enumerate((-length / 2 + 0.06, length / 2 - 0.06)):
            for k, z in enumerate((-PLATE_D / 2 + 0.06, PLATE_D / 2 - 0.06)):
                deco.append(box(f"Corner{i}{k}", M["NailPlate"], [x, 0.002, z], [0.1, 0.004, 0.1]))
    elif kind == "tight":
        # Grip pads where the hands hold it: right beside the punching line.
        deco.append(box("GripRight", M["GripPad"], [right_x, 0.002, 0], [0.26, 0.004, 0.24]))
        deco.append(box("GripLeft", M["GripPad"], [left_x - 0.02, 0.002, 0], [0.18, 0.004, 0.24]))
    plate_mesh = MESH[f"Plate{int(round(length * 100))}"]
    plate = node("Plate", [centre, 0, 0], tag="planetag", comps=[
        {"type": "MouseCube", "special": 1},
        {"type": "BoxVolume", "isTrigger": False, "center": [0, -PLATE_T / 2, 0],
         "size": r([length, PLATE_T, PLATE_D])},
    ] + renders(plate_mesh, M["BanCai/Star"]), children=deco + [
        node("RightHand", [right_x, 0, 0]),
        node("LeftHand", [left_x, 0, 0]),
    ])
    rewards, rewards_a = reward_sets() if kind in ("gift", "giftnail") else (NONE_REWARDS, NONE_REWARDS)
    nails_min, nails_max, nails_from = NAILS.get(board_id, (0, 0, 0.0))
    hiders = {"MaxCount": nails_max, "MinCount": nails_min}
    kids = [plate, node("Min", [nails_from, 0, 0]), node("Max", [r(max_x), 0, 0]), node("ColliderParent")]
    # The nails that come with the board, besides those it may scatter: hitting one also draws a
    # groan.
    for i, x in enumerate(FIXED_NAILS.get(board_id, ())):
        kids.append(node("FixedNail" + (str(i + 1) if i else ""), [x, 0, 0], template="Model/ZhangAiWu/ZhangAiWu",
                         layer="DisappointedSound"))
    comps = [{"type": "SpecialBoard", "HiderVer": hiders, "RewardVer": rewards, "RewardVerA": rewards_a}]
    return template(f"Model/Stage/Stage{board_id}", node(f"Stage{board_id}", comps=comps, children=kids))


# --- press heads, grooves, markers, pieces ---------------------------------------------------------

def brush(look):
    kids = [
        shape("Die", MESH["Die/" + look], M["Die/" + look], [0, DIE_Y, 0], None),
        cyl("Holder", M["Steel"], [0, DIE_Y + DIE_H + 0.025, 0], [0.14, 0.05, 0.14]),
        cyl("Ram", M["Steel"], [0, DIE_Y + DIE_H + 0.4, 0], [0.11, 0.72, 0.11]),
        cyl("Band", M["Die/" + look], [0, DIE_Y + DIE_H + 0.2, 0], [0.125, 0.05, 0.125]),
        # The head's picture on the front of its ram, so that the press in use reads at a glance.
        quad("Badge", M["Badge/" + look], [0, DIE_Y + DIE_H + 0.12, -0.062], [0.1, 0.1]),
    ]
    comps = [
        {"type": "Punch", "fEndY": STROKE},
        {"type": "BoxVolume", "isTrigger": True, "center": r([0, DIE_Y + DIE_H / 2, 0]),
         "size": r([DIE_W, DIE_H, DIE_W])},
    ]
    return template("Model/Brush/Brush_" + look, node("Brush_" + look, comps=comps, children=kids))


def groove(look):
    # Sits in "AoCaoSlot" (its top at the plate's underside): a steel die block with the shape's
    # recess, ringed in the head's colour.
    kids = [
        box("Block", M["SteelDark"], [0, -0.07, 0], [0.36, 0.14, 0.34]),
        box("Face", M["Steel"], [0, -0.004, 0], [0.32, 0.008, 0.3]),
        shape("Rim", MESH["Hole/" + look], M["Die/" + look], [0, 0.0005, 0], [1.14, 1, 1.14]),
        shape("Recess", MESH["Hole/" + look], M["Hole"], [0, 0.001, 0], [1.04, 1, 1.04]),
    ]
    return template("Model/AoCao/AoCao_" + look, node("AoCao_" + look, children=kids))


def marker(look):
    # Placed by the controller at y 0.009: its volume then spans y 0 to 0.02, and the hole lies
    # just over the board top.
    kids = [
        shape("Edge", MESH["Hole/" + look], M["HoleEdge"], [0, -0.0075, 0], [1.1, 1, 1.1]),
        shape("Hole", MESH["Hole/" + look], M["Hole"], [0, -0.0065, 0], None),
    ]
    comps = [{"type": "BoxVolume", "isTrigger": False, "center": r([0, 0.01 - MARKER_Y, 0]),
              "size": [0.18, 0.02, 0.18]}]
    return template("Model/Collider/Collider_" + look, node("Collider_" + look, tag="Collider", comps=comps,
                                                            children=kids))


def fall(look):
    kids = [shape("Piece", MESH["Piece/" + look], M["DiaoLuo/" + look], [0, 0, 0], None)]
    comps = [{"type": "Animator", "controller": "Animations/Workshop/FallController"}]
    return template("Model/Fall/Fall_" + look, node("Fall_" + look, comps=comps, children=kids))


def exhibition(look):
    kids = [shape("Piece", MESH["Piece/" + look], M["DiaoLuo/" + look], [0, 0, 0], 1.9)]
    comps = [{"type": "Animator", "controller": "Animations/Workshop/PackController"}]
    return template("Model/exhibition/Exhibition_" + look, node("Exhibition_" + look, comps=comps, children=kids))


def clip_model():
    # A binder clip (the clip container's model).
    kids = [
        box("Back", M["Hazard"], [0, 0.02, 0], [0.08, 0.04, 0.05]),
        box("Jaw", M["Hazard"], [0, 0.045, 0.0], [0.08, 0.01, 0.06], rot=[-15, 0, 0]),
        box("HandleA", M["Steel"], [0, 0.07, -0.015], [0.06, 0.005, 0.05], rot=[-35, 0, 0]),
        box("HandleB", M["Steel"], [0, 0.07, 0.015], [0.06, 0.005, 0.05], rot=[35, 0, 0]),
    ]
    return template("Model/Clip/clip4", node("clip4", children=kids))


# --- rewards and the obstacle ----------------------------------------------------------------------

def reward(name, special, length, height, depth, kids):
    """A reward: its root takes the press's contact (tag, solid volume, the mover for its
    `special`) and draws nothing itself; it lies on the plate from x 0 to `length`."""
    comps = [
        {"type": "BoxVolume", "isTrigger": False, "center": r([length / 2, height / 2, 0]),
         "size": r([length, height, depth])},
        {"type": "MouseCube", "special": special},
    ]
    return template("Model/Reward/" + name, node(name, tag="Reward", comps=comps, children=kids))


def halo(length):
    """A soft glow on the plate under a reward, so that it stands out on a board of any colour."""
    return shape("Halo", "Quad", M["Fx/Halo"], [length / 2, 0.003, 0], [length * 1.5, PLATE_D * 0.9, 1],
                 rot=[90, 0, 0])


def rewards():
    L = 0.28
    reward("GiftBox", 2, L, 0.1, 0.22, [
        halo(L),
        box("Box", M["GiftRed"], [L / 2, 0.042, 0], [0.24, 0.084, 0.2]),
        box("Lid", M["GiftRed"], [L / 2, 0.09, 0], [0.26, 0.022, 0.22]),
        box("RibbonX", M["Ribbon"], [L / 2, 0.05, 0], [0.264, 0.104, 0.028]),
        box("RibbonZ", M["Ribbon"], [L / 2, 0.05, 0], [0.028, 0.104, 0.224]),
        shape("BowL", "Sphere", M["Ribbon"], [L / 2 - 0.035, 0.108, 0], [0.06, 0.035, 0.045]),
        shape("BowR", "Sphere", M["Ribbon"], [L / 2 + 0.035, 0.108, 0], [0.06, 0.035, 0.045]),
    ])
    L2 = 0.26
    reward("GoldBar", 3, L2, 0.075, 0.16, [
        halo(L2),
        box("Base", M["GoldDeep"], [L2 / 2, 0.025, 0], [0.24, 0.05, 0.15]),
        box("Top", M["Gold"], [L2 / 2, 0.062, 0], [0.19, 0.026, 0.11]),
        box("Shine", M["CakeCream"], [L2 / 2 - 0.05, 0.0755, -0.02], [0.05, 0.002, 0.012]),
        box("ShineB", M["CakeCream"], [L2 / 2 + 0.02, 0.0755, 0.02], [0.03, 0.002, 0.01]),
    ])
    reward("Candy", 2, L, 0.09, 0.14, [
        halo(L),
        cyl("Wrap", M["CandyBlue"], [L / 2, 0.045, 0], [0.09, 0.14, 0.09], rot=[0, 0, 90]),
        cyl("Stripe", M["CandyWhite"], [L / 2, 0.045, 0], [0.094, 0.03, 0.094], rot=[0, 0, 90]),
        box("TwistL", M["CandyBlue"], [0.035, 0.045, 0], [0.05, 0.08, 0.08], rot=[45, 0, 0]),
        box("TwistR", M["CandyBlue"], [L - 0.035, 0.045, 0], [0.05, 0.08, 0.08], rot=[45, 0, 0]),
    ])
    reward("Cake", 3, L2, 0.1, 0.2, [
        halo(L2),
        cyl("Sponge", M["CakeSponge"], [L2 / 2, 0.03, 0], [0.22, 0.06, 0.2]),
        cyl("Cream", M["CakeCream"], [L2 / 2, 0.07, 0], [0.23, 0.025, 0.21]),
        cyl("Top", M["CakeSponge"], [L2 / 2, 0.087, 0], [0.2, 0.012, 0.18]),
        shape("Cherry", "Sphere", M["Cherry"], [L2 / 2, 0.105, 0], [0.045, 0.045, 0.045]),
    ])


def obstacle():
    # A fat bolt standing out of the board on a red warning disc ringed in yellow and black: the
    # press jams on it.
    kids = [
        cyl("Disc", M["Warning"], [0, 0.005, 0], [0.17, 0.01, 0.17]),
        cyl("RingYellow", M["WarningStripe"], [0, 0.0105, 0], [0.13, 0.002, 0.13]),
        cyl("RingBlack", M["Hazard"], [0, 0.0115, 0], [0.1, 0.002, 0.1]),
        cyl("Shank", M["BoltSteel"], [0, 0.055, 0], [0.05, 0.09, 0.05]),
        cyl("Head", M["BoltSteel"], [0, 0.104, 0], [0.095, 0.032, 0.095]),
        box("Slot", M["Hazard"], [0, 0.1205, 0], [0.07, 0.002, 0.014]),
    ]
    comps = [{"type": "BoxVolume", "isTrigger": False, "center": [0, 0.06, 0], "size": [0.08, 0.12, 0.08]}]
    return template("Model/ZhangAiWu/ZhangAiWu", node("ZhangAiWu", tag="Hinder", comps=comps, children=kids))


# --- hands -----------------------------------------------------------------------------------------

def hand_parts(side, dx):
    """A cartoon hand lying on the plate around its anchor, moved by dx: a round palm, four
    fingers and a thumb; side +1 is the right hand (fingers toward -x, over the plate), -1 the
    left one (mirrored). Returns the skin parts and the arm (cuff and sleeve)."""
    s = side
    skin = M["Skin"]
    parts = [shape("Palm", "Sphere", skin, [s * 0.05 + dx, 0.03, 0], [0.17, 0.06, 0.18])]
    for i, (z, ln) in enumerate(((-0.062, 0.075), (-0.021, 0.095), (0.021, 0.09), (0.062, 0.07))):
        x0 = s * -0.02 + dx
        parts.append(cyl(f"Finger{i}", skin, [x0 - s * ln / 2, 0.026, z], [0.038, ln, 0.038], rot=[0, 0, 90]))
        parts.append(shape(f"Tip{i}", "Sphere", skin, [x0 - s * ln, 0.026, z], [0.038, 0.038, 0.038]))
    # The thumb, toward the camera and the press.
    yaw = -35 * s
    d = (-s * math.cos(math.radians(35)), -math.sin(math.radians(35)))
    base = (s * 0.03 + dx, -0.075)
    parts.append(cyl("Thumb", skin, [base[0] + d[0] * 0.035, 0.028, base[1] + d[1] * 0.035], [0.042, 0.07, 0.042],
                     rot=[0, yaw, 90]))
    parts.append(shape("ThumbTip", "Sphere", skin, [base[0] + d[0] * 0.07, 0.028, base[1] + d[1] * 0.07],
                       [0.042, 0.042, 0.042]))
    tilt = 12
    arm = [
        cyl("Cuff", M["Cuff"], [s * 0.15 + dx, 0.045, 0], [0.13, 0.05, 0.13], rot=[0, 0, 90]),
        cyl("Sleeve", M["Sleeve"], [s * 0.47 + dx, 0.11, 0.01], [0.14, 0.6, 0.14], rot=[0, 0, 90 + s * tilt]),
    ]
    return parts, arm


TINTED = ["Palm", "Thumb", "ThumbTip"] + [f"{part}{i}" for i in range(4) for part in ("Finger", "Tip")]
WRIST = 0.1  # the right hand turns about its wrist, this far right of the anchor


def right_hand():
    parts, arm = hand_parts(1, -WRIST)
    # shou_you turns about the wrist for the flinch and carries the contact volume, reaching
    # HAND_REACH left of the anchor; shou_youColor holds the skin its animator tints.
    colour = node("shou_youColor", comps=[{"type": "Animator", "controller": "Animations/Workshop/HandTintController"}],
                  children=parts)
    reach_left, reach_right = -HAND_REACH - WRIST, 0.0
    shou_you = node("shou_you", [WRIST, 0, 0], tag="hand", comps=[
        {"type": "Animator", "controller": "Animations/Workshop/HandFlinchController"},
        {"type": "BoxVolume", "isTrigger": False, "center": r([(reach_left + reach_right) / 2, 0.035, 0]),
         "size": r([reach_right - reach_left, 0.07, 0.22])},
    ], children=[colour] + arm)
    blood = node("Blood", active=False, children=[
        shape("Splash", "Sphere", M["Blood"], [-0.07, 0.03, 0.0], [0.17, 0.03, 0.14]),
        shape("DropA", "Sphere", M["Blood"], [-0.17, 0.006, 0.08], [0.05, 0.012, 0.04]),
        shape("DropB", "Sphere", M["Blood"], [-0.16, 0.006, -0.1], [0.035, 0.01, 0.03]),
        shape("DropC", "Sphere", M["Blood"], [0.0, 0.055, 0.03], [0.06, 0.02, 0.05]),
    ])
    return node("Hand_R", [1.2, 0, 0], children=[node("hand_2", children=[shou_you]), blood])


def left_hand():
    # Its palm lies over the plate's end and the fingers only just reach over the plate, well
    # left of the head.
    parts, arm = hand_parts(-1, -0.1)
    return node("Hand_L", [PLATE_LEFT + LEFT_ANCHOR_IN, 0, 0], children=parts + arm)


# --- the press -------------------------------------------------------------------------------------

def press_body():
    """The C frame on the bench: bolster, column behind the board, beam over it."""
    f, fd, acc = M["PressFrame"], M["PressFrameDark"], M["PressAccent"]
    kids = [
        box("Bolster", fd, [0, BENCH_TOP + 0.03, 0.08], [0.8, 0.06, 0.7]),
        box("Column", f, [0, 0.45, 0.56], [0.5, 1.36, 0.3]),
        box("ColumnFace", fd, [0, 0.45, 0.405], [0.36, 1.2, 0.01]),
        box("Beam", f, [0, 0.92, 0.2], [0.62, 0.34, 0.98]),
        box("BeamCap", fd, [0, 1.105, 0.2], [0.66, 0.03, 1.02]),
        box("BeamStripe", M["Hazard"], [0, 0.82, -0.291], [0.62, 0.06, 0.01]),
        box("BeamBand", acc, [0, 0.92, -0.293], [0.5, 0.12, 0.012]),
        cyl("Guide", M["SteelDark"], [0, 0.74, 0], [0.2, 0.04, 0.2]),
        cyl("Gauge", M["Gauge"], [0.2, 0.96, -0.3], [0.12, 0.01, 0.12], rot=[-90, 0, 0]),
        box("GaugeNeedle", M["GaugeNeedle"], [0.215, 0.97, -0.307], [0.05, 0.008, 0.004], rot=[0, 0, 35]),
        cyl("Motor", M["SteelDark"], [0, 1.22, 0.45], [0.3, 0.22, 0.3]),
        box("Bracket", acc, [0, BENCH_TOP + 0.065, -0.22], [0.42, 0.01, 0.08]),
    ]
    # The chute out of the die's front down to the bin.
    kids.append(box("Chute", M["Chute"], [0, -0.2, -0.35], [0.26, 0.012, 0.36], rot=[-28, 0, 0]))
    kids.append(box("ChuteSideL", M["Chute"], [-0.135, -0.18, -0.35], [0.012, 0.05, 0.36], rot=[-28, 0, 0]))
    kids.append(box("ChuteSideR", M["Chute"], [0.135, -0.18, -0.35], [0.012, 0.05, 0.36], rot=[-28, 0, 0]))
    return node("Body", comps=[{"type": "StaticBatch"}], children=kids)


def carriage():
    """The carriage: the stroke moves it; the head comes in under it at level entry. Its Slide
    (the collar round the ram, with a warning lamp) shakes and flashes while an obstacle has
    jammed the press: that animator is off at rest and the controller switches it on."""
    slide = node("Slide", [0, 0.62, 0], comps=[
        {"type": "Animator", "enabled": False, "controller": "Animations/Workshop/PressJamController"}],
        children=[
            cyl("Collar", M["PressAccent"], [0, 0, 0], [0.2, 0.1, 0.2]),
            box("CollarStripe", M["Hazard"], [0, 0, -0.101], [0.14, 0.02, 0.004]),
            shape("Lamp", "Sphere", M["LampOff"], [0.1, 0.03, -0.06], [0.05, 0.05, 0.05]),
        ])
    return node("Carriage", children=[slide])


def effect_objects():
    """The press's own effects, off at rest; the press shows each for a second."""
    at = (0.02, 0.08, -0.3)
    red = node("SwordHitMagicRed", list(at), facing_camera(at), active=False, comps=[
        {"type": "Animator", "controller": "Animations/Workshop/HitFlashController"}], children=[
        quad("Glow", M["Fx/Glow"], [0, 0, 0], [0.5, 0.5]),
        quad("Burst", M["Fx/Sparkle"], [0, 0, -0.01], [0.45, 0.45]),
        quad("Ring", M["Fx/Ring"], [0, 0, -0.02], [0.3, 0.3]),
    ])
    sparks = []
    for i in range(6):
        a = math.radians(20 + i * 28)
        sparks.append(quad(f"Spark{i}", M["Fx/Sparkle"], [math.cos(a) * 0.02, math.sin(a) * 0.02, -0.01 * i],
                           [0.13, 0.13]))
    fire = node("VFX_LuoSi_Fire_01", list(at), facing_camera(at), active=False, comps=[
        {"type": "Animator", "controller": "Animations/Workshop/SparksController"}], children=[
        quad("Flash", M["Fx/Glow"], [0, 0, 0.01], [0.22, 0.22])] + sparks)
    return [red, fire]


def press():
    shadow = node("PressShadow", [0, 0.06, 0], [90, 0, 0], comps=[
        {"type": "Projector", "material": M["PressShadow"], "orthographic": True, "orthographicSize": 0.13,
         "aspectRatio": 1, "nearClipPlane": 0.0, "farClipPlane": 0.2},
        {"type": "BlobShadow"}])
    return node("Press", children=[
        press_body(),
        node("AoCaoSlot", [0, GROOVE_TOP, 0]),
        carriage(),
        shadow,
    ] + effect_objects())


# --- effects (templates, instantiated where they stand) --------------------------------------------

def fx_node(name, at, kids, length, curves, tail=None):
    """An effect template: a burst that faces the camera, played once by its own animator."""
    ctrl = f"Animations/Workshop/Fx/{name}Controller"
    write(f"Animations/Workshop/Fx/{name}.json", clip(name, length, curves))
    write(ctrl + ".json", {"kind": "AnimatorController", "parameters": [],
                           "layers": [{"name": "Base Layer", "defaultState": "Burst",
                                       "states": [{"name": "Burst", "clip": f"Animations/Workshop/Fx/{name}",
                                                   "loop": False}]}]})
    comps = [{"type": "Animator", "controller": ctrl}] + (tail or [])
    return template("Model/Effects/" + name, node(name, list(at), facing_camera(at), comps=comps, children=kids))


def rgba(hex_text, a):
    c = rgb_of(hex_text)
    return r([c[0], c[1], c[2], a])


def burst_curves(path, start, end, t0, t1, colour, size0, size1, spin=0.0, fade_from=0.5):
    """A picture flying from start to end between t0 and t1, growing from size0 to size1,
    fading out over the last part; inactive before t0 and after t1."""
    tm = t0 + (t1 - t0) * fade_from
    keys_pos = [[r(t0), r(start)], [r(t1), r(end)]]
    c = [
        curve(path, "position", keys_pos),
        curve(path, "scale", [[r(t0), r([size0, size0, 1])], [r(t0 + (t1 - t0) * 0.3), r([size1, size1, 1])],
                              [r(t1), r([size1 * 0.8, size1 * 0.8, 1])]]),
        curve(path, "color", [[r(t0), rgba(colour, 1)], [r(tm), rgba(colour, 1)], [r(t1), rgba(colour, 0)]]),
        curve(path, "active", [[0, t0 <= 0], [r(t0), True], [r(t1), False]]) if t0 > 0 else
        curve(path, "active", [[0, True], [r(t1), False]]),
    ]
    if spin:
        c.append(curve(path, "rotation", [[r(t0), [0, 0, 0]], [r(t1), [0, 0, r(spin)]]]))
    return c


def effects():
    # Scale keys on a picture (a unit quad) are its size: a curve's scale replaces the quad's own.
    tip = (0.0, 0.14, -0.35)
    # Stars: five gold stars fly up and out from the punch.
    kids, cur = [], []
    for i in range(5):
        a = math.radians(30 + i * 30)
        end = [math.cos(a) * 0.42, 0.12 + math.sin(a) * 0.36, -0.02 * i]
        kids.append(quad(f"Star{i}", M["Fx/Star"], [0, 0, 0], [0.1, 0.1]))
        cur += burst_curves(f"Star{i}", [0, 0, -0.02 * i], end, 0.0, 0.95, "#FFFFFF", 0.08, 0.16,
                            spin=(-1) ** i * 160, fade_from=0.65)
    stars = fx_node("VFX_Star", tip, kids, 1.0, cur)
    # Fireworks: three bursts of coloured sparkles over the press, one after the other.
    kids, cur = [], []
    for b, (cx, cy, colour, t0) in enumerate(((-0.25, 0.55, "#FF5FA2", 0.0), (0.3, 0.7, "#FFD23F", 0.15),
                                             (0.05, 0.95, "#5BE0FF", 0.3))):
        kids.append(quad(f"Flash{b}", M["Fx/Glow"], [cx, cy, 0.02], [0.3, 0.3]))
        cur += burst_curves(f"Flash{b}", [cx, cy, 0.02], [cx, cy, 0.02], t0, t0 + 0.35, colour, 0.1, 0.45,
                            fade_from=0.2)
        for k in range(8):
            a = math.radians(k * 45 + b * 20)
            name = f"Spark{b}_{k}"
            kids.append(quad(name, M["Fx/Sparkle"], [cx, cy, 0], [0.1, 0.1]))
            cur += burst_curves(name, [cx, cy, -0.005 * k], [cx + math.cos(a) * 0.3, cy + math.sin(a) * 0.3 - 0.06,
                                                             -0.005 * k],
                                t0, t0 + 0.65, colour, 0.06, 0.13, fade_from=0.5)
    lihua = fx_node("VFX_LiHua", (0.0, 0.15, -0.45), kids, 1.0, cur)
    # Misses: a grey puff out of the punched spot; a red cross popping up.
    kids, cur = [], []
    for i, (dx, dy) in enumerate(((-0.12, 0.02), (0.12, 0.03), (0.0, 0.1), (-0.05, -0.02), (0.06, 0.07))):
        kids.append(quad(f"Puff{i}", M["Fx/Puff"], [0, 0, 0], [0.1, 0.1]))
        cur += burst_curves(f"Puff{i}", [dx * 0.3, dy * 0.3, -0.01 * i], [dx * 1.6, 0.08 + dy * 1.6, -0.01 * i],
                            0.0, 0.75, "#8E95A3", 0.1, 0.3, fade_from=0.3)
    puff = fx_node("VFX_Miss_Puff", (0.0, 0.08, -0.3), kids, 0.8, cur)
    kids = [quad("Cross", M["Fx/Cross"], [0, 0, 0], [0.22, 0.22])]
    cur = [
        curve("Cross", "position", [[0, [0, 0, 0]], [0.2, [0, 0.18, 0]], [0.8, [0, 0.24, 0]]]),
        curve("Cross", "scale", [[0, [0.05, 0.05, 1]], [0.12, [0.28, 0.28, 1]], [0.22, [0.22, 0.22, 1]],
                                 [0.8, [0.2, 0.2, 1]]]),
        curve("Cross", "rotation", [[0, [0, 0, -20]], [0.12, [0, 0, 8]], [0.22, [0, 0, 0]]]),
        curve("Cross", "color", [[0, [1, 1, 1, 1]], [0.55, [1, 1, 1, 1]], [0.8, [1, 1, 1, 0]]]),
    ]
    cross = fx_node("VFX_Miss_Cross", (0.0, 0.16, -0.32), kids, 0.8, cur)
    # Near the hand (and for rewards): a yellow "!" that pops up, and a comic "whoa" burst.
    kids = [
        node("Mark", children=[
            quad("Back", M["Fx/Glow"], [0, 0.02, 0.01], [0.3, 0.3]),
            box("Bar", M["Fx/Solid"], [0, 0.05, 0], [0.05, 0.13, 0.01]),
            box("Dot", M["Fx/Solid"], [0, -0.05, 0], [0.05, 0.05, 0.01]),
            box("BarInk", M["Fx/Ink"], [0, 0.05, 0.006], [0.075, 0.155, 0.005]),
            box("DotInk", M["Fx/Ink"], [0, -0.05, 0.006], [0.075, 0.075, 0.005]),
        ]),
    ]
    cur = [
        curve("Mark", "position", [[0, [0, 0, 0]], [0.15, [0, 0.2, 0]], [0.8, [0, 0.24, 0]]]),
        curve("Mark", "scale", [[0, [0.2, 0.2, 0.2]], [0.12, [1.3, 1.3, 1]], [0.22, [1, 1, 1]], [0.6, [1, 1, 1]],
                                [0.8, [0.2, 0.2, 0.2]]]),
        curve("Mark", "rotation", [[0, [0, 0, -25]], [0.12, [0, 0, 10]], [0.3, [0, 0, -6]], [0.45, [0, 0, 4]],
                                   [0.6, [0, 0, 0]]]),
        curve("Mark/Back", "color", [[0, [1, 0.85, 0.2, 1]], [0.6, [1, 0.85, 0.2, 0.9]], [0.8, [1, 0.85, 0.2, 0]]]),
        curve("Mark/Bar", "color", [[0, [1, 0.86, 0.2, 1]], [0.3, [1, 0.4, 0.2, 1]], [0.5, [1, 0.86, 0.2, 1]]]),
        curve("Mark/Dot", "color", [[0, [1, 0.86, 0.2, 1]], [0.3, [1, 0.4, 0.2, 1]], [0.5, [1, 0.86, 0.2, 1]]]),
    ]
    whoa = fx_node("VFX_Hand_Whoa", (0.24, 0.22, -0.3), kids, 0.8, cur)
    kids, cur = [], []
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        kids.append(box(f"Line{i}", M["Fx/Solid"], [0, 0, 0], [0.02, 0.08, 0.01], rot=[0, 0, i * 45 + 22.5 - 90]))
        start = [math.cos(a) * 0.06, math.sin(a) * 0.06, 0]
        end = [math.cos(a) * 0.2, math.sin(a) * 0.2, 0]
        cur += [curve(f"Line{i}", "position", [[0, r(start)], [0.3, r(end)], [0.8, r([e * 1.15 for e in end])]]),
                curve(f"Line{i}", "color", [[0, [1, 0.35, 0.2, 1]], [0.5, [1, 0.8, 0.2, 1]], [0.8, [1, 0.8, 0.2, 1]]]),
                curve(f"Line{i}", "active", [[0, True], [0.8, False]])]
    kids.append(quad("Pop", M["Fx/Star"], [0, 0, 0.01], [0.2, 0.2]))
    cur += [curve("Pop", "scale", [[0, [0.06, 0.06, 1]], [0.15, [0.26, 0.26, 1]], [0.3, [0.2, 0.2, 1]],
                                   [0.8, [0.12, 0.12, 1]]]),
            curve("Pop", "rotation", [[0, [0, 0, 0]], [0.8, [0, 0, 90]]]),
            curve("Pop", "color", [[0, [1, 1, 1, 1]], [0.6, [1, 1, 1, 1]], [0.8, [1, 1, 1, 0]]])]
    burst = fx_node("VFX_Hand_Burst", (0.3, 0.2, -0.3), kids, 0.8, cur)
    # The decal: a bright ring where a stroke lands; it clears itself away.
    kids = [quad("Ring", M["Fx/Ring"], [0, 0, 0], [0.2, 0.2])]
    cur = [curve("Ring", "scale", [[0, [0.06, 0.06, 1]], [0.4, [0.28, 0.28, 1]]]),
           curve("Ring", "color", [[0, [1, 1, 1, 1]], [0.4, [1, 1, 1, 0]]])]
    decal = fx_node("Decal", (0.0, 0.15, 0.0), kids, 0.4, cur, tail=[{"type": "DelayDestroy", "delay": 0.8}])
    return {"star": stars, "lihua": lihua, "miss": [puff, cross], "hand": [whoa, burst], "decal": decal}


# --- animations of the workshop ------------------------------------------------------------------

FALL_TIME = 0.42  # from the punch to the piece landing in the bin (the fall sound)


def animations():
    base = "Animations/Workshop/"
    # A punched piece: out of the die's front, down the chute, into the bin (FallSlot is the bin's
    # bottom); the first clip ends as it lands, which is when the controller plays the fall sound.
    start = [-BIN[0], -0.01 - BIN[1], -BIN[2]]
    exit_ = [0, -0.14 - BIN[1], -0.2 - BIN[2]]
    lip = [0, -0.3 - BIN[1], -0.5 - BIN[2]]
    fall_keys = [[0, r(start)], [0.1, r(exit_)], [0.22, r(lip)], [FALL_TIME, [0, 0.02, 0]]]
    spin = [[0, [0, 0, 0]], [0.1, [0, 0, 0]], [0.22, [-28, 0, 0]], [FALL_TIME, [-8, 140, 0]]]
    write(base + "PieceFall.json", clip("PieceFall", FALL_TIME, [curve("", "position", fall_keys),
                                                                  curve("", "rotation", spin)]))
    write(base + "PieceSettle.json", clip("PieceSettle", 0.2, [
        curve("", "position", [[0, [0, 0.02, 0]], [0.08, [0, 0.05, 0]], [0.16, [0, 0.02, 0]]]),
        curve("", "rotation", [[0, [-8, 140, 0]], [0.16, [0, 150, 0]]])]))
    simple_controller(base + "FallController", [
        {"name": "Fall", "clip": base + "PieceFall", "loop": False},
        {"name": "Settle", "clip": base + "PieceSettle", "loop": False}],
        [{"from": "Fall", "to": "Settle", "exitTime": 1.0}])
    # A packed piece drops into the box with a turn and a little bounce.
    write(base + "PiecePack.json", clip("PiecePack", 0.6, [
        curve("", "position", [[0, [0, 1.5, 0]], [0.2, [0, 1.2, 0]], [0.4, [0, 0, 0]], [0.48, [0, 0.06, 0]],
                               [0.56, [0, 0, 0]]]),
        curve("", "rotation", [[0, [-70, 0, 15]], [0.2, [-55, 0, 8]], [0.4, [0, 0, 0]]])]))
    simple_controller(base + "PackController", [{"name": "Pack", "clip": base + "PiecePack", "loop": False}], [])
    # The right hand's flinch: it jerks up and back about the wrist; its colour flashes red.
    zhong = [{"name": "zhong", "type": "Trigger"}]
    write(base + "HandFlinch.json", clip("HandFlinch", 0.7, [
        curve("", "rotation", [[0, [0, 0, 0]], [0.08, [0, 12, -38]], [0.35, [0, 8, -30]], [0.7, [0, 0, 0]]]),
        curve("", "position", [[0, [WRIST, 0, 0]], [0.08, [WRIST + 0.06, 0.06, 0]], [0.35, [WRIST + 0.05, 0.05, 0]],
                               [0.7, [WRIST, 0, 0]]])]))
    simple_controller(base + "HandFlinchController", [{"name": "Idle"},
                                                      {"name": "Flinch", "clip": base + "HandFlinch", "loop": False}],
                      [{"from": "Any", "to": "Flinch", "canTransitionToSelf": True,
                        "conditions": [{"parameter": "zhong", "mode": "If"}]},
                       {"from": "Flinch", "to": "Idle", "exitTime": 1.0}], zhong)
    skin = rgb_of("#F7B98C")
    red = [1.0, 0.25, 0.25]
    tint = []
    for p in TINTED:
        tint.append(curve(p, "color", [[0, r(skin + [1])], [0.06, r(red + [1])], [0.5, r(red + [1])],
                                       [1.2, r(skin + [1])]]))
    write(base + "HandTint.json", clip("HandTint", 1.2, tint))
    simple_controller(base + "HandTintController", [{"name": "Idle"},
                                                    {"name": "Tint", "clip": base + "HandTint", "loop": False}],
                      [{"from": "Any", "to": "Tint", "canTransitionToSelf": True,
                        "conditions": [{"parameter": "zhong", "mode": "If"}]},
                       {"from": "Tint", "to": "Idle", "exitTime": 1.0}], zhong)
    # The jammed press: the collar shakes and its lamp flashes red. It loops in whole turns of
    # 0.25 s, so that the pose it is switched off in (after "PunchStopTime") is its rest pose.
    lamp_off, lamp_on = rgb_of("#8A2B2B") + [1], [1.0, 0.2, 0.15, 1]
    write(base + "PressJam.json", clip("PressJam", 0.25, [
        curve("", "rotation", [[0, [0, 0, 0]], [0.0625, [0, 0, 3]], [0.1875, [0, 0, -3]], [0.25, [0, 0, 0]]]),
        curve("Lamp", "color", [[0, r(lamp_off)], [0.03, r(lamp_on)], [0.15, r(lamp_on)], [0.2, r(lamp_off)],
                                [0.25, r(lamp_off)]]),
        curve("Lamp", "scale", [[0, [0.05, 0.05, 0.05]], [0.06, [0.07, 0.07, 0.07]], [0.2, [0.05, 0.05, 0.05]]])],
        loop=True))
    simple_controller(base + "PressJamController", [{"name": "Jam", "clip": base + "PressJam", "loop": True}], [])
    # The press's own effects loop while shown (they are switched on and off, not restarted).
    write(base + "HitFlash.json", clip("HitFlash", 0.25, [
        curve("Glow", "scale", [[0, [0.2, 0.2, 1]], [0.12, [0.55, 0.55, 1]], [0.25, [0.2, 0.2, 1]]]),
        curve("Glow", "color", [[0, [1, 0.15, 0.1, 0.9]], [0.12, [1, 0.25, 0.15, 0.6]], [0.25, [1, 0.15, 0.1, 0.9]]]),
        curve("Burst", "scale", [[0, [0.3, 0.3, 1]], [0.12, [0.6, 0.6, 1]], [0.25, [0.3, 0.3, 1]]]),
        curve("Burst", "rotation", [[0, [0, 0, 0]], [0.25, [0, 0, 90]]]),
        curve("Burst", "color", [[0, [1, 0.3, 0.25, 1]], [0.25, [1, 0.3, 0.25, 1]]]),
        curve("Ring", "scale", [[0, [0.15, 0.15, 1]], [0.25, [0.5, 0.5, 1]]]),
        curve("Ring", "color", [[0, [1, 0.2, 0.2, 1]], [0.25, [1, 0.2, 0.2, 0]]])], loop=True))
    simple_controller(base + "HitFlashController", [{"name": "Flash", "clip": base + "HitFlash", "loop": True}], [])
    sparks = [curve("Flash", "scale", [[0, [0.18, 0.18, 1]], [0.1, [0.34, 0.34, 1]], [0.2, [0.18, 0.18, 1]]]),
              curve("Flash", "color", [[0, [1, 0.55, 0.15, 1]], [0.2, [1, 0.55, 0.15, 1]]])]
    for i in range(6):
        a = math.radians(20 + i * 28)
        out = [math.cos(a) * 0.26, math.sin(a) * 0.2 - 0.02, -0.01 * i]
        t0 = 0.2 * (i % 3) / 3
        sparks.append(curve(f"Spark{i}", "position", [[0, [0, 0, -0.01 * i]], [r(t0), [0, 0, -0.01 * i]],
                                                      [r(t0 + 0.12), r(out)], [0.2, r(out)]]))
        sparks.append(curve(f"Spark{i}", "color", [[0, [1, 0.45, 0.1, 1]], [r(t0 + 0.12), [0.95, 0.25, 0.05, 0.8]],
                                                   [0.2, [0.95, 0.25, 0.05, 0]]]))
    write(base + "Sparks.json", clip("Sparks", 0.2, sparks, loop=True))
    simple_controller(base + "SparksController", [{"name": "Sparks", "clip": base + "Sparks", "loop": True}], [])


# --- the room ------------------------------------------------------------------------------------

def scenery():
    kids = []
    y0 = FLOOR_Y
    # Floor and walls.
    kids.append(shape("Floor", "Plane", M["Floor"], [0, y0, 1.0], [12, 1, 9]))
    kids.append(box("BackWall", M["Wall"], [0, y0 + 3.0, 3.2], [12, 6, 0.2]))
    kids.append(box("BackBand", M["WallLow"], [0, y0 + 0.6, 3.09], [12, 1.2, 0.02]))
    kids.append(box("BackRail", M["Skirting"], [0, y0 + 1.22, 3.07], [12, 0.08, 0.04]))
    kids.append(box("LeftWall", M["Wall"], [-5.0, y0 + 3.0, 0.5], [0.2, 6, 6]))
    kids.append(box("LeftBand", M["WallLow"], [-4.89, y0 + 0.6, 0.5], [0.02, 1.2, 6]))
    # A window with sky behind the press, and posters of the pieces.
    kids.append(box("WindowFrame", M["WindowFrame"], [-1.7, 1.15, 3.08], [1.5, 1.1, 0.04]))
    kids.append(box("WindowPane", M["Window"], [-1.7, 1.15, 3.05], [1.34, 0.94, 0.02]))
    kids.append(box("WindowBar", M["WindowFrame"], [-1.7, 1.15, 3.04], [0.05, 0.94, 0.02]))
    for i, (look, x, y) in enumerate((("Star", 1.3, 1.45), ("Heart", 2.15, 1.2), ("Moon", 1.55, 0.6))):
        kids.append(box(f"PosterBack{i}", M["WindowFrame"], [x, y, 3.08], [0.5, 0.5, 0.02]))
        kids.append(quad(f"Poster{i}", M["Badge/" + look], [x, y, 3.065], [0.4, 0.4]))
    # A pegboard with tools on the left.
    kids.append(box("PegBoard", M["PegBoard"], [-3.4, 0.9, 3.07], [1.6, 1.0, 0.03]))
    for i, x in enumerate((-3.9, -3.5, -3.1)):
        kids.append(box(f"ToolHandle{i}", M["ToolHandle"], [x, 0.75, 3.03], [0.06, 0.36, 0.04]))
        kids.append(box(f"ToolHead{i}", M["ToolRed"], [x, 0.97, 3.03], [0.18, 0.07, 0.05]))
    kids.append(shape("CeilingLamp", "Sphere", M["Lamp"], [0.5, 3.2, 1.2], [0.5, 0.25, 0.5]))
    # The bench: a long top the board slides over on rollers, legs, a shelf with crates.
    w, d = BENCH_W, BENCH_D
    top_z = BENCH_Z
    kids.append(box("BenchTop", M["BenchTop"], [0, BENCH_TOP - 0.04, top_z], [w, 0.08, d]))
    kids.append(box("BenchApron", M["BenchFront"], [0, BENCH_TOP - 0.14, top_z - d / 2 + 0.03], [w, 0.12, 0.04]))
    for i, x in enumerate((-3.3, 3.3)):
        for k, z in enumerate((top_z - d / 2 + 0.08, top_z + d / 2 - 0.08)):
            kids.append(box(f"Leg{i}{k}", M["BenchLeg"], [x, (BENCH_TOP - 0.08 + y0) / 2, z],
                            [0.1, BENCH_TOP - 0.08 - y0, 0.1]))
    kids.append(box("Shelf", M["BenchTop"], [0, y0 + 0.3, top_z], [w - 0.3, 0.05, d - 0.2]))
    for i, (x, s) in enumerate(((-2.2, 1.0), (-1.3, 0.8), (1.6, 0.9), (2.6, 1.0))):
        kids.append(box(f"Crate{i}", M["Crate"], [x, y0 + 0.33 + 0.15 * s, top_z + 0.05], [0.6 * s, 0.3 * s, 0.5 * s]))
    # Rollers under the board on both sides of the press.
    for i in range(-8, 9):
        x = i * 0.42
        if abs(x) < 0.4:
            continue
        kids.append(cyl(f"Roller{i + 8}", M["Roller"], [x, -PLATE_T - 0.035, 0], [0.07, 0.5, 0.07], rot=[90, 0, 0]))
    for side, z in (("Front", -0.29), ("Back", 0.29)):
        kids.append(box(f"RollerRail{side}", M["RollerEnd"], [0, -PLATE_T - 0.08, z], [w - 0.2, 0.05, 0.03]))
    # The bin the pieces drop into, hanging on the bench's front edge.
    bx, by, bz = BIN
    bw, bh, bd = 0.4, 0.26, 0.28
    kids.append(box("BinFloor", M["BinInside"], [bx, by - 0.01, bz], [bw, 0.02, bd]))
    kids.append(box("BinFront", M["Bin"], [bx, by + bh / 2 - 0.02, bz - bd / 2], [bw + 0.04, bh, 0.03]))
    kids.append(box("BinBack", M["BinInside"], [bx, by + bh / 2 - 0.02, bz + bd / 2], [bw + 0.04, bh, 0.03]))
    kids.append(box("BinLeft", M["Bin"], [bx - bw / 2, by + bh / 2 - 0.02, bz], [0.03, bh, bd]))
    kids.append(box("BinRight", M["Bin"], [bx + bw / 2, by + bh / 2 - 0.02, bz], [0.03, bh, bd]))
    kids.append(box("BinRim", M["PressAccent"], [bx, by + bh - 0.02, bz - bd / 2 - 0.005], [bw + 0.06, 0.03, 0.04]))
    return node("Scenery", comps=[{"type": "StaticBatch"}], children=kids)


# --- the area --------------------------------------------------------------------------------------

BENCH_W, BENCH_D, BENCH_Z = 7.0, 1.1, 0.15
SPARE_LENGTH, SPARE_DEPTH = 0.7, 0.22
SPARE_AT = (1.35, BENCH_TOP + PLATE_T / 2, 0.5)  # on the back of the bench, behind the board's line


def spare_panel():
    """An offcut of board on the back of the bench, for the drag controls to shift about."""
    return node("SparePanel", list(SPARE_AT), rot=[0, -8, 0], children=[
        box("Offcut", M["BanCai/Heart"], [0, 0, 0], [SPARE_LENGTH, PLATE_T, SPARE_DEPTH])])


def models():
    mats()
    meshes()
    for board_id in sorted(BOARDS):
        board(board_id)
    for look in LOOKS:
        brush(look)
        groove(look)
        marker(look)
        fall(look)
        exhibition(look)
    clip_model()
    rewards()
    obstacle()
    animations()
    return effects()


def workshop_area(fx):
    base = "WorkshopArea/"
    game = {
        "type": "Game",
        "Punch": {"ref": base + "Press/Carriage"},
        "Hand_R": {"ref": base + "Hand_R"},
        "Hand_L": {"ref": base + "Hand_L"},
        "AudioManagerGameObj": {"ref": base + "MachineSound"},
        "Light": {"ref": base + "WorkshopLight"},
        "Decal": fx["decal"],
        "DecalParent": {"ref": base + "DecalParent"},
        "VFX_Star": fx["star"],
        "VFX_LiHua": fx["lihua"],
        "VFX_Miss": fx["miss"],
        "VFX_Hand": fx["hand"],
        "new_rightblood": {"ref": base + "Hand_R/Blood"},
    }
    hands = {"type": "Hand", "hand_l": {"ref": base + "Hand_L"}, "hand_r": {"ref": base + "Hand_R"}}
    # The controller sets the light to 1.28 at every level entry: far and wide enough that this
    # adds a soft fill to the street's sun rather than a glare.
    light = node("WorkshopLight", [-2.0, 4.5, -4.0], comps=[
        {"type": "Light", "kind": "Point", "color": "#FFF3E2", "intensity": 1.28, "range": 12}])
    sound = node("MachineSound", [0, 0.9, 0.3], comps=[
        {"type": "AudioSource", "clip": "Sounds/MachineHumLoop", "loop": True, "playOnAwake": False,
         "volume": 1.0, "spatialBlend": 0}])
    # The drag controls move an offcut lying on the back of the bench, never the board in play:
    # the controller places its boards and their marker containers itself, and a board pushed off
    # its line would carry its punched spots away from the press. Its (empty) collider container
    # follows it, as the controls expect of a panel.
    drag_fields = {"tfOriginPanel": {"ref": base + "SparePanel"},
                   "tfColliderParent": {"ref": base + "SparePanelColliders"}}
    drag_cube = dict({"type": "DragCube"}, **drag_fields)
    mouse_drag = dict({"type": "MouseDrag"}, **drag_fields)
    cam = camera("WorkshopCamera", list(CAMERA_POS), CAMERA_ROT, 4, CAMERA_FOV, "#8EC9F0")
    cam["tag"] = "MainCamera"  # the drag controls aim through the main camera
    return node("WorkshopArea", children=[
        node("Game", comps=[game, hands, drag_cube, mouse_drag]),
        node("ColliderParent"),
        node("ClipParent"),
        node("FallSlot", list(BIN)),
        node("DecalParent"),
        scenery(),
        press(),
        right_hand(),
        left_hand(),
        spare_panel(),
        node("SparePanelColliders", list(SPARE_AT)),
        # The finger drag follows the table: the bench top, as a volume of the layer it aims at.
        node("DragTable", [0, BENCH_TOP, BENCH_Z], layer="OriginPanel", comps=[
            {"type": "BoxVolume", "isTrigger": False, "center": [0, -0.005, 0], "size": [BENCH_W, 0.01, BENCH_D]}]),
        light,
        sound,
        cam,
    ])
