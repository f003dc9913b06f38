// The clonable interface: an object that can build a fresh copy of itself. The engine has none, so the
// framework declares it here for VVScene, its only user.
#pragma once

class VVClonable {
public:
    virtual ~VVClonable() = default;
    // A new object of the same kind (autoreleased when it is an engine object), or null.
    virtual VVClonable* clone() const = 0;
};
