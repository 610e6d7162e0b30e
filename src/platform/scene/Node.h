#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Changes.h"

namespace eng {

class Node;
using NodePtr = std::shared_ptr<Node>;

// A named node of the scene tree: local position (x, y, depth), rotation in degrees about the axis facing
// the viewer, scale, an active flag, children and behaviours. A parent owns its children.
class Node : public std::enable_shared_from_this<Node> {
public:
    static NodePtr create(std::string name);
    ~Node();
    // Made through create() only; the key is the node's own.
    struct Key {
    private:
        friend class Node;
        Key() = default;
    };
    Node(Key, std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::string path() const;  // names from the top node of its scene, joined with '/'

    // Tree.
    Node* parent() const { return parent_; }
    const std::vector<NodePtr>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Adds a child (taking it from its former parent); index < 0 appends.
    Node* addChild(NodePtr child, int index = -1);
    Node* createChild(std::string name);
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    NodePtr detach();  // takes the node out of its parent; returns the owning pointer
    // Finds a descendant by a relative path of names ("GameWin/btnNext"); the first match at each step.
    Node* find(std::string_view path) const;

    // Transform.
    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p) { changeTo(position_, p); }
    float localRotation() const { return rotation_; }
    void setLocalRotation(float degrees) { changeTo(rotation_, degrees); }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { changeTo(scale_, s); }
    void setLocalScale(float s) { changeTo(scale_, {s, s, s}); }
    Vec3 worldPosition() const { return parent_ ? parent_->transformPoint(position_) : position_; }
    void setWorldPosition(Vec3 p) { changeTo(position_, parent_ ? parent_->inverseTransformPoint(p) : p); }
    Vec3 worldScale() const;
    float worldRotation() const;
    Vec3 transformPoint(Vec3 local) const;         // a point of this node's space in world space
    Vec3 inverseTransformPoint(Vec3 world) const;  // a world point in this node's space

    // Activity: a node is active in the hierarchy when it and all its ancestors are active and it is alive.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInTree_; }
    void setActive(bool active);

    // Behaviours, told their life in the order they were added.
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        attach(std::move(b));
        return raw;
    }
    template <class T>
    T* get() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    T* findInChildren() const {  // this node first, then its descendants depth first
        if (auto* t = get<T>()) return t;
        for (auto& c : children_)
            if (auto* t = c->findInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Destroys the node and its subtree: behaviours are disabled, then told onDestroy; the node leaves its
    // parent at once and its watches expire. The memory is released at the end of the frame.
    void destroy();
    bool destroyed() const { return destroyed_; }
    Watch watch() const { return life_.watch(); }

    // Kept when its scene is unloaded (moved to the scene of kept objects).
    void keepAcrossLoads();

private:
    friend class SceneManager;
    friend class Behaviour;
    void attach(std::unique_ptr<Behaviour> b);
    // Writes a part of the transform, counting a change (SceneChanges) only when the value differs.
    template <class T>
    static void changeTo(T& part, const T& value) {
        if (part == value) return;
        part = value;
        SceneChanges::note();
    }
    NodePtr detachQuiet();
    void insertChild(NodePtr child, int index);
    void refreshSubtree();
    void tellSubtree();      // the behaviours of the subtree, in tree order
    void refreshActivity();  // activeInTree_ of this node and its descendants, from the top down
    void beforeChildrenChange();
    void addUpdaters(std::ptrdiff_t n);  // to this node and its ancestors
    void destroyTree();
    std::size_t subtreeSize() const;
    void collectSubtree(std::vector<Node*>& out);  // this node and its descendants, in tree order

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    Vec3 position_;
    float rotation_ = 0;
    Vec3 scale_{1, 1, 1};
    bool active_ = true;
    bool destroyed_ = false;
    bool activeInTree_ = true;  // active, alive, and so are its ancestors
    // While the scene walk goes through the children: where their list is copied before it first changes,
    // so that the walk goes on over the children it started with.
    std::vector<NodePtr>* walkCopy_ = nullptr;
    // Live behaviours of the subtree whose update may do something; the walk skips a subtree with none.
    std::size_t updaters_ = 0;
    bool sceneRoot_ = false;  // the top node of a scene; not part of paths
    LifeToken life_;
};

}  // namespace eng
