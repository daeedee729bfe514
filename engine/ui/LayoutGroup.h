// VerticalLayoutGroup and ContentSizeFitter: a list of children arranged top to bottom, and a
// rectangle that takes the height (or width) its list asks for.
//
// The group keeps each child's anchors and sets its size and anchoredPosition, so a child
// anchored at the bottom edge reads its height above the content's bottom. Children that stretch
// vertically are anchored at the top first. Inactive children take no place. With
// childControlWidth the children get the inner width. The layout pass arranges every frame, and
// a group arranges at once when enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

class RectTransform;

struct RectPadding {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class VerticalLayoutGroup final : public Behaviour {
public:
    RectPadding padding;
    float spacing = 0.0f;
    TextAlign childAlignment = TextAlign::UpperLeft;  // the nine positions, as for texts
    bool childControlWidth = false;

    // Document fields: "padding" {"left", "right", "top", "bottom"}, "spacing", "childAlignment"
    // ("UpperLeft" ... "LowerRight"), "childControlWidth".
    void VisitFields(FieldVisitor& f) override;

    // Height the children ask for: padding, their heights and the spacing between them.
    float preferredHeight() const;
    // Width: padding and the widest child.
    float preferredWidth() const;
    // Places the children in this object's rectangle.
    void Arrange();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter final : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Document fields: "horizontalFit", "verticalFit" ("Unconstrained", "PreferredSize").
    void VisitFields(FieldVisitor& f) override;
    // Resizes this object's rectangle to the preferred size of its VerticalLayoutGroup.
    void Fit();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
