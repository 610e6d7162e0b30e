/*
 * Holds the scene roots in one ordered list that lookup, update and teardown share. Loading lists
 * an empty root, then has the registered builder fill it; unloading takes the root off the list,
 * then destroys it. List order decides which scene answers a search first and, reversed, the order
 * of teardown in clear().
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <utility>

namespace eng {

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
    clear();
}

void SceneManager::clear() {
    // Scenes die in reverse load order, each object told onDestroy.
    const std::vector<NodePtr> all = scenes_;
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->destroy();
    scenes_.clear();
    graveyard_.clear();
}

void SceneManager::registerScene(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

Node* SceneManager::createScene(const std::string& name) {
    if (Node* s = scene(name)) return s;
    NodePtr root = Node::create(name);
    root->sceneRoot_ = true;
    scenes_.push_back(root);
    SceneChanges::note();
    return root.get();
}

Node* SceneManager::load(const std::string& name) {
    if (Node* s = scene(name)) return s;
    auto it = builders_.find(name);
    if (it == builders_.end()) return nullptr;
    Node* s = createScene(name);
    // The root is already listed here, so a builder that loads its own name gets this root back
    // instead of recursing.
    it->second(*s);
    return s;
}

void SceneManager::unload(const std::string& name) {
    if (name == kKeptScene) return;
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const NodePtr& s) { return s->name() == name; });
    if (it == scenes_.end()) return;
    // Holds the root through destroy() once the list has let go of it.
    NodePtr s = *it;
    scenes_.erase(it);
    s->destroy();
}

Node* SceneManager::scene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Node* SceneManager::keptScene() {
    if (Node* s = scene(kKeptScene)) return s;
    NodePtr root = Node::create(kKeptScene);
    root->sceneRoot_ = true;
    // At the front, so clear() destroys it after the scenes behind it.
    scenes_.insert(scenes_.begin(), root);
    SceneChanges::note();
    return root.get();
}

std::vector<Node*> SceneManager::scenes() const {
    std::vector<Node*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

Node* SceneManager::find(std::string_view path) const {
    for (auto& s : scenes_)
        if (Node* n = s->find(path); n && n != s.get()) return n;
    return nullptr;
}

void SceneManager::updateNode(Node& n, float dt) {
    if (!n.activeInHierarchy() || n.updaters_ == 0) return;
    // By index, as an update may add behaviours and so move the list's storage.
    for (std::size_t i = 0; i < n.behaviours_.size(); ++i) n.behaviours_[i]->runUpdate(dt);
    if (n.children_.empty()) return;
    // The children as they were when the walk reached them: a behaviour may add, remove or reorder nodes.
    // The list is copied only when it changes meanwhile (Node::beforeChildrenChange); until then it is
    // walked as it stands.
    std::vector<NodePtr> copy;
    std::vector<NodePtr>* const outer = std::exchange(n.walkCopy_, &copy);
    for (std::size_t i = 0;; ++i) {
        // Chosen anew each round: if A of A, B, C removes B, the copy still has C at index 2,
        // whereas the live list has moved it to 1.
        const std::vector<NodePtr>& kids = copy.empty() ? n.children_ : copy;
        if (i >= kids.size()) break;
        Node& c = *kids[i];
        // Passes over a child that has left this parent since the walk began.
        if (c.parent_ == &n) updateNode(c, dt);
    }
    // The copy dies with this call, so the node must not keep pointing at it.
    n.walkCopy_ = outer;
}

void SceneManager::update(float dt) {
    // The copy keeps roots alive if a behaviour unloads their scene; scenes loaded meanwhile wait
    // for the next update.
    const std::vector<NodePtr> all = scenes_;
    for (auto& s : all) updateNode(*s, dt);
}

}  // namespace eng
