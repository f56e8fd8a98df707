#pragma once
// The battle's event queue. In this form only the instance exists.

class EventQueue {
public:
    // Created on first use, never destroyed.
    static EventQueue* GetInstance();

private:
    EventQueue() = default;
};
