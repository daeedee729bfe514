/*
 * Hands the mesh reference to a field visitor as an asset.
 */
#include "engine/render/MeshFilter.h"

#include "engine/scene/FieldVisitor.h"

namespace engine {

void MeshFilter::VisitFields(FieldVisitor& f) { f.Asset("mesh", mesh); }

}  // namespace engine
