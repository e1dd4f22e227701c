#pragma once
// JSON forms of the render asset fields (shared_ptr-held assets):
//   null                          none
//   "materials/red.json"          a material file under the asset root (one instance per path)
//   {"shader": "Lit", ...}        an inline material (see Material::FromJson)
//   "textures/a.png"              a texture file under the asset root (one instance per path)
//   "Cube", "Sphere", ...         a primitive mesh
//   {"instance": 42}              copies only: the same live asset as the original's field
#include <memory>

#include "engine/core/FieldCodec.h"

namespace sky {

class Material;
class Texture;
class Mesh;

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static bool Read(std::shared_ptr<Material>& out, const Json& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<Material>& v, SaveContext& ctx);
};

template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static bool Read(std::shared_ptr<Texture>& out, const Json& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<Texture>& v, SaveContext& ctx);
};

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static bool Read(std::shared_ptr<Mesh>& out, const Json& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<Mesh>& v, SaveContext& ctx);
};

}  // namespace sky
