#pragma once
// Base of every game scene the game-scene host shows, one at a time. The host deletes a
// scene through its virtual destructor and gives it the callback that asks for the next
// scene. In this form a scene holds only its layer count and that callback.

class Scene {
public:
    // Called with the index of the game scene to show next.
    using ChangeSceneCallback = void (*)(int index, Scene* scene);

    explicit Scene(int layerCount) : m_layerCount(layerCount) {}
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void Draw(int /*flag*/) {}
    virtual void Touch(int /*flag*/) {}
    virtual void Update() {}
    // Once after the switch to this scene has finished.
    virtual void OnEnter() {}
    virtual void* GetSubObject() { return nullptr; }
    // 999 for the lobby.
    virtual int GetKind() { return 0; }

    void SetChangeSceneCallback(ChangeSceneCallback callback) { m_changeScene = callback; }
    ChangeSceneCallback GetChangeSceneCallback() const { return m_changeScene; }
    int GetLayerCount() const { return m_layerCount; }

private:
    int m_layerCount;
    ChangeSceneCallback m_changeScene = nullptr;
};
