// InputField: a one-line text typed with the keyboard. A click selects it for editing; typing
// goes on until return (onEndEdit) or a press elsewhere (onEndEdit too).
//
// Keys read from Input each frame while selected: letters (shift for capitals), digits, space,
// minus, period, backspace, return. contentType limits what is accepted. The text shows in
// textComponent; the placeholder shows while the text is empty.
// Limits: no caret or selection drawn; keys pressed in the same frame are taken in a fixed order.
#pragma once

#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

class Text;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable, public PointerClickHandler, public SelectHandler, public DeselectHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: none
    InputContentType contentType = InputContentType::Standard;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    // Document fields: Selectable's, "text", "textComponent", "placeholder", "characterLimit",
    // "contentType" ("Standard", "IntegerNumber", "DecimalNumber").
    void VisitFields(FieldVisitor& f) override;

    const std::string& text() const { return text_; }
    // Sets the text (fires onValueChanged when it changes).
    void SetText(std::string t);
    bool isFocused() const { return focused_; }
    // Starts editing (selects it in the event system).
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame(float dt) override;

private:
    bool Accepts(char c) const;
    void Append(char c);
    void Refresh();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
