// Finding components by type: exact types, bases, final types, and copies made by Instantiate.
#include <string>

#include "engine/core/game_object.h"
#include "engine_fixture.h"

namespace dm {
namespace {

// Builds objects from a small family of component types and checks that asking for a type gives
// the first attached component that is of that type or derives from it, and how many such
// components there are. Part, Motor and TurboEngine form a chain, while Badge and Sticker are
// final, one straight under Component and the other under Part. The first test runs one table on
// an object and on its Instantiate copy; the second asks for final types on an object that lacks
// them, then adds one.
struct Part : Component {};
struct Motor : Part {};
struct TurboEngine : Motor {};
struct Badge final : Component {
  std::string text;
};
struct Sticker final : Part {};

using ComponentLookupTest = test::EngineTest;

// One object holding each kind once, in an order that puts derived types before and after
// their bases; every lookup must find the first component that is (or derives from) T.
TEST_F(ComponentLookupTest, LookupsMatchExactTypesAndBasesOnOriginalsAndCopies) {
  GameObject* original = GameObject::Create("truck");
  auto* turbo = original->AddComponent<TurboEngine>();
  auto* badge = original->AddComponent<Badge>();
  badge->text = "fast";
  auto* part = original->AddComponent<Part>();
  auto* sticker = original->AddComponent<Sticker>();
  GameObject* copy = Instantiate(original);
  for (GameObject* go : {original, copy}) {
    SCOPED_TRACE(go == original ? "original" : "copy");
    // Components stand in the order they were added, so the four indexes below follow the
    // AddComponent calls above. The ASSERT ends the test before an index could run past the end.
    const auto& all = go->components();
    ASSERT_EQ(all.size(), 4u);
    Component* turboHere = all[0].get();
    Component* badgeHere = all[1].get();
    Component* partHere = all[2].get();
    Component* stickerHere = all[3].get();
    struct Case {
      const char* lookup;
      const Component* found;
      const Component* want;
      size_t count;
      size_t wantCount;
    };
    // Part counts 3: the turbo, the plain part and the sticker. The badge derives straight from
    // Component, so only the last row, which asks for Component itself, counts it and reaches 4.
    const Case cases[] = {
        {"a base finds the first derived", go->GetComponent<Part>(), turboHere, go->GetComponents<Part>().size(), 3},
        {"a middle class finds its derived", go->GetComponent<Motor>(), turboHere, go->GetComponents<Motor>().size(), 1},
        {"the exact type", go->GetComponent<TurboEngine>(), turboHere, go->GetComponents<TurboEngine>().size(), 1},
        {"a final type", go->GetComponent<Badge>(), badgeHere, go->GetComponents<Badge>().size(), 1},
        {"a final type under a base", go->GetComponent<Sticker>(), stickerHere, go->GetComponents<Sticker>().size(), 1},
        {"a const final type", go->GetComponent<const Badge>(), badgeHere, go->GetComponents<const Badge>().size(), 1},
        {"any component", go->GetComponent<Component>(), turboHere, go->GetComponents<Component>().size(), 4},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(c.found, c.want) << c.lookup;
      EXPECT_EQ(c.count, c.wantCount) << c.lookup;
    }
    EXPECT_EQ(static_cast<Badge*>(badgeHere)->text, "fast");
    EXPECT_NE(partHere, nullptr);
  }
  // The copy's components are its own, not the original's.
  EXPECT_NE(copy->GetComponent<Badge>(), badge);
  EXPECT_NE(copy->GetComponent<TurboEngine>(), turbo);
  EXPECT_NE(copy->GetComponent<Sticker>(), sticker);
  // The turbo was added before the plain part, so it wins although Part is the exact type: order
  // decides, not closeness of type.
  EXPECT_EQ(original->GetComponent<Part>(), turbo);
  EXPECT_NE(part, nullptr);
}

TEST_F(ComponentLookupTest, AFinalTypeIsNotFoundWhereOnlyOtherTypesAre) {
  GameObject* go = GameObject::Create("plain");
  go->AddComponent<Part>();
  go->AddComponent<TurboEngine>();
  // Sticker derives from Part, but a match runs only from derived to base, so the Part held here
  // must not pass for a Sticker.
  EXPECT_EQ(go->GetComponent<Badge>(), nullptr);
  EXPECT_EQ(go->GetComponent<Sticker>(), nullptr);
  EXPECT_TRUE(go->GetComponents<Sticker>().empty());
  go->AddComponent<Badge>();
  EXPECT_NE(go->GetComponent<Badge>(), nullptr);
  EXPECT_EQ(GameObject::FindObjectOfType<Badge>(), go->GetComponent<Badge>());
}

}  // namespace
}  // namespace dm
