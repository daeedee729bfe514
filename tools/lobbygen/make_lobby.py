#!/usr/bin/env python3
"""Writes the game scene "lobby" and what it uses: models (templates), materials, meshes and
animations.

    tools/lobbygen/make_lobby.py            # rewrite every file under assets/ it owns
    tools/lobbygen/make_lobby.py OUT_DIR    # write them below another folder instead of assets/
    tools/lobbygen/make_lobby.py --list     # print the files it writes (writes nothing)

Besides the documents it writes lobbygen.manifest.json, the list of them, into the folder; files
the previous manifest there names and this run no longer writes are removed.

The scene holds three areas far apart in x so that no camera sees another one: the workshop at
the world's origin (workshop.py), the level-enter street diorama at x -100 and the level-complete
packing table at x 100. Models are built from the engine's shapes (Box, Cylinder, Sphere, Quad,
Plane) and the mesh files of meshgen.py; every number below is in metres (x right, y up, z away
from the level-enter camera).
"""
import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from docs import (ASSETS, simple_controller, ball, bead, box, camera, clip, curve, cyl, documents, material, node, quad, r, save, shape,  # noqa: E402
                  template, write)
import workshop  # noqa: E402

# --- materials --------------------------------------------------------------------------------

LE = "Materials/LevelEnter/"
M = {}


def mats():
    def m(key, *a, **k):
        M[key] = material(LE + key, *a, **k)

    # Street.
    m("Asphalt", color="#6C7191", gloss=0.1)
    m("RoadLine", shader="Transparent", color="#FFFFFF", texture="Textures/Scene/road_lines")
    m("Zebra", color="#FFFBEF", gloss=0.3)
    m("Curb", color="#FFF1D6")
    m("Sidewalk", color="#F6C99A")
    m("SidewalkSeam", color="#E9B07E")
    m("Grass", color="#FFFFFF", texture="Textures/Scene/grass")
    m("Sky", shader="Unlit", color="#FFFFFF", texture="Textures/Scene/sky")
    m("Cloud", shader="Unlit", color="#FFFFFF")
    m("BlobShadow", shader="Transparent", color="#1E1A4A55")
    # Shop front and neighbours.
    m("Plaster", color="#EFD8B0")
    m("Brick", color="#FFFFFF", texture="Textures/Scene/brick")
    m("BrickBody", color="#C8563C")
    m("ShopWindow", color="#FFFFFF", texture="Textures/Scene/window_shop")
    m("Cornice", color="#FFF4DD", gloss=0.2)
    m("SignBoard", color="#FF5A3C", gloss=0.4)
    m("SignLogo", shader="UnlitTransparent", color="#FFFFFF", texture="Textures/Splash/logo_press")
    m("DoorWood", color="#FFFFFF", texture="Textures/Scene/wood")
    m("DoorFrame", color="#2F8F83")
    m("Brass", color="#FFC21A", gloss=0.8)
    m("WindowGlass", color="#8FD8FF", gloss=0.9)
    m("WindowFrame", color="#FFF8EA")
    m("FlowerBox", color="#E0673A")
    m("Leaves", color="#3CC25A")
    m("LeavesLight", color="#7ADB48")
    m("LeavesDark", color="#22A65A")
    m("Bark", color="#9A5B2E")
    m("FlowerPink", color="#FF5FA2")
    m("FlowerYellow", color="#FFD23F")
    m("HouseMint", color="#7FD6B2")
    m("HousePeach", color="#FFB38A")
    m("Roof", color="#E0584A")
    m("LampPost", color="#2F8F6F", gloss=0.5)
    m("LampGlow", shader="Unlit", color="#FFF3C4")
    m("Hydrant", color="#F0443A", gloss=0.6)
    m("BenchWood", color="#FFFFFF", texture="Textures/Scene/wood")
    # Minibus: slot 0 of the body is the under-coat, slot 1 the paint drawn over it.
    m("Minibus/Body", color="#F4F1EA")
    m("Minibus/Paint_White", color="#FFFFFF", texture="Textures/Scene/minibus_paint_white", gloss=0.7)
    m("Minibus/Paint_Yellow", color="#FFFFFF", texture="Textures/Scene/minibus_paint_yellow", gloss=0.7)
    m("Minibus/Paint_Blue", color="#FFFFFF", texture="Textures/Scene/minibus_paint_blue", gloss=0.7)
    m("Minibus/Paint_Red", color="#FFFFFF", texture="Textures/Scene/minibus_paint_red", gloss=0.7)
    m("Minibus/Roof", color="#FFFDF6", gloss=0.5)
    m("Minibus/Glass", shader="Transparent", color="#A8E6FF4D", gloss=0.9)
    m("Minibus/Trim", color="#2E3050", gloss=0.4)
    m("Minibus/Chrome", color="#E8F1FF", texture="Textures/Scene/metal", gloss=0.9)
    m("Minibus/Tyre", color="#2A2740", gloss=0.1)
    m("Minibus/Hub", color="#EEF3FA", gloss=0.8)
    m("Minibus/HubCap", color="#FFC21A", gloss=0.7)
    m("Minibus/Headlight", shader="Unlit", color="#FFF7D1")
    m("Minibus/Taillight", shader="Unlit", color="#FF4A3D")
    m("Minibus/Indicator", shader="Unlit", color="#FFA928")
    m("Minibus/Interior", color="#463C6E")
    m("Minibus/Seat", color="#E8483F")
    m("Minibus/Doorway", color="#2A2346")
    # Driver.
    m("Driver/Skin", color="#E8AD84")
    m("Driver/Face", color="#FFFFFF", texture="Textures/Scene/driver_face")
    m("Driver/Cap", color="#1D488C", gloss=0.3)
    m("Driver/Shirt", color="#4FA3FF")
    # Customer (its body materials are the Mater list of the controller, under Materials/Character).
    m("Customer/Skin", color="#FFD3B0")
    m("Customer/Face", color="#FFFFFF", texture="Textures/Scene/face_1")
    m("Customer/Hair", color="#774F32")
    m("Customer/Trousers", color="#3F6FD8")
    m("Customer/Shoes", color="#5A3A1E", gloss=0.4)
    # Order bubble.
    m("Bubble/Body", color="#FFFFFF", gloss=0.5)
    m("Bubble/Outline", shader="Unlit", color="#2E3B8C")
    m("Bubble/Item", shader="UnlitTransparent", color="#FFFFFF", texture="Textures/JinDu/Star")

    # The customer's body colours, drawn by LevelEnter.CharaMa (the last entry is never drawn, so
    # the first one is repeated at the end).
    for name, col in [("Shirt_Coral", "#FF6B5B"), ("Shirt_Teal", "#1EC8B0"), ("Shirt_Sunny", "#FFC83A"),
                      ("Shirt_Grape", "#9B6BFF")]:
        M["Chara/" + name] = material("Materials/Character/" + name, color=col, gloss=0.3)
    # Named by the press rows that bring their own customer (mater_chara).
    M["Chara/Moon"] = material("Character/Chara_Moon", color="#6A4FE0", gloss=0.5)
    M["Chara/Sun"] = material("Character/Chara_Sun", color="#FF9A1F", gloss=0.5)

    # The level-complete room (the workshop has materials of its own, tools/lobbygen/workshop.py).
    def c(key, *a, **k):
        M["Set/" + key] = material("Materials/LevelCom/" + key, *a, **k)

    c("Floor", color="#C99A6A", texture="Textures/Scene/wood")
    c("Skirting", color="#FFF4DD")
    c("BenchTop", color="#E8C9A0", texture="Textures/Scene/board_wood")
    c("BenchLeg", color="#FF8A1F", gloss=0.5)
    c("WallPeach", color="#F7B48E")
    # The lower wall is painted panelling: a fresh mint with darker grooves between the boards.
    c("Panel", color="#7FD1BE", gloss=0.2)
    c("PanelGroove", color="#5AAE9C")
    c("FrameWood", color="#8A5A34", gloss=0.3)
    c("Cardboard", color="#C98A4B", gloss=0.1)
    c("CardboardDark", color="#A8703A", gloss=0.1)
    c("Tape", color="#FFE08A", gloss=0.6)


