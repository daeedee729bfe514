// The render module's resource loaders, registered on every engine at construction:
//   Texture         "X.png"
//   Sprite          "X.png": the whole picture, pivot in the centre; an optional "X.sprite.json"
//                   beside it sets { "rect": [x, y, w, h] (pixels, y from the bottom), "pivot": [px, py] }
//   Material        "X.mat.json" (fields in Material.h)
//   RenderTexture   "X.rendertexture.json": { "width": 512, "height": 256, "depthBits": 24 }; a Texture
//                   asked for by the same path is that same render texture
//   Mesh            the built-in shapes, by their names and by "Meshes/<name>"; any other mesh is
//                   "X.mesh.json": { "vertices": [[x, y, z], ...], "normals": [[x, y, z], ...],
//                   "uvs": [[u, v], ...] (optional), "indices": [a, b, c, ...] } (triangles, wound
//                   as Mesh.h says); wrong counts, indices out of range and numbers that are not
//                   finite are a ResourceError naming the file
#pragma once

namespace engine {
class Engine;
class Resources;
void RegisterRenderLoaders(Engine& engine, Resources& resources);
}  // namespace engine
