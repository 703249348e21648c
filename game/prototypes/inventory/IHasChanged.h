#pragma once
// The change notification of the drag-and-drop pieces: the contents of a slot
// at or below the receiver in the scene hierarchy changed. It is an
// app-defined event kind, delivered with engine::sendUpwards to the nearest
// object that has a component implementing it.
class IHasChanged {
public:
    virtual ~IHasChanged() = default;
    virtual void HasChanged(int index) = 0;
};
