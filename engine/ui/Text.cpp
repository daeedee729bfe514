/*
 * Reads a text's fields from a document, looks a keyed text up on first use, and hands text, style
 * and colour to the draw context for the element's rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDraw.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Text::VisitFields(FieldVisitor& f) {
    Graphic::VisitFields(f);
    f.String("text", text_);
    f.String("key", key_);
    f.Float("fontSize", fontSize);
    detail::EnumByName(f, "alignment", alignment, detail::kTextAlignNames);
    f.Bool("bold", bold);
    f.Bool("wrap", wrap);
    f.Colour("outline", outline);
}

void Text::Resolve() const {
    // The flag is set before the source is asked, so the lookup runs at most once; with no source,
    // the document's text stays.
    if (resolved_ || key_.empty()) return;
    resolved_ = true;
    if (const auto& source = engine().ui().textSource()) text_ = source(key_);
}

void Text::Populate(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    Resolve();
    if (!rt || text_.empty()) return;
    UIText item;
    item.text = text_;
    item.fontSize = fontSize;
    item.color = drawColor();
    item.align = alignment;
    item.bold = bold;
    item.wrap = wrap;
    item.outline = outline;
    ctx.AddText(transform(), rt->rect(), std::move(item));
}

}  // namespace engine