# --- level-enter models -----------------------------------------------------------------------

VAN_L, VAN_W = 3.8, 1.9           # length (x) and width (z)
BODY_Y0, BODY_Y1 = 0.3, 1.3       # painted lower body
ROOF_Y = 2.12                     # underside of the roof
WHEEL_R = 0.36
WHEEL_X, WHEEL_Z = 1.22, 0.84
DOOR_X0, DOOR_X1 = -0.56, 0.44    # the sliding door's front and rear edges (closed)
DOOR_SLIDE = 1.02                 # how far it slides back
# Depths along the near side (z): body face -0.95, arch rings -0.955, doorway -0.958, door -0.965
# closed and -0.978 stepped out (still behind the tyres' faces at -0.99, so it slides behind them).
DOOR_Z = -VAN_W / 2 - 0.015
DOOR_Z_OUT = -VAN_W / 2 - 0.028


def wheel(name, x, z):
    side = -1 if z < 0 else 1
    return node(name, [x, WHEEL_R, z], children=[
        cyl("Tyre", M["Minibus/Tyre"], [0, 0, 0], [2 * WHEEL_R, 0.3, 2 * WHEEL_R], rot=[90, 0, 0]),
        cyl("Hub", M["Minibus/Hub"], [0, 0, side * 0.012], [0.34, 0.3, 0.34], rot=[90, 0, 0]),
        cyl("Cap", M["Minibus/HubCap"], [0, 0, side * 0.02], [0.13, 0.3, 0.13], rot=[90, 0, 0]),
    ])


def minibus():
    hl, hw = VAN_L / 2, VAN_W / 2
    body_h = BODY_Y1 - BODY_Y0
    up_h = ROOF_Y - BODY_Y1
    up_y = (BODY_Y1 + ROOF_Y) / 2
    kids = []
    # Painted body: one box whose second material slot is the paint (LevelEnter.CarMar).
    kids.append(box("SM_MianBaoChe", [M["Minibus/Body"], M["Minibus/Paint_White"]],
                    [0, (BODY_Y0 + BODY_Y1) / 2, 0], [VAN_L, body_h, VAN_W]))
    # The white belt along the top of the paint, in two parts: the open doorway shows no belt.
    front_len, rear_len = DOOR_X0 + hl + 0.03, hl + 0.03 - DOOR_X1
    kids.append(box("BeltlineFront", M["Minibus/Roof"], [-hl - 0.03 + front_len / 2, BODY_Y1 + 0.03, 0],
                    [front_len, 0.08, VAN_W + 0.06]))
    kids.append(box("BeltlineRear", M["Minibus/Roof"], [hl + 0.03 - rear_len / 2, BODY_Y1 + 0.03, 0],
                    [rear_len, 0.08, VAN_W + 0.06]))
    kids.append(box("Sill", M["Minibus/Trim"], [0, BODY_Y0 + 0.04, 0], [VAN_L - 0.3, 0.1, VAN_W + 0.04]))
    kids.append(box("Interior", M["Minibus/Interior"], [0, BODY_Y1 + 0.075, 0], [VAN_L - 0.1, 0.02, VAN_W - 0.1]))
    # Upper cabin: white pillars around see-through glass, so the driver shows inside.
    pillars = [(-hl + 0.07, 0.14), (-0.62, 0.12), (DOOR_X1 + 0.06, 0.12), (1.2, 0.1), (hl - 0.07, 0.14)]
    for i, (px, pw) in enumerate(pillars):
        for sz, sname in ((-1, "N"), (1, "F")):
            kids.append(box(f"Pillar{i}{sname}", M["Minibus/Roof"], [px, up_y, sz * (hw - 0.01)], [pw, up_h, 0.08]))
    kids.append(box("GlassNear", M["Minibus/Glass"], [0, up_y, -hw + 0.03], [VAN_L - 0.1, up_h - 0.04, 0.02]))
    kids.append(box("GlassFar", M["Minibus/Glass"], [0, up_y, hw - 0.03], [VAN_L - 0.1, up_h - 0.04, 0.02]))
    kids.append(box("Windscreen", M["Minibus/Glass"], [-hl + 0.03, up_y, 0], [0.02, up_h - 0.04, VAN_W - 0.16]))
    kids.append(box("RearWindow", M["Minibus/Glass"], [hl - 0.03, up_y, 0], [0.02, up_h - 0.04, VAN_W - 0.16]))
    kids.append(box("Roof", M["Minibus/Roof"], [0, ROOF_Y + 0.06, 0], [VAN_L + 0.02, 0.12, VAN_W - 0.2]))
    for sz, sname in ((-1, "Near"), (1, "Far")):
        kids.append(cyl("RoofEdge" + sname, M["Minibus/Roof"], [0, ROOF_Y + 0.02, sz * (hw - 0.12)],
                        [0.24, VAN_L + 0.02, 0.24], rot=[0, 0, 90]))
    kids.append(box("RoofRackL", M["Minibus/Chrome"], [0.1, ROOF_Y + 0.19, -0.5], [2.4, 0.05, 0.05]))
    kids.append(box("RoofRackR", M["Minibus/Chrome"], [0.1, ROOF_Y + 0.19, 0.5], [2.4, 0.05, 0.05]))
    # Nose and tail.
    kids.append(box("BumperFront", M["Minibus/Trim"], [-hl - 0.05, 0.42, 0], [0.16, 0.2, VAN_W + 0.08]))
    kids.append(box("BumperRear", M["Minibus/Trim"], [hl + 0.05, 0.42, 0], [0.16, 0.2, VAN_W + 0.08]))
    for sz, sname in ((-1, "N"), (1, "F")):
        kids.append(cyl("CornerFront" + sname, M["Minibus/Trim"], [-hl + 0.02, 0.42, sz * (hw + 0.0)],
                        [0.24, 0.2, 0.24]))
        kids.append(cyl("CornerRear" + sname, M["Minibus/Trim"], [hl - 0.02, 0.42, sz * (hw + 0.0)],
                        [0.24, 0.2, 0.24]))
        kids.append(cyl("HeadlightRim" + sname, M["Minibus/Chrome"], [-hl - 0.01, 0.86, sz * 0.6],
                        [0.36, 0.04, 0.36], rot=[0, 0, 90]))
        kids.append(cyl("Headlight" + sname, M["Minibus/Headlight"], [-hl - 0.03, 0.86, sz * 0.6],
                        [0.28, 0.04, 0.28], rot=[0, 0, 90]))
        kids.append(box("Indicator" + sname, M["Minibus/Indicator"], [-hl - 0.01, 0.62, sz * 0.72], [0.03, 0.08, 0.2]))
        kids.append(box("Taillight" + sname, M["Minibus/Taillight"], [hl + 0.01, 0.95, sz * 0.74], [0.03, 0.28, 0.16]))
        kids.append(box("Mirror" + sname, M["Minibus/Trim"], [-hl + 0.2, BODY_Y1 + 0.25, sz * (hw + 0.12)],
                        [0.08, 0.18, 0.12]))
    kids.append(cyl("Badge", M["Minibus/Roof"], [-hl - 0.02, 1.02, 0], [0.3, 0.03, 0.3], rot=[0, 0, 90]))
    kids.append(box("Grille", M["Minibus/Trim"], [-hl - 0.01, 0.62, 0], [0.03, 0.14, 0.8]))
    kids.append(box("Visor", M["Minibus/Roof"], [-hl - 0.06, ROOF_Y, 0], [0.14, 0.06, VAN_W - 0.2]))
    # Wheels turn about z (the axle) while the van drives in.
    for name, x, z in (("WheelFN", -WHEEL_X, -WHEEL_Z), ("WheelFF", -WHEEL_X, WHEEL_Z),
                       ("WheelRN", WHEEL_X, -WHEEL_Z), ("WheelRF", WHEEL_X, WHEEL_Z)):
        kids.append(wheel(name, x, z))
        side = -1 if z < 0 else 1
        kids.append(cyl("Arch" + name[5:], M["Minibus/Trim"], [x, WHEEL_R, side * (hw + 0.005)],
                        [2 * WHEEL_R + 0.16, 0.01, 2 * WHEEL_R + 0.16], rot=[90, 0, 0]))
    # Interior seen through the glass.
    kids.append(box("Dashboard", M["Minibus/Trim"], [-hl + 0.25, BODY_Y1 + 0.1, 0], [0.35, 0.22, VAN_W - 0.2]))
    kids.append(cyl("SteeringWheel", M["Minibus/Trim"], [-hl + 0.5, BODY_Y1 + 0.25, -0.3], [0.4, 0.04, 0.4],
                    rot=[0, 0, 60]))
    kids.append(box("SeatDriver", M["Minibus/Seat"], [-0.78, BODY_Y1 + 0.25, -0.3], [0.16, 0.62, 0.62]))
    kids.append(box("SeatBench", M["Minibus/Seat"], [1.0, BODY_Y1 + 0.2, 0], [0.2, 0.5, VAN_W - 0.3]))
    # The sliding door: an outline on the paint; while it slides back, the dark doorway grows
    # behind it from the front edge.
    dw = DOOR_X1 - DOOR_X0
    dh = ROOF_Y - BODY_Y0 - 0.06
    dy = BODY_Y0 + 0.03 + dh / 2
    t = 0.045
    door = node("Door", [(DOOR_X0 + DOOR_X1) / 2, 0, DOOR_Z], children=[
        box("EdgeFront", M["Minibus/Trim"], [-dw / 2, dy, 0], [t, dh, 0.02]),
        box("EdgeRear", M["Minibus/Trim"], [dw / 2, dy, 0], [t, dh, 0.02]),
        box("EdgeTop", M["Minibus/Trim"], [0, dy + dh / 2, 0], [dw + t, t, 0.02]),
        box("EdgeBottom", M["Minibus/Trim"], [0, dy - dh / 2, 0], [dw + t, t, 0.02]),
        box("Belt", M["Minibus/Roof"], [0, BODY_Y1 + 0.03, -0.005], [dw, 0.08, 0.02]),
        box("Handle", M["Minibus/Chrome"], [dw / 2 - 0.14, 1.05, -0.02], [0.16, 0.05, 0.04]),
    ])
    kids.append(door)
    kids.append(node("DoorOpening", [DOOR_X0, 0, -VAN_W / 2 - 0.008], scale=[0.01, 1, 1], active=False, children=[
        box("Doorway", M["Minibus/Doorway"], [0.5, dy, 0], [1.0, dh, 0.01]),
    ]))
    # A soft shadow under the van.
    kids.append(box("Shadow", M["BlobShadow"], [0, 0.012, 0], [VAN_L + 0.3, 0.01, VAN_W + 0.25]))
    # The parts that never move on the van (all but the painted body, the wheels and the door) are
    # merged into a few meshes; they ride along with the van as children of "Static".
    moving = [k for k in kids if k["name"] in ("SM_MianBaoChe", "Door", "DoorOpening") or k["name"].startswith("Wheel")]
    fixed = [k for k in kids if k not in moving]
    kids = moving + [node("Static", comps=[{"type": "StaticBatch"}], children=fixed)]
    return template("Model/LevelEnter/Minibus", node("Minibus", children=kids))


