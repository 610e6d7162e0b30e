/*
 * Keeps the scene tree: its links, transforms, activity and destruction. detachQuiet and
 * insertChild change the links and keep the ancestors' updater counts right; addChild and detach
 * build on them, then note the change and refresh the subtree. A refresh settles activity
 * everywhere before it tells a behaviour. Behaviours may change the tree while they are told, so
 * these walks hold shared pointers and go by index or over copies.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/core/Engine.h"

namespace eng {

NodePtr Node::create(std::string name) {
    return std::make_shared<Node>(Key{}, std::move(name));
}

Node::~Node() = default;

std::string Node::path() const {
    if (sceneRoot_) return "";
    std::string p = name_;
    for (const Node* n = parent_; n && !n->sceneRoot_; n = n->parent_) p = n->name_ + "/" + p;
    return p;
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    Node* p = parent_;
    // The node is taken out first, so the index counts the other siblings: moving a to 1 in [a, b,
    // c] gives [b, a, c]. The parent stays the same, so activity needs no refresh.
    NodePtr self = detachQuiet();
    p->insertChild(std::move(self), index);
    SceneChanges::note();
}

NodePtr Node::detachQuiet() {
    NodePtr self = shared_from_this();
    if (parent_) {
        // From the back: a board's cards go in the order they came, and a child appears once.
        parent_->beforeChildrenChange();
        parent_->addUpdaters(-static_cast<std::ptrdiff_t>(updaters_));
        auto& sib = parent_->children_;
        const auto it =
            std::find_if(sib.rbegin(), sib.rend(), [this](const NodePtr& c) { return c.get() == this; });
        // A reverse iterator's base lies one past its element, so stepping on once before base()
        // yields the element itself.
        if (it != sib.rend()) sib.erase(std::next(it).base());
        parent_ = nullptr;
    }
    return self;
}

void Node::beforeChildrenChange() {
    // Has to run before children_ changes. A copy that is already filled is left alone, so it
    // keeps the older list.
    if (walkCopy_ && walkCopy_->empty()) *walkCopy_ = children_;
}

void Node::addUpdaters(std::ptrdiff_t n) {
    if (n == 0) return;
    // Each node counts the updaters of its whole subtree, so a change climbs to the root.
    for (Node* a = this; a; a = a->parent_)
        a->updaters_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(a->updaters_) + n);
}

void Node::insertChild(NodePtr child, int index) {
    beforeChildrenChange();
    addUpdaters(static_cast<std::ptrdiff_t>(child->updaters_));
    child->parent_ = this;
    // An index out of range, negative ones included, appends.
    if (index < 0 || index > static_cast<int>(children_.size())) index = static_cast<int>(children_.size());
    children_.insert(children_.begin() + index, std::move(child));
}

Node* Node::addChild(NodePtr child, int index) {
    if (!child || child.get() == this) return nullptr;
    Node* raw = child.get();
    // child still holds the node, so dropping the returned pointer does not free it.
    child->detachQuiet();
    insertChild(std::move(child), index);
    SceneChanges::note();
    raw->refreshSubtree();
    return raw;
}

Node* Node::createChild(std::string name) {
    return addChild(create(std::move(name)));
}

NodePtr Node::detach() {
    NodePtr self = detachQuiet();
    SceneChanges::note();
    refreshSubtree();
    return self;
}

Node* Node::find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" finds the same node as "a/b", and an empty path
        // answers this node.
        if (head.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == head) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// The cosine and sine of a rotation; most nodes are not turned, and cos(+0) and sin(+0) are exactly 1 and +0.
std::pair<float, float> turn(float degrees) {
    // Negative zero takes the long way, because its sine is -0 and not +0.
    if (degrees == 0 && !std::signbit(degrees)) return {1.0f, 0.0f};
    return {std::cos(degrees * kDeg), std::sin(degrees * kDeg)};
}
}  // namespace

Vec3 Node::transformPoint(Vec3 p) const {
    const auto [c, s] = turn(rotation_);
    const float x = p.x * scale_.x, y = p.y * scale_.y;
    // Scale, then turn, then move: with scale 2, rotation 90 and position (10, 0), the point (1,
    // 0) lands at about (10, 2).
    const Vec3 inParent{position_.x + c * x - s * y, position_.y + s * x + c * y,
                        position_.z + p.z * scale_.z};
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Node::inverseTransformPoint(Vec3 w) const {
    // Undoes the transforms from the root down, the reverse of transformPoint.
    const Vec3 p = parent_ ? parent_->inverseTransformPoint(w) : w;
    const auto [c, s] = turn(rotation_);
    const float dx = p.x - position_.x, dy = p.y - position_.y;
    // A zero scale has no inverse; dividing by 1 keeps the result free of infinities and NaN.
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return {(c * dx + s * dy) / safe(scale_.x), (-s * dx + c * dy) / safe(scale_.y),
            (p.z - position_.z) / safe(scale_.z)};
}

Vec3 Node::worldScale() const {
    Vec3 s = scale_;
    for (const Node* n = parent_; n; n = n->parent_)
        s = {s.x * n->scale_.x, s.y * n->scale_.y, s.z * n->scale_.z};
    return s;
}

float Node::worldRotation() const {
    float r = rotation_;
    // The sum is not wrapped: 350 under a parent at 20 gives 370.
    for (const Node* n = parent_; n; n = n->parent_) r += n->rotation_;
    return r;
}

void Node::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    SceneChanges::note();
    refreshSubtree();
}

void Node::refreshActivity() {
    // A node without a parent goes by its own flag, so one detached from an inactive parent can
    // become active. Parents are settled before their children, which read the result.
    activeInTree_ = active_ && !destroyed_ && (!parent_ || parent_->activeInTree_);
    for (auto& c : children_) c->refreshActivity();
}

void Node::refreshSubtree() {
    // The whole subtree's activity first, so that every behaviour told sees the tree as it now is.
    refreshActivity();
    tellSubtree();
}

void Node::tellSubtree() {
    // Pre-order over a snapshot: a behaviour may add or remove nodes while it is told.
    const NodePtr keep = shared_from_this();
    // By index, since a behaviour may add others to this node while it is told and so move the
    // vector's storage.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->refresh();
    const std::vector<NodePtr> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->tellSubtree();
}

void Node::attach(std::unique_ptr<Behaviour> b) {
    b->node_ = this;
    behaviours_.push_back(std::move(b));
    SceneChanges::note();
    behaviours_.back()->refresh();
}

void Node::destroyTree() {
    // Disabled first, then destroyed, each in tree order.
    destroyed_ = true;
    // With this cleared on the whole subtree, the refresh calls in destroy find each node inactive
    // and disable its live behaviours.
    activeInTree_ = false;
    life_.kill();
}

std::size_t Node::subtreeSize() const {
    std::size_t n = 1;
    for (auto& c : children_) n += c->subtreeSize();
    return n;
}

void Node::collectSubtree(std::vector<Node*>& out) {
    out.push_back(this);
    for (auto& c : children_) c->collectSubtree(out);
}

void Node::destroy() {
    // The subtree is marked before its behaviours are told, so a destroy call on one of its nodes
    // from onDisable or onDestroy ends here.
    if (destroyed_) return;
    SceneChanges::note();
    const NodePtr keep = shared_from_this();
    std::vector<Node*> order;
    order.reserve(subtreeSize());
    collectSubtree(order);
    for (Node* n : order) n->destroyTree();
    for (Node* n : order)
        for (std::size_t i = 0; i < n->behaviours_.size(); ++i) n->behaviours_[i]->refresh();
    for (Node* n : order)
        for (std::size_t i = 0; i < n->behaviours_.size(); ++i) n->behaviours_[i]->destroyed();
    NodePtr self = detachQuiet();
    if (Engine* e = Engine::instance()) e->scenes.bury(std::move(self));
}

void Node::keepAcrossLoads() {
    if (Engine* e = Engine::instance()) {
        Node* kept = e->scenes.keptScene();
        // A node already under the kept scene is left alone; adding it again would move it behind
        // its siblings.
        if (parent_ != kept) kept->addChild(shared_from_this());
    }
}

}  // namespace eng
