/*
 * Turns small moves of an end point into key points and ribbon geometry. Grow sends the first move
 * through FirstGrow and a full rebuild; later moves either append a key point or just slide the
 * last vertex pair. Each path edits the working lists first, then uploads them to the mesh and
 * writes the length to the material. The paths share one convention: the last two vertices belong
 * to the moving end, so nothing may be added behind them. OnCreate has to run first, as it makes
 * the mesh and picks the material.
 */
#include "game/root/GrowingLine2D.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace rw {
namespace {
using engine::Vec2;
using engine::Vec3;

// The id is looked up on the first call and kept, because the length is written on every growth
// step.
int LengthProperty() {
    static const int id = engine::Material::PropertyId("_Length");
    return id;
}
}  // namespace

void GrowingLine2D::DescribeSettings(engine::Schema<GrowingLine2D>& s) {
    s.Field("_minAngle", &GrowingLine2D::_minAngle);
    s.Field("_minDistance", &GrowingLine2D::_minDistance);
    s.Field("_maxDistance", &GrowingLine2D::_maxDistance);
}

void GrowingLine2D::OnCreate() {
    _lastPosition = {0, 0};
    _lastDirection = {1, 0};
    _fixedLength = 0;
    _length = 0;
    _points.clear();
    _mesh = std::make_shared<engine::Mesh>();
    _vertices.clear();
    _uv.clear();
    _normals.clear();
    _triangles.clear();
    // Either branch leaves _material set, so the growth code writes to it without a null check.
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        _material = &renderer->Material();
    } else {
        _ownMaterial = std::make_unique<engine::Material>();
        _material = _ownMaterial.get();
    }
}

void GrowingLine2D::OnStart() { AttachMesh(); }

// A line removed before its first frame still leaves its mesh on screen.
void GrowingLine2D::OnDestroy() { AttachMesh(); }

// Called from both OnStart and OnDestroy; the flag makes the second call do nothing.
void GrowingLine2D::AttachMesh() {
    if (_meshAttached) return;
    _meshAttached = true;
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetSharedMesh(_mesh);
}

void GrowingLine2D::ReserveForLength(float length) {
    // Key points lie at least min(_minDistance, _maxDistance) apart along the line; two more for the
    // start and a first step, one for the frame that overshoots the length.
    const float spacing = std::min(_minDistance, _maxDistance);
    const float bound = spacing > 0 ? length / spacing + 3.0f : static_cast<float>(kMaxReservedKeyPoints);
    // The comparison is made in float, before the cast, so a huge length ends at the cap instead
    // of overflowing the int. With distances 0.25 and 1, length 10 gives 10 / 0.25 + 3 = 43
    // points, hence 44 pairs, 88 vertices and room for 264 indices.
    const int points =
        bound < static_cast<float>(kMaxReservedKeyPoints) ? static_cast<int>(std::ceil(bound)) : kMaxReservedKeyPoints;
    // The capacity of _points stands for that of the other lists, which are reserved together with
    // it.
    if (points <= static_cast<int>(_points.capacity())) return;
    const auto pairs = static_cast<std::size_t>(points + 1);
    _points.reserve(static_cast<std::size_t>(points));
    _vertices.reserve(2 * pairs);
    _uv.reserve(2 * pairs);
    _normals.reserve(2 * pairs);
    _triangles.reserve(6 * pairs);
    _mesh->Reserve(2 * pairs, 6 * pairs);
}

void GrowingLine2D::Grow(Vec2 localMove) {
    if (_fixedLength == 0) {
        FirstGrow(localMove);
        return;
    }
    _lastPosition += localMove;
    const Vec2 d = localMove.Normalized();
    // Measured against the direction at the last key point, not the previous step, so a slow bend
    // adds up until it counts.
    const float angle = Vec2::Angle(_lastDirection, d);
    const float dist = Vec2::Distance(_points.back().Position, _lastPosition);
    // With _minAngle 10, _minDistance 0.25 and _maxDistance 1, a 12° turn at 0.1 only moves the
    // end, at 0.3 it adds a point, and a straight run adds one at 1.
    if ((angle >= _minAngle && dist >= _minDistance) || dist >= _maxDistance) {
        _lastDirection = d;
        _fixedLength += dist;
        _points.emplace_back(_lastPosition, d, _fixedLength);
        _length = _fixedLength;
        AppendLastPointToMesh();
    } else {
        _length = _fixedLength + dist;
        TransformMesh(d);
    }
}

