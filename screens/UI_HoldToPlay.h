// The hold-to-play window "HoldToPlayWnd": the hint to hold GO. Until the player record notes
// that the hint has been played to its end (Teaching), each opening plays the hint animation once
// and only then lets the workshop show GO (LEVEL_CAN_CLICK), and saves Teaching; afterwards it
// shows a static panel and lets GO show at once. Closed before the animation ends, it does
// neither, and the next opening plays the animation again.
//
// The hint shows the GO button as it will appear, label included, with a hand pressing it: the
// button (a skeleton), the "GO" label, then the hand (a second skeleton, so that it draws over
// the label). The label follows the button's press; when the hint ends, the button lies exactly
// over the real one.
#pragma once

#include "engine/core/Sequence.h"
#include "ui/UIBase.h"

namespace engine {
class Image;
class SkeletonGraphic;
class Text;
}  // namespace engine

namespace Quillon::UI {

class UI_HoldToPlay : public UIBase {
public:
    void Init() override;
    engine::Image* m_ChanAnAnim = nullptr;
    engine::Image* m_DiBan = nullptr;
};

class UI_HoldToPlayLogic : public UI_HoldToPlay {
public:
    // The hint animation's graphic, on the child "Skeleton" under m_ChanAnAnim; the hand that
    // presses it, the button's label.
    static constexpr const char* kSkeletonPath = "m_ChanAnAnim/Skeleton";
    static constexpr const char* kHandPath = "m_ChanAnAnim/Hand";
    static constexpr const char* kLabelPath = "m_ChanAnAnim/Go";

    void OnMemberVars() override;
    void SetInterestNotify() override { mNotificationList = std::vector<CLIENT_NOTIFI_ID>{}; }
    void Ready() override { OnInitContext(); }

    engine::SkeletonGraphic* _Skeleton = nullptr;
    engine::SkeletonGraphic* _Hand = nullptr;
    engine::Text* _Label = nullptr;

protected:
    void OnFrame(float dt) override;

private:
    void OnInitContext();
    engine::Sequence PlayAnim();
};

}  // namespace Quillon::UI
