// The framework's plain layer (VVLayer.h).
#include "framework/scene/VVLayer.h"

VVLayer* VVLayer::create() {
    return engine::createAutoreleased<VVLayer>();
}