void GrowingLine2D::FirstGrow(Vec2 localMove) {
    const Vec2 d = localMove.Normalized();
    _lastDirection = d;
    // The start point is stored before the move, at length 0; the second point then closes the
    // first segment.
    _points.emplace_back(_lastPosition, d, _fixedLength);
    _lastPosition += localMove;
    _fixedLength += localMove.Magnitude();
    _points.emplace_back(_lastPosition, d, _fixedLength);
    _length = _fixedLength;
    RegenerateMesh();
}

void GrowingLine2D::RegenerateMesh() {
    _mesh->Clear();
    _vertices.clear();
    _uv.clear();
    _normals.clear();
    _triangles.clear();
    const std::size_t n = _points.size();
    AddPointToMesh(_points[0]);
    for (std::size_t i = 1; i < n; ++i) {
        AddPointToMesh(_points[i]);
        AddTriangles();
    }
    // The last key point is added twice: the extra pair is the moving end, still lying on it, so
    // its quad has no area yet. Two points give 6 vertices and 12 indices.
    AddPointToMesh(_points[n - 1]);
    AddTriangles();
    _mesh->SetVertices(_vertices);
    _mesh->SetUVs(_uv);
    _mesh->SetNormals(_normals);
    _mesh->SetTriangles(_triangles);
    _material->SetFloat(LengthProperty(), _fixedLength);
}

void GrowingLine2D::AppendLastPointToMesh() {
    // The moving end's pair becomes the new key point's pair; what comes before stays as it is.
    const std::size_t firstChanged = _vertices.size() - 2;
    // Both offsets are taken before the lists change. Going from 6 vertices and 12 indices,
    // vertices are uploaded from 4 and indices from 12; the older quads keep their indices, since
    // the new key point's pair takes the same slots.
    const std::size_t firstNewIndex = _triangles.size();
    _vertices.resize(firstChanged);
    _uv.resize(firstChanged);
    _normals.resize(firstChanged);
    AddPointToMesh(_points.back());
    AddPointToMesh(_points.back());
    AddTriangles();
    _mesh->SetVertices(_vertices, firstChanged);
    _mesh->SetUVs(_uv, firstChanged);
    _mesh->SetNormals(_normals, firstChanged);
    _mesh->SetTriangles(_triangles, firstNewIndex);
    _material->SetFloat(LengthProperty(), _fixedLength);
}

// Tangent is laid across the ribbon, half to each side. The right vertex goes first, an order that
// AddTriangles and TransformMesh rely on.
void GrowingLine2D::AddPointToMesh(const GrowLinePoint& point) {
    const Vec2 half = point.Tangent * 0.5f;
    const Vec2 right = point.Position - half;
    const Vec2 left = point.Position + half;
    _vertices.emplace_back(right.x, right.y, 0.0f);
    _vertices.emplace_back(left.x, left.y, 0.0f);
    _uv.emplace_back(point.LengthAtPoint, 0.0f);
    _uv.emplace_back(point.LengthAtPoint, 1.0f);
    _normals.emplace_back(-point.Tangent.x, -point.Tangent.y, 0.0f);
    _normals.emplace_back(point.Tangent.x, point.Tangent.y, 0.0f);
}

// Joins the last two pairs, so both must already be in the list. With 4 vertices the indices are
// 3, 2, 1 and 2, 0, 1.
void GrowingLine2D::AddTriangles() {
    const int v = static_cast<int>(_vertices.size());
    const int indices[] = {v - 1, v - 2, v - 3, v - 2, v - 4, v - 3};
    _triangles.insert(_triangles.end(), std::begin(indices), std::end(indices));
}

// Expects a unit direction, which keeps the ribbon one wide, and _length already updated by Grow.
// Direction (1, 0) gives side (0, 1): right lies 0.5 below the end, left 0.5 above. Triangles stay
// untouched, as no vertex is added.
void GrowingLine2D::TransformMesh(Vec2 direction) {
    const std::size_t v = _vertices.size();
    const Vec2 side{-direction.y, direction.x};
    const Vec2 half = side * 0.5f;
    const Vec2 right = _lastPosition - half;
    const Vec2 left = _lastPosition + half;
    _vertices[v - 2] = Vec3{right.x, right.y, 0.0f};
    _vertices[v - 1] = Vec3{left.x, left.y, 0.0f};
    _uv[v - 2] = Vec2{_length, 0.0f};
    _uv[v - 1] = Vec2{_length, 1.0f};
    _normals[v - 2] = Vec3{-side.x, -side.y, 0.0f};
    _normals[v - 1] = Vec3{side.x, side.y, 0.0f};
    _mesh->SetVertices(_vertices, v - 2);
    _mesh->SetUVs(_uv, v - 2);
    _mesh->SetNormals(_normals, v - 2);
    _material->SetFloat(LengthProperty(), _length);
}

}  // namespace rw
