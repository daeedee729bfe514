// UIDrag: lets the player drag its element around the screen. With m_isPrecision the point where
// the element was grabbed stays under the pointer; without it the element's pivot jumps to the
// pointer. There is no clamping: the element goes wherever the pointer goes and stays there.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class RectTransform;
}

class UIDrag : public engine::Behaviour,
               public engine::BeginDragHandler,
               public engine::DragHandler,
               public engine::EndDragHandler {
public:
    bool m_isPrecision = false;

    void VisitFields(engine::FieldVisitor& f) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void OnStart() override;

private:
    void SetDraggedPosition(engine::PointerEventData& e);
    glm::vec3 m_offset{0.0f};
    engine::Ref<engine::RectTransform> m_rt;
};
