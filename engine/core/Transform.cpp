/*
 * Derives world position, rotation and scale from the local values up the parent chain, and caches
 * each on first read. World setters go the other way: the value is converted through the parent
 * and stored by the local setter, which invalidates this transform and what lies below it. The
 * cached bits, the stale flag and the version depend on each other, so a write must pass through
 * Invalidate and a newly cached value through MarkCached.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"

namespace engine {

void Transform::Invalidate() {
    ++_worldVersion;
    // Nothing below was read since its own last change, so each of them changed its version then.
    if (_subtreeStale) return;
    _cached = 0;
    _subtreeStale = true;
    for (Transform* child : _children) child->Invalidate();
}

void Transform::MarkCached(Cached which) const {
    _cached = static_cast<unsigned char>(_cached | which);
    // Clearing the flag upwards lets a later change above reach this cache. Position needs this,
    // since TransformPoint goes through the parents without caching anything in them. The walk may
    // stop at the first flag that is already off: a stale parent implies stale descendants, so
    // nothing above can be stale.
    for (const Transform* t = this; t && t->_subtreeStale; t = t->_parent) t->_subtreeStale = false;
}

Vec3 Transform::Position() const {
    if (!(_cached & kPosition)) {
        _worldPosition = _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
        MarkCached(kPosition);
    }
    return _worldPosition;
}

void Transform::SetPosition(Vec3 world) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world); }

Quat Transform::Rotation() const {
    if (!(_cached & kRotation)) {
        _worldRotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
        MarkCached(kRotation);
    }
    return _worldRotation;
}

void Transform::SetRotation(Quat world) { SetLocalRotation(_parent ? _parent->Rotation().Inverse() * world : world); }

Vec3 Transform::LossyScale() const {
    if (!(_cached & kScale)) {
        _lossyScale = _parent ? Vec3::Scale(_parent->LossyScale(), _localScale) : _localScale;
        MarkCached(kScale);
    }
    return _lossyScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = _localRotation * Vec3::Scale(local, _localScale) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost parent first. With position x 10, scale 2 and
// no rotation, world 14 becomes 4, then 2. An axis scaled to zero cannot be inverted and yields 0
// instead of a division by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = _localRotation.Inverse() * (p - _localPosition);
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    return {p.x * inv(_localScale.x), p.y * inv(_localScale.y), p.z * inv(_localScale.z)};
}

// Leaves the cached world values alone; SetParent invalidates them once the new parent is set.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    RW_ASSERT(!parent || !parent->IsChildOf(*this), "a transform parented under itself or its own child");
    RW_ASSERT(!parent || &parent->_owner->scene() == &_owner->scene(), "a transform parented into another scene");
    // Has to be read before the link changes, as these values come through the old parent.
    const Vec3 worldPos = keepWorld ? Position() : Vec3{};
    const Quat worldRot = keepWorld ? Rotation() : Quat{};
    const Vec3 worldScale = keepWorld ? LossyScale() : Vec3{};
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    Invalidate();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        // A world scale of 6 under a parent scale of 2 becomes a local 3; a parent axis of zero
        // gives 0.
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    _owner->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/Panel//Title" finds the same as "Panel/Title", and an
        // empty path returns this transform itself.
        if (name.empty() || name == ".") continue;
        const Transform* next = nullptr;
        // The first child with the name wins; a later one of the same name is not tried if the
        // rest of the path fails.
        for (Transform* c : current->_children)
            if (c->object().Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts places after the removal: in A, B, C, moving A to 2 gives B, C, A, and 9 is
// clamped to the same place. World values do not depend on sibling order, so nothing is
// invalidated.
void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// A transform counts as a child of itself, which lets the assertion in SetParent reject
// self-parenting.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