def driver():
    # Sits at its origin (the floor of the van), facing the camera (-z), waving with its near arm.
    y0 = BODY_Y1 - 0.45
    torso_y = y0 + 0.38
    head_y = torso_y + 0.52
    kids = [
        box("Torso", M["Driver/Shirt"], [0, torso_y, 0], [0.5, 0.56, 0.36]),
        node("Head", [0, head_y - 0.22, 0], children=[
            box("Skull", M["Driver/Skin"], [0, 0.22, 0], [0.44, 0.44, 0.42]),
            quad("Face", M["Driver/Face"], [0, 0.22, -0.212], [0.44, 0.44]),
            box("Cap", M["Driver/Cap"], [0, 0.47, 0.0], [0.46, 0.08, 0.44]),
            box("Brim", M["Driver/Cap"], [0, 0.43, -0.25], [0.4, 0.03, 0.14]),
        ]),
        # The waving arm hangs from the shoulder; the wave turns it about z.
        node("ArmWave", [0.3, torso_y + 0.22, -0.02], rot=[0, 0, 8], children=[
            box("Sleeve", M["Driver/Shirt"], [0, -0.12, 0], [0.15, 0.26, 0.15]),
            box("Forearm", M["Driver/Skin"], [0, -0.34, 0], [0.12, 0.22, 0.12]),
            ball("Hand", M["Driver/Skin"], [0, -0.48, 0], [0.16, 0.16, 0.16]),
        ]),
        node("ArmRest", [-0.3, torso_y + 0.22, -0.02], rot=[-60, 0, -10], children=[
            box("Sleeve", M["Driver/Shirt"], [0, -0.12, 0], [0.15, 0.26, 0.15]),
            box("Forearm", M["Driver/Skin"], [0, -0.34, 0], [0.12, 0.22, 0.12]),
        ]),
    ]
    comps = [{"type": "Animator", "controller": "Animations/LevelEnter/DriverController"}]
    return template("Model/LevelEnter/Driver", node("Driver", comps=comps, children=kids))


def customer():
    # Stands at its origin facing the camera (-z). "Body" carries the look LevelEnter changes.
    kids = [
        box("ShoeL", M["Customer/Shoes"], [-0.13, 0.05, -0.04], [0.2, 0.1, 0.3]),
        box("ShoeR", M["Customer/Shoes"], [0.13, 0.05, -0.04], [0.2, 0.1, 0.3]),
        box("LegL", M["Customer/Trousers"], [-0.13, 0.4, 0], [0.2, 0.62, 0.22]),
        box("LegR", M["Customer/Trousers"], [0.13, 0.4, 0], [0.2, 0.62, 0.22]),
        node("Body", [0, 0.98, 0], scale=[0.58, 0.62, 0.34],
             comps=[{"type": "SkinnedMeshRenderer", "mesh": "Box", "materials": [M["Chara/Shirt_Coral"]]}]),
        box("ArmL", M["Customer/Skin"], [-0.37, 0.98, 0], [0.13, 0.52, 0.14], rot=[0, 0, -8]),
        box("ArmR", M["Customer/Skin"], [0.37, 0.98, 0], [0.13, 0.52, 0.14], rot=[0, 0, 8]),
        box("Neck", M["Customer/Skin"], [0, 1.32, 0], [0.2, 0.08, 0.2]),
        box("Head", M["Customer/Skin"], [0, 1.6, 0], [0.56, 0.52, 0.5]),
        quad("Face", M["Customer/Face"], [0, 1.6, -0.252], [0.56, 0.52]),
        box("Hair", M["Customer/Hair"], [0, 1.88, 0.02], [0.6, 0.1, 0.54]),
        box("HairBack", M["Customer/Hair"], [0, 1.66, 0.24], [0.6, 0.48, 0.08]),
        cyl("Shadow", M["BlobShadow"], [0, 0.012, 0], [0.95, 0.01, 0.7]),
    ]
    return template("Model/LevelEnter/Customer", node("Customer", children=kids))


