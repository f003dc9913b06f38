// What a button (VVMenu) needs of the scroll view it sits in: a scroll view implements this interface
// on its node, and the button finds it among its ancestors. The button then uses the scroll view's
// node for its space and content size (the visible view rectangle is (0, 0) to the content size) and
// for its one-by-one touch listener, to which a drag is handed over.
#pragma once

class VVMenuScrollHost {
public:
    // True when the scroll view cuts its drawing to its view rectangle: touches outside it then miss
    // the buttons inside.
    virtual bool isClippingToBounds() const = 0;

protected:
    ~VVMenuScrollHost() = default;
};
