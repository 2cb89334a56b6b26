// The racing line: lookups on a square route and on routes whose cumulative distances meet
// the lookup exactly, wrap-around in both directions, and the heading at a corner.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine_fixture.h"
#include "race/waypoint_circuit.h"

namespace dm {
namespace {

class WaypointCircuitTest : public test::EngineTest {
 protected:
  // A route through POINTS, its waypoints children of the route object.
  WaypointCircuit* MakeRoute(std::initializer_list<Vector3> points) {
    GameObject* root = GameObject::Create("Path");
    std::vector<Ref<GameObject>> nodes;
    int k = 0;
    for (const Vector3& p : points) {
      GameObject* n = GameObject::Create("Node_" + std::to_string(k++), root->transform());
      n->transform()->SetPosition(p);
      nodes.emplace_back(n);
    }
    return root->AddComponent<WaypointCircuit>(std::move(nodes));
  }
  WaypointCircuit* Square() { return MakeRoute({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}); }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(WaypointCircuitTest, SquareRouteIsFortyLongAndPassesThroughEveryCorner) {
  WaypointCircuit* route = Square();
  EXPECT_EQ(route->Length(), 0) << "fixed by the first lookup";
  ExpectNear(route->GetRoutePosition(0), {0, 0, 0});
  EXPECT_FLOAT_EQ(route->Length(), 40);
  EXPECT_EQ(route->p1n, 3) << "distance zero runs the segment from the last waypoint to the first";
  EXPECT_EQ(route->p2n, 0);
  EXPECT_FLOAT_EQ(route->i, 1);
  // Each cumulative distance gives exactly its waypoint.
  ExpectNear(route->GetRoutePosition(10), {0, 0, 10});
  ExpectNear(route->GetRoutePosition(20), {10, 0, 10});
  ExpectNear(route->GetRoutePosition(30), {10, 0, 0});
  ExpectNear(route->GetRoutePosition(40), {0, 0, 0});
  // Between the corners the curve bows outwards: the middle of the first side lies left of x = 0.
  EXPECT_LT(route->GetRoutePosition(5).x, -0.5f);
  EXPECT_NEAR(route->GetRoutePosition(5).z, 5, 1e-4f);
}

TEST_F(WaypointCircuitTest, DistancesWrapRoundTheLengthInBothDirections) {
  WaypointCircuit* route = MakeRoute({{0, 0, 0}, {0, 0, 30}, {20, 2, 50}, {40, 0, 10}, {25, -1, -15}});
  route->GetRoutePosition(0);
  const float length = route->Length();
  EXPECT_GT(length, 100);
  for (float d : {5.0f, 17.5f, 60.0f}) {
    ExpectNear(route->GetRoutePosition(length + d), route->GetRoutePosition(d), 1e-3f);
    ExpectNear(route->GetRoutePosition(d - 3 * length), route->GetRoutePosition(d), 1e-3f);
  }
  ExpectNear(route->GetRoutePosition(-5), route->GetRoutePosition(length - 5), 1e-3f);
}

TEST_F(WaypointCircuitTest, HeadingAtASquareCornerLiesBetweenTheTwoSides) {
  WaypointCircuit* route = Square();
  // At the corner (0, 0, 10) the route arrives along +z and leaves along +x.
  RoutePoint p = route->GetRoutePoint(10);
  ExpectNear(p.position, {0, 0, 10});
  EXPECT_NEAR(Vec3::Magnitude(p.direction), 1, 1e-4f);
  EXPECT_GT(p.direction.x, 0.5f);
  EXPECT_GT(p.direction.z, 0.5f);
  EXPECT_NEAR(p.direction.x, p.direction.z, 0.1f) << "close to the diagonal";
}

TEST_F(WaypointCircuitTest, CacheKeepsTheSuppliedOrderWhileWaypointsListsTheChildren) {
  GameObject* root = GameObject::Create("Path");
  GameObject* a = GameObject::Create("Node_10", root->transform());
  GameObject* b = GameObject::Create("Node_2", root->transform());
  a->transform()->SetPosition({0, 0, 0});
  b->transform()->SetPosition({0, 0, 8});
  auto* route = root->AddComponent<WaypointCircuit>(std::vector<Ref<GameObject>>{b, a});
  // The cache follows the list the scene supplied.
  ExpectNear(route->GetRoutePosition(0), {0, 0, 8});
  ASSERT_EQ(route->Waypoints().size(), 2u);
  EXPECT_EQ(route->Waypoints()[0].Get(), a) << "the refreshed list is in child order";
  // Moving a waypoint later does not move the route.
  b->transform()->SetPosition({0, 0, 100});
  ExpectNear(route->GetRoutePosition(0), {0, 0, 8});
  route->AddWaypointsFromChildren();
  EXPECT_EQ(route->Waypoints()[0]->name(), "Node_10") << "names sort as text";
}

TEST_F(WaypointCircuitTest, OnALongRouteEachLookupFindsItsOwnSegment) {
  // 240 waypoints on a wobbly loop, so the segments differ in length and the search must
  // land on the right one among many: at a waypoint's distance the route is there, just
  // past it the segment is the next one, just short of it the segment ends there.
  GameObject* root = GameObject::Create("Path");
  std::vector<Ref<GameObject>> nodes;
  constexpr int kPoints = 240;
  for (int k = 0; k < kPoints; ++k) {
    const float a = 2 * 3.14159265f * static_cast<float>(k) / kPoints;
    const float r = 300 + 40 * std::sin(5 * a);
    GameObject* n = GameObject::Create("Node_" + std::to_string(k), root->transform());
    n->transform()->SetPosition({r * std::cos(a), 0, r * std::sin(a)});
    nodes.emplace_back(n);
  }
  auto* route = root->AddComponent<WaypointCircuit>(std::move(nodes));
  ASSERT_EQ(route->distances.size(), static_cast<size_t>(kPoints + 1));
  for (int k = 1; k < kPoints; ++k) {
    const float at = route->distances[k];
    ExpectNear(route->GetRoutePosition(at), route->points[k], 1e-3f);
    EXPECT_EQ(route->p2n, k) << "at waypoint " << k;
    route->GetRoutePosition(at + 0.01f);
    EXPECT_EQ(route->p2n, (k + 1) % kPoints) << "just past waypoint " << k;
    route->GetRoutePosition(at - 0.01f);
    EXPECT_EQ(route->p2n, k) << "just short of waypoint " << k;
    EXPECT_GT(route->i, 0.99f);
  }
}

TEST_F(WaypointCircuitTest, RouteWithOneWaypointAnswersWithoutACache) {
  WaypointCircuit* route = MakeRoute({{3, 0, 4}});
  EXPECT_TRUE(route->distances.empty());
  ExpectNear(route->GetRoutePoint(12).position, {0, 0, 0});
  EXPECT_EQ(route->Length(), 0);
}

}  // namespace
}  // namespace dm
