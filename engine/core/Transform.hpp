// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/diagnostics/Assert.hpp"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& object() const { return *_owner; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) {
        _localPosition = p;
        Invalidate();
    }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q) {
        _localRotation = q;
        Invalidate();
    }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) {
        _localScale = s;
        Invalidate();
    }

    /// World position, rotation and (approximate, rotation ignored) scale through all parents. Each is
    /// computed on first read and kept until this transform or one of its parents changes.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    /// The object's right-hand (local +x) axis in world space.
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }

    /// Changes whenever the world values may have changed (a local change here or above, a new
    /// parent) since they were last read, so a reader that keeps what it read can skip unchanged
    /// frames: equal to what it saw at its last read means the values are the same.
    std::uint64_t WorldVersion() const { return _worldVersion; }

    Transform* Parent() const { return _parent; }
    /// Re-parents; with `keepWorld` the world position, rotation and scale stay where they are.
    void SetParent(Transform* parent, bool keepWorld = false);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* Child(int index) const {
        RW_ASSERT(index >= 0 && index < ChildCount(), "Transform::Child: no child at this index");
        return _children[static_cast<std::size_t>(index)];
    }
    /// The descendant at a slash-separated path of names ("Panel/Title"), or null.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;

private:
    // Which world values are cached; a local change or a new parent clears them here and below.
    enum Cached : unsigned char { kPosition = 1, kRotation = 2, kScale = 4 };

    void DetachFromParent();
    /// Drops the cached world values of this transform and of everything below it.
    void Invalidate();
    /// Marks one world value cached; the parents no longer have an all-stale subtree.
    void MarkCached(Cached which) const;

    GameObject* _owner;
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    mutable Vec3 _worldPosition{};
    mutable Quat _worldRotation{};
    mutable Vec3 _lossyScale{1, 1, 1};
    mutable unsigned char _cached = 0;
    // True when nothing at or below this transform holds a cached value, so invalidating can stop
    // here. It holds for every descendant too whenever it holds for a parent.
    mutable bool _subtreeStale = true;
    std::uint64_t _worldVersion = 0;
};

}  // namespace engine
