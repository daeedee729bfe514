/*
 * Drops from a frame's draw list what an opaque full-screen picture hides and, where possible,
 * lets the camera behind that picture film onto the screen directly. FindCover locates the
 * picture; ShortenCoveredScreen trims what is drawn under it, then checks whether the filming pass
 * can take its place. The cover is tracked by its index in list.passes, so an erase or insert
 * before it must be matched by adjusting that index. When a later check fails, nothing is returned
 * but the trimming stays.
 */
#include "engine/render/ScreenCover.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

bool Near(glm::vec2 a, glm::vec2 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// An opaque quad showing the whole of a render texture over the whole screen, upright.
const RenderTexture* CoveringPicture(const UIQuad& q, glm::vec2 screen) {
    if (!q.opaque) return nullptr;
    const auto* texture = dynamic_cast<const RenderTexture*>(q.texture);
    if (!texture) return nullptr;
    const glm::vec2 corners[4] = {{0, 0}, {screen.x, 0}, screen, {0, screen.y}};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Order counts: corner i must carry uv i, so a mirrored or turned picture is refused. Corners
    // may be off by half a pixel: on a screen 1920 wide, 1919.6 passes and 1919.4 does not.
    for (int i = 0; i < 4; ++i)
        if (!Near(q.corners[i], corners[i], 0.5f) || !Near(q.uvs[i], uvs[i], 1e-4f)) return nullptr;
    return texture;
}

struct Cover {
    size_t pass;
    size_t item;
    const RenderTexture* texture;
};

// The last cover of the frame: the last covering quad of the last screen pass that has one.
std::optional<Cover> FindCover(const DrawList& list) {
    const glm::vec2 screen(list.screen);
    if (screen.x <= 0 || screen.y <= 0) return std::nullopt;
    // Searches backwards because later screen passes draw over earlier ones. Inside a pass it runs
    // forwards to follow the clip state, and a later match replaces an earlier one.
    for (size_t p = list.passes.size(); p-- > 0;) {
        const CameraPass& pass = list.passes[p];
        if (pass.target) continue;
        std::optional<Cover> found;
        bool clipped = false;
        for (size_t i = 0; i < pass.ui.size(); ++i) {
            const UIItem& item = pass.ui[i];
            if (const auto* c = std::get_if<UIClip>(&item)) {
                clipped = c->enabled && c->max.x > c->min.x && c->max.y > c->min.y;
            } else if (const auto* q = std::get_if<UIQuad>(&item); q && !clipped) {
                if (const RenderTexture* t = CoveringPicture(*q, screen)) found = Cover{p, i, t};
            }
        }
        if (found) return found;
    }
    return std::nullopt;
}

// Whether the pass reads the texture anywhere (but in the item `skip`).
bool Samples(const CameraPass& pass, const Texture* texture, const UIItem* skip = nullptr) {
    for (const MeshDraw& m : pass.meshes)
        if (m.material && m.material->mainTexture.get() == texture) return true;
    for (const ProjectorDraw& p : pass.projectors)
        if (p.texture == texture) return true;
    for (const UIItem& item : pass.ui)
        if (const auto* q = std::get_if<UIQuad>(&item); q && &item != skip && q->texture == texture) return true;
    return false;
}

}  // namespace

bool ListSamples(const DrawList& list, const Texture* texture) {
    return std::any_of(list.passes.begin(), list.passes.end(), [&](const CameraPass& p) { return Samples(p, texture); });
}

std::vector<const RenderTexture*> ShortenCoveredScreen(DrawList& list, const std::vector<const RenderTexture*>& keepFilled) {
    std::optional<Cover> cover = FindCover(list);
    if (!cover) return {};
    // What lies under the cover: the screen passes before its own, its meshes, earlier items.
    size_t coverPass = cover->pass;
    // Going downwards keeps the indices still to visit valid. Each erased pass lies before the
    // cover's, which therefore moves down by one.
    for (size_t p = coverPass; p-- > 0;)
        if (!list.passes[p].target) {
            list.passes.erase(list.passes.begin() + std::ptrdiff_t(p));
            --coverPass;
        }
    CameraPass& screenPass = list.passes[coverPass];
    screenPass.meshes.clear();
    // Makes the cover item 0, which the front() and begin() calls below count on.
    screenPass.ui.erase(screenPass.ui.begin(), screenPass.ui.begin() + std::ptrdiff_t(cover->item));

    const RenderTexture* texture = cover->texture;
    const auto& quad = std::get<UIQuad>(screenPass.ui.front());
    const bool untinted = quad.color.r == 1.0f && quad.color.g == 1.0f && quad.color.b == 1.0f;
    if (!untinted || texture->width() != list.screen.x || texture->height() != list.screen.y) return {};
    if (std::find(keepFilled.begin(), keepFilled.end(), texture) != keepFilled.end()) return {};
    std::optional<size_t> filming;
    for (size_t p = 0; p < list.passes.size(); ++p) {
        const CameraPass& pass = list.passes[p];
        if (pass.target == texture) {
            if (filming || p > coverPass) return {};  // two cameras, or it films after it is shown
            filming = p;
        }
    }
    if (!filming) return {};
    const CameraPass& film = list.passes[*filming];
    const glm::ivec4 whole(0, 0, texture->width(), texture->height());
    // A viewport width of 0 or less counts as the whole texture.
    if (film.clear != ClearMode::SolidColor || (film.viewport.z > 0 && film.viewport != whole)) return {};
    // Runs after the trimming, so reads in dropped passes no longer count. The cover is skipped by
    // address: a second quad with the same texture still refuses.
    for (const CameraPass& pass : list.passes)
        if (Samples(pass, texture, &screenPass.ui.front())) return {};
    // Films onto the screen where the cover was drawn; the cover's pass then only adds the rest.
    CameraPass straight = std::move(list.passes[*filming]);
    // With passes [film, other, cover], coverPass goes from 2 to 1 and the insert gives [other,
    // film, cover], so the cover's pass is at coverPass + 1. References taken before this point
    // are no longer usable.
    list.passes.erase(list.passes.begin() + std::ptrdiff_t(*filming));
    --coverPass;
    straight.target = nullptr;
    straight.viewport = glm::ivec4(0, 0, list.screen.x, list.screen.y);
    list.passes.insert(list.passes.begin() + std::ptrdiff_t(coverPass), std::move(straight));
    CameraPass& shown = list.passes[coverPass + 1];
    // A clear here would wipe out what the camera has just filmed.
    shown.clear = ClearMode::Nothing;
    shown.ui.erase(shown.ui.begin());
    return {texture};
}

}  // namespace engine
