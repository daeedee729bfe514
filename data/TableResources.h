// Every resource that the loaded tables name, with the kind it is loaded as, so that a test can
// check that the art exists. Paths are the folders of Const joined with the names of the rows:
// press rows (models, pictures, materials), board kinds and the boards of every stage row
// (Model/Stage/Stage{id}), and the board kinds' own material names.
#pragma once

#include <string>
#include <vector>

namespace Quillon::Core {

enum class TableResourceKind { Model, Sprite, Texture, Material };

struct TableResource {
    std::string path;         // "Model/Brush/Brush_Star"
    TableResourceKind kind;
    std::string source;       // "cfg_ppunch row 1, model_punch"
};

// In table order, each path once (its first source kept); empty names are skipped.
std::vector<TableResource> TableResources();

const char* TableResourceKindName(TableResourceKind kind);

}  // namespace Quillon::Core
