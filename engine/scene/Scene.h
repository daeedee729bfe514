// Scene: a named set of root objects. The engine keeps the loaded scenes (the active one, and
// the one of objects that survive scene loads), plus a staging scene that is never live: templates
// and objects under construction sit there, without any lifecycle calls.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, bool live = true) : name_(std::move(name)), live_(live) {}
    const std::string& name() const { return name_; }
    // Live scenes run their behaviours; the staging scene does not.
    bool live() const { return live_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    friend class SceneLoader;
    void AddRoot(GameObject* g) { roots_.push_back(g); }
    void RemoveRoot(GameObject* g);
    std::string name_;
    bool live_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
