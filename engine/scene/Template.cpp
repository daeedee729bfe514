/*
 * Ties a staged object tree to a resource's lifetime: destroying the resource destroys the tree,
 * if it still exists.
 */
#include "engine/scene/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Template::Template(GameObject& root) : root_(&root) {}

Template::~Template() {
    if (GameObject* g = root_.get()) g->engine().DestroyImmediate(g);
}

GameObject& Template::root() const { return *root_; }

}  // namespace engine
