/*
 * Begin, move and end of a drag all place the element through SetDraggedPosition, which adds an
 * offset fixed at the beginning to the pointer's world position.
 */
#include "ui/UIDrag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

void UIDrag::VisitFields(engine::FieldVisitor& f) { f.Bool("m_isPrecision", m_isPrecision); }

void UIDrag::OnStart() { m_rt = gameObject().GetComponent<engine::RectTransform>(); }

void UIDrag::OnBeginDrag(engine::PointerEventData& e) {
    // A drag may begin before the first frame step (the element was just made): take the rect now.
    if (!m_rt) m_rt = gameObject().GetComponent<engine::RectTransform>();
    // Cleared for each drag, so an offset from an earlier one cannot carry over. Grabbing an
    // element at (100, 50, 0) by the point (90, 45, 0) gives (10, 5, 0); a pointer at (200, 100,
    // 0) then puts it at (210, 105, 0).
    m_offset = glm::vec3(0.0f);
    glm::vec3 world;
    if (m_isPrecision && m_rt &&
        engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*m_rt, e.position, e.pressEventCamera, world))
        m_offset = transform().position() - world;
    SetDraggedPosition(e);
}

void UIDrag::OnDrag(engine::PointerEventData& e) { SetDraggedPosition(e); }
void UIDrag::OnEndDrag(engine::PointerEventData& e) { SetDraggedPosition(e); }

void UIDrag::SetDraggedPosition(engine::PointerEventData& e) {
    if (!m_rt) return;
    glm::vec3 world;
    // When the conversion fails the element keeps its last position.
    if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*m_rt, e.position, e.pressEventCamera, world))
        transform().SetPosition(world + m_offset);
}
