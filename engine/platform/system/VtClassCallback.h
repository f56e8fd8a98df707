#pragma once
// The engine's callback interface: a class that wants a module's events derives from the
// instantiation for that module's event type and hands itself to the module.

template <typename EventType, typename DataType> class VtClassCallback {
  public:
    virtual ~VtClassCallback() = default;

    // `value` is module-defined; most modules pass whether `data` now belongs to the receiver.
    virtual void OnEvent(EventType event, int value, DataType* data) = 0;
};
