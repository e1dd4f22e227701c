/*
 * Manages a renderer's material slots with copy on first access. materials_ holds the current
 * material of each slot and owned_ marks the private ones. The shared setters clear the marks and
 * the other setters set them, while material() and materials() replace what is unmarked or null
 * with an instance.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"

namespace sky {

namespace {
std::shared_ptr<Material> InstanceOf(const std::shared_ptr<Material>& source) {
    if (!source) {
        auto m = std::make_shared<Material>("Lit");
        m->SetName("Material (Instance)");
        return m;
    }
    auto copy = std::make_shared<Material>(*source);
    copy->SetName(source->name() + " (Instance)");
    return copy;
}
}  // namespace

void Renderer::Describe(TypeBuilder<Renderer>& t) {
    t.Base<Behaviour>();
    // owned_ is not a described field, so its size can differ from materials_ when this field is
    // filled directly; the resize calls below pad it with false.
    t.Field("materials", &Renderer::materials_);
    t.Field("sortingOrder", &Renderer::sortingOrder);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.assign(1, false);
        return;
    }
    materials_[0] = std::move(material);
    owned_.resize(materials_.size(), false);
    owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

Material& Renderer::material() {
    // Creates the slot if there is none, so that index 0 is valid; InstanceOf then replaces the
    // null.
    if (materials_.empty()) SetSharedMaterial(nullptr);
    owned_.resize(materials_.size(), false);
    if (!owned_[0] || !materials_[0]) {
        materials_[0] = InstanceOf(materials_[0]);
        owned_[0] = true;
    }
    return *materials_[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // The material is marked as owned without being copied, so other holders of the pointer see
    // later changes to it.
    owned_[0] = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    owned_.resize(materials_.size(), false);
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (!owned_[i] || !materials_[i]) {
            materials_[i] = InstanceOf(materials_[i]);
            owned_[i] = true;
        }
    return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), true);
}

// A zero-size box at the object's position, for renderers that do not override it.
Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3::zero()); }

}  // namespace sky
