/*
 * Packs a string and its style into one text item for the draw context, and exposes the same
 * settings as document fields.
 */
#include "engine/ui/Text.h"

#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDraw.h"

namespace engine {

void Text::VisitFields(FieldVisitor& f) {
    Graphic::VisitFields(f);
    f.String("text", text_);
    f.Float("fontSize", fontSize);
    detail::EnumByName(f, "alignment", alignment, detail::kTextAlignNames);
    f.Bool("bold", bold);
    f.Bool("wrap", wrap);
    f.Colour("outline", outline);
}

void Text::Populate(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    UIText item;
    // Copied, so the component keeps its string when the item is moved away. Size and colour go in
    // unscaled; AddText applies pixel scale and group opacity.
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
