#include "screens/UI_Tip.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/WindowNames.h"

namespace Quillon::UI {

void UI_Tip::Init() { m_Text = UIHelper::GetText(&gameObject(), "m_Text"); }

void UI_TipLogic::Ready() {
    OnInitEvent();
    OnInitContext();
}

void UI_TipLogic::OnInitEvent() { canvasGroup = gameObject().GetComponent<engine::CanvasGroup>(); }

void UI_TipLogic::OnInitContext() {
    if (canvasGroup) canvasGroup->alpha = 1.0f;
}

void UI_TipLogic::HandleNotification(const NotifyArgs& args) {
    if (args.NotifyID == CLIENT_NOTIFI_ID::TIP_OPEN) UpdateContent(args.Args.AsText());
}

void UI_TipLogic::UpdateContent(const std::string& tips) {
    if (m_Text) m_Text->SetText(tips);
    StartSequence(DelayClose());
}

engine::Sequence UI_TipLogic::DelayClose() {
    // Summed in double and compared with the clock's margin, so that 90 frames of 1/60 s are
    // the 1.5 s they should be.
    double elapsed = 0.0;
    do {
        elapsed += engine().time().deltaTime();
        float alpha = std::clamp(1.0f - float(elapsed / kFadeSeconds), 0.0f, 1.0f);
        // With two fades running, the later one must not bring the text back up.
        if (canvasGroup) canvasGroup->alpha = std::min(canvasGroup->alpha, alpha);
        co_await engine::NextFrame();
    } while (elapsed + engine::kTimeEpsilon < kFadeSeconds);
    Core::UIManager::Instance().CloseWndBy(WindowNames::Tip);
}

}  // namespace Quillon::UI
