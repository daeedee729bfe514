// Physics: trigger contacts between volumes and ray casts (the frame loop's contact step).
//
// Contacts: after the frame step, every overlapping pair of enabled volumes on different objects
// where at least one side is a trigger begins a contact: OnContactBegin(other) once on every live
// behaviour of each side's object (the side enabled earlier first); OnContactEnd(other) when they
// separate. A volume that is disabled, deactivated or destroyed drops its contacts without an end
// event; enabled again while overlapping, it begins a new contact. Solid-solid pairs give nothing.
// Boxes that only touch do not overlap. Hooks may switch, move, make or destroy volumes: a side
// whose contact was dropped meanwhile hears nothing more of it.
//
// Ray casts hit triggers and solids alike; a ray that starts inside a volume does not hit it.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Engine;
class GameObject;
class Volume;
struct Ray;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // of the face the ray entered by
    float distance = 0.0f;
    Volume* volume = nullptr;
    GameObject* gameObject = nullptr;
};

// Every layer but "Ignore Raycast" (2).
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

class Physics {
public:
    explicit Physics(Engine& engine);
    ~Physics();

    // The contact step: begins and ends contacts of trigger pairs.
    void Step();

    // The nearest volume on the layers of the mask that the ray enters within maxDistance.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kDefaultRaycastLayers) const;
    // Against the volumes of one named layer only (an unknown name hits nothing, with a warning).
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::string_view layerName) const;

    bool InContact(const Volume& a, const Volume& b) const;
    size_t contactCount() const { return contacts_.size(); }
    size_t volumeCount() const { return volumes_.size(); }

private:
    friend class Volume;
    struct Contact {
        uint64_t first, second;  // serials, first < second
        Volume *a, *b;           // a has the serial `first`; registered while the contact lasts
        bool operator<(const Contact& o) const { return first != o.first ? first < o.first : second < o.second; }
    };
    struct Scratch;  // the step's working lists, kept to spare allocations

    void Add(Volume& v);
    void Remove(Volume& v);
    bool Registered(const Volume* v, uint64_t serial) const;
    bool HasContact(uint64_t first, uint64_t second) const;
    void FindOverlaps(glm::vec3 sum, glm::vec3 sum2);
    void Notify(const Contact& c, bool begin);

    Engine& engine_;
    std::vector<Volume*> volumes_;
    std::vector<Contact> contacts_;  // sorted
    uint64_t nextSerial_ = 1;
    std::unique_ptr<Scratch> scratch_;
    mutable std::set<std::string, std::less<>> unknownLayersWarned_;
};

}  // namespace engine
