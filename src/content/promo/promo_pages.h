// The pop-ups the hub opens in any scene (reward, rate, share, menu ad, level-complete more
// games), on one canvas under the hub's object, so they live as long as the hub.
#pragma once

namespace dm {
class Transform;
}

namespace dm::content {

void BuildPromoCanvas(Transform* hub);

}  // namespace dm::content