def bubble():
    # "Body" is the white bubble; "Item" the picture of the press head in use (set by LevelEnter),
    # carrying the outline and the little puffs so that they show and hide with the picture.
    w, h, d = 1.9, 1.5, 0.5
    pic = 1.15  # the picture's size; the item's children are placed in its (scaled) space
    item_z = -d / 2 - 0.03

    def under_item(name, mat, pos, size):
        return ball(name, mat, [v / pic for v in pos], [v / pic for v in size])

    kids = [
        ball("Body", M["Bubble/Body"], [0, 0, 0], [w, h, d]),
        quad("Item", M["Bubble/Item"], [0, 0.02, item_z], [pic, pic], children=[
            under_item("Outline", M["Bubble/Outline"], [0, -0.02, -item_z + 0.06], [w + 0.12, h + 0.12, d - 0.1]),
            under_item("Puff1", M["Bubble/Body"], [-0.78, -0.9, -item_z], [0.36, 0.32, 0.2]),
            under_item("Puff1Outline", M["Bubble/Outline"], [-0.78, -0.9, -item_z + 0.04], [0.44, 0.4, 0.14]),
            under_item("Puff2", M["Bubble/Body"], [-1.02, -1.18, -item_z], [0.22, 0.2, 0.14]),
            under_item("Puff2Outline", M["Bubble/Outline"], [-1.02, -1.18, -item_z + 0.03], [0.29, 0.27, 0.1]),
        ]),
    ]
    return template("Model/LevelEnter/Bubble", node("Bubble", children=kids))


def tree():
    kids = [
        cyl("Planter", M["Curb"], [0, 0.08, 0], [0.9, 0.16, 0.9]),
        cyl("Soil", M["Bark"], [0, 0.165, 0], [0.75, 0.01, 0.75]),
        cyl("Trunk", M["Bark"], [0, 1.1, 0], [0.26, 2.0, 0.26]),
        ball("Crown", M["Leaves"], [0, 2.55, 0], [1.9, 1.6, 1.7]),
        ball("CrownLeft", M["LeavesDark"], [-0.55, 2.2, 0.1], [1.2, 1.05, 1.1]),
        ball("CrownTop", M["LeavesLight"], [0.25, 3.1, -0.2], [1.15, 1.0, 1.0]),
    ]
    return template("Model/LevelEnter/Tree", node("Tree", children=kids))


def flower_box(name, pos, width):
    kids = [box("Box", M["FlowerBox"], [0, 0, 0], [width, 0.22, 0.3])]
    n = max(2, int(width / 0.28))
    for i in range(n):
        x = -width / 2 + (i + 0.5) * width / n
        kids.append(ball(f"Leaf{i}", M["Leaves"] if i % 2 else M["LeavesLight"], [x, 0.16, 0], [0.3, 0.22, 0.26]))
        kids.append(bead(f"Bloom{i}", M["FlowerPink"] if i % 2 else M["FlowerYellow"], [x + 0.04, 0.27, -0.08],
                         [0.12, 0.12, 0.12]))
    return node(name, pos, children=kids)


def shop_front():
    # Front face at z 0 facing the street (-z), ground at y 0, 9 m wide, one storey under a sign.
    wdt, hgt = 9.0, 3.6
    kids = [
        box("Wall", M["BrickBody"], [0, hgt / 2, 0.35], [wdt, hgt, 0.7]),
        box("Attic", M["Plaster"], [0, hgt + 0.6, 0.45], [wdt, 1.2, 0.7]),
        quad("ShopWindow", M["ShopWindow"], [-1.2, 1.85, -0.012], [3.4, 3.4]),
        box("WindowLedge", M["Cornice"], [-1.2, 0.2, -0.06], [3.3, 0.12, 0.14]),
        flower_box("Planter", [-1.2, 0.36, -0.26], 2.8),
        box("DoorFrame", M["DoorFrame"], [2.45, 1.25, -0.03], [1.45, 2.5, 0.08]),
        box("Door", M["DoorWood"], [2.45, 1.15, -0.06], [1.15, 2.25, 0.06]),
        box("DoorGlass", M["WindowGlass"], [2.45, 1.65, -0.1], [0.7, 0.8, 0.03]),
        bead("DoorKnob", M["Brass"], [2.85, 1.08, -0.12], [0.12, 0.12, 0.12]),
        box("DoorStep", M["Cornice"], [2.45, 0.05, -0.2], [1.6, 0.1, 0.4]),
        box("SignTrim", M["Cornice"], [0, hgt + 0.45, -0.06], [7.0, 1.12, 0.12]),
        box("SignBoard", M["SignBoard"], [0, hgt + 0.45, -0.12], [6.7, 0.9, 0.2]),
        quad("SignLogo", M["SignLogo"], [-2.7, hgt + 0.45, -0.24], [0.86, 0.86]),
        quad("SignLogo2", M["SignLogo"], [2.7, hgt + 0.45, -0.24], [0.86, 0.86]),
        box("Cornice", M["Cornice"], [0, hgt + 1.28, 0.35], [wdt + 0.3, 0.25, 0.95]),
        box("Parapet", M["Roof"], [0, hgt + 1.5, 0.5], [wdt + 0.1, 0.22, 0.6]),
    ]
    # Brick skin in panels (the picture stretches over each), so that the bricks keep their size.
    cols, rows = 3, 2
    pw, ph = wdt / cols, hgt / rows
    for c in range(cols):
        for rr in range(rows):
            kids.append(quad(f"Brick{c}{rr}", M["Brick"], [-wdt / 2 + (c + 0.5) * pw, (rr + 0.5) * ph, -0.005], [pw, ph]))
    return template("Model/LevelEnter/ShopFront", node("ShopFront", children=kids))


def house(name, mat, wdt, hgt):
    kids = [box("Walls", mat, [0, hgt / 2, 2.0], [wdt, hgt, 4.0]),
            box("Roof", M["Roof"], [0, hgt + 0.2, 2.0], [wdt + 0.3, 0.4, 4.3])]
    for rr, y in enumerate((2.0, 5.0)):
        for c, x in enumerate((-wdt / 4, wdt / 4)):
            kids.append(box(f"Window{rr}{c}", M["WindowGlass"], [x, y, -0.02], [1.0, 1.3, 0.06]))
            kids.append(box(f"Frame{rr}{c}", M["WindowFrame"], [x, y, 0.0], [1.2, 1.5, 0.04]))
    return node(name, children=kids)


def houses():
    return template("Model/LevelEnter/Neighbours", node("Neighbours", children=[
        node("Left", [-8.8, 0, 0.4], children=[house("House", M["HouseMint"], 8.0, 7.2)]),
        node("Right", [8.8, 0, 0.6], children=[house("House", M["HousePeach"], 8.0, 6.6)]),
    ]))


def street_lamp():
    return template("Model/LevelEnter/StreetLamp", node("StreetLamp", children=[
        cyl("Foot", M["LampPost"], [0, 0.15, 0], [0.3, 0.3, 0.3]),
        cyl("Post", M["LampPost"], [0, 1.9, 0], [0.12, 3.6, 0.12]),
        box("Arm", M["LampPost"], [-0.3, 3.6, 0], [0.7, 0.07, 0.07]),
        cyl("Hood", M["LampPost"], [-0.6, 3.55, 0], [0.46, 0.12, 0.46]),
        ball("Glow", M["LampGlow"], [-0.6, 3.42, 0], [0.32, 0.26, 0.32]),
    ]))


def hydrant():
    return template("Model/LevelEnter/Hydrant", node("Hydrant", children=[
        cyl("Barrel", M["Hydrant"], [0, 0.3, 0], [0.3, 0.6, 0.3]),
        ball("Top", M["Hydrant"], [0, 0.62, 0], [0.3, 0.24, 0.3]),
        cyl("Nozzle", M["Brass"], [0, 0.38, -0.14], [0.12, 0.1, 0.12], rot=[90, 0, 0]),
        cyl("SideL", M["Hydrant"], [-0.18, 0.4, 0], [0.1, 0.12, 0.1], rot=[0, 0, 90]),
        cyl("SideR", M["Hydrant"], [0.18, 0.4, 0], [0.1, 0.12, 0.1], rot=[0, 0, 90]),
    ]))


