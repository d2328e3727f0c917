/*
 * Grows a side root, places a small water object just past its tip and prints what an overlap
 * query finds there; nothing is asserted.
 */
#include "tests/RootWorld.hpp"
#include "engine/physics/Physics2D.hpp"
#include <cstdio>
namespace rw::test {
class RootScratch : public WorldContentTest {};
TEST_F(RootScratch, Contact) {
    EngineHarness h;
    h.Frame(kRootFrame);
    auto* o = h.Scene().Instantiate(Template("templates/subroot.json"));
    auto* sub = o->GetComponent<SubRoot>();
    sub->PrimeDirection = {1, 0, 0}; sub->Speed = 6; sub->MaxLength = 100; sub->Width = 0.1f;
    sub->StartGrowing();
    h.Frames(29, kRootFrame);
    auto end = sub->WorldEndPosition();
    std::printf("len %f end %f %f\n", sub->Length(), end.x, end.y);
    // The 0.19 offset puts the object's origin just inside the 0.2 radius queried around the tip
    // below.
    auto* w = h.Scene().Instantiate(Template("templates/water.json"), nullptr, end + engine::Vec3{0.19f, 0, 0});
    w->transform().SetLocalScale({0.05f, 0.05f, 1});
    std::vector<engine::Collider2D*> found;
    engine::Physics2D::OverlapCircleAll(end.xy(), 0.2f, found);
    std::printf("found before sync %zu\n", found.size());
    // This frame is the only step between two queries with the same centre and radius.
    h.Frame(kRootFrame);
    engine::Physics2D::OverlapCircleAll(end.xy(), 0.2f, found);
    std::printf("found after frame %zu, wpos %f\n", found.size(), w->transform().Position().x);
}
}
