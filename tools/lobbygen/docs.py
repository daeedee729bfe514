"""Writing the documents the generator owns: JSON layout, rounding, materials, object nodes.

Documents are made in memory (`documents`: path below the output folder -> text, in making
order); `save` writes them below one folder with the manifest lobbygen.manifest.json, and removes
the files an older manifest there names that this run no longer makes.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
MANIFEST = "lobbygen.manifest.json"
documents = {}


# --- output -----------------------------------------------------------------------------------

def fmt(v, indent=0):
    """JSON with short lists and small objects kept on one line, so that documents stay readable."""
    flat = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(v, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + fmt(x, indent + 2) for x in v) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + fmt(x, indent + 2) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write_text(rel, text):
    if rel in documents:
        raise SystemExit(f"lobbygen: {rel} is made twice")
    documents[rel] = text


def save(out):
    """Writes every document below `out`, then the manifest; removes what the old one had extra."""
    manifest = os.path.join(out, MANIFEST)
    if os.path.isfile(manifest):
        try:
            with open(manifest, encoding="utf-8") as f:
                old = [e["path"] for e in json.load(f)["files"]]
        except (OSError, ValueError, KeyError, TypeError) as err:
            print(f"lobbygen: {manifest} is not a manifest, no old files removed ({err})")
            old = []
        for rel in old:
            below = not os.path.isabs(rel) and ".." not in rel.split("/")
            if below and rel not in documents and os.path.isfile(os.path.join(out, rel)):
                os.remove(os.path.join(out, rel))
                print(f"lobbygen: removed {rel} (no longer written)")
    for rel, text in documents.items():
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    entries = ",\n".join("    " + json.dumps({"path": rel}, separators=(",", ":")) for rel in documents)
    with open(manifest, "w", encoding="utf-8", newline="\n") as f:
        f.write('{\n  "generator": "tools/lobbygen",\n  "files": [\n' + entries + "\n  ]\n}\n")


def write(rel, doc):
    write_text(rel, fmt(doc) + "\n")


def r(x):
    """Rounds numbers for the documents (lists too)."""
    if isinstance(x, (list, tuple)):
        return [r(v) for v in x]
    y = round(float(x), 4)
    if y == 0:
        return 0  # no "-0"
    return int(y) if y == int(y) else y


# --- materials --------------------------------------------------------------------------------

def material(path, shader="Lit", color="#FFFFFF", texture=None, gloss=None, textures=None):
    doc = {"shader": shader, "color": color}
    if texture:
        doc["mainTexture"] = texture
    if textures:
        doc["textures"] = textures
    if gloss is not None:
        doc["floats"] = {"_Glossiness": gloss}
    write(path + ".mat.json", doc)
    return path


def hex_colour(rgb, alpha=None):
    """"#RRGGBB" (or "#RRGGBBAA") from channels in 0..1."""
    ch = [max(0, min(255, int(round(c * 255)))) for c in rgb]
    s = "#" + "".join(f"{c:02X}" for c in ch)
    if alpha is not None:
        s += f"{max(0, min(255, int(round(alpha * 255)))):02X}"
    return s


def rgb_of(hex_text):
    h = hex_text.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]


def mix(a, b, t):
    """Mixes two "#RRGGBB" colours: t = 0 gives a, 1 gives b."""
    ca, cb = rgb_of(a), rgb_of(b)
    return hex_colour([x + (y - x) * t for x, y in zip(ca, cb)])


# --- objects ----------------------------------------------------------------------------------

def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, template=None,
         tag=None, layer=None):
    o = {}
    if template:
        o["template"] = template
    o["name"] = name
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None and any(abs(v) > 1e-9 for v in pos):
        o["position"] = r(pos)
    if rot is not None and any(abs(v) > 1e-9 for v in rot):
        o["rotation"] = r(rot)
    if scale is not None:
        o["scale"] = r(scale) if isinstance(scale, (list, tuple)) else r(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renders(mesh, mat):
    mats_ = mat if isinstance(mat, list) else [mat]
    return [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": mats_}]


def shape(name, mesh, mat, pos, scale, rot=None, children=None, active=None):
    return node(name, pos, rot, scale, renders(mesh, mat), children, active)


def box(name, mat, pos, size, rot=None, children=None, active=None):
    return shape(name, "Box", mat, pos, size, rot, children, active)


def cyl(name, mat, pos, size, rot=None, children=None):
    """A cylinder: size = (diameter x, height along its own y, diameter z)."""
    return shape(name, "Cylinder", mat, pos, size, rot, children)


def ball(name, mat, pos, size, rot=None, children=None):
    return shape(name, "Sphere", mat, pos, size, rot, children)


def bead(name, mat, pos, size):
    """A speck of colour a few pixels wide on the phone (a flower, a knob): a cube turned onto its
    corner reads as round at that size and costs a sixteenth of a sphere's triangles."""
    return shape(name, "Box", mat, pos, [v * 0.8 for v in size], [45, 35, 0])


def quad(name, mat, pos, size, rot=None, children=None):
    """A picture facing -z (towards the level-enter camera)."""
    s = list(size) + [1] if len(size) == 2 else size
    return shape(name, "Quad", mat, pos, s, rot, children)


def template(rel, root):
    write(rel + ".json", root)
    return rel


def camera(name, pos, rot, kind, fov, background, extra=None):
    """A render-texture camera of one area: off at depth -2 with its listener off; the window that
    shows the area opens it."""
    comps = [
        {"type": "Camera", "enabled": False, "depth": -2, "fieldOfView": fov, "nearClipPlane": 0.3,
         "farClipPlane": 200, "backgroundColor": background},
        {"type": "RTCamera", "CameraType": kind, "enableRT": True},
        {"type": "AudioListener", "enabled": False},
    ]
    return node(name, pos, rot, comps=comps + (extra or []))


# --- animations -------------------------------------------------------------------------------

def clip(name, length, curves, loop=False, events=None):
    doc = {"kind": "AnimationClip", "name": name, "length": length, "loop": loop, "curves": curves}
    if events:
        doc["events"] = events
    return doc


def simple_controller(path, states, transitions, parameters=None, default=None):
    """An animator controller of one layer, written to path + ".json"; it starts in the first state
    unless another is named."""
    write(path + ".json", {"kind": "AnimatorController", "parameters": parameters or [],
                           "layers": [{"name": "Base Layer", "defaultState": default or states[0]["name"],
                                       "states": states, "transitions": transitions}]})


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}