def bench():
    kids = [box("Seat", M["BenchWood"], [0, 0.45, 0], [1.6, 0.08, 0.45]),
            box("Back", M["BenchWood"], [0, 0.8, 0.2], [1.6, 0.35, 0.06])]
    for i, x in enumerate((-0.65, 0.65)):
        kids.append(box(f"Leg{i}", M["LampPost"], [x, 0.22, 0.0], [0.07, 0.45, 0.4]))
    return template("Model/LevelEnter/Bench", node("Bench", children=kids))


# --- level-enter street -----------------------------------------------------------------------

CAR_SLOT = [-0.2, 0, -1.3]   # where the van parks (its centre on the road)
CUSTOMER_AT = [-3.2, 0.16, 0.1]
SIDEWALK_Y = 0.16
SHOP_Z = 3.6


NEAR_CURB_Z = -6.6  # the road runs between the two curbs, along x


def road():
    kids = []
    kids.append(shape("Asphalt", "Plane", M["Asphalt"], [0, 0, -3.3], [40, 1, 7.2]))
    # Lane line: one dash per tile of the picture.
    for i in range(12):
        kids.append(shape(f"Lane{i}", "Plane", M["RoadLine"], [-16.5 + i * 3.0, 0.004, -3.45], [3.0, 1, 0.45]))
    # Zebra crossing on the left of the shop, from curb to curb.
    for i in range(7):
        kids.append(box(f"Zebra{i}", M["Zebra"], [-5.0, 0.005, -0.7 - i * 0.86], [2.2, 0.01, 0.46]))
    kids.append(cyl("Manhole", M["Minibus/Trim"], [2.6, 0.003, -4.9], [0.9, 0.006, 0.9]))
    kids.append(cyl("ManholeRim", M["SidewalkSeam"], [2.6, 0.002, -4.9], [1.05, 0.004, 1.05]))
    # The far side: curb, pavement with seams, grass behind the houses.
    kids.append(box("Curb", M["Curb"], [0, 0.09, 0.08], [40, 0.18, 0.16]))
    kids.append(box("Sidewalk", M["Sidewalk"], [0, SIDEWALK_Y / 2, 0.16 + 3.0], [40, SIDEWALK_Y, 6.0]))
    for i in range(8):
        kids.append(box(f"Seam{i}", M["SidewalkSeam"], [-10.5 + i * 3.0, SIDEWALK_Y + 0.002, 1.9], [0.05, 0.01, 3.4]))
    kids.append(box("SeamLong", M["SidewalkSeam"], [0, SIDEWALK_Y + 0.002, 1.9], [40, 0.01, 0.05]))
    kids.append(shape("Grass", "Plane", M["Grass"], [0, -0.01, 12], [60, 1, 14]))
    # The near side, in front of the camera: curb, pavement, a hedge with flowers.
    nz = NEAR_CURB_Z
    kids.append(box("NearCurb", M["Curb"], [0, 0.09, nz - 0.08], [40, 0.18, 0.16]))
    kids.append(box("NearSidewalk", M["Sidewalk"], [0, SIDEWALK_Y / 2, nz - 0.16 - 2.0], [40, SIDEWALK_Y, 4.0]))
    kids.append(box("Hedge", M["LeavesDark"], [0, 0.42, nz - 2.9], [40, 0.52, 0.8]))
    for i in range(8):
        x = -6.4 + i * 1.8
        kids.append(ball(f"HedgeTop{i}", M["Leaves"] if i % 2 else M["LeavesLight"], [x, 0.7, nz - 2.85],
                         [1.6, 0.32, 0.78]))
        for k, dx in enumerate((-0.35, 0.3)):
            kids.append(bead(f"HedgeFlower{i}{k}", M["FlowerPink"] if (i + k) % 2 else M["FlowerYellow"],
                             [x + dx, 0.8, nz - 3.2], [0.13, 0.13, 0.13]))
    for i in range(4):
        kids.append(cyl(f"Bollard{i}", M["LampPost"], [-4.0 + i * 2.6, 0.45, nz - 0.5], [0.16, 0.6, 0.16]))
    return node("Street", children=kids)


def sky():
    kids = [quad("Sky", M["Sky"], [0, 10, 40], [110, 48])]
    for i, (x, y, s) in enumerate(((-6.5, 9.0, 1.0), (3.5, 10.2, 1.3), (11.0, 8.6, 0.9))):
        kids.append(ball(f"Cloud{i}a", M["Cloud"], [x, y, 38], [3.2 * s, 1.3 * s, 0.5]))
        kids.append(ball(f"Cloud{i}b", M["Cloud"], [x + 1.1 * s, y + 0.45 * s, 37.9], [2.2 * s, 1.5 * s, 0.5]))
        kids.append(ball(f"Cloud{i}c", M["Cloud"], [x - 1.2 * s, y + 0.2 * s, 37.9], [1.8 * s, 1.1 * s, 0.5]))
    return node("Backdrop", children=kids)


# The three areas lie 100 apart in x: the workshop at the origin (its controller works in world
# coordinates), the street to its left and the packing table to its right.
LEVEL_ENTER_X = -100.0
LEVEL_COM_X = 100.0

# Placed in the level-enter root's space.
LE_CAMERA_POS = [-5.0, 4.9, -16.5]
LE_CAMERA_ROT = [15.0, 15.0, 0]
LE_CAMERA_FOV = 44


def level_enter():
    car_children = [
        node("Driver", [-1.08, -0.15, -0.28], rot=[0, 18, 0], scale=1.1, template="Model/LevelEnter/Driver"),
        node("Bubble", [-0.35, 3.6, -0.35], rot=[0, LE_CAMERA_ROT[1], 0], template="Model/LevelEnter/Bubble"),
    ]
    car_slot = node("CarSlot", CAR_SLOT, comps=[
        {"type": "Animator", "controller": "Animations/LevelEnter/MinibusController"}],
        children=[node("Car", template="Model/LevelEnter/Minibus", children=car_children)])
    sun = node("Sun", [0, 12, 0], [48, 32, 0], comps=[
        {"type": "Light", "kind": "Directional", "color": "#FFF3E2", "intensity": 0.85}])
    ambience = node("StreetAmbience", comps=[
        {"type": "AudioSource", "clip": "Sounds/StreetAmbienceLoop", "loop": True, "playOnAwake": False,
         "volume": 1.0, "spatialBlend": 0}])
    cam = camera("LevelEnterCamera", LE_CAMERA_POS, LE_CAMERA_ROT, 3, LE_CAMERA_FOV, "#8FD3FF")
    base = "LevelEnter/"
    controller = {
        "type": "LevelEnter",
        "BubbleSlot": {"ref": base + "CarSlot/Car/Bubble/Body"},
        "Light": {"ref": base + "Sun"},
        "Audio": {"ref": base + "StreetAmbience"},
        "Anim": {"ref": base + "CarSlot"},
        "Chara": {"ref": base + "Customer/Body"},
        # The draw never picks the last entry: the first is repeated at the end.
        "Mater": [M["Chara/Shirt_Coral"], M["Chara/Shirt_Teal"], M["Chara/Shirt_Sunny"], M["Chara/Shirt_Grape"],
                  M["Chara/Shirt_Coral"]],
        "CarMater": [M["Minibus/Paint_White"], M["Minibus/Paint_Yellow"], M["Minibus/Paint_Blue"],
                     M["Minibus/Paint_Red"], M["Minibus/Paint_White"]],
    }
    # Everything that never moves nor changes its looks is merged into a few meshes (StaticBatch).
    scenery = node("Scenery", comps=[{"type": "StaticBatch"}], children=[
        sky(),
        road(),
        node("ShopFront", [0.2, SIDEWALK_Y, SHOP_Z], template="Model/LevelEnter/ShopFront"),
        node("Neighbours", [0, SIDEWALK_Y, SHOP_Z], template="Model/LevelEnter/Neighbours"),
        node("TreeLeft", [-3.3, SIDEWALK_Y, 2.1], template="Model/LevelEnter/Tree"),
        node("TreeRight", [4.0, SIDEWALK_Y, 2.2], rot=[0, 40, 0], template="Model/LevelEnter/Tree"),
        node("StreetLamp", [2.9, SIDEWALK_Y, 0.55], template="Model/LevelEnter/StreetLamp"),
        node("Hydrant", [-1.0, SIDEWALK_Y, 0.6], template="Model/LevelEnter/Hydrant"),
        node("Bench", [4.8, SIDEWALK_Y, 2.6], template="Model/LevelEnter/Bench"),
    ])
    kids = [
        scenery,
        node("Customer", CUSTOMER_AT, rot=[0, -5, 0], template="Model/LevelEnter/Customer"),
        car_slot,
        sun,
        ambience,
        cam,
    ]
    return node("LevelEnter", [LEVEL_ENTER_X, 0, 0], comps=[controller], children=kids)


