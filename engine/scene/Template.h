// Template: an object tree read from a document ("Model/Brush/X", "UI/Windows/TipWnd"), kept in
// the staging scene, never live itself; Instantiate makes live copies of it.
//
// Document form (JSON), for templates and for every object of a scene document:
//   { "name": "Car", "tag": "planetag", "layer": "UI", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "size": [0, 0], "pos": [0, 0] },                 (a user-interface rectangle)
//     "components": [ { "type": "MeshRenderer", "materials": ["Materials/Car"] } ],
//     "children": [ ... ] }
//   { "template": "Model/Stage/Stage1", "name": ..., "position": ..., ... }  (a copy of a template,
//     with these values set, and its own extra "components" and "children")
// A scene document is { "objects": [ ... ] }. Object references are {"ref": "a/b/c"}: a path of
// names from the document's root (a template's root itself is "", a scene's paths start with a
// root object's name).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

namespace engine {

class GameObject;

class Template final : public Resource {
public:
    explicit Template(GameObject& root);
    ~Template() override;
    GameObject& root() const;

private:
    Ref<GameObject> root_;
};

}  // namespace engine
