/*
 * Collects key presses into a string while the field has focus, filters them by content type and
 * length, and mirrors the result into a text component and a placeholder. Changes go through
 * SetText, which redraws before it tells listeners; only VisitFields writes the string directly,
 * so loading fires no onValueChanged. Focus normally comes and goes through OnSelect and
 * OnDeselect, with a direct path when there is no event system.
 */
#include "engine/ui/InputField.h"

#include <array>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr std::array<const char*, 3> kContentNames = {"Standard", "IntegerNumber", "DecimalNumber"};

size_t CountCharacters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Continuation bytes (10xxxxxx) are dropped until a lead or ASCII byte has gone too: for C3 A9, A9
// goes first, then C3 ends the loop. An empty string stays empty.
void PopCharacter(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;  // stop after the first byte of a UTF-8 character
    }
}

}  // namespace

void InputField::VisitFields(FieldVisitor& f) {
    Selectable::VisitFields(f);
    f.String("text", text_);
    f.Component("textComponent", textComponent);
    f.Component("placeholder", placeholder);
    f.Int("characterLimit", characterLimit);
    detail::EnumByName(f, "contentType", contentType, kContentNames);
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->SetText(text_);
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Refresh();
    onValueChanged.Invoke(text_);
}

// Judges c against the text before it is added. As Append only adds at the end, a minus can only
// come first; "-1.5" passes, but a second period is refused.
bool InputField::Accepts(char c) const {
    switch (contentType) {
        case InputContentType::Standard: return true;
        case InputContentType::IntegerNumber: return std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && text_.empty());
        case InputContentType::DecimalNumber:
            return std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && text_.empty()) ||
                   (c == '.' && text_.find('.') == std::string::npos);
    }
    return false;
}

// The limit counts UTF-8 characters, not bytes, and zero or less means none. SetText applies
// neither the limit nor the filter.
void InputField::Append(char c) {
    if (characterLimit > 0 && int(CountCharacters(text_)) >= characterLimit) return;
    if (!Accepts(c)) return;
    SetText(text_ + c);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
    else focused_ = true;
}

// Clearing the selection is for the case where this object holds it; otherwise a field still
// focused ends its edit directly.
void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == &gameObject()) es->SetSelectedGameObject(nullptr);
    else if (focused_) OnDeselect();
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button == 0 && !focused_) ActivateInputField();
}

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so listeners see an unfocused field and a nested deactivation
    // cannot fire onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) DeactivateInputField();
}

void InputField::OnFrame(float dt) {
    Selectable::OnFrame(dt);
    if (!focused_) return;
    const Input& in = engine().input();
    const bool shift = in.GetKey("left shift") || in.GetKey("right shift") || in.GetKey("shift");
    for (char c = 'a'; c <= 'z'; ++c)
        if (in.GetKeyDown(std::string(1, c))) Append(shift ? char(std::toupper(c)) : c);
    for (char c = '0'; c <= '9'; ++c)
        if (in.GetKeyDown(std::string(1, c))) Append(c);
    if (in.GetKeyDown("space")) Append(' ');
    if (in.GetKeyDown("minus")) Append('-');
    if (in.GetKeyDown("period")) Append('.');
    if (in.GetKeyDown("backspace") && !text_.empty()) {
        std::string t = text_;
        PopCharacter(t);
        SetText(std::move(t));
    }
    if (in.GetKeyDown("return") || in.GetKeyDown("enter")) DeactivateInputField();
}

}  // namespace engine
