// Where the game's purchase points lead when the player lacks the currency: the diamond shop (from the
// prop shop), the gold shop (from the booster selection's buy popup) and the lives shop (from the
// booster selection's start button with no life). Each opens its panel on parent at z. The shop panels
// themselves are not in the game yet: until they are, each only writes a log line saying what would
// open, and the caller's own panel stays as it was. Engine thread only.
#pragma once

namespace engine {
class Node;
}

void openDiamondShop(engine::Node* parent, int z);
void openGoldShop(engine::Node* parent, int z);
void openLivesShop(engine::Node* parent, int z);
