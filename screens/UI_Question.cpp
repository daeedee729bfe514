/*
 * Finds and binds the two buttons that yes-or-no windows share; through the virtual OnYesClick and
 * WindowName, the deriving class decides the answer and which window No closes.
 */
#include "screens/UI_Question.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"

namespace Quillon::UI {

void UI_Question::Init() {
    m_BtnYes = UIHelper::GetButton(&gameObject(), "root/m_BtnYes");
    m_BtnNo = UIHelper::GetButton(&gameObject(), "root/m_BtnNo");
}

void UI_Question::Ready() {
    UIHelper::AddButtonClick(m_BtnYes, [this] { OnYesClick(); });
    UIHelper::AddButtonClick(m_BtnNo, [this] { OnNoClick(); });
}

void UI_Question::OnNoClick() { Core::UIManager::Instance().CloseWndBy(WindowName()); }

}  // namespace Quillon::UI
