// Registers the component types and resource loaders of the user-interface module, and how an
// animation's colour curve tints a picture or a text.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonData.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Each string is the key its type is registered under, so renaming one affects whatever looks the
// type up by that name. A new component type of this module needs its own line here.
void RegisterUIComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<RectMask2D>("RectMask2D");
    r.Register<Image>("Image");
    r.Register<RawImage>("RawImage");
    r.Register<Text>("Text");
    r.Register<SkeletonGraphic>("SkeletonGraphic");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");
    r.Register<Slider>("Slider");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.Register<ContentSizeFitter>("ContentSizeFitter");
    r.Register<InputField>("InputField");
    r.Register<EventSystem>("EventSystem");
    // The static flag lasts for the whole process, so the colour setter is added once however
    // often this function runs.
    static bool tinting = false;
    if (!tinting) {
        tinting = true;
        AnimationClip::AddColourSetter([](GameObject& g, const Color& c) {
            auto* graphic = g.GetComponent<Graphic>();
            // False reports that this object has no graphic to tint. Otherwise the curve's colour
            // replaces the graphic's own, alpha included, rather than multiplying it.
            if (!graphic) return false;
            graphic->color = c;
            return true;
        });
    }
}

// The loader keeps a reference to the engine, so the engine must outlive any load made through it.
// The second argument is unused, and a ResourceError from parsing passes through to the caller.
void RegisterUILoaders(Engine& engine, Resources& resources) {
    resources.RegisterLoader<SkeletonData>({".json"}, [&engine](const std::string& file, const std::string&) {
        return SkeletonData::Parse(engine, Resources::ReadFile(file), file);
    });
}

}  // namespace engine