# --- workshop and level-complete placeholders ---------------------------------------------------

PANEL_H, PANEL_BOARD = 1.2, 0.3  # the panelling's height and the width of one of its boards


def room(wall, width=12.0, depth=10.0):
    """Floor and three walls; the back wall panelled up to a rail, with a skirting board, and the
    pictures of the pieces hung on it left and right of the box (the middle is behind the stars)."""
    kids = [shape("Floor", "Plane", M["Set/Floor"], [0, 0, 0], [width, 1, depth])]
    for name, pos, size in (("BackWall", [0, 3.0, depth / 2], [width, 6.0, 0.2]),
                            ("LeftWall", [-width / 2, 3.0, 0], [0.2, 6.0, depth]),
                            ("RightWall", [width / 2, 3.0, 0], [0.2, 6.0, depth])):
        kids.append(box(name, wall, pos, size))
    z = depth / 2 - 0.1
    kids.append(box("BackPanel", M["Set/Panel"], [0, PANEL_H / 2, z - 0.01], [width, PANEL_H, 0.02]))
    # Grooves between the boards over the part the camera sees.
    for i in range(-8, 9):
        kids.append(box(f"PanelGroove{i + 8}", M["Set/PanelGroove"], [r(i * PANEL_BOARD), PANEL_H / 2, z - 0.025],
                        [0.025, PANEL_H - 0.1, 0.005]))
    kids.append(box("BackRail", M["Set/Skirting"], [0, PANEL_H + 0.02, z - 0.03], [width, 0.08, 0.04]))
    kids.append(box("Skirting", M["Set/Skirting"], [0, 0.08, z - 0.03], [width, 0.16, 0.04]))
    for i, (look, x) in enumerate((("Heart", -1.35), ("Moon", 1.35))):
        kids.append(box(f"PictureFrame{i}", M["Set/FrameWood"], [x, 0.72, z - 0.04], [0.62, 0.62, 0.03]))
        kids.append(box(f"PictureMat{i}", M["Set/Skirting"], [x, 0.72, z - 0.058], [0.52, 0.52, 0.005]))
        kids.append(quad(f"Picture{i}", workshop.M["Badge/" + look], [x, 0.72, z - 0.062], [0.44, 0.44]))
    return kids


def packing_table():
    w, d, top = 3.0, 1.4, 0.88
    kids = [box("Top", M["Set/BenchTop"], [0, top, 0], [w, 0.1, d])]
    for i, (x, z) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        kids.append(box(f"Leg{i}", M["Set/BenchLeg"], [x * (w / 2 - 0.1), top / 2 - 0.03, z * (d / 2 - 0.1)],
                        [0.1, top - 0.06, 0.1]))
    # What a packer keeps at hand, at the back of the table where the camera sees it: a roll of
    # tape, and flat box blanks waiting to be folded.
    kids.append(cyl("TapeRoll", M["Set/Tape"], [-0.78, top + 0.1, 0.45], [0.26, 0.1, 0.26]))
    kids.append(cyl("TapeCore", M["Set/CardboardDark"], [-0.78, top + 0.102, 0.45], [0.12, 0.1, 0.12]))
    for i in range(3):
        kids.append(box(f"Blank{i}", M["Set/Cardboard" if i % 2 == 0 else "Set/CardboardDark"],
                        [0.8 + 0.015 * i, top + 0.06 + 0.025 * i, 0.45 - 0.01 * i], [0.42, 0.025, 0.5],
                        rot=[0, 6 - 5 * i, 0]))
    return template("Model/LevelCom/PackingTable", node("PackingTable", children=kids))


# The cardboard box: walls standing on the bottom at y 0, and four flaps hinged at the top edges.
# Each flap hangs from a pivot on its edge ("HingeFront" ...), so that the box's animations turn
# the pivots: the template's own pose is the shut box, taped across the top.
BOX_W, BOX_H, BOX_D, BOX_T = 1.0, 0.6, 0.75, 0.03
BOX_FLAP = 0.32
# Hinge angles, degrees about the edge: shut lies flat over the opening, open leans well out.
FLAP_SHUT, FLAP_OPEN = 90.0, -118.0
# (pivot name, flap name, material key, pivot position, flap size, rotation axis and sign): a
# positive turn folds the flap inwards over the opening.
FLAPS = (
    ("HingeLeft", "FlapLeft", "Set/CardboardDark", [-BOX_W / 2, BOX_H, 0], [BOX_T, BOX_FLAP, BOX_D], (2, -1)),
    ("HingeRight", "FlapRight", "Set/CardboardDark", [BOX_W / 2, BOX_H, 0], [BOX_T, BOX_FLAP, BOX_D], (2, 1)),
    # The long flaps fold over the short ones, so their hinges sit a board's thickness higher.
    ("HingeFront", "FlapFront", "Set/Cardboard", [0, BOX_H + BOX_T, -BOX_D / 2], [BOX_W, BOX_FLAP, BOX_T], (0, 1)),
    ("HingeBack", "FlapBack", "Set/Cardboard", [0, BOX_H + BOX_T, BOX_D / 2], [BOX_W, BOX_FLAP, BOX_T], (0, -1)),
)


def flap_rotation(axis, angle):
    rot = [0.0, 0.0, 0.0]
    rot[axis[0]] = axis[1] * angle
    return r(rot)


def cardboard_box():
    w, h, d, t = BOX_W, BOX_H, BOX_D, BOX_T
    kids = [
        box("Bottom", M["Set/CardboardDark"], [0, t / 2, 0], [w, t, d]),
        box("Front", M["Set/Cardboard"], [0, h / 2, -d / 2], [w, h, t]),
        box("Back", M["Set/Cardboard"], [0, h / 2, d / 2], [w, h, t]),
        box("Left", M["Set/Cardboard"], [-w / 2, h / 2, 0], [t, h, d]),
        box("Right", M["Set/Cardboard"], [w / 2, h / 2, 0], [t, h, d]),
        box("Tape", M["Set/Tape"], [0, h * 0.6, -d / 2 - 0.016], [0.18, h * 0.8, 0.004]),
    ]
    for pivot, name, mat, pos, size, axis in FLAPS:
        kids.append(node(pivot, pos, flap_rotation(axis, FLAP_SHUT), children=[
            box(name, M[mat], [0, BOX_FLAP / 2, 0], size)]))
    # The strip of tape that seals the shut box, over the seam of the long flaps.
    kids.append(box("SealTape", M["Set/Tape"], [0, h + 2 * t + 0.004, 0], [0.16, 0.006, d + 0.04]))
    return template("Model/LevelCom/CardboardBox", node("CardboardBox", children=kids))


