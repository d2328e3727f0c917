// Collider components: a 2D shape on an object, carrying the object's layer and tag and a trigger
// flag, following the object's world position, rotation about the view axis and scale.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

class Collider2D : public Component {
public:
    /// Triggers are found by overlap queries; ray casts skip them.
    bool IsTrigger = false;
    /// Shape centre relative to the object, in local units.
    Vec2 Offset{};

    template <class T>
    static void DescribeBase(Schema<T>& s) {
        s.Optional("IsTrigger", &Collider2D::IsTrigger);
        s.Optional("Offset", &Collider2D::Offset);
    }

    /// Takes the collider out of the physics world at once (no query finds it any more) and
    /// removes the component at the end of the frame.
    void Remove();
    bool InWorld() const { return static_cast<bool>(_id); }
    ColliderId Id() const { return _id; }
    /// Moves the physics shape to where the object is now (done before every physics step).
    void Sync();

protected:
    virtual ColliderShape BuildShape() const = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddToWorld();
    void RemoveFromWorld();

    ColliderId _id{};
    Subscription _inWorld;  // takes the shape out of the world
    Subscription _listed;   // in the scene's colliders
    Vec2 _syncedPosition{};
    float _syncedAngle = 0.0f;
    Vec2 _syncedScale{1, 1};
    std::uint64_t _syncedVersion = 0;  // the transform's world version at the last sync
    bool _poseSynced = false;
    bool _removed = false;
};

class CircleCollider2D : public Collider2D {
public:
    float Radius = 0.5f;
    static void DescribeSettings(Schema<CircleCollider2D>& s) {
        DescribeBase(s);
        s.Field("Radius", &CircleCollider2D::Radius);
    }

protected:
    ColliderShape BuildShape() const override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 Size{1, 1};
    static void DescribeSettings(Schema<BoxCollider2D>& s) {
        DescribeBase(s);
        s.Field("Size", &BoxCollider2D::Size);
    }

protected:
    ColliderShape BuildShape() const override;
};

class PolygonCollider2D : public Collider2D {
public:
    /// Convex outline, at most 8 points, in local units.
    std::vector<Vec2> Points;
    static void DescribeSettings(Schema<PolygonCollider2D>& s) {
        DescribeBase(s);
        s.Field("Points", &PolygonCollider2D::Points);
    }

protected:
    ColliderShape BuildShape() const override;
};

class EdgeCollider2D : public Collider2D {
public:
    /// A chain of segments through these points (at least two).
    std::vector<Vec2> Points;
    static void DescribeSettings(Schema<EdgeCollider2D>& s) {
        DescribeBase(s);
        s.Field("Points", &EdgeCollider2D::Points);
    }

protected:
    ColliderShape BuildShape() const override;
};

}  // namespace engine
