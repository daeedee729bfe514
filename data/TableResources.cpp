/*
 * Walks the loaded press, board and stage tables and builds one list of resource paths without
 * repeats. Each name goes through the local add function, which joins it to its folder and
 * remembers the paths already listed. The order of the three passes decides which row is credited
 * as the source of a shared path. A table that is not loaded adds nothing, so the list is complete
 * only after all three are loaded.
 */
#include "data/TableResources.h"

#include <set>
#include <sstream>

#include "core/Const.h"
#include "data/TableManager.h"

namespace Quillon::Core {

const char* TableResourceKindName(TableResourceKind kind) {
    switch (kind) {
        case TableResourceKind::Model: return "model";
        case TableResourceKind::Sprite: return "sprite";
        case TableResourceKind::Texture: return "texture";
        case TableResourceKind::Material: return "material";
    }
    // Reached only by a value outside the enum; the switch has no default label, so compilers can
    // warn about a kind left out.
    return "resource";
}

std::vector<TableResource> TableResources() {
    std::vector<TableResource> out;
    std::set<std::string> seen;
    auto add = [&](const char* folder, const std::string& name, TableResourceKind kind, std::string source) {
        if (name.empty()) return;
        std::string path = std::string(folder) + "/" + name;
        // The set takes its own copy of the path, so moving the string into the list afterwards is
        // fine. A repeated path is dropped even if it is asked for with another kind: the first
        // kind and source win.
        if (seen.insert(path).second) out.push_back({std::move(path), kind, std::move(source)});
    };
    const TableManager& tables = TableManager::Instance();

    if (const auto* punches = tables.GetPPunchData()) {
        for (const auto& p : *punches) {
            const std::string row = "cfg_ppunch row " + std::to_string(p->id) + ", ";
            add(Const::PREFAB_AOCAO_PATH, p->model_groove, TableResourceKind::Model, row + "model_groove");
            add(Const::PREFAB_BRUSH_PATH, p->model_punch, TableResourceKind::Model, row + "model_punch");
            add(Const::PREFAB_COLLIDER_PATH, p->model_clip, TableResourceKind::Model, row + "model_clip");
            add(Const::PREFAB_EXHIBITION_PATH, p->model_packing, TableResourceKind::Model, row + "model_packing");
            add(Const::PREFAB_FALL_PATH, p->model_item, TableResourceKind::Model, row + "model_item");
            add(Const::SPRITE_TOUYING, p->Image_touying, TableResourceKind::Texture, row + "Image_touying");
            add(Const::SPRITE_JINDU, p->Image_clip, TableResourceKind::Sprite, row + "Image_clip");
            add(Const::SPRITE_JINDU, p->Image_Progress, TableResourceKind::Sprite, row + "Image_Progress");
            add(Const::SPRITE_JINDU, p->Image_ProgressA, TableResourceKind::Sprite, row + "Image_ProgressA");
            add(Const::SPRITE_JINDU, p->Image_ProgressB, TableResourceKind::Sprite, row + "Image_ProgressB");
            add(Const::SPRITE_CUBE_MATER, p->mater_cube, TableResourceKind::Material, row + "mater_cube");
            // The same mater_cube name is looked up under two folders, so one press row can need
            // two materials from this single field.
            add(Const::SPRITE_FALL_MATER, p->mater_cube, TableResourceKind::Material, row + "mater_cube");
            add(Const::SPRITE_CHARA_MATER, p->mater_chara, TableResourceKind::Material, row + "mater_chara");
        }
    }
    if (const auto* cubes = tables.GetPCubeData()) {
        for (const auto& c : *cubes) {
            const std::string row = "cfg_pcube row " + std::to_string(c->id);
            // The board model's name is derived from the id: row 4 asks for "Stage4".
            add(Const::PREFAB_STAGE_PATH, "Stage" + std::to_string(c->id), TableResourceKind::Model, row);
            add(Const::SPRITE_CUBE_MATER, c->mater_cube, TableResourceKind::Material, row + ", mater_cube");
        }
    }
    if (const auto* stages = tables.GetPStageData()) {
        for (const auto& s : *stages) {
            std::istringstream items(s->cube_num);
            std::string item;
            // A cube_num of "4,7,2" asks for Stage4, Stage7 and Stage2. Boards with a cfg_pcube
            // row were listed above, so only ids without such a row are added here, with the stage
            // row as source. The items are used as text, without trimming or conversion to
            // numbers.
            while (std::getline(items, item, ','))
                add(Const::PREFAB_STAGE_PATH, "Stage" + item, TableResourceKind::Model,
                    "cfg_pstage row " + std::to_string(s->id) + ", cube_num");
        }
    }
    return out;
}

}  // namespace Quillon::Core