def box_animations():
    """The box's animator: "State" 1 opens it for packing, 2 folds it shut and seals it, 0 is the
    shut box at rest (the level-complete scene sets them in that order)."""
    base = "Animations/LevelCom/"

    def hinge_keys(axis, keys):
        return [[r(t), flap_rotation(axis, a)] for t, a in keys]

    def pose(angle):
        curves = [curve(pivot, "rotation", hinge_keys(axis, [(0, angle)])) for pivot, _, _, _, _, axis in FLAPS]
        return curves

    rest = pose(FLAP_SHUT) + [curve("SealTape", "active", [[0, True]]),
                              curve("", "scale", [[0, [1, 1, 1]]])]
    write(base + "BoxRest.json", clip("BoxRest", 1.0, rest, loop=True))
    # Opening: the tape comes off, the long flaps swing out first, then the short ones; the box
    # gives a little hop as it opens.
    opening = []
    for i, (pivot, _, _, _, _, axis) in enumerate(FLAPS):
        t0 = 0.0 if i >= 2 else 0.12
        opening.append(curve(pivot, "rotation", hinge_keys(axis, [
            (0, FLAP_SHUT), (t0, FLAP_SHUT), (t0 + 0.25, FLAP_OPEN - 8), (t0 + 0.36, FLAP_OPEN)])))
    opening.append(curve("SealTape", "active", [[0, False]]))
    opening.append(curve("", "scale", [[0, [1, 1, 1]], [0.1, [1.04, 0.94, 1.04]], [0.25, [0.98, 1.04, 0.98]],
                                       [0.48, [1, 1, 1]]]))
    write(base + "BoxOpen.json", clip("BoxOpen", 0.48, opening))
    # Closing: the short flaps fold in, then the long ones over them, a squash as they meet, and
    # the tape goes on.
    closing = []
    for i, (pivot, _, _, _, _, axis) in enumerate(FLAPS):
        t0 = 0.0 if i < 2 else 0.22
        closing.append(curve(pivot, "rotation", hinge_keys(axis, [
            (0, FLAP_OPEN), (t0, FLAP_OPEN), (t0 + 0.24, FLAP_SHUT + 6), (t0 + 0.3, FLAP_SHUT)])))
    closing.append(curve("SealTape", "active", [[0, False], [0.56, True]]))
    closing.append(curve("", "scale", [[0, [1, 1, 1]], [0.5, [1, 1, 1]], [0.56, [1.05, 0.93, 1.05]],
                                       [0.7, [1, 1, 1]]]))
    write(base + "BoxClose.json", clip("BoxClose", 0.7, closing))

    state = {"name": "State", "type": "Int", "default": 0}

    def when(value):
        return [{"parameter": "State", "mode": "Equals", "threshold": value}]

    simple_controller(base + "BoxController", [
        {"name": "Rest", "clip": base + "BoxRest", "loop": True},
        {"name": "Open", "clip": base + "BoxOpen", "loop": False},
        {"name": "Close", "clip": base + "BoxClose", "loop": False}], [
        {"from": "Rest", "to": "Open", "conditions": when(1)},
        {"from": "Close", "to": "Open", "conditions": when(1)},
        {"from": "Open", "to": "Close", "conditions": when(2)},
        {"from": "Open", "to": "Rest", "conditions": when(0)},
        {"from": "Close", "to": "Rest", "conditions": when(0)}], parameters=[state])


# LevelCom turns its light up to 1.28 whenever its camera opens: the colour is dimmed to match,
# so that the room keeps the warm look of a 0.55 light of "#FFF3E2" rather than washing out.
LEVEL_COM_LIGHT = 1.28


def area_light(name):
    # A point light, so that it does not reach the other areas 100 m away.
    dim = 0.55 / LEVEL_COM_LIGHT
    colour = "#" + "".join(f"{round(int(h, 16) * dim):02X}" for h in ("FF", "F3", "E2"))
    return node(name, [-1.5, 5.0, -3.0], comps=[
        {"type": "Light", "kind": "Point", "color": colour, "intensity": LEVEL_COM_LIGHT, "range": 30}])


LC_CAMERA_AIM = (0.0, 1.4, 0.95)    # over the box, so that it sits below the stars
LC_CAMERA_PITCH, LC_CAMERA_DISTANCE = 36.0, 4.3
LC_CAMERA_POS = [0.0, r(LC_CAMERA_AIM[1] + LC_CAMERA_DISTANCE * math.sin(math.radians(LC_CAMERA_PITCH))),
                 r(LC_CAMERA_AIM[2] - LC_CAMERA_DISTANCE * math.cos(math.radians(LC_CAMERA_PITCH)))]


def level_com_area():
    base = "LevelComArea/"
    # LevelCom finds "Box" and "ItemSlot" among its own children; the window hides toPosition (the
    # shipped boxes on the floor) while the unlock progress is up and shows it again on continue.
    controller = {
        "type": "LevelCom",
        "ItemSlot": {"ref": base + "ItemSlot"},
        "toPosition": {"ref": base + "ShippedBoxes"},
        "Light": {"ref": base + "LevelComLight"},
        "Audio": {"ref": base + "SettlementSound"},
    }
    shipped = node("ShippedBoxes", [1.45, 0, -0.45], rot=[0, -12, 0], children=[
        node("Shipped0", template="Model/LevelCom/CardboardBox"),
        node("Shipped1", [0.05, BOX_H + 2 * BOX_T + 0.01, 0.02], rot=[0, 9, 0], template="Model/LevelCom/CardboardBox"),
        node("Shipped2", [-2.6, 0, 0.3], rot=[0, 28, 0], template="Model/LevelCom/CardboardBox"),
    ])
    sound = node("SettlementSound", comps=[
        {"type": "AudioSource", "clip": "Sounds/SettlementJingle", "loop": False, "playOnAwake": False,
         "volume": 1.0, "spatialBlend": 0}])
    return node("LevelComArea", [LEVEL_COM_X, 0, 0], comps=[controller],
                children=room(M["Set/WallPeach"]) + [
        node("PackingTable", [0, 0, 1.0], template="Model/LevelCom/PackingTable"),
        node("Box", [0, 0.93, 0.95], template="Model/LevelCom/CardboardBox", comps=[
            {"type": "Animator", "controller": "Animations/LevelCom/BoxController"}]),
        # Pieces drop in from above (their own animation) and come to rest on the box's bottom.
        node("ItemSlot", [0, 1.0, 0.95]),
        shipped,
        area_light("LevelComLight"),
        sound,
        # Framed for the window: the box lies between the stars above and the unlock progress
        # below, seen from high enough to look into it while it is open.
        camera("LevelComCamera", LC_CAMERA_POS, [LC_CAMERA_PITCH, 0, 0], 2, 45, "#FFC9A6"),
    ])


# --- animations -------------------------------------------------------------------------------

ARRIVE_FROM = 9.0      # the van starts this far right of its place (off screen)
DRIVE_TIME = 0.72      # then eases to a stop
DOOR_OPEN_AT = 0.76    # the door steps out and slides back until 1 s
DOOR_SHUT_TIME = 0.5   # after the arrival, while at rest again


def ease_out(s):
    return 1 - (1 - s) ** 3


def door_pos(slid, out):
    return r([(DOOR_X0 + DOOR_X1) / 2 + slid, 0, DOOR_Z_OUT if out else DOOR_Z])


WHEELS = ("WheelFN", "WheelFF", "WheelRN", "WheelRF")


