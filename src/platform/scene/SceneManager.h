#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Node.h"

namespace eng {

// The loaded scenes. A scene is a top node named after it; its children are the scene's objects. Scenes
// load additively, from builders registered by name; paths start at a scene's objects ("UICanvas/GameWin").
class SceneManager {
public:
    static constexpr const char* kKeptScene = "DontDestroyOnLoad";

    SceneManager();
    ~SceneManager();

    using Builder = std::function<void(Node& scene)>;
    void clear();  // destroys every scene, in reverse load order
    void registerScene(std::string name, Builder builder);
    Node* load(const std::string& name);  // additively; a loaded scene is not loaded twice; null when unknown
    Node* createScene(const std::string& name);
    void unload(const std::string& name);  // destroys the scene's objects; kept ones live on
    Node* scene(std::string_view name) const;
    Node* keptScene();
    std::vector<Node*> scenes() const;  // in load order, the kept scene first once it exists

    Node* find(std::string_view path) const;
    template <class T>
    T* findBehaviour() const {
        for (auto& s : scenes_)
            if (auto* t = s->findInChildren<T>()) return t;
        return nullptr;
    }

    // Behaviour updates in tree order: start before a behaviour's first update.
    void update(float dt);
    // A destroyed node's memory waits here until the end of the frame.
    void bury(NodePtr node) { graveyard_.push_back(std::move(node)); }
    void endFrame() { graveyard_.clear(); }

private:
    void updateNode(Node& n, float dt);

    std::vector<NodePtr> scenes_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<NodePtr> graveyard_;
};

}  // namespace eng