def animations():
    base = "Animations/LevelEnter/"
    # Arrival: the van rolls in from the right and eases to a stop with a little nose dip, then the
    # sliding door steps out and slides back (the "Anim" object is CarSlot, so paths start at Car).
    steps = 12
    car_keys, wheel_keys = [], []
    turns = 4 * 360.0  # whole turns, so that the wheels meet their rest pose
    for i in range(steps + 1):
        t = DRIVE_TIME * i / steps
        x = ARRIVE_FROM * (1 - ease_out(i / steps))
        car_keys.append([r(t), r([x, 0, 0])])
        wheel_keys.append([r(t), r([0, 0, turns * (1 - x / ARRIVE_FROM)])])
    car_keys += [[r(DRIVE_TIME + 0.08), [-0.04, 0, 0]], [0.95, [0, 0, 0]]]
    tilt = [[0, [0, 0, 0]], [r(DRIVE_TIME - 0.12), [0, 0, 0]], [r(DRIVE_TIME + 0.04), [0, 0, 1.6]],
            [r(DRIVE_TIME + 0.16), [0, 0, -0.6]], [1.0, [0, 0, 0]]]
    door = [[0, door_pos(0, False)], [DOOR_OPEN_AT, door_pos(0, False)], [r(DOOR_OPEN_AT + 0.05), door_pos(0, True)],
            [1.0, door_pos(DOOR_SLIDE, True)]]
    opening_scale = [[0, [0.01, 1, 1]], [r(DOOR_OPEN_AT + 0.05), [0.01, 1, 1]], [1.0, [DOOR_SLIDE, 1, 1]]]
    arrive = [{"path": "Car", "property": "position", "keys": car_keys},
              {"path": "Car", "property": "rotation", "keys": tilt},
              {"path": "Car/Door", "property": "position", "keys": door},
              {"path": "Car/DoorOpening", "property": "scale", "keys": opening_scale},
              {"path": "Car/DoorOpening", "property": "active", "keys": [[0, False], [r(DOOR_OPEN_AT + 0.05), True]]}]
    arrive += [{"path": "Car/" + w, "property": "rotation", "keys": wheel_keys} for w in WHEELS]
    write(base + "MinibusArrive.json", clip("MinibusArrive", 1.0, arrive))

    # Back at rest: the door slides shut and steps in.
    st = DOOR_SHUT_TIME
    shut = [{"path": "Car", "property": "position", "keys": [[0, [0, 0, 0]]]},
            {"path": "Car", "property": "rotation", "keys": [[0, [0, 0, 0]]]},
            {"path": "Car/Door", "property": "position",
             "keys": [[0, door_pos(DOOR_SLIDE, True)], [r(st - 0.08), door_pos(0, True)], [st, door_pos(0, False)]]},
            {"path": "Car/DoorOpening", "property": "scale", "keys": [[0, [DOOR_SLIDE, 1, 1]], [r(st - 0.08), [0.01, 1, 1]]]},
            {"path": "Car/DoorOpening", "property": "active", "keys": [[0, True], [r(st - 0.08), False]]}]
    shut += [{"path": "Car/" + w, "property": "rotation", "keys": [[0, [0, 0, 0]]]} for w in WHEELS]
    write(base + "MinibusDoorShut.json", clip("MinibusDoorShut", st, shut))

    # Parked, door closed.
    rest = [{"path": "Car", "property": "position", "keys": [[0, [0, 0, 0]]]},
            {"path": "Car", "property": "rotation", "keys": [[0, [0, 0, 0]]]},
            {"path": "Car/Door", "property": "position", "keys": [[0, door_pos(0, False)]]},
            {"path": "Car/DoorOpening", "property": "scale", "keys": [[0, [0.01, 1, 1]]]},
            {"path": "Car/DoorOpening", "property": "active", "keys": [[0, False]]}]
    rest += [{"path": "Car/" + w, "property": "rotation", "keys": [[0, [0, 0, 0]]]} for w in WHEELS]
    write(base + "MinibusRest.json", clip("MinibusRest", 1.0, rest, loop=True))

    state = {"name": "State", "type": "Int", "default": 0}
    write(base + "MinibusController.json", {
        "kind": "AnimatorController",
        "parameters": [state],
        "layers": [{
            "name": "Base Layer", "defaultState": "Rest",
            "states": [{"name": "Rest", "clip": base + "MinibusRest", "loop": True},
                       {"name": "Arrive", "clip": base + "MinibusArrive", "loop": False},
                       {"name": "DoorShut", "clip": base + "MinibusDoorShut", "loop": False}],
            "transitions": [
                {"from": "Rest", "to": "Arrive", "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 1}]},
                {"from": "DoorShut", "to": "Arrive",
                 "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 1}]},
                {"from": "Arrive", "to": "DoorShut",
                 "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 0}]},
                {"from": "DoorShut", "to": "Rest", "exitTime": 1.0}]}]})

    # The driver's wave. The controller stops the driver 0.3 s in, so the arm is up by then and
    # the pose held is a raised, waving hand; played on, the arm waves twice and comes down.
    arm = [[0, [0, 0, 8]], [0.22, [0, 0, 150]], [0.42, [0, 0, 125]], [0.62, [0, 0, 155]], [0.82, [0, 0, 125]],
           [1.02, [0, 0, 150]], [1.4, [0, 0, 8]]]
    head = [[0, [0, 0, 0]], [0.22, [0, 0, -8]], [0.62, [0, 0, 6]], [1.02, [0, 0, -6]], [1.4, [0, 0, 0]]]
    write(base + "DriverWave.json", clip("Take 001", 1.4, [
        {"path": "ArmWave", "property": "rotation", "keys": arm},
        {"path": "Head", "property": "rotation", "keys": head}]))
    write(base + "DriverController.json", {
        "kind": "AnimatorController",
        "parameters": [],
        "layers": [{
            "name": "Base Layer", "defaultState": "Idle",
            # Idle has no clip: the driver keeps whatever pose he is in.
            "states": [{"name": "Idle"}, {"name": "Take 001", "clip": base + "DriverWave", "loop": False}],
            "transitions": [{"from": "Take 001", "to": "Idle", "exitTime": 1.0}]}]})


# --- the scene --------------------------------------------------------------------------------

CLIPS = [("DownClip", "PressDown"), ("UpClip", "PressUp"), ("loop", "MachineHumLoop"), ("success", "PunchSuccess"),
         ("fild", "PunchFail"), ("sound", "HandOuch"), ("Fall01", "PieceFall01"), ("Fall02", "PieceFall02"),
         ("Fall03", "PieceFall03"), ("Settlement", "SettlementJingle"), ("InBox", "BoardsIntoBox"),
         ("CloseBox", "BoxClose"), ("PunchFild", "PunchHollowClack"), ("Horder", "ObstacleClang"),
         ("OutCar", "CustomerGetsOut"), ("InCar", "CustomerGetsIn"), ("UiButton", "UiClick"), ("BeAmazed", "Whoa"),
         ("Hand", "HandSquish"), ("Cheer", "Cheer"), ("Disappointment", "Groan"),
         ("StarChime1", "StarChime1"), ("StarChime2", "StarChime2"), ("StarChime3", "StarChime3"),
         ("CountTick", "CountTick"), ("UnlockFill", "UnlockFill"), ("BoardChange", "BoardChange"),
         ("StreetMusic", "StreetMusicLoop"), ("WorkshopMusic", "WorkshopMusicLoop")]


def scene(fx):
    manager = {"type": "AudioManager"}
    for field, file in CLIPS:
        manager[field] = "Sounds/" + file
    manager["AudioArr"] = [{"ref": "LevelEnter/StreetAmbience"}, {"ref": "WorkshopArea/MachineSound"}]
    # The background music: one 2D source that the manager gives the tune of the area on screen.
    manager["Music"] = {"ref": "AudioManager/Music"}
    music = node("Music", comps=[{"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.22,
                                  "spatialBlend": 0}])
    write("Scenes/lobby.json", {"objects": [
        node("AudioManager", comps=[manager], children=[music]),
        level_enter(),
        workshop.workshop_area(fx),
        level_com_area(),
    ]})


def main():
    parser = argparse.ArgumentParser(description="Writes the scene lobby and its models, materials and animations.")
    parser.add_argument("out", nargs="?", default=ASSETS, help="output folder (default: the game's assets/)")
    parser.add_argument("--list", action="store_true", help="print the files it writes, write nothing")
    args = parser.parse_args()
    mats()
    minibus()
    driver()
    customer()
    bubble()
    tree()
    shop_front()
    houses()
    street_lamp()
    hydrant()
    bench()
    packing_table()
    cardboard_box()
    box_animations()
    animations()
    fx = workshop.models()
    scene(fx)
    if args.list:
        print("\n".join(documents))
        return
    save(args.out)
    print(f"lobbygen: wrote {len(documents)} files under {args.out}")


if __name__ == "__main__":
    main()
